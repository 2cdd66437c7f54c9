// Helpers of the classic painter tests: a fake tab window that answers the paint manager's
// questions, a DPI scope and the system colour of a colour index.
#pragma once

#include <gtest/gtest.h>

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintFunctions.h"
#include "PaintTestSupport.h"

class FakeTabWnd : public CObject, public CExtPmTabWndQuery
{
public:
    int m_nCount = 3;
    int m_nSelected = 0;
    int m_nHover = -1;
    int m_nOrientation = 0;
    DWORD m_dwStyle = 0;
    bool m_bOneNote = false;

    int PmTabGetItemCount() const override { return m_nCount; }
    int PmTabGetSelectedIndex() const override { return m_nSelected; }
    int PmTabGetHoverIndex() const override { return m_nHover; }
    int PmTabGetOrientation() const override { return m_nOrientation; }
    DWORD PmTabGetStyle() const override { return m_dwStyle; }
    bool PmTabIsOneNoteLook() const override { return m_bOneNote; }
};

// Puts the holder's DPI back after a test that changed it.
class DpiScope
{
public:
    explicit DpiScope(int nDpi) : m_x(g_PaintManagerHolder.m_nDpiX), m_y(g_PaintManagerHolder.m_nDpiY)
    {
        g_PaintManagerHolder.SetScreenDpi(nDpi, nDpi);
    }
    ~DpiScope() { g_PaintManagerHolder.SetScreenDpi(m_x, m_y); }

private:
    int m_x, m_y;
};

inline COLORREF Sys(int nIndex)
{
    return ::GetSysColor(nIndex);
}

// The screen depth the themes see, for one test.
class ScreenDepthScope
{
public:
    explicit ScreenDepthScope(int nBits) { OverrideScreenColorDepth(nBits); }
    ~ScreenDepthScope() { OverrideScreenColorDepth(0); }
};
