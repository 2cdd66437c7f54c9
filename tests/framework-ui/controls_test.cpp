// Control wrappers: the owner-draw hooks of list and combo boxes reached by reflection,
// notification ranges, and the modal loop's idle messages.
#include "uitest.h"

namespace {

// Logs the owner-draw calls that the parent window receives from Windows and the framework
// reflects to the control. Items carry plain numbers as their data, and those numbers decide both
// the sort order and what the log shows.
class CSortedList : public CListBox {
public:
    std::vector<Rec> calls;
    void MeasureItem(LPMEASUREITEMSTRUCT m) override
    {
        calls.push_back({"measure", m->CtlID, 0});
        // A list box with LBS_OWNERDRAWFIXED asks for the height once, and the answer holds for
        // every item.
        m->itemHeight = 17;
    }
    int CompareItem(LPCOMPAREITEMSTRUCT c) override
    {
        compares++;
        // Item data is unsigned and can be wider than int, so subtracting the two values could
        // give the wrong sign.
        return c->itemData1 < c->itemData2 ? -1 : (c->itemData1 > c->itemData2 ? 1 : 0);
    }
    void DeleteItem(LPDELETEITEMSTRUCT d) override { calls.push_back({"delete", d->CtlID, (UINT)d->itemData}); }
    void DrawItem(LPDRAWITEMSTRUCT d) override
    {
        // Windows passes -1 when there is no item to draw, for example for the focus in an empty
        // list, and itemData then means nothing.
        if (d->itemID != (UINT)-1)
            drawn.push_back((UINT)d->itemData);
    }
    int compares = 0;
    std::vector<UINT> drawn;
};

TEST(Controls, OwnerDrawListBoxHooksArriveByReflection)
{
    CWnd parent;
    ASSERT_TRUE(CreateTestWindow(parent, "list", 200, 200, WS_POPUP | WS_VISIBLE));
    CSortedList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT, CRect(0, 0, 150, 150), &parent, 33));
    // Measured while it was created: the creation hook had attached it already.
    ASSERT_FALSE(list.calls.empty());
    EXPECT_EQ((Rec{"measure", 33, 0}), list.calls.front());
    EXPECT_EQ(17, list.GetItemHeight(0));
    // Without LBS_HASSTRINGS the list box stores the LPARAM itself as item data, so a number can
    // be passed where a text pointer would normally stand.
    for (UINT v : {30u, 10u, 20u})
        list.SendMessage(LB_ADDSTRING, 0, (LPARAM)v);
    // How many comparisons an insertion takes is up to the list box, so only their presence is
    // checked.
    EXPECT_GT(list.compares, 0);
    const std::vector<DWORD_PTR> order = {list.GetItemData(0), list.GetItemData(1), list.GetItemData(2)};
    EXPECT_EQ((std::vector<DWORD_PTR>{10, 20, 30}), order);
    list.Invalidate();
    // Paints at once instead of waiting for a message loop. The drawn list was not cleared before,
    // so the check below also requires that adding the items drew nothing.
    list.UpdateWindow();
    EXPECT_EQ((std::vector<UINT>{10, 20, 30}), list.drawn);
    list.calls.clear();
    // Index 1 is the second item in sorted order, hence data 20, although 20 was added last.
    list.DeleteString(1);
    EXPECT_EQ((std::vector<Rec>{{"delete", 33, 20}}), list.calls);
    parent.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// Ranges and _EX entries of commands and notifications.
class CRangeWnd : public CWnd {
public:
    std::vector<Rec> log;
    afx_msg BOOL OnCmdEx(UINT id)
    {
        log.push_back({"cmdex", id, 0});
        return id != 0x9002;  // 0x9002 goes on routing
    }
    afx_msg void OnNotifyRange(UINT id, NMHDR* p, LRESULT* r)
    {
        log.push_back({"range", id, (UINT)p->code});
        *r = 11;
    }
    afx_msg BOOL OnNotifyEx(UINT id, NMHDR* p, LRESULT* r)
    {
        log.push_back({"ex", id, (UINT)p->code});
        *r = 12;
        // TRUE ends the routing, and the 12 stored above becomes the result of SendMessage.
        return TRUE;
    }
    afx_msg void OnControlRange(UINT id) { log.push_back({"control", id, 0}); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRangeWnd, CWnd)
    ON_COMMAND_EX(0x9001, &CRangeWnd::OnCmdEx)
    ON_COMMAND_EX(0x9002, &CRangeWnd::OnCmdEx)
    ON_NOTIFY_RANGE(NM_DBLCLK, 200, 209, &CRangeWnd::OnNotifyRange)
    ON_NOTIFY_EX(NM_RCLICK, 205, &CRangeWnd::OnNotifyEx)
    ON_CONTROL_RANGE(EN_CHANGE, 300, 302, &CRangeWnd::OnControlRange)
END_MESSAGE_MAP()

TEST(Controls, CommandAndNotificationRanges)
{
    CRangeWnd w;
    ASSERT_TRUE(CreateTestWindow(w));
    // This one child is the sender in all cases. The map entries are chosen by the id in the
    // message, so the cases can use ids other than its own 205.
    HWND child = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, w.m_hWnd, (HMENU)205, nullptr, nullptr);
    struct Case {
        UINT code;
        UINT id;
        LRESULT result;
        std::vector<Rec> log;
    };
    // Both ends of a range belong to it: 200 and 209 are handled, 210 is not. Id 205 also lies in
    // the double-click range, but the code NM_RCLICK selects the other entry. Without a handler
    // the result is 0 and the log stays empty.
    const Case cases[] = {
        {(UINT)NM_DBLCLK, 200, 11, {{"range", 200, (UINT)NM_DBLCLK}}},
        {(UINT)NM_DBLCLK, 209, 11, {{"range", 209, (UINT)NM_DBLCLK}}},
        {(UINT)NM_DBLCLK, 210, 0, {}},
        {(UINT)NM_RCLICK, 205, 12, {{"ex", 205, (UINT)NM_RCLICK}}},
        {(UINT)NM_RCLICK, 206, 0, {}},
    };
    for (const Case& c : cases) {
        w.log.clear();
        NMHDR nm{child, c.id, c.code};
        EXPECT_EQ(c.result, w.SendMessage(WM_NOTIFY, c.id, (LPARAM)&nm)) << c.id;
        EXPECT_EQ(c.log, w.log) << c.id;
    }
    w.log.clear();
    EXPECT_TRUE(w.OnCmdMsg(0x9001, CN_COMMAND, nullptr, nullptr));
    // The handler does run, as the log below shows; FALSE only says that the command was not
    // finished here.
    EXPECT_FALSE(w.OnCmdMsg(0x9002, CN_COMMAND, nullptr, nullptr));  // asked to route on
    // The high word holds the notification code and the LPARAM the control. Id 301 lies within 300
    // to 302, while 303 leaves no log entry.
    w.SendMessage(WM_COMMAND, MAKEWPARAM(301, EN_CHANGE), (LPARAM)child);
    w.SendMessage(WM_COMMAND, MAKEWPARAM(303, EN_CHANGE), (LPARAM)child);
    EXPECT_EQ((std::vector<Rec>{{"cmdex", 0x9001, 0}, {"cmdex", 0x9002, 0}, {"control", 301, 0}}), w.log);
    w.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// The modal loop tells the owner about idle time and kicks the dialog.
class CIdleOwner : public CWnd {
public:
    int enterIdle = 0;
    afx_msg LRESULT OnEnterIdle(WPARAM w, LPARAM)
    {
        // WM_ENTERIDLE is also sent for menus, which must not be counted here.
        if (w == MSGF_DIALOGBOX)
            enterIdle++;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CIdleOwner, CWnd)
    ON_MESSAGE(WM_ENTERIDLE, &CIdleOwner::OnEnterIdle)
END_MESSAGE_MAP()

class CKickedDialog : public CDialog {
public:
    std::vector<LPARAM> kicks;
    int posted = 0;
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        kicks.push_back(count);
        // The three messages interrupt the first idle phase after count 0. The next phase counts
        // 0, 1, 2, so the dialog ends at the fourth call.
        if (kicks.size() == 1) {
            // Input during the run: handled by the loop's own pump, then idle starts over.
            for (int i = 0; i < 3; i++)
                PostMessage(WM_APP + 5);
        }
        if (kicks.size() > 1 && count == 2)
            EndDialog(IDCANCEL);  // after the third call of the second idle phase
        // FALSE would end the idle phase early, and the count of 2 that closes the dialog would
        // not be reached.
        return TRUE;              // more idle time wanted
    }
    afx_msg LRESULT OnPosted(WPARAM, LPARAM)
    {
        posted++;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKickedDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, &CKickedDialog::OnKickIdle)
    ON_MESSAGE(WM_APP + 5, &CKickedDialog::OnPosted)
END_MESSAGE_MAP()

TEST(Controls, ModalLoopSendsIdleMessages)
{
    CIdleOwner owner;
    ASSERT_TRUE(CreateTestWindow(owner));
    // A dialog template must start on a DWORD boundary. The three zero words mean no menu, the
    // standard dialog class and an empty title, and the zeroed item count means no controls.
    struct alignas(4) {
        DLGTEMPLATE dt;
        WORD menu, cls, title;
    } tmpl{};
    tmpl.dt.style = WS_POPUP | DS_MODALFRAME;
    tmpl.dt.cx = 50;
    tmpl.dt.cy = 30;
    CKickedDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(&tmpl.dt, &owner));
    // Messages still waiting from the creation of the owner would break up the idle phases and
    // change the exact sequence expected below.
    PumpPending();
    ASSERT_EQ(nullptr, AfxGetThread());  // no application: the loop pumps on its own
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ((std::vector<LPARAM>{0, 0, 1, 2}), dlg.kicks);
    EXPECT_EQ(3, dlg.posted);
    EXPECT_EQ(2, owner.enterIdle);  // once at the start of each idle phase
    EXPECT_TRUE(owner.IsWindowEnabled());  // enabled again after the run
    owner.DestroyWindow();
}

TEST(Drawing, MetaFileRecordsAndPlaysBack)
{
    CMetaFileDC meta;
    CClientDC screen(nullptr);
    // A picture frame of 20 x 20 pixels, in hundredths of a millimetre.
    CRect frame20(0, 0, ::MulDiv(20, screen.GetDeviceCaps(HORZSIZE) * 100, screen.GetDeviceCaps(HORZRES)),
                  ::MulDiv(20, screen.GetDeviceCaps(VERTSIZE) * 100, screen.GetDeviceCaps(VERTRES)));
    // The frame is measured in hundredths of a millimetre: a screen 500 mm and 2000 pixels wide
    // gives 20 * 50000 / 2000 = 500, which is 5 mm.
    ASSERT_TRUE(meta.CreateEnhanced(&screen, nullptr, &frame20, "Test"));
    meta.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 255));
    // Closing ends the recording and hands the metafile to the caller, who has to delete it.
    HENHMETAFILE h = meta.CloseEnhanced();
    ASSERT_NE(nullptr, h);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 20, 20);
    CBitmap* old = mem.SelectObject(&bmp);
    // The white ground gives pixels that the metafile does not touch a known colour.
    mem.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    CRect frame(0, 0, 20, 20);
    // The target has the size of the recorded picture, so nothing is scaled: the blue square
    // covers 0 to 9 in both directions, with (5, 5) inside and (15, 15) outside.
    EXPECT_TRUE(mem.PlayMetaFile(h, &frame));
    EXPECT_EQ(RGB(0, 0, 255), mem.GetPixel(5, 5));
    EXPECT_EQ(RGB(255, 255, 255), mem.GetPixel(15, 15));
    // The bitmap must be deselected before it is destroyed, because GDI does not delete one that
    // is still selected into a device context.
    mem.SelectObject(old);
    ::DeleteEnhMetaFile(h);
}

}  // namespace
