/*
 * Supplies the base look that the registered theme classes build on: a colour table, system
 * brushes, fonts, twelve mixed brushes and a 252-colour palette. The constructor makes just the
 * palette; RefreshSystemState fills the rest in a fixed order, and the handlers for colour,
 * setting, display and theme changes run it again. Painters here usually test the target with
 * IsPaintable, turn an index into a colour with LookupColor and draw through FillRectColor or
 * Frame3DColor. Window frames, dock markers, headers and scroll bars are passed on to free
 * functions or to the data object. Many other methods return a fixed neutral answer.
 */
#include "ExtPaintManager.h"
#include "ExtPaintShared.h"
#include "ExtPaintManagerNcFrame.h"

#include "ExtCmdIcon.h"
#include "ExtColor.h"
#include "ExtDockMarker.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintFunctions.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintShared.h"
#include "ExtResourceManager.h"
#include "ExtScrollBarPaint.h"
#include "ExtSystemColours.h"

#include <algorithm>
#include <cstring>

// Registers the classes under their names, so archives can create them and CRuntimeClass::FromName
// can find them. The second argument must name the real base class, because IsKindOf follows this
// chain. The class name and schema number are written into archives, so renaming a class here
// stops existing archives from loading it.
IMPLEMENT_SERIAL(CExtPaintManager, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerXP, CExtPaintManager, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerNativeXP, CExtPaintManager, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2003, CExtPaintManagerXP, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerOffice2003NoThemes, CExtPaintManagerOffice2003,
                 VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerStudio2005, CExtPaintManagerOffice2003, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPaintManagerStudio2008, CExtPaintManagerStudio2005, VERSIONABLE_SCHEMA | 1)

// Font smoothing of the toolkit's text fonts; on from the start.
bool g_bExtFontSmoothing = true;

namespace {

// Length of the leading part of the colour and brush tables that mirrors GetSysColor and
// GetSysColorBrush index for index. Colours that SetColorAt appends to a filled table start at
// index 50, so raising this number would make RecreateSysFontsAndBrushes overwrite them.
const int kSystemColorCount = 50;

// Reads the font's description, replaces the weight and creates a new font from it, which the
// caller must delete. The weight is the caller's choice: RecreateSysFontsAndBrushes passes 900,
// while CreateSmallCaptionFont passes FW_NORMAL to get a plain font. The result is null for a null
// handle or one whose description cannot be read in full.
HFONT CreateBoldCopy(HFONT hFont, LONG nWeight)
{
    LOGFONTA lf;
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof(lf), &lf) != sizeof(lf))
        return nullptr;
    lf.lfWeight = nWeight;
    return ::CreateFontIndirectA(&lf);
}

// Makes a second, independent handle with the same description. A plain copy of the handle would
// not do, since DeleteFonts deletes the original and the copy separately.
HFONT CreateCopy(HFONT hFont)
{
    LOGFONTA lf;
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof(lf), &lf) != sizeof(lf))
        return nullptr;
    return ::CreateFontIndirectA(&lf);
}

// Takes the handle by reference and clears it, so deleting twice does no harm and a refresh that
// fails halfway leaves null behind, not a dead handle.
void DeleteFontHandle(HFONT& hFont)
{
    if (hFont != nullptr)
        ::DeleteObject(hFont);
    hFont = nullptr;
}

HFONT CreateSystemFont(bool bTahoma, bool bSmallCaption)
{
    return CExtPaintManager::CreateNonClientFont(bTahoma, bSmallCaption);
}

// Stock fonts belong to the system. The members that receive one are still passed to DeleteObject
// later, which Windows permits for stock objects, so callers need not remember where a font came
// from.
HFONT StockFontFallback()
{
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    return hFont;
}

// Moves each channel nNum / nDen of the way from a to b. With 3/5, a channel of 192 going to 255
// gives 192 + MulDiv(63, 3, 5) = 192 + 38 = 230. nDen must not be zero.
COLORREF MixColors(COLORREF a, COLORREF b, int nNum, int nDen)
{
    auto mix = [nNum, nDen](int ca, int cb) {
        // A half is worked out by integer division, which truncates, while MulDiv rounds to the
        // nearest value. From 0 to 255 this branch gives 127, where MulDiv would give 128.
        if (nNum * 2 == nDen)
            return ca + (cb - ca) / 2;
        return ca + ::MulDiv(cb - ca, nNum, nDen);
    };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// A two-colour halftone pattern brush; nKind 0, 1, 2 put 1/2, 3/5 and 4/5 of the pixels
// in the second colour.
HBRUSH CreateHalftoneBrush(COLORREF clrFirst, COLORREF clrSecond, int nKind)
{
    // The number of matrix cells below the threshold equals the threshold, because the matrix
    // holds each value from 0 to 63 once: 32 of 64 is 1/2, 38 of 64 is about 3/5 and 51 of 64 is
    // about 4/5. nKind indexes this array unchecked and must be 0, 1 or 2.
    static const int s_thresholds[] = { 32, 38, 51 };   // of 64
    // An ordered-dither matrix: neighbouring cells hold values far apart, so the pixels that fall
    // below a threshold spread evenly over the 8 x 8 tile and do not clump when the brush repeats
    // it.
    static const BYTE s_bayer[8][8] = {
        { 0, 32, 8, 40, 2, 34, 10, 42 }, { 48, 16, 56, 24, 50, 18, 58, 26 },
        { 12, 44, 4, 36, 14, 46, 6, 38 }, { 60, 28, 52, 20, 62, 30, 54, 22 },
        { 3, 35, 11, 43, 1, 33, 9, 41 }, { 51, 19, 59, 27, 49, 17, 57, 25 },
        { 15, 47, 7, 39, 13, 45, 5, 37 }, { 63, 31, 55, 23, 61, 29, 53, 21 },
    };
    HDC hScreen = ::GetDC(nullptr);
    if (hScreen == nullptr)
        return nullptr;
    HDC hDC = ::CreateCompatibleDC(hScreen);
    // The bitmap is made compatible with the screen and not with the new memory DC. A fresh memory
    // DC holds a monochrome bitmap, so a bitmap compatible with it would lose the two colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 8, 8);
    HBRUSH hBrush = nullptr;
    if (hDC != nullptr && hBitmap != nullptr) {
        // The old bitmap is selected back before the brush is made and the DC deleted, because a
        // bitmap must not be deleted while it is selected into a DC.
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ::SetPixel(hDC, x, y, s_bayer[y][x] < s_thresholds[nKind] ? clrSecond : clrFirst);
        ::SelectObject(hDC, hOld);
        // The pattern brush keeps its own copy of the pixels, so the bitmap can be deleted right
        // away. The caller owns the brush; here that is RebuildBrushes, which stores it in
        // m_arrMixedBrushes.
        hBrush = ::CreatePatternBrush(hBitmap);
    }
    if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    if (hDC != nullptr)
        ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    return hBrush;
}

// Zeroes the whole chain, which therefore has to stay plain data: a member with a constructor,
// such as a string, would be destroyed by this.
void ClearChain(EXT_COLOR_TRANSFORM_CHAIN& chain)
{
    std::memset(&chain, 0, sizeof(chain));
}

// Writes the first step of the chain and leaves the later ones alone. They are zero because
// BuildColorTransformRecords clears the chains before it calls this.
void SetStep(EXT_COLOR_TRANSFORM_CHAIN& chain, int nMode, int n1, int n2, int n3, double lf4,
             double lf5, int n6, int n7, int n8)
{
    EXT_COLOR_TRANSFORM_STEP& step = chain.m_arrSteps[0];
    step.m_nMode = nMode;
    step.m_nParam1 = n1;
    step.m_nParam2 = n2;
    step.m_nParam3 = n3;
    step.m_lfParam4 = lf4;
    step.m_lfParam5 = lf5;
    step.m_nParam6 = n6;
    step.m_nParam7 = n7;
    step.m_nParam8 = n8;
}

} // namespace

// Passes the question on to the paint manager, so the ribbon gets the same drop-down width as
// ordinary controls. Without a manager the width is 0.
int CExtPaintManager::CExtRibbonCustomSettings::GetDropDownButtonWidth(CExtPaintManager* pPM,
                                                                       CObject* pHelperSrc,
                                                                       LPARAM lParam)
{
    return pPM != nullptr ? pPM->GetDropDownButtonWidth(pHelperSrc, lParam) : 0;
}

void CExtPaintManager::CExtRibbonCustomSettings::GetCustomSize(SIZE& size)
{
    size.cx = 2;
    size.cy = 2;
}

// ---- construction and state --------------------------------------------------------------

CExtPaintManager::CExtPaintManager()
    : m_hPalette(nullptr)
    , m_clrOverride(COLORREF(-1))
    , m_nStateFlags(0x01)
    , m_hFontMenu(nullptr)
    , m_hFontMenuBold(nullptr)
    , m_hFontCaption(nullptr)
    , m_hFontCaptionBold(nullptr)
    , m_hFontCaptionCopy(nullptr)
    , m_hFontCaptionBoldCopy(nullptr)
    , m_hFontGlyphs(nullptr)
    , m_nDisabledTextEffects(32)
    , m_nThemeVariant(0)
    , m_nScaledMetricH(0)
    , m_nScaledMetricV(0)
    , m_nFontOptions(0)
    , m_nBackgroundSwitches(0)
    , m_clrIconTextButtonText(COLORREF(-1))
    , m_nDockingMarkerStyle(3)
    , m_nPageContainerSwitches(0)
    , m_nRibbonSwitches(0)
    , m_nTabShapeStyle(3)
    , m_bScrollBarSkinPremultiplied(true)
{
    // A manager made after a change no window heard of asks the system again.
    ExtForgetSystemColourFacts();
    // COLORREF(-1) has its top byte set, which no RGB() result has, so it can stand for "no colour
    // given" without colliding with black or white.
    m_arrBaseColorSettings[0] = m_arrBaseColorSettings[1] = COLORREF(-1);
    std::memset(m_arrMixedBrushes, 0, sizeof(m_arrMixedBrushes));
    std::memset(m_arrTextFonts, 0, sizeof(m_arrTextFonts));
    for (EXT_COLOR_TRANSFORM_CHAIN& chain : m_arrChains)
        ClearChain(chain);
    // Starting values for 8 pixels at 96 dpi. BuildColorTransformRecords sets both members again
    // and uses 6 for one theme, so they are not constant over the manager's life.
    m_nScaledMetricH = ScaleForDpi(8, 0);
    m_nScaledMetricV = ScaleForDpi(8, 1);

    // 7 x 6 x 6 colour cube.
    const size_t nBytes = sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 252;
    // LOGPALETTE ends in an array of one entry, so the entries have to live in a larger raw
    // buffer. As that first entry is already part of sizeof(LOGPALETTE), the buffer has room for
    // 253 entries while 252 are used.
    std::vector<BYTE> buffer(nBytes, 0);
    LOGPALETTE* pPal = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pPal->palVersion = 0x300;
    pPal->palNumEntries = 252;
    static const BYTE s_red[] = { 0, 42, 85, 127, 170, 212, 255 };
    static const BYTE s_gb[] = { 0, 51, 102, 153, 204, 255 };
    // Blue runs fastest, then green, then red, so entry n is red step * 36 + green step * 6 + blue
    // step. The colour (85, 102, 51) has steps 2, 2 and 1 and lands at 72 + 12 + 1 = 85. The loops
    // yield 7 * 6 * 6 = 252 entries, which must match palNumEntries.
    int n = 0;
    for (BYTE r : s_red)
        for (BYTE g : s_gb)
            for (BYTE b : s_gb) {
                pPal->palPalEntry[n].peRed = r;
                pPal->palPalEntry[n].peGreen = g;
                pPal->palPalEntry[n].peBlue = b;
                pPal->palPalEntry[n].peFlags = 0;
                ++n;
            }
    m_hPalette = ::CreatePalette(pPal);
}

// Frees what the manager owns: fonts, mixed brushes and the palette. Handles obtained from its
// getters die with it, so none of them may still be selected into a DC at this point.
CExtPaintManager::~CExtPaintManager()
{
    DeleteFonts();
    DeleteMixedBrushes();
    if (m_hPalette != nullptr)
        ::DeleteObject(m_hPalette);
    m_hPalette = nullptr;
    // The brush table holds the system's own colour brushes, which are never deleted.
    m_arrBrushes.clear();
    m_arrColors.clear();
    m_mapColorIds.clear();
}

void CExtPaintManager::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

// Releases the three text fonts and the seven single ones and leaves their members null.
// GetTextFont then returns null, and MeasureFontHeight falls back to the height its caller
// supplied.
void CExtPaintManager::DeleteFonts()
{
    for (HFONT& hFont : m_arrTextFonts)
        DeleteFontHandle(hFont);
    DeleteFontHandle(m_hFontMenu);
    DeleteFontHandle(m_hFontMenuBold);
    DeleteFontHandle(m_hFontCaption);
    DeleteFontHandle(m_hFontCaptionBold);
    DeleteFontHandle(m_hFontCaptionCopy);
    DeleteFontHandle(m_hFontCaptionBoldCopy);
    DeleteFontHandle(m_hFontGlyphs);
}

// Clears the slots as well as deleting the brushes, so RebuildBrushes can run any number of times
// and GetMixedBrush gives null in between.
void CExtPaintManager::DeleteMixedBrushes()
{
    for (HBRUSH& hBrush : m_arrMixedBrushes) {
        if (hBrush != nullptr)
            ::DeleteObject(hBrush);
        hBrush = nullptr;
    }
}

// The order matters. The first rebuild reads the system colours into the table, the second maps
// the colour ids onto that table, and the last mixes brushes from colours fetched through
// LookupColor. Mixing earlier would use the colours from before the change. Font and mixed-brush
// handles fetched before this call are invalid afterwards.
void CExtPaintManager::RefreshSystemState()
{
    PaintSessionHook(this, 0);
    RecreateSysFontsAndBrushes();
    InitColorTable();
    RebuildBrushes();
}

// Overwrites an existing slot or appends a new one, and returns the slot really used. With 50
// colours in the table, index 60 does not create a gap: the colour goes to slot 50 and 50 is
// returned. Callers must therefore keep the result, for example to pass it to MapColorId.
int CExtPaintManager::SetColorAt(COLORREF clr, int nIndex)
{
    if (nIndex >= 0 && nIndex < static_cast<int>(m_arrColors.size())) {
        m_arrColors[nIndex] = clr;
        return nIndex;
    }
    m_arrColors.push_back(clr);
    return static_cast<int>(m_arrColors.size()) - 1;
}

// Points a colour id at a slot of the colour table, replacing an earlier mapping. LookupColor
// consults the map for ids from 1000 upwards, so a smaller id stored here has no effect there. The
// slot is not checked now; LookupColor checks it on use.
void CExtPaintManager::MapColorId(int nColorId, int nIndex)
{
    m_mapColorIds[nColorId] = nIndex;
}

// Brush 2 * i belongs to pair i of RebuildBrushes mixed from the manager's own colours, and 2 * i
// + 1 to the same pair mixed from the raw system colours. Index 5, for instance, is pair 2 in
// system colours. The manager keeps ownership, and the next RebuildBrushes call deletes the brush.
HBRUSH CExtPaintManager::GetMixedBrush(int nIndex) const
{
    return (nIndex >= 0 && nIndex < 12) ? m_arrMixedBrushes[nIndex] : nullptr;
}

// Hands out one of the fonts RecreateFonts makes. The manager owns it and replaces it at the next
// refresh, so ask again each time and do not store the handle.
HFONT CExtPaintManager::GetTextFont(int nIndex) const
{
    return (nIndex >= 0 && nIndex < 3) ? m_arrTextFonts[nIndex] : nullptr;
}

// ---- painting helpers ----------------------------------------------------------------------

bool CExtPaintManager::IsPaintable(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    // RectVisible tests the rectangle against the clipping region, so painters skip work that
    // could not show. An empty rectangle is refused before any drawing starts.
    return hDC != nullptr && !::IsRectEmpty(&rc) && ::RectVisible(hDC, &rc);
}

// With ETO_OPAQUE and no text, ExtTextOut fills the rectangle with the background colour. That
// spares creating and deleting a brush for each fill, which is why the old background colour is
// put back afterwards.
void CExtPaintManager::FillRectColor(CDC& dc, const RECT& rc, COLORREF clr)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    const COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
}

// Takes a table index or a colour id from 1000 upwards and resolves it through LookupColor, so a
// theme that changes the table or the map changes this fill too.
void CExtPaintManager::FillRectIdx(CDC& dc, const RECT& rc, int nColorIndex, CObject* pHelperSrc,
                                   LPARAM lParam)
{
    FillRectColor(dc, rc, LookupColor(nColorIndex, pHelperSrc, lParam));
}

// Draws four one-pixel strips inside rc. The top and left strips stop one pixel short, which gives
// the top-right and bottom-left corners to the second colour. For (0, 0, 10, 6) the top strip
// covers x 0 to 8, while the bottom strip covers x 0 to 9. A 1 x 1 rectangle ends up entirely in
// clrBottomRight.
void CExtPaintManager::Frame3DColor(CDC& dc, const RECT& rc, COLORREF clrTopLeft,
                                    COLORREF clrBottomRight)
{
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return;
    RECT r;
    ::SetRect(&r, rc.left, rc.top, rc.right - 1, rc.top + 1);
    FillRectColor(dc, r, clrTopLeft);
    ::SetRect(&r, rc.left, rc.top, rc.left + 1, rc.bottom - 1);
    FillRectColor(dc, r, clrTopLeft);
    ::SetRect(&r, rc.right - 1, rc.top, rc.right, rc.bottom);
    FillRectColor(dc, r, clrBottomRight);
    ::SetRect(&r, rc.left, rc.bottom - 1, rc.right, rc.bottom);
    FillRectColor(dc, r, clrBottomRight);
}

void CExtPaintManager::Frame3DIdx(CDC& dc, const RECT& rc, int nTopLeft, int nBottomRight,
                                  CObject* pHelperSrc, LPARAM lParam)
{
    Frame3DColor(dc, rc, LookupColor(nTopLeft, pHelperSrc, lParam),
                 LookupColor(nBottomRight, pHelperSrc, lParam));
}

// Looks the class up by name at run time, so this code needs neither its header nor a link to it.
// A class that is not registered in the program counts as no match, as does a null object.
bool CExtPaintManager::IsObjectOfClassName(const CObject* pObject, LPCSTR strClassName)
{
    if (pObject == nullptr)
        return false;
    CRuntimeClass* pClass = CRuntimeClass::FromName(strClassName);
    return pClass != nullptr && pObject->IsKindOf(pClass);
}

// Measures on the screen DC, so the height is in screen pixels and includes ascent and descent.
// nFallback is returned when there is no font, no DC or no metrics, which lets layout go on before
// the fonts exist.
int CExtPaintManager::MeasureFontHeight(HFONT hFont, int nFallback)
{
    if (hFont == nullptr)
        return nFallback;
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return nFallback;
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    TEXTMETRICA tm;
    const bool bOk = ::GetTextMetricsA(hDC, &tm) != FALSE;
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return bOk ? static_cast<int>(tm.tmHeight) : nFallback;
}

// ---- hand-written operations ----------------------------------------------------------------

HFONT CExtPaintManager::CreateNonClientFont(bool bPreferTahoma, bool bSmallCaption)
{
    // Starts from the system's non-client fonts, adjusts the character set and, for the menu font,
    // the face, and creates the font asked for. The caller owns the result. Null means the system
    // could not be asked or the font could not be created; CreateMenuFont and
    // CreateSmallCaptionFont then use a stock font.
    NONCLIENTMETRICSA ncm;
    std::memset(&ncm, 0, sizeof(ncm));
    // The call fails unless cbSize tells Windows which layout of the structure it has to fill.
    ncm.cbSize = sizeof(ncm);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        return nullptr;
    BYTE nCharSet = DEFAULT_CHARSET;
    // The character set comes from the font the screen DC has by default. DEFAULT_CHARSET stays in
    // place if no DC is available.
    if (HDC hDC = ::GetDC(nullptr)) {
        nCharSet = static_cast<BYTE>(::GetTextCharset(hDC));
        ::ReleaseDC(nullptr, hDC);
    }
    ncm.lfSmCaptionFont.lfCharSet = nCharSet;
    ncm.lfMenuFont.lfCharSet = nCharSet;
    // The user-interface face of the resource manager wins where it is installed. The face
    // name field holds 31 characters: a longer name is cut there, never copied whole.
    CString strFace;
    if (CExtResourceManager* pManager = g_ResourceManager.GetResourceManager())
        if (LPCTSTR strName = pManager->GetFontFaceName())
            strFace = strName;
    char szFace[LF_FACESIZE] = {};
    lstrcpynA(szFace, strFace, LF_FACESIZE);
    // The faces are tried in order: the resource manager's, then Tahoma if the caller prefers it,
    // then the one the system set. Both replacements touch the menu font alone, so the small
    // caption font keeps the system's face and bPreferTahoma makes no difference to it. The
    // installed test matters because GDI would silently substitute a missing face.
    if (szFace[0] != '\0' && IsFontFaceInstalled(szFace))
        lstrcpynA(ncm.lfMenuFont.lfFaceName, szFace, LF_FACESIZE);
    else if (bPreferTahoma && IsFontFaceInstalled("Tahoma"))
        lstrcpynA(ncm.lfMenuFont.lfFaceName, "Tahoma", LF_FACESIZE);
    return ::CreateFontIndirectA(bSmallCaption ? &ncm.lfSmCaptionFont : &ncm.lfMenuFont);
}

// Axis 0, 1 and 2 stand for horizontal, vertical and average, and each is switched by the bit of
// the same number in the holder's options. An axis outside this range counts as switched off,
// which makes ScaleForDpi return its input unchanged.
bool CExtPaintManager::IsDpiScalingOn(int nAxis)
{
    if (nAxis < 0 || nAxis > 2)
        return false;
    return (g_PaintManagerHolder.m_dwOptions & (1u << nAxis)) != 0;
}

// Converts a length designed for 96 dpi into device pixels. At 120 dpi, 8 becomes 10 and 15
// becomes 19, since MulDiv rounds 18.75 to the nearest integer. Pass the unscaled design value:
// scaling a result again would enlarge it twice.
int CExtPaintManager::ScaleForDpi(int nValue, int nAxis)
{
    if (!IsDpiScalingOn(nAxis))
        return nValue;
    const int nDpi = nAxis == 0 ? g_PaintManagerHolder.m_nDpiX
                   : nAxis == 1 ? g_PaintManagerHolder.m_nDpiY
                                : g_PaintManagerHolder.m_nDpiAverage;
    return ::MulDiv(nValue, nDpi, 96);
}

// Makes the three text fonts from the description of m_hFontMenu, so it has to run after that font
// has been renewed; RecreateSysFontsAndBrushes calls it last for this reason. The three fonts get
// the same description but separate handles, which lets DeleteFonts delete each one.
void CExtPaintManager::RecreateFonts()
{
    for (HFONT& hFont : m_arrTextFonts)
        DeleteFontHandle(hFont);
    // An empty normal font gives an all-zero description: fonts 1 to 3 are still made.
    LOGFONTA lf = {};
    if (m_hFontMenu == nullptr || ::GetObjectA(m_hFontMenu, sizeof(lf), &lf) != sizeof(lf))
        std::memset(&lf, 0, sizeof(lf));
    if (g_PaintManagerHolder.IsWinXPOrLater() && g_bExtFontSmoothing)
        lf.lfQuality = CLEARTYPE_QUALITY;
    // From Vista on, Segoe UI replaces both the face and the height taken from the menu font. On
    // older systems, or where the face is missing, the menu font's own values stay.
    if (g_PaintManagerHolder.IsWinVistaOrLater() && IsFontFaceInstalled("Segoe UI")) {
        lstrcpynA(lf.lfFaceName, "Segoe UI", LF_FACESIZE);
        LONG nHeight = -13;
        if (IsDpiScalingOn(1)) {
            // Indexed by the holder's DPI level. Level 2 gives -15 and level 8 gives -27; levels
            // outside 2 to 8 use -13. A negative lfHeight asks for the character height without
            // internal leading, not for the cell height.
            static const LONG s_heights[] = { -13, -13, -15, -17, -19, -21, -23, -25, -27 };
            const int nLevel = g_PaintManagerHolder.m_nDpiLevel;
            nHeight = (nLevel >= 2 && nLevel <= 8) ? s_heights[nLevel] : -13;
        }
        lf.lfHeight = nHeight;
    }
    for (HFONT& hFont : m_arrTextFonts)
        hFont = ::CreateFontIndirectA(&lf);
}

// bC selects between live and disabled text, and bA between window and button colours for both
// text and background. With bA and bC set the text is COLOR_WINDOWTEXT on COLOR_WINDOW; with bC
// clear the text is CLR_TEXT_DISABLED whatever bA says. Both background colours come out equal.
void CExtPaintManager::GetEditFieldColors(bool bA, bool bB, bool bC, COLORREF& clrText,
                                          COLORREF& clrBorder, COLORREF& clrBack1,
                                          COLORREF& clrBack2, CObject* pHelperSrc, LPARAM lParam)
{
    clrText = LookupColor(bC ? (bA ? COLOR_WINDOWTEXT : COLOR_BTNTEXT) : CLR_TEXT_DISABLED,
                          pHelperSrc, lParam);
    clrBorder = LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam);
    clrBack1 = LookupColor(bA ? COLOR_WINDOW : COLOR_3DLIGHT, pHelperSrc, lParam);
    clrBack2 = clrBack1;
}

// A scheme the holder has detected is returned as it is. When none was found (0) on Vista or
// later, the answer depends on the desktop: 6 with composition on, 5 with visual styles but no
// composition, 0 with neither. Composition is tested first because a composed desktop normally has
// visual styles as well.
int CExtPaintManager::GetLunaColorScheme()
{
    const int nScheme = g_PaintManagerHolder.m_nLunaColorScheme;
    if (nScheme != 0 || !g_PaintManagerHolder.IsWinVistaOrLater())
        return nScheme;
    if (g_PaintManagerHolder.m_DWM.IsCompositionEnabled())
        return 6;
    if (g_PaintManagerHolder.m_UxTheme.IsAppThemed())
        return 5;
    return 0;
}

bool CExtPaintManager::IsHighContrastMode()
{
    return ExtIsHighContrastScheme();
}

int CExtPaintManager::NcFrame_GetCaptionHeight(bool bActive, const CWnd* pWnd, LPARAM lParam)
{
    return ExtBaseNcFrame_GetCaptionHeight(*this, bActive, pWnd, lParam);
}

void CExtPaintManager::NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption,
                                              const CWnd* pWnd, LPARAM lParam)
{
    ExtBaseNcFrame_GetBorderRects(*this, rcBorders, rcBordersWithCaption, pWnd, lParam);
}

// The result is relative to the window's top-left corner, not to the screen: the window rectangle
// serves just to get the width. A window 200 pixels wide with borders of 3 and a caption of 17
// gives (3, 3, 197, 20).
void CExtPaintManager::GetMiniFrameCaptionRect(RECT& rcCaption, const CWnd* pWnd, LPARAM lParam1,
                                               LPARAM lParam2)
{
    int nBorderH = 0, nBorderV = 0, nCaption = 0;
    GetMiniFrameMetrics(nBorderH, nBorderV, nCaption, pWnd);
    RECT rcWnd = { 0, 0, 0, 0 };
    if (HWND hWnd = pWnd->GetSafeHwnd())
        ::GetWindowRect(hWnd, &rcWnd);
    ::SetRect(&rcCaption, nBorderH, nBorderV, (rcWnd.right - rcWnd.left) - nBorderH,
              nBorderV + nCaption);
}

// Bit 0 of m_nFontOptions asks for Tahoma. If the system font cannot be made, the stock font steps
// in, so the fonts derived from this one still have a description to copy.
HFONT CExtPaintManager::CreateMenuFont()
{
    HFONT hFont = CreateSystemFont((m_nFontOptions & 0x01) != 0, false);
    return hFont != nullptr ? hFont : StockFontFallback();
}

// The system's caption font may be bold, so a copy with normal weight is made and the first font
// deleted. The bold version is derived from this copy later.
HFONT CExtPaintManager::CreateSmallCaptionFont()
{
    HFONT hSystem = CreateSystemFont(false, true);
    HFONT hFont = CreateBoldCopy(hSystem, FW_NORMAL);
    if (hSystem != nullptr)
        ::DeleteObject(hSystem);
    return hFont != nullptr ? hFont : StockFontFallback();
}

void CExtPaintManager::RecreateSysFontsAndBrushes()
{
    // The colour table below is read again; the kept facts about the colours go with it.
    ExtForgetSystemColourFacts();
    // Detects the colour scheme before anything else is rebuilt, so code that runs later in the
    // refresh and asks GetLunaColorScheme gets the current answer.
    g_PaintManagerHolder.DetectLunaColorScheme();

    // Rebuilds base fonts first and derived ones after them. The bold, glyph and copied fonts read
    // their descriptions from m_hFontMenu and m_hFontCaption, so creating them earlier would carry
    // the outdated face and size over.
    DeleteFontHandle(m_hFontMenu);
    DeleteFontHandle(m_hFontCaption);
    m_hFontMenu = CreateMenuFont();
    m_hFontCaption = CreateSmallCaptionFont();

    DeleteFontHandle(m_hFontMenuBold);
    DeleteFontHandle(m_hFontCaptionBold);
    m_hFontMenuBold = CreateBoldCopy(m_hFontMenu, 900);
    m_hFontCaptionBold = CreateBoldCopy(m_hFontCaption, 900);

    DeleteFontHandle(m_hFontGlyphs);
    LOGFONTA lf;
    // The glyph font keeps the menu font's other settings but switches to Marlett, whose
    // characters are the window and menu symbols. Marlett needs SYMBOL_CHARSET; with another
    // character set GDI may pick a text font and show letters. Without a menu font the glyph font
    // stays null.
    if (m_hFontMenu != nullptr && ::GetObjectA(m_hFontMenu, sizeof(lf), &lf) == sizeof(lf)) {
        lf.lfCharSet = SYMBOL_CHARSET;
        lf.lfWeight = 0;
        // A positive height asks for the full cell height, here one pixel less than the system's
        // menu check mark. The menu font's own size is dropped, so glyphs follow the check mark
        // metric.
        lf.lfHeight = ::GetSystemMetrics(SM_CYMENUCHECK) - 1;
        lstrcpynA(lf.lfFaceName, "Marlett", LF_FACESIZE);
        m_hFontGlyphs = ::CreateFontIndirectA(&lf);
    }

    DeleteFontHandle(m_hFontCaptionCopy);
    DeleteFontHandle(m_hFontCaptionBoldCopy);
    m_hFontCaptionCopy = CreateCopy(m_hFontCaption);
    m_hFontCaptionBoldCopy = CreateCopy(m_hFontCaptionBold);

    // The tables grow but are not cut back, so colours added behind the system part with
    // SetColorAt keep their slots, and the mappings made with MapColorId stay valid over a
    // refresh.
    if (m_arrColors.size() < static_cast<size_t>(kSystemColorCount))
        m_arrColors.resize(kSystemColorCount, ::GetSysColor(COLOR_BTNFACE));
    if (m_arrBrushes.size() < static_cast<size_t>(kSystemColorCount))
        m_arrBrushes.resize(kSystemColorCount, ::GetSysColorBrush(COLOR_BTNFACE));
    for (int i = 0; i < kSystemColorCount; ++i) {
        m_arrColors[i] = ::GetSysColor(i);
        // These brushes belong to the system and must not be deleted, neither here nor by callers
        // of GetBrush.
        m_arrBrushes[i] = ::GetSysColorBrush(i);
    }
    RecreateFonts();
}

// Takes a plain table index. Colour ids from 1000 upwards are not translated here as they are in
// LookupColor; unless the table is that long, they fall back to the face brush. The brush still
// belongs to the system or the table, so the caller must not delete it.
HBRUSH CExtPaintManager::GetBrush(int nColorIndex)
{
    if (nColorIndex < 0 || nColorIndex >= static_cast<int>(m_arrBrushes.size()))
        nColorIndex = COLOR_3DFACE;
    // Reached when the table is still empty, as it is between construction and the first refresh.
    // The system is then asked directly.
    if (nColorIndex >= static_cast<int>(m_arrBrushes.size()))
        return ::GetSysColorBrush(COLOR_3DFACE);
    return m_arrBrushes[nColorIndex];
}

// Resolves an index in up to three stages. An id such as 1009 is first mapped, here to
// COLOR_3DSHADOW; the result is then checked against the table; if even the face colour has no
// slot, because nothing has been filled in yet, the system's face colour is returned. An unknown
// id or a bad index therefore gives the face colour and not an error.
COLORREF CExtPaintManager::LookupColor(int nColorIndex, CObject* pHelperSrc, LPARAM lParam)
{
    if (nColorIndex >= 1000) {
        auto it = m_mapColorIds.find(nColorIndex);
        nColorIndex = it != m_mapColorIds.end() ? it->second : COLOR_3DFACE;
    }
    // The check comes after the mapping, so it also catches an id that MapColorId has pointed at a
    // slot that does not exist.
    if (nColorIndex < 0 || nColorIndex >= static_cast<int>(m_arrColors.size()))
        nColorIndex = COLOR_3DFACE;
    if (nColorIndex >= static_cast<int>(m_arrColors.size()))
        return ::GetSysColor(COLOR_3DFACE);
    return m_arrColors[nColorIndex];
}

// Gives the ids 1000 to 1033 their classic meaning by pointing them at system colours. It stores
// indexes and not colour values, so a change in the table shows through without mapping again.
void CExtPaintManager::InitColorTable()
{
    static const int s_map[][2] = {
        { 1000, COLOR_3DFACE }, { 1001, COLOR_3DFACE }, { 1002, COLOR_3DFACE },
        { 1003, COLOR_3DLIGHT }, { 1004, COLOR_3DLIGHT }, { 1005, COLOR_3DLIGHT },
        { 1006, COLOR_3DHILIGHT }, { 1007, COLOR_3DHILIGHT }, { 1008, COLOR_3DHILIGHT },
        { 1009, COLOR_3DSHADOW }, { 1010, COLOR_3DSHADOW }, { 1011, COLOR_3DSHADOW },
        { 1012, COLOR_3DDKSHADOW }, { 1013, COLOR_3DDKSHADOW }, { 1014, COLOR_3DDKSHADOW },
        { 1015, COLOR_WINDOWTEXT }, { 1016, COLOR_WINDOWTEXT }, { 1017, COLOR_GRAYTEXT },
        { 1018, COLOR_WINDOWTEXT }, { 1019, COLOR_HIGHLIGHTTEXT }, { 1020, COLOR_GRAYTEXT },
        { 1021, COLOR_WINDOW }, { 1022, COLOR_WINDOW }, { 1023, COLOR_WINDOWTEXT },
        { 1024, COLOR_WINDOWTEXT }, { 1025, COLOR_HIGHLIGHTTEXT },
        { 1026, COLOR_HIGHLIGHTTEXT }, { 1027, COLOR_3DFACE }, { 1028, COLOR_HIGHLIGHT },
        { 1029, COLOR_3DFACE }, { 1030, COLOR_HIGHLIGHT }, { 1031, COLOR_WINDOW },
        { 1032, COLOR_3DSHADOW }, { 1033, COLOR_3DSHADOW },
    };
    // Assignment overwrites an earlier mapping of the same id, while ids outside this list are
    // left as they were. A custom mapping for 1000 to 1033 therefore has to be made again after
    // each call.
    for (const auto& entry : s_map)
        m_mapColorIds[entry[0]] = entry[1];
}

// Makes twelve brushes: six colour pairs, each once from the manager's colours and once from the
// raw system colours. The old ones are deleted first, since the loop simply overwrites the slots.
// It needs a filled colour table; before that, LookupColor would return the face colour for the
// manager's half.
void CExtPaintManager::RebuildBrushes()
{
    DeleteMixedBrushes();
    struct Pair { int a, b, num, den, kind; bool bShadow; };
    // a and b are the two colours, num / den is the share of b in a solid mix, and kind selects
    // the halftone pattern used in its place on low-colour screens.
    static const Pair s_pairs[6] = {
        { COLOR_3DFACE, COLOR_3DHILIGHT, 1, 2, 0, false },
        { COLOR_3DSHADOW, COLOR_3DFACE, 1, 2, 0, true },
        { COLOR_3DFACE, COLOR_3DHILIGHT, 3, 5, 1, false },
        { COLOR_3DSHADOW, COLOR_3DFACE, 2, 5, 1, true },
        { COLOR_3DFACE, COLOR_3DHILIGHT, 4, 5, 2, false },
        { COLOR_3DSHADOW, COLOR_3DFACE, 1, 5, 2, true },
    };
    // At 8 bits per pixel or less a mixed colour is seldom available as a solid, so a pixel
    // pattern of the two source colours imitates it.
    const bool bPalette = GetScreenColorDepth() < 9;
    for (int i = 0; i < 6; ++i) {
        const Pair& p = s_pairs[i];
        for (int nSource = 0; nSource < 2; ++nSource) {
            auto colour = [this, nSource](int nIndex) {
                return nSource == 0 ? LookupColor(nIndex, nullptr, 0) : ::GetSysColor(nIndex);
            };
            // The reference makes both branches store straight into the slot GetMixedBrush reads:
            // pair 3 with nSource 1 goes to slot 7.
            HBRUSH& hBrush = m_arrMixedBrushes[i * 2 + nSource];
            if (bPalette) {
                if (i == 5)
                    hBrush = CreateHalftoneBrush(colour(COLOR_3DSHADOW), colour(COLOR_3DDKSHADOW), 0);
                else
                    hBrush = CreateHalftoneBrush(colour(p.a), colour(p.b), p.kind);
            } else {
                hBrush = ::CreateSolidBrush(MixColors(colour(p.a), colour(p.b), p.num, p.den));
            }
        }
    }
}

void CExtPaintManager::GetTabItemMetrics(CObject* pTabWnd, int& nMetric1, int& nMetric2,
                                         int& nMetric3)
{
    // The first two values are plain outputs. nMetric3 is changed conditionally, so the caller
    // must give it a value before the call.
    nMetric1 = 4;
    nMetric2 = 2;
    // A grouped strip keeps the outer margin its caller put there.
    const CExtPmTabWndQuery* pTab = dynamic_cast<CExtPmTabWndQuery*>(pTabWnd);
    if (pTab == nullptr || (pTab->PmTabGetStyle() & 0x80) == 0)
        nMetric3 = 2;
}

void CExtPaintManager::PaintCustomizeSelectionFrame(CDC& dc, const RECT& rc)
{
    PaintThickFrame(dc, rc);
}

// Two one-pixel frames, the second one pixel further in, make a border two pixels thick in the
// button text colour. A rectangle too small for the inner frame gets the outer one, because
// Frame3DColor ignores empty rectangles.
void CExtPaintManager::PaintThickFrame(CDC& dc, const RECT& rc)
{
    if (!IsPaintable(dc, rc))
        return;
    const COLORREF clr = LookupColor(COLOR_BTNTEXT, nullptr, 0);
    RECT r = rc;
    for (int i = 0; i < 2; ++i) {
        Frame3DColor(dc, r, clr, clr);
        ::InflateRect(&r, -1, -1);
    }
}

// Adds two pixels to the height of the font. Before the fonts exist the measured height is 0, so
// the result is 2.
int CExtPaintManager::GetMenuItemTextHeight(bool bBold)
{
    return MeasureFontHeight(bBold ? m_hFontMenuBold : m_hFontMenu, 0) + 2;
}

// The darker shadow colour at the top and left and the window colour at the bottom and right make
// the pane look sunken. The inside is not filled, so the bar's background has to be painted first.
void CExtPaintManager::PaintStatusPane(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    Frame3DIdx(dc, rc, COLOR_3DSHADOW, COLOR_WINDOW, pHelperSrc, lParam);
}

void CExtPaintManager::PaintPopupCaption(CDC& dc, const RECT& rc, LPCTSTR strText,
                                         CObject* pHelperSrc, LPARAM lParam)
{
    PaintMenuCaption(dc, rc, strText, pHelperSrc, lParam);
}

void CExtPaintManager::PaintTextInRect(CDC& dc, const RECT& rc, LPCTSTR strText)
{
    if (!IsPaintable(dc, rc) || strText == nullptr || *strText == '\0')
        return;
    HDC hDC = dc.GetSafeHdc();
    // Transparent mode keeps the background painted earlier visible between the letters; the
    // previous mode is restored because the DC belongs to the caller. The text goes to
    // ExtRichDrawText with length -1, so it must end in a null character.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    RECT r = rc;
    ExtRichDrawText(0, 0, hDC, strText, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_LEFT);
    ::SetBkMode(hDC, nOldMode);
}

// Keeps n pixels on three sides and treats the side facing the buddy control differently. With the
// buddy on the right, the left margin is 2 or 0, so n = 3 with bScrollBars set gives (2, 3, 3, 3).
// A buddy on the right wins if both flags are set; with neither, left and right are 0.
void ExtSpinBuddyMargins(RECT& rcMargins, bool bBuddyLeft, bool bBuddyRight, bool bScrollBars,
                         int n)
{
    const int nOther = bScrollBars ? 2 : 0;
    if (bBuddyRight)
        ::SetRect(&rcMargins, nOther, n, n, n);
    else if (bBuddyLeft)
        ::SetRect(&rcMargins, n, n, nOther, n);
    else
        ::SetRect(&rcMargins, 0, n, 0, n);
}

// Uses the shared rule with 3 pixels. bHorizontal goes in as the rule's bScrollBars flag, so it
// decides between 2 and 0 on the buddy's side.
void CExtPaintManager::GetSpinButtonMargins(RECT& rcMargins, bool bBuddyLeft, bool bBuddyRight,
                                            bool bHorizontal)
{
    ExtSpinBuddyMargins(rcMargins, bBuddyLeft, bBuddyRight, bHorizontal, 3);
}

void CExtPaintManager::PaintSpinFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    FillRectIdx(dc, rc, CLR_3DFACE_OUT, pHelperSrc, lParam);
    const COLORREF clr = LookupColor(CLR_3DSHADOW_OUT, pHelperSrc, lParam);
    Frame3DColor(dc, rc, clr, clr);
}

// The margin depends on the member m_nDockingMarkerStyle, not on GetDockMarkerStyle, which returns
// 0 here. As the constructor sets the member to 3, the margins are 5 until that changes.
void CExtPaintManager::GetDockMarkerMargins(RECT& rcMargins)
{
    const int n = (m_nDockingMarkerStyle == 2 || m_nDockingMarkerStyle == 3) ? 5 : 0;
    ::SetRect(&rcMargins, n, n, n, n);
}

// Size class 2 and negative classes get the large icon, the others the small one. Width and height
// are scaled on their own axes: at 120 dpi on both, 32 becomes 40 and 16 becomes 20.
void CExtPaintManager::GetRibbonIconSize(SIZE& size, CObject* pNode, int nSizeClass, LPARAM lParam)
{
    const int n = (nSizeClass == 2 || nSizeClass < 0) ? 32 : 16;
    size.cx = ScaleForDpi(n, 0);
    size.cy = ScaleForDpi(n, 1);
}

// Takes the height of the first text font plus 10 design pixels. The 17 replaces the font height
// while no font exists; it is used as it is, without scaling.
int CExtPaintManager::GetRibbonTabHeight(LPARAM lParam1, LPARAM lParam2)
{
    return MeasureFontHeight(m_arrTextFonts[0], 17) + ScaleForDpi(10, 1);
}

void CExtPaintManager::PaintScreenTipBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                                LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    FillRectIdx(dc, rc, COLOR_INFOBK, pHelperSrc, lParam);
    Frame3DIdx(dc, rc, COLOR_3DFACE, COLOR_3DSHADOW, pHelperSrc, lParam);
}

// Turns a theme name id into a variant number and fills three transform chains for it. Mind the
// parameter order: chain3 comes first. An id that is not listed, such as the 29750 this class
// reports itself, gives 0 and empty chains. A listed id without a case below also leaves the
// chains empty, but its number is still returned.
int CExtPaintManager::BuildColorTransformRecords(UINT nThemeNameResId,
                                                 EXT_COLOR_TRANSFORM_CHAIN& chain3,
                                                 EXT_COLOR_TRANSFORM_CHAIN& chain1,
                                                 EXT_COLOR_TRANSFORM_CHAIN& chain2)
{
    ClearChain(chain1);
    ClearChain(chain2);
    ClearChain(chain3);
    // Both metrics go back to 8 before the variant is chosen. Without this, a switch away from the
    // variant that uses 6 would keep the smaller value.
    m_nScaledMetricH = ScaleForDpi(8, 0);
    m_nScaledMetricV = ScaleForDpi(8, 1);
    // The variant is the position in this table plus one, and the ids are not in ascending order:
    // 29799 stands before 29797. Thus 29774 gives 6 and 29798 gives 26. Inserting or sorting
    // entries would renumber the cases below.
    static const UINT s_ids[] = { 29765, 29766, 29767, 29772, 29773, 29774, 29775, 29776,
                                  29777, 29778, 29779, 29780, 29781, 29782, 29783, 29784,
                                  29785, 29786, 29792, 29793, 29794, 29795, 29796, 29799,
                                  29797, 29798, 29787, 29788, 29789, 29790, 29791, 29800 };
    int nVariant = 0;
    for (int i = 0; i < 32; ++i)
        if (s_ids[i] == nThemeNameResId)
            nVariant = i + 1;
    switch (nVariant) {
    case 4:
        SetStep(chain3, 3, 0, 0, 0, 0.0, 5.0, 0, 0, -20);
        break;
    case 6:
        SetStep(chain1, 1, 0, 0, 0, 0.0, 0.0, -151, -132, 10);
        SetStep(chain2, 1, 0, 0, 0, 0.0, 0.0, -151, -132, 0);
        SetStep(chain3, 2, 0, 0, 0, 0.0, 0.0, -151, -132, 40);
        m_nScaledMetricH = ScaleForDpi(6, 0);
        m_nScaledMetricV = ScaleForDpi(6, 1);
        break;
    case 7: case 10: case 13: case 16: {
        // These four variants share their first two chains. The third differs in its last three
        // values, taken from row 0 to 3 for the variants 7, 10, 13 and 16.
        static const int s_tail[4][3] = { { -15, -21, -72 }, { -60, -44, -85 },
                                          { -133, 123, -94 }, { -151, 78, -91 } };
        const int* t = s_tail[nVariant == 7 ? 0 : nVariant == 10 ? 1 : nVariant == 13 ? 2 : 3];
        SetStep(chain1, 2, 151, 0, 0, 20.0, 0.0, -2, -2, 5);
        SetStep(chain2, 2, 151, 0, 0, 20.0, 0.0, -2, -2, 5);
        SetStep(chain3, 1, 151, 0, 0, 20.0, 0.0, t[0], t[1], t[2]);
        break;
    }
    case 26:
        SetStep(chain1, 3, 0, 0, 190, 0.0, 65.0, 0, 0, -15);
        SetStep(chain2, 3, 0, 0, 190, 0.0, 65.0, 0, 0, -10);
        SetStep(chain3, 3, 0, 0, 190, 0.0, 65.0, 0, 0, 40);
        break;
    default:
        break;
    }
    return nVariant;
}

// Loads the image at the first request and keeps it in a member, so the reference is valid as long
// as the manager lives. If loading fails an empty bitmap is returned, and the next call tries
// again because the test is for emptiness.
const CExtBitmap& CExtPaintManager::GetFilterImage(bool bFilter)
{
    CExtBitmap& bmp = bFilter ? m_bmpFilter : m_bmpFilterClear;
    if (bmp.IsEmpty()
        && bmp.LoadFromResource(MAKEINTRESOURCEA(bFilter ? 30590 : 30591))) {
        // The magenta background is replaced after the conversion to 32 bits. If the conversion
        // fails the bitmap is emptied, so an image that still shows magenta is not handed out.
        if (bmp.ConvertTo32Bpp())
            bmp.ReplaceColorRange(RGB(255, 0, 255), 0, 0);
        else
            bmp.Empty();
    }
    return bmp;
}

// ---- operations with fixed or simple base answers ------------------------------------------

UINT CExtPaintManager::GetThemeNameResId()
{
    return 29750;
}

int CExtPaintManager::GetStyleCode()
{
    return 6;
}

void CExtPaintManager::PaintControlFace(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc)) return;
    FillRectIdx(dc, rc, COLOR_3DFACE, pHelperSrc, lParam);
}

bool CExtPaintManager::IsThemedColorSchemeActive()
{
    return false;
}

void CExtPaintManager::ReservedNotifyA(CArchive& ar)
{
}

void CExtPaintManager::PaintSessionHook(CObject* pObject, LPARAM lParam)
{
}

bool CExtPaintManager::NcFrame_IsSupported(const CWnd* pWnd, LPARAM lParam)
{
    // The NcFrame methods pass their work to free functions and hand over *this, so the frame code
    // has this manager at hand for colours, fonts and metrics. Layout, painting and hit areas have
    // to agree, so a change to one of these functions usually needs a look at the others.
    return ExtBaseNcFrame_IsSupported(*this, pWnd, lParam);
}

HRGN CExtPaintManager::NcFrame_GetWindowRegion(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam)
{
    return ExtBaseNcFrame_GetWindowRegion(*this, rcWnd, pWnd, lParam);
}

void CExtPaintManager::NcFrame_Paint(CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags, const RECT& rcWnd, const RECT& rcClient, const RECT& rcIcon, const RECT& rcText, const RECT& rcHelp, const RECT& rcMinimize, const RECT& rcMaximize, const RECT& rcClose, bool bActive, bool bEnabled, bool bRestore, int nStateHelp, int nStateMinimize, int nStateMaximize, int nStateClose, const CWnd* pWnd, LPARAM lParam)
{
    ExtBaseNcFrame_Paint(*this, dc, pIcon, strCaption, nDrawTextFlags, rcWnd, rcClient, rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose, bActive, bEnabled, bRestore, nStateHelp, nStateMinimize, nStateMaximize, nStateClose, pWnd, lParam);
}

RECT& CExtPaintManager::NcFrame_CalcButtonRect(RECT& rc, UINT nHitTest, bool bScreen, bool bResizableH, bool bResizableV, CExtCmdIcon* pIcon, const CWnd* pWnd, const MINMAXINFO* pMinMax, LPARAM lParam)
{
    return ExtBaseNcFrame_CalcButtonRect(*this, rc, nHitTest, bScreen, bResizableH, bResizableV, pIcon, pWnd, pMinMax, lParam);
}

void CExtPaintManager::NcFrame_CalcLayout(CExtCmdIcon* pIcon, LPCTSTR, UINT, RECT& rcIcon, RECT& rcText, RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximize, RECT& rcClose, const CWnd* pWnd, const MINMAXINFO* pMinMax, LPARAM lParam)
{
    ExtBaseNcFrame_CalcLayout(*this, pIcon, rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose, pWnd, pMinMax, lParam);
}

void CExtPaintManager::GetMiniFrameMetrics(int& nBorderH, int& nBorderV, int& nCaption, const CWnd* pWnd)
{
    // Borders are a fixed 3 pixels and are not scaled, while the caption height follows the
    // system. GetMiniFrameCaptionRect builds its rectangle from these values, so changing them
    // moves the caption with them.
    nBorderH = 3;
    nBorderV = 3;
    nCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
}

bool CExtPaintManager::MiniFrameNcCalcSize(LPVOID pCalcData, CWnd* pMiniFrame, CObject* pBar, LPARAM lParam)
{
    (void)pCalcData; (void)pMiniFrame; (void)pBar; (void)lParam;
    return false;
}

bool CExtPaintManager::IsAutoHideTabTextShown(CWnd* pWnd)
{
    (void)pWnd;
    return false;
}

// The insertion mark between two menu items: the tool bars' mark laid across the menu, its
// line through the middle of the band and its serifs at the band's ends. A vertical band
// gets the mark turned.
void CExtPaintManager::PaintMenuDropMarker(CDC& dc, const RECT& rcLine, bool bHorizontal, LPARAM lParam)
{
    (void)lParam;
    if (dc.GetSafeHdc() == nullptr || ::IsRectEmpty(&rcLine))
        return;
    // The tool bars' mark reaches one pixel past the ends of the edge it marks.
    if (bHorizontal) {
        // The edge rectangle has no height on purpose, since it describes a line. A band of (10,
        // 20, 110, 24) gives y = 22 and the edge (11, 22, 109, 22); the mark's extra pixel at each
        // end brings it back to the band's width.
        const int y = (rcLine.top + rcLine.bottom) / 2;
        PaintInsertionMark(dc, RECT{rcLine.left + 1, y, rcLine.right - 1, y}, true, false);
    } else {
        const int x = (rcLine.left + rcLine.right) / 2;
        PaintInsertionMark(dc, RECT{x, rcLine.top + 1, x, rcLine.bottom - 1}, true, true);
    }
}

// The item the user works on in customize mode: the tool bars' selection frame.
void CExtPaintManager::PaintMenuCustomizeFrame(CDC& dc, const RECT& rc)
{
    PaintThickFrame(dc, rc);
}

SIZE CExtPaintManager::GetItemGripMetrics()
{
    return SIZE{6, 6};
}

void CExtPaintManager::NcFrame_ReservedB(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5)
{
}

bool CExtPaintManager::GetMiniFrameButtonRect(RECT& rcButton, const RECT& rcCaption, const CWnd* pWnd, LPARAM lParam1, LPARAM lParam2)
{
    return false;
}

void CExtPaintManager::GetMiniFrameButtonMargins(RECT& rcMargins, LPARAM lParam1, LPARAM lParam2)
{
    ::SetRectEmpty(&rcMargins);
}

int CExtPaintManager::ReservedMetricA(LPARAM lParam1, LPARAM lParam2)
{
    return -1;
}

int CExtPaintManager::ReservedMetricB(LPARAM lParam1, LPARAM lParam2)
{
    return -1;
}

int CExtPaintManager::ReservedMetricC(LPARAM lParam1, LPARAM lParam2)
{
    return -1;
}

int CExtPaintManager::ReservedMetricD(LPARAM lParam1, LPARAM lParam2)
{
    return -1;
}

int CExtPaintManager::ReservedMetricE(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3)
{
    return 0;
}

void CExtPaintManager::ReservedSizeA(SIZE& size, LPARAM lParam1, LPARAM lParam2)
{
    size.cx = 0;
    size.cy = 0;
}

void CExtPaintManager::ReservedNotifyB(LPARAM lParam1, LPARAM lParam2)
{
}

int CExtPaintManager::ReservedMetricF(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3)
{
    return 0;
}

bool CExtPaintManager::ReservedPaintA(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5)
{
    return false;
}

bool CExtPaintManager::GetThemedPartExtent(SIZE& sizeOut, const SIZE& sizeIn, CObject* pHelperSrc, LPARAM lParam, bool bFlag)
{
    return false;
}

bool CExtPaintManager::IsThemedPartSupported(CObject* pHelperSrc, LPARAM lParam)
{
    return false;
}

bool CExtPaintManager::PaintStatusBarFace(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam)
{
    return false;
}

bool CExtPaintManager::PaintStatusBarPane(CDC& dc, int nPaneIndex, const RECT& rc, CObject* pBar, LPARAM lParam)
{
    return false;
}

bool CExtPaintManager::PaintCustomPartA(CDC& dc, const RECT& rc, LPARAM lValue1, LPARAM lValue2, DWORD dwFlags, CObject* pHelperSrc)
{
    return false;
}

bool CExtPaintManager::IsStatusPaneThemed(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5, LPARAM lParam6)
{
    return false;
}

bool CExtPaintManager::PaintStatusPaneContent(CDC& dc, const RECT& rcPane, UINT nPaneStyle,
                                              HICON hIcon, LPCTSTR strText, UINT nFormat,
                                              COLORREF clrText, CObject* pBar, LPARAM lParam)
{
    return false;
}

bool CExtPaintManager::PaintStatusPaneSeparator(CDC& dc, int nPane, const RECT& rcPane,
                                                int nNextPaneLeft, CObject* pBar, LPARAM lParam)
{
    return false;
}

bool CExtPaintManager::ReservedPaintB(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3)
{
    return false;
}

LPARAM CExtPaintManager::ReservedPaintC(LPCVOID pTemplate, CObject* pPage, bool bFlag, LPARAM lParam)
{
    return 0;
}

COLORREF CExtPaintManager::GetMenuFaceColor(CObject* pHelperSrc, LPARAM lParam)
{
    return LookupColor(CLR_3DFACE_OUT, pHelperSrc, lParam);
}

COLORREF CExtPaintManager::GetIconTintColor()
{
    return COLORREF(-1);
}

int CExtPaintManager::GetBarBorderGap(CObject* pBar)
{
    // Menu bars sit flush with their surroundings, other bars keep 6 pixels. A null bar counts as
    // another bar and gets 6 as well.
    return IsObjectOfClassName(pBar, "CExtMenuControlBar") ? 0 : 6;
}

bool CExtPaintManager::IsBarGradientBackground(CObject* pBar)
{
    return false;
}

void CExtPaintManager::GetFocusRectOffset(SIZE& size)
{
    size.cx = 1;
    size.cy = 1;
}

// The glyph painter and the expand/collapse images are shared by every theme.
bool CExtPaintManager::LoadExpandButtonIcon(CExtCmdIcon& icon, bool bExpanded, bool bLarge)
{
    return ExtLoadExpandButtonIcon(icon, bExpanded, bLarge);
}

int CExtPaintManager::GetMenuCheckSize()
{
    return ::GetSystemMetrics(SM_CYMENUCHECK);
}

void CExtPaintManager::PaintTabItem(CDC& dc, const RECT& rc, DWORD dwStates, LPCTSTR strText, CExtCmdIcon* pIcon, HFONT hFont, CObject* pHelperSrc, LPARAM lParam)
{
}

bool CExtPaintManager::IsTabThemed(CObject* pTabWnd, LPARAM lParam)
{
    return false;
}

void CExtPaintManager::PaintTabNcAreaFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc)) return;
    Frame3DIdx(dc, rc, COLOR_3DSHADOW, COLOR_3DHILIGHT, pHelperSrc, lParam);
}

bool CExtPaintManager::PaintTabBackground(CDC& dc, LPARAM lValue1, LPARAM lValue2, CObject* pWnd, LPARAM lParam)
{
    return false;
}

void CExtPaintManager::AdjustTabItemSize(CObject* pTabWnd, bool bHorizontal, SIZE& size)
{
}

void CExtPaintManager::AdjustTabItemExtent(CObject* pTabWnd, LPARAM lValue, SIZE& size)
{
}

bool CExtPaintManager::GetTabTextOffset(int& nOffset, CObject* pObject1, CObject* pObject2)
{
    return false;
}

void CExtPaintManager::AdjustTabTextRect(RECT& rcText, LPARAM lValue)
{
}

void CExtPaintManager::PaintBarButtonFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc)) return;
    Frame3DIdx(dc, rc, CLR_ID_1033, COLOR_3DHILIGHT, pHelperSrc, lParam);
}

void CExtPaintManager::PaintPushButtonDropDown(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    PaintPushButton(dc, data);
}

void CExtPaintManager::GetInsertionMarkSize(SIZE& size)
{
    size.cx = 6;
    size.cy = 6;
}

int CExtPaintManager::GetDragThreshold()
{
    return 8;
}

void CExtPaintManager::ReservedPaintD(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5, LPARAM lParam6)
{
}

// The 15 design pixels follow the horizontal DPI axis. CExtRibbonCustomSettings asks here too, so
// a change affects ribbon buttons as well.
int CExtPaintManager::GetDropDownButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    return ScaleForDpi(15, 0);
}

int CExtPaintManager::GetSpinButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    return ScaleForDpi(15, 0);
}

void CExtPaintManager::GetMenuItemMargins(RECT& rcMargins, LPARAM lParam1, LPARAM lParam2)
{
    ::SetRect(&rcMargins, 0, 3, 3, 3);
}

int CExtPaintManager::GetMenuIconGap()
{
    return 3;
}

int CExtPaintManager::GetMenuTextGap()
{
    return 4;
}

int CExtPaintManager::GetMenuGutterOffset()
{
    return -1;
}

HFONT CExtPaintManager::GetMenuCaptionFont(CObject* pMenu, LPARAM lParam)
{
    return m_hFontMenu;
}

void CExtPaintManager::ClipMenuCorners(CObject* pMenu, CDC& dc, bool bFlag, LPARAM lValue)
{
}

bool CExtPaintManager::IsObjectThemed(CObject* pObject)
{
    return false;
}

bool CExtPaintManager::IsFlatLookOption()
{
    return false;
}

bool CExtPaintManager::IsMenuCombinedWithOpener(CObject* pOpener)
{
    (void)pOpener;
    return false;
}

int CExtPaintManager::GetShadowSize()
{
    return 4;
}

int CExtPaintManager::GetTipShadowSize()
{
    return 3;
}

int CExtPaintManager::GetDockMarkerStyle()
{
    return 0;
}

int CExtPaintManager::GetDockMarkerStyleAlt()
{
    return 0;
}

bool CExtPaintManager::IsInheritedBackgroundOn()
{
    // Bit 0 of m_nBackgroundSwitches is the source for the two methods below: CanInheritBackground
    // returns it as a number, and ShouldInheritBackground turns that number into a yes or no.
    return (m_nBackgroundSwitches & 0x01) != 0;
}

int CExtPaintManager::CanInheritBackground(CObject* pHelperSrc, LPARAM lParam)
{
    return IsInheritedBackgroundOn() ? 1 : 0;
}

bool CExtPaintManager::ShouldInheritBackground(CObject* pHelperSrc, LPARAM lParam)
{
    return CanInheritBackground(pHelperSrc, lParam) != 0;
}

// This and the three handlers after it do the same full rebuild and do not look at their
// arguments, because a change of settings, display or theme can affect colours, fonts and colour
// depth together.
void CExtPaintManager::OnSysColorChange()
{
    RefreshSystemState();
}

void CExtPaintManager::OnSettingChange(UINT nFlags, LPCTSTR strSection, LPARAM lParam)
{
    RefreshSystemState();
}

void CExtPaintManager::OnDisplayChange(INT nBitsPerPixel, CPoint ptSize, LPARAM lParam)
{
    RefreshSystemState();
}

void CExtPaintManager::OnThemeChanged(WPARAM wParam, LPARAM lParam, LPARAM lValue)
{
    RefreshSystemState();
}

bool CExtPaintManager::ReservedBoolA(CArchive& ar, bool bEnableThrowExceptions)
{
    return true;
}

void CExtPaintManager::GetShadowOffset(SIZE& size, LPARAM lParam)
{
    size.cx = 0;
    size.cy = 0;
}

COLORREF CExtPaintManager::GetIconDisabledTintColor()
{
    return COLORREF(-1);
}

double CExtPaintManager::GetIconDisabledLightness()
{
    return 0.0;
}

// Prepares icon.m_bmpDisabled as a 32-bit copy of the normal image for GenerateDisabledIcon to
// work on. It declines when there is no normal image, and when the icon's flag marks its disabled
// bitmap as persistent, so an image supplied for that state is not overwritten.
bool CExtPaintManager::PrepareDisabledBitmap(CExtCmdIcon& icon)
{
    if (icon.m_bmpNormal.IsEmpty()
        || (icon.m_dwFlags & CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_DISABLED) != 0)
        return false;
    CExtBitmap& bmp = icon.m_bmpDisabled;
    // The old disabled image goes first and a half-made one is emptied again, so after a failure
    // the icon has no disabled bitmap rather than a full-colour or outdated one.
    bmp.Empty();
    if (!bmp.AssignFromBitmap(icon.m_bmpNormal) || !bmp.ConvertTo32Bpp()) {
        bmp.Empty();
        return false;
    }
    return true;
}

bool CExtPaintManager::GenerateDisabledIcon(CExtCmdIcon& icon)
{
    if (!PrepareDisabledBitmap(icon))
        return false;
    CExtBitmap& bmp = icon.m_bmpDisabled;
    // A grey copy, faded to a quarter.
    bmp.ConvertToGrayscale(COLORREF(-1));
    // Fading works on the alpha channel, which is why PrepareDisabledBitmap insists on 32 bits per
    // pixel before this point.
    bmp.AdjustAlpha(-0.75);
    return true;
}

void CExtPaintManager::GetBarCornerRounding(SIZE& size)
{
    size.cx = 0;
    size.cy = 0;
}

void CExtPaintManager::GetMenuMinIconSize(SIZE& size, LPARAM lParam1, LPARAM lParam2)
{
    size.cx = 16;
    size.cy = 16;
}

// This and the next two heights are design values scaled on the vertical axis. At 120 dpi they
// come to 8, 30 and 24, because MulDiv rounds 7.5 and 23.75 up.
int CExtPaintManager::GetDefaultGapV()
{
    return ScaleForDpi(6, 1);
}

int CExtPaintManager::GetDefaultRowHeightV()
{
    return ScaleForDpi(24, 1);
}

int CExtPaintManager::GetDefaultItemHeightV()
{
    return ScaleForDpi(19, 1);
}

void CExtPaintManager::PaintPopupBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc)
{
    if (!IsPaintable(dc, rc)) return;
    FillRectIdx(dc, rc, COLOR_WINDOW, pHelperSrc, 0);
}

void CExtPaintManager::PaintPopupCaptionItem(CDC& dc, const RECT& rc, DWORD dwStates, CObject* pHelperSrc, LPARAM lParam)
{
}

void CExtPaintManager::PaintPopupText(CDC& dc, const RECT& rc, LPCTSTR strText, CObject* pHelperSrc, LPARAM lParam)
{
}

void CExtPaintManager::PaintTextInRectAlt(CDC& dc, const RECT& rc, LPCTSTR strText)
{
}

void CExtPaintManager::PaintPopupTitle(CDC& dc, const RECT& rc, LPCTSTR strText)
{
}

void CExtPaintManager::PaintPopupSizeGrip(CDC& dc, const RECT& rc, LPARAM lParam1, LPARAM lParam2)
{
}

void CExtPaintManager::PaintShadowRect(CDC& dc, const RECT& rc, LPARAM, LPARAM)
{
    if (!IsPaintable(dc, rc)) return;
    // Reads the shadow colour straight from the system and not through LookupColor, so changes to
    // the manager's colour table do not reach it.
    FillRectColor(dc, rc, ::GetSysColor(COLOR_BTNSHADOW));
}

void CExtPaintManager::PaintPopupFrame(CDC& dc, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue)
{
}

void CExtPaintManager::PaintSpinArrowButton(CDC& dc, const RECT& rc, DWORD dwStates, CObject* pHelperSrc)
{
}

bool CExtPaintManager::PaintSpinBackground(CDC& dc, LPARAM lParam1, LPARAM lParam2)
{
    return false;
}

int CExtPaintManager::GetSpinButtonWidthV(CObject* pHelperSrc, LPARAM lParam)
{
    return 15;
}

int CExtPaintManager::GetSpinButtonHeightV(CObject* pHelperSrc, LPARAM lParam)
{
    return 15;
}

void CExtPaintManager::GetSliderThumbMargins(RECT& rcMargins, LPARAM lParam1, LPARAM lParam2)
{
    ::SetRect(&rcMargins, 1, 1, 1, 1);
}

void CExtPaintManager::GetSliderChannelMargins(RECT& rcMargins, LPARAM lParam1, LPARAM lParam2)
{
    ::SetRect(&rcMargins, 1, 1, 1, 1);
}

// Uses the general spin button painter for one half. PaintComboSpinButton does the same with bUp
// false, so combo boxes show the downward button.
void CExtPaintManager::PaintSpinButtonHalf(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates, CObject* pHelperSrc)
{
    PaintSpinButton(dc, rc, bUp, dwStates, pHelperSrc, 0);
}

void CExtPaintManager::PaintComboSpinButton(CDC& dc, const RECT& rc, DWORD dwStates, CObject* pHelperSrc)
{
    PaintSpinButton(dc, rc, false, dwStates, pHelperSrc, 0);
}

// A new, empty marker of the class the style (or, for the classic and automatic styles,
// this paint manager's marker look) asks for; the caller owns it.
CObject* CExtPaintManager::CreateDockMarker(int nMarkerType)
{
    return DockMarkerBase::CreateForStyle(this, nMarkerType);
}

// pWindowList is a CObArray of the marker windows: the old ones are destroyed and the
// array holds the new windows afterwards, in the order they were made.
bool CExtPaintManager::CreateDockMarkerWindows(CWnd* pParent, int nKind, const RECT& rcArea, CObject* pWindowList, int nStyle, CObject* pBar)
{
    // pWindowList may be null or another type; the windows are then still made, but the caller
    // gets no list of them.
    CObArray* pArray = dynamic_cast<CObArray*>(pWindowList);
    std::vector<CWnd*> arrWindows;
    if (pArray != nullptr)
    {
        for (INT_PTR i = 0; i < pArray->GetSize(); ++i)
            if (CWnd* pWnd = dynamic_cast<CWnd*>(pArray->GetAt(i)))
                arrWindows.push_back(pWnd);
        // The array is emptied before the call because the windows it lists are destroyed there.
        // The pointers survive just in arrWindows, which the call receives by reference and leaves
        // holding the new ones.
        pArray->RemoveAll();
    }
    const bool bResult =
        ExtCreateDockMarkerWindows(this, pParent, nKind, rcArea, arrWindows, nStyle, pBar);
    if (pArray != nullptr)
        for (CWnd* pWnd : arrWindows)
            pArray->Add(pWnd);
    return bResult;
}

// Requires an existing window that has a parent frame, so a bar that is not yet created or not
// placed in a frame is refused.
bool CExtPaintManager::CanPaintDockBarBackground(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && pWnd->GetParentFrame() != nullptr;
}

void CExtPaintManager::GetCaptionTextMargins(RECT* pMargins, CObject* pBar, LPARAM lParam)
{
    (void)pBar;
    (void)lParam;
    if (pMargins != nullptr)
        ::SetRectEmpty(pMargins);
}

bool CExtPaintManager::LayoutCaptionButton(RECT& rcButton, const RECT& rcCaption, CObject* pButton,
                                           CObject* pPrevButton, LPARAM lParam)
{
    (void)rcButton;
    (void)rcCaption;
    (void)pButton;
    (void)pPrevButton;
    (void)lParam;
    return false;
}

void CExtPaintManager::PaintResizerStrip(CDC& dc, const RECT& rc, bool bHorz, CObject* pBar, LPARAM lParam)
{
    (void)dc;
    (void)rc;
    (void)bHorz;
    (void)pBar;
    (void)lParam;
}

// Shrinks the client area by 2 pixels at the two ends of the bar and 1 pixel along its sides. A
// horizontal bar of 100 x 30 keeps 96 x 28; docked vertically, the 2 pixels move to the top and
// bottom.
void CExtPaintManager::FixedBarNcCalcSize(CObject* pBar, RECT& rcClient, bool bDockedVertically)
{
    (void)pBar;
    if (bDockedVertically)
        ::InflateRect(&rcClient, -1, -2);
    else
        ::InflateRect(&rcClient, -2, -1);
}

// -1 is not a usable width, so callers have to test for it before they calculate with the result.
// The same goes for the separator height and the two gripper sizes below.
int CExtPaintManager::GetBarSeparatorWidth(CObject* pBar, LPARAM lParam)
{
    (void)pBar;
    (void)lParam;
    return -1;
}

int CExtPaintManager::GetBarSeparatorHeight(CObject* pBar, LPARAM lParam)
{
    (void)pBar;
    (void)lParam;
    return -1;
}

int CExtPaintManager::GetBarGripperWidth(CObject* pBar, LPARAM lParam)
{
    (void)pBar;
    (void)lParam;
    return -1;
}

int CExtPaintManager::GetBarGripperHeight(CObject* pBar, LPARAM lParam)
{
    (void)pBar;
    (void)lParam;
    return -1;
}

void CExtPaintManager::PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // An inherited background is tried first, and a true result means the area is finished.
    // Filling regardless would cover what has just been painted.
    if (PaintInheritedBackground(true, dc, pDockBar, lParam))
        return;
    FillRectIdx(dc, rc, CLR_3DFACE_OUT, pDockBar, lParam);
}

void CExtPaintManager::PaintDockMarker(CDC& dc, const RECT& rc, int nPosition, bool bHover, CWnd* pMarkerWnd,
                                       LPARAM lParam)
{
    (void)lParam;
    // The marker window is needed to tell outer markers from inner ones, so without it nothing is
    // drawn. The property's mere presence counts; its value is not looked at beyond being
    // non-null.
    if (pMarkerWnd == nullptr)
        return;
    // A marker of the frame's edges says so with its window property.
    const bool bOuter = ::GetPropA(pMarkerWnd->GetSafeHwnd(), "ZidiZAZ-DockMarkerOuter") != nullptr;
    ExtPaintDockMarkerHover(this, dc, rc, nPosition, bHover, bOuter, -1);
}

BYTE CExtPaintManager::GetDockMarkerAlpha(bool bHover, LPARAM lParam1, LPARAM lParam2)
{
    return 255;
}

// Whether the marker images get the colour adjustment of the plain look: a question of
// the dock-marker look member (1), not of the docking style the theme reports.
bool CExtPaintManager::IsDockMarkerStyle2008(LPARAM lValue)
{
    return m_nDockingMarkerStyle == 1;
}

void CExtPaintManager::AdjustDockMarkerBitmaps(int nKind, CExtBitmap& bmpNormal, COLORREF clrNormalKey,
                                               CExtBitmap& bmpHover, COLORREF clrHoverKey)
{
    ExtAdjustDockMarkerBitmaps(this, nKind, bmpNormal, clrNormalKey, bmpHover, clrHoverKey, GetScreenColorDepth());
}

// dwFlags bit 0: paint only inside pAreas[0] and pAreas[1]; bit 1: the open edge is the
// top one. pColors, when given, holds the fill and the border colour (-1: the defaults).
void CExtPaintManager::PaintDockHighlightPixels(COLORREF* pPixels, const SIZE& size, DWORD dwFlags, const RECT* pAreas, const COLORREF* pColors, int nBorderWidth)
{
    // Bit 0 has an effect only together with a pointer, and pAreas must then hold two rectangles,
    // since both are passed on. pColors likewise needs two entries. The cast of the pixels is
    // sound because COLORREF and DWORD are the same 32-bit type.
    const bool bUseAreas = (dwFlags & 0x01) != 0 && pAreas != nullptr;
    ExtPaintDockHighlightPixels(this, reinterpret_cast<DWORD*>(pPixels), size.cx, size.cy,
                                bUseAreas, (dwFlags & 0x02) != 0,
                                bUseAreas ? &pAreas[0] : nullptr,
                                bUseAreas ? &pAreas[1] : nullptr,
                                pColors != nullptr ? pColors[0] : COLORREF(-1),
                                pColors != nullptr ? pColors[1] : COLORREF(-1), nBorderWidth,
                                GetScreenColorDepth());
}

bool CExtPaintManager::PaintDockHighlightWindow(HWND hWnd, int nWidth, int nHeight, bool bUseAreas, bool bReverse,
                                                const RECT* pArea1, const RECT* pArea2, COLORREF clrFill,
                                                COLORREF clrBorder, int nBorderWidth)
{
    return ExtPaintDockHighlightWindow(this, hWnd, nWidth, nHeight, bUseAreas, bReverse, pArea1, pArea2, clrFill,
                                       clrBorder, nBorderWidth);
}

void CExtPaintManager::PaintBarButtonBackground(CDC& dc, CObject* pBarButton, LPARAM lParam)
{
}

COLORREF CExtPaintManager::QueryControlTextColor(CDC& dc, bool bEnabled, bool bFocused, bool bHover, bool bPushed, CObject* pHelperSrc, LPARAM lParam)
{
    return COLORREF(-1);
}

// dwFlags is the DrawText format; the caption is drawn enabled unless the requesting
// object is a disabled window.
void CExtPaintManager::PaintGroupBoxCaption(CDC& dc, LPCTSTR strText, COLORREF clrText, HFONT hFont, const RECT& rc, DWORD dwFlags, CObject* pHelperSrc)
{
    const CWnd* pWnd = dynamic_cast<const CWnd*>(pHelperSrc);
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    const bool bEnabled = hWnd == nullptr || ::IsWindowEnabled(hWnd) != FALSE;
    ExtPaintGroupBoxCaption(this, dc, strText, clrText, hFont, UINT(dwFlags), bEnabled, rc,
                            pHelperSrc);
}

bool CExtPaintManager::GetScrollBarMetrics(int&, int&, int&, int&, int&, int&, CObject*, LPARAM)
{
    return false;
}

void CExtPaintManager::PaintScrollBar(CDC& dc, PAINTSCROLLBARDATA& data)
{
    // The data object knows its kind of scroll bar and paints itself, using this manager for the
    // look. A new kind therefore needs its own Paint and no change here.
    data.Paint(dc, this);
}

// Turns the call round: the object receives the request together with this manager and decides on
// the answer. Without an object the result is 0, which a caller cannot tell from an object that
// answers 0.
LRESULT CExtPaintManager::ForwardToObject(LPARAM lValue, CExtPaintManagerClient* pObject)
{
    return pObject != nullptr ? pObject->OnPaintManagerRequest(lValue, this) : 0;
}

SCROLLBARSKINDATA* CExtPaintManager::GetScrollBarSkinData(bool bHorizontal, CObject* pBarWnd, LPARAM lParam, bool bAlternateSet)
{
    return nullptr;
}

bool CExtPaintManager::PaintCustomPartB(CDC& dc, const RECT& rc, LPARAM lValue1, LPARAM lValue2, int nType, DWORD dwFlags, CObject* pHelperSrc)
{
    return false;
}

int CExtPaintManager::ReservedMetricG(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6, LPARAM l7, LPARAM l8, LPARAM l9, LPARAM l10)
{
    return -1;
}

bool CExtPaintManager::PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending)
{
    return false;
}

bool CExtPaintManager::PaintHeaderText(CDC& dc, const RECT& rc, LPCTSTR strText, LPARAM lParam1, LPARAM lParam2)
{
    return false;
}

int CExtPaintManager::ReservedMetricH(LPARAM lParam1, LPARAM lParam2)
{
    return -1;
}

bool CExtPaintManager::ReservedPaintE(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4)
{
    return false;
}

bool CExtPaintManager::ReservedBoolB()
{
    return false;
}

int CExtPaintManager::GetRibbonPageAltHeight(CObject* pRibbonPage, LPARAM lParam)
{
    return 0;
}

void CExtPaintManager::PaintRibbonBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
}

int CExtPaintManager::GetRibbonGroupTextGap(LPARAM lParam1, LPARAM lParam2)
{
    return -1;
}

int CExtPaintManager::GetRibbonButtonTextLines(LPARAM lParam1, LPARAM lParam2)
{
    return 1;
}

int CExtPaintManager::GetRibbonCollapsedLevel(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3)
{
    return 1;
}

void CExtPaintManager::GetRibbonNodeLayout(RECT& rcCodes, CObject* pNode, LPARAM lParam)
{
    (void)pNode;
    (void)lParam;
    rcCodes = RECT{ 1, 1, 1, 1 };
}

void CExtPaintManager::GetRibbonButtonMargins(SIZE& size, LPARAM lParam1, LPARAM lParam2)
{
    size.cx = ScaleForDpi(10, 0);
    size.cy = ScaleForDpi(6, 1);
}

int CExtPaintManager::GetRibbonButtonGap(CObject* pNode, int nSizeClass, LPARAM lParam1, LPARAM lParam2)
{
    // Size class 2 uses 1 pixel scaled on the vertical axis, the other classes 2 pixels scaled on
    // the horizontal one. Where the two axes have different DPI settings, the choice of axis
    // matters.
    return nSizeClass == 2 ? ScaleForDpi(1, 1) : ScaleForDpi(2, 0);
}

// ---- bar buttons on ribbons -------------------------------------------------------------

namespace {

// Tests by class name so that the button classes need not be included here. It stops at the first
// match, and an empty list gives false.
bool IsKindOfAnyClass(const CObject* pObject, std::initializer_list<LPCSTR> classNames)
{
    for (LPCSTR strName : classNames)
        if (ExtIsKindOfClassName(pObject, strName))
            return true;
    return false;
}

} // namespace

// Decides in three steps whose order counts: the excluded classes say no, the ribbon button
// classes say yes, and any other button follows the bar it stands on. Without the first step, an
// excluded button on a ribbon page would be accepted by the last one.
bool CExtPmBarButtonQuery::PaintsAsRibbonButton() const
{
    const CObject* pButton = dynamic_cast<const CObject*>(this);
    if (IsKindOfAnyClass(pButton, { "CExtBarMdiDocButton", "CExtBarMdiRightButton",
                               "CExtRibbonButtonDialogLauncher" }))
        return false;
    if (IsKindOfAnyClass(pButton, { "CExtRibbonButton", "CExtRibbonButtonGroup",
                               "CExtRibbonButtonToolGroup", "CExtRibbonButtonGallery",
                               "CExtRibbonButtonFile" }))
        return true;
    return ExtIsKindOfClassName(PmGetBar(), "CExtRibbonPage");
}

// Names the buttons that keep their ordinary drawing on a ribbon page: check boxes, radio buttons,
// labels and dialog launchers. IsRibbonPaintedButton uses it to turn down buttons it would
// otherwise accept for their bar.
bool CExtPmBarButtonQuery::KeepsOwnLookOnRibbon() const
{
    return IsKindOfAnyClass(dynamic_cast<const CObject*>(this),
                       { "CExtBarCheckBoxButton", "CExtBarRadioBoxButton", "CExtBarLabelButton",
                         "CExtRibbonButtonDialogLauncher" });
}

bool extpaint::IsRibbonPaintedButton(const CObject* pHelperSrc)
{
    // The object has to be a bar button by class and also offer the query interface; a null answer
    // from either test ends the matter with false.
    if (!ExtIsKindOfClassName(pHelperSrc, "CExtBarButton"))
        return false;
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc);
    if (pButton == nullptr)
        return false;
    if (pButton->PaintsAsRibbonButton())
        return true;
    // Gives buttons that the first test declined a second chance through their bar. A
    // CExtBarMdiDocButton on a ribbon page is declined by PaintsAsRibbonButton as written above,
    // yet passes here as long as it is not also one of the classes excluded in this expression.
    return ExtIsKindOfClassName(pButton->PmGetBar(), "CExtRibbonPage")
        && !pButton->KeepsOwnLookOnRibbon()
        && !ExtIsKindOfClassName(pHelperSrc, "CExtBarMdiRightButton");
}



bool CExtPaintManager::IsRibbonThemed(LPARAM lParam1, LPARAM lParam2)
{
    return true;
}

void CExtPaintManager::PaintRibbonGroupButton(CObject* pRecord, LPARAM lParam1, LPARAM lParam2, HBITMAP hBitmap)
{
}

bool CExtPaintManager::PaintRibbonGroupFrame(CObject* pRecord, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    return false;
}

void CExtPaintManager::GetRibbonGroupSpacing(RECT& rcSpacing, LPARAM lParam1, LPARAM lParam2)
{
}

bool CExtPaintManager::IsRibbonQuickAccessBelow()
{
    return true;
}

void CExtPaintManager::PaintRibbonPage(CDC& dc, CObject* pRecord)
{
}

void CExtPaintManager::GetRibbonTabMargins(RECT& rcMargins, LPARAM lParam1, LPARAM lParam2)
{
}

bool CExtPaintManager::IsRibbonTabThemed(CObject* pHelperSrc, LPARAM lParam)
{
    return false;
}

HFONT CExtPaintManager::GetRibbonCaptionFont(CObject* pHelperSrc, LPARAM lParam)
{
    return nullptr;
}

void CExtPaintManager::PaintRibbonTabBackground(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6)
{
}

HFONT CExtPaintManager::GetRibbonGroupTextFont(CObject* pHelperSrc, LPARAM lParam)
{
    return nullptr;
}

HFONT CExtPaintManager::GetRibbonButtonTextFont(CObject* pHelperSrc, LPARAM lParam)
{
    return nullptr;
}

void CExtPaintManager::PaintRibbonQuickAccessBar(CDC& dc, const RECT& rcBar, const RECT& rcButtons, LPARAM lParam1, LPARAM lParam2, CObject* pHelperSrc)
{
}

void CExtPaintManager::PaintRibbonFileMenuBackground(const RECT& rc, CObject* pRecord, LPARAM lParam)
{
}

bool CExtPaintManager::IsRibbonOptionOn()
{
    return (m_nRibbonSwitches & 0x01) != 0;
}

bool CExtPaintManager::IsRibbonBackstageSupported()
{
    return true;
}

bool CExtPaintManager::IsRibbonPageFlat(CObject* pHelperSrc, LPARAM lParam)
{
    return false;
}

bool CExtPaintManager::IsRibbonTabStripFilled()
{
    return false;
}

bool CExtPaintManager::IsRibbonToolGroupGapSeparated()
{
    return false;
}

bool CExtPaintManager::IsRibbonQuickAccessSeparated()
{
    return false;
}

int CExtPaintManager::GetRibbonFileButtonHeight()
{
    return 0;
}

bool CExtPaintManager::PaintRibbonGalleryThemed(CDC& dc, CObject* pRecord1, CObject* pRecord2)
{
    return false;
}

void CExtPaintManager::GetRibbonQuickAccessExpandButtonPadding(SIZE& size, LPARAM lParam1, LPARAM lParam2)
{
    size.cx = 0;
    size.cy = 0;
}

void CExtPaintManager::GetRibbonDialogLauncherSize(SIZE& size, CObject* pLauncherButton, LPARAM lParam1, LPARAM lParam2)
{
    size.cx = ScaleForDpi(17, 0);
    size.cy = ScaleForDpi(15, 1);
}

void CExtPaintManager::PaintRibbonCaptionRegion(HRGN hRgn, const RECT& rc, LPARAM lParam1, LPARAM lParam2)
{
}

bool CExtPaintManager::PaintRibbonSystemButton(CDC& dc, const RECT& rc, LPARAM lParam1, LPARAM lParam2)
{
    return false;
}

int CExtPaintManager::GetRibbonCaptionHeightExtra(LPARAM lParam1, LPARAM lParam2)
{
    return 0;
}

int CExtPaintManager::GetRibbonCaptionTextAlign(LPARAM lParam1, LPARAM lParam2)
{
    return -1;
}

void CExtPaintManager::AdjustTipWindowRegion(HRGN hRgn, const RECT& rcWnd, bool bKeepCorner, int nShadowSize,
                                             LPARAM lParam1, LPARAM lParam2)
{
    (void)hRgn;
    (void)rcWnd;
    (void)bKeepCorner;
    (void)nShadowSize;
    (void)lParam1;
    (void)lParam2;
}

bool CExtPaintManager::PaintTipWindowBackground(CDC& dc, const RECT& rc, bool bBalloon, CObject* pTipWnd,
                                                LPARAM lParam)
{
    (void)dc;
    (void)rc;
    (void)bBalloon;
    (void)pTipWnd;
    (void)lParam;
    return false;
}

HFONT CExtPaintManager::GetTipWindowFont(CObject* pTipWnd, LPARAM lParam)
{
    (void)pTipWnd;
    (void)lParam;
    return nullptr;
}

COLORREF CExtPaintManager::GetTipWindowTextColor(CObject* pTipWnd, LPARAM lParam)
{
    (void)pTipWnd;
    (void)lParam;
    return COLORREF(-1);
}

bool CExtPaintManager::PaintProgressBar(CDC& dc, PAINTPROGRESSDATA& data)
{
    // The progress bar draws itself in every look but the native one.
    (void)dc;
    (void)data;
    return false;
}

HFONT CExtPaintManager::GetScreenTipFont(bool bBold, LPARAM lParam1, LPARAM lParam2)
{
    // Returns the manager's own menu fonts, so the caller must not delete them and should not keep
    // them over a refresh.
    return bBold ? m_hFontMenuBold : m_hFontMenu;
}

void CExtPaintManager::GetScreenTipIconMargins(RECT& rcMargins, bool bFlag, LPARAM lParam1, LPARAM lParam2)
{
    ::SetRect(&rcMargins, ScaleForDpi(2, 0), ScaleForDpi(2, 1), ScaleForDpi(2, 0), ScaleForDpi(2, 1));
}

void CExtPaintManager::GetScreenTipTextMargins(RECT& rcMargins, bool bFlag, LPARAM lParam1, LPARAM lParam2)
{
    ::SetRect(&rcMargins, ScaleForDpi(bFlag ? 3 : 13, 0), ScaleForDpi(3, 1), ScaleForDpi(3, 0), ScaleForDpi(3, 1));
}

COLORREF CExtPaintManager::GetScreenTipTextColor(LPARAM lParam1, LPARAM lParam2, CObject* pHelperSrc, LPARAM lParam)
{
    return LookupColor(COLOR_INFOTEXT, pHelperSrc, lParam);
}

void CExtPaintManager::PaintPageContainerReserved(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6, LPARAM l7, LPARAM l8, LPARAM l9, LPARAM l10, LPARAM l11, LPARAM l12, LPARAM l13, LPARAM l14, LPARAM l15, LPARAM l16)
{
}

// Colour 1000 in the classic look; the XP, native and Office 2003 families by their rules.
void CExtPaintManager::PaintHeaderBackground(CDC& dc, const RECT& rc, CWnd* pWnd, LPARAM lParam)
{
    if (!IsPaintable(dc, rc)) return;
    ExtPaintHeaderBackground(this, dc, rc, pWnd, lParam);
}

void CExtPaintManager::GetHeaderItemMargins(RECT& rcMargins, LPARAM lParam1, LPARAM lParam2)
{
    ::SetRect(&rcMargins, 3, 2, 3, 2);
}

// pRecord is a CExtHeaderItemRecord; the theme family decides the look.
void CExtPaintManager::PaintHeaderItem(CObject* pRecord)
{
    // The cast checks the record's type, so null or an object of another class is ignored without
    // painting. PaintHeaderCtrlItem packs its arguments into such a record.
    if (const CExtHeaderItemRecord* p = dynamic_cast<const CExtHeaderItemRecord*>(pRecord))
        ExtPaintHeaderItem(this, p->m_request);
}

void CExtPaintManager::GetHeaderGlyphSize(int& nWidth, int& nHeight, LPARAM lParam1, LPARAM lParam2)
{
    nWidth = 3;
    nHeight = 3;
}

int CExtPaintManager::GetHeaderIconGap(LPARAM lParam1, LPARAM lParam2)
{
    return 3;
}

int CExtPaintManager::GetHeaderTextGap(LPARAM lParam1, LPARAM lParam2)
{
    return 3;
}

int CExtPaintManager::GetHeaderSortGap(LPARAM lParam1, LPARAM lParam2)
{
    return 3;
}

int CExtPaintManager::GetHeaderSeparatorWidth(LPARAM lParam1, LPARAM lParam2)
{
    return 15;
}

// The list header takes the look of the grid headers: the same background and item painters.
void CExtPaintManager::PaintHeaderCtrlBackground(CDC& dc, const RECT& rc, CWnd* pHeader, LPARAM lParam)
{
    PaintHeaderBackground(dc, rc, pHeader, lParam);
}

// The same margins as GetHeaderItemMargins. List headers and grid headers share their item
// painter, so a change to one set should be made in the other to keep the two aligned.
void CExtPaintManager::HeaderCtrlGetItemMargins(RECT& rcMargins, int nItem, int nCount, CWnd* pHeader,
                                                LPARAM lParam)
{
    ::SetRect(&rcMargins, 3, 2, 3, 2);
}

void CExtPaintManager::PaintHeaderCtrlItem(CDC& dc, const RECT& rcItem, const RECT& rcContent,
                                           const RECT& rcIcon, const RECT& rcText, const RECT& rcSortArrow,
                                           const RECT& rcButton, const RECT& rcButtonIcon, bool bSorted,
                                           bool bAscending, int nItem, int nCount, CExtCmdIcon* pIconItem,
                                           CExtCmdIcon* pIconButton, bool bHot, bool bPressed,
                                           bool bButtonHotOrPressed, LPCTSTR strText, CWnd* pHeader,
                                           LPARAM lParam)
{
    // Bundles the long argument list into the record PaintHeaderItem expects, so list headers are
    // drawn by the same code as grid headers. The record lives on the stack and holds a pointer to
    // the DC, so a painter must not keep it after the call.
    CExtHeaderItemRecord rec;
    EXTHEADERITEMREQUEST& r = rec.m_request;
    r.m_pDC = &dc;
    r.m_rcItem = rcItem;
    r.m_rcItemEntire = rcContent;
    r.m_rcIcon = rcIcon;
    r.m_rcText = rcText;
    r.m_rcSortArrow = rcSortArrow;
    r.m_rcButton = rcButton;
    r.m_rcButtonIcon = rcButtonIcon;
    r.m_bSorted = bSorted;
    r.m_bSortAscending = bAscending;
    // The item's position and the item count travel in the two general-purpose values, and the
    // header window becomes the helper source. A painter that wants to treat the first or last
    // item differently finds both numbers here.
    r.m_lValue1 = nItem;
    r.m_lValue2 = nCount;
    r.m_pIconItem = pIconItem;
    r.m_pIconButton = pIconButton;
    r.m_bHover = bHot;
    r.m_bPressed = bPressed;
    r.m_bButtonHover = bButtonHotOrPressed;
    r.m_strText = strText;
    r.m_pHelperSrc = pHeader;
    r.m_lParam = lParam;
    PaintHeaderItem(&rec);
}

void CExtPaintManager::HeaderCtrlGetButtonMargins(int& nLeft, int& nRight, int nItem, int nCount,
                                                  CWnd* pHeader, LPARAM lParam)
{
    nLeft = 3;
    nRight = 3;
}

int CExtPaintManager::HeaderCtrlGetSortArrowGap(int nItem, int nCount, CWnd* pHeader, LPARAM lParam)
{
    return 3;
}

int CExtPaintManager::HeaderCtrlGetIconGap(int nItem, int nCount, CWnd* pHeader, LPARAM lParam)
{
    return 3;
}

int CExtPaintManager::HeaderCtrlGetSortArrowWidth(int nItem, int nCount, CWnd* pHeader, LPARAM lParam)
{
    return 15;
}

