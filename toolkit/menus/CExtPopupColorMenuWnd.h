// CExtPopupColorMenuWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPopupMenuWnd.h"

class CExtPopupColorMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupColorMenuWnd)
public:
    CExtPopupColorMenuWnd();
    ~CExtPopupColorMenuWnd() override;
    static UINT g_nMsgNotifyColorChanged;
    static UINT g_nMsgNotifyColorChangedFinally;
    static UINT g_nMsgNotifyCustColor;

    // One colour cell: the string id of its localised name, its colour and its English name.
    class COLORREF_TABLE_ENTRY
    {
    public:
        COLORREF_TABLE_ENTRY(UINT nStrID, COLORREF clrValue, LPCTSTR strName);
        virtual ~COLORREF_TABLE_ENTRY();
        // The name from the string resource of the id, else the English name.
        CString GetDisplayName() const;

        UINT m_nStrID;
        COLORREF m_clrValue;
        CString m_strName;
    };
    // The 40 cells of the colour menu (8 columns x 5 rows) and the 16 of the small menu,
    // in display order.
    static COLORREF_TABLE_ENTRY g_colors[40];
    static COLORREF_TABLE_ENTRY g_colorsSmall[16];
};
