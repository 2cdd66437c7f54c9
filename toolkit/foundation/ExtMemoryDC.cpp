/*
 * Paints through a memory bitmap to avoid flicker, and renders windows or screen areas into
 * bitmaps. CExtMemoryDC either owns a memory DC with its bitmap or borrows the target's handles;
 * BeginOffscreen picks the mode, callers draw, and FlushToTarget blits the result and ends the
 * session. The destructor flushes with copying, so code that uses the class for scratch work must
 * call FlushToTarget(false) first. The free functions deal with masked blits, printing windows and
 * their children, draining paint messages and clipping children out of a parent's painting.
 */
#include "ExtMemoryDC.h"
#include "ExtBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Either sign is enough: the CDC's own printing flag or the device's raster printer technology. A
// missing DC counts as no printer.
bool IsPrinterDC(CDC* pDC)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return false;
    return pDC->IsPrinting() || ::GetDeviceCaps(pDC->GetSafeHdc(), TECHNOLOGY) == DT_RASPRINTER;
}

} // namespace

// Without a usable target the object stays idle, with no DC and an empty rectangle, until
// BeginOffscreen is called.
CExtMemoryDC::CExtMemoryDC(CDC* pDstDC, const RECT* pRect, DWORD dwFlags)
    : m_hBitmap(nullptr)
    , m_hPrevBitmap(nullptr)
    , m_pTarget(nullptr)
    , m_bOffscreen(false)
    , m_pBits(nullptr)
{
    ::SetRectEmpty(&m_rect);
    if (pDstDC != nullptr && pDstDC->GetSafeHdc() != nullptr)
        BeginOffscreen(pDstDC, pRect, dwFlags);
}

// The flush has to come first. It copies the picture while the rectangle is still known, deselects
// the bitmap so that it can be deleted, and drops borrowed handles, so a DC still held afterwards
// is the object's own.
CExtMemoryDC::~CExtMemoryDC()
{
    FlushToTarget(true);
    if (m_hDC != nullptr)
        DeleteDC();
    if (m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
}

// Starts a session, and may be called again on the same object. If a DC or bitmap can't be
// created, the target is cleared and a later flush does nothing; callers can detect this by
// testing GetSafeHdc(), as TransparentBlitMasked does.
void CExtMemoryDC::BeginOffscreen(CDC* pDstDC, const RECT* pRect, DWORD dwFlags)
{
    // An unfinished earlier session is dropped without being copied to its target.
    FlushToTarget(false);
    if (m_hDC != nullptr)
        DeleteDC();
    if (m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;

    m_pTarget = pDstDC;
    m_hPrevBitmap = nullptr;
    HDC hTarget = pDstDC->GetSafeHdc();
    const bool bForce = (dwFlags & MDCOPT_FORCE_OFFSCREEN) != 0;
    // Printers are drawn on directly even when off-screen drawing is requested, unless
    // MDCOPT_FORCE_OFFSCREEN is set.
    m_bOffscreen = (dwFlags & MDCOPT_TO_MEMORY) != 0 && (bForce || !IsPrinterDC(pDstDC));

    // The rectangle is in the target's logical units; without one, the target's clip box sets the
    // area.
    if (pRect != nullptr)
        m_rect = *pRect;
    else if (hTarget != nullptr)
        ::GetClipBox(hTarget, &m_rect);
    else
        ::SetRectEmpty(&m_rect);

    if (m_bOffscreen) {
        HDC hMemDC = ::CreateCompatibleDC((bForce || hTarget == nullptr) ? nullptr : hTarget);
        if (hMemDC == nullptr) {
            m_bOffscreen = false;
            m_pTarget = nullptr;
            return;
        }
        Attach(hMemDC);
        const bool bCopyOptions = (dwFlags & MDCOPT_NO_COPY_OPT) == 0 && hTarget != nullptr;
        // The bitmap needs a size in device pixels, so a copy of the rectangle is converted
        // through the target's mapping while m_rect itself stays logical. With MDCOPT_NO_COPY_OPT
        // the rectangle's numbers are used as pixels unchanged.
        RECT rcDevice = m_rect;
        bool bRightToLeft = false;
        if (bCopyOptions) {
            DWORD dwLayout = ::GetLayout(hTarget);
            if (dwLayout == GDI_ERROR)
                dwLayout = 0;
            ::SetLayout(hMemDC, dwLayout);
            bRightToLeft = (dwLayout & LAYOUT_RTL) != 0;
            if (bRightToLeft)
                std::swap(rcDevice.left, rcDevice.right);
            ::LPtoDP(hTarget, reinterpret_cast<POINT*>(&rcDevice), 2);
        }
        // Mapping modes whose y axis points up, and mirrored layouts, can yield reversed edges,
        // hence the absolute values.
        const int cx = std::abs(rcDevice.right - rcDevice.left);
        const int cy = std::abs(rcDevice.bottom - rcDevice.top);
        // Monochrome wins when MDCOPT_DIB is set as well.
        if ((dwFlags & MDCOPT_MONOCHROME) != 0) {
            m_hBitmap = ::CreateBitmap(cx, cy, 1, 1, nullptr);
        } else if ((dwFlags & MDCOPT_DIB) != 0) {
            BITMAPINFOHEADER bih;
            std::memset(&bih, 0, sizeof(bih));
            bih.biSize = sizeof(bih);
            bih.biWidth = (dwFlags & MDCOPT_DIB_NEGATIVE_WIDTH) != 0 ? -cx : cx;
            // A positive height stores the bottom row first in memory, a negative one the top row.
            // Code that walks GetDibBits() depends on this choice.
            bih.biHeight = (dwFlags & MDCOPT_DIB_NEGATIVE_HEIGHT) != 0 ? -cy : cy;
            bih.biPlanes = 1;
            bih.biBitCount = 32;
            bih.biCompression = BI_RGB;
            bih.biSizeImage = static_cast<DWORD>(cx) * static_cast<DWORD>(cy);
            void* pBits = nullptr;
            m_hBitmap = ::CreateDIBSection(hMemDC, reinterpret_cast<BITMAPINFO*>(&bih),
                                           DIB_RGB_COLORS, &pBits, nullptr, 0);
            if (m_hBitmap == nullptr || pBits == nullptr) {
                if (m_hBitmap != nullptr)
                    ::DeleteObject(m_hBitmap);
                m_hBitmap = nullptr;
                DeleteDC();
                m_bOffscreen = false;
                m_pTarget = nullptr;
                return;
            }
            // The pixels belong to the DIB section and must not be freed separately; the pointer
            // is valid only while m_hBitmap exists.
            m_pBits = static_cast<COLORREF*>(pBits);
        } else if (bForce || hTarget == nullptr) {
            // The screen DC is asked rather than hMemDC: a new memory DC holds a 1 by 1 monochrome
            // bitmap, so a bitmap compatible with it would be monochrome too.
            HDC hScreen = ::GetDC(nullptr);
            m_hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
            ::ReleaseDC(nullptr, hScreen);
        } else {
            m_hBitmap = ::CreateCompatibleBitmap(hTarget, cx, cy);
        }
        if (m_hBitmap == nullptr) {
            DeleteDC();
            m_bOffscreen = false;
            m_pTarget = nullptr;
            return;
        }
        // Remembered because GDI can't delete a bitmap that is still selected into a DC;
        // FlushToTarget selects this one back.
        m_hPrevBitmap = ::SelectObject(hMemDC, m_hBitmap);
        // For example, with MM_TEXT and a rectangle from (10, 20) to (110, 70), the bitmap is 100
        // by 50 and the window origin (10, 20) puts logical point (10, 20) on its pixel (0, 0).
        if (bCopyOptions) {
            ::SetMapMode(hMemDC, ::GetMapMode(hTarget));
            // m_rect stays in logical units: the memory DC draws where the target would.
            ::SetWindowOrgEx(hMemDC, m_rect.left, m_rect.top, nullptr);
        }
    } else if (hTarget != nullptr) {
        // Pass-through mode: drawing goes straight to the target. The handles are only borrowed,
        // so they must be let go in FlushToTarget and never deleted here.
        m_hDC = pDstDC->m_hDC;
        m_hAttribDC = pDstDC->m_hAttribDC;
        m_bPrinting = pDstDC->m_bPrinting;
    }

    // The target's picture takes precedence over the background fill. In pass-through mode it is
    // already there, so only the fill can apply, and that paints the target itself.
    if ((dwFlags & MDCOPT_FILL_SURFACE) != 0 && m_bOffscreen && hTarget != nullptr) {
        ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.right - m_rect.left,
                 m_rect.bottom - m_rect.top, hTarget, m_rect.left, m_rect.top, SRCCOPY);
    } else if ((dwFlags & MDCOPT_FILL_BACKGROUND) != 0 && m_hDC != nullptr && hTarget != nullptr) {
        // ExtTextOutA with ETO_OPAQUE and no text fills the rectangle with the DC's background
        // colour, which is then put back.
        const COLORREF clrBack = ::GetBkColor(hTarget);
        const COLORREF clrOld = ::SetBkColor(m_hDC, clrBack);
        ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &m_rect, nullptr, 0, nullptr);
        ::SetBkColor(m_hDC, clrOld);
    }
}

// Ends the session, copying the picture only if bCopyBack is set. A second call finds no target
// and returns FALSE. The memory DC and bitmap outlive the flush, until the destructor or the next
// BeginOffscreen.
BOOL CExtMemoryDC::FlushToTarget(bool bCopyBack)
{
    if (m_pTarget == nullptr)
        return FALSE;
    if (m_bOffscreen) {
        // The same logical coordinates serve both sides, because the window origin of the memory
        // DC was moved to the rectangle's corner.
        if (bCopyBack && m_hDC != nullptr && m_pTarget->GetSafeHdc() != nullptr)
            ::BitBlt(m_pTarget->GetSafeHdc(), m_rect.left, m_rect.top,
                     m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, m_hDC, m_rect.left,
                     m_rect.top, SRCCOPY);
        if (m_hPrevBitmap != nullptr && m_hDC != nullptr)
            ::SelectObject(m_hDC, m_hPrevBitmap);
    } else {
        // Clearing the borrowed handles keeps the destructor and BeginOffscreen from deleting the
        // target's DC.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
        m_bPrinting = FALSE;
    }
    m_pTarget = nullptr;
    m_hPrevBitmap = nullptr;
    m_bOffscreen = false;
    m_pBits = nullptr;
    return ::SetRectEmpty(&m_rect);
}

// ---------------------------------------------------------------------------------------------

void TransparentBlitMasked(HDC hDstDC, int x, int y, int nDstWidth, int nDstHeight, HDC hSrcDC,
                           int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, COLORREF clrKey)
{
    if (hDstDC == nullptr || hSrcDC == nullptr)
        return;
    // Both scratch DCs take their size from the destination's clip box, and MDCOPT_NO_COPY_OPT
    // keeps them in plain pixels starting at (0, 0).
    CDC* pDst = CDC::FromHandle(hDstDC);
    CExtMemoryDC dcColor(pDst, nullptr, CExtMemoryDC::MDCOPT_TO_MEMORY
                                            | CExtMemoryDC::MDCOPT_FILL_BACKGROUND
                                            | CExtMemoryDC::MDCOPT_NO_COPY_OPT);
    CExtMemoryDC dcMask(pDst, nullptr, CExtMemoryDC::MDCOPT_TO_MEMORY
                                           | CExtMemoryDC::MDCOPT_MONOCHROME
                                           | CExtMemoryDC::MDCOPT_NO_COPY_OPT);
    // One of the two may have succeeded; flushing without copying stops its destructor from
    // painting scratch content on the destination.
    if (dcColor.GetSafeHdc() == nullptr || dcMask.GetSafeHdc() == nullptr) {
        dcColor.FlushToTarget(false);
        dcMask.FlushToTarget(false);
        return;
    }
    HDC hColor = dcColor.GetSafeHdc(), hMask = dcMask.GetSafeHdc();
    ::SetWindowOrgEx(hColor, 0, 0, nullptr);
    ::SetWindowOrgEx(hMask, 0, 0, nullptr);
    // A negative destination width or height stands for the source's, so the copy is then made
    // unscaled.
    if ((nDstWidth == nSrcWidth && nDstHeight == nSrcHeight) || nDstWidth < 0 || nDstHeight < 0)
        ::BitBlt(hColor, 0, 0, nSrcWidth, nSrcHeight, hSrcDC, xSrc, ySrc, SRCCOPY);
    else
        ::StretchBlt(hColor, 0, 0, nDstWidth, nDstHeight, hSrcDC, xSrc, ySrc, nSrcWidth,
                     nSrcHeight, SRCCOPY);
    if (nDstWidth < 0)
        nDstWidth = nSrcWidth;
    if (nDstHeight < 0)
        nDstHeight = nSrcHeight;
    // Blitting colour to monochrome turns pixels equal to the source DC's background colour into 1
    // and the others into 0, so the mask has 1 wherever the key colour is.
    const COLORREF clrOldBack = ::SetBkColor(hColor, clrKey);
    ::BitBlt(hMask, 0, 0, nDstWidth, nDstHeight, hColor, 0, 0, SRCCOPY);
    ::SetBkColor(hColor, RGB(0, 0, 0));
    // Going back to colour, 0 bits take the text colour and 1 bits the background colour. White
    // text on black therefore keeps the picture's pixels and blackens the key ones.
    const COLORREF clrOldText = ::SetTextColor(hColor, RGB(255, 255, 255));
    ::BitBlt(hColor, 0, 0, nDstWidth, nDstHeight, hMask, 0, 0, SRCAND);
    ::SetBkColor(hColor, clrOldBack);
    ::SetTextColor(hColor, clrOldText);
    // With the colours reversed, the AND keeps the destination under key pixels and blackens it
    // elsewhere; the OR then adds the picture. A picture pixel 0x123456 gives (dst AND 0) OR
    // 0x123456, a key pixel gives (dst AND white) OR 0, which is dst.
    const COLORREF clrDstBack = ::SetBkColor(hDstDC, RGB(255, 255, 255));
    const COLORREF clrDstText = ::SetTextColor(hDstDC, RGB(0, 0, 0));
    ::BitBlt(hDstDC, x, y, nDstWidth, nDstHeight, hMask, 0, 0, SRCAND);
    ::BitBlt(hDstDC, x, y, nDstWidth, nDstHeight, hColor, 0, 0, SRCPAINT);
    ::SetBkColor(hDstDC, clrDstBack);
    ::SetTextColor(hDstDC, clrDstText);
    // Without these calls the destructors would blit the scratch bitmaps over the finished result.
    dcColor.FlushToTarget(false);
    dcMask.FlushToTarget(false);
}

// The caller owns the returned bitmap and must delete it. Null is returned for an invalid window,
// an empty area or a failed allocation.
HBITMAP RenderWindowToDibSection(HWND hWnd, UINT nPrintMessage, DWORD dwPrintFlags,
                                 HDC hSrcDC, const RECT* pSrcRect)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return nullptr;
    RECT rc;
    // The bitmap covers what the window is asked to draw: the whole window with PRF_NONCLIENT,
    // otherwise the client area.
    if ((dwPrintFlags & PRF_NONCLIENT) != 0)
        ::GetWindowRect(hWnd, &rc);
    else
        ::GetClientRect(hWnd, &rc);
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return nullptr;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    if (hDC == nullptr)
        return nullptr;
    void* pBits = nullptr;
    HBITMAP hBitmap = ExtCreateDibSection32(hDC, cx, cy, &pBits);
    if (hBitmap == nullptr || pBits == nullptr) {
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        ::DeleteDC(hDC);
        return nullptr;
    }
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    // Lays down a backdrop first, so parts the window leaves unpainted show the given source.
    if (hSrcDC != nullptr && pSrcRect != nullptr && !::IsRectEmpty(pSrcRect))
        ::BitBlt(hDC, 0, 0, pSrcRect->right - pSrcRect->left, pSrcRect->bottom - pSrcRect->top,
                 hSrcDC, pSrcRect->left, pSrcRect->top, SRCCOPY);
    ::SendMessageA(hWnd, nPrintMessage, reinterpret_cast<WPARAM>(hDC), dwPrintFlags);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return hBitmap;
}

// Each child draws from its own (0, 0), so the viewport origin is moved to the child's place and
// moved back afterwards. The DC leaves with the origin it came with.
void PrintChildWindowsTo(HWND hWnd, UINT nPrintMessage, HDC hDC, DWORD dwPrintFlags,
                         bool bRecursive)
{
    if (hWnd == nullptr || hDC == nullptr)
        return;
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    POINT ptClient = { 0, 0 };
    ::ClientToScreen(hWnd, &ptClient);
    POINT ptShift = { 0, 0 };
    const bool bNonClient = (dwPrintFlags & PRF_NONCLIENT) != 0;
    // With PRF_NONCLIENT the DC starts at the window's corner, but children are measured from the
    // client origin. A window at (100, 100) whose client area starts at (108, 130) needs a shift
    // of (8, 30).
    if (bNonClient && (ptClient.x != rcWnd.left || ptClient.y != rcWnd.top)) {
        ptShift.x = ptClient.x - rcWnd.left;
        ptShift.y = ptClient.y - rcWnd.top;
        ::OffsetViewportOrgEx(hDC, ptShift.x, ptShift.y, nullptr);
    }
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // Skipping a hidden child also skips its descendants.
        if (!::IsWindowVisible(hChild))
            continue;
        POINT ptChild = { 0, 0 };
        // The point must match what the child will draw from: its window corner when it prints its
        // frame, its client origin otherwise.
        if (bNonClient) {
            RECT rcChild;
            ::GetWindowRect(hChild, &rcChild);
            ptChild.x = rcChild.left;
            ptChild.y = rcChild.top;
        } else {
            ::ClientToScreen(hChild, &ptChild);
        }
        const int dx = ptChild.x - ptClient.x, dy = ptChild.y - ptClient.y;
        ::OffsetViewportOrgEx(hDC, dx, dy, nullptr);
        ::SendMessageA(hChild, nPrintMessage, reinterpret_cast<WPARAM>(hDC), dwPrintFlags);
        // Runs before the offset is undone, so grandchildren are placed relative to this child.
        if (bRecursive)
            PrintChildWindowsTo(hChild, nPrintMessage, hDC, dwPrintFlags, true);
        ::OffsetViewportOrgEx(hDC, -dx, -dy, nullptr);
    }
    if (ptShift.x != 0 || ptShift.y != 0)
        ::OffsetViewportOrgEx(hDC, -ptShift.x, -ptShift.y, nullptr);
}

// The caller owns the bitmap. The pointer stored in ppBits lives only as long as that bitmap, and
// is null on failure.
HBITMAP CaptureScreenRectToDib(const RECT& rc, COLORREF** ppBits)
{
    if (ppBits != nullptr)
        *ppBits = nullptr;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return nullptr;
    HDC hScreen = ::GetDC(nullptr);
    if (hScreen == nullptr)
        return nullptr;
    HDC hDC = ::CreateCompatibleDC(hScreen);
    void* pBits = nullptr;
    HBITMAP hBitmap = hDC != nullptr ? ExtCreateDibSection32(hDC, cx, cy, &pBits) : nullptr;
    if (hBitmap != nullptr && pBits != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        ::BitBlt(hDC, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
        ::SelectObject(hDC, hOld);
        if (ppBits != nullptr)
            *ppBits = static_cast<COLORREF*>(pBits);
    } else if (hBitmap != nullptr) {
        ::DeleteObject(hBitmap);
        hBitmap = nullptr;
    }
    if (hDC != nullptr)
        ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

// Handles the kinds in a fixed order, frame, background, then content, and returns how many
// messages were dispatched.
int FlushWindowPaintMessages(HWND hWnd, bool bNcPaint, bool bEraseBkgnd, bool bPaint)
{
    int nCount = 0;
    const UINT arrMessages[3] = { WM_NCPAINT, WM_ERASEBKGND, WM_PAINT };
    const bool arrWanted[3] = { bNcPaint, bEraseBkgnd, bPaint };
    for (int i = 0; i < 3; ++i) {
        if (!arrWanted[i])
            continue;
        MSG msg;
        while (::PeekMessageA(&msg, hWnd, arrMessages[i], arrMessages[i], PM_REMOVE)) {
            ::DispatchMessageA(&msg);
            ++nCount;
            // PeekMessage doesn't remove WM_PAINT while the window has an update region, so a
            // window that never validates itself would keep this loop running forever. The count
            // includes the kinds dispatched before.
            if (arrMessages[i] == WM_PAINT && nCount > 10000)
                break;
        }
    }
    return nCount;
}

int FlushPendingPaintMessages(bool bNcPaint, bool bEraseBkgnd, bool bPaint)
{
    // A null window makes PeekMessage look at all windows of the calling thread.
    return FlushWindowPaintMessages(nullptr, bNcPaint, bEraseBkgnd, bPaint);
}

// Returns the number of children excluded. The rectangles are in hWnd's client coordinates, so the
// DC is expected to use those as its logical units.
int ExcludeChildWindowsFromClip(HDC hDC, HWND hWnd, PFN_EXT_CLIP_VETO pfnVeto, LPARAM lCookie)
{
    if (hDC == nullptr)
        return 0;
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return 0;
    int nExcluded = 0;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(hChild) || (::GetWindowLongA(hChild, GWL_STYLE) & WS_CHILD) == 0)
            continue;
        RECT rc;
        ::GetWindowRect(hChild, &rc);
        // A zero answer is also the mapping of a window whose client area starts at the
        // screen origin; only a fresh error code tells a failure apart.
        ::SetLastError(0);
        if (::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2) == 0
            && ::GetLastError() != 0)
            continue;
        // A true answer leaves the child's area in the clip region, so the parent paints beneath
        // it.
        if (pfnVeto != nullptr && pfnVeto(hDC, hWnd, hChild, lCookie))
            continue;
        ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
        ++nExcluded;
    }
    return nExcluded;
}

// Decides by window class name, ignoring case; a null or unreadable window gives false.
bool IsChildPaintedByParent(HWND hWndChild)
{
    char strClass[64] = { 0 };
    if (hWndChild == nullptr || ::GetClassNameA(hWndChild, strClass, sizeof(strClass)) == 0)
        return false;
    static const char* const s_classes[] = { "ZidiZAZ-SizeGripper", "SysTabControl32",
                                             "msctls_trackbar32", "Static" };
    for (const char* strName : s_classes)
        if (lstrcmpiA(strClass, strName) == 0)
            return true;
    if (lstrcmpiA(strClass, "Button") == 0) {
        // The low four bits of a button's style hold its type. Types 0 to 7 and 9 give true; for
        // example a group box (7) does, while an owner-drawn button (11) gives false.
        const DWORD dwType = static_cast<DWORD>(::GetWindowLongA(hWndChild, GWL_STYLE)) & 0x0F;
        return !(dwType == 8 || (dwType >= 10 && dwType <= 15));
    }
    return false;
}

// Has the signature of PFN_EXT_CLIP_VETO, so it can be passed directly to
// ExcludeChildWindowsFromClip; only the child matters.
bool IsChildPaintedByParent(HDC, HWND, HWND hWndChild, LPARAM)
{
    return IsChildPaintedByParent(hWndChild);
}
