#include "CExtColorDlg.h"

#include <commdlg.h>

CExtColorDlg::CExtColorDlg(COLORREF clrInit, COLORREF clrNew, CWnd* pParentWnd)
    : m_clrInit(clrInit)
    , m_clrNew(clrNew)
    , m_pParentWnd(pParentWnd)
{
}

CExtColorDlg::~CExtColorDlg() = default;

INT_PTR CExtColorDlg::DoModal()
{
    static COLORREF s_arrCustom[16] = {};
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
    cc.rgbResult = m_clrInit == COLORREF(-1) ? RGB(0, 0, 0) : m_clrInit;
    cc.lpCustColors = s_arrCustom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!::ChooseColorA(&cc))
        return IDCANCEL;
    m_clrNew = cc.rgbResult;
    return IDOK;
}
