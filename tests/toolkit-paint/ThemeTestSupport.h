// Helpers of the theme tests: the screen facts a theme reads (high contrast, colour depth,
// the visual-style scheme and the task-band colours the holder detected) set for one test
// and put back afterwards.
#pragma once

#include <map>

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintFunctions.h"

#include <initializer_list>
#include <utility>
#include <vector>


// A theme whose high-contrast answer is chosen by the test (the system's own answer
// depends on the button-face colour of the whole session).
template <class TBase>
class ContrastManager : public TBase
{
public:
    explicit ContrastManager(bool bHighContrast = false)
        : m_bHighContrast(bHighContrast)
    {
        Rebuild();
    }
    bool IsHighContrastMode() override { return m_bHighContrast; }
    // Colours of some indexes set by the test (the expected values of what reads them).
    COLORREF LookupColor(int nColorIndex, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override
    {
        auto it = m_mapTint.find(nColorIndex);
        return it != m_mapTint.end() ? it->second : TBase::LookupColor(nColorIndex, pHelperSrc, lParam);
    }
    std::map<int, COLORREF> m_mapTint;
    void Rebuild()
    {
        this->RecreateSysFontsAndBrushes();
        this->InitColorTable();
        this->RebuildBrushes();
    }
    bool m_bHighContrast;
};

// The screen depth the themes see.
class ScreenDepthScope
{
public:
    explicit ScreenDepthScope(int nBits) { OverrideScreenColorDepth(nBits); }
    ~ScreenDepthScope() { OverrideScreenColorDepth(0); }
};

// The holder's detected scheme and task-band colours, for every detection while the scope
// lives. The scheme is taken as it is: the newer systems' fallback (5 or 6 for scheme 0
// under visual styles) is switched off by presenting a system before Vista.
class SchemeScope
{
public:
    explicit SchemeScope(int nScheme, const COLORREF* pTaskBand = nullptr)
        : m_nOsFlags2(g_PaintManagerHolder.m_nOsFlags2)
    {
        OverrideVisualStyleDetection(nScheme, pTaskBand);
        g_PaintManagerHolder.m_nOsFlags2 &= static_cast<BYTE>(~0x20);
        g_PaintManagerHolder.DetectLunaColorScheme();
    }
    ~SchemeScope()
    {
        OverrideVisualStyleDetection(-1, nullptr);
        g_PaintManagerHolder.m_nOsFlags2 = m_nOsFlags2;
        g_PaintManagerHolder.DetectLunaColorScheme();
    }

private:
    BYTE m_nOsFlags2;
};

// System colours set for one test and put back afterwards (the sandbox's session only).
class SysColorScope
{
public:
    SysColorScope(std::initializer_list<std::pair<int, COLORREF>> colours)
    {
        for (const auto& c : colours) {
            m_indices.push_back(c.first);
            m_old.push_back(::GetSysColor(c.first));
            m_new.push_back(c.second);
        }
        ::SetSysColors(static_cast<int>(m_indices.size()), m_indices.data(), m_new.data());
    }
    ~SysColorScope() { ::SetSysColors(static_cast<int>(m_indices.size()), m_indices.data(), m_old.data()); }

private:
    std::vector<int> m_indices;
    std::vector<COLORREF> m_old, m_new;
};

inline int ColorIndexOf(CExtPaintManager& pm, int nId)
{
    auto it = pm.m_mapColorIds.find(nId);
    return it != pm.m_mapColorIds.end() ? it->second : -1;
}
