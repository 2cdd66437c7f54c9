// Measurement panel 2: limits of every row, the ADC hold timers, value texts in the
// user's decimal separator, the row tooltips, blanking and the engine's records.
#include "PanelTestSupport.h"

#include "TQMeasurement2Dlg.h"
#include "TelvModell.h"

#include <cstring>
#include <vector>

namespace {

// Sets the user's decimal separator for the test and restores it.
class DecimalSeparatorScope
{
public:
    // The separator is a setting of the user, not of this process, so it has to be put back at the
    // end. The scope must exist before the code under test formats its numbers.
    explicit DecimalSeparatorScope(const char* pszSeparator)
    {
        ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_szSaved, sizeof(m_szSaved));
        ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, pszSeparator);
    }
    ~DecimalSeparatorScope() { ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_szSaved); }

private:
    // The initial point is what gets restored if the current separator cannot be read.
    char m_szSaved[8] = ".";
};

// Counts WM_SETTEXT sent to one window of this thread.
class SetTextCounter
{
public:
    // A WH_CALLWNDPROC hook sees messages sent to windows of this thread before their window
    // procedure does. It is limited to the current thread, so no module handle is needed.
    explicit SetTextCounter(HWND hWnd)
    {
        s_hWnd = hWnd;
        s_nCount = 0;
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~SetTextCounter() { ::UnhookWindowsHookEx(m_hHook); }
    int Count() const { return s_nCount; }

private:
    // Windows calls the hook without a user pointer, which is why the window and the count are
    // static. Two counters alive at once would therefore share them, and the later one would reset
    // the count.
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // The code is tested first because the structure may be read only for HC_ACTION.
        if (nCode == HC_ACTION && p->hwnd == s_hWnd && p->message == WM_SETTEXT)
            ++s_nCount;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    HHOOK m_hHook;
    static HWND s_hWnd;
    static int s_nCount;
};
HWND SetTextCounter::s_hWnd = nullptr;
int SetTextCounter::s_nCount = 0;

// One bit for each bar segment from left to right; WITHIN is bit 2, the middle one.
enum { LOW_ERROR = 1, LOW_WARNING = 2, WITHIN = 4, HIGH_WARNING = 8, HIGH_ERROR = 16 };

// The comma is set before the engine and the panel exist. The engine is a pointer so that SetUp
// can create it and TearDown can end it at a chosen moment.
class Panel2Test : public ::testing::Test
{
protected:
    AppStateScope state;
    DecimalSeparatorScope comma{ "," };
    HostWindow host{ 460, 320 };
    std::unique_ptr<PanelEngine> engine;
    CTQMeasurement2Dlg panel{ nullptr };

    void SetUp() override
    {
        engine.reset(new PanelEngine(""));
        ASSERT_TRUE(panel.Create(IDD_TQ_MEASUREMENT2, host.Wnd()));
        panel.ShowWindow(SW_SHOW);
        engine->Doc()->AddDialog(&panel);
        theApp.m_bMeasuring = 1;
        PumpPaint(host.Hwnd());
    }
    void TearDown() override
    {
        // The window goes first, while the document the panel was added to still exists.
        panel.DestroyWindow();
        engine.reset();
    }
    // Writes the record straight into the panel and sends hint 1, so limits can be tested without
    // the worker. Clearing it first keeps fields that are not passed here from carrying over from
    // an earlier call.
    void Refresh(double cosGain, double cosOffset, double sinGain, double sinOffset, double cosAdc, double sinAdc)
    {
        std::memset(&panel.m_Values, 0, sizeof(panel.m_Values));
        panel.m_Values.dValue[MW_COS_GAIN] = cosGain;
        panel.m_Values.dValue[MW_COS_OFFSET] = cosOffset;
        panel.m_Values.dValue[MW_SIN_GAIN] = sinGain;
        panel.m_Values.dValue[MW_SIN_OFFSET] = sinOffset;
        panel.m_Values.dValue[MW_COS_ADC] = cosAdc;
        panel.m_Values.dValue[MW_SIN_ADC] = sinAdc;
        panel.OnUpdate(nullptr, 1, nullptr);
    }
    DWORD Mask(int row) const { return panel.m_bar[row].m_dwSegmentMask; }
    CString Text(int id)
    {
        CString str;
        panel.GetDlgItem(id)->GetWindowText(str);
        return str;
    }
};

} // namespace

TEST_F(Panel2Test, EachRowLightsTheSegmentOfItsLimits)
{
    // Both sides of the limits are covered: a gain of 1.21 is still a warning and 1.2101 an error,
    // an offset of 25 is within and 25.01 a warning. At exactly 750 the two ADC rows differ: the
    // table expects HIGH_WARNING for the cosine and HIGH_ERROR for the sine.
    struct Case { double cg, co, sg, so, ca, sa; DWORD cgM, coM, sgM, soM, vM, caM, saM; } cases[] = {
        // exactly on an upper limit is the level below it; exactly on a lower limit the level below too
        { 1.21, 25, 0.65, -25, 750, 750, HIGH_WARNING, WITHIN, LOW_ERROR, LOW_WARNING, HIGH_ERROR, HIGH_WARNING, HIGH_ERROR },
        { 1.2101, 90.5, 0.66, -90, -745, -745, HIGH_ERROR, HIGH_ERROR, LOW_WARNING, LOW_ERROR, HIGH_ERROR, LOW_WARNING, LOW_WARNING },
        { 0.95, 0, 0.77, 25.01, 360, 270, WITHIN, WITHIN, LOW_WARNING, HIGH_WARNING, LOW_WARNING, WITHIN, WITHIN },
        { 0.96, -26, 1.0, 89, -750, -751, HIGH_WARNING, LOW_WARNING, HIGH_WARNING, HIGH_WARNING, HIGH_ERROR, LOW_ERROR, LOW_ERROR },
        { 0.9, 0, 1.0, 0, 300, 400, WITHIN, WITHIN, HIGH_WARNING, WITHIN, WITHIN, WITHIN, WITHIN },
    };
    for (const Case& c : cases) {
        Refresh(c.cg, c.co, c.sg, c.so, c.ca, c.sa);
        EXPECT_EQ(c.cgM, Mask(CTQMeasurement2Dlg::ROW_COS_GAIN)) << c.cg;
        EXPECT_EQ(c.coM, Mask(CTQMeasurement2Dlg::ROW_COS_OFFSET)) << c.co;
        EXPECT_EQ(c.sgM, Mask(CTQMeasurement2Dlg::ROW_SIN_GAIN)) << c.sg;
        EXPECT_EQ(c.soM, Mask(CTQMeasurement2Dlg::ROW_SIN_OFFSET)) << c.so;
        // The vector row is judged by the length of the two ADC values. 300 and 400 give 500,
        // which is within; 360 and 270 give exactly 450, the lower warning limit, and count as
        // LOW_WARNING.
        EXPECT_EQ(c.vM, Mask(CTQMeasurement2Dlg::ROW_VECTOR)) << c.ca << " " << c.sa;
        EXPECT_EQ(c.caM, Mask(CTQMeasurement2Dlg::ROW_COS_ADC)) << c.ca;
        EXPECT_EQ(c.saM, Mask(CTQMeasurement2Dlg::ROW_SIN_ADC)) << c.sa;
    }
    PumpPaint(host.Hwnd());
    SaveWindowShot(host.Hwnd(), "app_panel2.bmp");
    // the bar shows it: the middle segment of the last case's vector row is green
    CRect rcBar;
    panel.m_bar[CTQMeasurement2Dlg::ROW_VECTOR].GetClientRect(&rcBar);
    // Five segments each have a gap of 2 pixels before them, hence the 10. In a bar 110 pixels
    // wide w is 20, the middle segment starts at 2 + 2 * 22 = 46 and the sample is taken at 56.
    const int w = (rcBar.Width() - 10) / 5;
    EXPECT_EQ(RGB(0, 234, 0), ScreenPixel(panel.m_bar[CTQMeasurement2Dlg::ROW_VECTOR].m_hWnd, 2 + 2 * (w + 2) + w / 2,
                                          rcBar.Height() / 2));
}

TEST_F(Panel2Test, ValueTextsUseTheDecimalCommaAndAreSetOnlyWhenChanged)
{
    Refresh(1.0, 12.5, 0.8, -3.25, 123.4567, -700);
    // Gains and ADC values have three decimals, offsets two, and a space follows the number.
    // 123.4567 is rounded to 123,457.
    EXPECT_EQ(CString("1,000 "), Text(1896));
    EXPECT_EQ(CString("12,50 "), Text(1897));
    EXPECT_EQ(CString("0,800 "), Text(1898));
    EXPECT_EQ(CString("-3,25 "), Text(1899));
    EXPECT_EQ(CString("123,457 "), Text(1900));
    EXPECT_EQ(CString("-700,000 "), Text(1901));

    // Installed after the first refresh, so the setting of the initial texts is not counted.
    SetTextCounter counter(panel.GetDlgItem(1897)->m_hWnd);
    Refresh(1.0, 12.5, 0.8, -3.25, 123.4567, -700);
    EXPECT_EQ(0, counter.Count());
    // The change has to survive rounding to two decimals: 12,50 becomes 12,51, so the text is set
    // exactly once.
    Refresh(1.0, 12.51, 0.8, -3.25, 123.4567, -700);
    EXPECT_EQ(1, counter.Count());
}

TEST_F(Panel2Test, RowTooltipsListTheLimits)
{
    // The lines run from the highest limit to the lowest. They are the limits used in the segment
    // test, so a changed limit has to be updated in both places.
    EXPECT_EQ(CString("Fehler Obergrenze: 1,21 \r\nWarnung Obergrenze: 0,95 \r\nWarnung Untergrenze: 0,77 "
                      "\r\nFehler Untergrenze: 0,65 "),
              panel.m_caption[CTQMeasurement2Dlg::ROW_SIN_GAIN].GetTooltipText());
    EXPECT_EQ(CString("Fehler Obergrenze: 90\r\nWarnung Obergrenze: 25\r\nWarnung Untergrenze: -25"
                      "\r\nFehler Untergrenze: -90"),
              panel.m_caption[CTQMeasurement2Dlg::ROW_COS_OFFSET].GetTooltipText());
    EXPECT_EQ(CString("Fehler Obergrenze: 650\r\nWarnung Obergrenze: 550\r\nWarnung Untergrenze: 450"
                      "\r\nFehler Untergrenze: 350"),
              panel.m_caption[CTQMeasurement2Dlg::ROW_VECTOR].GetTooltipText());
    EXPECT_EQ(CString("Fehler Obergrenze: 750\r\nWarnung Obergrenze: 740\r\nWarnung Untergrenze: -740"
                      "\r\nFehler Untergrenze: -750"),
              panel.m_caption[CTQMeasurement2Dlg::ROW_SIN_ADC].GetTooltipText());
    EXPECT_EQ(RGB(255, 255, 255), panel.m_caption[0].GetBkColor());
    ASSERT_NE(nullptr, panel.m_caption[0].GetTipWnd());
    EXPECT_NE(0u, panel.m_caption[0].GetStyle() & SS_NOTIFY);
}

TEST_F(Panel2Test, AdcBarsHoldTheirExcursionIndependently)
{
    // 760 lies above the error limit of 750, so both bars start a hold.
    Refresh(1, 0, 1, 0, 760, 760);
    EXPECT_EQ(static_cast<UINT_PTR>(512), panel.m_nTimerCosAdc);
    EXPECT_NE(0u, panel.m_nTimerSinAdc);
    // With equal IDs, stopping one timer would also stop the other, and the bars could not hold
    // independently.
    EXPECT_NE(panel.m_nTimerCosAdc, panel.m_nTimerSinAdc);
    // in range at the next refresh: green at once, its timer stopped
    const DWORD dwStart = ::GetTickCount();
    Refresh(1, 0, 1, 0, 760, 0);
    EXPECT_EQ(static_cast<DWORD>(WITHIN), Mask(CTQMeasurement2Dlg::ROW_SIN_ADC));
    EXPECT_EQ(0u, panel.m_nTimerSinAdc);
    EXPECT_EQ(static_cast<DWORD>(HIGH_ERROR), Mask(CTQMeasurement2Dlg::ROW_COS_ADC));
    // no further refresh: the cosine bar turns green when its hold ends, 2000 ms after its
    // last excursion
    ASSERT_TRUE(WaitFor([&] { return Mask(CTQMeasurement2Dlg::ROW_COS_ADC) == WITHIN; }));
    // 100 ms less than the hold leaves room for the coarse steps of the tick count.
    EXPECT_GE(::GetTickCount() - dwStart, 1900u);
    EXPECT_EQ(0u, panel.m_nTimerCosAdc);
    EXPECT_EQ(CString("760,000 "), Text(1900));   // the text keeps the value
}

TEST_F(Panel2Test, BlankWithoutAdapterOrChipAndUnchangedByOtherHints)
{
    Refresh(0.9, 0, 0.9, 0, 0, 0);
    ASSERT_EQ(static_cast<DWORD>(WITHIN), Mask(0));
    panel.OnUpdate(nullptr, 0, nullptr);
    panel.OnUpdate(nullptr, 2, nullptr);
    EXPECT_EQ(static_cast<DWORD>(WITHIN), Mask(0));
    EXPECT_EQ(CString("0,900 "), Text(1896));

    theApp.m_bMeasuring = 0;   // not measuring: the rows keep their states
    // 1.3 is above the error limit of 1.21, so a row that followed the new value would show
    // HIGH_ERROR.
    Refresh(1.3, 0, 1, 0, 0, 0);
    EXPECT_EQ(static_cast<DWORD>(WITHIN), Mask(0));

    theApp.m_nChipType = 0;
    // Measuring is still off here, so a missing chip must blank the rows even though new values
    // are being ignored.
    panel.OnUpdate(nullptr, 1, nullptr);
    for (int row = 0; row < CTQMeasurement2Dlg::ROWS; ++row) {
        EXPECT_EQ(0u, Mask(row)) << row;
    }
    for (int id = 1896; id <= 1901; ++id)
        EXPECT_EQ(CString(""), Text(id)) << id;
}

TEST_F(Panel2Test, NewValuesFromTheSimulatedChip)
{
    // A marker that the wait can recognise: the tick is done when the engine's record has replaced
    // it.
    panel.m_Values.dValue[MW_COS_GAIN] = -1.0;
    engine->Tick([&] { return panel.m_Values.dValue[MW_COS_GAIN] != -1.0; });
    _STRUCT_MESSWERTE latest;
    engine->Doc()->m_pTraceProcessor->GetLatestValues(&latest);
    // Comparing bytes covers the whole record, not just the six values shown as text.
    EXPECT_EQ(0, std::memcmp(&latest, &panel.m_Values, sizeof(latest)));
    for (int row = 0; row < CTQMeasurement2Dlg::ROWS; ++row) {
        // The test does not fix which level the simulated chip produces; some segment has to be
        // lit in each row.
        EXPECT_NE(0u, Mask(row)) << row;
    }
    EXPECT_NE(CString(""), Text(1896));
}

TEST_F(Panel2Test, ARefreshPaintsWhatChangedAtOnceAndAsTheControlsPaintThemselves)
{
    // Each step changes every value text and some bars; the screen must show the step's
    // texts and bars before any message is handled, nothing may be left for the message
    // loop, and a full repaint of each control must not change a pixel.
    struct Step { double cg, co, sg, so, ca, sa; };
    const Step steps[] = {
        { 0.9, 0, 0.9, 0, 300, 400 },
        { 1.3, -95, 0.7, 50, -745, 760 },
        { 1.0, 12.5, 0.8, -3.25, 123.4567, -700 },
        { 0.66, 89, 1.21, -26, 745, -751 },
    };
    std::vector<HWND> controls;
    // Texts come first and bars after them, so index k below VALUE_TEXTS is a text and k -
    // VALUE_TEXTS is the row of a bar.
    for (int i = 0; i < CTQMeasurement2Dlg::VALUE_TEXTS; ++i)
        controls.push_back(panel.m_value[i].m_hWnd);
    for (int i = 0; i < CTQMeasurement2Dlg::ROWS; ++i)
        controls.push_back(panel.m_bar[i].m_hWnd);
    const auto pixels = [](HWND h) {
        RECT rc;
        ::GetClientRect(h, &rc);
        return ScreenPixels(h, rc);
    };
    std::vector<std::vector<COLORREF>> before;
    for (HWND h : controls)
        before.push_back(pixels(h));
    for (const Step& s : steps) {
        // A bar need not change in a step, so its old mask decides later whether its picture has
        // to differ. The texts differ in every step.
        std::vector<DWORD> masksBefore;
        for (int i = 0; i < CTQMeasurement2Dlg::ROWS; ++i)
            masksBefore.push_back(Mask(i));
        Refresh(s.cg, s.co, s.sg, s.so, s.ca, s.sa);
        for (size_t k = 0; k < controls.size(); ++k) {
            HWND h = controls[k];
            // No messages are pumped after the refresh, so an area still marked for update means
            // that the control was not painted at once.
            EXPECT_FALSE(::GetUpdateRect(h, nullptr, FALSE)) << "control " << k << " left for the message loop";
            // Captured before the forced repaint below, which would hide a missing or incomplete
            // direct painting.
            const std::vector<COLORREF> shown = pixels(h);
            const bool bText = k < CTQMeasurement2Dlg::VALUE_TEXTS;
            const bool bChanged = bText || masksBefore[k - CTQMeasurement2Dlg::VALUE_TEXTS] !=
                                               Mask(static_cast<int>(k) - CTQMeasurement2Dlg::VALUE_TEXTS);
            if (bChanged) {
                EXPECT_NE(before[k], shown) << "control " << k << " still shows the previous state, step " << s.cg;
            }
            ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
            // RDW_UPDATENOW has repainted the control by now, so a difference means that the
            // refresh painted something other than the control's own full painting.
            EXPECT_EQ(pixels(h), shown) << "control " << k << ", step " << s.cg;
            before[k] = shown;
        }
    }
    SaveWindowShot(host.Hwnd(), "app_panel2_refreshed.bmp");
}
