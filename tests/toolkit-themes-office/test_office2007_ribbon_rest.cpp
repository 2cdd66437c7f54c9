// The Office 2007 skins on the ribbon, continued: the quick access row's background below the
// ribbon, the first release's collapsed-group icon brought to 32 x 32, the dialog launcher's
// own skins (empty in every Office 2007 skin, loaded by the Office 2010 family) and the arrow
// under a collapsed group's caption, and the Office 2010 family's pictures under the ribbon's
// texts. Skins are replaced by flat or bordered pictures of known
// colours; groups and launchers are small fakes with set answers.
#include <gtest/gtest.h>

#include "CExtRibbonButtonGroup.h"
#include "ExtCmdIcon.h"
#include "ExtPaintManagerOffice.h"
#include "ExtPaintRibbonMetricsQuery.h"
#include "ExtPaintRibbonPaintQuery.h"
#include "PaintTestSupport.h"
#include "RectText.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const COLORREF kRrBack = RGB(1, 2, 3);

void RrFlat(CExtBitmap& bmp, COLORREF c, SIZE size)
{
    bmp.Empty();
    ASSERT_TRUE(bmp.CreateFilled(c, size));
    bmp.SetPremultipliedFlag(true);
}

bool RrNear(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8
        && std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// A group with set answers: collapsed or not, its caption, its icons and the layout level it
// reports.
class RrGroup : public CExtRibbonButtonGroup,
                public CExtPmButtonQuery,
                public CExtPmRibbonGroupQuery,
                public CExtPmRibbonIconNodeQuery
{
public:
    RECT m_rc = { 0, 0, 60, 90 };
    bool m_bHover = false, m_bPressed = false;
    int m_nLevel = 2;
    CString m_sText;
    CExtCmdIcon m_iconLarge, m_iconSmall;
    RECT PmGetRect() const override { return m_rc; }
    bool PmIsHover() const override { return m_bHover; }
    bool PmIsPressed() const override { return m_bPressed; }
    void PmSetSize(const SIZE&) override {}
    int PmGetRibbonLayoutKind() const override { return m_nLevel; }
    bool PmIsGroupCollapsed() const override { return true; }
    CString PmGetGroupText() const override { return m_sText; }
    CExtCmdIcon* PmGetLargeIcon() override { return &m_iconLarge; }
    CExtCmdIcon* PmGetSmallIcon() override { return &m_iconSmall; }
};

// The four collapsed-group skins and the four launcher skins of a look.
CExtBitmap* RrCollapsedSkin(CExtPaintManagerOffice2007_Impl& pm, int nState)
{
    CExtBitmap* arr[4] = { &pm.m_bmpRibbonGroupButton, &pm.m_bmpRibbonGroupFace,
                           &pm.m_bmpRibbonGroupHot, &pm.m_bmpRibbonGroupFace2 };
    return arr[nState];
}

} // namespace

// ---- the quick access row ------------------------------------------------------------------

// The skin's quick access background is blended over the row with its margins: R1 stretches
// the whole picture (margins 0), the second-release skins keep a 3-pixel border. Nothing
// outside the row; nothing in high contrast.
TEST(Office2007RibbonQuickAccessRow, BackgroundWithTheSkinsMargins)
{
    ScreenDepthScope depth(32);
    const COLORREF kBorder = RGB(200, 30, 30), kInside = RGB(30, 30, 200);
    const RECT rcRow = { 10, 4, 130, 26 };
    const RECT rcAll = { 0, 0, 140, 30 };
    auto bordered = [&](CExtBitmap& bmp) {
        RrFlat(bmp, kBorder, SIZE{ 22, 22 });
        RGBQUAD q = { GetBValue(kInside), GetGValue(kInside), GetRValue(kInside), 255 };
        for (int y = 3; y < 19; ++y)
            for (int x = 3; x < 19; ++x)
                bmp.SetPixel(x, y, &q);
        bmp.OnContentChanged();
        bmp.SetPremultipliedFlag(true);
    };
    struct Case { int nScheme; bool bBorderKept; };
    const Case cases[] = { { 0, false }, { 1, true }, { 2, true }, { 3, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nScheme);
        auto pSkin = Office2007Scheme(c.nScheme);
        bordered(pSkin->m_bmpRibbonTabPage);
        PixelCanvas canvas(140, 30, kRrBack);
        pSkin->PaintRibbonQuickAccessBand(canvas.dc(), rcRow.left, rcRow.top, rcRow.right,
                                          rcRow.bottom, nullptr);
        EXPECT_EQ(rcRow, canvas.BoundsNot(kRrBack, rcAll));
        EXPECT_TRUE(RrNear(kBorder, canvas.At(11, 15)));
        // Three pixels in: the inside for a kept border, still the stretched border for R1.
        EXPECT_TRUE(RrNear(c.bBorderKept ? kInside : kBorder, canvas.At(13, 15)));
        EXPECT_TRUE(RrNear(kInside, canvas.At(70, 15)));
    }
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> contrast(true);
    bordered(contrast.m_bmpRibbonTabPage);
    PixelCanvas canvas(140, 30, kRrBack);
    contrast.PaintRibbonQuickAccessBand(canvas.dc(), rcRow.left, rcRow.top, rcRow.right,
                                        rcRow.bottom, nullptr);
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kRrBack, rcAll)));
}

// ---- the collapsed group's icon and caption arrow ------------------------------------------

// R1 shows a collapsed group's icon at 32 x 32 whatever size the node's large icon has,
// centred and 6 pixels above the middle (R1 has no icon frame); the second release shows the
// base's icon at its own size.
TEST(Office2007RibbonCollapsedGroup, FirstReleaseIconAt32)
{
    ScreenDepthScope depth(32);
    const COLORREF kIcon = RGB(240, 200, 0);
    struct Case { int nScheme; int nSide; };
    const Case cases[] = { { 0, 32 }, { 1, 16 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nScheme);
        auto pSkin = Office2007Scheme(c.nScheme);
        pSkin->m_bmpRibbonCollapsedIconFrame.Empty();
        RrGroup group;
        ASSERT_TRUE(group.m_iconLarge.m_bmpNormal.CreateFilled(kIcon, SIZE{ 16, 16 }));
        CExtCmdIcon* pIcon = pSkin->GetRibbonButtonIcon(&group);
        ASSERT_NE(nullptr, pIcon);
        EXPECT_EQ(c.nSide, pIcon->GetSize().cx);
        EXPECT_EQ(c.nSide, pIcon->GetSize().cy);
        PixelCanvas canvas(70, 100, kRrBack);
        pSkin->PaintRibbonGroup(canvas.dc(), &group);
        const int x = (60 - c.nSide) / 2, y = (90 - c.nSide) / 2 - 6;
        EXPECT_EQ((RECT{ x, y, x + c.nSide, y + c.nSide }),
                  canvas.BoundsOf(kIcon, RECT{ 0, 0, 70, 100 }));
    }
    // An icon of 32 x 32 is the node's own.
    auto pR1 = Office2007Scheme(0);
    RrGroup group;
    ASSERT_TRUE(group.m_iconLarge.m_bmpNormal.CreateFilled(kIcon, SIZE{ 32, 32 }));
    EXPECT_EQ(&group.m_iconLarge, pR1->GetRibbonButtonIcon(&group));
}

// The arrow under a collapsed group's one-line caption is centred below the caption, as on a
// large button, also when the group reports a small or medium layout level.
TEST(Office2007RibbonCollapsedGroup, CaptionArrowCentredBelowTheCaption)
{
    ScreenDepthScope depth(32);
    HolderDpiScope dpi(96);
    const COLORREF kArrow = RGB(0, 220, 90), kText = RGB(250, 0, 0);
    auto pSkin = Office2007Scheme(1);
    RrFlat(pSkin->m_bmpTextFieldDropArrow, kArrow, SIZE{ 7, 5 });
    pSkin->m_arrRibbonTextColors[0] = kText;
    for (int nLevel : { 0, 1, 2 }) {
        SCOPED_TRACE(nLevel);
        RrGroup group;
        group.m_nLevel = nLevel;
        group.m_sText = "Format";
        PixelCanvas canvas(70, 100, kRrBack);
        pSkin->PaintRibbonGroup(canvas.dc(), &group);
        const RECT rcAll = { 0, 0, 70, 100 };
        const RECT rcText = canvas.BoundsOf(kText, rcAll);
        const RECT rcArrow = canvas.BoundsOf(kArrow, rcAll);
        ASSERT_FALSE(IsZeroRect(rcText));
        EXPECT_EQ(26, rcArrow.left);
        EXPECT_EQ(33, rcArrow.right);
        EXPECT_GT(rcArrow.top, rcText.bottom);
    }
}

// ---- the dialog launcher's own skins -------------------------------------------------------

namespace {

class RrLauncher : public CObject, public CExtPmButtonQuery
{
public:
    RECT m_rc = { 0, 0, 20, 20 };
    bool m_bHover = false, m_bPressed = false;
    RECT PmGetRect() const override { return m_rc; }
    bool PmIsHover() const override { return m_bHover; }
    bool PmIsPressed() const override { return m_bPressed; }
    void PmSetSize(const SIZE&) override {}
};

} // namespace

// Every Office 2007 skin leaves the launcher skins empty; the Office 2010 family loads them
// (the tracked state as the hot one). Where the look has a launcher skin of the state the
// launcher takes it, else the collapsed group's skin of that state.
TEST(Office2007RibbonLauncher, OwnSkinsBeforeTheCollapsedGroups)
{
    ScreenDepthScope depth(32);
    for (int nScheme = 0; nScheme < 4; ++nScheme)
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Office2007Scheme(nScheme)->m_arrBmpRibbonLauncher[i].IsEmpty())
                << nScheme << " " << i;
    ContrastManager<CExtPaintManagerOffice2010_R2_Blue> blue(false);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(blue.m_arrBmpRibbonLauncher[i].IsEmpty()) << i;
    EXPECT_EQ(blue.m_arrBmpRibbonLauncher[1].GetSize().cx, blue.m_arrBmpRibbonLauncher[3].GetSize().cx);
    EXPECT_EQ(blue.m_arrBmpRibbonLauncher[1].GetSize().cy, blue.m_arrBmpRibbonLauncher[3].GetSize().cy);

    const COLORREF kLauncher[4] = { RGB(10, 90, 10), RGB(10, 120, 10), RGB(10, 150, 10),
                                    RGB(10, 180, 10) };
    const COLORREF kCollapsed[4] = { RGB(90, 10, 10), RGB(120, 10, 10), RGB(150, 10, 10),
                                     RGB(180, 10, 10) };
    auto pSkin = Office2007Scheme(1);
    for (int i = 0; i < 4; ++i) {
        RrFlat(*RrCollapsedSkin(*pSkin, i), kCollapsed[i], SIZE{ 20, 85 });
        RrFlat(pSkin->m_arrBmpRibbonLauncher[i], kLauncher[i], SIZE{ 15, 15 });
    }
    pSkin->m_arrBmpRibbonLauncher[1].Empty();
    struct Case { const char* strName; bool bHover, bPressed; COLORREF clr; };
    const Case cases[] = { { "idle", false, false, kLauncher[0] },
                           { "hovered, no launcher skin", true, false, kCollapsed[1] },
                           { "pressed", true, true, kLauncher[2] } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RrLauncher launcher;
        launcher.m_bHover = c.bHover;
        launcher.m_bPressed = c.bPressed;
        PixelCanvas canvas(30, 30, kRrBack);
        pSkin->PaintRibbonDialogLauncher(canvas.dc(), &launcher);
        EXPECT_EQ(c.clr, canvas.At(10, 10));
    }
}

// ---- the Office 2010 family's page panel, collapsed-group and launcher pictures ----------

namespace {

// The rows of a picture's middle column that have the colour of its top row (the frame's
// lines across the picture).
std::vector<int> RrFrameRows(const CExtBitmap& bmp)
{
    std::vector<int> rows;
    const SIZE size = bmp.GetSize();
    RGBQUAD top = {};
    if (!bmp.GetPixel(size.cx / 2, 0, &top))
        return rows;
    for (int y = 0; y < size.cy; ++y) {
        RGBQUAD q = {};
        if (bmp.GetPixel(size.cx / 2, y, &q) && q.rgbRed == top.rgbRed
            && q.rgbGreen == top.rgbGreen && q.rgbBlue == top.rgbBlue)
            rows.push_back(y);
    }
    return rows;
}

COLORREF RrTopColour(const CExtBitmap& bmp)
{
    RGBQUAD q = {};
    bmp.GetPixel(bmp.GetSize().cx / 2, 0, &q);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

template <class T>
void RrCheckOneFacePictures(bool bWhite)
{
    ScreenDepthScope depth(32);
    ContrastManager<T> look(false);
    // The page panel and the pictures of the idle, hovered (and tracked) and pressed states,
    // each blended whole over the page, a collapsed group or a launcher: one framed face, its
    // frame lines at the top and bottom row only. The white set's frames are the art's quiet, hot and pressed borders.
    const COLORREF kFrames[3] = { RGB(172, 180, 192), RGB(221, 207, 155), RGB(194, 155, 41) };
    struct Picture
    {
        const char* strName;
        const CExtBitmap* pBmp;
        int nState;
    };
    const Picture pictures[] = {
        { "page panel", &look.m_bmpRibbonGroup, 0 },
        { "collapsed group, idle", &look.m_bmpRibbonGroupButton, 0 },
        { "collapsed group, hovered", &look.m_bmpRibbonGroupFace, 1 },
        { "collapsed group, pressed", &look.m_bmpRibbonGroupHot, 2 },
        { "collapsed group, tracked", &look.m_bmpRibbonGroupFace2, 1 },
        { "launcher, idle", &look.m_arrBmpRibbonLauncher[0], 0 },
        { "launcher, hovered", &look.m_arrBmpRibbonLauncher[1], 1 },
        { "launcher, pressed", &look.m_arrBmpRibbonLauncher[2], 2 },
        { "launcher, tracked", &look.m_arrBmpRibbonLauncher[3], 1 },
    };
    COLORREF arrSeen[3] = { COLORREF(-1), COLORREF(-1), COLORREF(-1) };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.strName);
        ASSERT_FALSE(picture.pBmp->IsEmpty());
        const int cy = picture.pBmp->GetSize().cy;
        EXPECT_EQ((std::vector<int>{ 0, cy - 1 }), RrFrameRows(*picture.pBmp));
        const COLORREF clrFrame = RrTopColour(*picture.pBmp);
        if (bWhite)
            EXPECT_EQ(kFrames[picture.nState], clrFrame);
        if (arrSeen[picture.nState] == COLORREF(-1))
            arrSeen[picture.nState] = clrFrame;
    }
    // Each state has a face of its own.
    EXPECT_NE(arrSeen[0], arrSeen[1]);
    EXPECT_NE(arrSeen[1], arrSeen[2]);
    EXPECT_NE(arrSeen[0], arrSeen[2]);
}

} // namespace

TEST(Office2010RibbonPictures, PagePanelCollapsedGroupAndLauncherOneFaceEach)
{
    {
        SCOPED_TRACE("White");
        RrCheckOneFacePictures<CExtPaintManagerOffice2010_R1>(true);
    }
    {
        SCOPED_TRACE("Blue");
        RrCheckOneFacePictures<CExtPaintManagerOffice2010_R2_Blue>(false);
    }
    {
        SCOPED_TRACE("Black");
        RrCheckOneFacePictures<CExtPaintManagerOffice2010_R2_Black>(false);
    }
}

namespace {

// The contrast of two colours as the ratio of their relative luminances (each + 0.05).
double RrContrast(COLORREF a, COLORREF b)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](COLORREF c) {
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c))
             + 0.0722 * channel(GetBValue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF RrPixel(const CExtBitmap& bmp, int x, int y)
{
    RGBQUAD q = {};
    bmp.GetPixel(x, y, &q);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

} // namespace

// Office 2010 Black writes its ribbon texts dark as the other sets do (group captions
// RGB(52, 52, 64), button texts RGB(57, 60, 63)) and its tab texts light when not selected
// (RGB(226, 226, 226)) but dark blue when selected (RGB(8, 32, 100)): the pictures under them
// are light or dark enough to read them (a contrast of at least 3).
TEST(Office2010RibbonPictures, BlackTextsReadOnTheirPictures)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2010_R2_Black> look(false);
    const CExtBitmap& body = look.m_bmpRibbonGroupCaption;
    const CExtBitmap& panel = look.m_bmpRibbonGroup;
    const CExtBitmap& tabs = look.m_arrBmpTabItem[0];
    ASSERT_FALSE(body.IsEmpty());
    ASSERT_FALSE(panel.IsEmpty());
    ASSERT_FALSE(tabs.IsEmpty());
    const SIZE sizeBody = body.GetSize(), sizePanel = panel.GetSize();
    struct Case { const char* strName; COLORREF clrText, clrUnder; };
    const Case cases[] = {
        { "group caption on the caption band", RGB(52, 52, 64),
          RrPixel(body, sizeBody.cx / 2, sizeBody.cy - 9) },
        { "button text on the group body", RGB(57, 60, 63),
          RrPixel(body, sizeBody.cx / 2, (sizeBody.cy - 17) / 2) },
        { "button text on the page panel", RGB(57, 60, 63),
          RrPixel(panel, sizePanel.cx / 2, sizePanel.cy / 2) },
        { "tab text on a hot tab", RGB(226, 226, 226), RrPixel(tabs, 6, 12) },
        { "selected tab text on the selected tab", RGB(8, 32, 100), RrPixel(tabs, 6, 23 + 12) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        EXPECT_GE(RrContrast(c.clrText, c.clrUnder), 3.0)
            << "under: " << int(GetRValue(c.clrUnder)) << "," << int(GetGValue(c.clrUnder)) << ","
            << int(GetBValue(c.clrUnder));
    }
}
