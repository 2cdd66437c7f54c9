// Helpers of the tool-bar tests that read back what a bar paints: flat test looks fill bars
// and buttons with one colour each, and a bar prints its client area into a memory picture.
#pragma once

#include "toolbar_util.h"

#include "PaintTestSupport.h"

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

} // namespace tbtest
