// The galleries in the looks that leave them to the tool box (base, XP, Office 2003): no font,
// no size, no items; the background in the window colour, or the highlight colour while an
// in-ribbon gallery's popup is open; the client rectangle of an in-ribbon gallery with its
// scroll bar window; the side buttons as flat push buttons with glyph characters.
#include "GalleryTestSupport.h"

#include <framework/wnd.h>

#include <memory>

namespace {

// Differs from kWindow, so the background test can tell which of the two system colours a look
// picked.
const COLORREF kHighlight = RGB(20, 60, 140);

// Builds the look inside a spy and sets its tints through the concrete pointer before ownership
// passes to the returned base pointer. Every instantiation has the same signature, so they all fit
// one table of function pointers.
template <class T>
std::unique_ptr<CExtPaintManager> MakeTinted()
{
    auto* p = new SpyManager<T>();
    p->m_mapTint = { { COLOR_WINDOW, kWindow }, { COLOR_HIGHLIGHT, kHighlight } };
    return std::unique_ptr<CExtPaintManager>(p);
}

// Holds a maker instead of a manager, so each test builds its own instance and no state carries
// over from one test to the next.
struct LookRow
{
    const char* strName;
    std::unique_ptr<CExtPaintManager> (*pfnMake)();
};

const LookRow kBaseLooks[] = {
    { "base", &MakeTinted<CExtPaintManager> },
    { "XP", &MakeTinted<CExtPaintManagerXP> },
    { "Office 2003", &MakeTinted<CExtPaintManagerOffice2003> },
};

// A window that stands for the gallery's in-place scroll bar.
class ScrollBarWindow : public CWnd
{
public:
    // The window has no WS_VISIBLE and never appears on screen; only its existence matters. A
    // constructor cannot return a failure, so the test checks the handle afterwards.
    ScrollBarWindow()
    {
        CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, RECT{ 0, 0, 15, 60 }, nullptr, 0);
    }
    ~ScrollBarWindow() override
    {
        // The handle is null when creation failed or the window is already gone.
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

} // namespace

TEST(GalleryBaseLook, AnswersNothingForItems)
{
    for (const LookRow& look : kBaseLooks) {
        SCOPED_TRACE(look.strName);
        std::unique_ptr<CExtPaintManager> pm = look.pfnMake();
        FakeGallery gallery;
        FakeToolBoxItem group, member;
        // The depth in the tree makes the kind of item: a child of the root is a heading, a child
        // of that heading is a member. Both kinds are asked.
        group.m_pGroup = &gallery.m_root;
        group.m_strText = "Formen";
        member.m_pGroup = &group;
        PixelCanvas canvas(60, 30, RGB(1, 2, 3));
        for (FakeToolBoxItem* pItem : { &group, &member }) {
            EXPECT_EQ(nullptr, pm->GetGalleryItemFont(&gallery, pItem));
            // Starts at 5 x 5, so the -1 values below must have been written by the call and
            // cannot be left over.
            SIZE size = { 5, 5 };
            pm->GetGalleryItemSize(size, &canvas.dc(), &gallery, pItem);
            EXPECT_EQ(-1, size.cx);
            EXPECT_EQ(-1, size.cy);
            EXPECT_FALSE(pm->PaintGalleryItem(canvas.dc(), &gallery, RECT{ 0, 0, 60, 30 }, pItem));
        }
        EXPECT_EQ(RGB(1, 2, 3), canvas.At(30, 15)) << "nothing painted";
    }
}

TEST(GalleryBaseLook, BackgroundIsTheWindowColourUnlessAnInRibbonPopupIsOpen)
{
    struct Case { DWORD dwFlags; bool bPopupOpen; COLORREF clrExpected; };
    // The highlight needs both conditions, flag 1 (in-ribbon) and an open popup; the four rows are
    // all their combinations.
    const Case cases[] = {
        { 0, false, kWindow },
        { 0, true, kWindow },       // a popup list's open state does not count
        { 1, false, kWindow },
        { 1, true, kHighlight },
    };
    for (const LookRow& look : kBaseLooks) {
        std::unique_ptr<CExtPaintManager> pm = look.pfnMake();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(look.strName) + " flags " + std::to_string(c.dwFlags)
                         + (c.bPopupOpen ? " open" : " closed"));
            FakeGallery gallery;
            gallery.m_dwFlags = c.dwFlags;
            gallery.m_bPopupOpen = c.bPopupOpen;
            PixelCanvas canvas(40, 20, RGB(1, 2, 3));
            EXPECT_TRUE(pm->PaintGalleryBackground(canvas.dc(), RECT{ 0, 0, 40, 20 }, 0, 0, 0, 0,
                                                   &gallery));
            // Opposite corners of the 40 x 20 canvas, (39, 19) being its last pixel, show that the
            // fill reaches the edges of the rectangle. The canvas colour equals neither tint, so
            // an unpainted corner fails.
            EXPECT_EQ(Hex(c.clrExpected), Hex(canvas.At(0, 0)));
            EXPECT_EQ(Hex(c.clrExpected), Hex(canvas.At(39, 19)));
        }
    }
}

TEST(GalleryBaseLook, InRibbonGalleryWithScrollBarGivesUpLeftTopAndBottom)
{
    ScrollBarWindow bar;
    ASSERT_NE(nullptr, bar.GetSafeHwnd());
    struct Case { DWORD dwFlags; bool bBar; RECT rcExpected; };
    // Starting from { 10, 20, 100, 60 }, the first row moves left to 11, top to 21 and bottom to
    // 59, while right stays 100. Lacking either the flag or the bar leaves the rectangle as it
    // was.
    const Case cases[] = {
        { 1, true, { 11, 21, 100, 59 } },
        { 1, false, { 10, 20, 100, 60 } },
        { 0, true, { 10, 20, 100, 60 } },
        { 0, false, { 10, 20, 100, 60 } },
    };
    // Every look shares the rule.
    std::unique_ptr<CExtPaintManager> looks[] = {
        std::unique_ptr<CExtPaintManager>(new CExtPaintManager),
        std::unique_ptr<CExtPaintManager>(new CExtPaintManagerNativeXP),
        std::unique_ptr<CExtPaintManager>(new CExtPaintManagerOffice2003),
    };
    for (auto& pm : looks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pm->GetRuntimeClass()->m_lpszClassName) + " flags "
                         + std::to_string(c.dwFlags) + (c.bBar ? " with bar" : " without bar"));
            FakeGallery gallery;
            gallery.m_dwFlags = c.dwFlags;
            gallery.m_pScrollBar = c.bBar ? &bar : nullptr;
            // Set anew for each case because the call changes it in place.
            RECT rc = { 10, 20, 100, 60 };
            pm->AdjustGalleryRect(rc, &gallery);
            EXPECT_EQ(RectText(c.rcExpected), RectText(rc));
        }
    }
}

// The painter takes rectangles and states from the bar and the popup state from the bar's gallery,
// then issues one PaintPushButton call per button, which the spy records instead of drawing.
TEST(GalleryBaseLook, SideButtonsAreFlatPushButtonsWithMarlettGlyphs)
{
    SpyManager<CExtPaintManagerXP> pm;
    LOGFONTA lf = {};
    // GetObjectA returns the number of bytes it stored, so a full LOGFONTA confirms that the
    // handle is a font.
    ASSERT_EQ(static_cast<int>(sizeof(lf)), ::GetObjectA(pm.m_hFontGlyphs, sizeof(lf), &lf));
    EXPECT_STREQ("Marlett", lf.lfFaceName);

    struct Case { int nState; bool bOpen; int nButton; bool bHover, bPushed, bEnabled; };
    // The rows fix the meaning of the states: 0 disabled, 1 normal, 2 hover, 3 pushed. An open
    // popup adds hover to button 2 alone, even when it is disabled, and does not enable it.
    const Case cases[] = {
        { 0, false, 0, false, false, false },
        { 1, false, 0, false, false, true },
        { 2, false, 1, true, false, true },
        { 3, false, 1, false, true, true },
        { 1, false, 2, false, false, true },
        { 1, true, 2, true, false, true },   // the popup button while its popup is open
        { 1, true, 0, false, false, true },  // ... but not the others
        { 0, true, 2, true, false, false },
    };
    // In button order. Drawn in the glyph font these characters appear as symbols, not as letters.
    const char* glyphs[3] = { "t", "u", "7" };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.nButton) + " state " + std::to_string(c.nState)
                     + (c.bOpen ? " open" : ""));
        FakeGallery gallery;
        gallery.m_dwFlags = 1;
        gallery.m_bPopupOpen = c.bOpen;
        FakeGalleryScrollBar bar;
        bar.m_pGallery = &gallery;
        // The other two buttons keep the default state 1.
        bar.m_arrStates[c.nButton] = c.nState;
        // The manager is shared by all cases; without clearing, the second case would count six
        // calls instead of three.
        pm.m_calls.clear();
        PixelCanvas canvas(15, 60);
        pm.PaintRibbonGalleryScrollBar(canvas.dc(), &bar);
        // Stops here on a wrong count, because the checks below index the recorded calls directly.
        ASSERT_EQ(3u, pm.m_calls.size());
        for (int i = 0; i < 3; ++i) {
            const PushButtonCall& call = pm.m_calls[static_cast<size_t>(i)];
            EXPECT_EQ(RectText(bar.m_arrRects[i]), RectText(call.rc));
            EXPECT_EQ(glyphs[i], call.strText);
            EXPECT_TRUE(call.bFlat);
            EXPECT_TRUE(call.bFrameWhenFlat);
            EXPECT_EQ(pm.m_hFontGlyphs, call.hFont);
            EXPECT_EQ(9u, call.nAlignment);
        }
        // Calls are recorded in button order, so the button number is also the index of its call.
        // The states of the other two are not compared in this case.
        const PushButtonCall& call = pm.m_calls[static_cast<size_t>(c.nButton)];
        EXPECT_EQ(c.bHover, call.bHover);
        EXPECT_EQ(c.bPushed, call.bPushed);
        EXPECT_EQ(c.bEnabled, call.bEnabled);
    }
}
