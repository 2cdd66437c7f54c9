// What the grid's selection and key tests share: the selection areas as rectangles, and the
// thread's key state with chosen modifiers down for a scope.
#pragma once

#include <CExtGridBaseWnd.h>

#include <cstring>
#include <vector>

namespace gridtest
{
inline std::vector<CRect> SelectionAreas(const CExtGridBaseWnd& grid)
{
    std::vector<CRect> areas;
    for (INT i = 0; i < grid.SelectionAreaCountGet(); ++i)
    {
        RECT rc;
        grid.SelectionAreaGet(rc, false, i);
        areas.push_back(rc);
    }
    return areas;
}

// Ctrl, Shift and Alt as the thread's key state sees them for the scope: the given ones down,
// the others up.
class ModifierScope
{
public:
    explicit ModifierScope(const std::vector<int>& down)
    {
        ::GetKeyboardState(m_arrSaved);
        BYTE arrState[256];
        memcpy(arrState, m_arrSaved, sizeof(arrState));
        for (int nKey : {VK_CONTROL, VK_SHIFT, VK_MENU, VK_LCONTROL, VK_RCONTROL, VK_LSHIFT, VK_RSHIFT, VK_LMENU,
                         VK_RMENU})
            arrState[nKey] = 0;
        for (int nKey : down)
            arrState[nKey] = 0x80;
        ::SetKeyboardState(arrState);
    }
    ~ModifierScope() { ::SetKeyboardState(m_arrSaved); }
    ModifierScope(const ModifierScope&) = delete;
    ModifierScope& operator=(const ModifierScope&) = delete;

private:
    BYTE m_arrSaved[256];
};
} // namespace gridtest
