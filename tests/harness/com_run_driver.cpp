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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The simulated chip's generator (sim/, the default scenario): a rotating signal that moves on by
// 7.5 degrees with every sample (every read of the counter, which each record reads once), sine
// ADC round(12000 sin a) + 35 and cosine ADC round(12000 cos a) - 20; the program shows both in
// mV, the ADC value x 1500 / 8192. The n-th sample's counter ("Messwert") is its angle in counts,
// 1024 a turn, rounded down: n x 7.5 x 1024 / 360 = 64 n / 3.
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

// Whether a value printed with the decimals given is this exact one.
bool Prints(double printed, double exact, int decimals)
{
    return std::fabs(printed - exact) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

// The first of the 48 angles whose sine the printed value is; -1 when it is none.
int SineSampleOf(double printedMv, int decimals)
{
    const std::vector<ChipSample> samples = ChipSamples();
    for (size_t k = 0; k < samples.size(); ++k)
        if (Prints(printedMv, samples[k].sineMv, decimals))
            return static_cast<int>(k);
    return -1;
}

// The number of the sample that has this counter; -1 when no sample has it.
long long SampleNumberOf(long long counter)
{
    if (counter < 0)
        return -1;
    const long long n = (3 * counter + 63) / 64;
    return 64 * n / 3 == counter ? n : -1;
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

// The chip's samples as this driver computes them: the sine and cosine ADC values at whole, half
// and quarter turns and at 30 degrees, and the counters of the first samples and of a full turn.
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
    // Printed: 6.40869... mV as 6.41 or 6.409, not as 6.42; 2203.67431... mV names the quarter turn.
    EXPECT_TRUE(Prints(6.41, samples[0].sineMv, 2));
    EXPECT_TRUE(Prints(6.409, samples[0].sineMv, 3));
    EXPECT_FALSE(Prints(6.42, samples[0].sineMv, 2));
    EXPECT_EQ(12, SineSampleOf(2203.674, 3));
    EXPECT_EQ(-1, SineSampleOf(2203.5, 3));
    struct Count { long long counter, sample; };
    for (const Count& c : {Count{0, 0}, Count{21, 1}, Count{42, 2}, Count{64, 3}, Count{1024, 48}, Count{22, -1},
                           Count{-4, -1}})
        EXPECT_EQ(c.sample, SampleNumberOf(c.counter)) << c.counter;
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
            const int k = SineSampleOf(value, 3);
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

    // Every record is a sample of the chip: its counter ("Messwert") names the sample and its sine
    // and cosine ADC are that sample's. Each record is a later sample than the one before (none
    // twice, none out of order); a sample may be missing, since a list read that fails (a COM
    // exchange too late on a loaded machine) ends its batch without a record, but the records
    // follow the turn: many stand right after the record before.
    std::ifstream in(exported);
    ASSERT_TRUE(in.good()) << exported;
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(0u, line.find("\"TimeStamp\";\"Sinus ADC\";\"Sinus Offset\";\"Sinus Gain\";\"Sinus korr. ADC\";"
                            "\"Cosinus ADC\";\"Cosinus Offset\";\"Cosinus Gain\";\"Cosinus korr. ADC\";\"Betrag X/Y\";"
                            "\"Phase (PHI)\";\"Vektor (BQ)\";\"Messwert\";"))
        << line;
    const std::vector<ChipSample> samples = ChipSamples();
    int records = 0;
    long long previous = -1, first = -1, missing = 0;
    int next = 0;
    std::vector<std::string> wrong;
    while (std::getline(in, line))
    {
        const std::vector<std::string> f = Split(line, ';');
        ASSERT_GE(f.size(), 15u) << line;
        const long long n = SampleNumberOf(std::atoll(f[12].c_str()));
        const std::string at = "record " + std::to_string(records) + " (" + line + ")";
        if (n < 0)
            wrong.push_back(at + ": its counter is no sample's");
        else
        {
            const ChipSample& sample = samples[static_cast<size_t>(n % 48)];
            const double sineMv = std::atof(f[1].c_str()), cosineMv = std::atof(f[5].c_str());
            if (!Prints(sineMv, sample.sineMv, 2) || !Prints(cosineMv, sample.cosineMv, 2))
                wrong.push_back(at + ": not the sine and cosine of sample " + std::to_string(n));
            if (previous >= 0 && n <= previous)
                wrong.push_back(at + ": sample " + std::to_string(n) + " after " + std::to_string(previous));
            else if (previous >= 0 && n == previous + 1)
                ++next;
            else if (previous >= 0)
                missing += n - previous - 1;
            if (first < 0)
                first = n;
        }
        previous = n;
        ++records;
    }
    std::printf("the export holds %d records, the chip's samples %lld to %lld; %lld samples missing\n", records,
                first, previous, missing);
    EXPECT_GT(records, 5);
    EXPECT_GT(next, 5) << "records right after the one before";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " faults, the first: " << wrong.front();
}
