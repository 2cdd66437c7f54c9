// Hyperlink cells: which targets may be opened and what is handed to the launcher (a recording
// one: nothing starts here), the registered command's argument, visited only after a success,
// the failure texts, the colours, and the stored form assembled by hand.
#include "GridCellsTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellHyperLink.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Records every start; answers as told.
class RecordingLauncher : public CExtGridCellHyperLink::ILinkLauncher
{
public:
    bool OpenByShortcut(LPCSTR lpszUrl, LPCSTR) override
    {
        m_calls.push_back(std::string("shortcut ") + lpszUrl);
        return m_bShortcutWorks;
    }
    INT_PTR OpenByShellExecute(LPCSTR lpszUrl, LPCSTR) override
    {
        m_calls.push_back(std::string("shell ") + lpszUrl);
        return m_nShellResult;
    }
    INT_PTR StartProcess(LPCSTR lpszCommandLine) override
    {
        m_calls.push_back(std::string("process ") + lpszCommandLine);
        return m_nProcessResult;
    }
    void ShowFailure(LPCSTR lpszText) override { m_failures.push_back(lpszText); }

    bool m_bShortcutWorks = true;
    INT_PTR m_nShellResult = 42;
    INT_PTR m_nProcessResult = 2;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_failures;
};

struct LauncherScope
{
    explicit LauncherScope(CExtGridCellHyperLink::ILinkLauncher* p) { m_pOld = CExtGridCellHyperLink::LinkLauncherSet(p); }
    ~LauncherScope() { CExtGridCellHyperLink::LinkLauncherSet(nullptr); }
    CExtGridCellHyperLink::ILinkLauncher* m_pOld;
};

// The address every call got: each start names it (a process as one quoted argument).
bool LinkCallsNameOnly(const RecordingLauncher& rec, const std::string& address)
{
    for (const std::string& call : rec.m_calls)
    {
        if (call.rfind("process ", 0) == 0)
        {
            if (call.find("\"" + address + "\"") == std::string::npos)
                return false;
        }
        else if (call.substr(call.find(' ') + 1) != address)
            return false;
    }
    return !rec.m_calls.empty();
}
} // namespace

TEST(GridCellHyperLink, OnlyWebAddressesAreOpened)
{
    struct Case
    {
        const char* szTarget;
        const char* szOpened; // null: nothing starts
    };
    const Case cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"  WEB.example.org/x  ", "http://WEB.example.org/x"},
        {"https://x.org/a?b=1", "https://x.org/a?b=1"},
        {"HTTP://x.org", "HTTP://x.org"},
        {"C:\\Windows\\System32\\cmd.exe", nullptr},
        {"\\\\srv\\s\\x.exe", nullptr},
        {"file:///c:/x.exe", nullptr},
        {"ftp://x.org", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://a\" b", nullptr},
        {"http://a\"b", nullptr},
        {"http://a b", nullptr},
        {"http://a\tb", nullptr},
        {"http://a\nb", nullptr},
        {"http://", nullptr},
        {"notepad.exe", nullptr},
    };
    for (const Case& c : cases)
    {
        RecordingLauncher rec;
        LauncherScope scope(&rec);
        CExtGridCellHyperLink cell;
        cell.TextSet("shown");
        const bool bOpened = cell.Navigate(c.szTarget, 0, false);
        EXPECT_EQ(c.szOpened != nullptr, bOpened) << c.szTarget;
        EXPECT_EQ(bOpened, cell.IsVisited()) << c.szTarget;
        if (c.szOpened != nullptr)
            EXPECT_TRUE(LinkCallsNameOnly(rec, c.szOpened)) << c.szTarget;
        else
            EXPECT_TRUE(rec.m_calls.empty()) << c.szTarget << ": " << (rec.m_calls.empty() ? "" : rec.m_calls[0]);
    }
}

TEST(GridCellHyperLink, RegisteredCommandTakesTheAddressAsOneArgument)
{
    struct Case
    {
        const char* szCommand;
        const char* szLine;
    };
    const Case cases[] = {
        {"\"C:\\b\\browser.exe\" \"%1\"", "\"C:\\b\\browser.exe\" \"http://x.org/a\""},
        {"browser.exe %1 -new", "browser.exe \"http://x.org/a\" -new"},
        {"browser.exe", "browser.exe \"http://x.org/a\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.szLine),
                  (LPCSTR)CExtGridCellHyperLink::RegisteredCommandLineBuild(c.szCommand, "http://x.org/a"))
            << c.szCommand;
    const std::string longCommand(520, 'b');
    EXPECT_EQ("", std::string((LPCSTR)CExtGridCellHyperLink::RegisteredCommandLineBuild(longCommand.c_str(),
                                                                                       "http://x.org")));
}

TEST(GridCellHyperLink, UserActionsVisitedStateAndFailures)
{
    RecordingLauncher rec;
    LauncherScope scope(&rec);
    CExtGridWnd wnd;
    CExtGridCellHyperLink cell;
    EXPECT_EQ(0x80000000u, cell.GetStyle() & 0x80000000u);
    EXPECT_EQ(RGB(0, 0, 255), cell.TextColorGet(3));
    // No URL: the trimmed text is the target; Space opens it when released.
    cell.TextSet("  www.example.org  ");
    EXPECT_FALSE(cell.OnKey(wnd, true, VK_SPACE, 1, 0) && !rec.m_calls.empty());
    EXPECT_TRUE(rec.m_calls.empty());
    EXPECT_TRUE(cell.OnKey(wnd, false, VK_SPACE, 1, 0));
    EXPECT_TRUE(LinkCallsNameOnly(rec, "http://www.example.org"));
    EXPECT_TRUE(cell.IsVisited());

    // All roads failing: false, not visited, no message unless asked for.
    CExtGridCellHyperLink failing;
    failing.TextSet("x");
    failing.UrlSet("https://x.org");
    rec.m_bShortcutWorks = false;
    rec.m_nShellResult = 31;
    rec.m_calls.clear();
    EXPECT_FALSE(failing.Navigate(failing.TargetGet(), 0, false));
    EXPECT_FALSE(failing.IsVisited());
    EXPECT_TRUE(rec.m_failures.empty());
    EXPECT_TRUE(LinkCallsNameOnly(rec, "https://x.org"));
    EXPECT_FALSE(failing.NavigateByShellExecute("https://x.org", 0, true));
    ASSERT_EQ(1u, rec.m_failures.size());
    EXPECT_EQ("Unable to open hyper link:\nThere is no application associated with the given filename extension.",
              rec.m_failures[0]);
    rec.m_nShellResult = 12;
    EXPECT_FALSE(failing.NavigateByShellExecute("https://x.org", 0, true));
    ASSERT_EQ(2u, rec.m_failures.size());
    EXPECT_EQ("Unable to open hyper link:\nUnknown Error (12=0xC) occurred.", rec.m_failures[1]);
    EXPECT_EQ("Unknown Error (99=0x63) occurred.", std::string((LPCSTR)CExtGridCellHyperLink::FailureReasonText(99)));
    EXPECT_EQ("DLL was not found.", std::string((LPCSTR)CExtGridCellHyperLink::FailureReasonText(32)));
    rec.m_nShellResult = 33;
    EXPECT_TRUE(failing.Navigate(failing.TargetGet(), 0, false));
    EXPECT_TRUE(failing.IsVisited());

    // A cell whose URL and text are blank opens nothing.
    CExtGridCellHyperLink blank;
    blank.TextSet("   ");
    rec.m_calls.clear();
    EXPECT_TRUE(blank.OnKey(wnd, false, VK_SPACE, 1, 0));
    EXPECT_TRUE(rec.m_calls.empty());

    // Colours: an own colour 0 wins over the visited colour.
    CDC dc;
    dc.Attach(::GetDC(nullptr));
    EXPECT_EQ(RGB(128, 0, 128), cell.OnQueryTextColor(wnd, dc, 0, 0, 0, 0, 0, 0, 0, 0));
    cell.TextColorSet(0, RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), cell.OnQueryTextColor(wnd, dc, 0, 0, 0, 0, 0, 0, 0, 0));
    ::ReleaseDC(nullptr, dc.Detach());

    // Assign from a plain string cell: underline off, the other defaults.
    CExtGridCellString plain;
    failing.Assign(plain);
    EXPECT_FALSE(failing.HoverUnderlineGet());
    EXPECT_EQ("", std::string((LPCSTR)failing.UrlGet()));
}

TEST(GridCellHyperLink, StoredForm)
{
    CExtGridCellHyperLink cell;
    cell.CursorSet(nullptr);
    cell.TextSet("Seite");
    cell.UrlSet("https://x.org");
    cell.VisitedColorSet(RGB(1, 2, 3));
    cell.HoverUnderlineSet(false);
    CellsBytesBuilder b = CellsExLayersForm(0xC0000000, 0);
    // The hovered text colour (index 3) is blue: base 20 bytes, empty tip, colour count, then
    // three pairs.
    const size_t nAt = 20 + 1 + 4 + 3 * 8;
    b.b[nAt] = 0x00;
    b.b[nAt + 1] = 0x00;
    b.b[nAt + 2] = 0xFF;
    b.b[nAt + 3] = 0x00;
    b.Str("Seite").U32(0x030201).U8(0).U8(1).Str("https://x.org");
    EXPECT_EQ(b.b, CellsStore([&](CArchive& ar) { cell.Serialize(ar); }));
    CObject* pObject = nullptr;
    ASSERT_EQ(-1, CellsLoad(CellsObjectForm("CExtGridCellHyperLink", b.b),
                            [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }));
    std::unique_ptr<CExtGridCellHyperLink> pRead(static_cast<CExtGridCellHyperLink*>(pObject));
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(b.b, CellsStore([&](CArchive& ar) { pRead->Serialize(ar); }));
    EXPECT_EQ("https://x.org", std::string((LPCSTR)pRead->UrlGet()));
    EXPECT_FALSE(pRead->HoverUnderlineGet());
    EXPECT_FALSE(pRead->IsVisited());
}

// The link's hand is the program's cursor resource 30264; a cell takes a cursor by resource id
// from the program, else from the system, and -1 removes it; an id neither knows changes nothing.
TEST(GridCellHyperLink, CursorFromTheProgramsResource)
{
    ASSERT_NE(nullptr, ::FindResourceA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(30264), RT_GROUP_CURSOR));
    CExtGridCellHyperLink link;
    ASSERT_NE(nullptr, link.CursorGet());
    HCURSOR hResource = (HCURSOR)::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(30264), IMAGE_CURSOR, 0,
                                              0, 0);
    ASSERT_NE(nullptr, hResource);
    ICONINFO infoLink = {}, infoResource = {};
    ASSERT_TRUE(::GetIconInfo((HICON)link.CursorGet(), &infoLink));
    ASSERT_TRUE(::GetIconInfo((HICON)hResource, &infoResource));
    EXPECT_EQ(infoResource.xHotspot, infoLink.xHotspot);
    EXPECT_EQ(infoResource.yHotspot, infoLink.yHotspot);
    for (HBITMAP h : {infoLink.hbmMask, infoLink.hbmColor, infoResource.hbmMask, infoResource.hbmColor})
        if (h != nullptr)
            ::DeleteObject(h);
    ::DestroyCursor(hResource);

    CExtGridCellString plain;
    CExtGridCellEx& cell = plain;
    EXPECT_FALSE(cell.CursorSetFromResource(12345));
    EXPECT_EQ(nullptr, cell.CursorGet());
    EXPECT_TRUE(cell.CursorSetFromResource(32649)); // IDC_HAND, from the system
    EXPECT_NE(nullptr, cell.CursorGet());
    EXPECT_FALSE(cell.CursorSetFromResource(12345));
    EXPECT_NE(nullptr, cell.CursorGet()) << "a failed load keeps the cursor";
    EXPECT_TRUE(cell.CursorSetFromResource((UINT)-1));
    EXPECT_EQ(nullptr, cell.CursorGet());
}

namespace
{
// Answers the link's text colour when told to, -1 otherwise.
class ColourHookGrid : public CExtGridWnd
{
public:
    COLORREF OnQueryCellTextColor(const CExtGridCell&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD) override
    {
        return m_clrAnswer;
    }
    COLORREF m_clrAnswer = COLORREF(-1);
};

// Records the roads in the order they are taken; the road named by m_nWorking succeeds.
class RoadRecordingLink : public CExtGridCellHyperLink
{
public:
    bool NavigateByRegisteredCommand(LPCSTR, INT, bool bShowErrors) override { return Take("registered", bShowErrors); }
    bool NavigateByShortcut(LPCSTR, INT, bool bShowErrors) override { return Take("shortcut", bShowErrors); }
    bool NavigateByShellExecute(LPCSTR, INT, bool bShowErrors) override { return Take("shell", bShowErrors); }

    std::string m_working;
    std::string m_roads;

private:
    bool Take(const char* szRoad, bool bShowErrors)
    {
        m_roads += std::string(m_roads.empty() ? "" : ",") + szRoad + (bShowErrors ? "!" : "");
        return m_working == szRoad;
    }
};
} // namespace

TEST(GridCellHyperLink, TheGridsColourHookComesBeforeOwnAndVisitedColours)
{
    struct Case
    {
        const char* szWhat;
        COLORREF clrHook;
        COLORREF clrOwn;
        bool bVisited;
        DWORD dwPaintFlags;
        COLORREF clrExpected;
    };
    const COLORREF none = COLORREF(-1), hook = RGB(10, 20, 30), own = RGB(1, 2, 3), visited = RGB(128, 0, 128);
    const Case cases[] = {
        {"hook over the visited colour", hook, none, true, 0, hook},
        {"hook over colour 0", hook, own, true, 0, hook},
        {"no hook answer: colour 0", none, own, true, 0, own},
        {"no hook answer: the visited colour", none, none, true, 0, visited},
        {"plain output asks no hook", hook, own, true, 0x400, own},
    };
    CDC dc;
    dc.Attach(::GetDC(nullptr));
    for (const Case& c : cases)
    {
        ColourHookGrid grid;
        grid.m_clrAnswer = c.clrHook;
        RoadRecordingLink cell;
        cell.TextSet("www.x.org");
        cell.TextColorSet(0, c.clrOwn);
        cell.m_working = "shell";
        if (c.bVisited)
        {
            ASSERT_TRUE(cell.Navigate(cell.TargetGet(), 0, false)) << c.szWhat;
        }
        EXPECT_EQ(c.clrExpected, cell.OnQueryTextColor(grid, dc, 0, 0, 0, 0, 0, 0, 0, c.dwPaintFlags)) << c.szWhat;
    }
    ::ReleaseDC(nullptr, dc.Detach());
}

TEST(GridCellHyperLink, RoadsAreTakenInTheirOrderUntilOneWorks)
{
    struct Case
    {
        const char* szWorking;
        bool bShowErrors;
        const char* szRoads;
        bool bOpened;
    };
    const Case cases[] = {
        {"registered", false, "registered", true},
        {"shortcut", false, "registered,shortcut", true},
        {"shell", true, "registered!,shortcut!,shell!", true},
        {"", false, "registered,shortcut,shell", false},
    };
    for (const Case& c : cases)
    {
        RoadRecordingLink cell;
        cell.TextSet("shown");
        cell.m_working = c.szWorking;
        EXPECT_EQ(c.bOpened, cell.Navigate("www.example.org", 0, c.bShowErrors)) << c.szWorking;
        EXPECT_EQ(c.szRoads, cell.m_roads) << c.szWorking;
        EXPECT_EQ(c.bOpened, cell.IsVisited()) << c.szWorking;
    }

    // Through the launcher: a shortcut that fails hands over to the shell, never the other way.
    RecordingLauncher rec;
    LauncherScope scope(&rec);
    rec.m_bShortcutWorks = false;
    rec.m_nShellResult = 31;
    CExtGridCellHyperLink link;
    link.TextSet("shown");
    EXPECT_FALSE(link.Navigate("https://x.org", 0, false));
    std::vector<std::string> roads;
    for (const std::string& call : rec.m_calls)
        roads.push_back(call.substr(0, call.find(' ')));
    // The registered command is tried first when the machine has one for ".htm".
    if (!roads.empty() && roads.front() == "process")
        roads.erase(roads.begin());
    EXPECT_EQ((std::vector<std::string>{"shortcut", "shell"}), roads);
}
