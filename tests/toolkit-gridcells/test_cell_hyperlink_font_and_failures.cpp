// Hyperlink cells: the underlined font while hovered, and the reasons shown when the registered
// program cannot be started, each saying what went wrong.
#include <CExtGridCellHyperLink.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>
#include <TestPaths.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>
#include <string>

namespace
{
class LFontHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellHyperLinkFontTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "LFontHost", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr) != FALSE;
    }
    ~LFontHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};
} // namespace

// The font asked while the cell is hovered (paint flags 0x1 and 0x2 both) with hover underline
// on: the font the cell is drawn in otherwise (its own, or the grid's when it gives none),
// underlined, a new font the caller deletes. Otherwise that font as it is.
TEST(GridCellHyperLinkFont, UnderlinedWhileHoveredTable)
{
    PaintManagerScope pm;
    LFontHost host;
    ASSERT_TRUE(host.Open());
    CExtGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 280, 150), 9, 0, WS_CHILD | WS_VISIBLE));
    LOGFONTA lfGrid = {};
    ASSERT_NE(0, ::GetObjectA(grid.GetFont(), sizeof(lfGrid), &lfGrid));
    ASSERT_FALSE(lfGrid.lfUnderline);
    struct Case
    {
        const char* szWhat;
        DWORD dwFlags;
        bool bUnderlineOn, bBold;
        bool bUnderlined; // a new underlined font
    };
    const Case cases[] = {
        {"hovered", 0x3, true, false, true},
        {"hovered, bold cell font", 0x3, true, true, true},
        {"hovered, underline off", 0x3, false, false, false},
        {"only the pointer over it", 0x1, true, false, false},
        {"only flag 0x2", 0x2, true, false, false},
        {"not hovered, bold cell font", 0x0, true, true, false},
    };
    for (const Case& c : cases)
    {
        CExtGridCellHyperLink cell;
        cell.TextSet("www.example.org");
        cell.HoverUnderlineSet(c.bUnderlineOn);
        if (c.bBold)
            cell.FontWeightSet(FW_BOLD);
        // The font of the cell not hovered: the oracle for everything but the underline.
        LOGFONTA lfPlain = lfGrid;
        {
            bool bDelete = false;
            HFONT h = cell.QueryFont(grid, 0, 0, 0, 0, 0, 0, 0x200, bDelete, 0);
            if (h != nullptr)
                ASSERT_NE(0, ::GetObjectA(h, sizeof(lfPlain), &lfPlain)) << c.szWhat;
            if (bDelete && h != nullptr)
                ::DeleteObject(h);
        }
        EXPECT_FALSE(lfPlain.lfUnderline) << c.szWhat;
        bool bMustDelete = false;
        HFONT hFont = cell.QueryFont(grid, 0, 0, 0, 0, 0, 0, 0x200, bMustDelete, c.dwFlags);
        if (!c.bUnderlined && !c.bBold)
        {
            // No font of its own, none underlined.
            LOGFONTA lf = {};
            if (hFont != nullptr && ::GetObjectA(hFont, sizeof(lf), &lf) != 0)
                EXPECT_FALSE(lf.lfUnderline) << c.szWhat;
        }
        else
        {
            ASSERT_NE(nullptr, hFont) << c.szWhat;
            LOGFONTA lf = {};
            ASSERT_NE(0, ::GetObjectA(hFont, sizeof(lf), &lf)) << c.szWhat;
            EXPECT_EQ(c.bUnderlined, lf.lfUnderline != 0) << c.szWhat;
            EXPECT_EQ(c.bBold ? FW_BOLD : lfGrid.lfWeight, lf.lfWeight) << c.szWhat;
            EXPECT_STREQ(lfPlain.lfFaceName, lf.lfFaceName) << c.szWhat;
            EXPECT_EQ(lfPlain.lfHeight, lf.lfHeight) << c.szWhat;
            if (c.bUnderlined)
            {
                EXPECT_TRUE(bMustDelete) << c.szWhat;
                EXPECT_NE(grid.GetFont(), hFont) << c.szWhat;
            }
        }
        if (bMustDelete && hFont != nullptr)
            EXPECT_TRUE(::DeleteObject(hFont)) << c.szWhat;
    }
}

// The platform's error of a failed start as the reason shown: the reason text that says what
// went wrong, or the error's own number where no text does (not "out of memory", and not the
// text of another code that happens to have the same number).
TEST(GridCellHyperLinkFailures, StartErrorsShowWhatHappenedTable)
{
    struct Case
    {
        DWORD dwError;
        const char* szReason;
    };
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, "File was not found."},
        {ERROR_PATH_NOT_FOUND, "Path was not found."},
        {ERROR_ACCESS_DENIED, "OS denied access to the file."},
        {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory."},
        {ERROR_OUTOFMEMORY, "Not enough memory."},
        {ERROR_BAD_FORMAT, "EXE file is invalid (must run on other platform or error in its image)."},
        {ERROR_BAD_EXE_FORMAT, "EXE file is invalid (must run on other platform or error in its image)."},
        {ERROR_EXE_MACHINE_TYPE_MISMATCH, "EXE file is invalid (must run on other platform or error in its image)."},
        {ERROR_SHARING_VIOLATION, "A sharing violation occurred."},
        {ERROR_NO_ASSOCIATION, "There is no application associated with the given filename extension."},
        {ERROR_DLL_NOT_FOUND, "DLL was not found."},
        {ERROR_MOD_NOT_FOUND, "DLL was not found."},
        // Numbers that are reason codes of the shell, but other errors of the platform.
        {ERROR_GEN_FAILURE, "Unknown Error (31=0x1F) occurred."},
        {ERROR_NOT_DOS_DISK, "Unknown Error (26=0x1A) occurred."},
        {ERROR_INVALID_PARAMETER, "Unknown Error (87=0x57) occurred."},
        {740, "Unknown Error (740=0x2E4) occurred."},
        // A code that cannot be negated is still a failure.
        {0x80004005UL, "OS is out of memory or resources."},
        {0x80000000UL, "OS is out of memory or resources."},
    };
    for (const Case& c : cases)
    {
        const INT_PTR nCode = CExtGridCellHyperLink::StartFailureCode(c.dwError);
        EXPECT_LE(nCode, 32) << c.dwError << ": a failure";
        EXPECT_EQ(std::string(c.szReason), (LPCSTR)CExtGridCellHyperLink::FailureReasonText(nCode)) << c.dwError;
    }
}

// The default launcher's own start of programs that cannot run: one that is not there, and a
// file that is no program. Nothing starts; the reasons name what happened.
TEST(GridCellHyperLinkFailures, TheDefaultLaunchersFailedStartsTable)
{
    CExtGridCellHyperLink::ILinkLauncher* pOld = CExtGridCellHyperLink::LinkLauncherSet(nullptr);
    const std::string strNoProgram = telv_test::BuildPath("gridcell_link_no_program.exe");
    if (FILE* f = fopen(strNoProgram.c_str(), "wb"))
    {
        fputs("This is a text, not a program.\r\n", f);
        fclose(f);
    }
    const std::string strMissing = telv_test::BuildPath("gridcell_link_missing_folder\\missing.exe");
    struct Case
    {
        std::string strLine;
        std::vector<std::string> reasons; // any of them
    };
    const Case cases[] = {
        {"\"" + strMissing + "\" \"http://x.org\"", {"Path was not found.", "File was not found."}},
        {"\"" + strNoProgram + "\" \"http://x.org\"",
         {"EXE file is invalid (must run on other platform or error in its image)."}},
    };
    for (const Case& c : cases)
    {
        const INT_PTR nCode = CExtGridCellHyperLink::LinkLauncherGet().StartProcess(c.strLine.c_str());
        EXPECT_LE(nCode, 32) << c.strLine;
        const std::string strReason = (LPCSTR)CExtGridCellHyperLink::FailureReasonText(nCode);
        bool bKnown = false;
        for (const std::string& s : c.reasons)
            bKnown = bKnown || s == strReason;
        EXPECT_TRUE(bKnown) << c.strLine << ": " << strReason;
    }
    ::DeleteFileA(strNoProgram.c_str());
    CExtGridCellHyperLink::LinkLauncherSet(pOld);
}
