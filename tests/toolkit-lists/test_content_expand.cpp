// The content-expand pop-up as the header and the tree use it, in real windows: shown over a
// rectangle of its owner's client area, the owner asked to paint an item into it, and taken
// down again (its capture given up, the owner repainted when asked), harmless when not shown.
#include "ListsTestSupport.h"

#include <CExtContentExpandWnd.h>

#include "ScreenCapture.h"

#include <string>
#include <vector>

using namespace liststest;

namespace {

// An owner that paints every item it is asked for in one colour and keeps the records.
class ContentExpandTestOwner : public CWnd
{
public:
    std::vector<RECT> asked;   // the item rectangles of the paint requests
    bool bDcGiven = true;

    ContentExpandTestOwner()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Eigner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(80, 80, 480, 380),
                 nullptr, 0);
        ::SetForegroundWindow(m_hWnd);
    }
    ~ContentExpandTestOwner() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtContentExpandWnd::g_nMsgPaintItemContent && message != 0) {
            auto* pData = reinterpret_cast<CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA*>(wParam);
            asked.push_back(pData->m_rcItem);
            bDcGiven = bDcGiven && pData->m_pDC != nullptr && pData->m_pDC->GetSafeHdc() != nullptr;
            if (pData->m_pDC != nullptr)
                pData->m_pDC->FillSolidRect(&pData->m_rcItem, RGB(200, 40, 160));
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::string ContentExpandTestRect(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

} // namespace

TEST(ContentExpand, ShowsOverTheItemPaintsThroughTheOwnerAndGoesAway)
{
    EnsureApp();
    struct Case
    {
        const char* name;
        DWORD dwFlags;
        bool bItemPainted;     // the owner is asked to paint the item
        bool bExactRect;       // the pop-up covers exactly the item
        bool bCapture;         // the pop-up takes the mouse capture
        bool bOwnerRepainted;  // taking it down invalidates the owner
    };
    const Case cases[] = {
        {"tree item", 0x0001E04F, true, true, false, false},
        {"header drag image", 0x03EFE05F, true, true, false, false},
        {"header drop marker", 0x03EFF11F, false, false, false, false},
        {"item with capture", 0x0000004F, true, true, true, false},
        {"item repainting its owner", 0x0000244F, true, true, false, true},
    };
    const RECT rcItem = {20, 30, 140, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentExpandTestOwner owner;
        CExtContentExpandWnd popup;
        popup.Deactivate();   // not shown: nothing happens
        EXPECT_FALSE(popup.IsActivated());
        ::UpdateWindow(owner.m_hWnd);
        ASSERT_TRUE(popup.Activate(rcItem, &owner, c.dwFlags, nullptr, nullptr));
        HWND hPopup = popup.GetSafeHwnd();
        ASSERT_NE(hPopup, nullptr);
        char szClass[64] = "";
        ::GetClassNameA(hPopup, szClass, sizeof(szClass));
        EXPECT_STREQ("ZidiZAZ-ContentExpandWnd", szClass);
        EXPECT_TRUE(::IsWindowVisible(hPopup));
        RECT rcScreen = rcItem;
        ::MapWindowPoints(owner.m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
        RECT rcPopup = {};
        ::GetWindowRect(hPopup, &rcPopup);
        if (c.bExactRect)
            EXPECT_EQ(ContentExpandTestRect(rcScreen), ContentExpandTestRect(rcPopup));
        else
            EXPECT_TRUE(rcPopup.left <= rcScreen.left && rcPopup.right >= rcScreen.right)
                << ContentExpandTestRect(rcPopup);
        EXPECT_EQ(c.bCapture, ::GetCapture() == hPopup);
        ::UpdateWindow(hPopup);
        if (c.bItemPainted) {
            ASSERT_FALSE(owner.asked.empty());
            EXPECT_EQ("0,0,120,20", ContentExpandTestRect(owner.asked.back()));
            EXPECT_TRUE(owner.bDcGiven);
            // The item's colour reaches the screen inside the pop-up.
            const RECT rcProbe = {60, 10, 61, 11};
            EXPECT_TRUE(Pump([&] { return telvtest::CaptureScreenPixels(hPopup, rcProbe).at(0) == RGB(200, 40, 160); }));
        } else {
            EXPECT_TRUE(owner.asked.empty());
        }
        ::ValidateRect(owner.m_hWnd, nullptr);
        popup.Deactivate();
        EXPECT_FALSE(::IsWindow(hPopup));
        EXPECT_FALSE(popup.IsActivated());
        EXPECT_NE(::GetCapture(), hPopup);
        RECT rcUpdate = {};
        EXPECT_EQ(c.bOwnerRepainted, ::GetUpdateRect(owner.m_hWnd, &rcUpdate, FALSE) != FALSE);
        popup.Deactivate();
    }
}
