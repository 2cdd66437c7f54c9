/*
 * Drives the program under test from outside, as a process of its own, through its windows, its
 * registry settings and the pixels on the screen. AppProcess starts the executable or attaches to
 * a running one and keeps its process id, by which TopWindows filters the desktop's windows;
 * finding the frame, answering the question box and closing all build on that list. Start or
 * Attach therefore has to succeed before the window methods are used. Waiting is done by
 * conditions with a time limit, since the other process reacts in its own time. The remaining
 * helpers read window texts, registry values and screenshots without needing an AppProcess.
 */
#include "AppDriver.h"

#include <vector>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace
{
const char* const kProfileRoot = "Software\\Telv-Monitor";

std::string SectionKey(const char* section)
{
    return std::string(kProfileRoot) + "\\Telv\\" + section;
}

// The program's frame: visible, owned by nobody, holding the menu bar (id 32829).
bool IsMainFrame(HWND h)
{
    return ::IsWindowVisible(h) && ::GetWindow(h, GW_OWNER) == nullptr && FindDescendant(h, 32829) != nullptr;
}
} // namespace

// Deletes the whole settings tree of the current user, so the program starts without stored
// values. What was there before is not kept or put back.
CleanProfile::CleanProfile()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileRoot);
}

// Declare this object ahead of the AppProcess in a test: locals are destroyed in reverse order, so
// the program is then closed first and values it writes while closing are removed too.
CleanProfile::~CleanProfile()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileRoot);
}

std::string TestFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    // Cuts at the last separator, so C:\t\tests.exe gives C:\t without a trailing backslash;
    // callers add their own.
    return s.substr(0, s.find_last_of("\\/"));
}

AppProcess::~AppProcess()
{
    if (m_pi.hProcess)
    {
        // An attached process belongs to someone else and is left running; only one started here
        // is ended. The wait with timeout 0 merely asks whether it still runs.
        if (!m_attached && ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
        {
            // Asks politely first, and kills the process only if it is still there after ten
            // seconds, so that no instance stays behind to disturb the next test.
            Close(10000);
            if (::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
                ::TerminateProcess(m_pi.hProcess, 1);
        }
        ::CloseHandle(m_pi.hProcess);
        // Attach fills in no thread handle, so this one is null for an attached process.
        if (m_pi.hThread)
            ::CloseHandle(m_pi.hThread);
    }
}

bool AppProcess::Attach(HWND frame)
{
    DWORD pid = 0;
    // Refuses when a process is already held, because overwriting its handle would leak it. A
    // window handle that is no longer valid ends here as well.
    if (m_pi.hProcess || !::GetWindowThreadProcessId(frame, &pid))
        return false;
    // These rights suffice for waiting and for reading the exit code; they do not include
    // terminating the process.
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process)
        return false;
    m_pi.hProcess = process;
    m_pi.dwProcessId = pid;
    m_attached = true;
    return true;
}

bool AppProcess::Start(const std::string& folder)
{
    // The folder is remembered because WaitMainWindow may have to launch the program a second or
    // third time from the same place.
    m_folder = folder.empty() ? TestFolder() : folder;
    return Launch();
}

bool AppProcess::Launch()
{
    // The quotes keep a folder name with spaces in one piece. The string is not const because
    // CreateProcessA takes a writable pointer to the command line.
    std::string cmd = "\"" + m_folder + "\\TelvApp.exe\"";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    return ::CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, m_folder.c_str(), &si, &m_pi) != 0;
}

std::vector<HWND> AppProcess::TopWindows() const
{
    // The callback is a plain function pointer and cannot capture, so the process id and the
    // result list travel through the LPARAM.
    struct Ctx { DWORD pid; std::vector<HWND> found; } ctx{m_pi.dwProcessId, {}};
    ::EnumWindows(
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            Ctx* c = reinterpret_cast<Ctx*>(p);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(h, &pid);
            if (pid == c->pid)
                c->found.push_back(h);
            // TRUE keeps the enumeration going; a process can own several top-level windows.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

// A null class name or title matches any window. With several matches the first in enumeration
// order is returned.
HWND AppProcess::FindTop(const char* className, const char* title) const
{
    for (HWND h : TopWindows())
    {
        if (className && ClassName(h) != className)
            continue;
        if (title && WindowText(h) != title)
            continue;
        return h;
    }
    return nullptr;
}

HWND AppProcess::WaitMainWindow(DWORD timeoutMs)
{
    // Wine's loader now and then fails to map kernel32.dll into a fresh process on a busy
    // machine (the process ends with STATUS_INVALID_FILE_FOR_SECTION before a line of the
    // program ran); such a start is repeated, at most twice. Any other early end is a failure.
    const DWORD kLoaderFailed = 0xC0000020;
    for (int attempt = 0;; ++attempt)
    {
        HWND main = WaitMainWindowOnce(timeoutMs);
        DWORD code = 0;
        // The order of these tests matters: the exit code is read only once the process has ended,
        // as a running one would report a placeholder code. Attempts count 0, 1, 2, so the third
        // start is the last and its result is returned whatever it is. Each attempt gets the full
        // timeout.
        if (main || attempt == 2 || ::WaitForSingleObject(m_pi.hProcess, 0) != WAIT_OBJECT_0 ||
            !::GetExitCodeProcess(m_pi.hProcess, &code) || code != kLoaderFailed)
            return main;
        std::fprintf(stderr, "the system's loader failed to start the program; starting it again\n");
        ::CloseHandle(m_pi.hProcess);
        ::CloseHandle(m_pi.hThread);
        // Cleared before the new launch, so that if this fails the destructor does not close the
        // old handles again.
        m_pi = PROCESS_INFORMATION{};
        if (!Launch())
            return nullptr;
    }
}

HWND AppProcess::WaitMainWindowOnce(DWORD timeoutMs)
{
    HWND main = nullptr;
    WaitFor(
        [&] {
            for (HWND h : TopWindows())
                if (IsMainFrame(h))
                {
                    main = h;
                    return true;
                }
            // Also ends the wait when the process is gone, leaving main null, so a crash at
            // startup is reported at once and not after the full timeout.
            return ::WaitForSingleObject(m_pi.hProcess, 0) != WAIT_TIMEOUT;
        },
        timeoutMs);
    if (!main)
    {
        // Say why, for the failure's message: the program ended, or it never showed its frame.
        DWORD code = 0;
        if (::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0 && ::GetExitCodeProcess(m_pi.hProcess, &code))
            std::fprintf(stderr, "the program ended with exit code 0x%lx before its main window showed\n", code);
        else
            std::fprintf(stderr, "the program runs but showed no main window within %lu ms\n", timeoutMs);
    }
    return main;
}

// Returns false if the process still runs after the timeout and then leaves exitCode untouched.
// Pass null when the code is of no interest.
bool AppProcess::WaitExit(DWORD timeoutMs, DWORD* exitCode)
{
    if (::WaitForSingleObject(m_pi.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (exitCode)
        ::GetExitCodeProcess(m_pi.hProcess, exitCode);
    return true;
}

int AppProcess::Close(DWORD timeoutMs)
{
    // The message is posted, not sent: the call returns at once even if the program opens a modal
    // question while closing, and the time limit below stays in force.
    for (HWND h : TopWindows())
        if (IsMainFrame(h))
            ::PostMessageA(h, WM_CLOSE, 0, 0);
    DWORD code = 0;
    // A result of -1 means still running after the timeout; otherwise it is the program's exit
    // code.
    if (!WaitExit(timeoutMs, &code))
        return -1;
    return static_cast<int>(code);
}

HWND AppProcess::SensorQuestion() const
{
    // #32770 is the system's window class for dialogs, message boxes included, so the title is
    // needed to tell this box from others.
    for (HWND h : TopWindows())
        if (::IsWindowVisible(h) && ClassName(h) == "#32770" && WindowText(h) == "Sensor-Parameter")
            return h;
    return nullptr;
}

// Takes the button's control id, for example IDYES. The timeout applies separately to the box
// appearing, the click and the box closing, so the call can last up to three times as long.
bool AppProcess::AnswerSensorQuestion(int button, DWORD timeoutMs)
{
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = SensorQuestion()) != nullptr; }, timeoutMs))
        return false;
    HWND control = ::GetDlgItem(box, button);
    if (!control)
        return false;
    ::SendMessageTimeoutA(control, BM_CLICK, 0, 0, SMTO_BLOCK, timeoutMs, nullptr);
    // Success means the box has really gone, not just that the click was delivered.
    return WaitFor([&] { return !::IsWindow(box); }, timeoutMs);
}

// Handles what is queued for the calling thread and returns as soon as the queue is empty; it
// never waits for new messages.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

std::string WindowText(HWND hwnd)
{
    // A program still starting up on a loaded machine may take its time to answer. The
    // whole text, however long (a debug log holds many lines).
    DWORD_PTR length = 0;
    ::SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, 20000, &length);
    // The spare 512 characters leave room for the terminator and for text that grows between the
    // two messages. The zero fill makes the result an empty string if the second message times
    // out.
    std::vector<char> text(static_cast<size_t>(length) + 512, '\0');
    ::SendMessageTimeoutA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_BLOCK, 20000,
                          nullptr);
    return text.data();
}

std::string ClassName(HWND hwnd)
{
    char name[256] = "";
    ::GetClassNameA(hwnd, name, sizeof(name));
    return name;
}

// Searches all levels below the parent, whereas GetDlgItem sees direct children only. The first
// window with the id wins; null means none was found.
HWND FindDescendant(HWND parent, int id)
{
    struct Ctx { int id; HWND found; } ctx{id, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            Ctx* c = reinterpret_cast<Ctx*>(p);
            if (::GetDlgCtrlID(h) == c->id)
            {
                c->found = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

// Succeeds only if the value exists and is stored as a DWORD; a string of the same name counts as
// a failure.
bool ReadDword(const char* section, const char* name, DWORD* value)
{
    DWORD size = sizeof(DWORD), type = 0;
    return ::RegGetValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), name, RRF_RT_REG_DWORD, &type, value,
                          &size) == ERROR_SUCCESS;
}

bool ReadString(const char* section, const char* name, std::string* value)
{
    char buffer[1024] = "";
    DWORD size = sizeof(buffer), type = 0;
    // A text that does not fit the buffer with its terminator makes the call fail, and the
    // caller's string is then left as it was.
    if (::RegGetValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), name, RRF_RT_REG_SZ, &type, buffer, &size) !=
        ERROR_SUCCESS)
        return false;
    *value = buffer;
    return true;
}

// Creates the section's key if it is missing, so settings can be prepared on an empty profile
// before the program starts.
void WriteDword(const char* section, const char* name, DWORD value)
{
    ::RegSetKeyValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), name, REG_DWORD, &value, sizeof(value));
}

void WriteString(const char* section, const char* name, const char* value)
{
    ::RegSetKeyValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), name, REG_SZ, value,
                      static_cast<DWORD>(strlen(value) + 1));
}

// Distinguishes a missing key (-1) from one without values (0). Subkeys are not counted.
int CountValues(const char* section)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return -1;
    DWORD count = 0;
    ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                       nullptr);
    ::RegCloseKey(key);
    return static_cast<int>(count);
}

bool KeyExists(const char* subkey)
{
    HKEY key = nullptr;
    const std::string path = std::string(kProfileRoot) + "\\Telv\\" + subkey;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// Copies from the screen and not from the window itself, so whatever covers the window is in the
// picture too. Bring it to the front first.
bool SaveWindowShot(HWND hwnd, const std::string& path)
{
    RECT rc;
    if (!::GetWindowRect(hwnd, &rc))
        return false;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A positive height makes the rows run bottom-up, the order a BMP file expects, so the bits
    // can be written out unchanged.
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::SelectObject(mem, old);
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, 15 + 3 = 18, rounded
    // down to 16.
    const DWORD stride = ((w * 3) + 3) & ~3u;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    // With 24 bits per pixel there is no colour table, so the pixels follow directly after the two
    // headers.
    fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
    fh.bfSize = fh.bfOffBits + stride * h;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fh), sizeof(fh));
    out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof(bi.bmiHeader));
    out.write(static_cast<const char*>(bits), stride * h);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return out.good();
}

// The colour at the centre of a window, as it is on the screen.
bool ParkPointerAwayFrom(const AppProcess& app, DWORD timeoutMs, std::string* shown)
{
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    // The last visible pixel is at size minus one: on a 1024 x 768 screen the first corner tried
    // is (1023, 767).
    const POINT corners[] = {{cx - 1, cy - 1}, {0, cy - 1}, {cx - 1, 0}, {0, 0}};
    const auto covered = [&](POINT pt) {
        for (HWND h : app.TopWindows())
        {
            RECT rc{};
            if (::IsWindowVisible(h) && ::GetWindowRect(h, &rc) && ::PtInRect(&rc, pt))
                return true;
        }
        return false;
    };
    const POINT* free = nullptr;
    for (const POINT& pt : corners)
        if (!covered(pt))
        {
            free = &pt;
            break;
        }
    // With all four corners covered the pointer is not moved at all.
    if (!free)
        return false;
    ::SetCursorPos(free->x, free->y);
    // A tip is a visible pop-up without a caption, system menu or sizing border (a skinned
    // window draws its caption itself but keeps the other two): the common controls' tooltips
    // and the toolkit's shared tip window (a class of its own) alike.
    const auto tipShown = [&] {
        for (HWND h : app.TopWindows())
        {
            const LONG style = ::GetWindowLongA(h, GWL_STYLE);
            RECT rc{};
            if (::IsWindowVisible(h) && (style & WS_POPUP) &&
                !(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME)) &&
                ::GetWindowRect(h, &rc) && !::IsRectEmpty(&rc))
            {
                char text[200];
                std::snprintf(text, sizeof(text), "%s \"%s\" at %ld,%ld-%ld,%ld style %08lx", ClassName(h).c_str(),
                              WindowText(h).c_str(), rc.left, rc.top, rc.right, rc.bottom,
                              static_cast<unsigned long>(style));
                // Records the tip seen most recently, so after a timeout the caller can name what
                // stayed open. It may also be filled on success, if a tip was visible at first and
                // then vanished.
                if (shown)
                    *shown = text;
                return true;
            }
        }
        return false;
    };
    // Reading the position back makes sure the move has taken effect and nothing else has moved
    // the pointer since.
    return WaitFor([&] {
        POINT now{};
        return ::GetCursorPos(&now) && now.x == free->x && now.y == free->y && !tipShown();
    }, timeoutMs);
}

COLORREF CentreColour(HWND hwnd)
{
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    HDC screen = ::GetDC(nullptr);
    // Takes the pixel from the screen, so a window lying over the centre supplies the colour.
    const COLORREF c = ::GetPixel(screen, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::ReleaseDC(nullptr, screen);
    return c;
}

std::vector<DWORD> ScreenPixels(HWND hwnd)
{
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    return ScreenPixels(rc);
}

std::vector<DWORD> ScreenPixels(const RECT& rc)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // An empty or inverted rectangle gives an empty vector, and no bitmap of size zero is
    // requested.
    std::vector<DWORD> pixels(static_cast<size_t>(w > 0 && h > 0 ? w * h : 0));
    if (pixels.empty())
        return pixels;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // The negative height puts the top row first, so pixel (x, y) of the rectangle is at index y *
    // w + x.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, which lets the whole picture be copied in one block. Blue
    // is in the lowest byte here, unlike a COLORREF, which has red there.
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    // GDI may batch its calls, hence the flush before the bitmap's memory is read directly.
    std::memcpy(pixels.data(), bits, pixels.size() * sizeof(DWORD));
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

bool ToFront(HWND frame)
{
    const DWORD thread = ::GetWindowThreadProcessId(frame, nullptr);
    return WaitFor([&] {
        // Asked again on each check, as the system may refuse or delay a single request.
        if (::GetForegroundWindow() != frame)
            ::SetForegroundWindow(frame);
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        // Being the foreground window is not enough: the frame's own thread must also regard it as
        // active, which happens a little later in the other process. Input sent before that could
        // miss the frame.
        return ::GetForegroundWindow() == frame && ::GetGUIThreadInfo(thread, &info) && info.hwndActive == frame;
    }, 10000);
}
