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

#include "ExtUxTheme.h"
#include "FakeVisualStyles.h"

#include <cstring>
#include <vector>

// A visual style put in place of the system's for one test. Every part is a solid
// rectangle in a colour of its state whose top row is marked, so a test sees where a part
// went and which way it was turned; Off() turns control theming off instead.
class InjectedTabStyle : public FakeVisualStyles
{
public:
    static COLORREF StateColour(int nState) { return RGB(40 * nState, 100, 160); }
    static constexpr COLORREF kMark = RGB(250, 10, 10);

    InjectedTabStyle() { PaintPartsBy(&ByState, kMark); }

private:
    static COLORREF ByState(int, int nState) { return StateColour(nState); }
};
