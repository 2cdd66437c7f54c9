// The Visual Studio 2010 look: the Studio 2005 table recoloured into the blue-grey palette,
// the generated skins it paints with (hot buttons, tab faces, the dark background band) and
// the places where it paints differently from the Studio 2005 look.
#include "ExtPaintManagerOffice.h"

#include <ExtColor.h>
#include <ExtPaintHelpers.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintShared.h>

#include <algorithm>

namespace {

// The palette of the look, in the order its colour table installs it.
const COLORREF kVs2010Highlight = RGB(233, 236, 238);
const COLORREF kVs2010Face = RGB(216, 222, 230);
const COLORREF kVs2010Shadow = RGB(155, 167, 183);
const COLORREF kVs2010DarkShadow = RGB(73, 91, 102);
const COLORREF kVs2010Text = RGB(27, 41, 62);
const COLORREF kVs2010GreyText = RGB(144, 144, 144);
const COLORREF kVs2010HotFace = RGB(255, 236, 181);
const COLORREF kVs2010HotBorder = RGB(229, 195, 101);
const COLORREF kVs2010FrameLine = RGB(133, 145, 162);

// Hot and pressed button gradients; the dark-blue background band; tab faces; the selected
// tab's gradient; the tab-strip background; the menu colours.
const COLORREF kVs2010ButtonColors[5] = { RGB(255, 251, 240), RGB(255, 245, 211),
                                          RGB(255, 236, 181), RGB(255, 236, 181),
                                          RGB(229, 195, 101) };
const COLORREF kVs2010BandColors[5] = { RGB(43, 59, 88), RGB(53, 73, 106), RGB(42, 58, 87),
                                        RGB(41, 57, 85), RGB(53, 73, 106) };
const COLORREF kVs2010TabFaceColors[3] = { RGB(156, 170, 193), RGB(202, 211, 226),
                                           RGB(176, 187, 207) };
const COLORREF kVs2010SelectedTabColors[5] = { RGB(255, 252, 242), RGB(255, 244, 209),
                                               RGB(255, 237, 186), RGB(255, 232, 166),
                                               RGB(255, 232, 166) };
const COLORREF kVs2010StripColors[5] = { RGB(77, 96, 130), RGB(69, 89, 124), RGB(69, 89, 124),
                                         RGB(69, 89, 124), RGB(61, 82, 119) };
const COLORREF kVs2010MenuColors[11] = { RGB(229, 195, 101), RGB(255, 252, 244),
                                         RGB(255, 232, 166), RGB(192, 192, 192),
                                         RGB(206, 212, 221), RGB(0, 0, 0), RGB(0, 0, 0),
                                         RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0),
                                         RGB(53, 73, 106) };

// One entry of a colour-adjustment chain of this look: mode, hue centre, the two values
// the entry keeps for its caller (190 and 65), tolerance and shifts.
EXT_COLOR_TRANSFORM_STEP Vs2010Step(int nMode, int nCentre, int nTolerance, int dh, int ds,
                                    int dl)
{
    return { nMode, nCentre, 190, 65, double(nTolerance), 0.0, dh, ds, dl };
}

// A 32-bit surface of one colour.
bool Vs2010Surface(CExtBitmap& bmp, int cx, int cy, COLORREF clr, BYTE nAlpha = 0xFF)
{
    bmp.Empty();
    return bmp.CreateFilled(clr, SIZE{ cx, cy }, nAlpha);
}

// A vertical gradient from clrTop on the top row to clrBottom on the bottom row, both exact.
void Vs2010Gradient(CExtBitmap& bmp, const RECT& rc, COLORREF clrTop, COLORREF clrBottom,
                    BYTE nAlpha = 0xFF)
{
    const int cy = rc.bottom - rc.top;
    for (int y = rc.top; y < rc.bottom; ++y) {
        const int n = y - rc.top, d = cy > 1 ? cy - 1 : 1;
        auto mix = [n, d](int a, int b) { return a + ((b - a) * n + (b >= a ? d / 2 : -d / 2)) / d; };
        const COLORREF clr = RGB(mix(GetRValue(clrTop), GetRValue(clrBottom)),
                                 mix(GetGValue(clrTop), GetGValue(clrBottom)),
                                 mix(GetBValue(clrTop), GetBValue(clrBottom)));
        for (int x = rc.left; x < rc.right; ++x)
            bmp.SetPixelColor(x, y, clr, nAlpha);
    }
}

// Copies src turned by nQuarters quarter turns clockwise into the cell of dst whose top-left
// is (x0, y0): 0 keeps it, 1 and 3 turn it, any other value mirrors it top to bottom.
void Vs2010Turned(const CExtBitmap& src, CExtBitmap& dst, int nQuarters, int x0, int y0)
{
    const SIZE s = src.GetSize();
    for (int y = 0; y < s.cy; ++y)
        for (int x = 0; x < s.cx; ++x) {
            BYTE nAlpha = 0;
            const COLORREF clr = src.GetPixelColor(x, y, &nAlpha);
            int tx = x, ty = y;
            switch (nQuarters) {
            case 1: tx = s.cy - 1 - y; ty = x; break;
            case 3: tx = y; ty = s.cx - 1 - x; break;
            case 0: break;
            default: ty = s.cy - 1 - y; break;
            }
            dst.SetPixelColor(x0 + tx, y0 + ty, clr, nAlpha);
        }
}

// Rounds the corners of a face: alpha 0 at each corner pixel, half alpha at its two
// neighbours.
void Vs2010SoftCorners(CExtBitmap& bmp)
{
    const SIZE size = bmp.GetSize();
    if (size.cx < 3 || size.cy < 3)
        return;
    const int xs[2] = { 0, size.cx - 1 }, ys[2] = { 0, size.cy - 1 };
    for (int x : xs)
        for (int y : ys) {
            const int dx = x == 0 ? 1 : -1, dy = y == 0 ? 1 : -1;
            bmp.SetPixelColor(x, y, bmp.GetPixelColor(x, y), 0);
            bmp.SetPixelColor(x + dx, y, bmp.GetPixelColor(x + dx, y), 128);
            bmp.SetPixelColor(x, y + dy, bmp.GetPixelColor(x, y + dy), 128);
        }
}

// A scroll-bar face of 13 x 13 pixels (3-pixel nine-part margins): a one-pixel border
// around a gradient across the bar, rounded like the button faces. Built for a horizontal
// bar (the gradient runs from top to bottom) and turned a quarter for a vertical one, so
// that the gradient always runs across the bar.
bool Vs2010ScrollFace(CExtBitmap& bmp, bool bHorizontal, COLORREF clrBorder, COLORREF clrFrom,
                      COLORREF clrTo)
{
    CExtBitmap bmpFace;
    if (!Vs2010Surface(bmpFace, 13, 13, clrBorder))
        return false;
    Vs2010Gradient(bmpFace, RECT{ 1, 1, 12, 12 }, clrFrom, clrTo);
    Vs2010SoftCorners(bmpFace);
    if (bHorizontal) {
        bmp = bmpFace;
        return !bmp.IsEmpty();
    }
    if (!Vs2010Surface(bmp, 13, 13, clrBorder, 0))
        return false;
    Vs2010Turned(bmpFace, bmp, 1, 0, 0);
    return true;
}

// An arrow glyph: a filled triangle 7 pixels wide and 4 deep pointing towards nDirection
// (0 left, 1 up, 2 right, 3 down), transparent around it.
bool Vs2010ArrowGlyph(CExtBitmap& bmp, int nDirection, COLORREF clr)
{
    const bool bAcross = nDirection == 1 || nDirection == 3;
    if (!Vs2010Surface(bmp, bAcross ? 7 : 4, bAcross ? 4 : 7, clr, 0))
        return false;
    for (int nDepth = 0; nDepth < 4; ++nDepth) {
        // Row nDepth from the tip holds 2 * nDepth + 1 pixels around the middle.
        const int nRow = nDirection == 0 || nDirection == 1 ? nDepth : 3 - nDepth;
        for (int n = 3 - nDepth; n <= 3 + nDepth; ++n)
            bmp.SetPixelColor(bAcross ? n : nRow, bAcross ? nRow : n, clr, 0xFF);
    }
    return true;
}

// One of the look's scroll-bar skins: the whole bar in the track colour (the blue-grey tab
// face under a pressed page), the thumb in the light tab-face gradient framed by the frame
// line, hot and pressed thumbs and arrows on the button faces, and dark triangles on the
// arrows (grey on a disabled bar). Arrows show only their triangles until the mouse is on
// them. The thumb and arrows keep one pixel off the bar's long edges.
void Vs2010ScrollSkin(SCROLLBARSKINDATA& rec, bool bHorizontal, COLORREF clrTrack)
{
    rec.Reset();
    auto at = [&rec](int nState, int nSlot) -> CExtBitmap& {
        return rec.m_arrPartImages[SCROLLBARSKINDATA::Index(nState, nSlot)];
    };
    auto margins = [&rec](int nState, int nSlot) -> RECT& {
        return rec.m_arrPartMargins[SCROLLBARSKINDATA::Index(nState, nSlot)];
    };
    // The background covers the whole bar, also the ring the outer margins leave around the
    // arrows and the arrows themselves: a face that goes when the mouse leaves leaves nothing
    // behind.
    Vs2010Surface(rec.m_bmpBackground, 4, 4, clrTrack);
    rec.m_rcBackgroundMargins = RECT{ 0, 0, 0, 0 };
    for (int nSlot : { __ESBP_PAGE_BEFORE, __ESBP_PAGE_AFTER })
        rec.m_arrPartBackground[SCROLLBARSKINDATA::Index(__ESBS_PART_PRESSED, nSlot)] =
            kVs2010TabFaceColors[1];

    const RECT rcFace = { 3, 3, 3, 3 };
    Vs2010ScrollFace(at(__ESBS_NORMAL, __ESBP_THUMB), bHorizontal, kVs2010FrameLine,
                     kVs2010TabFaceColors[1], kVs2010TabFaceColors[2]);
    margins(__ESBS_NORMAL, __ESBP_THUMB) = rcFace;
    for (int nSlot : { __ESBP_THUMB, __ESBP_ARROW_FIRST, __ESBP_ARROW_SECOND }) {
        Vs2010ScrollFace(at(__ESBS_PART_HOVER, nSlot), bHorizontal, kVs2010HotBorder,
                         kVs2010ButtonColors[0], kVs2010ButtonColors[2]);
        margins(__ESBS_PART_HOVER, nSlot) = rcFace;
        Vs2010ScrollFace(at(__ESBS_PART_PRESSED, nSlot), bHorizontal, kVs2010HotBorder,
                         kVs2010MenuColors[2], kVs2010MenuColors[2]);
        margins(__ESBS_PART_PRESSED, nSlot) = rcFace;
    }
    // The arrows of states 0 to 2 have no face: a disabled bar, and arrows the mouse is not
    // on, show the triangles alone.

    const int nFirst = bHorizontal ? 0 : 1, nSecond = bHorizontal ? 2 : 3;
    Vs2010ArrowGlyph(at(__ESBS_NORMAL, __ESBP_GLYPH_FIRST), nFirst, kVs2010Text);
    Vs2010ArrowGlyph(at(__ESBS_NORMAL, __ESBP_GLYPH_SECOND), nSecond, kVs2010Text);
    Vs2010ArrowGlyph(at(__ESBS_DISABLED, __ESBP_GLYPH_FIRST), nFirst, kVs2010GreyText);
    Vs2010ArrowGlyph(at(__ESBS_DISABLED, __ESBP_GLYPH_SECOND), nSecond, kVs2010GreyText);
    rec.m_rcOuterMargins = RECT{ 1, 1, 1, 1 };
}

} // namespace

IMPLEMENT_SERIAL(CExtPaintManagerStudio2010, CExtPaintManagerStudio2005, VERSIONABLE_SCHEMA | 1)

CExtPaintManagerStudio2010::CExtPaintManagerStudio2010()
    : m_arrTabFaces(28)
{
    m_nStudio2010Reserved = 0;
    m_nThemeVariant = 0;
    SetColorAdjustmentKind(0);
}

CExtPaintManagerStudio2010::~CExtPaintManagerStudio2010() = default;

UINT CExtPaintManagerStudio2010::GetThemeNameResId() { return 29768; }

BYTE CExtPaintManagerStudio2010::GetDockMarkerAlpha(bool bHover, LPARAM lParam1, LPARAM lParam2)
{
    return GetStudioLayeredMarkerAlpha(bHover);
}

bool CExtPaintManagerStudio2010::IsStudio2010Look()
{
    return true;
}

void CExtPaintManagerStudio2010::SetColorAdjustmentKind(int nKind)
{
    m_arrChains[0] = EXT_COLOR_TRANSFORM_CHAIN{};
    m_arrChains[1] = EXT_COLOR_TRANSFORM_CHAIN{};
    EXT_COLOR_TRANSFORM_STEP& step = m_arrChains[0].m_arrSteps[0];
    switch (nKind) {
    case 1: step = Vs2010Step(2, 151, 20, 0, 0, 30); break;
    case 2: step = Vs2010Step(1, 154, 35, 4, 14, 20); break;
    case 3: step = Vs2010Step(1, 151, 20, 0, -30, 60); break;
    case 4: step = Vs2010Step(2, 151, 20, 0, 0, -10); break;
    case 5: step = Vs2010Step(1, 0, 10, 151, 0, 10); break;
    default: break;
    }
}

void CExtPaintManagerStudio2010::InitColorTable()
{
    InitThemeColorTable();
}

void CExtPaintManagerStudio2010::InitThemeColorTable()
{
    CExtPaintManagerStudio2005::InitColorTable();
    if (extpaint::ScreenBits() <= 8) {
        // On a 256-colour screen the look keeps the Studio 2005 colours and builds no skins;
        // skins built for an earlier, deeper screen must not live on.
        EmptyGeneratedSkins();
        return;
    }

    // The palette: each colour appended, the system entry it stands for overwritten, and
    // its ids pointed at the appended entry.
    auto file = [this](COLORREF clr, std::initializer_list<int> sysIndexes,
                       std::initializer_list<int> ids) {
        const int nIndex = SetColorAt(clr, -1);
        for (int nSys : sysIndexes)
            if (nSys < GetColorTableSize())
                SetColorAt(clr, nSys);
        for (int nId : ids)
            MapColorId(nId, nIndex);
        return nIndex;
    };
    const int nHighlight = file(kVs2010Highlight, { COLOR_BTNHIGHLIGHT },
                                { 1003, 1004, 1005, 1006, 1007, 1008 });
    const int nFace = file(kVs2010Face, { COLOR_3DFACE }, { 1000, 1001, 1002 });
    const int nShadow = file(kVs2010Shadow, { COLOR_3DSHADOW }, { 1009, 1010, 1011 });
    const int nDark = file(kVs2010DarkShadow, { COLOR_3DDKSHADOW }, { 1012, 1013, 1014 });
    file(kVs2010Text, { COLOR_BTNTEXT, COLOR_MENUTEXT }, { 1015, 1016, 1018, 1019, 2007 });
    file(kVs2010GreyText, { COLOR_GRAYTEXT }, { 1017, 1020 });
    const int nHotFace = file(kVs2010HotFace, {}, {});
    const int nHotBorder = file(kVs2010HotBorder, {}, {});
    file(kVs2010FrameLine, {}, { 2002 });

    MapColorId(2000, nShadow);
    MapColorId(2001, nFace);
    for (int nId : { 2006, 2011, 2012 })
        MapColorId(nId, nDark);
    for (int nId : { 3043, 3044, 3015, 3016, 3017 })
        MapColorId(nId, nHighlight);
    const int nMid = SetColorAt(ColorBlendByAlpha(kVs2010Highlight, kVs2010Shadow, 128), -1);
    for (int nId : { 3018, 3019, 3020, 2008 })
        MapColorId(nId, nMid);
    MapColorId(2003, nHotFace);
    MapColorId(2004, nHotBorder);
    MapColorId(2005, nHotBorder);

    // The buttons' hot and pressed gradients: hot 3021 and 3022, pressed 3023 and 3024,
    // hot and pressed 3025 and 3026 (its second colour the hot border).
    static const int s_buttonIds[6] = { 3021, 3022, 3023, 3024, 3025, 3026 };
    static const int s_buttonColor[6] = { 0, 1, 2, 3, 3, 4 };
    for (int i = 0; i < 6; ++i) {
        MapColorId(s_buttonIds[i], SetColorAt(kVs2010ButtonColors[s_buttonColor[i]], -1));
        m_arrButtonHighlightIds[i] = s_buttonIds[i];
    }

    BuildGeneratedSkins();

    // The frames, separators and menu tones of the Office 2010 table, as they are.
    auto fileSame = [this](COLORREF clr, std::initializer_list<int> ids) {
        for (int nId : ids)
            MapColorId(nId, SetColorAt(clr, -1));
    };
    fileSame(RGB(169, 193, 222), { 3030, 3031, 3032, 3033, 3034 });
    fileSame(RGB(223, 226, 229), { 3035 });
    fileSame(RGB(225, 227, 230), { 3036 });
    fileSame(RGB(246, 247, 248), { 3028 });
    fileSame(RGB(218, 223, 231), { 3029 });
    fileSame(RGB(162, 166, 171), { 3027 });
    fileSame(RGB(101, 109, 117), { 1031 });
    fileSame(RGB(169, 177, 184), { 1032 });
    fileSame(RGB(169, 169, 169), { 1033 });
}

void CExtPaintManagerStudio2010::EmptyGeneratedSkins()
{
    for (CExtBitmap* pBmp : { &m_bmpDockAreaFace, &m_bmpToolbarFace, &m_bmpBottomBand })
        pBmp->Empty();
    for (CExtBitmap& bmp : m_arrBmpTabScrollFaces)
        bmp.Empty();
    for (CExtBitmap& bmp : m_arrBmpTabButtonFaces)
        bmp.Empty();
    for (TABFACE& rec : m_arrTabFaces) {
        rec.m_bmpFace.Empty();
        rec.m_bmpTurned.Empty();
    }
    for (SCROLLBARSKINDATA& rec : m_arrScrollBarSkins)
        rec.Reset();
}

void CExtPaintManagerStudio2010::BuildGeneratedSkins()
{
    // The hot tool button: the hot border around an upper half that lightens towards the middle
    // (RGB(255,245,211) at the top to RGB(255,251,240)) and the flat hot face below it.
    CExtBitmap& bmpHot = m_arrBmpTabButtonFaces[0];
    if (Vs2010Surface(bmpHot, 48, 34, kVs2010HotBorder)) {
        Vs2010Gradient(bmpHot, RECT{ 1, 1, 47, 17 }, kVs2010ButtonColors[1], kVs2010ButtonColors[0]);
        Vs2010Gradient(bmpHot, RECT{ 1, 17, 47, 33 }, kVs2010ButtonColors[2], kVs2010ButtonColors[3]);
        Vs2010SoftCorners(bmpHot);
    }
    // The pressed tool button: the hot border around the pressed face.
    CExtBitmap& bmpPressed = m_arrBmpTabButtonFaces[1];
    if (Vs2010Surface(bmpPressed, 48, 34, kVs2010HotBorder)) {
        Vs2010Gradient(bmpPressed, RECT{ 1, 1, 47, 33 }, kVs2010MenuColors[2], kVs2010MenuColors[2]);
        Vs2010SoftCorners(bmpPressed);
    }

    // The face laid over the dark background band: faint rows in the band colours, a
    // stronger middle line.
    if (Vs2010Surface(m_bmpDockAreaFace, 4, 8, kVs2010BandColors[0], 0)) {
        Vs2010Gradient(m_bmpDockAreaFace, RECT{ 0, 0, 4, 3 }, kVs2010BandColors[1],
                       kVs2010BandColors[0], 40);
        Vs2010Gradient(m_bmpDockAreaFace, RECT{ 0, 5, 4, 8 }, kVs2010BandColors[2],
                       kVs2010BandColors[3], 40);
        Vs2010Gradient(m_bmpDockAreaFace, RECT{ 0, 4, 4, 5 }, kVs2010BandColors[4],
                       kVs2010BandColors[4], 96);
    }
    // The toolbar face: the light tab-face gradient.
    if (Vs2010Surface(m_bmpToolbarFace, 8, 26, kVs2010TabFaceColors[1]))
        Vs2010Gradient(m_bmpToolbarFace, RECT{ 0, 0, 8, 26 }, kVs2010TabFaceColors[1],
                       kVs2010TabFaceColors[2]);
    // The bottom band of window backgrounds.
    if (Vs2010Surface(m_bmpBottomBand, 4, 16, kVs2010BandColors[4]))
        Vs2010Gradient(m_bmpBottomBand, RECT{ 0, 0, 4, 16 }, kVs2010BandColors[4],
                       kVs2010BandColors[2]);

    // The tab-strip scroll buttons: 12 x 32 cells for the normal, hot and pressed states,
    // each with its copy turned for vertical strips.
    for (int nState = 0; nState < 3; ++nState) {
        CExtBitmap& bmp = m_arrBmpTabScrollFaces[nState * 2];
        const COLORREF clrFace = nState == 0 ? kVs2010TabFaceColors[0]
            : nState == 1 ? kVs2010MenuColors[1] : kVs2010MenuColors[2];
        const COLORREF clrBorder = nState == 0 ? kVs2010StripColors[0] : kVs2010HotBorder;
        if (!Vs2010Surface(bmp, 12, 32, clrBorder))
            continue;
        Vs2010Gradient(bmp, RECT{ 1, 1, 11, 31 }, clrFace,
                       nState == 0 ? kVs2010TabFaceColors[2] : clrFace);
        Vs2010SoftCorners(bmp);
        CExtBitmap& bmpTurned = m_arrBmpTabScrollFaces[nState * 2 + 1];
        if (Vs2010Surface(bmpTurned, 32, 12, clrBorder, 0)) {
            Vs2010Turned(bmp, bmpTurned, 1, 0, 0);
            bmpTurned.FlipHorizontally();
        }
    }

    // The tab faces, from the tab-face and selected-tab colours alone: records 0 to 6 normal,
    // 7 to 13 hot (the lighter tab-face colours), 14 to 20 selected (the selected-tab
    // gradient), 21 to 27 selected and hot (a selected tab does not light up further).
    for (size_t i = 0; i < m_arrTabFaces.size(); ++i) {
        TABFACE& rec = m_arrTabFaces[i];
        const int nKind = static_cast<int>(i / 7);
        if (nKind == 0) {
            rec.m_arrColors[0] = kVs2010TabFaceColors[0];
            rec.m_arrColors[1] = kVs2010TabFaceColors[1];
            rec.m_arrColors[2] = kVs2010TabFaceColors[2];
            rec.m_arrColors[3] = kVs2010TabFaceColors[2];
            rec.m_arrColors[4] = kVs2010TabFaceColors[0];
            rec.m_arrColors[5] = kVs2010TabFaceColors[0];
        } else if (nKind == 1) {
            rec.m_arrColors[0] = kVs2010TabFaceColors[1];
            rec.m_arrColors[1] = kVs2010TabFaceColors[1];
            rec.m_arrColors[2] = kVs2010TabFaceColors[1];
            rec.m_arrColors[3] = kVs2010TabFaceColors[2];
            rec.m_arrColors[4] = kVs2010TabFaceColors[0];
            rec.m_arrColors[5] = kVs2010TabFaceColors[0];
        } else {
            for (int c = 0; c < 5; ++c)
                rec.m_arrColors[c] = kVs2010SelectedTabColors[c];
            rec.m_arrColors[5] = kVs2010SelectedTabColors[4];
        }
        const SIZE size = { rec.m_rcMargins.left + rec.m_rcMargins.right + 32,
                            rec.m_rcMargins.top + rec.m_rcMargins.bottom + 32 };
        if (!Vs2010Surface(rec.m_bmpFace, size.cx, size.cy, rec.m_arrColors[5]))
            continue;
        const int nMid = size.cy / 2;
        Vs2010Gradient(rec.m_bmpFace, RECT{ 1, 1, size.cx - 1, nMid }, rec.m_arrColors[0],
                       rec.m_arrColors[1]);
        Vs2010Gradient(rec.m_bmpFace, RECT{ 1, nMid, size.cx - 1, size.cy }, rec.m_arrColors[2],
                       rec.m_arrColors[3]);
        // Rounded at the top, open at the bottom where the tab meets its page.
        const int xs[2] = { 0, size.cx - 1 };
        for (int x : xs) {
            const int dx = x == 0 ? 1 : -1;
            rec.m_bmpFace.SetPixelColor(x, 0, rec.m_arrColors[5], 0);
            rec.m_bmpFace.SetPixelColor(x + dx, 0, rec.m_arrColors[5], 128);
            rec.m_bmpFace.SetPixelColor(x, 1, rec.m_arrColors[5], 128);
        }
        // The four orientations one above the other: top, bottom, left, right (the faces
        // are square).
        if (Vs2010Surface(rec.m_bmpTurned, size.cx, 4 * size.cy, 0, 0)) {
            Vs2010Turned(rec.m_bmpFace, rec.m_bmpTurned, 0, 0, 0);
            Vs2010Turned(rec.m_bmpFace, rec.m_bmpTurned, 2, 0, size.cy);
            Vs2010Turned(rec.m_bmpFace, rec.m_bmpTurned, 3, 0, 2 * size.cy);
            Vs2010Turned(rec.m_bmpFace, rec.m_bmpTurned, 1, 0, 3 * size.cy);
        }
    }

    // The scroll bars: records 0 and 1 (horizontal, vertical) are the set the toolkit's own
    // bars ask for, on the light highlight track; records 2 and 3 the other set, on the face
    // colour.
    Vs2010ScrollSkin(m_arrScrollBarSkins[0], true, kVs2010Highlight);
    Vs2010ScrollSkin(m_arrScrollBarSkins[1], false, kVs2010Highlight);
    Vs2010ScrollSkin(m_arrScrollBarSkins[2], true, kVs2010Face);
    Vs2010ScrollSkin(m_arrScrollBarSkins[3], false, kVs2010Face);
}

// ---- painting -------------------------------------------------------------------------------

void CExtPaintManagerStudio2010::GetTabItemMetrics(CObject* pTabWnd, int& nLeading,
                                                   int& nTrailing, int& nOuter)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerStudio2005::GetTabItemMetrics(pTabWnd, nLeading, nTrailing, nOuter);
        return;
    }
    nLeading = 4;
    nTrailing = 4;
    nOuter = 2;
}

void CExtPaintManagerStudio2010::PaintDockingCaptionButton(CDC& dc,
                                                           PAINTDOCKINGCAPTIONBUTTONDATA& data)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerStudio2005::PaintDockingCaptionButton(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    RECT rc = data.m_rcClient;
    if (hDC == nullptr || ::IsRectEmpty(&rc))
        return;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bPushed = (data.m_nFlags & 0x02) != 0;
    const bool bEnabled = (data.m_nFlags & 0x04) != 0;
    const bool bChecked = (data.m_nFlags & 0x10) != 0;
    if (bEnabled && (bHover || bPushed)) {
        extpaint::FillSolid(hDC, rc, bPushed ? kVs2010MenuColors[2] : kVs2010MenuColors[1]);
        extpaint::FrameSolid(hDC, rc, kVs2010MenuColors[0]);
    }
    COLORREF clrGlyph = kVs2010MenuColors[4];
    if (!bEnabled)
        clrGlyph = kVs2010MenuColors[3];
    else if (bHover || bPushed || bChecked)
        clrGlyph = RGB(0, 0, 0);
    PaintGlyphEntry(dc, rc, data.m_nGlyph == 1 ? 21 : data.m_nGlyph, clrGlyph);
}

void CExtPaintManagerStudio2010::PaintBackgroundBand(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || rc.bottom <= rc.top || rc.right <= rc.left)
        return;
    const int nMid = rc.top + (rc.bottom - rc.top) / 2;
    extpaint::FillGradient(hDC, RECT{ rc.left, rc.top, rc.right, nMid }, kVs2010BandColors[0],
                           kVs2010BandColors[1], true, 256);
    extpaint::FillGradient(hDC, RECT{ rc.left, nMid, rc.right, rc.bottom }, kVs2010BandColors[1],
                           kVs2010BandColors[2], true, 256);
    if (!m_bmpDockAreaFace.IsEmpty())
        m_bmpDockAreaFace.AlphaBlendSkinnedWhole(hDC, rc, RECT{ 0, 0, 0, 0 },
                                                 CExtBitmap::__EDM_TILE);
}

bool CExtPaintManagerStudio2010::PaintClientBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8)
        return CExtPaintManagerStudio2005::PaintClientBackground(dc, pWnd, lParam);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return true;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    if (IsPaintable(dc, rc))
        PaintBackgroundBand(dc, rc);
    return true;
}

bool CExtPaintManagerStudio2010::PaintDockAreaBackground(bool bClient, CDC& dc, const RECT& rc,
                                                         const RECT& rcEntire, LPARAM lParam)
{
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8)
        return CExtPaintManagerStudio2005::PaintDockAreaBackground(bClient, dc, rc, rcEntire,
                                                                   lParam);
    if (!IsPaintable(dc, rc))
        return true;
    // The band runs over the whole dock area; each part shows its own piece of it.
    const RECT& rcBand = ::IsRectEmpty(&rcEntire) ? rc : rcEntire;
    const int nSaved = ::SaveDC(dc.GetSafeHdc());
    ::IntersectClipRect(dc.GetSafeHdc(), rc.left, rc.top, rc.right, rc.bottom);
    PaintBackgroundBand(dc, rcBand);
    ::RestoreDC(dc.GetSafeHdc(), nSaved);
    return true;
}

bool CExtPaintManagerStudio2010::PaintDockBarBackground(bool bClient, CDC& dc, CWnd* pWnd,
                                                        LPARAM lParam)
{
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8)
        return CExtPaintManagerStudio2005::PaintDockBarBackground(bClient, dc, pWnd, lParam);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return false;
    // The docking context: the nearest toolbar, control bar, dialog or frame up the parents.
    enum { kNone, kToolBar, kControlBar, kDialog, kFrame } nContext = kNone;
    HWND hContext = nullptr;
    for (HWND hWalk = hWnd; hWalk != nullptr && nContext == kNone; hWalk = ::GetParent(hWalk)) {
        CWnd* pWalk = CWnd::FromHandlePermanent(hWalk);
        if (pWalk == nullptr)
            continue;
        // The menu bar and the tool bars lie on the light strip, the rest of the frame on the
        // dark band.
        if (IsObjectOfClassName(pWalk, "CExtDockOuterBar") || IsObjectOfClassName(pWalk, "CFrameWnd"))
            nContext = kFrame;
        else if (IsObjectOfClassName(pWalk, "CExtToolControlBar")
                 || IsObjectOfClassName(pWalk, "CExtPanelControlBar"))
            nContext = kToolBar;
        else if (IsObjectOfClassName(pWalk, "CExtControlBar"))
            nContext = kControlBar;
        else if (IsObjectOfClassName(pWalk, "CDialog") || IsObjectOfClassName(pWalk, "CFormView"))
            nContext = kDialog;
        if (nContext != kNone)
            hContext = hWalk;
        if ((::GetWindowLongA(hWalk, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    if (nContext == kNone)
        return CExtPaintManagerStudio2005::PaintDockBarBackground(bClient, dc, pWnd, lParam);
    // The context's client area in the painted window's coordinates.
    RECT rcContext;
    ::GetClientRect(hContext, &rcContext);
    ::MapWindowPoints(hContext, hWnd, reinterpret_cast<POINT*>(&rcContext), 2);
    if (!bClient) {
        RECT rcWindow, rcClient = { 0, 0, 0, 0 };
        ::GetWindowRect(hWnd, &rcWindow);
        ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 1);
        ::OffsetRect(&rcContext, rcClient.left - rcWindow.left, rcClient.top - rcWindow.top);
    }
    RECT rcPaint;
    if (bClient)
        ::GetClientRect(hWnd, &rcPaint);
    else {
        ::GetWindowRect(hWnd, &rcPaint);
        ::OffsetRect(&rcPaint, -rcPaint.left, -rcPaint.top);
    }
    if (!IsPaintable(dc, rcPaint))
        return true;
    HDC hDC = dc.GetSafeHdc();
    switch (nContext) {
    case kToolBar: {
        extpaint::FillSolid(hDC, rcPaint, kVs2010TabFaceColors[0]);
        // The side a bar is docked to lives in its bar style, not in its window style.
        const bool bVertical =
            (static_cast<CControlBar*>(CWnd::FromHandlePermanent(hContext))->GetBarStyle()
             & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
        extpaint::FillGradient(hDC, rcContext, kVs2010TabFaceColors[1], kVs2010TabFaceColors[2],
                               !bVertical, 256);
        break;
    }
    case kControlBar:
        extpaint::FillSolid(hDC, rcPaint, kVs2010TabFaceColors[0]);
        break;
    case kDialog:
        extpaint::FillGradient(hDC, rcContext, PmAdjustColorHLS(kVs2010TabFaceColors[0], 0, 0.3, 0),
                               PmAdjustColorHLS(kVs2010TabFaceColors[0], 0, 0.1, 0), true, 256);
        break;
    default:
        PaintBackgroundBand(dc, rcContext);
        break;
    }
    return true;
}

void CExtPaintManagerStudio2010::PaintTabClientArea(CDC& dc, const RECT& rcOuter,
                                                    const RECT& rcInner, LPARAM lValue,
                                                    int nEdge, bool bOuterOnly,
                                                    CObject* pHelperSrc, LPARAM lParam)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    const bool bThemedTabCtrl = IsObjectOfClassName(pHelperSrc, "CExtThemedTabCtrl");
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8 || pWnd == nullptr
        || pWnd->GetSafeHwnd() == nullptr
        || (!bThemedTabCtrl && !IsObjectOfClassName(pHelperSrc, "CExtTabWnd"))) {
        CExtPaintManagerStudio2005::PaintTabClientArea(dc, rcOuter, rcInner, lValue, nEdge,
                                                       bOuterOnly, pHelperSrc, lParam);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&rcOuter))
        return;
    // Drawn into memory first: the backgrounds are layered.
    const int cx = rcOuter.right - rcOuter.left, cy = rcOuter.bottom - rcOuter.top;
    HDC hMem = ::CreateCompatibleDC(hDC);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hDC, cx, cy);
    if (hMem == nullptr || hBmp == nullptr) {
        if (hBmp != nullptr)
            ::DeleteObject(hBmp);
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        PaintDockBarBackground(true, dc, pWnd, lParam);
    } else {
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        ::SetViewportOrgEx(hMem, -rcOuter.left, -rcOuter.top, nullptr);
        CDC* pMem = CDC::FromHandle(hMem);
        PaintDockBarBackground(true, *pMem, pWnd, lParam);
        if (bThemedTabCtrl)
            PaintClientBackground(*pMem, pWnd, lParam);
        ::SetViewportOrgEx(hMem, 0, 0, nullptr);
        ::BitBlt(hDC, rcOuter.left, rcOuter.top, cx, cy, hMem, 0, 0, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hMem);
    }
    if (!bOuterOnly && m_clrTabStripBorder != RGB(255, 255, 255) && !::IsRectEmpty(&rcInner))
        extpaint::FrameSolid(hDC, rcInner, m_clrTabStripBorder);
}

void CExtPaintManagerStudio2010::PaintTabNcAreaFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                                     LPARAM lParam)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    if (IsHighContrastMode() || extpaint::ScreenBits() <= 8 || pWnd == nullptr
        || pWnd->GetSafeHwnd() == nullptr) {
        CExtPaintManagerStudio2005::PaintTabNcAreaFrame(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (IsPaintable(dc, rc))
        PaintDockBarBackground(false, dc, pWnd, lParam);
}

void CExtPaintManagerStudio2010::PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerStudio2005::PaintBarBorders(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcWindow))
        return;
    if (IsObjectOfClassName(data.m_pHelperSrc, "CExtToolControlBar")) {
        CControlBar* pBar = static_cast<CControlBar*>(data.m_pHelperSrc);
        if (pBar->m_pDockBar == nullptr || (data.m_nFlags & 0x02) != 0
            || (pBar->GetSafeHwnd() != nullptr && pBar->IsFloating()))
            return;
    }
    // The ring between the window and its client area, drawn in memory and copied through a
    // clip that leaves the client area alone.
    const RECT& rcOut = data.m_rcWindow;
    const int cx = rcOut.right - rcOut.left, cy = rcOut.bottom - rcOut.top;
    const COLORREF clrFace = LookupColor(1000, data.m_pHelperSrc, data.m_lParam);
    const int nSaved = ::SaveDC(hDC);
    ::ExcludeClipRect(hDC, data.m_rcClient.left, data.m_rcClient.top, data.m_rcClient.right,
                      data.m_rcClient.bottom);
    HDC hMem = ::CreateCompatibleDC(hDC);
    HBITMAP hBmp = hMem != nullptr ? ::CreateCompatibleBitmap(hDC, cx, cy) : nullptr;
    if (hBmp != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        extpaint::FillSolid(hMem, RECT{ 0, 0, cx, cy }, clrFace);
        ::BitBlt(hDC, rcOut.left, rcOut.top, cx, cy, hMem, 0, 0, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBmp);
    } else {
        extpaint::FillSolid(hDC, rcOut, clrFace);
    }
    if (hMem != nullptr)
        ::DeleteDC(hMem);
    ::RestoreDC(hDC, nSaved);
}

SCROLLBARSKINDATA* CExtPaintManagerStudio2010::GetScrollBarSkinData(bool bHorizontal,
                                                                    CObject* pBarWnd,
                                                                    LPARAM lParam,
                                                                    bool bAlternateSet)
{
    (void)lParam;
    if (IsHighContrastMode() || ExtIsKindOfClassName(pBarWnd, "CExtZoomScrollBar"))
        return nullptr;
    SCROLLBARSKINDATA& rec = m_arrScrollBarSkins[(bAlternateSet ? 0 : 2) + (bHorizontal ? 0 : 1)];
    // The skins are built with the colour table; before that (or on a 256-colour screen,
    // where none are built and earlier ones are emptied) a record without pictures would
    // paint an empty bar, so the bar keeps the Studio 2005 drawing then.
    if (rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_THUMB)].IsEmpty())
        return nullptr;
    return &rec;
}
