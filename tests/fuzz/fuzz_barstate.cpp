// Hostile-input runs of the toolkit's docking-layout reader: the bar state a frame saves to
// the registry (placement, fixed and resizable bars, row and tabbed containers, floating
// frames, auto-hidden bars), loaded into a live frame.
//
// Every input is loaded into the same frame, which is first brought back to the arranged
// layout, so each input meets the same windows and one input can be replayed alone. A
// refused stream must leave the layout exactly as it was (it saves to the same bytes); a
// loaded one must save to a stream that loads again and saves to the same bytes.
#include "containers_support.h"

#include "CExtControlBarState.h"

#include <framework/file.h>

#include "FuzzEngine.h"

using namespace telv_fuzz;

namespace
{
const UINT kTop = AFX_IDW_DOCKBAR_TOP;
const UINT kLeft = AFX_IDW_DOCKBAR_LEFT;
const UINT kRight = AFX_IDW_DOCKBAR_RIGHT;

// The frame the inputs are loaded into: six resizable bars and two tool bars.
struct LayoutFrame
{
    CDockTestFrame frame;
    CMetricBar a, b, c, d, e, f;
    CTestFixedBar t1, t2;

    bool Create()
    {
        if (!frame.CreateFrame(800, 600))
            return false;
        CMetricBar* bars[] = {&a, &b, &c, &d, &e, &f};
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i) {
            if (!frame.AddBar(*bars[i], names[i], 0x7500 + i))
                return false;
            bars[i]->m_nMinW = 40;
            bars[i]->m_nMinH = 30;
        }
        if (!frame.AddBar(t1, "T1", 0x7510) || !frame.AddBar(t2, "T2", 0x7511))
            return false;
        t1.EnableDocking(CBRS_ALIGN_ANY);
        t2.EnableDocking(CBRS_ALIGN_ANY);
        frame.ExtDockBar(kTop)->DockControlBar(&t1, nullptr, false, false);
        frame.ExtDockBar(kTop)->DockControlBar(&t2, nullptr, false, false);
        frame.ExtDockBar(kTop)->SetRowBreakBefore(&t2, false);
        for (CMetricBar* p : bars)
            p->DockAtSide(kTop, false);
        frame.RecalcLayout();
        return true;
    }

    // A, B, C tabbed at the left, D and E in a row container at the right, F floating.
    bool Arrange()
    {
        a.DockAtSide(kLeft, false);
        if (!a.DockIntoTabbedContainer(&b, -1, nullptr, true) || !a.DockIntoTabbedContainer(&c, -1, nullptr, true))
            return false;
        CExtDynControlBar* pRow = new CExtDynControlBar;
        if (!pRow->CreateInFrame(&frame, kRight, WS_CHILD | WS_VISIBLE | 0xF10))
            return false;
        CExtDockBar* pRight = CExtDockBar::FindCircleDockBar(&frame, 1, kRight, true);
        if (pRight == nullptr)
            return false;
        pRight->DockControlBar(pRow, nullptr, false, false);
        pRow->m_pWndDynDocker->DockControlBar(&d, nullptr, false, false);
        pRow->m_pWndDynDocker->DockControlBar(&e, nullptr, false, false);
        pRow->m_pWndDynDocker->SetRowBreakBefore(&e, false);
        f.FloatBar(420, 300);
        frame.RecalcLayout();
        return true;
    }
};

LayoutFrame& Frame()
{
    // Made once and kept for the whole run (its windows outlive the tests).
    static LayoutFrame* s_pFrame = [] {
        LayoutFrame* p = new LayoutFrame;
        if (!p->Create() || !p->Arrange())
            ADD_FAILURE() << "the layout frame could not be made";
        return p;
    }();
    return *s_pFrame;
}

Bytes SaveFrame(CFrameWnd& frame)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (!CExtControlBar::SerializeBarState(ar, &frame))
            return Bytes();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

Bytes SaveState() { return SaveFrame(Frame().frame); }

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
    // What a loaded layout saves must load again; the saved form settles after at most one
    // more round (as the arranged one does).
    Bytes saved = SaveState();
    for (int round = 0;; ++round) {
        if (saved.empty())
            return Verdict::Fault("the loaded layout cannot be saved");
        if (!LoadState(saved, &fault))
            return Verdict::Fault("what a loaded layout saves does not load again" +
                                  (fault.empty() ? std::string() : ": " + fault));
        Bytes again = SaveState();
        if (again == saved)
            break;
        if (round == 1)
            return Verdict::Fault("saving the reloaded layout keeps giving other bytes");
        saved.swap(again);
    }
    return Verdict::Loaded(saved);
}

Target BarStateTarget()
{
    Target t;
    t.name = "barstate";
    t.seeds.push_back(Arranged());
    // A frame with the same bars as made, all docked at the top: its layout, loaded into
    // the arranged frame, takes the containers and the floating frame apart.
    {
        LayoutFrame plain;
        if (plain.Create())
            t.seeds.push_back(SaveFrame(plain.frame));
        plain.frame.DestroyWindow();
    }
    t.run = RunBarState;
    return t;
}
}  // namespace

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
