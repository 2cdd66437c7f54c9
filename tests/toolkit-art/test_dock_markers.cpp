// Dock markers: the style correction, the classes the styles give, the marker kinds with
// their children, positions around the compass and at the frame's edges, window creation
// order, and the pixels of the docking highlight.
#include <gtest/gtest.h>

#include "ExtDockMarker.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintManagerOffice.h"
#include "ExtColor.h"
#include "ExtPaintFunctions.h"
#include "PaintTestSupport.h"

#include <memory>
#include <typeinfo>

#include <string>
#include <vector>

namespace {

// A paint manager whose CreateDockMarker is the base body and counts its calls, so the
// groups are seen to ask the paint manager for their members.
template <typename Base>
class MarkerManager : public Base
{
public:
    // The style is stored as it arrives, so a group's list shows the corrected style its members
    // were asked for, not the one the test gave the group.
    CObject* CreateDockMarker(int nStyle) override
    {
        ++m_nCreated;
        m_arrStyles.push_back(nStyle);
        return DockMarkerBase::CreateForStyle(this, nStyle);
    }
    int m_nCreated = 0;
    std::vector<int> m_arrStyles;
};

// Sets the facts by hand, so the correction rules can be checked for systems and screen depths
// other than those of the machine that runs the test.
DOCKMARKERSTYLEFACTS Facts(int bpp, bool w2k, bool vista, bool comp, bool office)
{
    DOCKMARKERSTYLEFACTS f;
    f.m_nBitsPerPixel = bpp;
    f.m_bWin2000OrLater = w2k;
    f.m_bVistaOrLater = vista;
    f.m_bComposition = comp;
    f.m_bOffice2007Or2010Family = office;
    return f;
}

// Lists the kinds in child order. A marker without children gives an empty vector, which the
// tables write as {}.
std::vector<int> ChildKinds(const DockMarkerBase& m)
{
    std::vector<int> kinds;
    for (int i = 0; i < m.GetChildCount(); ++i)
        kinds.push_back(m.GetChild(i)->GetKind());
    return kinds;
}

// RECT has no comparison operator; as a vector it can be compared by EXPECT_EQ, which prints the
// four numbers when they differ.
std::vector<int> RectDockMarkers(const RECT& rc)
{
    return {rc.left, rc.top, rc.right, rc.bottom};
}

} // namespace

// CorrectStyle works from the style and the facts alone, so each row is one complete case and
// needs no paint manager or screen.
TEST(DockMarkerStyle, CorrectionByDepthSystemAndTheme)
{
    struct Row { int nStyle; DOCKMARKERSTYLEFACTS facts; int nExpected; };
    // The rules build on each other: the automatic style 4 at 16 bits first becomes the XP look 2,
    // which then drops to 1 for lack of colours. Style 3 at 16 bits stays 3, because the Office
    // rule asks for true colour and the depth limit of the XP look does not touch it.
    const Row rows[] = {
        // Automatic: the XP look, the Vista look only with composition on Vista.
        {4, Facts(32, true, false, false, false), 2},
        {4, Facts(32, true, true, true, false), 3},
        {4, Facts(32, true, true, false, false), 2},
        // The XP look needs Windows 2000 and more than 23 bits per pixel.
        {2, Facts(16, true, false, false, false), 1},
        {2, Facts(24, true, false, false, false), 2},
        {2, Facts(32, false, false, false, false), 1},
        {4, Facts(16, true, false, false, false), 1},
        // Office 2007/2010 family and Studio 2010 with true colour: always the 2010 look.
        {4, Facts(32, true, false, false, true), 5},
        {1, Facts(24, true, false, false, true), 5},
        {3, Facts(32, true, true, true, true), 5},
        {3, Facts(16, true, true, true, true), 3},
        {1, Facts(32, true, false, false, false), 1},
        {7, Facts(32, true, false, false, false), 7},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.nExpected, DockMarkerBase::CorrectStyle(r.nStyle, r.facts))
            << "style " << r.nStyle << " at " << r.facts.m_nBitsPerPixel << " bpp";
}

// CreateForStyle hands over a new marker, which the unique_ptr owns; each reset deletes the one
// before. Styles 2, 3 and 5 name their class directly, and style 1 leaves the choice to the
// manager's look member.
TEST(DockMarkerStyle, ClassesOfTheStylesAndTheLook)
{
    ReadyManager<CExtPaintManager> base;
    std::unique_ptr<DockMarkerBase> p(DockMarkerBase::CreateForStyle(&base.pm, 2));
    EXPECT_NE(nullptr, dynamic_cast<DockMarker2008XP*>(p.get()));
    p.reset(DockMarkerBase::CreateForStyle(&base.pm, 3));
    EXPECT_NE(nullptr, dynamic_cast<DockMarker2008Vista*>(p.get()));
    p.reset(DockMarkerBase::CreateForStyle(&base.pm, 5));
    EXPECT_NE(nullptr, dynamic_cast<DockMarker2010*>(p.get()));
    // Any other style: the look (3 from the constructor) picks Beta2, look 1 the classic.
    ASSERT_EQ(3, base.pm.m_nDockingMarkerStyle);
    p.reset(DockMarkerBase::CreateForStyle(&base.pm, 1));
    // typeid compares the exact class. A dynamic_cast to DockMarkerBase would also accept a
    // DockMarkerBeta2, so it could not tell the two results apart.
    EXPECT_EQ(typeid(DockMarkerBeta2), typeid(*p));
    base.pm.m_nDockingMarkerStyle = 1;
    p.reset(DockMarkerBase::CreateForStyle(&base.pm, 1));
    EXPECT_EQ(typeid(DockMarkerBase), typeid(*p));
    base.pm.m_nDockingMarkerStyle = 9;
    // MFC throws its exceptions as pointers, so the handler frees the object with Delete(). The
    // throw comes before reset() runs, so p still holds the marker made for look 1.
    bool bThrown = false;
    try
    {
        p.reset(DockMarkerBase::CreateForStyle(&base.pm, 1));
    }
    catch (CNotSupportedException* e)
    {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
}

// The same automatic style 4 goes to two themes on one screen: the XP theme corrects it to 2, the
// Office 2007 theme to 5. The members then get the class of the corrected style.
TEST(DockMarkerStyle, ScreenDepthAndThemeDecideTheMembersOfAGroup)
{
    // The test display has true colour and no desktop composition.
    const DOCKMARKERSTYLEFACTS facts = DockMarkerBase::QueryStyleFacts(nullptr);
    // Both facts are needed for the numbers below: under 24 bits the XP look would fall back to 1,
    // and with composition on Vista or later style 4 would become 3.
    ASSERT_GE(facts.m_nBitsPerPixel, 24);
    ASSERT_FALSE(facts.m_bComposition);
    const RECT rcArea = {0, 0, 400, 300};
    {
        ReadyManager<MarkerManager<CExtPaintManagerXP>> xp;
        // Given a kind and an area, the constructor builds the children at once, so no Create call
        // follows.
        DockMarkerBase group(&xp.pm, 4, __EDMK_EDGES, &rcArea);
        EXPECT_EQ(2, group.GetStyle());
        ASSERT_EQ(4, group.GetChildCount());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(typeid(DockMarker2008XP), typeid(*group.GetChild(i)));
        // Four and not five: the group object is constructed here directly, and only its members
        // come from CreateDockMarker.
        EXPECT_EQ(4, xp.pm.m_nCreated);
        EXPECT_EQ(std::vector<int>({2, 2, 2, 2}), xp.pm.m_arrStyles);
    }
    {
        ReadyManager<MarkerManager<CExtPaintManagerOffice2007_R1>> office;
        DockMarkerBase group(&office.pm, 4, __EDMK_EDGES, &rcArea);
        EXPECT_EQ(5, group.GetStyle());
        ASSERT_EQ(4, group.GetChildCount());
        EXPECT_EQ(typeid(DockMarker2010), typeid(*group.GetChild(0)));
    }
}

// The order of the children is part of the contract, since the marker windows are later made in
// the same order. A compass group starts with the compass, kind 4; the tab variant puts kind 8
// between it and the edges 0 to 3.
TEST(DockMarkerKinds, GroupsAndTheirChildOrder)
{
    ReadyManager<MarkerManager<CExtPaintManager>> pm;
    const RECT rcArea = {0, 0, 400, 300};
    struct Row { int nKind; std::vector<int> children; };
    const Row rows[] = {
        {__EDMK_EDGES, {0, 1, 2, 3}},
        {__EDMK_COMPASS_GROUP, {4, 0, 1, 2, 3}},
        {__EDMK_COMPASS_TAB_GROUP, {4, 8, 0, 1, 2, 3}},
        {__EDMK_TOP, {}},
        {__EDMK_TAB, {}},
    };
    for (const Row& r : rows)
    {
        // The style changes the class and the images of the children but not their number or
        // order, so every row is run with four styles.
        for (int nStyle : {1, 2, 3, 5})
        {
            DockMarkerBase m(&pm.pm, nStyle);
            ASSERT_TRUE(m.Create(false, r.nKind, rcArea)) << r.nKind << " style " << nStyle;
            EXPECT_EQ(r.nKind, m.GetKind());
            EXPECT_EQ(r.children, ChildKinds(m)) << r.nKind << " style " << nStyle;
        }
    }
    // Kind -1: success and nothing; kind 9: failure.
    DockMarkerBase empty(&pm.pm, 1);
    EXPECT_TRUE(empty.Create(false, __EDMK_EMPTY, rcArea));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(0, empty.GetChildCount());
    // An unknown kind is told from the empty kind by the return value alone, as both leave the
    // marker empty and without children.
    EXPECT_FALSE(empty.Create(false, 9, rcArea));
    EXPECT_TRUE(empty.IsEmpty());
}

// Checks the normal image of single markers by style, kind and edge position. In the 2008 looks an
// outer marker is one pixel longer in the direction of its edge: style 2 has 29 x 31 inside and 29
// x 32 outside for the top, and 31 x 29 and 32 x 29 for the sides. Style 5 uses 32 x 32 in both
// places.
TEST(DockMarkerKinds, ImagesSizesAndRegions)
{
    ReadyManager<CExtPaintManager> pm;
    const RECT rcArea = {0, 0, 400, 300};
    struct Row { int nStyle; int nKind; bool bOuter; int cx, cy; };
    const Row rows[] = {
        {1, 0, false, 23, 26}, {1, 2, false, 26, 23}, {1, 4, false, 88, 88}, {1, 8, false, 25, 25},
        {2, 0, false, 29, 31}, {2, 3, false, 31, 29}, {2, 0, true, 29, 32}, {2, 2, true, 32, 29},
        {2, 4, false, 41, 41}, {2, 8, false, 41, 41},
        {3, 1, false, 35, 35}, {3, 1, true, 35, 36}, {3, 3, true, 36, 35}, {3, 4, false, 77, 75},
        {5, 0, false, 32, 32}, {5, 3, true, 32, 32}, {5, 4, false, 112, 112}, {5, 8, false, 112, 112},
    };
    for (const Row& r : rows)
    {
        std::unique_ptr<DockMarkerBase> m(DockMarkerBase::CreateForStyle(&pm.pm, r.nStyle));
        // The edge flag goes in before Create, which loads the image that depends on it.
        m->SetOuterEdge(r.bOuter);
        ASSERT_TRUE(m->Create(!r.bOuter, r.nKind, rcArea)) << r.nStyle << "/" << r.nKind;
        EXPECT_EQ(r.cx, m->m_bmpNormal.GetSize().cx) << r.nStyle << "/" << r.nKind;
        EXPECT_EQ(r.cy, m->m_bmpNormal.GetSize().cy) << r.nStyle << "/" << r.nKind;
        ASSERT_NE(nullptr, m->GetRegion());
        // The region covers the drawn marker and leaves out the key-coloured corners.
        RECT rcBox;
        ASSERT_NE(NULLREGION, ::GetRgnBox(m->GetRegion(), &rcBox));
        EXPECT_FALSE(::PtInRegion(m->GetRegion(), 0, 0)) << r.nStyle << "/" << r.nKind;
        // The centre has to be inside: for the 23 x 26 marker that is the point (11, 13). Together
        // with the corner check this catches a region that is inverted or covers the full
        // rectangle.
        EXPECT_TRUE(::PtInRegion(m->GetRegion(), r.cx / 2, r.cy / 2));
    }
    // The classic look: its own images, one for both states.
    pm.pm.m_nDockingMarkerStyle = 1;
    // Look 1 with style 1 gives the plain DockMarkerBase, whose top image is 43 x 30; under look 3
    // the same style and kind gave 23 x 26.
    std::unique_ptr<DockMarkerBase> classic(DockMarkerBase::CreateForStyle(&pm.pm, 1));
    ASSERT_TRUE(classic->Create(true, __EDMK_TOP, rcArea));
    EXPECT_EQ(43, classic->m_bmpNormal.GetSize().cx);
    EXPECT_EQ(30, classic->m_bmpNormal.GetSize().cy);
    // The same object is created a second time with another kind, and its image size then follows
    // the new kind.
    ASSERT_TRUE(classic->Create(true, __EDMK_COMPASS, rcArea));
    EXPECT_EQ(83, classic->GetImageSize().cx);
}

// A group of kind compass without an outer edge: the children are placed around the centre (200,
// 150) of the area. The compass starts at 200 - 56 = 144 and 150 - 56 = 94.
TEST(DockMarkerPositions, CompassSquareAndOffsetsOfThe2010Look)
{
    ReadyManager<MarkerManager<CExtPaintManager>> pm;
    const RECT rcArea = {0, 0, 400, 300};
    DockMarkerBase m(&pm.pm, 5);
    ASSERT_TRUE(m.Create(false, __EDMK_COMPASS_GROUP, rcArea));
    ASSERT_EQ(5, m.GetChildCount());
    // Compass 112 x 112 centred; the square S = (138, 88, 262, 212) holds the edge markers,
    // which the 2010 look moves 10 pixels inwards.
    EXPECT_EQ(RectDockMarkers(RECT{144, 94, 256, 206}), RectDockMarkers(m.GetChild(0)->GetRect()));
    // The 32-pixel markers are centred on the middle lines, so 200 - 16 = 184. The top one starts
    // at 88 + 10 = 98 and the bottom one at 212 - 32 - 10 = 170; left and right follow in the same
    // way with 138 + 10 = 148 and 262 - 32 - 10 = 220.
    EXPECT_EQ(RectDockMarkers(RECT{184, 98, 216, 130}), RectDockMarkers(m.GetChild(1)->GetRect()));   // top
    EXPECT_EQ(RectDockMarkers(RECT{184, 170, 216, 202}), RectDockMarkers(m.GetChild(2)->GetRect()));  // bottom
    EXPECT_EQ(RectDockMarkers(RECT{148, 134, 180, 166}), RectDockMarkers(m.GetChild(3)->GetRect()));  // left
    EXPECT_EQ(RectDockMarkers(RECT{220, 134, 252, 166}), RectDockMarkers(m.GetChild(4)->GetRect()));  // right
    // Around a compass the edge markers are inner ones, so they take the inner images and are not
    // moved by the frame's margins.
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(m.GetChild(i)->IsOuterEdge());
}

TEST(DockMarkerPositions, OuterEdgesMoveInByTheMarginsAndBeta2Recentres)
{
    ReadyManager<MarkerManager<CExtPaintManager>> pm;
    const RECT rcArea = {0, 0, 400, 300};
    RECT rcMargins;
    pm.pm.GetDockMarkerMargins(rcMargins);
    // The rectangles below are worked out with a margin of 5, so a theme value that differs should
    // stop the test here and not show up as wrong positions.
    ASSERT_EQ(5, rcMargins.top);
    {
        DockMarkerBase m(&pm.pm, 5);
        ASSERT_TRUE(m.Create(false, __EDMK_EDGES, rcArea));
        // The top marker starts at the margin, 5, and ends at 5 + 32 = 37. At the far sides the
        // size comes off too: 300 - 5 - 32 = 263 for the bottom and 400 - 5 - 32 = 363 for the
        // right.
        EXPECT_EQ(RectDockMarkers(RECT{184, 5, 216, 37}), RectDockMarkers(m.GetChild(0)->GetRect()));
        EXPECT_EQ(RectDockMarkers(RECT{184, 263, 216, 295}), RectDockMarkers(m.GetChild(1)->GetRect()));
        EXPECT_EQ(RectDockMarkers(RECT{5, 134, 37, 166}), RectDockMarkers(m.GetChild(2)->GetRect()));
        EXPECT_EQ(RectDockMarkers(RECT{363, 134, 395, 166}), RectDockMarkers(m.GetChild(3)->GetRect()));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(m.GetChild(i)->IsOuterEdge());
    }
    {
        // Beta2: marker 23 x 26 on a 33 x 34 frame, shift 5, layout values per edge.
        DockMarkerBase m(&pm.pm, 1);
        ASSERT_TRUE(m.Create(false, __EDMK_EDGES, rcArea));
        // The manager still has look 3 from its constructor, so style 1 gives Beta2 children
        // although the group itself is a plain DockMarkerBase.
        ASSERT_EQ(typeid(DockMarkerBeta2), typeid(*m.GetChild(0)));
        const DockMarkerBase* top = m.GetChild(0);
        // The frame is centred, not the marker: (400 - 33) / 2 = 183 in whole numbers, and the
        // marker's own start at (400 - 23) / 2 = 188 lies the shift of 5 further in. Downwards the
        // frame runs from 5 to 5 + 34 = 39.
        EXPECT_EQ(RectDockMarkers(RECT{183, 5, 216, 39}), RectDockMarkers(top->GetRect()));
        EXPECT_EQ(6, top->m_nLayoutA);
        EXPECT_EQ(4, top->m_nLayoutB);
        const DockMarkerBase* right = m.GetChild(3);
        // At the right edge the frame lies on its side, 34 wide and 33 high: 400 - 5 - 34 = 361
        // across and (300 - 33) / 2 = 133 down.
        EXPECT_EQ(RectDockMarkers(RECT{361, 133, 395, 166}), RectDockMarkers(right->GetRect()));
        EXPECT_EQ(3, right->m_nLayoutA);
        EXPECT_EQ(6, right->m_nLayoutB);
        // For an outer Beta2 marker GetImageSize reports the frame of 33 x 34, not the 23 x 26 of
        // the marker image.
        EXPECT_EQ(33, top->GetImageSize().cx);
        EXPECT_EQ(34, top->GetImageSize().cy);
    }
}

namespace {

// What the maker was told about one window. pBar is kept for comparison and is not owned.
struct MadeWindow
{
    int nKind;
    CObject* pBar;
    RECT rc;
};
// These two are global because the maker is a plain function pointer and has no argument through
// which a test could pass its own lists. The tests clear them around their use.
std::vector<MadeWindow> g_made;
// Owns the windows the recording maker returned, until the test deletes them.
std::vector<CWnd*> g_windows;

// Takes the place of the function that makes marker windows. It stores the request and returns a
// CWnd object without a window handle, so nothing appears on the screen and the order of calls can
// be compared afterwards.
CWnd* RecordMarkerWindow(const DOCKMARKERWINDOWDATA& d)
{
    g_made.push_back({d.m_nKind, d.m_pBar, d.m_rcScreen});
    g_windows.push_back(new CWnd);
    return g_windows.back();
}

// The recording marker maker while it lives; the maker installed before comes back after.
class RecordingMakerScope
{
public:
    // The old pointer is saved in the initialiser list, which runs before the body puts the
    // recorder in its place.
    RecordingMakerScope() : m_pfnOld(g_pfnExtCreateDockMarkerWnd) { g_pfnExtCreateDockMarkerWnd = &RecordMarkerWindow; }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests do not get the recorder.
    ~RecordingMakerScope() { g_pfnExtCreateDockMarkerWnd = m_pfnOld; }

private:
    decltype(g_pfnExtCreateDockMarkerWnd) m_pfnOld;
};

} // namespace

// Follows one group from kind to windows: the group is laid out, and the maker is called once for
// each child in child order. The group itself gets no window, hence 6 calls for the compass, the
// tab marker and four edges.
TEST(DockMarkerWindows, MadeInChildOrderEachOnTheWindowBeforeIt)
{
    ReadyManager<MarkerManager<CExtPaintManager>> pm;
    g_made.clear();
    std::vector<CWnd*> list;
    CWnd bar;
    const RECT rcArea = {0, 0, 400, 300};
    {
        RecordingMakerScope maker;
        ASSERT_TRUE(ExtCreateDockMarkerWindows(&pm.pm, nullptr, __EDMK_COMPASS_TAB_GROUP, rcArea,
                                               list, 2, &bar));
    }
    // A fatal check, since the comparisons that follow mean little with a different number of
    // calls.
    ASSERT_EQ(6u, g_made.size());
    std::vector<int> kinds;
    for (const MadeWindow& w : g_made)
        kinds.push_back(w.nKind);
    EXPECT_EQ(std::vector<int>({4, 8, 0, 1, 2, 3}), kinds);
    // A group has no image of its own: its children get the bar.
    for (const MadeWindow& w : g_made)
        EXPECT_EQ(&bar, w.pBar);
    EXPECT_EQ(6u, list.size());
    // The windows are freed through g_windows, where the maker put them. The entries of list must
    // not be deleted as well.
    for (CWnd* p : g_windows)
        delete p;
    g_windows.clear();
}

// The bits are meant for per-pixel alpha blending, which expects colour channels already
// multiplied by alpha. The expected pictures are written top row first, as they look on the
// screen.
TEST(DockHighlight, PixelsPremultipliedAtHalfOpacity)
{
    const COLORREF clrFill = RGB(200, 100, 50), clrBorder = RGB(10, 20, 31);
    // Both are 0xAARRGGBB with alpha 0x80. The fill's 200, 100, 50 halve to 0x64, 0x32, 0x19; the
    // border's 10, 20, 31 give 0x05, 0x0A, 0x0F, the odd 31 being rounded down to 15.
    const DWORD F = 0x80643219, B = 0x80050A0F;
    struct Row
    {
        bool bUseAreas, bReverse;
        RECT a1, a2;
        const char* rows[5];
    };
    // In the picture with two areas, the second area covers columns 1 to 4 from row 3 down. The
    // main area's closing row 2 is therefore fill at columns 2 and 3, inside the second area's
    // border, and border everywhere else.
    const Row rows[] = {
        {false, false, {}, {}, {"BBBBBB", "BFFFFB", "BFFFFB", "BFFFFB", "BBBBBB"}},
        // Reversed: the closing edge is the top one (y <= top + width).
        {false, true, {}, {}, {"BBBBBB", "BBBBBB", "BFFFFB", "BFFFFB", "BFFFFB"}},
        // Two areas: the main area stays open where the second one joins it.
        {true, false, {0, 0, 6, 3}, {1, 3, 5, 5}, {"BBBBBB", "BFFFFB", "BBFFBB", ".BFFB.", ".BBBB."}},
    };
    for (const Row& r : rows)
    {
        DWORD bits[30];
        // Starts from a value that is none of the expected ones. Pixels outside the areas must
        // come out as 0, so the builder has to write them too and may not just skip them.
        std::fill(std::begin(bits), std::end(bits), 0xDEADBEEF);
        ExtBuildDockHighlightBits(bits, 6, 5, r.bUseAreas, r.bReverse, &r.a1, &r.a2, clrFill,
                                  clrBorder, 1);
        for (int y = 0; y < 5; ++y)
        {
            for (int x = 0; x < 6; ++x)
            {
                const char c = r.rows[y][x];
                const DWORD expected = c == 'B' ? B : (c == 'F' ? F : 0);
                // Bottom-up rows: stored row 0 is the lowest.
                EXPECT_EQ(expected, bits[(4 - y) * 6 + x]) << x << "," << y << " " << r.rows[0];
            }
        }
    }
    // No border below a width of 1.
    DWORD bits[6];
    // With no areas in use the two area pointers may be null, and the whole 3 x 2 picture counts
    // as one area.
    ExtBuildDockHighlightBits(bits, 3, 2, false, false, nullptr, nullptr, clrFill, clrBorder, 0);
    for (DWORD v : bits)
        EXPECT_EQ(F, v);
}

TEST(DockHighlight, DefaultColoursAndTheCallerPixelForm)
{
    ReadyManager<CExtPaintManager> pm;
    // COLORREF(-1) stands for a colour the caller did not choose, which the function replaces by
    // the look's default.
    COLORREF clrFill = COLORREF(-1), clrBorder = COLORREF(-1);
    pm.pm.m_nDockingMarkerStyle = 1;
    ExtDockHighlightColors(&pm.pm, clrFill, clrBorder, 2, 32);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), clrFill);
    EXPECT_EQ(::GetSysColor(COLOR_ACTIVEBORDER), clrBorder);
    pm.pm.m_nDockingMarkerStyle = 3;
    clrFill = clrBorder = COLORREF(-1);
    // With look 3 and a width of 0 only the fill gets a default; the border keeps its -1.
    ExtDockHighlightColors(&pm.pm, clrFill, clrBorder, 0, 32);
    EXPECT_EQ(RGB(0, 64, 196), clrFill);
    EXPECT_EQ(COLORREF(-1), clrBorder);

    // Palette screens: a checkerboard of colour 16 over the painted pixels only.
    const DWORD kOld = 0x00102030;
    DWORD px[4 * 3];
    std::fill(std::begin(px), std::end(px), kOld);
    const RECT a1 = {1, 0, 4, 3};
    // This form changes the caller's pixels in place, unlike the builder above, which fills its
    // own bits. The area leaves out column 0, where the old pixels have to survive.
    ExtPaintDockHighlightPixels(&pm.pm, px, 4, 3, true, false, &a1, nullptr, RGB(255, 0, 0),
                                RGB(0, 0, 0), 1, 8);
    const COLORREF c16 = pm.pm.LookupColor(COLOR_BTNSHADOW);
    // The system colour is a COLORREF with red in the low byte, while the pixels have blue there.
    const DWORD S = (DWORD(GetRValue(c16)) << 16) | (DWORD(GetGValue(c16)) << 8) | GetBValue(c16);
    // Inside the area a pixel takes the shadow colour where x + y is even: (2, 0), (1, 1), (3, 1)
    // and (2, 2). Column 0 keeps its old value even at (0, 0) and (0, 2), and the red fill plays
    // no part.
    const DWORD expected[12] = {kOld, kOld, S, kOld, kOld, S, kOld, S, kOld, kOld, S, kOld};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(expected[i], px[i]) << i;

    // True colour: the average of old pixel and colour, lightened by a tenth (look 1,
    // which keeps the caller's fill).
    pm.pm.m_nDockingMarkerStyle = 1;
    // The old pixels are RGB(32, 64, 96). Averaged with RGB(100, 50, 0) they give 132 / 2 = 66,
    // 114 / 2 = 57 and 96 / 2 = 48.
    std::fill(std::begin(px), std::end(px), 0x00204060);
    ExtPaintDockHighlightPixels(&pm.pm, px, 4, 3, false, false, nullptr, nullptr,
                                RGB(100, 50, 0), RGB(0, 0, 0), 0, 32);
    // The average RGB(66, 57, 48), its lightness 0.224 moved a tenth towards white.
    EXPECT_EQ(0x00584C40u, px[5]);   // RGB(88, 76, 64) in the 0x00RRGGBB pixel
}

namespace {

// Two 4 x 2 images: a key-coloured left column, a blue rest.
void TwoImages(CExtBitmap& normal, CExtBitmap& hover, COLORREF key)
{
    for (CExtBitmap* p : {&normal, &hover})
    {
        // CreateFilled starts each image afresh, so the tests call this helper again to undo an
        // adjustment. The helper returns void because ASSERT_TRUE can only be used in such
        // functions.
        ASSERT_TRUE(p->CreateFilled(RGB(40, 80, 160), SIZE{4, 2}));
        p->SetPixelColor(0, 0, key);
        p->SetPixelColor(0, 1, key);
    }
}

// Looks at the 4 x 2 pixels of the images TwoImages makes, and needs both bitmaps to be at least
// that large.
bool SameBitmap(const CExtBitmap& a, const CExtBitmap& b)
{
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            if (a.GetPixelColor(x, y) != b.GetPixelColor(x, y))
                return false;
    return true;
}

} // namespace

// Compares the adjusted images with ones built from the same reference by AdjustHLSInColorRange.
// That shows which adjustments a theme applies and in which order; the colour arithmetic itself is
// not checked here.
TEST(DockMarkerColours, AdjustmentByThemeFamily)
{
    const COLORREF key = RGB(255, 0, 255);
    CExtBitmap ref;
    ASSERT_TRUE(ref.CreateFilled(RGB(40, 80, 160), SIZE{4, 2}));
    ref.SetPixelColor(0, 0, key);
    ref.SetPixelColor(0, 1, key);
    // Works on a copy, so ref stays the unadjusted image. The key colour is passed along to be
    // left out of the change.
    auto adjusted = [&](double h, double l, double s) {
        CExtBitmap b(ref);
        b.AdjustHLSInColorRange(key, 0, h, l, s);
        return b;
    };
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerXP> xp;
    ReadyManager<CExtPaintManagerStudio2005> studio2005;
    ReadyManager<CExtPaintManagerStudio2008> studio2008;
    // The plain marker look, whose images the themes adjust.
    for (CExtPaintManager* p : {static_cast<CExtPaintManager*>(&studio2005.pm),
                                static_cast<CExtPaintManager*>(&studio2008.pm)})
        p->m_nDockingMarkerStyle = 1;
    // The olive scheme (set after the managers, whose construction detects the scheme).
    const int nSavedScheme = g_PaintManagerHolder.m_nLunaColorScheme;
    // The scheme lives in the holder shared by the paint managers, so it is put back at the end of
    // the test.
    g_PaintManagerHolder.m_nLunaColorScheme = 2;
    // The amounts expected below belong to the olive scheme without high contrast; the test stops
    // if either condition does not hold.
    ASSERT_EQ(2, studio2005.pm.GetLunaColorScheme());
    ASSERT_FALSE(base.pm.IsHighContrastMode());
    {
        // The classic and XP looks adjust only the 2008-style markers; theirs are not.
        for (CExtPaintManager* p : {static_cast<CExtPaintManager*>(&base.pm),
                                    static_cast<CExtPaintManager*>(&xp.pm)})
        {
            CExtBitmap n, h;
            TwoImages(n, h, key);
            // These two managers keep look 3 from their constructors. With look 1 the base manager
            // would count as 2008-style, and this check would no longer describe it.
            ExtAdjustDockMarkerBitmaps(p, __EDMK_TOP, n, key, h, key, 32);
            EXPECT_TRUE(SameBitmap(ref, n));
            EXPECT_TRUE(SameBitmap(ref, h));
        }
    }
    {
        // Studio 2005 (2008-style markers) on the olive scheme: the hover image lightened,
        // then both turned in hue and desaturated; the key column untouched.
        ASSERT_TRUE(studio2005.pm.IsDockMarkerStyle2008(__EDMK_TOP));
        CExtBitmap n, h;
        TwoImages(n, h, key);
        ExtAdjustDockMarkerBitmaps(&studio2005.pm, __EDMK_TOP, n, key, h, key, 32);
        // The hover image goes through two separate steps, lighter by 0.35 first and then the
        // olive turn, whereas the normal image gets the turn alone. Merging or swapping the steps
        // could change the rounding and so the exact pixels compared here.
        CExtBitmap hExpected = adjusted(0.0, 0.35, 0.0);
        hExpected.AdjustHLSInColorRange(key, 0, 0.6, 0.0, -0.45);
        EXPECT_TRUE(SameBitmap(adjusted(0.6, 0.0, -0.45), n));
        EXPECT_TRUE(SameBitmap(hExpected, h));
        EXPECT_EQ(key, h.GetPixelColor(0, 1));
        // Makes sure something changed at all. If the adjustment did nothing, the expected images
        // would be unchanged too and the comparisons above would still pass.
        EXPECT_NE(RGB(40, 80, 160), n.GetPixelColor(2, 1));
        // The compass is left alone.
        TwoImages(n, h, key);
        ExtAdjustDockMarkerBitmaps(&studio2005.pm, __EDMK_COMPASS, n, key, h, key, 32);
        EXPECT_TRUE(SameBitmap(ref, h));
        // Palette screens: the classic rule, hover brighter and grey, normal darker.
        TwoImages(n, h, key);
        ExtAdjustDockMarkerBitmaps(&studio2005.pm, __EDMK_LEFT, n, key, h, key, 8);
        // A saturation change of -1.0 takes the colour out completely, so on a palette screen the
        // two states differ in lightness alone: 0.3 up for hover, 0.15 down for normal.
        EXPECT_TRUE(SameBitmap(adjusted(0.0, 0.3, -1.0), h));
        EXPECT_TRUE(SameBitmap(adjusted(0.0, -0.15, -1.0), n));
    }
    {
        // Studio 2008 with true colour: its own images stay as drawn.
        CExtBitmap n, h;
        TwoImages(n, h, key);
        // Look 1 alone would suggest an adjustment, as for Studio 2005, but on a true-colour
        // screen this theme does not count its markers as 2008-style.
        ExtAdjustDockMarkerBitmaps(&studio2008.pm, __EDMK_TOP, n, key, h, key, 32);
        EXPECT_TRUE(SameBitmap(ref, n));
        EXPECT_TRUE(SameBitmap(ref, h));
    }
    g_PaintManagerHolder.m_nLunaColorScheme = nSavedScheme;
}

TEST(DockMarkerColours, AdjustedLookFollowsTheMarkerLookMember)
{
    // The question is answered by the dock-marker look member, whatever docking style
    // the theme reports; Studio 2008 keeps its own images on true-colour screens.
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerStudio2005> studio2005;
    ReadyManager<CExtPaintManagerStudio2008> studio2008;
    HDC hDC = ::GetDC(nullptr);
    // The depth is bits per pixel times colour planes, since some display modes spread a pixel
    // over several planes.
    const int nBits = ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
    ::ReleaseDC(nullptr, hDC);
    ASSERT_GT(nBits, 23);
    ASSERT_TRUE(g_PaintManagerHolder.IsWin2000OrLater());
    // The theme reports docking style 1 throughout, yet the row with look 3 expects false. That is
    // what shows that the look member decides.
    ASSERT_EQ(1, studio2005.pm.GetDockMarkerStyle());
    struct Row { CExtPaintManager* pPM; int nLook; bool bExpected; };
    const Row rows[] = {
        {&base.pm, 3, false}, {&base.pm, 2, false}, {&base.pm, 1, true},
        {&studio2005.pm, 3, false}, {&studio2005.pm, 1, true},
        {&studio2008.pm, 1, false}, {&studio2008.pm, 3, false},
    };
    for (const Row& r : rows)
    {
        // The rows share their managers, so each one sets the look it needs and does not rely on
        // what an earlier row left.
        r.pPM->m_nDockingMarkerStyle = r.nLook;
        EXPECT_EQ(r.bExpected, r.pPM->IsDockMarkerStyle2008(__EDMK_TOP))
            << r.pPM->GetRuntimeClass()->m_lpszClassName << " look " << r.nLook;
    }
    // The constructors leave the look at 3.
    ReadyManager<CExtPaintManagerXP> fresh;
    EXPECT_EQ(3, fresh.pm.m_nDockingMarkerStyle);
    EXPECT_FALSE(fresh.pm.IsDockMarkerStyle2008(__EDMK_LEFT));
}

// The compass draws outlines around the part under the mouse, not filled shapes, so each row names
// points on the lines and points beside or between them.
TEST(DockMarkerHover, LinesOfTheBeta2Compass)
{
    ReadyManager<CExtPaintManager> pm;
    const COLORREF kBack = RGB(255, 255, 255), kLine = RGB(0, 96, 196);
    struct Row { int nSub; std::vector<POINT> on, off; };
    // For the top part the upright lines at columns 29 and 57 reach from row 0 to row 22, and row
    // 23 is background again. The bottom part begins at row 64, with row 63 still background, so
    // its lines are one pixel longer: rows 64 to 87 are 24 pixels against 23. Left and right
    // repeat this with x and y exchanged.
    const Row rows[] = {
        {__EDMK_TOP, {{29, 0}, {57, 0}, {29, 22}, {57, 22}}, {{29, 23}, {30, 1}, {58, 0}}},
        {__EDMK_BOTTOM, {{29, 87}, {29, 64}, {57, 87}}, {{29, 63}, {40, 86}}},
        {__EDMK_LEFT, {{0, 29}, {22, 57}, {0, 57}}, {{23, 29}, {1, 30}}},
        {__EDMK_RIGHT, {{64, 29}, {87, 29}, {87, 57}}, {{63, 29}, {86, 40}}},
        {__EDMK_TAB, {{23, 28}, {28, 23}, {58, 23}, {23, 58}}, {{40, 40}}},
    };
    for (const Row& r : rows)
    {
        // A new canvas for every row, as lines left from the previous part would make the
        // background points fail.
        PixelCanvas canvas(100, 100, kBack);
        ExtPaintDockMarkerHover(&pm.pm, canvas.dc(), RECT{0, 0, 88, 88}, __EDMK_COMPASS, true,
                                false, r.nSub);
        for (POINT pt : r.on)
            EXPECT_EQ(kLine, canvas.At(pt.x, pt.y)) << r.nSub << ": " << pt.x << "," << pt.y;
        for (POINT pt : r.off)
            EXPECT_EQ(kBack, canvas.At(pt.x, pt.y)) << r.nSub << ": " << pt.x << "," << pt.y;
    }
    // A hovered outer top marker: top, left and right edges, not the bottom one.
    PixelCanvas canvas(40, 40, kBack);
    // The sub-part is -1 because a single marker has no parts. The rectangle is the 33 x 34 frame
    // of an outer Beta2 marker, so its last column is 32 and its last row 33.
    ExtPaintDockMarkerHover(&pm.pm, canvas.dc(), RECT{0, 0, 33, 34}, __EDMK_TOP, true, true, -1);
    EXPECT_EQ(kLine, canvas.At(10, 0));
    EXPECT_EQ(kLine, canvas.At(0, 10));
    EXPECT_EQ(kLine, canvas.At(32, 10));
    EXPECT_EQ(kBack, canvas.At(10, 33));
    // The classic look has no hover lines.
    pm.pm.m_nDockingMarkerStyle = 1;
    // Wipes the lines of the previous call; (10, 0) is still line-coloured from it and would hide
    // whether look 1 draws anything.
    canvas.Fill(kBack);
    ExtPaintDockMarkerHover(&pm.pm, canvas.dc(), RECT{0, 0, 33, 34}, __EDMK_TOP, true, true, -1);
    EXPECT_EQ(kBack, canvas.At(10, 0));
}

namespace {

// A Studio 2008 theme whose high-contrast answer the test chooses.
class ContrastStudio2008 : public CExtPaintManagerStudio2008
{
public:
    // Answers from the member and not from the system setting, so both cases can be tested on any
    // desktop.
    bool IsHighContrastMode() override { return m_bHighContrast; }
    bool m_bHighContrast = false;
};

// The same switch for the Studio 2010 theme, so both themes can run through one table.
class ContrastStudio2010 : public CExtPaintManagerStudio2010
{
public:
    bool IsHighContrastMode() override { return m_bHighContrast; }
    bool m_bHighContrast = false;
};

// Restores the real screen depth when a test leaves.
struct DepthOverride
{
    explicit DepthOverride(int nBits) { OverrideScreenColorDepth(nBits); }
    ~DepthOverride() { OverrideScreenColorDepth(0); }
};

} // namespace

// Checks the choice of class as the paint manager makes it. The look counts only when the style is
// not 2, 3 or 5: look 1 with style 2 still gives the XP marker.
TEST(DockMarkerPaintManager, CreateDockMarkerGivesTheClassOfTheStyleOrLook)
{
    ReadyManager<CExtPaintManager> pm;
    // The type is held by reference because type_info cannot be copied; the objects typeid names
    // live as long as the program.
    struct Row { int nLook, nStyle; const std::type_info& expected; };
    // Style 4 with look 2 gives Beta2 and not the XP marker, so CreateDockMarker takes the style
    // as it is. Correcting the automatic style is done before, when a group is built.
    const Row rows[] = {
        {3, 2, typeid(DockMarker2008XP)},   {3, 3, typeid(DockMarker2008Vista)},
        {3, 5, typeid(DockMarker2010)},     {3, 1, typeid(DockMarkerBeta2)},
        {2, 4, typeid(DockMarkerBeta2)},    {1, 1, typeid(DockMarkerBase)},
        {1, 0, typeid(DockMarkerBase)},     {1, 2, typeid(DockMarker2008XP)},
    };
    for (const Row& r : rows)
    {
        pm.pm.m_nDockingMarkerStyle = r.nLook;
        // The caller owns the result. Deleting it through CObject works because that class has a
        // virtual destructor.
        std::unique_ptr<CObject> p(pm.pm.CreateDockMarker(r.nStyle));
        ASSERT_NE(nullptr, p.get());
        EXPECT_EQ(r.expected, typeid(*p)) << "look " << r.nLook << " style " << r.nStyle;
        const DockMarkerBase* pMarker = dynamic_cast<DockMarkerBase*>(p.get());
        ASSERT_NE(nullptr, pMarker);
        // A new marker has neither image nor children until Create is called on it.
        EXPECT_TRUE(pMarker->IsEmpty());
        EXPECT_EQ(0, pMarker->GetChildCount());
    }
    // A look the paint manager does not know is refused.
    pm.pm.m_nDockingMarkerStyle = 7;
    bool bThrown = false;
    try
    {
        std::unique_ptr<CObject> p(pm.pm.CreateDockMarker(1));
    }
    catch (CNotSupportedException* e)
    {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
}

// The manager's version fills an MFC CObArray. It starts with one entry here to show that the old
// contents are replaced and not appended to.
TEST(DockMarkerPaintManager, WindowsOfAGroupReplaceTheOldOnesInTheList)
{
    ReadyManager<CExtPaintManager> pm;
    g_made.clear();
    g_windows.clear();
    CWnd old;
    CObArray list;
    // This window lives on the stack, so the call may drop its pointer from the list but must not
    // delete it.
    list.Add(&old);
    CWnd bar;
    const RECT rcArea = {0, 0, 400, 300};
    // Declared outside the block so the result can be checked once the previous maker is back in
    // place.
    bool bMade = false;
    {
        RecordingMakerScope maker;
        bMade = pm.pm.CreateDockMarkerWindows(nullptr, __EDMK_COMPASS_TAB_GROUP, rcArea, &list, 2, &bar);
    }
    EXPECT_TRUE(bMade);
    ASSERT_EQ(6u, g_made.size());
    // Both sizes are fatal checks, because the loop below indexes g_windows and g_made by the
    // list's positions.
    ASSERT_EQ(INT_PTR(6), list.GetSize());
    std::vector<int> kinds;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        EXPECT_EQ(g_windows[size_t(i)], list.GetAt(i));
        kinds.push_back(g_made[size_t(i)].nKind);
    }
    EXPECT_EQ(std::vector<int>({4, 8, 0, 1, 2, 3}), kinds);
    // A kind that is no marker makes nothing and leaves the list empty.
    {
        RecordingMakerScope maker;
        // The list still holds six windows at this point. The failing call empties it all the
        // same, and g_made staying at 6 shows that the maker was never called. The windows
        // themselves remain in g_windows and are deleted below.
        EXPECT_FALSE(pm.pm.CreateDockMarkerWindows(nullptr, 9, rcArea, &list, 2, &bar));
    }
    EXPECT_EQ(INT_PTR(0), list.GetSize());
    EXPECT_EQ(6u, g_made.size());
    for (CWnd* p : g_windows)
        delete p;
    // The pointers are stale after the deletion, and the next test that records windows must start
    // from an empty vector.
    g_windows.clear();
}

// A marker is drawn at 144 of 255, a little over half, only if three conditions meet: true colour,
// no high contrast and no hover. Every row that misses one of them expects the full 255.
TEST(DockMarkerPaintManager, Studio2008And2010MarkersHalfTransparentUntilHovered)
{
    ReadyManager<ContrastStudio2008> studio;
    ReadyManager<ContrastStudio2010> studio2010;
    ReadyManager<CExtPaintManagerStudio2005> studio2005;
    ReadyManager<CExtPaintManager> base;
    ASSERT_TRUE(g_PaintManagerHolder.IsWin2000OrLater());
    struct Row { int nDepth; bool bHighContrast, bHover; int nExpected; };
    const Row rows[] = {
        {32, false, false, 144}, {32, false, true, 255}, {24, false, false, 144},
        {16, false, false, 255}, {32, true, false, 255}, {8, false, true, 255},
    };
    for (const Row& r : rows)
    {
        // Ends with each pass of the loop, so no row sees the depth of the one before.
        DepthOverride depth(r.nDepth);
        studio.pm.m_bHighContrast = r.bHighContrast;
        studio2010.pm.m_bHighContrast = r.bHighContrast;
        EXPECT_EQ(r.nExpected, int(studio.pm.GetDockMarkerAlpha(r.bHover)))
            << r.nDepth << " bpp, high contrast " << r.bHighContrast << ", hover " << r.bHover;
        EXPECT_EQ(r.nExpected, int(studio2010.pm.GetDockMarkerAlpha(r.bHover)))
            << "2010: " << r.nDepth << " bpp, high contrast " << r.bHighContrast;
        // The older themes keep their markers opaque.
        EXPECT_EQ(255, int(studio2005.pm.GetDockMarkerAlpha(r.bHover)));
        EXPECT_EQ(255, int(base.pm.GetDockMarkerAlpha(r.bHover)));
    }
}

// The paint manager packs the same work into flags and arrays. The direct call with separate
// arguments gives the expected pixels, so the test checks the unpacking: bit 1 turns the areas on
// and bit 2 reverses the closing edge.
TEST(DockMarkerPaintManager, HighlightPixelsThroughThePaintManager)
{
    ReadyManager<CExtPaintManager> pm;
    // Look 1 keeps the caller's fill and takes COLOR_HIGHLIGHT as its default, which the last
    // check of this test relies on.
    pm.pm.m_nDockingMarkerStyle = 1;
    const RECT areas[2] = {{0, 0, 6, 3}, {1, 3, 5, 5}};
    const COLORREF colours[2] = {RGB(200, 100, 50), RGB(10, 20, 31)};
    struct Row { DWORD dwFlags; bool bAreas; int nDepth; };
    const Row rows[] = {{0, false, 32}, {1, true, 32}, {2, false, 32}, {3, true, 32},
                        {1, true, 8}, {0, false, 8}};
    for (const Row& r : rows)
    {
        DepthOverride depth(r.nDepth);
        // Both buffers start with the same grey steps, 0x00000000 to 0x00606060. They repeat every
        // 7 pixels in rows of 6, so neighbouring rows differ and a result written to the wrong row
        // shows.
        DWORD expected[30], got[30];
        for (int i = 0; i < 30; ++i)
            expected[i] = got[i] = 0x00101010u * DWORD(i % 7);
        ExtPaintDockHighlightPixels(&pm.pm, expected, 6, 5, r.bAreas, (r.dwFlags & 2) != 0,
                                    r.bAreas ? &areas[0] : nullptr,
                                    r.bAreas ? &areas[1] : nullptr, colours[0], colours[1], 1,
                                    r.nDepth);
        // The area array is passed for every row, even where bit 1 is off and the expected pixels
        // were made with null areas. There the manager has to ignore it.
        pm.pm.PaintDockHighlightPixels(reinterpret_cast<COLORREF*>(got), SIZE{6, 5}, r.dwFlags,
                                       areas, colours, 1);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(expected[i], got[i]) << "flags " << r.dwFlags << " depth " << r.nDepth
                                           << " pixel " << i;
        // Outside the two areas nothing is touched.
        if (r.bAreas) {
            // Pixel 24 is column 0 of row 4, left of the second area, which begins at column 1. It
            // keeps its starting grey, 24 % 7 = 3 steps or 0x00303030.
            EXPECT_EQ(0x00101010u * DWORD(24 % 7), got[24]);
        }
    }
    // Without colours the defaults apply: COLOR_HIGHLIGHT averaged into a black pixel.
    DWORD px = 0;
    // The depth overrides ended with the loop, so this call goes by the real screen, which must
    // have true colour for the averaged value below.
    pm.pm.PaintDockHighlightPixels(reinterpret_cast<COLORREF*>(&px), SIZE{1, 1}, 0, nullptr,
                                   nullptr, 0);
    // Under the prefix's standard highlight RGB(48, 150, 250): half of it is RGB(24, 75, 125),
    // lightened by a tenth RGB(29, 93, 155), stored as 0x00RRGGBB.
    ASSERT_EQ(RGB(48, 150, 250), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(0x001D5D9Bu, px);
}
