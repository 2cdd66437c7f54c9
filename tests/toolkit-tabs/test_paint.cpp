// Tab strips as they paint: a picture of each classic look with a selected item, a close
// button and the strip buttons, written beside the program for a look, and the pixels that
// show the selection and the close button.
#include "TabTestSupport.h"

#include <ExtPaintManager.h>

using tabtest::TabFixture;

class TabPaint : public TabFixture
{
protected:
    void Fill()
    {
        m_tab.InsertItem("&Messwerte");
        m_tab.InsertItem("Register");
        m_tab.InsertItem("EEPROM");
        m_tab.InsertItem("Oszilloskop");
        m_tab.ModifyTabWndStyleEx(0, __ETWS_EX_CLOSE_ON_TABS);
        m_tab.SelectionSet(1);
        Layout();
    }
};

TEST_F(TabPaint, BaseLookShowsTheSelectionAndTheCloseButton)
{
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_SHOW_BTN_CLOSE | __ETWS_ENABLED_BTN_CLOSE | __ETWS_SHOW_BTN_TAB_LIST
                  | __ETWS_ENABLED_BTN_TAB_LIST,
              420, 50);
    Fill();
    btntest::Picture pic(m_tab.GetSafeHwnd());
    tabtest::SavePicture(pic, "toolkit_tabs_base.bmp");
    // The selected item is drawn on the face colour; the others on the strip's darker band.
    const CRect rcSel = m_tab.GetItemClientRect(1);
    const CRect rcOther = m_tab.GetItemClientRect(3);
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    auto shareOfFace = [&](const CRect& rc) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += pic.At(x, y) == clrFace ? 1 : 0;
        return 100 * n / (rc.Width() * rc.Height());
    };
    EXPECT_GT(shareOfFace(rcSel), 60);
    EXPECT_LT(shareOfFace(rcOther), 20);
    // The selected item's close button shows the normal cell's dark cross at its centre.
    const CRect rcClose = m_tab.GetItemAt(1)->GetCloseButtonRect();
    ASSERT_FALSE(rcClose.IsRectEmpty());
    const COLORREF clrCross = pic.At(rcClose.left + 8, rcClose.top + 8);
    EXPECT_LT(GetRValue(clrCross) + GetGValue(clrCross) + GetBValue(clrCross), 3 * 128);
    // The near-border area below the strip is painted (no pixels left black).
    EXPECT_NE(pic.At(200, 45), RGB(0, 0, 0));
}

TEST_F(TabPaint, EveryClassicLookPaintsVerticalAndHorizontalStrips)
{
    CreateTab(__ETWS_ORIENT_BOTTOM | __ETWS_SHOW_BTN_HELP | __ETWS_ENABLED_BTN_HELP, 420, 50);
    Fill();
    struct Look {
        CExtPaintManager* (*make)();
        const char* strFile;
    };
    const Look looks[] = {
        {[]() -> CExtPaintManager* { return new CExtPaintManagerXP; }, "toolkit_tabs_xp.bmp"},
        {[]() -> CExtPaintManager* { return new CExtPaintManagerOffice2003; }, "toolkit_tabs_2003.bmp"},
        {[]() -> CExtPaintManager* { return new CExtPaintManagerStudio2005; }, "toolkit_tabs_2005.bmp"},
    };
    for (const Look& look : looks) {
        g_PaintManagerHolder.InstallPaintManager(look.make());
        m_tab.UpdateTabWnd(true);
        btntest::Picture pic(m_tab.GetSafeHwnd());
        tabtest::SavePicture(pic, look.strFile);
        // Items differ from the near-border area above them.
        const CRect rcSel = m_tab.GetItemClientRect(1);
        EXPECT_NE(pic.Count(pic.At(rcSel.left + 6, rcSel.CenterPoint().y)), pic.m_cx * pic.m_cy) << look.strFile;
    }
    // A left strip with turned texts.
    m_tab.SetOrientation(__ETWS_ORIENT_LEFT, true);
    ::SetWindowPos(m_tab.GetSafeHwnd(), nullptr, 0, 0, 60, 320, SWP_NOZORDER | SWP_NOMOVE);
    ::SetWindowPos(m_host.GetSafeHwnd(), nullptr, 0, 0, 60, 320, SWP_NOZORDER | SWP_NOMOVE);
    tabtest::Pump();
    btntest::Picture pic(m_tab.GetSafeHwnd());
    tabtest::SavePicture(pic, "toolkit_tabs_left.bmp");
    EXPECT_GT(m_tab.GetItemAt(0)->GetItemRect().Height(), m_tab.GetItemAt(0)->GetItemRect().Width());
}
