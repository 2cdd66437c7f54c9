// What the classic and native looks tell the ribbon about its sizes: group and caption
// heights (also on popup pages whose captions are hidden), page and popup margins, where a
// large button's text begins, the tab row, the dialog launcher (its size and where a group
// may show it), the icon of a collapsed group, the frame metrics of a ribbon joined to its
// frame, and what the button measure takes from the look.
#include "RibbonMetricsSupport.h"
#include "RectText.h"
#include "TestDpiEnvironment.h"

#include "ExtCmdIcon.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintRibbonButton.h"
#include "ExtPaintRibbonMetricsQuery.h"

#include <CExtRibbonButton.h>
#include <CExtRibbonButtonDialogLauncher.h>
#include <CExtRibbonNode.h>
#include <CExtToolControlBar.h>

#include <algorithm>
#include <string>

namespace {

// The fonts every case here measures with: a ribbon font 13 pixels high.
struct RibbonFonts
{
    CellFont ribbon{ 13 };
    CellFont caption{ 13 };
};

// Expected answers at one screen resolution, with a ribbon font 13 pixels high: the
// scaled values round half away from zero (13 at 120 DPI is 16, at 144 DPI 20; 39 is 49
// and 59).
struct DpiRow
{
    int nDpi;
    int nGroup, nCaption;               // the base look
    int nGroupNative, nCaptionNative;   // the native look: 2 more above 96 DPI, no extra 5
    int nTabRow;                        // 13 + scaled 10
    int nLargeTextTop;                  // scaled 39
    SIZE sizeLauncher;                  // scaled 17 x 15
    SIZE sizeLauncherSkin;              // a 20 x 12 launcher skin, scaled
};
const DpiRow kDpiRows[] = {
    { 96, 3 * 13 + 56, 13 + 5, 3 * 13 + 56, 13, 13 + 10, 39, { 17, 15 }, { 20, 12 } },
    { 120, 3 * 13 + 70, 16, 3 * 13 + 70 + 2, 16, 13 + 13, 49, { 21, 19 }, { 25, 15 } },
    { 144, 3 * 13 + 93, 20, 3 * 13 + 93 + 2, 20, 13 + 15, 59, { 26, 23 }, { 30, 18 } },
};

const DpiRow* RowOfThisRun()
{
    for (const DpiRow& row : kDpiRows)
        if (row.nDpi == TestDpiEnvironment::RequestedY())
            return &row;
    return nullptr;
}

} // namespace

// Run at 96 DPI and again at 120 and 144 DPI (each in a process of its own).
TEST(RibbonMetricsDpi, HeightsTabRowLargeTextAndLauncherAtThisResolution)
{
    const DpiRow* pRow = RowOfThisRun();
    ASSERT_NE(nullptr, pRow) << "no expected row for " << TestDpiEnvironment::RequestedY();
    ASSERT_EQ(pRow->nDpi, g_PaintManagerHolder.m_nDpiY);
    RibbonFonts fonts;
    ASSERT_EQ(13, fonts.ribbon.MeasuredHeight());
    RibbonLook<CExtPaintManager> base(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerOffice2003> office2003(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerNativeXP> native(fonts.ribbon.Handle(), fonts.caption.Handle());

    for (CExtPaintManager* pPM : { static_cast<CExtPaintManager*>(&base),
                                   static_cast<CExtPaintManager*>(&office2003) }) {
        SCOPED_TRACE(pPM->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(pRow->nGroup, pPM->GetRibbonGroupCaptionHeight());
        EXPECT_EQ(pRow->nCaption, pPM->GetRibbonTextLineHeight());
    }
    EXPECT_EQ(pRow->nGroupNative, native.GetRibbonGroupCaptionHeight());
    EXPECT_EQ(pRow->nCaptionNative, native.GetRibbonTextLineHeight());

    // A popup page that does not keep its captions: the base look's groups lose the caption
    // line; the native look keeps it.
    FlaggedRibbonPage popup(0x01);
    EXPECT_EQ(pRow->nGroup - pRow->nCaption, base.GetRibbonGroupCaptionHeight(&popup));
    EXPECT_EQ(0, base.GetRibbonTextLineHeight(&popup));
    EXPECT_EQ(pRow->nGroupNative, native.GetRibbonGroupCaptionHeight(&popup));

    EXPECT_EQ(pRow->nTabRow, base.GetRibbonTabHeight());

    CExtRibbonButton large;
    large.SetRect(RECT{ 10, 20, 70, 110 });
    RECT rcText = { -1, -1, -1, -1 };
    base.CalcRibbonLargeTextRect(rcText, &large);
    EXPECT_EQ(10, rcText.left);
    EXPECT_EQ(20 + pRow->nLargeTextTop, rcText.top);
    EXPECT_EQ(70, rcText.right);
    EXPECT_EQ(110, rcText.bottom);

    SIZE size = { -1, -1 };
    base.GetRibbonDialogLauncherSize(size, nullptr);
    EXPECT_EQ(pRow->sizeLauncher.cx, size.cx);
    EXPECT_EQ(pRow->sizeLauncher.cy, size.cy);
}

// The native look sizes the launcher by its skin, scaled per axis; without the skin, or in
// high contrast, it keeps the plain size.
TEST(RibbonMetricsDpi, NativeLauncherTakesTheSizeOfItsSkin)
{
    const DpiRow* pRow = RowOfThisRun();
    ASSERT_NE(nullptr, pRow) << "no expected row for " << TestDpiEnvironment::RequestedY();
    RibbonFonts fonts;
    struct Case
    {
        const char* pszName;
        bool bHighContrast;
        bool bSkin;
        SIZE sizeExpected;
    };
    const Case cases[] = {
        { "skin", false, true, pRow->sizeLauncherSkin },
        { "no skin", false, false, pRow->sizeLauncher },
        { "high contrast", true, true, pRow->sizeLauncher },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        RibbonLook<CExtPaintManagerNativeXP> native(fonts.ribbon.Handle(), fonts.caption.Handle(),
                                                    c.bHighContrast);
        native.m_arrBmpDialogLauncher[0].Empty();
        if (c.bSkin)
            ASSERT_TRUE(native.m_arrBmpDialogLauncher[0].CreateFilled(RGB(90, 110, 140),
                                                                      SIZE{ 20, 12 }, 255));
        SIZE size = { -1, -1 };
        native.GetRibbonDialogLauncherSize(size, nullptr);
        EXPECT_EQ(c.sizeExpected.cx, size.cx);
        EXPECT_EQ(c.sizeExpected.cy, size.cy);
    }
}

// Captions of the groups on a page by its flags (bit 0 in a ribbon popup, bit 1 keeps its
// captions) and by the look: hidden only on a popup page that does not keep them, and never
// in the native look unless high contrast is on. Asked for a button on the page or for the
// page itself; a button without a page has its captions.
TEST(RibbonMetrics, CaptionsAndGroupHeightOnPopupPages)
{
    DpiScope dpi(96);
    RibbonFonts fonts;
    ASSERT_EQ(13, fonts.ribbon.MeasuredHeight());
    RibbonLook<CExtPaintManager> base(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerXP> xp(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerNativeXP> native(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerNativeXP> nativeContrast(fonts.ribbon.Handle(),
                                                       fonts.caption.Handle(), true);
    struct Look
    {
        const char* strName;
        CExtPaintManager* pPM;
        bool bHidesCaptions;
        int nGroup, nCaption;
    };
    const Look looks[] = {
        { "base", &base, true, 95, 18 },
        { "XP", &xp, true, 95, 18 },
        { "native", &native, false, 95, 13 },
        { "native, high contrast", &nativeContrast, true, 95, 13 },
    };
    struct Page
    {
        BYTE nFlags;
        bool bPopupWithoutCaptions;
    };
    const Page pages[] = { { 0x00, false }, { 0x01, true }, { 0x02, false }, { 0x03, false } };
    for (const Look& look : looks) {
        for (const Page& p : pages) {
            SCOPED_TRACE(std::string(look.strName) + ", flags " + std::to_string(p.nFlags));
            FlaggedRibbonPage page(p.nFlags);
            CExtRibbonButton button;
            button.m_pBar = &page;
            const bool bHidden = p.bPopupWithoutCaptions && look.bHidesCaptions;
            const int nCaption = bHidden ? 0 : look.nCaption;
            const int nGroup = bHidden ? look.nGroup - look.nCaption : look.nGroup;
            EXPECT_EQ(nCaption, look.pPM->GetRibbonTextLineHeight(&button));
            EXPECT_EQ(nCaption, look.pPM->GetRibbonTextLineHeight(&page));
            EXPECT_EQ(nGroup, look.pPM->GetRibbonGroupCaptionHeight(&button));
            EXPECT_EQ(nGroup, look.pPM->GetRibbonGroupCaptionHeight(&page));
            button.m_pBar = nullptr;
        }
        CExtRibbonButton alone;
        EXPECT_EQ(look.nCaption, look.pPM->GetRibbonTextLineHeight(&alone)) << look.strName;
        EXPECT_EQ(look.nGroup, look.pPM->GetRibbonGroupCaptionHeight(&alone)) << look.strName;
    }
}

// The caption line keeps 5 pixels of room up to 96 DPI; from 97 DPI on it is the scaled
// font height alone (13 scaled to 97 DPI is still 13). The native look never adds it.
TEST(RibbonMetrics, CaptionRoomOnlyUpTo96Dpi)
{
    RibbonFonts fonts;
    ASSERT_EQ(13, fonts.caption.MeasuredHeight());
    struct Row
    {
        int nDpi, nBase, nNative;
    };
    const Row rows[] = { { 96, 18, 13 }, { 97, 13, 13 } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nDpi);
        DpiScope dpi(r.nDpi);
        RibbonLook<CExtPaintManager> base(fonts.ribbon.Handle(), fonts.caption.Handle());
        RibbonLook<CExtPaintManagerNativeXP> native(fonts.ribbon.Handle(), fonts.caption.Handle());
        EXPECT_EQ(r.nBase, base.GetRibbonTextLineHeight());
        EXPECT_EQ(r.nNative, native.GetRibbonTextLineHeight());
    }
}

// A group's dialog launcher shows on a page of the ribbon (flag bit 0 clear) and on a popup
// page that keeps its captions (bit 1 set); not on another popup page, not off a ribbon page.
TEST(RibbonMetrics, DialogLauncherOnlyWhereThePageKeepsItsCaptions)
{
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerNativeXP> native;
    FlaggedRibbonPage plain(0x00), popup(0x01), keeps(0x02), popupKeeps(0x03);
    CExtToolControlBar toolBar;
    struct Case
    {
        const char* strName;
        CExtToolControlBar* pBar;
        bool bAllowed;
    };
    const Case cases[] = {
        { "page of the ribbon", &plain, true },
        { "popup page", &popup, false },
        { "page that keeps its captions", &keeps, true },
        { "popup page that keeps its captions", &popupKeeps, true },
        { "tool bar", &toolBar, false },
        { "no bar", nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRibbonButtonDialogLauncher launcher;
        launcher.m_pBar = c.pBar;
        EXPECT_EQ(c.bAllowed, base.pm.IsRibbonDialogLauncherVisible(&launcher));
        EXPECT_EQ(c.bAllowed, native.pm.IsRibbonDialogLauncherVisible(&launcher));
        launcher.m_pBar = nullptr;
    }
    EXPECT_FALSE(base.pm.IsRibbonDialogLauncherVisible(nullptr));
}

// Page margins 3 on each side (the native look 5 at the bottom while a visual-style scheme
// 1 to 6 is on), popup margins 2 (the XP family 1), one layout value for every page, the
// quick access expand button placed where it is.
TEST(RibbonMetrics, MarginsAndFixedAnswersOfTheLooks)
{
    DpiScope dpi(120);   // none of these is scaled
    RibbonFonts fonts;
    RibbonLook<CExtPaintManager> base(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerXP> xp(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerOffice2003> office2003(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerStudio2005> studio(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerNativeXP> native(fonts.ribbon.Handle(), fonts.caption.Handle());
    native.m_nScheme = 0;
    struct Look
    {
        const char* strName;
        CExtPaintManager* pPM;
        int nPopupMargin;
    };
    const Look looks[] = {
        { "base", &base, 2 }, { "XP", &xp, 1 }, { "Office 2003", &office2003, 1 },
        { "Studio 2005", &studio, 1 }, { "native without visual styles", &native, 2 },
    };
    FlaggedRibbonPage page(0x00);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.strName);
        RECT rc = { -1, -1, -1, -1 };
        look.pPM->GetRibbonPageMargins(rc, &page);
        EXPECT_EQ(RectText(RECT{ 3, 3, 3, 3 }), RectText(rc));
        rc = RECT{ -1, -1, -1, -1 };
        look.pPM->GetRibbonPopupMargins(rc, nullptr);
        const int n = look.nPopupMargin;
        EXPECT_EQ(RectText(RECT{ n, n, n, n }), RectText(rc));
        EXPECT_EQ(1, look.pPM->GetRibbonCollapsedLevel());
        SIZE offset = { -1, -1 };
        look.pPM->GetRibbonQuickAccessExpandButtonPadding(offset);
        EXPECT_EQ(0, offset.cx);
        EXPECT_EQ(0, offset.cy);
    }

    // The native look's bottom margin by the visual-style scheme.
    for (int nScheme = 0; nScheme <= 7; ++nScheme) {
        native.m_nScheme = nScheme;
        RECT rc = { -1, -1, -1, -1 };
        native.GetRibbonPageMargins(rc, &page);
        const int nBottom = nScheme >= 1 && nScheme <= 6 ? 5 : 3;
        EXPECT_EQ(RectText(RECT{ 3, 3, 3, nBottom }), RectText(rc)) << "scheme " << nScheme;
    }
}

namespace {

// A ribbon bar whose tab row is 25 pixels high.
class FakeFrameRibbonBar : public CObject, public CExtPmRibbonBarQuery
{
public:
    bool PmHasNcFrameImpl() const override { return true; }
    BYTE PmGetRibbonOptions() const override { return 0; }
    HFONT PmGetButtonFont(CObject*) override { return nullptr; }
    RECT PmGetTabRowRect() override { return RECT{ 0, 40, 300, 65 }; }
    bool PmIsCaptionMode() override { return true; }
    int PmGetFirstVisibleButtonHeight() const override { return -1; }
};

// A look that integrates the ribbon with the frame.
class IntegratingLook : public CExtPaintManager
{
public:
    bool IsRibbonFrameIntegrated() override { return true; }
};

} // namespace

// Only a look that integrates the ribbon with its frame adds the bar's tab row to the top of
// the frame record; none of the classic looks does.
TEST(RibbonMetrics, FrameMetricsGrowByTheTabRowOnlyWhenTheLookIntegratesTheRibbon)
{
    FakeFrameRibbonBar bar;
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerNativeXP> native;
    IntegratingLook integrating;
    struct Case
    {
        const char* strName;
        CExtPaintManager* pPM;
        CObject* pBar;
        bool bChanged;
    };
    const Case cases[] = {
        { "base", &base.pm, &bar, false },
        { "native", &native.pm, &bar, false },
        { "integrating look", &integrating, &bar, true },
        { "integrating look, no ribbon bar", &integrating, nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        MARGINS frame = { 1, 2, 3, 4 };
        EXPECT_EQ(c.bChanged, c.pPM->AdjustRibbonFrameMetrics(c.pBar, frame));
        EXPECT_EQ(1, frame.cxLeftWidth);
        EXPECT_EQ(2, frame.cxRightWidth);
        EXPECT_EQ(c.bChanged ? 3 + 25 : 3, frame.cyTopHeight);
        EXPECT_EQ(4, frame.cyBottomHeight);
    }
    EXPECT_FALSE(base.pm.IsRibbonFrameIntegrated());
    EXPECT_FALSE(native.pm.IsRibbonFrameIntegrated());
}

namespace {

const COLORREF kLargeIcon = RGB(0, 0, 200), kSmallIcon = RGB(200, 0, 0);

} // namespace

// The icon of a collapsed group: the base look shows the node's large icon, made from the
// small one at 32 x 32 when the node has none; the native look the small one, made from
// the large one at 16 x 16 (in high contrast it goes by the base look). No node or no
// picture at all: no icon.
TEST(RibbonMetrics, GroupIconFromTheLargeOrTheSmallIconOfTheNode)
{
    DpiScope dpi(96);
    BuiltGlyphTableScope glyphs;
    RibbonFonts fonts;
    RibbonLook<CExtPaintManager> base(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerNativeXP> native(fonts.ribbon.Handle(), fonts.caption.Handle());
    RibbonLook<CExtPaintManagerNativeXP> nativeContrast(fonts.ribbon.Handle(),
                                                       fonts.caption.Handle(), true);
    enum Shown { kNone, kLarge, kSmall };
    struct Case
    {
        const char* strName;
        CExtPaintManager* pPM;
        bool bLarge, bSmall;
        Shown shown;
        COLORREF clr;    // the picture it shows
        int nSize;
    };
    const Case cases[] = {
        { "base, both", &base, true, true, kLarge, kLargeIcon, 32 },
        { "base, large only", &base, true, false, kLarge, kLargeIcon, 32 },
        { "base, small only", &base, false, true, kLarge, kSmallIcon, 32 },
        { "base, none", &base, false, false, kNone, 0, 0 },
        { "native, both", &native, true, true, kSmall, kSmallIcon, 16 },
        { "native, small only", &native, false, true, kSmall, kSmallIcon, 16 },
        { "native, large only", &native, true, false, kSmall, kLargeIcon, 16 },
        { "native, none", &native, false, false, kNone, 0, 0 },
        { "native in high contrast, small only", &nativeContrast, false, true, kLarge, kSmallIcon,
          32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // A ribbon command node with its own two icons, asked through the button that holds
        // it.
        auto* pNode = new CExtRibbonNode;
        if (c.bLarge)
            pNode->GetIconLarge().m_bmpNormal.CreateFilled(kLargeIcon, SIZE{ 32, 32 }, 255);
        if (c.bSmall)
            pNode->GetIconSmall().m_bmpNormal.CreateFilled(kSmallIcon, SIZE{ 16, 16 }, 255);
        CExtRibbonButton button;
        button.SetCustomizedCmdNode(pNode);
        CExtCmdIcon* pIcon = c.pPM->GetRibbonButtonIcon(&button);
        if (c.shown == kNone) {
            EXPECT_EQ(nullptr, pIcon);
        } else {
            EXPECT_EQ(c.shown == kLarge ? &pNode->GetIconLarge() : &pNode->GetIconSmall(), pIcon);
            ASSERT_NE(nullptr, pIcon);
            EXPECT_EQ(c.nSize, pIcon->GetSize().cx);
            EXPECT_EQ(c.nSize, pIcon->GetSize().cy);
            EXPECT_EQ(c.clr, pIcon->m_bmpNormal.GetPixelColor(c.nSize / 2, c.nSize / 2, nullptr)
                                 & 0x00FFFFFF);
        }
        button.SetCustomizedCmdNode(nullptr);
        delete pNode;
    }
    CExtRibbonButton withoutNode;
    EXPECT_EQ(nullptr, base.GetRibbonButtonIcon(&withoutNode));
    EXPECT_EQ(nullptr, native.GetRibbonButtonIcon(&withoutNode));
    EXPECT_EQ(nullptr, base.GetRibbonButtonIcon(nullptr));
}

namespace {

// A button the measure knows only through this reader: no icon, a text, a drop-down menu
// when asked, the font of the test.
class FakeMeasureReader : public CExtPmRibbonButtonReader
{
public:
    bool IsButton(CObject* pButton) override { return pButton == &m_button; }
    bool IsSeparator(CObject*) override { return false; }
    bool HasCmdNode(CObject*) override { return true; }
    int GetLayoutKind(CObject*) override { return 1; }
    CExtCmdIcon* GetIcon(CObject*) override { return nullptr; }
    CString GetText(CObject*) override { return m_sText; }
    bool HasDropDownMenu(CObject*) override { return m_bDropDown; }
    HFONT GetFont(CObject*) override { return m_hFont; }
    void LayoutChildren(CObject*, LPARAM) override {}

    class Button : public CObject
    {
    } m_button;
    CString m_sText = "Ab";
    bool m_bDropDown = false;
    HFONT m_hFont = nullptr;
};

// Puts the installed reader back after a test that replaced it.
class ReaderScope
{
public:
    explicit ReaderScope(CExtPmRibbonButtonReader* pReader) : m_pOld(CExtPmRibbonButtonReader::Get())
    {
        CExtPmRibbonButtonReader::Install(pReader);
    }
    ~ReaderScope() { CExtPmRibbonButtonReader::Install(m_pOld); }

private:
    CExtPmRibbonButtonReader* m_pOld;
};

// A look whose drop-down arrow is 30 x 9.
class WideArrowLook : public RibbonLook<CExtPaintManager>
{
public:
    using RibbonLook<CExtPaintManager>::RibbonLook;
    void GetRibbonButtonMargins(SIZE& size, LPARAM, LPARAM) override { size = SIZE{ 30, 9 }; }
};

} // namespace

// The measure takes the drop-down arrow's size from the look's arrow operation and the
// minimum sizes from the ribbon font (13 pixels here, the group caption font much taller):
// a medium button at least max(13 + 6, 22) = 22 high, a large one 2 x 13 + 40 = 66 high
// and 42 wide.
TEST(RibbonMetrics, ButtonMeasureTakesArrowSizeAndRibbonFontFromTheLook)
{
    DpiScope dpi(96);
    CellFont ribbon(13), caption(24), text(13);
    ASSERT_EQ(13, ribbon.MeasuredHeight());
    ASSERT_GE(caption.MeasuredHeight(), 17) << "tall enough to raise the minimum sizes";
    FakeMeasureReader reader;
    reader.m_hFont = text.Handle();
    ReaderScope scope(&reader);
    // "Ab" in the button font, plus the 4 every measured text gets.
    int nText = 0;
    {
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, text.Handle());
        RECT rc = { 0, 0, 0, 0 };
        ::DrawTextA(hDC, "Ab", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        nText = rc.right - rc.left + 4;
    }
    ASSERT_GT(nText, 4);
    ASSERT_LT(nText + 10, 42) << "the base arrow keeps a large button at its minimum width";
    ASSERT_GT(nText + 30, 42) << "the wide arrow widens a large button";
    RibbonLook<CExtPaintManager> base(ribbon.Handle(), caption.Handle());
    WideArrowLook wide(ribbon.Handle(), caption.Handle());
    struct Case
    {
        const char* strName;
        CExtPaintManager* pPM;
        bool bDropDown;
        int nKind;
        SIZE expected;
    };
    // Medium with a drop-down: text, arrow, 4 and the split part (15).
    const Case cases[] = {
        { "medium", &base, false, 1, { std::max(nText + 4, 22), 22 } },
        { "medium, drop-down", &base, true, 1, { std::max(nText + 10 + 4 + 15, 22), 22 } },
        { "medium, drop-down, wide arrow", &wide, true, 1, { nText + 30 + 4 + 15, 22 } },
        { "large", &base, false, 2, { 42, 66 } },
        { "large, drop-down", &base, true, 2, { 42, 66 } },
        { "large, drop-down, wide arrow", &wide, true, 2, { nText + 30, 66 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        reader.m_bDropDown = c.bDropDown;
        CDC none;
        SIZE size = { -1, -1 };
        c.pPM->MeasureRibbonButton(size, none, c.nKind, &reader.m_button);
        EXPECT_EQ(c.expected.cx, size.cx);
        EXPECT_EQ(c.expected.cy, size.cy);
    }
}
