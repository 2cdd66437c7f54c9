#include "CExtGridCellComboBox.h"
#include "../richcontent/ExtRichDrawText.h"
#include "CExtGridCellPopupChoice.h"

#include "CExtGridInplaceEdit.h"
#include "CExtGridWnd.h"
#include "ExtAlloc.h"
#include "ExtCmdIcon.h"
#include "ExtGridCellListEntry.h"
#include "ExtPaintManagerHolder.h"
#include "ExtGridCellOffscreen.h"
#include "ExtPaintManager.h"
#include "ExtStartup.h"
#include "../popups/CExtPopupInplaceListBox.h"

#include <commctrl.h>
#include <cstring>
#include <mbstring.h>
#include <objbase.h>
#include <vector>

IMPLEMENT_SERIAL(CExtGridCellComboBox, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

namespace
{
// One stored item: its text (at least the length byte), six words, the flag byte and two colours.
const ULONGLONG kComboItemMinBytes = 1 + 6 * 4 + 1 + 2 * 4;

// The stream header the platform's image list writes ahead of its two bitmaps.
#pragma pack(push, 2)
struct ComboImageListHeader
{
    WORD usMagic; // 'IL'
    WORD usVersion;
    WORD cCurImage;
    WORD cMaxImage;
    WORD cGrow;
    WORD cx;
    WORD cy;
    DWORD bkcolor;
    WORD flags;
    WORD ovls[4];
};
#pragma pack(pop)
static_assert(sizeof(ComboImageListHeader) == 28, "image list stream header");

// Limits of a stored image list that is read back: the picture sizes a cell can show and as many
// images as a list for a cell holds in practice.
const WORD kComboImageMaxSide = 256;
const WORD kComboImageMaxCount = 4096;

bool ComboIsDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

CHAR ComboCharUpper(CHAR ch) { return (CHAR)(UINT_PTR)::CharUpperA((LPSTR)(UINT_PTR)(BYTE)ch); }
} // namespace

int CExtGridCellComboBox::CComboItemsArray::ElementCompare(ITEM_INFO* const& a, ITEM_INFO* const& b) const
{
    if (m_pOwner == nullptr)
        return 0;
    return m_pOwner->CompareItems(a, b);
}

void CExtGridCellComboBox::CComboItemsArray::ElementSwap(ITEM_INFO*& a, ITEM_INFO*& b)
{
    ITEM_INFO* p = a;
    a = b;
    b = p;
}

CExtGridCellComboBox::CExtGridCellComboBox(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider)
{
    m_arrItems.m_pOwner = this;
    m_nModeFlags &= ~0x1;
    // The drop-down button.
    ModifyStyle(0x2000000, 0);
}

CExtGridCellComboBox::~CExtGridCellComboBox()
{
    ItemsRelease();
    if (m_hImageList != nullptr)
        ::ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
}

CExtGridCell* CExtGridCellComboBox::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellComboBox::ItemsRelease()
{
    m_pCurItem = nullptr;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems[i];
    m_arrItems.RemoveAll();
}

CExtGridCellComboBox::ITEM_INFO* CExtGridCellComboBox::GetItemInfo(INT nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemCountGet())
        return nullptr;
    return m_arrItems.GetData()[nIndex];
}

LPCSTR CExtGridCellComboBox::ItemTextGet(INT nIndex) const
{
    const ITEM_INFO* p = GetItemInfo(nIndex);
    return p != nullptr ? (LPCSTR)p->m_strText : nullptr;
}

DWORD CExtGridCellComboBox::ItemDataGet(INT nIndex) const
{
    const ITEM_INFO* p = GetItemInfo(nIndex);
    return p != nullptr ? p->m_dwValue : 0;
}

COLORREF CExtGridCellComboBox::ItemTextColorGet(INT nIndex) const
{
    const ITEM_INFO* p = GetItemInfo(nIndex);
    return p != nullptr ? p->m_clrText : COLORREF(-1);
}

COLORREF CExtGridCellComboBox::ItemBkColorGet(INT nIndex) const
{
    const ITEM_INFO* p = GetItemInfo(nIndex);
    return p != nullptr ? p->m_clrBack : COLORREF(-1);
}

INT CExtGridCellComboBox::ItemParamGet(INT nIndex) const
{
    const ITEM_INFO* p = GetItemInfo(nIndex);
    return p != nullptr ? p->m_nParam : 0;
}

bool CExtGridCellComboBox::ItemParamSet(INT nIndex, INT nParam)
{
    ITEM_INFO* p = GetItemInfo(nIndex);
    if (p == nullptr)
        return false;
    p->m_nParam = nParam;
    ModifyStyleEx(0, 0x80);
    return true;
}

void CExtGridCellComboBox::ItemParamSetAll(INT nParam)
{
    for (INT i = 0; i < ItemCountGet(); ++i)
        ItemParamSet(i, nParam);
}

INT CExtGridCellComboBox::FindItemByText(LPCSTR lpszText, INT nStart, bool bCaseSensitive) const
{
    const INT nCount = ItemCountGet();
    if (nStart != -1 && (nStart < 0 || nStart >= nCount))
        return -1;
    const unsigned char* pText = (const unsigned char*)(lpszText != nullptr ? lpszText : "");
    for (INT n = 0; n < nCount; ++n)
    {
        const INT i = (nStart + 1 + n) % nCount;
        const unsigned char* pItem = (const unsigned char*)(LPCSTR)m_arrItems.GetData()[i]->m_strText;
        if ((bCaseSensitive ? _mbscmp(pItem, pText) : _mbsicmp(pItem, pText)) == 0)
            return i;
    }
    return -1;
}

INT CExtGridCellComboBox::InsertString(LPCSTR lpszText, DWORD dwValue, INT nPos)
{
    ITEM_INFO* p = new ITEM_INFO;
    p->m_strText = lpszText != nullptr ? lpszText : "";
    p->m_dwValue = dwValue;
    if (nPos < 0 || nPos >= ItemCountGet())
        return (INT)m_arrItems.Add(p);
    m_arrItems.InsertAt(nPos, p);
    return nPos;
}

void CExtGridCellComboBox::ResetContent()
{
    ItemsRelease();
    CurSelSet(-1, true);
}

INT CExtGridCellComboBox::CurSelGet() const
{
    if (m_pCurItem == nullptr)
        return -1;
    for (INT i = 0; i < ItemCountGet(); ++i)
        if (m_arrItems.GetData()[i] == m_pCurItem)
            return i;
    return -1;
}

bool CExtGridCellComboBox::CurSelSet(INT nIndex, bool bSetText)
{
    if (nIndex == -1)
        m_pCurItem = nullptr;
    else
    {
        ITEM_INFO* p = GetItemInfo(nIndex);
        if (p == nullptr)
            return false;
        m_pCurItem = p;
    }
    if (bSetText)
    {
        // The string cell's own text: no second look-up in enumeration mode.
        CExtGridCellString::TextSet(m_pCurItem != nullptr ? (LPCSTR)m_pCurItem->m_strText : "", false);
    }
    ModifyStyleEx(0, 0x80);
    return true;
}

bool CExtGridCellComboBox::CurSelChoose(INT nIndex) { return CurSelSet(nIndex, true); }

void CExtGridCellComboBox::ImageListSet(HIMAGELIST hImageList)
{
    if (m_hImageList != nullptr)
        ::ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    if (hImageList != nullptr)
        m_hImageList = ::ImageList_Duplicate(hImageList);
}

HFONT CExtGridCellComboBox::ItemFontCreate(CExtGridBaseWnd&, INT) const { return nullptr; }

void CExtGridCellComboBox::ItemIconsGet(INT nIndex, CExtCmdIcon& iconList, CExtCmdIcon& iconListSelected,
                                        CExtCmdIcon& iconCell) const
{
    iconList.Empty();
    iconListSelected.Empty();
    iconCell.Empty();
    const ITEM_INFO* p = GetItemInfo(nIndex);
    if (p == nullptr || m_hImageList == nullptr)
        return;
    const int nImages = ::ImageList_GetImageCount(m_hImageList);
    auto load = [&](INT nImage, CExtCmdIcon& icon) {
        if (nImage < 0 || nImage >= nImages)
            return;
        HICON hIcon = ::ImageList_GetIcon(m_hImageList, nImage, 0);
        if (hIcon != nullptr)
            icon.AssignFromHICON(hIcon, false);
    };
    load(p->m_nImageIndex, iconList);
    load(p->m_nSelectedImageIndex, iconListSelected);
    load(p->m_nCellImageIndex, iconCell);
}

INT CExtGridCellComboBox::ItemIndentGet(INT nIndex) const
{
    const ITEM_INFO* p = GetItemInfo(nIndex);
    return p != nullptr ? ItemIndentUnitGet() * p->m_nIndent : 0;
}

int CExtGridCellComboBox::CompareItems(const ITEM_INFO* pA, const ITEM_INFO* pB) const
{
    auto sign = [](long long n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); };
    int n = _mbscmp((const unsigned char*)(LPCSTR)pA->m_strText, (const unsigned char*)(LPCSTR)pB->m_strText);
    if (n != 0)
        return n < 0 ? -1 : 1;
    if ((n = sign((long long)pA->m_nParam - pB->m_nParam)) != 0)
        return n;
    if (pA->IsEnabled() != pB->IsEnabled())
        return pA->IsEnabled() ? 1 : -1;
    if ((n = sign((long long)pA->m_clrBack - (long long)pB->m_clrBack)) != 0)
        return n;
    if ((n = sign((long long)pA->m_clrText - (long long)pB->m_clrText)) != 0)
        return n;
    if ((n = sign((long long)pA->m_nIndent - pB->m_nIndent)) != 0)
        return n;
    if ((n = sign((long long)pA->m_nImageIndex - pB->m_nImageIndex)) != 0)
        return n;
    if ((n = sign((long long)pA->m_nCellImageIndex - pB->m_nCellImageIndex)) != 0)
        return n;
    if ((n = sign((long long)pA->m_nSelectedImageIndex - pB->m_nSelectedImageIndex)) != 0)
        return n;
    return sign((long long)pA->m_dwValue - (long long)pB->m_dwValue);
}

bool CExtGridCellComboBox::SortItems(bool bAscending)
{
    // The current item is kept by its pointer, so it stays the same item.
    return m_arrItems.Sort(bAscending);
}

void CExtGridCellComboBox::ImageListStore(CArchive& ar, HIMAGELIST hImageList)
{
    CExtArchiveIStream* pStream = new CExtArchiveIStream(&ar, false);
    const BOOL bWritten = ::ImageList_Write(hImageList, pStream);
    pStream->Release();
    if (!bWritten)
        AfxThrowArchiveException(CArchiveException::genericException);
}

// The stored list is read into memory piece by piece, each size checked before it is used, and
// only then handed to the platform: its header (picture size, counts) and the two bitmaps'
// headers (dimensions, colour depth, sizes) must agree with what a cell's image list can be and
// with the bytes left.
HIMAGELIST CExtGridCellComboBox::ImageListLoad(CArchive& ar)
{
    ComboImageListHeader header = {};
    if (ar.Read(&header, sizeof(header)) != sizeof(header))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    if (header.usMagic != 0x4C49 || header.cx == 0 || header.cy == 0 || header.cx > kComboImageMaxSide
        || header.cy > kComboImageMaxSide || header.cCurImage > kComboImageMaxCount
        || header.cMaxImage > kComboImageMaxCount || header.cCurImage > header.cMaxImage)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<BYTE> data((const BYTE*)&header, (const BYTE*)&header + sizeof(header));
    // The image bitmap, then the mask bitmap when the list has masks.
    const int nBitmaps = (header.flags & ILC_MASK) != 0 ? 2 : 1;
    // Images lie in rows of four at most; the capacity may round up to a few more.
    const ULONGLONG nMaxWidth = 4ULL * header.cx;
    const ULONGLONG nMaxHeight = (ULONGLONG)header.cy * ((header.cMaxImage + 3) / 4 + 1);
    for (int n = 0; n < nBitmaps; ++n)
    {
        BITMAPFILEHEADER bfh = {};
        BITMAPINFOHEADER bih = {};
        if (ar.Read(&bfh, sizeof(bfh)) != sizeof(bfh) || ar.Read(&bih, sizeof(bih)) != sizeof(bih))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        const ULONGLONG nWidth = (ULONGLONG)(bih.biWidth < 0 ? -(LONGLONG)bih.biWidth : bih.biWidth);
        const ULONGLONG nHeight = (ULONGLONG)(bih.biHeight < 0 ? -(LONGLONG)bih.biHeight : bih.biHeight);
        const WORD nBits = bih.biBitCount;
        if (bfh.bfType != 0x4D42 || bih.biSize != sizeof(BITMAPINFOHEADER) || bih.biPlanes != 1
            || (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32)
            || nWidth > nMaxWidth || nHeight > nMaxHeight)
            AfxThrowArchiveException(CArchiveException::badIndex);
        const ULONGLONG nPalette = nBits <= 8 ? (1ULL << nBits) * sizeof(RGBQUAD) : 0;
        const ULONGLONG nPixels = ((nWidth * nBits + 31) / 32) * 4 * nHeight;
        if (nPalette + nPixels > ar.GetBytesLeft())
            AfxThrowArchiveException(CArchiveException::endOfFile);
        const size_t nAt = data.size();
        data.resize(nAt + sizeof(bfh) + sizeof(bih) + (size_t)(nPalette + nPixels));
        std::memcpy(&data[nAt], &bfh, sizeof(bfh));
        std::memcpy(&data[nAt + sizeof(bfh)], &bih, sizeof(bih));
        const UINT nRest = (UINT)(nPalette + nPixels);
        if (nRest != 0 && ar.Read(&data[nAt + sizeof(bfh) + sizeof(bih)], nRest) != nRest)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, data.size());
    if (hMem == nullptr)
        AfxThrowMemoryException();
    std::memcpy(::GlobalLock(hMem), data.data(), data.size());
    ::GlobalUnlock(hMem);
    IStream* pStream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(hMem, TRUE, &pStream)) || pStream == nullptr)
    {
        ::GlobalFree(hMem);
        AfxThrowMemoryException();
    }
    HIMAGELIST hImageList = ::ImageList_Read(pStream);
    pStream->Release();
    if (hImageList == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    return hImageList;
}

void CExtGridCellComboBox::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << (LONG)ItemCountGet();
        for (INT i = 0; i < ItemCountGet(); ++i)
        {
            const ITEM_INFO* p = m_arrItems.GetData()[i];
            ar << p->m_strText;
            ar << p->m_dwValue << (LONG)p->m_nImageIndex << (LONG)p->m_nCellImageIndex
               << (LONG)p->m_nSelectedImageIndex << (LONG)p->m_nIndent << (LONG)p->m_nParam;
            ar << (BYTE)(p->IsEnabled() ? 1 : 0);
            ar << (DWORD)p->m_clrText << (DWORD)p->m_clrBack;
        }
        ar << (LONG)CurSelGet();
        ar << (BYTE)(EnumModeGet() ? 1 : 0);
        ar << (BYTE)(m_hImageList != nullptr ? 1 : 0);
        if (m_hImageList != nullptr)
            ImageListStore(ar, m_hImageList);
        return;
    }
    ResetContent();
    LONG nCount = 0;
    ar >> nCount;
    // A count that the bytes left cannot hold fails before anything is made.
    if (nCount < 0 || (ULONGLONG)nCount * kComboItemMinBytes > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < nCount; ++i)
    {
        ITEM_INFO* p = new ITEM_INFO;
        try
        {
            LONG nImage = 0, nCellImage = 0, nSelImage = 0, nIndent = 0, nParam = 0;
            BYTE nEnabled = 0;
            DWORD clrText = 0, clrBack = 0;
            ar >> p->m_strText;
            ar >> p->m_dwValue >> nImage >> nCellImage >> nSelImage >> nIndent >> nParam;
            ar >> nEnabled >> clrText >> clrBack;
            p->m_nImageIndex = nImage;
            p->m_nCellImageIndex = nCellImage;
            p->m_nSelectedImageIndex = nSelImage;
            p->m_nIndent = nIndent;
            p->m_nParam = nParam;
            p->Enable(nEnabled == 1);
            p->m_clrText = clrText;
            p->m_clrBack = clrBack;
        }
        catch (CException*)
        {
            delete p;
            throw;
        }
        m_arrItems.Add(p);
    }
    LONG nCurSel = -1;
    ar >> nCurSel;
    if (!CurSelSet(nCurSel, true))
        CurSelSet(-1, true);
    BYTE nEnum = 0, nHasImages = 0;
    ar >> nEnum >> nHasImages;
    EnumModeSet(nEnum == 1);
    if (m_hImageList != nullptr)
        ::ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    if (nHasImages == 1)
        m_hImageList = ImageListLoad(ar);
}

void CExtGridCellComboBox::Empty()
{
    CurSelSet(-1, false);
    CExtGridCellString::Empty();
}

void CExtGridCellComboBox::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    ResetContent();
    const auto* pOther = dynamic_cast<const CExtGridCellComboBox*>(&other);
    if (pOther == nullptr)
        return;
    for (INT i = 0; i < pOther->ItemCountGet(); ++i)
    {
        ITEM_INFO* pCopy = new ITEM_INFO(*pOther->m_arrItems.GetData()[i]);
        m_arrItems.Add(pCopy);
    }
    m_nModeFlags = (BYTE)((m_nModeFlags & ~1) | (pOther->m_nModeFlags & 1));
    ImageListSet(pOther->m_hImageList);
    const INT nOtherSel = pOther->CurSelGet();
    if (nOtherSel >= 0)
        CurSelSet(nOtherSel, true);
    else
        pOther->TextGet(m_strText);
}

void CExtGridCellComboBox::TextSet(LPCSTR lpszText, bool bAllowChangeDataType)
{
    CExtGridCellString::TextSet(lpszText, bAllowChangeDataType);
    if (!EnumModeGet())
        return;
    const INT nFound = FindItemByText(lpszText, -1, false);
    if (nFound >= 0)
    {
        if (nFound != CurSelGet())
            CurSelSet(nFound, true);
        return;
    }
    if (lpszText == nullptr || *lpszText == '\0')
        return;
    CurSelSet(-1, true);
}

void CExtGridCellComboBox::PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc,
                                     LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                     const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    const INT nCur = CurSelGet();
    if (nCur >= 0)
    {
        CExtCmdIcon iconList, iconListSelected, iconCell;
        ItemIconsGet(nCur, iconList, iconListSelected, iconCell);
        if (!iconCell.IsEmpty())
        {
            // The base paints the given icon at the rectangle's top-left corner in its own size.
            CExtGridCellString::PaintIcon(&iconCell, rcIcon, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                          nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                          dwHelperPaintFlags);
            return;
        }
    }
    CExtGridCellString::PaintIcon(pIcon, rcIcon, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                  nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
}

CSize CExtGridCellComboBox::IconSizeGet() const
{
    const INT nCur = CurSelGet();
    if (nCur >= 0)
    {
        CExtCmdIcon iconList, iconListSelected, iconCell;
        ItemIconsGet(nCur, iconList, iconListSelected, iconCell);
        if (!iconCell.IsEmpty())
            return CSize(iconCell.GetSize());
    }
    return CExtGridCellString::IconSizeGet();
}

COLORREF CExtGridCellComboBox::OnQueryTextColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                                LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    const COLORREF clr = CExtGridCellString::OnQueryTextColor(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                              nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
    if (clr != COLORREF(-1))
        return clr;
    if ((dwHelperPaintFlags & 0xC00) != 0)
    {
        const COLORREF clrOwn = TextColorGet(9);
        return clrOwn != COLORREF(-1) ? clrOwn : TextColorGet(0);
    }
    if (nColType == 0 && nRowType == 0 && (dwHelperPaintFlags & 0x40) != 0 && wnd.IsCellSelected(nColNo, nRowNo))
        return COLORREF(-1);
    return m_pCurItem != nullptr ? m_pCurItem->m_clrText : COLORREF(-1);
}

COLORREF CExtGridCellComboBox::OnQueryBackColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                                LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    const COLORREF clr = CExtGridCellString::OnQueryBackColor(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                              nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
    if (clr != COLORREF(-1))
        return clr;
    if ((dwHelperPaintFlags & 0xC00) != 0)
    {
        const COLORREF clrOwn = BkColorGet(9);
        return clrOwn != COLORREF(-1) ? clrOwn : BkColorGet(0);
    }
    if (wnd.IsCellSelected(nColNo, nRowNo))
        return COLORREF(-1);
    return m_pCurItem != nullptr ? m_pCurItem->m_clrBack : COLORREF(-1);
}

bool CExtGridCellComboBox::QueryButtonInfo(INT nButtonType, CExtGridBaseWnd* pWnd, LONG nColNo, LONG nRowNo,
                                           INT nColType, INT nRowType, bool* pbEnabled, bool* pbPressed,
                                           bool* pbStayPressed, UINT* pnRepeatInterval) const
{
    const bool bResult = CExtGridCellString::QueryButtonInfo(nButtonType, pWnd, nColNo, nRowNo, nColType, nRowType,
                                                             pbEnabled, pbPressed, pbStayPressed, pnRepeatInterval);
    if (nButtonType == 1 && ItemCountGet() == 0 && pbEnabled != nullptr)
        *pbEnabled = false;
    return bResult;
}

bool CExtGridCellComboBox::OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                   INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::QueryIncrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return false;
    return EnumModeGet();
}

bool CExtGridCellComboBox::OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                   INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::QueryDecrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return false;
    return EnumModeGet();
}

bool CExtGridCellComboBox::OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::Increment, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    INT nIndex = CurSelGet() - 1;
    if (nIndex < 0)
        nIndex = ItemCountGet() - 1;
    CurSelChoose(nIndex);
    return true;
}

bool CExtGridCellComboBox::OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::Decrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    INT nIndex = CurSelGet() + 1;
    if (nIndex >= ItemCountGet())
        nIndex = 0;
    CurSelChoose(nIndex);
    return true;
}

bool CExtGridCellComboBox::IsSearchCharacter(CHAR ch)
{
    if (ch == 0)
        return false;
    if (::IsCharAlphaNumericA(ch))
        return true;
    static const char kPunctuation[] = " `\"\\~!@#$%^&*()_-+={}[]:;'|<,>.?/";
    return std::strchr(kPunctuation, ch) != nullptr;
}

bool CExtGridCellComboBox::OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0)
        return false;
    CExtGridWnd* pGrid = GridWndOf(wnd);
    if (bKeyDownEvent
        && (pGrid == nullptr || (pGrid->GetGridStyle() & 0x8000000) == 0 || (GetStyleEx() & 0x40) != 0
            || (GetStyle() & 0x80000000) != 0))
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        WORD wChar = 0;
        const UINT nScan = ::MapVirtualKeyA(nChar, 0);
        const int nChars = ::ToAsciiEx(nChar, nScan, keys, &wChar, 1, ::GetKeyboardLayout(0));
        const CHAR ch = nChars == 1 ? (CHAR)(wChar & 0xFF) : 0;
        if (IsSearchCharacter(ch))
        {
            const INT nCount = ItemCountGet();
            const INT nCur = CurSelGet();
            const INT nFirst = nCur >= 0 ? nCur + 1 : 0;
            for (INT n = 0; n < nCount; ++n)
            {
                const INT i = (nFirst + n) % nCount;
                const ITEM_INFO* p = m_arrItems.GetData()[i];
                if (!p->IsEnabled() || p->m_strText.IsEmpty() || ComboCharUpper(p->m_strText[0]) != ComboCharUpper(ch))
                    continue;
                if (i == nCur)
                    break;
                CurSelChoose(i);
                const POINT ptFocus = wnd.FocusGet();
                if (pGrid != nullptr && ptFocus.x >= 0 && ptFocus.y >= 0)
                    pGrid->OnCellChangedByUser(*this, ptFocus.x, ptFocus.y, 0, 0);
                return true;
            }
        }
    }
    return CExtGridCellString::OnKey(wnd, bKeyDownEvent, nChar, nRepCnt, nFlags);
}

bool CExtGridCellComboBox::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                               LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                               LONG nRowNo, INT nColType, INT nRowType,
                                                               const RECT& rcCellExtra, const RECT& rcCell,
                                                               const RECT& rcEditor)
{
    auto base = [&] {
        return CExtGridCellString::OnInplaceControlPreTranslateMessage(pMsg, hWndEditor, wnd, nVisibleColNo,
                                                                       nVisibleRowNo, nColNo, nRowNo, nColType,
                                                                       nRowType, rcCellExtra, rcCell, rcEditor);
    };
    if (pMsg == nullptr || (GetStyle() & 0x20000000) != 0)
        return base();
    const bool bEnum = EnumModeGet();
    CExtGridWnd* pGrid = GridWndOf(wnd);
    auto editor = [&]() { return dynamic_cast<CExtGridInplaceEdit*>(CWnd::FromHandlePermanent(hWndEditor)); };
    auto setEditorText = [&] {
        CString strText;
        if (m_pCurItem != nullptr)
            strText = m_pCurItem->m_strText;
        if (::IsWindow(hWndEditor))
            ::SetWindowTextA(hWndEditor, strText);
    };
    if (bEnum && pMsg->message == WM_LBUTTONDBLCLK)
    {
        OnValueIncrement(wnd, nColNo, nRowNo, nColType, nRowType);
        setEditorText();
        if (CExtGridInplaceEdit* pEdit = editor())
            pEdit->EndEditing(true, 0);
        return true;
    }
    if (bEnum && pMsg->message == WM_MOUSEWHEEL)
    {
        const short nDelta = (short)HIWORD(pMsg->wParam);
        if (nDelta == 0)
            return true;
        if (nDelta < 0)
            OnValueIncrement(wnd, nColNo, nRowNo, nColType, nRowType);
        else
            OnValueDecrement(wnd, nColNo, nRowNo, nColType, nRowType);
        setEditorText();
        if (::IsWindow(hWndEditor) && editor() != nullptr && pGrid != nullptr)
            pGrid->OnCellChangedByUser(*this, nColNo, nRowNo, nColType, nRowType);
        if (::IsWindow(hWndEditor))
        {
            HWND hWndParent = ::GetParent(hWndEditor);
            RECT rcEdit = {}, rcClient = {};
            ::GetWindowRect(hWndEditor, &rcEdit);
            ::MapWindowPoints(nullptr, hWndParent, (POINT*)&rcEdit, 2);
            ::GetClientRect(hWndParent, &rcClient);
            RECT rcBand = {rcClient.left, rcEdit.top, rcClient.right, rcEdit.bottom};
            ::InvalidateRect(hWndParent, &rcBand, TRUE);
        }
        return true;
    }
    if (pMsg->message == WM_KEYDOWN)
    {
        const UINT nKey = (UINT)pMsg->wParam;
        if ((nKey == VK_UP || nKey == VK_DOWN) && bEnum && (pGrid == nullptr || (pGrid->GetGridStyle() & 0x40) == 0))
        {
            if (nKey == VK_UP)
                OnValueDecrement(wnd, nColNo, nRowNo, nColType, nRowType);
            else
                OnValueIncrement(wnd, nColNo, nRowNo, nColType, nRowType);
            setEditorText();
            ::SendMessageA(hWndEditor, EM_SETSEL, 0, -1);
            return true;
        }
        if (nKey == VK_DELETE && bEnum)
            return true;
        if (nKey == VK_F4 && (GetStyle() & 0x2000000) != 0 && !ComboIsDown(VK_MENU)
            && QueryButtonInfo(1, &wnd, nColNo, nRowNo, nColType, nRowType))
        {
            if (CExtGridInplaceEdit* pEdit = editor())
                pEdit->EndEditing(true, VK_F4);
            OnButtonClick(wnd, 1, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                          nRowType);
            return true;
        }
    }
    if (bEnum && pMsg->message == WM_CHAR)
    {
        const CHAR ch = (CHAR)(BYTE)pMsg->wParam;
        if (!IsSearchCharacter(ch))
            return true;
        const INT nCount = ItemCountGet();
        const INT nCur = CurSelGet();
        for (INT n = 0; n < nCount; ++n)
        {
            const INT i = (nCur + 1 + n + nCount) % nCount;
            const ITEM_INFO* p = m_arrItems.GetData()[i];
            if (p->m_strText.IsEmpty() || ComboCharUpper(p->m_strText[0]) != ComboCharUpper(ch))
                continue;
            if (i == nCur)
                break;
            CurSelChoose(i);
            setEditorText();
            ::SendMessageA(hWndEditor, EM_SETSEL, 0, -1);
            if (CExtGridInplaceEdit* pEdit = editor())
                pEdit->EndEditing(true, (UINT)(BYTE)ch);
            break;
        }
        return true;
    }
    return base();
}

void CExtGridCellComboBox::OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                       LONG nRowNo, INT nColType, INT nRowType, LPCSTR lpszText,
                                                       bool bApply)
{
    if (bApply)
    {
        CString strCurrent;
        TextGet(strCurrent);
        const CString strNew = lpszText != nullptr ? lpszText : "";
        if (strNew != strCurrent)
            CurSelSet(FindItemByText(strNew, -1, false), false);
    }
    CExtGridCellString::OnInplaceControlTextChanged(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, lpszText,
                                                    bApply);
}

HRESULT CExtGridCellComboBox::CheckTextInput(LPCSTR lpszText) const
{
    const HRESULT hr = CExtGridCellString::CheckTextInput(lpszText);
    if (FAILED(hr))
        return hr;
    if (EnumModeGet() && FindItemByText(lpszText, -1, false) < 0)
        return DISP_E_PARAMNOTFOUND;
    return S_OK;
}

void CExtGridCellComboBox::PopupListEntriesAdd(CExtPopupInplaceListBox& wndListBox) const
{
    for (INT i = 0; i < ItemCountGet(); ++i)
    {
        const ITEM_INFO* p = m_arrItems.GetData()[i];
        const int nIndex = (int)wndListBox.SendMessage(LB_ADDSTRING, 0, (LPARAM)(LPCSTR)p->m_strText);
        if (nIndex < 0)
            continue;
        wndListBox.SendMessage(LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)p->m_dwValue);
        wndListBox.EnableItem(nIndex, p->IsEnabled());
        wndListBox.SetItemBkColor(nIndex, p->m_clrBack);
        wndListBox.SetItemTextColor(nIndex, p->m_clrText);
    }
}

bool CExtGridCellComboBox::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                     CExtGridCellPopupTrack& track)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxInitContent(*this, wndListBox, track))
            return true;
    PopupListEntriesAdd(wndListBox);
    wndListBox.SendMessage(LB_SETCURSEL, (WPARAM)CurSelGet(), 0);
    return true;
}

bool CExtGridCellComboBox::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox,
                                                  CExtGridCellPopupTrack& track)
{
    // Unlike other cells, an equal choice is skipped only with the extended bit; the window
    // hears of a change by the user, not of a committed edit.
    return GridCellPopupChoiceApply(*this, wndListBox, track, true, [&](int nSel, const CString& strItem) {
        CurSelSet(nSel, true);
        TextSet(strItem, false);
        if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
            pGrid->OnCellChangedByUser(*this, track.m_nColNo, track.m_nRowNo, track.m_nColType, track.m_nRowType);
        return false;
    });
}

bool CExtGridCellComboBox::OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox,
                                                  CExtGridCellPopupTrack& track, LPDRAWITEMSTRUCT pDIS)
{
    return PopupEntryDraw(wndListBox, track, pDIS, false);
}

bool CExtGridCellComboBox::PopupEntryDraw(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                          LPDRAWITEMSTRUCT pDIS, bool bCheckBoxes)
{
    CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid);
    if (pGrid != nullptr && pGrid->OnGridCellPopupListBoxItemDraw(*this, wndListBox, track, pDIS))
        return true;
    GridCellListEntry entry;
    bool bHandled = false;
    if (!GridCellListEntryRead(wndListBox, pDIS, entry, bHandled))
        return bHandled;
    const int nItem = entry.nItem;
    [[maybe_unused]] const int nCount = entry.nCount;
    const bool bEnabled = entry.bEnabled, bSelected = entry.bSelected;
    const COLORREF clrItemText = entry.clrText, clrItemBack = entry.clrBack;
    const RECT rcItem = pDIS->rcItem;
    CExtGridBaseWnd& wnd = track.m_wndGrid;
    const COLORREF clrWindow = wnd.GetColor(COLOR_WINDOW);
    // The last entry's background reaches down to the bottom of the list, so no stale pixels
    // stay below it.
    RECT rcFill = rcItem;
    if (nItem == nCount - 1)
    {
        RECT rcClient;
        wndListBox.GetClientRect(&rcClient);
        if (rcClient.bottom > rcFill.bottom)
            rcFill.bottom = rcClient.bottom;
    }
    // Drawn off screen, then copied in one go.
    CExtGridCellOffscreen buffer(pDIS->hDC, rcFill);
    if (!buffer.IsValid())
        return true;
    HDC hdc = buffer.GetDC();
    if ((pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
        GridCellFillSolid(hdc, rcFill, clrWindow);
    else
        ::BitBlt(hdc, rcFill.left, rcFill.top, rcFill.right - rcFill.left, rcFill.bottom - rcFill.top, pDIS->hDC,
                 rcFill.left, rcFill.top, SRCCOPY);
    RECT rcContent = rcItem;
    rcContent.left += ItemIndentGet(nItem);
    if (bCheckBoxes)
        PopupEntryCheckBoxDraw(hdc, track.m_wndGrid, rcContent, ItemParamGet(nItem) >= 1, bEnabled, bSelected);
    CExtCmdIcon iconList, iconListSelected, iconCell;
    ItemIconsGet(nItem, iconList, iconListSelected, iconCell);
    CExtCmdIcon& icon = bSelected ? iconListSelected : iconList;
    if (!icon.IsEmpty())
    {
        const SIZE sz = icon.GetSize();
        RECT rcIcon;
        rcIcon.left = rcContent.left + 1;
        rcIcon.top = rcContent.top + ((rcContent.bottom - rcContent.top) - sz.cy) / 2;
        rcIcon.right = rcIcon.left + sz.cx;
        rcIcon.bottom = rcIcon.top + sz.cy;
        GridCellFillSolid(hdc, rcIcon, clrWindow);
        icon.PaintToRect(g_PaintManagerHolder.GetCurrentPaintManager(), hdc, rcIcon, bEnabled ? CExtCmdIcon::__PAINT_NORMAL : CExtCmdIcon::__PAINT_DISABLED, 255);
        rcContent.left += sz.cx + 3;
    }
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (!strText.IsEmpty())
    {
        HFONT hFontMade = ItemFontCreate(track.m_wndGrid, nItem);
        HFONT hFont = hFontMade != nullptr ? hFontMade : wnd.GetFont();
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hdc, hFont) : nullptr;
        COLORREF clrText;
        if (clrItemText != COLORREF(-1) && !bSelected)
            clrText = clrItemText;
        else
            clrText = wnd.GetColor(!bEnabled ? COLOR_GRAYTEXT : (bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        COLORREF clrBack;
        if (clrItemBack != COLORREF(-1) && !bSelected)
            clrBack = clrItemBack;
        else
            clrBack = wnd.GetColor(bSelected && bEnabled ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        ::SetBkMode(hdc, TRANSPARENT);
        const CSize szExtra = OnPopupListBoxQueryItemExtraSpace(track, nItem);
        GridCellFillSolid(hdc, rcContent, clrBack);
        RECT rcText = rcContent;
        ::InflateRect(&rcText, -szExtra.cx, -szExtra.cy);
        ::SetTextColor(hdc, clrText);
        UINT nFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
        if (strText.Find('\t') >= 0)
            nFormat |= DT_EXPANDTABS;
        RichDrawTextAutoSz(hdc, strText, &rcText, nFormat);
        if (bSelected && (bEnabled || bCheckBoxes))
            GridCellFocusFrameDraw(hdc, rcContent);
        if (hOldFont != nullptr)
            ::SelectObject(hdc, hOldFont);
        if (hFontMade != nullptr)
            ::DeleteObject(hFontMade);
    }
    return true;
}

void CExtGridCellComboBox::PopupEntryCheckBoxDraw(HDC hdc, CExtGridBaseWnd& wnd, RECT& rcContent, bool bTicked,
                                                  bool bEnabled, bool bSelected) const
{
    CDC dc;
    dc.Attach(hdc);
    const CSize szGlyph = MeasureCheckGlyph(&dc, &wnd);
    RECT rcBox;
    rcBox.left = rcContent.left + 2;
    rcBox.top = rcContent.top + ((rcContent.bottom - rcContent.top) - szGlyph.cy) / 2;
    rcBox.right = rcBox.left + szGlyph.cx;
    rcBox.bottom = rcBox.top + szGlyph.cy;
    // The check-mark states: clear 0, hovered 6, disabled 9; ticked one more each.
    const int nState = (!bEnabled ? 9 : (bSelected ? 6 : 0)) + (bTicked ? 1 : 0);
    CExtPaintManager* pPM = wnd.BridgePaintManager();
    if (pPM == nullptr)
        pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM != nullptr)
    {
        PAINTCHECKRADIODATA data(&wnd, nState, rcContent, nullptr, nullptr, 0, false, false, bSelected, false,
                                 bEnabled, false);
        data.m_rcBox = rcBox;
        pPM->PaintCheckBoxBox(dc, data);
    }
    dc.Detach();
    rcContent.left += szGlyph.cx + 4;
}

bool CExtGridCellComboBox::OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox,
                                                     CExtGridCellPopupTrack& track, LPMEASUREITEMSTRUCT pMIS)
{
    CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid);
    if (pGrid != nullptr && pGrid->OnGridCellPopupListBoxItemMeasure(*this, wndListBox, track, pMIS))
        return true;
    return PopupEntryMeasure(wndListBox, track, pMIS);
}

bool CExtGridCellComboBox::PopupEntryMeasure(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                             LPMEASUREITEMSTRUCT pMIS)
{
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || pMIS == nullptr)
        return false;
    pMIS->itemWidth = 12;
    pMIS->itemHeight = 12;
    const int nItem = (int)pMIS->itemID;
    if (nItem < 0 || nItem >= (int)wndListBox.SendMessage(LB_GETCOUNT))
        return true;
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (strText.IsEmpty())
        return true;
    HFONT hFontMade = ItemFontCreate(track.m_wndGrid, nItem);
    HFONT hFont = hFontMade != nullptr ? hFontMade : track.m_wndGrid.GetFont();
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hdc, hFont) : nullptr;
    RECT rc = {0, 0, 0, 0};
    UINT nFormat = DT_NOPREFIX | DT_SINGLELINE | DT_CALCRECT;
    if (strText.Find('\t') >= 0)
        nFormat |= DT_EXPANDTABS;
    ::DrawTextA(hdc, strText, strText.GetLength(), &rc, nFormat);
    if (hOld != nullptr)
        ::SelectObject(hdc, hOld);
    ::ReleaseDC(nullptr, hdc);
    if (hFontMade != nullptr)
        ::DeleteObject(hFontMade);
    CExtCmdIcon iconList, iconListSelected, iconCell;
    ItemIconsGet(nItem, iconList, iconListSelected, iconCell);
    const SIZE szList = iconList.GetSize(), szSel = iconListSelected.GetSize();
    const CSize szExtra = OnPopupListBoxQueryItemExtraSpace(track, nItem);
    const LONG cxIcon = szList.cx > szSel.cx ? szList.cx : szSel.cx;
    LONG cy = szList.cy > szSel.cy ? szList.cy : szSel.cy;
    if (rc.bottom - rc.top > cy)
        cy = rc.bottom - rc.top;
    pMIS->itemWidth = (UINT)(cxIcon + (rc.right - rc.left) + ItemIndentGet(nItem) + 3 + 2 * szExtra.cx);
    pMIS->itemHeight = (UINT)(cy + 2 * szExtra.cy);
    return true;
}
