/*
 * Shows a grid of colours, with an optional default button above and custom button below, as a
 * menu level driven by mouse and keyboard. CalcWindowSize fixes the button rectangles, GetCellRect
 * places the cells around them, and hit testing and painting rely on both, so sizing has to come
 * first. Input moves m_nColorSelection, which NotifyColor turns into posted messages for previews
 * and for the final choice. ChooseSelection makes that final report and then ends the menu through
 * EndWithValue, which stores the result and passes on no command.
 */
#include "CExtPopupColorMenuWnd.h"

#include "CExtPopupMenuTipWnd.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtPopupColorMenuWnd, CExtPopupMenuWnd)

UINT CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged = 0;
UINT CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally = 0;
UINT CExtPopupColorMenuWnd::g_nMsgNotifyCustColor = 0;

static CExtRegisteredMessage s_msgPopupColorMenuWnd0 FW_REGISTRATION_ATTR(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, "CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged");
static CExtRegisteredMessage s_msgPopupColorMenuWnd1 FW_REGISTRATION_ATTR(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, "CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally");
static CExtRegisteredMessage s_msgPopupColorMenuWnd2 FW_REGISTRATION_ATTR(CExtPopupColorMenuWnd::g_nMsgNotifyCustColor, "CExtPopupColorMenuWnd::g_nMsgNotifyCustColor");

int CExtPopupColorMenuWnd::g_nColorMenuTipKind = 6;

namespace {

CExtPaintManager* ColorMenuPM() { return g_PaintManagerHolder.GetCurrentPaintManager(); }

// The height of the separator band between the grid and a button.
const int g_nSeparatorHeight = 6;

CString LoadTextDefault(UINT nID, LPCTSTR strDefault)
{
    CString s;
    if (g_ResourceManager->LoadStringDefault(s, nID) && !s.IsEmpty())
        return s;
    return strDefault;
}

} // namespace

CExtPopupColorMenuWnd::CExtPopupColorMenuWnd()
    : m_hWndNotifyColorTarget(nullptr), m_lParamCookie(0), m_pClrResult(nullptr), m_clrDefault(0)
    , m_clrInitial(static_cast<COLORREF>(-1)), m_nButtonFlags(0x03), m_rcDefaultButton{0, 0, 0, 0}
    , m_rcCustomButton{0, 0, 0, 0}, m_nColorSelection(-1), m_nInitialIndex(-1), m_nColumns(8)
    , m_sizeCell{16, 16}, m_sizeSpacing{2, 2}, m_nNotifyGuard(0)
{
    m_sBtnTextDefault = LoadTextDefault(30011, "Default Color");
    m_sBtnTextCustom = LoadTextDefault(30010, "Custom Color ...");
    // Without a paint manager the cells keep the 16 pixels from the initialiser list.
    if (CExtPaintManager* pPM = ColorMenuPM()) {
        m_sizeCell.cx = pPM->ScaleForDpi(16, 0);
        m_sizeCell.cy = pPM->ScaleForDpi(16, 1);
    }
    ResetColors();
}

CExtPopupColorMenuWnd::~CExtPopupColorMenuWnd() { RemoveAllColors(); }

CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY::COLORREF_TABLE_ENTRY(UINT nStrID, COLORREF clrValue,
                                                                  LPCTSTR strName)
    : m_nStrID(nStrID), m_clrValue(clrValue), m_strName(strName != nullptr ? strName : "")
{
}

CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY::~COLORREF_TABLE_ENTRY() = default;

// An ID of 0 means the entry has no string resource and its own text is used. The same happens
// when the resource is missing or empty, so a translated name goes before the one in the table.
CString CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY::GetName() const
{
    CString s;
    if (m_nStrID != 0 && g_ResourceManager->LoadStringDefault(s, m_nStrID) && !s.IsEmpty())
        return s;
    return m_strName;
}

// ---- the colour table ------------------------------------------------------------------------

SIZE CExtPopupColorMenuWnd::GetCellSize() const { return m_sizeCell; }
SIZE CExtPopupColorMenuWnd::GetCellSpacing() const { return m_sizeSpacing; }
int CExtPopupColorMenuWnd::GetColorCount() const { return static_cast<int>(m_arrColors.size()); }
int CExtPopupColorMenuWnd::GetColumnCount() const { return m_nColumns; }
// At least 1, because the grid calculations divide by the column count.
void CExtPopupColorMenuWnd::SetColumnCount(int nColumns) { m_nColumns = std::max(1, nColumns); }

// Rounds the rows up: 40 colours in 8 columns give (40 + 7) / 8 = 5 rows, 41 would give 6. A
// single row is only as wide as its colours, so 5 colours make a grid of 5 by 1, and an empty
// table makes 0 by 0.
SIZE CExtPopupColorMenuWnd::GetGridSize() const
{
    const int n = GetColorCount();
    const int c = std::max(1, GetColumnCount());
    const int nRows = (n + c - 1) / c;
    return SIZE{nRows <= 1 ? n : c, nRows};
}

CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY* CExtPopupColorMenuWnd::GetEntry(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetColorCount())
        return nullptr;
    return m_arrColors[static_cast<size_t>(nIndex)];
}

// An index outside the table yields 0, which is also black; a caller that must tell the two apart
// has to check the index first.
COLORREF CExtPopupColorMenuWnd::GetEntryColor(int nIndex) const
{
    const COLORREF_TABLE_ENTRY* p = GetEntry(nIndex);
    return p != nullptr ? p->m_clrValue : 0;
}

CString CExtPopupColorMenuWnd::GetEntryName(int nIndex) const
{
    const COLORREF_TABLE_ENTRY* p = GetEntry(nIndex);
    return p != nullptr ? p->GetName() : CString();
}

void CExtPopupColorMenuWnd::RemoveAllColors()
{
    for (COLORREF_TABLE_ENTRY* p : m_arrColors)
        delete p;
    m_arrColors.clear();
}

// Stores a copy that the table owns until RemoveAllColors deletes it, so the entry passed in may
// be temporary and the static tables stay as they are.
void CExtPopupColorMenuWnd::AddColor(const COLORREF_TABLE_ENTRY& entry)
{
    m_arrColors.push_back(new COLORREF_TABLE_ENTRY(entry));
}

// Also sets the columns back to 8, so a call to SetColumnCount has to come after this one to last.
void CExtPopupColorMenuWnd::ResetColors()
{
    m_nColumns = 8;
    RemoveAllColors();
    for (const COLORREF_TABLE_ENTRY& e : g_colors)
        AddColor(e);
}

// Returns the first match when a colour occurs twice. The value -1 that m_clrInitial starts with
// matches none of the standard colours.
int CExtPopupColorMenuWnd::FindColor(COLORREF clr) const
{
    for (int i = 0; i < GetColorCount(); ++i)
        if (m_arrColors[static_cast<size_t>(i)]->m_clrValue == clr)
            return i;
    return -1;
}

// Moves within the grid and wraps at its edges. Take 20 colours in 8 columns: d = 2 and f = 4, so
// g = 2 is the last row and holds 4 cells. A key without effect returns the index it was given,
// which the keyboard handler reads as not used.
int CExtPopupColorMenuWnd::NavigateGrid(int nIndex, UINT nVirtKey) const
{
    const int n = GetColorCount();
    const int c = std::max(1, GetColumnCount());
    if (n == 0)
        return -1;
    // Coming from no selection or from a button, an arrow key starts at the first colour.
    if (nIndex < 0 || nIndex >= n)
        return 0;
    const int r = nIndex / c, k = nIndex % c;
    const int d = n / c, f = n % c;
    const int g = d - (f == 0 ? 1 : 0);   // the last row
    const int h = g + 1;                  // rows
    const int l = h == 1 ? n : c;         // row width
    const int m = f == 0 ? l : f;         // width of the last row
    const int nRowWidth = r == g ? m : l;
    switch (nVirtKey) {
    case VK_LEFT:
        if (l == 1)
            return nIndex;
        // Stays within the row: in the grid of 20, Left on 16 goes to 16 + 4 - 1 = 19, and Right
        // on 19 goes back to 16.
        return k == 0 ? r * c + nRowWidth - 1 : nIndex - 1;
    case VK_RIGHT:
        if (l == 1)
            return nIndex;
        return k + 1 >= nRowWidth ? r * c : nIndex + 1;
    case VK_UP:
        if (h == 1)
            return nIndex;
        if (r > 0)
            return nIndex - c;
        // Up from the top row goes to the bottom of the same column. Column 1 exists in the short
        // last row, so 1 goes to 17; column 5 does not, so 5 goes to 13, one row higher.
        if (f == 0 || k < f)
            return g * c + k;
        return (g - 1) * c + k;
    case VK_DOWN:
        if (h == 1)
            return nIndex;
        // Down from 9 reaches 17. Below 13 would be 21, which does not exist in the grid of 20, so
        // the move wraps to the top of the column, 5.
        if (r + 1 <= g && (r + 1 < g || f == 0 || k < f))
            return nIndex + c;
        return k;
    default:
        return nIndex;
    }
}

// ---- layout ----------------------------------------------------------------------------------

int CExtPopupColorMenuWnd::GetButtonHeight(HDC hDC, const CString& sText, int& nWidth) const
{
    // The access key marker is not shown as a character, so it must not count towards the width.
    CString s = sText;
    s.Remove('&');
    CExtPaintManager* pPM = ColorMenuPM();
    HGDIOBJ hOld = nullptr;
    if (pPM != nullptr && pPM->m_hFontMenu != nullptr)
        hOld = ::SelectObject(hDC, pPM->m_hFontMenu);
    RECT rc = {0, 0, 0, 0};
    ExtRichDrawText(0, 0, hDC, s, -1, &rc, DT_CALCRECT | DT_SINGLELINE);
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    nWidth = rc.right - rc.left;
    const int nMin = pPM != nullptr ? pPM->ScaleForDpi(22, 1) : 22;
    return std::max(nMin, static_cast<int>(rc.bottom - rc.top));
}

SIZE CExtPopupColorMenuWnd::CalcWindowSize()
{
    RECT b;
    AdjustClientForBorders(b);
    const int s = GetShadowSize();
    const SIZE cell = GetCellSize(), sp = GetCellSpacing(), grid = GetGridSize();
    // A cell takes its size plus the spacing on both sides: 16 + 2 * 2 = 20 pixels. A grid of 8 by
    // 5 needs 160 by 100, and the borders and the painted shadow come on top.
    int cx = (cell.cx + 2 * sp.cx) * grid.cx + b.left + b.right + s;
    int cy = (cell.cy + 2 * sp.cy) * grid.cy + b.top + b.bottom + s;
    ::SetRectEmpty(&m_rcDefaultButton);
    ::SetRectEmpty(&m_rcCustomButton);
    HDC hDC = ::GetDC(nullptr);
    int nDefHeight = 0, wDef = 0, wCust = 0, nCustHeight = 0;
    if (IsDefaultButtonShown()) {
        nDefHeight = GetButtonHeight(hDC, m_sBtnTextDefault, wDef);
        CExtPaintManager* pPM = ColorMenuPM();
        wDef += pPM != nullptr ? pPM->ScaleForDpi(6, 0) : 6;
        // A button of 22 pixels adds 34 to the height: the separator band of 6, a margin of 3
        // above and below the button, and the button itself.
        cy += g_nSeparatorHeight + 6 + nDefHeight;
        cx = std::max(cx, wDef);
    }
    if (IsCustomButtonShown()) {
        nCustHeight = GetButtonHeight(hDC, m_sBtnTextCustom, wCust);
        wCust += 6;
        cy += g_nSeparatorHeight + 7 + nCustHeight;
        cx = std::max(cx, wCust);
    }
    ::ReleaseDC(nullptr, hDC);
    // Set only now that cx is final: a long text on either button can widen the window, and both
    // buttons span the full width.
    if (IsDefaultButtonShown())
        ::SetRect(&m_rcDefaultButton, b.left + 3, b.top + 3, cx - b.right - s - 3, b.top + 3 + nDefHeight);
    if (IsCustomButtonShown()) {
        ::SetRect(&m_rcCustomButton, b.left + 3, b.top + 3, cx - b.right - s - 3, b.top + 3 + nCustHeight);
        // Moves the custom button below the grid: for 5 rows of 20 by 100 plus the top border and
        // the spacing, and by another 34 when a default button of 22 pixels stands above.
        int dy = (cell.cy + 2 * sp.cy) * grid.cy + b.top + sp.cy;
        if (IsDefaultButtonShown())
            dy += g_nSeparatorHeight + nDefHeight + 6;
        ::OffsetRect(&m_rcCustomButton, 0, dy);
    }
    // The left area is added after the rectangles were set, so they have to move right by the same
    // amount. The empty rectangle of a hidden button stays at zero.
    cx += m_nLeftAreaWidth;
    // The buttons in client coordinates.
    for (RECT* p : {&m_rcDefaultButton, &m_rcCustomButton})
        if (!::IsRectEmpty(p))
            ::OffsetRect(p, m_nLeftAreaWidth, 0);
    return SIZE{cx, cy};
}

// Repeats the arithmetic of CalcWindowSize, so a change in one needs the same change in the other.
// Index 9 in 8 columns is column 1, row 1, and starts 20 + 2 = 22 pixels inside the left and top
// borders, before the offsets for the default button, the content and the left area. An invalid
// index gives an empty rectangle.
RECT CExtPopupColorMenuWnd::GetCellRect(int nIndex) const
{
    RECT rc = {0, 0, 0, 0};
    if (nIndex < 0 || nIndex >= GetColorCount())
        return rc;
    RECT b;
    AdjustClientForBorders(b);
    const SIZE cell = GetCellSize(), sp = GetCellSpacing();
    const int cols = std::max(1, static_cast<int>(GetGridSize().cx));
    const int col = nIndex % cols, row = nIndex / cols;
    rc.left = b.left + (cell.cx + 2 * sp.cx) * col + sp.cx;
    rc.top = b.top + (cell.cy + 2 * sp.cy) * row + sp.cy;
    rc.right = rc.left + cell.cx;
    rc.bottom = rc.top + cell.cy;
    if (IsDefaultButtonShown())
        ::OffsetRect(&rc, 0, g_nSeparatorHeight + (m_rcDefaultButton.bottom - m_rcDefaultButton.top) + 6);
    ::OffsetRect(&rc, m_rcContent.left + m_nLeftAreaWidth, m_rcContent.top);
    return rc;
}

// The gaps between the cells, 4 pixels wide with a spacing of 2, belong to no cell and give -1.
int CExtPopupColorMenuWnd::HitTestCell(POINT ptClient) const
{
    for (int i = 0; i < GetColorCount(); ++i) {
        const RECT rc = GetCellRect(i);
        if (::PtInRect(&rc, ptClient))
            return i;
    }
    if (IsDefaultButtonShown() && ::PtInRect(&m_rcDefaultButton, ptClient))
        return IDX_DEFAULT_BUTTON;
    if (IsCustomButtonShown() && ::PtInRect(&m_rcCustomButton, ptClient))
        return IDX_CUSTOM_BUTTON;
    return -1;
}

// Tells inherited menu code that no menu item lies at any point, because cells and buttons are not
// items; HitTestCell does the real test. The flags are cleared so that a caller does not read old
// values.
int CExtPopupColorMenuWnd::HitTestItem(const POINT* pPtClient, bool* pbOnPart1, bool* pbOnArrow) const
{
    (void)pPtClient;
    if (pbOnPart1 != nullptr)
        *pbOnPart1 = false;
    if (pbOnArrow != nullptr)
        *pbOnArrow = false;
    return -1;
}

bool CExtPopupColorMenuWnd::CanTakeInputFocus() const { return !IsHelpMode() && !IsCustomizeMode(); }

int CExtPopupColorMenuWnd::GetItemTipKind() const { return g_nColorMenuTipKind; }

// The selection is set before the inherited call, so it is in place when the window first paints.
// A colour that is not in the table leaves both fields at -1 and no cell marked.
bool CExtPopupColorMenuWnd::TrackLevel(UINT nTrackFlags, int x, int y, const RECT* pRectExclude, LPVOID pCookie,
                                       LPVOID pPaintCallback, bool bCookieIsObject)
{
    // The current colour's cell starts selected (the content's origin is the client's).
    m_nInitialIndex = FindColor(m_clrInitial);
    m_nColorSelection = m_nInitialIndex;
    if (!CExtPopupMenuWnd::TrackLevel(nTrackFlags, x, y, pRectExclude, pCookie, pPaintCallback, bCookieIsObject))
        return false;
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return true;
}

// ---- painting --------------------------------------------------------------------------------

void CExtPopupColorMenuWnd::PaintMenu(CDC& dc)
{
    RECT rcArea;
    CExtPaintManager* pPM = PaintMenuFaceAndBorder(dc, rcArea);
    if (pPM == nullptr)
        return;
    HDC hDC = dc.GetSafeHdc();
    CObject* pSrc = static_cast<CObject*>(static_cast<CWnd*>(this));
    // Undone before the joined area and the shadow are painted, so the clip set below applies to
    // the buttons and cells only.
    const int nSaved = ::SaveDC(hDC);
    HGDIOBJ hOldFont = pPM->m_hFontMenu != nullptr ? ::SelectObject(hDC, pPM->m_hFontMenu) : nullptr;
    RECT b;
    AdjustClientForBorders(b);
    RECT rcClip = rcArea;
    rcClip.top += b.top;
    rcClip.bottom -= b.bottom;
    ::IntersectClipRect(hDC, rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
    // One button with its separator line (below the default button, above the custom one).
    auto paintButton = [&](const RECT& rcButton, const CString& sText, int nIndex, bool bSeparatorBelow) {
        const bool bHot = m_nColorSelection == nIndex;
        PAINTPUSHBUTTONDATA data(pSrc, rcButton, sText, nullptr, true, true, bHot, bHot, false, true, false, false,
                                 false, false, false, 9, pPM->m_hFontMenu);
        pPM->PaintPushButton(dc, data);
        RECT rcSep = rcButton;
        if (bSeparatorBelow) {
            // The line runs through the middle of the band: for a button ending at 28 the band
            // covers 31 to 37 and the line is one pixel high at 34.
            rcSep.top = rcButton.bottom + 3;
            rcSep.bottom = rcSep.top + g_nSeparatorHeight;
        } else {
            rcSep.bottom = rcButton.top - 3;
            rcSep.top = rcSep.bottom - g_nSeparatorHeight;
        }
        RECT rcLine = {rcSep.left, rcSep.top + g_nSeparatorHeight / 2, rcSep.right, rcSep.top + g_nSeparatorHeight / 2 + 1};
        HBRUSH hBrush = ::CreateSolidBrush(pPM->LookupColor(COLOR_3DSHADOW, pSrc));
        ::FillRect(hDC, &rcLine, hBrush);
        ::DeleteObject(hBrush);
    };
    if (IsDefaultButtonShown())
        paintButton(m_rcDefaultButton, m_sBtnTextDefault, IDX_DEFAULT_BUTTON, true);
    if (IsCustomButtonShown())
        paintButton(m_rcCustomButton, m_sBtnTextCustom, IDX_CUSTOM_BUTTON, false);
    const SIZE sp = GetCellSpacing();
    const COLORREF clrFrame = pPM->LookupColor(COLOR_3DDKSHADOW, pSrc);
    for (int i = 0; i < GetColorCount(); ++i) {
        const RECT rcCell = GetCellRect(i);
        if (!::RectVisible(hDC, &rcCell) && !::RectVisible(hDC, &rcArea))
            continue;
        // The colour the menu opened with stays marked along with the current selection, so it can
        // still be found while the mouse is on another cell.
        const bool bHot = i == m_nColorSelection || i == m_nInitialIndex;
        // The face takes in the spacing, 20 by 20 for a cell of 16, so neighbouring faces touch.
        // The colour patch shrinks by it instead, to 12 by 12, and uses the whole cell if nothing
        // would be left.
        RECT rcButton = rcCell;
        ::InflateRect(&rcButton, sp.cx, sp.cy);
        PAINTPUSHBUTTONDATA data(pSrc, rcButton, "", nullptr, true, true, bHot, false, false, true, false);
        pPM->PaintPushButton(dc, data);
        RECT rcColor = rcCell;
        ::InflateRect(&rcColor, -sp.cx, -sp.cy);
        if (::IsRectEmpty(&rcColor))
            rcColor = rcCell;
        // The top byte is cleared because GDI reads a nonzero one as something other than a plain
        // RGB value.
        HBRUSH hBrush = ::CreateSolidBrush(GetEntryColor(i) & 0x00FFFFFF);
        ::FillRect(hDC, &rcColor, hBrush);
        ::DeleteObject(hBrush);
        HBRUSH hFrame = ::CreateSolidBrush(clrFrame);
        ::FrameRect(hDC, &rcColor, hFrame);
        ::DeleteObject(hFrame);
    }
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    ::RestoreDC(hDC, nSaved);
    // Joined with the button that opened it: the button's part of the window, which opens
    // the menu's border where it meets it.
    RECT rcOwner = m_rcExclude;
    // m_rcExclude is kept in screen coordinates, so it has to be mapped to the client before use.
    // Without a join the shadow gets an empty rectangle in its place.
    const bool bJoined = m_bCombineWithExclude && m_nCombineSide != 0;
    if (bJoined) {
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcOwner), 2);
        ::SelectClipRgn(hDC, nullptr);
        PaintCombinedArea(dc, rcOwner, rcArea);
    }
    // The painted shadow of systems without layered windows.
    const int S = GetShadowSize();
    // Left out while the animation runs and when bit 0x1000 of the track flags is set. A joined
    // opener is cut out so the shadow does not fall on it.
    if (S > 0 && IsAnimationFinished() && (m_dwTrackFlags & 0x1000) == 0) {
        RECT rcEmpty = {0, 0, 0, 0};
        const int nSavedShadow = ::SaveDC(hDC);
        if (bJoined)
            ::ExcludeClipRect(hDC, rcOwner.left, rcOwner.top, rcOwner.right, rcOwner.bottom);
        m_ShadowMain.Paint(pPM, dc, rcArea, bJoined ? rcOwner : rcEmpty, rcEmpty, S, 75, 100, true, true);
        ::RestoreDC(hDC, nSavedShadow);
    }
}

// ---- notifications and the choice ----------------------------------------------------------

HWND CExtPopupColorMenuWnd::GetNotifyTarget() const
{
    // An explicit target is used while its window exists; after that the messages go to the
    // command receiver, and with neither there is none to notify.
    if (m_hWndNotifyColorTarget != nullptr && ::IsWindow(m_hWndNotifyColorTarget))
        return m_hWndNotifyColorTarget;
    HWND h = const_cast<CExtPopupColorMenuWnd*>(this)->GetCmdReceiverHWND();
    return h != nullptr && ::IsWindow(h) ? h : nullptr;
}

// Messages are posted, so the receiver runs later and cannot close the menu in the middle of this
// call. Colour messages carry the colour in wParam, and lParam holds m_lParamCookie. The guard bit
// ends a nested call at once.
void CExtPopupColorMenuWnd::NotifyColor(bool bFinal)
{
    if ((m_nNotifyGuard & 0x01) != 0)
        return;
    m_nNotifyGuard |= 0x01;
    HWND hTarget = GetNotifyTarget();
    if (m_nColorSelection == IDX_CUSTOM_BUTTON) {
        // The result is written before the message is posted, so the receiver finds it in place.
        // The custom message itself carries no colour.
        if (bFinal && m_pClrResult != nullptr)
            *m_pClrResult = static_cast<COLORREF>(RESULT_CUSTOM);
        if (hTarget != nullptr)
            ::PostMessageA(hTarget, g_nMsgNotifyCustColor, 0, m_lParamCookie);
    } else {
        // Without a selection the initial colour is reported, so a preview returns to it when the
        // mouse leaves the cells.
        COLORREF clr = m_clrInitial;
        if (m_nColorSelection == IDX_DEFAULT_BUTTON)
            clr = m_clrDefault;
        else if (m_nColorSelection >= 0)
            clr = GetEntryColor(m_nColorSelection);
        if (bFinal && m_pClrResult != nullptr)
            *m_pClrResult = clr;
        if (hTarget != nullptr)
            ::PostMessageA(hTarget, bFinal ? g_nMsgNotifyColorChangedFinally : g_nMsgNotifyColorChanged,
                           static_cast<WPARAM>(clr), m_lParamCookie);
    }
    m_nNotifyGuard &= ~0x01;
}

// The choice is reported through the colour messages and the caller's variables only: the
// menu itself ends without a command, so no colour value ever reaches a receiver as WM_COMMAND.
void CExtPopupColorMenuWnd::EndWithValue(UINT nValue)
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    // The pointer is cleared after the write, so that ending the menu with command 0 finds no
    // result to overwrite.
    if (UINT* pResult = site.GetResultPointer()) {
        *pResult = nValue;
        site.SetResultPointer(nullptr);
    }
    MarkUserDismissed();
    EndMenuWithCommand(0, nullptr);
}

bool CExtPopupColorMenuWnd::ChooseSelection(bool bByKeyboard)
{
    (void)bByKeyboard;
    // Copied before the notification and the sound, so the value returned below belongs to this
    // choice even if the selection changes meanwhile.
    const int nSel = m_nColorSelection;
    if ((nSel < 0 && nSel != IDX_DEFAULT_BUTTON && nSel != IDX_CUSTOM_BUTTON) || nSel >= GetColorCount()
        || IsCustomizeMode())
        return false;
    HWND hWnd = m_hWnd;
    NotifyColor(true);
    CExtSoundPlayer::Get()->PlayUiSound(3);
    // The choice has been reported by now, so the answer is true even if there is no window left
    // to close.
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return true;
    // For the default button the menu's result is RESULT_DEFAULT, while NotifyColor has stored the
    // real colour, m_clrDefault, through m_pClrResult.
    const UINT nValue = nSel == IDX_CUSTOM_BUTTON ? RESULT_CUSTOM
        : nSel == IDX_DEFAULT_BUTTON ? RESULT_DEFAULT : static_cast<UINT>(GetEntryColor(nSel));
    EndWithValue(nValue);
    return true;
}

// ---- input -----------------------------------------------------------------------------------

bool CExtPopupColorMenuWnd::OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return false;
    if (IsInputBlocked())
        return true;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent, nVirtKey, nRepCnt, nFlags, pbPassOn))
        return true;
    // The modifiers as the thread's input has seen them (keys may be typed ahead).
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (nVirtKey == VK_TAB) {
        // Tab with Ctrl or Alt is not used here. Alone it acts as Right and with Shift as Left, so
        // it wraps within the row as those keys do.
        if (bCtrl || bAlt)
            return false;
        nVirtKey = bShift ? VK_LEFT : VK_RIGHT;
    }
    switch (nVirtKey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        // The result is a cell index, or -1 for an empty table, so the arrow keys do not reach the
        // two buttons. An unchanged index, as for Up in a single row, reports the key as not used.
        const int nNew = NavigateGrid(m_nColorSelection, nVirtKey);
        if (nNew == m_nColorSelection)
            return false;
        m_nColorSelection = nNew;
        HideTips(true);
        NotifyColor(false);
        if (::IsWindow(hWnd))
            ::InvalidateRect(hWnd, nullptr, FALSE);
        return true;
    }
    case VK_RETURN:
        ChooseSelection(true);
        return true;
    case VK_ESCAPE:
        // In a sub-menu Escape goes back one level; when that is not possible, the menu ends.
        if (ReturnToParentLevel())
            return true;
        MarkUserDismissed();
        EndMenuWithCommand(0, nullptr);
        return true;
    case VK_MENU:
        MarkUserDismissed();
        EndMenuWithCommand(0, nullptr);
        return true;
    default:
        return false;
    }
}

bool CExtPopupColorMenuWnd::OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn)
{
    POINT ptScreen = {0, 0};
    // A negative answer means the common handling has not settled the click; 0 or more is the
    // final result.
    const int nOpening = TranslateMouseClickOpening(message, x, y, pbPassOn, ptScreen);
    if (nOpening >= 0)
        return nOpening != 0;
    // The choice falls on the release of the left button, so the mouse can be dragged to another
    // colour before letting go.
    const bool bUp = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
    if (!bUp)
        return false;
    POINT pt = {x, y};
    const int nHit = IsPointOverWindow(x, y) ? HitTestCell(pt) : -1;
    if (nHit == -1) {
        // Over the parent level the release belongs to it; elsewhere it ends nothing (the
        // release of the press that opened the menu, or a release beside the cells).
        if (m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr) {
            POINT ptParent = ptScreen;
            ::ScreenToClient(m_pParentMenu->GetSafeHwnd(), &ptParent);
            if (m_pParentMenu->IsPointOverWindow(ptParent.x, ptParent.y)) {
                bool bPassOn = false;
                return m_pParentMenu->OnTranslateMouseClickEvent(message, ptParent.x, ptParent.y, &bPassOn);
            }
        }
        GetRoot()->TakeButtonDownAtOpen();
        return true;
    }
    // The point of release decides, not a selection made earlier with the keyboard.
    m_nColorSelection = nHit;
    ChooseSelection(false);
    return true;
}

bool CExtPopupColorMenuWnd::OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return false;
    if (IsInputBlocked())
        return true;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, message, x, y, pbPassOn))
        return true;
    POINT ptScreen = {x, y};
    ::ClientToScreen(hWnd, &ptScreen);
    // A child window under the mouse gets the move itself.
    HWND hUnder = ::WindowFromPoint(ptScreen);
    if (hUnder != nullptr && hUnder != hWnd && ::IsChild(hWnd, hUnder))
        return false;
    if (IsPointOverWindow(x, y)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        POINT pt = {x, y};
        const int nHit = HitTestCell(pt);
        // Moves within one cell stop here; otherwise each of them would post a message and repaint
        // the window.
        if (nHit != m_nColorSelection) {
            m_nColorSelection = nHit;
            // NotifyColor posts the custom message even for a preview, so merely passing over that
            // button must not call it.
            if (nHit != IDX_CUSTOM_BUTTON)
                NotifyColor(false);
            if (!::IsWindow(hWnd))
                return true;
            ::InvalidateRect(hWnd, nullptr, FALSE);
            // The colour's name as a tip at its cell.
            CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
            if (nHit >= 0 && g_bMenuShowTips && site.GetAnimatingMenu() == nullptr
                && (site.GetInputMenu() == this || (m_dwTrackFlags & 0x80000) != 0)) {
                // The tip is placed in screen coordinates, while GetCellRect answers in client
                // coordinates.
                RECT rcCell = GetCellRect(nHit);
                ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcCell), 2);
                CExtPopupMenuTipWnd& tip = GetTipWnd();
                tip.SetText(GetEntryName(nHit));
                tip.SetTipKind(GetItemTipKind());
                tip.Show(this, rcCell, false);
            }
        }
        if (nHit < 0)
            HideTips(true);
        return true;
    }
    if (m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr) {
        POINT ptParent = ptScreen;
        ::ScreenToClient(m_pParentMenu->GetSafeHwnd(), &ptParent);
        bool bPassOn = false;
        // When the parent takes the move and its current item no longer leads to this menu, this
        // level closes. IsWindow is asked first, because the parent's handling may already have
        // destroyed the window.
        if (m_pParentMenu->OnTranslateMouseMoveEvent(message, ptParent.x, ptParent.y, &bPassOn)) {
            if (::IsWindow(hWnd) && m_pParentMenu->GetCurrentItem() >= 0
                && m_pParentMenu->ItemGetPopup(m_pParentMenu->GetCurrentItem()) != this)
                CloseMenu(false);
            return true;
        }
    }
    return false;
}

// The receiver is told about the wheel, but the event counts as used whatever it answers, so it
// does not go on to another window.
bool CExtPopupColorMenuWnd::OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn)
{
    SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, message, reinterpret_cast<LPARAM>(pMHS), 0,
                       pbPassOn);
    return true;
}

LRESULT CExtPopupColorMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_QUERYNEWPALETTE:
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        break;
    case WM_PALETTECHANGED: {
        const LRESULT r = CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
        // A change made by this window itself is ignored, as repainting for it could set off the
        // next change.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd && m_hWnd != nullptr)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return r;
    }
    default:
        break;
    }
    return CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
}

// The bytes of a COLORREF run blue, green, red from high to low: Brown, 0x002AA5, is red 0xA5,
// green 0x2A and blue 0. The entries fill the grid in this order, 8 to a row, so moving one moves
// its cell. The names serve when the string resource is not found.
CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY CExtPopupColorMenuWnd::g_colors[40] FW_REGISTRATION_ATTR = {
    {30302, 0x000000, "Black"},
    {30303, 0x002AA5, "Brown"},
    {30304, 0x404000, "Dark Olive Green"},
    {30305, 0x005500, "Dark Green"},
    {30306, 0x5E0000, "Dark Teal"},
    {30307, 0x8B0000, "Dark blue"},
    {30308, 0x82004B, "Indigo"},
    {30309, 0x282828, "Dark grey"},
    {30310, 0x00008B, "Dark red"},
    {30311, 0x2068FF, "Orange"},
    {30312, 0x008B8B, "Dark yellow"},
    {30313, 0x009300, "Green"},
    {30314, 0x8E8E38, "Teal"},
    {30315, 0xFF0000, "Blue"},
    {30316, 0xC07B7B, "Blue-grey"},
    {30325, 0x666666, "Grey - 50"},
    {30318, 0x0000FF, "Red"},
    {30319, 0x5BADFF, "Light orange"},
    {30320, 0x32CD32, "Lime"},
    {30321, 0x71B33C, "Sea green"},
    {30322, 0xD4FF7F, "Aqua"},
    {30323, 0xC09E7D, "Light blue"},
    {30324, 0x800080, "Violet"},
    {30317, 0x7F7F7F, "Grey - 40"},
    {30326, 0xCBC0FF, "Pink"},
    {30327, 0x00D7FF, "Gold"},
    {30328, 0x00FFFF, "Yellow"},
    {30329, 0x00FF00, "Bright green"},
    {30330, 0xD0E040, "Turquoise"},
    {30331, 0xFFFFC0, "Skyblue"},
    {30332, 0x480048, "Plum"},
    {30333, 0xC0C0C0, "Light grey"},
    {30334, 0xE1E4FF, "Rose"},
    {30335, 0x8CB4D2, "Tan"},
    {30336, 0xE0FFFF, "Light yellow"},
    {30337, 0x98FB98, "Pale green "},
    {30338, 0xEEEEAF, "Pale turquoise"},
    {30339, 0x8B8368, "Pale blue"},
    {30340, 0xFAE6E6, "Lavender"},
    {30341, 0xFFFFFF, "White"},
};

// A shorter set for two rows of 8. Its entries also stand in g_colors with the same IDs and
// values, so a change to a colour belongs in both. ResetColors does not load it.
CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY CExtPopupColorMenuWnd::g_colorsSmall[16] FW_REGISTRATION_ATTR = {
    {30302, 0x000000, "Black"},
    {30325, 0x666666, "Grey - 50"},
    {30310, 0x00008B, "Dark red"},
    {30312, 0x008B8B, "Dark yellow"},
    {30313, 0x009300, "Green"},
    {30308, 0x82004B, "Indigo"},
    {30307, 0x8B0000, "Dark blue"},
    {30306, 0x5E0000, "Dark Teal"},
    {30341, 0xFFFFFF, "White"},
    {30333, 0xC0C0C0, "Light grey"},
    {30318, 0x0000FF, "Red"},
    {30328, 0x00FFFF, "Yellow"},
    {30329, 0x00FF00, "Bright green"},
    {30331, 0xFFFFC0, "Skyblue"},
    {30315, 0xFF0000, "Blue"},
    {30334, 0xE1E4FF, "Rose"},
};
