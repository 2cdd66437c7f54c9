// Hostile-input runs of the toolkit's docking-layout reader: the bar state a frame saves to
// the registry (placement, fixed and resizable bars, row and tabbed containers, floating
// frames, auto-hidden bars), loaded into a live frame.
//
// Every input is loaded into the same frame, which is first brought back to the arranged
// layout, so each input meets the same windows and one input can be replayed alone. A
// refused stream must leave the layout exactly as it was (it saves to the same bytes); a
// loaded one must save to a stream that loads again and saves to the same bytes.
#include "BarStateLayoutFrame.h"

#include "FuzzEngine.h"

#include <functional>
#include <vector>

using namespace telv_fuzz;

namespace
{
const UINT kLeft = AFX_IDW_DOCKBAR_LEFT;

BarStateLayoutFrame& Frame()
{
    // Made once and kept for the whole run (its windows outlive the tests).
    static BarStateLayoutFrame* s_pFrame = [] {
        BarStateLayoutFrame* p = new BarStateLayoutFrame;
        if (!p->Create())
            ADD_FAILURE() << "the layout frame could not be created (last error " << ::GetLastError() << ")";
        else if (!p->Arrange())
            ADD_FAILURE() << "the layout frame's bars could not be arranged";
        return p;
    }();
    return *s_pFrame;
}

Bytes SaveState() { return SaveBarStateBytes(Frame().frame); }

// Loads a stream into the frame. The reader reports damage by its answer; with exceptions
// switched off, anything thrown out of it is a fault.
bool LoadState(const Bytes& bytes, std::string* pFault)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        const bool ok = CExtControlBar::SerializeBarState(ar, &Frame().frame);
        ar.Abort();
        return ok;
    } catch (CException* e) {
        e->Delete();
        *pFault = "the reader threw although its exceptions were switched off";
    } catch (...) {
        *pFault = "an exception of no framework class left the reader";
    }
    return false;
}

// The arranged layout as it saves once it has been loaded: a first load sets the float
// position of tool bars that never floated to "none" (-1, -1 instead of 0, 0); from then on
// the saved form is stable.
const Bytes& Arranged()
{
    static const Bytes s = [] {
        Frame();
        std::string fault;
        if (!LoadState(SaveState(), &fault))
            ADD_FAILURE() << "the arranged layout does not load " << fault;
        return SaveState();
    }();
    return s;
}

// Whether the frame shows the arranged layout now (after a refused input it still does,
// which the input's check has shown), so the next input need not restore it.
bool g_bArranged = false;

Verdict RunBarState(const Bytes& input)
{
    std::string fault;
    // Every input starts from the arranged layout.
    if (!g_bArranged && (!LoadState(Arranged(), &fault) || SaveState() != Arranged()))
        return Verdict::Fault("the arranged layout could not be restored before the input" +
                              (fault.empty() ? std::string() : ": " + fault));
    g_bArranged = false;
    const bool ok = LoadState(input, &fault);
    if (!fault.empty())
        return Verdict::Fault(fault);
    if (CExtControlBar::IsFrameInBarStateSerialization(&Frame().frame))
        return Verdict::Fault("the frame still counts as being serialized");
    if (!ok) {
        if (SaveState() != Arranged())
            return Verdict::Fault("a refused stream changed the layout");
        g_bArranged = true;
        return Verdict::Refused();
    }
    // What a loaded layout saves must load again and settles (as the arranged one does).
    return LoadedAndSettled(&SaveState, &LoadState, "layout");
}

Target BarStateTarget()
{
    Target t;
    t.name = "barstate";
    t.seeds.push_back(Arranged());
    // A frame with the same bars as made, all docked at the top: its layout, loaded into
    // the arranged frame, takes the containers and the floating frame apart.
    {
        BarStateLayoutFrame plain;
        if (plain.Create())
            t.seeds.push_back(SaveBarStateBytes(plain.frame));
        plain.frame.DestroyWindow();
    }
    t.run = RunBarState;
    return t;
}

// The reading stage alone: the stream read into the layout records the frame would apply
// (its mode and reserved words as the frame's loader reads them first), no window touched.
// This is where outside bytes are parsed, so it runs at the scale the live load cannot
// reach. A stream the reader takes must write back to a stream that reads and writes to the
// same bytes again.
bool ReadSite(const Bytes& bytes, Bytes* pWritten, std::string* pFault)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        DWORD nMode = 0, nReserved = 0;
        ar >> nMode;
        for (int i = 0; i < 4; ++i)
            ar >> nReserved;
        CExtControlBar::InternalDockStateSite site(&Frame().frame, (nMode & 1) != 0, (nMode & 2) != 0);
        site.Serialize(ar);
        ar.Abort();
        CMemFile out;
        {
            CArchive arOut(&out, CArchive::store);
            arOut << nMode << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
            site.Serialize(arOut);
            arOut.Close();
        }
        const ULONGLONG nLength = out.GetLength();
        pWritten->resize(static_cast<size_t>(nLength));
        out.SeekToBegin();
        if (nLength != 0)
            out.Read(pWritten->data(), static_cast<UINT>(nLength));
        return true;
    } catch (CException* e) {
        // The reader's documented refusal: the framework's archive and file exceptions.
        e->Delete();
    } catch (...) {
        *pFault = "an exception of no framework class left the reader";
    }
    return false;
}

Verdict RunBarStateRead(const Bytes& input)
{
    std::string fault;
    Bytes written;
    if (!ReadSite(input, &written, &fault))
        return fault.empty() ? Verdict::Refused() : Verdict::Fault(fault);
    Bytes again;
    if (!ReadSite(written, &again, &fault))
        return Verdict::Fault("what the reader took does not read again" + (fault.empty() ? std::string() : ": " + fault));
    if (again != written)
        return Verdict::Fault("what the reader took writes to other bytes each time");
    return Verdict::Loaded(written);
}

// The arranged frame's site, changed, as the frame's loader reads it.
Bytes WriteChangedSite(const std::function<void(CExtControlBar::InternalDockStateSite&)>& change)
{
    const std::vector<BYTE> bytes = WriteChangedSiteBytes(Frame().frame, change);
    return Bytes(bytes.begin(), bytes.end());
}

void SetTopDockList(CExtControlBar::InternalDockStateSite& site, const std::vector<DWORD>& ids)
{
    for (int i = 0; i < site.m_pDockState->m_arrBarInfo.GetSize(); ++i) {
        CControlBarInfo* p = static_cast<CControlBarInfo*>(site.m_pDockState->m_arrBarInfo[i]);
        if (p->m_nBarID != AFX_IDW_DOCKBAR_TOP)
            continue;
        p->m_arrBarID.RemoveAll();
        for (DWORD id : ids)
            p->m_arrBarID.Add(reinterpret_cast<void*>(static_cast<DWORD_PTR>(id)));
    }
}

// Layouts no frame writes, made from the arranged one: a record on a circle far beyond the
// saved ones, the top dock bar naming a tool bar twice, two place holders without an id
// (two row breaks), and a record count that the bytes left cannot hold (the stream ends
// after it). Each one alone is refused; their mutations reach the same checks.
std::vector<Bytes> HostileSeeds()
{
    std::vector<Bytes> seeds;
    Frame();
    seeds.push_back(WriteChangedSite([](CExtControlBar::InternalDockStateSite& site) {
        for (auto& pRecord : site.m_arrBarStates)
            if (pRecord->m_nCircleNo == 1)
                pRecord->m_nCircleNo = 0xFFFFFFFFu;
    }));
    seeds.push_back(WriteChangedSite([](CExtControlBar::InternalDockStateSite& site) {
        SetTopDockList(site, {0x7510, 0x7511, 0x7510, 0});
    }));
    seeds.push_back(WriteChangedSite([](CExtControlBar::InternalDockStateSite& site) {
        SetTopDockList(site, {0x7510, 0x10000, 0x10000, 0x7511, 0});
    }));
    Bytes noRecords = WriteChangedSite([](CExtControlBar::InternalDockStateSite& site) {
        site.m_arrBarStates.clear();
        site.m_arrAutoHiddenIDs.clear();
    });
    if (noRecords.size() >= 8) {
        noRecords.resize(noRecords.size() - 8);
        const DWORD nClaim = static_cast<DWORD>(noRecords.size() / 136);
        for (int i = 0; i < 4; ++i)
            noRecords.push_back(static_cast<unsigned char>(nClaim >> (8 * i)));
        seeds.push_back(noRecords);
    }
    return seeds;
}

// The live load with the hostile seeds beside the valid ones.
Target BarStateHostileTarget()
{
    Target t = BarStateTarget();
    t.name = "barstate-hostile";
    for (const Bytes& s : HostileSeeds())
        t.seeds.push_back(s);
    return t;
}

Target BarStateReadTarget()
{
    Target t = BarStateTarget();
    t.name = "barstate-read";
    t.run = RunBarStateRead;
    return t;
}
}  // namespace

TEST(FuzzBarState, ReaderTakesTheSeedsAndWritesThemBack)
{
    const Target t = BarStateReadTarget();
    for (const Bytes& s : t.seeds) {
        const Verdict v = CheckOne(t, s);
        ASSERT_EQ(Outcome::Loaded, v.outcome) << v.detail;
        EXPECT_EQ(s, v.saved);
    }
    // A stream cut short anywhere in its layout records is refused, not read.
    const Bytes& arranged = t.seeds[0];
    for (size_t n : {size_t(0), size_t(3), size_t(20), arranged.size() / 2, arranged.size() - 1})
        EXPECT_EQ(Outcome::Refused, CheckOne(t, Bytes(arranged.begin(), arranged.begin() + n)).outcome) << n;
}

TEST(FuzzBarState, MutatedStreamsRead)
{
    RunFromEnvironment(BarStateReadTarget(), 3000);
}

TEST(FuzzBarState, SeedsLoadAndSaveAsWritten)
{
    const Target t = BarStateTarget();
    ASSERT_EQ(2u, t.seeds.size());
    for (const Bytes& s : t.seeds)
        ASSERT_FALSE(s.empty());
    // The arranged layout comes back as it was saved.
    const Verdict v = CheckOne(t, t.seeds[0]);
    ASSERT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    EXPECT_EQ(t.seeds[0], v.saved);
    // The saved stream names the containers' bars: the layout is really the arranged one.
    std::string dump;
    for (UINT nCircle = 0; nCircle < 3; ++nCircle)
        if (CExtDockBar* pDock = Frame().frame.ExtDockBar(kLeft, nCircle))
            dump += DumpDeep(pDock);
    EXPECT_NE(std::string::npos, dump.find("T[0, A, 0, B, 0, C, 0]")) << dump;
}

TEST(FuzzBarState, MutatedStreams)
{
    RunFromEnvironment(BarStateTarget(), 40);
}

TEST(FuzzBarState, HostileSeedsAreRefusedWithTheLayoutUntouched)
{
    const std::vector<Bytes> seeds = HostileSeeds();
    ASSERT_EQ(4u, seeds.size());
    const Target t = BarStateHostileTarget();
    for (size_t i = 0; i < seeds.size(); ++i) {
        const Verdict v = CheckOne(t, seeds[i]);
        EXPECT_EQ(Outcome::Refused, v.outcome) << i << " " << v.detail;
    }
}

// Mutations of the valid and the hostile layouts together. The hostile seeds are refused
// themselves (above), so the run starts from them directly instead of first asking every
// seed to load.
TEST(FuzzBarState, MutatedHostileStreams)
{
    const Summary s = telv_fuzz::Run(BarStateHostileTarget(), OptionsFromEnvironment(40));
    EXPECT_GT(s.inputs, 0u);
    EXPECT_EQ(0u, s.faults);
    for (const std::string& f : s.failures)
        ADD_FAILURE() << f;
}
