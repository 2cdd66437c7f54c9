// Shared by the tab-window tests: a visible host window with a tab strip child, a tab
// window whose item sizes a test can fix, and helpers that drive it with the messages a
// user's input makes.
#pragma once

#include <gtest/gtest.h>

#include <CExtTabWnd.h>
#include <CExtPopupMenuWnd.h>

#include <framework/app.h>
#include <framework/wnd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <map>
#include <vector>

#include "ButtonTestSupport.h"
#include "PaintManagerScope.h"
#include "ScreenCapture.h"

namespace tabtest {

// An item without an icon (a null icon pointer, not a null icon handle).
const CExtCmdIcon* const kNoIcon = nullptr;

// A tab window whose measured item lengths (and thickness) a test can fix by index, and
// which records the notifications it raises.
class CTestTabWnd : public CExtTabWnd
{
public:
    std::map<int, int> m_mapLength;   // item index -> length along the strip
    int m_nThickness = 0;             // 0: as measured
    std::vector<int> m_arrClosed;     // OnClickedItemCloseButton
    std::vector<int> m_arrDragStarts; // DragLoop calls
    bool m_bRealDragLoop = true;
    bool m_bAllowDrag = true;

    void OnItemMeasured(TAB_ITEM_INFO* pItem, CDC* pDC, CSize& size) override
    {
        CExtTabWnd::OnItemMeasured(pItem, pDC, size);
        const int n = FindItemIndex(pItem);
        auto it = m_mapLength.find(n);
        if (it != m_mapLength.end()) {
            if (IsTabOrientationHorizontal())
                size.cx = it->second;
            else
                size.cy = it->second;
        }
        if (m_nThickness > 0) {
            if (IsTabOrientationHorizontal())
                size.cy = m_nThickness;
            else
                size.cx = m_nThickness;
        }
    }
    void OnClickedItemCloseButton(int nIndex) override { m_arrClosed.push_back(nIndex); }
    bool DragLoop(int nIndex) override
    {
        m_arrDragStarts.push_back(nIndex);
        return m_bRealDragLoop ? CExtTabWnd::DragLoop(nIndex) : true;
    }
};

// A top-level host that hands out the test's popup menu object.
using HostWnd = btntest::HostWnd;

// Installs the classic base look for one test.
using BaseLookScope = btntest::BaseLookScope;

// Lets every pending message of the thread be handled.
inline void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

inline LPARAM Pt(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

// Writes a picture as a 24-bit BMP beside the test program (the build's bin folder).
inline void SavePicture(const btntest::Picture& pic, const char* strName)
{
    std::vector<COLORREF> px;
    px.reserve(static_cast<size_t>(pic.m_cx) * static_cast<size_t>(pic.m_cy));
    for (int y = 0; y < pic.m_cy; ++y)
        for (int x = 0; x < pic.m_cx; ++x)
            px.push_back(pic.At(x, y));
    telvtest::WriteBmpFile(px, pic.m_cx, pic.m_cy, telvtest::BesideTestProgram(strName));
}

// A host window at a fixed place with a tab window filling its client area.
class TabFixture : public ::testing::Test
{
protected:
    BaseLookScope m_look;
    HostWnd m_host;
    CTestTabWnd m_tab;

    void CreateTab(DWORD dwTabStyle, int cx = 300, int cy = 60)
    {
        btntest::EnsureApp();
        ASSERT_TRUE(m_host.CreateTop(CRect(20, 20, 20 + cx, 20 + cy)));
        ASSERT_TRUE(m_tab.Create(&m_host, CRect(0, 0, cx, cy), 100,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, dwTabStyle));
        ::SetActiveWindow(m_host.GetSafeHwnd());
    }
    void AddItems(int n, const char* strPrefix = "Seite ")
    {
        for (int i = 0; i < n; ++i) {
            CString s;
            s.Format("%s%d", strPrefix, i);
            m_tab.InsertItem(s, tabtest::kNoIcon, 0, -1, 1000 + i, false);
        }
    }
    void Layout()
    {
        m_tab.UpdateTabWnd(true);
        Pump();
    }
    void TearDown() override
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        if (m_tab.GetSafeHwnd() != nullptr)
            m_tab.DestroyWindow();
        if (m_host.GetSafeHwnd() != nullptr)
            m_host.DestroyWindow();
        Pump();
    }
    // The centre of an item in client coordinates.
    CPoint ItemCenter(int nIndex) const { return m_tab.GetItemClientRect(nIndex).CenterPoint(); }
    LRESULT Send(UINT nMsg, CPoint pt, WPARAM wParam = 0)
    {
        return ::SendMessageA(m_tab.GetSafeHwnd(), nMsg, wParam, Pt(pt.x, pt.y));
    }
    std::vector<LPARAM> Order() const
    {
        std::vector<LPARAM> v;
        for (int i = 0; i < m_tab.GetItemCount(); ++i)
            v.push_back(m_tab.GetItemLParam(i));
        return v;
    }
};

} // namespace tabtest
