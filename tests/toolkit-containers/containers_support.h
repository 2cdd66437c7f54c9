// Shared by the container tests: dumps that show containers with their inner dock bars,
// and a frame fixture with four resizable bars.
#pragma once

#include "docking_support.h"

#include "CExtDynControlBar.h"
#include "CExtDynTabControlBar.h"

#include <string>

// "[0, A, B, 0]" with a row container as "R[0, A, 0, B, 0]" and a tabbed container as
// "T[0, A, 0, B, 0]" (its inner dock bar's array).
inline std::string DumpDeep(const CDockBar* pDockBar)
{
    if (pDockBar == nullptr)
        return "(none)";
    std::string s = "[";
    for (int i = 0; i < pDockBar->m_arrBars.GetSize(); ++i) {
        if (i > 0)
            s += ", ";
        void* p = pDockBar->m_arrBars[i];
        if (p == nullptr) {
            s += "0";
            continue;
        }
        if (FwIsPlaceHolder(p)) {
            s += "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(p)));
            continue;
        }
        CControlBar* pBar = static_cast<CControlBar*>(p);
        if (CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar)) {
            s += pContainer->IsKindOf(RUNTIME_CLASS(CExtDynTabControlBar)) ? "T" : "R";
            s += DumpDeep(pContainer->m_pWndDynDocker);
            continue;
        }
        char text[64] = "?";
        if (pBar->GetSafeHwnd() != nullptr)
            ::GetWindowTextA(pBar->GetSafeHwnd(), text, sizeof(text));
        s += text;
    }
    return s + "]";
}

// The texts of a tab container's tabs in order, "A B C" ("(A)" for an invisible tab), with
// the selected one marked "*".
inline std::string DumpTabs(CExtDynTabControlBar* pContainer)
{
    std::string s;
    CExtDynTabWnd* pStrip = pContainer->GetTabWnd();
    for (int i = 0; i < pStrip->GetItemCount(); ++i) {
        CExtControlBar* pBar = pStrip->GetTabBar(i, false);
        char text[64] = "?";
        if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr)
            ::GetWindowTextA(pBar->GetSafeHwnd(), text, sizeof(text));
        std::string t = text;
        if (!pStrip->GetItemAt(i)->IsVisible())
            t = "(" + t + ")";
        if (pStrip->SelectionGet() == i)
            t += "*";
        s += (s.empty() ? "" : " ") + t;
    }
    return s;
}

class ContainerFixture : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CMetricBar m_a, m_b, m_c, m_d;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(700, 500));
        ASSERT_TRUE(m_frame.AddBar(m_a, "A", 0x7500));
        ASSERT_TRUE(m_frame.AddBar(m_b, "B", 0x7501));
        ASSERT_TRUE(m_frame.AddBar(m_c, "C", 0x7502));
        ASSERT_TRUE(m_frame.AddBar(m_d, "D", 0x7503));
        for (CMetricBar* p : {&m_a, &m_b, &m_c, &m_d}) {
            p->m_nMinW = 50;
            p->m_nMinH = 30;
        }
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    CExtDockBar* Dock(UINT nID) { return m_frame.ExtDockBar(nID); }
};
