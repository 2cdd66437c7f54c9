// CExtTabOneNoteWnd: a tab strip with the one-note look. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtTabWnd.h"

class CExtTabOneNoteWnd : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtTabOneNoteWnd)
public:
    CExtTabOneNoteWnd();
    ~CExtTabOneNoteWnd() override;
};
