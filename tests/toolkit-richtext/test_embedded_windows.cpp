// Embedded windows: real child windows registered under names are bound to the elements of
// the same id and moved over their content boxes, shown or hidden with them.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A host window with one child button; both destroyed at the end.
struct EmbeddedHost
{
    EmbeddedHost()
    {
        hHost = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 320, 200, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
        hChild = ::CreateWindowExA(0, "BUTTON", "Knopf", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hHost, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    }
    ~EmbeddedHost()
    {
        if (::IsWindow(hHost))
            ::DestroyWindow(hHost);
    }
    RECT ChildRect() const
    {
        RECT rc = {};
        ::GetWindowRect(hChild, &rc);
        ::MapWindowPoints(nullptr, hHost, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    HWND hHost = nullptr;
    HWND hChild = nullptr;
};

const char* const kEmbeddedDoc =
    "<html><head><style>html, body { margin: 0; padding: 0 }</style></head><body>"
    "<div id=\"btn\" style=\"margin: 0; width: 60px; height: 30px; border: 2px solid #000000; padding: 3px\"></div>"
    "<div id=\"gone\" style=\"%s width: 60px; height: 30px\"></div></body></html>";

std::string EmbeddedDoc(const char* strHidden)
{
    char buf[512];
    std::snprintf(buf, sizeof(buf), kEmbeddedDoc, strHidden);
    return buf;
}

std::string EmbeddedRectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

} // namespace

TEST(RichEmbeddedWindows, BoundByIdAndPlacedOnTheContentBox)
{
    // Attached before or after the document is parsed, under a name in capitals.
    for (bool bBefore : { true, false }) {
        SCOPED_TRACE(bBefore ? "attached before parsing" : "attached after parsing");
        EmbeddedHost host;
        ASSERT_TRUE(::IsWindow(host.hChild));
        TextCanvas canvas(320, 200);
        CExtRichContentLayout layout(nullptr, 0, 0);
        if (bBefore)
            layout.SetEmbeddedWindow("BTN", host.hChild);
        ASSERT_TRUE(layout.ParseHtml(EmbeddedDoc("").c_str(), true) || layout.GetRoot() != nullptr);
        // The elements register their ids when they are styled.
        const RECT rcTarget = { 0, 0, 320, 200 };
        layout.LayoutPass(&canvas.dc(), &rcTarget);
        if (!bBefore)
            layout.SetEmbeddedWindow("BTN", host.hChild);
        CExtRichContentItem* pItem = layout.FindId("btn");
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->m_hWnd, host.hChild);
        EXPECT_EQ(layout.GetEmbeddedWindow("btn"), host.hChild);
        EXPECT_EQ(std::string(layout.GetEmbeddedWindowId(host.hChild)), "btn");
        const RECT rcItem = pItem->m_rcItem;
        ASSERT_FALSE(::IsRectEmpty(&rcItem));
        // Content box: the item's rectangle less the border (2) and the padding (3), moved by
        // minus the offset.
        const POINT ptOffset = { 4, 6 };
        layout.RepositionEmbeddedWindows(ptOffset);
        const RECT rcExpected = { rcItem.left + 5 - 4, rcItem.top + 5 - 6, rcItem.right - 5 - 4, rcItem.bottom - 5 - 6 };
        EXPECT_EQ(EmbeddedRectText(host.ChildRect()), EmbeddedRectText(rcExpected));
        EXPECT_TRUE(::IsWindowVisible(host.hChild));
    }
}

TEST(RichEmbeddedWindows, HiddenElementsHideTheirWindows)
{
    struct Case { const char* strStyle; bool bVisible; };
    const Case cases[] = {
        { "", true },
        { "display: none;", false },
        { "visibility: hidden;", false },
        { "visibility: collapse;", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strStyle);
        EmbeddedHost host;
        TextCanvas canvas(320, 200);
        CExtRichContentLayout layout(nullptr, 0, 0);
        ASSERT_TRUE(layout.ParseHtml(EmbeddedDoc(c.strStyle).c_str(), true) || layout.GetRoot() != nullptr);
        layout.SetEmbeddedWindow("gone", host.hChild);
        const RECT rcTarget = { 0, 0, 320, 200 };
        layout.LayoutPass(&canvas.dc(), &rcTarget);
        layout.RepositionEmbeddedWindows(POINT{ 0, 0 });
        EXPECT_EQ(::IsWindowVisible(host.hChild) != FALSE, c.bVisible);
    }
}

TEST(RichEmbeddedWindows, DetachedAndDestroyedWindowsAreForgotten)
{
    EmbeddedHost host;
    TextCanvas canvas(320, 200);
    CExtRichContentLayout layout(nullptr, 0, 0);
    ASSERT_TRUE(layout.ParseHtml(EmbeddedDoc("").c_str(), true) || layout.GetRoot() != nullptr);
    const RECT rcTarget = { 0, 0, 320, 200 };
    layout.LayoutPass(&canvas.dc(), &rcTarget);
    CExtRichContentItem* pItem = layout.FindId("btn");
    ASSERT_NE(pItem, nullptr);
    // Detaching with no window: the name, the element's window and the handle's name go.
    layout.SetEmbeddedWindow("btn", host.hChild);
    layout.SetEmbeddedWindow("btn", nullptr);
    EXPECT_EQ(layout.GetEmbeddedWindow("btn"), nullptr);
    EXPECT_EQ(pItem->m_hWnd, nullptr);
    EXPECT_TRUE(layout.GetEmbeddedWindowId(host.hChild).IsEmpty());
    // A window destroyed by the host is forgotten when it is next placed.
    layout.SetEmbeddedWindow("btn", host.hChild);
    ASSERT_EQ(pItem->m_hWnd, host.hChild);
    ::DestroyWindow(host.hChild);
    EXPECT_EQ(layout.GetEmbeddedWindow("btn"), nullptr);
    const HDWP hdwp = ::BeginDeferWindowPos(1);
    ASSERT_NE(hdwp, nullptr);
    const HDWP hAfter = pItem->DeferEmbeddedWindowPos(hdwp, POINT{ 0, 0 });
    EXPECT_EQ(hAfter, hdwp);
    EXPECT_EQ(pItem->m_hWnd, nullptr);
    ::EndDeferWindowPos(hAfter);
    // A null handle passes through as null.
    EXPECT_EQ(pItem->DeferEmbeddedWindowPos(nullptr, POINT{ 0, 0 }), nullptr);
}
