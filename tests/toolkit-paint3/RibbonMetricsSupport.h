// Helpers of the ribbon measure tests: a font of a known cell height, a look whose ribbon
// fonts, high-contrast answer and visual-style scheme the test sets, and a ribbon page
// whose flags the test sets.
#pragma once

#include "Paint3Support.h"

#include <CExtRibbonPage.h>

#include <utility>

// A Tahoma font whose cell is nHeight pixels high (GetTextMetrics' tmHeight).
class CellFont
{
public:
    explicit CellFont(int nHeight)
        : m_hFont(::CreateFontA(nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH, "Tahoma"))
    {
    }
    ~CellFont()
    {
        if (m_hFont != nullptr)
            ::DeleteObject(m_hFont);
    }
    CellFont(const CellFont&) = delete;
    CellFont& operator=(const CellFont&) = delete;
    HFONT Handle() const { return m_hFont; }
    // The cell height as the screen measures it; -1 when it cannot be read.
    int MeasuredHeight() const
    {
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, m_hFont);
        TEXTMETRICA tm = {};
        const bool bOk = ::GetTextMetricsA(hDC, &tm) != FALSE;
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        return bOk ? static_cast<int>(tm.tmHeight) : -1;
    }

private:
    HFONT m_hFont;
};

// A ready look of class T that draws its ribbon with the given fonts (the ribbon font and
// the group caption font), answers high contrast as told and reports the visual-style
// scheme it is given (-1: its own answer).
template <class T>
class RibbonLook : public T
{
public:
    RibbonLook(HFONT hRibbonFont, HFONT hCaptionFont, bool bHighContrast = false)
        : m_bHighContrast(bHighContrast)
    {
        this->RecreateSysFontsAndBrushes();
        this->InitColorTable();
        this->RebuildBrushes();
        m_hOwn[0] = std::exchange(this->m_arrTextFonts[0], hRibbonFont);
        m_hOwn[1] = std::exchange(this->m_arrTextFonts[1], hCaptionFont);
    }
    ~RibbonLook() override
    {
        // The look deletes its own fonts, not the test's.
        this->m_arrTextFonts[0] = m_hOwn[0];
        this->m_arrTextFonts[1] = m_hOwn[1];
    }
    bool IsHighContrastMode() override { return m_bHighContrast; }
    int GetLunaColorScheme() override
    {
        return m_nScheme >= 0 ? m_nScheme : T::GetLunaColorScheme();
    }

    int m_nScheme = -1;

private:
    bool m_bHighContrast;
    HFONT m_hOwn[2] = { nullptr, nullptr };
};

// A ribbon page with the flags the test gives it (bit 0: shown in a ribbon popup, bit 1:
// keeps its group captions there).
class FlaggedRibbonPage : public CExtRibbonPage
{
public:
    explicit FlaggedRibbonPage(BYTE nFlags) { SetPageFlags(nFlags); }
};
