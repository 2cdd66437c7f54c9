// The window the cell tests put their grid into: a visible popup window made the foreground and
// active one, so that the grid in it can take the focus and the real input; and the usual grid
// of the input tests inside it.
#pragma once

#include <CExtGridWnd.h>

#include <framework/app.h>

namespace
{
class CellGridHost : public CWnd
{
public:
    // The application object is made once, named by the first test program part that asks.
    bool Open(const char* szApp)
    {
        if (AfxGetApp() == nullptr)
            new CWinApp(szApp);
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        if (!CreateEx(0, strClass, "CellGridHost", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 480, 320, nullptr,
                      nullptr))
            return false;
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        return true;
    }
    ~CellGridHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// A grid of 4 columns and 6 rows of 90 x 22 pixels, 400 x 200 pixels at the host's corner.
inline bool CellGridLay(CExtGridWnd& grid, CWnd& host)
{
    if (!grid.Create(&host, CRect(0, 0, 400, 200), 9, 0, WS_CHILD | WS_VISIBLE))
        return false;
    grid.DefaultColumnWidthSet(90, false);
    grid.DefaultRowHeightSet(22, false);
    grid.GetDataProvider().ColumnInsert(0, 4);
    grid.GetDataProvider().RowInsert(0, 6);
    grid.ColumnCountSet(4, false);
    grid.RowCountSet(6, false);
    return true;
}
} // namespace
