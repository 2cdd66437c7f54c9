// Drives the TelvApp.exe that "scripts/run --com" started, as its user would: tests/harness/run_com.sh
// runs this program on that script's display and in its prefix while the program runs. The frame
// is found among the display's windows; the sensor question is answered, START is pressed with the
// mouse, the panel shows the simulated chip's sine, STOPP, and the export writes the run as CSV
// into the folder of the program's settings, where every record must be one sample of the chip.
// The program is left running: the script ends it by ending scripts/run.
#include "AppDriver.h"
#include "MouseMover.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The simulated chip's generator (sim/, the default scenario): a rotating signal that moves on by
// 7.5 degrees with every sample, sine ADC round(12000 sin a) + 35 and cosine ADC
// round(12000 cos a) - 20; the program shows both in mV, the ADC value x 1500 / 8192.
struct ChipSample
{
    double sineMv, cosineMv;
};

std::vector<ChipSample> ChipSamples()
{
    std::vector<ChipSample> samples;
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < 48; ++k)
    {
        const double a = k * 7.5 * pi / 180.0;
        // Half-way cases away from zero, as the chip rounds.
        const long s = std::lround(12000.0 * std::sin(a)) + 35, c = std::lround(12000.0 * std::cos(a)) - 20;
        samples.push_back({s * 1500.0 / 8192.0, c * 1500.0 / 8192.0});
    }
    return samples;
}

// The index of the chip's sample whose sine (and cosine, unless NAN is given) the printed values
// name, each printed with the decimals given; -1 when no sample fits.
int SampleOf(double sineMv, double cosineMv, int decimals)
{
    const double slack = 0.5 * std::pow(10.0, -decimals) + 1e-9;
    const std::vector<ChipSample> samples = ChipSamples();
    for (size_t k = 0; k < samples.size(); ++k)
        if (std::fabs(samples[k].sineMv - sineMv) <= slack &&
            (std::isnan(cosineMv) || std::fabs(samples[k].cosineMv - cosineMv) <= slack))
            return static_cast<int>(k);
    return -1;
}

std::vector<std::string> Split(const std::string& line, char sep)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep))
        fields.push_back(field);
    return fields;
}

// The program's frame on this display: visible, owned by nobody, with the menu bar (id 32829) and
// the program's name in its title.
HWND RunningFrame()
{
    HWND found = nullptr;
    ::EnumWindows(
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            if (::IsWindowVisible(h) && ::GetWindow(h, GW_OWNER) == nullptr &&
                WindowText(h).find("Telv-Monitor") != std::string::npos && FindDescendant(h, 32829) != nullptr)
            {
                *reinterpret_cast<HWND*>(p) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The visible window of the process with this title, or null.
HWND VisibleTop(const AppProcess& app, const char* title)
{
    for (HWND h : app.TopWindows())
        if (::IsWindowVisible(h) && WindowText(h) == title)
            return h;
    return nullptr;
}

// A real click of the mouse in the middle of a window of the program.
bool ClickOn(const AppProcess& app, HWND control)
{
    RECT rc{};
    if (!::GetWindowRect(control, &rc))
        return false;
    const POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    if (!telvtest::MoveMouseOverProcess(pt, app.Pid()))
        return false;
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, in, sizeof(INPUT)) == 2;
}

// A panel's value text ("-1234,567 ") as a number; NAN for a text that is none.
double PanelNumber(std::string text)
{
    for (char& c : text)
        if (c == ',')
            c = '.';
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return NAN;
    while (*end == ' ')
        ++end;
    return *end ? NAN : value;
}
} // namespace

// The table of the chip's samples itself: a quarter turn apart the sine of one is the cosine of the
// other, less the two offsets, and the extremes are the amplitude about the offset.
TEST(RunComDriver, TheTableOfTheChipsSamplesHoldsTheGeneratorsValues)
{
    const std::vector<ChipSample> samples = ChipSamples();
    ASSERT_EQ(48u, samples.size());
    const double mv = 1500.0 / 8192.0;
    struct Row { int k; double sineAdc, cosineAdc; };
    for (const Row& r : {Row{0, 35, 11980}, Row{12, 12035, -20}, Row{24, 35, -12020}, Row{36, -11965, -20},
                         Row{4, 6035, 10372}})
    {
        SCOPED_TRACE(r.k);
        EXPECT_DOUBLE_EQ(r.sineAdc * mv, samples[r.k].sineMv);
        EXPECT_DOUBLE_EQ(r.cosineAdc * mv, samples[r.k].cosineMv);
    }
    // Printed with two decimals, a sample is found again by its sine and cosine together (0 and 24
    // share their sine); the sine of one with the cosine of another, or a value between two, is none.
    EXPECT_EQ(0, SampleOf(6.41, 2193.60, 2));
    EXPECT_EQ(24, SampleOf(6.41, -2200.93, 2));
    EXPECT_EQ(12, SampleOf(2203.67, -3.66, 2));
    EXPECT_EQ(-1, SampleOf(2203.67, 2193.60, 2));
    EXPECT_EQ(-1, SampleOf(6.61, -2200.93, 2));
}

TEST(RunComDriver, MeasuresOnTheComAdapterAndExportsTheChipsSamples)
{
    const char* portText = std::getenv("TELV_RUN_COM_PORT");
    ASSERT_TRUE(portText && std::atoi(portText) > 0) << "tests/harness/run_com.sh names the program's port";
    const std::wstring portName = L"COM" + std::to_wstring(std::atoi(portText));
    std::string exportDir;
    ASSERT_TRUE(ReadString("Options", "ExportDirectory", &exportDir)) << "run_com.sh writes the export's folder";
    const std::string exported = exportDir + "\\Telv_Export.csv";

    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (frame = RunningFrame()) != nullptr; }, 120000)) << "no TelvApp frame";
    AppProcess app;
    ASSERT_TRUE(app.Attach(frame));
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO)) << "the chip on the COM adapter was not recognised";

    // The one command chose "Qor" on the program's end of the pair.
    HWND interfaces = FindDescendant(frame, 1970), ports = FindDescendant(frame, 1971);
    ASSERT_NE(nullptr, interfaces);
    ASSERT_NE(nullptr, ports);
    wchar_t item[32] = L"";
    ::SendMessageW(interfaces, CB_GETLBTEXT, static_cast<WPARAM>(::SendMessageA(interfaces, CB_GETCURSEL, 0, 0)),
                   reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(L"Qor", item);
    const LRESULT sel = ::SendMessageA(ports, CB_GETCURSEL, 0, 0);
    ASSERT_GE(sel, 0) << "no port chosen";
    item[0] = L'\0';
    ::SendMessageW(ports, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(portName, std::wstring(item));

    HWND start = FindDescendant(frame, 1795);
    ASSERT_NE(nullptr, start);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(start) != 0; }, 90000)) << "no chip found on the COM adapter";
    ASSERT_TRUE(ToFront(frame));
    ASSERT_TRUE(ClickOn(app, start));
    ASSERT_TRUE(WaitFor([&] { return WindowText(start) == "Stopp"; }, 20000)) << WindowText(start);

    // The panel's "ADC Sinus" moves through the chip's samples (printed with three decimals); before
    // the first values arrive it may still show the zero it starts with.
    HWND bar2 = FindDescendant(frame, 32877);
    ASSERT_NE(nullptr, bar2);
    HWND sine = FindDescendant(::GetWindow(bar2, GW_CHILD), 1901);
    ASSERT_NE(nullptr, sine);
    std::string last;
    std::set<int> shown;
    std::vector<std::string> strangers;
    EXPECT_TRUE(WaitFor([&] {
        const std::string now = WindowText(sine);
        if (!now.empty() && now != last)
        {
            last = now;
            const double value = PanelNumber(now);
            const int k = SampleOf(value, NAN, 3);
            if (k < 0 && !(shown.empty() && value == 0.0))
                strangers.push_back(now);
            else if (k >= 0)
                shown.insert(k);
        }
        return shown.size() > 5;
    }, 90000)) << shown.size() << " samples shown, last '" << last << "'";
    EXPECT_TRUE(strangers.empty()) << "not the chip's: '" << strangers.front() << "'";

    // The whole screen while it measures, without a tip where the pointer stood; kept in the build
    // folder. The panel's next value on the screen shows that it was painted since.
    std::string tip;
    EXPECT_TRUE(ParkPointerAwayFrom(app, 10000, &tip)) << tip;
    const std::vector<DWORD> before = ScreenPixels(sine);
    EXPECT_TRUE(WaitFor([&] { return ScreenPixels(sine) != before; }, 20000));
    ::CreateDirectoryA(telv_test::BuildPath("tests").c_str(), nullptr);
    ::CreateDirectoryA(telv_test::BuildPath("tests/harness").c_str(), nullptr);
    EXPECT_TRUE(SaveWindowShot(::GetDesktopWindow(), telv_test::BuildPath("tests/harness/run_com_measuring.bmp")));

    ASSERT_TRUE(ToFront(frame));
    ASSERT_TRUE(ClickOn(app, start));
    ASSERT_TRUE(WaitFor([&] { return WindowText(start) == "Start"; }, 20000)) << WindowText(start);

    // The export, as the user runs it: "Exportieren", then "Schließen".
    ::DeleteFileA(exported.c_str());
    ::PostMessageA(frame, WM_COMMAND, 32868, 0);
    HWND dlg = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dlg = VisibleTop(app, "Exportieren")) != nullptr; }, 30000));
    HWND status = FindDescendant(dlg, 1778);
    ASSERT_NE(nullptr, status);
    ::SendMessageTimeoutA(::GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0, SMTO_BLOCK, 10000, nullptr);
    EXPECT_TRUE(WaitFor([&] { return WindowText(status) == "Exportieren erfolgreich abgeschlossen."; }, 60000))
        << WindowText(status);
    ::SendMessageTimeoutA(::GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0, SMTO_BLOCK, 10000, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(dlg); }, 30000));

    // Every record is one sample of the chip: its sine and its cosine name the same one. The
    // records of a run follow the turn, so more than a few different samples are among them.
    std::ifstream in(exported);
    ASSERT_TRUE(in.good()) << exported;
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(0u, line.find("\"TimeStamp\";\"Sinus ADC\";\"Sinus Offset\";\"Sinus Gain\";\"Sinus korr. ADC\";"
                            "\"Cosinus ADC\";"))
        << line;
    int records = 0;
    std::set<int> exportedSamples;
    while (std::getline(in, line))
    {
        const std::vector<std::string> f = Split(line, ';');
        ASSERT_GE(f.size(), 15u) << line;
        const int k = SampleOf(std::atof(f[1].c_str()), std::atof(f[5].c_str()), 2);
        EXPECT_GE(k, 0) << "record " << records << " is no sample of the chip: " << line;
        exportedSamples.insert(k);
        ++records;
    }
    EXPECT_GT(records, 5);
    EXPECT_GT(exportedSamples.size(), 5u);
}
