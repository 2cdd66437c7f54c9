/*
 * Draws the rows of a combo box from a heap record hung on each item's data. GetItemInfo creates a
 * record when it is first asked for; DeleteItem frees it when its item goes, and FreeItemInfos
 * frees the rest when the window is destroyed. The drop-down list is a window of its own, taken
 * over when it first asks for its colours. From then on it passes its drawing to the combo box and
 * asks it which rows are separators, to keep the mouse and the arrow keys off them.
 */
#include "SepComboBox.h"

IMPLEMENT_DYNAMIC(CSepComboBox, CComboBox)

namespace
{
const UINT kColumnFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
}

BEGIN_MESSAGE_MAP(CSepComboBox, CComboBox)
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSepComboBox::CListBoxInsideComboBox, CListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CSepComboBox::CSepComboBox() : m_pImageList(nullptr), m_bShowImages(1) {}

CSepComboBox::~CSepComboBox() {}

void CSepComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    // This cuts a column count set earlier back to 1, so more columns must be set after the window
    // is attached.
    SetColumnCount(1);
}

void CSepComboBox::SetColumnCount(int n)
{
    // Existing columns keep their widths and new ones get 50: going from 1 to 3 sets only the
    // entries 1 and 2.
    const int old = static_cast<int>(m_ColumnWidths.GetSize());
    m_ColumnWidths.SetSize(n);
    for (int i = old; i < n; ++i)
        m_ColumnWidths[i] = 50;
    if (m_hWnd)
        Invalidate(TRUE);
}

// Returns null only without a window or for an index out of range; otherwise a missing record is
// created, even when the caller just wants to read. The item data belongs to this class, since any
// other value stored there would be used as a pointer.
CSepComboBox::ItemInfo* CSepComboBox::GetItemInfo(int index)
{
    if (!m_hWnd || index < 0 || index >= GetCount())
        return nullptr;
    ItemInfo* info = reinterpret_cast<ItemInfo*>(GetItemData(index));
    // CB_ERR is what the control returns when it fails, so it must not be used as a pointer.
    if (!info || reinterpret_cast<DWORD_PTR>(info) == static_cast<DWORD_PTR>(CB_ERR))
    {
        info = new ItemInfo;
        SetItemData(index, reinterpret_cast<DWORD_PTR>(info));
    }
    return info;
}

void CSepComboBox::SetItemColumnText(int index, LPCSTR text)
{
    // The first column is the item's own text, so there is nothing to set with fewer than two
    // columns. Entry 0 of texts is the second column, and formats must grow along with it because
    // DrawItem reads both with the same index.
    if (m_ColumnWidths.GetSize() < 2)
        return;
    ItemInfo* info = GetItemInfo(index);
    if (!info)
        return;
    if (info->texts.GetSize() == 0)
    {
        info->texts.Add(text);
        info->formats.Add(kColumnFormat);
        return;
    }
    info->texts[0] = text;
    info->formats[0] = kColumnFormat;
}

CString CSepComboBox::GetItemColumnText(int index)
{
    // Reads the data directly, so that asking for a text creates no record.
    ItemInfo* info = (index >= 0 && index < GetCount()) ? reinterpret_cast<ItemInfo*>(GetItemData(index)) : nullptr;
    if (!info || info->texts.GetSize() == 0)
        return CString();
    return info->texts[0];
}

bool CSepComboBox::IsSeparator(int index)
{
    ItemInfo* info = GetItemInfo(index);
    return info && info->bSeparator;
}

void CSepComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (GetCount() <= 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const int item = static_cast<int>(lpDIS->itemID);
    // An item number of -1 means that nothing is selected; the edit field then shows the
    // substitute text.
    if (item < 0 || item == static_cast<int>(static_cast<UINT>(-1)))
    {
        const COLORREF old = pDC->SetTextColor(::GetFocus() == m_hWnd ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                      : RGB(128, 128, 128));
        CRect rc(lpDIS->rcItem);
        pDC->DrawText(m_strEmptySelection, &rc, kColumnFormat);
        pDC->SetTextColor(old);
        return;
    }
    CString text;
    GetLBText(item, text);
    ItemInfo* info = GetItemInfo(item);
    const bool separator = info && info->bSeparator;
    const bool disabled = separator || (lpDIS->itemState & ODS_DISABLED);
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0 && !separator;

    CRect rcFill(lpDIS->rcItem), rcText(lpDIS->rcItem);
    rcText.DeflateRect(1, 0);
    CRect rcImage = rcText;
    const bool images = m_bShowImages && m_pImageList;
    if (images)
    {
        IMAGEINFO ii;
        if (m_pImageList->GetImageInfo(0, &ii))
        {
            // The size of image 0 serves for all rows. A width of 16 moves the fill and the text
            // 18 to the right, also in rows without an image, so that the texts line up.
            const int w = ii.rcImage.right - ii.rcImage.left, h = ii.rcImage.bottom - ii.rcImage.top;
            rcImage.SetRect(rcText.left, rcText.top, rcText.left + w, rcText.top + h);
            rcFill.left += w + 2;
            rcText.left += w + 2;
        }
    }
    const COLORREF oldText = pDC->GetTextColor();
    const COLORREF oldBk = pDC->GetBkColor();
    if (selected)
    {
        pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        pDC->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
        pDC->FillSolidRect(&rcFill, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    else if (disabled)
    {
        pDC->FillSolidRect(&rcFill, ::GetSysColor(separator ? COLOR_BTNFACE : COLOR_WINDOW));
    }
    else
    {
        pDC->FillSolidRect(&rcFill, pDC->GetBkColor());
    }
    if (images && info && info->nImage != -1)
    {
        m_pImageList->Draw(pDC, info->nImage, rcImage.TopLeft(), ILD_NORMAL);
        if (disabled && !separator)
            for (int y = rcImage.top; y < rcImage.bottom; ++y)
                for (int x = rcImage.left; x < rcImage.right; ++x)
                {
                    const COLORREF c = pDC->GetPixel(x, y);
                    // Turns the pixel into its brightness, lightened by 30 and capped at 255: pure
                    // red gives 76 + 30 = 106.
                    int l = static_cast<int>(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c) + 30);
                    l = l > 255 ? 255 : l;
                    pDC->SetPixel(x, y, RGB(l, l, l));
                }
    }
    HFONT boldFont = nullptr;
    HGDIOBJ oldFont = nullptr;
    // The bold font is derived from the current one, so that only the weight differs.
    if (info && info->bBold)
    {
        LOGFONTA lf;
        if (::GetObjectA(::GetCurrentObject(lpDIS->hDC, OBJ_FONT), sizeof(lf), &lf))
        {
            lf.lfWeight = FW_BOLD;
            boldFont = ::CreateFontIndirectA(&lf);
            oldFont = ::SelectObject(lpDIS->hDC, boldFont);
        }
    }
    // The item's own colour gives way to the highlight colour on a selected row; the grey of a
    // disabled row is set afterwards and wins over both.
    if (info && !selected)
        pDC->SetTextColor(info->clrText);
    if (disabled && !separator)
        pDC->SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const int columns = static_cast<int>(m_ColumnWidths.GetSize());
    if (columns < 2 || separator)
    {
        pDC->DrawText(text, &rcText, DT_SINGLELINE | DT_VCENTER);
    }
    else
    {
        HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
        HGDIOBJ oldPen = ::SelectObject(lpDIS->hDC, pen);
        int x = 0;
        for (int i = 0; i < columns; ++i)
        {
            const int width = m_ColumnWidths[i];
            if (i < columns - 1)
            {
                ::MoveToEx(lpDIS->hDC, rcText.left + x + width, rcText.top, nullptr);
                ::LineTo(lpDIS->hDC, rcText.left + x + width, rcText.bottom);
            }
            // With widths of 50 and 50 and a left edge of 1, the line is at 51, the first cell
            // runs from 2 to 51 and the second text starts at 54. The last column takes the rest
            // of the row, whatever its width.
            CRect cell(rcText.left + x + 1, rcText.top, i < columns - 1 ? rcText.left + x + width : rcText.right,
                       rcText.bottom);
            if (i == 0)
            {
                pDC->DrawText(text, &cell, kColumnFormat);
            }
            else if (info && info->texts.GetSize() > i - 1)
            {
                cell.left += 2;
                pDC->DrawText(info->texts[i - 1], &cell, info->formats[i - 1]);
            }
            x += width;
        }
        ::SelectObject(lpDIS->hDC, oldPen);
        ::DeleteObject(pen);
    }
    // The device context is borrowed, so its state is put back; a font must also be deselected
    // before it is deleted.
    pDC->SetBkMode(oldMode);
    if (boldFont)
    {
        ::SelectObject(lpDIS->hDC, oldFont);
        ::DeleteObject(boldFont);
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBk);
}

void CSepComboBox::DeleteItem(LPDELETEITEMSTRUCT lpDIS)
{
    ItemInfo* info = reinterpret_cast<ItemInfo*>(lpDIS->itemData);
    if (info && reinterpret_cast<DWORD_PTR>(info) != static_cast<DWORD_PTR>(CB_ERR))
        delete info;
    lpDIS->itemData = 0;
}

HBRUSH CSepComboBox::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Windows creates the list itself, and this request reveals its handle. The test of m_wndList
    // makes the takeover happen once.
    if (nCtlColor == CTLCOLOR_LISTBOX && !m_wndList.m_hWnd && pWnd && pWnd->m_hWnd != m_hWnd)
    {
        if (m_wndList.SubclassWindow(pWnd->m_hWnd))
            m_wndList.m_pParent = this;
    }
    return CComboBox::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CSepComboBox::FreeItemInfos()
{
    const int n = GetCount();
    for (int i = 0; i < n; ++i)
    {
        ItemInfo* info = reinterpret_cast<ItemInfo*>(GetItemData(i));
        if (info && reinterpret_cast<DWORD_PTR>(info) != static_cast<DWORD_PTR>(CB_ERR))
            delete info;
        // Cleared so that a later DeleteItem does not free the record again.
        SetItemData(i, 0);
    }
}

void CSepComboBox::OnDestroy()
{
    // The records must go while the window can still list its items; the destructor would be too
    // late.
    FreeItemInfos();
    if (m_wndList.m_hWnd)
        m_wndList.UnsubclassWindow();
    CComboBox::OnDestroy();
}

void CSepComboBox::CListBoxInsideComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (m_pParent)
        m_pParent->DrawItem(lpDIS);
}

bool CSepComboBox::CListBoxInsideComboBox::IsSeparatorAt(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (!m_pParent || !client.PtInRect(point))
        return false;
    // ItemFromPoint names the nearest row even for a point beside the rows, hence the test of the
    // flag.
    BOOL outside = FALSE;
    const UINT item = ItemFromPoint(point, outside);
    return !outside && m_pParent->IsSeparator(static_cast<int>(item));
}

void CSepComboBox::CListBoxInsideComboBox::OnMouseMove(UINT nFlags, CPoint point)
{
    // Swallowing the move leaves the highlight on the last normal row.
    if (IsSeparatorAt(point))
        return;
    CListBox::OnMouseMove(nFlags, point);
}

void CSepComboBox::CListBoxInsideComboBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (IsSeparatorAt(point))
        return;
    CListBox::OnLButtonDown(nFlags, point);
}

void CSepComboBox::CListBoxInsideComboBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pParent)
    {
        // The selection is put on the separator and the base call then moves it one further: from
        // row 2 with a separator at 3, Down ends on 4. If the separator is the first or last row,
        // the key is dropped and the selection stays.
        const int cur = GetCurSel();
        if (nChar == VK_DOWN && m_pParent->IsSeparator(cur + 1))
        {
            if (GetCount() == cur + 2)
                return;
            SetCurSel(cur + 1);
        }
        else if (nChar == VK_UP && cur >= 1 && m_pParent->IsSeparator(cur - 1))
        {
            if (cur == 1)
                return;
            SetCurSel(cur - 1);
        }
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}
