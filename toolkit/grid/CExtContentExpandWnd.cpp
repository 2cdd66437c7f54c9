/*
 * Shows a topmost popup over a rectangle of an owner window, either as an outlined item with its
 * content or, for a rectangle without width or height, as a marker line. Activate converts the
 * owner's client rectangle to screen coordinates, lets BuildRegions work out the window's size and
 * shape, and creates the window. While it is up, DoPaint asks the owner to draw the item, and
 * WindowProc passes chosen mouse messages to the owner, which ends the display unless a flag keeps
 * it. One set of flag bits, m_dwFlags, steers these stages. Deactivate destroys the window and
 * returns the object to its start state, ready for another Activate.
 */
#include "CExtContentExpandWnd.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"
#include "ExtWndClass.h"

IMPLEMENT_DYNCREATE(CExtContentExpandWnd, CWnd)

UINT CExtContentExpandWnd::g_nMsgPaintItemContent = 0;

static CExtRegisteredMessage s_msgContentExpandPaint FW_REGISTRATION_ATTR(CExtContentExpandWnd::g_nMsgPaintItemContent, "CExtContentExpandWnd::g_nMsgPaintItemContent");

namespace {

const char s_szContentExpandClass[] = "ZidiZAZ-ContentExpandWnd";

// The end marks of a drop marker: a triangle 11 pixels across pointing at the marker line,
// 6 rows deep, for the top (pointing down) and the left (pointing right) end; the bottom and
// right marks are their mirror images.
HRGN ContentExpandEndMark(int nSide, int x, int y)
{
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        // Each row loses one pixel at both ends: row 0 covers 0 to 11, row 5 only the single pixel
        // 5 to 6. The ends are exclusive.
        const int nFrom = i, nTo = 11 - i;  // across
        RECT rc;
        switch (nSide) {
        case 0: ::SetRect(&rc, x + nFrom, y + i, x + nTo, y + i + 1); break;             // top
        case 1: ::SetRect(&rc, x + nFrom, y + 10 - i, x + nTo, y + 11 - i); break;       // bottom
        case 2: ::SetRect(&rc, x + i, y + nFrom, x + i + 1, y + nTo); break;             // left
        default: ::SetRect(&rc, x + 10 - i, y + nFrom, x + 11 - i, y + nTo); break;      // right
        }
        // CombineRgn copies the data, so the part is deleted at once. The joined region returned
        // below belongs to the caller.
        HRGN hPart = ::CreateRectRgnIndirect(&rc);
        ::CombineRgn(hRgn, hRgn, hPart, RGN_OR);
        ::DeleteObject(hPart);
    }
    return hRgn;
}

// The corner marks of an item: an L of 12 pixels with arms 2 pixels thick.
HRGN ContentExpandCornerMark(int nCorner, int x, int y)
{
    // Bit 0 selects the right side and bit 1 the bottom: 0 top left, 1 top right, 2 bottom left, 3
    // bottom right. The x and y given are the top left of the 12 by 12 box.
    const bool bRight = (nCorner & 1) != 0, bBottom = (nCorner & 2) != 0;
    RECT rcH, rcV;
    ::SetRect(&rcH, x, bBottom ? y + 10 : y, x + 12, bBottom ? y + 12 : y + 2);
    ::SetRect(&rcV, bRight ? x + 10 : x, y, bRight ? x + 12 : x + 2, y + 12);
    HRGN hRgn = ::CreateRectRgnIndirect(&rcH);
    HRGN hPart = ::CreateRectRgnIndirect(&rcV);
    ::CombineRgn(hRgn, hRgn, hPart, RGN_OR);
    ::DeleteObject(hPart);
    return hRgn;
}

// Takes over hPart: it either becomes the collected region or is merged and deleted. The caller
// must not use or delete the handle afterwards.
void ContentExpandUnite(HRGN& hInto, HRGN hPart)
{
    if (hInto == nullptr) {
        hInto = hPart;
        return;
    }
    ::CombineRgn(hInto, hInto, hPart, RGN_OR);
    ::DeleteObject(hPart);
}

} // namespace

CExtContentExpandWnd::CExtContentExpandWnd()
    : m_hFont(nullptr), m_dwState(0), m_rcWnd{0, 0, 0, 0}, m_rcItem{0, 0, 0, 0}, m_pWndOwner(nullptr),
      m_dwFlags(0x4F), m_hRgnShape(nullptr), m_hRgnWnd(nullptr), m_hRgnItem(nullptr), m_hBrushShape(nullptr)
{
    ExtRegisterWndClass(s_szContentExpandClass, CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS);
}

CExtContentExpandWnd::~CExtContentExpandWnd()
{
    // Destroys a window still on screen and frees the regions and the brush.
    Deactivate();
}

BOOL CExtContentExpandWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Window creation needs the class, so a failed registration stops it here. A class that is
    // already registered counts as success.
    if (!ExtRegisterWndClass(s_szContentExpandClass, CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS))
        return FALSE;
    cs.lpszClass = s_szContentExpandClass;
    return TRUE;
}

void CExtContentExpandWnd::AddDot(HRGN& hRgn, int x, int y)
{
    // The right and bottom bounds are exclusive, so the box is 5 by 5 pixels with x,y at its
    // centre.
    ContentExpandUnite(hRgn, ::CreateEllipticRgn(x - 2, y - 2, x + 3, y + 3));
}

// Expects m_rcWnd in screen coordinates, m_dwFlags set and the region members null, since some of
// them are overwritten without being freed. It enlarges m_rcWnd for the decorations and leaves
// m_rcItem and the regions relative to the window's corner. It must therefore run before the
// window is created from m_rcWnd.
void CExtContentExpandWnd::BuildRegions()
{
    m_dwState &= ~2u;
    ::SetRect(&m_rcItem, 0, 0, m_rcWnd.right - m_rcWnd.left, m_rcWnd.bottom - m_rcWnd.top);
    HRGN hDots = nullptr;
    // Bit 0x40 selects the item form; without it the rectangle is treated as a marker line.
    if ((m_dwFlags & 0x40) != 0) {
        // An item of 100 by 20 becomes a window of 124 by 44 with the item at 12,12 to 112,32. The
        // corner marks lie in the added margin, the last one at 112,32.
        if ((m_dwFlags & 0x100) != 0) {
            ::InflateRect(&m_rcWnd, 12, 12);
            ::OffsetRect(&m_rcItem, 12, 12);
            const int cx = m_rcWnd.right - m_rcWnd.left, cy = m_rcWnd.bottom - m_rcWnd.top;
            ContentExpandUnite(m_hRgnShape, ContentExpandCornerMark(0, 0, 0));
            ContentExpandUnite(m_hRgnShape, ContentExpandCornerMark(1, cx - 12, 0));
            ContentExpandUnite(m_hRgnShape, ContentExpandCornerMark(2, 0, cy - 12));
            ContentExpandUnite(m_hRgnShape, ContentExpandCornerMark(3, cx - 12, cy - 12));
        }
        if ((m_dwFlags & 0x80) != 0) {
            // The dots are centred on the item's edges and need room outside it; the margin of the
            // corner marks already provides that.
            if ((m_dwFlags & 0x100) == 0) {
                ::InflateRect(&m_rcWnd, 2, 2);
                ::OffsetRect(&m_rcItem, 2, 2);
            }
            const int w = m_rcItem.right - m_rcItem.left, h = m_rcItem.bottom - m_rcItem.top;
            // Below this outline length there is no room for a dotted line.
            if (2 * w + 2 * h > 6) {
                // The dots are 8 pixels apart and follow the edges clockwise: top from the left,
                // right from the top, bottom from the right, left from the bottom. With a height
                // of 20 the side dots start at (20 % 8) / 2 = 2 and sit at 2, 10 and 18.
                for (int x = 4; x < w; x += 8) {
                    AddDot(hDots, m_rcItem.left + x, m_rcItem.top);
                    AddDot(hDots, m_rcItem.right - x, m_rcItem.bottom);
                }
                for (int y = (h % 8) / 2; y < h; y += 8) {
                    AddDot(hDots, m_rcItem.left, m_rcItem.bottom - y);
                    AddDot(hDots, m_rcItem.right, m_rcItem.top + y);
                }
            }
            if (hDots != nullptr)
                ContentExpandUnite(m_hRgnShape, hDots);
        }
        m_hRgnItem = ::CreateRectRgnIndirect(&m_rcItem);
        m_hRgnWnd = ::CreateRectRgnIndirect(&m_rcItem);
        if (m_hRgnShape != nullptr)
            ::CombineRgn(m_hRgnWnd, m_hRgnWnd, m_hRgnShape, RGN_OR);
        // Makes the window hollow: the item area is removed, and the shape is added once more
        // because the removal also cut away the parts of the marks and dots inside the item.
        if ((m_dwFlags & 0x1000) != 0) {
            ::CombineRgn(m_hRgnWnd, m_hRgnWnd, m_hRgnItem, RGN_XOR);
            if (m_hRgnShape != nullptr)
                ::CombineRgn(m_hRgnWnd, m_hRgnWnd, m_hRgnShape, RGN_OR);
        }
        return;
    }
    // A rectangle without width is a vertical marker, recorded in state bit 2; anything else is
    // handled as horizontal.
    const bool bVertical = m_rcItem.right == m_rcItem.left;
    if (bVertical)
        m_dwState |= 2u;
    if ((m_dwFlags & 0x100) != 0) {
        // A vertical line at x 200 from 50 to 150 gives a window from 194 to 206 and 38 to 162, 12
        // by 124. Its lower end mark starts at 113, which is 124 less the mark's 11 rows.
        if (bVertical) {
            m_rcWnd.left -= 6;
            m_rcWnd.right += 6;
            m_rcWnd.top -= 12;
            m_rcWnd.bottom += 12;
        } else {
            m_rcWnd.left -= 12;
            m_rcWnd.right += 12;
            m_rcWnd.top -= 6;
            m_rcWnd.bottom += 6;
        }
        const int cx = m_rcWnd.right - m_rcWnd.left, cy = m_rcWnd.bottom - m_rcWnd.top;
        if (bVertical) {
            ContentExpandUnite(m_hRgnShape, ContentExpandEndMark(0, 0, 0));
            ContentExpandUnite(m_hRgnShape, ContentExpandEndMark(1, 0, cy - 11));
        } else {
            ContentExpandUnite(m_hRgnShape, ContentExpandEndMark(2, 0, 0));
            ContentExpandUnite(m_hRgnShape, ContentExpandEndMark(3, cx - 11, 0));
        }
    }
    if ((m_dwFlags & 0x80) != 0) {
        if ((m_dwFlags & 0x100) == 0) {
            if (bVertical) {
                m_rcWnd.left -= 1;
                m_rcWnd.right += 2;
            } else {
                m_rcWnd.top -= 1;
                m_rcWnd.bottom += 2;
            }
        }
        const int w = m_rcItem.right - m_rcItem.left, h = m_rcItem.bottom - m_rcItem.top;
        if (2 * (w + h) > 6) {
            const int nLength = bVertical ? h : w;
            // With end marks the dots run along the middle of the 12 pixel wide window, at 6.
            const int nAcross = (m_dwFlags & 0x100) != 0 ? (bVertical ? (m_rcWnd.right - m_rcWnd.left) / 2
                                                                      : (m_rcWnd.bottom - m_rcWnd.top) / 2)
                                                         : 2;
            // The start skips the margin that holds the end mark. For a line of 100 the first
            // offset is (100 % 8) / 2 = 2, so the first dot is at 14.
            const int nStart = (m_dwFlags & 0x100) != 0 ? 12 : 0;
            for (int i = (nLength % 8) / 2; i < nLength; i += 8) {
                if (bVertical)
                    AddDot(hDots, nAcross, nStart + i);
                else
                    AddDot(hDots, nStart + i, nAcross);
            }
        }
        if (hDots != nullptr)
            ContentExpandUnite(m_hRgnShape, hDots);
    }
    // A marker window consists of its marks and dots alone. Without any the region stays empty, so
    // nothing of the window shows.
    m_hRgnWnd = ::CreateRectRgn(0, 0, 0, 0);
    if (m_hRgnShape != nullptr)
        ::CombineRgn(m_hRgnWnd, m_hRgnShape, nullptr, RGN_COPY);
}

// rcItem is in client coordinates of pWndOwner. The owner pointer is kept but not owned, so the
// object must live until Deactivate. False when the class, the owner's window or the popup itself
// is missing; the object is then inactive.
bool CExtContentExpandWnd::Activate(const RECT& rcItem, CWnd* pWndOwner, DWORD dwFlags, void* pDropTarget,
                                    CWnd* pWndDropRedirect)
{
    (void)pDropTarget;
    (void)pWndDropRedirect;
    if (!ExtRegisterWndClass(s_szContentExpandClass, CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS))
        return false;
    // An active display is ended first, which also frees the old regions before BuildRegions makes
    // new ones.
    if (IsActivated() || m_hWnd != nullptr)
        Deactivate();
    if (pWndOwner == nullptr || pWndOwner->GetSafeHwnd() == nullptr)
        return false;
    m_dwState |= 1u;
    m_pWndOwner = pWndOwner;
    m_dwFlags = dwFlags;
    m_rcWnd = rcItem;
    POINT pt[2] = {{m_rcWnd.left, m_rcWnd.top}, {m_rcWnd.right, m_rcWnd.bottom}};
    ::ClientToScreen(pWndOwner->m_hWnd, &pt[0]);
    ::ClientToScreen(pWndOwner->m_hWnd, &pt[1]);
    ::SetRect(&m_rcWnd, pt[0].x, pt[0].y, pt[1].x, pt[1].y);
    BuildRegions();
    // Bit 0x20 adds WS_EX_TRANSPARENT, which makes the windows beneath paint before this one.
    const DWORD dwExStyle = WS_EX_TOPMOST | ((m_dwFlags & 0x20) != 0 ? WS_EX_TRANSPARENT : 0);
    if (!CreateEx(dwExStyle, s_szContentExpandClass, nullptr, WS_POPUP, m_rcWnd.left, m_rcWnd.top,
                  m_rcWnd.right - m_rcWnd.left, m_rcWnd.bottom - m_rcWnd.top, pWndOwner->m_hWnd, nullptr)) {
        // The regions already exist at this point; Deactivate frees them and clears the active
        // bit.
        Deactivate();
        return false;
    }
    if (m_hRgnWnd != nullptr) {
        // The window owns the region it is given: hand it a copy.
        HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(hCopy, m_hRgnWnd, nullptr, RGN_COPY);
        // After a success the system owns the copy; only after a failure is it still ours to
        // delete.
        if (!::SetWindowRgn(m_hWnd, hCopy, FALSE))
            ::DeleteObject(hCopy);
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // With the capture, mouse messages from outside the popup reach WindowProc as well and can be
    // passed on. Bit 0x2000 leaves the capture where it is.
    if ((m_dwFlags & 0x2000) == 0)
        ::SetCapture(m_hWnd);
    return true;
}

void CExtContentExpandWnd::Deactivate()
{
    // The owner and the flags are read here, so ResetState has to come last. When the window is
    // gone or was never created, only the state is cleared, and repeated calls do no harm.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        if ((m_dwFlags & 0x400) != 0 && m_pWndOwner != nullptr && ::IsWindow(m_pWndOwner->m_hWnd))
            ::InvalidateRect(m_pWndOwner->m_hWnd, nullptr, TRUE);
        // A capture that has meanwhile gone to another window is left there.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        DestroyWindow();
    }
    ResetState();
}

void CExtContentExpandWnd::ResetState()
{
    m_dwState &= ~3u;
    // The font comes from whoever sent WM_SETFONT and is only forgotten, whereas the regions and
    // the brush are this object's and are deleted.
    m_hFont = nullptr;
    m_pWndOwner = nullptr;
    ::SetRectEmpty(&m_rcWnd);
    ::SetRectEmpty(&m_rcItem);
    // The same start value as in the constructor; both must be changed together.
    m_dwFlags = 0x4F;
    for (HRGN* p : {&m_hRgnShape, &m_hRgnWnd, &m_hRgnItem}) {
        if (*p != nullptr)
            ::DeleteObject(*p);
        *p = nullptr;
    }
    if (m_hBrushShape != nullptr)
        ::DeleteObject(m_hBrushShape);
    m_hBrushShape = nullptr;
}

void CExtContentExpandWnd::DoPaint()
{
    PAINTSTRUCT ps;
    HDC hPaint = ::BeginPaint(m_hWnd, &ps);
    if (hPaint == nullptr)
        return;
    // With no flag set nothing is drawn, but BeginPaint and EndPaint still validate the window so
    // that WM_PAINT does not keep coming.
    if (m_dwFlags != 0) {
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        CDC dcPaint;
        dcPaint.Attach(hPaint);
        {
            // The inner block ends the memory DC's life while dcPaint still holds the paint handle
            // it was built on.
            CExtMemoryDC dc(&dcPaint, &rcClient,
                            CExtMemoryDC::MDCOPT_TO_MEMORY |
                                ((m_dwFlags & 0x800) != 0 ? CExtMemoryDC::MDCOPT_FILL_SURFACE
                                                          : CExtMemoryDC::MDCOPT_FILL_BACKGROUND));
            // The content is drawn only for the item form, and not for the hollow one, whose item
            // area is cut out of the window.
            if ((m_dwFlags & 0x40) != 0 && (m_dwFlags & 0x1000) == 0) {
                LRESULT lPainted = 0;
                if (!::IsRectEmpty(&m_rcItem) && dc.RectVisible(&m_rcItem) && m_pWndOwner != nullptr &&
                    ::IsWindow(m_pWndOwner->m_hWnd)) {
                    // The data is on the stack and valid only during the SendMessage call; the
                    // owner must not keep a pointer to it.
                    PAINT_ITEM_CONTENT_DATA data{&dc, m_rcItem};
                    lPainted = ::SendMessageA(m_pWndOwner->m_hWnd, g_nMsgPaintItemContent,
                                              reinterpret_cast<WPARAM>(&data), 0);
                }
                // Zero means the owner has not drawn the item, or was not asked; the client area
                // is then filled with the face colour.
                if (lPainted == 0) {
                    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
                    const COLORREF clr = pPM != nullptr ? pPM->LookupColor(COLOR_3DFACE, this, 0)
                                                        : ::GetSysColor(COLOR_3DFACE);
                    dc.FillSolidRect(&rcClient, clr);
                }
            }
            if (m_hRgnShape != nullptr) {
                // Made on first use and reused by later paints until ResetState deletes it.
                if (m_hBrushShape == nullptr)
                    m_hBrushShape = ::CreateSolidBrush(RGB(255, 0, 0));
                ::FillRgn(dc.GetSafeHdc(), m_hRgnShape, m_hBrushShape);
            }
        }
        // Detached before dcPaint is destroyed, because the handle has to be released by EndPaint
        // and not deleted by the CDC.
        dcPaint.Detach();
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CExtContentExpandWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        DoPaint();
        return 0;
    case WM_ERASEBKGND:
        // Reported as erased, since DoPaint supplies the background itself; erasing separately
        // would only flicker.
        return 1;
    case WM_NCCALCSIZE:
        // Leaves the whole window as client area, so the regions computed from the window's corner
        // fit the client coordinates used in painting.
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        if (lParam != 0)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_MOUSEACTIVATE:
        if ((m_dwFlags & 0x800000) != 0) {
            // Bits 24 to 26 hold the answer, from MA_ACTIVATE (1) to MA_NOACTIVATEANDEAT (4).
            // Flags of 0x03800000 give 3, MA_NOACTIVATE. Values outside 1 to 4 go to the default
            // handling.
            const DWORD dwAnswer = (m_dwFlags >> 24) & 7;
            if (dwAnswer >= 1 && dwAnswer <= 4)
                return static_cast<LRESULT>(dwAnswer);
        }
        break;
    default:
        break;
    }
    struct PassedMouse { UINT nMsg; DWORD dwBit; };
    // Pairs each mouse message with the flag bit that lets it through. The start value 0x4F passes
    // the three button presses and the wheel, but no moves or releases.
    static const PassedMouse s_arrPassed[] = {
        {WM_LBUTTONDOWN, 0x1},       {WM_MBUTTONDOWN, 0x2},       {WM_RBUTTONDOWN, 0x4},
        {WM_MOUSEWHEEL, 0x8},        {WM_MOUSEMOVE, 0x10},        {WM_LBUTTONUP, 0x4000},
        {WM_MBUTTONUP, 0x8000},      {WM_RBUTTONUP, 0x10000},     {WM_LBUTTONDBLCLK, 0x20000},
        {WM_MBUTTONDBLCLK, 0x40000}, {WM_RBUTTONDBLCLK, 0x80000},
    };
    if (m_pWndOwner != nullptr && ::IsWindow(m_pWndOwner->m_hWnd)) {
        for (const PassedMouse& p : s_arrPassed) {
            if (p.nMsg != message || (m_dwFlags & p.dwBit) == 0)
                continue;
            // The message's own position may be relative to this popup, so the point is taken from
            // the cursor and converted for the owner.
            POINT pt;
            ::GetCursorPos(&pt);
            // The wheel's position is a screen point (its receivers read it so); the button and
            // move messages carry the owner's client point.
            if (message != WM_MOUSEWHEEL)
                ::ScreenToClient(m_pWndOwner->m_hWnd, &pt);
            const LPARAM lPos = MAKELPARAM(pt.x, pt.y);
            // Sent before Deactivate, which clears the owner pointer needed here.
            const LRESULT lOwner = ::SendMessageA(m_pWndOwner->m_hWnd, message, wParam, lPos);
            if ((m_dwFlags & 0x200000) == 0)
                Deactivate();
            if ((m_dwFlags & 0x400000) == 0)
                return (m_dwFlags & 0x100000) != 0 ? lOwner : 0;
            return CWnd::WindowProc(message, wParam, lPos);
        }
    }
    // Messages whose bit is not set, and those that arrive without a living owner, get the normal
    // handling.
    return CWnd::WindowProc(message, wParam, lParam);
}
