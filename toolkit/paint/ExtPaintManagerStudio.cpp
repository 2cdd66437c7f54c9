// The Visual Studio 2005 and 2008 looks on top of the Office 2003 gradients: their own
// tab and tint colours, plain control-state colours and the dock-marker styles.
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintFunctions.h"

// Chooses colours and dock-marker styles for two looks according to the state of the display. Most
// of these getters test high contrast first and then return a neutral value or hand over to a base
// class. Otherwise a themed colour scheme selects constants, and without one the Office 2003
// answer stands. The 2008 class falls back to the 2005 class for markers whenever the screen or
// system cannot meet its own conditions.
CExtPaintManagerStudio2005::CExtPaintManagerStudio2005() {}
UINT CExtPaintManagerStudio2005::GetThemeNameResId() { return 29754; }

void CExtPaintManagerStudio2005::GetControlStateColors(bool bA, bool bB, bool bC,
                                                       COLORREF& clrText, COLORREF& clrBack,
                                                       COLORREF& clrBorder, COLORREF& clrFace1,
                                                       COLORREF& clrFace2, CObject* pHelperSrc,
                                                       LPARAM lParam)
{
    // The qualified call goes straight to CExtPaintManager, so nothing the Office 2003 look does
    // for these colours takes part.
    CExtPaintManager::GetControlStateColors(bA, bB, bC, clrText, clrBack, clrBorder, clrFace1,
                                            clrFace2, pHelperSrc, lParam);
}

COLORREF CExtPaintManagerStudio2005::GetIconTintColor()
{
    // COLORREF(-1) has its high byte set, which RGB() never produces, so a caller can tell it from
    // a real colour.
    if (IsHighContrastMode())
        return COLORREF(-1);
    return CExtPaintManagerOffice2003::GetIconTintColor();
}

void CExtPaintManagerStudio2005::GetTabColors(COLORREF& clrText, COLORREF& clrBack,
                                              COLORREF& clrLight, COLORREF& clrDark,
                                              CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::GetTabColors(clrText, clrBack, clrLight, clrDark, pHelperSrc, lParam);
        return;
    }
    clrText = LookupColor(COLOR_BTNTEXT, pHelperSrc, lParam);
    clrBack = LookupColor(COLOR_BTNHIGHLIGHT, pHelperSrc, lParam);
    // Light and dark edges get the same colour, so a tab has a flat outline instead of a raised
    // one.
    clrLight = LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam);
    clrDark = LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam);
}

COLORREF CExtPaintManagerStudio2005::GetIconDisabledTintColor()
{
    if (IsHighContrastMode())
        return COLORREF(-1);
    if (IsThemedColorSchemeActive())
        return GetLunaColorScheme() == 2 ? RGB(164, 164, 144) : RGB(0, 0, 128);
    return CExtPaintManagerOffice2003::GetIconDisabledTintColor();
}

double CExtPaintManagerStudio2005::GetIconDisabledLightness()
{
    if (IsHighContrastMode())
        return 0.0;
    if (IsThemedColorSchemeActive())
        return -0.7;
    return CExtPaintManagerOffice2003::GetIconDisabledLightness();
}

bool CExtPaintManagerStudio2005::GetThemedGradientColors(COLORREF* pclrFirst,
                                                         COLORREF* pclrSecond)
{
    // The base runs first because schemes 0 and 3 keep its pair and its result. The listed schemes
    // overwrite both colours: scheme 2 ends with 225,225,210 and 147,160,112, the others with
    // 49,106,197 as the second. A null pointer skips only its own colour here.
    bool bResult = CExtPaintManagerOffice2003::GetThemedGradientColors(pclrFirst, pclrSecond);
    if (!IsThemedColorSchemeActive())
        return bResult;
    const int nScheme = GetLunaColorScheme();
    if (nScheme == 1 || nScheme == 2 || nScheme == 4 || nScheme == 5 || nScheme == 6) {
        if (pclrFirst != nullptr)
            *pclrFirst = RGB(225, 225, 210);
        if (pclrSecond != nullptr)
            *pclrSecond = nScheme == 2 ? RGB(147, 160, 112) : RGB(49, 106, 197);
        bResult = true;
    }
    return bResult;
}

int CExtPaintManagerStudio2005::GetDockMarkerStyle()
{
    return IsHighContrastMode() ? 0 : 1;
}

int CExtPaintManagerStudio2005::GetDockMarkerStyleAlt()
{
    return IsHighContrastMode() ? 0 : 1;
}

CExtPaintManagerStudio2008::CExtPaintManagerStudio2008() { LoadMenuSelectionSkins(); }
UINT CExtPaintManagerStudio2008::GetThemeNameResId() { return 29755; }
int CExtPaintManagerStudio2008::GetMenuGutterOffset() { return 28; }
bool CExtPaintManagerStudio2008::IsObjectThemed(CObject* pObject) { return false; }

int CExtPaintManagerStudio2008::GetDockMarkerStyle()
{
    // A 16-bit screen fails the depth test and gets style 1 from the 2005 look, or 0 in high
    // contrast.
    if (g_PaintManagerHolder.IsWin2000OrLater() && GetScreenColorDepth() >= 24
        && !IsHighContrastMode())
        return 4;
    return CExtPaintManagerStudio2005::GetDockMarkerStyle();
}

// True-colour screens show this theme's own marker images unadjusted.
bool CExtPaintManagerStudio2008::IsDockMarkerStyle2008(LPARAM lValue)
{
    // This depth test accepts the same screens as the one in GetDockMarkerStyle (above 23 equals
    // at least 24), so keep the two in step.
    if (g_PaintManagerHolder.IsWin2000OrLater() && GetScreenColorDepth() > 23
        && !IsHighContrastMode())
        return false;
    return CExtPaintManagerStudio2005::IsDockMarkerStyle2008(lValue);
}

// Markers stand half transparent until the mouse is over them, where the screen can show it.
BYTE CExtPaintManagerStudio2005::GetStudioLayeredMarkerAlpha(bool bHover)
{
    // 144 of 255 is about 56 percent opacity. Hovering, a lower colour depth or high contrast
    // gives the fully opaque 255.
    if (!bHover && g_PaintManagerHolder.IsWin2000OrLater() && GetScreenColorDepth() > 23
        && !IsHighContrastMode())
        return 144;
    return 255;
}

BYTE CExtPaintManagerStudio2008::GetDockMarkerAlpha(bool bHover, LPARAM lParam1, LPARAM lParam2)
{
    return GetStudioLayeredMarkerAlpha(bHover);
}
