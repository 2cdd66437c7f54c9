// A test ribbon page painted through the paint manager's ribbon operations in the order the
// ribbon paints (bottom line, page and tab strip, caption bar and title, file button, quick
// access bar and its customise button, tabs, groups and their buttons, separators, launcher,
// the ellipsis button, the file menu's footer buttons), on a real window in R1, R2 Luna Blue,
// R3 Obsidian, Office 2010 White and Office 2010 Black. Operations a look does not answer yet
// give the base's answer. Each look leaves its screenshot in the build folder
// (tests/toolkit-ribbon07/ribbon07_page_<look>.bmp).
#include "RibbonCaptionSupport.h"
#include "RibbonPaintSupport.h"
#include "RibbonPageShot.h"
#include "TestPaths.h"

#include <string>
#include <vector>

namespace {

const int kWidth = 640, kHeight = 220;
// The page below the tab strip, above the file menu's footer buttons.
const RECT kPageArea = { 0, 54, kWidth, kHeight - 38 };

// The bar as the page whose background the look paints: the right edge of its last group
// and its font's face.
class ShotBar : public RcRibbonBar
{
public:
    int m_nLastGroupRight = 0;
    bool PmGetLastButtonRight(int& nRight) const override
    {
        nRight = m_nLastGroupRight;
        return true;
    }
    CString PmGetPageFontFace() const override { return "Tahoma"; }
};

struct Ribbon07Page
{
    ShotBar bar;
    RcFileButton file;
    RcBarButton customise, ellipsis;
    CExtCmdIcon iconFile, iconLarge, iconSmall, iconFooter;
    FakeRibbonTab tabStart, tabInsert, tabView;
    FakeRibbonGroup groupClipboard, groupFormat;
    FakeRibbonButton paste, cut, copy;
    FakeRibbonElement launcher;
    RECT rcTabs[3];
    RECT rcTitle = { 260, 2, 600, 26 };
    RECT rcQuickAccess = { 60, 0, 180, 26 };
    RECT rcFooter[2];
    RECT rcSeparator;
    RcFont font;

    explicit Ribbon07Page(CExtPaintManager& pm)
    {
        bar.m_hFont = font.Get();
        bar.m_rcTabRow = RECT{ 0, 30, kWidth, 54 };
        bar.m_bQuickAccessAbove = true;
        FillIcon(iconFile, RGB(230, 120, 20), 24, 24);
        FillIcon(iconLarge, RGB(220, 80, 40), 32, 32);
        FillIcon(iconSmall, RGB(40, 150, 60), 16, 16);
        FillIcon(iconFooter, RGB(60, 90, 200), 16, 16);
        file.m_pBar = &bar;
        file.m_pIcon = &iconFile;
        file.m_rc = RECT{ 4, 30, 54, 54 };
        PixelCanvas measure(4, 4);
        if (pm.LayoutRibbonFileButton(measure.dc(), 0, &file))
            file.m_rc = file.m_rcLaidOut;
        bar.m_rcFileButton = file.m_rc;

        customise.m_pBar = &bar;
        customise.m_rc = RECT{ 184, 2, 197, 24 };
        pm.MeasureRibbonQuickAccessExpandButton(nullptr, &customise);
        if (customise.m_sizeSet.cx > 0)
            customise.m_rc.right = customise.m_rc.left + customise.m_sizeSet.cx;

        rcTabs[0] = RECT{ 60, 32, 120, 54 };
        rcTabs[1] = RECT{ 122, 32, 200, 54 };
        rcTabs[2] = RECT{ 202, 32, 266, 54 };
        tabInsert.m_bHover = true;

        // The groups stand 3 pixels inside the page; each keeps its caption line on the side
        // the look puts it (the top in R1, the bottom in the others) and its buttons in the
        // rest.
        const int nTop = kPageArea.top + 3, nBottom = kPageArea.bottom - 3;
        groupClipboard.m_rc = RECT{ 4, nTop, 250, nBottom };
        groupClipboard.m_strText = "Zwischenablage";
        groupFormat.m_rc = RECT{ 254, nTop, 310, nBottom };
        groupFormat.m_strText = "Format";
        groupFormat.m_bCollapsed = true;
        groupFormat.m_pIcon = &iconLarge;
        bar.m_nLastGroupRight = groupFormat.m_rc.right;
        const int nCaption = pm.GetRibbonTextLineHeight(&groupClipboard);
        const bool bCaptionAtTop = pm.IsRibbonThemed();
        const int nCaptionTop = bCaptionAtTop ? nTop : nBottom - nCaption;
        const int nBodyTop = bCaptionAtTop ? nTop + nCaption : nTop;
        const int nBodyBottom = bCaptionAtTop ? nBottom : nBottom - nCaption;
        // The launcher at the caption line's right end, the caption text left of it.
        launcher.m_rc = RECT{ 230, nCaptionTop + (nCaption - 15) / 2, 247,
                              nCaptionTop + (nCaption - 15) / 2 + 15 };
        groupClipboard.m_bHasCaptionArea = true;
        groupClipboard.m_rcCaptionArea = RECT{ groupClipboard.m_rc.left, nCaptionTop,
                                               launcher.m_rc.left - 2, nCaptionTop + nCaption };
        for (FakeRibbonButton* p : { &paste, &cut, &copy })
            p->SetParentButton(&groupClipboard);
        paste.m_nLayoutKind = 2;
        m_rcPaste = RECT{ 10, nBodyTop + 3, 76, nBodyBottom - 3 };
        m_rcCut = RECT{ 80, nBodyTop + 3, 200, nBodyTop + 25 };
        m_rcCopy = RECT{ 80, nBodyTop + 27, 200, nBodyTop + 49 };
        rcSeparator = RECT{ 206, nBodyTop + 4, 207, nBodyBottom - 4 };

        ellipsis.m_rc = RECT{ 330, nTop + 10, 347, nTop + 25 };
        SIZE sizeEllipsis = { 0, 0 };
        pm.GetBarEllipsisButtonSize(sizeEllipsis, &ellipsis);
        ellipsis.m_rc.right = ellipsis.m_rc.left + sizeEllipsis.cx;
        ellipsis.m_rc.bottom = ellipsis.m_rc.top + sizeEllipsis.cy;

        rcFooter[0] = RECT{ 420, kHeight - 32, 520, kHeight - 6 };
        rcFooter[1] = RECT{ 524, kHeight - 32, 624, kHeight - 6 };
    }

    RECT m_rcPaste, m_rcCut, m_rcCopy;

    void Paint(CExtPaintManager& pm, CDC& dc)
    {
        const RECT rcAll = { 0, 0, kWidth, kHeight };
        HBRUSH hFace = ::CreateSolidBrush(pm.LookupColor(COLOR_3DFACE));
        ::FillRect(dc.GetSafeHdc(), &rcAll, hFace);
        ::DeleteObject(hFace);
        // The bar's background and bottom line, the page's panel and the tab strip.
        pm.PaintRibbonBackground(dc, nullptr);
        pm.PaintRibbonGroupBackground(dc, kPageArea, &bar);
        const RECT rcClient = rcAll, rcStrip = bar.m_rcTabRow;
        pm.PaintRibbonTabBackground(reinterpret_cast<LPARAM>(&dc), reinterpret_cast<LPARAM>(&rcClient),
                                    reinterpret_cast<LPARAM>(&rcStrip), 0,
                                    reinterpret_cast<LPARAM>(static_cast<CObject*>(&bar)), 0);
        // The caption bar behind the quick access buttons, then the title.
        pm.PaintRibbonFrameCaption(dc, true, rcQuickAccess.right - rcQuickAccess.left, false,
                                   &rcTitle, "Doc - App", &bar);
        RECT rcText = rcTitle;
        pm.AdjustRibbonCaptionTextRect(rcText, &bar);
        CExtPmRibbonCaptionTextData caption(&dc, true, "Doc - App", rcText, " - ", nullptr);
        pm.PaintRibbonFileMenu(&caption);
        // The quick access band (below the ribbon in other layouts) and the customise button.
        pm.PaintRibbonQuickAccessBand(dc, rcQuickAccess.left, rcQuickAccess.top,
                                      rcQuickAccess.right, rcQuickAccess.bottom, &bar);
        const RECT rcCustomise = customise.m_rc;
        pm.AdjustRibbonQuickAccessButtonRect(&customise, customise.m_rc);
        pm.PaintRibbonQuickAccessExpandButton(dc, &customise);
        customise.m_rc = rcCustomise;
        // The tabs (in the colour the look gives them, or their own), then the file button
        // over them.
        const char* arrTabs[3] = { "Start", "Einfuegen", "Ansicht" };
        FakeRibbonTab* arrTabButtons[3] = { &tabStart, &tabInsert, &tabView };
        for (int i = 0; i < 3; ++i)
            pm.PaintRibbonTabItem(dc, rcTabs[i], i == 0 ? __EXT_TAB_SELECTED : 0, arrTabs[i],
                                  nullptr, pm.GetRibbonTabTextColor(arrTabButtons[i]),
                                  COLORREF(-1), arrTabButtons[i]);
        pm.PaintRibbonFileButton(dc, &file);
        // Groups and their buttons.
        for (FakeRibbonGroup* pGroup : { &groupClipboard, &groupFormat })
            pm.PaintRibbonGroup(dc, pGroup);
        struct Button
        {
            FakeRibbonButton* p;
            RECT rc;
            LPCTSTR strText;
            CExtCmdIcon* pIcon;
            bool bHover;
        };
        const Button buttons[] = { { &paste, m_rcPaste, "Einfuegen", &iconLarge, true },
                                   { &cut, m_rcCut, "Ausschneiden", &iconSmall, true },
                                   { &copy, m_rcCopy, "Kopieren", &iconSmall, false } };
        for (const Button& b : buttons) {
            PAINTPUSHBUTTONDATA data(b.p, b.rc, b.strText, b.pIcon, true, true, b.bHover, false,
                                     false, true, true, false, false, false, true);
            pm.PaintRibbonButton(dc, data);
        }
        pm.PaintRibbonSeparator(dc, rcSeparator, false);
        if (pm.IsRibbonDialogLauncherVisible(&launcher))
            pm.PaintRibbonDialogLauncher(dc, &launcher);
        pm.PaintBarEllipsisButton(dc, &ellipsis);
        // The file menu's footer buttons, the second one hot.
        const char* arrFooter[2] = { "Optionen", "Beenden" };
        for (int i = 0; i < 2; ++i) {
            CExtPmRibbonFileMenuButtonData footer;
            footer.m_pDC = &dc;
            footer.m_rcButton = rcFooter[i];
            footer.m_nFlags = BYTE(i == 1 ? 0x01 : 0x00);
            pm.PaintRibbonFileMenuItem(&footer, &iconFooter, arrFooter[i]);
        }
    }

    std::vector<std::pair<const char*, RECT>> Elements() const
    {
        return { { "title", rcTitle },           { "selected tab", rcTabs[0] },
                 { "file button", file.m_rc },  { "customise button", customise.m_rc },
                 { "large button", m_rcPaste }, { "collapsed group", groupFormat.m_rc },
                 { "ellipsis", ellipsis.m_rc }, { "footer button", rcFooter[0] },
                 { "hot footer button", rcFooter[1] } };
    }
};

template <class T>
void ShootLook(const char* strLook)
{
    RcDpiScope dpi(96);
    ContrastManager<T> look(false);
    Ribbon07Page page(look);
    RibbonShotWindow<Ribbon07Page> window(look, page, "TelvRibbon07Shot", kWidth, kHeight);
    ASSERT_NE(nullptr, window.hWnd);
    ASSERT_TRUE(window.ShowAndWaitForPaint()) << "the window's paint arrives";

    PixelCanvas screen(kWidth, kHeight);
    const std::string strPath = telv_test::BuildPath(std::string(TELV_RIBBON07_ARTEFACT_DIR)
                                                     + "/ribbon07_page_" + strLook + ".bmp");
    EXPECT_TRUE(SaveRibbonScreenShot(window.hWnd, strPath, screen, kWidth, kHeight)) << strPath;

    // The screen shows what the operations draw off-screen, and every element drew something
    // besides the page's face.
    PixelCanvas offscreen(kWidth, kHeight);
    page.Paint(look, offscreen.dc());
    EXPECT_TRUE(screen.SameAs(offscreen));
    const COLORREF clrFace = offscreen.At(kWidth - 4, kHeight - 40);
    for (const auto& element : page.Elements()) {
        SCOPED_TRACE(element.first);
        EXPECT_FALSE(IsZeroRect(offscreen.BoundsNot(clrFace, element.second)));
    }
}

} // namespace

TEST(Ribbon07PageShots, R1)
{
    ShootLook<CExtPaintManagerOffice2007_R1>("r1");
}

TEST(Ribbon07PageShots, R2LunaBlue)
{
    ShootLook<CExtPaintManagerOffice2007_R2_LunaBlue>("r2_luna_blue");
}

TEST(Ribbon07PageShots, R3Obsidian)
{
    ShootLook<CExtPaintManagerOffice2007_R3_Obsidian>("r3_obsidian");
}

TEST(Ribbon07PageShots, Office2010White)
{
    ShootLook<CExtPaintManagerOffice2010_R1>("office2010_white");
}

TEST(Ribbon07PageShots, Office2010Black)
{
    ShootLook<CExtPaintManagerOffice2010_R2_Black>("office2010_black");
}
