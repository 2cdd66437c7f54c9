// The Office 2007 implementation: its members, the skin constructors' colour schemes, the
// skinned window frame and the workspace background.
#include "ExtPaintManagerOffice.h"

#include <ExtCmdIcon.h>
#include <ExtGlyphPaint.h>
#include <ExtPaintManagerNcFrame.h>
#include <ExtPaintShared.h>
#include <ExtPaintFunctions.h>
#include <ExtPaintHelpers.h>
#include <ExtPaintManagerHolder.h>

#include <algorithm>

// Draws the Office 2007 look: headers, separators, bar borders, workspace background, window frame
// and tab items, from skin bitmaps, margins and colours held as members. The constructor sets
// neutral defaults, and a COLORREF of -1 or an empty bitmap means that a skin has not supplied
// that piece, so the painters skip it or fall back. Colours asked for by id come from a table that
// InitColorTable builds in layers: Office 2003 first, then the colours shared by the skins, then
// one skin's scheme. In high contrast mode the painting methods hand over to the base classes. The
// NcFrame_ overrides make that test first, and the window region, border, layout and painting work
// is then done by SkinFrame methods that share the active frame's margins and caption height.
IMPLEMENT_DYNAMIC(CExtPaintManagerOffice2007_Impl, CExtPaintManagerOffice2003)

CExtPaintManagerOffice2007_Impl::CExtPaintManagerOffice2007_Impl()
    : m_clrHeaderGradientTop(0)
    , m_clrHeaderGradientBottom(0)
    , m_bSkinAllMenus(false)
    , m_clrShade(COLORREF(-1))
    , m_lfShadeFactor(-0.5)
    , m_clrFrameKeyActive(RGB(1, 1, 1))
    , m_clrFrameKeyInactive(RGB(255, 0, 255))
    , m_rcFrameMarginsActive{ 0, 0, 0, 0 }
    , m_rcFrameMarginsInactive{ 0, 0, 0, 0 }
    , m_nCaptionHeightActive(0)
    , m_nCaptionHeightInactive(0)
    , m_bBarAreaFromFrame(false)
    , m_clrCaptionTextActive(COLORREF(-1))
    , m_clrCaptionTextInactive(COLORREF(-1))
    , m_rcCaptionButtonMargins{ 3, 3, 3, 3 }
    , m_nGlyphCellWidth(17)
    , m_nGlyphCellHeight(16)
    , m_nRowDisabled(3)
    , m_nRowNormalActive(0)
    , m_nRowNormalInactive(4)
    , m_nRowHot(1)
    , m_nRowPressed(2)
    , m_clrThemeBackground(0)
    , m_clrThemeAccent(RGB(255, 255, 255))
    , m_clrFloatingFrameBorder(0)
    , m_clrBarCaptionBack(COLORREF(-1))
    , m_clrBarCaptionTextActive(0)
    , m_clrBarCaptionTextInactive(RGB(255, 255, 255))
    , m_clrBarCaptionTextNoFocus(RGB(255, 255, 255))
    , m_arrClientGradient{ COLORREF(-1), COLORREF(-1), COLORREF(-1) }
    , m_bClientImageTopOnly(false)
    , m_clrClientFill(COLORREF(-1))
    , m_rcStatusMargins{ 0, 0, 0, 0 }
    , m_rcStatusMargins2{ 0, 0, 0, 0 }
    , m_clrStatusTextDisabled(RGB(128, 128, 128))
    , m_clrStatusTextNormal(0)
    , m_clrMenuGripperText(COLORREF(-1))
    , m_nTabStateNormal(-1)
    , m_nComboDropCellWidth(15)
{
    // Sides 0 and 1 hold wide cells, 72 by 25, and sides 2 and 3 the same cells turned, 25 by 72,
    // with their margins turned to match. Other code relies on this pairing: PaintSkinnedTabItem
    // tests nSide < 2 for a horizontal item and flips the lowest bit to reach the opposite side.
    for (int i = 0; i < 4; ++i) {
        m_arrTabCellSize[i] = i < 2 ? SIZE{ 72, 25 } : SIZE{ 25, 72 };
        m_arrTabMargins[i] = i < 2 ? RECT{ 6, 3, 6, 3 } : RECT{ 3, 6, 3, 6 };
        // The default cell order that TabStateCell reads: 0 hot, 1 pressed, 2 selected, 3 selected
        // and hot. The plain state has its own member, which starts at -1, so an ordinary tab gets
        // no background until a skin names a cell for it.
        m_arrTabStates[i] = i;
        m_arrTabTextColors[i] = COLORREF(-1);
        m_arrTabEdgeCellSize[i] = i < 2 ? SIZE{ 1, 25 } : SIZE{ 25, 1 };
        m_arrTabEdgeMargins[i] = i < 2 ? RECT{ 0, 2, 0, 2 } : RECT{ 2, 0, 2, 0 };
        m_arrTabBandMargins[i] = { 0, 0, 0, 0 };
        m_arrTabBandOverlap[i] = 0;
        m_arrFieldFrameColors[i] = COLORREF(-1);
    }
    // The ribbon buttons' row tables: no row (no background) until a skin fills them.
    for (auto& table : m_arrRibbonStateTables)
        for (int& nRow : table)
            nRow = -1;
    // The images every skin shares: the screen tip's frame and the progress bar's two
    // images, each with a copy turned for vertical bars.
    LoadSkinBitmap(m_bmpScreenTip, 29238, RGB(255, 0, 255), true);
    // The two progress images have consecutive resource ids, 29515 and 29516. The turned copy is
    // made only if the load left an image, and the whole image is passed as a strip of one cell,
    // so its full size serves as the cell size.
    for (int i = 0; i < 2; ++i) {
        LoadSkinBitmap(m_arrBmpProgress[i], 29515 + i);
        if (!m_arrBmpProgress[i].IsEmpty()) {
            const SIZE size = m_arrBmpProgress[i].GetSize();
            m_arrBmpProgressTurned[i].CreateRotatedStrip(m_arrBmpProgress[i], 270, 1, size.cx,
                                                         size.cy, false, false);
        }
    }
}

// The composed DC belongs to this object and is released here. It may be null, in which case there
// is nothing to delete.
CExtPaintManagerOffice2007_Impl::~CExtPaintManagerOffice2007_Impl()
{
    if (m_hComposedDC != nullptr)
        ::DeleteDC(m_hComposedDC);
}

// Loads one skin image and brings it to 32 bits per pixel. The bitmap is emptied first, so a
// failed load cannot leave the previous skin's image in use, and the result is then false. With
// bPremultiply the colours are multiplied by their alpha, the form that the Windows alpha blend
// expects.
bool CExtPaintManagerOffice2007_Impl::LoadSkinBitmap(CExtBitmap& bmp, UINT nId, COLORREF clrKey,
                                                     bool bPremultiply)
{
    bmp.Empty();
    // The id is recorded before the load is tried, so the list also holds ids whose resource could
    // not be loaded.
    m_arrSkinIds.push_back(nId);
    if (!bmp.LoadFromResource(MAKEINTRESOURCEA(nId)))
        return false;
    // The key colour matters only for images that had to be converted. An image that is already
    // 32-bit carries its own alpha channel, so clrKey is ignored for it even when the caller
    // passes one.
    if (bmp.GetBitsPerPixel() != 32) {
        if (!bmp.ConvertTo32Bpp())
            return true;
        if (clrKey != COLORREF(-1))
            bmp.ReplaceColorRange(clrKey, 0, 0);
    }
    // This has to follow the key colour replacement: premultiplying changes the pixel values,
    // after which the key might no longer match. The flag travels with the bitmap, and
    // RotateTabSides copies it to the turned images.
    if (bPremultiply) {
        bmp.PremultiplyAlpha(true);
        bmp.SetPremultipliedFlag(true);
    }
    return true;
}

// Outside high contrast the header is a gradient between two member colours. Both start at 0, so
// the header is black until a skin sets them.
void CExtPaintManagerOffice2007_Impl::PaintHeaderBackground(CDC& dc, const RECT& rc, CWnd* pWnd,
                                                            LPARAM lParam)
{
    if (IsHighContrastMode()) {
        ExtPaintHeaderBackground(this, dc, rc, pWnd, lParam);
        return;
    }
    ExtPaintHeaderGradient(dc, rc, m_clrHeaderGradientTop, m_clrHeaderGradientBottom);
}

// This look brings its own colours, so outside high contrast the answer is true whatever the
// Windows theme. In high contrast it depends on the system: the application must be themed and the
// Luna colour scheme must not be 0.
bool CExtPaintManagerOffice2007_Impl::IsThemedColorSchemeActive()
{
    if (IsHighContrastMode())
        return g_PaintManagerHolder.m_UxTheme.IsAppThemed() && GetLunaColorScheme() != 0;
    return true;
}

// Either pointer may be null when the caller wants just one of the colours. The result is true in
// every case, since both members have a value from the constructor on.
bool CExtPaintManagerOffice2007_Impl::GetThemedGradientColors(COLORREF* pclrFirst,
                                                              COLORREF* pclrSecond)
{
    if (pclrFirst != nullptr)
        *pclrFirst = m_clrThemeBackground;
    if (pclrSecond != nullptr)
        *pclrSecond = m_clrThemeAccent;
    return true;
}

// ---- colour tables ---------------------------------------------------------------------

namespace {

// Appends a colour and points the ids at it.
void File2007(CExtPaintManager& pm, COLORREF clr, std::initializer_list<int> ids)
{
    // The colour is stored once, and every id in the list is mapped to that same index. Ids filed
    // together therefore share one entry.
    const int n = pm.SetColorAt(clr, -1);
    for (int nId : ids)
        pm.MapColorId(nId, n);
}

// The four Office 2007 colour schemes, in filing order: R1, Luna Blue, Obsidian, Silver.
// A -1 cell leaves the id as the Office 2003 table filed it.
struct SchemeRow { int nId; COLORREF arr[4]; };
#define C(r, g, b) RGB(r, g, b)
// RGB leaves the top byte at zero, so white is 0x00FFFFFF and can't be mistaken for this marker,
// 0xFFFFFFFF. That is what makes -1 usable as "no colour" in the tables and in the members.
const COLORREF kBase = COLORREF(-1);
const SchemeRow g_arrScheme1[] = {
    { 3030, { C(240,241,242), C(226,239,255), C(240,241,242), C(243,245,245) } },
    { 3031, { C(221,224,227), C(214,232,255), C(221,224,227), C(213,219,231) } },
    { 3032, { C(255,255,255), C(255,255,255), C(255,255,255), C(255,255,255) } },
    { 3033, { C(232,234,236), C(227,239,255), C(232,234,236), C(231,234,238) } },
    { 3034, { C(199,203,209), C(173,209,255), C(199,203,209), C(197,199,199) } },
    { 3035, { C(223,226,229), C(216,233,255), C(223,226,229), C(223,226,229) } },
    { 3036, { C(225,227,230), C(216,233,255), C(225,227,230), C(225,227,230) } },
    { 3028, { C(240,241,242), C(227,239,255), C(240,241,242), C(246,247,248) } },
    { 3029, { C(189,194,201), C(175,210,255), C(189,194,201), C(218,223,231) } },
    { 3027, { C(119,130,153), C(101,147,207), C(76,83,92), C(111,112,116) } },
    { 1031, { C(51,51,51), C(21,66,139), C(0,0,0), C(21,66,139) } },
    { 1032, { C(140,140,140), C(101,147,207), C(132,132,132), C(169,177,184) } },
    { 1033, { C(140,140,140), C(101,147,207), C(132,132,132), C(169,177,184) } },
    { 3004, { C(178,183,191), C(215,232,255), C(178,183,191), C(179,178,200) } },
    { 3005, { C(76,83,92), C(111,157,217), C(76,83,92), C(118,116,146) } },
    { 3039, { C(242,242,242), C(227,239,255), C(205,208,213), C(243,244,250) } },
    { 3040, { C(224,224,224), C(227,239,255), C(187,192,198), C(225,226,236) } },
    { 3041, { C(186,186,186), C(167,205,255), C(138,147,157), C(134,130,166) } },
    { 3042, { C(83,96,125), C(111,157,217), C(76,83,92), C(124,124,148) } },
    { 3002, { C(255,255,255), C(255,255,255), C(255,255,255), C(255,255,255) } },
    { 3003, { C(130,135,146), C(111,157,217), C(55,60,67), C(84,84,117) } },
    { 3010, { C(255,255,255), C(255,255,255), C(221,224,227), C(255,255,255) } },
    { 3011, { C(130,135,146), C(154,198,255), C(145,153,164), C(110,109,143) } },
    { 3015, { C(239,239,239), C(233,238,238), C(239,239,239), C(239,239,239) } },
    { 3016, { C(239,239,239), C(233,238,238), C(239,239,239), C(239,239,239) } },
    { 3017, { C(239,239,239), C(233,238,238), C(239,239,239), C(239,239,239) } },
    { 3018, { C(242,242,242), C(215,227,234), C(210,213,218), C(215,215,226) } },
    { 3019, { C(224,224,224), C(215,227,234), C(187,192,199), C(184,185,202) } },
    { 3020, { C(186,186,186), C(215,227,234), C(197,201,207), C(128,126,158) } },
    { 3043, { C(239,239,239), C(227,239,254), C(145,153,164), C(232,233,241) } },
    { 3044, { C(239,239,239), C(131,176,236), C(97,106,118), C(172,170,194) } },
    { 3021, { C(255,247,206), C(255,245,204), C(255,245,204), C(255,245,204) } },
    { 3022, { C(255,219,115), C(255,219,117), C(255,219,117), C(255,219,117) } },
    { 3023, { C(255,150,57), C(255,245,204), C(255,245,204), C(255,245,204) } },
    { 3024, { C(255,186,90), C(255,219,117), C(255,219,117), C(255,219,117) } },
    { 3025, { C(255,150,57), C(252,151,61), C(252,151,61), C(252,151,61) } },
    { 3026, { C(255,186,90), C(255,184,94), C(255,184,94), C(255,184,94) } },
    { 1001, { kBase, C(255,231,162), C(255,231,162), C(255,238,194) } },
    { 2008, { C(83,96,125), C(101,147,207), C(145,153,164), C(124,124,148) } },
    { 2004, { C(83,96,125), C(255,189,105), C(255,189,105), C(255,189,105) } },
};
// These rows are laid over the table in the same way as the first set, after id 2005 has been tied
// to 2004. Id 1017, equal in all four schemes, is also the text colour that PaintSkinnedTabItem
// uses for a disabled item.
const SchemeRow g_arrScheme2[] = {
    { 3037, { C(242,242,242), C(231,239,255), C(148,154,165), C(249,249,255) } },
    { 3038, { C(186,186,186), C(140,182,239), C(99,109,123), C(159,157,185) } },
    { 1017, { C(141,141,141), C(141,141,141), C(141,141,141), C(141,141,141) } },
    { 2009, { kBase, C(194,220,255), C(115,130,140), C(219,218,228) } },
    { 2010, { kBase, C(194,220,255), C(115,130,140), C(219,218,228) } },
};
// 3000 and 3001 of the schemes whose background is a constant (Silver files two).
const COLORREF g_arrBackground3000[4] = { kBase, C(191,219,255), C(83,83,83), C(243,243,247) };
#undef C

} // namespace

// The Office 2003 table must be built first: the scheme tables leave gaps on purpose, and an id in
// a gap keeps the entry made there. The skin classes call this method before filing their own
// scheme.
void CExtPaintManagerOffice2007_Impl::InitColorTable()
{
    CExtPaintManagerOffice2003::InitColorTable();
    File2007(*this, RGB(255, 251, 214), { 3006 });
    File2007(*this, RGB(255, 195, 115), { 3007 });
    File2007(*this, RGB(255, 219, 148), { 3008 });
    File2007(*this, RGB(255, 150, 82), { 3009 });
}

// Files one skin's scheme (0 R1, 1 Luna Blue, 2 Obsidian, 3 Silver) over the implementation's.
static void FileOffice2007Scheme(CExtPaintManagerOffice2007_Impl& pm, int nScheme)
{
    for (const SchemeRow& row : g_arrScheme1)
        if (row.arr[nScheme] != kBase)
            File2007(pm, row.arr[nScheme], { row.nId });
    // Id 2005 is pointed at the entry of 2004 instead of getting a colour of its own. This has to
    // come after the loop above, which files 2004 for all four schemes; done earlier, 2005 would
    // keep whatever index 2004 had in the Office 2003 table.
    pm.MapColorId(2005, pm.m_mapColorIds[2004]);
    for (const SchemeRow& row : g_arrScheme2)
        if (row.arr[nScheme] != kBase)
            File2007(pm, row.arr[nScheme], { row.nId });
    // The field frames. Away from 96 DPI the skin leaves its frame colours open (only its
    // combo drop button is drawn for 96 DPI); the fields keep the scheme's frame colours
    // there all the same (the Office 2003 table's own entry is Silver's light face, which
    // all but hides an edit's frame).
    const COLORREF clrNormal = pm.m_arrFieldFrameColors[0] != COLORREF(-1)
        ? pm.m_arrFieldFrameColors[0]
        : CExtPaintManagerOffice2007_Impl::Office2007FieldFrameColor(nScheme, 0);
    // Slot 0 of the frame colours is the normal field and slot 3 the disabled one. Each is tested
    // separately, so a skin may supply one and leave the other to the scheme's own colour.
    const COLORREF clrDisabled = pm.m_arrFieldFrameColors[3] != COLORREF(-1)
        ? pm.m_arrFieldFrameColors[3]
        : CExtPaintManagerOffice2007_Impl::Office2007FieldFrameColor(nScheme, 3);
    File2007(pm, clrNormal, { 2011 });
    File2007(pm, clrDisabled, { 2012 });
    // R1 takes its background from m_clrThemeBackground, which is read at this moment. The member
    // must have its final value before the colour table is built, and a later change needs the
    // table built again. Luna Blue and Obsidian use one constant for both ids, while Silver has a
    // separate colour for 3001.
    if (nScheme == 0)
        File2007(pm, pm.m_clrThemeBackground, { 3000, 3001 });
    else if (nScheme == 3) {
        File2007(pm, g_arrBackground3000[3], { 3000 });
        File2007(pm, RGB(215, 215, 229), { 3001 });
    } else
        File2007(pm, g_arrBackground3000[nScheme], { 3000, 3001 });
}

// The four overrides below differ only in the scheme index, which selects the column of the
// tables. The base call comes first because the scheme is filed over its result.
void CExtPaintManagerOffice2007_R1::InitColorTable()
{
    CExtPaintManagerOffice2007_Impl::InitColorTable();
    FileOffice2007Scheme(*this, 0);
}
void CExtPaintManagerOffice2007_R2_LunaBlue::InitColorTable()
{
    CExtPaintManagerOffice2007_Impl::InitColorTable();
    FileOffice2007Scheme(*this, 1);
}
void CExtPaintManagerOffice2007_R2_Obsidian::InitColorTable()
{
    CExtPaintManagerOffice2007_Impl::InitColorTable();
    FileOffice2007Scheme(*this, 2);
}
void CExtPaintManagerOffice2007_R2_Silver::InitColorTable()
{
    CExtPaintManagerOffice2007_Impl::InitColorTable();
    FileOffice2007Scheme(*this, 3);
}

// ---- separators ----------------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintSeparator(CDC& dc, const RECT& rc, bool bVertical,
                                                     bool bNoBackground, CObject* pHelperSrc,
                                                     LPARAM lParam)
{
    // The kind of owner decides two things: whether the two-tone line is used at all, and whether
    // it is shortened. An owner that is not a status bar, tool bar or bar button gets the Office
    // 2003 separator, as do high contrast and screens of 256 colours or fewer.
    const bool bStatusBar = ExtIsKindOfClassName(pHelperSrc, "CExtStatusControlBar");
    const bool bOwner = bStatusBar || ExtIsKindOfClassName(pHelperSrc, "CExtToolControlBar")
                     || ExtIsKindOfClassName(pHelperSrc, "CExtBarButton");
    if (IsHighContrastMode() || !bOwner || GetScreenColorDepth() <= 8) {
        CExtPaintManagerOffice2003::PaintSeparator(dc, rc, bVertical, bNoBackground, pHelperSrc,
                                                   lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    if (!bNoBackground) {
        HBRUSH hBrush = ::CreateSolidBrush(LookupColor(1000, pHelperSrc, lParam));
        ::FillRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
    }
    // The line is cut down to two pixels across the middle of the rectangle. A vertical one
    // between left 10 and right 16 has x = 13 and covers columns 12 and 13, since the right edge,
    // 14, is not included.
    RECT rcLine = rc;
    if (bVertical) {
        const int x = (rc.left + rc.right) / 2;
        rcLine.left = x - 1;
        rcLine.right = x + 1;
        // On tool bars and buttons the line stops one pixel short of both ends when vertical, and
        // two when horizontal. On a status bar it runs the full length.
        if (!bStatusBar)
            ::InflateRect(&rcLine, 0, -1);
    } else {
        const int y = (rc.top + rc.bottom) / 2;
        rcLine.top = y - 1;
        rcLine.bottom = y + 1;
        if (!bStatusBar)
            ::InflateRect(&rcLine, -2, 0);
    }
    // Shortening can use up the whole line. A vertical separator in a rectangle two pixels high
    // ends with height 0, and in one a pixel high with height -1; IsRectEmpty catches both.
    if (::IsRectEmpty(&rcLine))
        return;
    const COLORREF clrTopLeft = LookupColor(3011, pHelperSrc, lParam);
    const COLORREF clrBottomRight = LookupColor(3010, pHelperSrc, lParam);
    auto fill = [hDC](const RECT& r, COLORREF clr) {
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(hDC, &r, hBrush);
        ::DeleteObject(hBrush);
    };
    // A 3-D rectangle of two pixels: top and left dark, bottom and right light.
    const int cx = rcLine.right - rcLine.left, cy = rcLine.bottom - rcLine.top;
    // The light edges are filled last and take the corners they share. For a vertical line, two
    // pixels wide, the left column is dark down to the last row but one, the right column is light
    // over its full height, and the bottom row is light in both columns.
    fill(RECT{ rcLine.left, rcLine.top, rcLine.left + cx - 1, rcLine.top + 1 }, clrTopLeft);
    fill(RECT{ rcLine.left, rcLine.top, rcLine.left + 1, rcLine.top + cy - 1 }, clrTopLeft);
    fill(RECT{ rcLine.right - 1, rcLine.top, rcLine.right, rcLine.bottom }, clrBottomRight);
    fill(RECT{ rcLine.left, rcLine.bottom - 1, rcLine.right, rcLine.bottom }, clrBottomRight);
}

// ---- bar borders ---------------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcWindow))
        return;
    const bool bOwner = ExtIsKindOfClassName(data.m_pHelperSrc, "CExtControlBar")
                     || ExtIsKindOfClassName(data.m_pHelperSrc, "CExtMiniDockFrameWnd");
    if (IsHighContrastMode() || !bOwner || GetScreenColorDepth() <= 8) {
        CExtPaintManagerOffice2003::PaintBarBorders(dc, data);
        return;
    }
    // The client area is taken out of the clip region, so the FillRect in the docked branch covers
    // the whole window rectangle without touching the bar's contents. RestoreDC at the end brings
    // back the old clipping, so a return added between the two would leave the caller's DC
    // clipped.
    const int nSaved = ::SaveDC(hDC);
    const RECT& rcIn = data.m_rcClient;
    ::ExcludeClipRect(hDC, rcIn.left, rcIn.top, rcIn.right, rcIn.bottom);
    auto frame = [hDC](const RECT& rc, COLORREF clr) {
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FrameRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
    };
    RECT rc = data.m_rcWindow;
    if ((data.m_nFlags & 0x02) != 0) {
        frame(rc, m_clrFloatingFrameBorder);
        ::InflateRect(&rc, -1, -1);
        frame(rc, m_clrFloatingFrameBorder);
        ::InflateRect(&rc, -1, -1);
        frame(rc, LookupColor((data.m_nFlags & 0x01) != 0 ? 2009 : 2010, data.m_pHelperSrc,
                              data.m_lParam));
        // The third frame's corners take the border colour, so the frame looks rounded.
        for (const POINT& pt : { POINT{ rc.left, rc.top }, POINT{ rc.right - 1, rc.top },
                                 POINT{ rc.left, rc.bottom - 1 },
                                 POINT{ rc.right - 1, rc.bottom - 1 } })
            ::SetPixelV(hDC, pt.x, pt.y, m_clrFloatingFrameBorder);
    } else {
        HBRUSH hBrush = ::CreateSolidBrush(LookupColor(1000, data.m_pHelperSrc, data.m_lParam));
        ::FillRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
        if ((data.m_nFlags & 0x04) == 0)
            frame(rc, LookupColor(COLOR_3DFACE, data.m_pHelperSrc, data.m_lParam));
    }
    ::RestoreDC(hDC, nSaved);
}

// ---- workspace background -----------------------------------------------------------------

bool CExtPaintManagerOffice2007_Impl::PaintClientBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (IsHighContrastMode() || hWnd == nullptr)
        return CExtPaintManager::PaintClientBackground(dc, pWnd, lParam);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    // The gradient needs all three colours. If one is still -1 the image is not used either, and
    // the choice passes on to the plain fill.
    const bool bGradient = m_arrClientGradient[0] != COLORREF(-1)
        && m_arrClientGradient[1] != COLORREF(-1) && m_arrClientGradient[2] != COLORREF(-1);
    if (!m_bmpClientBackground.IsEmpty() && bGradient && GetScreenColorDepth() > 8) {
        if (!IsPaintable(dc, rc))
            return true;
        if (m_bClientImageTopOnly) {
            // The image makes a band at the top; the gradient fills the rest.
            const SIZE size = m_bmpClientBackground.GetSize();
            RECT rcBand = rc;
            // The band is no higher than the client area. With an image 150 high and a client 100
            // high, the band covers 0 to 100 and the gradient's rectangle is left empty, from 100
            // to 100.
            rcBand.bottom = std::min<LONG>(rc.bottom, rc.top + size.cy);
            RECT rcRest = rc;
            rcRest.top = rcBand.bottom;
            // First colour to the second over two thirds, then to the third.
            FillTwoPartGradient(dc, rcRest, m_arrClientGradient[0], m_arrClientGradient[1],
                                m_arrClientGradient[2], true, 2, 3);
            // Nine-part: everything but the last 8 columns is kept, those stretch across.
            const RECT rcMargins = { std::max<LONG>(size.cx - 8, 0), 0, 0, 0 };
            m_bmpClientBackground.DrawSkinnedWhole(dc.GetSafeHdc(), rcBand, rcMargins,
                                                   CExtBitmap::__EDM_STRETCH);
        } else {
            FillTwoPartGradient(dc, rc, m_arrClientGradient[0], m_arrClientGradient[1],
                                m_arrClientGradient[2], true, 2, 3);
            const SIZE size = m_bmpClientBackground.GetSize();
            // The image keeps its size and is centred, and the position may be negative. An image
            // 400 wide in a client 300 wide starts at x = -50, so 50 pixels are cut off at each
            // side.
            const int x = rc.left + (rc.right - rc.left - size.cx) / 2;
            const int y = rc.top + (rc.bottom - rc.top - size.cy) / 2;
            m_bmpClientBackground.AlphaBlendStretched(dc.GetSafeHdc(), x, y, size.cx, size.cy,
                                                      0, 0, size.cx, size.cy);
        }
        return true;
    }
    if (m_clrClientFill != COLORREF(-1)) {
        if (IsPaintable(dc, rc)) {
            HBRUSH hBrush = ::CreateSolidBrush(m_clrClientFill);
            ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
            ::DeleteObject(hBrush);
        }
        return true;
    }
    return CExtPaintManagerOffice2003::PaintClientBackground(dc, pWnd, lParam);
}

// ---- skinned window frame -----------------------------------------------------------------

namespace {

HWND WndOf(const CWnd* pWnd)
{
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
}

DWORD ExStyleOf(HWND hWnd)
{
    return static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE));
}

// Maximised top-level window without desktop composition: its borders lie off-screen.
bool IsShifted(HWND hWnd)
{
    // Maximised child windows are left out, so they keep their borders. SkinFrameBorderRects uses
    // this test to drop the frame margins.
    return hWnd != nullptr && ::IsZoomed(hWnd) && (StyleOf(hWnd) & WS_CHILD) == 0
        && !g_PaintManagerHolder.m_DWM.IsCompositionEnabled();
}

// Mirrors a rectangle inside a window of the given width, for right-to-left layouts; its own width
// stays the same. Empty rectangles are left untouched, because SkinFrameLayout clears a rectangle
// to mark a part that is absent, and mirroring would give it a position.
void MirrorIn(RECT& rc, int nWidth)
{
    if (::IsRectEmpty(&rc))
        return;
    const int nLeft = nWidth - rc.right - 1;
    rc.right = nWidth - rc.left - 1;
    rc.left = nLeft;
}

} // namespace

bool CExtPaintManagerOffice2007_Impl::NcFrame_IsSupported(const CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::NcFrame_IsSupported(pWnd, lParam);
    return WndOf(pWnd) != nullptr;
}

HRGN CExtPaintManagerOffice2007_Impl::NcFrame_GetWindowRegion(const RECT& rcWnd,
                                                              const CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::NcFrame_GetWindowRegion(rcWnd, pWnd, lParam);
    return SkinFrameRegion(rcWnd, pWnd);
}

// Cuts the window's outline from the active frame image, with the caption counted into the top
// margin. A null region comes back for a maximised top-level window and for a skin without a frame
// image. The active image is used even while the window is inactive, so activation does not change
// the shape.
HRGN CExtPaintManagerOffice2007_Impl::SkinFrameRegion(const RECT& rcWnd, const CWnd* pWnd)
{
    HWND hWnd = WndOf(pWnd);
    if (hWnd != nullptr && (StyleOf(hWnd) & WS_CHILD) == 0 && ::IsZoomed(hWnd))
        return nullptr;
    if (m_bmpFrameActive.IsEmpty())
        return nullptr;
    RECT rcMargins = m_rcFrameMarginsActive;
    rcMargins.top += m_nCaptionHeightActive;
    return m_bmpFrameActive.CreateSkinRegionWhole(false, rcWnd, rcMargins, 0, 0);
}

// The stored heights are in the pixels of the skin image and are scaled here for the vertical DPI,
// so callers should not scale the result again.
int CExtPaintManagerOffice2007_Impl::NcFrame_GetCaptionHeight(bool bActive, const CWnd* pWnd,
                                                              LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::NcFrame_GetCaptionHeight(bActive, pWnd, lParam);
    return ScaleForDpi(bActive ? m_nCaptionHeightActive : m_nCaptionHeightInactive, 1);
}

void CExtPaintManagerOffice2007_Impl::NcFrame_GetBorderRects(RECT& rcBorders,
                                                             RECT& rcBordersWithCaption,
                                                             const CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::NcFrame_GetBorderRects(rcBorders, rcBordersWithCaption, pWnd, lParam);
        return;
    }
    SkinFrameBorderRects(rcBorders, rcBordersWithCaption, pWnd);
}

// Gives the frame margins once without and once with the caption. For a top margin of 4 and a
// scaled caption of 25 the tops are 4 and 29. For a maximised window whose borders lie off-screen
// they are 0 and 25: the margins go but the caption stays, which is why its height is added after
// the branch.
void CExtPaintManagerOffice2007_Impl::SkinFrameBorderRects(RECT& rcBorders,
                                                           RECT& rcBordersWithCaption,
                                                           const CWnd* pWnd)
{
    if (IsShifted(WndOf(pWnd))) {
        ::SetRectEmpty(&rcBorders);
        ::SetRectEmpty(&rcBordersWithCaption);
    } else {
        rcBorders = m_rcFrameMarginsActive;
        rcBordersWithCaption = m_rcFrameMarginsActive;
    }
    rcBordersWithCaption.top += ScaleForDpi(m_nCaptionHeightActive, 1);
}

RECT& CExtPaintManagerOffice2007_Impl::NcFrame_CalcButtonRect(
    RECT& rc, UINT nHitTest, bool bScreen, bool bResizableH, bool bResizableV, CExtCmdIcon* pIcon,
    const CWnd* pWnd, const MINMAXINFO* pMinMax, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::NcFrame_CalcButtonRect(rc, nHitTest, bScreen, bResizableH,
                                                        bResizableV, pIcon, pWnd, pMinMax, lParam);
    return SkinFrameHitRect(rc, nHitTest, bScreen, bResizableH, bResizableV, pIcon, pWnd,
                            pMinMax);
}

RECT& CExtPaintManagerOffice2007_Impl::SkinFrameHitRect(RECT& rc, UINT nHitTest, bool bScreen,
                                                        bool bResizableH, bool bResizableV,
                                                        CExtCmdIcon* pIcon, const CWnd* pWnd,
                                                        const MINMAXINFO* pMinMax)
{
    // The areas follow the border rectangles, which are this look's own.
    return ExtBaseNcFrame_CalcButtonRect(*this, rc, nHitTest, bScreen, bResizableH,
                                         bResizableV, pIcon, pWnd, pMinMax, 0);
}

void CExtPaintManagerOffice2007_Impl::NcFrame_CalcLayout(
    CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags, RECT& rcIcon, RECT& rcText,
    RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximize, RECT& rcClose, const CWnd* pWnd,
    const MINMAXINFO* pMinMax, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::NcFrame_CalcLayout(pIcon, strCaption, nDrawTextFlags, rcIcon, rcText,
                                             rcHelp, rcMinimize, rcMaximize, rcClose, pWnd,
                                             pMinMax, lParam);
        return;
    }
    SkinFrameLayout(pIcon, rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose, pWnd,
                    pMinMax);
}

// Places the parts of the caption from right to left: close, maximise, minimise, help, then the
// icon and the title in what remains. All rectangles are cleared first, so a part that the
// window's style doesn't ask for stays empty. Without a system menu only the title is placed. The
// method uses the active caption height throughout, so the layout does not depend on activation.
void CExtPaintManagerOffice2007_Impl::SkinFrameLayout(CExtCmdIcon* pIcon, RECT& rcIcon, RECT& rcText,
                                                      RECT& rcHelp, RECT& rcMinimize,
                                                      RECT& rcMaximize, RECT& rcClose,
                                                      const CWnd* pWnd,
                                                      const MINMAXINFO* pMinMax)
{
    for (RECT* p : { &rcIcon, &rcText, &rcHelp, &rcMinimize, &rcMaximize, &rcClose })
        ::SetRectEmpty(p);
    HWND hWnd = WndOf(pWnd);
    if (hWnd == nullptr)
        return;
    const DWORD dwStyle = StyleOf(hWnd), dwExStyle = ExStyleOf(hWnd);
    RECT rcB, rcC;
    SkinFrameBorderRects(rcB, rcC, pWnd);
    RECT rcK;
    SkinFrameHitRect(rcK, HTCAPTION, false, true, true, pIcon, pWnd, pMinMax);
    rcText = rcK;
    const bool bZoomed = ::IsZoomed(hWnd) != FALSE;
    const int h = m_nCaptionHeightActive;
    if ((dwStyle & WS_SYSMENU) != 0) {
        const int cy = ScaleForDpi(h - 3, 1);
        int nRight = bZoomed ? rcK.right - rcC.right : rcK.right - 1;
        // Puts one button to the left of the previous one and moves nRight on. nRight is taken
        // before the maximised offset is applied, so each button shifts by the same 2 left and 5
        // down and the offsets don't add up along the row.
        auto place = [&](RECT& rcButton, int cx) {
            rcButton = { nRight - cx, rcK.top, nRight, rcK.top + cy };
            nRight = rcButton.left;
            if (bZoomed)
                ::OffsetRect(&rcButton, -2, 5);
        };
        // The close button is about twice as wide as the others. For a caption height of 25,
        // before scaling, it measures 48 by 22, and the remaining buttons 23 by 22.
        place(rcClose, ScaleForDpi(2 * h - 2, 0));
        rcText.right = rcK.right - 4;
        const int cx = ScaleForDpi(h - 2, 0);
        // A button that is present takes its place and ends the title 4 pixels before its left
        // edge. The order of these blocks is the order on screen, so the last one placed sets the
        // title's limit.
        if ((dwStyle & WS_MAXIMIZEBOX) != 0) {
            place(rcMaximize, cx);
            rcText.right = rcMaximize.left - 4;
        }
        if ((dwStyle & WS_MINIMIZEBOX) != 0) {
            place(rcMinimize, cx);
            rcText.right = rcMinimize.left - 4;
        }
        if ((dwExStyle & WS_EX_CONTEXTHELP) != 0) {
            place(rcHelp, cx);
            rcText.right = rcHelp.left - 4;
        }
        const SIZE sizeIcon =
            pIcon != nullptr && !pIcon->IsEmpty() ? pIcon->GetSize() : SIZE{ 0, 0 };
        // An icon with no size is treated as no icon, and the title starts at the left edge of the
        // caption with a small gap. Otherwise the icon is centred vertically at its scaled size
        // and the title begins 4 pixels after it.
        if (sizeIcon.cx <= 0 || sizeIcon.cy <= 0) {
            rcText.left += 4 + (bZoomed ? rcB.left + 4 : 0);
        } else {
            const int cxIcon = ScaleForDpi(sizeIcon.cx, 0);
            const int cyIcon = ScaleForDpi(sizeIcon.cy, 1);
            rcIcon.left = rcK.left + (bZoomed ? 4 : 0);
            rcIcon.right = rcIcon.left + cxIcon;
            rcIcon.top = rcK.top + (rcK.bottom - cyIcon - rcK.top) / 2;
            rcIcon.bottom = rcIcon.top + cyIcon;
            rcText.left = rcIcon.right + 4;
        }
    } else {
        rcText.right -= 4;
        rcText.left += 4 + (bZoomed ? rcB.left + 4 : 0);
        if (bZoomed)
            rcText.top += m_rcFrameMarginsActive.top;
    }
    // Everything above is computed as if for a left-to-right window and mirrored in one go at the
    // end. Code that adds a part must place it before this step and add it to the list.
    if ((dwExStyle & WS_EX_LAYOUTRTL) != 0) {
        RECT rcWnd;
        ::GetWindowRect(hWnd, &rcWnd);
        const int nWidth = rcWnd.right - rcWnd.left;
        for (RECT* p : { &rcIcon, &rcText, &rcHelp, &rcMinimize, &rcMaximize, &rcClose })
            MirrorIn(*p, nWidth);
    }
}

void CExtPaintManagerOffice2007_Impl::NcFrame_Paint(
    CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags, const RECT& rcWnd,
    const RECT& rcClient, const RECT& rcIcon, const RECT& rcText, const RECT& rcHelp,
    const RECT& rcMinimize, const RECT& rcMaximize, const RECT& rcClose, bool bActive,
    bool bEnabled, bool bRestore, int nStateHelp, int nStateMinimize, int nStateMaximize,
    int nStateClose, const CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::NcFrame_Paint(dc, pIcon, strCaption, nDrawTextFlags, rcWnd, rcClient,
                                        rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose,
                                        bActive, bEnabled, bRestore, nStateHelp, nStateMinimize,
                                        nStateMaximize, nStateClose, pWnd, lParam);
        return;
    }
    HWND hWnd = WndOf(pWnd);
    // The window's real state decides whether it is painted as maximised; the caller's bRestore
    // counts only when there is no window to ask.
    SkinFramePaint(dc, pIcon, strCaption, nDrawTextFlags, rcWnd, rcIcon, rcText, rcHelp,
                   rcMinimize, rcMaximize, rcClose, bActive,
                   hWnd != nullptr ? ::IsZoomed(hWnd) != FALSE : bRestore, nStateHelp,
                   nStateMinimize, nStateMaximize, nStateClose, pWnd);
}

void CExtPaintManagerOffice2007_Impl::SkinFramePaint(
    CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags, const RECT& rcWndIn,
    const RECT& rcIcon, const RECT& rcTextIn, const RECT& rcHelp, const RECT& rcMinimize,
    const RECT& rcMaximize, const RECT& rcClose, bool bActive, bool bMaximized, int nStateHelp,
    int nStateMinimize, int nStateMaximize, int nStateClose, const CWnd* pWnd)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    HWND hWnd = WndOf(pWnd);
    const int nOldStretch = ::SetStretchBltMode(hDC, HALFTONE);
    CExtBitmapCache& bmpFrame = bActive ? m_bmpFrameActive : m_bmpFrameInactive;
    const RECT& rcMargins = bActive ? m_rcFrameMarginsActive : m_rcFrameMarginsInactive;
    const int nCaption = bActive ? m_nCaptionHeightActive : m_nCaptionHeightInactive;
    const int nCaptionScaled = ScaleForDpi(nCaption, 1);

    RECT rcWnd = rcWndIn, rcText = rcTextIn;
    // Without composition the borders of a maximised window are off-screen, so the frame is drawn
    // larger than the given rectangle at the top, left and right and its margins fall outside.
    // With left and right margins of 4, a width of 800 becomes 808, starting at -4. The title
    // moves down by the top margin.
    if (bMaximized && !g_PaintManagerHolder.m_DWM.IsCompositionEnabled()) {
        ::OffsetRect(&rcText, 0, rcMargins.top);
        rcWnd.top -= rcMargins.top;
        rcWnd.left -= rcMargins.left;
        rcWnd.right += rcMargins.right;
    }
    // Both caption heights are passed, because the image holds the caption at its original height
    // while the window needs it scaled for the DPI.
    bmpFrame.DrawSkinnedExtendedWhole(hDC, rcWnd, rcMargins, nCaptionScaled, nCaption, true,
                                      true, SRCCOPY);

    // Icon.
    if (pIcon != nullptr && !pIcon->IsEmpty() && IsPaintable(dc, rcIcon))
        pIcon->PaintToRect(this, hDC, rcIcon);

    // Title.
    const COLORREF clrText = bActive ? m_clrCaptionTextActive : m_clrCaptionTextInactive;
    // A skin that leaves the caption text colour at -1 gets no title at all, only the frame, the
    // icon and the buttons.
    if (clrText != COLORREF(-1) && strCaption != nullptr && *strCaption != '\0'
        && IsPaintable(dc, rcText)) {
        UINT nFormat = nDrawTextFlags;
        if (hWnd != nullptr && (ExStyleOf(hWnd) & WS_EX_LAYOUTRTL) != 0
            && (nFormat & DT_CENTER) == 0) {
            nFormat = (nFormat & ~UINT(DT_RIGHT)) | ((nDrawTextFlags & DT_RIGHT) == 0 ? DT_RIGHT : 0);
            nFormat |= DT_RTLREADING;
        }
        const COLORREF clrOld = ::SetTextColor(hDC, clrText);
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        // With no caption font set, the text is drawn in whatever font the DC already holds. The
        // old font, background mode and text colour are put back afterwards, as the DC belongs to
        // the caller.
        HGDIOBJ hOldFont = m_hFontCaption != nullptr ? ::SelectObject(hDC, m_hFontCaption)
                                                     : nullptr;
        RECT rcDraw = rcText;
        ExtRichDrawText(0, 0, hDC, strCaption, -1, &rcDraw,
                        nFormat | DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS
                            | DT_VCENTER);
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOld);
    }

    // Caption buttons: help, minimise, maximise, close.
    const bool b96 = g_PaintManagerHolder.m_nDpiX <= 96 && g_PaintManagerHolder.m_nDpiY <= 96;
    const int nKind = m_nThemeVariant;
    const SIZE sizeCell = { ScaleForDpi(m_nGlyphCellWidth, 0), ScaleForDpi(m_nGlyphCellHeight, 1) };
    const bool bIconic = hWnd != nullptr && ::IsIconic(hWnd);
    const RECT rcZero = { 0, 0, 0, 0 };
    // Draws one caption button: first an optional background for its state, then one row of the
    // glyph strip over it. bWholeRect gives the glyph the full button rectangle instead of a
    // centred cell. States are 0 disabled, 1 normal, 2 hot and 3 pressed; another value shows the
    // normal glyph without a background.
    auto button = [&](const RECT& rc, int nState, CExtBitmapCache& glyph, bool bClose,
                      bool bWholeRect) {
        if (!IsPaintable(dc, rc))
            return;
        CExtBitmapCache* pBack = nullptr;
        int nRow = bActive ? m_nRowNormalActive : m_nRowNormalInactive;
        switch (nState) {
        case 0:
            nRow = m_nRowDisabled;
            break;
        case 1:
            // In the normal state only the close button can have a background, and only for theme
            // variants above 4. An inactive window prefers the inactive image and falls back to
            // the ordinary one if the skin has none.
            if (bClose && nKind > 4) {
                if (!bActive && !m_bmpCloseButtonNormalInactive.IsEmpty())
                    pBack = &m_bmpCloseButtonNormalInactive;
                else if (!m_bmpCloseButtonNormal.IsEmpty())
                    pBack = &m_bmpCloseButtonNormal;
            }
            break;
        case 2:
            // Hot and pressed close buttons use their own image when the skin has one and
            // otherwise share the image of the other caption buttons.
            pBack = (bClose && !m_bmpCloseButtonHot.IsEmpty()) ? &m_bmpCloseButtonHot
                                                               : &m_bmpCaptionButtonHot;
            nRow = m_nRowHot;
            break;
        case 3:
            pBack = (bClose && !m_bmpCloseButtonPressed.IsEmpty()) ? &m_bmpCloseButtonPressed
                                                                   : &m_bmpCaptionButtonPressed;
            nRow = m_nRowPressed;
            break;
        default:
            break;
        }
        if (pBack != nullptr && !pBack->IsEmpty()) {
            const SIZE size = pBack->GetSize();
            const RECT rcSrc = { 0, 0, size.cx, size.cy };
            pBack->AlphaBlendSkinned(hDC, rc, rcSrc, m_rcCaptionButtonMargins, CExtBitmap::__EDM_STRETCH, true,
                                     true);
        }
        if (glyph.IsEmpty())
            return;
        // The source is measured in unscaled image pixels, while the target uses the scaled cell.
        // With the default cell of 17 by 16, row 2 is the strip from y = 32 to 48.
        const RECT rcSrc = { 0, nRow * m_nGlyphCellHeight, m_nGlyphCellWidth,
                             (nRow + 1) * m_nGlyphCellHeight };
        RECT rcDst = rc;
        if (!bWholeRect) {
            // Centres the scaled cell in the button. A cell 17 wide in a button 23 wide starts 3
            // pixels in.
            rcDst.left = rc.left + ((rc.right - rc.left) - sizeCell.cx) / 2;
            rcDst.top = rc.top + ((rc.bottom - rc.top) - sizeCell.cy) / 2;
            rcDst.right = rcDst.left + sizeCell.cx;
            rcDst.bottom = rcDst.top + sizeCell.cy;
        }
        glyph.AlphaBlendSkinned(hDC, rcDst, rcSrc, rcZero,
                                b96 ? CExtBitmap::__EDM_CENTER : CExtBitmap::__EDM_STRETCH, true, true);
    };
    button(rcHelp, nStateHelp, m_bmpGlyphHelp, false, true);
    // A minimised window shows the restore glyph on its minimise button, and a maximised one shows
    // it on its maximise button, since those buttons then bring the window back.
    button(rcMinimize, nStateMinimize, bIconic ? m_bmpGlyphRestore : m_bmpGlyphMinimize, false,
           false);
    button(rcMaximize, nStateMaximize, bMaximized ? m_bmpGlyphRestore : m_bmpGlyphMaximize,
           false, false);
    button(rcClose, nStateClose, m_bmpGlyphClose, true, nKind <= 4);
    ::SetStretchBltMode(hDC, nOldStretch);
}

// ---- tab items ---------------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::RotateTabSides(CExtBitmapCache* arr, int nCells,
                                                     SIZE sizeCell)
{
    if (arr[0].IsEmpty())
        return;
    static const int s_angles[3] = { 180, 270, 90 };
    for (int i = 0; i < 3; ++i) {
        arr[i + 1].Empty();
        arr[i + 1].CreateRotatedStrip(arr[0], s_angles[i], nCells, sizeCell.cx, sizeCell.cy,
                                      false, false);
        // The pixels were turned from a premultiplied image and are premultiplied as well, so the
        // flag has to be carried over to describe them correctly.
        if (arr[0].IsPremultiplied())
            arr[i + 1].SetPremultipliedFlag(true);
    }
}

// Maps a tab's state to its cell in the strip, or to a negative number for no background. For an
// unselected tab pressed wins over hot. A selected tab shows its hot cell only while it isn't
// pressed, so selected, hot and pressed together give the plain selected cell, 2 by default.
int CExtPaintManagerOffice2007_Impl::TabStateCell(bool bSelected, bool bHot, bool bPressed) const
{
    if (!bSelected)
        return bPressed ? m_arrTabStates[1] : (bHot ? m_arrTabStates[0] : m_nTabStateNormal);
    return (bHot && !bPressed) ? m_arrTabStates[3] : m_arrTabStates[2];
}

// Paints a tab's background cell and then its icon and text. False is returned before anything has
// been drawn, when the mode, the side or a missing image rules the skin out, so the caller can
// still paint the item another way. True means that the item is done, even if its state has no
// background.
bool CExtPaintManagerOffice2007_Impl::PaintSkinnedTabItem(CDC& dc, const RECT& rcItem, int nSide,
                                                          bool bInverted, bool bSelected,
                                                          bool bHot, bool bPressed, bool bEnabled,
                                                          LPCTSTR strText, HFONT hFont,
                                                          COLORREF clrGiven, bool bSetB,
                                                          COLORREF clrTint, CExtCmdIcon* pIcon,
                                                          bool bNoPrefix)
{
    if (IsHighContrastMode() || nSide < 0 || nSide > 3)
        return false;
    // An inverted item uses the image of the opposite side, since flipping the lowest bit swaps 0
    // with 1 and 2 with 3. It also loses its selected look, and that affects the text colour below
    // as well as the cell.
    if (bInverted) {
        nSide ^= 1;
        bSelected = false;
    }
    if (m_arrBmpTabItem[nSide].IsEmpty())
        return false;
    CExtBitmapCache& bmp = bSetB && !m_arrBmpTabItem2[nSide].IsEmpty() ? m_arrBmpTabItem2[nSide]
                                                                          : m_arrBmpTabItem[nSide];
    HDC hDC = dc.GetSafeHdc();
    const int nCell = TabStateCell(bSelected, bHot, bPressed);
    if (nCell >= 0 && IsPaintable(dc, rcItem)) {
        RECT rcDst = rcItem;
        // The background stops one pixel short of the item's end, at the right for horizontal
        // items and at the bottom for vertical ones. The content further down still uses the full
        // item.
        if (nSide < 2)
            --rcDst.right;
        else
            --rcDst.bottom;
        const SIZE size = m_arrTabCellSize[nSide];
        // Cells are stacked from top to bottom on all sides. With cells 25 high, cell 3 covers
        // rows 75 to 100.
        const RECT rcSrc = { 0, size.cy * nCell, size.cx, size.cy * (nCell + 1) };
        if (clrTint == COLORREF(-1)) {
            bmp.AlphaBlendSkinned(hDC, rcDst, rcSrc, m_arrTabMargins[nSide],
                                  CExtBitmap::__EDM_STRETCH, true, true);
        } else {
            // A tinted item (a flashing page, a tab in custom colours): the cell darkened,
            // without colour, then greyed towards the tint.
            CExtBitmap copy;
            // The recolouring works on a copy because the skin's bitmap is shared by all tabs and
            // later paints. Only the cell about to be drawn is changed. The copy is made anew on
            // each tinted paint.
            copy = bmp;
            copy.ConvertTo32Bpp();
            copy.AdjustHLSInColorRange(COLORREF(-1), 0, 0.0, -0.5, -1.0, &rcSrc);
            copy.ConvertToGrayscale(clrTint, &rcSrc);
            copy.AlphaBlendSkinned(hDC, rcDst, rcSrc, m_arrTabMargins[nSide],
                                   CExtBitmap::__EDM_STRETCH, true, true);
        }
    }
    // Icon and text through the push buttons' content painter, in the tab's colour; a text
    // that keeps its '&' has it doubled, since that painter reads prefixes.
    COLORREF clrText = clrGiven;
    // The colour is settled in steps: the caller's own, then the skin's colour for selected or
    // unselected text, or id 1017 when disabled. If that is still -1, the system's button or grey
    // text colour is used.
    if (clrText == COLORREF(-1))
        clrText = bEnabled ? m_arrTabTextColors[bSelected ? 1 : 0] : LookupColor(1017);
    if (clrText == COLORREF(-1))
        clrText = LookupColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    CString strShown(strText != nullptr ? strText : "");
    // Doubling makes the content painter show the character itself: "R&D" becomes "R&&D" and
    // appears as "R&D", without an underlined D.
    if (bNoPrefix)
        strShown.Replace("&", "&&");
    RECT rcContent = rcItem;
    ::InflateRect(&rcContent, -3, -3);
    PAINTPUSHBUTTONDATA content(nullptr, rcContent, strShown, pIcon, nSide < 2, true, false,
                                false, false, bEnabled, false, false, false, false, true, 1,
                                hFont);
    // All entries of the colour array get the same value, so the text has the tab's colour
    // whichever entry the content painter picks for the state.
    for (COLORREF& clr : content.m_arrColors)
        clr = clrText;
    PaintPushButtonContent(dc, rcContent, content);
    return true;
}
