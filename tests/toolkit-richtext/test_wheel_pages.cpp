// The wheel when the system is set to scroll by pages: a notch moves a scrolling element by
// its page (the element's height down, its width across) times the element's step, against
// the wheel's sign, held within the scrolling range.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The system's wheel setting for the scope of a test, put back afterwards.
class WheelPageSetting
{
public:
    explicit WheelPageSetting(UINT nLines)
    {
        m_bRead = ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &m_nOld, 0) != FALSE;
        m_bSet = ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, nLines, nullptr, 0) != FALSE;
    }
    ~WheelPageSetting()
    {
        if (m_bRead && m_bSet)
            ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, m_nOld, nullptr, 0);
    }
    WheelPageSetting(const WheelPageSetting&) = delete;
    WheelPageSetting& operator=(const WheelPageSetting&) = delete;
    bool m_bRead = false, m_bSet = false;
    UINT m_nOld = 3;
};

class WheelPageItem : public CExtRichContentItem
{
public:
    WheelPageItem(CExtRichContentLayout* pLayout, int nStep) : CExtRichContentItem(pLayout, __RCI_ELEMENT), m_nStep(nStep)
    {
    }
    int GetWheelScrollStep(bool) override { return m_nStep; }
    int m_nStep;
};

} // namespace

TEST(RichWheelPages, ANotchMovesByAPage)
{
    WheelPageSetting setting(WHEEL_PAGESCROLL);
    ASSERT_TRUE(setting.m_bRead && setting.m_bSet);
    UINT nLines = 0;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0));
    ASSERT_EQ(nLines, UINT(WHEEL_PAGESCROLL));
    // A box of 200 x 100 with 1000 pixels more to scroll on one axis, starting at 300; the
    // range ends at 1000 + page - page + 1 = 1001.
    struct Case
    {
        bool bHorz;
        int nStep;
        short nDelta;
        int nExpected;
    };
    const Case cases[] = {
        { false, 1, -120, 400 },   // one page of 100 down
        { false, 1, 120, 200 },    // and up
        { false, 2, -120, 500 },   // two steps of a page
        { false, 1, -60, 350 },    // half a notch, half a page
        { false, 1, -240, 500 },   // two notches
        { false, 1, -1200, 1001 }, // held at the end
        { false, 1, 600, 0 },      // and at the start
        { true, 1, -120, 500 },    // across: a page is the width, 200
        { true, 1, 120, 100 },
        { true, 1, -1200, 1001 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bHorz ? "across" : "down") + ", step " + std::to_string(c.nStep) + ", delta "
                     + std::to_string(c.nDelta));
        CExtRichContentLayout layout(nullptr, 0, 0);
        auto* pRoot = new CExtRichContentItem(&layout, CExtRichContentItem::__RCI_ROOT);
        auto* pBox = new WheelPageItem(&layout, c.nStep);
        pBox->m_strText = "div";
        layout.m_listItems.AddTail(pRoot);
        layout.m_listItems.AddTail(pBox);
        CExtRichContentLayout::AppendChild(pRoot, pBox);
        CExtRichStyleDescription* pStyle = pBox->GetStyle();
        pStyle->m_nDisplay = 1;
        pStyle->m_nOverflow = 2;
        pStyle->m_nScrollBarType = 2;
        pStyle->m_font.m_lf.lfHeight = -10;
        pBox->m_rcItem = RECT{ 0, 0, 200, 100 };
        pBox->RareForWrite().m_sizeScrollRange = c.bHorz ? SIZE{ 1000, 0 } : SIZE{ 0, 1000 };
        pBox->SetScrollPosition(c.bHorz ? 300 : 0, c.bHorz ? 0 : 300, nullptr);
        ASSERT_EQ(c.bHorz ? pBox->GetHorizontalScrollBarMode() : pBox->GetVerticalScrollBarMode(), 2);
        ASSERT_NE(c.bHorz ? pBox->GetVerticalScrollBarMode() : pBox->GetHorizontalScrollBarMode(), 2);
        EXPECT_TRUE(pBox->OnMouseWheel(0, c.nDelta, 5, 5, 0, nullptr));
        const POINT pt = pBox->Rare().m_ptScroll;
        EXPECT_EQ(c.bHorz ? pt.x : pt.y, c.nExpected);
        EXPECT_EQ(c.bHorz ? pt.y : pt.x, 0);
    }
}
