// File, folder and file-image cells: what their dialogs are started with, what a choice makes of
// the text, texts too long for a path, the icon loaded once per path and never from a network
// share, and the stored forms.
#include "CellCanvas.h"
#include "CellStoredForm.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellFile.h>
#include <CExtGridCellFileImage.h>
#include <CExtGridCellFolder.h>
#include <CExtGridWnd.h>
#include <ExtPaintManagerHolder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A grid that counts the cells the user changed and may take button clicks itself.
class PathGrid : public CExtGridWnd
{
public:
    int m_nChanged = 0;
    // While true, the grid claims the click in its hook, and the cell must then leave its dialog
    // closed.
    bool m_bHookTakes = false;
    void OnCellChangedByUser(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        ++m_nChanged;
        CExtGridWnd::OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
    }
    // Answers from the flag alone and does not call the base hook, so the test alone decides who
    // gets the click.
    bool OnCellButtonHook(CExtGridCell&, INT, const RECT&, const RECT&, LONG, LONG, LONG, LONG, INT, INT) override
    {
        return m_bHookTakes;
    }
};

// A file cell whose dialog answers with prepared names (or is cancelled) and keeps what it was
// started with.
class FakeDialogFileCell : public CExtGridCellFile
{
public:
    std::vector<CExtGridCellFileDialogRequest> m_requests;
    std::vector<CString> m_picks;
    bool m_bCancel = false;

protected:
    bool OnFileDialogRun(const CExtGridCellFileDialogRequest& request, CStringArray& arrNames) override
    {
        m_requests.push_back(request);
        // The names are handed over before the result is returned, so a cancelled run with picks
        // still fills the array, and the cell has to go by the return value.
        for (const CString& s : m_picks)
            arrNames.Add(s);
        return !m_bCancel;
    }
};

class FakeDialogFolderCell : public CExtGridCellFolder
{
public:
    std::vector<CExtGridCellFolderDialogRequest> m_requests;
    CString m_strPick;
    bool m_bCancel = false;

protected:
    bool OnFolderDialogRun(const CExtGridCellFolderDialogRequest& request, CString& strPath) override
    {
        m_requests.push_back(request);
        // The path is overwritten even when the prepared pick is empty. That plays a dialog that
        // was confirmed but gave no path, which is a different case from a cancelled one.
        strPath = m_strPick;
        return !m_bCancel;
    }
};

// A file-image cell that counts its icon loads (and loads a stock icon instead of a file).
class CountingImageCell : public CExtGridCellFileImage
{
public:
    // Mutable because the load hook is const. The order of entries matters, since the icon test
    // compares the whole list.
    mutable std::vector<std::string> m_loads;

protected:
    HICON OnIconFileLoad(LPCSTR lpszPath) const override
    {
        m_loads.push_back(lpszPath);
        // LoadIcon returns a shared system icon that must not be destroyed. The copy is a handle
        // of its own, which its owner may pass to DestroyIcon.
        return ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
    }
};

const RECT g_rcCell = {0, 0, 120, 20};

void ClickEllipsis(CExtGridCell& cell, CExtGridWnd& grid)
{
    // Button 0 is the one that opens the dialog. Both rectangles are the same, as these tests do
    // not depend on where in the cell the click falls.
    cell.OnButtonClick(grid, 0, g_rcCell, g_rcCell, 0, 0, 1, 2, 0, 0);
}
} // namespace

TEST(GridCellFile, DialogStartFromTheText)
{
    struct Case
    {
        const char* szWhat;
        bool bOpen;
        DWORD dwFlags;
        const char* szText;
        int nType;
        const char* szFolder;
        const char* szName;
    };
    // In the first case the outer blank, tab and quotes are dropped, then the path is split after
    // its last backslash into "C:\dir\" and "x y.txt". The 0x81A00 case differs from the others by
    // bit 0x200: its text may hold several quoted names, so it is passed on whole, with no folder
    // split off.
    const Case cases[] = {
        {"quoted path with blanks", true, 0x81800, " \"C:\\dir\\x y.txt\"\t", 0, "C:\\dir\\", "x y.txt"},
        {"file name only", true, 0x81800, "a.txt", 0, "", "a.txt"},
        {"folder only", true, 0x81800, "D:\\w\\", 0, "D:\\w\\", ""},
        {"save dialog", false, 0x81800, "C:\\b.dat", 2, "C:\\", "b.dat"},
        {"several: the text as it is", true, 0x81A00, "\"a.txt\" \"b.txt\"", 1, "", "\"a.txt\" \"b.txt\""},
        {"empty", true, 0x81800, "", 0, "", ""},
    };
    for (const Case& c : cases)
    {
        FakeDialogFileCell cell;
        // Cancelling lets one run check both things: the request built from the text, and that the
        // text survives it.
        cell.m_bCancel = true;
        cell.OpenDialogSet(c.bOpen);
        cell.DialogFlagsSet(c.dwFlags);
        cell.TextSet(c.szText);
        PathGrid grid;
        ClickEllipsis(cell, grid);
        // An assertion that ends the test, because the next line takes element 0 of the vector.
        ASSERT_EQ(1u, cell.m_requests.size()) << c.szWhat;
        const CExtGridCellFileDialogRequest& r = cell.m_requests[0];
        EXPECT_EQ(c.nType, r.m_nType) << c.szWhat;
        EXPECT_STREQ(c.szFolder, r.m_strStartFolder) << c.szWhat;
        EXPECT_STREQ(c.szName, r.m_strStartFileName) << c.szWhat;
        EXPECT_STREQ("All Files (*.*)|*.*||", r.m_strFilter) << c.szWhat;
        EXPECT_EQ(c.dwFlags, r.m_dwFlags) << c.szWhat;
        // Cancelled: the text stays and the window hears nothing.
        CString strText;
        cell.TextGet(strText);
        // The raw text is expected back, outer blanks and quotes included, so the trimming for the
        // dialog must not be written back to the cell.
        EXPECT_STREQ(c.szText, strText) << c.szWhat;
        EXPECT_EQ(0, grid.m_nChanged) << c.szWhat;
    }
}

TEST(GridCellFile, ChosenNamesBecomeTheText)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwFlags;
        std::vector<const char*> picks;
        const char* szText;
    };
    // Quotes and the joining blank appear when there is more than one name. A lone name is stored
    // bare even if several were allowed and it contains a blank itself, as "C:\d\a b.txt" shows.
    const Case cases[] = {
        {"two picks", 0x81A00, {"a.txt", "b.txt"}, "\"a.txt\" \"b.txt\""},
        {"one of several", 0x81A00, {"C:\\d\\a b.txt"}, "C:\\d\\a b.txt"},
        {"single pick", 0x81800, {"C:\\x.txt"}, "C:\\x.txt"},
    };
    for (const Case& c : cases)
    {
        FakeDialogFileCell cell;
        cell.DialogFlagsSet(c.dwFlags);
        for (const char* s : c.picks)
            cell.m_picks.push_back(s);
        PathGrid grid;
        ClickEllipsis(cell, grid);
        CString strText;
        cell.TextGet(strText);
        EXPECT_STREQ(c.szText, strText) << c.szWhat;
        // The cell starts without a text here; after a choice, bit 0x80 of its extended style has
        // to be clear.
        EXPECT_EQ(0u, cell.GetStyleEx() & 0x80) << c.szWhat;
        EXPECT_EQ(1, grid.m_nChanged) << c.szWhat;
    }
    // Picks that together pass the path buffer are cut to it.
    FakeDialogFileCell cell;
    cell.DialogFlagsSet(0x81A00);
    // Each name fits a path by itself. Quoted and joined they need 202 + 1 + 202 = 405 characters,
    // far more than the 259 that MAX_PATH leaves beside the terminating null.
    cell.m_picks = {CString('a', 200), CString('b', 200)};
    PathGrid grid;
    ClickEllipsis(cell, grid);
    CString strText;
    cell.TextGet(strText);
    EXPECT_EQ(MAX_PATH - 1, strText.GetLength());
    // The first quoted name, the blank and the second opening quote take 204 characters, so 259 -
    // 204 = 55 letters b remain. The cut falls inside the second name, and its closing quote is
    // lost.
    EXPECT_EQ("\"" + std::string(200, 'a') + "\" \"" + std::string(MAX_PATH - 1 - 204, 'b'), (LPCSTR)strText);
}

TEST(GridCellFile, TooLongTextsStartWithoutPathAndHooksTakeTheClick)
{
    // 259 is the longest text that fits a MAX_PATH buffer with its terminating null, 260 the first
    // that does not, and 300 is well past it.
    for (int nLength : {259, 260, 300})
    {
        const CString strLong = "C:\\" + CString('x', nLength - 3);
        FakeDialogFileCell file;
        file.m_bCancel = true;
        file.TextSet(strLong);
        FakeDialogFolderCell folder;
        folder.m_bCancel = true;
        folder.TextSet(strLong);
        PathGrid grid;
        ClickEllipsis(file, grid);
        ClickEllipsis(folder, grid);
        ASSERT_EQ(1u, file.m_requests.size());
        ASSERT_EQ(1u, folder.m_requests.size());
        const bool bFits = nLength < MAX_PATH;
        // At 259 the text splits into "C:\" and 256 letters x. From 260 on both parts are empty: a
        // text that is too long is dropped as a start, not cut as the picks are. The std::string
        // makes this a comparison of contents instead of pointers.
        EXPECT_EQ(bFits ? "C:\\" : "", std::string(file.m_requests[0].m_strStartFolder)) << nLength;
        EXPECT_EQ(bFits ? nLength - 3 : 0, file.m_requests[0].m_strStartFileName.GetLength()) << nLength;
        // Empty at 259 too: there the text fits, but it names no existing folder, and such a start
        // is not handed on.
        EXPECT_STREQ("", folder.m_requests[0].m_strStartFolder) << nLength;
    }
    FakeDialogFileCell file;
    // With a pick ready and no cancel, a dialog that ran by mistake would also change the text and
    // raise the grid's count, which is checked at the end for both clicks.
    file.m_picks = {"a.txt"};
    PathGrid grid;
    grid.m_bHookTakes = true;
    ClickEllipsis(file, grid);
    EXPECT_TRUE(file.m_requests.empty());
    // Other buttons are not the dialog's.
    grid.m_bHookTakes = false;
    file.OnButtonClick(grid, 1, g_rcCell, g_rcCell, 0, 0, 1, 2, 0, 0);
    EXPECT_TRUE(file.m_requests.empty());
    EXPECT_EQ(0, grid.m_nChanged);
}

TEST(GridCellFolder, BrowserStartAndChoice)
{
    // The temp folder serves as a path that exists on any machine, which the start and root
    // folders need in order to reach the request. GetTempPath ends it with a backslash, so a name
    // can be appended directly.
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    const CString strTemp = szTemp;
    struct Case
    {
        const char* szWhat;
        DWORD dwFlags;
        bool bEditBox, bNewFolder, bFiles;
    };
    // Bit 0x10 gives the edit box, and bit 0x200 takes the new-folder button away. Bit 0x4000
    // lists files unless bit 0x1 is set as well: 0x4000 gives true, 0x4001 false.
    const Case cases[] = {
        {"defaults", 0x11, true, true, false},
        {"no new-folder button", 0x201, false, false, false},
        {"files listed", 0x4000, false, true, true},
        {"files but only folders returned", 0x4001, false, true, false},
    };
    for (const Case& c : cases)
    {
        FakeDialogFolderCell cell;
        // The escape ends at the h because that is no hex digit. A letter from a to f in its place
        // would be read as part of the escape and change the byte.
        cell.m_strPick = "C:\\gew\xe4hlt";
        cell.BrowseFlagsSet(c.dwFlags);
        cell.CaptionSet("Ordner w\xe4hlen");
        cell.RootFolderSet(strTemp);
        cell.TextSet(strTemp);
        PathGrid grid;
        ClickEllipsis(cell, grid);
        ASSERT_EQ(1u, cell.m_requests.size()) << c.szWhat;
        const CExtGridCellFolderDialogRequest& r = cell.m_requests[0];
        EXPECT_STREQ("Ordner w\xe4hlen", r.m_strCaption) << c.szWhat;
        EXPECT_STREQ(strTemp, r.m_strStartFolder) << c.szWhat;
        EXPECT_STREQ(strTemp, r.m_strRootFolder) << c.szWhat;
        EXPECT_EQ(c.bEditBox, r.m_bEditBox) << c.szWhat;
        EXPECT_EQ(c.bNewFolder, r.m_bNewFolderButton) << c.szWhat;
        EXPECT_EQ(c.bFiles, r.m_bIncludeFiles) << c.szWhat;
        CString strText;
        cell.TextGet(strText);
        EXPECT_STREQ("C:\\gew\xe4hlt", strText) << c.szWhat;
        EXPECT_EQ(1, grid.m_nChanged) << c.szWhat;
    }
    // A start or root that is no folder is not handed on; a choice without a path changes nothing.
    FakeDialogFolderCell cell;
    cell.RootFolderSet(strTemp + "fehlt-nicht-da");
    cell.TextSet(strTemp + "fehlt-nicht-da");
    PathGrid grid;
    ClickEllipsis(cell, grid);
    ASSERT_EQ(1u, cell.m_requests.size());
    EXPECT_STREQ("", cell.m_requests[0].m_strStartFolder);
    EXPECT_STREQ("", cell.m_requests[0].m_strRootFolder);
    // A caption that was not set arrives as an empty string in the request, whereas CaptionGet
    // returns null for it.
    EXPECT_STREQ("", cell.m_requests[0].m_strCaption);
    CString strText;
    cell.TextGet(strText);
    // The dialog was not cancelled here; the empty pick alone must keep the old text and leave the
    // grid unnotified.
    EXPECT_STREQ(strTemp + "fehlt-nicht-da", strText);
    EXPECT_EQ(0, grid.m_nChanged);
}

// The new dialog style is asked for when the common controls the paint-manager holder recorded
// are 5.0 or later.
TEST(GridCellFolder, NewDialogStyleFollowsTheRecordedCommonControlsVersion)
{
    // A reference into the global holder, so each assignment in the loop changes the version for
    // the whole process.
    DWORD& dwVersion = g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion;
    const DWORD dwKept = dwVersion;
    struct Case
    {
        DWORD dwVersion;
        DWORD dwFlags;
    };
    // The major version sits in the high word, so 0x4FFFF is the last value below 5.0 and 0x50000
    // the first at it. From there bit 0x40 joins the default: 0x11 becomes 0x51.
    const Case cases[] = {{0, 0x11}, {0x4FFFF, 0x11}, {0x50000, 0x51}, {0x50051, 0x51}, {0x60000, 0x51}};
    for (const Case& c : cases)
    {
        dwVersion = c.dwVersion;
        CExtGridCellFolder cell;
        EXPECT_EQ(c.dwFlags, cell.BrowseFlagsGet()) << std::hex << c.dwVersion;
    }
    // Reached even when a case fails, since the loop uses EXPECT. An ASSERT there would return
    // early and leave a made-up version to the tests that follow.
    dwVersion = dwKept;
}

TEST(GridCellFolder, AssignKeepsOrResetsTheSettings)
{
    CExtGridCellFolder filled;
    filled.BrowseFlagsSet(0x4201);
    filled.CaptionSet("Wahl");
    filled.RootFolderSet("C:\\w");
    CExtGridCellFolder copy;
    copy.Assign(filled);
    EXPECT_EQ(0x4201u, copy.BrowseFlagsGet());
    EXPECT_STREQ("Wahl", copy.CaptionGet());
    EXPECT_STREQ("C:\\w", copy.RootFolderGet());
    CExtGridCellString text;
    text.TextSet("C:\\t");
    // A plain text cell has no folder settings to copy, so the assignment resets them instead of
    // keeping the old ones: flags to 0x11, caption and root to null.
    copy.Assign(text);
    EXPECT_EQ(0x11u, copy.BrowseFlagsGet());
    EXPECT_EQ(nullptr, copy.CaptionGet());
    EXPECT_EQ(nullptr, copy.RootFolderGet());

    CExtGridCellFileImage image;
    image.DefaultExtSet("ico");
    image.DialogFlagsSet(0x2);
    image.OpenDialogSet(false);
    CExtGridCellFile file;
    file.Assign(image);
    // This filter was not set on the image cell; it is the one such a cell starts with, and the
    // file cell takes it over with the other settings.
    EXPECT_STREQ("Supported Image Files (*.ico)|*.ico|All Files (*.*)|*.*||", file.FilterGet());
    EXPECT_STREQ("ico", file.DefaultExtGet());
    EXPECT_EQ(0x2u, file.DialogFlagsGet());
    EXPECT_FALSE(file.OpenDialogGet());
    image.Assign(text);
    // The reset gives the general filter of a file cell, not the icon filter a new image cell has.
    EXPECT_STREQ("All Files (*.*)|*.*||", image.FilterGet());
    EXPECT_EQ(nullptr, image.DefaultExtGet());
    EXPECT_EQ(0x81800u, image.DialogFlagsGet());
    EXPECT_TRUE(image.OpenDialogGet());
}

TEST(GridCellFileImage, IconLoadedOncePerPathNeverFromTheNetwork)
{
    CountingImageCell cell;
    PathGrid grid;
    // Right and bottom are exclusive: the box covers x 2 to 21 and y 2 to 14, hence the frame
    // corners probed at (2, 2) and (21, 14).
    const RECT rcIcon = {2, 2, 22, 15};
    const std::string a = "C:\\icons\\a.ico", b = "C:\\icons\\b.ico";
    struct Step
    {
        const char* szText;
        int nPaints;
        bool bIconShown;
        std::vector<std::string> loads;
    };
    // One cell runs through all steps, so each starts with the icon of the step before. Going back
    // to a.ico loads it a second time, which shows that just the latest path is remembered. Both
    // spellings of a network path, with backslashes or slashes, must show no icon and add no load.
    const Step steps[] = {
        {"", 2, false, {}},
        {"C:\\icons\\a.ico", 3, true, {a}},
        {"C:\\icons\\b.ico", 1, true, {a, b}},
        {"\\\\server\\share\\c.ico", 3, false, {a, b}},
        {"//server/share/c.ico", 1, false, {a, b}},
        {"C:\\icons\\a.ico", 2, true, {a, b, a}},
    };
    for (const Step& s : steps)
    {
        cell.TextSet(s.szText);
        for (int i = 0; i < s.nPaints; ++i)
        {
            // A new canvas for each paint, so an icon left from an earlier one cannot hide that
            // this paint drew none.
            CellCanvas canvas(30, 20);
            cell.PaintIcon(nullptr, rcIcon, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, g_rcCell, g_rcCell, g_rcCell, 0, 0);
            // The black frame in every case; inside the icon or only the window background.
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(2, 2)) << s.szText;
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(21, 14)) << s.szText;
            EXPECT_EQ(RGB(255, 255, 255), canvas.At(23, 16)) << s.szText;
            const COLORREF clrBack = grid.GetColor(5);
            bool bOnlyBack = true;
            // Covers the inside of the frame. A single pixel that differs from the background is
            // enough to count as a shown icon.
            for (int y = 3; y < 14; ++y)
                for (int x = 3; x < 21; ++x)
                    bOnlyBack = bOnlyBack && canvas.At(x, y) == clrBack;
            EXPECT_EQ(!s.bIconShown, bOnlyBack) << s.szText;
        }
        EXPECT_EQ(s.loads, cell.m_loads) << s.szText;
    }
    HDC hScreen = ::GetDC(nullptr);
    // The rectangle is used as four margins, 6 on the left and 1 on each other side, not as a pair
    // of corners.
    EXPECT_EQ(CRect(6, 1, 1, 1),
              cell.QueryContentMargins(grid, *CDC::FromHandle(hScreen), 0, 0, 0, 0, 0, 0, 0, 0));
    ::ReleaseDC(nullptr, hScreen);
}

TEST(GridCellPaths, StoredFormsBothWays)
{
    CExtGridCellFile file;
    file.TextSet("C:\\a.txt");
    file.OpenDialogSet(false);
    file.DefaultExtSet("txt");
    file.DialogFlagsSet(0x80A02);
    file.FilterSet("Text (*.txt)|*.txt||");
    CExtGridCellFileImage image;
    image.TextSet("b.ico");
    CExtGridCellFolder folder;
    folder.TextSet("C:\\w");
    folder.BrowseFlagsSet(0x4211);
    folder.CaptionSet("Wahl");
    folder.RootFolderSet("C:\\");
    CExtGridCellFile fresh;
    struct Form
    {
        const char* szWhat;
        CExtGridCell* pCell;
        CellBytes expected;
    };
    // The file cells store the text, an open-dialog byte, the default extension, the flags and the
    // filter, in this order; the folder cell stores text, flags, caption and root. A default
    // extension that was not set is written as an empty string.
    const Form forms[] = {
        {"file", &file,
         CellsExLayersForm(0x48000000, 0).Str("C:\\a.txt").U8(0).Str("txt").U32(0x80A02).Str("Text (*.txt)|*.txt||")
             .b},
        {"file image", &image,
         CellsExLayersForm(0x48000000, 0).Str("b.ico").U8(1).Str("").U32(0x81800)
             .Str("Supported Image Files (*.ico)|*.ico|All Files (*.*)|*.*||").b},
        {"folder", &folder, CellsExLayersForm(0x48000000, 0).Str("C:\\w").U32(0x4211).Str("Wahl").Str("C:\\").b},
        {"new file", &fresh,
         CellsExLayersForm(0x48000000, 0x80).Str("").U8(1).Str("").U32(0x81800).Str("All Files (*.*)|*.*||").b},
    };
    for (const Form& f : forms)
        ExpectStoredFormBothWays(*f.pCell, f.expected, f.szWhat);
    // Any non-zero open byte is the open dialog.
    CExtGridCellFile loaded;
    EXPECT_EQ(-1, CellsLoad(CellsExLayersForm(0x48000000, 0).Str("x").U8(7).Str("").U32(0).Str("").b,
                            [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_TRUE(loaded.OpenDialogGet());
    // An empty stored filter comes back as null, not as an empty string.
    EXPECT_EQ(nullptr, loaded.FilterGet());
}
