// The real tool box item tree, gallery window and in-place scroll bar as the painters see
// them: group captions under the tool box's root measured by the Office 2007 look, one
// selected, active and hot node at a time; the in-place scroll bar's three bands and their
// states by scroll position, painted by the look; the in-ribbon gallery's client rectangle
// and its refusal of the mouse wheel.
#include "GalleryTestSupport.h"
#include "ExtPaintManagerOffice.h"

#include <CExtRibbonGalleryWnd.h>
#include <CExtToolBoxWnd.h>
#include <FrameworkPump.h>

#include <memory>

namespace {

using Item = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;

class GalleryHostFrame : public CFrameWnd
{
protected:
    void PostNcDestroy() override {}
};

std::string TextsOf(const Item* pParent)
{
    std::string s;
    for (const Item* p = pParent->GetFirstChild(); p != nullptr; p = p->GetNext())
        s += std::string(p->GetText()) + (p->GetNext() != nullptr ? "," : "");
    return s;
}

std::string RectOf(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
        + std::to_string(rc.bottom);
}

} // namespace

TEST(ToolBoxItemTree, InsertsInOrderAndKeepsOneSelectedActiveAndHotNode)
{
    CExtToolBoxWnd box;
    Item* pRoot = box.GetRootItem();
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(pRoot, box.PmGetToolBoxRootItem());
    EXPECT_EQ(0x202u, pRoot->GetFlags()) << "the root is never shown";
    Item* pShapes = box.ItemInsert(nullptr, "Formen");
    Item* pLines = box.ItemInsert(nullptr, "Linien");
    Item* pText = box.ItemInsert(nullptr, "Text", nullptr, 0);
    Item* pArrows = box.ItemInsert(nullptr, "Pfeile", nullptr, 2);
    Item* pLast = box.ItemInsert(nullptr, "Sterne", nullptr, 99);
    EXPECT_EQ("Text,Formen,Pfeile,Linien,Sterne", TextsOf(pRoot));
    Item* pCircle = box.ItemInsert(pShapes, "Kreis");
    Item* pSquare = box.ItemInsert(pShapes, "Quadrat");
    EXPECT_EQ(0x203u, pCircle->GetFlags());
    EXPECT_EQ(pRoot, pShapes->PmGetItemGroup());
    EXPECT_EQ(pShapes, pCircle->PmGetItemGroup());
    EXPECT_STREQ("Kreis", pCircle->PmGetItemText());
    EXPECT_EQ(2, pShapes->GetChildCount(true));

    // Selected and active: one node of a sibling list; other lists keep theirs.
    pShapes->ModifyFlags(CExtToolBoxWnd::TBIF_SELECTED | CExtToolBoxWnd::TBIF_ACTIVE);
    pCircle->ModifyFlags(CExtToolBoxWnd::TBIF_SELECTED);
    EXPECT_EQ(0x203u, pLines->GetFlags());
    pLines->ModifyFlags(CExtToolBoxWnd::TBIF_SELECTED);
    EXPECT_EQ(0u, pShapes->GetFlags() & CExtToolBoxWnd::TBIF_SELECTED);
    EXPECT_NE(0u, pShapes->GetFlags() & CExtToolBoxWnd::TBIF_ACTIVE);
    EXPECT_NE(0u, pLines->GetFlags() & CExtToolBoxWnd::TBIF_SELECTED);
    EXPECT_NE(0u, pCircle->GetFlags() & CExtToolBoxWnd::TBIF_SELECTED);
    pText->ModifyFlags(CExtToolBoxWnd::TBIF_ACTIVE);
    EXPECT_EQ(0u, pShapes->GetFlags() & CExtToolBoxWnd::TBIF_ACTIVE);

    // Hot: one node of the whole tree, the tool box's hover node.
    pSquare->ModifyFlags(CExtToolBoxWnd::TBIF_HOT);
    EXPECT_EQ(pSquare, box.GetHoverItem());
    pArrows->ModifyFlags(CExtToolBoxWnd::TBIF_HOT);
    EXPECT_EQ(pArrows, box.GetHoverItem());
    EXPECT_EQ(0u, pSquare->GetFlags() & CExtToolBoxWnd::TBIF_HOT);
    pArrows->ModifyFlags(0, CExtToolBoxWnd::TBIF_HOT);
    EXPECT_EQ(nullptr, box.GetHoverItem());
    pSquare->ModifyFlags(CExtToolBoxWnd::TBIF_HOT);
    // A removed group takes its hot item with it.
    box.ItemRemove(pShapes);
    EXPECT_EQ(nullptr, box.GetHoverItem());
    EXPECT_EQ("Text,Pfeile,Linien,Sterne", TextsOf(pRoot));
    box.ItemRemove(pLast);
    EXPECT_EQ("Text,Pfeile,Linien", TextsOf(pRoot));
    box.ItemRemoveAll();
    EXPECT_EQ(nullptr, pRoot->GetFirstChild());
}

TEST(ToolBoxItemTree, Office2007MeasuresTheToolBoxsGroupCaptionsOnly)
{
    SpyManager<CExtPaintManagerOffice2007_R1> pm;
    CExtToolBoxWnd box;
    Item* pGroup = box.ItemInsert(nullptr, "Formatvorlagen");
    Item* pMember = box.ItemInsert(pGroup, "Formatvorlagen");
    const SIZE ext = LineExtent(pm.m_hFontMenuBold, "Formatvorlagen");
    ASSERT_GT(ext.cx, 0);
    PixelCanvas canvas(4, 4);
    struct Case { const char* strWhat; DWORD dwStyle; Item* pItem; SIZE expected; };
    const Case cases[] = {
        { "group caption", 0, pGroup, { ext.cx + 20, ext.cy + 8 } },
        { "group caption, no caption space", 0x10000, pGroup, { 0, 0 } },
        { "member", 0, pMember, { -1, -1 } },
    };
    for (const Case& c : cases) {
        box.ModifyToolBoxWndStyle(c.dwStyle, DWORD(-1));
        SIZE size = { 7, 7 };
        pm.GetGalleryItemSize(size, &canvas.dc(), &box, c.pItem);
        EXPECT_EQ(c.expected.cx, size.cx) << c.strWhat;
        EXPECT_EQ(c.expected.cy, size.cy) << c.strWhat;
    }
    EXPECT_EQ(pm.m_hFontMenuBold, pm.GetGalleryItemFont(&box, pGroup));
    EXPECT_EQ(pm.m_hFontMenu, pm.GetGalleryItemFont(&box, pMember));
}

TEST(RibbonGalleryWindows, InplaceScrollBarBandsStatesAndSideButtons)
{
    GalleryHostFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Telv-Monitor", WS_OVERLAPPEDWINDOW, CRect(30, 30, 330, 230)));
    CExtRibbonGalleryWnd gallery;
    EXPECT_EQ(0x02u, gallery.PmGetGalleryFlags()) << "the wheel is refused from the start";
    gallery.m_nGalleryFlags |= CExtRibbonGalleryWnd::__EGWF_INPLACE;
    ASSERT_TRUE(gallery.Create(&frame, RECT{ 10, 10, 170, 71 }, 0x101, 0, WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(nullptr, gallery.PmGetGalleryScrollBar());
    ASSERT_TRUE(gallery.CreateScrollBars());
    CExtRibbonGalleryInplaceScrollBar& bar = gallery.GetInplaceScrollBar();
    ASSERT_EQ(&bar, gallery.PmGetGalleryScrollBar());
    EXPECT_EQ(&gallery, bar.PmGetScrollBarGallery());
    ASSERT_TRUE(bar.SetWindowPos(nullptr, 145, 0, 15, 61, SWP_NOZORDER | SWP_NOACTIVATE));

    // Three bands of a third of the height each; the popup part down to the bottom.
    EXPECT_EQ("0,0,15,20", RectOf(bar.PmGetButtonRect(0)));
    EXPECT_EQ("0,20,15,40", RectOf(bar.PmGetButtonRect(1)));
    EXPECT_EQ("0,40,15,61", RectOf(bar.PmGetButtonRect(2)));
    EXPECT_EQ("0,0,0,0", RectOf(bar.PmGetButtonRect(3)));
    EXPECT_EQ(1, bar.HitTestPart(POINT{ 7, 25 }));
    EXPECT_EQ(3, bar.HitTestPart(POINT{ 20, 25 }));

    // The states by position of a range 0..100 with a page of 20 (rows scroll on to 81).
    struct Case { const char* strWhat; int nPos; bool bEnabled; int nUp, nDown; };
    const Case cases[] = {
        { "at the top", 0, true, 0, 1 },
        { "in the middle", 40, true, 1, 1 },
        { "three before the limit", 78, true, 1, 1 },
        { "two before the limit", 79, true, 1, 0 },
        { "at the limit", 81, true, 1, 0 },
        { "disabled bar", 40, false, 0, 0 },
    };
    SpyManager<CExtPaintManagerXP> pm;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        bar.EnableWindow(c.bEnabled ? TRUE : FALSE);
        SCROLLINFO si = { sizeof(si), SIF_ALL, 0, 100, 20, c.nPos, 0 };
        ::SetScrollInfo(bar.m_hWnd, SB_CTL, &si, FALSE);
        bar.SetPartState(2, 2);
        bar.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
        EXPECT_EQ(c.nUp, bar.PmGetButtonState(0));
        EXPECT_EQ(c.nDown, bar.PmGetButtonState(1));
        EXPECT_EQ(1, bar.PmGetButtonState(2)) << "hover is not kept by the update";
        // The look draws the bar's own bands with their states.
        pm.m_calls.clear();
        PixelCanvas canvas(15, 61);
        pm.PaintRibbonGalleryScrollBar(canvas.dc(), &bar);
        ASSERT_EQ(3u, pm.m_calls.size());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(RectOf(bar.PmGetButtonRect(i)), RectOf(pm.m_calls[size_t(i)].rc)) << i;
        EXPECT_EQ(c.nUp != 0, pm.m_calls[0].bEnabled);
        EXPECT_EQ(c.nDown != 0, pm.m_calls[1].bEnabled);
    }
    bar.EnableWindow(TRUE);
    bar.SetPartState(2, 2);
    bar.UpdatePartStates(true, false);
    EXPECT_EQ(2, bar.PmGetButtonState(2)) << "kept hover";

    // In the ribbon with its bar: one pixel less at the left, top and bottom, none at the right.
    RECT rcClient;
    ::GetClientRect(gallery.m_hWnd, &rcClient);
    RECT rcQueried = {};
    gallery.QueryClientRect(rcQueried);
    EXPECT_EQ(RectOf(RECT{ rcClient.left + 1, rcClient.top + 1, rcClient.right, rcClient.bottom - 1 }),
              RectOf(rcQueried));
    EXPECT_FALSE(gallery.DoMouseWheel(0, -120, POINT{ 60, 40 }));

    // A gallery in a popup list: no in-place bar, the full client rectangle.
    CExtRibbonGalleryWnd list;
    ASSERT_TRUE(list.Create(&frame, RECT{ 10, 100, 170, 160 }, 0x102, 0, WS_CHILD | WS_VISIBLE));
    EXPECT_FALSE(list.CreateScrollBars());
    EXPECT_EQ(nullptr, list.PmGetGalleryScrollBar());
    EXPECT_FALSE(list.PmQueryPopupOpen()) << "no owner button";
    ::GetClientRect(list.m_hWnd, &rcClient);
    list.QueryClientRect(rcQueried);
    EXPECT_EQ(RectOf(rcClient), RectOf(rcQueried));
    list.DestroyWindow();
    gallery.DestroyWindow();
    frame.DestroyWindow();
    PumpPending();
}
