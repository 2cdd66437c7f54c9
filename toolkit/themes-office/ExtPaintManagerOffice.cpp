#include "ExtPaintManagerOffice.h"

#include <ExtGlyphPaint.h>

IMPLEMENT_SERIAL(CExtPaintManagerStudio2010, CExtPaintManagerStudio2005, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudio2010::CExtPaintManagerStudio2010() {}
UINT CExtPaintManagerStudio2010::GetThemeNameResId() { return 29768; }
BYTE CExtPaintManagerStudio2010::GetDockMarkerAlpha(bool bHover, LPARAM lParam1, LPARAM lParam2)
{
    return GetStudioLayeredMarkerAlpha(bHover);
}

IMPLEMENT_DYNAMIC(CExtPaintManagerOffice2007_Impl, CExtPaintManagerOffice2003)
CExtPaintManagerOffice2007_Impl::CExtPaintManagerOffice2007_Impl()
    : m_clrHeaderGradientTop(0)
    , m_clrHeaderGradientBottom(0)
{
}

void CExtPaintManagerOffice2007_Impl::PaintHeaderBackground(CDC& dc, const RECT& rc, CWnd* pWnd,
                                                            LPARAM lParam)
{
    if (IsHighContrastMode())
    {
        ExtPaintHeaderBackground(this, dc, rc, pWnd, lParam);
        return;
    }
    ExtPaintHeaderGradient(dc, rc, m_clrHeaderGradientTop, m_clrHeaderGradientBottom);
}

namespace {

// The column header colours of the skins: the silver-grey set and the Luna Blue set.
void SetGreyHeaderColours(CExtPaintManagerOffice2007_Impl& pm)
{
    pm.m_clrHeaderGradientTop = RGB(253, 253, 253);
    pm.m_clrHeaderGradientBottom = RGB(212, 215, 220);
}

void SetBlueHeaderColours(CExtPaintManagerOffice2007_Impl& pm)
{
    pm.m_clrHeaderGradientTop = RGB(252, 253, 255);
    pm.m_clrHeaderGradientBottom = RGB(197, 222, 255);
}

} // namespace

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R1, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R1::CExtPaintManagerOffice2007_R1()
{
    SetGreyHeaderColours(*this);
}
UINT CExtPaintManagerOffice2007_R1::GetThemeNameResId() { return 29757; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R2_LunaBlue, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R2_LunaBlue::CExtPaintManagerOffice2007_R2_LunaBlue()
{
    SetBlueHeaderColours(*this);
}
UINT CExtPaintManagerOffice2007_R2_LunaBlue::GetThemeNameResId() { return 29758; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R2_Obsidian, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R2_Obsidian::CExtPaintManagerOffice2007_R2_Obsidian()
{
    SetGreyHeaderColours(*this);
}
UINT CExtPaintManagerOffice2007_R2_Obsidian::GetThemeNameResId() { return 29759; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R2_Silver, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R2_Silver::CExtPaintManagerOffice2007_R2_Silver()
{
    SetGreyHeaderColours(*this);
}
UINT CExtPaintManagerOffice2007_R2_Silver::GetThemeNameResId() { return 29760; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R3_LunaBlue, CExtPaintManagerOffice2007_R2_LunaBlue, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R3_LunaBlue::CExtPaintManagerOffice2007_R3_LunaBlue() {}
UINT CExtPaintManagerOffice2007_R3_LunaBlue::GetThemeNameResId() { return 29761; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R3_Obsidian, CExtPaintManagerOffice2007_R2_Obsidian, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R3_Obsidian::CExtPaintManagerOffice2007_R3_Obsidian() {}
UINT CExtPaintManagerOffice2007_R3_Obsidian::GetThemeNameResId() { return 29762; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R3_Silver, CExtPaintManagerOffice2007_R2_Silver, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R3_Silver::CExtPaintManagerOffice2007_R3_Silver() {}
UINT CExtPaintManagerOffice2007_R3_Silver::GetThemeNameResId() { return 29763; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_Blue, CExtPaintManagerOffice2007_R3_LunaBlue, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_Blue::CExtPaintManagerOffice2007_Blue() {}

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_Black, CExtPaintManagerOffice2007_R3_Obsidian, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_Black::CExtPaintManagerOffice2007_Black() {}

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_Silver, CExtPaintManagerOffice2007_R3_Silver, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_Silver::CExtPaintManagerOffice2007_Silver() {}

IMPLEMENT_DYNAMIC(CExtPaintManagerOffice2010_Impl, CExtPaintManagerOffice2003)
// The family's column headers take the silver-grey set.
CExtPaintManagerOffice2010_Impl::CExtPaintManagerOffice2010_Impl()
{
    SetGreyHeaderColours(*this);
}

IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R1, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2010_R1::CExtPaintManagerOffice2010_R1() {}
UINT CExtPaintManagerOffice2010_R1::GetThemeNameResId() { return 29764; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R2_Blue, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2010_R2_Blue::CExtPaintManagerOffice2010_R2_Blue() {}
UINT CExtPaintManagerOffice2010_R2_Blue::GetThemeNameResId() { return 29765; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R2_Silver, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2010_R2_Silver::CExtPaintManagerOffice2010_R2_Silver() {}
UINT CExtPaintManagerOffice2010_R2_Silver::GetThemeNameResId() { return 29766; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R2_Black, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2010_R2_Black::CExtPaintManagerOffice2010_R2_Black() {}
UINT CExtPaintManagerOffice2010_R2_Black::GetThemeNameResId() { return 29767; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_AsureDarkGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_AsureDarkGrey::CExtPaintManagerOffice2013_AsureDarkGrey() {}
UINT CExtPaintManagerOffice2013_AsureDarkGrey::GetThemeNameResId() { return 29775; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_AsureLightGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_AsureLightGrey::CExtPaintManagerOffice2013_AsureLightGrey() {}
UINT CExtPaintManagerOffice2013_AsureLightGrey::GetThemeNameResId() { return 29776; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_AsureWhite, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_AsureWhite::CExtPaintManagerOffice2013_AsureWhite() {}
UINT CExtPaintManagerOffice2013_AsureWhite::GetThemeNameResId() { return 29777; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_GreenDarkGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_GreenDarkGrey::CExtPaintManagerOffice2013_GreenDarkGrey() {}
UINT CExtPaintManagerOffice2013_GreenDarkGrey::GetThemeNameResId() { return 29778; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_GreenLightGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_GreenLightGrey::CExtPaintManagerOffice2013_GreenLightGrey() {}
UINT CExtPaintManagerOffice2013_GreenLightGrey::GetThemeNameResId() { return 29779; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_GreenWhite, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_GreenWhite::CExtPaintManagerOffice2013_GreenWhite() {}
UINT CExtPaintManagerOffice2013_GreenWhite::GetThemeNameResId() { return 29780; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_OrangeDarkGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_OrangeDarkGrey::CExtPaintManagerOffice2013_OrangeDarkGrey() {}
UINT CExtPaintManagerOffice2013_OrangeDarkGrey::GetThemeNameResId() { return 29781; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_OrangeLightGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_OrangeLightGrey::CExtPaintManagerOffice2013_OrangeLightGrey() {}
UINT CExtPaintManagerOffice2013_OrangeLightGrey::GetThemeNameResId() { return 29782; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_OrangeWhite, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_OrangeWhite::CExtPaintManagerOffice2013_OrangeWhite() {}
UINT CExtPaintManagerOffice2013_OrangeWhite::GetThemeNameResId() { return 29783; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_RedDarkGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_RedDarkGrey::CExtPaintManagerOffice2013_RedDarkGrey() {}
UINT CExtPaintManagerOffice2013_RedDarkGrey::GetThemeNameResId() { return 29784; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_RedLightGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_RedLightGrey::CExtPaintManagerOffice2013_RedLightGrey() {}
UINT CExtPaintManagerOffice2013_RedLightGrey::GetThemeNameResId() { return 29785; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_RedWhite, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_RedWhite::CExtPaintManagerOffice2013_RedWhite() {}
UINT CExtPaintManagerOffice2013_RedWhite::GetThemeNameResId() { return 29786; }

IMPLEMENT_SERIAL(CExtPaintManagerStudio2012, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudio2012::CExtPaintManagerStudio2012() {}
UINT CExtPaintManagerStudio2012::GetThemeNameResId() { return 29787; }

IMPLEMENT_SERIAL(CExtPaintManagerStudio2013, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudio2013::CExtPaintManagerStudio2013() {}
UINT CExtPaintManagerStudio2013::GetThemeNameResId() { return 29788; }

IMPLEMENT_SERIAL(CExtPaintManagerStudioBlue2015, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudioBlue2015::CExtPaintManagerStudioBlue2015() {}
UINT CExtPaintManagerStudioBlue2015::GetThemeNameResId() { return 29791; }

IMPLEMENT_SERIAL(CExtPaintManagerStudioDark2015, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudioDark2015::CExtPaintManagerStudioDark2015() {}
UINT CExtPaintManagerStudioDark2015::GetThemeNameResId() { return 29790; }

IMPLEMENT_SERIAL(CExtPaintManagerStudioLight2015, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudioLight2015::CExtPaintManagerStudioLight2015() {}
UINT CExtPaintManagerStudioLight2015::GetThemeNameResId() { return 29789; }

IMPLEMENT_SERIAL(CExtPaintManagerWindows10, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerWindows10::CExtPaintManagerWindows10() {}
UINT CExtPaintManagerWindows10::GetThemeNameResId() { return 29774; }

IMPLEMENT_SERIAL(CExtPaintManagerWindows7, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerWindows7::CExtPaintManagerWindows7() {}
UINT CExtPaintManagerWindows7::GetThemeNameResId() { return 29772; }

IMPLEMENT_SERIAL(CExtPaintManagerWindows8, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerWindows8::CExtPaintManagerWindows8() {}
UINT CExtPaintManagerWindows8::GetThemeNameResId() { return 29773; }

IMPLEMENT_SERIAL(CExtPaintManager_Photoshop, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_Photoshop::CExtPaintManager_Photoshop() {}
UINT CExtPaintManager_Photoshop::GetThemeNameResId() { return 29800; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_BBlue, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_BBlue::CExtPaintManager_ZidiZAZ_BBlue() {}
UINT CExtPaintManager_ZidiZAZ_BBlue::GetThemeNameResId() { return 29795; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_Black, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_Black::CExtPaintManager_ZidiZAZ_Black() {}
UINT CExtPaintManager_ZidiZAZ_Black::GetThemeNameResId() { return 29792; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_Gold, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_Gold::CExtPaintManager_ZidiZAZ_Gold() {}
UINT CExtPaintManager_ZidiZAZ_Gold::GetThemeNameResId() { return 29797; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_Grey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_Grey::CExtPaintManager_ZidiZAZ_Grey() {}
UINT CExtPaintManager_ZidiZAZ_Grey::GetThemeNameResId() { return 29793; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_Silver, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_Silver::CExtPaintManager_ZidiZAZ_Silver() {}
UINT CExtPaintManager_ZidiZAZ_Silver::GetThemeNameResId() { return 29794; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_SkyBlue, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_SkyBlue::CExtPaintManager_ZidiZAZ_SkyBlue() {}
UINT CExtPaintManager_ZidiZAZ_SkyBlue::GetThemeNameResId() { return 29796; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_SteelBlue, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_SteelBlue::CExtPaintManager_ZidiZAZ_SteelBlue() {}
UINT CExtPaintManager_ZidiZAZ_SteelBlue::GetThemeNameResId() { return 29799; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_White, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_White::CExtPaintManager_ZidiZAZ_White() {}
UINT CExtPaintManager_ZidiZAZ_White::GetThemeNameResId() { return 29798; }

void CExtPaintManagerStudio2010::FillColorTransformChains(int nVariant)
{
    m_nThemeVariant = BuildColorTransformRecords(GetThemeNameResId(), m_arrChains[2],
                                                 m_arrChains[0], m_arrChains[1]);
    (void)nVariant;
}

bool CExtPaintManagerStudio2010::IsStudio2010Look()
{
    return true;
}

bool CExtPaintManagerOffice2010_Impl::LoadSkinForVariant(int nVariant)
{
    return false;
}

void CExtPaintManagerOffice2010_Impl::InitColorTableByChains()
{
    m_nThemeVariant = BuildColorTransformRecords(GetThemeNameResId(), m_arrChains[2],
                                                 m_arrChains[0], m_arrChains[1]);
}
