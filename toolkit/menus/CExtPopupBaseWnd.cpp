/*
 * Runs the show animation of a pop-up window and handles the messages its painting, activation and
 * timers depend on. StartAnimation settles the effect and starts a timer; ticks raise a percentage
 * and force a WM_PAINT, which goes to PaintAnimationFrame until bit 0 of m_nAnimFlags marks the
 * end, and to PaintContent from then on. The first frame builds images of background, content and
 * output, later frames mix them, and the end of the animation frees them. Derived classes supply
 * content, effect and modes through virtual methods that do little or nothing here.
 */
#include "CExtPopupBaseWnd.h"
#include "CExtPopupMenuWnd.h"

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <mmsystem.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CExtPopupBaseWnd, CWnd)

UINT CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent = 0;
UINT CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent = 0;
UINT CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent = 0;
UINT CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent = 0;

static CExtRegisteredMessage s_msgPopupBaseWnd0 FW_REGISTRATION_ATTR(CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent, "CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent");
static CExtRegisteredMessage s_msgPopupBaseWnd1 FW_REGISTRATION_ATTR(CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent, "CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent");
static CExtRegisteredMessage s_msgPopupBaseWnd2 FW_REGISTRATION_ATTR(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, "CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent");
static CExtRegisteredMessage s_msgPopupBaseWnd3 FW_REGISTRATION_ATTR(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, "CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent");

int CExtPopupBaseWnd::g_nDefaultAnimationKind = 0;
bool CExtPopupBaseWnd::g_bShadowsEnabled = true;

// ---- the window ----------------------------------------------------------------------------

CExtPopupBaseWnd::CExtPopupBaseWnd()
    : m_rcExclude{0, 0, 0, 0}, m_ptTrack{0, 0}, m_ptTrackInitial{0, 0}
    , m_bExcludeAreaSet(false), m_bCombineWithExclude(false), m_nCombinedAreaCookie(0)
    , m_pfnCombinedAreaPaint(nullptr), m_bCookieValid(false)
    , m_nAnimationKind(g_nDefaultAnimationKind), m_nPlaySoundOnAnimationFinished(0)
    , m_pBitsBk(nullptr), m_pBitsContent(nullptr), m_pBitsOutput(nullptr)
    , m_nAnimPercent(0), m_nAnimPercentOld(0), m_nAnimFlags(0x01)
    , m_nContentWidth(1), m_nContentHeight(1), m_nCombineSide(0)
    , m_hbmBk(nullptr), m_hbmSnapshot(nullptr), m_hbmContent(nullptr), m_hbmOutput(nullptr)
    , m_hFont(nullptr), m_nPrintFlags(0), m_lfLastFrameTime(0.0)
{
}

// FreeAnimationImages leaves the snapshot alone, so it is deleted separately. The font from
// WM_SETFONT is not deleted, since the object only borrows that handle.
CExtPopupBaseWnd::~CExtPopupBaseWnd()
{
    FreeAnimationImages();
    if (m_hbmSnapshot != nullptr)
        ::DeleteObject(m_hbmSnapshot);
    m_hbmSnapshot = nullptr;
    if (m_ctrlShadow.GetSafeHwnd() != nullptr)
        m_ctrlShadow.DestroyWindow();
    m_ShadowCombined.Destroy();
    m_ShadowMain.Destroy();
}

bool CExtPopupBaseWnd::IsLayoutRightToLeft()
{
    // An unset layout (-1) follows the language.
    return (static_cast<DWORD>(g_ResourceManager->QueryLayoutDirection()) & LAYOUT_RTL) != 0;
}

// Kinds 0 to 10 have a string resource at 30358 plus the kind: 4 looks up 30362 and falls back to
// "Fade" when that string is missing or empty. Negative kinds get an empty string.
CString CExtPopupBaseWnd::GetAnimationName(int nKind)
{
    static const char* const s_names[] = {
        "(none)", "Random select", "Roll", "Slide", "Fade", "Roll and stretch",
        "Slide and stretch", "Noise", "Boxes", "Circles", "Holes",
    };
    if (nKind < 0 || nKind > 10)
        return CString();
    CString str;
    if (g_ResourceManager->LoadStringDefault(str, 30358u + static_cast<UINT>(nKind)) && !str.IsEmpty())
        return str;
    return CString(s_names[nKind]);
}

// A positive height makes the rows run bottom-up, which PaintAnimationFrame has to undo before
// composing. At 32 bits a row needs no padding, so an image can be copied as one block of cx * cy
// * 4 bytes.
BITMAPINFOHEADER CExtPopupBaseWnd::AnimationDibHeader(int cx, int cy)
{
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = cx;
    bih.biHeight = cy;
    bih.biPlanes = 1;
    bih.biBitCount = 32;
    bih.biCompression = BI_RGB;
    // Uncompressed pixels: the size follows from width, height and depth.
    bih.biSizeImage = 0;
    return bih;
}

bool CExtPopupBaseWnd::IsFadeOutClose() const { return false; }
int CExtPopupBaseWnd::GetCombinedAreaCookie() const { return m_bCookieValid ? m_nCombinedAreaCookie : 0; }
// The painter of a sub-menu's opener item (the menus' tracking).
LPVOID ExtPopupOpenerItemPainter();

bool CExtPopupBaseWnd::HasItemCoveringPaint() const
{
    return dynamic_cast<const CExtPopupMenuWnd*>(this) != nullptr && m_pfnCombinedAreaPaint != nullptr
        && reinterpret_cast<LPVOID>(m_pfnCombinedAreaPaint) == ExtPopupOpenerItemPainter();
}
bool CExtPopupBaseWnd::IsCustomizeMode() const { return false; }
void CExtPopupBaseWnd::QueryAnimationKind(int& nKind) { (void)nKind; }
bool CExtPopupBaseWnd::IsHelpMode() const { return false; }
void CExtPopupBaseWnd::PaintContent(CDC& dc, bool bUseBackBuffer) { (void)dc; (void)bUseBackBuffer; }

void CExtPopupBaseWnd::GetContentRect(RECT& rc) const
{
    ::SetRectEmpty(&rc);
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
}

bool CExtPopupBaseWnd::UsesPaintedShadow() const
{
    return g_bShadowsEnabled && !m_ctrlShadow.IsSupported();
}

bool CExtPopupBaseWnd::UsesLayeredShadow() const
{
    return g_bShadowsEnabled && m_ctrlShadow.IsSupported();
}

// Nonzero only for the painted shadow, which takes up room inside the window; the layered shadow
// has a window of its own. Layout code can therefore add the result without asking which kind is
// in use.
int CExtPopupBaseWnd::GetShadowSize() const
{
    if (!UsesPaintedShadow())
        return 0;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr)
        return 0;
    return pPM->GetShadowSize();
}

// Posts the timer message itself instead of starting a timer, so the caller returns first and
// WindowProc repaints when the queue is next read, with no waiting time.
void CExtPopupBaseWnd::PostDelayedRepaint()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::PostMessageA(m_hWnd, WM_TIMER, ID_TIMER_DELAY_PAINT, 0);
}

// The pixel pointers address memory owned by the DIB sections and die with them, so they are
// cleared in the same call. A null m_hbmContent also makes the next PaintAnimationFrame build
// fresh images.
void CExtPopupBaseWnd::FreeAnimationImages()
{
    for (HBITMAP* p : {&m_hbmBk, &m_hbmContent, &m_hbmOutput}) {
        if (*p != nullptr)
            ::DeleteObject(*p);
        *p = nullptr;
    }
    m_pBitsBk = m_pBitsContent = m_pBitsOutput = nullptr;
}

double CExtPopupBaseWnd::ClockMs()
{
    LARGE_INTEGER f, c;
    if (::QueryPerformanceFrequency(&f) && f.QuadPart != 0 && ::QueryPerformanceCounter(&c))
        return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
    return static_cast<double>(::GetTickCount());
}

void CExtPopupBaseWnd::ResetAnimation()
{
    m_nAnimPercent = m_nAnimPercentOld = 0;
    // An override may change the kind here, so the range check, the random choice and the depth
    // test have to follow. k is a reference: their corrections go straight into m_nAnimationKind.
    QueryAnimationKind(m_nAnimationKind);
    int& k = m_nAnimationKind;
    if ((k < 0 || k > 10) && k != -1 && k != -2)
        k = 0;
    if (k == 1) {
        // The remainder is 0 to 10, and both 0 and 1 turn into 4. Fade thus gets three of the
        // eleven values and the other effects one each, and the kind cannot stay "random" or
        // become "none".
        const int r = std::rand() % 11;
        k = (r == 0 || r == 1) ? 4 : r;
    }
    const int nBpp = CExtPopupColorDepth::Get();
    // At 8 bits per pixel or less the effects 2 to 10 are replaced by none and the window counts
    // as finished at once. Kinds -1 and -2 run at any depth.
    if (nBpp > 8 || k == -1 || k == -2) {
        if (k == 0)
            m_nAnimFlags |= 0x01;
        else
            m_nAnimFlags &= ~0x01;
    } else {
        k = 0;
        m_nAnimFlags |= 0x01;
    }
    FreeAnimationImages();
}

// With kind 0 the finished flag set by ResetAnimation stays, no timer starts, and the first
// WM_PAINT draws the content directly.
void CExtPopupBaseWnd::StartAnimation()
{
    ResetAnimation();
    if (m_nAnimationKind == 0)
        return;
    if (m_hWnd != nullptr)
        SetTimer(ID_TIMER_ANIMATION, 30);
    m_lfLastFrameTime = ClockMs();
}

// The snapshot is released here and not in ResetAnimation, which runs at the start, when the first
// frame still has to read it.
void CExtPopupBaseWnd::OnAnimationFinished()
{
    FreeAnimationImages();
    if (m_hbmSnapshot != nullptr)
        ::DeleteObject(m_hbmSnapshot);
    m_hbmSnapshot = nullptr;
}

void CExtPopupBaseWnd::OnAnimationTimer()
{
    if (IsAnimationFinished())
        return;
    const double lfNow = ClockMs();
    const int nFrames = static_cast<int>((lfNow - m_lfLastFrameTime) / 30.0 + 0.5);
    bool bFinished = false;
    const int k = m_nAnimationKind;
    if ((k >= 2 && k <= 10) || k == -2) {
        m_nAnimPercentOld = m_nAnimPercent;
        // Adding 20 per tick shows 20, 40, 60, 80 and 100; the sixth tick passes 100 and ends the
        // run. nFrames, the time since the last tick in rounded 30 ms units, only sets the limit
        // above which 101 is taken.
        int nNext = m_nAnimPercent + 20;
        if (nNext > (nFrames + 5) * 20)
            nNext = 101;
        m_nAnimPercent = nNext;
        bFinished = m_nAnimPercent > 100;
    } else if (k == -1) {
        bFinished = true;
    }
    HWND hWnd = m_hWnd;
    if (bFinished) {
        // Set before the sound and the finish handler, so a paint during either goes to
        // PaintContent and not to another animation frame.
        m_nAnimFlags |= 0x01;
        if (!IsCustomizeMode() && m_nPlaySoundOnAnimationFinished != 0) {
            const int nSound = m_nPlaySoundOnAnimationFinished;
            // Cleared before the call, so one request plays once. In customize mode it is kept.
            m_nPlaySoundOnAnimationFinished = 0;
            CExtSoundPlayer::Get()->PlayUiSound(nSound);
        }
        if (hWnd != nullptr && ::IsWindow(hWnd))
            KillTimer(ID_TIMER_ANIMATION);
        // Back to the default, so the next ResetAnimation does not start from the effect just
        // played.
        m_nAnimationKind = g_nDefaultAnimationKind;
    }
    if (hWnd != nullptr && ::IsWindow(hWnd)) {
        if (bFinished) {
            OnAnimationFinished();
        } else {
            ::InvalidateRect(hWnd, nullptr, FALSE);
            ::UpdateWindow(hWnd);
        }
    }
    m_lfLastFrameTime = lfNow;
}

// Keeps no state of its own. p has to lie within 0 to 100, and for Noise pOut has to hold the
// previous frame, because the pixels not picked stay as they are. After a false return pOut is
// unchanged and the earlier frame can be shown again.
bool CExtPopupBaseWnd::ComposePixels(int nKind, DWORD* pOut, const DWORD* pBk, const DWORD* pContent,
                                     int cx, int cy, int p, int q)
{
    if (pOut == nullptr || pBk == nullptr || pContent == nullptr || cx <= 0 || cy <= 0)
        return false;
    const size_t n = static_cast<size_t>(cx) * static_cast<size_t>(cy);
    switch (nKind) {
    case 4: {
        for (size_t i = 0; i < n; ++i) {
            const DWORD b = pContent[i], a = pBk[i];
            DWORD out = 0;
            // Blends the three colour bytes one by one and leaves the top byte 0. Content 200 over
            // background 100 at p = 20 gives (200 * 20 + 100 * 80) / 100 = 120. With p above 100 a
            // result could exceed 255 and spill into the next colour.
            for (int sh = 0; sh <= 16; sh += 8) {
                const int cb = static_cast<int>((b >> sh) & 0xFF), ca = static_cast<int>((a >> sh) & 0xFF);
                out |= static_cast<DWORD>((cb * p + ca * (100 - p)) / 100) << sh;
            }
            pOut[i] = out;
        }
        return true;
    }
    case 7: {
        if (p == q)
            return false;
        const int d = p - q;
        // A step from 20 to 40 gives d = 20 and t = 11, so the remainders 12 to 19 take the
        // content: 8 of 20, or about 40 percent of the pixels per call. A falling percentage
        // changes nothing.
        const int t = d / 2 + 1;
        for (size_t i = 0; i < n; ++i)
            if (d > 0 && std::rand() % d > t)
                pOut[i] = pContent[i] & 0x00FFFFFF;
        return true;
    }
    case 8: {
        if (p == q)
            return false;
        for (int y = 0; y < cy; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(cx);
            if (100 - (y % 32) * 100 / 32 < p) {
                for (int x = 0; x < cx; ++x)
                    pOut[row + x] = pBk[row + x] & 0x00FFFFFF;
                continue;
            }
            for (int x = 0; x < cx; ++x)
                pOut[row + x] = ((x % 32) * 100 / 32 < p ? pContent[row + x] : pBk[row + x]) & 0x00FFFFFF;
        }
        return true;
    }
    case 9:
    case 10: {
        // The radius is measured from the centre of a 32-pixel cell. At p = 50 it is 8 for both
        // kinds: 9 shows content inside it, 10 outside it. Kind 10 reaches radius 0 at p = 100 and
        // then returns false.
        const double r = nKind == 9 ? p * 16.0 / 100.0 : (100 - p) * 16.0 / 100.0;
        if (r <= 0.0 || p == q)
            return false;
        for (int y = 0; y < cy; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(cx);
            const int dy = std::abs(y % 32 - 16);
            for (int x = 0; x < cx; ++x) {
                const int dx = std::abs(x % 32 - 16);
                const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
                const bool bContent = nKind == 9 ? d < r : d >= r;
                pOut[row + x] = (bContent ? pContent[row + x] : pBk[row + x]) & 0x00FFFFFF;
            }
        }
        return true;
    }
    default:
        return false;
    }
}

// Squeezes the content towards its top edge: 200 pixels at 20 percent fill 40 rows. One row is the
// minimum, since a small percentage of a low window would round to 0.
void CExtPopupBaseWnd::PaintExpandFrame(HDC hDC, HDC hMemContent, int nPercent)
{
    RECT rc;
    GetContentRect(rc);
    const int h = (rc.bottom - rc.top) * nPercent / 100;
    ::StretchBlt(hDC, rc.left, rc.top, rc.right - rc.left, std::max(h, 1), hMemContent, rc.left, rc.top,
                 rc.right - rc.left, rc.bottom - rc.top, SRCCOPY);
}

// The first call builds the images and later calls reuse them. The pixel copies below use the
// current client size, which must therefore stay the same while the images exist.
void CExtPopupBaseWnd::PaintAnimationFrame(CDC& dc)
{
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int cx = rcClient.right - rcClient.left, cy = rcClient.bottom - rcClient.top;
    if (cx <= 0 || cy <= 0)
        return;
    HDC hDC = dc.GetSafeHdc();
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == nullptr)
        return;
    const int nBpp = ::GetDeviceCaps(hDC, BITSPIXEL);
    const int k = m_nAnimationKind;
    if (m_hbmContent == nullptr) {
        const bool bDibs = (k == 4 && nBpp > 8) || k == 2 || k == 3 || (k >= 5 && k <= 10) || k == -1 || k == -2;
        if (!bDibs) {
            m_hbmContent = ::CreateCompatibleBitmap(hDC, cx, cy);
            if (m_hbmContent != nullptr) {
                HGDIOBJ hOld = ::SelectObject(hMem, m_hbmContent);
                PaintContent(*CDC::FromHandle(hMem), false);
                ::SelectObject(hMem, hOld);
            }
            ::DeleteDC(hMem);
            return;
        }
        BITMAPINFO bmi = {};
        bmi.bmiHeader = AnimationDibHeader(cx, cy);
        void* pA = nullptr;
        void* pB = nullptr;
        void* pC = nullptr;
        HBITMAP hA = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pA, nullptr, 0);
        // A section is tried only if the one before it succeeded, and a failure deletes whatever
        // was made. The members are assigned once all three exist, so after a failure they stay
        // null and the next frame tries again.
        HBITMAP hB = hA != nullptr ? ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pB, nullptr, 0) : nullptr;
        HBITMAP hC = hB != nullptr ? ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pC, nullptr, 0) : nullptr;
        if (hA == nullptr || hB == nullptr || hC == nullptr) {
            for (HBITMAP h : {hA, hB, hC})
                if (h != nullptr)
                    ::DeleteObject(h);
            ::DeleteDC(hMem);
            return;
        }
        m_hbmBk = hA;
        m_hbmContent = hB;
        m_hbmOutput = hC;
        m_pBitsBk = static_cast<DWORD*>(pA);
        m_pBitsContent = static_cast<DWORD*>(pB);
        m_pBitsOutput = static_cast<DWORD*>(pC);
        HGDIOBJ hOld = ::SelectObject(hMem, m_hbmBk);
        if (m_hbmSnapshot != nullptr) {
            HDC hSnap = ::CreateCompatibleDC(hDC);
            HGDIOBJ hOldSnap = ::SelectObject(hSnap, m_hbmSnapshot);
            ::BitBlt(hMem, 0, 0, cx, cy, hSnap, 0, 0, SRCCOPY);
            ::SelectObject(hSnap, hOldSnap);
            ::DeleteDC(hSnap);
        } else {
            ::BitBlt(hMem, 0, 0, cx, cy, hDC, 0, 0, SRCCOPY);
        }
        ::GdiFlush();
        // GDI may still hold batched drawing, so GdiFlush has to run before the bits are read
        // directly. Starting the content as a copy of the background lets the places PaintContent
        // leaves bare show what was behind the window.
        std::memcpy(m_pBitsContent, m_pBitsBk, static_cast<size_t>(cx) * cy * 4);
        ::SelectObject(hMem, m_hbmContent);
        PaintContent(*CDC::FromHandle(hMem), false);
        ::SelectObject(hMem, hOld);
        ::GdiFlush();
        std::memset(m_pBitsOutput, 0, static_cast<size_t>(cx) * cy * 4);
    }
    if (m_pBitsOutput == nullptr) {
        ::DeleteDC(hMem);
        return;
    }
    // After the last tick the percentage stands above 100, while the blends and offsets below need
    // 100 at most.
    const int p = std::min(m_nAnimPercent, 100), q = m_nAnimPercentOld;
    HGDIOBJ hOld = nullptr;
    switch (k) {
    case 4:
    case 7:
    case 8:
    case 9:
    case 10: {
        // DIB rows run bottom-up; the compositions only depend on rows within 32-pixel
        // cells, so they work on the rows as the screen shows them.
        std::vector<DWORD> a(static_cast<size_t>(cx) * cy), b(a.size()), c(a.size());
        // Row y on screen is row cy - 1 - y in the DIB: with cy = 100 the top row comes from row
        // 99. The output is copied as well, since Noise builds on its earlier frame.
        for (int y = 0; y < cy; ++y) {
            const size_t src = static_cast<size_t>(cy - 1 - y) * cx, dst = static_cast<size_t>(y) * cx;
            std::memcpy(&a[dst], m_pBitsBk + src, static_cast<size_t>(cx) * 4);
            std::memcpy(&b[dst], m_pBitsContent + src, static_cast<size_t>(cx) * 4);
            std::memcpy(&c[dst], m_pBitsOutput + src, static_cast<size_t>(cx) * 4);
        }
        if (ComposePixels(k, c.data(), a.data(), b.data(), cx, cy, p, q))
            for (int y = 0; y < cy; ++y)
                std::memcpy(m_pBitsOutput + static_cast<size_t>(cy - 1 - y) * cx,
                            &c[static_cast<size_t>(y) * cx], static_cast<size_t>(cx) * 4);
        const int s = GetShadowSize();
        // Keeps the effect off the strip of s pixels at the right and bottom that belongs to the
        // painted shadow; Fade covers the strip too.
        if (k != 4 && s > 0) {
            ::ExcludeClipRect(hDC, cx - s, 0, cx, cy);
            ::ExcludeClipRect(hDC, 0, cy - s, cx, cy);
        }
        hOld = ::SelectObject(hMem, m_hbmOutput);
        ::BitBlt(hDC, 0, 0, cx, cy, hMem, 0, 0, SRCCOPY);
        ::SelectClipRgn(hDC, nullptr);
        break;
    }
    case -1:
    case -2:
        hOld = ::SelectObject(hMem, m_hbmContent);
        if (k == -2) {
            PaintExpandFrame(hDC, hMem, p);
        } else {
            ::BitBlt(hDC, 0, 0, cx, cy, hMem, 0, 0, SRCCOPY);
        }
        break;
    case 2:
    case 3: {
        hOld = ::SelectObject(hMem, m_hbmContent);
        RECT rc;
        GetContentRect(rc);
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        // The content slides into place: with w = 200 and p = 20 kind 2 starts 160 pixels to the
        // left, and both kinds start higher by the same share of h. At p = 100 the offsets are 0.
        // m_nCombineSide 3 reverses the horizontal direction, 2 the vertical one.
        const int xoff = k == 2 ? w * (100 - p) / 100 : 0, yoff = h * (100 - p) / 100;
        ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
        // What the content does not cover yet shows the screen.
        HDC hBk = ::CreateCompatibleDC(hDC);
        HGDIOBJ hOldBk = ::SelectObject(hBk, m_hbmBk);
        ::BitBlt(hDC, 0, 0, cx, cy, hBk, 0, 0, SRCCOPY);
        ::SelectObject(hBk, hOldBk);
        ::DeleteDC(hBk);
        int x = rc.left - xoff, y = rc.top - yoff;
        if (m_nCombineSide == 3)
            x = rc.left + xoff;
        else if (m_nCombineSide == 2)
            y = rc.top + yoff;
        ::BitBlt(hDC, x, y, w, h, hMem, rc.left, rc.top, SRCCOPY);
        ::SelectClipRgn(hDC, nullptr);
        break;
    }
    case 5:
    case 6: {
        hOld = ::SelectObject(hMem, m_hbmContent);
        RECT rc;
        GetContentRect(rc);
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        // Kind 5 grows in width and height, kind 6 in height only. The top left corner is fixed
        // unless m_nCombineSide holds the right edge (3, kind 5) or the bottom edge (2): w = 200
        // at p = 20 gives wd = 40 and x = rc.right - 40.
        const int wd = k == 5 ? w * p / 100 : w, hd = h * p / 100;
        HDC hBk = ::CreateCompatibleDC(hDC);
        HGDIOBJ hOldBk = ::SelectObject(hBk, m_hbmBk);
        ::BitBlt(hDC, 0, 0, cx, cy, hBk, 0, 0, SRCCOPY);
        ::SelectObject(hBk, hOldBk);
        ::DeleteDC(hBk);
        int x = rc.left, y = rc.top;
        if (m_nCombineSide == 3 && k == 5)
            x = rc.right - wd;
        else if (m_nCombineSide == 2)
            y = rc.bottom - hd;
        if (wd > 0 && hd > 0) {
            const int nOldMode = ::SetStretchBltMode(hDC, HALFTONE);
            ::SetBrushOrgEx(hDC, 0, 0, nullptr);
            ::StretchBlt(hDC, x, y, wd, hd, hMem, rc.left, rc.top, w, h, SRCCOPY);
            ::SetStretchBltMode(hDC, nOldMode);
        }
        break;
    }
    default:
        break;
    }
    // The image has to leave the memory DC first, because FreeAnimationImages cannot delete a
    // bitmap that is still selected into a DC.
    if (hOld != nullptr)
        ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}

BOOL CExtPopupBaseWnd::DestroyWindow()
{
    if (m_ctrlShadow.GetSafeHwnd() != nullptr)
        m_ctrlShadow.DestroyWindow();
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return TRUE;
    return CWnd::DestroyWindow();
}

LRESULT CExtPopupBaseWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE: {
        if (IsCustomizeMode()) {
            ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return MA_NOACTIVATEANDEAT;
        }
        if (::GetWindow(m_hWnd, GW_CHILD) == nullptr)
            return MA_NOACTIVATE;
        POINT pt;
        ::GetCursorPos(&pt);
        // The window accepts activation only when the mouse is over one of its direct children,
        // which may need the keyboard. A click on the bare surface leaves the active window as it
        // was.
        HWND hUnder = ::WindowFromPoint(pt);
        if (hUnder != nullptr && (::GetWindowLongA(hUnder, GWL_STYLE) & WS_CHILD) != 0
            && ::GetParent(hUnder) == m_hWnd)
            return MA_ACTIVATE;
        return MA_NOACTIVATE;
    }
    case WM_ERASEBKGND:
        return TRUE;
    // Answering WM_NCCALCSIZE with 0 accepts the proposed rectangle as the client area, so the
    // client covers the entire window and no frame is left to paint.
    case WM_NCPAINT:
    case WM_NCCALCSIZE:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        if (::IsWindowVisible(m_hWnd)) {
            // Visible children are cut out of the clip region, so neither the content nor an
            // animation frame is drawn over them.
            for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
                if (!::IsWindowVisible(h))
                    continue;
                RECT rc;
                ::GetWindowRect(h, &rc);
                ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
                ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
            }
            if (IsAnimationFinished())
                PaintContent(*CDC::FromHandle(hDC), true);
            else
                PaintAnimationFrame(*CDC::FromHandle(hDC));
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (wParam != 0) {
            // The bit is set only while PaintContent runs, so an override can tell printing from a
            // normal paint. Printing shows the finished content even during the animation.
            m_nPrintFlags |= 0x01;
            PaintContent(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), true);
            m_nPrintFlags &= ~0x01;
        }
        return 0;
    case WM_SIZE: {
        const LRESULT lr = CWnd::WindowProc(message, wParam, lParam);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return lr;
    }
    case WM_SETCURSOR:
        if (IsHelpMode()) {
            ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
            return TRUE;
        }
        break;
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        if (lParam != 0)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_TIMER:
        switch (wParam) {
        case ID_TIMER_ANIMATION:
            OnAnimationTimer();
            return 0;
        case ID_TIMER_DELAY_SHOW:
            KillTimer(ID_TIMER_DELAY_SHOW);
            ::ShowWindow(m_hWnd, SW_SHOWNA);
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            ::UpdateWindow(m_hWnd);
            return 0;
        case ID_TIMER_DELAY_PAINT: {
            // Also reached by the message from PostDelayedRepaint; then no timer need exist and
            // KillTimer has nothing to stop. Painting through GetDC needs no invalid region, but
            // the children are not cut out here.
            KillTimer(ID_TIMER_DELAY_PAINT);
            HDC hDC = ::GetDC(m_hWnd);
            if (hDC != nullptr) {
                PaintContent(*CDC::FromHandle(hDC), true);
                ::ReleaseDC(m_hWnd, hDC);
            }
            return 0;
        }
        case ID_TIMER_TIP:
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
