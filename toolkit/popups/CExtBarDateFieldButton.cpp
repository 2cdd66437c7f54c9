/*
 * Builds the calendar popup of a tool bar date field and brings the popup's callbacks back to the
 * field. CreateDropDownPopup first lets the customize site supply a popup of its own; otherwise it
 * sets up a date picker and registers two static functions with the button as their cookie. Those
 * functions forward to the virtual handlers, which pass the calendar's initial content and its
 * selection on to the site.
 */
#include "CExtBarDateFieldButton.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtCustomizeSite.h"
#include "CExtToolControlBar.h"

IMPLEMENT_DYNCREATE(CExtBarDateFieldButton, CExtBarTextFieldButton)

CExtBarDateFieldButton::CExtBarDateFieldButton(int nTextFieldWidth, CExtToolControlBar* pBar, UINT nCmdID,
                                               UINT nStyle)
    : CExtBarTextFieldButton(true, nTextFieldWidth, pBar, nCmdID, nStyle)
{
}

CExtBarDateFieldButton::~CExtBarDateFieldButton() = default;

// The cookie is the button that CreateDropDownPopup registered, taken without a check, so the
// button must outlive the popup.
bool CExtBarDateFieldButton::CbDatePickerSelection(LPVOID pSelectionNotification, LPVOID pCookie)
{
    return static_cast<CExtBarDateFieldButton*>(pCookie)->OnPopupDatePickerSelection(pSelectionNotification);
}

bool CExtBarDateFieldButton::CbDatePickerInit(CExtDatePickerWnd& wndDatePicker, LPVOID pCookie)
{
    return static_cast<CExtBarDateFieldButton*>(pCookie)->OnPopupDatePickerInitContent(wndDatePicker);
}

bool CExtBarDateFieldButton::OnPopupDatePickerInitContent(CExtDatePickerWnd& wndDatePicker)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        pSite->OnDatePickerInitContent(0, pNode, wndDatePicker);
    // The field fills its calendar itself (or through the site), never by the message.
    return true;
}

bool CExtBarDateFieldButton::OnPopupDatePickerSelection(LPVOID pSelectionNotification)
{
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    if (CExtCustomizeSite* pSite = FieldSite(&pNode))
        return pSite->OnDatePickerSelection(0, pNode, reinterpret_cast<WPARAM>(pSelectionNotification));
    return false;
}

CExtPopupMenuWnd* CExtBarDateFieldButton::CreateDropDownPopup()
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    CWnd* pOwner = GetCmdTargetWnd();
    if (pOwner == nullptr)
        pOwner = pBar;
    HWND hOwner = pOwner->GetSafeHwnd();
    CExtCustomizeCmdTreeNode* pNode = nullptr;
    CExtCustomizeSite* pSite = FieldSite(&pNode);
    if (pSite != nullptr)
        if (CExtPopupMenuWnd* pSitePopup = pSite->CreateFieldPopup(0, pNode, pOwner, 0))
            return pSitePopup;
    // One column and one row in the default style hold unless the site changes them before the
    // picker is set up.
    int nColumns = 1, nRows = 1;
    DWORD dwStyle = 7703;
    if (pSite != nullptr)
        pSite->OnDatePickerGetParams(0, pNode, nColumns, nRows, dwStyle);
    CExtPopupMenuWnd* pMenu = FindCmdTargetUpChain(hOwner, RUNTIME_CLASS(CExtPopupDatePickerMenuWnd), this);
    CExtPopupDatePickerMenuWnd* pPopup = dynamic_cast<CExtPopupDatePickerMenuWnd*>(pMenu);
    // A menu of another class cannot show the calendar: it is deleted (a null one harmlessly) and
    // nothing opens.
    if (pPopup == nullptr) {
        delete pMenu;
        return nullptr;
    }
    pPopup->SetDatePickerParams(m_lParamCookie, nColumns, nRows, 0x52000000, dwStyle);
    pPopup->m_pCbDatePickerSelection = &CbDatePickerSelection;
    pPopup->m_pDatePickerSelectionCookie = this;
    pPopup->m_pCbInitDatePickerContent = &CbDatePickerInit;
    pPopup->m_pInitDatePickerCookie = this;
    // Until the window exists the popup belongs to this method; on success the caller takes it
    // over.
    if (!pPopup->CreatePopupMenu(hOwner)) {
        delete pPopup;
        return nullptr;
    }
    return pPopup;
}
