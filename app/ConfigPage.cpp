/*
 * Gives the configuration pages a message box that takes its text and caption from the string
 * table, the binding of their four chip buttons, and helpers that show or enable a control by id.
 */
#include "ConfigPage.h"

#include <framework/dlgdata.h>

CConfigPage::CConfigPage(UINT nIDTemplate, CWnd* pOwner) : CDialog(nIDTemplate, pOwner), m_pDoc(nullptr) {}

CConfigPage::~CConfigPage() {}

int CConfigPage::PageMessage(UINT nTextId, UINT nType)
{
    CString text, caption;
    text.LoadString(nTextId);
    caption.LoadString(IDS_CONFIG_CAPTION);
    return ::MessageBoxA(m_hWnd, text, caption, nType);
}

void CConfigPage::BindChipButtons(CDataExchange* pDX, CExtButton (&buttons)[4])
{
    DDX_Control(pDX, IDC_PAGE_PROGRAM, buttons[0]);
    DDX_Control(pDX, IDC_PAGE_VERIFY, buttons[1]);
    DDX_Control(pDX, IDC_PAGE_READ, buttons[2]);
    DDX_Control(pDX, IDC_PAGE_WRITE, buttons[3]);
}

void ShowDlgItem(CWnd* pDlg, int nId, bool bShow)
{
    // A dialog without this control gives a null handle and is left alone.
    if (HWND h = ::GetDlgItem(pDlg->GetSafeHwnd(), nId))
        ::ShowWindow(h, bShow ? SW_SHOW : SW_HIDE);
}

void EnableDlgItem(CWnd* pDlg, int nId, bool bEnable)
{
    if (HWND h = ::GetDlgItem(pDlg->GetSafeHwnd(), nId))
        ::EnableWindow(h, bEnable ? TRUE : FALSE);
}
