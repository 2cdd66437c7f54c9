// A Windows message box with an extra check box ("do not ask again"): when the user
// leaves it ticked, the question's value in the profile section
// "DoNotAskAgainMessageBox" becomes 1 and later calls return the caller's default
// answer without showing anything.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>
#include <framework/controls.h>

#define TELV_DNAA_SECTION "DoNotAskAgainMessageBox"
#define TELV_DNAA_READ_CONFIG_DATA "DNAAMessageBoxReadConfigData"

enum
{
    IDS_DNAA_NOTICE = 379,     // "Diesen Hinweis nicht wieder anzeigen."
    IDS_DNAA_QUESTION = 380,   // "Diese Frage nicht wieder stellen."
    IDS_DNAA_READ_SENSOR = 381,
    IDS_DNAA_READ_SENSOR_CAPTION = 382,
    IDC_DNAA_LINE = 111,
    IDC_DNAA_CHECK = 666
};

class CDNAAMessageBox : public CWnd
{
public:
    explicit CDNAAMessageBox(CWnd* pParent);
    ~CDNAAMessageBox() override;

    // Shows the question (Yes and No, question icon), or returns nDefault at once when
    // the user asked not to be asked again.
    int Ask(LPCSTR pszText, LPCSTR pszCaption, int nDefault);

    CWnd* m_pParent;
    UINT m_nType;
    CStatic m_wndLine;
    CButton m_wndCheck;
    CString m_strNotice;
    CString m_strQuestion;
    CString m_strValueName;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void AddCheckBox();
};

// Builds a box for the parent, asks and returns the answer.
int DNAAMessageBox(CWnd* pParent, LPCSTR pszText, LPCSTR pszCaption, int nDefault);

// The number of remembered answers (values of the section), 0 without the section.
int CountDoNotAskAgainAnswers();
// Forgets every remembered answer.
void ClearDoNotAskAgainAnswers();
