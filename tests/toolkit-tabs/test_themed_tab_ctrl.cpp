// The themed standard tab control: a press on another tab notifies the parent before and
// after the change (and a refusal keeps the tab), the tabs read back with their adjusted
// rectangles, and the control paints through the paint manager (strip band, tabs, push
// buttons in the buttons style).
#include "TabTestSupport.h"

#include <CExtThemedTabCtrl.h>

#include <commctrl.h>

namespace {

using tabtest::Pump;

// A parent that records the tab notifications with the selection each one saw.
class CNotifyHost : public CWnd
{
public:
    struct Note {
        UINT nCode;
        int nSelSeen;
    };
    std::vector<Note> m_notes;
    bool m_bRefuseChange = false;

    bool CreateTop(const RECT& rc)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP | WS_VISIBLE, rc, nullptr, 0) != FALSE;
    }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_NOTIFY) {
            const NMHDR* p = reinterpret_cast<const NMHDR*>(lParam);
            if (p->code == static_cast<UINT>(TCN_SELCHANGING) || p->code == static_cast<UINT>(TCN_SELCHANGE)) {
                const int nSel = static_cast<int>(::SendMessageA(p->hwndFrom, TCM_GETCURSEL, 0, 0));
                m_notes.push_back(Note{p->code, nSel});
                if (p->code == static_cast<UINT>(TCN_SELCHANGING) && m_bRefuseChange)
                    return TRUE;
                return 0;
            }
        }
        if (nMsg == WM_ERASEBKGND)
            return 1;
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

class ThemedTabCtrl : public ::testing::Test
{
protected:
    tabtest::BaseLookScope m_look;
    CNotifyHost m_host;
    CExtThemedTabCtrl m_tabs;

    void Create(DWORD dwStyle = 0)
    {
        btntest::EnsureApp();
        ASSERT_TRUE(m_host.CreateTop(CRect(50, 50, 410, 250)));
        ASSERT_TRUE(m_tabs.Create(WS_CHILD | WS_VISIBLE | dwStyle, CRect(10, 10, 350, 190), &m_host, 300));
        m_tabs.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
        for (const char* s : {"Messwerte", "Register", "EEPROM"})
            m_tabs.InsertItem(m_tabs.GetItemCount(), s);
        m_tabs.SetCurSel(0);
        Pump();
    }
    void TearDown() override
    {
        if (m_tabs.GetSafeHwnd() != nullptr)
            m_tabs.DestroyWindow();
        if (m_host.GetSafeHwnd() != nullptr)
            m_host.DestroyWindow();
        Pump();
    }
    CPoint CenterOf(int n)
    {
        CRect rc;
        m_tabs.GetItemRect(n, &rc);
        return rc.CenterPoint();
    }
    void Press(CPoint pt)
    {
        m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
};

TEST_F(ThemedTabCtrl, PressOnAnotherTabNotifiesBeforeAndAfterTheChange)
{
    Create();
    Press(CenterOf(2));
    ASSERT_EQ(2u, m_host.m_notes.size());
    EXPECT_EQ(static_cast<UINT>(TCN_SELCHANGING), m_host.m_notes[0].nCode);
    EXPECT_EQ(0, m_host.m_notes[0].nSelSeen);
    EXPECT_EQ(static_cast<UINT>(TCN_SELCHANGE), m_host.m_notes[1].nCode);
    EXPECT_EQ(2, m_host.m_notes[1].nSelSeen);
    EXPECT_EQ(2, m_tabs.GetCurSel());
    // The current tab again: nothing.
    m_host.m_notes.clear();
    Press(CenterOf(2));
    EXPECT_TRUE(m_host.m_notes.empty());
    // Outside every tab: nothing.
    Press(CPoint(300, 150));
    EXPECT_TRUE(m_host.m_notes.empty());
    // A parent that refuses keeps the current tab.
    m_host.m_bRefuseChange = true;
    Press(CenterOf(1));
    ASSERT_EQ(1u, m_host.m_notes.size());
    EXPECT_EQ(static_cast<UINT>(TCN_SELCHANGING), m_host.m_notes[0].nCode);
    EXPECT_EQ(2, m_tabs.GetCurSel());
}

TEST_F(ThemedTabCtrl, ItemsReadBackWithTheirAdjustedRectangles)
{
    std::vector<CExtThemedTabItem> arr;
    EXPECT_EQ(0, m_tabs.CollectItems(arr, true)) << "no window";
    Create();
    ASSERT_EQ(3, m_tabs.CollectItems(arr, false));
    ASSERT_EQ(3u, arr.size());
    EXPECT_EQ("Register", std::string(static_cast<LPCTSTR>(arr[1].m_sText)));
    EXPECT_TRUE(arr[0].IsSelected());
    EXPECT_FALSE(arr[1].IsSelected());
    EXPECT_EQ(arr[1].m_rcReported, arr[1].m_rcAdjusted);
    ASSERT_EQ(3, m_tabs.CollectItems(arr, true));
    // Widened by 0, 2, 0 and 3 pixels (neighbours meeting in the middle of any gap).
    EXPECT_EQ(arr[1].m_rcReported.top - 2, arr[1].m_rcAdjusted.top);
    EXPECT_EQ(arr[1].m_rcReported.bottom + 3, arr[1].m_rcAdjusted.bottom);
    EXPECT_LE(arr[1].m_rcAdjusted.left, arr[1].m_rcReported.left);
    EXPECT_EQ(arr[0].m_rcAdjusted.right, arr[1].m_rcAdjusted.left);
    // Hit testing uses the adjusted rectangles.
    CExtThemedTabItem item;
    EXPECT_EQ(1, m_tabs.HitTestItem(arr[1].m_rcAdjusted.left + 2, arr[1].m_rcAdjusted.top, &item));
    EXPECT_EQ(1, item.m_nIndex);
    EXPECT_EQ(-1, m_tabs.HitTestItem(300, 150, &item));
    EXPECT_FALSE(item.IsValid());
    // Without tabs the answer is 1.
    m_tabs.DeleteAllItems();
    EXPECT_EQ(1, m_tabs.CollectItems(arr, true));
    EXPECT_TRUE(arr.empty());
}

TEST_F(ThemedTabCtrl, PaintsTheStripAndTabsThroughThePaintManager)
{
    Create();
    btntest::Picture pic(m_tabs.GetSafeHwnd());
    tabtest::SavePicture(pic, "toolkit_tabs_themed_ctrl.bmp");
    std::vector<CExtThemedTabItem> arr;
    ASSERT_EQ(3, m_tabs.CollectItems(arr, true));
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    const COLORREF clrShadow = ::GetSysColor(COLOR_3DSHADOW);
    // The selected tab on the face colour, an unselected one on the strip's shadow band.
    const CRect& rcSel = arr[0].m_rcAdjusted;
    const CRect& rcOther = arr[2].m_rcAdjusted;
    EXPECT_EQ(clrFace, pic.At(rcSel.left + 4, rcSel.top + 4));
    CRect rcDisplay(0, 0, 340, 180);
    m_tabs.AdjustRect(FALSE, &rcDisplay);
    // Right of the last tab the strip shows the shadow band, the page the face colour.
    EXPECT_EQ(clrShadow, pic.At(rcOther.right + 20, rcOther.top + 3));
    EXPECT_EQ(clrFace, pic.At(rcDisplay.CenterPoint().x, rcDisplay.CenterPoint().y));
    // The unselected tab shows its text in the light colour on the band.
    int nText = 0;
    for (int y = rcOther.top; y < rcOther.bottom; ++y)
        for (int x = rcOther.left; x < rcOther.right; ++x)
            nText += pic.At(x, y) == ::GetSysColor(COLOR_3DHILIGHT) ? 1 : 0;
    EXPECT_GT(nText, 10);
}

TEST_F(ThemedTabCtrl, ButtonsStylePaintsPushButtonsWithoutStrip)
{
    Create(TCS_BUTTONS);
    btntest::Picture pic(m_tabs.GetSafeHwnd());
    tabtest::SavePicture(pic, "toolkit_tabs_themed_buttons.bmp");
    std::vector<CExtThemedTabItem> arr;
    ASSERT_EQ(3, m_tabs.CollectItems(arr, true));
    // No widening across the strip in the buttons style, and no strip band beside the buttons.
    EXPECT_EQ(arr[1].m_rcReported.top, arr[1].m_rcAdjusted.top);
    EXPECT_EQ(arr[1].m_rcReported.bottom, arr[1].m_rcAdjusted.bottom);
    EXPECT_NE(::GetSysColor(COLOR_3DSHADOW), pic.At(arr[2].m_rcAdjusted.right + 20, arr[2].m_rcAdjusted.top + 3));
    // A button has a frame: its bottom-right corner differs from its middle.
    const CRect& rc = arr[1].m_rcAdjusted;
    EXPECT_NE(pic.At(rc.right - 1, rc.CenterPoint().y), pic.At(rc.left + 3, rc.CenterPoint().y));
}

} // namespace
