// The names of embedded windows kept both ways: a name maps to its window and a window to the
// name it was last registered under; moving or detaching a name never leaves a window with a
// name that no longer leads back to it, nor takes a name from a window that holds another.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kNoWindow = -1;

struct WindowNameStep
{
    const char* strName;
    int nWindow;   // index of the test window, or kNoWindow to detach
};

struct WindowNameCase
{
    const char* strWhat;
    std::vector<WindowNameStep> steps;
    const char* strNameOf[3];   // expected name of each window ("" none)
    int nWindowOfA;             // expected window under "a" (kNoWindow none)
    int nWindowOfB;             // expected window under "b"
    int nWindowOfElement;       // expected window of the element whose id is "a"
};

struct WindowTrio
{
    WindowTrio()
    {
        for (HWND& h : hWnds)
            h = ::CreateWindowExA(0, "STATIC", "embedded", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    }
    ~WindowTrio()
    {
        for (HWND h : hWnds)
            if (::IsWindow(h))
                ::DestroyWindow(h);
    }
    HWND At(int n) const { return n == kNoWindow ? nullptr : hWnds[n]; }
    HWND hWnds[3] = {};
};

} // namespace

TEST(RichEmbeddedWindowNames, NamesAndWindowsStayConsistent)
{
    const WindowNameCase cases[] = {
        { "attached once", { { "a", 0 } }, { "a", "", "" }, 0, kNoWindow, 0 },
        { "detached", { { "a", 0 }, { "a", kNoWindow } }, { "", "", "" }, kNoWindow, kNoWindow, kNoWindow },
        { "same window again", { { "a", 0 }, { "A", 0 } }, { "a", "", "" }, 0, kNoWindow, 0 },
        { "name moved to another window", { { "a", 0 }, { "a", 1 } }, { "", "a", "" }, 1, kNoWindow, 1 },
        { "moved twice", { { "a", 0 }, { "a", 1 }, { "a", 2 } }, { "", "", "a" }, 2, kNoWindow, 2 },
        { "window renamed, old name detached",
          { { "a", 0 }, { "b", 0 }, { "a", kNoWindow } }, { "b", "", "" }, kNoWindow, 0, kNoWindow },
        { "window renamed, old name moved",
          { { "a", 0 }, { "b", 0 }, { "a", 1 } }, { "b", "a", "" }, 1, 0, 1 },
        { "second name detached keeps the first's window",
          { { "a", 0 }, { "b", 1 }, { "b", kNoWindow } }, { "a", "", "" }, 0, kNoWindow, 0 },
        { "name moved onto a window of another name",
          { { "a", 0 }, { "b", 1 }, { "a", 1 } }, { "", "a", "" }, 1, 1, 1 },
        { "detached name of a renamed window, then the new name detached",
          { { "a", 0 }, { "b", 0 }, { "a", kNoWindow }, { "b", kNoWindow } }, { "", "", "" },
          kNoWindow, kNoWindow, kNoWindow },
    };
    for (const WindowNameCase& c : cases) {
        SCOPED_TRACE(c.strWhat);
        WindowTrio windows;
        for (HWND h : windows.hWnds)
            ASSERT_TRUE(::IsWindow(h));
        CExtRichContentLayout layout(nullptr, 0, 0);
        ASSERT_TRUE(layout.ParseHtml("<div>x</div>", true));
        CExtRichContentItem* pDiv = layout.GetRoot()->m_listChildren.GetHead();
        ASSERT_NE(pDiv, nullptr);
        pDiv->SetId("a");
        for (const WindowNameStep& step : c.steps)
            layout.SetEmbeddedWindow(step.strName, windows.At(step.nWindow));
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(std::string(layout.GetEmbeddedWindowId(windows.hWnds[n])), c.strNameOf[n]) << "window " << n;
        EXPECT_EQ(layout.GetEmbeddedWindow("a"), windows.At(c.nWindowOfA));
        EXPECT_EQ(layout.GetEmbeddedWindow("b"), windows.At(c.nWindowOfB));
        EXPECT_EQ(pDiv->m_hWnd, windows.At(c.nWindowOfElement));
        // Every name a window reports leads back to that window.
        for (HWND h : windows.hWnds) {
            const CString strName = layout.GetEmbeddedWindowId(h);
            if (!strName.IsEmpty())
                EXPECT_EQ(layout.GetEmbeddedWindow(strName), h) << static_cast<LPCSTR>(strName);
        }
    }
}

TEST(RichEmbeddedWindowNames, ADestroyedWindowPassedInLosesItsName)
{
    // The handle of a window that no longer exists, passed in under any name, drops its own
    // entry; the names of other windows stay.
    WindowTrio windows;
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.SetEmbeddedWindow("a", windows.hWnds[0]);
    layout.SetEmbeddedWindow("b", windows.hWnds[1]);
    ::DestroyWindow(windows.hWnds[0]);
    layout.SetEmbeddedWindow("b", windows.hWnds[0]);
    EXPECT_TRUE(layout.GetEmbeddedWindowId(windows.hWnds[0]).IsEmpty());
    EXPECT_EQ(layout.GetEmbeddedWindow("b"), nullptr);
    // "b" was detached, and its live window lost the name with it.
    EXPECT_TRUE(layout.GetEmbeddedWindowId(windows.hWnds[1]).IsEmpty());
    EXPECT_EQ(layout.GetEmbeddedWindow("a"), nullptr);
}

TEST(RichEmbeddedWindowNames, ClearingTheDocumentKeepsTheWindows)
{
    WindowTrio windows;
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.SetEmbeddedWindow("Place", windows.hWnds[0]);
    // The elements register their ids when they are styled.
    TextCanvas canvas(200, 100);
    const RECT rcTarget = { 0, 0, 200, 100 };
    ASSERT_TRUE(layout.ParseHtml("<div id=\"place\">x</div>", true));
    layout.LayoutPass(&canvas.dc(), &rcTarget);
    CExtRichContentItem* pFirst = layout.FindId("place");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_hWnd, windows.hWnds[0]);
    // The document goes; the windows and their names stay, and the next document's element
    // of that id takes the window up.
    layout.Clear();
    EXPECT_EQ(layout.FindId("place"), nullptr);
    EXPECT_EQ(layout.GetEmbeddedWindow("place"), windows.hWnds[0]);
    EXPECT_EQ(std::string(layout.GetEmbeddedWindowId(windows.hWnds[0])), "place");
    ASSERT_TRUE(layout.ParseHtml("<p>y</p><span id=\"PLACE\">z</span>", true));
    layout.LayoutPass(&canvas.dc(), &rcTarget);
    CExtRichContentItem* pSecond = layout.FindId("place");
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->m_hWnd, windows.hWnds[0]);
}
