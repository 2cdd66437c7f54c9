// Themed child controls and the size gripper: SubclassChildControls on a window with the
// standard controls (called twice), and the gripper's region, hit tests and activation.
#include "cmdbars3_util.h"
#include "PaintManagerScope.h"

#include <CExtButton.h>
#include <CExtCheckBox.h>
#include <CExtComboBox.h>
#include <CExtEdit.h>
#include <CExtGroupBox.h>
#include <CExtLabel.h>
#include <CExtProgressWnd.h>
#include <CExtRadioButton.h>
#include <CExtScrollBar.h>
#include <CExtSpinWnd.h>
#include <CExtWSGripper.h>
#include <ExtPaintManagerHolder.h>
#include <ExtSubclassChildControls.h>

#include <commctrl.h>

#include <functional>

namespace {

// One child window to create and what must be attached to it afterwards. A row's index in the
// table is also its index in arrWnds and arrFirst.
struct ChildCase
{
    const char* strClass;
    DWORD dwStyle;
    std::function<bool(CWnd*)> isExpected;   // null: no object attached
};

// The check is a dynamic_cast, so an object of a class derived from T passes too, and a null
// pointer fails.
template <class T>
std::function<bool(CWnd*)> Is()
{
    return [](CWnd* p) { return dynamic_cast<T*>(p) != nullptr; };
}

// Creates the control through the plain API, so no CWnd belongs to it until SubclassChildControls
// runs. For a WS_CHILD window the menu argument carries the child id.
HWND Child(CWnd& host, const char* strClass, DWORD dwStyle, int nID)
{
    return ::CreateWindowExA(0, strClass, "Text", WS_CHILD | WS_VISIBLE | dwStyle, 10, 10 + nID * 2, 80, 20,
                             host.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)),
                             ::GetModuleHandleA(nullptr), nullptr);
}

} // namespace

TEST(ChildControls, SubclassedOnceByClassAndButtonKindGroupBoxesAtTheBottom)
{
    scrolltest::EnsureApp();
    // Registers the progress and up-down window classes; without them CreateWindowEx would return
    // null for those two rows.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&icc);
    scrolltest::HostWnd host;
    ASSERT_TRUE(host.Open(400, 400, "Kinder"));
    const ChildCase cases[] = {
        {"Static", 0, Is<CExtLabel>()},
        {"EDIT", 0, Is<CExtEdit>()},
        {"ComboBox", CBS_DROPDOWNLIST, Is<CExtComboBox>()},
        {"BUTTON", BS_PUSHBUTTON, Is<CExtButton>()},
        {"BUTTON", BS_DEFPUSHBUTTON, Is<CExtButton>()},
        {"BUTTON", BS_GROUPBOX, Is<CExtGroupBox>()},
        {"BUTTON", BS_AUTOCHECKBOX, Is<CExtCheckBox>()},
        {"BUTTON", BS_AUTO3STATE, Is<CExtCheckBox>()},
        {"BUTTON", BS_AUTORADIOBUTTON, Is<CExtRadioButton>()},
        {"BUTTON", BS_RADIOBUTTON, Is<CExtRadioButton>()},
        {"BUTTON", BS_OWNERDRAW, nullptr},
        {"SCROLLBAR", SBS_HORZ, Is<CExtScrollBar>()},
        {"msctls_updown32", 0, Is<CExtSpinWnd>()},
        {"msctls_progress32", 0, nullptr},   // only the class "PROGRESS" is themed
        {"BUTTON", BS_GROUPBOX, Is<CExtGroupBox>()},
    };
    std::vector<HWND> arrWnds;
    for (int i = 0; i < static_cast<int>(sizeof(cases) / sizeof(cases[0])); ++i) {
        arrWnds.push_back(Child(host, cases[i].strClass, cases[i].dwStyle, 100 + i));
        ASSERT_NE(nullptr, arrWnds.back()) << cases[i].strClass;
    }
    std::vector<CWnd*> arrFirst;
    // The second pass runs over controls that already have their objects. It must leave every
    // pointer as the first pass stored it, and the group boxes where they are.
    for (int nPass = 0; nPass < 2; ++nPass) {
        SubclassChildControls(host.GetSafeHwnd());
        for (size_t i = 0; i < arrWnds.size(); ++i) {
            // FromHandlePermanent looks only in the permanent map. FromHandle would make a
            // temporary wrapper for an unattached control, and the rows that expect null could not
            // be checked.
            CWnd* pWnd = CWnd::FromHandlePermanent(arrWnds[i]);
            if (cases[i].isExpected)
                EXPECT_TRUE(pWnd != nullptr && cases[i].isExpected(pWnd)) << i << " " << cases[i].strClass;
            else
                EXPECT_EQ(nullptr, pWnd) << i << " " << cases[i].strClass << " style "
                                         << (::GetWindowLongA(arrWnds[i], GWL_STYLE) & 0x0F);
            if (nPass == 0)
                arrFirst.push_back(pWnd);
            else
                EXPECT_EQ(arrFirst[i], pWnd) << "a second object for " << i;
        }
        // The two group boxes are the last two children, in the order they were found.
        HWND hLast = ::GetWindow(::GetWindow(host.GetSafeHwnd(), GW_CHILD), GW_HWNDLAST);
        // Rows 14 and 5 are the two group boxes, so the one created later ends up at the very
        // bottom with the earlier one directly above it.
        EXPECT_EQ(arrWnds[14], hLast) << nPass;
        EXPECT_EQ(arrWnds[5], ::GetWindow(hLast, GW_HWNDPREV)) << nPass;
    }
    // An owner-draw button keeps its owner drawing.
    EXPECT_EQ(static_cast<LONG>(BS_OWNERDRAW), ::GetWindowLongA(arrWnds[10], GWL_STYLE) & 0x0F);
    SubclassChildControls(nullptr);   // nothing happens
    // The objects go with their windows.
    for (HWND h : arrWnds)
        ::DestroyWindow(h);
    // Only the handles are used here. The pointers in arrFirst must not be followed any more,
    // because their windows are destroyed.
    for (HWND h : arrWnds)
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
}

TEST(SizeGripper, TriangleRegionCornerHitTestAndNoActivation)
{
    scrolltest::EnsureApp();
    scrolltest::HostWnd host;
    ASSERT_TRUE(host.Open(200, 150, "Griff"));
    // Declared after the host, so it is destroyed before its parent on any early exit from an
    // ASSERT.
    CExtWSGripper grip;
    ASSERT_TRUE(grip.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(184, 134, 200, 150), &host, 0x7FFE));
    // GetWindowRgn copies into a region that already exists, so an empty one is made first. It
    // returns ERROR when the window has no region.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(grip.GetSafeHwnd(), hRgn));
    // The points lie on both sides of the falling diagonal of the 16 by 16 window. Those inside
    // have x + y of 28, 17 and 17, those outside 2, 10 and 14.
    struct { POINT pt; bool bInside; } points[] = {
        {{14, 14}, true}, {{15, 2}, true}, {{2, 15}, true}, {{1, 1}, false}, {{5, 5}, false}, {{12, 2}, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(p.bInside, ::PtInRegion(hRgn, p.pt.x, p.pt.y) != FALSE) << p.pt.x << "," << p.pt.y;
    ::DeleteObject(hRgn);
    EXPECT_EQ(HTBOTTOMRIGHT, grip.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(195, 145)));
    // The click must neither activate a window nor be passed on as a mouse message.
    EXPECT_EQ(MA_NOACTIVATEANDEAT, grip.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(host.GetSafeHwnd()),
                                                    MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
    // Zero reports the background as not erased, which leaves it to the painting itself.
    EXPECT_EQ(0, grip.SendMessage(WM_ERASEBKGND, 0, 0));
    // The mirrored layout is set on the parent, not on the gripper, and the answer moves to the
    // other corner. The point is now (0, 0), so the result does not hang on the mouse position.
    host.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    EXPECT_EQ(HTBOTTOMLEFT, grip.SendMessage(WM_NCHITTEST, 0, 0));
    host.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    // Over a maximised parent it is no handle and paints only the background.
    host.ShowWindow(SW_MAXIMIZE);
    EXPECT_EQ(HTNOWHERE, grip.SendMessage(WM_NCHITTEST, 0, 0));
    // Both pictures show the same 16 by 16 window, first under the maximised parent and then under
    // the restored one, so they can be compared pixel by pixel.
    scrolltest::Picture flat = scrolltest::Picture::Of(grip.GetSafeHwnd());
    host.ShowWindow(SW_RESTORE);
    scrolltest::Picture gripper = scrolltest::Picture::Of(grip.GetSafeHwnd());
    ASSERT_EQ(16, flat.cx);
    int nFlatColours = 0, nDiffering = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // One pixel serves as the reference: a single deviating pixel means that more than a
            // background was painted.
            nFlatColours += flat.At(x, y) != flat.At(15, 15) ? 1 : 0;
            nDiffering += flat.At(x, y) != gripper.At(x, y) ? 1 : 0;
        }
    EXPECT_EQ(0, nFlatColours);
    EXPECT_GT(nDiffering, 0);
    grip.DestroyWindow();
}

namespace {

// A look that counts the windows that tell it their painting is done.
class CSessionLook : public CExtPaintManager
{
public:
    // The pointers are only compared with the gripper's address, never followed.
    std::vector<CObject*> m_arrDone;
    void OnPaintSessionComplete(CObject* pHelperSrc) override { m_arrDone.push_back(pHelperSrc); }
};

} // namespace

// The size gripper tells the look when it has painted, once per paint, maximised parent or
// not.
TEST(SizeGripper, TellsTheLookWhenItsPaintingIsDone)
{
    scrolltest::EnsureApp();
    // Declared before the windows, so it is destroyed after them.
    PaintManagerScope scope;
    auto* pLook = new CSessionLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    scrolltest::HostWnd host;
    ASSERT_TRUE(host.Open(200, 150, "Griff"));
    CExtWSGripper grip;
    ASSERT_TRUE(grip.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(184, 134, 200, 150), &host, 0x7FFE));
    for (int nShow : {SW_RESTORE, SW_MAXIMIZE}) {
        host.ShowWindow(nShow);
        // Cleared after ShowWindow, since a change of the show state can paint as well. Only the
        // one paint forced below is then counted.
        pLook->m_arrDone.clear();
        // RDW_UPDATENOW paints before the call returns, so the list can be checked without pumping
        // messages.
        grip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_EQ(1u, pLook->m_arrDone.size()) << nShow;
        EXPECT_EQ(&grip, pLook->m_arrDone[0]) << nShow;
    }
    host.ShowWindow(SW_RESTORE);
}
