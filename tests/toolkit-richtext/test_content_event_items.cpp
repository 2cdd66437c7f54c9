// What items hand to the listeners: the notifications a host raises through an item, the
// wheel a listener takes over, the selection rules when the focus leaves an item, scrolling a
// focused item into view; and the order in which docked children are hit.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Notes every event with its item's id and its arguments, and answers as told.
struct ItemEventsRecorder : CExtRichContentEvents
{
    // Puts a comma before each value, so the result can follow an item's id directly: the values 3
    // and -120 become ",3,-120". An empty list would give an empty string.
    static std::string Args(std::initializer_list<LPARAM> args)
    {
        std::string s;
        for (LPARAM l : args)
            s += "," + std::to_string(static_cast<long long>(l));
        return s;
    }
    // Adds one entry of the form name, colon, item id, arguments, and closes it with a space. The
    // expected strings in the tests therefore end with a space too. The item is dereferenced for
    // its id, so it must not be null.
    bool Note(const char* strEvent, CExtRichContentItem* pItem, const std::string& strArgs)
    {
        m_strLog += std::string(strEvent) + ":" + static_cast<LPCSTR>(pItem->GetId()) + strArgs + " ";
        return m_bAnswer;
    }
    // Like the other numbered events here, it logs the complete argument list in order, so an
    // argument dropped or swapped on the way from the item shows up in the log.
    bool OnItemEvent2(CExtRichContentItem* p, LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e, LPARAM f) override
    {
        return Note("e2", p, Args({ a, b, c, d, e, f }));
    }
    bool OnItemEvent8(CExtRichContentItem* p, LPARAM a, LPARAM b, LPARAM c) override
    {
        return Note("e8", p, Args({ a, b, c }));
    }
    bool OnItemEvent9(CExtRichContentItem* p, LPARAM a, LPARAM b, LPARAM c) override
    {
        return Note("e9", p, Args({ a, b, c }));
    }
    bool OnItemEvent10(CExtRichContentItem* p, LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e, LPARAM f) override
    {
        return Note("e10", p, Args({ a, b, c, d, e, f }));
    }
    bool OnItemEvent11(CExtRichContentItem* p, LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e, LPARAM f) override
    {
        return Note("e11", p, Args({ a, b, c, d, e, f }));
    }
    bool OnItemEvent12(CExtRichContentItem* p, LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e) override
    {
        return Note("e12", p, Args({ a, b, c, d, e }));
    }
    bool OnItemEvent13(CExtRichContentItem* p, LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e) override
    {
        return Note("e13", p, Args({ a, b, c, d, e }));
    }
    // The delta is widened with its sign, so -120 is logged as "-120", and the window handle is
    // logged as a number, so a null handle ends the entry with ",0".
    bool OnMouseWheel(CExtRichContentItem* p, LPARAM a, short nDelta, int x, int y, LPARAM b, HWND h) override
    {
        return Note("wheel", p, Args({ a, nDelta, x, y, b, reinterpret_cast<LPARAM>(h) }));
    }
    // Logs only the requested value and answers with its own flag, so a test can take state
    // requests while still letting the focus events pass.
    bool OnStateChangeRequest(CExtRichContentItem* p, LPARAM, DWORD, DWORD dwValue, bool) override
    {
        m_strLog += "state:" + std::string(p->GetId()) + "=" + std::to_string(dwValue) + " ";
        return m_bTakeStates;
    }
    // The sign after the id tells selected from unselected and is not part of the number:
    // "sel:a-7" is item "a" losing its selection with the argument 7. The answer is false whatever
    // the flags say.
    bool OnSelectionChanged(CExtRichContentItem* p, LPARAM l, bool bSelected) override
    {
        m_strLog += "sel:" + std::string(p->GetId()) + (bSelected ? "+" : "-") + std::to_string(l) + " ";
        return false;
    }
    // The two arguments are left out of the log here and in the lost-focus entry, so expected
    // strings hold only the item's id.
    bool OnFocusGained(CExtRichContentItem* p, LPARAM, LPARAM) override
    {
        m_strLog += "focus:" + std::string(p->GetId()) + " ";
        return m_bAnswer;
    }
    bool OnFocusLost(CExtRichContentItem* p, LPARAM, LPARAM) override
    {
        m_strLog += "lost:" + std::string(p->GetId()) + " ";
        return m_bAnswer;
    }
    // Grows with each event and is never cleared, which is why the tests create a new recorder for
    // each case.
    std::string m_strLog;
    bool m_bAnswer = false;
    bool m_bTakeStates = false;
};

// A parsed document laid out once in a 400 by 300 area. The items it hands out belong to its
// layout, so they may be used only while this object lives.
struct ItemEventsDocument
{
    explicit ItemEventsDocument(const std::string& strHtml) : canvas(400, 300), layout(nullptr, 0, 0)
    {
        // Parsing has to come before the layout pass, which gives the parsed items the rectangles
        // that some tests read.
        layout.ParseHtml(strHtml.c_str(), true);
        const RECT rc = { 0, 0, 400, 300 };
        layout.LayoutPass(&canvas.dc(), &rc);
    }
    CExtRichContentItem* Item(const char* strId) { return layout.FindId(strId); }
    // Declared before the layout, so it is constructed first and destroyed last, and its device
    // context outlives the layout that was run on it.
    TextCanvas canvas;
    CExtRichContentLayout layout;
};

} // namespace

TEST(RichItemNotifications, HostEventsReachTheListenersWithTheItem)
{
    typedef CExtRichContentItem Item;
    struct Case
    {
        const char* strEvent;
        // Wrapping each call in a function object lets one loop raise events that take three, five
        // or six arguments.
        std::function<bool(Item*)> raise;
        std::string strArgs;
    };
    // The values within a row all differ, so a swapped pair cannot go unnoticed. The negative ones
    // and 0x7FFFFFFF check that sign and size come through unchanged.
    const std::vector<Case> cases = {
        { "e2", [](Item* p) { return p->OnItemEvent2(1, 2, 3, 4, 5, 6); }, ",1,2,3,4,5,6" },
        { "e8", [](Item* p) { return p->OnItemEvent8(-7, 8, 9); }, ",-7,8,9" },
        { "e9", [](Item* p) { return p->OnItemEvent9(10, 0, -11); }, ",10,0,-11" },
        { "e10", [](Item* p) { return p->OnItemEvent10(12, 13, 14, 15, 16, 17); }, ",12,13,14,15,16,17" },
        { "e11", [](Item* p) { return p->OnItemEvent11(18, 19, 20, 21, 22, -23); }, ",18,19,20,21,22,-23" },
        { "e12", [](Item* p) { return p->OnItemEvent12(24, 25, 26, 27, 28); }, ",24,25,26,27,28" },
        { "e13", [](Item* p) { return p->OnItemEvent13(29, 30, 31, 32, 0x7FFFFFFF); }, ",29,30,31,32,2147483647" },
    };
    ItemEventsDocument doc("<html><body><div id=\"item\">x</div></body></html>");
    CExtRichContentItem* pItem = doc.Item("item");
    ASSERT_NE(pItem, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strEvent);
        // No listener: the default, false.
        EXPECT_FALSE(c.raise(pItem));
        // With the answer false both recorders must hold the same entry; with true only the first
        // one, added first and so asked first, may hold it.
        for (bool bAnswer : { false, true }) {
            ItemEventsRecorder first, second;
            first.m_bAnswer = bAnswer;
            doc.layout.AddListener(&first);
            doc.layout.AddListener(&second);
            EXPECT_EQ(c.raise(pItem), bAnswer);
            EXPECT_EQ(first.m_strLog, std::string(c.strEvent) + ":item" + c.strArgs + " ");
            // A taker ends the broadcast.
            EXPECT_EQ(second.m_strLog, bAnswer ? "" : first.m_strLog);
            // The recorders are locals whose addresses the layout was given, so they are taken out
            // before they go out of scope. It also leaves the next event with no listener, as the
            // check at the top of the loop needs.
            doc.layout.RemoveAllListeners();
        }
    }
}

TEST(RichItemNotifications, ListenerTakingTheWheelKeepsTheOffset)
{
    // The content is 400 high in a box of 80, so there is room for the wheel to move the offset
    // away from 0.
    ItemEventsDocument doc(
        "<html><head><style>html, body, div { margin: 0; padding: 0 }</style></head><body>"
        "<div id=\"box\" style=\"height: 80px; overflow: scroll; ui-sb-type: classic; font-size: 10px\">"
        "<div style=\"height: 400px\"></div></div></body></html>");
    CExtRichContentItem* pBox = doc.Item("box");
    ASSERT_NE(pBox, nullptr);
    ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
    struct Case
    {
        const char* strWhat;
        bool bListener;
        bool bTakes;
        bool bScrolls;
    };
    const Case cases[] = {
        { "no listener", false, false, true },
        { "a listener that lets it pass", true, false, true },
        { "a listener that takes it", true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        // The three cases share one box, so the offset a former case left behind has to be put
        // back to 0 before the check for movement means anything.
        pBox->SetScrollPosition(0, 0, nullptr);
        ItemEventsRecorder listener;
        listener.m_bAnswer = c.bTakes;
        if (c.bListener)
            doc.layout.AddListener(&listener);
        // One notch towards the user: the content moves up.
        const bool bResult = pBox->OnMouseWheel(3, -120, 15, 25, 4, nullptr);
        // The result is true whether the box scrolled or the listener took the wheel, so only the
        // offset tells the two apart.
        EXPECT_TRUE(bResult);
        EXPECT_EQ(pBox->Rare().m_ptScroll.y > 0, c.bScrolls);
        // A listener is told of the wheel even when it lets it pass. The logged numbers are the
        // arguments of the call above in their order, with the null window as the last 0.
        EXPECT_EQ(listener.m_strLog, c.bListener ? "wheel:box,3,-120,15,25,4,0 " : "");
        doc.layout.RemoveAllListeners();
    }
}

TEST(RichItemNotifications, SelectionRulesWhenTheFocusLeaves)
{
    // Four entries all selected; "d" is not displayed, so it cannot take the focus and keeps
    // its selection. The focus leaves "a".
    struct Case
    {
        const char* strWhat;
        const char* strRules;
        // When set, the requests are still logged but the entries stay selected, because the
        // listener has taken the change over.
        bool bTakeStates;
        const char* strSelected;   // the entries still selected afterwards
        const char* strLog;
    };
    // The logs also fix the order: the entry losing the focus comes first, then its siblings in
    // document order, and the lost-focus event last. For each entry the selection event precedes
    // the state request. "d" never appears in a log.
    const Case cases[] = {
        { "no rule", "", false, "abcd", "lost:a " },
        { "unselect itself", "ui-focus-off-make-unselected: yes;", false, "bcd", "sel:a-7 state:a=0 lost:a " },
        { "unselect the siblings", "ui-focus-off-make-unselected-sibling: yes;", false, "ad",
          "sel:b-7 state:b=0 sel:c-7 state:c=0 lost:a " },
        { "both", "ui-focus-off-make-unselected: yes; ui-focus-off-make-unselected-sibling: yes;", false, "d",
          "sel:a-7 state:a=0 sel:b-7 state:b=0 sel:c-7 state:c=0 lost:a " },
        { "both, a listener takes the requests",
          "ui-focus-off-make-unselected: yes; ui-focus-off-make-unselected-sibling: yes;", true, "abcd",
          "sel:a-7 state:a=0 sel:b-7 state:b=0 sel:c-7 state:c=0 lost:a " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        // The rules go into the style of every li, so the siblings carry them as well as "a".
        ItemEventsDocument doc(std::string("<html><head><style>html, body, ul, li { margin: 0; padding: 0 } "
                                           "li { height: 20px; ui-can-be-focused: yes; ")
                               + c.strRules
                               + " }</style></head><body><ul><li id=\"a\">A</li><li id=\"b\">B</li>"
                                 "<li id=\"c\">C</li><li id=\"d\" style=\"display: none\">D</li></ul></body></html>");
        const char* const arrIds[] = { "a", "b", "c", "d" };
        for (const char* strId : arrIds) {
            CExtRichContentItem* p = doc.Item(strId);
            ASSERT_NE(p, nullptr) << strId;
            // The state is written directly, before the listener is added, so that selecting the
            // entries leaves nothing in the log. The value 2 is what the count below takes as
            // selected.
            p->RareForWrite().m_states.m_nSelected = 2;
        }
        ItemEventsRecorder listener;
        listener.m_bTakeStates = c.bTakeStates;
        doc.layout.AddListener(&listener);
        // The 7 comes back as the number in the "sel" entries. The 8 is not seen in the log, since
        // the recorder leaves out the arguments of a lost focus.
        doc.Item("a")->OnFocusLost(7, 8);
        EXPECT_EQ(listener.m_strLog, c.strLog);
        // Joins the ids of the entries still at 2 in document order, so "a" alone being unselected
        // gives "bcd".
        std::string strSelected;
        for (const char* strId : arrIds)
            if (doc.Item(strId)->Rare().m_states.m_nSelected == 2)
                strSelected += strId;
        EXPECT_EQ(strSelected, c.strSelected);
        // The listener is declared after the document and is destroyed before it, so it must be
        // removed while both exist.
        doc.layout.RemoveAllListeners();
    }
}

TEST(RichItemNotifications, FocusedItemScrolledIntoViewWhenAsked)
{
    // A box 60 high (no bar across) scrolling entries of 20; the fifth entry lies below its
    // view. With the rule the box scrolls until the entry's bottom is its view's bottom.
    for (bool bRule : { false, true }) {
        SCOPED_TRACE(bRule ? "with the rule" : "without the rule");
        ItemEventsDocument doc(std::string("<html><head><style>html, body, div { margin: 0; padding: 0 } "
                                           "p { margin: 0; padding: 0; height: 20px; ui-can-be-focused: yes; ")
                               + (bRule ? "ui-focus-ensure-visibility: yes;" : "")
                               + " }</style></head><body><div id=\"box\" style=\"height: 60px; overflow: scroll; "
                                 "ui-sb-type: classic\"><p>1</p><p>2</p><p>3</p><p>4</p><p id=\"e\">5</p>"
                                 "<p>6</p></div></body></html>");
        CExtRichContentItem* pBox = doc.Item("box");
        CExtRichContentItem* pEntry = doc.Item("e");
        ASSERT_TRUE(pBox != nullptr && pEntry != nullptr);
        ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
        // A bar across the bottom would take height from the 60 of the view and so change the
        // offset expected below.
        ASSERT_EQ(pBox->GetHorizontalScrollBarMode(), 1);
        // Four entries of 20 lie above the fifth, so it spans 80 to 100 from the top of the box.
        ASSERT_EQ(pEntry->m_rcItem.top - pBox->m_rcItem.top, 80);
        pEntry->OnFocusGained(0, 0);
        // Bringing the bottom at 100 to the lower edge of a view of 60 needs an offset of 40.
        // Without the rule the focus alone must not scroll.
        EXPECT_EQ(pBox->Rare().m_ptScroll.y, bRule ? 100 - 60 : 0);
    }
}

TEST(RichDockedHitOrder, OrdinaryChildrenThenFillThenPreFill)
{
    // Document order: pre-fill, fill, a top-docked child (an ordinary one for this), a block.
    ItemEventsDocument doc(
        "<html><head><style>html, body, div { margin: 0; padding: 0 }</style></head><body>"
        "<div id=\"host\" style=\"width: 300px; height: 100px\">"
        "<div id=\"prefill\" style=\"display: ui-dock; ui-dock: pre-fill\"></div>"
        "<div id=\"fill\" style=\"display: ui-dock; ui-dock: fill\"></div>"
        "<div id=\"top\" style=\"display: ui-dock; ui-dock: top; height: 10px\"></div>"
        "<div id=\"block\" style=\"height: 10px\"></div>"
        "</div></body></html>");
    CExtRichContentItem* pHost = doc.Item("host");
    ASSERT_NE(pHost, nullptr);
    const char* const arrIds[] = { "prefill", "fill", "top", "block" };
    for (const char* strId : arrIds)
        ASSERT_NE(doc.Item(strId), nullptr) << strId;
    // The test point (30, 30) lies inside the first rectangle and outside the second, while both
    // lie within the host.
    const RECT rcHere = { 10, 10, 60, 60 }, rcAway = { 200, 70, 210, 80 };
    // The rectangles from the layout pass are overwritten by hand, so the outcome depends on the
    // order of testing and not on where docking placed the children.
    pHost->m_rcItem = RECT{ 0, 0, 300, 100 };
    // All four over the same point; the one hit is taken away, and the next one is hit.
    struct Case
    {
        std::vector<const char*> arrHere;
        const char* strHit;
    };
    // Document order alone does not decide: "top" is hit before "block", which follows it, and
    // "fill" before "prefill", which precedes it.
    const Case cases[] = {
        { { "prefill", "fill", "top", "block" }, "top" },
        { { "prefill", "fill", "block" }, "block" },
        { { "prefill", "fill" }, "fill" },
        { { "prefill" }, "prefill" },
        { {}, "host" },
    };
    for (const Case& c : cases) {
        std::string strWhat;
        for (const char* s : c.arrHere)
            strWhat += std::string(s) + " ";
        SCOPED_TRACE(strWhat);
        for (const char* strId : arrIds) {
            bool bHere = false;
            // Compared as strings, because comparing two character pointers would compare
            // addresses instead of the ids.
            for (const char* s : c.arrHere)
                bHere = bHere || std::string(s) == strId;
            // All four rectangles are set again for each case, so nothing remains from the case
            // before.
            doc.Item(strId)->m_rcItem = bHere ? rcHere : rcAway;
        }
        CExtRichContentHitTestInfo info(POINT{ 30, 30 });
        // The test succeeds even with every child moved away, since the point still lies in the
        // host.
        ASSERT_TRUE(pHost->HitTestItem(info, pHost));
        // The deepest element hit comes first; none means the host itself.
        std::string strHit = "host";
        // GetNext returns the current entry and moves the position on. Hits that are not elements
        // are skipped, and the first element ends the search.
        for (POSITION pos = info.m_listHits.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* p = info.m_listHits.GetNext(pos).m_pItem;
            if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT) {
                strHit = static_cast<LPCSTR>(p->GetId());
                break;
            }
        }
        EXPECT_EQ(strHit, c.strHit);
    }
}

namespace {

// An element that scrolls a given number of steps for each wheel unit.
class ItemEventsSteppedItem : public CExtRichContentItem
{
public:
    ItemEventsSteppedItem(CExtRichContentLayout* pLayout, int nStep)
        : CExtRichContentItem(pLayout, __RCI_ELEMENT), m_nStep(nStep)
    {
    }
    // Ignores its argument and returns the fixed step, which lets the test set how far one wheel
    // notch goes.
    int GetWheelScrollStep(bool) override { return m_nStep; }
    int m_nStep;
};

} // namespace

TEST(RichItemNotifications, WheelMovesByTheItemsStep)
{
    UINT nLines = 0;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0));
    // The expected offsets are multiples of a number of lines, which neither page scrolling nor a
    // setting of 0 lines provides.
    if (nLines == WHEEL_PAGESCROLL || nLines == 0)
        GTEST_SKIP() << "the system scrolls by pages";
    // A box 100 high with 1000 pixels more to scroll, in a 10-pixel font, at offset 300.
    struct Case
    {
        int nStep;
        short nDelta;
        int nExpected;
    };
    // One notch at step 1. With a setting of 3 lines this is 30 pixels, so from 300 a step of 2
    // goes to 360, two notches of it to 420, and a step of 3 the other way to 210.
    const int nLine = 10 * static_cast<int>(nLines);
    const Case cases[] = {
        { 1, -120, 300 + nLine },
        { 2, -120, 300 + 2 * nLine },
        { 3, 120, std::max(0, 300 - 3 * nLine) },
        { 2, -240, 300 + 4 * nLine },
        { 50, -120, 1001 },   // held at the end of the range
        { 50, 120, 0 },       // and at its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.nStep) + ", delta " + std::to_string(c.nDelta));
        // The tree is built by hand because the box has to be of the derived class; no document is
        // parsed and no layout pass is run.
        CExtRichContentLayout layout(nullptr, 0, 0);
        auto* pRoot = new CExtRichContentItem(&layout, CExtRichContentItem::__RCI_ROOT);
        auto* pBox = new ItemEventsSteppedItem(&layout, c.nStep);
        pBox->m_strText = "div";
        layout.m_listItems.AddTail(pRoot);
        layout.m_listItems.AddTail(pBox);
        // Being in the layout's item list does not make the box a child of the root, so the two
        // are linked separately.
        CExtRichContentLayout::AppendChild(pRoot, pBox);
        CExtRichStyleDescription* pStyle = pBox->GetStyle();
        pStyle->m_nDisplay = 1;
        pStyle->m_nOverflow = 2;
        pStyle->m_nScrollBarType = 2;
        // A negative height in a LOGFONT asks for a character height of that many pixels, which
        // gives the 10 used in the expected offsets.
        pStyle->m_font.m_lf.lfHeight = -10;
        pBox->m_rcItem = RECT{ 0, 0, 200, 100 };
        // Set directly, since no layout pass works it out here. The zero width leaves nothing to
        // scroll sideways.
        pBox->RareForWrite().m_sizeScrollRange = SIZE{ 0, 1000 };
        // Starts at 300 so that there is room to move both ways, and comes after the range is set.
        pBox->SetScrollPosition(0, 300, nullptr);
        ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
        EXPECT_TRUE(pBox->OnMouseWheel(0, c.nDelta, 5, 5, 0, nullptr));
        EXPECT_EQ(pBox->Rare().m_ptScroll.y, c.nExpected);
        // The wheel must leave the other axis alone.
        EXPECT_EQ(pBox->Rare().m_ptScroll.x, 0);
    }
}
