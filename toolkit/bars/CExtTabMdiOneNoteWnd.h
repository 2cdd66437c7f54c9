// CExtTabMdiOneNoteWnd: the MDI tab strip with one-note items. The MDI client gets a 2-pixel
// inner margin (none towards the strip) filled with the selected item's dark colour, so the
// active child sits in a frame of its tab's colour.
#pragma once

#include <framework/framework.h>
#include "CExtTabMdiWnd.h"
#include "CExtTabOneNoteWnd.h"

class CExtTabMdiOneNoteWnd : public CExtTMWI<CExtTabOneNoteWnd>
{
    DECLARE_DYNCREATE(CExtTabMdiOneNoteWnd)
public:
    CExtTabMdiOneNoteWnd();
    ~CExtTabMdiOneNoteWnd() override;

    void AdjustMdiClientNcMargins() override;
    void PaintMdiClientNcArea(CDC& dc, const CRect& rcPaint, const CRect& rcClient, const CRect& rcInner,
                              LPARAM lExtra) override;
};
