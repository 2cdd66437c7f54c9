// The captions of docked panel bars in the Office 2007 skins, on a real skinned frame with
// two panels docked at the left: the caption text stands out from the caption band by a
// WCAG contrast ratio of at least 4.5 on every row the text covers, while a panel has the
// focus (its caption active, the other inactive) and while the frame's view has it (both
// inactive). The focus moves by real clicks. A skin whose own caption colour reads on its
// band keeps that colour. Each skin leaves office2007_captions_<class>_<state>.bmp in the
// build folder; the Luna Blue, Obsidian and Silver frames also with a popup menu open over
// them (office2007_menu_<class>.bmp).
#include <gtest/gtest.h>

#include "CExtControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "CExtStatusControlBar.h"
#include "ExtNcFrame.h"
#include "ExtPaintManagerOffice.h"
#include "MouseMover.h"
#include "OfficeRealFrameTest.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"

#include <framework/frame.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// WCAG 2 relative luminance and contrast ratio, written out here so the measure does not
// come from the code it checks.
double CaptionLuminance(COLORREF c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
}

double CaptionContrast(COLORREF a, COLORREF b)
{
    double la = CaptionLuminance(a), lb = CaptionLuminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

class CaptionTestFrame : public CExtNCW<CFrameWnd>
{
public:
    CWnd m_wndView;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override
    {
        return m_wndView.Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Ansicht",
                                WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST);
    }
    void PostNcDestroy() override {}
};

// The frame with its two panels, a status bar and an edit field in each panel.
struct CaptionFrame
{
    CaptionTestFrame frame;
    CExtControlBar bar1, bar2;
    CEdit edit1, edit2;
    CExtStatusControlBar status;

    bool Create()
    {
        if (!frame.Create(nullptr, "Telv-Monitor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                          CRect(20, 20, 820, 520)))
            return false;
        if (!status.Create(&frame))
            return false;
        static const UINT s_panes[] = { ID_SEPARATOR, 0xE701 };
        status.SetIndicators(s_panes, 2);
        if (!CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true))
            return false;
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_GRIPPER
                            | CBRS_TOP | CBRS_SIZE_DYNAMIC;
        struct { CExtControlBar* pBar; CEdit* pEdit; const char* strName; UINT nId; } panels[] = {
            { &bar1, &edit1, "TQ-Messung 1", 0x7600 }, { &bar2, &edit2, "TQ-Messung 2", 0x7601 } };
        for (const auto& p : panels) {
            if (!p.pBar->Create(p.strName, &frame, p.nId, dwStyle))
                return false;
            if (!p.pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                 CRect(8, 8, 160, 30), p.pBar, 0x7700 + p.nId - 0x7600))
                return false;
            p.pBar->m_sizeDockedV = CSize(200, 200);
            p.pBar->EnableDocking(CBRS_ALIGN_ANY);
            if (!p.pBar->DockAtSide(AFX_IDW_DOCKBAR_LEFT, true, &frame, true))
                return false;
        }
        frame.RecalcLayout();
        frame.ShowWindow(SW_SHOWNORMAL);
        ::SetForegroundWindow(frame.m_hWnd);
        frame.UpdateWindow();
        PumpPending();
        return true;
    }
    ~CaptionFrame()
    {
        CExtPopupMenuSite::CloseActiveMenu();
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
        PumpPending();
    }
    // What the application's idle time does: the bars take the focus state into their
    // captions.
    void IdleUpdate()
    {
        frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    // Clicks the centre of a window and waits until the bars' captions show the focus
    // where it went.
    bool ClickAndWait(CWnd& wnd, bool bActive1, bool bActive2)
    {
        RECT rc;
        ::GetWindowRect(wnd.m_hWnd, &rc);
        if (!telvtest::ClickMouse(CenterOf(rc)))
            return false;
        const bool bDone = telvtest::PumpUntil(
            [&] {
                IdleUpdate();
                return bar1.IsCaptionActive() == bActive1 && bar2.IsCaptionActive() == bActive2;
            },
            10000);
        // The captions painted in their new state.
        for (CExtControlBar* pBar : { &bar1, &bar2 })
            ::RedrawWindow(pBar->m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpPending();
        return bDone;
    }
};

// What the pixels of a caption's text show: per row the band colour (the row's most frequent
// colour), the text colour (the pixel that stands out most from its row's band) and the
// lowest ratio between that text colour and the band of a row the text covers.
struct CaptionReading
{
    COLORREF clrText = COLORREF(-1);
    int nTextPixels = 0;      // pixels of exactly the text colour
    int nTextRows = 0;
    double lfWorst = 21.0;
    int nWorstRow = -1;
};

CaptionReading ReadCaption(const RECT& rcScreen)
{
    CaptionReading r;
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcScreen);
    const int w = rcScreen.right - rcScreen.left, h = rcScreen.bottom - rcScreen.top;
    if (w <= 0 || h <= 0 || px.size() != size_t(w) * size_t(h))
        return r;
    std::vector<COLORREF> band(static_cast<size_t>(h));
    double lfBest = 1.0;
    for (int y = 0; y < h; ++y) {
        std::map<COLORREF, int> count;
        for (int x = 0; x < w; ++x)
            ++count[px[y * w + x]];
        band[y] = std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first;
        for (int x = 0; x < w; ++x) {
            const double k = CaptionContrast(px[y * w + x], band[y]);
            if (k > lfBest) {
                lfBest = k;
                r.clrText = px[y * w + x];
            }
        }
    }
    if (r.clrText == COLORREF(-1))
        return r;
    for (int y = 0; y < h; ++y) {
        bool bRow = false;
        for (int x = 0; x < w; ++x)
            if (px[y * w + x] == r.clrText) {
                ++r.nTextPixels;
                bRow = true;
            }
        if (!bRow)
            continue;
        ++r.nTextRows;
        const double k = CaptionContrast(r.clrText, band[y]);
        if (k < r.lfWorst) {
            r.lfWorst = k;
            r.nWorstRow = y;
        }
    }
    return r;
}

// The text part of a docked bar's caption on the screen: the gripper rectangle without the
// bar's outer columns and without its right half, where the buttons sit.
RECT CaptionTextBand(CExtControlBar& bar)
{
    RECT rcWnd;
    ::GetWindowRect(bar.m_hWnd, &rcWnd);
    const CRect rc = bar.GetGripperRect();
    return RECT{ rcWnd.left + rc.left + 3, rcWnd.top + rc.top, rcWnd.left + (rc.left + rc.right) / 2,
                 rcWnd.top + rc.bottom };
}

// Per skin the caption text colours the skin gives a docked panel (active and inactive),
// and whether each reads on its band as it is (worked out from the skin's colours: the
// active band runs from RGB(255,184,94) or RGB(255,186,90) down to RGB(252,151,61) or
// RGB(255,150,57), the inactive one through the skin's three dock-area tones).
struct CaptionSkin
{
    const char* strClass;
    COLORREF clrText;          // active and inactive alike
    bool bActiveReads;         // on the orange band
    bool bInactiveReads;       // on the dock-area band
};
const CaptionSkin kCaptionSkins[] = {
    { "CExtPaintManagerOffice2007_R1", RGB(51, 51, 51), true, true },
    { "CExtPaintManagerOffice2007_R2_LunaBlue", RGB(21, 74, 147), false, true },
    { "CExtPaintManagerOffice2007_R2_Obsidian", RGB(0, 0, 0), true, true },
    { "CExtPaintManagerOffice2007_R2_Silver", RGB(76, 83, 92), false, false },
    { "CExtPaintManagerOffice2007_R3_LunaBlue", RGB(21, 74, 147), false, true },
    { "CExtPaintManagerOffice2007_R3_Obsidian", RGB(0, 0, 0), true, true },
    { "CExtPaintManagerOffice2007_R3_Silver", RGB(76, 83, 92), false, false },
    { "CExtPaintManagerOffice2007_Blue", RGB(21, 74, 147), false, true },
    { "CExtPaintManagerOffice2007_Black", RGB(0, 0, 0), true, true },
    { "CExtPaintManagerOffice2007_Silver", RGB(76, 83, 92), false, false },
};

class Office2007CaptionsOnFrame : public OfficeRealFrameTest
{
protected:
    ScreenDepthScope m_depth{ 32 };
};

void SaveShot(HWND hWnd, const std::string& strName)
{
    std::string strShot = strName;
    if (g_PaintManagerHolder.m_nDpiX != 96)
        strShot += "_" + std::to_string(g_PaintManagerHolder.m_nDpiX);
    EXPECT_FALSE(SaveWindowShot(hWnd, strShot.c_str()).empty()) << strShot;
}

// Checks one bar's caption: readable text, in the skin's colour where that reads.
void ExpectReadableCaption(CExtControlBar& bar, const CaptionSkin& skin, bool bActive)
{
    const char* strState = bActive ? "active" : "inactive";
    const CaptionReading r = ReadCaption(CaptionTextBand(bar));
    ASSERT_NE(COLORREF(-1), r.clrText) << strState << ": no text in the caption";
    EXPECT_GE(r.nTextPixels, 20) << strState;
    EXPECT_GE(r.nTextRows, 6) << strState;
    EXPECT_GE(r.lfWorst, 4.5) << strState << ": text RGB(" << int(GetRValue(r.clrText)) << ","
                              << int(GetGValue(r.clrText)) << "," << int(GetBValue(r.clrText))
                              << ") reaches " << r.lfWorst << " at row " << r.nWorstRow;
    const bool bReads = bActive ? skin.bActiveReads : skin.bInactiveReads;
    if (bReads) {
        EXPECT_EQ(skin.clrText, r.clrText) << strState << ": the skin's own colour reads, so it stays";
    } else {
        EXPECT_NE(skin.clrText, r.clrText) << strState << ": the skin's own colour does not read there";
    }
}

} // namespace

TEST_F(Office2007CaptionsOnFrame, DockedPanelCaptionsReadInEveryStateOfEverySkin)
{
    for (const CaptionSkin& skin : kCaptionSkins) {
        SCOPED_TRACE(skin.strClass);
        CRuntimeClass* pClass = CRuntimeClass::FromName(skin.strClass);
        ASSERT_NE(pClass, nullptr);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(pClass));
        CaptionFrame f;
        ASSERT_TRUE(f.Create());
        ASSERT_FALSE(f.bar1.GetGripperRect().IsRectEmpty());
        ASSERT_FALSE(f.bar2.GetGripperRect().IsRectEmpty());

        // The view has the focus: both captions inactive.
        ASSERT_TRUE(f.ClickAndWait(f.frame.m_wndView, false, false));
        SaveShot(f.frame.m_hWnd, std::string("office2007_captions_") + skin.strClass + "_inactive");
        for (CExtControlBar* pBar : { &f.bar1, &f.bar2 }) {
            SCOPED_TRACE(static_cast<LPCTSTR>(CString(pBar == &f.bar1 ? "bar 1" : "bar 2")));
            ExpectReadableCaption(*pBar, skin, false);
        }
        // The first panel has it: its caption active, the second's inactive.
        ASSERT_TRUE(f.ClickAndWait(f.edit1, true, false));
        SaveShot(f.frame.m_hWnd, std::string("office2007_captions_") + skin.strClass + "_active");
        {
            SCOPED_TRACE("bar 1");
            ExpectReadableCaption(f.bar1, skin, true);
        }
        {
            SCOPED_TRACE("bar 2");
            ExpectReadableCaption(f.bar2, skin, false);
        }
        // Then the second: the active caption moves with the focus.
        ASSERT_TRUE(f.ClickAndWait(f.edit2, false, true));
        ExpectReadableCaption(f.bar2, skin, true);
        ExpectReadableCaption(f.bar1, skin, false);
    }
}

// Luna Blue, Obsidian and Silver: the frame with its panels and a popup menu open over it,
// its second item selected by the pointer. Leaves the screenshots to be looked at.
TEST_F(Office2007CaptionsOnFrame, FrameWithPanelsAndAnOpenMenuInTheThreeSchemes)
{
    for (const char* strClass : { "CExtPaintManagerOffice2007_R3_LunaBlue",
                                  "CExtPaintManagerOffice2007_R3_Obsidian",
                                  "CExtPaintManagerOffice2007_R3_Silver" }) {
        SCOPED_TRACE(strClass);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(CRuntimeClass::FromName(strClass)));
        auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(g_PaintManagerHolder.GetCurrentPaintManager());
        ASSERT_NE(pPM, nullptr);
        ASSERT_FALSE(pPM->m_bmpMenuBorder.IsEmpty());
        CaptionFrame f;
        ASSERT_TRUE(f.Create());
        ASSERT_TRUE(f.ClickAndWait(f.edit1, true, false));
        auto* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(f.frame.m_hWnd));
        struct { const char* strText; const char* strAccel; int nKind; } items[] = {
            { "&Neu", "Strg+N", 0 }, { "&Laden...", "Strg+O", 0 }, { "&Speichern", "Strg+S", 0 },
            { nullptr, nullptr, 0 }, { "&Messwerte anzeigen", nullptr, 1 }, { "&Beenden", nullptr, 0 } };
        UINT nCmd = 0xE100;
        for (const auto& item : items) {
            if (item.strText == nullptr)
                ASSERT_TRUE(pMenu->ItemInsert(0, -1));
            else
                ASSERT_TRUE(pMenu->ItemInsertSpecial(nCmd++, -1, item.strText, item.strAccel, nullptr,
                                                     item.nKind));
        }
        RECT rcView;
        ::GetWindowRect(f.frame.m_wndView.m_hWnd, &rcView);
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, rcView.left + 20, rcView.top + 20));
        HWND hMenu = pMenu->GetSafeHwnd();
        ASSERT_TRUE(telvtest::PumpUntil([&] { return hMenu != nullptr && ::IsWindowVisible(hMenu); }, 10000));
        // The pointer over the second item selects it.
        RECT rcMenu;
        ::GetWindowRect(hMenu, &rcMenu);
        RECT rcItem;
        ASSERT_TRUE(pMenu->GetItemRect(1, rcItem));
        POINT ptItem = { (rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2 };
        ::ClientToScreen(hMenu, &ptItem);
        ASSERT_TRUE(telvtest::MoveMouse(ptItem));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return pMenu->GetCurIndex() == 1; }, 10000));
        ::RedrawWindow(hMenu, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpPending();
        SaveShot(f.frame.m_hWnd, std::string("office2007_menu_") + strClass);
        // The menu opened over the frame's view, where it was asked for.
        EXPECT_TRUE(rcMenu.left >= rcView.left && rcMenu.top >= rcView.top);
        ::SetCursorPos(1200, 1000);
        CExtPopupMenuSite::CloseActiveMenu();
        PumpPending();
    }
}
