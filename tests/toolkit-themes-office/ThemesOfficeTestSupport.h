// Helpers of the Office theme tests: the table of the family's classes, and scopes that
// put back the installed theme and the holder's DPI after a test.
#pragma once

#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "ExtPaintManagerHolder.h"
#include "ThemeTestSupport.h"
#include "TestDpiEnvironment.h"

#include <memory>

// Puts a theme of the class that was installed when the scope began back into the
// holder (the holder owns and deletes its theme, so the object itself cannot return).
class InstalledThemeScope
{
public:
    InstalledThemeScope()
    {
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        m_pClass = pPM != nullptr ? pPM->GetRuntimeClass() : nullptr;
    }
    ~InstalledThemeScope()
    {
        if (m_pClass != nullptr)
            g_PaintManagerHolder.InstallPaintManagerClass(m_pClass);
    }

private:
    CRuntimeClass* m_pClass;
};

// The holder's DPI for the scope's life.
class HolderDpiScope
{
public:
    explicit HolderDpiScope(int nDpi) : HolderDpiScope(nDpi, nDpi) {}
    HolderDpiScope(int nDpiX, int nDpiY)
        : m_nDpiX(g_PaintManagerHolder.m_nDpiX), m_nDpiY(g_PaintManagerHolder.m_nDpiY)
    {
        g_PaintManagerHolder.SetScreenDpi(nDpiX, nDpiY);
    }
    ~HolderDpiScope() { g_PaintManagerHolder.SetScreenDpi(m_nDpiX, m_nDpiY); }

private:
    int m_nDpiX, m_nDpiY;
};

struct OfficeThemeRow
{
    const char* strClass;
    UINT nNameId;
    int nKind;
};

// The 33 classes of the Office 2010 family with their name ids and kinds.
const OfficeThemeRow g_arrOffice2010Themes[] = {
    { "CExtPaintManagerOffice2010_R1", 29764, 0 },
    { "CExtPaintManagerOffice2010_R2_Blue", 29765, 1 },
    { "CExtPaintManagerOffice2010_R2_Silver", 29766, 2 },
    { "CExtPaintManagerOffice2010_R2_Black", 29767, 3 },
    { "CExtPaintManagerWindows7", 29772, 4 },
    { "CExtPaintManagerWindows8", 29773, 5 },
    { "CExtPaintManagerWindows10", 29774, 6 },
    { "CExtPaintManagerOffice2013_AsureDarkGrey", 29775, 7 },
    { "CExtPaintManagerOffice2013_AsureLightGrey", 29776, 8 },
    { "CExtPaintManagerOffice2013_AsureWhite", 29777, 9 },
    { "CExtPaintManagerOffice2013_GreenDarkGrey", 29778, 10 },
    { "CExtPaintManagerOffice2013_GreenLightGrey", 29779, 11 },
    { "CExtPaintManagerOffice2013_GreenWhite", 29780, 12 },
    { "CExtPaintManagerOffice2013_OrangeDarkGrey", 29781, 13 },
    { "CExtPaintManagerOffice2013_OrangeLightGrey", 29782, 14 },
    { "CExtPaintManagerOffice2013_OrangeWhite", 29783, 15 },
    { "CExtPaintManagerOffice2013_RedDarkGrey", 29784, 16 },
    { "CExtPaintManagerOffice2013_RedLightGrey", 29785, 17 },
    { "CExtPaintManagerOffice2013_RedWhite", 29786, 18 },
    { "CExtPaintManager_ZidiZAZ_Black", 29792, 19 },
    { "CExtPaintManager_ZidiZAZ_Grey", 29793, 20 },
    { "CExtPaintManager_ZidiZAZ_Silver", 29794, 21 },
    { "CExtPaintManager_ZidiZAZ_BBlue", 29795, 22 },
    { "CExtPaintManager_ZidiZAZ_SkyBlue", 29796, 23 },
    { "CExtPaintManager_ZidiZAZ_SteelBlue", 29799, 24 },
    { "CExtPaintManager_ZidiZAZ_Gold", 29797, 25 },
    { "CExtPaintManager_ZidiZAZ_White", 29798, 26 },
    { "CExtPaintManagerStudio2012", 29787, 27 },
    { "CExtPaintManagerStudio2013", 29788, 28 },
    { "CExtPaintManagerStudioLight2015", 29789, 29 },
    { "CExtPaintManagerStudioDark2015", 29790, 30 },
    { "CExtPaintManagerStudioBlue2015", 29791, 31 },
    { "CExtPaintManager_Photoshop", 29800, 32 },
};

// A theme of the family built from its class record (the caller owns it).
inline CExtPaintManagerOffice2010_Impl* CreateOffice2010Theme(const char* strClass)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName(strClass);
    if (pClass == nullptr)
        return nullptr;
    CObject* pObject = pClass->CreateObject();
    auto* pPM = dynamic_cast<CExtPaintManagerOffice2010_Impl*>(pObject);
    if (pPM == nullptr)
        delete pObject;
    return pPM;
}

// The theme built and its colour table prepared as the holder does on installation.
template <class T>
class PreparedTheme : public T
{
public:
    PreparedTheme()
    {
        this->RecreateSysFontsAndBrushes();
        this->InitColorTable();
        this->RebuildBrushes();
    }
};

// The skin of an Office 2007 colour scheme (0 R1, 1 Luna Blue, 2 Obsidian, 3 Silver), not
// in high-contrast mode, its colour table prepared.
inline std::unique_ptr<CExtPaintManagerOffice2007_Impl> Office2007Scheme(int nScheme)
{
    switch (nScheme) {
    case 0: return std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R1>>(false);
    case 1: return std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(false);
    case 2: return std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_Obsidian>>(false);
    default: return std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_Silver>>(false);
    }
}

// Cell-coded strips: every state cell one flat colour of its own, so the colour in the
// middle of a painted part names the cell it came from.
inline COLORREF CodedCellColour(int i)
{
    return RGB(20 * (i + 1), 200 - 15 * i, 7 * i + 3);
}

// A premultiplied, opaque 32-bit strip of nCells cells of cx x cy, cell i in
// CodedCellColour(i).
inline void CodedCellStrip(CExtBitmap& bmp, int nCells, SIZE sizeCell)
{
    ASSERT_TRUE(bmp.CreateFilled(CodedCellColour(0), SIZE{ sizeCell.cx, sizeCell.cy * nCells }));
    for (int i = 1; i < nCells; ++i) {
        const COLORREF c = CodedCellColour(i);
        RGBQUAD q = { GetBValue(c), GetGValue(c), GetRValue(c), 255 };
        for (int y = 0; y < sizeCell.cy; ++y)
            for (int x = 0; x < sizeCell.cx; ++x)
                bmp.SetPixel(x, i * sizeCell.cy + y, &q);
    }
    bmp.OnContentChanged();
    bmp.SetPremultipliedFlag(true);
}

// The cell a colour names, -1 for a colour of no cell.
inline int CodedCellOf(COLORREF c, int nCells)
{
    for (int i = 0; i < nCells; ++i)
        if (c == CodedCellColour(i))
            return i;
    return -1;
}

// The push-button strips (plain, split main part, split drop part; 22-pixel cells), the
// check and radio strips and the combo drop-button strip of a skin replaced by coded ones.
inline void CodeElementStrips(CExtPaintManagerOffice2007_Impl& skin)
{
    for (int i = 0; i < 3; ++i)
        CodedCellStrip(skin.m_arrBmpPushButton[i], 6, SIZE{ 22, 22 });
    for (int i = 0; i < 6; ++i)
        skin.m_arrPushButtonMetrics[i] = 22;
    CodedCellStrip(skin.m_bmpCheckBoxes, 12, SIZE{ 13, 13 });
    CodedCellStrip(skin.m_bmpRadioButtons, 8, SIZE{ 13, 13 });
    CodedCellStrip(skin.m_bmpComboDropButton, 4, SIZE{ 15, 19 });
    skin.m_nComboDropCellHeight = 19;
}
