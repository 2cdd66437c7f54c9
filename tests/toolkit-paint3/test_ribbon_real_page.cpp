// A real ribbon page and a real command node as the looks' measures read them: the page's own
// flags (hosted in a ribbon popup, whole tab page) decide whether its groups keep their caption
// line and their dialog launchers, not where the ribbon's quick access toolbar stands; and a
// ribbon node carries the large and the small icon a collapsed group shows.
#include "RibbonMetricsSupport.h"

#include "ExtCmdIcon.h"

#include <CExtRibbonButton.h>
#include <CExtRibbonButtonDialogLauncher.h>
#include <CExtRibbonNode.h>
#include <CExtRibbonPage.h>

#include <string>

// With a ribbon font and a caption font 13 pixels high at 96 DPI a group is 3 x 13 + 56 = 95
// high with its 13 + 5 = 18 pixel caption line, 77 without it.
TEST(RibbonRealPage, PageFlagsNotTheQuickAccessPlaceDecideCaptionsAndLaunchers)
{
    DpiScope dpi(96);
    CellFont ribbon(13), caption(13);
    ASSERT_EQ(13, ribbon.MeasuredHeight());
    RibbonLook<CExtPaintManager> base(ribbon.Handle(), caption.Handle());
    RibbonLook<CExtPaintManagerOffice2003> office2003(ribbon.Handle(), caption.Handle());
    struct Case
    {
        const char* strName;
        bool bQuickAccessAbove;
        BYTE nPageFlags;
        bool bHidden;
    };
    const Case cases[] = {
        { "page of the ribbon, quick access above", true, 0x00, false },
        { "page of the ribbon, quick access below", false, 0x00, false },
        { "collapsed group's popup page", true, 0x01, true },
        { "collapsed group's popup page, quick access below", false, 0x01, true },
        { "minimised ribbon's popup page (whole tab page)", false, 0x03, false },
    };
    for (CExtPaintManager* pPM : { static_cast<CExtPaintManager*>(&base),
                                   static_cast<CExtPaintManager*>(&office2003) }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pPM->GetRuntimeClass()->m_lpszClassName) + ", " + c.strName);
            CExtRibbonPage page;
            page.SetQuickAccessAbove(c.bQuickAccessAbove, false);
            page.SetPageFlags(c.nPageFlags);
            ASSERT_EQ(c.bQuickAccessAbove, page.IsQuickAccessAbove());
            EXPECT_EQ(c.nPageFlags, page.PmGetRibbonPageState());
            CExtRibbonButton button;
            button.m_pBar = &page;
            CExtRibbonButtonDialogLauncher launcher;
            launcher.m_pBar = &page;
            EXPECT_EQ(c.bHidden ? 0 : 18, pPM->GetRibbonTextLineHeight(&button));
            EXPECT_EQ(c.bHidden ? 77 : 95, pPM->GetRibbonGroupCaptionHeight(&button));
            EXPECT_EQ(c.bHidden ? 77 : 95, pPM->GetRibbonGroupCaptionHeight(&page));
            EXPECT_EQ(!c.bHidden, pPM->IsRibbonDialogLauncherVisible(&launcher));
            button.m_pBar = nullptr;
            launcher.m_pBar = nullptr;
        }
    }
    // A new page is a page of the ribbon itself.
    CExtRibbonPage fresh;
    EXPECT_EQ(0x00, fresh.GetPageFlags());
    EXPECT_TRUE(fresh.IsQuickAccessAbove());
}
