// A test ribbon page (tabs, the frame's title "Doc - App", a group with large, split and small buttons and a launcher, a
// tool group beside a separator, a collapsed group, the quick access expand button) painted
// by a real window in the classic, Office 2003, Studio 2005 and native looks. Each look leaves
// its screenshot in the build folder (tests/toolkit-ribbonpaint/ribbon_page_<look>.bmp).
#include "RibbonPaintSupport.h"
#include "RibbonPageShot.h"
#include "ExtPaintRibbonCaption.h"
#include "TestPaths.h"

#include <memory>
#include <string>

namespace {

// Lays out one fixed ribbon page, shows it in a real window under a given look, saves what the
// screen shows and compares it with the same page painted off-screen. TestPage works out its
// rectangles once, from the caption height of the manager it is given, and Paint then calls that
// manager's painters from back to front. ShootLook creates the scopes, the manager, the page and
// the window in that order, since the later ones use the earlier ones. The tests at the end differ
// only in the look they pass.
const int kWidth = 600, kHeight = 160;

// The objects of the test page and where they go.
struct TestPage
{
    // Decides on which side of the content the group captions lie: at the top for the classic
    // looks, at the bottom for the native one.
    bool bCaptionAtTop = true;
    int nCaption = 0;
    CExtCmdIcon iconLarge, iconLarge2, iconSmall, iconSmall2, iconGroup;
    FakeRibbonTab tabStart, tabInsert, tabView;
    FakeRibbonGroup groupClipboard, groupTools, groupFormat;
    CExtRibbonButtonToolGroup toolGroup;
    FakeRibbonButton paste, newPage, cut, copy, bold, italic, underline, more;
    FakeRibbonElement launcher, expand;
    RECT rcTabs[3];
    RECT rcSeparator;
    RECT rcCaption = { 212, 2, 570, 26 };   // the title, right of the tabs

    // The layout depends on the manager's text height, so a page should be painted with the
    // manager it was built from.
    TestPage(CExtPaintManager& pm, bool bNative)
    {
        bCaptionAtTop = !bNative;
        nCaption = pm.GetRibbonTextLineHeight();
        FillIcon(iconLarge, RGB(220, 80, 40), 32, 32);
        FillIcon(iconLarge2, RGB(60, 130, 200), 32, 32);
        FillIcon(iconSmall, RGB(40, 150, 60), 16, 16);
        FillIcon(iconSmall2, RGB(150, 60, 160), 16, 16);
        FillIcon(iconGroup, RGB(200, 160, 20), 32, 32);
        rcTabs[0] = RECT{ 8, 2, 68, 26 };
        rcTabs[1] = RECT{ 70, 2, 140, 26 };
        rcTabs[2] = RECT{ 142, 2, 206, 26 };
        tabInsert.m_bHover = true;

        // The groups span 28 to 160 - 4 = 156, directly below the row of tabs that ends at 26.
        const int nTop = 28, nBottom = kHeight - 4;
        groupClipboard.m_rc = RECT{ 4, nTop, 248, nBottom };
        groupClipboard.m_strText = "Zwischenablage";
        groupClipboard.m_bHasCaptionArea = true;
        groupTools.m_rc = RECT{ 250, nTop, 420, nBottom };
        groupTools.m_strText = "Werkzeuge";
        groupTools.m_bHover = true;
        groupFormat.m_rc = RECT{ 422, nTop, 490, nBottom };
        groupFormat.m_strText = "Format";
        groupFormat.m_bCollapsed = true;
        groupFormat.m_pIcon = &iconGroup;
        groupFormat.m_nLayoutKind = 2;

        // Buttons below a caption at the top, above one at the bottom.
        const int nContentTop = nTop + (bCaptionAtTop ? nCaption : 0) + 2;
        // With a caption of 13, for example, the content runs from 28 + 13 + 2 = 43 to 154 when
        // the caption is at the top, and from 30 to 156 - 13 - 2 = 141 when it is at the bottom.
        const int nContentBottom = nBottom - (bCaptionAtTop ? 0 : nCaption) - 2;
        for (FakeRibbonButton* p : { &paste, &newPage, &cut, &copy, &more })
            p->SetParentButton(&groupClipboard);
        // Layout kind 2 goes to the tall buttons with 32-pixel icons, 1 to the rows with text
        // beside them and 0 to the icon-only buttons of the tool group.
        paste.m_nLayoutKind = newPage.m_nLayoutKind = 2;
        cut.m_nLayoutKind = copy.m_nLayoutKind = 1;
        m_rcPaste = RECT{ 8, nContentTop, 74, nContentBottom };
        m_rcNewPage = RECT{ 76, nContentTop, 126, nContentBottom };
        // The three rows are 22 high with a gap of 2, so they start at 0, 24 and 48 and end 70
        // below the content top.
        m_rcCut = RECT{ 128, nContentTop, 244, nContentTop + 22 };
        m_rcCopy = RECT{ 128, nContentTop + 24, 244, nContentTop + 46 };
        more.m_nLayoutKind = 1;
        m_rcMore = RECT{ 128, nContentTop + 48, 244, nContentTop + 70 };
        // The launcher in the caption's right end; the caption keeps the rest.
        const int nCaptionTop = bCaptionAtTop ? nTop : nBottom - nCaption;
        // A 17 x 15 box from 229 to 246, centred in the caption's height: a caption of 19 puts it
        // (19 - 15) / 2 = 2 below the caption's top.
        launcher.m_rc = RECT{ 248 - 17 - 2, nCaptionTop + (nCaption - 15) / 2, 248 - 2,
                              nCaptionTop + (nCaption - 15) / 2 + 15 };
        // Ends at 228, one pixel before the launcher, so that the caption text and the launcher do
        // not overlap.
        groupClipboard.m_rcCaptionArea = RECT{ 4, nCaptionTop, launcher.m_rc.left - 1,
                                               nCaptionTop + nCaption };

        // Two levels of parents: the three buttons belong to the tool group, and the tool group
        // belongs to the group.
        toolGroup.SetParentButton(&groupTools);
        for (FakeRibbonButton* p : { &bold, &italic, &underline })
            p->SetParentButton(&toolGroup);
        // The places match the geometry: the three rectangles touch at 280 and 304 and so form one
        // strip.
        bold.m_ePlace = FakeRibbonButton::__PM_PLACE_FIRST;
        italic.m_ePlace = FakeRibbonButton::__PM_PLACE_MIDDLE;
        underline.m_ePlace = FakeRibbonButton::__PM_PLACE_LAST;
        bold.m_nLayoutKind = italic.m_nLayoutKind = underline.m_nLayoutKind = 0;
        m_rcBold = RECT{ 256, nContentTop + 4, 280, nContentTop + 26 };
        m_rcItalic = RECT{ 280, nContentTop + 4, 304, nContentTop + 26 };
        // The last one has a drop-down: as wide as the measure makes it, its 16-pixel icon, 8
        // and the 15-pixel split part.
        m_rcUnderline = RECT{ 304, nContentTop + 4, 304 + 16 + 8 + 15, nContentTop + 26 };
        // One pixel wide and clear of the strip, whose last button ends at 304 + 16 + 8 + 15 =
        // 343.
        rcSeparator = RECT{ 350, nContentTop + 2, 351, nContentBottom - 2 };

        expand.m_rc = RECT{ kWidth - 20, 4, kWidth - 7, 26 };
    }

    RECT m_rcPaste, m_rcNewPage, m_rcCut, m_rcCopy, m_rcMore, m_rcBold, m_rcItalic, m_rcUnderline;

    static PAINTPUSHBUTTONDATA Record(CObject* pButton, const RECT& rc, LPCTSTR strText,
                                      CExtCmdIcon* pIcon, bool bHover, bool bPushed,
                                      bool bDropDown, bool bSplit)
    {
        PAINTPUSHBUTTONDATA data(pButton, rc, strText, pIcon, true, true, bHover, bPushed, false,
                                 true, true, false, false, bDropDown, true);
        // The split state is or'd in after construction, which leaves the other bits of m_nStates2
        // as the constructor set them.
        if (bSplit)
            data.m_nStates2 |= 0x10;
        return data;
    }

    // The page as the ribbon would paint it: background, tabs, group areas, groups, buttons.
    void Paint(CExtPaintManager& pm, CDC& dc)
    {
        const RECT rcAll = { 0, 0, kWidth, kHeight };
        // The whole area is filled first, so the window and the off-screen canvas start from the
        // same pixels whatever they held before.
        HBRUSH hFace = ::CreateSolidBrush(pm.LookupColor(COLOR_3DFACE));
        ::FillRect(dc.GetSafeHdc(), &rcAll, hFace);
        ::DeleteObject(hFace);
        pm.PaintRibbonBackground(dc, nullptr);
        // The frame's title in the row of the tabs, document and application part.
        CExtPmRibbonCaptionTextData caption(&dc, true, "Doc - App", rcCaption, " - ", nullptr);
        // The title is painted through the file menu painter, which is handed the caption data in
        // place of a menu.
        pm.PaintRibbonFileMenu(&caption);
        const char* arrTabs[3] = { "Start", "Einfuegen", "Ansicht" };
        FakeRibbonTab* arrTabButtons[3] = { &tabStart, &tabInsert, &tabView };
        // Selection is passed as a flag, for the first tab only, whereas the hover of the second
        // tab travels in its button object.
        for (int i = 0; i < 3; ++i)
            pm.PaintRibbonTabItem(dc, rcTabs[i], i == 0 ? __EXT_TAB_SELECTED : 0, arrTabs[i],
                                  nullptr, COLORREF(-1), COLORREF(-1), arrTabButtons[i]);
        for (FakeRibbonGroup* pGroup : { &groupClipboard, &groupTools, &groupFormat }) {
            // The group's background has to come before the group, or it would cover the frame and
            // caption.
            pm.PaintRibbonGroupBackground(dc, pGroup->m_rc, nullptr);
            pm.PaintRibbonGroup(dc, pGroup);
        }
        struct Button
        {
            FakeRibbonButton* p;
            RECT rc;
            LPCTSTR strText;
            CExtCmdIcon* pIcon;
            bool bHover, bDropDown, bSplit;
        };
        // Painted after the groups they lie on. The set mixes split, drop-down, two-line, hovered
        // and icon-less buttons so that one picture shows these variants together.
        const Button buttons[] = {
            { &paste, m_rcPaste, "Einfuegen", &iconLarge, true, true, true },
            { &newPage, m_rcNewPage, "Neue\nSeite", &iconLarge2, false, true, false },
            { &cut, m_rcCut, "Ausschneiden", &iconSmall, true, false, false },
            { &copy, m_rcCopy, "Kopieren", &iconSmall2, false, false, false },
            { &more, m_rcMore, "Mehr", nullptr, false, true, false },
            { &bold, m_rcBold, "", &iconSmall, false, false, false },
            { &italic, m_rcItalic, "", &iconSmall2, true, false, false },
            { &underline, m_rcUnderline, "", &iconSmall, false, true, false },
        };
        for (const Button& b : buttons) {
            PAINTPUSHBUTTONDATA data = Record(b.p, b.rc, b.strText, b.pIcon, b.bHover, false,
                                              b.bDropDown, b.bSplit);
            pm.PaintRibbonButton(dc, data);
        }
        pm.PaintRibbonSeparator(dc, rcSeparator, false);
        // The launcher lies inside the group's caption, so it can only be painted once the group
        // is done.
        pm.PaintRibbonDialogLauncher(dc, &launcher);
        pm.PaintRibbonQuickAccessExpandButton(dc, &expand);
    }

    // The rectangles that each must show something besides the page's face.
    std::vector<std::pair<const char*, RECT>> Elements() const
    {
        return { { "title", rcCaption }, { "selected tab", rcTabs[0] }, { "hovered tab", rcTabs[1] },
                 { "large split button", m_rcPaste }, { "two-line large button", m_rcNewPage },
                 { "medium button", m_rcCut }, { "tool group, first", m_rcBold },
                 { "tool group, last", m_rcUnderline }, { "collapsed group", groupFormat.m_rc },
                 { "launcher", launcher.m_rc }, { "expand button", expand.m_rc } };
    }
};

// T selects the look, while bNative moves the captions to the bottom and demands active skins. It
// returns void because the ASSERT macros leave the function with a plain return.
template <class T>
void ShootLook(const char* strLook, bool bNative)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    ReadyManager<T> look;
    if (bNative) {
        // The cast lets this branch compile for the looks that have no IsRibbonSkinned as well;
        // the null test comes first and guards the call.
        CExtPaintManagerNativeXP* pNative = dynamic_cast<CExtPaintManagerNativeXP*>(&look.pm);
        ASSERT_TRUE(pNative != nullptr && pNative->IsRibbonSkinned()) << "the skins draw";
    }
    TestPage page(look.pm, bNative);
    RibbonShotWindow<TestPage> window(look.pm, page, "TelvRibbonPaintShot", kWidth, kHeight);
    ASSERT_NE(nullptr, window.hWnd);
    // The screen may be read only after the window has painted, otherwise the shot would hold old
    // content.
    ASSERT_TRUE(window.ShowAndWaitForPaint()) << "the window's paint arrives";

    PixelCanvas screen(kWidth, kHeight);
    // The look's name is part of the file name, so the tests do not overwrite each other's
    // pictures.
    const std::string strPath = telv_test::BuildPath(std::string(TELV_RIBBONPAINT_ARTEFACT_DIR)
                                                     + "/ribbon_page_" + strLook + ".bmp");
    EXPECT_TRUE(SaveRibbonScreenShot(window.hWnd, strPath, screen, kWidth, kHeight)) << strPath;

    // The screen shows what the painters draw off-screen, and every element drew something
    // besides the page's face.
    PixelCanvas offscreen(kWidth, kHeight);
    // The same page object is painted again, so Paint must not change its state if the two
    // pictures are to match.
    page.Paint(look.pm, offscreen.dc());
    EXPECT_TRUE(screen.SameAs(offscreen));
    // The point (560, 150) lies right of the last group, which ends at 490, and below the title
    // row, so it shows the bare page. Sampling it includes whatever the background painter put
    // over the face colour.
    const COLORREF clrFace = offscreen.At(kWidth - 40, kHeight - 10);
    for (const auto& element : page.Elements()) {
        SCOPED_TRACE(element.first);
        EXPECT_FALSE(IsZeroRect(offscreen.BoundsNot(clrFace, element.second)));
    }
}

} // namespace

TEST(RibbonPageShots, Classic)
{
    ShootLook<CExtPaintManager>("classic", false);
}

TEST(RibbonPageShots, Office2003)
{
    ShootLook<CExtPaintManagerOffice2003>("office2003", false);
}

TEST(RibbonPageShots, Studio2005)
{
    ShootLook<CExtPaintManagerStudio2005>("studio2005", false);
}

TEST(RibbonPageShots, Native)
{
    ShootLook<CExtPaintManagerNativeXP>("native", true);
}
