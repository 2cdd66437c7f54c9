// CExtGridInplaceEdit: the default in-place text editor of a grid cell, the toolkit's themed edit
// laid over the cell. It starts with the cell's editing text, offers every message to the cell
// first, puts every change to the cell and undoes what the cell refuses, grows with its text
// when the cell wants it, and ends on Enter, when it loses the focus or when an arrow key leaves
// the cell (the text goes back to the cell), or on Escape, cancel mode and the application's
// deactivation (nothing changes). As a child of the grid it covers the cell one pixel wider on
// every side and draws a thin frame in its non-client ring. It deletes itself when its window
// goes.
#pragma once

#include <framework/framework.h>

#include "CExtGridInplaceTextEditors.h"

class CExtGridInplaceEdit : public CExtGridInplaceTextEditT<CExtEditBase>
{
    DECLARE_DYNAMIC(CExtGridInplaceEdit)
public:
    using CExtGridInplaceTextEditT<CExtEditBase>::CExtGridInplaceTextEditT;
    // Makes the window; null (and the object deleted) when it cannot be made.
    static HWND CreateFor(CExtGridInplaceEdit* pEdit) { return pEdit->InplaceCreate(); }
    // Ends the editing: with bApply the text goes to the cell. The window is destroyed.
    void EndEditing(bool bApply, UINT nKey = 0) { EndEdit(bApply, nKey); }
};
