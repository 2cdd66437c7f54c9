// Helpers of the ribbon painter tests: small fake ribbon objects that answer the painters'
// questions, a DPI scope, a font of known face (TestFont.h) and the extent of a line in it.
#pragma once

#include <gtest/gtest.h>

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintRibbonPaintQuery.h"
#include "ExtPaintRibbonMetricsQuery.h"
#include "ExtCmdIcon.h"
#include "PaintTestSupport.h"
#include "TestFont.h"

#include <CExtRibbonButton.h>
#include <CExtRibbonButtonGroup.h>
#include <CExtRibbonButtonTabPage.h>
#include <CExtRibbonButtonToolGroup.h>

#include <string>

// Puts the holder's DPI back after a test that changed it.
class RibbonDpiScope
{
public:
    explicit RibbonDpiScope(int nDpi)
        : m_x(g_PaintManagerHolder.m_nDpiX), m_y(g_PaintManagerHolder.m_nDpiY)
    {
        g_PaintManagerHolder.SetScreenDpi(nDpi, nDpi);
    }
    ~RibbonDpiScope() { g_PaintManagerHolder.SetScreenDpi(m_x, m_y); }

private:
    int m_x, m_y;
};

// Control theming on for one test: the test program carries no common-controls-6 manifest,
// so the binding is told it has them (the prefix's visual styles are on).
class NativeThemingScope
{
public:
    NativeThemingScope() : m_dwSaved(g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion)
    {
        g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion = 0x00060000;
    }
    ~NativeThemingScope() { g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion = m_dwSaved; }

private:
    DWORD m_dwSaved;
};

// A ribbon button of a chosen layout kind (0 small, 1 medium, 2 large) and place in a tool
// group.
class FakeRibbonButton : public CExtRibbonButton, public CExtPmRibbonToolGroupPlaceQuery
{
public:
    int m_nLayoutKind = 1;
    e_place_t m_ePlace = __PM_PLACE_ALONE;
    bool m_bMenuOpen = false;
    int PmGetRibbonLayoutKind() const override { return m_nLayoutKind; }
    e_place_t PmGetToolGroupPlace() const override { return m_ePlace; }
    bool PmIsBarMenuTrackingButton() const override { return m_bMenuOpen; }
};

// The state every object-drawn ribbon element answers: rectangle, hover, pressed, enabled,
// menu open.
class FakeElementState : public CExtPmButtonQuery, public CExtPmRibbonMenuStateQuery
{
public:
    RECT m_rc = { 0, 0, 0, 0 };
    bool m_bHover = false, m_bPressed = false, m_bEnabled = true, m_bMenuOpen = false;
    RECT PmGetRect() const override { return m_rc; }
    bool PmIsHover() const override { return m_bHover; }
    bool PmIsPressed() const override { return m_bPressed; }
    bool PmIsEnabled() const override { return m_bEnabled; }
    void PmSetSize(const SIZE&) override {}
    bool PmIsMenuOpen() const override { return m_bMenuOpen; }
};

// A ribbon group: collapsed or expanded, with a text, an optional icon and caption area.
class FakeRibbonGroup : public CExtRibbonButtonGroup, public FakeElementState,
                        public CExtPmRibbonGroupQuery, public CExtPmRibbonIconNodeQuery
{
public:
    bool m_bCollapsed = false;
    CString m_strText = "Gruppe";
    CExtCmdIcon* m_pIcon = nullptr;
    bool m_bTracking = false;
    bool m_bCaptionless = false;
    bool m_bHasCaptionArea = false;
    RECT m_rcCaptionArea = { 0, 0, 0, 0 };
    int m_nLayoutKind = 2;
    int PmGetRibbonLayoutKind() const override { return m_nLayoutKind; }
    bool PmIsGroupCollapsed() const override { return m_bCollapsed; }
    CString PmGetGroupText() const override { return m_strText; }
    bool PmGetGroupCaptionArea(RECT& rc) const override
    {
        rc = m_rcCaptionArea;
        return m_bHasCaptionArea;
    }
    bool PmIsBarTrackingMenu() const override { return m_bTracking; }
    bool PmIsOnCaptionlessPopupPage() const override { return m_bCaptionless; }
    // The group's command node holds the one icon as large and small.
    CExtCmdIcon* PmGetLargeIcon() override { return m_pIcon; }
    CExtCmdIcon* PmGetSmallIcon() override { return m_pIcon; }
};

// The tab button of a ribbon page.
class FakeRibbonTab : public CExtRibbonButtonTabPage, public FakeElementState,
                      public CExtPmRibbonTabPageQuery
{
public:
    bool m_bOpenOverMinimized = false;
    bool PmIsPageOpenOverMinimizedRibbon() const override { return m_bOpenOverMinimized; }
};

// A plain element drawn from its state (the launcher, the quick access expand button).
class FakeRibbonElement : public CObject, public FakeElementState
{
};

// The extent of one line of text in a font, measured by the system.
inline SIZE LineExtent(HFONT hFont, const char* strText)
{
    PixelCanvas canvas(4, 4);
    HDC hDC = canvas.dc().GetSafeHdc();
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32A(hDC, strText, lstrlenA(strText), &size);
    ::SelectObject(hDC, hOld);
    return size;
}

// An icon of one colour.
inline void FillIcon(CExtCmdIcon& icon, COLORREF clr, int cx, int cy)
{
    icon.m_bmpNormal.CreateFilled(clr, SIZE{ cx, cy }, 255);
}
