// Rebuilding the children of a lazily filled tree: one item's or the whole top level's, with
// the scroll position kept where it matters.
#include "GridTestWindows.h"

#include <CExtWTC.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A tree whose items fill themselves when expanded: the top level has nTop items named
// "Ordner n" (long names, wider than the window), each with three children "Kind n.k" that have
// no children of their own. Every fill is written down.
class FillingTree : public CExtWTC<CExtTreeCtrl>
{
public:
    int m_nTop = 30;
    std::vector<std::string> m_fills;
    std::vector<std::string> m_hooks;
    int m_nGeneration = 0;

    bool FillChildren(HTREEITEM hItem, bool) override
    {
        if (hItem == TVI_ROOT)
        {
            m_fills.push_back("root");
            if (GetChildItem(TVI_ROOT) != nullptr)
                return true;
            for (int n = 0; n < m_nTop; ++n)
            {
                const std::string strName = "Ordner " + std::to_string(n) + " mit einem sehr langen Namen, der "
                                            "breiter ist als das Fenster des Baums";
                HTREEITEM h = InsertItem(strName.c_str(), TVI_ROOT);
                TVITEMA item = {};
                item.mask = TVIF_HANDLE | TVIF_CHILDREN;
                item.hItem = h;
                item.cChildren = 1;
                ::SendMessageA(m_hWnd, TVM_SETITEMA, 0, (LPARAM)&item);
            }
            return true;
        }
        const std::string strParent = (LPCSTR)GetItemText(hItem);
        m_fills.push_back(strParent.substr(0, strParent.find(' ', 7)));
        ++m_nGeneration;
        for (int k = 0; k < 3; ++k)
            InsertItem(("Kind " + std::to_string(m_nGeneration) + "." + std::to_string(k)).c_str(), hItem);
        return true;
    }
    void RefreshItemHook(HTREEITEM hItem) override
    {
        m_hooks.push_back(hItem == TVI_ROOT ? "root" : std::string((LPCSTR)GetItemText(hItem)).substr(0, 8));
    }
    std::vector<std::string> Texts(HTREEITEM hParent) const
    {
        std::vector<std::string> out;
        for (HTREEITEM h = GetChildItem(hParent); h != nullptr; h = GetNextSiblingItem(h))
            out.push_back((LPCSTR)GetItemText(h));
        return out;
    }
};

struct TreeFixture
{
    bool Open()
    {
        if (!host.Open(300, 200))
            return false;
        if (!tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 240, 160), &host, 7))
            return false;
        tree.ExpandItem(TVI_ROOT, TVE_EXPAND);
        return tree.GetChildItem(TVI_ROOT) != nullptr;
    }
    gridtest::Host host;
    FillingTree tree;
};
} // namespace

// A leaf has nothing to rebuild: 0, the same items, no fill and no hook.
TEST(TreeRefresh, LeafIsLeftAlone)
{
    TreeFixture f;
    ASSERT_TRUE(f.Open());
    const HTREEITEM hFirst = f.tree.GetChildItem(TVI_ROOT);
    ASSERT_TRUE(f.tree.ExpandItem(hFirst, TVE_EXPAND));
    const std::vector<std::string> before = f.tree.Texts(hFirst);
    ASSERT_EQ(3u, before.size());
    const HTREEITEM hLeaf = f.tree.GetChildItem(hFirst);
    f.tree.m_fills.clear();
    EXPECT_EQ(0, f.tree.RefreshItem(hLeaf));
    EXPECT_EQ(hLeaf, f.tree.GetChildItem(hFirst)) << "the leaf is still there, the same item";
    EXPECT_EQ(before, f.tree.Texts(hFirst));
    EXPECT_EQ(30u, f.tree.Texts(TVI_ROOT).size());
    EXPECT_TRUE(f.tree.m_fills.empty());
    EXPECT_TRUE(f.tree.m_hooks.empty());
}

// An item with children gets new ones: the old are deleted, the hook runs, the item is filled
// and stays expanded.
TEST(TreeRefresh, ItemWithChildrenIsFilledAgain)
{
    TreeFixture f;
    ASSERT_TRUE(f.Open());
    const HTREEITEM hFirst = f.tree.GetChildItem(TVI_ROOT);
    ASSERT_TRUE(f.tree.ExpandItem(hFirst, TVE_EXPAND));
    EXPECT_EQ((std::vector<std::string>{"Kind 1.0", "Kind 1.1", "Kind 1.2"}), f.tree.Texts(hFirst));
    f.tree.m_fills.clear();
    EXPECT_NE(0, f.tree.RefreshItem(hFirst));
    EXPECT_EQ((std::vector<std::string>{"Kind 2.0", "Kind 2.1", "Kind 2.2"}), f.tree.Texts(hFirst));
    EXPECT_EQ(std::vector<std::string>{"Ordner 0"}, f.tree.m_fills);
    EXPECT_EQ(std::vector<std::string>{"Ordner 0"}, f.tree.m_hooks);
    EXPECT_NE(0u, f.tree.GetItemState(hFirst, TVIS_EXPANDED) & TVIS_EXPANDED);
}

namespace
{
// Where the tree shows an item's text, from the left edge of its client area.
LONG TextLeft(FillingTree& tree, HTREEITEM hItem)
{
    RECT rc = {};
    *reinterpret_cast<HTREEITEM*>(&rc) = hItem;
    if (!::SendMessageA(tree.m_hWnd, TVM_GETITEMRECT, TRUE, (LPARAM)&rc))
        return -100000;
    return rc.left;
}

std::vector<HTREEITEM> Handles(FillingTree& tree, HTREEITEM hParent)
{
    std::vector<HTREEITEM> out;
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h))
        out.push_back(h);
    return out;
}
} // namespace

// Rebuilding everything brings the first top-level item into view and keeps the horizontal
// scroll position: the bar reports it and the tree shows its items scrolled by it, so that the
// next scroll message goes on from there. On its own it deletes nothing: the top-level items
// and the children of an expanded one stay the same items.
TEST(TreeRefresh, AllItemsKeepHorizontalPosition)
{
    TreeFixture f;
    ASSERT_TRUE(f.Open());
    const HTREEITEM hFirst = f.tree.GetChildItem(TVI_ROOT);
    const LONG nUnscrolledLeft = TextLeft(f.tree, hFirst);
    const HTREEITEM hSecond = f.tree.GetNextSiblingItem(hFirst);
    ASSERT_TRUE(f.tree.ExpandItem(hSecond, TVE_EXPAND));
    const std::vector<HTREEITEM> topBefore = Handles(f.tree, TVI_ROOT);
    const std::vector<HTREEITEM> childrenBefore = Handles(f.tree, hSecond);
    ASSERT_EQ(3u, childrenBefore.size());
    // Scrolled down to the last item and to the right.
    HTREEITEM hLast = f.tree.GetChildItem(TVI_ROOT);
    while (f.tree.GetNextSiblingItem(hLast) != nullptr)
        hLast = f.tree.GetNextSiblingItem(hLast);
    ::SendMessageA(f.tree.m_hWnd, TVM_ENSUREVISIBLE, 0, (LPARAM)hLast);
    ::SendMessageA(f.tree.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 60), 0);
    const int nHorz = ::GetScrollPos(f.tree.m_hWnd, SB_HORZ);
    ASSERT_GT(nHorz, 0) << "the names are wider than the tree";
    ASSERT_EQ(nUnscrolledLeft - nHorz, TextLeft(f.tree, hFirst)) << "the tree shows its items scrolled by the bar";
    ASSERT_NE(hFirst, (HTREEITEM)::SendMessageA(f.tree.m_hWnd, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    f.tree.m_fills.clear();
    f.tree.RefreshAllItems();
    EXPECT_EQ(std::vector<std::string>{"root"}, f.tree.m_hooks);
    EXPECT_EQ(std::vector<std::string>{"root"}, f.tree.m_fills);
    EXPECT_EQ(hFirst, (HTREEITEM)::SendMessageA(f.tree.m_hWnd, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    EXPECT_EQ(nHorz, ::GetScrollPos(f.tree.m_hWnd, SB_HORZ));
    EXPECT_EQ(nUnscrolledLeft - nHorz, TextLeft(f.tree, hFirst)) << "shown as the bar says";
    EXPECT_EQ(topBefore, Handles(f.tree, TVI_ROOT)) << "nothing deleted at the top level";
    EXPECT_EQ(childrenBefore, Handles(f.tree, hSecond)) << "nor below an expanded item";
    // A scroll message goes on from the kept position, and the view moves with the bar.
    ::SendMessageA(f.tree.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
    const int nAfterLine = ::GetScrollPos(f.tree.m_hWnd, SB_HORZ);
    EXPECT_LT(nAfterLine, nHorz);
    EXPECT_GT(nAfterLine, 0) << "one line left of the kept position, not of the start";
    EXPECT_EQ(nUnscrolledLeft - nAfterLine, TextLeft(f.tree, hFirst));
    ::SendMessageA(f.tree.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    EXPECT_EQ(0, ::GetScrollPos(f.tree.m_hWnd, SB_HORZ));
    EXPECT_EQ(nUnscrolledLeft, TextLeft(f.tree, hFirst));
}

// The root's refresh deletes the top level and fills it anew.
TEST(TreeRefresh, RootIsRebuilt)
{
    TreeFixture f;
    ASSERT_TRUE(f.Open());
    const HTREEITEM hOldFirst = f.tree.GetChildItem(TVI_ROOT);
    f.tree.m_nTop = 4;
    f.tree.RefreshItem(TVI_ROOT);
    const std::vector<std::string> texts = f.tree.Texts(TVI_ROOT);
    ASSERT_EQ(4u, texts.size());
    EXPECT_EQ(0u, texts[0].find("Ordner 0 "));
    (void)hOldFirst;
}
