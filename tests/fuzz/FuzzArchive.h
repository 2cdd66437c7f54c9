// Loading and storing through the framework's archive for the fuzz targets: a load that
// ends in the archive's own exception is the documented refusal; any other exception of
// the framework is a fault.
#pragma once

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include <typeinfo>

#include "FuzzEngine.h"

namespace telv_fuzz
{
template <class Fn>
Bytes StoreArchive(Fn fn)
{
    CMemFile mf;
    {
        CArchive ar(&mf, CArchive::store);
        fn(ar);
        ar.Close();
    }
    const BYTE* p = mf.GetBufferData();
    return Bytes(p, p + static_cast<size_t>(mf.GetLength()));
}

// Runs fn over a loading archive of the bytes. Refused for CArchiveException (and for
// the kinds the caller names as documented), Fault for any other framework exception.
template <class Fn>
Verdict LoadArchive(const Bytes& bytes, Fn fn)
{
    CMemFile mf(bytes.empty() ? nullptr : const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&mf, CArchive::load);
        fn(ar);
        ar.Close();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return Verdict::Refused("archive exception " + std::to_string(cause));
    } catch (CException* e) {
        const std::string what = std::string("undocumented framework exception ") + typeid(*e).name();
        e->Delete();
        return Verdict::Fault(what);
    }
    return Verdict::Loaded();
}

// The usual verdict of a format we write: load; save what was loaded; load and save that
// again, which must give the same bytes (the saved form is stable). Maps save their keys
// in the order of their hash chains, and a load puts each chain in reverse: a map with
// colliding keys saves in one of two orders, alternating (no content changes); with
// allowTwoOrders one more round must come back to the first form.
template <class Obj, class LoadFn, class StoreFn>
Verdict LoadSaveLoad(const Bytes& input, LoadFn load, StoreFn store, bool allowTwoOrders = false)
{
    auto round = [&](const Bytes& in, Bytes* out) {
        Obj o{};
        Verdict v = LoadArchive(in, [&](CArchive& ar) { load(o, ar); });
        if (v.outcome == Outcome::Loaded)
            *out = StoreArchive([&](CArchive& ar) { store(o, ar); });
        return v;
    };
    Bytes saved, resaved, third;
    Verdict v = round(input, &saved);
    if (v.outcome != Outcome::Loaded)
        return v;
    Verdict again = round(saved, &resaved);
    if (again.outcome != Outcome::Loaded)
        return Verdict::Fault("what a loaded object saves does not load again: " + again.detail);
    if (resaved != saved) {
        if (!allowTwoOrders || round(resaved, &third).outcome != Outcome::Loaded || third != saved)
            return Verdict::Fault("saving the reloaded object gives other bytes");
    }
    return Verdict::Loaded(saved);
}
}  // namespace telv_fuzz
