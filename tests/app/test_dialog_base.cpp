// The program's dialog base in the test process: a shown dialog gets a fresh update, the
// painted background is kept as a brush for the static controls, lined up with the dialog,
// and a change of the system colours or the window's end drops that brush.
#include "DocTemplateEx.h"
#include "DocumentEx.h"
#include "VersionInfo.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <uxtheme.h>
#include <vector>

namespace
{
const int kStaticId = 100;

// A dialog template in memory: a visible popup 200 x 100 dialog units with one static
// control at (40, 30).
std::vector<WORD> DialogTemplate()
{
    std::vector<WORD> t(256, 0);
    DLGTEMPLATE* dt = reinterpret_cast<DLGTEMPLATE*>(t.data());
    dt->style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
    dt->cdit = 1;
    dt->cx = 200;
    dt->cy = 100;
    dt->x = 20;
    dt->y = 20;
    WORD* p = reinterpret_cast<WORD*>(dt + 1);
    *p++ = 0;   // no menu
    *p++ = 0;   // the dialog class
    *p++ = 0;   // no title
    *p++ = 8;   // font size, then the face
    for (const char* c = "Tahoma"; *c; ++c)
        *p++ = static_cast<WORD>(*c);
    *p++ = 0;
    p = reinterpret_cast<WORD*>((reinterpret_cast<ULONG_PTR>(p) + 3) & ~ULONG_PTR(3));
    DLGITEMTEMPLATE* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    item->style = WS_CHILD | WS_VISIBLE | SS_LEFT;
    item->x = 40;
    item->y = 30;
    item->cx = 60;
    item->cy = 12;
    item->id = kStaticId;
    p = reinterpret_cast<WORD*>(item + 1);
    *p++ = 0xFFFF;
    *p++ = 0x0082;   // static
    *p++ = 0;        // no text
    *p++ = 0;        // no creation data
    return t;
}

class CountingDialog : public CDialogEx
{
public:
    int updates = 0;
    void OnUpdate(CObject*, LPARAM, CObject*) override { ++updates; }
};

class DialogBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmpl = DialogTemplate();
        ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), nullptr));
        ::UpdateWindow(dlg.m_hWnd);
    }
    void TearDown() override
    {
        if (dlg.m_hWnd)
            dlg.DestroyWindow();
    }
    std::vector<WORD> tmpl;
    CountingDialog dlg;
};
} // namespace

TEST_F(DialogBase, AShownDialogShowsCurrentDataAHiddenOrMinimisedOneDoesNot)
{
    // In turn from the visible dialog; the answer is whether it was visible before.
    struct Case { int show; int updates; bool wasVisible; };
    const Case cases[] = {{SW_HIDE, 0, true},       {SW_SHOW, 1, false}, {SW_MINIMIZE, 0, true},
                          {SW_SHOWNORMAL, 1, true}, {SW_SHOWNA, 1, true}, {SW_HIDE, 0, true},
                          {SW_RESTORE, 1, false}};
    ASSERT_TRUE(dlg.IsWindowVisible());
    for (const Case& c : cases)
    {
        dlg.updates = 0;
        EXPECT_EQ(c.wasVisible, dlg.ShowDialog(c.show) != FALSE) << "show command " << c.show;
        EXPECT_EQ(c.updates, dlg.updates) << "show command " << c.show;
    }
}

TEST_F(DialogBase, TheStaticsDrawOnTheDialogsBackgroundBrush)
{
    // The first erase made the brush.
    ASSERT_NE(nullptr, dlg.m_hbrBackground);
    // A static asks for its colours: transparent text over the dialog's own brush, whose
    // pattern starts at the dialog's corner.
    HWND label = ::GetDlgItem(dlg.m_hWnd, kStaticId);
    ASSERT_NE(nullptr, label);
    RECT rc;
    ::GetWindowRect(label, &rc);
    ::MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    ASSERT_GT(rc.left, 0);
    HDC dc = ::GetDC(label);
    ::SetBkMode(dc, OPAQUE);
    const HBRUSH answer = reinterpret_cast<HBRUSH>(
        ::SendMessageA(dlg.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
    EXPECT_EQ(dlg.m_hbrBackground, answer);
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(dc));
    POINT origin{};
    ::GetBrushOrgEx(dc, &origin);
    EXPECT_EQ(-rc.left, origin.x);
    EXPECT_EQ(-rc.top, origin.y);
    ::ReleaseDC(label, dc);

    // New system colours: the brush goes and comes back with the next erase.
    dlg.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(nullptr, dlg.m_hbrBackground);
    dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    EXPECT_NE(nullptr, dlg.m_hbrBackground);

    dlg.DestroyWindow();
    EXPECT_EQ(nullptr, dlg.m_hbrBackground);
}

TEST(DialogBaseDocument, ADeletedDialogLeavesTheDocumentsList)
{
    CDocumentEx doc;
    doc.m_bAutoDelete = FALSE;   // a document without views would delete itself
    CountingDialog* first = new CountingDialog;
    CountingDialog second;
    doc.AddDialog(first);
    doc.AddDialog(&second);
    doc.UpdateAllDialogs(nullptr, 0, nullptr, FALSE);
    EXPECT_EQ(1, second.updates);
    delete first;
    POSITION pos = doc.GetFirstDialogPosition();
    std::vector<CDialogEx*> left;
    while (pos)
        left.push_back(doc.GetNextDialog(pos));
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(&second, left[0]);
    doc.UpdateAllDialogs(nullptr, 0, nullptr, FALSE);
    EXPECT_EQ(2, second.updates);
}

namespace
{
// The pixels of a window's client area as the screen shows them.
std::vector<COLORREF> ClientPixels(HWND hwnd, const RECT& rc)
{
    std::vector<COLORREF> pixels;
    HDC screen = ::GetDC(nullptr);
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            pixels.push_back(::GetPixel(screen, origin.x + x, origin.y + y));
    ::ReleaseDC(nullptr, screen);
    return pixels;
}
} // namespace

// The dialog's background on the screen, its empty static included (drawn with the brush,
// lined up): the tab pane of the visual styles drawn over the client area grown by 5 pixels
// on each side, or the button face without them - drawn here by the system directly.
TEST_F(DialogBase, TheBackgroundOnTheScreenIsTheTabPaneOrTheButtonFace)
{
    ::SetWindowPos(dlg.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::GdiFlush();
    RECT rc;
    ::GetClientRect(dlg.m_hWnd, &rc);
    ASSERT_GT(rc.right, 20);

    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    RECT grown = rc;
    ::InflateRect(&grown, 5, 5);
    bool themed = false;
    if (::IsAppThemed() && ::IsThemeActive())
    {
        if (HTHEME theme = ::OpenThemeData(dlg.m_hWnd, L"Tab"))
        {
            ::DrawThemeBackground(theme, mem, 9, 0, &grown, nullptr);
            ::CloseThemeData(theme);
            themed = true;
        }
    }
    if (!themed)
        ::FillRect(mem, &grown, ::GetSysColorBrush(COLOR_BTNFACE));
    std::vector<COLORREF> want;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            want.push_back(::GetPixel(mem, x, y));
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);

    const std::vector<COLORREF> got = ClientPixels(dlg.m_hWnd, rc);
    ASSERT_EQ(want.size(), got.size());
    int differ = 0, first = -1;
    for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i] && differ++ == 0)
            first = static_cast<int>(i);
    EXPECT_EQ(0, differ) << (themed ? "tab pane" : "button face") << "; first at " << first % rc.right << ","
                         << first / rc.right;
    // The static's own rectangle is part of the comparison: it shows the same picture.
    HWND label = ::GetDlgItem(dlg.m_hWnd, kStaticId);
    ASSERT_TRUE(label && ::IsWindowVisible(label));
}

namespace
{
// What the stand-in visual-style library (fake_uxtheme.cpp) records.
struct FakeUxRecord
{
    int appThemed, active, tabOpens;
    int opens, draws, closes;
    int part, state, clipGiven;
    RECT rect;
    wchar_t openedClass[32];
};

// Points the program's visual-style module at the stand-in library (or at none) and back.
class UxModuleScope
{
public:
    UxModuleScope() : m_saved(g_hUxTheme), m_fake(::LoadLibraryA("telv_fake_uxtheme.dll")) {}
    ~UxModuleScope()
    {
        g_hUxTheme = m_saved;
        if (m_fake)
            ::FreeLibrary(m_fake);
    }
    HMODULE Fake() const { return m_fake; }
    template <typename Fn>
    Fn Entry(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m_fake, name)));
    }

private:
    HMODULE m_saved, m_fake;
};
} // namespace

// The background follows what the visual-style library answers: the tab pane (part 9, state 0)
// over the client area grown by 5 pixels on each side when styles are in use and active and
// the class "Tab" opens; the button face without the library, without styles in use, without
// active styles, or when "Tab" does not open. The statics show the same background.
TEST_F(DialogBase, WithoutUsableVisualStylesTheBackgroundIsTheButtonFace)
{
    UxModuleScope ux;
    ASSERT_NE(nullptr, ux.Fake()) << "telv_fake_uxtheme.dll is not beside the test program";
    const auto reset = ux.Entry<FakeUxRecord* (*)(int, int, int)>("FakeUx_Reset");
    const auto green = ux.Entry<COLORREF (*)()>("FakeUx_Colour");
    ASSERT_NE(nullptr, reset);
    ASSERT_NE(nullptr, green);
    ::SetWindowPos(dlg.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RECT rc;
    ::GetClientRect(dlg.m_hWnd, &rc);
    RECT grown = rc;
    ::InflateRect(&grown, 5, 5);

    struct Row { const char* name; bool library; int appThemed, active, tabOpens; bool pane; int opens; };
    const Row rows[] = {
        {"no library", false, 1, 1, 1, false, 0},
        {"styles not in use", true, 0, 1, 1, false, 0},
        {"styles not active", true, 1, 0, 1, false, 0},
        {"no Tab theme", true, 1, 1, 0, false, 1},
        {"tab pane", true, 1, 1, 1, true, 1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        FakeUxRecord* rec = reset(r.appThemed, r.active, r.tabOpens);
        g_hUxTheme = r.library ? ux.Fake() : nullptr;
        // A colour change drops the statics' brush; the next erase paints anew and makes it again.
        dlg.SendMessage(WM_SYSCOLORCHANGE);
        EXPECT_EQ(nullptr, dlg.m_hbrBackground);
        dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::GdiFlush();
        EXPECT_NE(nullptr, dlg.m_hbrBackground);
        const COLORREF want = r.pane ? green() : ::GetSysColor(COLOR_BTNFACE);
        POINT origin = {0, 0};
        ::ClientToScreen(dlg.m_hWnd, &origin);
        RECT onScreen = rc;
        ::OffsetRect(&onScreen, origin.x, origin.y);
        const std::vector<COLORREF> got = telvtest::CaptureScreenPixels(nullptr, onScreen);
        ASSERT_EQ(static_cast<size_t>(rc.right) * rc.bottom, got.size());
        int differ = 0;
        for (COLORREF c : got)
            differ += c != want;
        EXPECT_EQ(0, differ) << "of " << got.size() << " pixels";
        // Each erase asks, and so does the making of the statics' brush; what opens is closed.
        if (r.opens)
        {
            EXPECT_GE(rec->opens, 2);
            EXPECT_STREQ(L"Tab", rec->openedClass);
        }
        else
        {
            EXPECT_EQ(0, rec->opens);
        }
        EXPECT_EQ(r.pane ? rec->opens : 0, rec->draws);
        EXPECT_EQ(r.pane ? rec->opens : 0, rec->closes);
        if (r.pane)
        {
            EXPECT_EQ(9, rec->part);
            EXPECT_EQ(0, rec->state);
            EXPECT_EQ(0, rec->clipGiven);
            EXPECT_TRUE(::EqualRect(&grown, &rec->rect));
        }
    }
}

namespace
{
// Notes its initial update in a list shared by the dialogs of a test.
class OrderedDialog : public CDialogEx
{
public:
    std::vector<int>* order = nullptr;
    int number = 0;
    void InitialUpdate() override { order->push_back(number); }
};
} // namespace

// The dialog base is made from its run-time class (as the framework makes a class it knows
// by name), a plain dialog base without a window.
TEST(DialogBaseClass, IsCreatedFromItsRunTimeClass)
{
    CRuntimeClass* rc = RUNTIME_CLASS(CDialogEx);
    ASSERT_NE(nullptr, rc);
    EXPECT_TRUE(rc->IsDerivedFrom(RUNTIME_CLASS(CDialog)));
    CObject* made = rc->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDialogEx)));
    CDialogEx* dlg = static_cast<CDialogEx*>(made);
    EXPECT_EQ(nullptr, dlg->m_hWnd);
    EXPECT_EQ(nullptr, dlg->m_hbrBackground);
    EXPECT_EQ(nullptr, dlg->m_pDocument);
    delete made;
}

// The template's first update of its frame reaches every dialog registered with a program
// document, in the order they were registered; a plain document has no dialogs to reach.
TEST(DialogBaseDocument, TheFramesFirstUpdateReachesEveryRegisteredDialogInOrder)
{
    std::vector<int> order;
    OrderedDialog dialogs[3];
    const int registration[] = {2, 0, 1};
    CDocumentEx doc;
    doc.m_bAutoDelete = FALSE;
    for (int i : registration)
    {
        dialogs[i].order = &order;
        dialogs[i].number = i;
        doc.AddDialog(&dialogs[i]);
    }
    CFrameWnd* frame = new CFrameWnd;   // a frame deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150)));
    CSingleDocTemplateEx tmpl(0, RUNTIME_CLASS(CDocumentEx), RUNTIME_CLASS(CFrameWnd), nullptr);
    tmpl.InitialUpdateFrame(frame, &doc, FALSE);
    EXPECT_EQ((std::vector<int>{2, 0, 1}), order);

    order.clear();
    CDocument plain;
    plain.m_bAutoDelete = FALSE;
    tmpl.InitialUpdateFrame(frame, &plain, FALSE);
    EXPECT_TRUE(order.empty());
    frame->DestroyWindow();
}
