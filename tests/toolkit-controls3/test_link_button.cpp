// Link buttons: which opening methods a target goes through and in which order, the link
// colours, the error texts and message box of a failed start, the file-association command
// line that keeps a target as one argument, and the resizing to the caption.
#include "ButtonTestSupport.h"

#include <CExtHyperLinkButton.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

using namespace btntest;

namespace {

class RecordingLink : public CExtHyperLinkButton
{
public:
    std::vector<std::string> m_calls;
    std::string m_succeeding;   // the method that succeeds ("assoc", "url", "shell"), or none

    bool OpenWithUrlObject(LPCTSTR strTarget, int, bool) override { return Record("url", strTarget); }
    bool OpenWithShellExecute(LPCTSTR strTarget, int, bool) override { return Record("shell", strTarget); }
    bool OpenWithHtmlAssociation(LPCTSTR strTarget, int, bool) override { return Record("assoc", strTarget); }

private:
    bool Record(const char* strMethod, LPCTSTR strTarget)
    {
        m_calls.push_back(std::string(strMethod) + ":" + strTarget);
        return m_succeeding == strMethod;
    }
};

std::vector<std::string> Calls(std::initializer_list<const char*> methods, const char* strTarget)
{
    std::vector<std::string> v;
    for (const char* m : methods)
        v.push_back(std::string(m) + ":" + strTarget);
    return v;
}

} // namespace

TEST(LinkButton, TargetsGoThroughTheOpeningMethodsByTheirKind)
{
    BaseLookScope look;
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    const std::string strLnk = std::string(tmp) + "kein-verweis-da.lnk";
    struct Row
    {
        std::string strTarget;
        std::vector<std::string> calls;
        bool bOpened;
    };
    const Row rows[] = {
        // Web addresses, in any case: the file association first.
        { "HTTP://x", Calls({"assoc", "url", "shell"}, "HTTP://x"), false },
        { "www.telvan.de", Calls({"assoc", "url", "shell"}, "www.telvan.de"), false },
        // A shortcut is started by the shell directly, through none of the three.
        { strLnk, {}, false },
        // Too short for the shortcut rule: the general path.
        { ".lnk", Calls({"url", "shell", "assoc"}, ".lnk"), false },
        { "mailto:a@b", Calls({"url", "shell", "assoc"}, "mailto:a@b"), false },
    };
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 360, 200}));
    for (const Row& r : rows) {
        RecordingLink link;
        ASSERT_TRUE(CreateButton(link, &host, RECT{10, 10, 200, 30}, 401, "Verweis"));
        EXPECT_EQ(r.bOpened, link.OpenLink(r.strTarget.c_str(), 0, false)) << r.strTarget;
        EXPECT_EQ(r.calls, link.m_calls) << r.strTarget;
        EXPECT_FALSE(link.IsVisited()) << r.strTarget;
        link.DestroyWindow();
    }
    // The first success stops the search and marks the link visited.
    RecordingLink link;
    ASSERT_TRUE(CreateButton(link, &host, RECT{10, 10, 200, 30}, 401, "Verweis"));
    link.m_succeeding = "url";
    EXPECT_TRUE(link.OpenLink("http://x", 0, false));
    EXPECT_EQ(Calls({"assoc", "url"}, "http://x"), link.m_calls);
    EXPECT_TRUE(link.IsVisited());
    host.DestroyWindow();
}

TEST(LinkButton, ClickOpensTheUrlOrTheTrimmedCaptionAndSendsNoCommand)
{
    BaseLookScope look;
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 360, 200}));
    host.m_recorded = {WM_COMMAND};
    RecordingLink link;
    ASSERT_TRUE(CreateButton(link, &host, RECT{10, 10, 200, 30}, 402, "  www.telvan.de \t"));
    link.OnClick(false, false);
    EXPECT_EQ(Calls({"assoc", "url", "shell"}, "www.telvan.de"), link.m_calls);
    link.m_calls.clear();
    link.SetURL("mailto:info@telvan.de");
    link.OnClick(true, false);
    EXPECT_EQ(Calls({"url", "shell", "assoc"}, "mailto:info@telvan.de"), link.m_calls);
    EXPECT_TRUE(host.Of(WM_COMMAND).empty());
    // As a plain button it opens nothing, notifies its parent and counts as visited.
    link.m_calls.clear();
    link.SetLinkFlags(link.GetLinkFlags() | CExtHyperLinkButton::__LINK_PLAIN_BUTTON);
    link.OnClick(false, false);
    EXPECT_TRUE(link.m_calls.empty());
    ASSERT_EQ(1u, host.Of(WM_COMMAND).size());
    EXPECT_EQ(402u, LOWORD(host.Of(WM_COMMAND)[0].wParam));
    EXPECT_TRUE(link.IsVisited());
    host.DestroyWindow();
}

TEST(LinkButton, LinkColoursByState)
{
    BaseLookScope look;
    CExtHyperLinkButton link;
    const COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0), kPurple = RGB(128, 0, 128);
    struct Row { bool bVisited, bFocused, bHot, bPressed; COLORREF clr; };
    const Row rows[] = {
        { false, false, false, false, kBlue }, { true, false, false, false, kPurple },
        { true, false, true, false, kRed },    { false, true, false, false, kRed },
        { true, false, false, true, kRed },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.clr, link.GetLinkTextColor(r.bVisited, true, true, r.bFocused, r.bHot, r.bPressed))
            << r.bVisited << r.bFocused << r.bHot << r.bPressed;
    // Disabled: the theme's disabled text colour.
    EXPECT_EQ(g_PaintManagerHolder.GetCurrentPaintManager()->LookupColor(CExtPaintManager::CLR_TEXT_DISABLED),
              link.GetLinkTextColor(false, false, false, false, true, false));
    // The About box's look: hot colour equal to the normal one.
    link.SetTextColorHover(kBlue);
    EXPECT_EQ(kBlue, link.GetLinkTextColor(false, true, false, false, true, false));
}

TEST(LinkButton, PaintedCaptionTurnsPurpleOnceVisited)
{
    BaseLookScope look;
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 360, 200}));
    CExtHyperLinkButton link;
    link.SetLinkFlags(link.GetLinkFlags() & ~CExtHyperLinkButton::__LINK_AUTO_SIZE);
    ASSERT_TRUE(CreateButton(link, &host, RECT{10, 10, 200, 34}, 403, "Telvan im Netz"));
    {
        Picture pic(link.GetSafeHwnd());
        EXPECT_GT(pic.Count(RGB(0, 0, 255)), 20);
        EXPECT_EQ(0, pic.Count(RGB(128, 0, 128)));
    }
    link.SetVisited(true);
    {
        Picture pic(link.GetSafeHwnd());
        EXPECT_EQ(0, pic.Count(RGB(0, 0, 255)));
        EXPECT_GT(pic.Count(RGB(128, 0, 128)), 20);
    }
    // Without the visited-colour flag it stays blue.
    link.SetLinkFlags(link.GetLinkFlags() & ~CExtHyperLinkButton::__LINK_SHOW_VISITED);
    {
        Picture pic(link.GetSafeHwnd());
        EXPECT_GT(pic.Count(RGB(0, 0, 255)), 20);
    }
    host.DestroyWindow();
}

namespace {

// Reads and closes the next message box of the thread.
std::string g_strBoxText;
HHOOK g_hHook = nullptr;

HWND g_hBox = nullptr;

// The box is read once its loop is idle (the toolkit's box fills itself after activation).
void CALLBACK ReadBox(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    char text[512] = {};
    ::GetDlgItemTextA(g_hBox, -1, text, sizeof(text));
    g_strBoxText = text;
    ::PostMessageA(g_hBox, WM_COMMAND, IDOK, 0);
}

LRESULT CALLBACK BoxHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_ACTIVATE) {
        HWND hBox = reinterpret_cast<HWND>(wParam);
        char cls[32] = {};
        ::GetClassNameA(hBox, cls, sizeof(cls));
        if (std::string(cls) == "#32770" && hBox != g_hBox) {
            g_hBox = hBox;
            ::SetTimer(nullptr, 0, 0, &ReadBox);
        }
    }
    return ::CallNextHookEx(g_hHook, nCode, wParam, lParam);
}

} // namespace

TEST(LinkButton, FailedStartIsReportedWithItsErrorText)
{
    EXPECT_STREQ("File was not found.", CExtHyperLinkButton::GetOpenErrorText(2));
    EXPECT_STREQ("Path was not found.", CExtHyperLinkButton::GetOpenErrorText(3));
    EXPECT_STREQ("Unknown Error (99=0x63) occurred.", CExtHyperLinkButton::GetOpenErrorText(99));

    BaseLookScope look;
    CExtHyperLinkButton link;
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    const std::string strMissing = std::string(tmp) + "gibt-es-nicht\\nirgends.txt";
    g_strBoxText.clear();
    g_hHook = ::SetWindowsHookExA(WH_CBT, BoxHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, g_hHook);
    EXPECT_FALSE(link.OpenWithShellExecute(strMissing.c_str(), 0, false));
    EXPECT_TRUE(g_strBoxText.empty()) << "silent without the errors flag";
    EXPECT_FALSE(link.OpenWithShellExecute(strMissing.c_str(), 0, true));
    ::UnhookWindowsHookEx(g_hHook);
    EXPECT_EQ(0u, g_strBoxText.find("Unable to open hyper link:\n")) << g_strBoxText;
    EXPECT_NE(std::string::npos, g_strBoxText.find("not found.")) << g_strBoxText;
}

namespace {

// Points the ".htm" association of the registry at a document class of the test whose open
// command the test sets; everything is put back at the end.
class HtmAssociationScope
{
public:
    HtmAssociationScope()
    {
        char sz[MAX_PATH] = {};
        LONG nSize = sizeof(sz);
        m_bHadClass = ::RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", sz, &nSize) == ERROR_SUCCESS;
        m_strOldClass = sz;
        ::RegSetValueA(HKEY_CLASSES_ROOT, ".htm", REG_SZ, "TelvLinkTest.Document", 0);
    }
    ~HtmAssociationScope()
    {
        if (m_bHadClass)
            ::RegSetValueA(HKEY_CLASSES_ROOT, ".htm", REG_SZ, m_strOldClass.c_str(), 0);
        else
            ::RegDeleteKeyA(HKEY_CLASSES_ROOT, ".htm");
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, "TelvLinkTest.Document\\shell\\open\\command");
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, "TelvLinkTest.Document\\shell\\open");
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, "TelvLinkTest.Document\\shell");
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, "TelvLinkTest.Document");
    }
    bool SetOpenCommand(const std::string& strCommand)
    {
        return ::RegSetValueA(HKEY_CLASSES_ROOT, "TelvLinkTest.Document\\shell\\open\\command", REG_SZ,
                              strCommand.c_str(), 0) == ERROR_SUCCESS;
    }

private:
    bool m_bHadClass = false;
    std::string m_strOldClass;
};

} // namespace

// The association's command is started by WinExec: its return code decides, and a failure
// shows the text of that code (a file that is no program is "EXE file is invalid").
TEST(LinkButton, HtmlAssociationStartsItsCommandAndReportsTheStartCode)
{
    BaseLookScope look;
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    const std::string strNotAProgram = std::string(tmp) + "telv-link-kein-programm.exe";
    {
        FILE* f = std::fopen(strNotAProgram.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("Dies ist kein Programm.\r\n", f);
        std::fclose(f);
    }
    HtmAssociationScope assoc;
    struct Row { std::string strCommand; bool bOpened; const char* strText; };
    const Row rows[] = {
        { "cmd.exe /c rem \"%1\"", true, nullptr },
        { "\"" + std::string(tmp) + "gibt-es-nicht\\nirgends.exe\" \"%1\"", false, "not found." },
        { "\"" + strNotAProgram + "\" %1", false,
          "EXE file is invalid (must run on other platform or error in its image)." },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strCommand);
        ASSERT_TRUE(assoc.SetOpenCommand(r.strCommand));
        CExtHyperLinkButton link;
        g_strBoxText.clear();
        g_hBox = nullptr;
        g_hHook = ::SetWindowsHookExA(WH_CBT, BoxHook, nullptr, ::GetCurrentThreadId());
        ASSERT_NE(nullptr, g_hHook);
        EXPECT_EQ(r.bOpened, link.OpenWithHtmlAssociation("http://www.telvan-encoder.de/", 0, true));
        ::UnhookWindowsHookEx(g_hHook);
        if (r.strText == nullptr) {
            EXPECT_TRUE(g_strBoxText.empty()) << g_strBoxText;
        } else {
            EXPECT_EQ(0u, g_strBoxText.find("Unable to open hyper link:\n")) << g_strBoxText;
            EXPECT_NE(std::string::npos, g_strBoxText.find(r.strText)) << g_strBoxText;
        }
    }
    ::DeleteFileA(strNotAProgram.c_str());
}

TEST(LinkButton, AssociationCommandKeepsTheTargetOneArgument)
{
    // Each "%1" of the template is one argument that is exactly the target; the arguments
    // behind it stay arguments of their own.
    struct Row { const char* strCommand; const char* strTarget; int nTimes; const wchar_t* strLast; };
    const Row rows[] = {
        { "\"C:\\Programme\\Browser\\b.exe\" \"%1\"", "a b.htm", 1, L"a b.htm" },
        { "\"C:\\Programme\\Browser\\b.exe\" %1", "a b.htm", 1, L"a b.htm" },
        { "\"C:\\Programme\\Browser\\b.exe\" -nohome", "http://x/a b.htm", 1, L"http://x/a b.htm" },
        { "b.exe %1 -x", "C:\\Temp Dir\\", 1, L"-x" },
        { "b.exe %1 -x", "C:\\Temp Dir\\\\", 1, L"-x" },
        { "b.exe \"%1\" -x", "C:\\Temp Dir\\\\\\", 1, L"-x" },
        { "b.exe \"%1\" -p %1 -x", "a b.htm", 2, L"-x" },
        { "b.exe %1 %1", "C:\\Temp Dir\\\\", 2, L"C:\\Temp Dir\\\\" },
    };
    for (const Row& r : rows) {
        const CString strLine = CExtHyperLinkButton::BuildAssociationCommandLine(r.strCommand, r.strTarget);
        ASSERT_FALSE(strLine.IsEmpty()) << r.strCommand;
        EXPECT_EQ(-1, strLine.Find("%1")) << strLine;
        wchar_t wide[1024];
        ::MultiByteToWideChar(CP_ACP, 0, strLine, -1, wide, 1024);
        int argc = 0;
        LPWSTR* argv = ::CommandLineToArgvW(wide, &argc);
        ASSERT_NE(nullptr, argv);
        wchar_t wideTarget[512];
        ::MultiByteToWideChar(CP_ACP, 0, r.strTarget, -1, wideTarget, 512);
        int nFound = 0;
        for (int i = 1; i < argc; ++i)
            nFound += std::wstring(argv[i]) == wideTarget ? 1 : 0;
        EXPECT_EQ(r.nTimes, nFound) << strLine;
        EXPECT_TRUE(std::wstring(argv[argc - 1]) == r.strLast) << strLine;
        ::LocalFree(argv);
    }
    // A target that cannot be one argument is refused.
    EXPECT_TRUE(CExtHyperLinkButton::BuildAssociationCommandLine("b.exe \"%1\"", "a\" -evil").IsEmpty());
    EXPECT_TRUE(CExtHyperLinkButton::BuildAssociationCommandLine("b.exe \"%1\"", "").IsEmpty());
}

TEST(LinkButton, OutsideTargetsOfOtherSchemesAreRefused)
{
    EXPECT_FALSE(CExtHyperLinkButton::OpenTarget("javascript:alert(1)", 0, false));
    EXPECT_FALSE(CExtHyperLinkButton::OpenTarget("ms-settings:display", 0, false));
    EXPECT_FALSE(CExtHyperLinkButton::OpenTarget("", 0, false));
}

TEST(LinkButton, SettingALongerTextWidensTheButton)
{
    BaseLookScope look;
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 460, 200}));
    CExtHyperLinkButton link;
    ASSERT_TRUE(CreateButton(link, &host, RECT{10, 10, 40, 30}, 404, "x"));
    link.SetWindowText("http://www.telvan-encoder.de/produkte");
    RECT rc;
    link.GetWindowRect(&rc);
    HDC hDC = ::GetDC(link.GetSafeHwnd());
    SIZE sizeText = {}, sizeSpaces = {};
    ::GetTextExtentPoint32A(hDC, "http://www.telvan-encoder.de/produkte", 37, &sizeText);
    ::GetTextExtentPoint32A(hDC, "  ", 2, &sizeSpaces);
    ::ReleaseDC(link.GetSafeHwnd(), hDC);
    // The whole caption fits, with about two spaces to spare.
    EXPECT_GT(rc.right - rc.left, sizeText.cx + sizeSpaces.cx / 2);
    EXPECT_LE(rc.right - rc.left, sizeText.cx + sizeSpaces.cx + 4);
    EXPECT_EQ(20, rc.bottom - rc.top) << "the height stays";
    host.DestroyWindow();
}

TEST(LinkButton, CursorIsTheToolkitsPointingHand)
{
    // The program carries the hand as cursor resource 30264; the button uses it, not the
    // system's hand.
    ASSERT_NE(nullptr, ::FindResourceA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(30264),
                                       MAKEINTRESOURCEA(12) /* RT_GROUP_CURSOR */));
    CExtHyperLinkButton link;
    HCURSOR hCursor = link.GetButtonCursor();
    ASSERT_NE(nullptr, hCursor);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(reinterpret_cast<HICON>(hCursor), &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(7u, info.xHotspot);
    EXPECT_EQ(0u, info.yHotspot);
    BITMAP bm = {};
    ASSERT_TRUE(::GetObjectA(info.hbmMask, sizeof(bm), &bm));
    EXPECT_EQ(32, bm.bmWidth);
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);

    // Drawn over green: the black tip at the click point, the white finger below it, the
    // outline beside it, and the green showing around the hand.
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 32, 32);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
    const COLORREF kGreen = RGB(0, 128, 0);
    HBRUSH hGreen = ::CreateSolidBrush(kGreen);
    RECT rc = { 0, 0, 32, 32 };
    ::FillRect(hDC, &rc, hGreen);
    ::DeleteObject(hGreen);
    ASSERT_TRUE(::DrawIconEx(hDC, 0, 0, reinterpret_cast<HICON>(hCursor), 32, 32, 0, nullptr, DI_NORMAL));
    struct Probe { int x, y; COLORREF clr; };
    const Probe probes[] = {
        { 7, 0, RGB(0, 0, 0) },     { 7, 5, RGB(255, 255, 255) }, { 5, 5, RGB(0, 0, 0) },
        { 15, 20, RGB(255, 255, 255) }, { 2, 2, kGreen },         { 28, 4, kGreen },
        { 4, 30, kGreen },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.clr, ::GetPixel(hDC, p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
}
