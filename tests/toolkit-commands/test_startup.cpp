// Start-up registrations: the toolkit's messages, classes and singletons exist before any
// static object of the program, and every message string names the same number in every
// process.
#include <gtest/gtest.h>

#include <ExtCmdManager.h>
#include <ExtNcFrame.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtResourceManager.h>
#include <ExtStartup.h>

#include <CExtColorCtrl.h>
#include <CExtControlBar.h>
#include <CExtDynamicBarSite.h>
#include <CExtMenuControlBar.h>
#include <CExtToolControlBar.h>
#include <CExtContentExpandWnd.h>
#include <CExtCustomizeSite.h>
#include <CExtDatePickerWnd.h>
#include <CExtDateTimeWnd.h>
#include <CExtDurationWnd.h>
#include <CExtGridCellString.h>
#include <CExtReportGridItem.h>
#include <CExtComboBox.h>
#include <CExtHeaderCtrl.h>
#include <CExtLLBaseControlProperties.h>
#include <CExtPageContainerWnd.h>
#include <CExtPopupBaseWnd.h>
#include <CExtPopupColorMenuWnd.h>
#include <ExtResourceManager.h>
#include <CExtPopupControlMenuWnd.h>
#include <CExtPopupInplaceDatePicker.h>
#include <CExtPopupInplaceListBox.h>
#include <CExtPopupMenuWnd.h>
#include <CExtPropertyGridCtrl.h>
#include <CExtShellBase.h>
#include <CExtShellComboBox.h>
#include <CExtShellListCtrl.h>
#include <CExtTreeCtrl.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// What a static object of the program saw while it was constructed.
struct EarlyView
{
    // The starting values are the failing ones: false, null and zero. A field that the early
    // constructor never fills therefore fails its check later instead of passing by chance.
    bool constructed = false;
    bool gridCellCreated = false;
    bool gridCellIsKindOfEx = false;
    bool themeClassFound = false;
    UINT prepareMenu = 0;
    UINT prepareMenuByString = 0;
    UINT queryIcon = 0;
    bool defaultProfile = false;
    bool resourceManager = false;
    UINT paintManagerChanged = 0;
    UINT findNcFrame = 0;
    // The order is arrow, size all, horizontal resize, vertical resize. The constructor and the
    // table of cursor ids in the test use the same indices, so a change to one needs the same
    // change in the other two.
    HCURSOR barCursors[4] = {};
    UINT paintInheritedBackground = 0;
    CString colour16;
};
// Must stay defined above g_programStatic. Static objects of one source file are built in the
// order of their definitions, and the CString member gives this one a constructor to run. In the
// reverse order the recorded values would be written into an object that is not built yet and then
// reset by its own initialisers.
EarlyView g_early;

// A static object of the program (no registration level): it must find the toolkit ready.
struct ProgramStatic
{
    // Only records values and asserts nothing: it runs before the test runner does, so the results
    // wait in g_early until the first test compares them.
    ProgramStatic()
    {
        g_early.constructed = true;
        // Looks the class up by its name alone, so it works only once the class is in the runtime
        // class list. The result is null for an unknown name, which is why the next checks test
        // the pointer first. The caller owns the object.
        CObject* pCell = CRuntimeClass::CreateObject("CExtGridCellString");
        g_early.gridCellCreated = pCell != nullptr;
        g_early.gridCellIsKindOfEx = pCell != nullptr && pCell->IsKindOf(RUNTIME_CLASS(CExtGridCellEx));
        delete pCell;
        g_early.themeClassFound = CRuntimeClass::FromName("CExtPaintManagerOffice2010_R2_Blue") != nullptr;
        g_early.prepareMenu = CExtPopupMenuWnd::g_nMsgPrepareMenu;
        // Windows returns the same number whenever the same string is registered in a session.
        // Registering the string again thus yields the member's value, provided the member was
        // filled from exactly this string.
        g_early.prepareMenuByString = ::RegisterWindowMessageA("CExtPopupMenuWnd::g_nMsgPrepareMenu");
        g_early.queryIcon = ExtStartupFindMessage("CExtControlBar::g_nMsgQueryIcon");
        // The manager pointer is tested first, because the second half goes through it to look for
        // the profile.
        g_early.defaultProfile = g_CmdManager.GetCmdManager() != nullptr
            && g_CmdManager->FindProfile("default") != nullptr;
        g_early.resourceManager = g_ResourceManager.GetResourceManager() != nullptr;
        g_early.paintManagerChanged = g_PaintManagerHolder.m_nMsgPaintManagerChanged;
        // Index 15 is the sixteenth entry, hence the field's name. Assigning to the CString copies
        // the text as it stands at this moment, so the test compares what was there during
        // start-up and not what the table holds later.
        g_early.colour16 = CExtPopupColorMenuWnd::g_colors[15].m_strName;
        g_early.findNcFrame = CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl;
        g_early.barCursors[0] = CExtControlBar::g_hCursorArrow;
        g_early.barCursors[1] = CExtControlBar::g_hCursorSizeAll;
        g_early.barCursors[2] = CExtControlBar::g_hCursorResizeH;
        g_early.barCursors[3] = CExtControlBar::g_hCursorResizeV;
        g_early.paintInheritedBackground = CExtPaintManager::g_nMsgPaintInheritedBackground;
    }
};
ProgramStatic g_programStatic;

TEST(Startup, ProgramStaticsFindTheToolkitReady)
{
    // Stops the test at once if the constructor has not run; the checks below would then only
    // report starting values.
    ASSERT_TRUE(g_early.constructed);
    EXPECT_TRUE(g_early.gridCellCreated);
    EXPECT_TRUE(g_early.gridCellIsKindOfEx);
    EXPECT_TRUE(g_early.themeClassFound);
    EXPECT_NE(0u, g_early.prepareMenu);
    // Two equal zeros would also satisfy this comparison, so the check for a non-zero number
    // before it is needed as well.
    EXPECT_EQ(g_early.prepareMenuByString, g_early.prepareMenu);
    EXPECT_NE(0u, g_early.queryIcon);
    EXPECT_TRUE(g_early.defaultProfile);
    EXPECT_TRUE(g_early.resourceManager);
    EXPECT_NE(0u, g_early.paintManagerChanged);
    EXPECT_STREQ("Grey - 50", g_early.colour16);
    // The bars' system cursors are loaded.
    const LPCSTR cursorIds[4] = {IDC_ARROW, IDC_SIZEALL, IDC_SIZEWE, IDC_SIZENS};
    // System cursors loaded without a module handle are shared, and loading one again returns the
    // same handle. That makes it possible to compare handles instead of pictures.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(nullptr, g_early.barCursors[i]) << i;
        EXPECT_EQ(::LoadCursor(nullptr, cursorIds[i]), g_early.barCursors[i]) << i;
    }
    // The frame's and the paint manager's own messages are ready for the program too.
    EXPECT_NE(0u, g_early.findNcFrame);
    EXPECT_EQ(::RegisterWindowMessageA("CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl"), g_early.findNcFrame);
    EXPECT_NE(0u, g_early.paintInheritedBackground);
    EXPECT_EQ(::RegisterWindowMessageA("CExtPaintManager::g_nMsgPaintInheritedBackground"),
              g_early.paintInheritedBackground);
}

TEST(Startup, ColourTablesOfTheColourMenu)
{
    // The name is the text stored in the table, and shown is what GetDisplayName returns for it. A
    // COLORREF holds blue in the high byte and red in the low one, so a new row with unequal red
    // and blue must be written as 0x00BBGGRR. The present rows read the same in both orders.
    struct Row { int index; UINT id; COLORREF colour; const char* name; const char* shown; };
    // The display name can differ from the stored one: entry 15 stores "Grey - 50" and shows "Grau
    // - 50", while "Black" is the same in both. The comparison is exact, so the space at the end
    // of "Pale green " counts.
    const Row big[] = {
        {0, 30302, 0x000000, "Black", "Black"},
        {15, 30325, 0x666666, "Grey - 50", "Grau - 50"},
        {23, 30317, 0x7F7F7F, "Grey - 40", "Grau - 40"},
        {35, 30337, 0x98FB98, "Pale green ", "Pale green "},
        {39, 30341, 0xFFFFFF, "White", "White"},
    };
    for (const Row& r : big) {
        const auto& e = CExtPopupColorMenuWnd::g_colors[r.index];
        EXPECT_EQ(r.id, e.m_nStrID) << r.index;
        EXPECT_EQ(r.colour, e.m_clrValue) << r.index;
        EXPECT_STREQ(r.name, e.m_strName) << r.index;
        EXPECT_STREQ(r.shown, e.GetDisplayName()) << r.index;
    }
    const char* small[16] = {"Black", "Grey - 50", "Dark red", "Dark yellow", "Green", "Indigo",
                             "Dark blue", "Dark Teal", "White", "Light grey", "Red", "Yellow",
                             "Bright green", "Skyblue", "Blue", "Rose"};
    // The position matters as well as the content: small[i] must be the name at the same index of
    // g_colorsSmall.
    for (int i = 0; i < 16; ++i) {
        const auto& e = CExtPopupColorMenuWnd::g_colorsSmall[i];
        EXPECT_STREQ(small[i], e.m_strName) << i;
        bool found = false;
        // Each small entry must have a partner in the big table with the same string id, colour
        // and name. The id selects the partner, and colour and name then decide the result. With
        // no matching id, found stays false; with several, the last one decides.
        for (const auto& b : CExtPopupColorMenuWnd::g_colors)
            if (b.m_nStrID == e.m_nStrID)
                found = b.m_clrValue == e.m_clrValue && b.m_strName == e.m_strName;
        EXPECT_TRUE(found) << i;
    }
}

// The members that keep the messages, by the string that names them.
std::map<std::string, const UINT*> Members()
{
    // The map keeps addresses, not numbers, so a comparison reads the member's value at that time.
    // A key must be spelled exactly like the registered string. Two equal keys would collapse into
    // one entry without a message, and one of the members would go unchecked. The last entry
    // belongs to the g_PaintManagerHolder object and is not a static member.
    return {
        {"CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl", &CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl},
        {"CExtPaintManager::g_nMsgPaintInheritedBackground", &CExtPaintManager::g_nMsgPaintInheritedBackground},
        {"CExtControlBar::g_nMsgQueryFocusChangingEnabled", &CExtControlBar::g_nMsgQueryFocusChangingEnabled},
        {"CExtControlBar::g_nMsgQueryIcon", &CExtControlBar::g_nMsgQueryIcon},
        {"CExtControlBar::g_nMsgCustomNcAreaQuery", &CExtControlBar::g_nMsgCustomNcAreaQuery},
        {"CExtDynamicBarSite::g_nMsgFindDynamicBarSite", &CExtDynamicBarSite::g_nMsgFindDynamicBarSite},
        {"CExtToolControlBar::g_nMsgTrackButtonMenu", &CExtToolControlBar::g_nMsgTrackButtonMenu},
        {"CExtToolControlBar::g_nMsgContinueTrackMenu", &CExtToolControlBar::g_nMsgContinueTrackMenu},
        {"CExtMenuControlBar::g_nMsgPrepareSystemMenu", &CExtMenuControlBar::g_nMsgPrepareSystemMenu},
        {"CExtPopupMenuWnd::g_nMsgPrepareMenu", &CExtPopupMenuWnd::g_nMsgPrepareMenu},
        {"CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu", &CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu},
        {"CExtPopupMenuWnd::g_nMsgTearOff", &CExtPopupMenuWnd::g_nMsgTearOff},
        {"CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection", &CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection},
        {"CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll", &CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll},
        {"CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent", &CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent},
        {"CExtPopupColorMenuWnd::g_nMsgNotifyCustColor", &CExtPopupColorMenuWnd::g_nMsgNotifyCustColor},
        {"CExtDatePickerWnd::g_nMsgSelectionNotification", &CExtDatePickerWnd::g_nMsgSelectionNotification},
        {"CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate", &CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate},
        {"CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent", &CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent},
        {"CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick", &CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick},
        {"CExtHeaderCtrl::g_nMsgHeaderButtonClick", &CExtHeaderCtrl::g_nMsgHeaderButtonClick},
        {"CExtTreeCtrl::g_nMsgTreeItemDelayedFocus", &CExtTreeCtrl::g_nMsgTreeItemDelayedFocus},
        {"CExtDurationWnd::g_nMsgChangingNotification", &CExtDurationWnd::g_nMsgChangingNotification},
        {"CExtDateTimeWnd::g_nMsgChangingNotification", &CExtDateTimeWnd::g_nMsgChangingNotification},
        {"CExtColorCtrl::g_nMsgColorChanged", &CExtColorCtrl::g_nMsgColorChanged},
        {"CExtCustomizeSite::g_nMsgDelayCustomization", &CExtCustomizeSite::g_nMsgDelayCustomization},
        {"CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor", &CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor},
        {"CExtContentExpandWnd::g_nMsgPaintItemContent", &CExtContentExpandWnd::g_nMsgPaintItemContent},
        {"CExtPropertyGridCtrl::g_nMsgInitPropertyGridCtrl", &CExtPropertyGridCtrl::g_nMsgInitPropertyGridCtrl},
        {"CExtLLBaseControlProperties::g_nMsgChangingNotification", &CExtLLBaseControlProperties::g_nMsgChangingNotification},
        {"CExtShellBase::g_nMsgShellItemExecute", &CExtShellBase::g_nMsgShellItemExecute},
        {"CExtShellComboBox::g_nMsgShellLocationChanged", &CExtShellComboBox::g_nMsgShellLocationChanged},
        {"CExtShellListCtrl::g_nMsgShellLocationChanged", &CExtShellListCtrl::g_nMsgShellLocationChanged},
        {"CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged", &g_PaintManagerHolder.m_nMsgPaintManagerChanged},
    };
}

// Runs the probe program with the strings and reads one number per string.
std::vector<UINT> ProbeInSecondProcess(const std::vector<std::string>& names)
{
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string cmd = path;
    // The probe is expected in the directory of the running test program. The +1 keeps the
    // separator; with no separator in the path, npos + 1 wraps to 0 and the bare file name
    // remains.
    cmd = cmd.substr(0, cmd.find_last_of("\\/") + 1) + "cmd_startup_probe.exe";
    // The program path and each name are put in quotes, so a directory with spaces still reaches
    // the probe as one argument.
    std::string line = "\"" + cmd + "\"";
    for (const std::string& n : names)
        line += " \"" + n + "\"";
    // The TRUE makes both pipe ends inheritable. The child needs only the write end, so the read
    // end is taken out of inheritance right after the pipe is made.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE hRead = nullptr, hWrite = nullptr;
    ::CreatePipe(&hRead, &hWrite, &sa, 0);
    ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    // Without this flag the three handles set below would be ignored and the numbers would not
    // arrive in the pipe.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    // Error output shares the pipe with the numbers. Text that is not a number ends the parsing
    // below, so it shows up as a list that is too short.
    si.hStdError = hWrite;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    // CreateProcess takes the command line through a non-const pointer, so it gets its own
    // writable copy with a closing zero.
    std::vector<char> buf(line.begin(), line.end());
    buf.push_back('\0');
    // Handle inheritance must be on for the child to receive the write end. This process then
    // closes its own copy before reading; while that copy stayed open, the pipe would never report
    // its end and the read loop would hang.
    const BOOL ok = ::CreateProcessA(cmd.c_str(), buf.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                     nullptr, &si, &pi);
    ::CloseHandle(hWrite);
    std::string out;
    // If the probe cannot be started, the output stays empty and the function returns an empty
    // list, which the caller's size check reports.
    if (ok) {
        char chunk[512];
        DWORD got = 0;
        // Reads to the end before waiting for the process. A child that fills the pipe blocks
        // until someone reads, so waiting first could leave both sides waiting for each other. The
        // loop ends when the child's write end is closed.
        while (::ReadFile(hRead, chunk, sizeof(chunk), &got, nullptr) && got > 0)
            out.append(chunk, got);
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    ::CloseHandle(hRead);
    std::vector<UINT> ids;
    unsigned v = 0;
    const char* p = out.c_str();
    int consumed = 0;
    // The %n stores how many characters were read and does not count in the result, so 1 means one
    // number was found. For "49200 49201" the first pass takes 5 characters and the second 6, as
    // the leading space is skipped and counted. At the end of the text the result is no longer 1.
    while (std::sscanf(p, "%u%n", &v, &consumed) == 1) {
        ids.push_back(v);
        p += consumed;
    }
    return ids;
}

TEST(Startup, EveryMessageStringGivesTheSameNumberInASecondProcess)
{
    // A fixed count: registering or removing a message needs a new number here.
    EXPECT_EQ(71, ExtStartupMessageCount());
    std::vector<std::string> names;
    for (int i = 0; i < ExtStartupMessageCount(); ++i)
        names.push_back(ExtStartupMessageName(i));
    // This name is added by hand after the toolkit's own list, so it must stay last; the loop
    // below relies on that position.
    names.push_back("CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged");
    const std::vector<UINT> ids = ProbeInSecondProcess(names);
    // Names and numbers are paired by index, so the lengths must agree before the loop reads
    // ids[i].
    ASSERT_EQ(names.size(), ids.size());
    const auto members = Members();
    int checkedMembers = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(0u, ids[i]) << names[i];
        // Leaves out the name added by hand. With 71 listed names it has index 71, and 71 + 1 < 72
        // is false; indices 0 to 70 are looked up.
        if (i + 1 < names.size()) {
            EXPECT_EQ(ids[i], ExtStartupFindMessage(names[i].c_str())) << names[i];
        }
        // Only some of the names have an entry in Members(), so a name that is not found there is
        // no failure.
        auto it = members.find(names[i]);
        if (it != members.end()) {
            EXPECT_EQ(ids[i], *it->second) << names[i];
            ++checkedMembers;
        }
    }
    // Catches the opposite case: a key in Members() that matches none of the names, for example
    // after a typing error, would otherwise be skipped silently.
    EXPECT_EQ(static_cast<int>(members.size()), checkedMembers);
    // Distinct strings, distinct numbers; the same string in two classes is two messages.
    EXPECT_NE(CExtDurationWnd::g_nMsgChangingNotification, CExtDateTimeWnd::g_nMsgChangingNotification);
    // An unknown string yields zero, which is why zero can stand for "not registered" in the
    // checks above.
    EXPECT_EQ(0u, ExtStartupFindMessage("CExtNoSuchClass::g_nMsgNothing"));
}

TEST(Startup, RegisteredClassesAreCreatableByName)
{
    // Like the message count, this changes whenever a class is registered or removed, together
    // with the count after the loop.
    EXPECT_EQ(137, ExtStartupClassCount());
    int created = 0;
    for (int i = 0; i < ExtStartupClassCount(); ++i) {
        const std::string name = ExtStartupClassName(i);
        CRuntimeClass* pClass = CRuntimeClass::FromName(name.c_str());
        ASSERT_NE(nullptr, pClass) << name;
        EXPECT_EQ(0x80000001u, pClass->m_wSchema) << name;
        // Builds the object through the class's own creation function, which gives null for a
        // class that cannot be created dynamically. The object belongs to this loop and is deleted
        // below.
        CObject* pObject = pClass->CreateObject();
        ASSERT_NE(nullptr, pObject) << name;
        // Asks the new object itself for its class. A creation function that built a base class,
        // or a class without its own runtime information, would return a different name here.
        EXPECT_STREQ(name.c_str(), pObject->GetRuntimeClass()->m_lpszClassName);
        delete pObject;
        ++created;
    }
    EXPECT_EQ(137, created);
    // A few lines of the class tree.
    struct Row { const char* cls; const char* base; };
    // The base need not be the direct one, because IsDerivedFrom follows the chain of base classes
    // upwards.
    const Row rows[] = {
        {"CExtReportGridColumn", "CExtGridCellHeaderFilter"},
        {"CExtFormulaGridCell", "CExtGridCellEx"},
        {"CExtRibbonNodeGroup", "CExtRibbonNode"},
        {"CExtPropertyStore", "CExtPropertyItem"},
        {"CExtProgressWnd", "CProgressCtrl"},
        {"CExtDynamicControlBar", "CControlBar"},
        {"CExtGridCellCheckBox", "CExtGridCellString"},
        {"CExtGridCellRadioButton", "CExtGridCellString"},
        {"CExtGridCellNumberBase", "CExtGridCellVariant"},
        {"CExtGridCellObjectSize", "CExtGridCellNumber"},
        {"CExtGridCellPercentage", "CExtGridCellNumber"},
        {"CExtGridCellUpDown", "CExtGridCellNumber"},
        {"CExtGridCellUpDownFontWeight", "CExtGridCellNumberBase"},
        {"CExtPropertyGridCellArea", "CExtGridCellStringDM"},
        {"CExtPropertyGridCellCompound", "CExtGridCellString"},
        {"CExtReportGridItem", "CExtGridCell"},
    };
    // Both names of a row must be known to FromName, since its result is used without a null
    // check.
    for (const Row& r : rows)
        EXPECT_TRUE(CRuntimeClass::FromName(r.cls)->IsDerivedFrom(CRuntimeClass::FromName(r.base)))
            << r.cls;
    // The radio-button cell stands beside the check-box cell, not on it.
    EXPECT_FALSE(CRuntimeClass::FromName("CExtGridCellRadioButton")
                     ->IsDerivedFrom(CRuntimeClass::FromName("CExtGridCellCheckBox")));
    // Here the classes are named in code, not looked up by string, so the headers must declare
    // them.
    EXPECT_TRUE(RUNTIME_CLASS(CExtReportGridItem)->IsDerivedFrom(RUNTIME_CLASS(CExtTreeGridCellNode)));
    EXPECT_TRUE(RUNTIME_CLASS(CExtShellComboBox)->IsDerivedFrom(RUNTIME_CLASS(CExtComboBox)));
    EXPECT_TRUE(RUNTIME_CLASS(CExtComboBox)->IsDerivedFrom(RUNTIME_CLASS(CComboBox)));
    // The tree row node keeps its extents by kind.
    CExtReportGridItem item;
    // The second argument selects the kind: -1 for the minimum, 1 for the maximum, and the current
    // extent when it is left out. The three values differ, so a mix-up between kinds would show.
    item.ExtentSet(5, -1);
    item.ExtentSet(20);
    item.ExtentSet(90, 1);
    // Extra space is kept separately for true and false: after this call the true side reads 3 and
    // the false side still 0.
    item.ExtraSpaceSet(3, true);
    // Starting from zero, a getter that returns true without writing its value fails in the
    // comparisons below.
    INT nMin = 0, nCurrent = 0, nMax = 0;
    EXPECT_TRUE(item.ExtentGet(nMin, -1));
    EXPECT_TRUE(item.ExtentGet(nCurrent));
    EXPECT_TRUE(item.ExtentGet(nMax, 1));
    EXPECT_EQ(5, nMin);
    EXPECT_EQ(20, nCurrent);
    EXPECT_EQ(90, nMax);
    EXPECT_EQ(3, item.ExtraSpaceGet(true));
    EXPECT_EQ(0, item.ExtraSpaceGet(false));
}

} // namespace
