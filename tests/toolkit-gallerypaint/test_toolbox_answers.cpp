// A real tool box window answers the painters: its style word reaches the Office 2007 item
// painting (narrow captions), and the popup menu it lives in reaches the background
// painting (a menu-like gallery list), read through the window object itself.
#include "GalleryTestSupport.h"
#include "ExtPaintManagerOffice.h"

#include <CExtRibbonGalleryPopupMenuWnd.h>
#include <CExtToolBoxWnd.h>
#include <FrameworkPump.h>

namespace {

class CToolBoxHostFrame : public CFrameWnd
{
protected:
    void PostNcDestroy() override {}
};

const COLORREF kBoxWindow = RGB(250, 250, 240);

} // namespace

TEST(ToolBoxAnswers, StyleWordAndHostMenuReachTheOffice2007Painting)
{
    CToolBoxHostFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Telv-Monitor", WS_OVERLAPPEDWINDOW, CRect(30, 30, 330, 230)));
    CExtToolBoxWnd box;
    ASSERT_TRUE(box.Create(&frame, RECT{ 0, 0, 120, 80 }, 0x101, 0, WS_CHILD | WS_VISIBLE));
    ASSERT_NE(nullptr, box.GetSafeHwnd());
    EXPECT_EQ(0u, box.ModifyToolBoxWndStyle(0x10000));
    EXPECT_EQ(0x10000u, box.ModifyToolBoxWndStyle(0x5000, 0x10000));
    EXPECT_EQ(0x5000u, box.GetToolBoxWndStyle());
    EXPECT_EQ(nullptr, box.PmGetToolBoxHostMenu()) << "a frame is no popup menu";

    SpyManager<CExtPaintManagerOffice2007_R1> pm;
    pm.m_mapTint = { { COLOR_WINDOW, kBoxWindow } };
    // A member item shown as a caption: the narrow-caption bits of the tool box's style move
    // its text 2 px in.
    FakeToolBoxItem item;
    item.m_dwState |= CExtPmToolBoxItemQuery::__PM_TBI_CAPTION;
    item.m_strText = "WWWW";
    int nLeft[2] = { -1, -1 };
    for (int i = 0; i < 2; ++i) {
        box.ModifyToolBoxWndStyle(i == 0 ? 0 : 0x5000, i == 0 ? 0x5000 : 0);
        PixelCanvas canvas(100, 22, RGB(255, 255, 255));
        EXPECT_TRUE(pm.PaintGalleryItem(canvas.dc(), &box, RECT{ 0, 0, 100, 22 }, &item));
        const RECT rcText = canvas.BoundsNot(RGB(255, 255, 255), RECT{ 0, 0, 100, 22 });
        ASSERT_FALSE(::IsRectEmpty(&rcText)) << i;
        nLeft[i] = rcText.left;
    }
    EXPECT_EQ(nLeft[0] + 2, nLeft[1]);

    // The list in a plain window: the window colour over the client area.
    PixelCanvas plain(140, 100, RGB(0, 0, 0));
    EXPECT_TRUE(pm.PaintGalleryBackground(plain.dc(), RECT{ 0, 0, 120, 80 }, 0, 0, 0, 0, &box));
    EXPECT_EQ(Hex(kBoxWindow), Hex(plain.At(0, 0)));
    EXPECT_EQ(Hex(kBoxWindow), Hex(plain.At(119, 79)));
    EXPECT_EQ(Hex(RGB(0, 0, 0)), Hex(plain.At(120, 80)));

    // Inside a menu-like gallery popup: the popup's list colour and its two lines.
    CExtRibbonGalleryPopupMenuWnd popup;
    popup.SetTrackFlags(0x200000);
    ASSERT_TRUE(popup.CreateEx(WS_EX_TOOLWINDOW, ::AfxRegisterWndClass(0), "", WS_POPUP,
                               CRect(400, 300, 560, 420), nullptr, 0));
    CExtToolBoxWnd inPopup;
    ASSERT_TRUE(inPopup.Create(&popup, RECT{ 0, 0, 120, 80 }, 0x102, 0, WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(&popup, inPopup.PmGetToolBoxHostMenu());
    PixelCanvas list(140, 100, RGB(0, 0, 0));
    EXPECT_TRUE(pm.PaintGalleryBackground(list.dc(), RECT{ 0, 0, 120, 80 }, 0, 0, 0, 0, &inPopup));
    EXPECT_EQ(Hex(RGB(197, 197, 197)), Hex(list.At(0, 40)));
    EXPECT_EQ(Hex(RGB(245, 245, 245)), Hex(list.At(1, 40)));
    EXPECT_EQ(Hex(RGB(233, 234, 238)), Hex(list.At(60, 40)));
    inPopup.DestroyWindow();
    popup.DestroyWindow();
    box.DestroyWindow();
    frame.DestroyWindow();
    PumpPending();
}
