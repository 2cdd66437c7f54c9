/*
 * Keeps one colour channel as a level from 0 to 255 that can be stepped, typed or picked from a
 * drop-down list of preset levels, and paints a swatch of it. The part number, 1 to 3 for red,
 * green and blue, selects the channel; with any other part there is no swatch colour. The level
 * lives in the inherited VARIANT, and painting, step limits and list read it through ValueAsLong.
 * Step queries and list handlers let the grid side answer first and do their own work only when it
 * has not.
 */
#include "CExtGridCellUpDownColorPart.h"
#include "ExtGridCellOffscreen.h"
#include "CExtGridCellPopupChoice.h"

#include "../richcontent/ExtRichDrawText.h"
#include "CExtGridBaseWnd.h"
#include "CExtGridWnd.h"
#include "../popups/CExtPopupInplaceListBox.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtMemoryDC.h"
#include "ExtPaintShared.h"
#include "ExtStartup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellUpDownColorPart, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

namespace
{
// Without a paint manager the value comes back unscaled, so cells can be constructed before one
// exists. Widths are passed with axis 0, heights with axis 1.
INT ColorPartScaled(INT nValue, INT nAxis)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    return pPM != nullptr ? pPM->ScaleForDpi(nValue, nAxis) : nValue;
}

void ColorPartFrame(HDC hDC, const RECT& rc)
{
    CDC* pDC = CDC::FromHandle(hDC);
    pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
}
} // namespace

CExtGridCellUpDownColorPart::CExtGridCellUpDownColorPart(CExtGridDataProvider* pDataProvider)
    : CExtGridCellUpDown(pDataProvider), m_nPart(0), m_nIconWidth(ColorPartScaled(8, 0)),
      m_nIconHeight(ColorPartScaled(8, 1))
{
    // A drop-down button.
    ModifyStyle(0x2000000 | 0x2, 0);
    // The cell starts with a 32-bit integer 0, the form that ValueAsLong reads.
    AssignInt32(0);
}

CExtGridCellUpDownColorPart::~CExtGridCellUpDownColorPart() = default;

CExtGridCell* CExtGridCellUpDownColorPart::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

// The members of the VARIANT's value union share one address, so the four bytes at bVal are those
// of a 32-bit integer value. The type tag is not looked at and nothing is converted.
LONG CExtGridCellUpDownColorPart::ValueAsLong() const
{
    LONG n = 0;
    std::memcpy(&n, &bVal, 4);
    return n;
}

COLORREF CExtGridCellUpDownColorPart::ChannelColor(INT nLevel) const
{
    // Only the low byte counts, so the level always fits a channel: 255 stays 255, while 256 would
    // give 0.
    const BYTE v = (BYTE)(nLevel & 0xFF);
    switch (m_nPart)
    {
    case 1:
        return RGB(v, 0, 0);
    case 2:
        return RGB(0, v, 0);
    case 3:
        return RGB(0, 0, v);
    default:
        return RGB(0, 0, 0);
    }
}

// A part outside 1 to 3 has no channel to show, so its icon takes no room.
CSize CExtGridCellUpDownColorPart::IconSizeGet() const
{
    if (m_nPart >= 1 && m_nPart <= 3)
        return CSize(m_nIconWidth, m_nIconHeight);
    return CSize(0, 0);
}

void CExtGridCellUpDownColorPart::PaintIcon(const CExtCmdIcon*, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc,
                                            LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT&, const RECT&,
                                            DWORD, DWORD) const
{
    if (!dc.RectVisible(&rcIcon))
        return;
    // A cell without a value to show is tested before the part, so it gets the crossed box
    // whatever its part is.
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
    {
        dc.FillSolidRect(&rcIcon, wnd.GetColor(15));
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* pOld = dc.SelectObject(&pen);
        // LineTo leaves out its end point, hence the ends one pixel outside the box. In an 8 by 8
        // icon at 0,0 the strokes run from 0,0 to 7,7 and from 0,7 to 7,0.
        dc.MoveTo(rcIcon.left, rcIcon.top);
        dc.LineTo(rcIcon.right, rcIcon.bottom);
        dc.MoveTo(rcIcon.left, rcIcon.bottom - 1);
        dc.LineTo(rcIcon.right, rcIcon.top - 1);
        // The pen is a local object and must be out of the DC before it is destroyed.
        dc.SelectObject(pOld);
    }
    else
    {
        if (m_nPart < 1 || m_nPart > 3)
            return;
        dc.FillSolidRect(&rcIcon, ChannelColor((INT)ValueAsLong()));
    }
    dc.Draw3dRect(&rcIcon, RGB(0, 0, 0), RGB(0, 0, 0));
}

bool CExtGridCellUpDownColorPart::OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                          INT nColType, INT nRowType)
{
    bool bResult = false;
    // An answer from the hook is final and comes before the limit of 255, so it can also allow a
    // step there.
    if (GridCellStepHookAnswered(GridCellStepHook::QueryIncrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    if (ValueAsLong() >= 255)
        return false;
    return CExtGridCellUpDown::OnQueryEnabledIncrement(wnd, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellUpDownColorPart::OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                          INT nColType, INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::QueryDecrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    // At 0 the step down is refused here; above it the base class still has its say.
    if (ValueAsLong() <= 0)
        return false;
    return CExtGridCellUpDown::OnQueryEnabledDecrement(wnd, nColNo, nRowNo, nColType, nRowType);
}

HRESULT CExtGridCellUpDownColorPart::CheckTextInput(LPCSTR lpszText) const
{
    const HRESULT hr = CExtGridCellUpDown::CheckTextInput(lpszText);
    if (FAILED(hr))
        return hr;
    // The unsigned comparison checks both ends at once: -1 turns into 4294967295 and is refused
    // like 256, while 0 and 255 pass. The base class has already accepted the text at this point.
    if ((unsigned)(atoi(lpszText) - 0) > 255u)
        return E_INVALIDARG;
    return hr;
}

void CExtGridCellUpDownColorPart::ListValuesGet(std::vector<INT>& arrValues) const
{
    // Steps of 32, with 255 as the last entry because 224 + 32 would be 256, one above the highest
    // level.
    arrValues = {0, 32, 64, 96, 128, 160, 192, 224, 255};
}

bool CExtGridCellUpDownColorPart::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                            CExtGridCellPopupTrack& track)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxInitContent(*this, wndListBox, track))
            return true;
    std::vector<INT> arrValues;
    ListValuesGet(arrValues);
    const LONG nCurrent = ValueAsLong();
    for (INT nLevel : arrValues)
    {
        CString strText;
        strText.Format("%d", std::min(nLevel, 255));
        const int nIndex = (int)wndListBox.SendMessage(LB_ADDSTRING, 0, (LPARAM)(LPCSTR)strText);
        // A negative index is the list box's error result; that level is left out and the rest are
        // still added.
        if (nIndex < 0)
            continue;
        // The item data carries the level as a number, so drawing an item need not parse its text.
        wndListBox.SendMessage(LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)nLevel);
        if (nLevel == nCurrent)
            wndListBox.SendMessage(LB_SETCURSEL, (WPARAM)nIndex, 0);
    }
    // With a level that is not in the list, such as 100, nothing was selected and the initial item
    // is LB_ERR, -1.
    track.m_nItemInitial = (INT)wndListBox.SendMessage(LB_GETCURSEL);
    return true;
}

bool CExtGridCellUpDownColorPart::OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox,
                                                         CExtGridCellPopupTrack& track, LPDRAWITEMSTRUCT pDIS)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxItemDraw(*this, wndListBox, track, pDIS))
            return true;
    // The text is fetched from the list box below, which needs a list that stores strings.
    if (pDIS == nullptr || (wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    const int nCount = (int)wndListBox.SendMessage(LB_GETCOUNT);
    const int nItem = (int)pDIS->itemID;
    // An empty list box can ask for item -1; it counts as handled with nothing drawn.
    if (nItem < 0 || nItem >= nCount)
        return true;
    CExtGridBaseWnd& wnd = track.m_wndGrid;
    const bool bEnabled = wndListBox.IsItemEnabled(nItem);
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    const COLORREF clrItemText = wndListBox.GetItemTextColor(nItem);
    const COLORREF clrItemBack = wndListBox.GetItemBkColor(nItem);
    CDC* pListDC = CDC::FromHandle(pDIS->hDC);
    const RECT rcItem = pDIS->rcItem;
    // A change of focus alone does not refill the background.
    const bool bFill = (pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;
    if (bFill && nItem == nCount - 1)
    {
        // Below the last item the list is filled down to its bottom.
        RECT rcBelow = rcItem;
        RECT rcClient;
        wndListBox.GetClientRect(&rcClient);
        rcBelow.top = rcItem.bottom;
        rcBelow.bottom = rcClient.bottom;
        if (rcBelow.bottom > rcBelow.top)
            pListDC->FillSolidRect(&rcBelow, wnd.GetColor(5));
    }
    // The item is drawn off-screen and shows at once, without flicker.
    CExtMemoryDC dcItem(pListDC, &rcItem);
    CDC* pDC = &dcItem;
    const HDC hDC = dcItem.GetSafeHdc();
    if (bFill)
        pDC->FillSolidRect(&rcItem, wnd.GetColor(5));
    const INT nLevel = (INT)(pDIS->itemData & 0xFF);
    RECT rcText = rcItem;
    if (m_nPart >= 1 && m_nPart <= 3)
    {
        // The swatch is two pixels wider than the icon, and the text begins one pixel after it:
        // with an icon width of 8 it covers 0 to 9 and the text starts at 11.
        const RECT rcSwatch = {rcItem.left, rcItem.top, rcItem.left + m_nIconWidth + 2, rcItem.bottom};
        pDC->FillSolidRect(&rcSwatch, ChannelColor(nLevel));
        ColorPartFrame(hDC, rcSwatch);
        rcText.left = rcItem.left + m_nIconWidth + 3;
    }
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (!strText.IsEmpty())
    {
        const HFONT hFont = wnd.GetFont();
        const HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        COLORREF clrText, clrBack;
        // A colour of -1 means the item has none of its own. A selected item ignores its own
        // colours, so that the selection stays visible.
        if (clrItemText != COLORREF(-1) && !bSelected)
            clrText = clrItemText;
        else
            clrText = wnd.GetColor(!bEnabled ? 17 : (bSelected ? 14 : 18));
        if (clrItemBack != COLORREF(-1) && !bSelected)
            clrBack = clrItemBack;
        else
            clrBack = wnd.GetColor(bSelected && bEnabled ? 13 : 5);
        const CSize sizeExtra = OnPopupListBoxQueryItemExtraSpace(track, nItem);
        RECT rcArea = rcText;
        ::InflateRect(&rcArea, -sizeExtra.cx, -sizeExtra.cy);
        pDC->FillSolidRect(&rcArea, clrBack);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF clrOldText = pDC->SetTextColor(clrText);
        RichDrawTextAutoSz(hDC, strText, &rcArea, strText.Find('\t') >= 0 ? 0x864 : 0x824);
        pDC->SetTextColor(clrOldText);
        pDC->SetBkMode(nOldMode);
        if (bSelected)
        {
            const COLORREF clrOldFocusText = pDC->SetTextColor(RGB(255, 255, 255));
            const COLORREF clrOldFocusBack = pDC->SetBkColor(RGB(0, 0, 0));
            pDC->DrawFocusRect(&rcArea);
            pDC->SetTextColor(clrOldFocusText);
            pDC->SetBkColor(clrOldFocusBack);
        }
        // The font belongs to the grid window, so the DC gets its former one back before the
        // off-screen DC goes away.
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
    }
    return true;
}

bool CExtGridCellUpDownColorPart::OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox,
                                                            CExtGridCellPopupTrack& track, LPMEASUREITEMSTRUCT pMIS)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxItemMeasure(*this, wndListBox, track, pMIS))
            return true;
    if (pMIS == nullptr || (wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    // This size stays for an empty text or an index outside the list; a text replaces both
    // numbers.
    pMIS->itemWidth = 12;
    pMIS->itemHeight = 12;
    const int nItem = (int)pMIS->itemID;
    if (nItem >= 0 && nItem < (int)wndListBox.SendMessage(LB_GETCOUNT))
    {
        CString strText;
        wndListBox.GetText(nItem, strText);
        if (!strText.IsEmpty())
        {
            // Measured as the item is drawn: by the toolkit's text engine, so that a rich item
            // text gets the room it takes on the screen.
            CWindowDC dc(nullptr);
            const CRect rc = MeasureText(dc, track.m_wndGrid.GetFont(), strText, 0x820);
            pMIS->itemWidth = (UINT)(m_nIconWidth + rc.Width());
            pMIS->itemHeight = (UINT)std::max<LONG>(m_nIconHeight, rc.Height());
        }
    }
    // The extra space counts on both sides, matching the drawing, which shrinks the text area by
    // it at each edge. A 28 by 13 item with an extra of 2 by 1 becomes 32 by 15.
    const CSize sizeExtra = OnPopupListBoxQueryItemExtraSpace(track, nItem);
    pMIS->itemWidth += (UINT)(2 * sizeExtra.cx);
    pMIS->itemHeight += (UINT)(2 * sizeExtra.cy);
    return true;
}

void CExtGridCellUpDownColorPart::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellUpDown::Assign(other);
    if (const auto* pOther = dynamic_cast<const CExtGridCellUpDownColorPart*>(&other))
    {
        m_nPart = pOther->m_nPart;
        m_nIconWidth = pOther->m_nIconWidth;
        m_nIconHeight = pOther->m_nIconHeight;
    }
    else
    {
        // A cell of another type has no part or icon size to give, so these return to the
        // constructor's defaults and do not keep the former channel.
        m_nPart = 0;
        m_nIconWidth = ColorPartScaled(8, 0);
        m_nIconHeight = ColorPartScaled(8, 1);
    }
}

void CExtGridCellUpDownColorPart::Serialize(CArchive& ar)
{
    CExtGridCellUpDown::Serialize(ar);
    if (ar.IsStoring())
    {
        // Width, height and part follow the base class data in this order, and loading must read
        // them the same way. The casts fix the stored sizes; a change to either breaks existing
        // archives.
        ar << (LONG)m_nIconWidth << (LONG)m_nIconHeight << (BYTE)m_nPart;
        return;
    }
    // The locals have exactly the stored types, and the members are set only after all three reads
    // have succeeded. An archive exception in between leaves the part and icon size as they were,
    // though the base class data is already loaded.
    LONG nWidth = 0, nHeight = 0;
    BYTE nPart = 0;
    ar >> nWidth >> nHeight >> nPart;
    m_nIconWidth = nWidth;
    m_nIconHeight = nHeight;
    m_nPart = nPart;
}
