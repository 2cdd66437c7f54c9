/*
 * Drops a list of strings from a tool-bar button and leaves the meaning of the selected entries to
 * the customize site. OnTrackPopup has CreatePopupListBoxMenu build the pop-up, which gets static
 * callbacks with this button as their cookie, and then tracks it. The callbacks forward filling,
 * measuring, drawing, notifications and the caption to the button's methods. These ask the site
 * first; the button's own handling, where it has one, runs when there is no site or the site
 * declines. Size and content both come from m_arrLbItems and m_dwListBoxStyles, so these must be
 * set before the pop-up opens and stay unchanged while it is being created.
 */
#include "CExtBarUndoRedoButton.h"
#include "CExtToolControlBar.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtCustomizeSite.h"
#include "CExtPopupMenuWnd.h"
#include "ExtPopupMenuCustomize.h"
#include "CExtPopupUndoRedoMenuWnd.h"
#include "ExtCmdItem.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <framework/frame.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtBarUndoRedoButton, CExtBarButton)

namespace {

bool UndoRedoButtonLiveWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindow(pWnd->GetSafeHwnd());
}

// A text's single-line extent in the paint manager's default font.
CSize MeasureLine(HDC hDC, LPCSTR strText)
{
    // With no font from the paint manager, the text is measured in whatever font the DC already
    // holds.
    HFONT hFont = g_PaintManagerHolder->GetTextFont(0);
    HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    // DT_CALCRECT draws nothing and grows this empty rectangle to the text, so its width and
    // height are the result. The rich text function is optional and DrawTextA takes the same flags
    // in its place.
    RECT rc = {0, 0, 0, 0};
    if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry())
        pfnDrawText(0, 0, hDC, strText, -1, &rc, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_CALCRECT, 0);
    else
        ::DrawTextA(hDC, strText, -1, &rc, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_CALCRECT);
    // The font goes back because the DC belongs to the caller, who may measure again or delete it.
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

bool HasStrings(CWnd& wndListBox)
{
    // An owner-drawn list without LBS_HASSTRINGS stores item data instead of text, and LB_GETTEXT
    // would then copy that data. The text paths therefore test this style first.
    return (wndListBox.GetStyle() & LBS_HASSTRINGS) != 0;
}

CString ListItemText(CWnd& wndListBox, int nItem)
{
    CString s;
    // LB_GETTEXTLEN returns LB_ERR (-1) for a bad index and 0 for an empty entry; both give an
    // empty string. The length leaves out the terminator, so an entry of 5 characters needs a
    // buffer of 6.
    const LRESULT nLen = wndListBox.SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nItem), 0);
    if (nLen <= 0)
        return s;
    std::vector<char> buf(static_cast<size_t>(nLen) + 1, '\0');
    wndListBox.SendMessage(LB_GETTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(buf.data()));
    s = buf.data();
    return s;
}

} // namespace

// The default list style includes LBS_HASSTRINGS and the owner-draw bit 0x20, so entries are
// measured as text and get item margins. A drop-down width of -1 asks for a width computed from
// the entries; a positive one is used as it is.
CExtBarUndoRedoButton::CExtBarUndoRedoButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle)
    : CExtBarButton(pBar, nCmdID, nStyle)
    , m_lParamCookie(0)
    , m_dwListBoxStyles(0x50200168)
    , m_nDropDownWidth(-1)
    , m_nDropDownHeightMax(250)
{
}

CExtBarUndoRedoButton::~CExtBarUndoRedoButton() = default;

LPARAM CExtBarUndoRedoButton::GetLParamCookie()
{
    // The customize node's value wins over the member whenever there is a node.
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    return pNode != nullptr ? pNode->GetLParam() : m_lParamCookie;
}

void CExtBarUndoRedoButton::SetLParamCookie(LPARAM lParamCookie)
{
    // Stored in both places, so the value is still there when GetLParamCookie finds no node.
    m_lParamCookie = lParamCookie;
    if (CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false))
        pNode->SetLParam(lParamCookie);
}

// ---- the pop-up's callbacks ---------------------------------------------------------------------

bool CExtBarUndoRedoButton::stat_CbFormatCaption(CString& sText, CExtPopupUndoRedoMenuWnd* pPopup, LPVOID pCookie)
{
    // The cookie is the button pointer that CreatePopupListBoxMenu stored as an untyped pointer,
    // so it must be cast back to exactly this class. The pop-up does not own it.
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    return pButton != nullptr && pButton->OnPopupListBoxCallback(sText, pPopup);
}

bool CExtBarUndoRedoButton::stat_CbListBoxNotify(CWnd& wndListBox, LPVOID pCookie, int nCode)
{
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    if (pButton == nullptr)
        return false;
    // Codes 0 to 3 each have their own method, which passes the same number on to the site. Other
    // codes count as not handled.
    switch (nCode) {
    case 0: return pButton->OnPopupListBoxNotify0(wndListBox);
    case 1: return pButton->OnPopupListBoxNotify1(wndListBox);
    case 2: return pButton->OnPopupListBoxNotify2(wndListBox);
    case 3: return pButton->OnPopupListBoxNotify3(wndListBox);
    default: return false;
    }
}

bool CExtBarUndoRedoButton::stat_CbInitListBoxContent(CWnd& wndListBox, LPVOID pCookie)
{
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    return pButton != nullptr && pButton->OnPopupListBoxInitContent(wndListBox);
}

bool CExtBarUndoRedoButton::stat_CbListBoxItemDraw(CWnd& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS)
{
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    return pButton != nullptr && pButton->OnPopupListBoxItemDraw(wndListBox, pDIS);
}

bool CExtBarUndoRedoButton::stat_CbListBoxItemMeasure(CWnd& wndListBox, LPVOID pCookie, LPMEASUREITEMSTRUCT pMIS)
{
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    return pButton != nullptr && pButton->OnPopupListBoxItemMeasure(wndListBox, pMIS);
}

// ---- list content ---------------------------------------------------------------------------------

CExtPopupUndoRedoMenuWnd* CExtBarUndoRedoButton::CreatePopupListBoxMenu()
{
    CExtToolControlBar* pBar = GetBar();
    // The pop-up is looked up through the bar's window handle, so a bar without a live window
    // gives no list.
    if (!UndoRedoButtonLiveWindow(pBar))
        return nullptr;
    // The pop-up class lives in the pop-up library; without it the button has no list.
    CRuntimeClass* pClass = CRuntimeClass::FromName("CExtPopupUndoRedoMenuWnd");
    if (pClass == nullptr)
        return nullptr;
    CExtPopupMenuWnd* pMenu = FindCmdTargetUpChain(pBar->GetSafeHwnd(), pClass, this);
    // A lookup result of another class is deleted here, since the cast below would be invalid for
    // it. Deleting null does nothing, so one branch serves both cases.
    if (pMenu == nullptr || !pMenu->IsKindOf(pClass)) {
        delete pMenu;
        return nullptr;
    }
    auto* pPopup = static_cast<CExtPopupUndoRedoMenuWnd*>(pMenu);
    // The callbacks and cookies are set before CreatePopupMenu, so they are in place for anything
    // the pop-up asks while it is created. The draw and measure callbacks share one cookie.
    pPopup->m_lParamCookie = GetLParamCookie();
    pPopup->m_pCbFormatCaption = &stat_CbFormatCaption;
    pPopup->m_pCookieFormatCaption = this;
    pPopup->m_pCbListBoxNotify = &stat_CbListBoxNotify;
    pPopup->m_pCookieListBoxNotify = this;
    pPopup->m_pCbInitListBoxContent = &stat_CbInitListBoxContent;
    pPopup->m_pCookieInitListBoxContent = this;
    pPopup->m_pCbListBoxItemDraw = &stat_CbListBoxItemDraw;
    pPopup->m_pCbListBoxItemMeasure = &stat_CbListBoxItemMeasure;
    pPopup->m_pCookieListBoxItem = this;
    DWORD dwStyles = m_dwListBoxStyles;
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if (pSite != nullptr) {
        // The site edits a copy, so whatever it wrote is dropped when it declines.
        DWORD dwSite = dwStyles;
        if (pSite->OnPopupListBoxGetStyles(this, GetCmdNode(false), dwSite))
            dwStyles = dwSite;
    }
    pPopup->m_dwListBoxStyles = dwStyles;
    pPopup->m_sizeChildControl = OnPopupListBoxCalcSize();
    CWnd* pTarget = GetCmdTargetWnd();
    // The caller gets either a created pop-up or null; one that could not be created is deleted
    // here.
    if (pTarget == nullptr || !pPopup->CreatePopupMenu(pTarget->GetSafeHwnd())) {
        delete pPopup;
        return nullptr;
    }
    return pPopup;
}

bool CExtBarUndoRedoButton::OnPopupListBoxInitContent(CWnd& wndListBox)
{
    // A site that returns true has filled the list itself, and the button's own strings are then
    // not added.
    if (CExtCustomizeSite* pSite = GetCustomizeSite())
        if (pSite->OnPopupListBoxInitContent(this, GetCmdNode(false), wndListBox))
            return true;
    // Without string storage there is nothing to add, yet the request counts as handled.
    if (!HasStrings(wndListBox))
        return true;
    int nAdded = 0;
    for (const CString& sText : m_arrLbItems) {
        wndListBox.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(sText)));
        ++nAdded;
    }
    // Entry 0 starts out selected, which needs the strings to be in the list already. LB_SETSEL
    // works on multiple-selection list boxes and takes the new state first, then the index.
    if (nAdded > 0)
        wndListBox.SendMessage(LB_SETSEL, TRUE, 0);
    return true;
}

bool CExtBarUndoRedoButton::OfferNotify(CWnd& wndListBox, int nCode)
{
    // Without a site the notification is reported as not handled; the button has no reaction of
    // its own.
    CExtCustomizeSite* pSite = GetCustomizeSite();
    return pSite != nullptr && pSite->OnPopupListBoxNotify(this, GetCmdNode(false), wndListBox, nCode);
}

bool CExtBarUndoRedoButton::OnPopupListBoxNotify0(CWnd& wndListBox) { return OfferNotify(wndListBox, 0); }
bool CExtBarUndoRedoButton::OnPopupListBoxNotify1(CWnd& wndListBox) { return OfferNotify(wndListBox, 1); }
bool CExtBarUndoRedoButton::OnPopupListBoxNotify2(CWnd& wndListBox) { return OfferNotify(wndListBox, 2); }
bool CExtBarUndoRedoButton::OnPopupListBoxNotify3(CWnd& wndListBox) { return OfferNotify(wndListBox, 3); }

CSize CExtBarUndoRedoButton::OnPopupListBoxGetItemMargins()
{
    // Measuring, drawing and the size calculation all take their margins from here, so that rows
    // and text agree. The site's answer counts only when both values are positive: (4, 0) is
    // dropped in favour of (2, 1).
    if (CExtCustomizeSite* pSite = GetCustomizeSite()) {
        CSize size(0, 0);
        if (pSite->OnPopupListBoxGetItemMargins(this, GetCmdNode(false), size) && size.cx > 0 && size.cy > 0)
            return size;
    }
    return CSize(2, 1);
}

bool CExtBarUndoRedoButton::OnPopupListBoxItemMeasure(CWnd& wndListBox, LPMEASUREITEMSTRUCT pMIS)
{
    if (pMIS == nullptr)
        return false;
    if (CExtCustomizeSite* pSite = GetCustomizeSite())
        if (pSite->OnPopupListBoxItemMeasure(this, GetCmdNode(false), wndListBox, pMIS))
            return true;
    // False leaves the structure untouched, because there is no text to measure.
    if (!HasStrings(wndListBox))
        return false;
    // These sizes stand for an index past the end and for an entry with empty text, so the
    // structure is filled in on those early returns too.
    pMIS->itemWidth = 10;
    pMIS->itemHeight = 10;
    const LRESULT nCount = wndListBox.SendMessage(LB_GETCOUNT, 0, 0);
    if (static_cast<LRESULT>(pMIS->itemID) >= nCount)
        return true;
    const CString sText = ListItemText(wndListBox, static_cast<int>(pMIS->itemID));
    if (sText.IsEmpty())
        return true;
    CClientDC dc(&wndListBox);
    const CSize sizeText = MeasureLine(dc.GetSafeHdc(), sText);
    const CSize sizeMargins = OnPopupListBoxGetItemMargins();
    // The margin is added on both sides: a text of 60 by 13 with margins (2, 1) makes an item of
    // 64 by 15.
    pMIS->itemWidth = static_cast<UINT>(sizeText.cx + 2 * sizeMargins.cx);
    pMIS->itemHeight = static_cast<UINT>(sizeText.cy + 2 * sizeMargins.cy);
    return true;
}

bool CExtBarUndoRedoButton::OnPopupListBoxItemDraw(CWnd& wndListBox, LPDRAWITEMSTRUCT pDIS)
{
    if (pDIS == nullptr)
        return false;
    if (CExtCustomizeSite* pSite = GetCustomizeSite())
        if (pSite->OnPopupListBoxItemDraw(this, GetCmdNode(false), wndListBox, pDIS))
            return true;
    if (!HasStrings(wndListBox))
        return false;
    const LRESULT nCount = wndListBox.SendMessage(LB_GETCOUNT, 0, 0);
    // An empty list box can ask for item -1, which arrives as a huge unsigned value. The cast to
    // int makes it negative again, so it is caught here and no text is fetched.
    if (static_cast<int>(pDIS->itemID) < 0 || static_cast<LRESULT>(pDIS->itemID) >= nCount)
        return true;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    const HDC hDC = pDIS->hDC;
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    const CRect rcItem(pDIS->rcItem);
    // A pure focus change skips the fills, since the background stays the same.
    if ((pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
        CRect rcBack = rcItem;
        // The last item also clears the area below it. If it ends at 60 in a client area 100 high,
        // the window colour is filled down to 100.
        if (static_cast<LRESULT>(pDIS->itemID) == nCount - 1) {
            CRect rcClient;
            wndListBox.GetClientRect(&rcClient);
            rcBack.bottom = std::max(rcBack.bottom, rcClient.bottom);
        }
        HBRUSH hWindow = ::CreateSolidBrush(pPM->LookupColor(COLOR_WINDOW, nullptr, 0));
        ::FillRect(hDC, &rcBack, hWindow);
        ::DeleteObject(hWindow);
        // Filled second and only over the item itself, so the highlight of a selected last item
        // does not spread into the area below it.
        HBRUSH hItem = ::CreateSolidBrush(pPM->LookupColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW, nullptr, 0));
        ::FillRect(hDC, &rcItem, hItem);
        ::DeleteObject(hItem);
    }
    const CString sText = ListItemText(wndListBox, static_cast<int>(pDIS->itemID));
    if (!sText.IsEmpty()) {
        const CSize sizeMargins = OnPopupListBoxGetItemMargins();
        CRect rcText = rcItem;
        // Takes off the margins that measuring added, which leaves the text its measured room.
        rcText.DeflateRect(sizeMargins.cx, sizeMargins.cy);
        // Colour, background mode and font are put back afterwards, because the DC belongs to the
        // list box and serves other items too.
        const COLORREF clrOld = ::SetTextColor(hDC, pPM->LookupColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT, nullptr, 0));
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        HFONT hFont = g_PaintManagerHolder->GetTextFont(0);
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry())
            pfnDrawText(0, 0, hDC, sText, -1, &rcText, nFormat, 0);
        else
            ::DrawTextA(hDC, sText, -1, &rcText, nFormat);
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOld);
    }
    return true;
}

CSize CExtBarUndoRedoButton::OnPopupListBoxCalcSize()
{
    // As with the margins, the site's size is used only when width and height are both positive.
    if (CExtCustomizeSite* pSite = GetCustomizeSite()) {
        CSize size(0, 0);
        if (pSite->OnPopupListBoxCalcSize(this, GetCmdNode(false), size) && size.cx > 0 && size.cy > 0)
            return size;
    }
    // Nothing to measure: the fixed width or 150, and 100 high (an empty history needs no
    // more, whatever the maximum).
    if ((m_dwListBoxStyles & LBS_HASSTRINGS) == 0 || m_arrLbItems.empty())
        return CSize(m_nDropDownWidth > 0 ? m_nDropDownWidth : 150, 100);
    // The mask covers the two owner-draw styles, fixed and variable. Only owner-drawn items get
    // margins, matching OnPopupListBoxItemMeasure.
    const bool bOwnerDraw = (m_dwListBoxStyles & 0x30) != 0;
    const CSize sizeMargins = OnPopupListBoxGetItemMargins();
    // A memory DC is enough here, as the list box window need not exist yet.
    HDC hDC = ::CreateCompatibleDC(nullptr);
    int nWidth = m_nDropDownWidth, nHeight = 0;
    for (const CString& sText : m_arrLbItems) {
        // An empty entry is measured with a sample text, so it still adds a line to the height.
        CSize size = MeasureLine(hDC, sText.IsEmpty() ? "AaWwPpQqRrWwZz" : static_cast<LPCSTR>(sText));
        if (bOwnerDraw) {
            size.cx += 2 * sizeMargins.cx;
            size.cy += 2 * sizeMargins.cy;
        }
        nHeight += size.cy;
        // Starting from -1, the width grows to the widest entry; a fixed width is left alone.
        if (m_nDropDownWidth == -1)
            nWidth = std::max<int>(nWidth, size.cx);
    }
    ::DeleteDC(hDC);
    const bool bComputedWidth = m_nDropDownWidth == -1;
    const int nFrame = ::GetSystemMetrics(SM_CXFRAME);
    if (bComputedWidth)
        nWidth += 2 * nFrame;
    nHeight += 2;
    bool bScrollBar;
    // With rows of 15, 16 entries need 242 and fit into the default maximum of 250. 17 entries
    // need 257, so the height is cut to 250 and a scroll bar is needed.
    if (nHeight <= m_nDropDownHeightMax) {
        if ((m_dwListBoxStyles & LBS_DISABLENOSCROLL) == 0)
            return CSize(m_nDropDownWidth > 0 ? m_nDropDownWidth : nWidth, nHeight);
        // LBS_DISABLENOSCROLL keeps a disabled scroll bar visible even when all entries fit, so
        // its width must be reserved as well.
        bScrollBar = true;
    } else {
        nHeight = m_nDropDownHeightMax;
        bScrollBar = true;
    }
    // Only a computed width grows by the bar. With a widest item of 84, a frame of 4 and a bar of
    // 17, the result is 84 + 8 + 4 + 17 = 113.
    if (bScrollBar && bComputedWidth) {
        int nHorzBarHeight = 0, nVertBarWidth = 0, nHorzButton = 0, nVertButton = 0, nHorzThumb = 0, nVertThumb = 0;
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        // The system's scroll bar width steps in when there is no paint manager, when it gives no
        // metrics, or when its width is not positive.
        if (pPM == nullptr
            || !pPM->GetScrollBarMetrics(nHorzBarHeight, nVertBarWidth, nHorzButton, nVertButton, nHorzThumb,
                                         nVertThumb, this)
            || nVertBarWidth <= 0)
            nVertBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
        nWidth += nFrame + nVertBarWidth;
    }
    if (m_nDropDownWidth > 0)
        nWidth = m_nDropDownWidth;
    return CSize(nWidth, nHeight);
}

bool CExtBarUndoRedoButton::OnPopupListBoxCallback(CString& sText, CExtPopupUndoRedoMenuWnd* pPopup)
{
    // The caption text comes from the site alone; without one the callback returns false and
    // leaves sText as it was.
    CExtCustomizeSite* pSite = GetCustomizeSite();
    return pSite != nullptr && pSite->OnPopupListBoxCallback(this, GetCmdNode(false), pPopup, sText);
}

// ---- menu ---------------------------------------------------------------------------------

UINT CExtBarUndoRedoButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation)
{
    bool bSavedTracking = false;
    // BeginOwnPopup hands back the tracking flag to restore. Once it has succeeded, each way out
    // of this method has to put that value back into g_bMenuTracking.
    if (!BeginOwnPopup(bSavedTracking))
        return UINT(-1);
    CExtPopupUndoRedoMenuWnd* pPopup = CreatePopupListBoxMenu();
    if (pPopup == nullptr) {
        CExtToolControlBar::g_bMenuTracking = bSavedTracking;
        return UINT(-1);
    }
    pPopup->m_pCmdNode = GetCmdNode(false);
    // Restored before TrackOwnPopup, so tracking starts from the earlier state and not from the
    // one set for building the pop-up.
    CExtToolControlBar::g_bMenuTracking = bSavedTracking;
    TrackOwnPopup(pPopup, point, bSelectAny, bForceNoAnimation);
    return UINT(-1);
}

bool CExtBarUndoRedoButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return false;
    // The customize path needs all three: the bar, its dock site for the window handle, and the
    // node.
    CExtToolControlBar* pBar = GetBar();
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    // Set up from the customize node when there is one, always with the tool-bar item mark;
    // otherwise (a plain tool bar) the button is a command item like any other.
    if (pBar != nullptr && pBar->m_pDockSite != nullptr && pNode != nullptr)
        return CExtPopupMenuCustomize::InsertNodeCommandItem(pPopup, GetCmdID(true), pBar->m_pDockSite->GetSafeHwnd(),
                                                             pNode, true);
    // Stays empty when there is no command item or it has no menu text; ItemInsert then receives a
    // null text pointer instead of an empty string.
    CString sText;
    if (CExtCmdItem* pItem = FindCmdItem())
        sText = pItem->m_sMenuText;
    return pPopup->ItemInsert(GetCmdID(true), -1, sText.IsEmpty() ? nullptr : static_cast<LPCSTR>(sText));
}
