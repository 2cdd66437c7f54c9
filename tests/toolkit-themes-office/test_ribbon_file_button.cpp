// The ribbon's file button under the Office 2010 family at 96 DPI: the family's layout from
// the file-button skin (56 x 72, three states of 24 rows) in a table of cases, and the ribbon
// bar, which asks the paint manager first and lays the button out itself when it declines.
// The tab row is 25 pixels high and a skinned frame has a 30-pixel caption over a 4-pixel top
// border in these tests.
#include <gtest/gtest.h>

#include "CExtRibbonBar.h"
#include "CExtRibbonButtonFile.h"
#include "CExtToolControlBar.h"
#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"
#include "RibbonTestFrames.h"


#include <memory>
#include <string>

namespace {

class CFileButtonLook : public CExtPaintManagerOffice2010_R1
{
public:
    int GetRibbonTabHeight(LPARAM lParam1 = 0, LPARAM lParam2 = 0) override
    {
        (void)lParam1;
        (void)lParam2;
        return 25;
    }
    int NcFrame_GetCaptionHeight(bool bActive, const CWnd* pWnd, LPARAM lParam = 0) override
    {
        (void)bActive;
        (void)lParam;
        return pWnd != nullptr ? 30 : 0;
    }
    void NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd,
                                LPARAM lParam = 0) override
    {
        (void)pWnd;
        (void)lParam;
        ::SetRect(&rcBorders, 8, 4, 8, 8);
        ::SetRect(&rcBordersWithCaption, 8, 34, 8, 8);
    }
    bool IsHighContrastMode() override { return m_bHighContrast; }
    bool m_bHighContrast = false;
};

// A file button with a caption of the test's choosing.
class CCaptionedFileButton : public CExtRibbonButtonFile
{
public:
    explicit CCaptionedFileButton(CExtToolControlBar* pBar) : CExtRibbonButtonFile(pBar) {}
    CString GetText() override { return m_strText; }
    CString m_strText = "File";
};

// A button of a fixed height.
class CTallButton : public CExtBarButton
{
public:
    explicit CTallButton(CExtToolControlBar* pBar) : CExtBarButton(pBar, 0x8801, 0) {}
};

// A ribbon that shares its frame's glass (the composited caption has no counterpart under
// this display): a 30-pixel caption over a 4-pixel border, drawn by the frame.
class CGlassRibbon : public CExtRibbonBar
{
public:
    bool IsCaptionMode() override { return true; }
    bool IsFrameGlass() override { return true; }
    int GetCaptionHeight(int& nBorder) override
    {
        nBorder = 4;
        return 30;
    }
};

// A ribbon that moves its tab row 3 pixels down.
class CShiftedTabRowRibbon : public CExtRibbonBar
{
public:
    void OnTabRowRect(RECT& rcTabRow) override { ::OffsetRect(&rcTabRow, 0, 3); }
};

// The bar's button font in these tests: a fixed-pitch font of 8-pixel cells, 16 pixels high,
// so that the sizes below can be written out as numbers.
HFONT CreateFileButtonCellFont()
{
    LOGFONTA lf = {};
    lf.lfHeight = 16;
    lf.lfWidth = 8;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    ::lstrcpyA(lf.lfFaceName, "Courier New");
    return ::CreateFontIndirectA(&lf);
}

// Checks that the bar measures in the test's font and that the font sets every character of
// the text in an 8-pixel cell and is 16 pixels high.
::testing::AssertionResult MeasuresInEightPixelCells(CExtToolControlBar& bar, HFONT hFont,
                                                     const char* strText)
{
    if (bar.GetBarFont(false, true, nullptr) != hFont)
        return ::testing::AssertionFailure() << "the bar does not use the test's font";
    CClientDC dc(&bar);
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (tm.tmHeight != 16)
        result = ::testing::AssertionFailure() << "font height " << tm.tmHeight;
    for (const char* p = strText; *p != '\0' && result; ++p) {
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32A(dc.GetSafeHdc(), p, 1, &size);
        if (size.cx != 8)
            result = ::testing::AssertionFailure() << "'" << *p << "' is " << size.cx << " wide";
    }
    ::SelectObject(dc.GetSafeHdc(), hOld);
    return result;
}

std::string Text(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", "
        + std::to_string(rc.right) + ", " + std::to_string(rc.bottom) + ")";
}

class RibbonFileButtonTest : public OfficeRealFrameTest
{
protected:
    void SetUp() override
    {
        OfficeRealFrameTest::SetUp();
        if (TestDpiEnvironment::RequestedX() != 96)
            GTEST_SKIP() << "the rectangles are written out at 96 DPI";
        m_pPM = InstallTestPaintManager<CFileButtonLook>();
        ASSERT_NE(m_pPM, nullptr);
        m_hCellFont = CreateFileButtonCellFont();
        ASSERT_NE(m_hCellFont, nullptr);
        m_hOldFont = m_pPM->m_arrTextFonts[0];
        m_pPM->m_arrTextFonts[0] = m_hCellFont;
    }
    void TearDown() override
    {
        OfficeRealFrameTest::TearDown();
        if (m_pPM != nullptr && m_hCellFont != nullptr
            && m_pPM->m_arrTextFonts[0] == m_hCellFont)
            m_pPM->m_arrTextFonts[0] = m_hOldFont;
        if (m_hCellFont != nullptr)
            ::DeleteObject(m_hCellFont);
    }
    // A frame (skinned or plain, shown) with a bar at its top.
    template <class TBar>
    bool MakeFrameAndBar(bool bSkinned, std::unique_ptr<CFrameWnd>& pFrame,
                         std::unique_ptr<TBar>& pBar)
    {
        return MakeRibbonTestFrame(bSkinned, pFrame, pBar);
    }
    CFileButtonLook* m_pPM = nullptr;
    HFONT m_hCellFont = nullptr;
    HFONT m_hOldFont = nullptr;
};

} // namespace

TEST_F(RibbonFileButtonTest, TheLoaderFillsTheFileButtonSkin)
{
    ASSERT_FALSE(m_pPM->m_bmpRibbonFileButton.IsEmpty());
    EXPECT_EQ(56, m_pPM->m_bmpRibbonFileButton.GetSize().cx);
    EXPECT_EQ(72, m_pPM->m_bmpRibbonFileButton.GetSize().cy);
    EXPECT_EQ(24, m_pPM->m_nRibbonFileButtonStateHeight);
}

TEST_F(RibbonFileButtonTest, LayoutFromTheSkinPerCase)
{
    enum class Bar { Ribbon, GlassRibbon, ShiftedRibbon, ToolBar };
    struct Case
    {
        const char* strName;
        Bar eBar;
        bool bSkinnedFrame;     // integrated into the frame's caption
        bool bQuickAccessAbove;
        bool bCaptionOnButton;  // option bit 0, with a caption wider than the skin
        bool bTallFirstButton;  // a 40-pixel button before the file button
        bool bNoSkin;
        bool bHighContrast;
        bool bAnswer;
        SIZE size;
        RECT rc;
    };
    const Case kCases[] = {
        { "no skin", Bar::Ribbon, false, true, false, false, true, false, false, {}, {} },
        // In high contrast the base look lays the button out: at least 35 x 18, on the bottom
        // of the 25-pixel tab row.
        { "high contrast", Bar::Ribbon, false, true, false, false, false, true, true, { 35, 18 },
          { 2, 7, 37, 25 } },
        { "not a ribbon bar", Bar::ToolBar, false, true, false, false, false, false, false, {}, {} },
        { "plain frame, quick access above", Bar::Ribbon, false, true, false, false, false, false,
          true, { 56, 23 }, { 2, 2, 58, 25 } },
        { "plain frame, quick access below", Bar::Ribbon, false, false, false, false, false, false,
          true, { 56, 23 }, { 2, 2, 58, 25 } },
        { "plain frame, caption on the button", Bar::Ribbon, false, true, true, false, false, false,
          true, { 194, 23 }, { 2, 2, 196, 25 } },   // 23 cells of 8 pixels + 10
        { "plain frame, a taller first button", Bar::Ribbon, false, true, false, true, false, false,
          true, { 56, 40 }, { 2, -15, 58, 25 } },
        // In the frame's caption the tab row lies below a band of the caption's height and the
        // caption band itself: 25 + 30 + 30 + 4.
        { "skinned frame, quick access above", Bar::Ribbon, true, true, false, false, false, false,
          true, { 56, 23 }, { 2, 66, 58, 89 } },
        { "skinned frame, quick access below", Bar::Ribbon, true, false, false, false, false, false,
          true, { 56, 23 }, { 2, 66, 58, 89 } },
        { "skinned frame, caption on the button", Bar::Ribbon, true, true, true, false, false,
          false, true, { 194, 23 }, { 2, 66, 196, 89 } },
        // On glass the frame draws the caption band: 25 + 30.
        { "glass frame", Bar::GlassRibbon, false, true, false, false, false, false, true,
          { 56, 23 }, { 2, 32, 58, 55 } },
        { "the bar's own tab row", Bar::ShiftedRibbon, false, true, false, false, false, false,
          true, { 56, 23 }, { 2, 5, 58, 28 } },
    };
    const char* const strLong = "Datei und Einstellungen";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.strName);
        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CExtToolControlBar> pBar;
        if (c.eBar != Bar::ToolBar) {
            std::unique_ptr<CExtRibbonBar> pRibbon;
            if (c.eBar == Bar::GlassRibbon) {
                std::unique_ptr<CGlassRibbon> p;
                ASSERT_TRUE(MakeFrameAndBar(c.bSkinnedFrame, pFrame, p));
                pRibbon = std::move(p);
            } else if (c.eBar == Bar::ShiftedRibbon) {
                std::unique_ptr<CShiftedTabRowRibbon> p;
                ASSERT_TRUE(MakeFrameAndBar(c.bSkinnedFrame, pFrame, p));
                pRibbon = std::move(p);
            } else {
                ASSERT_TRUE(MakeFrameAndBar(c.bSkinnedFrame, pFrame, pRibbon));
            }
            ASSERT_EQ(c.bSkinnedFrame || c.eBar == Bar::GlassRibbon, pRibbon->IsCaptionMode());
            pRibbon->SetQuickAccessAbove(c.bQuickAccessAbove, false);
            if (c.bCaptionOnButton)
                pRibbon->SetBarOptions(BYTE(pRibbon->GetBarOptions() | 0x01));
            pBar = std::move(pRibbon);
        } else {
            ASSERT_TRUE(MakeFrameAndBar(false, pFrame, pBar));
        }
        if (c.bTallFirstButton) {
            CTallButton* pTall = new CTallButton(pBar.get());
            ASSERT_TRUE(pBar->InsertButtonObject(-1, pTall, false));
            pTall->SetRect(CRect(100, 0, 130, 40));
        }
        CCaptionedFileButton* pFile = new CCaptionedFileButton(pBar.get());
        pFile->m_strText = strLong;
        ASSERT_TRUE(pBar->InsertButtonObject(-1, pFile, false));
        const CRect rcBefore(7, 7, 9, 9);
        pFile->SetRect(rcBefore);
        pFile->SetLayoutSize(CSize(1, 1));

        CExtBitmap bmpSkin = m_pPM->m_bmpRibbonFileButton;
        if (c.bNoSkin)
            m_pPM->m_bmpRibbonFileButton.Empty();
        if (c.bCaptionOnButton) {
            ASSERT_TRUE(MeasuresInEightPixelCells(*pBar, m_hCellFont, strLong));
        }
        m_pPM->m_bHighContrast = c.bHighContrast;
        CClientDC dc(pBar.get());
        const bool bAnswer = m_pPM->LayoutRibbonFileButton(dc, 0, pFile);
        m_pPM->m_bHighContrast = false;
        if (c.bNoSkin)
            m_pPM->m_bmpRibbonFileButton = bmpSkin;

        EXPECT_EQ(c.bAnswer, bAnswer);
        if (!c.bAnswer) {
            EXPECT_EQ(Text(rcBefore), Text(pFile->GetRect())) << "the button is left alone";
            EXPECT_EQ(1, pFile->GetLayoutSize().cx);
        } else {
            EXPECT_EQ(c.size.cx, pFile->GetLayoutSize().cx);
            EXPECT_EQ(c.size.cy, pFile->GetLayoutSize().cy);
            EXPECT_EQ(Text(c.rc), Text(pFile->GetRect()));
        }
        pBar->DestroyWindow();
        pFrame->DestroyWindow();
    }
}

// The bar lays its file button out: in the frame's caption the paint manager places it and the
// bar keeps that place; without the skin (the paint manager declines) or outside the caption
// the bar measures the caption and puts the button 5 pixels into the tab row, centred in it.
TEST_F(RibbonFileButtonTest, TheBarAsksThePaintManagerFirst)
{
    struct Case
    {
        const char* strName;
        bool bSkinnedFrame;
        bool bSkin;
        bool bInCaption;
        RECT rc;
    };
    // The bar's own layout: "File" in 4 cells of 8 pixels + 16 wide, 16 + 8 high, centred in
    // the 25-pixel tab row ((25 - 24) / 2 = 0 below its top), 5 pixels in.
    const Case kCases[] = {
        { "skinned frame, skin", true, true, true, { 2, 66, 58, 89 } },
        { "skinned frame, no skin", true, false, false, { 5, 64, 53, 88 } },
        { "plain frame, skin", false, true, false, { 5, 0, 53, 24 } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.strName);
        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CExtRibbonBar> pBar;
        ASSERT_TRUE(MakeFrameAndBar(c.bSkinnedFrame, pFrame, pBar));
        CExtBitmap bmpSkin = m_pPM->m_bmpRibbonFileButton;
        if (!c.bSkin)
            m_pPM->m_bmpRibbonFileButton.Empty();
        ASSERT_TRUE(pBar->CreateFileButton());
        CExtRibbonButtonFile* pFile = pBar->GetFileButton();
        ASSERT_NE(pFile, nullptr);
        EXPECT_EQ(pFile, pBar->GetButton(0));
        EXPECT_EQ(CString("File"), pFile->GetText());
        pBar->DoRecalcLayout();
        m_pPM->m_bmpRibbonFileButton = bmpSkin;

        EXPECT_EQ(c.bInCaption, pFile->IsInCaption());
        if (!c.bInCaption) {
            ASSERT_TRUE(MeasuresInEightPixelCells(*pBar, m_hCellFont, "File"));
        }
        EXPECT_EQ(Text(c.rc), Text(pFile->GetRect()));
        // Removing the button makes the bar forget it.
        ASSERT_TRUE(pBar->RemoveButton(0, false));
        EXPECT_EQ(nullptr, pBar->GetFileButton());
        pBar->DestroyWindow();
        pFrame->DestroyWindow();
    }
}
