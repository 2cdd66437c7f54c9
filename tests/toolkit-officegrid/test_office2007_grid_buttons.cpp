// Cell buttons and tree glyphs of grids in the Office 2007 look: which buttons get a face (and
// with which state bits), the glyph of each kind and its embossed form while disabled, the
// bitmaps of the filter buttons in every state, and the tree glyph colour.
#include "OfficeGridTestSupport.h"

#include <set>
#include <string>

using namespace officegrid;

namespace {

// The look with its push-button face replaced by a record of what it was asked to paint.
class FaceSpyLook : public GridLook
{
public:
    struct Face
    {
        CObject* pSrc;
        RECT rc;
        BYTE nStates, nStates2;
        UINT nTextAlignment;
        int nDerivedAlignment;
        LPCTSTR sText;
    };
    void PaintPushButton(CDC&, PAINTPUSHBUTTONDATA& data) override
    {
        m_faces.push_back({ data.m_pHelperSrc, data.m_rcClient, data.m_nStates, data.m_nStates2,
                            data.m_nTextAlignment, data.m_nDerivedAlignment, data.m_sText });
    }
    std::vector<Face> m_faces;
};

const COLORREF kBack = RGB(250, 250, 250);
const COLORREF kGlyph = RGB(0, 0, 255);
const COLORREF kShadowFirst = RGB(0, 200, 0);    // first disabled colour: one pixel right and down
const COLORREF kShadowSecond = RGB(200, 0, 200); // second disabled colour: in place

std::set<std::pair<int, int>> PixelsOf(const PixelCanvas& canvas, COLORREF clr)
{
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.At(x, y) == clr)
                s.insert({ x, y });
    return s;
}

} // namespace

TEST(Office2007GridButtons, FacesAndTheirStateBitsTable)
{
    EnsureApp();
    BuiltGlyphTableScope glyphs;
    ColouredGrid grid;
    struct Case
    {
        const char* strWhat;
        int nType;
        bool bPressed, bHot, bFocused, bEnabled;
        bool bFace;
        BYTE nStates;    // hover 0x04, pushed 0x08, enabled 0x40 (the horizontal bit 0x01 always)
        BYTE nFocus;     // the focused bit of the second byte
    };
    const Case cases[] = {
        { "disabled drop-down", 1, false, false, false, false, true, 0x01, 0 },
        { "disabled hot drop-down", 1, false, true, false, false, true, 0x05, 0 },
        { "enabled hot drop-down", 1, false, true, false, true, true, 0x45, 0 },
        { "pressed push button", 0, true, true, false, true, true, 0x4D, 0 },
        { "focused push button", 0, false, false, true, true, true, 0x41, 0x01 },
        { "focused drop-down: no focus bit", 1, false, false, true, true, true, 0x41, 0 },
        { "idle spin up", 2, false, false, false, true, true, 0x41, 0 },
        { "pressed spin down", 3, true, false, false, true, true, 0x49, 0 },
        { "idle filter", 4, false, false, false, true, false, 0, 0 },
        { "hot filter", 4, false, true, false, true, true, 0x45, 0 },
        { "disabled hot filter", 4, false, true, false, false, false, 0, 0 },
        { "disabled pressed clear-filter", 5, true, false, false, false, false, 0, 0 },
        { "pressed clear-filter", 5, true, false, false, true, true, 0x49, 0 },
        { "focused clear-filter", 5, false, false, true, true, true, 0x41, 0 },
    };
    const RECT rc = { 2, 2, 22, 20 };
    for (const Case& c : cases) {
        FaceSpyLook look;
        PixelCanvas canvas(24, 22, kBack);
        EXPECT_TRUE(look.PaintInPlaceButton(canvas.dc(), rc, c.nType, c.bPressed, c.bHot, c.bFocused, c.bEnabled,
                                            RGB(1, 1, 1), kShadowFirst, kShadowSecond, RGB(2, 2, 2), kGlyph, 0,
                                            &grid))
            << c.strWhat;
        ASSERT_EQ(look.m_faces.size(), c.bFace ? 1u : 0u) << c.strWhat;
        if (!c.bFace)
            continue;
        const FaceSpyLook::Face& face = look.m_faces[0];
        EXPECT_EQ(face.pSrc, &grid) << c.strWhat;
        EXPECT_TRUE(::EqualRect(&face.rc, &rc) != FALSE) << c.strWhat;
        EXPECT_EQ(face.nStates & 0x4D, c.nStates & 0x4D) << c.strWhat;
        EXPECT_EQ(face.nStates2 & 0x01, c.nFocus) << c.strWhat;
        // The face never paints the grid's inherited background behind the cell.
        EXPECT_NE(face.nStates2 & 0x08, 0) << c.strWhat;
        // A combo-button record: no text, alignment 8 and derived alignment 5 (a push-button
        // record built for a caption would have alignment 0 and derived 0).
        EXPECT_STREQ("", face.sText) << c.strWhat;
        EXPECT_EQ(8u, face.nTextAlignment) << c.strWhat;
        EXPECT_EQ(5, face.nDerivedAlignment) << c.strWhat;
    }
}

// The glyph of each kind: once in the glyph colour while enabled; while disabled embossed, a
// copy one pixel right and down in the first disabled colour under the glyph in the second.
// The push button's and drop-down's glyphs can be switched off by the flags.
TEST(Office2007GridButtons, GlyphsEmbossedWhileDisabledTable)
{
    EnsureApp();
    BuiltGlyphTableScope glyphs;
    ColouredGrid grid;
    struct Case
    {
        const char* strWhat;
        int nType;
        bool bEnabled;
        DWORD dwFlags;
        bool bGlyph;
    };
    const Case cases[] = {
        { "push button", 0, true, 0, true },
        { "disabled push button", 0, false, 0, true },
        { "push button without glyph", 0, true, 0x10000, false },
        { "drop-down", 1, true, 0, true },
        { "disabled drop-down", 1, false, 0, true },
        { "drop-down without arrow", 1, false, 0x20000, false },
        { "drop-down keeps its arrow with the push button's switch", 1, true, 0x10000, true },
        { "disabled spin up", 2, false, 0, true },
        { "disabled spin down", 3, false, 0, true },
        { "spin down", 3, true, 0x30000, true },
    };
    for (const Case& c : cases) {
        FaceSpyLook look;
        PixelCanvas canvas(30, 24, kBack);
        look.PaintInPlaceButton(canvas.dc(), RECT{ 4, 3, 24, 19 }, c.nType, false, false, false, c.bEnabled,
                                RGB(1, 1, 1), kShadowFirst, kShadowSecond, RGB(2, 2, 2), kGlyph, c.dwFlags,
                                &grid);
        const auto glyph = PixelsOf(canvas, kGlyph), first = PixelsOf(canvas, kShadowFirst),
                   second = PixelsOf(canvas, kShadowSecond);
        const RECT rcAll = { 0, 0, 30, 24 };
        if (!c.bGlyph) {
            const RECT rcTouched = canvas.BoundsNot(kBack, rcAll);
            EXPECT_TRUE(::IsRectEmpty(&rcTouched)) << c.strWhat;
            continue;
        }
        if (c.bEnabled) {
            EXPECT_FALSE(glyph.empty()) << c.strWhat;
            EXPECT_TRUE(first.empty() && second.empty()) << c.strWhat;
            continue;
        }
        EXPECT_TRUE(glyph.empty()) << c.strWhat;
        ASSERT_FALSE(first.empty()) << c.strWhat;
        ASSERT_FALSE(second.empty()) << c.strWhat;
        // Every pixel of the copy lies one right and down of a glyph pixel, and every glyph
        // pixel has the copy (or the glyph) one right and down of it.
        for (const auto& p : first)
            EXPECT_TRUE(second.count({ p.first - 1, p.second - 1 }) == 1)
                << c.strWhat << " at " << p.first << "," << p.second;
        for (const auto& p : second)
            EXPECT_TRUE(first.count({ p.first + 1, p.second + 1 }) + second.count({ p.first + 1, p.second + 1 }) == 1)
                << c.strWhat << " at " << p.first << "," << p.second;
        // Only the two colours were drawn.
        const RECT rcOther = canvas.BoundsWhere(rcAll, [](COLORREF v) {
            return v != kBack && v != kShadowFirst && v != kShadowSecond;
        });
        EXPECT_TRUE(::IsRectEmpty(&rcOther)) << c.strWhat;
    }
}

// The filter buttons' bitmaps (14 x 9) are drawn centred at their own size in
// every state, with or without a face.
TEST(Office2007GridButtons, FilterBitmapsInEveryStateTable)
{
    EnsureApp();
    ColouredGrid grid;
    const RECT rc = { 3, 2, 27, 21 };   // 24 x 19: the bitmap at (8, 7)-(22, 16)
    const RECT rcBitmap = { 8, 7, 22, 16 };
    for (int nType = 4; nType <= 5; ++nType)
        for (int nState = 0; nState < 16; ++nState) {
            const bool bPressed = (nState & 1) != 0, bHot = (nState & 2) != 0, bFocused = (nState & 4) != 0,
                       bEnabled = (nState & 8) != 0;
            FaceSpyLook look;
            PixelCanvas canvas(30, 24, kBack);
            look.PaintInPlaceButton(canvas.dc(), rc, nType, bPressed, bHot, bFocused, bEnabled, RGB(1, 1, 1),
                                    kShadowFirst, kShadowSecond, RGB(2, 2, 2), kGlyph, 0, &grid);
            const RECT rcAll = { 0, 0, 30, 24 };
            const RECT rcDrawn = canvas.BoundsNot(kBack, rcAll);
            EXPECT_FALSE(::IsRectEmpty(&rcDrawn)) << "type " << nType << " state " << nState;
            RECT rcUnion;
            ::UnionRect(&rcUnion, &rcDrawn, &rcBitmap);
            EXPECT_TRUE(::EqualRect(&rcUnion, &rcBitmap) != FALSE) << "type " << nType << " state " << nState;
            EXPECT_EQ(look.m_faces.size(), bEnabled && (bPressed || bHot || bFocused) ? 1u : 0u)
                << "type " << nType << " state " << nState;
        }
}

// Without a grid window nothing is painted, for no source as for any other object (a plain
// window, a bare object); in high contrast the classic button is painted.
TEST(Office2007GridButtons, NoGridNoButton)
{
    EnsureApp();
    BuiltGlyphTableScope glyphs;
    class NotAGrid : public CObject
    {
    };
    NotAGrid object;
    CWnd wnd;
    struct Case
    {
        const char* strWhat;
        CObject* pSrc;
    };
    const Case cases[] = { { "no source", nullptr }, { "a window", &wnd }, { "an object", &object } };
    for (const Case& c : cases)
        for (int nType = 0; nType <= 5; ++nType) {
            SCOPED_TRACE(std::string(c.strWhat) + " type " + std::to_string(nType));
            FaceSpyLook look;
            PixelCanvas canvas(30, 24, kBack);
            EXPECT_FALSE(look.PaintInPlaceButton(canvas.dc(), RECT{ 4, 3, 24, 19 }, nType, false, true, true, true,
                                                 RGB(1, 1, 1), kShadowFirst, kShadowSecond, RGB(2, 2, 2), kGlyph,
                                                 0, c.pSrc));
            EXPECT_TRUE(look.m_faces.empty());
            const RECT rcAll = { 0, 0, 30, 24 };
            const RECT rcTouched = canvas.BoundsNot(kBack, rcAll);
            EXPECT_TRUE(::IsRectEmpty(&rcTouched));
        }
}

TEST(Office2007GridButtons, ClassicButtonInHighContrast)
{
    EnsureApp();
    BuiltGlyphTableScope glyphs;
    ColouredGrid grid;
    GridLook look(true);
    PixelCanvas canvas(30, 24, kBack);
    const COLORREF clrFace = RGB(11, 22, 33);
    EXPECT_TRUE(look.PaintInPlaceButton(canvas.dc(), RECT{ 4, 3, 24, 19 }, 4, false, true, false, true, clrFace,
                                        kShadowFirst, kShadowSecond, RGB(2, 2, 2), kGlyph, 0, &grid));
    // The classic face: filled in the face colour given by the caller.
    EXPECT_EQ(canvas.At(6, 5), clrFace);
}

// Tree glyphs: the built-in collapsed or expanded glyph (hovered or not) in the tree glyph
// colour, whatever colours the caller offers.
TEST(Office2007GridButtons, TreeGlyphsInTheTreeGlyphColourTable)
{
    EnsureApp();
    BuiltGlyphTableScope glyphs;
    GridLook look;
    const COLORREF clrTree = RGB(120, 30, 60);
    look.m_arrPushButtonColors[Look::__GRID_TREE_GLYPH] = clrTree;
    const COLORREF arrOffered[2] = { 0, RGB(0, 0, 255) };
    std::vector<std::string> arrPictures;
    for (int i = 0; i < 4; ++i) {
        PixelCanvas canvas(20, 20, kBack);
        EXPECT_TRUE(look.PaintStateGlyph(canvas.dc(), RECT{ 2, 2, 18, 18 }, (i & 1) != 0, (i & 2) != 0, arrOffered));
        const RECT rcAll = { 0, 0, 20, 20 };
        const RECT rcTree = canvas.BoundsOf(clrTree, rcAll);
        EXPECT_FALSE(::IsRectEmpty(&rcTree)) << i;
        const RECT rcOther = canvas.BoundsWhere(rcAll, [&](COLORREF v) { return v != kBack && v != clrTree; });
        EXPECT_TRUE(::IsRectEmpty(&rcOther)) << i;
        arrPictures.push_back(Joined(AreaArt(canvas, rcAll, { { '.', kBack }, { '#', clrTree } })));
    }
    // Collapsed and expanded look different.
    EXPECT_NE(arrPictures[0], arrPictures[1]);
    EXPECT_NE(arrPictures[2], arrPictures[3]);
}
