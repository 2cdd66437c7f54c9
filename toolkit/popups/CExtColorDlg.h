// CExtColorDlg: the toolkit's colour dialog. So far it runs the system's full colour dialog
// with the initial colour preset; the toolkit's own dialog comes with the rest of this
// subsystem. After IDOK the chosen colour is m_clrNew.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtColorDlg
{
public:
    CExtColorDlg(COLORREF clrInit, COLORREF clrNew, CWnd* pParentWnd = nullptr);
    virtual ~CExtColorDlg();
    virtual INT_PTR DoModal();

    COLORREF m_clrInit;
    COLORREF m_clrNew;
    CWnd* m_pParentWnd;
};
