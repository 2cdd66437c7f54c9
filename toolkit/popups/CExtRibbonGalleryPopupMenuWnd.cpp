/*
 * Supplies only the runtime class record and default construction for a popup menu type.
 */
#include "CExtRibbonGalleryPopupMenuWnd.h"

IMPLEMENT_DYNCREATE(CExtRibbonGalleryPopupMenuWnd, CExtPopupControlMenuWnd)

CExtRibbonGalleryPopupMenuWnd::CExtRibbonGalleryPopupMenuWnd() = default;

CExtRibbonGalleryPopupMenuWnd::~CExtRibbonGalleryPopupMenuWnd() = default;
