/*
 * Keeps a two-state value in style bit 0x80000 and presents it as one of two configurable texts.
 * Input from text, step operations, editor keys, the mouse and the drop-down list ends in
 * ValueSet, which also marks the cell as no longer empty. ValueOfText is the single judge of text,
 * so CheckTextInput and TextSet agree. The grid gets the first say on steps and on filling the
 * list. While the editor is open, the message handler changes the cell directly and then rewrites
 * the editor's text to match.
 */
#include "CExtGridCellBool.h"
#include "CExtGridCellPopupChoice.h"

#include "CExtGridInplaceEdit.h"
#include "CExtGridWnd.h"
#include "ExtStartup.h"
#include "../popups/CExtPopupInplaceListBox.h"

IMPLEMENT_SERIAL(CExtGridCellBool, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace
{
// First character in lower case, or 0 for an empty string, so 'T' and 't' compare equal.
CHAR BoolFirstLower(const CString& s)
{
    if (s.IsEmpty())
        return 0;
    // CharLowerA converts a single character when the pointer's upper part is zero. The BYTE cast
    // ensures that: a negative CHAR would otherwise be sign-extended into what looks like a real
    // string address.
    return (CHAR)(UINT_PTR)::CharLowerA((LPSTR)(UINT_PTR)(BYTE)s[0]);
}

bool BoolIsDigit01(CHAR ch) { return ch == '0' || ch == '1'; }
} // namespace

CExtGridCellBool::CExtGridCellBool(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_strTrue("True"), m_strFalse("False")
{
    // The drop-down list of the two texts.
    ModifyStyle(0x2000000, 0);
}

CExtGridCellBool::~CExtGridCellBool() = default;

CExtGridCell* CExtGridCellBool::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

bool CExtGridCellBool::ValueSet(bool bValue)
{
    // Read before the style changes, since the style bit is the only store of the value.
    const bool bOld = ValueGet();
    if (bValue)
        ModifyStyle(0x80000, 0);
    else
        ModifyStyle(0, 0x80000);
    // Clears the empty mark for false as well, so a cell set to false shows its false text instead
    // of staying blank.
    ModifyStyleEx(0, 0x80);
    return bOld;
}

// A null text is stored as an empty one. While either text is empty, ValueOfText accepts exact
// matches only.
void CExtGridCellBool::ValueTextSet(bool bValue, LPCSTR lpszText)
{
    (bValue ? m_strTrue : m_strFalse) = lpszText != nullptr ? lpszText : "";
}

void CExtGridCellBool::Serialize(CArchive& ar)
{
    // Reading must follow the same order as writing: base layers, true text, false text. The value
    // is not written at this level because it is part of the style.
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strTrue << m_strFalse;
    else
        ar >> m_strTrue >> m_strFalse;
}

void CExtGridCellBool::Empty()
{
    // ValueSet clears the empty mark, so it has to run before the base call; in the reverse order
    // the cell would end up counted as non-empty.
    ValueSet(false);
    CExtGridCellEx::Empty();
}

void CExtGridCellBool::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    if (const auto* pOther = dynamic_cast<const CExtGridCellBool*>(&other))
    {
        m_strTrue = pOther->m_strTrue;
        m_strFalse = pOther->m_strFalse;
        return;
    }
    // A source of another kind has no texts to give, so earlier custom texts are replaced by the
    // defaults.
    m_strTrue = "True";
    m_strFalse = "False";
}

int CExtGridCellBool::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const auto* pOther = dynamic_cast<const CExtGridCellBool*>(&other))
    {
        // The value decides before any style does: false against true gives -1, true against false
        // gives 1.
        const bool a = ValueGet(), b = pOther->ValueGet();
        if (a != b)
            return a ? 1 : -1;
        // The values are known to be equal here, so their bit leaves the mask; a mask of 0x90000
        // is passed on as 0x10000.
        return CExtGridCellEx::CompareEx(other, dwStyleMask & ~DWORD(0x80000), dwStyleExMask);
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellBool::TextGet(CString& strText) const
{
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        strText.Empty();
    else
        strText = ValueTextGet(ValueGet());
}

// Tries the full texts, then the first letter, then the digits. With "True" and "False", "TRUE"
// and "t" give 1, "f" gives 0, "1" gives 1, "0" gives 0 and "yes" gives -1.
int CExtGridCellBool::ValueOfText(LPCSTR lpszText) const
{
    if (lpszText == nullptr)
        return -1;
    // The true text is tested first, so it wins when both texts are the same.
    if (m_strTrue.CompareNoCase(lpszText) == 0)
        return 1;
    if (m_strFalse.CompareNoCase(lpszText) == 0)
        return 0;
    // Without two non-empty texts there is no pair of first letters to tell apart, and an empty
    // input has no first letter.
    if (m_strTrue.IsEmpty() || m_strFalse.IsEmpty() || *lpszText == '\0')
        return -1;
    const CHAR t = BoolFirstLower(m_strTrue), f = BoolFirstLower(m_strFalse), c = BoolFirstLower(lpszText);
    // With "On" and "Off" both letters are 'o', so a first letter cannot choose between them and
    // only the full texts count.
    if (t == f)
        return -1;
    if (c == t)
        return 1;
    if (c == f)
        return 0;
    // A text that itself starts with 0 or 1 takes away the usual meaning of the digits. With "1
    // lamp" for true and "2 lamps" for false, "1" has already matched by first letter, and "0" is
    // refused here.
    if (BoolIsDigit01(t) || BoolIsDigit01(f))
        return -1;
    if (c == '1')
        return 1;
    if (c == '0')
        return 0;
    return -1;
}

// Refuses every text that names no value, so what is accepted is also what is applied.
HRESULT CExtGridCellBool::CheckTextInput(LPCSTR lpszText) const
{
    // Null is reported as a bad argument, apart from E_FAIL for a text that names no value.
    if (lpszText == nullptr)
        return E_INVALIDARG;
    return ValueOfText(lpszText) >= 0 ? S_OK : E_FAIL;
}

void CExtGridCellBool::TextSet(LPCSTR lpszText, bool)
{
    // Null and unknown texts give -1 and leave both the value and the empty mark as they were.
    const int n = ValueOfText(lpszText);
    if (n >= 0)
        ValueSet(n == 1);
}

void CExtGridCellBool::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    // The old contents are released first, since the caller's variant may own a string or an
    // object. VARIANT_TRUE is -1, not 1, hence the explicit choice of constants.
    pVariant->vt = VT_BOOL;
    pVariant->boolVal = ValueGet() ? VARIANT_TRUE : VARIANT_FALSE;
}

bool CExtGridCellBool::OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                               INT nRowType)
{
    // When the hook answers, its result is final and the cell's own rule below is not consulted.
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::QueryIncrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    // Stepping needs a displayed value, so this is the same condition under which TextGet returns
    // one of the texts.
    return !(IsValueSuppressed() || IsUndefined() || IsEmpty());
}

bool CExtGridCellBool::OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                               INT nRowType)
{
    // Asks the decrement hook, so the two directions can be answered differently; the fallback
    // rule is the same as for incrementing.
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::QueryDecrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    return !(IsValueSuppressed() || IsUndefined() || IsEmpty());
}

bool CExtGridCellBool::OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    // A hook that answers replaces the toggle altogether, and the value is then left to it.
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::Increment, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    ValueSet(!ValueGet());
    return true;
}

bool CExtGridCellBool::OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::Decrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    // With two values, one step down lands on the same value as one step up, so this toggles like
    // the increment.
    ValueSet(!ValueGet());
    return true;
}

HWND CExtGridCellBool::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                              INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                              const RECT& rcEditor)
{
    // Tests two bits at once: 0x10000 must be set and the drop-down bit 0x2000000 clear. If both
    // texts are empty too, an editor would have nothing to show. With the drop-down bit set the
    // masked value is 0x2010000, and the editor is created as usual.
    if ((GetStyle() & 0x2010000) == 0x10000 && m_strTrue.IsEmpty() && m_strFalse.IsEmpty())
        return nullptr;
    return CExtGridCellEx::OnInplaceControlCreate(pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                  nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

bool CExtGridCellBool::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                           LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                           LONG nRowNo, INT nColType, INT nRowType,
                                                           const RECT& rcCellExtra, const RECT& rcCell,
                                                           const RECT& rcEditor)
{
    // A cell with style bit 0x20000000 goes straight to the base handler, so none of the keys or
    // mouse actions below can change its value.
    if (pMsg == nullptr || (GetStyle() & 0x20000000) != 0)
        return CExtGridCellEx::OnInplaceControlPreTranslateMessage(pMsg, hWndEditor, wnd, nVisibleColNo,
                                                                   nVisibleRowNo, nColNo, nRowNo, nColType,
                                                                   nRowType, rcCellExtra, rcCell, rcEditor);
    // Looked up afresh at each use because earlier calls may have destroyed the window.
    // FromHandlePermanent creates no temporary wrapper, and the cast gives null for a window of
    // another class.
    auto editor = [&]() { return dynamic_cast<CExtGridInplaceEdit*>(CWnd::FromHandlePermanent(hWndEditor)); };
    if (pMsg->message == WM_KEYDOWN)
    {
        const UINT nKey = (UINT)pMsg->wParam;
        // Both keys end the editing in the same way and pass their code on. Changes made by arrows
        // or wheel are already in the cell by then.
        if (nKey == VK_RETURN || nKey == VK_ESCAPE)
        {
            if (CExtGridInplaceEdit* pEdit = editor())
                pEdit->EndEditing(true, nKey);
            return true;
        }
        if (nKey == VK_UP || nKey == VK_DOWN)
        {
            // Up means true and Down means false, not a toggle, so holding or repeating a key has
            // no further effect.
            const bool bNew = nKey == VK_UP;
            if (bNew != ValueGet())
            {
                ValueSet(bNew);
                if (::IsWindow(hWndEditor))
                {
                    ::SetWindowTextA(hWndEditor, ValueTextGet(bNew));
                    ::SendMessageA(hWndEditor, EM_SETSEL, 0, -1);
                }
            }
            return true;
        }
        // F4 acts as a click on button 1, and only if the cell has the drop-down style and that
        // button is enabled. Editing ends before the click is carried out.
        if (nKey == VK_F4 && (GetStyle() & 0x2000000) != 0
            && IsButtonEnabled(1, &wnd, nColNo, nRowNo, nColType, nRowType))
        {
            if (CExtGridInplaceEdit* pEdit = editor())
                pEdit->EndEditing(true, VK_F4);
            OnButtonClick(wnd, 1, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                          nRowType);
            return true;
        }
    }
    if (pMsg->message == WM_LBUTTONDBLCLK || pMsg->message == WM_MOUSEWHEEL)
    {
        // The wheel's direction is not looked at: each wheel message flips the value, as a
        // double-click does.
        ValueSet(!ValueGet());
        if (!::IsWindow(hWndEditor))
            return true;
        ::SetWindowTextA(hWndEditor, ValueTextGet(ValueGet()));
        // A double-click also finishes the editing, with 0 as the key because no key was involved.
        if (pMsg->message == WM_LBUTTONDBLCLK)
        {
            if (CExtGridInplaceEdit* pEdit = editor())
                pEdit->EndEditing(true, 0);
            return true;
        }
        // The wheel leaves the editor open, so the grid is told of the change here instead of at
        // the end of editing.
        if (editor() != nullptr)
            if (CExtGridWnd* pGrid = GridWndOf(wnd))
                pGrid->OnCellEditCommitted(this, nColNo, nRowNo, nColType, nRowType, nullptr);
        // Checked again because the grid's handler ran in between and may have closed the editor.
        if (::IsWindow(hWndEditor))
        {
            HWND hWndParent = ::GetParent(hWndEditor);
            RECT rcEdit = {}, rcClient = {};
            ::GetWindowRect(hWndEditor, &rcEdit);
            ::MapWindowPoints(nullptr, hWndParent, (POINT*)&rcEdit, 2);
            ::GetClientRect(hWndParent, &rcClient);
            // Takes the editor's height but the parent's full width, so the rest of the row is
            // redrawn too. An editor at 40 to 120 across and 60 to 80 down in a 300 wide parent
            // gives a band from 0 to 300 across, 60 to 80 down.
            RECT rcBand = {rcClient.left, rcEdit.top, rcClient.right, rcEdit.bottom};
            ::InvalidateRect(hWndParent, &rcBand, TRUE);
        }
        return true;
    }
    return CExtGridCellEx::OnInplaceControlPreTranslateMessage(pMsg, hWndEditor, wnd, nVisibleColNo, nVisibleRowNo,
                                                               nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                                               rcCell, rcEditor);
}

void CExtGridCellBool::OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                       LONG nRowNo, INT nColType, INT nRowType, bool& bReadOnly,
                                                       bool& bSecond, COLORREF& clrBack, COLORREF& clrText)
{
    CExtGridCellEx::OnInplaceControlQueryAppearance(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, bReadOnly,
                                                    bSecond, clrBack, clrText);
    // Set after the base call so that its answer cannot override it. The editor only displays a
    // text; the value changes through the message handler above.
    bReadOnly = true;
    bSecond = false;
}

bool CExtGridCellBool::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    // If the grid reports that it filled the list, the two standard entries are not added.
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxInitContent(*this, wndListBox, track))
            return true;
    // LB_ADDSTRING returns the new index, or a negative number on failure, in which case no item
    // data is set. The item data, 1 or 0, is what the selection handler later reads as the value.
    const int nTrue = (int)wndListBox.SendMessage(LB_ADDSTRING, 0, (LPARAM)(LPCSTR)m_strTrue);
    if (nTrue >= 0)
        wndListBox.SendMessage(LB_SETITEMDATA, (WPARAM)nTrue, 1);
    const int nFalse = (int)wndListBox.SendMessage(LB_ADDSTRING, 0, (LPARAM)(LPCSTR)m_strFalse);
    if (nFalse >= 0)
        wndListBox.SendMessage(LB_SETITEMDATA, (WPARAM)nFalse, 0);
    wndListBox.SendMessage(LB_SETCURSEL, (WPARAM)(ValueGet() ? nTrue : nFalse), 0);
    return true;
}

bool CExtGridCellBool::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    // The choice is read from the item data, not from the position or text, so two entries with
    // the same text still give different values. A list filled by the grid must follow this too:
    // nonzero means true.
    return GridCellPopupChoiceApply(*this, wndListBox, track, false, [&](int nSel, const CString&) {
        ValueSet(wndListBox.SendMessage(LB_GETITEMDATA, (WPARAM)nSel, 0) != 0);
        return true;
    });
}
