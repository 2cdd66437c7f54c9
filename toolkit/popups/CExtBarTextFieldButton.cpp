/*
 * Shows a text or combo field on a tool bar and runs its editing, its drop-down list and its
 * context menu. A click in the text lays an EDIT window over the field and enters a nested message
 * loop that ends in a commit or a cancel. A click on the drop-down part tracks a popup whose
 * callbacks return here with the button as cookie. New text goes through SetFieldText, which
 * checks it and hands it to the customize site or stores it. Handled messages may remove the
 * button, so its place on the bar is checked again afterwards.
 */
#include "CExtBarTextFieldButton.h"

#include <framework/thread.h>

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtCustomizeSite.h"
#include "CExtPopupMenuWnd.h"
#include "ExtPopupMenuCustomize.h"
#include "CExtMenuControlBar.h"
#include "CExtRibbonBar.h"
#include "CExtToolControlBar.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtCmdProfile.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintManagerOffice.h"
#include "ExtPaintShared.h"
#include "ExtPopupsClipboard.h"
#include "ExtResourceManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtBarTextFieldButton, CExtBarButton)

CExtBarTextFieldButton* CExtBarTextFieldButton::g_pEditingButton = nullptr;
// Set by the editor's constructor and cleared by its destructor, so it follows the editor window's
// life and not the button's.
CExtBarTextFieldButton::CInPlaceEditWnd* CExtBarTextFieldButton::g_pCurrentEditor = nullptr;

namespace {

// The editing button is also the skinned looks' open text field: their field painting
// shows it as the field being typed in.
void TextFieldSetEditingButton(CExtBarTextFieldButton* pButton)
{
    CExtBarTextFieldButton::g_pEditingButton = pButton;
    CExtPaintManagerOffice2007_Impl::g_pOpenTextField = pButton;
}

// Measured for its height alone: the mix of capitals, descenders and brackets gives the line
// height that CalculateLayout needs, while the width comes from GetFieldWidth.
const char* const kSampleText = "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789;[]{}\\/=+-_*&^%$#@!~";
// Measured in place of an empty list entry, so that CalcDropDownSize still counts a full row for
// it.
const char* const kEmptyItemSample = "AaWwPpQqRrWwZz";

// The result may be null: the callers then fall back to system metrics, colours or fonts, or leave
// the painting out.
CExtPaintManager* PM()
{
    return g_PaintManagerHolder.GetCurrentPaintManager();
}

// The font is borrowed from the paint manager or from the system's stock, and no caller here
// deletes it.
HFONT NormalFont()
{
    CExtPaintManager* pPM = PM();
    return pPM != nullptr ? pPM->GetTextFont(0) : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// Measures on the screen's device context, so no bar window is needed; without a context the size
// is 0 by 0.
CSize MeasureOneLine(LPCTSTR strText)
{
    HDC hDC = ::GetDC(nullptr);
    CSize size(0, 0);
    if (hDC != nullptr) {
        const CRect rc = MeasureText(*CDC::FromHandle(hDC), NormalFont(), strText, DT_SINGLELINE | DT_LEFT);
        size = rc.Size();
        ::ReleaseDC(nullptr, hDC);
    }
    return size;
}

// The status bar's prompt of a command (AFX_IDS_IDLEMESSAGE: the idle prompt) on the frame
// that docks the bar, else on the bar's owner.
void TextFieldStatusPrompt(CExtToolControlBar* pBar, UINT nCmdID)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    CWnd* pTarget = pBar->GetDockingFrame();
    if (pTarget == nullptr)
        pTarget = pBar->GetOwner();
    if (pTarget != nullptr && pTarget->GetSafeHwnd() != nullptr)
        ::SendMessageA(pTarget->GetSafeHwnd(), 0x0362 /* WM_SETMESSAGESTRING */, nCmdID, 0);
}

// Presses in the client and the non-client area both count, for the three main buttons; double
// clicks and releases do not.
bool IsButtonDown(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

// Bit 0 of m_nFieldFlags marks a combo field for good. TrackDropDown uses the other bits: bit 1
// stands while its popup is tracked, and bit 2 asks the list to open with the current text
// selected.
CExtBarTextFieldButton::CExtBarTextFieldButton(bool bComboField, int nTextFieldWidth, CExtToolControlBar* pBar,
                                               UINT nCmdID, UINT nStyle)
    : CExtBarButton(pBar, nCmdID, nStyle), m_nTextFieldWidth(nTextFieldWidth),
      m_nFieldFlags(static_cast<BYTE>(bComboField ? 0x01 : 0x00))
{
}

CExtBarTextFieldButton::~CExtBarTextFieldButton()
{
    // The painting code compares against this pointer, so it must not keep the address of a button
    // that is gone.
    if (g_pEditingButton == this)
        TextFieldSetEditingButton(nullptr);
    // The editor window may outlive the button. With a null m_pButton its IsButtonOnBar test
    // fails, and its window procedure then leaves every message to the base class instead of
    // calling back through the cookie.
    if (g_pCurrentEditor != nullptr && g_pCurrentEditor->m_pButton == this)
        g_pCurrentEditor->m_pButton = nullptr;
}

// ---- field -----------------------------------------------------------------------------------------

CExtCustomizeSite* CExtBarTextFieldButton::FieldSite(CExtCustomizeCmdTreeNode** ppNode)
{
    // The site is looked up only for a button that stands on a bar. The node is reported together
    // with a site or not at all: without a site the caller gets null even where the button has a
    // node.
    CExtCustomizeSite* pSite = GetBar() != nullptr ? GetCustomizeSite() : nullptr;
    if (ppNode != nullptr)
        *ppNode = pSite != nullptr ? GetCmdNode(false) : nullptr;
    return pSite;
}

// A width kept in the command node wins over the member, which counts only for a button without a
// node.
int CExtBarTextFieldButton::GetFieldWidth() const
{
    CExtBarTextFieldButton* pThis = const_cast<CExtBarTextFieldButton*>(this);
    if (CExtCustomizeCmdTreeNode* pNode = pThis->GetCmdNode(false))
        return pNode->GetSizingValue(1);
    return m_nTextFieldWidth;
}

// Returns the member's earlier value, which is not read from the node.
int CExtBarTextFieldButton::SetFieldWidth(int nWidth)
{
    // The open editor was placed for the old width, so it is closed before the width changes.
    CancelEditing();
    const int nOld = m_nTextFieldWidth;
    m_nTextFieldWidth = nWidth;
    if (CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false))
        pNode->SetSizingValue(1, nWidth);
    return nOld;
}

// Reading the text is more than a plain access: with a site, each call runs the site's init hook
// and writes the node's text again. Paint comes through here as well whenever the list is closed.
CString CExtBarTextFieldButton::GetFieldText()
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode)) {
        pSite->OnTextFieldInit(0, pNode, m_sTextField);
        // The command node keeps the field's value (its fifth text), so that it is copied and
        // stored with the node.
        if (pNode != nullptr)
            pNode->SetText5(m_sTextField);
    }
    return m_sTextField;
}

// A null text counts as empty. With bVerify set, a refused text returns false and changes nothing;
// without it the check is left out and the result is true.
bool CExtBarTextFieldButton::SetFieldText(LPCTSTR strText, bool bVerify)
{
    const CString strNew = strText != nullptr ? strText : "";
    if (bVerify && !OnValidateText(m_sTextField, strNew))
        return false;
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    // With a site, the site is told the old and the new text, and the member is not assigned here;
    // without one the member itself is the store.
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        pSite->OnTextFieldChanged(0, pNode, m_sTextField, strNew);
    else
        m_sTextField = strNew;
    return true;
}

// Only the customize site can refuse a text; without a site every text passes.
bool CExtBarTextFieldButton::OnValidateText(LPCTSTR strOld, LPCTSTR strNew)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        return pSite->OnTextFieldVerify(0, pNode, strOld, strNew);
    return true;
}

void CExtBarTextFieldButton::OnSetFieldTextHook(LPCTSTR strText)
{
    // The text is taken as given, without asking the validation.
    SetFieldText(strText, false);
}

// Offers an editor message to the customize site before the editor handles it. A true result means
// that the site has answered it and lResult is what the window procedure returns.
bool CExtBarTextFieldButton::OnEditWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    CExtCustomizeSite* pSite = FieldSite(&pNode);
    if (pSite == nullptr || message == CExtCustomizeSite::g_nMsgQueryCustomizeSite)
        return false;
    // Only a visible editor that belongs to this very button is reported to the site; a message
    // for a hidden one takes the normal path.
    CWnd* pEdit = g_pCurrentEditor != nullptr && g_pCurrentEditor->m_pButton == this ? g_pCurrentEditor : nullptr;
    if (pEdit == nullptr || pEdit->GetSafeHwnd() == nullptr || !::IsWindowVisible(pEdit->GetSafeHwnd()))
        return false;
    return pSite->OnTextFieldEditMessage(lResult, message, wParam, lParam, pEdit, 0, pNode);
}

// Returns -1 over the left edge, 1 over the right edge and 0 elsewhere. The node must carry flag
// 0x4000 for the field to be resizable at all.
int CExtBarTextFieldButton::CustomizeResizeHitTest(CPoint point, int& nMinWidth, int& nMaxWidth)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    CExtCustomizeSite* pSite = FieldSite(&pNode);
    if (pSite == nullptr || pNode == nullptr || (pNode->GetFlags() & 0x4000) == 0 || !m_rcButton.PtInRect(point))
        return 0;
    // Each edge strip is half as wide as the look's customize grip (at least 2 pixels).
    CExtPaintManager* pPM = PM();
    const int nGrip = pPM != nullptr ? static_cast<int>(pPM->GetItemGripMetrics().cx) : 6;
    // A grip of 6 gives strips of 3 pixels: on a button from 10 to 110, x from 10 to 12 is the
    // left edge and x from 107 to 109 the right one. A grip of 3 would give 1 and is raised to 2.
    const int nStrip = std::max(2, nGrip / 2);
    int nSide = 0;
    // The left edge is tested first, so it wins on a button so narrow that the two strips overlap.
    if (point.x < m_rcButton.left + nStrip)
        nSide = -1;
    else if (point.x >= m_rcButton.right - nStrip)
        nSide = 1;
    // The limits are filled in for a hit only; otherwise the caller's values stay as they were.
    if (nSide != 0)
        pSite->GetTextFieldWidthLimits(0, 0, nMinWidth, nMaxWidth);
    return nSide;
}

bool CExtBarTextFieldButton::IsCustomizeResizeHit(CPoint point)
{
    int nMin = 0, nMax = 0;
    return CustomizeResizeHitTest(point, nMin, nMax) != 0;
}

bool CExtBarTextFieldButton::IsShownAsField()
{
    return IsFieldInLayout(false);
}

// Decides whether the button appears as a field or as a plain button, which layout, painting and
// clicks all depend on. With bAsk set the answer is false whatever the bar.
bool CExtBarTextFieldButton::IsFieldInLayout(bool bAsk)
{
    if (bAsk)
        return false;
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    // A bar aligned to the top or the bottom shows its fields; on another one, only a button that
    // allows its control to show vertically stays a field.
    return (pBar->m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0 || IsCtrlVisibleVertically();
}

CSize CExtBarTextFieldButton::QueryExtraSize()
{
    if (!IsVisible() || (m_nStyle & TBBS_HIDDEN) != 0)
        return CSize(0, 0);
    CSize size = GetLayoutSize();
    // A layout of 100 by 20 becomes 100 by 21 on a ribbon page and 100 by 22 on other bars.
    size.cy += IsRibbonPageButton() ? 1 : 2;
    return size;
}

// For a field without a drop-down the rectangle is empty, so a hit test against it fails at every
// point. Otherwise it takes the full height at the button's right end.
CRect CExtBarTextFieldButton::GetDropDownButtonRect(const CRect& rcButton)
{
    if (!IsComboField())
        return CRect(0, 0, 0, 0);
    CExtPaintManager* pPM = PM();
    const int w = pPM != nullptr ? pPM->GetDropDownButtonWidth(this) : ::GetSystemMetrics(SM_CXVSCROLL);
    return CRect(rcButton.right - w, rcButton.top, rcButton.right, rcButton.bottom);
}

// The area of the text and of the editor laid over it: the button less its margins and, for a
// combo field, less the drop-down part and a small gap. It is empty when the button does not show
// as a field.
CRect CExtBarTextFieldButton::GetTextFieldRect(const CRect& rcButton)
{
    if (!IsShownAsField())
        return CRect(0, 0, 0, 0);
    CRect rc = rcButton;
    const CRect M = GetFieldMargins();
    rc.DeflateRect(M.left, M.top, M.right, M.bottom);
    if (IsComboField()) {
        CExtPaintManager* pPM = PM();
        const int w = pPM != nullptr ? pPM->GetDropDownButtonWidth(this) : ::GetSystemMetrics(SM_CXVSCROLL);
        // With a button from 0 to 120, a right margin of 2, a drop-down of 13 and an unscaled gap
        // of 3, the text ends at 120 - 2 - 16 = 102.
        rc.right -= w + (pPM != nullptr ? pPM->ScaleForDpi(3) : 3);
    }
    return rc;
}

CSize CExtBarTextFieldButton::CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz)
{
    // On a vertical bar a button that does not show as a field is measured like any other button.
    if (!bHorz && !IsShownAsField())
        return CExtBarButton::CalculateLayout(dc, sizeDefault, bHorz);
    const CSize sizeSample = MeasureOneLine(kSampleText);
    const CRect M = GetFieldMargins();
    // The drop-down part adds nothing to the width: GetTextFieldRect takes it out of the field. A
    // field width of 100 with margins of 3 on both sides gives 106 for combo and plain fields
    // alike.
    CSize size(GetFieldWidth() + M.left + M.right, sizeSample.cy + M.top + M.bottom);
    // The field is never lower than the bar's default button, so it lines up with its neighbours.
    size.cy = std::max(size.cy, sizeDefault.cy);
    m_sizeLayout = size;
    return size;
}

// The answer is the same in customize mode: a combo field has something to drop down, a plain text
// field has not.
bool CExtBarTextFieldButton::IsAbleToTrackMenu(bool bCustomizeMode)
{
    (void)bCustomizeMode;
    return IsComboField();
}

void CExtBarTextFieldButton::SetRect(const RECT& rc)
{
    CExtBarButton::SetRect(rc);
    // A hosted window does not move with the button by itself, so it is placed again after each
    // change of the rectangle.
    UpdateCtrl();
}

CRect CExtBarTextFieldButton::RectDropDown()
{
    if (!IsVisible() || !IsComboField() || !IsShownAsField())
        return CRect(0, 0, 0, 0);
    // The area starts where the text ends, so it takes in the gap and the right margin and is
    // wider than GetDropDownButtonRect. OnClick tests both.
    const CRect rcText = GetTextFieldRect(m_rcButton);
    return CRect(rcText.right, m_rcButton.top, m_rcButton.right, m_rcButton.bottom);
}

// The arguments are ignored and the menu is neither kept nor destroyed: the field's popup comes
// from CreateDropDownPopup.
void CExtBarTextFieldButton::SetMenu(HMENU hMenu, bool bTopLevel, bool bOwn)
{
    (void)hMenu;
    (void)bTopLevel;
    (void)bOwn;
}

// Brings the hosted window into line with the button: its visibility, place, enabled state and,
// for a button control, its check mark. It does nothing while there is no live control or no bar
// window.
void CExtBarTextFieldButton::UpdateCtrl()
{
    CExtToolControlBar* pBar = GetBar();
    HWND hCtrl = m_hWndCtrl;
    if (hCtrl == nullptr || !::IsWindow(hCtrl) || pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    const bool bShow = IsVisible() && (m_nStyle & TBBS_HIDDEN) == 0 && IsShownAsField();
    if (!bShow) {
        ::ShowWindow(hCtrl, SW_HIDE);
    } else if (::GetParent(hCtrl) == pBar->GetSafeHwnd()) {
        // The rectangle is in the bar's coordinates, so only a child of the bar is moved by it. A
        // control with another parent, such as an editor opened over the frame's caption, is shown
        // where it stands.
        const CRect rc = GetTextFieldRect(m_rcButton);
        ::SetWindowPos(hCtrl, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        ::ShowWindow(hCtrl, SW_SHOWNOACTIVATE);
    }
    ::EnableWindow(hCtrl, !IsDisabled());
    // A hosted button control shows the tool bar button's check state.
    CWnd* pCtrl = CWnd::FromHandlePermanent(hCtrl);
    // BM_SETCHECK takes 1 for checked and 2 for indeterminate. A pressed or checked button wins
    // over the 0x100000 style bit.
    if (pCtrl != nullptr && pCtrl->IsKindOf(RUNTIME_CLASS(CButton)))
        ::SendMessageA(hCtrl, BM_SETCHECK, IsPressedOrChecked() ? 1 : (m_nStyle & 0x100000) != 0 ? 2 : 0, 0);
}

bool CExtBarTextFieldButton::HasAnimationStepsLeft(int nKind)
{
    // The open list keeps the field's look still.
    if (IsListOpen())
        return false;
    return CExtBarButton::HasAnimationStepsLeft(nKind);
}

// ---- painting ---------------------------------------------------------------------------------

void CExtBarTextFieldButton::Paint(CDC& dc, bool bPaintParents, bool bPaintChildren, bool bChildArg)
{
    // A button that does not show as a field, as on most vertical bars, is painted by the base
    // class.
    if (!IsShownAsField()) {
        CExtBarButton::Paint(dc, bPaintParents, bPaintChildren, bChildArg);
        return;
    }
    CExtToolControlBar* pBar = GetBar();
    if (!IsVisible() || (m_nStyle & TBBS_HIDDEN) != 0 || !dc.RectVisible(&m_rcButton))
        return;
    // While a hover change is blending, the blended frame is the field.
    if (PaintAnimationFrame(dc))
        return;
    CExtPaintManager* pPM = PM();
    if (pPM == nullptr || pBar == nullptr)
        return;
    // In customize mode a disabled field is drawn as enabled, so that it can be seen and arranged,
    // and neither the mouse nor an open list makes it hot or pushed.
    const bool bCustomize = pBar->IsCustomizeMode();
    const bool bEditing = g_pEditingButton == this;
    const bool bEnabled = !IsDisabled() || bCustomize;
    // A field stays hot for as long as it is being edited or its list is open, even when the mouse
    // has left it.
    bool bHover = !bCustomize && (IsHover() || bEditing || IsListOpen());
    // An open list shows the field pushed. During editing only a plain text field is pushed; a
    // combo field is just hot, since its drop-down part is not in use.
    bool bPushed = !bCustomize && (IsListOpen() || (bEditing && !IsComboField()));
    // While some other popup menu is active the field is drawn at rest, so that only the menu's
    // own button stands out.
    const bool bOtherMenu = IsPopupMenuActive() && !IsListOpen();
    if (IsDisabled() || bOtherMenu)
        bHover = bPushed = false;
    // The menu bar's keyboard tracking shows its tracked field hot.
    if (!IsDisabled() && !IsRibbonPageButton())
        if (auto* pMenuBar = dynamic_cast<CExtMenuControlBar*>(pBar))
            if (pMenuBar->GetTrackingIndex() >= 0 && pMenuBar->GetButton(pMenuBar->GetTrackingIndex()) == this)
                bHover = true;
    // While the list is open the field previews the entry under the selection, which
    // OnPopupListBoxSelChange keeps in the buffer. The field's own text changes only when the
    // choice is confirmed.
    const CString strText = IsListOpen() ? m_sTextInplaceBuffer : GetFieldText();
    const CRect rcText = GetTextFieldRect(m_rcButton);
    PAINTTOOLBARTEXTFIELDDATA data(this, strText, m_rcButton, rcText, IsComboField(), bHover, bPushed, bEnabled);
    pPM->PaintToolbarTextField(dc, data);
}

// ---- mouse ----------------------------------------------------------------------------------

void CExtBarTextFieldButton::OnHover(CPoint point, bool bEnter, bool& bSuppressTips)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->IsCustomizeMode())
        return;
    CExtBarButton::OnHover(point, bEnter, bSuppressTips);
    if (!bEnter) {
        // The capture is released only when the bar holds it, so that a capture taken by another
        // window is left alone.
        if (::GetCapture() == pBar->GetSafeHwnd())
            ::ReleaseCapture();
        return;
    }
    // A tip would cover the hosted window that the user is working in.
    if (m_hWndCtrl != nullptr && ::IsWindowVisible(m_hWndCtrl))
        bSuppressTips = true;
}

// Acts on the release: the press only ends other tracking and shows the command's prompt. The bar
// is asked first and may keep the click for itself, and in customize mode nothing happens here.
void CExtBarTextFieldButton::OnClick(CPoint point, bool bDown)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsCustomizeMode()
        || pBar->OnButtonClick(this, point, bDown))
        return;
    if (!IsShownAsField()) {
        CExtBarButton::OnClick(point, bDown);
        return;
    }
    if (bDown) {
        CExtToolControlBar::CancelAllTracking();
        TextFieldStatusPrompt(pBar, GetCmdID(false));
        return;
    }
    // The prompt goes back to the idle text before anything opens, because the calls below may run
    // for a long time.
    TextFieldStatusPrompt(pBar, AFX_IDS_IDLEMESSAGE);
    if (IsDisabled())
        return;
    const CRect rcText = GetTextFieldRect(m_rcButton);
    // A list-only combo field opens wherever it is clicked. Another combo field opens on its
    // drop-down part alone, and a click on its text goes on to the editing below.
    if (IsComboField() && (IsListOnly() || GetDropDownButtonRect(m_rcButton).PtInRect(point)
                           || RectDropDown().PtInRect(point))) {
        TrackDropDown(point, false, false);
        return;
    }
    // This call returns only when editing has ended, and by then the button may be gone, so
    // nothing follows it.
    if (!IsListOnly() && rcText.PtInRect(point))
        StartEditing();
}

bool CExtBarTextFieldButton::OnRClick(CPoint point, bool bDown)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    // The bar may keep the right button for itself, on the field as anywhere else.
    if (pBar->OnButtonRClick(this, point, bDown))
        return true;
    // The menu opens on the release. A press, and a release outside the text, are reported as not
    // handled.
    if (bDown || pBar->IsCustomizeMode() || IsDisabled() || !GetTextFieldRect(m_rcButton).PtInRect(point))
        return false;
    CPoint ptScreen = point;
    pBar->ClientToScreen(&ptScreen);
    TrackContextMenu(ptScreen);
    return true;
}

// Gives the text cursor only where a click would start editing; null leaves the choice of cursor
// to the caller.
HCURSOR CExtBarTextFieldButton::OnQueryCursor(CPoint point)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->IsCustomizeMode() || IsDisabled() || IsListOnly() || !IsShownAsField())
        return nullptr;
    if (GetTextFieldRect(m_rcButton).PtInRect(point))
        return ::LoadCursor(nullptr, IDC_IBEAM);
    return nullptr;
}

// Puts the field into a popup menu: a combo field as a submenu that holds its list, a plain text
// field as an ordinary command. False means that the item was not added.
bool CExtBarTextFieldButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    CancelEditing();
    if (pPopup == nullptr)
        return false;
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    if (IsComboField()) {
        // In the bar's overflow menu a combo field is an item that opens its list.
        CExtPopupMenuWnd* pList = CreateDropDownPopup();
        if (pList == nullptr)
            return false;
        CString sText;
        // The menu text comes first, then the tool bar text; without a command item the entry has
        // no text.
        if (CExtCmdItem* pItem = FindCmdItem(false))
            sText = !pItem->m_sMenuText.IsEmpty() ? pItem->m_sMenuText : pItem->m_sToolbarText;
        // The list belongs to this method until the insertion succeeds, so a failure has to delete
        // it here.
        if (!pPopup->ItemInsertPopup(pList, -1, sText, GetIconPtrSafe())) {
            delete pList;
            return false;
        }
        // Position -1 appends, so the new item is the last one.
        pPopup->ItemGetInfo(pPopup->ItemGetCount() - 1).m_pCmdNode = pNode;
    } else if (!pPopup->ItemInsert(GetCmdID(true), -1)) {
        return false;
    }
    // The menu sets the item up for the bar from the field's node, where it has one.
    if (pNode == nullptr)
        return true;
    CExtToolControlBar* pBar = GetBar();
    return CExtPopupMenuCustomize::SetupItemFromNode(pPopup, pPopup->ItemGetCount() - 1,
                                                     pBar != nullptr ? pBar->GetSafeHwnd() : nullptr, pNode,
                                                     pNode->GetOwnIndex());
}

// ---- editing ----------------------------------------------------------------------------------

bool CExtBarTextFieldButton::IsStillOnBar(CExtToolControlBar* pBar, int nIndex) const
{
    // The index was taken before messages were handled. The button must still stand in that same
    // slot: one that has moved to another slot counts as gone.
    if (pBar == nullptr || !::IsWindow(pBar->GetSafeHwnd()) || nIndex < 0 || nIndex >= pBar->GetButtonsCount())
        return false;
    return pBar->GetButton(nIndex) == this;
}

// Creates the EDIT window over the text with the whole text selected, and gives it the focus. The
// caller must have put the text into m_sTextInplaceBuffer first, since the window is filled from
// it. Returns null when the window cannot be made.
CWnd* CExtBarTextFieldButton::CreateInplaceEdit()
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    // The editor writes each accepted change straight into the buffer, so the buffer holds the
    // last accepted text when editing is committed.
    CInPlaceEditWnd* pEdit = new CInPlaceEditWnd(this, &m_sTextInplaceBuffer, &CbVerify, &CbWndProc, this);
    const CRect rc = GetTextFieldRect(m_rcButton);
    const DWORD dwStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_AUTOHSCROLL;
    // A field of the quick access toolbar that stands in the frame's caption lies outside
    // the frame's client area, where no child of the ribbon can show: its editor is a popup
    // window over the field, owned by the ribbon's parent.
    HWND hOwner = nullptr;
    CRect rcScreen = rc;
    ::MapWindowPoints(pBar->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
    // Mapping from a mirrored right-to-left bar can leave the left and right edges swapped; width
    // and height must be positive for the popup window.
    rcScreen.NormalizeRect();
    auto* pRibbon = dynamic_cast<CExtRibbonBar*>(pBar);
    if (pRibbon != nullptr && pRibbon->IsQuickAccessAbove()) {
        const HWND hParent = ::GetParent(pBar->GetSafeHwnd());
        // A field whose top lies at or above 0 in the parent's client coordinates stands in the
        // caption. A field 24 pixels above the client area gives -24, so the parent becomes the
        // owner.
        POINT ptTop = {rcScreen.left, rcScreen.top};
        if (hParent != nullptr && ::ScreenToClient(hParent, &ptTop) && ptTop.y <= 0)
            hOwner = hParent;
    }
    // The editor takes over the bar's right-to-left layout, so that text and caret run in the same
    // direction as the field.
    const DWORD dwExStyle = (pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0 ? WS_EX_LAYOUTRTL : 0;
    const BOOL bCreated = hOwner != nullptr
        ? pEdit->CreateEx(dwExStyle, "EDIT", "", WS_POPUP | dwStyle, rcScreen.left, rcScreen.top, rcScreen.Width(),
                          rcScreen.Height(), hOwner, nullptr)
        : pEdit->CreateEx(dwExStyle, "EDIT", "", WS_CHILD | dwStyle, rc, pBar, GetCmdID(false));
    if (!bCreated) {
        m_sTextInplaceBuffer.Empty();
        delete pEdit;
        return nullptr;
    }
    pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(NormalFont()), TRUE);
    pEdit->SetWindowText(m_sTextInplaceBuffer);
    // With everything selected the first key typed replaces the old text.
    pEdit->SendMessage(EM_SETSEL, 0, -1);
    pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
    pEdit->SetFocus();
    return pEdit;
}

// Opens the editor and stays in its message loop until editing ends. The button may be gone on
// return, so a caller must not touch it without checking.
void CExtBarTextFieldButton::StartEditing()
{
    // An editor that is still open on this field is closed first, without taking over its text.
    CancelEditing();
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    // The buffer has to be filled before the window is made, because CreateInplaceEdit copies it
    // into the window.
    m_sTextInplaceBuffer = GetFieldText();
    CWnd* pWnd = CreateInplaceEdit();
    CInPlaceEditWnd* pEdit = dynamic_cast<CInPlaceEditWnd*>(pWnd);
    if (pEdit == nullptr)
        return;
    // As the button's hosted control the editor follows the button's rectangle through UpdateCtrl,
    // and CommitEditing and CancelEditing find it by m_hWndCtrl.
    SetCtrl(pEdit, true);
    TextFieldSetEditingButton(this);
    // The field's hover run ends; the button stays a client of its bar, so that it blends
    // its changes again after the editing.
    if (CExtAnimationSite* pSite = GetAnimationSite()) {
        pSite->StopClientTimer(this);
        FinishAnimation(GetAnimationEventKind());
    }
    RedrawButton();
    RunEditLoop(pEdit);
}

// Runs a nested message loop for as long as the editor window exists. Each message is first looked
// at without being removed: it either ends the editing, is dropped, or is taken out and dispatched
// as usual.
void CExtBarTextFieldButton::RunEditLoop(CInPlaceEditWnd* pEdit)
{
    HWND hEdit = pEdit->GetSafeHwnd();
    CExtToolControlBar* pBar = GetBar();
    const int nIndex = GetIndexInBar();
    // The loop may outlive this button (the bar may drop it): only these locals are used
    // after a message has been handled, and the button only while the bar holds it.
    while (::IsWindow(hEdit)) {
        MSG msg;
        // The editor deletes itself together with its window, so its object is looked up afresh on
        // each turn instead of trusting pEdit.
        CInPlaceEditWnd* pLive = dynamic_cast<CInPlaceEditWnd*>(CWnd::FromHandlePermanent(hEdit));
        const bool bStray = pLive != nullptr && pLive->m_nStrayClose >= 0;
        // A stray close request is no longer in the queue, so the loop must act on it at once
        // instead of waiting for another message.
        if (!bStray && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        const bool bOnBar = IsStillOnBar(pBar, nIndex);
        bool bCancel = false;
        // The editor's request: -1 for none, 0 to cancel, 1 to commit, 2 to commit and open the
        // list.
        int nEditorRequest = -1;
        if (bStray) {
            nEditorRequest = pLive->m_nStrayClose;
            // Taken once: a request left in place would be acted on again on the next turn.
            pLive->m_nStrayClose = -1;
        } else if (msg.message == WM_CANCELMODE || msg.message == WM_ACTIVATEAPP)
            bCancel = true;
        else if (IsButtonDown(msg.message) && msg.hwnd != hEdit)
            bCancel = true;
        else if (msg.message >= WM_KEYFIRST && msg.message <= 0x0109 && msg.hwnd != hEdit)
            bCancel = true;
        else if (msg.message >= 0x0200 && msg.message <= 0x0209 && msg.hwnd != hEdit) {
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            // Other windows get no mouse moves, releases or double clicks during editing, so
            // nothing else on the bar turns hot. Presses were caught above and cancel.
            continue;
        } else if (msg.message == CInPlaceEditWnd::WM_CLOSE_EDITOR && msg.hwnd == hEdit) {
            ::PeekMessageA(&msg, hEdit, msg.message, msg.message, PM_REMOVE);
            // The request is removed from the queue here and never reaches the window procedure on
            // this path.
            nEditorRequest = static_cast<int>(msg.wParam);
        }
        // On a cancel the message that caused it stays in the queue. A click elsewhere thus closes
        // the editor and is then delivered to its own window by the outer loop.
        if (bCancel || nEditorRequest >= 0) {
            if (!bOnBar) {
                // The button has gone: the editor goes too, and the message stays for its
                // window.
                ::DestroyWindow(hEdit);
                break;
            }
            if (nEditorRequest == 1 || nEditorRequest == 2) {
                // The commit runs the validation and the site's handlers, and these may remove the
                // button; hence the new check before the list is opened.
                CommitEditing();
                if (nEditorRequest == 2 && IsStillOnBar(pBar, nIndex)) {
                    if (::IsWindow(hEdit))
                        ::DestroyWindow(hEdit);
                    TextFieldSetEditingButton(nullptr);
                    // The list opens with the entry that matches the committed text selected. The
                    // method returns right after it, because the popup's tracking may have removed
                    // the button as well.
                    TrackDropDown(m_rcButton.CenterPoint(), true, false);
                    return;
                }
            } else {
                CancelEditing();
            }
            // Destroying what is left of the window makes the loop's condition fail, so editing
            // ends even when the button had already let go of its control.
            if (::IsWindow(hEdit))
                ::DestroyWindow(hEdit);
            continue;
        }
        // The queue may have changed since the first look; with nothing to remove the loop starts
        // over.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        if (msg.message == WM_QUIT) {
            // The application's loop gets the quit request back; editing ends.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            if (IsStillOnBar(pBar, nIndex))
                CancelEditing();
            if (::IsWindow(hEdit))
                ::DestroyWindow(hEdit);
            break;
        }
        // The editor's own PreTranslateMessage is reached through this call; without it the
        // clipboard keys would not get their handling there.
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Clears the mark when it is still this button's, and also when the button has left the bar,
    // so that no address of a removed button is kept.
    if (g_pEditingButton == this || !IsStillOnBar(pBar, nIndex))
        TextFieldSetEditingButton(nullptr);
}

// Closes the editor without looking at its text. Since the buffer is emptied here, a commit must
// have read it before.
void CExtBarTextFieldButton::RemoveEditor()
{
    // The control is detached first, so the button no longer refers to the window while it is
    // being destroyed; the editor object then deletes itself.
    CWnd* pCtrl = DetachCtrl();
    if (pCtrl != nullptr && pCtrl->GetSafeHwnd() != nullptr)
        pCtrl->DestroyWindow();
    m_sTextInplaceBuffer.Empty();
    RedrawButton();
}

// Takes over the buffer's text and ends editing. A text that the validation refuses is dropped:
// the editor closes all the same and the field keeps its old text.
void CExtBarTextFieldButton::CommitEditing()
{
    CExtToolControlBar* pBar = GetBar();
    const int nIndex = GetIndexInBar();
    if (m_hWndCtrl == nullptr)
        return;
    // This must come before RemoveEditor, which empties the buffer.
    SetFieldText(m_sTextInplaceBuffer, true);
    // The site's handler for the new text may have rebuilt the bar; then nothing of the button may
    // be touched.
    if (!IsStillOnBar(pBar, nIndex))
        return;
    RemoveEditor();
    if (g_pEditingButton == this)
        TextFieldSetEditingButton(nullptr);
    FocusAfterEditing(pBar);
}

// Sends the focus to the window that the bar names for this, or to the bar's parent when there is
// none or it no longer exists.
void CExtBarTextFieldButton::FocusAfterEditing(CExtToolControlBar* pBar)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    HWND hFocus = pBar->m_hWndFocusAfterEditing;
    if (hFocus != nullptr && ::IsWindow(hFocus)) {
        ::SetFocus(hFocus);
        return;
    }
    if (CWnd* pParent = pBar->GetParent())
        pParent->SetFocus();
}

// Ends editing and leaves the field's text as it was. With no control there is nothing to do, so
// callers use it freely before they change the field or open something.
void CExtBarTextFieldButton::CancelEditing()
{
    CExtToolControlBar* pBar = GetBar();
    if (m_hWndCtrl == nullptr)
        return;
    RemoveEditor();
    if (g_pEditingButton == this)
        TextFieldSetEditingButton(nullptr);
    // The focus stays where the user put it when that is the bar's focus window (one that
    // is neither the bar nor inside it).
    if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr) {
        // When the focus is already on a control inside the target window, setting it to the
        // target would take it away from that control.
        const HWND hFocus = ::GetFocus(), hTarget = pBar->m_hWndFocusAfterEditing;
        const HWND hBar = pBar->GetSafeHwnd();
        if (hFocus != nullptr && hTarget != nullptr && ::IsWindow(hTarget) && hTarget != hBar
            && !::IsChild(hBar, hTarget) && (hFocus == hTarget || ::IsChild(hTarget, hFocus)))
            return;
    }
    FocusAfterEditing(pBar);
}

// Without a button to ask, the text is accepted.
bool CExtBarTextFieldButton::CbVerify(CInPlaceEditWnd& edit, LPVOID pCookie, LPCTSTR strOld, LPCTSTR strNew)
{
    (void)edit;
    CExtBarTextFieldButton* p = static_cast<CExtBarTextFieldButton*>(pCookie);
    return p == nullptr || p->OnValidateText(strOld, strNew);
}

bool CExtBarTextFieldButton::CbWndProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                       CInPlaceEditWnd& edit, LPVOID pCookie)
{
    (void)edit;
    CExtBarTextFieldButton* p = static_cast<CExtBarTextFieldButton*>(pCookie);
    // A false result lets the editor handle the message itself.
    return p != nullptr && p->OnEditWindowProc(message, wParam, lParam, lResult);
}

// ---- the editor -------------------------------------------------------------------------------

CExtBarTextFieldButton::CInPlaceEditWnd::CInPlaceEditWnd(CExtBarTextFieldButton* pButton, CString* pTextTarget,
                                                         pCbVerifyTextInput pCbVerify, pCbWndProc pCbProc,
                                                         LPVOID pCookie)
    : m_pBar(pButton->GetBar()), m_pButtonClass(pButton->GetRuntimeClass()), m_nButtonIndex(pButton->GetIndexInBar()),
      m_pButton(pButton), m_pCbVerify(pCbVerify), m_pCbWndProc(pCbProc), m_pCookie(pCookie),
      m_pTextTarget(pTextTarget)
{
    // The newest editor becomes the current one, through which OnEditWindowProc finds the window.
    // Bar, slot and class were noted above so that the editor can recognise its button later.
    g_pCurrentEditor = this;
}

CExtBarTextFieldButton::CInPlaceEditWnd::~CInPlaceEditWnd()
{
    // A newer editor may already have taken the place; then the pointer is not this one's to
    // clear.
    if (g_pCurrentEditor == this)
        g_pCurrentEditor = nullptr;
}

void CExtBarTextFieldButton::CInPlaceEditWnd::PostNcDestroy()
{
    // The object lives exactly as long as its window: after DestroyWindow a pointer to it must not
    // be used again.
    delete this;
}

bool CExtBarTextFieldButton::CInPlaceEditWnd::IsButtonOnBar() const
{
    if (m_pBar == nullptr || !::IsWindow(m_pBar->GetSafeHwnd()) || m_nButtonIndex < 0
        || m_nButtonIndex >= m_pBar->GetButtonsCount())
        return false;
    CExtBarButton* p = m_pBar->GetButton(m_nButtonIndex);
    // The class is compared as well as the address, because another kind of button may have been
    // created where the old one was.
    return p != nullptr && p == m_pButton && p->GetRuntimeClass() == m_pButtonClass;
}

// Asks the button's loop to cancel, by a posted message and not by closing here, since this runs
// inside the editor's own message handling. Bit 0 of m_nEditFlags makes sure that only one request
// is sent.
void CExtBarTextFieldButton::CInPlaceEditWnd::StartClosing()
{
    if ((m_nEditFlags & 0x01) != 0)
        return;
    m_nEditFlags |= 0x01;
    ::PostMessageA(m_hWnd, WM_CLOSE_EDITOR, 0, 0);
}

// Lets the edit control carry out a change and then judges the result, so typing, pasting and
// cutting all pass the same check. If "12" may not become "12a", the old text is put back and the
// caret stands again where it was before the key.
LRESULT CExtBarTextFieldButton::CInPlaceEditWnd::ValidatedChange(UINT message, WPARAM wParam, LPARAM lParam)
{
    CString strOld;
    GetWindowText(strOld);
    DWORD dwStart = 0, dwEnd = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    // Drawing is off until the outcome is known, so a refused text never flashes up.
    SendMessage(WM_SETREDRAW, FALSE, 0);
    const LRESULT lResult = CExtEditBase::WindowProc(message, wParam, lParam);
    CString strNew;
    GetWindowText(strNew);
    // Keys that only move the caret leave the text equal and do not run the validation.
    if (strNew != strOld) {
        if (m_pCbVerify == nullptr || m_pCbVerify(*this, m_pCookie, strOld, strNew)) {
            // Only an accepted text reaches the button's buffer, which is what a commit reads.
            if (m_pTextTarget != nullptr)
                *m_pTextTarget = strNew;
        } else {
            SendMessage(EM_SETSEL, 0, -1);
            // The base procedure is called directly, so putting the text back is not offered to
            // the site as a new message.
            CExtEditBase::WindowProc(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strOld)));
            SendMessage(EM_SETSEL, dwStart, dwEnd);
        }
    }
    SendMessage(WM_SETREDRAW, TRUE, 0);
    // Turning the drawing on again does not repaint what was held back.
    Invalidate();
    return lResult;
}

// Sees the messages before accelerators do, so the clipboard keys work on the editor's text and do
// not run the frame's commands.
BOOL CExtBarTextFieldButton::CInPlaceEditWnd::PreTranslateMessage(MSG* pMsg)
{
    // Once a close has been asked for, the editor takes no more special care of keys.
    if ((m_nEditFlags & 0x01) != 0 || m_hWnd == nullptr)
        return CExtEditBase::PreTranslateMessage(pMsg);
    if (IsButtonDown(pMsg->message) && pMsg->hwnd != m_hWnd) {
        StartClosing();
        // FALSE lets the press go on to its own window as well.
        return FALSE;
    }
    if (pMsg->hwnd != m_hWnd)
        return CExtEditBase::PreTranslateMessage(pMsg);
    if (pMsg->message == WM_KEYDOWN) {
        const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const UINT nKey = static_cast<UINT>(pMsg->wParam);
        if ((bCtrl && (nKey == 'C' || nKey == VK_INSERT))) {
            // Copying changes no text, so it needs no validation.
            SendMessage(WM_COPY, 0, 0);
            return TRUE;
        }
        if ((bCtrl && nKey == 'V') || (bShift && nKey == VK_INSERT)) {
            // The paste is made by the edit control and undone again if the resulting text is
            // refused.
            ValidatedChange(WM_PASTE, 0, 0);
            return TRUE;
        }
        if ((bCtrl && nKey == 'X') || (bShift && nKey == VK_DELETE)) {
            ValidatedChange(WM_CUT, 0, 0);
            return TRUE;
        }
        if (bCtrl && nKey == 'A') {
            SendMessage(EM_SETSEL, 0, -1);
            SendMessage(EM_SCROLLCARET, 0, 0);
            return TRUE;
        }
    }
    // Key messages go straight to the editor, so accelerators and the parents' key handling do not
    // see them while the field is edited.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        ::TranslateMessage(pMsg);
        ::DispatchMessageA(pMsg);
        return TRUE;
    }
    return CExtEditBase::PreTranslateMessage(pMsg);
}

// Handles a message in stages: a plain edit control when the button is gone, then the site's
// answer, then the editor's own rules, and the base class for the rest.
LRESULT CExtBarTextFieldButton::CInPlaceEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsButtonOnBar())
        return CExtEditBase::WindowProc(message, wParam, lParam);
    // A popup menu or the dragging of a bar ends editing. The close message itself is left out, so
    // that it does not lead to a further request.
    if ((m_nEditFlags & 0x01) == 0 && (IsPopupMenuActive() || CExtControlBar::GetDraggedControlBar() != nullptr)
        && message != WM_CLOSE_EDITOR)
        StartClosing();
    // The site comes before the editor's own rules, so it can replace any of them, including those
    // for Enter and Escape.
    if (m_pCbWndProc != nullptr) {
        LRESULT lResult = 0;
        if (m_pCbWndProc(lResult, message, wParam, lParam, *this, m_pCookie))
            return lResult;
    }
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    switch (message) {
    case WM_CONTEXTMENU:
    case WM_RBUTTONUP: {
        POINT pt;
        // The context-menu message opens the menu at the middle of the editor; a right-button
        // release opens it at the mouse.
        if (message == WM_CONTEXTMENU) {
            RECT rc;
            ::GetWindowRect(m_hWnd, &rc);
            pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        } else {
            ::GetCursorPos(&pt);
        }
        if (m_pButton != nullptr)
            m_pButton->TrackContextMenu(pt);
        return 0;
    }
    // The press is swallowed because the menu opens on the release; the edit control gets neither
    // message.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return 0;
    case WM_NCCALCSIZE: {
        NCCALCSIZE_PARAMS* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (p != nullptr) {
            // The frame takes 2 pixels at the left, top and bottom and none at the right, so a
            // window of 100 by 20 keeps a client area of 98 by 16.
            p->rgrc[0].left += 2;
            p->rgrc[0].top += 2;
            p->rgrc[0].bottom -= 2;
        }
        return 0;
    }
    case WM_NCPAINT: {
        HDC hDC = ::GetWindowDC(m_hWnd);
        if (hDC != nullptr) {
            // Both rectangles are moved to window coordinates and the client area is cut out of
            // the clipping, so filling the whole window colours the frame alone and leaves the
            // text untouched.
            RECT rcWnd, rcClient;
            ::GetWindowRect(m_hWnd, &rcWnd);
            ::GetClientRect(m_hWnd, &rcClient);
            ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
            ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
            ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
            ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
            CExtPaintManager* pPM = PM();
            const COLORREF clr = pPM != nullptr ? pPM->LookupColor(5) : ::GetSysColor(COLOR_WINDOW);
            HBRUSH hBrush = ::CreateSolidBrush(clr);
            ::FillRect(hDC, &rcWnd, hBrush);
            ::DeleteObject(hBrush);
            ::ReleaseDC(m_hWnd, hDC);
        }
        return 0;
    }
    case WM_GETDLGCODE:
        return 0x8E;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        // The base class comes first, so the edit control can hide its caret and drop its
        // selection state. Losing the focus then cancels editing; it does not commit.
        CExtEditBase::WindowProc(message, wParam, lParam);
        StartClosing();
        return 0;
    case WM_CLOSE_EDITOR:
        // The button's loop takes these from the queue; one that another loop dispatched
        // (the context menu's, say) waits here for the button's loop.
        m_nEditFlags |= 0x01;
        m_nStrayClose = static_cast<int>(wParam);
        return 0;
    case WM_KEYDOWN: {
        const UINT nKey = static_cast<UINT>(wParam);
        // Escape or Alt cancels. With Ctrl held the key is passed on, as it may be part of a
        // combination that types a character.
        if ((nKey == VK_ESCAPE || nKey == VK_MENU) && !bCtrl) {
            StartClosing();
            return 0;
        }
        // In a combo field the Up, Down and F4 keys commit the text and open the list: request 2
        // to the button's loop.
        if (m_pButton != nullptr && m_pButton->IsComboField() && (nKey == VK_UP || nKey == VK_DOWN || nKey == VK_F4)) {
            CString s;
            GetWindowText(s);
            // The window already holds the text, so it is checked against itself. If it is
            // refused, the buffer keeps the last accepted text and that is what gets committed.
            if (m_pTextTarget != nullptr && (m_pCbVerify == nullptr || m_pCbVerify(*this, m_pCookie, s, s)))
                *m_pTextTarget = s;
            m_nEditFlags |= 0x01;
            ::PostMessageA(m_hWnd, WM_CLOSE_EDITOR, 2, 0);
            return 0;
        }
        // Enter commits: request 1. The text is taken over under the same check as for the list
        // keys.
        if (nKey == VK_RETURN) {
            CString s;
            GetWindowText(s);
            if (m_pTextTarget != nullptr && (m_pCbVerify == nullptr || m_pCbVerify(*this, m_pCookie, s, s)))
                *m_pTextTarget = s;
            m_nEditFlags |= 0x01;
            ::PostMessageA(m_hWnd, WM_CLOSE_EDITOR, 1, 0);
            return 0;
        }
        // Keys such as Delete change the text without a character message, so key presses are
        // validated too. Ctrl and Alt together pass, because AltGr arrives as that pair; Alt alone
        // cancels.
        if (!bAlt || bCtrl)
            return ValidatedChange(message, wParam, lParam);
        StartClosing();
        return 0;
    }
    case WM_SYSKEYDOWN:
        // The system gives the Alt key itself, and every key pressed with Alt held, as a
        // system key unless Ctrl is held too: either cancels like the Alt rule above.
        if (!bCtrl && (wParam == VK_MENU || bAlt || (lParam & 0x20000000) != 0)) {
            StartClosing();
            return 0;
        }
        // With Ctrl held the key goes on to the base class.
        break;
    case WM_CHAR:
        // These characters never become text: Enter and Escape have already acted on their
        // key-down, and a tab has no place in a field of one line.
        if (wParam == '\r' || wParam == 0x1B || wParam == '\t')
            return 0;
        return ValidatedChange(message, wParam, lParam);
    default:
        break;
    }
    return CExtEditBase::WindowProc(message, wParam, lParam);
}

// ---- drop-down list ---------------------------------------------------------------------------

CExtPopupMenuWnd* CExtBarTextFieldButton::CreateDropDownPopup()
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    // The list is made for the button's owner window: its messages go there, not to the bar.
    CWnd* pOwner = GetCmdTargetWnd();
    if (pOwner == nullptr)
        pOwner = pBar;
    HWND hOwner = pOwner->GetSafeHwnd();
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    CExtCustomizeSite* pSite = FieldSite(&pNode);
    // A popup supplied by the site replaces the list entirely: none of the callbacks below are set
    // on it.
    if (pSite != nullptr)
        if (CExtPopupMenuWnd* pSitePopup = pSite->CreateFieldPopup(0, pNode, pOwner, 0))
            return pSitePopup;
    CExtPopupMenuWnd* pMenu = FindCmdTargetUpChain(hOwner, RUNTIME_CLASS(CExtPopupListBoxMenuWnd), this);
    CExtPopupListBoxMenuWnd* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(pMenu);
    // A menu of another class cannot hold the list, so it is deleted and the field opens nothing.
    if (pPopup == nullptr) {
        delete pMenu;
        return nullptr;
    }
    // The site works on a copy, so what it changes holds for this popup and not for the field's
    // later ones.
    DWORD dwListStyle = m_dwListBoxStyles;
    if (pSite != nullptr)
        pSite->OnListBoxCreate(0, pNode, &dwListStyle);
    pPopup->SetListBoxParams(m_lParamCookie, dwListStyle);
    // All callbacks carry the button as their cookie, so the button must live as long as the popup
    // can call it.
    pPopup->m_pCbListBoxSelection = &CbListSelection;
    pPopup->m_pSelectionCookie = this;
    pPopup->m_pCbInitListBoxContent = &CbListInit;
    pPopup->m_pInitListBoxCookie = this;
    pPopup->m_pCbListBoxItemDraw = &CbListDraw;
    pPopup->m_pCbListBoxItemMeasure = &CbListMeasure;
    pPopup->m_pListBoxItemCookie = this;
    pPopup->m_pCbListBoxSizeQuery = &CbListSize;
    pPopup->m_pListBoxSizeCookie = this;
    // A first size worked out from the field's own entries; the size callback set above can
    // measure again with the real list box.
    const CSize size = CalcDropDownSize();
    pPopup->m_sizeChildControl = SIZE{size.cx, size.cy};
    // On success the popup passes to the caller: TrackDropDown shows it, PutToPopupMenu inserts it
    // into a menu.
    if (!pPopup->CreatePopupMenu(hOwner)) {
        delete pPopup;
        return nullptr;
    }
    return pPopup;
}

// Estimates the list's size before the list window exists. The site's answer comes first, then
// fixed sizes when there are no texts to measure, then the measured entries.
CSize CExtBarTextFieldButton::CalcDropDownSize()
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode)) {
        SIZE sizeSite = {0, 0};
        pSite->GetListBoxSize(sizeSite, 0, pNode);
        // The site's size counts only when both sides are positive; 0 by 0 means that it leaves
        // the choice to the field.
        if (sizeSite.cx > 0 && sizeSite.cy > 0)
            return CSize(sizeSite.cx, sizeSite.cy);
    }
    CExtPaintManager* pPM = PM();
    const int nDropW = pPM != nullptr ? pPM->GetDropDownButtonWidth(this) : ::GetSystemMetrics(SM_CXVSCROLL);
    // There is nothing to measure here, so the set width and height apply, or 150 by 100 where
    // they are not positive.
    if ((m_dwListBoxStyles & LBS_HASSTRINGS) == 0 || m_arrLbItems.empty())
        return CSize(m_nDropDownWidth > 0 ? m_nDropDownWidth : 150, m_nDropDownHeightMax > 0 ? m_nDropDownHeightMax : 100);
    const bool bOwnerDraw = (m_dwListBoxStyles & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    const CSize margins = GetListItemMargins();
    int nWidest = 0, nHeight = 0;
    for (const CString& s : m_arrLbItems) {
        CSize size = MeasureOneLine(s.IsEmpty() ? kEmptyItemSample : static_cast<LPCTSTR>(s));
        // Only owner-drawn entries get the margins, since a standard list box draws its rows
        // without them.
        if (bOwnerDraw) {
            size.cx += 2 * margins.cx;
            size.cy += 2 * margins.cy;
        }
        nWidest = std::max(nWidest, static_cast<int>(size.cx));
        // Three owner-drawn entries of 13 pixels with a vertical margin of 1 make 3 * 15 = 45, and
        // 47 with the 2 added below.
        nHeight += size.cy;
    }
    nHeight += 2;
    bool bLimited = false;
    // The greatest height counts only when it is positive. With 40 set, the 47 pixels above become
    // 40 and the list has to scroll.
    if (m_nDropDownHeightMax > 0 && nHeight > m_nDropDownHeightMax) {
        nHeight = m_nDropDownHeightMax;
        bLimited = true;
    }
    int nWidth = m_nDropDownWidth;
    // -2 takes the field's width plus the drop-down button, and -1 fits the widest entry; another
    // value is the width itself.
    if (m_nDropDownWidth == -2) {
        nWidth = GetFieldWidth() + nDropW;
    } else if (m_nDropDownWidth == -1) {
        // An entry of 80 pixels and frames of 4 give 88. A list that scrolls, or always shows its
        // scroll bar, also gets the drop-down width and one frame: 88 + 17 + 4 = 109.
        nWidth = nWidest + 2 * ::GetSystemMetrics(SM_CXFRAME);
        if (bLimited || (m_dwListBoxStyles & LBS_DISABLENOSCROLL) != 0)
            nWidth += nDropW + ::GetSystemMetrics(SM_CXFRAME);
    }
    return CSize(nWidth, nHeight);
}

// Fills the new list box: by the site when it answers true, otherwise from the field's own
// entries.
bool CExtBarTextFieldButton::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        if (pSite->OnListBoxInitContent(0, pNode, wndListBox))
            return true;
    // A list without strings cannot take the texts, yet it counts as handled.
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return true;
    for (const CString& s : m_arrLbItems)
        wndListBox.AddString(s);
    // Bit 2 is set when the list is opened out of the editor. SelectString searches from the top
    // for an entry that begins with the text, so "12" selects "120" if that comes first.
    if ((m_nFieldFlags & 0x04) != 0 && !m_arrLbItems.empty() && !GetFieldText().IsEmpty())
        wndListBox.SelectString(-1, GetFieldText());
    return true;
}

// Sizes the finished list box from its measured rows, within the monitor's work area. With a site,
// the site's size is returned as it is.
CSize CExtBarTextFieldButton::OnPopupListBoxCalcSize(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode)) {
        SIZE size = {0, 0};
        pSite->MeasureFieldListBox(size, this, pNode, wndListBox);
        return CSize(size.cx, size.cy);
    }
    CRect rcList;
    wndListBox.GetWindowRect(&rcList);
    CExtPopupMenuWnd* pMenu = wndListBox.GetHostMenu();
    if (pMenu == nullptr)
        return rcList.Size();
    // The work area of the popup's monitor less the popup's frame.
    MonitorAreaInfo mai;
    MonitorAreaInfo::FromHwnd(mai, pMenu->GetSafeHwnd());
    RECT M;
    pMenu->AdjustClientForBorders(M);
    const int S = pMenu->GetShadowSize();
    // A work area 1920 wide with borders of 1 and a shadow of 4 leaves 1914 pixels for the list.
    const int nAvailW = mai.m_rcWorkArea.Width() - M.left - M.right - S;
    const int nAvailH = mai.m_rcWorkArea.Height() - M.top - M.bottom - S;
    int nWidest = 0, nHeight = 0;
    const int nCount = wndListBox.GetCount();
    for (int i = 0; i < nCount; ++i) {
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(wndListBox.GetDlgCtrlID());
        mis.itemID = static_cast<UINT>(i);
        mis.itemData = wndListBox.GetItemData(i);
        // The popup measures the item (as the list's owner); an unanswered one counts not.
        if (::SendMessageA(pMenu->GetSafeHwnd(), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis)) == 0)
            continue;
        nWidest = std::max(nWidest, static_cast<int>(mis.itemWidth));
        // Once the rows fill the available height further ones add nothing, but their widths still
        // count.
        if (nHeight < nAvailH)
            nHeight += static_cast<int>(mis.itemHeight);
    }
    // Room for a vertical scroll bar is always added: rows of 80 pixels and a bar of 17 give 97.
    // The least value of 10 keeps an empty list visible.
    int nWidth = std::min(::GetSystemMetrics(SM_CXVSCROLL) + std::max(nWidest, 10), nAvailW);
    nHeight = std::min(std::max(nHeight, 10), nAvailH);
    // With -2 the list is as wide as the button, and the limit worked out above does not apply.
    if (m_nDropDownWidth == -2)
        nWidth = m_rcButton.Width();
    return CSize(nWidth, nHeight);
}

// Runs when the selection moves in the open list. The entry is only shown in the field as a
// preview; nothing is validated or stored yet.
bool CExtBarTextFieldButton::OnPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        if (pSite->OnListBoxEvent0(0, pNode, wndListBox))
            return true;
    // The selection is -1 when there is none, and then the preview stays as it is.
    const int nSel = wndListBox.GetCurSel();
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) != 0 && nSel >= 0) {
        wndListBox.GetText(nSel, m_sTextInplaceBuffer);
        RedrawButton();
    }
    return false;
}

// Runs when an entry is chosen: the text is validated and becomes the field's text. A refused one
// leaves the field as it was.
bool CExtBarTextFieldButton::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        if (pSite->OnListBoxEvent1(0, pNode, wndListBox))
            return true;
    const int nSel = wndListBox.GetCurSel();
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) != 0 && nSel >= 0) {
        CString s;
        wndListBox.GetText(nSel, s);
        SetFieldText(s, true);
    }
    RedrawButton();
    // False reports that the site did not take the event; the field has done its part all the
    // same.
    return false;
}

bool CExtBarTextFieldButton::OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        if (pSite->OnListBoxEvent2(0, pNode, wndListBox))
            return true;
    (void)wndListBox;
    // The preview goes without being stored, and the field's own text was never changed.
    RedrawButton();
    return false;
}

bool CExtBarTextFieldButton::OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    CExtCustomizeSite* pSite = FieldSite(&pNode);
    // Without a site the closing of the list is not answered.
    return pSite != nullptr && pSite->OnListBoxEvent3(0, pNode, wndListBox);
}

bool CExtBarTextFieldButton::OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, LPMEASUREITEMSTRUCT pMIS)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        if (pSite->OnListBoxItemMeasure(0, pNode, wndListBox, pMIS))
            return true;
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    // An empty text or an index outside the list keeps 10 by 10, so the row does not shrink to
    // nothing.
    pMIS->itemWidth = pMIS->itemHeight = 10;
    const int nIndex = static_cast<int>(pMIS->itemID);
    if (nIndex >= 0 && nIndex < wndListBox.GetCount()) {
        CString s;
        wndListBox.GetText(nIndex, s);
        if (!s.IsEmpty()) {
            // A text of 60 by 13 with the default margins of 2 and 1 gives a row of 64 by 15. The
            // item drawing insets its text by the same margins, so the two must stay in step.
            const CSize size = MeasureOneLine(s);
            const CSize m = GetListItemMargins();
            pMIS->itemWidth = static_cast<UINT>(size.cx + 2 * m.cx);
            pMIS->itemHeight = static_cast<UINT>(size.cy + 2 * m.cy);
        }
    }
    return true;
}

// Draws one row: the site first, otherwise the field's own drawing for a list with strings. True
// means that the row is done, even when there was nothing to draw.
bool CExtBarTextFieldButton::OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, LPDRAWITEMSTRUCT pDIS)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        if (pSite->OnListBoxItemDraw(0, pNode, wndListBox, pDIS))
            return true;
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    // A request that only concerns the focus is skipped, since the focus rectangle is drawn
    // together with the selection.
    if ((pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return true;
    const int nIndex = static_cast<int>(pDIS->itemID);
    if (nIndex < 0 || nIndex >= wndListBox.GetCount())
        return true;
    CExtPaintManager* pPM = PM();
    if (pPM == nullptr)
        return false;
    HDC hDC = pDIS->hDC;
    RECT rcItem = pDIS->rcItem;
    RECT rcFill = rcItem;
    // The last row also clears the space below it down to the end of the list, which no other row
    // would paint.
    if (nIndex == wndListBox.GetCount() - 1) {
        RECT rcClient;
        ::GetClientRect(wndListBox.GetSafeHwnd(), &rcClient);
        rcFill.bottom = std::max(rcFill.bottom, rcClient.bottom);
    }
    auto fill = [&](const RECT& rc, COLORREF clr) {
        HBRUSH h = ::CreateSolidBrush(clr);
        ::FillRect(hDC, &rc, h);
        ::DeleteObject(h);
    };
    fill(rcFill, pPM->LookupColor(5));
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    const bool bEnabled = wndListBox.IsItemEnabled(nIndex);
    // The list may give an item its own colours; -1 stands for none. They apply only while the
    // item is not selected, so that the selection looks the same on every row.
    const COLORREF clrOwnBk = wndListBox.GetItemBkColor(nIndex);
    const COLORREF clrOwnText = wndListBox.GetItemTextColor(nIndex);
    // A disabled item shows no selection bar, even when it is the selected one.
    COLORREF clrBk = (bSelected && bEnabled) ? pPM->LookupColor(13) : pPM->LookupColor(5);
    if (clrOwnBk != COLORREF(-1) && !bSelected)
        clrBk = clrOwnBk;
    COLORREF clrText = !bEnabled ? pPM->LookupColor(1017) : (bSelected ? pPM->LookupColor(14) : pPM->LookupColor(18));
    if (clrOwnText != COLORREF(-1) && !bSelected)
        clrText = clrOwnText;
    fill(rcItem, clrBk);
    CString s;
    wndListBox.GetText(nIndex, s);
    const CSize m = GetListItemMargins();
    RECT rcText = rcItem;
    ::InflateRect(&rcText, -m.cx, -m.cy);
    // Mode, colour and font are put back afterwards, because the device context belongs to the
    // list box and not to this method.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    HGDIOBJ hOldFont = ::SelectObject(hDC, NormalFont());
    ExtRichDrawText(0, 0, hDC, s, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    // The focus rectangle marks the selected, enabled row. The text and background colours are set
    // for this one call and restored after it.
    if (bSelected && bEnabled) {
        const COLORREF t = ::SetTextColor(hDC, RGB(255, 255, 255));
        const COLORREF b = ::SetBkColor(hDC, RGB(0, 0, 0));
        ::DrawFocusRect(hDC, &rcItem);
        ::SetTextColor(hDC, t);
        ::SetBkColor(hDC, b);
    }
    return true;
}

// Sorts the list's notifications to the four handlers. A kind that is not one of the three named
// ones counts as the closing of the list.
bool CExtBarTextFieldButton::CbListSelection(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, int eSAT)
{
    CExtBarTextFieldButton* p = static_cast<CExtBarTextFieldButton*>(pCookie);
    if (p == nullptr)
        return false;
    switch (eSAT) {
    case CExtPopupInplaceListBox::__SAT_SELCHANGE: return p->OnPopupListBoxSelChange(wndListBox);
    case CExtPopupInplaceListBox::__SAT_SELENDOK: return p->OnPopupListBoxSelEndOK(wndListBox);
    case CExtPopupInplaceListBox::__SAT_SELENDCANCEL: return p->OnPopupListBoxSelEndCancel(wndListBox);
    default: return p->OnPopupListBoxClose(wndListBox);
    }
}

bool CExtBarTextFieldButton::CbListInit(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie)
{
    CExtBarTextFieldButton* p = static_cast<CExtBarTextFieldButton*>(pCookie);
    return p != nullptr && p->OnPopupListBoxInitContent(wndListBox);
}

bool CExtBarTextFieldButton::CbListDraw(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS)
{
    CExtBarTextFieldButton* p = static_cast<CExtBarTextFieldButton*>(pCookie);
    return p != nullptr && p->OnPopupListBoxItemDraw(wndListBox, pDIS);
}

bool CExtBarTextFieldButton::CbListMeasure(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie,
                                           LPMEASUREITEMSTRUCT pMIS)
{
    CExtBarTextFieldButton* p = static_cast<CExtBarTextFieldButton*>(pCookie);
    return p != nullptr && p->OnPopupListBoxItemMeasure(wndListBox, pMIS);
}

// Null tells the popup that there is no answer, and sizeOut is then left untouched.
SIZE* CExtBarTextFieldButton::CbListSize(SIZE& sizeOut, CExtPopupInplaceListBox& wndListBox, LPVOID pCookie)
{
    CExtBarTextFieldButton* p = static_cast<CExtBarTextFieldButton*>(pCookie);
    if (p == nullptr)
        return nullptr;
    const CSize size = p->OnPopupListBoxCalcSize(wndListBox);
    sizeOut = SIZE{size.cx, size.cy};
    return &sizeOut;
}

// bSelectAny has no effect here; a list opened this way starts without a selected entry.
UINT CExtBarTextFieldButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation)
{
    (void)bSelectAny;
    return TrackDropDown(point, false, bForceNoAnimation);
}

// Opens the drop-down and tracks it, keeping the field pressed meanwhile. It returns -1 on every
// path, so the result does not tell whether a popup was shown.
UINT CExtBarTextFieldButton::TrackDropDown(CPoint point, bool bSelectCurrent, bool bForce)
{
    CExtToolControlBar* pBar = GetBar();
    // A list that is already open is not opened a second time.
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsCustomizeMode() || IsDisabled()
        || !IsComboField() || !IsShownAsField() || IsListOpen())
        return UINT(-1);
    CExtToolControlBar::CancelAllTracking();
    // The editor must be gone before the popup comes up; otherwise the active popup would make it
    // ask for its own close.
    CancelEditing();
    if (pBar->IsFloating())
        if (CFrameWnd* pFrame = pBar->GetParentFrame())
            pFrame->BringWindowToTop();
    CExtPopupMenuWnd* pPopup = CreateDropDownPopup();
    if (pPopup == nullptr)
        return UINT(-1);
    RECT B;
    pPopup->AdjustClientForBorders(B);
    // The popup must not cover this area. With a button from 100 to 200, borders of 1 and a
    // drop-down of 13, it runs from 99 to 200 + 1 + 13 - 1 = 213 before it is mapped to the
    // screen.
    CRect rcExclude = m_rcButton;
    rcExclude.InflateRect(B.left, B.top, B.right, B.bottom);
    CExtPaintManager* pPM = PM();
    const int nDropW = pPM != nullptr ? pPM->GetDropDownButtonWidth(this) : ::GetSystemMetrics(SM_CXVSCROLL);
    rcExclude.right += nDropW - B.left;
    pBar->ClientToScreen(&rcExclude);
    UINT nFlags = GetTrackPopupFlags() | 0x880;
    if (bForce)
        nFlags |= 0x8000;
    // The pressed style and bit 1 stand while the popup is tracked and are both taken back below.
    ModifyStyle(TBBS_PRESSED);
    m_nFieldFlags |= 0x02;
    // The preview starts from the field's present text; Paint reads the buffer while the list is
    // open, so it must be filled before the redraw.
    m_sTextInplaceBuffer = GetFieldText();
    m_nFieldFlags = static_cast<BYTE>(bSelectCurrent ? (m_nFieldFlags | 0x04) : (m_nFieldFlags & ~0x04));
    RedrawButton();
    HWND hBar = pBar->GetSafeHwnd();
    // The slot is noted before tracking, because the button can only be recognised by it
    // afterwards.
    const int nIndex = GetIndexInBar();
    CExtToolControlBar::g_pTrackingMenuTBB = this;
    CPoint ptScreen = point;
    pBar->ClientToScreen(&ptScreen);
    const bool bTracked = pPopup->TrackPopupMenu(nFlags, ptScreen.x, ptScreen.y, &rcExclude, pBar, nullptr,
                                                 nullptr, true);
    // Nothing is being tracked after a failure, so the mark is cleared even before the button is
    // checked.
    if (!bTracked)
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
    // Handlers that ran during the tracking may have destroyed the bar or replaced its buttons.
    // Then no member may be used, and even the flags stay as they are.
    if (!::IsWindow(hBar) || !IsStillOnBar(pBar, nIndex))
        return UINT(-1);
    if (CExtToolControlBar::g_pTrackingMenuTBB == this)
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
    ModifyStyle(0, TBBS_PRESSED);
    m_nFieldFlags &= static_cast<BYTE>(~0x02);
    RedrawButton();
    // With option bit 1 set and bit 0 clear, the field goes straight back to editing once the list
    // has closed.
    if ((m_nTextFieldOptions & 0x02) != 0 && (m_nTextFieldOptions & 0x01) == 0)
        StartEditing();
    return UINT(-1);
}

// ---- context menu and clipboard ----------------------------------------------------------------

CString CExtBarTextFieldButton::ContextMenuText(UINT nCmdID)
{
    // A command's string resource holds the long prompt and, after a line break, the short text.
    // "Cut the selection\nCut" gives "Cut"; a string without a break is used whole.
    CString s;
    if (g_ResourceManager->LoadStringDefault(s, nCmdID) && !s.IsEmpty()) {
        s.Replace("\t", " ");
        s.Remove('\r');
        const int n = s.ReverseFind('\n');
        if (n >= 0)
            s = s.Mid(n + 1);
        s.Trim();
    } else {
        s.Empty();
    }
    // A missing or blank resource gives the English text; an id other than cut and copy gets the
    // one for paste.
    if (s.IsEmpty())
        s = nCmdID == ID_EDIT_CUT ? "Cu&t" : nCmdID == ID_EDIT_COPY ? "&Copy" : "&Paste";
    return s;
}

CString CExtBarTextFieldButton::ContextMenuCommandText(HWND hBar, UINT nCmdID)
{
    // The bar's command profile keeps the command; one without a menu text gets the text of
    // the string resource (or the English one) for good.
    LPCTSTR strProfile = hBar != nullptr ? g_CmdManager->ProfileNameForWindow(hBar) : nullptr;
    CExtCmdProfile* pProfile = strProfile != nullptr ? g_CmdManager->FindProfile(strProfile) : nullptr;
    CExtCmdItem* pItem = nullptr;
    if (pProfile != nullptr) {
        pItem = pProfile->CmdGetPtr(nCmdID);
        if (pItem == nullptr)
            pItem = pProfile->CmdAllocPtr(nCmdID);
    }
    // Without a profile entry the text is worked out for this call and kept nowhere.
    if (pItem == nullptr)
        return ContextMenuText(nCmdID);
    if (pItem->m_sMenuText.IsEmpty())
        pItem->m_sMenuText = ContextMenuText(nCmdID);
    return pItem->m_sMenuText;
}

bool CExtBarTextFieldButton::KeyTipInvokeAction(bool& bContinue)
{
    // The typed key tip ends the bar's key-tip mode and starts editing; no menu follows.
    bContinue = false;
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return true;
    // Every button's tip is hidden before editing starts, because StartEditing returns only after
    // the user has finished.
    for (int i = 0; i < pBar->GetButtonsCount(); ++i)
        if (CExtBarButton* pButton = pBar->GetButton(i))
            if (pButton->GetKeyTipWnd() != nullptr)
                pButton->KeyTipHide();
    if (auto* pMenuBar = dynamic_cast<CExtMenuControlBar*>(pBar))
        pMenuBar->ExitKeyboardMode(false);
    else
        pBar->HideKeyTips();
    pBar->Invalidate();
    // Painting at once removes what is left of the tips before the editor opens over the bar.
    pBar->UpdateWindow();
    StartEditing();
    return true;
}

bool CExtBarTextFieldButton::CopyToClipboard(const CString& strText)
{
    CExtToolControlBar* pBar = GetBar();
    return ExtSetClipboardText(pBar != nullptr ? pBar->GetSafeHwnd() : nullptr, strText,
                               static_cast<size_t>(strText.GetLength()));
}

// Reads Unicode text if there is some and plain text otherwise. strText is changed only when the
// result is true.
bool CExtBarTextFieldButton::ReadClipboardText(CString& strText)
{
    CExtToolControlBar* pBar = GetBar();
    if (!::OpenClipboard(pBar != nullptr ? pBar->GetSafeHwnd() : nullptr))
        return false;
    bool bRead = false;
    if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const WCHAR* p = static_cast<const WCHAR*>(::GlobalLock(h))) {
            // The length -1 makes the count include the closing zero, so "ab" needs a buffer of 3
            // bytes and the result can be used as a C string. Characters outside the thread's code
            // page are replaced in the conversion.
            const int n = ::WideCharToMultiByte(CP_THREAD_ACP, 0, p, -1, nullptr, 0, nullptr, nullptr);
            if (n > 0) {
                std::vector<char> buf(static_cast<size_t>(n));
                ::WideCharToMultiByte(CP_THREAD_ACP, 0, p, -1, buf.data(), n, nullptr, nullptr);
                strText = buf.data();
                bRead = true;
            }
            ::GlobalUnlock(h);
        }
    } else if (HANDLE h2 = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h2))) {
            strText = p;
            bRead = true;
            ::GlobalUnlock(h2);
        }
    }
    ::CloseClipboard();
    return bRead;
}

// Shows Cut, Copy and Paste for the field and carries out the choice itself. It works on the open
// editor's selection or, without an editor, on the whole field text.
void CExtBarTextFieldButton::TrackContextMenu(CPoint ptScreen)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsCustomizeMode() || IsDisabled())
        return;
    CExtToolControlBar::CancelAllTracking();
    const int nIndex = GetIndexInBar();
    HWND hBar = pBar->GetSafeHwnd();
    // The state of the three commands: the editor's text and selection, or the whole text.
    CInPlaceEditWnd* pEdit = dynamic_cast<CInPlaceEditWnd*>(CWnd::FromHandlePermanent(m_hWndCtrl));
    CString strText;
    int nSelStart = 0, nSelEnd = 0;
    // A list-only field takes no typed text, so cutting and pasting are ruled out from the start.
    bool bReadOnly = IsListOnly();
    if (pEdit != nullptr) {
        pEdit->GetWindowText(strText);
        DWORD s = 0, e = 0;
        pEdit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        nSelStart = static_cast<int>(s);
        nSelEnd = static_cast<int>(e);
        bReadOnly = bReadOnly || (pEdit->GetStyle() & ES_READONLY) != 0;
    } else {
        strText = GetFieldText();
        // Without an editor the whole text counts as selected, so a paste replaces all of it.
        nSelEnd = strText.GetLength();
    }
    const bool bSel = nSelEnd > nSelStart;
    const bool bCanPaste = !bReadOnly && (::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_UNICODETEXT));
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    if (!pPopup->CreatePopupMenu(hBar)) {
        delete pPopup;
        return;
    }
    const UINT ids[3] = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE};
    const bool enabled[3] = {bSel && !bReadOnly, !strText.IsEmpty(), bCanPaste};
    for (int i = 0; i < 3; ++i) {
        pPopup->ItemInsertSpecial(ids[i], -1, ContextMenuCommandText(hBar, ids[i]), nullptr);
        const int n = pPopup->ItemGetCount() - 1;
        // The state worked out above must hold, so the command manager is kept from updating these
        // items.
        pPopup->ItemGetInfo(n).m_bNoCmdManager = true;
        pPopup->ItemGetInfo(n).m_bForceEnabled = enabled[i];
        pPopup->ItemEnable(n, enabled[i]);
    }
    // The chosen command comes back in nResult and is carried out below; 0 means that the menu
    // closed without a choice.
    UINT nResult = 0;
    if (!pPopup->TrackPopupMenu(0x0F80, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, &nResult))
        return;
    // The menu ran its own message handling, so the bar and the button's slot are checked before
    // the button is used.
    if (!::IsWindow(hBar) || !IsStillOnBar(pBar, nIndex) || nResult == 0)
        return;
    // The editor may have closed while the menu was open, so the earlier pointer is not used
    // again.
    pEdit = dynamic_cast<CInPlaceEditWnd*>(CWnd::FromHandlePermanent(m_hWndCtrl));
    switch (nResult) {
    case ID_EDIT_COPY:
        if (pEdit == nullptr)
            CopyToClipboard(strText);
        else if (bSel)
            CopyToClipboard(strText.Mid(nSelStart, nSelEnd - nSelStart));
        break;
    case ID_EDIT_CUT:
        if (pEdit != nullptr && bSel) {
            CopyToClipboard(strText.Mid(nSelStart, nSelEnd - nSelStart));
            // With "abcdef" and the characters from 2 to 4 selected, "cd" goes to the clipboard,
            // "abef" stays, and the caret stands at 2.
            const CString strNew = strText.Left(nSelStart) + strText.Mid(nSelEnd);
            if (SetFieldText(strNew, true)) {
                // Setting the window's text does not pass through ValidatedChange, so the buffer
                // is brought into line by hand; otherwise a later commit would bring the old text
                // back.
                m_sTextInplaceBuffer = strNew;
                pEdit->SetWindowText(strNew);
                pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(nSelStart), nSelStart);
            }
        }
        break;
    case ID_EDIT_PASTE: {
        CString strClip;
        if (!ReadClipboardText(strClip))
            break;
        // Pasting "XY" over the characters from 2 to 4 of "abcdef" gives "abXYef" with the caret
        // at 4, right after the new text. A refused result changes neither the field nor the
        // editor.
        const CString strNew = strText.Left(nSelStart) + strClip + strText.Mid(nSelEnd);
        if (SetFieldText(strNew, true)) {
            m_sTextInplaceBuffer = strNew;
            if (pEdit != nullptr) {
                pEdit->SetWindowText(strNew);
                const int nCaret = nSelStart + strClip.GetLength();
                pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(nCaret), nCaret);
            }
            RedrawButton();
        }
        break;
    }
    default:
        break;
    }
}

// The space around a list row's text, used for measuring and drawing alike. The site's margins
// count only when both are positive; otherwise they are 2 across and 1 down.
CSize CExtBarTextFieldButton::GetListItemMargins() const
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = const_cast<CExtBarTextFieldButton*>(this)->FieldSite(&pNode)) {
        SIZE size = {0, 0};
        pSite->GetListBoxItemMargins(size, 0, pNode);
        if (size.cx > 0 && size.cy > 0)
            return CSize(size.cx, size.cy);
    }
    return CSize(2, 1);
}
