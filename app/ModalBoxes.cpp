#include "ModalBoxes.h"

#include <framework/framework.h>
#include <framework/dialog.h>

#include <algorithm>

namespace
{
bool IsDialogWindow(HWND hwnd)
{
    char name[16] = "";
    return ::GetClassNameA(hwnd, name, sizeof(name)) > 0 && ::lstrcmpA(name, "#32770") == 0;
}

// A dialog of the program that runs no modal loop of its own is modeless.
CDialog* ProgramDialog(HWND hwnd)
{
    return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
}

std::vector<HWND> ThreadTopWindows()
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}
} // namespace

std::vector<HWND> FindModalBoxes(const std::vector<HWND>& owners)
{
    std::vector<HWND> over(owners);
    over.erase(std::remove(over.begin(), over.end(), nullptr), over.end());
    std::vector<HWND> boxes;
    const std::vector<HWND> windows = ThreadTopWindows();
    // A box over a box: repeat until no further one is found.
    for (bool found = true; found;)
    {
        found = false;
        for (HWND h : windows)
        {
            if (std::find(over.begin(), over.end(), h) != over.end() || !::IsWindow(h) ||
                !::IsWindowVisible(h) || !IsDialogWindow(h))
                continue;
            HWND owner = ::GetWindow(h, GW_OWNER);
            if (!owner || ::IsWindowEnabled(owner) || std::find(over.begin(), over.end(), owner) == over.end())
                continue;
            CDialog* dlg = ProgramDialog(h);
            if (dlg && !(dlg->m_nFlags & WF_MODALLOOP))
                continue;
            boxes.push_back(h);
            over.push_back(h);
            found = true;
        }
    }
    return boxes;
}

int EndModalBoxes(const std::vector<HWND>& owners)
{
    const std::vector<HWND> boxes = FindModalBoxes(owners);
    // The innermost first: its loop returns before the one below it looks at its end.
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
    {
        if (CDialog* dlg = ProgramDialog(*it))
            dlg->EndDialog(IDCANCEL);
        else
            ::EndDialog(*it, IDCANCEL);
    }
    return static_cast<int>(boxes.size());
}
