// Hostile-input runs of the ".telv" document loader: the document's class record and body
// through the framework's archive, and schema-1 files (108 bytes with the old header),
// which the program reads in their own form.
#include <gtest/gtest.h>

#include <cstring>

#include "EngineApp.h"
#include "FuzzArchive.h"
#include "TelvDoc.h"

using namespace telv_fuzz;

namespace
{
// A document as the program opens it: a file of exactly the schema-1 size with the old
// header is read as schema 1.
bool LooksLikeSchema1(const Bytes& b)
{
    return b.size() == TELV_SCHEMA1_FILE_SIZE && std::memcmp(b.data(), g_Schema1Header, TELV_SCHEMA1_HEADER_SIZE) == 0;
}

void LoadDoc(CTelvDoc& d, const Bytes& input, CArchive& ar)
{
    d.m_bSchema1File = LooksLikeSchema1(input) ? 1 : 0;
    d.Serialize(ar);
    d.m_bSchema1File = 0;
}

Bytes StoreDoc(CTelvDoc& d)
{
    return StoreArchive([&](CArchive& ar) { d.Serialize(ar); });
}

// The documents are large (their trace buffers): two are made once and reused, cleared as
// the program clears a document before it opens a file into it.
CTelvDoc& Reused(int k)
{
    static CTelvDoc* docs[2] = {new CTelvDoc, new CTelvDoc};
    docs[k]->DeleteContents();
    return *docs[k];
}

Verdict RunDoc(const Bytes& input)
{
    static const Bytes defaults = StoreDoc(Reused(0));
    CTelvDoc& first = Reused(0);
    Verdict v = LoadArchive(input, [&](CArchive& ar) { LoadDoc(first, input, ar); });
    if (v.outcome == Outcome::Refused) {
        // A refused file leaves nothing of itself in the document.
        if (StoreDoc(first) != defaults)
            return Verdict::Fault("a refused file left values in the document (" + v.detail + ")");
        return v;
    }
    if (v.outcome != Outcome::Loaded)
        return v;
    const Bytes saved = StoreDoc(first);
    CTelvDoc& second = Reused(1);
    const Verdict again = LoadArchive(saved, [&](CArchive& ar) { LoadDoc(second, saved, ar); });
    if (again.outcome != Outcome::Loaded)
        return Verdict::Fault("a saved document does not load again: " + again.detail);
    if (StoreDoc(second) != saved)
        return Verdict::Fault("saving the reloaded document gives other bytes");
    return Verdict::Loaded(saved);
}

Bytes Schema1File()
{
    Bytes b(g_Schema1Header, g_Schema1Header + TELV_SCHEMA1_HEADER_SIZE);
    for (int i = 0; i < 75; ++i)
        b.push_back(static_cast<unsigned char>(i * 7));
    b.push_back(0x42);
    for (int i = 0; i < 9; ++i) {
        b.push_back(static_cast<unsigned char>(0x10 + i));
        b.push_back(static_cast<unsigned char>(0xA0 + i));
    }
    return b;
}

Target DocTarget()
{
    theApp.BuildTables();
    Target t;
    t.name = "telv";
    CTelvDoc def;
    t.seeds.push_back(StoreDoc(def));
    CTelvDoc filled;
    filled.m_nDisplayMode = 1;
    filled.m_nSamplesPerDivXY = 240;
    filled.m_byEepId = 0x42;
    filled.m_bLegend = 0;
    filled.m_bAntialias = 1;
    for (int i = 0; i < 9; ++i)
        filled.m_wConfig[i] = static_cast<WORD>(0x1111 * i);
    filled.m_dwRegisterSet[2][1] = 0xDEADBEEF;
    filled.m_dwRegisterSet[0][0] = 0xFFFFFFFF;
    filled.m_TraceParam[1][6].bEnabled = 1;
    filled.m_TraceParam[1][6].nChannelB = 9;
    filled.m_TraceParam[1][6].dMaxB = 12.5;
    filled.m_TraceParam[0][0].dMinA = -1e300;
    t.seeds.push_back(StoreDoc(filled));
    t.seeds.push_back(Schema1File());
    t.run = RunDoc;
    return t;
}
}  // namespace

TEST(FuzzDoc, SeedsLoadAndSaveAsWritten)
{
    const Target t = DocTarget();
    ExpectSeedsSaveAsWritten(t, 0, 2);
    // A schema-1 file is saved in the current form: a default document with its
    // configuration words.
    const Verdict v = CheckOne(t, t.seeds[2]);
    ASSERT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    ASSERT_EQ(t.seeds[0].size(), v.saved.size());
    EXPECT_NE(t.seeds[0], v.saved);
}

TEST(FuzzDoc, MutatedDocuments)
{
    RunFromEnvironment(DocTarget(), 10000);
}
