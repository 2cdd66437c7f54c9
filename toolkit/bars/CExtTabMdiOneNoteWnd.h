// CExtTabMdiOneNoteWnd: the tab strip of a frame's MDI children with the one-note look. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtTabOneNoteWnd.h"

class CExtTabMdiOneNoteWnd : public CExtTabOneNoteWnd
{
    DECLARE_DYNCREATE(CExtTabMdiOneNoteWnd)
public:
    CExtTabMdiOneNoteWnd();
    ~CExtTabMdiOneNoteWnd() override;
};
