// The test program's application object: made once, with a registry key of its own that is
// emptied when the object is made, so settings a run writes never reach the next run.
#pragma once

#include <framework/app.h>

#include <string>

namespace telvtest {

inline CWinApp* EnsureTestApp(const char* strAppName, const char* strCompany)
{
    if (AfxGetApp() == nullptr) {
        CWinApp* pApp = new CWinApp(strAppName);
        pApp->SetRegistryKey(strCompany);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\") + strCompany).c_str());
    }
    return AfxGetApp();
}

} // namespace telvtest
