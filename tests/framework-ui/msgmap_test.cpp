// Message maps: dispatch order, class-template maps, own-entry lookup, reflection.
#include "uitest.h"
#include <cstdarg>
#include <memory>

namespace {

// ---------------------------------------------------------------------------------------
// Derived before base, and the base reached only through the derived handler.
class CBaseWnd : public CWnd {
public:
    // The record keeps just the width, which is enough to show that the derived handler passed its
    // arguments on unchanged.
    afx_msg void OnSize(UINT type, int cx, int cy) { Recorder::Add("base", WM_SIZE, (UINT)cx); }
    afx_msg void OnMove(int x, int y) { Recorder::Add("base", WM_MOVE, 0); }
    afx_msg void OnPaint()
    {
        // Needed even though nothing is drawn: it validates the update region, so WM_PAINT does
        // not repeat endlessly.
        CPaintDC dc(this);
        Recorder::Add("base", WM_PAINT);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    // Dispatch stops at the first matching entry, so the base handler runs only because of the
    // explicit call here. Recording before that call is what puts "derived" ahead of "base" in the
    // log.
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        Recorder::Add("derived", WM_SIZE, (UINT)cx);
        CBaseWnd::OnSize(type, cx, cy);
    }
    afx_msg LRESULT OnUser(WPARAM w, LPARAM) { Recorder::Add("derived", WM_APP, (UINT)w); return 42; }
    DECLARE_MESSAGE_MAP()
};
// There are no entries for WM_MOVE and WM_PAINT, so those messages continue along the chain to the
// map of CBaseWnd.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_APP, &CDerivedWnd::OnUser)
END_MESSAGE_MAP()

// Stacked class templates, one with two parameters.
template <class TBase>
class CLayerA : public TBase {
public:
    // Forwards to whatever class it is layered on, so TBase must offer an accessible OnMove with
    // these parameters.
    afx_msg void OnMove(int x, int y)
    {
        Recorder::Add("layerA", WM_MOVE, 0);
        TBase::OnMove(x, y);
    }
    afx_msg LRESULT OnUser2(WPARAM w, LPARAM) { Recorder::Add("layerA", WM_APP + 2, (UINT)w); return 2; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_TEMPLATE_MESSAGE_MAP(CLayerA, TBase, TBase)
    ON_WM_MOVE()
    ON_MESSAGE(WM_APP + 2, &ThisClass::OnUser2)
END_MESSAGE_MAP()

template <class TBase, UINT nTag>
class CLayerB : public TBase {
public:
    // Recording nTag shows that the handler belongs to this particular instantiation: the stacked
    // window below uses 301.
    afx_msg void OnMove(int x, int y)
    {
        Recorder::Add("layerB", WM_MOVE, nTag);
        TBase::OnMove(x, y);
    }
    DECLARE_MESSAGE_MAP()
};
// The template header and the class name are wrapped in parentheses because their commas would
// otherwise split them into extra macro arguments.
BEGIN_TEMPLATE_MESSAGE_MAP_EX((template <class TBase, UINT nTag>), (CLayerB<TBase, nTag>), TBase)
    ON_WM_MOVE()
END_MESSAGE_MAP()

typedef CLayerB<CLayerA<CBaseWnd>, 301> CStackedWnd;

// Registered messages.
UINT g_nMsgRegistered = ::RegisterWindowMessageA("FrameworkUiTest-Registered");
// The message number is assigned by Windows at run time, so the map names the variable that holds
// it instead of a constant.
class CRegWnd : public CWnd {
public:
    afx_msg LRESULT OnReg(WPARAM w, LPARAM l) { return (LRESULT)(w + l); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRegWnd, CWnd)
    ON_REGISTERED_MESSAGE(g_nMsgRegistered, &CRegWnd::OnReg)
END_MESSAGE_MAP()

TEST(MessageMap, DerivedHandlerRunsBeforeBaseAndUnhandledGoesToBase)
{
    CDerivedWnd w;
    ASSERT_TRUE(CreateTestWindow(w));
    // Creating the window can itself send WM_SIZE and WM_MOVE, so the log is emptied before the
    // messages under test.
    Recorder::Clear();
    w.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(123, 45));
    w.SendMessage(WM_MOVE, 0, MAKELPARAM(5, 6));
    EXPECT_EQ(42, w.SendMessage(WM_APP, 7, 0));
    // WM_SIZE gives two records because the derived handler forwards it. WM_MOVE has no derived
    // entry and reaches the base directly, and WM_APP ends in the derived class.
    const std::vector<Rec> expected = {
        {"derived", WM_SIZE, 123}, {"base", WM_SIZE, 123}, {"base", WM_MOVE, 0}, {"derived", WM_APP, 7}};
    EXPECT_EQ(expected, Recorder::Log());
    w.DestroyWindow();
}

TEST(MessageMap, ClassTemplateMapsChainOutermostFirst)
{
    CStackedWnd w;
    ASSERT_TRUE(CreateTestWindow(w));
    Recorder::Clear();
    // One message passes through three handlers, each calling the next: layerB, layerA, base.
    // WM_APP + 2 is missing from layerB's map and is found in layerA's, while WM_SIZE falls
    // through both layers to the base.
    w.SendMessage(WM_MOVE, 0, MAKELPARAM(1, 2));
    EXPECT_EQ(2, w.SendMessage(WM_APP + 2, 9, 0));
    w.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 60));
    const std::vector<Rec> expected = {{"layerB", WM_MOVE, 301}, {"layerA", WM_MOVE, 0},   {"base", WM_MOVE, 0},
                                       {"layerA", WM_APP + 2, 9}, {"base", WM_SIZE, 50}};
    EXPECT_EQ(expected, Recorder::Log());
    w.DestroyWindow();
}

TEST(MessageMap, OwnEntriesAreSearchableWithoutTheBases)
{
    struct Case {
        const AFX_MSGMAP* map;
        UINT msg;
        bool own;
    };
    // The map is picked per class, so the same message can be present in one and absent in
    // another: WM_PAINT is an own entry of CBaseWnd but not of CDerivedWnd, although a CDerivedWnd
    // window does handle it.
    const Case cases[] = {
        {CBaseWnd::GetThisMessageMap(), WM_PAINT, true},
        {CDerivedWnd::GetThisMessageMap(), WM_PAINT, false},   // only the base has it
        {CDerivedWnd::GetThisMessageMap(), WM_SIZE, true},
        {CStackedWnd::GetThisMessageMap(), WM_MOVE, true},
        {CStackedWnd::GetThisMessageMap(), WM_SIZE, false},
        {CLayerA<CBaseWnd>::GetThisMessageMap(), WM_APP + 2, true},
    };
    for (const Case& c : cases) {
        // Receives one class's entry array and not the map, so the search has no link to follow to
        // the base.
        const AFX_MSGMAP_ENTRY* e = FwFindMessageEntry(c.map->lpEntries, c.msg, 0, 0);
        EXPECT_EQ(c.own, e != nullptr) << "message 0x" << std::hex << c.msg;
    }
    // The chain still leads to the base's entry.
    const AFX_MSGMAP* base = CDerivedWnd::GetThisMessageMap()->pfnGetBaseMap();
    EXPECT_EQ(CBaseWnd::GetThisMessageMap(), base);
    EXPECT_NE(nullptr, FwFindMessageEntry(base->lpEntries, WM_PAINT, 0, 0));

    // Calling an own entry directly behaves as dispatch would.
    CDerivedWnd w;
    ASSERT_TRUE(CreateTestWindow(w));
    Recorder::Clear();
    // Starts at 0 so that the 42 checked below must have been stored by the call.
    LRESULT r = 0;
    const AFX_MSGMAP_ENTRY* e = FwFindMessageEntry(CDerivedWnd::GetThisMessageMap()->lpEntries, WM_APP, 0, 0);
    ASSERT_NE(nullptr, e);
    // The return value says whether the entry handled the message; the handler's own result comes
    // back through the last argument.
    EXPECT_TRUE(w.OnWndMsgEntry(e, WM_APP, 3, 0, &r));
    EXPECT_EQ(42, r);
    EXPECT_EQ((std::vector<Rec>{{"derived", WM_APP, 3}}), Recorder::Log());
    w.DestroyWindow();
}

TEST(MessageMap, RegisteredMessageFindsItsHandler)
{
    CRegWnd w;
    ASSERT_TRUE(CreateTestWindow(w));
    EXPECT_EQ(30, w.SendMessage(g_nMsgRegistered, 10, 20));
    w.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// Reflection: the control sees its own notifications first.
enum ReflectKind { kNone, kPlain, kExFalse, kExTrue };

// Neither handler returns a handled flag, so a reflected notification ends here and the parent's
// handler does not run.
class CReflectPlain : public CButton {
public:
    afx_msg void OnClicked() { Recorder::Add("child", BN_CLICKED, 0); }
    afx_msg void OnClick(NMHDR* p, LRESULT* r)
    {
        Recorder::Add("child", (UINT)p->code, 0);
        *r = 5;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectPlain, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CReflectPlain::OnClicked)
    ON_NOTIFY_REFLECT(NM_CLICK, &CReflectPlain::OnClick)
END_MESSAGE_MAP()

class CReflectEx : public CButton {
public:
    // The handlers' return value: TRUE ends the notification at the child, FALSE lets the parent
    // handle it as well.
    bool consume = false;
    afx_msg BOOL OnClicked()
    {
        Recorder::Add("child", BN_CLICKED, 1);
        return consume;
    }
    // The result is written even when the notification is not consumed. The parent then runs later
    // and overwrites it, so the sender sees 7 instead of 6.
    afx_msg BOOL OnClick(NMHDR* p, LRESULT* r)
    {
        Recorder::Add("child", (UINT)p->code, 1);
        *r = 6;
        return consume;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectEx, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectEx::OnClicked)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, &CReflectEx::OnClick)
END_MESSAGE_MAP()

std::unique_ptr<CButton> MakeButton(ReflectKind kind)
{
    // The two Ex kinds share one class and differ only in the consume flag; kNone takes the
    // default branch and gets a button without reflection entries.
    switch (kind) {
    case kPlain: return std::make_unique<CReflectPlain>();
    case kExFalse:
    case kExTrue: {
        auto b = std::make_unique<CReflectEx>();
        b->consume = kind == kExTrue;
        return b;
    }
    default: return std::make_unique<CButton>();
    }
}

// Both entries are bound to control id 100, so the button in the test has to be created with that
// id.
class CParentWnd : public CWnd {
public:
    afx_msg void OnClicked() { Recorder::Add("parent", BN_CLICKED, 0); }
    afx_msg void OnClick(NMHDR* p, LRESULT* r) { Recorder::Add("parent", (UINT)p->code, 0); *r = 7; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_BN_CLICKED(100, &CParentWnd::OnClicked)
    ON_NOTIFY(NM_CLICK, 100, &CParentWnd::OnClick)
END_MESSAGE_MAP()

TEST(MessageMap, ReflectedNotificationsReachTheChildBeforeTheParentAsTheEntryDecides)
{
    struct Case {
        ReflectKind kind;
        std::vector<Rec> expected;
        LRESULT notifyResult;
    };
    // The last number of a record tells the child classes apart: 0 for the plain one, 1 for the Ex
    // one. NM_CLICK is cast because the handlers record the code as UINT. The notify result is
    // that of the last handler to run: 7 from the parent, 5 or 6 when the child keeps the
    // notification.
    const Case cases[] = {
        {kNone, {{"parent", BN_CLICKED, 0}, {"parent", (UINT)NM_CLICK, 0}}, 7},
        {kPlain, {{"child", BN_CLICKED, 0}, {"child", (UINT)NM_CLICK, 0}}, 5},
        {kExFalse,
         {{"child", BN_CLICKED, 1}, {"parent", BN_CLICKED, 0}, {"child", (UINT)NM_CLICK, 1}, {"parent", (UINT)NM_CLICK, 0}},
         7},
        {kExTrue, {{"child", BN_CLICKED, 1}, {"child", (UINT)NM_CLICK, 1}}, 6},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh parent and button, so no window state carries over between kinds.
        CParentWnd parent;
        ASSERT_TRUE(CreateTestWindow(parent));
        std::unique_ptr<CButton> pButton = MakeButton(c.kind);
        CButton& button = *pButton;
        ASSERT_TRUE(button.Create("b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, 100));
        Recorder::Clear();
        // What a click on the button makes the parent receive.
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), (LPARAM)button.m_hWnd);
        // The window handle identifies the control to reflect to, and the id of 100 matches the
        // parent's ON_NOTIFY entry.
        NMHDR nm{button.m_hWnd, 100, (UINT)NM_CLICK};
        LRESULT r = parent.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
        EXPECT_EQ(c.expected, Recorder::Log()) << "case " << c.kind;
        EXPECT_EQ(c.notifyResult, r) << "case " << c.kind;
        // The child goes first, since destroying the parent would also destroy its child windows.
        button.DestroyWindow();
        parent.DestroyWindow();
    }
}

// ---------------------------------------------------------------------------------------
// Handlers receive the message's parameters unpacked as their signatures say.
class CUnpackWnd : public CWnd {
public:
    std::vector<std::string> got;
    // Turns the arguments into one line of text, so that a case can compare them all as a single
    // string. vsnprintf cuts off text beyond 127 characters instead of overrunning the buffer.
    void Add(const char* fmt, ...)
    {
        char buf[128];
        va_list a;
        va_start(a, fmt);
        vsnprintf(buf, sizeof buf, fmt, a);
        va_end(a);
        got.push_back(buf);
    }
    afx_msg void OnSize(UINT t, int cx, int cy) { Add("size %u %d %d", t, cx, cy); }
    afx_msg void OnMove(int x, int y) { Add("move %d %d", x, y); }
    afx_msg void OnLButtonDown(UINT f, CPoint p) { Add("lbutton %u %ld %ld", f, p.x, p.y); }
    // The wheel distance arrives as a signed short, so a backward turn is recorded as -120 and not
    // as 65416.
    afx_msg BOOL OnMouseWheel(UINT f, short d, CPoint p) { Add("wheel %u %d %ld %ld", f, d, p.x, p.y); return TRUE; }
    afx_msg void OnKeyDown(UINT c, UINT n, UINT f) { Add("key %u %u %u", c, n, f); }
    afx_msg void OnTimer(UINT_PTR id) { Add("timer %u", (unsigned)id); }
    // Pointers differ from run to run, so this handler and others below record the outcome of a
    // comparison, 0 or 1, in place of the address.
    afx_msg void OnActivate(UINT s, CWnd* w, BOOL m) { Add("activate %u %d %d", s, w == nullptr, m); }
    afx_msg LRESULT OnMenuChar(UINT c, UINT f, CMenu* m) { Add("menuchar %u %u %d", c, f, m != nullptr); return MAKELRESULT(1, MNC_EXECUTE); }
    afx_msg void OnUpdateUIState(UINT a, UINT e) { Add("uistate %u %u", a, e); }
    afx_msg LRESULT OnPrintClient(CDC* dc, UINT f) { Add("printclient %d %u", dc != nullptr, f); return 5; }
    afx_msg void OnSysCommand(UINT id, LPARAM l) { Add("syscommand %u %ld", id, (long)l); }
    // Leaves no record, so its case checks the returned value and an empty list.
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    afx_msg LRESULT OnNcHitTest(CPoint p) { Add("hittest %ld %ld", p.x, p.y); return HTCAPTION; }
    afx_msg void OnContextMenu(CWnd* w, CPoint p) { Add("context %d %ld %ld", w != nullptr, p.x, p.y); }
    // Comparing with this shows that the handle in wParam was turned back into the existing object
    // and not into a new wrapper.
    afx_msg BOOL OnSetCursor(CWnd* w, UINT hit, UINT msg) { Add("cursor %d %u %u", w == this, hit, msg); return TRUE; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUnpackWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_ACTIVATE()
    ON_WM_MENUCHAR()
    ON_WM_UPDATEUISTATE()
    ON_WM_PRINTCLIENT()
    ON_WM_SYSCOMMAND()
    ON_WM_GETDLGCODE()
    ON_WM_NCHITTEST()
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

TEST(MessageMap, HandlersReceiveUnpackedParameters)
{
    CUnpackWnd w;
    ASSERT_TRUE(CreateTestWindow(w));
    // WM_PRINTCLIENT carries a device context in wParam, so a real one is borrowed for the table
    // and released after the loop.
    HDC hdc = ::GetDC(w.m_hWnd);
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        const char* expected;  // null: no record
        LRESULT result;
    };
    // Expected texts follow from the packed words. MK_LBUTTON | MK_SHIFT is 1 + 4 = 5, and the low
    // word of MAKELPARAM(-3, 12) must be read as signed to give -3. For the key, the high word
    // 0x403F is 16447. PRF_CLIENT | PRF_ERASEBKGND is 4 + 8 = 12, SC_KEYMENU is 0xF100 or 61696,
    // and 0xFFFF twice becomes the point (-1, -1).
    const Case cases[] = {
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "size 2 640 480", 0},
        {WM_MOVE, 0, MAKELPARAM(-5, -7), "move -5 -7", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 12), "lbutton 5 -3 12", 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)-120), MAKELPARAM(100, 200), "wheel 8 -120 100 200", TRUE},
        {WM_KEYDOWN, VK_F5, MAKELPARAM(3, 0x403F), "key 116 3 16447", 0},
        {WM_TIMER, 301, 0, "timer 301", 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "activate 2 1 1", 0},
        {WM_MENUCHAR, MAKEWPARAM('x', MF_POPUP), 0, "menuchar 120 16 0", MAKELRESULT(1, MNC_EXECUTE)},
        {WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0, "uistate 2 1", 0},
        {WM_PRINTCLIENT, (WPARAM)hdc, PRF_CLIENT | PRF_ERASEBKGND, "printclient 1 12", 5},
        {WM_SYSCOMMAND, SC_KEYMENU, ' ', "syscommand 61696 32", 0},
        {WM_GETDLGCODE, 0, 0, nullptr, DLGC_WANTALLKEYS},
        {WM_NCHITTEST, 0, MAKELPARAM(-20, 30), "hittest -20 30", HTCAPTION},
        {WM_CONTEXTMENU, (WPARAM)w.m_hWnd, MAKELPARAM(0xFFFF, 0xFFFF), "context 1 -1 -1", 0},
        {WM_SETCURSOR, (WPARAM)w.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "cursor 1 1 512", TRUE},
    };
    for (const Case& c : cases) {
        // Discards what window creation or the previous case recorded, so the list must hold
        // exactly one entry afterwards.
        w.got.clear();
        EXPECT_EQ(c.result, w.SendMessage(c.msg, c.wParam, c.lParam)) << std::hex << c.msg;
        if (c.expected)
            EXPECT_EQ(std::vector<std::string>{c.expected}, w.got) << std::hex << c.msg;
        else
            EXPECT_TRUE(w.got.empty());
    }
    ::ReleaseDC(w.m_hWnd, hdc);
    w.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// A handler that throws never unwinds through the window procedure.
class CThrowingWnd : public CWnd {
public:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // Throws while the window is still being created, which tests a different path from a
        // message sent to a finished window.
        if (failCreate)
            AfxThrowUserException();
        return CWnd::OnCreate(cs);
    }
    afx_msg LRESULT OnBoom(WPARAM w, LPARAM)
    {
        // Selects the kind of exception: 1 throws a framework exception object, other values throw
        // a plain int that no CException handler would catch.
        if (w == 1)
            AfxThrowNotSupportedException();
        throw 17;
    }
    // Has to be set before the window is created, since OnCreate reads it during creation.
    bool failCreate = false;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_APP + 9, &CThrowingWnd::OnBoom)
END_MESSAGE_MAP()

TEST(MessageMap, ExceptionsInHandlersStopAtTheWindowProcedure)
{
    CThrowingWnd w;
    ASSERT_TRUE(CreateTestWindow(w));
    EXPECT_EQ(0, w.SendMessage(WM_APP + 9, 1, 0));  // framework exception, deleted
    EXPECT_EQ(0, w.SendMessage(WM_APP + 9, 2, 0));  // any other exception
    // Neither exception may harm the window: it still exists after both messages were answered
    // with 0.
    EXPECT_TRUE(::IsWindow(w.m_hWnd));
    w.DestroyWindow();

    CThrowingWnd bad;
    bad.failCreate = true;
    EXPECT_FALSE(CreateTestWindow(bad));  // WM_CREATE answered -1
    // After the failed creation the object must not keep a handle to a window that no longer
    // exists.
    EXPECT_EQ(nullptr, bad.m_hWnd);
}

}  // namespace
