// The test program's application object.
#include "framestest.h"

namespace {
CFramesTestApp theApp;
}

CFramesTestApp::CFramesTestApp() : CWinApp("Rahmentest") {}

int CFramesTestApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    m_prompts.push_back(lpszPrompt ? lpszPrompt : "");
    if (!m_answers.empty()) {
        int n = m_answers.front();
        m_answers.pop_front();
        return n;
    }
    // With no queued answer left, MB_YESNOCANCEL gets IDCANCEL and every other type, MB_YESNO
    // included, gets IDOK.
    return (nType & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : IDOK;
}

CFramesTestApp& TestApp()
{
    return theApp;
}

void PrepareTestApp()
{
    // Later calls return at once, so OLE and the profile settings are set up one time.
    static bool s_done = false;
    if (s_done)
        return;
    s_done = true;
    ::InitCommonControls();
    AfxOleInit();
    theApp.SetRegistryKey("TelvFramesTest");
    theApp.LoadStdProfileSettings(4);
}
