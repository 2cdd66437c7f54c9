// The file cell's dialog opens on the first filter that lists the cell's default extension:
// what the dialog request names, and the file-type list of the system's open dialog.
#include "GridCellsTestSupport.h"

#include <CExtGridCellFile.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char kFilter[] = "Text (*.txt)|*.txt|Images (*.bmp; *.ICO)|*.bmp; *.ICO|All Files (*.*)|*.*||";

class FilterIndexCell : public CExtGridCellFile
{
public:
    std::vector<CExtGridCellFileDialogRequest> m_requests;

protected:
    bool OnFileDialogRun(const CExtGridCellFileDialogRequest& request, CStringArray&) override
    {
        m_requests.push_back(request);
        return false;
    }
};

// The system's open dialog the cell runs, as a modal window of this thread.
class SystemDialogCell : public CExtGridCellFile
{
public:
    bool Run(const CExtGridCellFileDialogRequest& request)
    {
        CStringArray arrNames;
        return OnFileDialogRun(request, arrNames);
    }
};

BOOL CALLBACK FindOpenDialog(HWND hWnd, LPARAM lParam)
{
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (std::string(szClass) != "#32770" || !::IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}
} // namespace

TEST(GridCellFile, TheFilterShownFirstListsTheDefaultExtensionTable)
{
    struct Case
    {
        const char* szExt;
        const char* szFilter;
        int nIndex;
    };
    const Case cases[] = {
        {"txt", kFilter, 0},
        {"ico", kFilter, 1},
        {".bmp", kFilter, 1},
        {"*", kFilter, 2},
        {"png", kFilter, -1},
        {"", kFilter, -1},
        {"txt", "", -1},
        {"tx", kFilter, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("extension \"") + c.szExt + "\", filter \"" + c.szFilter + "\"");
        FilterIndexCell cell;
        char szBuffer[MAX_PATH] = "C:\\dir\\x.txt";
        EXPECT_FALSE(cell.FileDialogShow(true, szBuffer, c.szExt, 0x81800, c.szFilter, nullptr));
        ASSERT_EQ(1u, cell.m_requests.size());
        EXPECT_EQ(c.nIndex, cell.m_requests[0].m_nFilterIndex);
    }
}

// The system's open dialog shows the filter the request names in its file-type list; the test
// reads the list's choice and cancels the dialog from a second thread.
TEST(GridCellFile, TheSystemDialogShowsTheRequestedFilter)
{
    if (AfxGetApp() == nullptr)
        new CWinApp("GridCellFileFilterTests");
    SystemDialogCell cell;
    CExtGridCellFileDialogRequest request;
    request.m_strFilter = kFilter;
    request.m_nFilterIndex = 1;
    request.m_dwFlags = OFN_PATHMUSTEXIST;
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<int> nSelected{-2};
    std::atomic<bool> bFound{false};
    std::thread worker([&] {
        const DWORD dwStart = ::GetTickCount();
        HWND hDialog = nullptr;
        while (hDialog == nullptr && ::GetTickCount() - dwStart < 30000)
        {
            ::EnumThreadWindows(dwThread, FindOpenDialog, (LPARAM)&hDialog);
            if (hDialog == nullptr)
                ::Sleep(5);
        }
        if (hDialog == nullptr)
            return;
        bFound = true;
        // The file-type list of the common open dialog.
        HWND hTypes = ::GetDlgItem(hDialog, 0x470);
        DWORD_PTR dwResult = (DWORD_PTR)-2;
        if (hTypes != nullptr)
            ::SendMessageTimeoutA(hTypes, CB_GETCURSEL, 0, 0, SMTO_NORMAL, 5000, &dwResult);
        nSelected = (int)dwResult;
        ::PostMessageA(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    const bool bChosen = cell.Run(request);
    worker.join();
    EXPECT_FALSE(bChosen);
    ASSERT_TRUE(bFound.load()) << "no open dialog came up";
    EXPECT_EQ(1, nSelected.load());
}
