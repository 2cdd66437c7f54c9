/*
 * Drives modal boxes and dialogs from within their own message loops, and prepares the
 * application, the simulated adapter and a document for a test. MessageBoxResponder and
 * ModalScript both work from thread timers whose callbacks carry no object, so each finds its
 * instance through a static s_active and only one of each class can be live at a time. ModalScript
 * pauses while a message box shows, which leaves the box to the responder. ConfigEngine changes
 * the application state without restoring it, so an AppStateScope has to be constructed before it.
 */
#include "ConfigTestSupport.h"

#include "DNAAMessageBox.h"
#include "EngineSim.h"
#include "TelvDocEngine.h"
#include "TelvModell.h"

#include <cstring>

MessageBoxResponder* MessageBoxResponder::s_active = nullptr;

MessageBoxResponder::MessageBoxResponder()
{
    s_active = this;
    // A timer without a window is dispatched by whichever message loop this thread runs, including
    // the one inside a message box. That lets Poll work while the test itself is blocked in the
    // call.
    m_timer = ::SetTimer(nullptr, 0, 10, &MessageBoxResponder::OnTimer);
}

MessageBoxResponder::~MessageBoxResponder()
{
    ::KillTimer(nullptr, m_timer);
    s_active = nullptr;
}

void MessageBoxResponder::Queue(int button, std::function<void(HWND)> inspect)
{
    m_answers.push_back({button, std::move(inspect)});
}

void CALLBACK MessageBoxResponder::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_active)
        s_active->Poll();
}

namespace
{
BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam)
{
    char cls[16] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    // A message box: the dialog class with the text static of id 0xFFFF.
    if (std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, 0xFFFF))
    {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        // FALSE ends the enumeration at the first match. Without a match the caller's handle keeps
        // its initial null.
        return FALSE;
    }
    return TRUE;
}

// Identifies the icon by handle: LoadIcon returns the same shared handle for a system icon each
// time, so comparing handles is enough.
UINT IconOf(HWND box)
{
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        // SS_ICON is a value of the type field and not a bit of its own, so the style is masked
        // before the comparison.
        if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
            continue;
        HICON icon = reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
        if (icon == ::LoadIconA(nullptr, IDI_HAND))
            return MB_ICONERROR;
        if (icon == ::LoadIconA(nullptr, IDI_EXCLAMATION))
            return MB_ICONWARNING;
        if (icon == ::LoadIconA(nullptr, IDI_ASTERISK))
            return MB_ICONINFORMATION;
        if (icon == ::LoadIconA(nullptr, IDI_QUESTION))
            return MB_ICONQUESTION;
    }
    return 0;
}
} // namespace

bool MessageBoxShowing()
{
    HWND box = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    return box != nullptr;
}

void MessageBoxResponder::Poll()
{
    HWND box = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return;
    // The box answers only once: it is hidden as soon as it was answered.
    SeenBox s;
    s.caption = WindowText(box);
    s.text = ItemText(box, 0xFFFF);
    s.icon = IconOf(box);
    seen.push_back(s);
    Answer a{IDOK, nullptr};
    if (!m_answers.empty())
    {
        a = m_answers.front();
        m_answers.erase(m_answers.begin());
    }
    if (a.inspect)
        a.inspect(box);
    ::ShowWindow(box, SW_HIDE);
    // The click is posted, not sent, so this timer callback returns before the box handles it and
    // closes.
    HWND button = ::GetDlgItem(box, a.button);
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(a.button, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

ModalScript* ModalScript::s_active = nullptr;

ModalScript::ModalScript(std::function<bool()> step) : m_step(std::move(step)), m_done(false)
{
    s_active = this;
    m_timer = ::SetTimer(nullptr, 0, 5, &ModalScript::OnTimer);
}

ModalScript::~ModalScript()
{
    ::KillTimer(nullptr, m_timer);
    s_active = nullptr;
}

void CALLBACK ModalScript::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ModalScript* self = s_active;
    // While a message box is open the step is skipped, and the next tick tries again.
    if (!self || self->m_done || MessageBoxShowing())
        return;
    // A step may run a nested loop (a message box); it must not be entered twice.
    self->m_done = true;
    // m_done serves as the re-entry lock during the step and then takes its result: false lets the
    // next tick call the step again, true ends the script.
    const bool finished = self->m_step();
    // The step may have ended the script's life. In that case s_active differs from self, and the
    // member must not be touched.
    if (s_active == self)
        self->m_done = finished;
}

std::string WindowText(HWND hWnd)
{
    // Longer texts are cut to 4095 characters. If the call fails, the result is the empty string.
    char text[4096] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

std::string ItemText(HWND hDlg, int id)
{
    return WindowText(::GetDlgItem(hDlg, id));
}

void ClickButton(HWND hDlg, int id)
{
    HWND button = ::GetDlgItem(hDlg, id);
    // A failed ASSERT leaves only this helper; the calling test records the failure and carries
    // on.
    ASSERT_NE(nullptr, button) << "control " << id;
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void SelectComboItem(HWND hDlg, int id, int index)
{
    // CB_SETCURSEL does not notify the parent, so the dialog would miss the change without the
    // CBN_SELCHANGE that follows.
    HWND combo = ::GetDlgItem(hDlg, id);
    ASSERT_NE(nullptr, combo) << "control " << id;
    ::SendMessageA(combo, CB_SETCURSEL, index, 0);
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::string ComboText(HWND hDlg, int id)
{
    HWND combo = ::GetDlgItem(hDlg, id);
    const int sel = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected.
    if (sel < 0)
        return "";
    char text[256] = "";
    ::SendMessageA(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text));
    return text;
}

bool Shown(HWND hDlg, int id)
{
    // IsWindowVisible would also depend on the parents and report false for a control on a hidden
    // page.
    return (::GetWindowLongA(::GetDlgItem(hDlg, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

void TypeChars(HWND hWnd, const std::string& chars)
{
    // The cast keeps characters above 0x7F positive: 0xE4 is sent as 228, not as -28.
    for (char c : chars)
        ::SendMessageA(hWnd, WM_CHAR, static_cast<unsigned char>(c), 1);
}

AppStateScope::AppStateScope()
    : m_options(theApp.m_Options), m_nChipType(theApp.m_nChipType), m_bMakerMode(theApp.m_bMakerMode),
      m_bMeasuring(theApp.m_bMeasuring), m_device(theApp.m_DeviceInfo)
{
}

AppStateScope::~AppStateScope()
{
    theApp.m_Options = m_options;
    theApp.m_nChipType = m_nChipType;
    theApp.m_bMakerMode = m_bMakerMode;
    theApp.m_bMeasuring = m_bMeasuring;
    theApp.m_DeviceInfo = m_device;
}

DnaaSectionScope::DnaaSectionScope()
{
    ClearDoNotAskAgainAnswers();
}

DnaaSectionScope::~DnaaSectionScope()
{
    ClearDoNotAskAgainAnswers();
}

ConfigEngine::ConfigEngine(const std::string& scenario, const char* serial, int chipType)
{
    theApp.BuildTables();
    // The program's defaults where the test process has none.
    if (theApp.m_Options.wClockDivisor == 0)
        theApp.m_Options.wClockDivisor = 2;
    // Zero counts as not set; a value chosen by the test beforehand is kept.
    if (theApp.m_Options.nMaxSampleCount == 0)
        theApp.m_Options.nMaxSampleCount = 100000;
    ResetModelForUsb();
    LoadSimScenario(scenario);
    if (serial)
    {
        // The device record is copied from the list entry with the same serial number. With a null
        // serial, or without a match, m_DeviceInfo keeps its earlier content.
        OpenUsbDevice(serial);
        CTelvModell& m = g_TelvModell;
        for (unsigned i = 0; i < m.m_DevList.dwNumDevs; ++i)
            if (std::strcmp(m.m_DevList.pDevInfo[i].SerialNumber, serial) == 0)
                theApp.m_DeviceInfo = m.m_DevList.pDevInfo[i];
    }
    theApp.m_nChipType = chipType;
    m_doc.reset(new CTelvDoc);
    // The unique_ptr owns the document, so the document must not delete itself as well.
    m_doc->m_bAutoDelete = FALSE;
}

ConfigEngine::~ConfigEngine()
{
    // The document goes first, while the adapter and the device list still exist; the list is
    // freed last.
    m_doc.reset();
    CloseModelAdapter();
    g_TelvModell.FreeDeviceList();
}

void FillRing(const CTempFolder& folder, int capacity, const std::vector<_STRUCT_FPGAVALUES>& records)
{
    const std::string path = folder.File(TELV_STREAM_FILE_NAME);
    ASSERT_EQ(1, theApp.m_StreamFile.Open(path.c_str(), capacity, nullptr));
    int written = 0;
    // With no records the ring is simply left open and empty. The file stays open on return in
    // either case.
    if (!records.empty())
    {
        ASSERT_EQ(1, theApp.m_StreamFile.Append(records.data(), static_cast<int>(records.size()), &written));
        ASSERT_EQ(static_cast<int>(records.size()), written);
    }
}

const char* const kDefaultDevice = "device type=8 serial=M desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n";

std::string LocaleDecimal()
{
    // The point remains as the fallback if the locale query fails.
    char sep[8] = ".";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, sizeof(sep));
    return sep;
}
