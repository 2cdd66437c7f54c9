// The in-place text editors over the toolkit's edits: the plain edit (CExtGridInplaceEdit), the
// masked edit, the locale number edit and the locale currency edit. They behave alike: the edit starts with the
// cell's text, every keystroke and every text change is put to the cell at once and undone when
// the cell refuses it, the editor grows with its text when the cell wants that, and it ends
// - applying the text - on Enter (not in a read-only cell), on the focus loss and when an arrow
//   key leaves the cell at the edge of the text (the grid then moves its focus and edits there);
// - without applying on Escape, on cancel mode and when the application loses its activation.
// Only the edit control differs, and with it what may be typed and how the text looks.
#pragma once

#include <framework/framework.h>

#include "CExtEditSystemNumber.h"
#include "CExtEditWithBehavior.h"
#include "CExtGIE.h"

class CExtGridWnd;

// The text editing shared by the three editors, over the edit control class TEdit.
template <class TEdit>
class CExtGridInplaceTextEditT : public CExtGIE<TEdit>
{
    using Base = CExtGIE<TEdit>;

public:
    CExtGridInplaceTextEditT(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor, LONG nPrevColNo = -1,
                             LONG nPrevRowNo = -1)
        : Base(pWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
               rcCellExtra, rcCell, rcEditor, nPrevColNo, nPrevRowNo)
    {
        // The cell may leave the selection to the control (no initial selection).
        if ((cell.GetStyleEx() & 0x4000) != 0)
            m_nOptions |= 0x02;
    }

    // Makes the window over the control rectangle with the cell's font, colours and text and
    // focuses it. On failure, and when a framework exception comes up while it is made (it is
    // swallowed), the editor is deleted and the answer is null.
    HWND InplaceCreate();
    // The window class the editor is made of ("EDIT"; "RICHEDIT" for the rich-edit mode).
    void WindowClassSet(LPCSTR lpszClass) { m_strClassName = lpszClass; }
    const CString& WindowClassGet() const { return m_strClassName; }
    // Ends the editing once: with bApply the text is put to the cell first, and a refused text
    // ends it without applying. False when the window went during the commit.
    bool EndEdit(bool bApply, UINT nKey);
    // Asks the cell about the window's text; an accepted one becomes the last committed text.
    bool CommitText(bool bFinishing);
    // The last committed text and the text the editor started with.
    void TextsGet(CString& strCurrent, CString& strInitial) const
    {
        strCurrent = m_strCurrent;
        strInitial = m_strInitial;
    }

protected:
    // Records the end key in the grid, reports the last committed text to the cell with the
    // apply flag and destroys the window when it is still there.
    virtual void InplaceFinish(bool bApply, UINT nKey);
    // The cell's answer to a new text (it may not be refused: true).
    virtual bool InplaceTextChanging(LPCSTR lpszInitial, LPCSTR lpszCurrent, CString& strNew, bool bFinishing);
    // Before the window is made: the control takes what it needs from the cell.
    virtual void InplacePrepareControl() {}
    // Once the window is made, with its font and colours, before its text: true when the
    // control took its text from the cell itself (the editor then starts with that text),
    // false to start with the cell's text for editing.
    virtual bool InplaceControlCreated() { return false; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override
    {
        TEdit::PostNcDestroy();
        delete this;
    }

    bool IsMultiLine() const { return (this->m_cell.GetStyleEx() & (0x10 | 0x400000)) != 0; }
    CString WindowTextGet() const;
    HWND InplaceCreateWindow();
    LRESULT ValidatedChange(UINT message, WPARAM wParam, LPARAM lParam, bool bGrow);
    void GrowWithText();
    LRESULT OnArrowKey(WPARAM wParam, LPARAM lParam);

    CString m_strInitial, m_strCurrent;
    // Bit 0x01: a typed character is being handled; 0x02: no initial selection; 0x04: the
    // editor starts with no selection.
    BYTE m_nOptions = 0;
    bool m_bInChange = false;
    bool m_bCreating = false;
    CFont m_font;
    // The window class the editor makes.
    CString m_strClassName = "EDIT";
};

class CExtGridInplaceEditMasked : public CExtGridInplaceTextEditT<CExtEditMasked>
{
    DECLARE_DYNAMIC(CExtGridInplaceEditMasked)
public:
    using CExtGridInplaceTextEditT<CExtEditMasked>::CExtGridInplaceTextEditT;
    // The mask, its rules, the prompt character and the three options of the given masked
    // behaviour (the masked cell's) become the edit's.
    void MaskFrom(const CExtEditWithBehavior::CBehaviorMasked& source);
};

class CExtGridInplaceEditSystemNumber : public CExtGridInplaceTextEditT<CExtEditSystemNumber>
{
    DECLARE_DYNAMIC(CExtGridInplaceEditSystemNumber)
public:
    using CExtGridInplaceTextEditT<CExtEditSystemNumber>::CExtGridInplaceTextEditT;
};

class CExtGridInplaceEditSystemCurrency : public CExtGridInplaceTextEditT<CExtEditSystemCurrency>
{
    DECLARE_DYNAMIC(CExtGridInplaceEditSystemCurrency)
public:
    using CExtGridInplaceTextEditT<CExtEditSystemCurrency>::CExtGridInplaceTextEditT;
};

extern template class CExtGridInplaceTextEditT<CExtEditBase>;
extern template class CExtGridInplaceTextEditT<CExtEditMasked>;
extern template class CExtGridInplaceTextEditT<CExtEditSystemNumber>;
extern template class CExtGridInplaceTextEditT<CExtEditSystemCurrency>;
