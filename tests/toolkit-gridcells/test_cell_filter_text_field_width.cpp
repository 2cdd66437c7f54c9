// The width of the condition text fields of the header filter menu.
#include "FilterGridFill.h"

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridWnd.h>
#include <CExtPopupMenuWnd.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks how the filter cell's text field width reaches the header filter menu. For each width, a
// visible popup window hosts a filled grid, the width is set on the column's filter cell, and the
// menu is built without being shown. The edit width of each entry in the submenu is then compared
// with the expected one.
class TextFieldWidthHost : public CWnd
{
public:
    bool Open()
    {
        // Later hosts find the application object created by the first one, so it is not deleted
        // here.
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellFilterMenuOpeningTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "TextFieldWidthHost", WS_POPUP | WS_VISIBLE, 70, 40, 400, 300, nullptr, nullptr) != FALSE;
    }
    ~TextFieldWidthHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

} // namespace

// The width of the condition text fields: a negative width stands for 100 pixels; others are
// taken as they are (at 96 DPI).
TEST(GridCellHeaderFilterMenuOpening, TextFieldWidthsTable)
{
    struct Case
    {
        INT nSet;
        int nField;
    };
    const Case cases[] = {{-1, 100}, {-250, 100}, {0, 0}, {60, 60}, {100, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nSet);
        // Locals are destroyed in reverse order, so the grid goes before its parent window and the
        // paint manager scope outlasts both.
        PaintManagerScope pm;
        TextFieldWidthHost host;
        ASSERT_TRUE(host.Open());
        CExtGridWnd grid;
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 380, 160), 7, 0, WS_CHILD | WS_VISIBLE));
        CExtGridCellHeaderFilter* pFilter = FilterGridFill(grid);
        ASSERT_NE(nullptr, pFilter);
        // Set before the menu is built, because the test reads the width back from the built
        // items.
        pFilter->m_nTextFieldWidth = c.nSet;
        const RECT rcHeader = {0, 0, 80, 20};
        CExtGridCellPopupTrack track(*pFilter, grid, 1, rcHeader, rcHeader, 0, 0, 0, 0, 0, -1);
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(grid.GetSafeHwnd()));
        ASSERT_TRUE(pFilter->FilterMenuBuild(*pMenu, track));
        CExtPopupMenuWnd* pSub = pMenu->ItemGetPopup(1);
        ASSERT_NE(nullptr, pSub);
        ASSERT_EQ(8, pSub->ItemGetCount());
        for (int i = 0; i < pSub->ItemGetCount(); ++i)
            EXPECT_EQ(c.nField, pSub->ItemGetInfo(i).m_nEditWidth) << i;
        delete pMenu;
    }
}
