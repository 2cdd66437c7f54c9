#include "CExtGridCellInplaceSlider.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridWnd.h"
#include "ExtStartup.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CExtGridCellInplaceSlider, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

namespace
{
bool SliderKeyDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }
} // namespace

CExtGridCellInplaceSlider::CExtGridCellInplaceSlider(CExtGridDataProvider* pDataProvider)
    : CExtGridCellVariant(pDataProvider)
{
    // The content area follows the text.
    ModifyStyleEx(0x200, 0);
    AssignUInt32(0);
}

CExtGridCellInplaceSlider::~CExtGridCellInplaceSlider() = default;

CExtGridCell* CExtGridCellInplaceSlider::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

ULONG CExtGridCellInplaceSlider::TotalSet(ULONG nTotal)
{
    const ULONG nOld = m_nTotal;
    if (PositionGet() > nTotal)
        PositionSet(nTotal);
    m_nTotal = nTotal;
    return nOld;
}

ULONG CExtGridCellInplaceSlider::PositionGet() const { return vt == VT_UI4 ? ulVal : 0; }

ULONG CExtGridCellInplaceSlider::PositionSet(ULONG nPos) { return PositionSetNotify(nPos); }

ULONG CExtGridCellInplaceSlider::PositionSetNotify(ULONG nPos, CExtGridBaseWnd* pWnd, LONG nColNo, LONG nRowNo,
                                                   INT nColType, INT nRowType)
{
    const ULONG nOld = PositionGet();
    AssignUInt32(nPos);
    if (pWnd != nullptr)
        if (CExtGridWnd* pGrid = GridWndOf(*pWnd))
            pGrid->OnCellChangedByUser(*this, nColNo, nRowNo, nColType, nRowType);
    return nOld;
}

ULONG CExtGridCellInplaceSlider::PageSet(ULONG nPage)
{
    const ULONG nOld = m_nPage;
    m_nPage = nPage;
    return nOld;
}

INT CExtGridCellInplaceSlider::ArrowExtentHSet(INT n)
{
    const INT nOld = m_nArrowExtentH;
    m_nArrowExtentH = n;
    return nOld;
}

INT CExtGridCellInplaceSlider::ArrowExtentVSet(INT n)
{
    const INT nOld = m_nArrowExtentV;
    m_nArrowExtentV = n;
    return nOld;
}

INT CExtGridCellInplaceSlider::BarExtentHSet(INT n)
{
    const INT nOld = m_nBarExtentH;
    m_nBarExtentH = n;
    return nOld;
}

INT CExtGridCellInplaceSlider::BarExtentVSet(INT n)
{
    const INT nOld = m_nBarExtentV;
    m_nBarExtentV = n;
    return nOld;
}

ULONG CExtGridCellInplaceSlider::ScrollMaxGet() const
{
    if (m_nPage >= m_nTotal)
        return 0;
    return ArrowExtentGet() <= 0 ? m_nTotal : m_nTotal - m_nPage;
}

void CExtGridCellInplaceSlider::SliderLayoutCalc(const RECT& rcContent, RECT (&parts)[PART_COUNT]) const
{
    for (RECT& rc : parts)
        ::SetRectEmpty(&rc);
    const bool bVertical = IsExtStyle100Set();
    const RECT& R = rcContent;
    INT e = bVertical ? m_nBarExtentV : m_nBarExtentH;
    if (e == 0)
        e = bVertical ? R.bottom - R.top : R.right - R.left;
    if (!bVertical)
    {
        parts[0] = {R.left, R.top, R.right - e, R.bottom};
        parts[1] = {R.right - e, R.top, R.right, R.bottom};
    }
    else
    {
        parts[0] = {R.left, R.top, R.right, R.bottom - e};
        parts[1] = {R.left, R.bottom - e, R.right, R.bottom};
    }
    const INT a = ArrowExtentGet() > 0 ? ArrowExtentGet() : 0;
    RECT track = parts[1];
    if (!bVertical)
    {
        track.left += a;
        track.right -= a;
        if (a > 0)
        {
            parts[5] = {parts[1].left, parts[1].top, parts[1].left + a, parts[1].bottom};
            parts[6] = {parts[1].right - a, parts[1].top, parts[1].right, parts[1].bottom};
        }
    }
    else
    {
        track.top += a;
        track.bottom -= a;
        if (a > 0)
        {
            parts[5] = {parts[1].left, parts[1].top, parts[1].right, parts[1].top + a};
            parts[6] = {parts[1].left, parts[1].bottom - a, parts[1].right, parts[1].bottom};
        }
    }
    parts[2] = track;
    const ULONG m = ScrollMaxGet();
    const ULONG p = PositionGet() < m ? PositionGet() : m;
    const INT L = bVertical ? track.bottom - track.top : track.right - track.left;
    INT nThumb = 0;
    if (m > 0 && m_nPage == 0)
        nThumb = a > 0 ? a : 6;
    else if (m > 0 && m_nPage < m_nTotal)
        nThumb = ::MulDiv(L, (int)m_nPage, (int)m_nTotal);
    if (nThumb == 0 || L < 6)
        return;
    if (nThumb < 6)
        nThumb = 6;
    const INT nRoom = L - nThumb > 0 ? L - nThumb : 0;
    const INT nOffset = m != 0 ? ::MulDiv(nRoom, (int)p, (int)m) : 0;
    RECT thumb = track;
    if (!bVertical)
    {
        thumb.left = track.left + nOffset;
        thumb.right = thumb.left + nThumb;
        if (p > 0)
            parts[3] = {track.left, track.top, thumb.left, track.bottom};
        if (p < m)
            parts[4] = {thumb.right, track.top, track.right, track.bottom};
    }
    else
    {
        thumb.top = track.top + nOffset;
        thumb.bottom = thumb.top + nThumb;
        if (p > 0)
            parts[3] = {track.left, track.top, track.right, thumb.top};
        if (p < m)
            parts[4] = {track.left, thumb.bottom, track.right, track.bottom};
    }
    parts[7] = thumb;
}

void CExtGridCellInplaceSlider::Serialize(CArchive& ar)
{
    CExtGridCellVariant::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_strLabel;
        ar << (DWORD)m_nTotal << (DWORD)m_nPage << (LONG)m_nArrowExtentH << (LONG)m_nArrowExtentV
           << (LONG)m_nBarExtentH << (LONG)m_nBarExtentV;
        return;
    }
    DWORD nTotal = 0, nPage = 0;
    LONG n[4] = {};
    ar >> m_strLabel;
    ar >> nTotal >> nPage >> n[0] >> n[1] >> n[2] >> n[3];
    m_nTotal = nTotal;
    m_nPage = nPage;
    m_nArrowExtentH = n[0];
    m_nArrowExtentV = n[1];
    m_nBarExtentH = n[2];
    m_nBarExtentV = n[3];
}

void CExtGridCellInplaceSlider::Empty()
{
    CExtGridCellVariant::Empty();
    m_strLabel.Empty();
    m_nTotal = m_nPage = 0;
    m_nArrowExtentH = m_nArrowExtentV = m_nBarExtentH = m_nBarExtentV = 0;
}

void CExtGridCellInplaceSlider::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellVariant::Assign(other);
    if (const auto* p = dynamic_cast<const CExtGridCellInplaceSlider*>(&other))
    {
        m_strLabel = p->m_strLabel;
        m_nTotal = p->m_nTotal;
        m_nPage = p->m_nPage;
        m_nArrowExtentH = p->m_nArrowExtentH;
        m_nArrowExtentV = p->m_nArrowExtentV;
        m_nBarExtentH = p->m_nBarExtentH;
        m_nBarExtentV = p->m_nBarExtentV;
        return;
    }
    m_strLabel.Empty();
    m_nTotal = m_nPage = 0;
    m_nArrowExtentH = m_nArrowExtentV = m_nBarExtentH = m_nBarExtentV = 0;
}

void CExtGridCellInplaceSlider::TextSet(LPCSTR lpszText, bool) { m_strLabel = lpszText != nullptr ? lpszText : ""; }

void CExtGridCellInplaceSlider::VariantFormatText(CString& strText, const VARIANT*) const { strText = m_strLabel; }

CRect CExtGridCellInplaceSlider::QueryContentMargins(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD,
                                                     DWORD) const
{
    return CRect(2, 2, 2, 2);
}

bool CExtGridCellInplaceSlider::OnSysKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt,
                                         UINT nFlags)
{
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0)
        return false;
    const bool bNavigation = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_END || nChar == VK_HOME
                             || nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT || nChar == VK_DOWN;
    if (!bKeyDownEvent || !bNavigation || SliderKeyDown(VK_CONTROL) || SliderKeyDown(VK_SHIFT)
        || !SliderKeyDown(VK_MENU))
        return CExtGridCellVariant::OnSysKey(wnd, bKeyDownEvent, nChar, nRepCnt, nFlags);
    const LONGLONG p = PositionGet(), m = ScrollMaxGet(), g = m_nPage;
    LONGLONG nNew = p;
    switch (nChar)
    {
    case VK_PRIOR: nNew = p - g >= 0 ? p - g : p; break;
    case VK_NEXT: nNew = p + g <= m ? p + g : p; break;
    case VK_END: nNew = m; break;
    case VK_HOME: nNew = 0; break;
    case VK_LEFT:
    case VK_UP: nNew = p - 1 >= 0 ? p - 1 : p; break;
    default: nNew = p + 1 <= m ? p + 1 : p; break;
    }
    const POINT ptFocus = wnd.FocusGet();
    if (nNew != p && ptFocus.x >= 0 && ptFocus.y >= 0)
    {
        PositionSetNotify((ULONG)nNew, &wnd, ptFocus.x, ptFocus.y, 0, 0);
        RECT rcCell = {}, rcCellExtra = {};
        if (::IsWindow(wnd.GetSafeHwnd()) && GridCellRectsGet(wnd, ptFocus.x, ptFocus.y, 0, 0, rcCell, rcCellExtra))
        {
            wnd.InvalidateRect(&rcCell);
            wnd.UpdateWindow();
        }
    }
    return true;
}

bool CExtGridCellInplaceSlider::OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                        INT nColType, INT nRowType)
{
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
    {
        bool bResult = false;
        if (pGrid->OnGridCellQueryEnabledIncrement(*this, nColNo, nRowNo, nColType, nRowType, bResult))
            return bResult;
    }
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return false;
    return (ULONGLONG)PositionGet() + 1 <= ScrollMaxGet();
}

bool CExtGridCellInplaceSlider::OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                        INT nColType, INT nRowType)
{
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
    {
        bool bResult = false;
        if (pGrid->OnGridCellQueryEnabledDecrement(*this, nColNo, nRowNo, nColType, nRowType, bResult))
            return bResult;
    }
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return false;
    return (LONGLONG)PositionGet() - 1 >= 0;
}

bool CExtGridCellInplaceSlider::OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType)
{
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
    {
        bool bResult = false;
        if (pGrid->OnGridCellValueIncrement(*this, nColNo, nRowNo, nColType, nRowType, bResult))
            return bResult;
    }
    if ((ULONGLONG)PositionGet() + 1 > ScrollMaxGet())
        return false;
    PositionSet(PositionGet() + 1);
    return true;
}

bool CExtGridCellInplaceSlider::OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType)
{
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
    {
        bool bResult = false;
        if (pGrid->OnGridCellValueDecrement(*this, nColNo, nRowNo, nColType, nRowType, bResult))
            return bResult;
    }
    if ((LONGLONG)PositionGet() - 1 < 0)
        return false;
    PositionSet(PositionGet() - 1);
    return true;
}

HWND CExtGridCellInplaceSlider::OnInplaceControlCreate(CWnd*, CExtGridBaseWnd&, LONG, LONG, LONG, LONG, INT, INT,
                                                       const RECT&, const RECT&, const RECT&)
{
    return nullptr;
}

void CExtGridCellInplaceSlider::OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                            LONG nRowNo, INT nColType, INT nRowType, LPCSTR lpszText,
                                                            bool bApply)
{
    if (bApply && lpszText != nullptr)
    {
        const unsigned long n = std::strtoul(lpszText, nullptr, 10);
        if (n != 0xFFFFFFFFUL)
            PositionSetNotify(n < m_nTotal ? (ULONG)n : m_nTotal, &wnd, nColNo, nRowNo, nColType, nRowType);
    }
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlTextChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType, lpszText,
                                                   bApply);
}

void CExtGridCellInplaceSlider::TextGetForEdit(CString& strText) const
{
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        strText.Empty();
    else
        TextGet(strText);
}
