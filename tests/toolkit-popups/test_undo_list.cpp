// The undo/redo list on the control menu, in a real popup under the menu site: its caption
// and size, the keys (arrows, Home, End, the page keys) that grow and shrink the chosen entries
// from the top, and dragging past the list's top or bottom edge, which scrolls faster the
// farther the mouse is; the scroll bar's arrows, its thumb and the wheel, which the choice
// follows.
#include <CExtPopupControlMenuWnd.h>
#include <CExtPopupUndoRedoMenuWnd.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>

#include <framework/app.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "MouseMover.h"
#include "PaintManagerScope.h"
#include "PopupsTestSupport.h"
#include "PumpUntil.h"

using namespace poptest;

namespace {

// The popup's command receiver.
class UlReceiver : public CWnd
{
public:
    UlReceiver()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Rueckgaengig", WS_POPUP | WS_VISIBLE, CRect(40, 40, 240, 140), nullptr, 0);
    }
    ~UlReceiver() override { DestroyWindow(); }
};

int s_nUlItems = 40;

bool UlFill(CWnd& wndListBox, LPVOID)
{
    for (int i = 0; i < s_nUlItems; ++i) {
        char sz[32];
        std::snprintf(sz, sizeof(sz), "Schritt %d", i + 1);
        wndListBox.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sz));
    }
    return true;
}

bool UlMeasure(CWnd&, LPVOID, LPMEASUREITEMSTRUCT pMIS)
{
    pMIS->itemHeight = 16;
    pMIS->itemWidth = 100;
    return true;
}

CExtPopupUndoRedoMenuWnd* UlTrack(UlReceiver& recv)
{
    auto* pPopup = new CExtPopupUndoRedoMenuWnd(0, 0x50200168);
    pPopup->m_pCbInitListBoxContent = &UlFill;
    pPopup->m_pCbListBoxItemMeasure = &UlMeasure;
    pPopup->m_sizeChildControl = SIZE{150, 160};
    if (!pPopup->CreatePopupMenu(recv.GetSafeHwnd()) || !pPopup->TrackPopupMenu(0, 300, 200))
        return nullptr;
    if (!telvtest::PumpUntil([&] { return pPopup->IsAnimationFinished() && pPopup->GetListBox() != nullptr; }, 5000))
        return nullptr;
    return pPopup;
}

void UlButton(bool bDown)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof(INPUT));
}

void UlCloseMenus()
{
    CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
    PumpPending();
}

} // namespace

TEST(UndoList, CaptionCountsNothingBeforeAChoiceAndThePopupHoldsItUnderTheList)
{
    EnsureApp();
    UlReceiver recv;
    // The same child in a plain control menu: the undo popup is 2 wider and 24 + 2 higher.
    CExtPopupControlMenuWnd plain;
    ASSERT_TRUE(plain.CreatePopupMenu(recv.GetSafeHwnd()));
    plain.m_sizeChildControl = SIZE{150, 160};
    CExtPopupUndoRedoMenuWnd undo;
    ASSERT_TRUE(undo.CreatePopupMenu(recv.GetSafeHwnd()));
    undo.m_sizeChildControl = SIZE{150, 160};
    const SIZE sizePlain = plain.CalcWindowSize(), sizeUndo = undo.CalcWindowSize();
    EXPECT_EQ(sizePlain.cx + 2, sizeUndo.cx);
    EXPECT_EQ(sizePlain.cy + 24 + 2, sizeUndo.cy);
    EXPECT_EQ(0x50200068u, CExtPopupUndoRedoMenuWnd().m_dwListBoxStyles);

    CExtPopupUndoRedoMenuWnd* pPopup = UlTrack(recv);
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(0, pPopup->GetCountedSelection());
    const RECT rcList = pPopup->GetListRect(), rcCaption = pPopup->GetCountingLineRect();
    EXPECT_EQ(rcList.bottom, rcCaption.top);
    EXPECT_EQ(24, rcCaption.bottom - rcCaption.top);
    EXPECT_EQ(rcList.left, rcCaption.left);
    EXPECT_EQ(rcList.right, rcCaption.right);
    UlCloseMenus();
}

namespace {

// A look that records the undo captions it is asked to paint.
class UlCaptionLook : public CExtPaintManager
{
public:
    std::vector<std::string> texts;
    void PaintUndoListCaption(CDC& dc, const RECT& rc, LPCTSTR strText, CObject* pHelperSrc, LPARAM lParam) override
    {
        texts.push_back(strText != nullptr ? strText : "(null)");
        CExtPaintManager::PaintUndoListCaption(dc, rc, strText, pHelperSrc, lParam);
    }
};

bool UlOwnCaption(CString& sText, CExtPopupUndoRedoMenuWnd* pPopup, LPVOID pCookie)
{
    if (pCookie == nullptr)
        return false;   // declines: the popup's own text
    sText.Format("%s %d", static_cast<const char*>(pCookie), pPopup->GetCountedSelection());
    return true;
}

} // namespace

// The caption painted below the list: "Undo <n> Actions" with the number of chosen entries,
// at once when the keys change the choice; a caption callback that answers writes it instead.
TEST(UndoList, CaptionPaintsTheChosenCountOrTheCallersText)
{
    EnsureApp();
    UlReceiver recv;
    recv.SetForegroundWindow();
    s_nUlItems = 40;
    PaintManagerScope scope;
    auto* pLook = new UlCaptionLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    struct Case
    {
        const char* strName;
        bool bCallback;
        const char* strCookie;
        std::vector<std::string> expected;   // after opening, then after each Down
    };
    const Case cases[] = {
        {"no callback", false, nullptr, {"Undo 0 Actions", "Undo 1 Actions", "Undo 2 Actions"}},
        {"callback declines", true, nullptr, {"Undo 0 Actions", "Undo 1 Actions", "Undo 2 Actions"}},
        {"callback writes", true, "Gewaehlt:", {"Gewaehlt: 0", "Gewaehlt: 1", "Gewaehlt: 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        auto* pPopup = new CExtPopupUndoRedoMenuWnd(0, 0x50200168);
        pPopup->m_pCbInitListBoxContent = &UlFill;
        pPopup->m_pCbListBoxItemMeasure = &UlMeasure;
        pPopup->m_sizeChildControl = SIZE{150, 160};
        if (c.bCallback) {
            pPopup->m_pCbFormatCaption = &UlOwnCaption;
            pPopup->m_pCookieFormatCaption = const_cast<char*>(c.strCookie);
        }
        ASSERT_TRUE(pPopup->CreatePopupMenu(recv.GetSafeHwnd()));
        ASSERT_TRUE(pPopup->TrackPopupMenu(0, 300, 200));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return pPopup->IsAnimationFinished() && pPopup->GetListBox() != nullptr; }, 5000));
        pPopup->UpdateWindow();
        std::vector<std::string> seen;
        ASSERT_FALSE(pLook->texts.empty());
        seen.push_back(pLook->texts.back());
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(PressKey(VK_DOWN));
            seen.push_back(pLook->texts.back());
        }
        EXPECT_EQ(c.expected, seen);
        UlCloseMenus();
        pLook->texts.clear();
    }
}

TEST(UndoList, KeysGrowAndShrinkTheChosenEntriesFromTheTop)
{
    EnsureApp();
    UlReceiver recv;
    recv.SetForegroundWindow();
    s_nUlItems = 40;
    CExtPopupUndoRedoMenuWnd* pPopup = UlTrack(recv);
    ASSERT_NE(nullptr, pPopup);
    CExtPopupUndoRedoListBox* pList = pPopup->GetListBox();
    pList->SelectFirstItems(0);
    ASSERT_EQ(1, pPopup->GetCountedSelection());
    // 16-pixel entries in a list 160 high: ten show, the last visible one is the top one + 9.
    // Page keys move by what shows: Page Down chooses up to the entry a page below the last
    // chosen one less one and scrolls it to the bottom when it lies below; Page Up goes back
    // as far and scrolls it to the top when it lies above (top -1: not checked).
    struct Step
    {
        WORD vk;
        int nChosen, nTop;
    } steps[] = {
        {VK_UP, 1, 0},      // only the first: nothing changes
        {VK_DOWN, 2, 0}, {VK_DOWN, 3, 0}, {VK_UP, 2, 0},
        {VK_END, 40, -1},    // all of them
        {VK_DOWN, 40, -1}, {VK_HOME, 1, 0},
        {VK_NEXT, 10, 0},    // 0..9: the last visible one, no scrolling
        {VK_NEXT, 19, 9},    // 0..18: below the last visible one (9), scrolled up to the bottom
        {VK_PRIOR, 10, 9},   // 0..9: the top one, no scrolling
        {VK_PRIOR, 1, 0},    // 0 alone, above the top one: scrolled to the top
        {VK_PRIOR, 1, 0},    // only the first: nothing changes
    };
    for (const Step& s : steps) {
        // The key's release taken out of the queue shows that the press has been handled,
        // also for a key that changes nothing.
        ASSERT_TRUE(PressKey(s.vk)) << s.vk;
        EXPECT_EQ(s.nChosen, pList->GetSelCount()) << s.vk;
        EXPECT_EQ(s.nChosen, pPopup->GetCountedSelection()) << s.vk;
        if (s.nTop >= 0) {
            EXPECT_EQ(s.nTop, pList->GetTopIndex()) << s.vk << " chosen " << s.nChosen;
        }
        // Always the first entries.
        for (int i = 0; i < s.nChosen; ++i)
            ASSERT_GT(pList->GetSel(i), 0) << s.vk << " " << i;
    }
    UlCloseMenus();
}

TEST(UndoList, DraggingPastAnEdgeScrollsFasterFartherAwayAndStopsInside)
{
    EnsureApp();
    UlReceiver recv;
    recv.SetForegroundWindow();
    // Enough entries that the timers cannot reach either end while a slow machine takes its
    // time over the moves (a list at its end scrolls no further).
    s_nUlItems = 120;
    // The periods by 10-pixel bands.
    const struct
    {
        int d, ms;
    } bands[] = {{0, 500}, {9, 500}, {15, 300}, {25, 200}, {35, 100}, {45, 50}, {200, 50}};
    for (const auto& b : bands)
        EXPECT_EQ(b.ms, CExtPopupUndoRedoListBox::ScrollPeriod(b.d)) << b.d;

    // Above the list timer 2 scrolls up (the chosen entries end at the top one); below it timer
    // 3 scrolls down (they end at the last visible one, the top one + 9).
    struct Edge
    {
        bool bAbove;
        int nTopStart;
        UINT_PTR nTimer;
    };
    for (const Edge& edge : {Edge{true, 100, 2}, Edge{false, 0, 3}}) {
        CExtPopupUndoRedoMenuWnd* pPopup = UlTrack(recv);
        ASSERT_NE(nullptr, pPopup);
        CExtPopupUndoRedoListBox* pList = pPopup->GetListBox();
        HWND hList = pList->GetSafeHwnd();
        pList->SetTopIndex(edge.nTopStart);
        RECT rc;
        pList->GetWindowRect(&rc);
        const int x = (rc.left + rc.right) / 2;
        // d pixels outside the edge (negative: inside it).
        auto outside = [&](int d) { return POINT{x, edge.bAbove ? rc.top - d : rc.bottom + d}; };
        ASSERT_TRUE(telvtest::MoveMouse(outside(-8)));
        // The list's scroll timer as it is set and killed, with the top row at each call.
        TimerCallLog timers(hList, [&] { return pList->GetTopIndex(); });
        ASSERT_TRUE(timers.Patched());
        UlButton(true);
        ASSERT_TRUE(telvtest::PumpUntil([&] { return ::GetCapture() == hList; }, 5000));
        struct Step
        {
            int d;         // pixels outside the edge
            char cCall;    // what the move does to the timer: 'S' set, 'K' kill
            DWORD dwMs;    // the period set
        } steps[] = {{25, 'S', 200}, {45, 'S', 50}, {-8, 'K', 0}};
        for (const Step& s : steps) {
            const size_t nBefore = timers.calls.size();
            ASSERT_TRUE(telvtest::MoveMouse(outside(s.d)));
            // The move has arrived once the timer has been set at the band's period (or killed).
            ASSERT_TRUE(telvtest::PumpUntil([&] { return timers.Count(s.cCall, edge.nTimer, nBefore) > 0; }, 5000))
                << edge.bAbove << " " << s.d;
            int nTopAtCall = -1;
            for (size_t i = nBefore; i < timers.calls.size(); ++i) {
                const TimerCall& t = timers.calls[i];
                // The other timer is never touched.
                EXPECT_EQ(edge.nTimer, t.nId) << edge.bAbove << " " << s.d;
                if (t.nId == edge.nTimer && t.cKind == 'S') {
                    EXPECT_EQ(s.dwMs, t.dwMs) << edge.bAbove << " " << s.d;
                }
                if (t.nId == edge.nTimer && t.cKind == s.cCall && nTopAtCall < 0)
                    nTopAtCall = t.nState;
            }
            if (s.cCall == 'S') {
                // It scrolls while the mouse stays there, the chosen entries following.
                ASSERT_TRUE(telvtest::PumpUntil([&] {
                    return edge.bAbove ? pList->GetTopIndex() < nTopAtCall : pList->GetTopIndex() > nTopAtCall;
                }, 5000)) << edge.bAbove << " " << s.d;
                EXPECT_EQ(pList->GetTopIndex() + (edge.bAbove ? 1 : 10), pList->GetSelCount()) << edge.bAbove;
                EXPECT_EQ(pList->GetSelCount(), pPopup->GetCountedSelection()) << edge.bAbove;
            } else {
                // Inside again: the timer is gone and nothing scrolls any more.
                PumpPending();
                EXPECT_EQ(nTopAtCall, pList->GetTopIndex()) << edge.bAbove;
            }
        }
        UlButton(false);
        ASSERT_TRUE(telvtest::PumpUntil([&] { return !::IsWindow(pPopup->GetSafeHwnd()) || !IsPopupMenuActive(); }, 5000));
        UlCloseMenus();
    }
}

TEST(UndoList, ScrollBarArrowsAndTheWheelScrollTheListAndTheChoiceFollows)
{
    EnsureApp();
    UlReceiver recv;
    recv.SetForegroundWindow();
    s_nUlItems = 40;
    CExtPopupUndoRedoMenuWnd* pPopup = UlTrack(recv);
    ASSERT_NE(nullptr, pPopup);
    CExtPopupUndoRedoListBox* pList = pPopup->GetListBox();
    HWND hList = pList->GetSafeHwnd();
    RECT rcWnd;
    ::GetWindowRect(hList, &rcWnd);
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYVSCROLL);
    const POINT ptDown = {rcWnd.right - cx / 2 - 1, rcWnd.bottom - cy / 2 - 1};
    const POINT ptUp = {rcWnd.right - cx / 2 - 1, rcWnd.top + cy / 2 + 1};
    // 16-pixel items in a list 160 high: ten rows show; the row at the bottom edge is the
    // top row + 9.
    struct Step
    {
        const char* strWhat;
        POINT pt;
        int nTop, nChosen;
    } steps[] = {
        {"line down", ptDown, 1, 11},
        {"line down", ptDown, 2, 12},
        {"line up", ptUp, 1, 2},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(telvtest::ClickMouse(s.pt)) << s.strWhat;
        ASSERT_TRUE(telvtest::PumpUntil([&] { return pList->GetTopIndex() == s.nTop && (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 5000))
            << s.strWhat << " top " << pList->GetTopIndex();
        PumpPending();
        EXPECT_EQ(s.nChosen, pList->GetSelCount()) << s.strWhat;
        EXPECT_EQ(s.nChosen, pPopup->GetCountedSelection()) << s.strWhat;
    }
    // The wheel scrolls down; the choice then reaches the row under the mouse.
    POINT ptRow = {(rcWnd.left + rcWnd.right - cx) / 2, rcWnd.top + 2 * 16 + 8};
    ASSERT_TRUE(telvtest::MoveMouse(ptRow));
    PumpPending();
    const int nTopBefore = pList->GetTopIndex();
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    ::SendInput(1, &in, sizeof(INPUT));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return pList->GetTopIndex() > nTopBefore; }, 5000));
    PumpPending();
    POINT ptClient = ptRow;
    ::ScreenToClient(hList, &ptClient);
    const int nUnder = LOWORD(::SendMessageA(hList, LB_ITEMFROMPOINT, 0, MAKELPARAM(ptClient.x, ptClient.y)));
    EXPECT_EQ(pList->GetTopIndex() + 2, nUnder);
    EXPECT_EQ(nUnder + 1, pList->GetSelCount());
    EXPECT_EQ(nUnder + 1, pPopup->GetCountedSelection());
    UlCloseMenus();
}

// Dragging the scroll bar's thumb down makes the chosen entries end at the last visible one;
// back up they end at the top one. The scroll bar's own tracking loop runs on this thread
// while the press lasts, so another thread moves the mouse and lets go.
TEST(UndoList, DraggingTheThumbScrollsAndTheChoiceFollows)
{
    EnsureApp();
    UlReceiver recv;
    recv.SetForegroundWindow();
    s_nUlItems = 40;
    CExtPopupUndoRedoMenuWnd* pPopup = UlTrack(recv);
    ASSERT_NE(nullptr, pPopup);
    CExtPopupUndoRedoListBox* pList = pPopup->GetListBox();
    HWND hList = pList->GetSafeHwnd();
    ASSERT_EQ(0, pList->GetTopIndex());
    RECT rcWnd;
    ::GetWindowRect(hList, &rcWnd);
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYVSCROLL);
    // The thumb starts right under the up arrow.
    const int x = rcWnd.right - cx / 2 - 1, y = rcWnd.top + cy + 4;
    ASSERT_TRUE(telvtest::MoveMouse(POINT{x, y}));
    std::atomic<int> nTopDown{-1}, nChosenDown{-1}, nTopUp{-1}, nChosenUp{-1};
    std::atomic<bool> bDone{false};
    std::thread driver([&] {
        auto top = [&] { return static_cast<int>(::SendMessageA(hList, LB_GETTOPINDEX, 0, 0)); };
        auto waitFor = [](const std::function<bool()>& f) {
            const DWORD dwStart = ::GetTickCount();
            while (!f() && ::GetTickCount() - dwStart < 5000)
                ::Sleep(5);
            return f();
        };
        telvtest::MoveMouse(POINT{x, y + 50});
        if (waitFor([&] { return top() > 0; })) {
            nTopDown = top();
            nChosenDown = static_cast<int>(::SendMessageA(hList, LB_GETSELCOUNT, 0, 0));
            telvtest::MoveMouse(POINT{x, y + 15});
            if (waitFor([&] { return top() < nTopDown; })) {
                nTopUp = top();
                nChosenUp = static_cast<int>(::SendMessageA(hList, LB_GETSELCOUNT, 0, 0));
            }
        }
        UlButton(false);
        bDone = true;
    });
    UlButton(true);
    const bool bEnded = telvtest::PumpUntil([&] { return bDone.load(); }, 20000);
    driver.join();
    ASSERT_TRUE(bEnded);
    PumpPending();
    ASSERT_GT(nTopDown, 0);
    EXPECT_EQ(nTopDown + 10, nChosenDown);
    ASSERT_GE(nTopUp, 0);
    EXPECT_LT(nTopUp, nTopDown);
    EXPECT_EQ(nTopUp + 1, nChosenUp);
    EXPECT_EQ(pList->GetSelCount(), pPopup->GetCountedSelection());
    UlCloseMenus();
}
