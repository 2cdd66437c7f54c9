// Helpers of the tool-bar tests that read back what a bar paints: flat test looks fill bars
// and buttons with one colour each, and a bar prints its client area into a memory picture.
#pragma once

#include "toolbar_util.h"

#include "ExtAnimation.h"
#include "PaintTestSupport.h"

#include <cstdlib>
#include <string>

namespace tbtest {

// Fills a rectangle with one colour.
inline void FillColour(CDC& dc, const RECT& rc, COLORREF clr)
{
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    ::DeleteObject(hBrush);
}

// A canvas of the size of a window's client area, first filled with a colour no look uses,
// then with what the window paints of its client area.
class PrintedClient : public PixelCanvas
{
public:
    explicit PrintedClient(CWnd& wnd)
        : PixelCanvas(ClientSize(wnd).cx, ClientSize(wnd).cy, RGB(1, 2, 3))
    {
        wnd.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc().GetSafeHdc()), PRF_CLIENT);
    }

private:
    static CSize ClientSize(CWnd& wnd)
    {
        CRect rc;
        wnd.GetClientRect(&rc);
        return rc.Size();
    }
};

// Whether two colours differ by at most 2 in each channel (blended colours round).
inline bool NearColour(COLORREF a, COLORREF b)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= 2
        && std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= 2
        && std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= 2;
}

inline std::string DescribeColour(COLORREF c)
{
    return "RGB(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + ","
        + std::to_string(GetBValue(c)) + ")";
}

// A look that blends the changes of tool-bar buttons in 5 steps of 40 ms, when a button asks
// about itself (any other question counts in m_nAskedOtherwise and gets no blending), and
// paints bars green.
class CButtonBlendLook : public CExtPaintManager
{
public:
    static constexpr COLORREF kBar = RGB(0, 128, 0);
    int m_nAskedOtherwise = 0;
    CExtAnimationParameters* GetAnimationParameters(int nKind, CObject* pObject,
                                                    CExtAnimationClient* pClient,
                                                    LPARAM lParam) override
    {
        (void)nKind;
        (void)lParam;
        CExtBarButton* pButton = dynamic_cast<CExtBarButton*>(pObject);
        if (pButton != nullptr && static_cast<CExtAnimationClient*>(pButton) == pClient)
            return &CExtAnimationParameters::g_Steps5x40;
        ++m_nAskedOtherwise;
        return &CExtAnimationParameters::g_NoAnimation;
    }
    void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject*, LPARAM) override
    {
        FillColour(dc, rc, kBar);
    }
};

} // namespace tbtest
