// Every Office 2007 look and every look of the Office 2010 family on a real skinned window:
// the frame takes the skin, the caption is the look's own and the title is written in the
// look's caption colour.
// Each look leaves a screenshot next to the test program (office_frame_<class>.bmp, with
// "_<dpi>" added when the program runs at another resolution).
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"

#include <string>
#include <vector>

namespace {

// Whether a colour shows anywhere in a band of the window as the screen shows it.
bool ShowsColourInBand(HWND hWnd, COLORREF clr, int nLeft, int nTop, int nRight, int nBottom)
{
    const RECT rc = WindowRectOf(hWnd);
    HDC hScreen = ::GetDC(nullptr);
    bool bFound = false;
    for (int y = nTop; y < nBottom && !bFound; ++y)
        for (int x = nLeft; x < nRight && !bFound; ++x)
            bFound = ::GetPixel(hScreen, rc.left + x, rc.top + y) == clr;
    ::ReleaseDC(nullptr, hScreen);
    return bFound;
}

class OfficeLooksTest : public OfficeRealFrameTest
{
};

// Installs the look of a class, skins a real frame with it and checks the frame: the look's
// borders and caption, the client area between them, a caption that is not the system's,
// and the title in the look's active caption colour. Leaves its screenshot.
void CheckLookOnRealFrame(const char* strClass)
{
    SCOPED_TRACE(strClass);
    CRuntimeClass* pClass = CRuntimeClass::FromName(strClass);
    ASSERT_NE(pClass, nullptr);
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(pClass));
    auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(
        g_PaintManagerHolder.GetCurrentPaintManager());
    ASSERT_NE(pPM, nullptr);
    EXPECT_FALSE(pPM->m_bmpFrameActive.IsEmpty());

    CNcTestFrame frame;
    ASSERT_TRUE(CreateNcTestFrame(frame, 40, 40, 360, 140, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  0, "Telv-Monitor WWWWWWWW"));
    ::SetForegroundWindow(frame.m_hWnd);
    ::RedrawWindow(frame.m_hWnd, nullptr, nullptr,
                   RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpPending();
    ASSERT_TRUE(frame.IsNcSkinActive());
    std::string strShot = std::string("office_frame_") + strClass;
    if (g_PaintManagerHolder.m_nDpiX != 96)
        strShot += "_" + std::to_string(g_PaintManagerHolder.m_nDpiX);
    EXPECT_FALSE(SaveWindowShot(frame.m_hWnd, strShot.c_str()).empty());

    // The borders and the caption are the look's.
    RECT rcBorders, rcWithCaption;
    pPM->NcFrame_GetBorderRects(rcBorders, rcWithCaption, &frame);
    const int nCaptionBottom = rcWithCaption.top;
    EXPECT_EQ(pPM->NcFrame_GetCaptionHeight(true, &frame) + rcBorders.top, nCaptionBottom);
    RECT rcClient;
    ::GetClientRect(frame.m_hWnd, &rcClient);
    EXPECT_EQ(140 - rcWithCaption.top - rcWithCaption.bottom, rcClient.bottom);
    const COLORREF clrCaption = ScreenPixelInWindow(frame.m_hWnd, 300, 3);
    EXPECT_NE(::GetSysColor(COLOR_ACTIVECAPTION), clrCaption);

    // The title, left of the caption buttons, in the active caption colour.
    EXPECT_NE(COLORREF(-1), pPM->m_clrCaptionTextActive);
    if (pPM->m_clrCaptionTextActive != COLORREF(-1)) {
        EXPECT_TRUE(ShowsColourInBand(frame.m_hWnd, pPM->m_clrCaptionTextActive, 20,
                                      rcBorders.top, 250, nCaptionBottom));
    }
    frame.DestroyWindow();
    PumpPending();
}

} // namespace

TEST_F(OfficeLooksTest, EveryOffice2010LookSkinsTheFrameAndWritesTheTitleInItsCaptionColour)
{
    std::vector<const char*> classes;
    for (const OfficeThemeRow& r : g_arrOffice2010Themes)
        classes.push_back(r.strClass);
    ASSERT_EQ(33u, classes.size());
    for (const char* strClass : classes)
        CheckLookOnRealFrame(strClass);
}

TEST_F(OfficeLooksTest, EveryOffice2007LookSkinsTheFrameAndWritesTheTitleInItsCaptionColour)
{
    for (const char* strClass :
         { "CExtPaintManagerOffice2007_R1", "CExtPaintManagerOffice2007_R2_LunaBlue",
           "CExtPaintManagerOffice2007_R2_Obsidian", "CExtPaintManagerOffice2007_R2_Silver",
           "CExtPaintManagerOffice2007_R3_LunaBlue", "CExtPaintManagerOffice2007_R3_Obsidian",
           "CExtPaintManagerOffice2007_R3_Silver", "CExtPaintManagerOffice2007_Blue",
           "CExtPaintManagerOffice2007_Black", "CExtPaintManagerOffice2007_Silver" })
        CheckLookOnRealFrame(strClass);
}
