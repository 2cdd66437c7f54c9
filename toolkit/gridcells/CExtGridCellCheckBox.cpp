#include "CExtGridCellCheckBox.h"

#include "ExtStartup.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridWnd.h>

IMPLEMENT_SERIAL(CExtGridCellCheckBox, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellCheckBox::CExtGridCellCheckBox(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider), m_strChecked("True"), m_strUnchecked("False"),
      m_strIndeterminate("Indeterminate")
{
    ModifyStyle(0x10000, 0x20000);
    ModifyStyle(0x80000000, 0);
}

CExtGridCellCheckBox::~CExtGridCellCheckBox() = default;

CExtGridCell* CExtGridCellCheckBox::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellCheckBox::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    if (const auto* pOther = dynamic_cast<const CExtGridCellCheckBox*>(&other))
    {
        m_nOptions = (BYTE)((pOther->IsTriStateAllowed() ? 0x1 : 0) | (pOther->IsStateTextMode() ? 0x2 : 0));
        m_strChecked = pOther->m_strChecked;
        m_strUnchecked = pOther->m_strUnchecked;
        m_strIndeterminate = pOther->m_strIndeterminate;
        CExtGridCellString::Assign(other);
        return;
    }
    CExtGridCellString::Assign(other);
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
    pVariant->ulVal = (ULONG)CheckGet();
}

INT CExtGridCellCheckBox::CheckGet() const
{
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & 0x30000) == 0x30000)
        return 2;
    return (dwStyle & 0x80000) != 0 ? 1 : 0;
}

INT CExtGridCellCheckBox::CheckSet(INT nState)
{
    const INT nOld = CheckGet();
    switch (nState)
    {
    case 0:
        ModifyStyle(0x10000, 0xB0000);
        break;
    case 1:
        ModifyStyle(0x90000, 0x30000);
        break;
    case 2:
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
    if (nButton != 1 || (nClickKind != 1 && nClickKind != 2) || (nKeyFlags & (MK_SHIFT | MK_CONTROL)) != 0
        || (htInfo.m_dwAreaFlags & 0x4000) == 0 || (GetStyle() & 0x30000) == 0)
        return CExtGridCellString::OnClick(wnd, htInfo, nButton, nClickKind, nKeyFlags);
    const INT nColType = htInfo.GetOuterColumnSide(), nRowType = htInfo.GetOuterRowSide();
    CellClickFocusAndSelect(wnd, htInfo.m_nColNo, htInfo.m_nRowNo, nColType, nRowType);
    SetCheckFromUser(NextUserState(), wnd, htInfo.m_nColNo, htInfo.m_nRowNo, nColType, nRowType, htInfo.m_rcWhole,
                     htInfo.m_rcCell);
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnCellEditCommitted(this, htInfo.m_nColNo, htInfo.m_nRowNo, nColType, nRowType, nullptr);
    return true;
}

bool CExtGridCellCheckBox::OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0)
        return false;
    const bool bFlipKey = nChar == VK_SPACE || (nChar == VK_RETURN && (GetStyle() & 0x80000000) != 0);
    if (bKeyDownEvent || !bFlipKey || (GetStyle() & 0x30000) == 0)
        return CExtGridCellString::OnKey(wnd, bKeyDownEvent, nChar, nRepCnt, nFlags);
    const POINT ptFocus = wnd.FocusGet();
    RECT rcCell = {}, rcCellExtra = {};
    if (ptFocus.x < 0 || ptFocus.y < 0 || !GridCellRectsGet(wnd, ptFocus.x, ptFocus.y, 0, 0, rcCell, rcCellExtra))
        return false;
    SetCheckFromUser(NextUserState(), wnd, ptFocus.x, ptFocus.y, 0, 0, rcCellExtra, rcCell);
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnCellEditCommitted(this, ptFocus.x, ptFocus.y, 0, 0, nullptr);
    return true;
}
