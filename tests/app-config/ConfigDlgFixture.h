// The configuration window on a document, as the main frame sets it up: registered with the
// document and brought up to date with hint 0. A fresh window is built for the tests of the
// window itself; the page tests share one window for the whole program (building it costs
// seconds), which each test attaches to its own document and leaves as it found it.
#pragma once

#include "ConfigTestSupport.h"

#include "ConfigDlg.h"
#include "ConfigPageExpertDlg.h"
#include "ConfigPageSWParamDlg.h"
#include "ConfigPageSensorDlg.h"
#include "ConfigPageStreamingDlg.h"
#include "ConfigPageZELKDlg.h"

class ConfigWindow
{
public:
    enum Kind { Fresh, Shared };
    explicit ConfigWindow(CTelvDoc* pDoc, Kind kind = Shared);
    ~ConfigWindow();
    ConfigWindow(const ConfigWindow&) = delete;
    ConfigWindow& operator=(const ConfigWindow&) = delete;

    HWND Page(int tab) const { return dlg->Page(tab)->m_hWnd; }
    void ShowTab(int tab);
    void Hint(LPARAM hint) { doc->UpdateAllDialogs(nullptr, static_cast<int>(hint), nullptr, FALSE); }

    CConfigDlg* dlg;
    CTelvDoc* doc;

private:
    Kind m_kind;
};
