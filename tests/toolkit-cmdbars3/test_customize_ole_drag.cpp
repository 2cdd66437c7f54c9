// The platform's OLE drag loop onto a docked tool bar, driven by the mouse as a user does:
// the press starts the drag, the moves reach the drop target registered for the bar, the
// release drops there. This is the loop that a command drag of the customize site runs in;
// the data carries two 32-bit addresses under the command format. Then the site's own drag
// of a tool-bar button through that loop, driven by mouse and keyboard: a move, a copy with
// Ctrl, a removal off every bar, Esc; and drag data this process's site did not start is
// refused before any address in it is used.
#include "cmdbars3_util.h"
#include "customize_drag_util.h"

#include <CExtCustomizeSite.h>
#include <ExtCustomizeSiteDrag.h>
#include <ExtResourceManager.h>

#include <framework/ole.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

using cb3test::ShownToolBarFixture;
using scrolltest::ClientToScreenPt;
using scrolltest::MouseButton;
using scrolltest::MouseTo;

CLIPFORMAT CommandFormat()
{
    static const CLIPFORMAT cf = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA("Zidi-ZAZ-Command-304"));
    return cf;
}

// An OLE drag driven by the mouse: the left button is pressed at the start point and the
// data block (under the format) is dragged; a driver thread moves the mouse to the drop point
// in steps, waits there until bAtDrop holds (when given) and releases the button. What came
// of it: how far the gesture got and the drop effect the drag loop returned.
struct DrivenDrop
{
    bool bPressed = false;
    bool bMoved = true;
    bool bAtDrop = false;
    DROPEFFECT effect = DROPEFFECT_NONE;
};

DrivenDrop DriveOleDrop(POINT ptStart, POINT ptDrop, int nSteps, CLIPFORMAT cf, const void* pData, size_t nBytes,
                        const std::function<bool()>& bAtDrop = nullptr)
{
    DrivenDrop r;
    r.bMoved = MouseTo(ptStart);
    if (!r.bMoved)
        return r;
    MouseButton(false);
    // The press has reached this thread: the drag starts held by the left button.
    r.bPressed = tbtest::PumpUntil([] { return ::GetKeyState(VK_LBUTTON) < 0; });
    if (!r.bPressed) {
        MouseButton(true);
        return r;
    }
    auto* pSource = new COleDataSource;
    pSource->CacheGlobalData(cf, FwGlobalFromBytes(pData, nBytes));
    std::thread driver([&] {
        for (int i = 1; i <= nSteps && r.bMoved; ++i) {
            const POINT pt = {ptStart.x + (ptDrop.x - ptStart.x) * i / nSteps,
                              ptStart.y + (ptDrop.y - ptStart.y) * i / nSteps};
            r.bMoved = MouseTo(pt);
        }
        if (r.bMoved)
            r.bAtDrop = !bAtDrop || scrolltest::WaitFor(bAtDrop);
        MouseButton(true);
    });
    r.effect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    driver.join();
    delete pSource;
    tbtest::Pump();
    return r;
}

// A drop target that notes what reaches it (each change of call once).
class CNotingTarget : public COleDropTarget
{
public:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::atomic<int> m_nOver{0};
    std::atomic<bool> m_bEntered{false};
    std::atomic<LONG> m_xLastOver{-1};
    std::atomic<LONG> m_yLastOver{-1};
    std::string m_received;

    void Note(const char* s)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_events.empty() || m_events.back() != s)
            m_events.push_back(s);
    }
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* p, DWORD, CPoint) override
    {
        Note("enter");
        m_bEntered = true;
        return p->IsDataAvailable(CommandFormat()) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* p, DWORD, CPoint pt) override
    {
        Note("over");
        m_xLastOver = pt.x;
        m_yLastOver = pt.y;
        ++m_nOver;
        return p->IsDataAvailable(CommandFormat()) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { Note("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* p, DROPEFFECT, CPoint) override
    {
        Note("drop");
        HGLOBAL h = p->GetGlobalData(CommandFormat());
        if (h == nullptr)
            return FALSE;
        m_received.assign(static_cast<const char*>(::GlobalLock(h)), 8);
        ::GlobalUnlock(h);
        ::GlobalFree(h);
        return TRUE;
    }
};

class CustomizeOleDrag : public ShownToolBarFixture
{
protected:
    CNotingTarget m_target;

    void SetUp() override
    {
        ShownToolBarFixture::SetUp();
        ASSERT_TRUE(AfxOleInit());
        const UINT ids[] = {0x8101, 0x8102, 0x8103};
        for (const UINT nID : ids)
            AddCommand(nID, "Knopf");
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 3));
        Relayout();
        ASSERT_TRUE(m_target.Register(&m_bar));
        Activate();
    }
    void TearDown() override
    {
        m_target.Revoke();
        ShownToolBarFixture::TearDown();
    }
};

// The press is made below the bar, in the frame's client area; the mouse then travels onto
// the bar's middle button in steps and is released there once the target was asked at that
// very point.
TEST_F(CustomizeOleDrag, TheMouseDrivesTheDragLoopOntoTheBarsDropTarget)
{
    CRect rcClient;
    m_frame.GetClientRect(&rcClient);
    const POINT ptStart = ClientToScreenPt(m_frame.GetSafeHwnd(), rcClient.CenterPoint().x, rcClient.bottom - 20);
    const CPoint ptButton = m_bar.GetButtonRect(1).CenterPoint();
    const POINT ptDrop = ClientToScreenPt(m_bar.GetSafeHwnd(), ptButton.x, ptButton.y);
    ASSERT_EQ(m_bar.GetSafeHwnd(), ::WindowFromPoint(ptDrop));

    const DWORD data[2] = {0x11223344, 0x55667788};
    // Out of the start area, then over the bar step by step, released once the target was
    // asked at the drop point.
    const DrivenDrop r = DriveOleDrop(ptStart, ptDrop, 8, CommandFormat(), data, sizeof data, [&] {
        return m_target.m_xLastOver == ptButton.x && m_target.m_yLastOver == ptButton.y;
    });

    ASSERT_TRUE(r.bMoved) << "a move of the mouse never came back from the display";
    ASSERT_TRUE(r.bPressed) << "the press never reached the frame";
    ASSERT_TRUE(r.bAtDrop) << "the drag loop never brought the mouse over the bar";
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_MOVE), r.effect);
    EXPECT_EQ((std::vector<std::string>{"enter", "over", "drop"}), m_target.m_events);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 8), m_target.m_received);
}

} // namespace

namespace {

using cb3drag::CDragLog;
using cb3drag::CDragSite;
using cb3drag::CNotingBar;
using cb3test::CRecordingSite;
using scrolltest::SendKey;

// Two shown bars registered with the site: "A" (buttons 1 2 3) docked at the top of the
// frame, "B" (buttons 4 5) at its bottom; the frame's client lies between them.
class CustomizeOleBarDrag : public cb3test::ShownToolBarFixtureOf<tbtest::CCommandFrame, CNotingBar>
{
protected:
    CNotingBar m_barB;
    CDragSite m_site;
    CDragLog m_log;

    void SetUp() override
    {
        ShownToolBarFixtureOf::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(m_frame.AddBar(m_barB, "Unten", 0xE801,
                                   WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        m_frame.DockControlBar(&m_barB, AFX_IDW_DOCKBAR_BOTTOM);
        SetThreeButtons(0x8105);
        if (HasFatalFailure())
            return;
        const UINT idsB[] = {0x8104, 0x8105};
        ASSERT_TRUE(m_barB.SetButtonsFromIds(idsB, 2));
        m_bar.m_pLog = &m_log;
        m_bar.m_cName = 'A';
        m_barB.m_pLog = &m_log;
        m_barB.m_cName = 'B';
        m_bar.m_nCustomizeFlags |= 0x02;
        m_barB.m_nCustomizeFlags |= 0x02;
        // Commands are dragged on an enabled site; enabling registers the frame's bars.
        ASSERT_TRUE(m_site.EnableCustomization(&m_frame, cb3test::kSiteOptions));
        ASSERT_TRUE(m_site.IsBarRegistered(&m_bar));
        ASSERT_TRUE(m_site.IsBarRegistered(&m_barB));
        Relayout();
        m_barB.DoRecalcLayout();
        m_frame.LayoutNow();
        tbtest::Pump();
        Activate();
        // Nothing of an earlier gesture is held.
        ASSERT_GE(::GetKeyState(VK_LBUTTON), 0);
    }
    void TearDown() override
    {
        m_site.SetCustomizeMode(false);
        m_site.UnregisterWindow(m_frame.GetSafeHwnd());
        m_barB.SetCustomizeSite(nullptr);
        ShownToolBarFixtureOf::TearDown();
    }
    bool MoveOnUntilTheDragStarts(POINT ptPress) { return cb3drag::MoveOnUntilTheDragStarts(m_site, ptPress); }
    std::string LayoutA() { return cb3test::ButtonLayout(m_bar); }
    std::string LayoutB() { return cb3test::ButtonLayout(m_barB); }

    static POINT Centre(CExtToolControlBar& bar, int nIndex) { return cb3drag::ButtonCentre(bar, nIndex); }
    static POINT RightPart(CExtToolControlBar& bar, int nIndex) { return cb3drag::ButtonRightPart(bar, nIndex); }
    static POINT LeftPart(CExtToolControlBar& bar, int nIndex) { return cb3drag::ButtonLeftPart(bar, nIndex); }
    // A point of the frame's client area, on no bar.
    POINT Between()
    {
        CRect rc;
        m_frame.m_wndClient.GetWindowRect(&rc);
        return rc.CenterPoint();
    }
    static bool MoveUntilAskedAt(CNotingBar& bar, POINT ptScreen) { return cb3drag::MoveUntilAskedAt(bar, ptScreen); }

    // How the gesture ends.
    enum class End { Release, CtrlRelease, EscapeThenRelease };
    // The user presses the left button on a button of bar A, moves a few pixels (the drag begins), over another button of A (the OLE
    // loop takes over once the mouse left the pressed button), then, when given, through
    // the frame between the bars and to the end point, and ends the gesture. Every step
    // waits for what it must have caused on this thread, which meanwhile sits in the drag.
    // False when a step never came about.
    bool Drag(int nPressed, POINT ptEnd, CNotingBar* pEndBar, End end, bool bThroughFrame = true)
    {
        const POINT ptPress = Centre(m_bar, nPressed);
        const POINT ptLeave = Centre(m_bar, nPressed == 0 ? 1 : 0);
        bool bOk = true;
        auto step = [&](bool bReached, const char* strWhat) {
            if (!bReached) {
                ADD_FAILURE() << "the gesture stopped at: " << strWhat;
                bOk = false;
            }
            return bOk;
        };
        auto driver = [&] {
            if (!step(MouseTo(ptPress), "the press point"))
                return;
            MouseButton(false);
            if (!step(scrolltest::WaitFor([&] { return m_bar.m_pDragButton != nullptr; }), "the press"))
                return MouseButton(true);
            if (!step(MoveOnUntilTheDragStarts(ptPress), "the drag start"))
                return MouseButton(true);
            if (!step(MoveUntilAskedAt(m_bar, ptLeave), "the OLE loop over bar A, the mouse over its other button"))
                return MouseButton(true);
            if (bThroughFrame) {
                const int nLeave = m_bar.m_nLeave;
                if (!step(MouseTo(Between()), "the frame between the bars")
                    || !step(scrolltest::WaitFor([&] { return m_bar.m_nLeave > nLeave; }), "leaving bar A"))
                    return MouseButton(true);
            }
            if (pEndBar == nullptr ? !step(MouseTo(ptEnd), "the end point")
                                   : !step(MoveUntilAskedAt(*pEndBar, ptEnd), "the end bar asked at the end point"))
                return MouseButton(true);
            if (pEndBar != nullptr) {
                // Asked twice more there: the loop has settled on the end point.
                const int nOver = pEndBar->m_nOver;
                step(scrolltest::WaitFor([&] { return pEndBar->m_nOver >= nOver + 2; }), "settling at the end point");
            }
            if (end == End::CtrlRelease) {
                SendKey(VK_CONTROL, false);
                if (pEndBar != nullptr)
                    step(scrolltest::WaitFor([&] { return pEndBar->m_dwLastEffect == 1; }), "the copy with Ctrl");
            }
            if (end == End::EscapeThenRelease) {
                SendKey(VK_ESCAPE, false);
                SendKey(VK_ESCAPE, true);
                step(scrolltest::WaitFor([&] { return !m_site.m_bDragging.load(); }), "Esc ending the drag");
            }
            MouseButton(true);
            if (end == End::CtrlRelease)
                SendKey(VK_CONTROL, true);
        };
        const bool bDone = scrolltest::DriveWhilePumping(
            driver, [&] { return !m_site.m_bDragging.load() && ::GetKeyState(VK_LBUTTON) >= 0; });
        Relayout();
        m_barB.DoRecalcLayout();
        m_frame.LayoutNow();
        tbtest::Pump();
        return bOk && bDone;
    }
};

// Each gesture in customize mode, from button 1 of bar A: the layouts after it and the calls
// the two bars had, in order.
struct DragCase
{
    const char* strName;
    int nPressed;
    char cEndBar;          // 'A', 'B' or 0 (the frame between the bars)
    int nEndIndex;         // the button at the end point
    char cPart;            // its right part ('R'), its left part ('L') or its centre ('C')
    bool bThroughFrame;
    int nEnd;              // 0 release, 1 Ctrl + release, 2 Esc then release
    const char* strLayoutA;
    const char* strLayoutB;
    std::vector<std::string> arrCalls;
};

class CustomizeOleBarDragCases : public CustomizeOleBarDrag, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(CustomizeOleBarDragCases, LayoutsAndCallsAfterTheGesture)
{
    const DragCase& c = GetParam();
    m_site.SetCustomizeMode(true);
    CNotingBar* pEndBar = c.cEndBar == 'A' ? &m_bar : c.cEndBar == 'B' ? &m_barB : nullptr;
    POINT ptEnd = Between();
    if (pEndBar != nullptr)
        ptEnd = c.cPart == 'L' ? LeftPart(*pEndBar, c.nEndIndex)
            : c.cPart == 'C'   ? Centre(*pEndBar, c.nEndIndex)
                               : RightPart(*pEndBar, c.nEndIndex);
    m_frame.m_arrCommands.clear();
    ASSERT_TRUE(Drag(c.nPressed, ptEnd, pEndBar, static_cast<End>(c.nEnd), c.bThroughFrame));
    EXPECT_EQ(c.strLayoutA, LayoutA());
    EXPECT_EQ(c.strLayoutB, LayoutB());
    EXPECT_EQ(c.arrCalls, m_log.Events());
    // No command ran and nothing of the drag is left behind.
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
    EXPECT_EQ(nullptr, m_site.DraggedNodeGet());
    EXPECT_EQ(nullptr, m_bar.m_pDragButton);
    EXPECT_EQ(nullptr, m_bar.m_pDropTargetButton);
    EXPECT_EQ(nullptr, m_barB.m_pDropTargetButton);
    EXPECT_EQ(-1, m_bar.m_nPressedIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, CustomizeOleBarDragCases,
    ::testing::Values(
        DragCase{"MoveToTheOtherBar", 0, 'B', 0, 'R', true, 0, "2 3", "4 1 5",
                 {"A:enter=2", "A:over=2", "A:leave", "B:enter=2", "B:over=2", "B:drop 2", "A:complete 2"}},
        DragCase{"CtrlCopiesToTheOtherBar", 0, 'B', 1, 'R', true, 1, "1 2 3", "4 5 1",
                 {"A:enter=2", "A:over=2", "A:leave", "B:enter=2", "B:over=2", "B:over=1", "B:drop 1",
                  "A:complete 1"}},
        DragCase{"OffEveryBarRemovesTheButton", 0, 0, 0, 'R', true, 0, "2 3", "4 5",
                 {"A:enter=2", "A:over=2", "A:leave", "A:complete 0"}},
        DragCase{"EscapeChangesNothing", 0, 'B', 0, 'R', true, 2, "1 2 3", "4 5",
                 {"A:enter=2", "A:over=2", "A:leave", "B:enter=2", "B:over=2", "B:leave",
                  "A:complete 2 cancelled"}},
        DragCase{"WithinTheBarMovesTheButton", 0, 'A', 2, 'R', false, 0, "2 3 1", "4 5",
                 {"A:enter=2", "A:over=2", "A:drop 2", "A:complete 2"}},
        DragCase{"OntoItsOwnRightPartBeginsAGroup", 1, 'A', 1, 'R', false, 0, "1 | 2 3", "4 5",
                 {"A:enter=2", "A:over=2", "A:drop 2", "A:complete 2"}},
        DragCase{"OntoItsOwnCentreChangesNothing", 1, 'A', 1, 'C', false, 0, "1 2 3", "4 5",
                 {"A:enter=2", "A:over=2", "A:drop 2", "A:complete 2 cancelled"}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.strName); });



// A press that moves past the drag rectangle but is released on the pressed button starts
// no OLE drag; the button stays (it is no drag off every bar) and no command runs. The same
// press without customize mode and without Alt is a click.
TEST_F(CustomizeOleBarDrag, ReleaseOnThePressedButtonKeepsItAndAPlainPressClicks)
{
    const POINT ptPress = Centre(m_bar, 0);
    // Each step waits for what it caused on this thread: the press reached the bar (in
    // customize mode the button became the dragged one), the move past the drag rectangle
    // started the drag there.
    auto press = [&](int dx = 0) {
        const bool bCustomize = m_site.IsCustomizeMode();
        bool bOk = true;
        auto step = [&](bool bReached, const char* strWhat) {
            if (!bReached)
                ADD_FAILURE() << "the gesture stopped at: " << strWhat;
            bOk = bOk && bReached;
        };
        const bool bDone = scrolltest::DriveWhilePumping(
            [&] {
                step(MouseTo(ptPress), "the press point");
                MouseButton(false);
                step(scrolltest::WaitFor([&] {
                         return bCustomize ? m_bar.m_pDragButton != nullptr : m_bar.m_nPressedIndex == 0;
                     }),
                     "the press");
                if (bCustomize)
                    step(MoveOnUntilTheDragStarts(ptPress), "the drag start");
                else
                    step(MouseTo({ptPress.x + dx, ptPress.y}), "the moved point");
                MouseButton(true);
            },
            [&] { return !m_site.m_bDragging.load() && ::GetKeyState(VK_LBUTTON) >= 0; });
        return bOk && bDone;
    };
    m_site.SetCustomizeMode(true);
    ASSERT_TRUE(press());
    EXPECT_EQ(1, m_site.m_nDrags.load());
    EXPECT_EQ("1 2 3", LayoutA());
    EXPECT_EQ(std::vector<std::string>{"A:complete 0 cancelled"}, m_log.Events());
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
    EXPECT_EQ(-1, m_bar.m_nPressedIndex);
    m_site.SetCustomizeMode(false);
    ASSERT_TRUE(press(1));
    tbtest::PumpUntil([&] { return !m_frame.m_arrCommands.empty(); });
    EXPECT_EQ(1, m_site.m_nDrags.load());
    EXPECT_EQ(std::vector<UINT>{0x8101}, m_frame.m_arrCommands);
}

// Drop targets take only the drag this process's site runs: an OLE drag whose block holds
// foreign values, the addresses of live nodes while no drag runs, or a block of another
// size reaches no bar and drops nothing.
TEST_F(CustomizeOleBarDrag, DataThatNoSiteDragsHereReachesNoBar)
{
    CExtCustomizeCmdTreeNode* pLiveNode = m_barB.GetButton(0)->GetCmdNode(false);
    CExtCustomizeCmdTreeNode* pLiveInitial = m_barB.GetButton(0)->GetCmdNode(true);
    ASSERT_NE(nullptr, pLiveNode);
    const std::vector<std::vector<DWORD>> blocks = {
        {0x11223344, 0x55667788},
        {DWORD(reinterpret_cast<UINT_PTR>(pLiveInitial)), DWORD(reinterpret_cast<UINT_PTR>(pLiveNode))},
        {0, DWORD(reinterpret_cast<UINT_PTR>(pLiveNode))},
        {DWORD(reinterpret_cast<UINT_PTR>(pLiveNode))},
    };
    const CLIPFORMAT cf = static_cast<CLIPFORMAT>(m_site.RegisterCommandClipboardFormat());
    ASSERT_EQ(CommandFormat(), cf);
    CRect rcClient;
    m_frame.m_wndClient.GetWindowRect(&rcClient);
    for (size_t n = 0; n < blocks.size(); ++n) {
        SCOPED_TRACE(n);
        const POINT ptStart = {rcClient.CenterPoint().x, rcClient.bottom - 10};
        const POINT ptDrop = RightPart(m_barB, 0);
        // Over bar B in steps; the release there makes the loop ask B's target once more.
        const DrivenDrop r =
            DriveOleDrop(ptStart, ptDrop, 6, cf, blocks[n].data(), blocks[n].size() * sizeof(DWORD));
        ASSERT_TRUE(r.bMoved) << "a move of the mouse never came back from the display";
        ASSERT_TRUE(r.bPressed) << "the press never reached the frame";
        EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), r.effect);
        EXPECT_TRUE(m_log.Events().empty()) << m_log.Events().front();
        EXPECT_EQ(m_barB.GetSafeHwnd(), ::WindowFromPoint(ptDrop));
        EXPECT_EQ("4 5", LayoutB());
        EXPECT_EQ("1 2 3", LayoutA());
        m_log.Clear();
    }
}

// Registering a bar makes its window a drop target through the site (one OLE registration
// per window: a second one fails); customize mode keeps it; the bar whose window goes, and
// a site that goes, revoke theirs.
TEST_F(CustomizeOleBarDrag, BarsAreDropTargetsWhileTheyAndTheirSiteLive)
{
    CNotingTarget other;
    auto oleRegistered = [&](CWnd& wnd) {
        if (!other.Register(&wnd))
            return true;
        other.Revoke();
        return false;
    };
    EXPECT_TRUE(m_site.IsDropTargetRegistered(&m_bar));
    EXPECT_TRUE(m_site.IsDropTargetRegistered(&m_barB));
    EXPECT_TRUE(oleRegistered(m_bar));
    EXPECT_TRUE(m_site.DropTargetRegister(&m_bar, &m_bar));
    m_site.OnCustomizeModeEnter();
    m_site.OnCustomizeModeLeave();
    EXPECT_TRUE(m_site.IsDropTargetRegistered(&m_bar));
    EXPECT_TRUE(oleRegistered(m_bar));
    // The window of B goes: its registration goes with it.
    m_barB.DestroyWindow();
    EXPECT_FALSE(m_site.IsDropTargetRegistered(&m_barB));
    EXPECT_FALSE(m_site.IsBarRegistered(&m_barB));
    {
        CDragSite site;
        m_site.DropTargetUnregister(&m_bar);
        EXPECT_FALSE(oleRegistered(m_bar));
        EXPECT_TRUE(site.DropTargetRegister(&m_bar, &m_bar));
        EXPECT_TRUE(oleRegistered(m_bar));
    }
    EXPECT_FALSE(oleRegistered(m_bar));
}

// The drag's source object: each effect shows its cursor (the no-drop one for anything but
// copy and move) and is kept as the last one; a missing cursor leaves the system's cursors
// to OLE. The drag goes on while the button is held, drops when it comes up, and ends
// cancelled on Esc.
TEST(CustomizeDropSource, CursorsPerEffectAndTheCancelledMark)
{
    scrolltest::EnsureApp();
    CRecordingSite site;
    CExtCustomizeSite::ICustomizeDropSource source;
    CExtCustomizeSite::CCmdDropSource dropSource(&source, &site);
    dropSource.m_dwButtonDrop = MK_LBUTTON;
    const DROPEFFECT effects[] = {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_LINK,
                                  DROPEFFECT_COPY | DROPEFFECT_MOVE};
    // Without cursors of its own OLE shows the system's.
    for (HCURSOR* pCursor : {&dropSource.m_hCursorNoDrop, &dropSource.m_hCursorMove, &dropSource.m_hCursorCopy}) {
        if (*pCursor != nullptr)
            ::DestroyCursor(*pCursor);
        *pCursor = nullptr;
    }
    for (const DROPEFFECT effect : effects) {
        EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, dropSource.GiveFeedback(effect)) << effect;
        EXPECT_EQ(effect, dropSource.GetLastEffect());
    }
    // With cursors of its own (copies, which the source destroys) each effect shows its one.
    auto copyOf = [](LPCSTR strId) {
        return static_cast<HCURSOR>(::CopyImage(::LoadCursor(nullptr, strId), IMAGE_CURSOR, 0, 0, 0));
    };
    dropSource.m_hCursorNoDrop = copyOf(IDC_NO);
    dropSource.m_hCursorMove = copyOf(IDC_SIZEALL);
    dropSource.m_hCursorCopy = copyOf(IDC_CROSS);
    const HCURSOR expected[] = {dropSource.m_hCursorMove, dropSource.m_hCursorCopy, dropSource.m_hCursorNoDrop,
                                dropSource.m_hCursorNoDrop, dropSource.m_hCursorNoDrop};
    for (size_t n = 0; n < 5; ++n) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        EXPECT_EQ(S_OK, dropSource.GiveFeedback(effects[n])) << effects[n];
        EXPECT_EQ(expected[n], ::GetCursor()) << effects[n];
        EXPECT_EQ(effects[n], dropSource.GetLastEffect());
    }
    // Held with no effect: the drag goes on under the no-drop cursor.
    dropSource.GiveFeedback(DROPEFFECT_NONE);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(S_OK, dropSource.QueryContinueDrag(FALSE, MK_LBUTTON));
    EXPECT_EQ(dropSource.m_hCursorNoDrop, ::GetCursor());
    EXPECT_FALSE(dropSource.IsCanceled());
    EXPECT_EQ(DRAGDROP_S_DROP, dropSource.QueryContinueDrag(FALSE, 0));
    EXPECT_FALSE(dropSource.IsCanceled());
    EXPECT_EQ(DRAGDROP_S_CANCEL, dropSource.QueryContinueDrag(TRUE, MK_LBUTTON));
    EXPECT_TRUE(dropSource.IsCanceled());
}

// A button without node is pressed as usual even with Alt held: its command runs and no
// drag starts.
TEST_F(CustomizeOleBarDrag, ButtonWithoutNodeIsPressedAsUsualEvenWithAlt)
{
    m_bar.GetButton(0)->SetCustomizedCmdNode(nullptr);
    const POINT ptPress = Centre(m_bar, 0);
    bool bMoved = false;
    ASSERT_TRUE(scrolltest::DriveWhilePumping(
        [&] {
            bMoved = MouseTo(ptPress);
            SendKey(VK_MENU, false);
            MouseButton(false);
            MouseButton(true);
            // A Shift press keeps the lone Alt from opening the window's menu.
            SendKey(VK_SHIFT, false);
            SendKey(VK_SHIFT, true);
            SendKey(VK_MENU, true);
        },
        [&] { return !m_frame.m_arrCommands.empty() && ::GetKeyState(VK_MENU) >= 0; }));
    ASSERT_TRUE(bMoved) << "the move of the mouse never came back from the display";
    EXPECT_EQ(std::vector<UINT>{0x8101}, m_frame.m_arrCommands);
    EXPECT_EQ(0, m_site.m_nDrags.load());
    EXPECT_EQ("1 2 3", LayoutA());
}

} // namespace
