// The Office 2010 family on a ribbon bar: the MDI child buttons at the bar's right end and
// the layout of the file button.
#include "ExtPaintManagerOffice.h"

void CExtPaintManagerOffice2010_Impl::PaintPushButtonDropDown(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    CExtPaintManagerOffice2007_Impl::PaintPushButtonDropDown(dc, data);
}

bool CExtPaintManagerOffice2010_Impl::LayoutRibbonFileButton(CDC& dc, LPARAM lParam1,
                                                             CObject* pFileButton, LPARAM lParam2)
{
    return CExtPaintManagerOffice2007_Impl::LayoutRibbonFileButton(dc, lParam1, pFileButton,
                                                                   lParam2);
}
