// The ribbon's file button: its size and place in the classic looks and the native one (with
// visual styles answered by the test), in a table of cases. The bars here have a 25-pixel tab row and, in their frame's caption, a
// 30-pixel caption band over a 4-pixel border; their button font sets 8-pixel cells.
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "FakeVisualStyles.h"
#include "PaintTestSupport.h"
#include "RibbonCaptionTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks LayoutRibbonFileButton against fixed numbers: each table row picks a look, a resolution
// and a bar, builds them afresh, and compares the answer, the layout size and the rectangle. The
// expected rectangles hang from the bottom of the tab row, so a taller button grows upwards, even
// to a negative top. The resolution is set first, then the fake visual styles, manager, font,
// frame and bar are made, and the buttons go in last. Scope objects put the shared state back at
// the end of a row, while windows and font are released by hand.
class CHighContrastNativeLook : public CExtPaintManagerNativeXP
{
public:
    // With this answer the native manager is expected to lay the button out as the base does, 35
    // wide instead of 55, although visual styles are on.
    bool IsHighContrastMode() override { return true; }
};

// A button 40 pixels high.
class CFortyHighButton : public CExtBarButton
{
public:
    // No height is set here; the test gives the 40 pixels through SetRect.
    explicit CFortyHighButton(CExtToolControlBar* pBar) : CExtBarButton(pBar, 0x8801, 0) {}
};

// The holder's resolution for one test.
class ScreenDpiScope
{
public:
    // The old values are read in the initialiser list, before the body overwrites them.
    explicit ScreenDpiScope(int nDpi)
        : m_nDpiX(g_PaintManagerHolder.m_nDpiX), m_nDpiY(g_PaintManagerHolder.m_nDpiY)
    {
        g_PaintManagerHolder.SetScreenDpi(nDpi, nDpi);
    }
    // Runs on the early return of a failed ASSERT too, so the next test does not inherit the
    // resolution.
    ~ScreenDpiScope() { g_PaintManagerHolder.SetScreenDpi(m_nDpiX, m_nDpiY); }
    ScreenDpiScope(const ScreenDpiScope&) = delete;
    ScreenDpiScope& operator=(const ScreenDpiScope&) = delete;

private:
    int m_nDpiX, m_nDpiY;
};

} // namespace

TEST(RibbonFileButtonLayout, SizeAndPlacePerLookAndBar)
{
    enum class Look { Base, Native, NativeHighContrast };
    struct Case
    {
        const char* strName;
        Look eLook;
        // At 192 the button's own measures double but the bar's 25-pixel row does not: 36 high
        // from a bottom of 25 gives the top -11, and the left gap goes from 2 to 4.
        int nDpi;
        bool bRibbon;           // a ribbon bar, else a tool bar
        bool bCaptionMode;      // the bar draws into its frame's caption
        bool bGlass;
        bool bTextOption;       // option bit 0: the button shows its caption
        const char* strText;
        bool bTallFirst;        // a 40-pixel button before the file button
        // The expected return value; when it is false, size and rc are not read.
        bool bAnswer;
        SIZE size;
        RECT rc;
    };
    const char* const strLong = "Datei und Einstellungen";   // 23 cells: 184 + 10
    // The base width is the larger of 35 and the text plus 10: "Hi" gives 16 + 10 = 26, so 35
    // stays. The native rows expect 20 more than the base result: 35 becomes 55 and 194 becomes
    // 214.
    const Case kCases[] = {
        { "base: the smallest button", Look::Base, 96, true, false, false, false, "File", false,
          true, { 35, 18 }, { 2, 7, 37, 25 } },
        { "base: caption shown", Look::Base, 96, true, false, false, true, strLong, false, true,
          { 194, 18 }, { 2, 7, 196, 25 } },
        { "base: a short caption keeps the smallest width", Look::Base, 96, true, false, false,
          true, "Hi", false, true, { 35, 18 }, { 2, 7, 37, 25 } },
        { "base: caption hidden by the option", Look::Base, 96, true, false, false, false, strLong,
          false, true, { 35, 18 }, { 2, 7, 37, 25 } },
        { "base: an empty caption", Look::Base, 96, true, false, false, true, "", false, true,
          { 35, 18 }, { 2, 7, 37, 25 } },
        { "base: a taller first button", Look::Base, 96, true, false, false, false, "File", true,
          true, { 35, 40 }, { 2, -15, 37, 25 } },
        // The bar paints the caption itself: the tab row lies below its caption band and the
        // caption band it covers, 25 + 30 + 30 + 4.
        { "base: in the caption", Look::Base, 96, true, true, false, false, "File", false, true,
          { 35, 18 }, { 2, 71, 37, 89 } },
        // On glass the frame draws the caption: 25 + 30.
        { "base: on glass", Look::Base, 96, true, true, true, false, "File", false, true,
          { 35, 18 }, { 2, 37, 37, 55 } },
        { "base: twice the resolution", Look::Base, 192, true, false, false, false, "File",
          false, true, { 70, 36 }, { 4, -11, 74, 25 } },
        { "base: not a ribbon bar", Look::Base, 96, false, false, false, false, "File", false,
          false, {}, {} },
        { "native: 20 more", Look::Native, 96, true, false, false, false, "File", false, true,
          { 55, 18 }, { 2, 7, 57, 25 } },
        { "native: caption shown", Look::Native, 96, true, false, false, true, strLong, false,
          true, { 214, 18 }, { 2, 7, 216, 25 } },
        { "native: in the caption", Look::Native, 96, true, true, false, false, "File", false,
          true, { 55, 18 }, { 2, 71, 57, 89 } },
        { "native: high contrast draws the base", Look::NativeHighContrast, 96, true, false,
          false, false, "File", false, true, { 35, 18 }, { 2, 7, 37, 25 } },
        { "native: not a ribbon bar", Look::Native, 96, false, false, false, false, "File", false,
          false, {}, {} },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.strName);
        ScreenDpiScope dpi(c.nDpi);
        // Declared before the manager, so it is destroyed after it; it stays empty for the base
        // look.
        std::optional<FakeVisualStyles> styles;
        if (c.eLook != Look::Base) {
            styles.emplace();
            styles->On();
            ASSERT_TRUE(CExtPaintManagerNativeXP::IsNativeThemed());
        }
        std::unique_ptr<CExtPaintManager> pPM;
        if (c.eLook == Look::Base)
            pPM = std::make_unique<CExtPaintManager>();
        else if (c.eLook == Look::Native)
            pPM = std::make_unique<CExtPaintManagerNativeXP>();
        else
            pPM = std::make_unique<CHighContrastNativeLook>();
        HFONT hFont = CreateEightPixelCellFont();
        // Widths such as 194 count 8 pixels a character, so a substituted font has to fail here
        // and not in the numbers below.
        ASSERT_TRUE(SetsEightPixelCells(hFont, strLong));

        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CExtToolControlBar> pBar;
        if (c.bRibbon) {
            // Kept under its own type until the test's fields are set, then moved into the common
            // bar pointer.
            std::unique_ptr<CCaptionFactsRibbon> pRibbon;
            ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
            pRibbon->m_bCaptionMode = c.bCaptionMode;
            pRibbon->m_bGlass = c.bGlass;
            pRibbon->m_hFont = hFont;
            // Bit 0 is set or cleared explicitly and the other bits are kept, so a row does not
            // depend on the bar's default.
            if (c.bTextOption)
                pRibbon->SetBarOptions(BYTE(pRibbon->GetBarOptions() | 0x01));
            else
                pRibbon->SetBarOptions(BYTE(pRibbon->GetBarOptions() & ~0x01));
            pBar = std::move(pRibbon);
        } else {
            ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pBar)));
        }
        if (c.bTallFirst) {
            CFortyHighButton* pTall = new CFortyHighButton(pBar.get());
            ASSERT_TRUE(pBar->InsertButtonObject(-1, pTall, false));
            // Only the height counts: the expected width stays 35 and the left edge 2, whatever
            // this button's width and place.
            pTall->SetRect(CRect(100, 0, 130, 40));
        }
        CTestFileButton* pFile = new CTestFileButton(pBar.get());
        pFile->m_strText = c.strText;
        ASSERT_TRUE(pBar->InsertButtonObject(-1, pFile, false));
        // A rectangle and size that no row expects, so a missing write shows up, and in the rows
        // answering false an unwanted one.
        const CRect rcBefore(7, 7, 9, 9);
        pFile->SetRect(rcBefore);
        pFile->SetLayoutSize(CSize(1, 1));

        CClientDC dc(pBar.get());
        EXPECT_EQ(c.bAnswer, pPM->LayoutRibbonFileButton(dc, 0, pFile));
        if (!c.bAnswer) {
            EXPECT_EQ(RectText(rcBefore), RectText(pFile->GetRect())) << "the button is left alone";
            EXPECT_EQ(1, pFile->GetLayoutSize().cx);
        } else {
            EXPECT_EQ(c.size.cx, pFile->GetLayoutSize().cx);
            EXPECT_EQ(c.size.cy, pFile->GetLayoutSize().cy);
            EXPECT_EQ(RectText(c.rc), RectText(pFile->GetRect()));
        }
        // The bar goes before the frame it was made in, and the font last, when no window uses it
        // any more.
        pBar->DestroyWindow();
        pFrame->DestroyWindow();
        ::DeleteObject(hFont);
    }
}
