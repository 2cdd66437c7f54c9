// A document hosted in a real window: scroll bars of elements that overflow, what lies under
// the mouse (the part of the box, the scroll-bar parts), hover and focus states with their
// selection rules, the wheel, and the listeners that may take these reports over.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"
#include "ExtScrollBarPaint.h"

#include "BitmapSizeRecorder.h"
#include "ImportSlotPatch.h"
#include "MouseMover.h"
#include "PumpUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kHostClass = "TelvRichScrollHitHost";

// A window showing one document laid out over its client area (document coordinates are
// client coordinates). Mouse moves hit-test the document and move the hover state; a press
// moves the focus; the wheel goes to the deepest item under the pointer and up its ancestors.
class RichHost
{
public:
    struct Hit
    {
        POINT pt = { -1, -1 };
        CString strId;          // the deepest element's id
        DWORD dwCode = 0;       // its area code
        RECT rcScrollBar = {};
        int nEntries = 0;
    };

    explicit RichHost(const std::string& strHtml, int cx = 320, int cy = 240)
        : m_layout(nullptr, 0, 0)
    {
        static bool s_bRegistered = false;
        if (!s_bRegistered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &RichHost::WndProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = kHostClass;
            ::RegisterClassA(&wc);
            s_bRegistered = true;
        }
        m_layout.ParseHtml(strHtml.c_str(), true);
        m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, kHostClass, "", WS_POPUP | WS_VISIBLE, 30, 30, cx, cy, nullptr,
                                   nullptr, ::GetModuleHandleA(nullptr), this);
        Layout();
        ::SetForegroundWindow(m_hWnd);
        ::SetFocus(m_hWnd);
        ::UpdateWindow(m_hWnd);
    }
    ~RichHost()
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }

    void Layout()
    {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        HDC hDC = ::GetDC(m_hWnd);
        CDC* pDC = CDC::FromHandle(hDC);
        m_layout.LayoutPass(pDC, &rc);
        ::ReleaseDC(m_hWnd, hDC);
    }
    CExtRichContentItem* Item(const char* strId) { return m_layout.FindId(strId); }
    POINT Screen(int x, int y) const
    {
        POINT pt = { x, y };
        ::ClientToScreen(m_hWnd, &pt);
        return pt;
    }
    // The mouse goes to the client point and the window hit-tests it there.
    bool HoverAt(int x, int y)
    {
        if (!telvtest::MoveMouse(Screen(x, y)))
            return false;
        return telvtest::PumpUntil([&] { return m_hit.pt.x == x && m_hit.pt.y == y; }, 5000);
    }
    // One wheel turn over the client point; true once the window took it in.
    bool WheelAt(int x, int y, int nDelta)
    {
        if (!HoverAt(x, y))
            return false;
        const int nBefore = m_nWheels;
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(nDelta);
        ::SendInput(1, &in, sizeof(INPUT));
        return telvtest::PumpUntil([&] { return m_nWheels > nBefore; }, 5000);
    }
    bool ClickAt(int x, int y)
    {
        const int nBefore = m_nClicks;
        if (!telvtest::ClickMouse(Screen(x, y)))
            return false;
        return telvtest::PumpUntil([&] { return m_nClicks > nBefore; }, 5000);
    }

    static Hit HitTest(CExtRichContentItem* pStart, POINT pt)
    {
        Hit hit;
        hit.pt = pt;
        CExtRichContentHitTestInfo info(pt);
        if (!pStart->HitTestItem(info, pStart))
            return hit;
        hit.nEntries = static_cast<int>(info.m_listHits.GetCount());
        for (POSITION pos = info.m_listHits.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentHitTestInfo::ht_item_t& e = info.m_listHits.GetNext(pos);
            if (e.m_pItem->m_nKind != CExtRichContentItem::__RCI_ELEMENT)
                continue;
            hit.strId = e.m_pItem->GetId();
            hit.dwCode = e.m_dwAreaCode;
            hit.rcScrollBar = e.m_rcScrollBar;
            break;
        }
        // The start item hit on its own (a positioned element tested from itself).
        if (hit.strId.IsEmpty() && pStart->m_nKind == CExtRichContentItem::__RCI_ELEMENT)
            hit.strId = pStart->GetId();
        return hit;
    }

    CExtRichContentItem* DeepestElement(POINT pt)
    {
        CExtRichContentHitTestInfo info(pt);
        if (!m_layout.GetRoot()->HitTestItem(info, m_layout.GetRoot()))
            return nullptr;
        for (POSITION pos = info.m_listHits.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* p = info.m_listHits.GetNext(pos).m_pItem;
            if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT)
                return p;
        }
        return nullptr;
    }

    CExtRichContentLayout m_layout;
    HWND m_hWnd = nullptr;
    Hit m_hit;
    CExtRichContentItem* m_pHover = nullptr;
    CExtRichContentItem* m_pFocus = nullptr;
    int m_nWheels = 0;
    bool m_bWheelTaken = false;
    int m_nClicks = 0;

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_NCCREATE)
            ::SetWindowLongPtrA(hWnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        RichHost* pHost = reinterpret_cast<RichHost*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (pHost != nullptr && pHost->m_layout.GetRoot() != nullptr) {
            CExtRichContentItem* pRoot = pHost->m_layout.GetRoot();
            switch (nMsg) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC hDC = ::BeginPaint(hWnd, &ps);
                RECT rc;
                ::GetClientRect(hWnd, &rc);
                ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
                const POINT ptScroll = { 0, 0 };
                pHost->m_layout.Paint(CDC::FromHandle(hDC), &rc, &ptScroll);
                ::EndPaint(hWnd, &ps);
                return 0;
            }
            case WM_MOUSEMOVE: {
                const POINT pt = { short(LOWORD(lParam)), short(HIWORD(lParam)) };
                pHost->m_hit = HitTest(pRoot, pt);
                CExtRichContentItem* pNew = pHost->DeepestElement(pt);
                if (pNew != pHost->m_pHover) {
                    state_info_t mask;
                    mask.m_nHover = 1;
                    if (pHost->m_pHover != nullptr)
                        pHost->m_pHover->ApplyStates(mask, 0, false);
                    if (pNew != nullptr)
                        pNew->ApplyStates(mask, 2, false);
                    pHost->m_pHover = pNew;
                }
                return 0;
            }
            case WM_LBUTTONDOWN: {
                const POINT pt = { short(LOWORD(lParam)), short(HIWORD(lParam)) };
                CExtRichContentItem* pNew = pHost->DeepestElement(pt);
                if (pNew != nullptr && pNew->CanBeFocused(true) && pNew != pHost->m_pFocus) {
                    state_info_t mask;
                    mask.m_nFocus = 1;
                    if (pHost->m_pFocus != nullptr) {
                        pHost->m_pFocus->ApplyStates(mask, 0, false);
                        pHost->m_pFocus->OnFocusLost(0, 0);
                    }
                    pNew->ApplyStates(mask, 2, false);
                    pNew->OnFocusGained(0, 0);
                    pHost->m_pFocus = pNew;
                }
                ++pHost->m_nClicks;
                return 0;
            }
            case WM_MOUSEWHEEL: {
                POINT pt = { short(LOWORD(lParam)), short(HIWORD(lParam)) };
                ::ScreenToClient(hWnd, &pt);
                bool bTaken = false;
                for (CExtRichContentItem* p = pHost->DeepestElement(pt); p != nullptr && !bTaken; p = p->m_pParent)
                    bTaken = p->OnMouseWheel(0, short(HIWORD(wParam)), pt.x, pt.y, 0, hWnd);
                pHost->m_bWheelTaken = bTaken;
                ++pHost->m_nWheels;
                return 0;
            }
            default:
                break;
            }
        }
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
};

// A box as wide as the window, 80 high, with a 6-pixel top margin and a 3-pixel border, scrolling a taller
// child, with the given overflow and scroll-bar declarations; a box whose elements cannot be
// hovered; an absolutely positioned box.
std::string ScrollDoc(const std::string& strBoxStyle, int nChildHeight = 300)
{
    return "<html><head><style>html, body { margin: 0; padding: 0 } div { margin: 0; padding: 0 }</style></head>"
           "<body><div id=\"box\" style=\"margin-top: 6px; border: 3px solid #000000; "
           "height: 80px; font-size: 10px; "
           + strBoxStyle + "\"><div id=\"tall\" style=\"height: " + std::to_string(nChildHeight)
           + "px\"><div id=\"red\" style=\"height: 20px; background-color: #ff0000\"></div></div></div>"
             "<div id=\"nohover\" style=\"ui-can-be-hovered: no; height: 30px\"><div id=\"inner\" "
             "style=\"height: 20px\">y</div></div>"
             "<div id=\"abs\" style=\"position: absolute; left: 220px; top: 10px; width: 40px; height: "
             "40px\"></div></body></html>";
}

// The padding box of the test box: its rectangle less the 6-pixel top margin and the 3-pixel
// border.
RECT BoxPadding(CExtRichContentItem* pBox)
{
    RECT rc = pBox->m_rcItem;
    rc.top += 6;
    ::InflateRect(&rc, -3, -3);
    return rc;
}

std::string RectStr(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

} // namespace

TEST(RichScrollBars, ShownByOverflowAndTheBarDeclarations)
{
    struct Case
    {
        const char* strStyle;
        int nChildHeight;
        int nModeV;
    };
    const Case cases[] = {
        { "overflow: scroll;", 40, 1 },                    // fits: no bar
        { "overflow: scroll;", 300, 2 },                   // overflows: a bar
        { "overflow: auto;", 300, 1 },                     // auto never on its own
        { "overflow: auto; ui-sbv: visible;", 300, 2 },    // unless declared visible
        { "overflow: auto; ui-sbv: hidden;", 300, 1 },
        { "overflow: hidden; ui-sbv: visible;", 300, 2 },  // the declaration for other values
        { "overflow: visible; ui-sbv: visible;", 40, 2 },
        { "overflow: hidden;", 300, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strStyle) + " child " + std::to_string(c.nChildHeight));
        TextCanvas canvas(320, 240);
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.ParseHtml(ScrollDoc(c.strStyle, c.nChildHeight).c_str(), true);
        const RECT rc = { 0, 0, 320, 240 };
        layout.LayoutPass(&canvas.dc(), &rc);
        CExtRichContentItem* pBox = layout.FindId("box");
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->GetVerticalScrollBarMode(), c.nModeV);
        EXPECT_EQ(pBox->GetHorizontalScrollBarMode(), 1);
    }
}

TEST(RichScrollBars, ClassicBarsNarrowTheContentPopOverBarsDoNot)
{
    struct Case
    {
        const char* strType;
        int nLess;
    };
    const Case cases[] = {
        { "classic", ::GetSystemMetrics(SM_CXVSCROLL) },
        { "pop-over-light", 0 },
        { "pop-over-full", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strType);
        TextCanvas canvas(320, 240);
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.ParseHtml(ScrollDoc(std::string("overflow: scroll; ui-sb-type: ") + c.strType + ";").c_str(), true);
        const RECT rc = { 0, 0, 320, 240 };
        layout.LayoutPass(&canvas.dc(), &rc);
        CExtRichContentItem* pBox = layout.FindId("box");
        CExtRichContentItem* pTall = layout.FindId("tall");
        ASSERT_NE(pTall, nullptr);
        ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
        const RECT P = BoxPadding(pBox);
        EXPECT_EQ(pTall->m_rcItem.right - pTall->m_rcItem.left, (P.right - P.left) - c.nLess);
    }
}

TEST(RichScrollBars, ThumbForAPageOfNothingIsAButtonLong)
{
    TextCanvas canvas(320, 240);
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.ParseHtml(ScrollDoc("overflow: scroll; ui-sb-type: classic;").c_str(), true);
    const RECT rc = { 0, 0, 320, 240 };
    layout.LayoutPass(&canvas.dc(), &rc);
    CExtRichContentItem* pBox = layout.FindId("box");
    // An element of no height with something to scroll: a page of 0.
    pBox->m_rcItem.bottom = pBox->m_rcItem.top;
    pBox->RareForWrite().m_sizeScrollRange.cy = 50;
    const RECT rcBar = { 100, 0, 117, 200 };
    PAINTSCROLLBARDATA data;
    pBox->CalcScrollBarData(false, rcBar, data, true);
    EXPECT_TRUE(data.IsEnabled());
    EXPECT_FALSE(data.IsHorizontal());
    EXPECT_EQ(data.m_si.nPage, 0u);
    EXPECT_EQ(data.m_si.nMax, 50);
    const int nButton = data.m_rcArrowFirst.bottom - data.m_rcArrowFirst.top;
    EXPECT_GT(nButton, 0);
    EXPECT_EQ(data.m_rcArrowSecond.bottom, 200);
    EXPECT_EQ(data.m_rcThumb.bottom - data.m_rcThumb.top, nButton);
    EXPECT_EQ(data.m_rcThumb.top, nButton);   // at the track's start for position 0
    EXPECT_TRUE(::IsRectEmpty(&data.m_rcPageBefore));
    EXPECT_EQ(data.m_rcPageAfter.top, data.m_rcThumb.bottom);
    EXPECT_EQ(data.m_rcPageAfter.bottom, 200 - nButton);
}

TEST(RichScrollBars, ShortBarButtonsMeetInTheMiddleWithoutThumb)
{
    TextCanvas canvas(320, 240);
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.ParseHtml(ScrollDoc("overflow: scroll; ui-sb-type: classic;").c_str(), true);
    const RECT rc = { 0, 0, 320, 240 };
    layout.LayoutPass(&canvas.dc(), &rc);
    CExtRichContentItem* pBox = layout.FindId("box");
    const RECT rcBar = { 0, 10, 17, 20 };   // 10 pixels: less than two buttons
    PAINTSCROLLBARDATA data;
    pBox->CalcScrollBarData(false, rcBar, data, true);
    EXPECT_EQ(data.m_rcArrowFirst.bottom, 15);
    EXPECT_EQ(data.m_rcArrowSecond.top, 15);
    EXPECT_TRUE(::IsRectEmpty(&data.m_rcThumb));
    EXPECT_TRUE(::IsRectEmpty(&data.m_rcPageBefore));
    EXPECT_TRUE(::IsRectEmpty(&data.m_rcPageAfter));
}

TEST(RichScrollBars, ScrolledContentAndTheClassicBarArePainted)
{
    TextCanvas canvas(320, 240);
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.ParseHtml(ScrollDoc("overflow: scroll; ui-sb-type: classic;").c_str(), true);
    const RECT rc = { 0, 0, 320, 240 };
    layout.LayoutPass(&canvas.dc(), &rc);
    CExtRichContentItem* pBox = layout.FindId("box");
    const RECT P = BoxPadding(pBox);
    const int vw = ::GetSystemMetrics(SM_CXVSCROLL);
    const POINT ptScroll = { 0, 0 };
    layout.Paint(&canvas.dc(), &rc, &ptScroll);
    const RECT rcContent = { P.left, P.top, P.right - vw, P.bottom };
    // The red 20-pixel stripe at the content's top, not under the bar.
    EXPECT_EQ(RectStr(canvas.BoundsOf(RGB(255, 0, 0), P)),
              RectStr(RECT{ rcContent.left, P.top, rcContent.right, P.top + 20 }));
    // The bar: something drawn over its whole width that is neither white nor red.
    const RECT rcBar = { P.right - vw, P.top, P.right, P.bottom };
    EXPECT_EQ(RectStr(canvas.BoundsNot(RGB(255, 255, 255), rcBar)), RectStr(rcBar));
    // Scrolled by 12: the stripe's top 12 pixels gone.
    canvas.Fill(RGB(255, 255, 255));
    pBox->SetScrollPosition(0, 12, nullptr);
    layout.Paint(&canvas.dc(), &rc, &ptScroll);
    EXPECT_EQ(RectStr(canvas.BoundsOf(RGB(255, 0, 0), P)),
              RectStr(RECT{ rcContent.left, P.top, rcContent.right, P.top + 8 }));
}

// A box 30,000 pixels high, scrolled half-way down a content twice as high, painted on a
// 100 x 100 target: the scrolled pass shows the stripe at the scroll position and makes no
// bitmap larger than the target on the way.
TEST(RichScrollBars, TallScrollingBoxOnASmallTargetMakesNoBitmapBeyondIt)
{
    const char* const strHtml =
        "<html><head><style>html, body { margin: 0; padding: 0 } div { margin: 0; padding: 0 }</style></head>"
        "<body><div id=\"box\" style=\"overflow: scroll; ui-sb-type: classic; height: 30000px; "
        "background-color: #00ff00\"><div style=\"height: 15000px\"></div>"
        "<div id=\"red\" style=\"height: 20px; background-color: #ff0000\"></div>"
        "<div style=\"height: 45000px\"></div></div></body></html>";
    struct Case
    {
        const char* strName;
        int nScroll;
        int nRedTop;    // where the stripe shows, or -1
    };
    const Case cases[] = {
        { "scrolled to the stripe", 15000, 0 },
        { "stripe 40 pixels further down", 14960, 40 },
        { "scrolled past it", 20000, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextCanvas canvas(100, 100);
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.ParseHtml(strHtml, true);
        const RECT rc = { 0, 0, 100, 100 };
        layout.LayoutPass(&canvas.dc(), &rc);
        CExtRichContentItem* pBox = layout.FindId("box");
        ASSERT_NE(pBox, nullptr);
        ASSERT_EQ(pBox->m_rcItem.bottom - pBox->m_rcItem.top, 30000);
        ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
        pBox->SetScrollPosition(0, c.nScroll, nullptr);
        ASSERT_EQ(pBox->Rare().m_ptScroll.y, c.nScroll);
        const int vw = ::GetSystemMetrics(SM_CXVSCROLL);
        {
            BitmapSizeRecorder recorder;
            ASSERT_TRUE(recorder.Recording());
            const POINT ptScroll = { 0, 0 };
            layout.Paint(&canvas.dc(), &rc, &ptScroll);
            EXPECT_LE(BitmapSizeRecorder::s_cxMax, 100) << BitmapSizeRecorder::s_nMade << " made";
            EXPECT_LE(BitmapSizeRecorder::s_cyMax, 100) << BitmapSizeRecorder::s_nMade << " made";
        }
        // The content was painted at the scroll position: the box's green left of the bar, the
        // stripe where it scrolled to.
        const RECT rcContent = { 0, 0, 100 - vw, 100 };
        const RECT red = canvas.BoundsOf(RGB(255, 0, 0), rcContent);
        if (c.nRedTop < 0) {
            EXPECT_TRUE(Empty(red)) << RectStr(red);
        } else {
            EXPECT_EQ(RectStr(red), RectStr(RECT{ 0, c.nRedTop, 100 - vw, c.nRedTop + 20 }));
        }
        EXPECT_EQ(canvas.At(10, 90), RGB(0, 255, 0));
        EXPECT_EQ(canvas.At(100 - vw - 1, 70), RGB(0, 255, 0));
    }
}

// What the painting narrows or moves for a part of the document holds for that part only: a
// stripe after a scrolling box (whose content is painted clipped to it) and a stripe inside a
// relatively positioned box moved up into sight are painted where they stand, on a target that
// shows only the first 100 x 100 pixels.
TEST(RichScrollBars, ClippingOfAScrolledBoxEndsWithItAndMovedContentIsPainted)
{
    const std::string strStyle =
        "<html><head><style>html, body { margin: 0; padding: 0 } div { margin: 0; padding: 0 }</style></head><body>";
    struct Case
    {
        const char* strName;
        std::string strBody;
        RECT rcRed;     // where the red stripe must show
    };
    const Case cases[] = {
        { "after a scrolling box",
          "<div style=\"overflow: scroll; ui-sb-type: classic; height: 30px\"><div style=\"height: 200px\">"
          "</div></div><div style=\"height: 20px; background-color: #ff0000\"></div>",
          { 0, 30, 100, 50 } },
        { "after a box that hides its overflow, on a target clipped by the caller",
          "<div style=\"overflow: hidden; height: 30px\"><div style=\"height: 200px\"></div></div>"
          "<div style=\"height: 20px; background-color: #ff0000\"></div>",
          { 0, 30, 100, 50 } },
        { "in a box moved up by 60 from below the target",
          "<div style=\"position: relative; top: -60px\"><div style=\"height: 120px\"></div>"
          "<div style=\"height: 10px; background-color: #ff0000\"></div></div>",
          { 0, 60, 100, 70 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextCanvas canvas(100, 100);
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.ParseHtml((strStyle + c.strBody + "</body></html>").c_str(), true);
        const RECT rc = { 0, 0, 100, 100 };
        layout.LayoutPass(&canvas.dc(), &rc);
        if (std::string(c.strName).find("clipped") != std::string::npos) {
            // A clip region of one rectangle set by the caller: the whole target less its
            // first row.
            HRGN hClip = ::CreateRectRgn(0, 1, 100, 100);
            ::SelectClipRgn(canvas.hdc(), hClip);
            ::DeleteObject(hClip);
        }
        const POINT ptScroll = { 0, 0 };
        layout.Paint(&canvas.dc(), &rc, &ptScroll);
        ::SelectClipRgn(canvas.hdc(), nullptr);
        EXPECT_EQ(RectStr(canvas.BoundsOf(RGB(255, 0, 0), rc)), RectStr(c.rcRed));
    }
}

TEST(RichScrollBars, WheelScrollsTheElementUnderThePointerWithinItsRange)
{
    RichHost host(ScrollDoc("overflow: scroll; ui-sb-type: classic;"));
    CExtRichContentItem* pBox = host.Item("box");
    ASSERT_NE(pBox, nullptr);
    ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
    const int nExtent = pBox->Rare().m_sizeScrollRange.cy;
    ASSERT_GT(nExtent, 100);
    UINT nLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    ASSERT_NE(nLines, UINT(WHEEL_PAGESCROLL));
    const int nNotch = int(nLines) * 10;    // the box's font is 10 pixels high
    const RECT P = BoxPadding(pBox);
    const int x = P.left + 20, y = P.top + 30;
    // Towards the user: down by one notch.
    ASSERT_TRUE(host.WheelAt(x, y, -WHEEL_DELTA));
    EXPECT_TRUE(host.m_bWheelTaken);
    EXPECT_EQ(pBox->Rare().m_ptScroll.y, nNotch);
    EXPECT_EQ(pBox->Rare().m_ptScroll.x, 0);
    // Back up past the start: stops at 0.
    ASSERT_TRUE(host.WheelAt(x, y, 3 * WHEEL_DELTA));
    EXPECT_EQ(pBox->Rare().m_ptScroll.y, 0);
    // At the start another turn up changes nothing and is not taken.
    ASSERT_TRUE(host.WheelAt(x, y, WHEEL_DELTA));
    EXPECT_FALSE(host.m_bWheelTaken);
    EXPECT_EQ(pBox->Rare().m_ptScroll.y, 0);
    // Far down: the end of the range (the extent and the page's one extra unit).
    for (int i = 0; i < 40 && pBox->Rare().m_ptScroll.y < nExtent; ++i)
        ASSERT_TRUE(host.WheelAt(x, y, -WHEEL_DELTA));
    EXPECT_EQ(pBox->Rare().m_ptScroll.y, nExtent + 1);
    // Outside any scrolling element the wheel is not taken.
    ASSERT_TRUE(host.WheelAt(10, P.bottom + 20, -WHEEL_DELTA));
    EXPECT_FALSE(host.m_bWheelTaken);
}

TEST(RichHitTesting, PartsOfTheBoxUnderTheMouse)
{
    RichHost host(ScrollDoc("overflow: scroll; ui-sb-type: classic;"));
    CExtRichContentItem* pBox = host.Item("box");
    ASSERT_NE(pBox, nullptr);
    const RECT O = pBox->m_rcItem;
    const RECT P = BoxPadding(pBox);
    const int vw = ::GetSystemMetrics(SM_CXVSCROLL);
    const RECT rcBar = { P.right - vw, P.top, P.right, P.bottom };
    PAINTSCROLLBARDATA data;
    pBox->CalcScrollBarData(false, rcBar, data, false);
    const int nButton = data.m_rcArrowFirst.bottom - data.m_rcArrowFirst.top;
    ASSERT_GT(nButton, 0);
    ASSERT_LT(2 * nButton + 12, P.bottom - P.top);
    struct Case
    {
        const char* strWhere;
        POINT pt;
        const char* strId;
        DWORD dwCode;
        bool bBarRect;
    };
    const Case cases[] = {
        { "top margin", { O.left + 10, O.top + 2 }, "box", 0x2000, false },
        { "top border", { O.left + 10, O.top + 7 }, "box", 0x800, false },
        { "bottom border", { O.left + 10, O.bottom - 1 }, "box", 0xC00, false },
        { "right border", { O.right - 2, O.top + 40 }, "box", 0x400, false },
        { "left border", { O.left + 1, O.top + 40 }, "box", 0x80000, false },
        { "bar's first button", { rcBar.left + vw / 2, rcBar.top + 1 }, "box", 0x1, true },
        { "bar's thumb", { rcBar.left + vw / 2, rcBar.top + nButton + 3 }, "box", 0x5, true },
        { "bar's second button", { rcBar.left + vw / 2, rcBar.bottom - 2 }, "box", 0x2, true },
        { "content", { P.left + 10, P.top + 30 }, "tall", 0x8000, false },
        { "red stripe", { P.left + 10, P.top + 5 }, "red", 0x8000, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhere);
        ASSERT_TRUE(host.HoverAt(c.pt.x, c.pt.y));
        EXPECT_EQ(std::string(host.m_hit.strId), c.strId);
        EXPECT_EQ(host.m_hit.dwCode, c.dwCode) << std::hex << host.m_hit.dwCode;
        if (c.bBarRect)
            EXPECT_EQ(RectStr(host.m_hit.rcScrollBar), RectStr(rcBar));
        // The hover state follows the mouse.
        CExtRichContentItem* pHover = host.Item(c.strId);
        ASSERT_NE(pHover, nullptr);
        EXPECT_EQ(pHover->Rare().m_states.m_nHover, 2);
        EXPECT_EQ(pBox->Rare().m_states.m_nHover, pHover == pBox ? 2 : 0);
    }
    // Scrolled by 15: the stripe's lower part lies under the top of the content, and the bar
    // stays where it was.
    pBox->SetScrollPosition(0, 15, host.m_hWnd);
    ASSERT_TRUE(host.HoverAt(P.left + 10, P.top + 3));
    EXPECT_EQ(std::string(host.m_hit.strId), "red");
    ASSERT_TRUE(host.HoverAt(P.left + 10, P.top + 7));
    EXPECT_EQ(std::string(host.m_hit.strId), "tall");
    ASSERT_TRUE(host.HoverAt(rcBar.left + vw / 2, rcBar.top + 1));
    EXPECT_EQ(host.m_hit.dwCode, 0x1u);
}

// The three strips on the left of a box, each with a code of its own: a 5-pixel left margin,
// the 3-pixel border and a 4-pixel left padding. A point in a strip ends the test there: the
// content inside the strip is not reported.
TEST(RichHitTesting, LeftStripsHaveCodesOfTheirOwn)
{
    RichHost host(ScrollDoc("overflow: scroll; ui-sb-type: classic; margin-left: 5px; padding-left: 4px;"));
    CExtRichContentItem* pBox = host.Item("box");
    CExtRichContentItem* pTall = host.Item("tall");
    ASSERT_TRUE(pBox != nullptr && pTall != nullptr);
    const RECT O = pBox->m_rcItem;
    // The child starts after margin, border and padding: 5 + 3 + 4.
    ASSERT_EQ(pTall->m_rcItem.left, O.left + 12);
    struct Case
    {
        const char* strWhere;
        int dx;         // from the box's left edge
        const char* strId;
        DWORD dwCode;
    };
    const Case cases[] = {
        { "left outer spacing, first pixel", 0, "box", 0x40000 },
        { "left outer spacing, last pixel", 4, "box", 0x40000 },
        { "left border, first pixel", 5, "box", 0x80000 },
        { "left border, last pixel", 7, "box", 0x80000 },
        { "left padding, first pixel", 8, "box", 0x100000 },
        { "left padding, last pixel", 11, "box", 0x100000 },
        { "content", 12, "tall", 0x8000 },
    };
    const int y = O.top + 6 + 3 + 40;   // below the top margin and border, beside the red stripe
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhere);
        ASSERT_TRUE(host.HoverAt(O.left + c.dx, y));
        EXPECT_EQ(std::string(host.m_hit.strId), c.strId);
        EXPECT_EQ(host.m_hit.dwCode, c.dwCode) << std::hex << host.m_hit.dwCode;
        // Tested from the box itself: a strip ends the test, so nothing inside the box is
        // hit; from the content on, its child is.
        CExtRichContentHitTestInfo info(POINT{ O.left + c.dx, y });
        ASSERT_TRUE(pBox->HitTestItem(info, pBox));
        bool bInsideHit = false;
        for (POSITION pos = info.m_listHits.GetHeadPosition(); pos != nullptr;)
            bInsideHit = bInsideHit || info.m_listHits.GetNext(pos).m_pItem != pBox;
        EXPECT_EQ(bInsideHit, c.dwCode == 0x8000);
        EXPECT_EQ(pBox->Rare().m_states.m_nHover, std::string(c.strId) == "box" ? 2 : 0);
    }
}

TEST(RichHitTesting, UnhoverableAndPositionedElements)
{
    RichHost host(ScrollDoc("overflow: scroll; ui-sb-type: classic;"));
    CExtRichContentItem* pNoHover = host.Item("nohover");
    CExtRichContentItem* pInner = host.Item("inner");
    CExtRichContentItem* pAbs = host.Item("abs");
    ASSERT_TRUE(pNoHover != nullptr && pInner != nullptr && pAbs != nullptr);
    // Neither the element nor its child is hit: the body under them is.
    const RECT rcInner = pInner->m_rcItem;
    ASSERT_FALSE(::IsRectEmpty(&rcInner));
    ASSERT_TRUE(host.HoverAt(rcInner.left + 5, rcInner.top + 5));
    EXPECT_NE(std::string(host.m_hit.strId), "inner");
    EXPECT_NE(std::string(host.m_hit.strId), "nohover");
    EXPECT_EQ(pInner->Rare().m_states.m_nHover, 0);
    // The absolute element: not from the root, but from itself.
    const RECT rcAbs = pAbs->m_rcItem;
    ASSERT_FALSE(::IsRectEmpty(&rcAbs));
    ASSERT_TRUE(host.HoverAt(rcAbs.left + 5, rcAbs.top + 5));
    EXPECT_NE(std::string(host.m_hit.strId), "abs");
    const POINT pt = { rcAbs.left + 5, rcAbs.top + 5 };
    CExtRichContentHitTestInfo info(pt);
    EXPECT_TRUE(pAbs->HitTestItem(info, pAbs));
    CExtRichContentHitTestInfo infoOutside(POINT{ rcAbs.right + 5, rcAbs.top + 5 });
    EXPECT_FALSE(pAbs->HitTestItem(infoOutside, pAbs));
}

TEST(RichHitTesting, PopOverBarReportsItsElementOverTheContent)
{
    RichHost host(ScrollDoc("overflow: scroll; ui-sb-type: pop-over-light;"));
    CExtRichContentItem* pBox = host.Item("box");
    ASSERT_NE(pBox, nullptr);
    const RECT P = BoxPadding(pBox);
    // The bar: 12 wide, 4 in from the padding box's right edge, over the content (which
    // pop-over bars do not narrow).
    CExtRichContentItem* pTall = host.Item("tall");
    ASSERT_EQ(pTall->m_rcItem.right, P.right);
    ASSERT_TRUE(host.HoverAt(P.right - 4 - 6, P.top + 40));
    EXPECT_EQ(std::string(host.m_hit.strId), "box");
    // Beside the bar: the content.
    ASSERT_TRUE(host.HoverAt(P.right - 4 - 12 - 3, P.top + 40));
    EXPECT_EQ(std::string(host.m_hit.strId), "tall");
}

TEST(RichHitTesting, OnePixelOverhangIsPartlyVisibleOnly)
{
    TextCanvas canvas(320, 240);
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.ParseHtml("<html><body style=\"margin: 0\"><div id=\"outer\" style=\"margin: 0; width: 100px; height: 50px\">"
                     "<div id=\"child\" style=\"margin: 0; width: 101px; height: 10px; overflow: visible\"></div>"
                     "</div></body></html>",
                     true);
    const RECT rc = { 0, 0, 320, 240 };
    layout.LayoutPass(&canvas.dc(), &rc);
    CExtRichContentItem* pOuter = layout.FindId("outer");
    CExtRichContentItem* pChild = layout.FindId("child");
    ASSERT_TRUE(pOuter != nullptr && pChild != nullptr);
    // Whatever the layout made of the widths, the child sticks out by one pixel.
    pChild->m_rcItem = pOuter->m_rcItem;
    pChild->m_rcItem.bottom = pChild->m_rcItem.top + 10;
    ++pChild->m_rcItem.right;
    EXPECT_FALSE(pChild->IsVisibleThroughAncestors(false, false));
    EXPECT_TRUE(pChild->IsVisibleThroughAncestors(false, true));
    --pChild->m_rcItem.right;
    EXPECT_TRUE(pChild->IsVisibleThroughAncestors(false, false));
}

namespace {

// Records the events it sees; takes state-change requests when told to.
struct StateListener : CExtRichContentEvents
{
    bool OnStateChangeRequest(CExtRichContentItem* pItem, LPARAM, DWORD dwMask, DWORD dwValue, bool) override
    {
        m_strLog += "state:" + std::string(pItem->GetId()) + "=" + std::to_string(dwValue) + "/"
                    + std::to_string(dwMask) + " ";
        return m_bTakeStates;
    }
    bool OnSelectionChanged(CExtRichContentItem* pItem, LPARAM, bool bSelected) override
    {
        m_strLog += "sel:" + std::string(pItem->GetId()) + (bSelected ? "+ " : "- ");
        return false;
    }
    bool OnFocusGained(CExtRichContentItem* pItem, LPARAM, LPARAM) override
    {
        m_strLog += "focus:" + std::string(pItem->GetId()) + " ";
        return false;
    }
    bool OnFocusLost(CExtRichContentItem* pItem, LPARAM, LPARAM) override
    {
        m_strLog += "lost:" + std::string(pItem->GetId()) + " ";
        return false;
    }
    std::string m_strLog;
    bool m_bTakeStates = false;
};

const char* const kListDoc =
    "<html><head><style>html, body, ul, li { margin: 0; padding: 0 } "
    "li { height: 20px; ui-can-be-focused: yes; ui-focus-on-make-selected: yes; "
    "ui-focus-on-make-unselected-sibling: yes }</style></head><body><ul>"
    "<li id=\"a\">A</li><li id=\"b\">B</li><li id=\"c\">C</li></ul></body></html>";

POINT Middle(CExtRichContentItem* p)
{
    return POINT{ (p->m_rcItem.left + p->m_rcItem.right) / 2, (p->m_rcItem.top + p->m_rcItem.bottom) / 2 };
}

} // namespace

TEST(RichContentEventsInWindow, FocusSelectsTheEntryAndUnselectsItsSiblings)
{
    RichHost host(kListDoc);
    CExtRichContentItem* pA = host.Item("a");
    CExtRichContentItem* pB = host.Item("b");
    CExtRichContentItem* pC = host.Item("c");
    ASSERT_TRUE(pA != nullptr && pB != nullptr && pC != nullptr);
    ASSERT_TRUE(pA->CanBeFocused(true));
    // Without listeners the request finds no taker and the states apply.
    ASSERT_TRUE(host.ClickAt(Middle(pA).x, Middle(pA).y));
    EXPECT_EQ(pA->Rare().m_states.m_nSelected, 2);
    EXPECT_EQ(pA->Rare().m_states.m_nFocus, 2);
    ASSERT_TRUE(host.ClickAt(Middle(pB).x, Middle(pB).y));
    EXPECT_EQ(pB->Rare().m_states.m_nSelected, 2);
    EXPECT_EQ(pA->Rare().m_states.m_nSelected, 0);
    EXPECT_EQ(pC->Rare().m_states.m_nSelected, 0);
    EXPECT_EQ(pA->Rare().m_states.m_nFocus, 0);
    // A listener sees the order: selection and the request for the entry itself, then for
    // each other entry, then the focus event.
    StateListener listener;
    host.m_layout.AddListener(&listener);
    const DWORD dwSelectedBit = 1u << 8;    // the selected entry of the state record
    ASSERT_TRUE(host.ClickAt(Middle(pC).x, Middle(pC).y));
    EXPECT_EQ(listener.m_strLog, "lost:b sel:c+ state:c=2/" + std::to_string(dwSelectedBit) + " sel:a- state:a=0/"
                                     + std::to_string(dwSelectedBit) + " sel:b- state:b=0/"
                                     + std::to_string(dwSelectedBit) + " focus:c ");
    EXPECT_EQ(pC->Rare().m_states.m_nSelected, 2);
    EXPECT_EQ(pB->Rare().m_states.m_nSelected, 0);
    // A listener that takes the requests: the states stay as they were.
    listener.m_bTakeStates = true;
    listener.m_strLog.clear();
    ASSERT_TRUE(host.ClickAt(Middle(pA).x, Middle(pA).y));
    EXPECT_EQ(pA->Rare().m_states.m_nSelected, 0);
    EXPECT_EQ(pC->Rare().m_states.m_nSelected, 2);
    EXPECT_EQ(pA->Rare().m_states.m_nFocus, 2);   // the host's own focus state
    host.m_layout.RemoveListener(&listener);
}

TEST(RichContentEventsInWindow, StatesWithAnEmptyMaskChangeNothing)
{
    RichHost host(kListDoc);
    CExtRichContentItem* pA = host.Item("a");
    ASSERT_NE(pA, nullptr);
    pA->RareForWrite().m_states.m_nHover = 2;
    state_info_t mask;
    EXPECT_TRUE(pA->ApplyStates(mask, 0, true));
    EXPECT_EQ(pA->Rare().m_states.m_nHover, 2);
    // Recursive: the element and its child elements.
    CExtRichContentItem* pList = pA->m_pParent;
    ASSERT_NE(pList, nullptr);
    mask.m_nDisabled = 1;
    EXPECT_TRUE(pList->ApplyStates(mask, 2, true));
    EXPECT_EQ(pList->Rare().m_states.m_nDisabled, 2);
    EXPECT_EQ(pA->Rare().m_states.m_nDisabled, 2);
    EXPECT_EQ(pA->Rare().m_states.m_nHover, 2);
}

namespace {

struct ScrollTypeListener : CExtRichContentEvents
{
    explicit ScrollTypeListener(int n) : m_nType(n) {}
    int QueryScrollBarType(CExtRichContentItem*) override { return m_nType; }
    int m_nType;
};

} // namespace

TEST(RichContentEventsInWindow, DefaultScrollBarKindComesFromTheListeners)
{
    struct Case
    {
        std::vector<int> arrAnswers;
        int nKind;
    };
    const Case cases[] = {
        { {}, 2 },
        { { 1, 4 }, 4 },
        { { 0, 1, 0 }, 2 },
        { { 3, 4 }, 3 },
    };
    for (const Case& c : cases) {
        TextCanvas canvas(320, 240);
        CExtRichContentLayout layout(nullptr, 0, 0);
        std::vector<std::unique_ptr<ScrollTypeListener>> arr;
        for (int n : c.arrAnswers) {
            arr.push_back(std::make_unique<ScrollTypeListener>(n));
            layout.AddListener(arr.back().get());
        }
        layout.ParseHtml(ScrollDoc("overflow: scroll;").c_str(), true);
        const RECT rc = { 0, 0, 320, 240 };
        layout.LayoutPass(&canvas.dc(), &rc);
        CExtRichContentItem* pBox = layout.FindId("box");
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->GetScrollBarKind(), c.nKind);
        // Only classic bars take room.
        EXPECT_EQ(pBox->GetVerticalScrollBarWidth(), c.nKind == 2 ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
        layout.RemoveAllListeners();
    }
}

TEST(RichScrollBars, EnsureVisibleAlignsTheNearEdgeUnlessFromTheEnd)
{
    TextCanvas canvas(320, 240);
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.ParseHtml(ScrollDoc("overflow: scroll; ui-sb-type: classic;").c_str(), true);
    const RECT rc = { 0, 0, 320, 240 };
    layout.LayoutPass(&canvas.dc(), &rc);
    CExtRichContentItem* pBox = layout.FindId("box");
    const RECT P = BoxPadding(pBox);
    const int nView = P.bottom - P.top;
    // A rectangle below the view: its bottom comes to the view's bottom.
    RECT rcT = { P.left, P.top + 150, P.left + 10, P.top + 160 };
    pBox->EnsureVisible(rcT, true, true, false, false, false);
    EXPECT_EQ(pBox->Rare().m_ptScroll.y, 160 - nView);
    // Taller than the view: its top edge wins; from the end, its bottom edge.
    pBox->RareForWrite().m_ptScroll.y = 0;
    rcT = { P.left, P.top + 100, P.left + 10, P.top + 100 + nView + 40 };
    pBox->EnsureVisible(rcT, true, true, false, false, false);
    EXPECT_EQ(pBox->Rare().m_ptScroll.y, 100);
    pBox->RareForWrite().m_ptScroll.y = 0;
    pBox->EnsureVisible(rcT, true, true, false, true, false);
    EXPECT_EQ(pBox->Rare().m_ptScroll.y, 100 + 40);
    // Without vertical permission nothing moves.
    pBox->RareForWrite().m_ptScroll.y = 0;
    pBox->EnsureVisible(rcT, true, false, false, false, false);
    EXPECT_EQ(pBox->Rare().m_ptScroll.y, 0);
}

TEST(RichScrollBars, SecondLayoutOfAScrollingBoxKeepsItsContentInPlace)
{
    // A box of set width and height that overflows is laid out again with its bar reserved;
    // its children, laid out in the same room as before, keep their places and sizes.
    TextCanvas canvas(320, 240);
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.ParseHtml("<html><body style=\"margin: 0; padding: 0\"><div id=\"box\" style=\"margin: 0; padding: 0; "
                     "border: 3px solid #000000; width: 150px; height: 80px; overflow: scroll\">"
                     "<div id=\"tall\" style=\"margin: 0; padding: 0; height: 300px\"><div id=\"red\" "
                     "style=\"margin: 0; padding: 0; height: 20px\"></div></div></div></body></html>",
                     true);
    const RECT rc = { 0, 0, 320, 240 };
    layout.LayoutPass(&canvas.dc(), &rc);
    CExtRichContentItem* pBox = layout.FindId("box");
    CExtRichContentItem* pTall = layout.FindId("tall");
    CExtRichContentItem* pRed = layout.FindId("red");
    ASSERT_TRUE(pBox != nullptr && pTall != nullptr && pRed != nullptr);
    ASSERT_GT(pBox->Rare().m_sizeScrollRange.cy, 0);
    const RECT& B = pBox->m_rcItem;
    EXPECT_EQ(pTall->m_rcItem.left, B.left + 3);
    EXPECT_EQ(pTall->m_rcItem.top, B.top + 3);
    EXPECT_EQ(pTall->m_rcItem.bottom - pTall->m_rcItem.top, 300);
    EXPECT_GT(pTall->m_rcItem.right, pTall->m_rcItem.left);
    EXPECT_EQ(pRed->m_rcItem.left, pTall->m_rcItem.left);
    EXPECT_EQ(pRed->m_rcItem.top, pTall->m_rcItem.top);
    EXPECT_EQ(pRed->m_rcItem.bottom - pRed->m_rcItem.top, 20);
}

TEST(RichScrollBars, PopOverBarsAreDrawnOverTheContent)
{
    // Light bars: a thumb only; full bars: a translucent track along the whole bar too.
    struct Case
    {
        const char* strType;
        bool bTrack;
    };
    const Case cases[] = { { "pop-over-light", false }, { "pop-over-full", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strType);
        TextCanvas canvas(320, 240);
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.ParseHtml(ScrollDoc(std::string("overflow: scroll; ui-sb-type: ") + c.strType + ";").c_str(), true);
        const RECT rc = { 0, 0, 320, 240 };
        layout.LayoutPass(&canvas.dc(), &rc);
        CExtRichContentItem* pBox = layout.FindId("box");
        const RECT P = BoxPadding(pBox);
        const POINT ptScroll = { 0, 0 };
        layout.Paint(&canvas.dc(), &rc, &ptScroll);
        // The red stripe runs under the bar: the content is not narrowed.
        EXPECT_EQ(canvas.At(P.right - 2, P.top + 10), RGB(255, 0, 0));
        // The thumb at the track's start (scrolled to the top), a grey over the red stripe.
        const int xBar = P.right - 4 - 6;
        const COLORREF clrThumb = canvas.At(xBar, P.top + 14);
        EXPECT_NE(clrThumb, RGB(255, 0, 0));
        EXPECT_NE(clrThumb, RGB(255, 255, 255));
        // Near the bar's end, over white content: the track or nothing.
        const COLORREF clrEnd = canvas.At(xBar, P.bottom - 12);
        EXPECT_EQ(clrEnd != RGB(255, 255, 255), c.bTrack);
        // Left of the bar: the content as it is.
        EXPECT_EQ(canvas.At(P.right - 4 - 12 - 3, P.bottom - 12), RGB(255, 255, 255));
    }
}

TEST(RichContentEventsInWindow, DisablingAnItemDisablesItsWindow)
{
    RichHost host(kListDoc);
    HWND hChild = ::CreateWindowExA(0, "BUTTON", "Knopf", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host.m_hWnd, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(::IsWindow(hChild));
    host.m_layout.SetEmbeddedWindow("b", hChild);
    CExtRichContentItem* pB = host.Item("b");
    ASSERT_EQ(pB->m_hWnd, hChild);
    StateListener listener;
    host.m_layout.AddListener(&listener);
    EXPECT_FALSE(pB->OnDisabledChanged(7, true));
    EXPECT_FALSE(::IsWindowEnabled(hChild));
    EXPECT_FALSE(pB->OnDisabledChanged(7, false));
    EXPECT_TRUE(::IsWindowEnabled(hChild));
    // A window the host destroyed is forgotten.
    ::DestroyWindow(hChild);
    pB->OnDisabledChanged(7, true);
    EXPECT_EQ(pB->m_hWnd, nullptr);
    host.m_layout.RemoveListener(&listener);
}
