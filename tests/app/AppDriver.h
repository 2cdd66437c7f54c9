// Starts TelvApp.exe beside the test program and finds its windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The program's profile key (HKCU\Software\Telv-Monitor), removed when the scope starts
// and ends, so that every start is a first start and nothing is left behind.
class CleanProfile
{
public:
    CleanProfile();
    ~CleanProfile();
};

class AppProcess
{
public:
    AppProcess() = default;
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Starts the program (exe in folder, default: the test program's folder).
    bool Start(const std::string& folder = std::string());
    // Takes on a program that someone else started, by its frame window: it is driven and
    // watched as a started one, but this object neither closes nor ends it.
    bool Attach(HWND frame);
    // Waits for the visible main frame (the unowned window with the menu bar); null after
    // the time limit.
    HWND WaitMainWindow(DWORD timeoutMs = 90000);
    // Closes the main window and waits for the process to end; its exit code or -1.
    int Close(DWORD timeoutMs = 30000);
    // Waits for the process to end by itself.
    bool WaitExit(DWORD timeoutMs, DWORD* exitCode = nullptr);

    // The program's question whether to read the connected sensor's parameters (a message
    // box "Sensor-Parameter", shown once the chip on the simulated adapter is recognised),
    // while it is shown; null otherwise.
    HWND SensorQuestion() const;
    // Waits for the sensor question and answers it by a click on its button IDYES or IDNO;
    // true once the box is gone.
    bool AnswerSensorQuestion(int button = IDNO, DWORD timeoutMs = 90000);

    // Top-level windows of the process (visible or not).
    std::vector<HWND> TopWindows() const;
    HWND FindTop(const char* className, const char* title) const;
    DWORD Pid() const { return m_pi.dwProcessId; }

private:
    bool Launch();
    HWND WaitMainWindowOnce(DWORD timeoutMs);
    PROCESS_INFORMATION m_pi{};
    std::string m_folder;
    bool m_attached = false;
};

std::string TestFolder();
std::string WindowText(HWND hwnd);
std::string ClassName(HWND hwnd);
// The first descendant with this control id.
HWND FindDescendant(HWND parent, int id);
// Dispatches the messages waiting for this thread (tests that hold windows in the process).
void Pump();
// Pumps nothing; polls cond every 20 ms up to the time limit.
template <typename F>
bool WaitFor(F cond, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!cond())
    {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::Sleep(20);
    }
    return true;
}

// Brings the frame of the program under test to the front and waits until its thread has it as
// the active window (up to 10 s); false when it never gets there.
bool ToFront(HWND frame);

// Registry helpers on HKCU\Software\Telv-Monitor\Telv\<section>.
bool ReadDword(const char* section, const char* name, DWORD* value);
bool ReadString(const char* section, const char* name, std::string* value);
void WriteDword(const char* section, const char* name, DWORD value);
void WriteString(const char* section, const char* name, const char* value);
int CountValues(const char* section);
bool KeyExists(const char* subkey);

// Writes the screen area of a window into a 24-bit BMP (the desktop window: the whole screen).
bool SaveWindowShot(HWND hwnd, const std::string& path);
// Moves the pointer to a screen corner that none of the program's visible windows covers and
// waits until the program shows no tip (a visible pop-up without a frame's styles; one left from
// where the pointer stood goes once the pointer has left its tool): false when no corner is
// free or a tip stays past the limit (shown then describes it).
bool ParkPointerAwayFrom(const AppProcess& app, DWORD timeoutMs = 10000, std::string* shown = nullptr);
// The colour at the centre of a window, as it is on the screen.
COLORREF CentreColour(HWND hwnd);
// The pixels of a window's screen area (32 bits each, 0x00RRGGBB), rows from the top.
std::vector<DWORD> ScreenPixels(HWND hwnd);
// The pixels of a screen rectangle, the same way.
std::vector<DWORD> ScreenPixels(const RECT& rc);
