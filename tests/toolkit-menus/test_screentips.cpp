// Screen tips: the content's values, copies and comparison, a node's primary and secondary
// tips, and the screen tip that the item of a command with one shows instead of its plain
// tip (the window itself is tested with the other tip windows).
#include "menutest_util.h"

#include <CExtCustomizeCmdScreenTip.h>
#include <CExtCustomizeCmdTreeNode.h>
#include <CExtPopupMenuTipWnd.h>

#include <memory>

using namespace menutest;

namespace {

// A 16 x 12 picture of one colour.
CExtBitmap Picture(COLORREF clr)
{
    HBITMAP hbm = SolidBitmap(16, 12, clr);
    CExtBitmap bmp;
    bmp.AssignFromHBITMAP(hbm);
    ::DeleteObject(hbm);
    return bmp;
}

SIZE Measure(CExtCustomizeCmdScreenTip& tip)
{
    HDC hDC = ::GetDC(nullptr);
    const SIZE size = tip.Measure(*CDC::FromHandle(hDC));
    ::ReleaseDC(nullptr, hDC);
    return size;
}

} // namespace

TEST(ScreenTipContent, EmptinessFlagsCopiesAndComparison)
{
    CExtCustomizeCmdScreenTip tip;
    EXPECT_TRUE(tip.IsEmpty());
    EXPECT_EQ(0x1u, tip.GetFlags());
    EXPECT_EQ(0x0u, tip.GetFlags2());
    EXPECT_STREQ("", tip.CaptionMainGet());
    tip.BmpSecondarySet(Picture(RGB(0, 128, 0)));
    EXPECT_FALSE(tip.IsEmpty());   // a picture alone is content

    tip.CaptionMainSet("Speichern");
    tip.TextMainSet("Speichert das Dokument.");
    tip.CaptionSecondarySet(nullptr);
    tip.TextSecondarySet("F1 f\xFCr Hilfe");
    tip.BmpMainSet(Picture(RGB(200, 0, 0)));
    EXPECT_EQ(0x1u, tip.ModifyFlags(0x4, 0x1));
    EXPECT_EQ(0x4u, tip.GetFlags());
    EXPECT_EQ(0x0u, tip.ModifyFlags2(0x30));

    std::unique_ptr<CExtCustomizeCmdScreenTip> pCopy(tip.CreateCopy());
    ASSERT_NE(nullptr, pCopy);
    EXPECT_TRUE(pCopy->IsEqual(tip));
    EXPECT_STREQ("Speichern", pCopy->CaptionMainGet());
    EXPECT_STREQ("", pCopy->CaptionSecondaryGet());
    EXPECT_STREQ("Speichert das Dokument.", pCopy->TextMainGet());
    EXPECT_STREQ("F1 f\xFCr Hilfe", pCopy->TextSecondaryGet());
    EXPECT_EQ(0x4u, pCopy->GetFlags());
    EXPECT_EQ(0x30u, pCopy->GetFlags2());
    for (const CExtBitmap* p : {&pCopy->BmpMainGet(), &pCopy->BmpSecondaryGet()}) {
        ASSERT_FALSE(p->IsEmpty());
        EXPECT_EQ(16, p->GetSize().cx);
        EXPECT_EQ(12, p->GetSize().cy);
    }

    // The pictures take no part in the comparison; the texts do, with their case.
    pCopy->BmpMainGet().Empty();
    EXPECT_TRUE(pCopy->IsEqual(tip));
    pCopy->CaptionMainSet("speichern");
    EXPECT_FALSE(pCopy->IsEqual(tip));
    CExtCustomizeCmdScreenTip assigned;
    assigned = *pCopy;
    EXPECT_TRUE(assigned.IsEqual(*pCopy));
    assigned.ModifyFlags2(0, 0x10);
    EXPECT_FALSE(assigned.IsEqual(*pCopy));

    tip.Empty();
    EXPECT_TRUE(tip.IsEmpty());
    EXPECT_EQ(0x1u, tip.GetFlags());
    EXPECT_EQ(0x0u, tip.GetFlags2());
}

// The look measures the parts that are there: nothing for an empty tip, the main part for a
// caption with its text, and the secondary part below a separator band.
TEST(ScreenTipContent, TheLookMeasuresThePartsThatAreThere)
{
    CExtCustomizeCmdScreenTip tip;
    const SIZE empty = Measure(tip);
    EXPECT_EQ(0, empty.cx);
    EXPECT_EQ(0, empty.cy);
    tip.CaptionMainSet("Speichern");
    const SIZE caption = Measure(tip);
    EXPECT_GT(caption.cx, 0);
    EXPECT_GT(caption.cy, 0);
    tip.TextMainSet("Speichert das Dokument.");
    const SIZE main = Measure(tip);
    EXPECT_GT(main.cy, caption.cy);
    tip.TextSecondarySet("F1 f\xFCr Hilfe");
    const SIZE both = Measure(tip);
    tip.ModifyFlags(0, 0x1);
    const SIZE noBand = Measure(tip);
    EXPECT_GT(both.cy, noBand.cy);   // the separator band
    EXPECT_GT(noBand.cy, main.cy);
}

TEST(ScreenTipNode, PrimaryAndSecondaryTipsAndTheDropDownTipOfAChild)
{
    CExtCustomizeCmdTreeNode node(100, 100);
    EXPECT_EQ(nullptr, node.CmdScreenTipFindForDisplaying(true));
    auto* pSecondary = new CExtCustomizeCmdScreenTip;
    pSecondary->CaptionMainSet("Weitere");
    node.CmdScreenTipSet(pSecondary, false, false);
    EXPECT_EQ(pSecondary, node.CmdScreenTipGet(false));
    // A missing primary tip: the secondary one is shown.
    EXPECT_EQ(pSecondary, node.CmdScreenTipFindForDisplaying(true));

    CExtCustomizeCmdScreenTip given;
    given.CaptionMainSet("Einf\xFCgen");
    node.CmdScreenTipSet(&given, true, true);
    CExtCustomizeCmdScreenTip* pPrimary = node.CmdScreenTipGet(true);
    ASSERT_NE(nullptr, pPrimary);
    EXPECT_NE(&given, pPrimary);
    EXPECT_TRUE(pPrimary->IsEqual(given));
    EXPECT_EQ(pPrimary, node.CmdScreenTipFindForDisplaying(true));
    EXPECT_EQ(pSecondary, node.CmdScreenTipFindForDisplaying(false));
    node.CmdScreenTipSet(pPrimary, false, true);   // the tip held: nothing changes
    EXPECT_EQ(pPrimary, node.CmdScreenTipGet(true));
    EXPECT_EQ(pSecondary, node.CmdScreenTipDetach(false));
    EXPECT_EQ(nullptr, node.CmdScreenTipGet(false));
    delete pSecondary;

    // A group that shows its last used command (0x80) takes the drop-down tip of the child
    // whose basic id is its effective id.
    CExtCustomizeCmdTreeNode group(300, 101, nullptr, 0x80);
    auto* pFirst = new CExtCustomizeCmdTreeNode(100, 100, &group);
    auto* pSecond = new CExtCustomizeCmdTreeNode(101, 101, &group);
    auto* pChildTip = new CExtCustomizeCmdScreenTip;
    pChildTip->TextMainSet("Zuletzt benutzt");
    pSecond->CmdScreenTipSet(pChildTip, false, false);
    pFirst->CmdScreenTipSet(&given, true, false);
    EXPECT_EQ(pChildTip, group.CmdScreenTipFindForDisplaying(false));
    EXPECT_EQ(nullptr, group.CmdScreenTipFindForDisplaying(true));
    group.SetCmdID(300, true);   // effective id = basic id: its own tips only
    EXPECT_EQ(nullptr, group.CmdScreenTipFindForDisplaying(false));
}

namespace {

class MenuScreenTips : public FrameMenuTest<ReceiverFrame>
{
protected:
    MenuScreenTips() : FrameMenuTest<ReceiverFrame>(true) {}
};

} // namespace

// An item whose command has a screen tip shows it (with the command's accelerator) when the
// mouse rests on it, not its plain tip; on another item it goes.
TEST_F(MenuScreenTips, TheItemOfACommandWithAScreenTipShowsIt)
{
    ValueScope<int> kind(CExtPopupMenuWnd::g_nMenuTipKind, 6);
    CExtCustomizeCmdTreeNode root(0, 0);
    auto* pSave = new CExtCustomizeCmdTreeNode(100, 100, &root);
    new CExtCustomizeCmdTreeNode(101, 101, &root);
    CExtCustomizeCmdScreenTip content;
    content.CaptionMainSet("Speichern");
    content.TextMainSet("Speichert das Dokument.");
    pSave->CmdScreenTipSet(&content, true, true);
    m_pProfile->Cmd(101)->m_sTipStatus = "Einfacher Tipp";

    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->UpdateFromCmdTarget(Frame(), &root, true));
    // No command-UI pass: the frame has no handlers for these commands.
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x400, 150, 150));
    ASSERT_TRUE(PumpUntil([&] { return pMenu->GetSafeHwnd() != nullptr && pMenu->IsAnimationFinished(); }));
    CExtPopupScreenTipWnd& screen = pMenu->GetScreenTipWnd();
    CExtPopupMenuTipWnd& plain = pMenu->GetTipWnd();
    auto center = [&](int i) {
        RECT rc;
        pMenu->GetItemRect(i, rc, true);
        ::MapWindowPoints(pMenu->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return std::make_pair(rc, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    };

    ASSERT_NE(nullptr, pMenu->ItemGetInfo(0).GetScreenTip());
    const auto item0 = center(0);
    MoveMouseTo(item0.second);
    ASSERT_TRUE(PumpUntil([&] { return pMenu->GetCurrentItem() == 0; }));
    ASSERT_TRUE(PumpUntil([&] { return screen.GetSafeHwnd() != nullptr && ::IsWindowVisible(screen.GetSafeHwnd()); }));
    EXPECT_STREQ("Speichern (Strg+0)", screen.GetContent().CaptionMainGet());
    EXPECT_TRUE(::EqualRect(&item0.first, &screen.GetTarget()));
    EXPECT_TRUE(plain.GetSafeHwnd() == nullptr || !::IsWindowVisible(plain.GetSafeHwnd()));
    // The same item again: the shown tip stays (no new delay).
    EXPECT_TRUE(pMenu->ItemGetInfo(0).ShowScreenTip(screen));
    EXPECT_EQ(0u, screen.GetPendingShowDelay());
    EXPECT_TRUE(::IsWindowVisible(screen.GetSafeHwnd()));

    // The next item's command has no screen tip: its plain tip comes instead.
    const auto item1 = center(1);
    MoveMouseTo(item1.second);
    ASSERT_TRUE(PumpUntil([&] { return plain.GetSafeHwnd() != nullptr && ::IsWindowVisible(plain.GetSafeHwnd()); }));
    EXPECT_STREQ("Einfacher Tipp", plain.GetText());
    EXPECT_FALSE(::IsWindowVisible(screen.GetSafeHwnd()));
    EXPECT_EQ(nullptr, pMenu->ItemGetInfo(1).GetScreenTip());
}
