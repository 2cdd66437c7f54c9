// CExtRibbonGalleryPopupMenuWnd: the drop-down of a ribbon gallery button and the ribbon's file
// menu, a control-hosting popup menu that holds a gallery window. So far the class record by
// which painting recognises it (its style bit 0x200000 marks a menu-like gallery list); the
// rest comes with the ribbon's galleries.
#pragma once

#include <framework/framework.h>
#include "CExtPopupControlMenuWnd.h"

class CExtRibbonGalleryPopupMenuWnd : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtRibbonGalleryPopupMenuWnd)
public:
    CExtRibbonGalleryPopupMenuWnd();
    ~CExtRibbonGalleryPopupMenuWnd() override;
};
