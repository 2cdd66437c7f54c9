// The Office 2007, Office 2010/2013, Visual Studio 2010-2015, Windows 7/8/10, Photoshop
// and Zidi-ZAZ themes, by class. Each is created from its run-time class record and
// reports the string id of its display name.
#pragma once

#include "ExtPaintManager.h"

class CExtPaintManagerStudio2010 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2010)
public:
    CExtPaintManagerStudio2010();
    UINT GetThemeNameResId() override;
    BYTE GetDockMarkerAlpha(bool bHover, LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;
    // Fills the colour-transform chains for a variant code.
    virtual void FillColorTransformChains(int nVariant);
    virtual bool IsStudio2010Look();
};

class CExtPaintManagerOffice2007_Impl : public CExtPaintManagerOffice2003
{
    DECLARE_DYNAMIC(CExtPaintManagerOffice2007_Impl)
public:
    CExtPaintManagerOffice2007_Impl();
    // Outside high contrast the column header gradient; otherwise the Office 2003 rule.
    void PaintHeaderBackground(CDC& dc, const RECT& rc, CWnd* pWnd = nullptr,
                               LPARAM lParam = 0) override;

    // Column header gradient, top and bottom colour (0 until a skin sets them).
    COLORREF m_clrHeaderGradientTop;
    COLORREF m_clrHeaderGradientBottom;
};

class CExtPaintManagerOffice2007_R1 : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R1)
public:
    CExtPaintManagerOffice2007_R1();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_R2_LunaBlue : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_LunaBlue)
public:
    CExtPaintManagerOffice2007_R2_LunaBlue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_R2_Obsidian : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_Obsidian)
public:
    CExtPaintManagerOffice2007_R2_Obsidian();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_R2_Silver : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_Silver)
public:
    CExtPaintManagerOffice2007_R2_Silver();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_R3_LunaBlue : public CExtPaintManagerOffice2007_R2_LunaBlue
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_LunaBlue)
public:
    CExtPaintManagerOffice2007_R3_LunaBlue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_R3_Obsidian : public CExtPaintManagerOffice2007_R2_Obsidian
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_Obsidian)
public:
    CExtPaintManagerOffice2007_R3_Obsidian();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_R3_Silver : public CExtPaintManagerOffice2007_R2_Silver
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_Silver)
public:
    CExtPaintManagerOffice2007_R3_Silver();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_Blue : public CExtPaintManagerOffice2007_R3_LunaBlue
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Blue)
public:
    CExtPaintManagerOffice2007_Blue();
};

class CExtPaintManagerOffice2007_Black : public CExtPaintManagerOffice2007_R3_Obsidian
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Black)
public:
    CExtPaintManagerOffice2007_Black();
};

class CExtPaintManagerOffice2007_Silver : public CExtPaintManagerOffice2007_R3_Silver
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Silver)
public:
    CExtPaintManagerOffice2007_Silver();
};

// Runs on the Office 2007 implementation's members and painting; its run-time class
// record names Office 2003 as its base, as the theme registry lists it.
class CExtPaintManagerOffice2010_Impl : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_DYNAMIC(CExtPaintManagerOffice2010_Impl)
public:
    CExtPaintManagerOffice2010_Impl();
    // Loads the skin bitmaps for a theme variant code.
    virtual bool LoadSkinForVariant(int nVariant);
    // Builds the colour table through the colour-transform chains.
    virtual void InitColorTableByChains();
};

class CExtPaintManagerOffice2010_R1 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R1)
public:
    CExtPaintManagerOffice2010_R1();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2010_R2_Blue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Blue)
public:
    CExtPaintManagerOffice2010_R2_Blue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2010_R2_Silver : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Silver)
public:
    CExtPaintManagerOffice2010_R2_Silver();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2010_R2_Black : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Black)
public:
    CExtPaintManagerOffice2010_R2_Black();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_AsureDarkGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_AsureDarkGrey)
public:
    CExtPaintManagerOffice2013_AsureDarkGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_AsureLightGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_AsureLightGrey)
public:
    CExtPaintManagerOffice2013_AsureLightGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_AsureWhite : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_AsureWhite)
public:
    CExtPaintManagerOffice2013_AsureWhite();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_GreenDarkGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_GreenDarkGrey)
public:
    CExtPaintManagerOffice2013_GreenDarkGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_GreenLightGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_GreenLightGrey)
public:
    CExtPaintManagerOffice2013_GreenLightGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_GreenWhite : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_GreenWhite)
public:
    CExtPaintManagerOffice2013_GreenWhite();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_OrangeDarkGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_OrangeDarkGrey)
public:
    CExtPaintManagerOffice2013_OrangeDarkGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_OrangeLightGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_OrangeLightGrey)
public:
    CExtPaintManagerOffice2013_OrangeLightGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_OrangeWhite : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_OrangeWhite)
public:
    CExtPaintManagerOffice2013_OrangeWhite();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_RedDarkGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_RedDarkGrey)
public:
    CExtPaintManagerOffice2013_RedDarkGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_RedLightGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_RedLightGrey)
public:
    CExtPaintManagerOffice2013_RedLightGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_RedWhite : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_RedWhite)
public:
    CExtPaintManagerOffice2013_RedWhite();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudio2012 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudio2012)
public:
    CExtPaintManagerStudio2012();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudio2013 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudio2013)
public:
    CExtPaintManagerStudio2013();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudioBlue2015 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudioBlue2015)
public:
    CExtPaintManagerStudioBlue2015();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudioDark2015 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudioDark2015)
public:
    CExtPaintManagerStudioDark2015();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudioLight2015 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudioLight2015)
public:
    CExtPaintManagerStudioLight2015();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerWindows10 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerWindows10)
public:
    CExtPaintManagerWindows10();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerWindows7 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerWindows7)
public:
    CExtPaintManagerWindows7();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerWindows8 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerWindows8)
public:
    CExtPaintManagerWindows8();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_Photoshop : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_Photoshop)
public:
    CExtPaintManager_Photoshop();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_BBlue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_BBlue)
public:
    CExtPaintManager_ZidiZAZ_BBlue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_Black : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_Black)
public:
    CExtPaintManager_ZidiZAZ_Black();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_Gold : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_Gold)
public:
    CExtPaintManager_ZidiZAZ_Gold();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_Grey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_Grey)
public:
    CExtPaintManager_ZidiZAZ_Grey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_Silver : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_Silver)
public:
    CExtPaintManager_ZidiZAZ_Silver();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_SkyBlue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_SkyBlue)
public:
    CExtPaintManager_ZidiZAZ_SkyBlue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_SteelBlue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_SteelBlue)
public:
    CExtPaintManager_ZidiZAZ_SteelBlue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_White : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_White)
public:
    CExtPaintManager_ZidiZAZ_White();
    UINT GetThemeNameResId() override;
};
