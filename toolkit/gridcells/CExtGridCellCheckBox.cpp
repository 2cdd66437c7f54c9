/*
 * Adds a check state of 0, 1 or 2 to a string cell, stored in the style bits that CheckGet decodes
 * and CheckSet encodes. Clicks and keys share one path: NextUserState picks the state,
 * SetCheckFromUser is asked to apply it, and the grid is then told of the commit. In state-text
 * mode the cell's text is that of its state and typed text selects a state; otherwise text is
 * handled by the string cell. The third state is available only while tri-state is allowed.
 */
#include "CExtGridCellCheckBox.h"

#include "ExtStartup.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridWnd.h>

IMPLEMENT_SERIAL(CExtGridCellCheckBox, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellCheckBox::CExtGridCellCheckBox(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider), m_strChecked("True"), m_strUnchecked("False"),
      m_strIndeterminate("Indeterminate")
{
    // Bit 0x10000 gives the cell its check mark; with both 0x30000 bits clear, clicks and keys
    // would not flip it.
    ModifyStyle(0x10000, 0x20000);
    // With this bit set, OnKey lets Return flip the check as well as Space.
    ModifyStyle(0x80000000, 0);
}

CExtGridCellCheckBox::~CExtGridCellCheckBox() = default;

// A copy in state-text mode leaves its own text alone; a clone is the same cell, own text too.
CExtGridCell* CExtGridCellCheckBox::Clone(IMalloc* pMalloc) const
{
    CExtGridCell* pClone = CloneCellT(*this, pMalloc);
    if (pClone != nullptr)
        static_cast<CExtGridCellCheckBox*>(pClone)->m_strText = m_strText;
    return pClone;
}

void CExtGridCellCheckBox::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    if (const auto* pOther = dynamic_cast<const CExtGridCellCheckBox*>(&other))
    {
        // Rebuilt as 0x1 for tri-state and 0x2 for state-text mode. This comes first because the
        // mode test below asks this cell, which must already have the source's mode.
        m_nOptions = (BYTE)((pOther->IsTriStateAllowed() ? 0x1 : 0) | (pOther->IsStateTextMode() ? 0x2 : 0));
        m_strChecked = pOther->m_strChecked;
        m_strUnchecked = pOther->m_strUnchecked;
        m_strIndeterminate = pOther->m_strIndeterminate;
        // In state-text mode the text is the state's: the own string stays.
        if (IsStateTextMode())
            CExtGridCellEx::Assign(other);
        else
            CExtGridCellString::Assign(other);
        return;
    }
    CExtGridCellString::Assign(other);
    // A source of another kind leaves a plain two-state cell whose state texts are empty, not the
    // defaults from the constructor.
    m_nOptions = 0;
    m_strChecked.Empty();
    m_strUnchecked.Empty();
    m_strIndeterminate.Empty();
}

void CExtGridCellCheckBox::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    pVariant->vt = VT_UI4;
    // The number is the state itself, so indeterminate is passed on as 2.
    pVariant->ulVal = (ULONG)CheckGet();
}

INT CExtGridCellCheckBox::CheckGet() const
{
    const DWORD dwStyle = GetStyle();
    // Must be tested first: CheckSet(2) also sets 0x80000, so the test below would report an
    // indeterminate cell as checked.
    if ((dwStyle & 0x30000) == 0x30000)
        return 2;
    return (dwStyle & 0x80000) != 0 ? 1 : 0;
}

INT CExtGridCellCheckBox::CheckSet(INT nState)
{
    const INT nOld = CheckGet();
    // Within 0xB0000 the states are 0x10000 for unchecked, 0x90000 for checked and 0xB0000 for
    // indeterminate. Some bits are in both masks of a call, and there the added bit has to win.
    switch (nState)
    {
    case 0:
        ModifyStyle(0x10000, 0xB0000);
        break;
    case 1:
        ModifyStyle(0x90000, 0x30000);
        break;
    case 2:
        // A refused or unknown state returns early, leaving the style and the empty mark
        // untouched.
        if (!IsTriStateAllowed())
            return nOld;
        ModifyStyle(0xB0000, 0);
        break;
    default:
        return nOld;
    }
    ModifyStyleEx(0, 0x80);
    return nOld;
}

CString CExtGridCellCheckBox::StateTextGet(INT nState) const
{
    if (nState == 0)
        return m_strUnchecked;
    if (nState == 1)
        return m_strChecked;
    // Without tri-state, each state other than 0 counts as checked; StateTextSet follows the same
    // rule.
    if (!IsTriStateAllowed())
        return m_strChecked;
    return nState == 2 ? m_strIndeterminate : CString();
}

void CExtGridCellCheckBox::StateTextSet(INT nState, LPCSTR lpszText)
{
    const CString strText = lpszText != nullptr ? lpszText : "";
    if (nState == 0)
        m_strUnchecked = strText;
    else if (nState == 1 || !IsTriStateAllowed())
        m_strChecked = strText;
    else if (nState == 2)
        m_strIndeterminate = strText;
}

// Tri-state cells go 0, 1, 2 and back to 0. Otherwise any state but 0 goes to 0, so a leftover 2
// is cleared by the first click.
INT CExtGridCellCheckBox::NextUserState() const
{
    const INT nState = CheckGet();
    if (IsTriStateAllowed())
        return (nState + 1) % 3;
    return nState == 0 ? 1 : 0;
}

bool CExtGridCellCheckBox::OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton,
                                   INT nClickKind, UINT nKeyFlags)
{
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0)
        return false;
    // A flip needs button 1, click kind 1 or 2, no Shift or Control, area flag 0x4000 and a check
    // mark in the style. Other clicks are handled as on a string cell.
    if (nButton != 1 || (nClickKind != 1 && nClickKind != 2) || (nKeyFlags & (MK_SHIFT | MK_CONTROL)) != 0
        || (htInfo.m_dwAreaFlags & 0x4000) == 0 || (GetStyle() & 0x30000) == 0)
        return CExtGridCellString::OnClick(wnd, htInfo, nButton, nClickKind, nKeyFlags);
    const INT nColType = htInfo.GetOuterColumnSide(), nRowType = htInfo.GetOuterRowSide();
    CellClickFocusAndSelect(wnd, htInfo.m_nColNo, htInfo.m_nRowNo, nColType, nRowType);
    SetCheckFromUser(NextUserState(), wnd, htInfo.m_nColNo, htInfo.m_nRowNo, nColType, nRowType, htInfo.m_rcWhole,
                     htInfo.m_rcCell);
    // Sent after the state change, so the grid's handler reads the new state.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnCellEditCommitted(this, htInfo.m_nColNo, htInfo.m_nRowNo, nColType, nRowType, nullptr);
    return true;
}

bool CExtGridCellCheckBox::OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0)
        return false;
    const bool bFlipKey = nChar == VK_SPACE || (nChar == VK_RETURN && (GetStyle() & 0x80000000) != 0);
    // The flip happens on key release. A held key repeats its key-down messages, which would
    // otherwise flip the check again and again.
    if (bKeyDownEvent || !bFlipKey || (GetStyle() & 0x30000) == 0)
        return CExtGridCellString::OnKey(wnd, bKeyDownEvent, nChar, nRepCnt, nFlags);
    const POINT ptFocus = wnd.FocusGet();
    RECT rcCell = {}, rcCellExtra = {};
    // Without a focused cell, or without rectangles for it, the key is reported as unhandled and
    // the state stays.
    if (ptFocus.x < 0 || ptFocus.y < 0 || !GridCellRectsGet(wnd, ptFocus.x, ptFocus.y, 0, 0, rcCell, rcCellExtra))
        return false;
    SetCheckFromUser(NextUserState(), wnd, ptFocus.x, ptFocus.y, 0, 0, rcCellExtra, rcCell);
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnCellEditCommitted(this, ptFocus.x, ptFocus.y, 0, 0, nullptr);
    return true;
}

void CExtGridCellCheckBox::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        // The options go out as one byte, cut to the two known bits here and again on reading. The
        // three texts must be read in the order they are written.
        ar << (BYTE)(m_nOptions & 0x3);
        ar << m_strChecked << m_strUnchecked << m_strIndeterminate;
        return;
    }
    BYTE nOptions = 0;
    ar >> nOptions;
    m_nOptions = (BYTE)(nOptions & 0x3);
    ar >> m_strChecked >> m_strUnchecked >> m_strIndeterminate;
}

void CExtGridCellCheckBox::Empty()
{
    // CheckSet clears the empty mark, so it precedes the base call. The string layer is bypassed,
    // which is why the own text is emptied here.
    CheckSet(0);
    m_strText.Empty();
    CExtGridCellEx::Empty();
}

void CExtGridCellCheckBox::TextGet(CString& strText) const
{
    if (!IsStateTextMode() || IsValueSuppressed() || IsUndefined() || IsEmpty())
    {
        CExtGridCellString::TextGet(strText);
        return;
    }
    switch (CheckGet())
    {
    case 0:
        strText = m_strUnchecked;
        break;
    case 1:
        strText = m_strChecked;
        break;
    // Reached for state 2; if tri-state has been turned off since, the text is blank.
    default:
        if (IsTriStateAllowed())
            strText = m_strIndeterminate;
        else
            strText.Empty();
        break;
    }
}

void CExtGridCellCheckBox::TextSet(LPCSTR lpszText, bool bAllowChangeDataType)
{
    if (!IsStateTextMode())
    {
        CExtGridCellString::TextSet(lpszText, bAllowChangeDataType);
        return;
    }
    // Handled before the check below, which would refuse an empty text unless a state text is
    // empty too. It selects indeterminate if that is allowed, otherwise unchecked.
    if (lpszText == nullptr || *lpszText == '\0')
    {
        CheckSet(IsTriStateAllowed() ? 2 : 0);
        return;
    }
    if (FAILED(CheckTextInput(lpszText)))
        return;
    // If state texts coincide, indeterminate wins, then unchecked. The text has already been
    // accepted, so one that matches neither must be the checked text.
    if (IsTriStateAllowed() && m_strIndeterminate.CompareNoCase(lpszText) == 0)
        CheckSet(2);
    else
        CheckSet(m_strUnchecked.CompareNoCase(lpszText) == 0 ? 0 : 1);
}

HRESULT CExtGridCellCheckBox::CheckTextInput(LPCSTR lpszText) const
{
    if (!IsStateTextMode())
        return CExtGridCellString::CheckTextInput(lpszText);
    // Null is compared as an empty text, so it is accepted only if one of the usable state texts
    // is empty.
    const CString strText = lpszText != nullptr ? lpszText : "";
    if (m_strChecked.CompareNoCase(strText) == 0 || m_strUnchecked.CompareNoCase(strText) == 0
        || (IsTriStateAllowed() && m_strIndeterminate.CompareNoCase(strText) == 0))
        return S_OK;
    return E_FAIL;
}

void CExtGridCellCheckBox::OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                           LONG nRowNo, INT nColType, INT nRowType, bool& bReadOnly,
                                                           bool& bSecond, COLORREF& clrBack, COLORREF& clrText)
{
    CExtGridCellString::OnInplaceControlQueryAppearance(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType,
                                                        bReadOnly, bSecond, clrBack, clrText);
    // Here the text follows from the state, so it is not for typing; in the other mode the base
    // class's answer stands.
    if (IsStateTextMode())
        bReadOnly = true;
}
