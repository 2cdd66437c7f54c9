#include "CExtTabOneNoteWnd.h"

IMPLEMENT_DYNCREATE(CExtTabOneNoteWnd, CExtTabWnd)

CExtTabOneNoteWnd::CExtTabOneNoteWnd() = default;

CExtTabOneNoteWnd::~CExtTabOneNoteWnd() = default;
