/*
 * Fills a combo cell with the screen's font faces and paints both the cell's sample and the rows
 * of its drop-down list. The constructor readies two shared glyphs and enumerates the faces;
 * Windows calls back through a static procedure into OnEnumFontFace, which adds an item per name
 * with the face's traits packed into its value. Painting later unpacks that value: FontTypeIconGet
 * picks the glyph from it, and FaceFontDescribe lays precision and character set over the window's
 * own font, which keeps its weight and slant. Packing and unpacking must agree on the bit layout.
 */
#include "CExtGridCellFontFaceName.h"

#include "../richcontent/ExtRichDrawText.h"
#include "CExtGridBaseWnd.h"
#include "CExtGridWnd.h"
#include "ExtCmdIcon.h"
#include "ExtGridCellListEntry.h"
#include "ExtGridCellOffscreen.h"
#include "ExtGridCellValueEditor.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"
#include "../popups/CExtPopupInplaceListBox.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellFontFaceName, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

namespace
{
// The two 11 x 11 font-type glyphs among the toolkit's bitmaps (magenta shows through): a blocky
// "A" for raster fonts, a "T" for the others.
constexpr UINT kFontGlyphRasterID = 30592;
constexpr UINT kFontGlyphOtherID = 30593;

// Output precision and character set of an item value.
BYTE FaceValuePrecision(DWORD dwValue) { return (BYTE)((dwValue >> 9) & 0xFF); }
// FontFaceValue shifts its packed bytes left by one, so the character set starts at bit 17, not
// 16. Precision 1, character set 2 and pitch 0 pack to 0x40200, which unpacks to 1 and 2 again.
BYTE FaceValueCharSet(DWORD dwValue) { return (BYTE)((dwValue >> 17) & 0xFF); }

// The whole description of the window's font; false when it cannot be read.
bool FaceWindowFont(CExtGridBaseWnd& wnd, LOGFONTA& lf)
{
    HFONT hFont = wnd.GetSafeHwnd() != nullptr ? (HFONT)wnd.SendMessage(WM_GETFONT) : nullptr;
    // WM_GETFONT answers null for a window that draws in the system font. Neither handle is
    // created here, so neither is deleted.
    if (hFont == nullptr)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    std::memset(&lf, 0, sizeof(lf));
    // GetObjectA returns the bytes it wrote; anything but the full structure counts as a failure.
    return ::GetObjectA(hFont, sizeof(lf), &lf) == (int)sizeof(lf);
}

// The window's font made over for a face: the face name, proof quality, the face's precision and
// character set. False for a name no face can have.
bool FaceFontDescribe(LOGFONTA& lf, const CString& strFace, DWORD dwValue)
{
    // The length is tested before anything is written, so a refused name leaves lf as it was.
    // PaintIcon ignores the result and relies on that.
    if (strFace.GetLength() > CExtGridCellFontFaceName::FACE_NAME_MAX)
        return false;
    lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
    lf.lfQuality = PROOF_QUALITY;
    lf.lfOutPrecision = FaceValuePrecision(dwValue);
    lf.lfCharSet = FaceValueCharSet(dwValue);
    return true;
}

// An icon centred on the rectangle's height at its left; answers the icon's width.
int FaceIconPaint(const CExtCmdIcon& icon, HDC hdc, int nLeft, const RECT& rcRow, int nState)
{
    const SIZE sz = icon.GetSize();
    RECT rc;
    rc.left = nLeft;
    // An 11-pixel icon in a 20-pixel row starts (20 - 11) / 2 = 4 pixels below its top.
    rc.top = rcRow.top + ((rcRow.bottom - rcRow.top) - sz.cy) / 2;
    rc.right = rc.left + sz.cx;
    rc.bottom = rc.top + sz.cy;
    const_cast<CExtCmdIcon&>(icon).PaintToRect(g_PaintManagerHolder.GetCurrentPaintManager(), hdc, rc, nState, 255);
    return sz.cx;
}
} // namespace

CExtCmdIcon& CExtGridCellFontFaceName::FontTypeGlyph(bool bRaster)
{
    // Shared by every cell and kept until the process ends.
    static CExtCmdIcon* s_pGlyphs = new CExtCmdIcon[2];
    return s_pGlyphs[bRaster ? 0 : 1];
}

CExtGridCellFontFaceName::CExtGridCellFontFaceName(CExtGridDataProvider* pDataProvider)
    : CExtGridCellComboBox(pDataProvider)
{
    for (bool bRaster : {true, false})
    {
        CExtCmdIcon& icon = FontTypeGlyph(bRaster);
        // The first cell loads the glyphs and later ones find them filled. A glyph that failed to
        // load stays empty, so the next cell constructed tries again.
        if (!icon.IsEmpty())
            continue;
        const UINT nID = bRaster ? kFontGlyphRasterID : kFontGlyphOtherID;
        if (icon.m_bmpNormal.LoadFromResource(MAKEINTRESOURCEA(nID), RT_BITMAP, nullptr, true))
            icon.m_bmpNormal.ReplaceColorRange(RGB(255, 0, 255), RGB(0, 0, 0), 0);
    }
    // A virtual call inside a constructor stays in this class, so a derived class's FontsEnumerate
    // or OnEnumFontFace does not take part in this first fill.
    FontsEnumerate(DEFAULT_CHARSET);
}

CExtGridCellFontFaceName::~CExtGridCellFontFaceName() = default;

CExtGridCell* CExtGridCellFontFaceName::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

int CALLBACK CExtGridCellFontFaceName::EnumFaceProc(const LOGFONTA* pLF, const TEXTMETRICA* pTM, DWORD dwFontType,
                                                   LPARAM lParam)
{
    // The cell travels through the enumeration as lParam, set from this in FontsEnumerate. A
    // return of 0 would stop the enumeration, so even a callback without data answers 1.
    auto* pCell = reinterpret_cast<CExtGridCellFontFaceName*>(lParam);
    if (pCell == nullptr || pLF == nullptr || pTM == nullptr)
        return 1;
    return pCell->OnEnumFontFace(*pLF, *pTM, dwFontType);
}

void CExtGridCellFontFaceName::FontsEnumerate(BYTE nCharSet)
{
    ResetContent();
    LOGFONTA lf = {};
    // With the face name left empty, Windows reports all families; DEFAULT_CHARSET widens that to
    // all character sets, so one face may be reported several times.
    lf.lfCharSet = nCharSet;
    HDC hdc = ::GetDC(nullptr);
    if (hdc == nullptr)
        return;
    ::EnumFontFamiliesExA(hdc, &lf, (FONTENUMPROCA)&CExtGridCellFontFaceName::EnumFaceProc, (LPARAM)this, 0);
    ::ReleaseDC(nullptr, hdc);
}

int CExtGridCellFontFaceName::OnEnumFontFace(const LOGFONTA& lf, const TEXTMETRICA&, DWORD)
{
    char szFace[LF_FACESIZE] = {};
    lstrcpynA(szFace, lf.lfFaceName, LF_FACESIZE);
    // The first report of a name wins: its precision and character set become the item's value,
    // and later reports of the same face are dropped.
    if (szFace[0] == '@' || FindItemByText(szFace, -1, false) >= 0)
        return 1;
    AddString(szFace, FontFaceValue(lf.lfPitchAndFamily, lf.lfOutPrecision, lf.lfCharSet));
    return 1;
}

const CExtCmdIcon* CExtGridCellFontFaceName::FontTypeIconGet(INT nIndex) const
{
    if (GetItemInfo(nIndex) == nullptr)
        return nullptr;
    // An empty glyph becomes null, so the list row is drawn without one and its text is not moved
    // for it.
    const CExtCmdIcon& icon = FontTypeGlyph(FaceValuePrecision(ItemDataGet(nIndex)) == OUT_STRING_PRECIS);
    return icon.IsEmpty() ? nullptr : &icon;
}

HFONT CExtGridCellFontFaceName::ItemFontCreate(CExtGridBaseWnd& wnd, INT nIndex) const
{
    const ITEM_INFO* pItem = GetItemInfo(nIndex);
    LOGFONTA lf;
    // The order matters: the item must exist before its text is read, and FaceWindowFont fills lf
    // before the face is laid over it. The caller owns the returned font and must delete it.
    if (pItem == nullptr || !FaceWindowFont(wnd, lf) || !FaceFontDescribe(lf, pItem->m_strText, pItem->m_dwValue))
        return nullptr;
    // MulDiv rounds and keeps the sign: a height of -11 becomes -18 (-143 / 8 = -17.875).
    lf.lfHeight = ::MulDiv(lf.lfHeight, 13, 8);
    return ::CreateFontIndirectA(&lf);
}

CSize CExtGridCellFontFaceName::IconSizeGet() const
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr)
        return CSize(24, 15);
    return CSize(pPM->ScaleForDpi(24, 0), pPM->ScaleForDpi(15, 1));
}

void CExtGridCellFontFaceName::PaintIcon(const CExtCmdIcon*, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG,
                                         LONG, LONG, LONG, INT, INT, const RECT&, const RECT&, const RECT&, DWORD,
                                         DWORD) const
{
    if (::IsRectEmpty(&rcIcon))
        return;
    HDC hdcTarget = dc.GetSafeHdc();
    const COLORREF clrFace = wnd.GetColor(COLOR_BTNFACE);
    GridCellFillSolid(hdcTarget, rcIcon, clrFace);
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
    {
        // LineTo leaves its end point undrawn, so both diagonals end one step outside the
        // rectangle. For a 24 x 15 icon at the origin they run from (0, 0) to (24, 15) and from
        // (0, 14) to (24, -1).
        HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ hOldPen = ::SelectObject(hdcTarget, hPen);
        ::MoveToEx(hdcTarget, rcIcon.left, rcIcon.top, nullptr);
        ::LineTo(hdcTarget, rcIcon.right, rcIcon.bottom);
        ::MoveToEx(hdcTarget, rcIcon.left, rcIcon.bottom - 1, nullptr);
        ::LineTo(hdcTarget, rcIcon.right, rcIcon.top - 1);
        ::SelectObject(hdcTarget, hOldPen);
        ::DeleteObject(hPen);
    }
    else if (ItemCountGet() > 0 && CurSelGet() >= 0)
    {
        // The sample needs a selected item, because precision and character set come from its
        // value. Without one the icon is just the filled face and its frame.
        CString strText;
        TextGet(strText);
        strText.Trim(" \r\n\t");
        // One pixel on each side is left for the frame drawn at the end.
        RECT rcSample = rcIcon;
        ::InflateRect(&rcSample, -1, -1);
        LOGFONTA lf;
        if (!strText.IsEmpty() && !::IsRectEmpty(&rcSample) && FaceWindowFont(wnd, lf))
        {
            CExtGridCellOffscreen buffer(hdcTarget, rcSample);
            HDC hdc = buffer.GetDC();
            if (hdc != nullptr)
            {
                GridCellFillSolid(hdc, rcSample, clrFace);
                ::SetBkMode(hdc, TRANSPARENT);
                ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
                // A name no face can have shows the sample in the window's own font.
                FaceFontDescribe(lf, strText, ItemDataGet(CurSelGet()));
                HFONT hFontMade = ::CreateFontIndirectA(&lf);
                // The stock font stands in when creation fails. The old font goes back before the
                // made one is deleted, since a font must not be deleted while selected into a
                // device context.
                HGDIOBJ hOldFont = ::SelectObject(hdc, hFontMade != nullptr ? (HGDIOBJ)hFontMade
                                                                            : ::GetStockObject(SYSTEM_FONT));
                RichDrawTextAuto(hdc, "abcdefgh", 8, &rcSample, DT_SINGLELINE);
                ::SelectObject(hdc, hOldFont);
                if (hFontMade != nullptr)
                    ::DeleteObject(hFontMade);
            }
        }
    }
    dc.Draw3dRect(&rcIcon, RGB(0, 0, 0), RGB(0, 0, 0));
}

CSize CExtGridCellFontFaceName::OnPopupListBoxQueryItemExtraSpace(CExtGridCellPopupTrack& track, LONG nItemNo)
{
    const CSize sizeWindow = CExtGridCellValueHooks::PopupExtraSpaceHooked(*this, track, nItemNo);
    // A negative extent from the hook means it gave no size, and the default below applies.
    if (sizeWindow.cx >= 0 && sizeWindow.cy >= 0)
        return sizeWindow;
    const CSize size = CExtGridCellComboBox::OnPopupListBoxQueryItemExtraSpace(track, nItemNo);
    return CSize(size.cx + 4, size.cy + 2);
}

bool CExtGridCellFontFaceName::OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox,
                                                      CExtGridCellPopupTrack& track, LPDRAWITEMSTRUCT pDIS)
{
    if (CExtGridCellValueHooks::PopupDrawHooked(*this, wndListBox, track, pDIS))
        return true;
    GridCellListEntry entry;
    bool bHandled = false;
    // When no entry could be read, bHandled already holds the answer for the caller.
    if (!GridCellListEntryRead(wndListBox, pDIS, entry, bHandled))
        return bHandled;
    const int nItem = entry.nItem, nCount = entry.nCount;
    const bool bEnabled = entry.bEnabled, bSelected = entry.bSelected;
    const COLORREF clrItemText = entry.clrText, clrItemBack = entry.clrBack;
    const COLORREF clrWindow = track.m_wndGrid.GetColor(COLOR_WINDOW);
    const RECT rcItem = entry.rcItem;
    // This strip belongs to no row, so the last row paints it, straight to the list's own device
    // context because the buffer covers just the item.
    if ((pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0 && nItem == nCount - 1)
    {
        // Below the last entry down to the list's bottom.
        RECT rcClient = {};
        wndListBox.GetClientRect(&rcClient);
        const RECT rcBelow = {rcItem.left, rcItem.bottom, rcItem.right, rcClient.bottom};
        if (rcBelow.bottom > rcBelow.top)
            GridCellFillSolid(pDIS->hDC, rcBelow, clrWindow);
    }
    CExtGridCellOffscreen buffer(pDIS->hDC, rcItem);
    HDC hdc = buffer.GetDC();
    if (hdc == nullptr)
        return true;
    if ((pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
        GridCellFillSolid(hdc, rcItem, clrWindow);
    RECT rcContent = rcItem;
    // The indent strip keeps the window colour; background, icons, text and focus frame start to
    // its right.
    rcContent.left += ItemIndentGet(nItem);
    COLORREF clrBack;
    // An entry's own background gives way to the selection, and COLORREF(-1) means it has none. A
    // selected but disabled entry stays on the window colour.
    if (clrItemBack != COLORREF(-1) && !bSelected)
        clrBack = clrItemBack;
    else
        clrBack = track.m_wndGrid.GetColor(bSelected && bEnabled ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    GridCellFillSolid(hdc, rcContent, clrBack);
    RECT rcText = rcContent;
    CExtCmdIcon iconList, iconListSelected, iconCell;
    ItemIconsGet(nItem, iconList, iconListSelected, iconCell);
    const CExtCmdIcon& icon = bSelected ? iconListSelected : iconList;
    // Each icon moves the text start by its width plus 3. With a 16-pixel icon and content at 0,
    // the icon covers 1 to 17 and the text start becomes 19; the 11-pixel glyph then covers 21 to
    // 32 and the text start becomes 33.
    if (!icon.IsEmpty())
        rcText.left += FaceIconPaint(icon, hdc, rcContent.left + 1, rcContent,
                                     bEnabled ? CExtCmdIcon::__PAINT_NORMAL : CExtCmdIcon::__PAINT_DISABLED) + 3;
    if (const CExtCmdIcon* pGlyph = FontTypeIconGet(nItem))
        rcText.left += FaceIconPaint(*pGlyph, hdc, rcText.left + 2, rcContent, CExtCmdIcon::__PAINT_NORMAL) + 3;
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (!strText.IsEmpty())
    {
        HFONT hFontWindow = (HFONT)track.m_wndGrid.SendMessage(WM_GETFONT);
        // The same index addresses the list box's row and the cell's item, so the rows must stand
        // in item order or names would show in another item's face.
        HFONT hFontMade = ItemFontCreate(track.m_wndGrid, nItem);
        COLORREF clrText;
        // The entry's own text colour wins even when it is disabled; grey applies where it has
        // none or is selected.
        if (clrItemText != COLORREF(-1) && !bSelected)
            clrText = clrItemText;
        else
            clrText = track.m_wndGrid.GetColor(!bEnabled ? COLOR_GRAYTEXT : (bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        ::SetTextColor(hdc, clrText);
        ::SetBkMode(hdc, TRANSPARENT);
        // The extra space is taken off on both sides, so the text rectangle shrinks by twice each
        // extent.
        const CSize szExtra = OnPopupListBoxQueryItemExtraSpace(track, nItem);
        ::InflateRect(&rcText, -szExtra.cx, -szExtra.cy);
        // The window's font goes in first, for a symbol font's readable name and as the fallback
        // when no face font could be made.
        HGDIOBJ hOldFont = ::SelectObject(hdc, hFontWindow != nullptr ? (HGDIOBJ)hFontWindow
                                                                      : ::GetStockObject(DEFAULT_GUI_FONT));
        const DWORD dwData = (DWORD)wndListBox.SendMessage(LB_GETITEMDATA, (WPARAM)nItem);
        // The mask isolates the character set at bits 17 to 24; SYMBOL_CHARSET is 2, and 2 shifted
        // left by 17 is 0x40000.
        if ((dwData & 0x1FE0000) == 0x40000)
        {
            // A symbol font: the readable name first.
            RECT rcName = rcText;
            // DT_CALCRECT measures without drawing. The width moves the text in the face itself to
            // 4 pixels after the name.
            RichDrawTextAutoSz(hdc, strText, &rcName, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
            RECT rcDraw = rcText;
            RichDrawTextAutoSz(hdc, strText, &rcDraw, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
            rcText.left += (rcName.right - rcName.left) + 4;
        }
        if (hFontMade != nullptr)
            ::SelectObject(hdc, hFontMade);
        const UINT nFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | (strText.Find('\t') >= 0 ? DT_EXPANDTABS : 0);
        RichDrawTextAutoSz(hdc, strText, &rcText, nFormat);
        ::SelectObject(hdc, hOldFont);
        if (hFontMade != nullptr)
            ::DeleteObject(hFontMade);
    }
    // Drawn last, so that neither background nor text covers the frame.
    if (bSelected)
        GridCellFocusFrameDraw(hdc, rcContent);
    return true;
}
