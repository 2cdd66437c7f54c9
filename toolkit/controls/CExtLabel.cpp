/*
 * Draws a static control as text, icon or picture over a themed background, and answers for its
 * text from a copy of its own. OnPaint and the print messages both end in PaintLabel, which
 * composes the label in a memory DC and picks what to draw; solid rectangles, frames and
 * owner-drawn types are left to the system when painting. Bit 0x10 of m_nFontFlags tells whether
 * m_strText holds the text yet, and WindowProc fills it on the first read or on WM_SETTEXT. The
 * tooltip needs the SS_NOTIFY style, so changes of its text also adjust that style.
 */
#include "CExtLabel.h"

#include "ExtCmdIcon.h"
#include "ExtControlsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintShared.h"
#include "ExtResourceManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CExtLabel, CStatic)

BEGIN_MESSAGE_MAP(CExtLabel, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

bool CExtLabel::g_bDefaultNotifyOption = true;

// A colour of COLORREF(-1) means that the label has none of its own. The notify default is read
// once here, so changing g_bDefaultNotifyOption later affects only labels constructed afterwards.
CExtLabel::CExtLabel()
    : m_nTipStyle(6)
    , m_nNotifyFlags(g_bDefaultNotifyOption ? 0x01 : 0)
    , m_nFontFlags(0)
    , m_clrTextNormal(COLORREF(-1))
    , m_clrTextDisabled(COLORREF(-1))
    , m_clrBackground(COLORREF(-1))
    , m_nImageMode(IMAGE_NATURAL)
{
    ::SetRectEmpty(&m_rcTextMargins);
    m_bmp.Empty();
    RegisterWithPaintManager(true);
}

CExtLabel::~CExtLabel()
{
    // Undoes the registration made in the constructor.
    UninstallFromPaintManager();
}

void CExtLabel::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // A label subclassed again reads the system text once more.
    m_nFontFlags &= ~0x10;
    // A tip text set before the window existed could not change the style then, so it is applied
    // here. The temporary copy matters because SetTooltipText assigns to the very member that the
    // argument comes from.
    if (!m_strToolTipText.IsEmpty())
        SetTooltipText(CString(m_strToolTipText));
    else
        ApplyNotifyStyle();
}

// ---- options -------------------------------------------------------------------------------

void CExtLabel::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtLabel::SetTextColor(bool bEnabled, COLORREF clr)
{
    (bEnabled ? m_clrTextNormal : m_clrTextDisabled) = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtLabel::SetTextMargins(int nLeft, int nTop, int nRight, int nBottom)
{
    ::SetRect(&m_rcTextMargins, nLeft, nTop, nRight, nBottom);
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtLabel::SetFontFlags(BYTE nFlags)
{
    // Only the low four bits belong to the caller. The rest is kept, above all 0x10, without which
    // the next read would fetch the system's text again: 0x13 with nFlags 0x04 becomes 0x14.
    m_nFontFlags = static_cast<BYTE>((m_nFontFlags & ~0x0F) | (nFlags & 0x0F));
    if (m_hWnd != nullptr)
        Invalidate();
}

bool CExtLabel::SetBitmap(const CExtBitmap* pBitmap)
{
    // A null or empty bitmap removes the picture and counts as success; PaintLabel then goes back
    // to the icon or the text. The label repaints even when the assignment fails.
    bool bResult = true;
    if (pBitmap == nullptr || pBitmap->IsEmpty())
        m_bmp.Empty();
    else
        bResult = m_bmp.AssignFromBitmap(*pBitmap);
    if (m_hWnd != nullptr)
        Invalidate();
    return bResult;
}

int CExtLabel::SetImageMode(int nMode)
{
    // The mode is stored unchecked; PaintImage draws no picture for a value it does not know.
    const int nOld = m_nImageMode;
    m_nImageMode = nMode;
    if (m_hWnd != nullptr && nOld != nMode)
        Invalidate();
    return nOld;
}

// ---- tooltip ---------------------------------------------------------------------------------

CWnd* CExtLabel::GetTipWnd()
{
    // Tip style 0: the label shows no tip at all.
    return m_nTipStyle != 0 ? extctl::SharedTipWnd() : nullptr;
}

void CExtLabel::ShowSharedTip(CWnd* pTipWnd, const RECT& rc)
{
    extctl::ShowSharedTipText(pTipWnd, this, rc, m_strToolTipText, m_nTipStyle);
}

void CExtLabel::SetNotifyOption(bool bOn)
{
    // Clearing the bit makes ApplyNotifyStyle return at once, so the window keeps whatever
    // SS_NOTIFY setting it has at that moment.
    m_nNotifyFlags = static_cast<BYTE>(bOn ? (m_nNotifyFlags | 0x01) : (m_nNotifyFlags & ~0x01));
    ApplyNotifyStyle();
}

void CExtLabel::ApplyNotifyStyle()
{
    if ((m_nNotifyFlags & 0x01) == 0 || m_hWnd == nullptr)
        return;
    // Mouse messages reach a static only with the notify style.
    if (m_strToolTipText.IsEmpty())
        ModifyStyle(SS_NOTIFY, 0);
    else
        ModifyStyle(0, SS_NOTIFY);
}

void CExtLabel::SetTooltipText(LPCSTR pszText)
{
    // The text is shown in the shared tip window while the mouse moves over the label.
    m_strToolTipText = pszText != nullptr ? pszText : "";
    ApplyNotifyStyle();
}

void CExtLabel::SetTooltipTextById(UINT nID)
{
    // An identifier that cannot be loaded gives an empty text, which removes the tip instead of
    // leaving the previous one.
    CString str;
    if (!g_ResourceManager->LoadStringDefault(str, nID))
        str.Empty();
    SetTooltipText(str);
}

// ---- painting --------------------------------------------------------------------------------

BOOL CExtLabel::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without touching it: PaintLabel brings background and
    // content to the screen together, which avoids flicker.
    return TRUE;
}

void CExtLabel::OnPaint()
{
    const DWORD nType = GetStyle() & SS_TYPEMASK;
    // SS_ICON lies just below the first range and is therefore painted here. Default must run
    // before a CPaintDC exists, because BeginPaint validates the update region and would leave the
    // system nothing to paint.
    if ((nType >= SS_BLACKRECT && nType <= SS_USERITEM) || (nType >= SS_OWNERDRAW && nType <= SS_ETCHEDFRAME)) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.IsRectEmpty())
        PaintLabel(dc, rcClient);
}

HFONT CExtLabel::GetControlFont()
{
    return extctl::ControlFont(m_hWnd);
}

COLORREF CExtLabel::GetTextColor(bool bEnabled)
{
    // A colour set for the label wins over everything else; after it comes the paint manager's
    // answer, or the plain system colours when there is no manager.
    const COLORREF clrOwn = bEnabled ? m_clrTextNormal : m_clrTextDisabled;
    if (clrOwn != COLORREF(-1))
        return clrOwn;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return ::GetSysColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // The query wants a device context and this method is given none, so the desktop's is borrowed
    // for the call. If it cannot be had, clr stays COLORREF(-1) and the ordinary colour is used.
    HWND hDesktop = ::GetDesktopWindow();
    HDC hDC = ::GetDC(hDesktop);
    COLORREF clr = COLORREF(-1);
    if (hDC != nullptr) {
        clr = pPM->QueryControlTextColor(*CDC::FromHandle(hDC), bEnabled, false, false, false, this);
        ::ReleaseDC(hDesktop, hDC);
    }
    const COLORREF clrOrdinary =
        pPM->LookupColor(bEnabled ? COLOR_BTNTEXT : CExtPaintManager::CLR_TEXT_DISABLED, this);
    if (clr == COLORREF(-1))
        return clrOrdinary;
    // The look's answer is made for the look's own surfaces (the dark looks answer a light
    // text): on a background colour of the label's own it stands only where it reads at least
    // as well there as the ordinary text colour (white on a white panel could not be read).
    if (m_clrBackground != COLORREF(-1)
        && ExtContrastRatio(clr, m_clrBackground) < ExtContrastRatio(clrOrdinary, m_clrBackground))
        return clrOrdinary;
    return clr;
}

void CExtLabel::PaintBackground(CDC& dc, const RECT& rc)
{
    extctl::PaintBackground(BridgePaintManager(), this, dc, rc, m_clrBackground);
}

void CExtLabel::DrawLabelText(CDC& dc, const RECT& rc, LPCTSTR strText, UINT nDrawFlags,
                              bool bEnabled)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || strText == nullptr)
        return;
    const BYTE nStyles = static_cast<BYTE>(((m_nFontFlags & FONT_ITALIC) ? 0x01 : 0)
                                           | ((m_nFontFlags & FONT_UNDERLINE) ? 0x02 : 0)
                                           | ((m_nFontFlags & FONT_STRIKEOUT) ? 0x04 : 0));
    // The label draws with a copy of the control's font, so its style flags never alter the font
    // shared with others. The copy belongs to this method and is deleted at the end, after the old
    // font is selected back, since GDI does not delete a font still in use by a device context.
    HFONT hFont = extctl::CreateFontCopy(GetControlFont(), (m_nFontFlags & FONT_BOLD) ? FW_BOLD : 0,
                                         nStyles);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, GetTextColor(bEnabled));
    // Margins narrow only the text's rectangle; background and picture ignore them. With 4 on the
    // left and right, a label 100 wide has its text between 4 and 96.
    RECT rcText = rc;
    rcText.left += m_rcTextMargins.left;
    rcText.top += m_rcTextMargins.top;
    rcText.right -= m_rcTextMargins.right;
    rcText.bottom -= m_rcTextMargins.bottom;
    extctl::DrawTextAuto(hDC, strText, -1, &rcText, nDrawFlags);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    ::SelectObject(hDC, hOldFont);
    ::DeleteObject(hFont);
}

namespace {

// Stretched pictures use the better filter on NT-family systems.
class StretchModeScope
{
public:
    // Saves the old mode while setting the new one. The object has to be a named local, so that
    // the mode lasts until the end of the block around the drawing.
    explicit StretchModeScope(HDC hDC)
        : m_hDC(hDC)
        , m_nOld(::SetStretchBltMode(hDC, g_PaintManagerHolder.IsOsFlag1(0x20) ? HALFTONE : COLORONCOLOR))
    {
    }
    ~StretchModeScope() { ::SetStretchBltMode(m_hDC, m_nOld); }

private:
    HDC m_hDC;
    int m_nOld;
};

} // namespace

void CExtLabel::PaintImage(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    const SIZE size = m_bmp.GetSize();
    // Besides skipping an empty picture, this keeps the scale factors below from dividing by zero.
    if (size.cx <= 0 || size.cy <= 0)
        return;
    const DWORD dwStyle = GetStyle();
    const DWORD nType = dwStyle & SS_TYPEMASK;
    const bool bCentreImage = (dwStyle & SS_CENTERIMAGE) != 0;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    const RECT rcNoMargins = {0, 0, 0, 0};
    switch (m_nImageMode) {
    case IMAGE_NATURAL: {
        // Natural size starts at the top left and is then moved by the style: a picture 40 wide in
        // a label 100 wide moves by 30 for SS_CENTER and by 60 for SS_RIGHT. Vertical centring
        // depends on SS_CENTERIMAGE alone.
        RECT rcImage = {rc.left, rc.top, rc.left + size.cx, rc.top + size.cy};
        if (nType == SS_CENTER)
            ::OffsetRect(&rcImage, (cx - size.cx) / 2, 0);
        else if (nType == SS_RIGHT)
            ::OffsetRect(&rcImage, cx - size.cx, 0);
        if (bCentreImage)
            ::OffsetRect(&rcImage, 0, (cy - size.cy) / 2);
        RECT rcDraw;
        if (::IntersectRect(&rcDraw, &rcImage, &rc) && ::RectVisible(hDC, &rcDraw)) {
            StretchModeScope mode(hDC);
            m_bmp.AlphaBlendWhole(hDC, rcDraw, 255);
        }
        break;
    }
    case IMAGE_TILE:
        m_bmp.AlphaBlendSkinnedWhole(hDC, rc, rcNoMargins, 5, true, false, 255);
        break;
    case IMAGE_STRETCH:
        m_bmp.AlphaBlendSkinnedWhole(hDC, rc, rcNoMargins, 2, true, false, 255);
        break;
    case IMAGE_FIT:
    case IMAGE_FILL: {
        CExtMemoryDC dcScaled(&dc, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_SURFACE);
        const double lfX = double(cx) / double(size.cx), lfY = double(cy) / double(size.cy);
        // The smaller factor keeps the whole picture visible, the larger one leaves no gap. For
        // 200 x 100 in a 100 x 100 label the factors are 0.5 and 1: fit gives 100 x 50 moved down
        // by 25, fill gives 200 x 100 moved left by 50.
        const double lf = m_nImageMode == IMAGE_FIT ? std::min(lfX, lfY) : std::max(lfX, lfY);
        const int w = static_cast<int>(size.cx * lf), h = static_cast<int>(size.cy * lf);
        RECT rcImage = {rc.left, rc.top, rc.left + w, rc.top + h};
        // Fit: centred where it is smaller; fill: the overflow is cut off evenly.
        if (m_nImageMode == IMAGE_FILL || w < cx)
            ::OffsetRect(&rcImage, (cx - w) / 2, 0);
        if (m_nImageMode == IMAGE_FILL || h < cy)
            ::OffsetRect(&rcImage, 0, (cy - h) / 2);
        // The mode is set on the scaled surface, not on hDC, because the blend draws there.
        StretchModeScope mode(dcScaled.GetSafeHdc());
        m_bmp.AlphaBlendWhole(dcScaled.GetSafeHdc(), rcImage, 255);
        break;
    }
    default:
        break;
    }
}

void CExtLabel::PaintLabel(CDC& dc, const RECT& rc)
{
    if (dc.GetSafeHdc() == nullptr || m_hWnd == nullptr || ::IsRectEmpty(&rc))
        return;
    CExtMemoryDC dcMem(&dc, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
    HDC hMemDC = dcMem.GetSafeHdc();
    // Holds all drawing below to rc. SelectClipRgn works with a copy of the region, so the handle
    // stays this method's to delete.
    HRGN hClip = ::CreateRectRgnIndirect(&rc);
    ::SelectClipRgn(hMemDC, hClip);
    PaintBackground(dcMem, rc);
    const DWORD dwStyle = GetStyle();
    const DWORD nType = dwStyle & SS_TYPEMASK;
    const bool bCentreImage = (dwStyle & SS_CENTERIMAGE) != 0;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    CExtPaintManager* pPM = BridgePaintManager();
    // A bitmap takes precedence over the icon and the text, whatever the style says.
    if (!m_bmp.IsEmpty()) {
        PaintImage(dcMem, rc);
    } else if (nType == SS_ICON) {
        // WindowProc has no case for STM_GETICON, so the system's static answers with the icon it
        // was given. Without an icon or a paint manager only the background appears.
        HICON hIcon = reinterpret_cast<HICON>(SendMessage(STM_GETICON));
        if (hIcon != nullptr && pPM != nullptr) {
            CExtCmdIcon icon;
            icon.AssignFromHICON(hIcon, false);
            const SIZE size = icon.GetSize();
            int x = rc.left, y = rc.top;
            if (bCentreImage) {
                // A 32 wide icon in a 48 wide label moves right by 8. Without SS_CENTERIMAGE it
                // stays in the top left corner.
                x += (rc.right - rc.left - size.cx) / 2;
                y += (rc.bottom - rc.top - size.cy) / 2;
            }
            icon.PaintAt(pPM, hMemDC, x, y, -1, -1,
                         bEnabled ? CExtCmdIcon::__PAINT_NORMAL : CExtCmdIcon::__PAINT_DISABLED, 255);
        }
    } else {
        CString strText;
        // This comes back through WindowProc as WM_GETTEXT, so the text drawn is the label's own
        // copy.
        GetWindowText(strText);
        if (!strText.IsEmpty()) {
            UINT nFlags = nType == SS_CENTER ? DT_CENTER : nType == SS_RIGHT ? DT_RIGHT : DT_LEFT;
            if (strText.Find('\t') >= 0)
                nFlags |= DT_EXPANDTABS;
            // Vertical centring works in DrawText only together with DT_SINGLELINE, so
            // SS_CENTERIMAGE makes the text a single line. Labels with none of these styles wrap
            // at words.
            if (nType == SS_SIMPLE || (dwStyle & (SS_CENTERIMAGE | SS_ENDELLIPSIS | SS_PATHELLIPSIS)) != 0) {
                nFlags |= DT_SINGLELINE;
                if (bCentreImage)
                    nFlags |= DT_VCENTER;
                if ((dwStyle & SS_ENDELLIPSIS) != 0)
                    nFlags |= DT_END_ELLIPSIS;
                if ((dwStyle & SS_PATHELLIPSIS) != 0)
                    nFlags |= DT_PATH_ELLIPSIS;
            } else {
                nFlags |= DT_WORDBREAK;
            }
            // Has to follow the choice above, since it takes back what either branch set: such a
            // label breaks only where the text itself has a line break.
            if (nType == SS_LEFTNOWORDWRAP)
                nFlags &= ~(DT_SINGLELINE | DT_WORDBREAK);
            // Without this flag DrawText takes an ampersand as the mark of an underlined letter
            // and does not show it.
            if ((dwStyle & SS_NOPREFIX) != 0)
                nFlags |= DT_NOPREFIX;
            DrawLabelText(dcMem, rc, strText, nFlags, bEnabled);
        }
    }
    if (pPM != nullptr)
        pPM->PaintSessionHook(this, 0);
    ::SelectClipRgn(hMemDC, nullptr);
    ::DeleteObject(hClip);
}

// ---- messages --------------------------------------------------------------------------------

bool CExtLabel::IsTextType() const
{
    const DWORD nType = GetStyle() & SS_TYPEMASK;
    // Leaves the left, centre, right, simple and no-wrap types. For the others WindowProc passes
    // the text messages to the system; icon labels are among these, although OnPaint does paint
    // them.
    return !((nType >= SS_ICON && nType <= SS_USERITEM) || (nType >= SS_OWNERDRAW && nType <= SS_ETCHEDFRAME));
}

LRESULT CExtLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle is kept in a local because handlers run by the base class may destroy the window;
    // WM_ENABLE checks it before redrawing.
    HWND hWnd = m_hWnd;
    switch (message) {
    case WM_ENABLE: {
        const LRESULT r = CStatic::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return r;
    }
    case WM_SETTEXT:
        if (!IsTextType())
            break;
        // The new text goes only into m_strText, as the base class is not called, and the system's
        // copy stays old. Bit 0x10 must therefore be set with it, or the next read would bring the
        // old text back. A null pointer counts as an empty text.
        m_strText = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        m_nFontFlags |= 0x10;
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
        return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (!IsTextType())
            break;
        // The text given at creation is known only to the system until this first read. The base
        // class answers the caller, then the text is copied for later reads.
        if ((m_nFontFlags & 0x10) == 0) {
            const LRESULT r = CStatic::WindowProc(message, wParam, lParam);
            // DefWindowProc goes straight to the system's procedure; sending the message to the
            // window would enter this case again. For "Name" the length is 4, the zeroed buffer
            // has 6 bytes and 5 are offered, terminator included.
            const int nLength = static_cast<int>(CStatic::DefWindowProc(WM_GETTEXTLENGTH, 0, 0));
            std::vector<char> buffer(static_cast<size_t>(nLength) + 2, '\0');
            CStatic::DefWindowProc(WM_GETTEXT, static_cast<WPARAM>(nLength + 1),
                                   reinterpret_cast<LPARAM>(buffer.data()));
            m_strText = buffer.data();
            m_nFontFlags |= 0x10;
            return r;
        }
        const int nLength = m_strText.GetLength();
        if (message == WM_GETTEXTLENGTH)
            return nLength;
        // A buffer of no bytes gets nothing, not even the terminator.
        if (wParam == 0 || lParam == 0)
            return nLength;
        char* pBuffer = reinterpret_cast<char*>(lParam);
        std::memset(pBuffer, 0, wParam);
        // One byte is kept for the terminator, which the memset has already written: a buffer of 4
        // receives "Hel" from "Hello". The memset clears all wParam bytes, so the caller must
        // state the buffer's true size.
        const size_t nCopy = std::min<size_t>(static_cast<size_t>(nLength), wParam - 1);
        std::memcpy(pBuffer, static_cast<LPCSTR>(m_strText), nCopy);
        return nLength;
    }
    case WM_UPDATEUISTATE:
        // Kept from the base class, so the system's static does not react to a change of keyboard
        // cues; DrawLabelText does not consult them.
        return 0;
    case WM_MOUSEMOVE:
        // Each move passes the label's screen rectangle to the shared tip. An open popup menu
        // suppresses the tip, and the move still reaches the base class.
        if (m_nTipStyle != 0 && !m_strToolTipText.IsEmpty() && !extctl::IsPopupMenuOpen()) {
            if (CWnd* pTip = GetTipWnd()) {
                RECT rc;
                GetWindowRect(&rc);
                ShowSharedTip(pTip, rc);
            }
        }
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        // Printing uses the same PaintLabel as the screen, aimed at the caller's device context,
        // and the child windows follow on top. Without a device context nothing is drawn, yet the
        // message still counts as handled.
        if (wParam != 0) {
            HDC hDC = reinterpret_cast<HDC>(wParam);
            CRect rc;
            GetClientRect(&rc);
            PaintLabel(*CDC::FromHandle(hDC), rc);
            PrintChildWindowsTo(hWnd, message, hDC, static_cast<DWORD>(lParam), false);
        }
        return 1;
    default:
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
