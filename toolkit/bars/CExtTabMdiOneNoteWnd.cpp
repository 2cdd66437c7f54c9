#include "CExtTabMdiOneNoteWnd.h"

IMPLEMENT_DYNCREATE(CExtTabMdiOneNoteWnd, CExtTabOneNoteWnd)

CExtTabMdiOneNoteWnd::CExtTabMdiOneNoteWnd() = default;

CExtTabMdiOneNoteWnd::~CExtTabMdiOneNoteWnd() = default;
