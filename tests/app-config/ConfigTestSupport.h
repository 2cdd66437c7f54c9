// Helpers of the configuration, export and About tests: answering the program's message
// boxes as a user would, driving modal dialogs from their own message loop, the simulated
// adapter behind the real libraries, and scopes that restore the application state.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "EngineApp.h"
#include "EngineTestUtil.h"
#include "TelvDoc.h"


// One message box seen by the responder.
struct SeenBox
{
    std::string caption;
    std::string text;
    UINT icon;  // MB_ICONERROR / MB_ICONWARNING / MB_ICONINFORMATION / MB_ICONQUESTION (by its picture), or 0
};

// Answers the message boxes of this thread while it lives: each box that appears is recorded
// and answered with the next queued button (IDOK when the queue is empty); an inspector may
// look at the box first (for example to tick a check box).
class MessageBoxResponder
{
public:
    MessageBoxResponder();
    ~MessageBoxResponder();
    void Queue(int button, std::function<void(HWND)> inspect = nullptr);
    std::vector<SeenBox> seen;

private:
    struct Answer
    {
        int button;
        std::function<void(HWND)> inspect;
    };
    std::vector<Answer> m_answers;
    UINT_PTR m_timer;
    static MessageBoxResponder* s_active;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Poll();
};

// True while a message box of this thread is shown.
bool MessageBoxShowing();

// Runs a script on a thread timer while a modal dialog runs: step is called every few
// milliseconds (with the dialog's window once it exists) until it returns true.
class ModalScript
{
public:
    explicit ModalScript(std::function<bool()> step);
    ~ModalScript();

private:
    std::function<bool()> m_step;
    bool m_done;
    UINT_PTR m_timer;
    static ModalScript* s_active;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
};

std::string WindowText(HWND hWnd);
std::string ItemText(HWND hDlg, int id);
// What a user's click on a button makes (BN_CLICKED to its parent).
void ClickButton(HWND hDlg, int id);
// A selection made in a drop-down list (the selection, then CBN_SELCHANGE).
void SelectComboItem(HWND hDlg, int id, int index);
std::string ComboText(HWND hDlg, int id);
// The control's own visibility (WS_VISIBLE), whether or not its page is shown.
bool Shown(HWND hDlg, int id);
// Typing characters into a control (WM_CHAR each).
void TypeChars(HWND hWnd, const std::string& chars);

// The application's settings, chip type, maker mode and device record as they were.
class AppStateScope
{
public:
    AppStateScope();
    ~AppStateScope();

private:
    _STRUCT_OPTIONS m_options;
    int m_nChipType, m_bMakerMode, m_bMeasuring;
    FT_DEVICE_LIST_INFO_NODE m_device;
};

// The profile section of the remembered answers, emptied now and at the end.
class DnaaSectionScope
{
public:
    DnaaSectionScope();
    ~DnaaSectionScope();
};

// The simulated world (scenario text), the USB adapter opened on the device of the given
// serial number (none: nothing opened), a chip type for the application and a document.
class ConfigEngine
{
public:
    explicit ConfigEngine(const std::string& scenario, const char* serial = "M", int chipType = 1);
    ~ConfigEngine();
    CTelvDoc* Doc() { return m_doc.get(); }

    std::unique_ptr<CTelvDoc> m_doc;
};

// Opens the stream ring file in the folder with capacity records and appends the records.
void FillRing(const CTempFolder& folder, int capacity, const std::vector<_STRUCT_FPGAVALUES>& records);

// The simulated USB adapter of most tests: serial "M", a Telvan chip.
extern const char* const kDefaultDevice;
// The user's decimal separator, as the locale settings give it.
std::string LocaleDecimal();
