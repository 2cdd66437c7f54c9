// Text colours on the dark looks (Office 2010 Black, the Zidi-ZAZ Shinny Black and Bright
// Blue, Studio Dark 2015, Photoshop and the Office 2007 Obsidian skins): what a control asks
// the look for its text, and the default colours a push-button record gets before it is
// painted. The other looks and high contrast leave both to the theme's table.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include "CExtBarButton.h"
#include "CExtBarMdiRightButton.h"
#include "CExtButton.h"
#include "CExtCheckBox.h"
#include "CExtRadioButton.h"
#include "CExtDatePickerWnd.h"
#include "CExtGroupBox.h"
#include "CExtLabel.h"
#include "PaintManagerScope.h"
#include "CExtMenuControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "CExtRibbonNodeRightButtonsCollection.h"
#include "CExtRibbonPage.h"
#include "CExtTabWnd.h"
#include "CExtToolControlBar.h"

#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

const COLORREF kNoneDarkTextColours = COLORREF(-1);
const COLORREF kLight = RGB(220, 220, 220);
const COLORREF kGrey = RGB(141, 141, 141);

// A parent for the controls; never shown.
class HostWindow
{
public:
    HostWindow()
    {
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Steuerelemente", WS_POPUP, 0, 0, 300, 200,
                       nullptr, nullptr);
    }
    ~HostWindow() { m_wnd.DestroyWindow(); }
    CWnd m_wnd;
};

// A theme whose surface under the controls the test chooses: the colour that the bars'
// background paints behind a control that inherits it, or the face colour of one that does
// not; the ordinary text colours are the test's as well.
template <class T>
class SurfaceTheme : public ContrastManager<T>
{
public:
    SurfaceTheme() : ContrastManager<T>(false)
    {
        this->m_mapTint[COLOR_BTNTEXT] = RGB(30, 30, 30);
        this->m_mapTint[CExtPaintManager::CLR_TEXT_DISABLED] = RGB(100, 100, 100);
        SetSurface(RGB(40, 40, 40), false);
    }
    void SetSurface(COLORREF clr, bool bInherited)
    {
        m_clrSurface = clr;
        m_bInherited = bInherited;
        this->m_mapTint[CExtPaintManager::CLR_3DFACE_OUT] = bInherited ? RGB(255, 0, 255) : clr;
    }
    bool ShouldInheritBackground(CObject*, LPARAM) override { return m_bInherited; }
    bool PaintDockBarBackground(bool, CDC& dc, CWnd* pWnd, LPARAM) override
    {
        RECT rc;
        ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
        HBRUSH hBrush = ::CreateSolidBrush(m_clrSurface);
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
        return true;
    }
    COLORREF m_clrSurface = 0;
    bool m_bInherited = false;
};

// The themes of the family by kind, with the high-contrast answer and the surface chosen by
// the test.
// The light text of a dark look (Obsidian's is white).
struct ThemeUnderTest
{
    std::string strName;
    std::unique_ptr<CExtPaintManagerOffice2007_Impl> pPM;
    bool* pHighContrast;
    std::function<void(COLORREF, bool)> setSurface;
    COLORREF clrLight;
};

template <class T>
ThemeUnderTest MakeTheme(const char* strName, COLORREF clrLight = kLight)
{
    auto* p = new SurfaceTheme<T>();
    return { strName, std::unique_ptr<CExtPaintManagerOffice2007_Impl>(p), &p->m_bHighContrast,
             [p](COLORREF clr, bool bInherited) { p->SetSurface(clr, bInherited); }, clrLight };
}

std::vector<ThemeUnderTest> DarkThemes()
{
    std::vector<ThemeUnderTest> v;
    v.push_back(MakeTheme<CExtPaintManagerOffice2010_R2_Black>("Office 2010 Black"));
    v.push_back(MakeTheme<CExtPaintManager_ZidiZAZ_Black>("Zidi-ZAZ Shinny Black"));
    v.push_back(MakeTheme<CExtPaintManager_ZidiZAZ_SkyBlue>("Zidi-ZAZ Bright Blue"));
    v.push_back(MakeTheme<CExtPaintManagerStudioDark2015>("Studio Dark 2015"));
    v.push_back(MakeTheme<CExtPaintManager_Photoshop>("Photoshop"));
    const COLORREF kWhite = RGB(255, 255, 255);
    v.push_back(MakeTheme<CExtPaintManagerOffice2007_R2_Obsidian>("Office 2007 Obsidian", kWhite));
    v.push_back(MakeTheme<CExtPaintManagerOffice2007_R3_Obsidian>("Office 2007 Obsidian R3", kWhite));
    v.push_back(MakeTheme<CExtPaintManagerOffice2007_Black>("Office 2007 Black", kWhite));
    return v;
}

std::vector<ThemeUnderTest> OtherThemes()
{
    std::vector<ThemeUnderTest> v;
    v.push_back(MakeTheme<CExtPaintManagerOffice2010_R1>("Office 2010 White"));
    v.push_back(MakeTheme<CExtPaintManagerOffice2010_R2_Blue>("Office 2010 Blue"));
    v.push_back(MakeTheme<CExtPaintManager_ZidiZAZ_BBlue>("Zidi-ZAZ Blue (light captions)"));
    v.push_back(MakeTheme<CExtPaintManagerStudioBlue2015>("Studio Blue 2015"));
    v.push_back(MakeTheme<CExtPaintManagerOffice2007_R2_LunaBlue>("Office 2007 Luna Blue"));
    return v;
}

struct TextCase
{
    const char* strWhat;
    CObject* pObject;
    bool bEnabled, bHover, bPushed;
    COLORREF clrExpected;
};

COLORREF Ask(CExtPaintManager& pm, const TextCase& c)
{
    CClientDC dc(nullptr);
    return pm.QueryControlTextColor(dc, c.bEnabled, false, c.bHover, c.bPushed, c.pObject);
}

} // namespace

TEST(DarkTextColours, ControlTextColourOfEachKindOfControl)
{
    HostWindow host;
    CExtButton plain, own, normalOnly;
    const RECT rc = { 0, 0, 80, 24 };
    ASSERT_TRUE(plain.Create("Knopf", WS_CHILD | BS_PUSHBUTTON, rc, &host.m_wnd, 101));
    ASSERT_TRUE(own.Create("Eigene", WS_CHILD | BS_PUSHBUTTON, rc, &host.m_wnd, 102));
    ASSERT_TRUE(normalOnly.Create("Normal", WS_CHILD | BS_PUSHBUTTON, rc, &host.m_wnd, 103));
    own.SetTextColorNormal(RGB(10, 20, 30));
    own.SetTextColorHover(RGB(40, 50, 60));
    own.SetTextColorPressed(RGB(70, 80, 90));
    own.SetTextColorDisabled(RGB(1, 1, 1));
    normalOnly.SetTextColorNormal(RGB(10, 20, 30));
    CExtGroupBox group, groupOwn;
    ASSERT_TRUE(group.Create("Gruppe", WS_CHILD | BS_GROUPBOX, RECT{ 0, 30, 200, 90 }, &host.m_wnd, 104));
    ASSERT_TRUE(groupOwn.Create("Gruppe", WS_CHILD | BS_GROUPBOX, RECT{ 0, 30, 200, 90 }, &host.m_wnd, 105));
    groupOwn.SetCaptionTextColor(true, RGB(5, 6, 7));
    groupOwn.SetCaptionTextColor(false, RGB(8, 9, 10));
    CExtTabWnd tabs;
    CExtLabel label;
    ASSERT_TRUE(label.Create("Beschriftung", WS_CHILD, RECT{ 0, 100, 100, 120 }, &host.m_wnd, 106));
    CExtCheckBox check, checkOwn, pushLike;
    CExtRadioButton radio;
    ASSERT_TRUE(check.Create("Messen", WS_CHILD | BS_AUTOCHECKBOX, rc, &host.m_wnd, 107));
    ASSERT_TRUE(checkOwn.Create("Eigene", WS_CHILD | BS_AUTOCHECKBOX, rc, &host.m_wnd, 108));
    ASSERT_TRUE(pushLike.Create("Umschalten", WS_CHILD | BS_AUTOCHECKBOX | BS_PUSHLIKE, rc, &host.m_wnd, 109));
    ASSERT_TRUE(radio.Create("USB", WS_CHILD | BS_AUTORADIOBUTTON, rc, &host.m_wnd, 110));
    checkOwn.SetTextColorNormal(RGB(10, 20, 30));
    checkOwn.SetTextColorDisabled(RGB(1, 1, 1));

    const TextCase cases[] = {
        { "button", &plain, true, false, false, kLight },
        { "button hot", &plain, true, true, false, kLight },
        { "button pressed", &plain, true, false, true, kLight },
        { "button disabled", &plain, false, false, false, kGrey },
        { "own colours", &own, true, false, false, RGB(10, 20, 30) },
        { "own colours hot", &own, true, true, false, RGB(40, 50, 60) },
        { "own colours pressed", &own, true, false, true, RGB(70, 80, 90) },
        { "own colours hot and pressed", &own, true, true, true, RGB(70, 80, 90) },
        { "own colours disabled (hot and pressed)", &own, false, true, true, RGB(1, 1, 1) },
        { "only a normal colour, hot", &normalOnly, true, true, false, RGB(10, 20, 30) },
        { "only a normal colour, pressed", &normalOnly, true, false, true, RGB(10, 20, 30) },
        { "only a normal colour, disabled", &normalOnly, false, false, false, kGrey },
        { "group box", &group, true, false, false, kLight },
        { "group box disabled", &group, false, false, false, kGrey },
        { "group box with caption colours", &groupOwn, true, false, false, RGB(5, 6, 7) },
        { "group box with caption colours, disabled", &groupOwn, false, false, false, RGB(8, 9, 10) },
        { "tab window", &tabs, true, true, false, kNoneDarkTextColours },
        { "tab window disabled", &tabs, false, false, false, kGrey },
        { "label", &label, true, false, false, kLight },
        { "label disabled", &label, false, false, false, kGrey },
        { "check box", &check, true, false, false, kLight },
        { "check box hot", &check, true, true, false, kLight },
        { "check box disabled", &check, false, false, false, kGrey },
        { "radio button", &radio, true, false, false, kLight },
        { "radio button disabled", &radio, false, false, false, kGrey },
        { "check box with own colours", &checkOwn, true, false, false, RGB(10, 20, 30) },
        { "check box with own colours, disabled", &checkOwn, false, false, false, RGB(1, 1, 1) },
        { "push-like check box", &pushLike, true, false, false, kLight },
        { "no control", nullptr, true, false, false, kNoneDarkTextColours },
        { "no control, disabled", nullptr, false, false, false, kNoneDarkTextColours },
    };
    // On a light surface the light texts would hardly be read: the controls that stand on
    // the surface (group boxes, labels, check boxes and radio buttons without colours of
    // their own) keep the ordinary colours there; buttons (push-like check boxes too) paint
    // their own faces and tab windows their own strip.
    for (ThemeUnderTest& t : DarkThemes()) {
        SCOPED_TRACE(t.strName);
        auto expected = [&](const TextCase& c) { return c.clrExpected == kLight ? t.clrLight : c.clrExpected; };
        auto onLightSurface = [&](const TextCase& c) {
            const bool bOnSurface = c.pObject == &group || c.pObject == &label
                || c.pObject == &check || c.pObject == &radio;
            return bOnSurface ? kNoneDarkTextColours : expected(c);
        };
        // A dark surface, inherited from the bars or the face colour.
        for (bool bInherited : { false, true }) {
            t.setSurface(RGB(40, 40, 40), bInherited);
            for (const TextCase& c : cases)
                EXPECT_EQ(expected(c), Ask(*t.pPM, c)) << c.strWhat << " on a dark surface"
                                                         << (bInherited ? " (inherited)" : "");
        }
        for (bool bInherited : { false, true }) {
            t.setSurface(RGB(230, 230, 230), bInherited);
            for (const TextCase& c : cases)
                EXPECT_EQ(onLightSurface(c), Ask(*t.pPM, c)) << c.strWhat << " on a light surface"
                                                             << (bInherited ? " (inherited)" : "");
        }
        t.setSurface(RGB(40, 40, 40), false);
        // High contrast: the theme's colours everywhere.
        *t.pHighContrast = true;
        for (const TextCase& c : cases)
            EXPECT_EQ(kNoneDarkTextColours, Ask(*t.pPM, c)) << c.strWhat << " in high contrast";
    }
    for (ThemeUnderTest& t : OtherThemes()) {
        SCOPED_TRACE(t.strName);
        for (const TextCase& c : cases)
            EXPECT_EQ(kNoneDarkTextColours, Ask(*t.pPM, c)) << c.strWhat;
    }
}

namespace {

// A theme that notes the default colours of the push-button record it is given to paint
// (where the caption or the ribbon button is drawn), and paints nothing itself.
template <class T>
class RecordingTheme : public ContrastManager<T>
{
public:
    RecordingTheme() : ContrastManager<T>(false) {}
    void PaintPushButtonText(LPARAM, CDC&, const RECT&, PAINTPUSHBUTTONDATA& data) override
    {
        Note(data);
    }
    void PaintRibbonButton(CDC&, PAINTPUSHBUTTONDATA& data) override { Note(data); }
    void Note(const PAINTPUSHBUTTONDATA& data)
    {
        ++m_nSeen;
        m_clrNormal = data.m_arrColors[1];
        m_clrDisabled = data.m_arrColors[0];
    }
    int m_nSeen = 0;
    COLORREF m_clrNormal = 0, m_clrDisabled = 0;
};

// A bar button with a text of its own (the command manager is not asked).
class CTextBarButton : public CExtBarButton
{
public:
    CTextBarButton(CExtToolControlBar* pBar, LPCTSTR strText)
        : CExtBarButton(pBar, 0x8201, 0), m_sText(strText) {}
    CString GetText() override { return m_sText; }
    CString m_sText;
};

struct RecordCase
{
    const char* strWhat;
    CObject* pObject;
    BYTE nStates;    // 0x04 hover, 0x08 pushed, 0x40 enabled
    BYTE nStates2;   // 0x40 drop-down part pressed
    COLORREF clrNormalIn, clrDisabledIn;
    COLORREF clrNormal, clrDisabled;
};

template <class T>
std::pair<COLORREF, COLORREF> PaintRecord(RecordingTheme<T>& pm, const RecordCase& c)
{
    CClientDC dc(nullptr);
    PAINTPUSHBUTTONDATA data(c.pObject, RECT{ 0, 0, 120, 30 }, "Text", nullptr, true, true,
                             false, false, false, true, false);
    data.m_nStates = BYTE((data.m_nStates & ~0x4C) | c.nStates);
    data.m_nStates2 = c.nStates2;
    data.m_arrColors[1] = c.clrNormalIn;
    data.m_arrColors[0] = c.clrDisabledIn;
    const int nSeen = pm.m_nSeen;
    pm.PaintPushButton(dc, data);
    EXPECT_EQ(nSeen + 1, pm.m_nSeen) << c.strWhat << ": the record reaches the painter";
    return { pm.m_clrNormal, pm.m_clrDisabled };
}

} // namespace

TEST(DarkTextColours, PushButtonRecordDefaultsByObject)
{
    HostWindow host;
    CButton button;
    ASSERT_TRUE(button.Create("Knopf", WS_CHILD | BS_PUSHBUTTON, RECT{ 0, 0, 80, 24 }, &host.m_wnd, 201));
    CExtButton extButton;
    CExtPopupMenuWnd popup;
    CExtMenuControlBar menuBar;
    CExtDatePickerWnd datePicker;
    CExtLabel label;
    CExtToolControlBar toolBar, markedBar, otherMarkedBar;
    markedBar.m_nToolBarFlags |= 0x08;       // marked menu-like while docked
    otherMarkedBar.m_nToolBarFlags |= 0x04;  // marked menu-like only while floating
    CExtRibbonPage page;
    CExtBarMdiRightButton mdiAlone, mdiOnMenuBar(&menuBar);
    CTextBarButton onToolBar(&toolBar, "Werkzeug"), onMarkedBar(&markedBar, "Werkzeug"),
        onOtherMarkedBar(&otherMarkedBar, "Werkzeug"), tracked(&toolBar, "Werkzeug"),
        onMenuBar(&menuBar, "Datei"), onPage(&page, "Einfügen"), onPageNoText(&page, ""),
        onPageRight(&page, "Hilfe"), alone(nullptr, "Allein");
    CExtRibbonNodeRightButtonsCollection rightNode;
    onPageRight.SetCustomizedCmdNode(&rightNode);
    onPageRight.SetBasicCmdNode(&rightNode);

    const BYTE kEnabled = 0x40;
    const RecordCase cases[] = {
        { "no object", nullptr, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kLight, kGrey },
        { "no object, hot", nullptr, kEnabled | 0x04, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
        { "no object, pushed", nullptr, kEnabled | 0x08, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
        { "no object, drop-down pressed", nullptr, kEnabled, 0x40, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
        { "no object, disabled", nullptr, 0, 0, kNoneDarkTextColours, kNoneDarkTextColours, kLight, kGrey },
        { "own text colour", nullptr, kEnabled, 0, RGB(1, 2, 3), kNoneDarkTextColours, RGB(1, 2, 3), kGrey },
        { "own disabled colour", nullptr, kEnabled, 0, kNoneDarkTextColours, RGB(4, 5, 6), kLight, RGB(4, 5, 6) },
        { "standard button", &button, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours },
        { "toolkit button (a standard one)", &extButton, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours },
        { "popup menu", &popup, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
        { "menu bar", &menuBar, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
        { "date picker", &datePicker, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
        { "label", &label, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kLight, kGrey },
        { "MDI button without bar", &mdiAlone, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kLight, kGrey },
        { "MDI button on a menu bar", &mdiOnMenuBar, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kLight, kGrey },
        { "bar button without bar", &alone, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kLight, kGrey },
        { "tool bar button", &onToolBar, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kLight, kGrey },
        { "docked bar marked menu-like", &onMarkedBar, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
        { "docked bar marked only when floating", &onOtherMarkedBar, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours,
          kLight, kGrey },
        { "menu bar button", &onMenuBar, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
        { "ribbon page button", &onPage, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kLight, kGrey },
        { "ribbon page button without text", &onPageNoText, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
        { "ribbon right-hand button", &onPageRight, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kGrey },
    };
    RecordingTheme<CExtPaintManagerOffice2010_R2_Black> black;
    RecordingTheme<CExtPaintManager_Photoshop> photoshop;
    for (const RecordCase& c : cases) {
        for (auto result : { PaintRecord(black, c), PaintRecord(photoshop, c) }) {
            EXPECT_EQ(c.clrNormal, result.first) << c.strWhat;
            EXPECT_EQ(c.clrDisabled, result.second) << c.strWhat;
        }
    }
    // The button whose drop-down the bars track keeps the theme's colour.
    CExtBarButton* pOldTracked = CExtToolControlBar::g_pTrackingMenuTBB;
    CExtToolControlBar::g_pTrackingMenuTBB = &tracked;
    const RecordCase trackedCase = { "tracked button", &tracked, kEnabled, 0, kNoneDarkTextColours, kNoneDarkTextColours,
                                     kNoneDarkTextColours, kGrey };
    const auto result = PaintRecord(black, trackedCase);
    CExtToolControlBar::g_pTrackingMenuTBB = pOldTracked;
    EXPECT_EQ(kNoneDarkTextColours, result.first);
    EXPECT_EQ(kGrey, result.second);

    // High contrast (the XP look) and the light looks leave the record alone.
    black.m_bHighContrast = true;
    RecordingTheme<CExtPaintManagerOffice2010_R1> white;
    RecordingTheme<CExtPaintManager_ZidiZAZ_BBlue> blue;
    for (const RecordCase& c : { cases[0], cases[16], cases[20] }) {
        const std::pair<COLORREF, COLORREF> none = { kNoneDarkTextColours, kNoneDarkTextColours };
        EXPECT_EQ(none, PaintRecord(black, c)) << c.strWhat << " in high contrast";
        EXPECT_EQ(none, PaintRecord(white, c)) << c.strWhat << " in Office 2010 White";
        EXPECT_EQ(none, PaintRecord(blue, c)) << c.strWhat << " in Zidi-ZAZ Blue";
    }

    // Obsidian's own rules on the same cases (in the same order): white only for a button
    // without an object, a control that is no bar button, popup, menu bar or date picker,
    // and a bar button on a menu bar (not a ribbon page) or on a docked bar marked
    // menu-like; never for the MDI buttons; grey when disabled unless a standard button.
    const COLORREF kWhite = RGB(255, 255, 255), kNone = kNoneDarkTextColours;
    const std::pair<COLORREF, COLORREF> obsidianRows[] = {
        { kWhite, kGrey },               // no object
        { kNone, kGrey },                // hot
        { kNone, kGrey },                // pushed
        { kNone, kGrey },                // drop-down pressed
        { kWhite, kGrey },               // disabled
        { RGB(1, 2, 3), kGrey },         // own text colour
        { kWhite, RGB(4, 5, 6) },        // own disabled colour
        { kNone, kNone },                // standard button
        { kNone, kNone },                // toolkit button
        { kNone, kGrey },                // popup menu
        { kNone, kGrey },                // menu bar
        { kNone, kGrey },                // date picker
        { kWhite, kGrey },               // label
        { kNone, kGrey },                // MDI button without bar
        { kNone, kGrey },                // MDI button on a menu bar
        { kNone, kGrey },                // bar button without bar
        { kNone, kGrey },                // tool bar button (docked, not marked)
        { kWhite, kGrey },               // docked bar marked menu-like
        { kNone, kGrey },                // docked bar marked only when floating
        { kWhite, kGrey },               // menu bar button
        { kNone, kGrey },                // ribbon page button (a docked page, not marked)
        { kNone, kGrey },                // ribbon page button without text
        { kNone, kGrey },                // ribbon right-hand button
    };
    static_assert(std::size(obsidianRows) == std::size(cases), "one row per case");
    RecordingTheme<CExtPaintManagerOffice2007_R2_Obsidian> obsidian;
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(obsidianRows[i], PaintRecord(obsidian, cases[i])) << "Obsidian: " << cases[i].strWhat;
    // A ribbon page is a bar like any other: marked menu-like while docked, its buttons
    // take the white text.
    page.m_nToolBarFlags |= 0x08;
    EXPECT_EQ(std::make_pair(kWhite, kGrey), PaintRecord(obsidian, cases[20])) << "marked page";
    page.m_nToolBarFlags &= BYTE(~0x08);
    // The button whose image a bar is painting keeps the theme's colour.
    g_pExtBarPaintingHostedCtrl = &onMenuBar;
    const auto hosted = PaintRecord(obsidian, cases[19]);
    g_pExtBarPaintingHostedCtrl = nullptr;
    EXPECT_EQ(std::make_pair(kNone, kGrey), hosted);
    // High contrast: the XP button with the record as it came.
    obsidian.m_bHighContrast = true;
    EXPECT_EQ(std::make_pair(kNone, kNone), PaintRecord(obsidian, cases[0]));
    onPageRight.SetCustomizedCmdNode(nullptr);
    onPageRight.SetBasicCmdNode(nullptr);
}

#include "OfficeRealFrameTest.h"
#include "PaintTestSupport.h"
#include "RibbonTestFrames.h"

namespace {

class DarkToolBarOnScreen : public OfficeRealFrameTest
{
};

// The pixels of a window's client area as the screen shows them, counted by colour.
int CountScreenPixels(HWND hWnd, const RECT& rcClient, COLORREF clr)
{
    const int cx = rcClient.right - rcClient.left, cy = rcClient.bottom - rcClient.top;
    PixelCanvas canvas(cx, cy, RGB(0, 0, 0));
    POINT pt = { rcClient.left, rcClient.top };
    ::ClientToScreen(hWnd, &pt);
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(canvas.dc().GetSafeHdc(), 0, 0, cx, cy, hScreen, pt.x, pt.y, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
    int n = 0;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            n += canvas.At(x, y) == clr ? 1 : 0;
    return n;
}

} // namespace

// A tool bar's text button on a real frame under Office 2010 Black shows its caption in the
// light default colour, and in grey when disabled; under Office 2010 White the light colour
// does not show (its disabled text is the table's grey as well). Leaves
// office_dark_toolbar.bmp and office_dark_toolbar_disabled.bmp.
TEST_F(DarkToolBarOnScreen, ToolBarCaptionsTakeTheDarkLooksDefaultColours)
{
    struct Case { const char* strClass; bool bDisabled; int nLight, nGrey; const char* strShot; };
    // nLight / nGrey: 1 some pixels of the colour, 0 none, -1 not asked.
    const Case cases[] = {
        { "CExtPaintManagerOffice2010_R2_Black", false, 1, 0, "office_dark_toolbar" },
        { "CExtPaintManagerOffice2010_R2_Black", true, 0, 1, "office_dark_toolbar_disabled" },
        { "CExtPaintManagerOffice2010_R1", false, 0, -1, nullptr },
        { "CExtPaintManagerOffice2010_R1", true, 0, 1, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strClass) + (c.bDisabled ? " disabled" : ""));
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(CRuntimeClass::FromName(c.strClass)));
        CRibbonPlainFrame frame;
        ASSERT_TRUE(frame.Create(nullptr, "Telv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 CRect(30, 30, 430, 230)));
        CExtToolControlBar bar;
        ASSERT_TRUE(bar.Create("Werkzeuge", &frame, 0xE800, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        auto* pButton = new CTextBarButton(&bar, "Messen Starten");
        ASSERT_TRUE(bar.InsertButtonObject(-1, pButton, false));
        if (c.bDisabled)
            pButton->ModifyStyle(TBBS_DISABLED);
        frame.ShowWindow(SW_SHOWNA);
        frame.RecalcLayout();
        ::RedrawWindow(frame.m_hWnd, nullptr, nullptr,
                       RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        if (c.strShot != nullptr)
            EXPECT_FALSE(SaveWindowShot(bar.m_hWnd, c.strShot).empty());
        RECT rcBar;
        bar.GetClientRect(&rcBar);
        const int nLight = CountScreenPixels(bar.m_hWnd, rcBar, RGB(220, 220, 220));
        const int nGrey = CountScreenPixels(bar.m_hWnd, rcBar, RGB(141, 141, 141));
        EXPECT_EQ(c.nLight == 1, nLight > 10) << nLight;
        if (c.nGrey >= 0)
            EXPECT_EQ(c.nGrey == 1, nGrey > 10) << nGrey;
        bar.DestroyWindow();
        frame.DestroyWindow();
        PumpPending();
    }
}

// A floating tool bar marks itself menu-like with the other bit: 0x04 keeps the theme's
// colour there, 0x08 (the docked bars' mark) does not.
TEST_F(DarkToolBarOnScreen, FloatingBarsAreMarkedMenuLikeByTheirOwnBit)
{
    CRibbonPlainFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Telv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CRect(30, 30, 430, 230)));
    frame.EnableDocking(CBRS_ALIGN_ANY);
    CExtToolControlBar bar;
    ASSERT_TRUE(bar.Create("Werkzeuge", &frame, 0xE800, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    auto* pButton = new CTextBarButton(&bar, "Messen");
    ASSERT_TRUE(bar.InsertButtonObject(-1, pButton, false));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    frame.ShowWindow(SW_SHOWNA);
    frame.FloatControlBar(&bar, CPoint(200, 200));
    PumpPending();
    ASSERT_TRUE(bar.IsFloating());

    RecordingTheme<CExtPaintManagerOffice2010_R2_Black> black;
    const RecordCase c = { "floating tool bar button", pButton, 0x40, 0, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours, kNoneDarkTextColours };
    struct Row { BYTE nMark; COLORREF clrNormal; };
    const Row rows[] = { { 0x00, kLight }, { 0x04, kNoneDarkTextColours }, { 0x08, kLight } };
    const BYTE nFlags = bar.m_nToolBarFlags;
    for (const Row& r : rows) {
        bar.m_nToolBarFlags = BYTE((nFlags & ~0x0C) | r.nMark);
        EXPECT_EQ(r.clrNormal, PaintRecord(black, c).first) << int(r.nMark);
    }
    bar.m_nToolBarFlags = nFlags;
    bar.DestroyWindow();
    frame.DestroyWindow();
    PumpPending();
}

// Obsidian gives labels on its dark surfaces white text. A label that paints a background
// colour of its own keeps that text only where it reads there: on a white background of its
// own (the program's second panel) it writes in a dark colour.
TEST(DarkTextColours, ALabelWithALightBackgroundOfItsOwnKeepsReadableText)
{
    PaintManagerScope scope;
    // The labels stand on a dark surface (RGB(40,40,40)).
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new SurfaceTheme<CExtPaintManagerOffice2007_R2_Obsidian>()));
    HostWindow host;
    CExtLabel plain, onWhite, onDark;
    ASSERT_TRUE(plain.Create("Gain Cosinus:", WS_CHILD, RECT{ 0, 0, 100, 20 }, &host.m_wnd, 301));
    ASSERT_TRUE(onWhite.Create("Gain Cosinus:", WS_CHILD, RECT{ 0, 30, 100, 50 }, &host.m_wnd, 302));
    ASSERT_TRUE(onDark.Create("Gain Cosinus:", WS_CHILD, RECT{ 0, 60, 100, 80 }, &host.m_wnd, 303));
    onWhite.SetBkColor(RGB(255, 255, 255));
    onDark.SetBkColor(RGB(40, 40, 40));
    EXPECT_EQ(RGB(255, 255, 255), plain.GetTextColor(true)) << "the look's own answer";
    EXPECT_EQ(RGB(255, 255, 255), onDark.GetTextColor(true)) << "white reads on a dark background";
    // The theme's ordinary text colour, which this test set (SurfaceTheme: RGB(30,30,30)).
    EXPECT_EQ(RGB(30, 30, 30), onWhite.GetTextColor(true)) << "the ordinary text colour on white";
}
