/*
 * Shows a Windows message box through a CWnd that takes over its window, so that a check box can
 * be added before the box is used. Ask looks up the remembered value, then hooks window creation
 * and calls MessageBoxA; from there WindowProc receives the box's messages, adds the controls at
 * WM_INITDIALOG and saves the tick at WM_DESTROY. The counting and clearing functions work on the
 * same profile section.
 */
#include "DNAAMessageBox.h"

#include "EngineApp.h"

CDNAAMessageBox::CDNAAMessageBox(CWnd* pParent) : m_pParent(pParent), m_nType(0) {}

CDNAAMessageBox::~CDNAAMessageBox()
{
    if (m_hWnd)
        Detach();
}

int CDNAAMessageBox::Ask(LPCSTR pszText, LPCSTR pszCaption, int nDefault)
{
    m_strValueName = TELV_DNAA_READ_CONFIG_DATA;
    if (theApp.GetProfileInt(TELV_DNAA_SECTION, m_strValueName, 0) != 0)
        return nDefault;
    m_nType = MB_YESNO | MB_ICONQUESTION;
    // The box's window is taken over from its creation on; the hook goes with the
    // first WM_CREATE, so no other window is affected.
    AfxHookWindowCreate(this);
    const int result = ::MessageBoxA(m_pParent ? m_pParent->GetSafeHwnd() : nullptr, pszText, pszCaption, m_nType);
    // Covers a MessageBoxA that fails before it creates a window; the hook would otherwise stay
    // and take over the next window created.
    AfxUnhookWindowCreate();
    if (m_hWnd)
        Detach();
    return result;
}

LRESULT CDNAAMessageBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        AfxUnhookWindowCreate();
        return Default() == -1 ? -1 : 0;
    }
    case WM_INITDIALOG:
    {
        // The box's own initialisation runs first, so that AddCheckBox measures and enlarges the
        // finished layout.
        const LRESULT result = Default();
        AddCheckBox();
        return result;
    }
    case WM_DESTROY:
        // Read here because the child windows still exist while their parent handles WM_DESTROY.
        // Only the tick is stored, not whether Yes or No was chosen.
        if (m_wndCheck.m_hWnd && m_wndCheck.GetCheck() == BST_CHECKED && !m_strValueName.IsEmpty())
            theApp.WriteProfileInt(TELV_DNAA_SECTION, m_strValueName, 1);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CDNAAMessageBox::AddCheckBox()
{
    m_strNotice.LoadString(IDS_DNAA_NOTICE);
    m_strQuestion.LoadString(IDS_DNAA_QUESTION);
    // The low four bits are the button set: MB_OK is 0 and takes the notice, MB_YESNO is 4 and
    // takes the question.
    const CString& label = (m_nType & 0x0F) ? m_strQuestion : m_strNotice;

    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    SIZE extent = {0, 0};
    if (HDC dc = ::GetDC(m_hWnd))
    {
        HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
        ::GetTextExtentPoint32A(dc, label, label.GetLength(), &extent);
        if (old)
            ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    const int h = extent.cy < 16 ? extent.cy : 16;

    RECT rcBox;
    ::GetWindowRect(m_hWnd, &rcBox);
    int width = rcBox.right - rcBox.left;
    const int height = rcBox.bottom - rcBox.top;
    const int need = extent.cx + 2 * ::GetSystemMetrics(SM_CXEDGE) + 33;
    if (width < need)
    {
        // The box's own push buttons stay centred in the wider box.
        const int shift = (need - width) / 2;
        // With a width of 281 and a need of 337 each push button moves right by 28. Other
        // children, such as the icon and the text, stay where they are.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            char cls[16];
            if (!::GetClassNameA(child, cls, sizeof(cls)) || ::lstrcmpiA(cls, "Button") != 0)
                continue;
            RECT rc;
            ::GetWindowRect(child, &rc);
            POINT pt = {rc.left, rc.top};
            ::ScreenToClient(m_hWnd, &pt);
            ::SetWindowPos(child, nullptr, pt.x + shift, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        width = need;
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height + h + 24, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Based on the height before the enlargement, which puts the line and the check box into the
    // strip gained below the box's own buttons.
    const int lineTop = height - (::GetSystemMetrics(SM_CYCAPTION) + 3 * ::GetSystemMetrics(SM_CYEDGE));
    m_wndLine.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, CRect(7, lineTop, width - 14, lineTop + 2), this,
                     IDC_DNAA_LINE);
    m_wndCheck.Create(label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                      CRect(7, lineTop + 9, width, lineTop + 9 + h), this, IDC_DNAA_CHECK);
    if (font)
        m_wndCheck.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

int DNAAMessageBox(CWnd* pParent, LPCSTR pszText, LPCSTR pszCaption, int nDefault)
{
    CDNAAMessageBox box(pParent);
    return box.Ask(pszText, pszCaption, nDefault);
}

int CountDoNotAskAgainAnswers()
{
    HKEY key = theApp.GetSectionKey(TELV_DNAA_SECTION);
    if (!key)
        return 0;
    DWORD count = 0;
    ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                       nullptr);
    ::RegCloseKey(key);
    return static_cast<int>(count);
}

void ClearDoNotAskAgainAnswers()
{
    HKEY key = theApp.GetSectionKey(TELV_DNAA_SECTION);
    if (!key)
        return;
    DWORD count = 0;
    ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                       nullptr);
    for (DWORD i = 0; i < count; ++i)
    {
        char name[256];
        DWORD len = sizeof(name);
        // Reads index 0 each time, because deleting a value moves the others down. The count taken
        // beforehand ends the loop even if a value cannot be deleted.
        if (::RegEnumValueA(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        ::RegDeleteValueA(key, name);
    }
    ::RegCloseKey(key);
}
