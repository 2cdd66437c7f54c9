// Measurement panel 1: value format and unit, the LCD number from the engine's records,
// the status LEDs and badges by the status word, and blanking when the adapter goes.
#include "PanelTestSupport.h"

#include "TQMeasurement1Dlg.h"
#include "TelvModell.h"
#include "EngineSim.h"

#include <algorithm>
#include <cmath>

namespace {

// Members are destroyed in reverse order: the panel goes before its host window, and the saved
// application state comes back last, after everything that might still read it.
class Panel1Test : public ::testing::Test
{
protected:
    AppStateScope state;
    HostWindow host{ 420, 320 };
    CTQMeasurement1Dlg panel{ nullptr };

    void SetUp() override
    {
        theApp.m_Options.bShowValueMval = 0;
        theApp.m_Options.strDisplayUnit = "mm";
        theApp.m_Options.nDisplayResolution = 3;
        // The scale turns the simulated measured value 500 into the 1000.000 that the value test
        // expects.
        theApp.m_Options.dDisplayScale = 2.0;
        ASSERT_TRUE(panel.Create(IDD_TQ_MEASUREMENT1, host.Wnd()));
        panel.ShowWindow(SW_SHOW);
        // Hint 0 makes the panel take over the format and unit from the options set above.
        panel.OnUpdate(nullptr, 0, nullptr);
        PumpPaint(host.Hwnd());
    }
    void TearDown() override
    {
        if (panel.m_pDocument)
            panel.m_pDocument->RemoveDialog(&panel);
        panel.DestroyWindow();
    }
    CString UnitText()
    {
        CString str;
        panel.m_staticUnit.GetWindowText(str);
        return str;
    }
    // x of the cell at a position (1 = rightmost) in panel coordinates.
    int CellLeft(int position)
    {
        const CRect& rc = panel.m_Display.m_rcHost;
        return rc.left + static_cast<int>(rc.Width() * 0.5f + 85.0f - 17.0f * position);
    }
    // Samples a point inside a display cell; u and v are fractions of 26 pixels. Cells are 17
    // pixels apart and counted from the right: position 1 starts 68 pixels right of the centre,
    // position 10 starts 85 pixels left of it, and position 11 is the sign's place. With u = 0.27
    // and v = 0.5 the sample lies about 7 pixels into the cell and 23 below the top of the host
    // rectangle.
    COLORREF CellPixel(int position, float u, float v)
    {
        const CRect& rc = panel.m_Display.m_rcHost;
        return ScreenPixel(panel.m_hWnd, static_cast<int>(std::floor(rc.left + rc.Width() * 0.5f + 85.0f -
                                                                      17.0f * position + u * 26.0f)),
                           static_cast<int>(std::floor(rc.top + 10.0f + v * 26.0f)));
    }
    // The decimal point is 2.6 pixels wide: its brightest pixel around the centre.
    COLORREF PointPixel(int position)
    {
        // Starting from black means that a search that finds nothing returns black, which passes
        // neither IsLit nor IsDark.
        COLORREF brightest = RGB(0, 0, 0);
        const CRect& rc = panel.m_Display.m_rcHost;
        const int x = static_cast<int>(std::floor(rc.left + rc.Width() * 0.5f + 85.0f - 17.0f * position + 0.56f * 26.0f));
        const int y = static_cast<int>(std::floor(rc.top + 10.0f + 0.96f * 26.0f));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const COLORREF c = ScreenPixel(panel.m_hWnd, x + dx, y + dy);
                // Red alone decides the brightness, which is enough for the amber digits (255,
                // 220, 0).
                if (GetRValue(c) > GetRValue(brightest))
                    brightest = c;
            }
        return brightest;
    }
};

// Amber passes both thresholds, while a pure red such as (230, 0, 0) fails on green.
bool IsLit(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) > 120; }
// The lower bound rejects pure black, so an unlit segment has to be visibly painted and an area
// that was left black does not pass.
bool IsDark(COLORREF c) { return GetRValue(c) >= 20 && GetRValue(c) <= 100; }

} // namespace

TEST_F(Panel1Test, ValueFormatAndUnitFollowTheDisplaySettings)
{
    // The width counts the sign and, with decimals, the point. "%+11.0f" gives a sign and ten
    // places; "%+12.3lf" gives one character more for the point, so ten digit places remain. With
    // mval 0 the resolution of 3 must have no influence.
    struct Case { int mval; int resolution; const char* format; const char* unit; } cases[] = {
        { 0, 3, "%+11.0f", "Ink" },
        { 1, 0, "%+11.0lf", "mm" },
        { 1, 1, "%+12.1lf", "mm" },
        { 1, 3, "%+12.3lf", "mm" },
    };
    for (const Case& c : cases) {
        theApp.m_Options.bShowValueMval = c.mval;
        theApp.m_Options.nDisplayResolution = c.resolution;
        panel.OnUpdate(nullptr, 0, nullptr);
        EXPECT_EQ(CString(c.format), panel.m_strValueFormat) << c.format;
        EXPECT_EQ(CString(c.unit), UnitText()) << c.format;
    }
    // hint 2 changes nothing
    const CString strBefore = panel.m_strValueFormat;
    // The loop ended with "%+12.3lf". With this option at 0 a rebuilt format would be "%+11.0f",
    // so an unchanged string proves that the hint was ignored.
    theApp.m_Options.bShowValueMval = 0;
    panel.OnUpdate(nullptr, 2, nullptr);
    EXPECT_EQ(strBefore, panel.m_strValueFormat);
}

TEST_F(Panel1Test, StartsBlankWithDarkBadgesAndTheLedTooltips)
{
    EXPECT_TRUE(panel.m_radioCount.GetCheck() == BST_CHECKED);
    EXPECT_EQ(10, panel.m_Display.m_nCellCount);
    EXPECT_EQ(0, panel.m_Display.m_nSign);
    EXPECT_EQ(1, panel.m_Display.m_bShowE);
    EXPECT_EQ(0, panel.m_Display.m_nStateE);
    EXPECT_EQ(1, panel.m_Display.m_bShowR);
    EXPECT_EQ(0, panel.m_Display.m_nStateR);
    EXPECT_EQ(&panel, panel.m_Display.m_pHost);
    CRect rcPlaceholder;
    // The display is painted on the panel itself, so the placeholder's screen rectangle has to be
    // converted to panel coordinates before the two can be compared.
    panel.m_staticDisplay.GetWindowRect(&rcPlaceholder);
    panel.ScreenToClient(&rcPlaceholder);
    EXPECT_EQ(rcPlaceholder, panel.m_Display.m_rcHost);
    for (int position = 1; position <= 10; ++position)
        EXPECT_TRUE(IsDark(CellPixel(position, 0.27f, 0.5f))) << position;

    CString str;
    ASSERT_NE(nullptr, panel.Led(0).GetTipWnd());
    // A static control without SS_NOTIFY lets the mouse through to its parent, and the tooltip
    // would not come up.
    EXPECT_NE(0u, panel.Led(0).GetStyle() & SS_NOTIFY);
    // A result of 0 from Find means that the text begins with this string; the last check below
    // accepts it at any place.
    EXPECT_EQ(0, panel.Led(0).GetTooltipText().Find("Fehler - EVLOW\r\n\r\ngr\xFCn - Kein Vektorfehler."));
    EXPECT_EQ(0, panel.Led(12).GetTooltipText().Find("Referenz - ZSTAT\r\n\r\naus - Referenzmarke"));
    EXPECT_NE(-1, panel.Led(12).GetTooltipText().Find("Ma\xDF" "stab arbeiten synchron."));
}

TEST_F(Panel1Test, CountAndMeasuredValuesFromTheSimulatedChip)
{
    // counter register 0x04 holds 1234 (bits 31-2), measured value register 0x00 holds 500
    PanelEngine engine("reg 0x04 4936\nreg 0x00 2000\n");
    engine.Doc()->AddDialog(&panel);
    // A blank display has ten cells too, so the count alone would hold at once. The 4, the last
    // digit of 1234, shows that the number has arrived.
    engine.Tick([&] { return panel.m_Display.m_nCellCount == 10 && panel.m_Display.m_Cells[0] == 4; });
    PumpPaint(host.Hwnd());
    SaveWindowShot(host.Hwnd(), "app_panel1_count.bmp");

    // "      +1234": four digits right-aligned, six blank cells, the plus in the leftmost cell
    const unsigned char expected[10] = { 4, 3, 2, 1, ' ', ' ', ' ', ' ', ' ', ' ' };
    // Index 0 is the rightmost cell, so the array reads backwards: 4, 3, 2, 1 is 1234. The sign is
    // kept apart in m_nSign.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(expected[i], panel.m_Display.m_Cells[i]) << i;
    EXPECT_EQ(1, panel.m_Display.m_nSign);
    EXPECT_EQ(CString("Ink"), UnitText());
    // segment b of every digit is lit, in the amber of the display
    for (int position = 1; position <= 4; ++position) {
        const COLORREF c = CellPixel(position, 0.49f, 0.26f);
        EXPECT_LE(ColorDistance(RGB(255, 220, 0), c), 3) << position;
    }
    for (int position = 5; position <= 10; ++position)
        EXPECT_TRUE(IsDark(CellPixel(position, 0.49f, 0.26f))) << position;
    EXPECT_TRUE(IsLit(CellPixel(11, 0.27f, 0.5f)));    // the plus: the bar
    EXPECT_TRUE(IsLit(CellPixel(11, 0.27f, 0.39f)));   // and its upper stroke

    // Switching to the measured value: format and unit at once, the number at the next tick.
    panel.m_radioMval.SendMessage(BM_CLICK);
    PumpPaint(host.Hwnd());
    EXPECT_EQ(1, theApp.m_Options.bShowValueMval);
    EXPECT_EQ(CString("%+12.3lf"), panel.m_strValueFormat);
    EXPECT_EQ(CString("mm"), UnitText());
    // The old count is still shown, as the click alone brings no new number.
    EXPECT_EQ(4, panel.m_Display.m_Cells[0]);
    // Eleven entries cannot come from the count format, which yields ten, so this waits for the
    // value text.
    engine.Tick([&] { return panel.m_Display.m_nCellCount == 11; });
    PumpPaint(host.Hwnd());
    SaveWindowShot(host.Hwnd(), "app_panel1_value.bmp");
    // "   +1000.000"
    const unsigned char value[11] = { 0, 0, 0, '.', 0, 0, 0, 1, ' ', ' ', ' ' };
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(value[i], panel.m_Display.m_Cells[i]) << i;
    EXPECT_EQ(1, panel.m_Display.m_nSign);
    // The point has an entry in m_Cells but takes no position on the screen. Three decimals fill
    // positions 1 to 3, the units digit stands at 4, and the point is drawn in that cell.
    EXPECT_TRUE(IsLit(PointPixel(4)));    // the point belongs to the digit left of it
    EXPECT_TRUE(IsDark(PointPixel(3)));

    // Hint 3 also when measuring has stopped.
    theApp.m_bMeasuring = 0;
    // Hint 0 brings back the count format, and after hint 3 the last digit is the 4 of 1234 again,
    // although no tick ran in between.
    theApp.m_Options.bShowValueMval = 0;
    panel.OnUpdate(nullptr, 0, nullptr);
    panel.OnUpdate(nullptr, 3, nullptr);
    EXPECT_EQ(4, panel.m_Display.m_Cells[0]);
}

TEST_F(Panel1Test, LedsFollowTheStatusWordWhileMeasuring)
{
    // The LEDs need an opened adapter, as the end of this test shows. No register values are
    // needed because the status word is written directly.
    PanelEngine engine("");
    engine.Doc()->AddDialog(&panel);
    theApp.m_bMeasuring = 1;

    theApp.m_dwStatusRegister = 0x1FFF;   // bits 0 to 12
    panel.OnUpdate(nullptr, 1, nullptr);
    // LEDs 0 to 8 report errors: red when the bit is set, green when clear. LEDs 9 to 12 are green
    // when set and off when clear.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(i < 9 ? CStatusLED::STATE_RED : CStatusLED::STATE_GREEN, panel.Led(i).GetState()) << i;
    EXPECT_EQ(1, panel.m_Display.m_nStateE);
    EXPECT_EQ(1, panel.m_Display.m_nStateR);
    PumpPaint(host.Hwnd());
    SaveWindowShot(host.Hwnd(), "app_panel1_leds.bmp");
    EXPECT_LE(ColorDistance(RGB(230, 0, 0), ScreenPixel(panel.Led(0).m_hWnd, 8, 9)), 2);
    EXPECT_LE(ColorDistance(RGB(0, 200, 0), ScreenPixel(panel.Led(12).m_hWnd, 8, 9)), 2);

    theApp.m_dwStatusRegister = 0;
    panel.OnUpdate(nullptr, 1, nullptr);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(i < 9 ? CStatusLED::STATE_GREEN : CStatusLED::STATE_OFF, panel.Led(i).GetState()) << i;
    EXPECT_EQ(0, panel.m_Display.m_nStateE);
    EXPECT_EQ(0, panel.m_Display.m_nStateR);

    // Only bit 12 and one error bit.
    theApp.m_dwStatusRegister = (1u << 12) | (1u << 3);
    // The word is 0x1008. These two bits are enough to light both badges, while LEDs 0 and 9 show
    // that clear bits keep their resting colours.
    panel.OnUpdate(nullptr, 1, nullptr);
    EXPECT_EQ(CStatusLED::STATE_RED, panel.Led(3).GetState());
    EXPECT_EQ(CStatusLED::STATE_GREEN, panel.Led(0).GetState());
    EXPECT_EQ(CStatusLED::STATE_GREEN, panel.Led(12).GetState());
    EXPECT_EQ(CStatusLED::STATE_OFF, panel.Led(9).GetState());
    EXPECT_EQ(1, panel.m_Display.m_nStateE);
    EXPECT_EQ(1, panel.m_Display.m_nStateR);

    // Not measuring: nothing changes.
    theApp.m_bMeasuring = 0;
    theApp.m_dwStatusRegister = 0x1FFF;
    // A panel that still followed the word would turn LED 0 red and LED 9 green.
    panel.OnUpdate(nullptr, 1, nullptr);
    EXPECT_EQ(CStatusLED::STATE_GREEN, panel.Led(0).GetState());
    EXPECT_EQ(CStatusLED::STATE_OFF, panel.Led(9).GetState());

    // Adapter closed: all grey, the display blank.
    panel.m_Display.SetText("+12", false);
    CloseModelAdapter();
    // Measuring is still off, so the check for the adapter has to take effect even when status
    // changes are being ignored.
    panel.OnUpdate(nullptr, 1, nullptr);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(CStatusLED::STATE_OFF, panel.Led(i).GetState()) << i;
    EXPECT_EQ(10, panel.m_Display.m_nCellCount);
    EXPECT_EQ(CLCDValueGrafik::BLANK, panel.m_Display.m_Cells[0]);
    EXPECT_EQ(0, panel.m_Display.m_nSign);
    EXPECT_EQ(0, panel.m_Display.m_nStateE);
    PumpPaint(host.Hwnd());
    EXPECT_LE(ColorDistance(RGB(150, 150, 150), ScreenPixel(panel.Led(0).m_hWnd, 8, 9)), 2);
    for (int position = 1; position <= 10; ++position)
        EXPECT_TRUE(IsDark(CellPixel(position, 0.27f, 0.5f))) << position;
}

namespace {
// The loader is a plain function without an object to write to, so the decoded IDs are collected
// here. The test has to clear the list before it starts.
std::vector<UINT> g_ledDecodes;
bool CountLedDecode(CGdiPlusBitmapResource& picture, UINT nID)
{
    // Recorded before loading, so a decode that fails is counted as well.
    g_ledDecodes.push_back(nID);
    return picture.Load(nID, "PNG");
}
// SetPictureLoader hands back the loader it replaces, so one initializer both installs the counter
// and saves the previous loader for the destructor.
struct CountedLedDecodes
{
    CStatusLED::PictureLoader m_pfnPrevious = CStatusLED::SetPictureLoader(&CountLedDecode);
    ~CountedLedDecodes() { CStatusLED::SetPictureLoader(m_pfnPrevious); }
};
} // namespace

// The panel's thirteen LEDs decode the four LED pictures once between them and show the
// colours of the status word from them.
TEST(Panel1Leds, ThirteenLedsDecodeTheFourPicturesOnce)
{
    AppStateScope state;
    g_ledDecodes.clear();
    CountedLedDecodes counted;
    {
        // The panel lives in a block inside the counter's lifetime, so the last check also covers
        // painting, the status change and the panel's destruction.
        HostWindow host{ 420, 320 };
        CTQMeasurement1Dlg panel{ nullptr };
        ASSERT_TRUE(panel.Create(IDD_TQ_MEASUREMENT1, host.Wnd()));
        panel.ShowWindow(SW_SHOW);
        // The copy is sorted because the order of decoding does not matter. A picture decoded
        // twice would make the list longer than four and fail the comparison.
        std::vector<UINT> ids = g_ledDecodes;
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::vector<UINT>({ 140, 141, 142, 143 }), ids);

        PanelEngine engine("");
        engine.Doc()->AddDialog(&panel);
        theApp.m_bMeasuring = 1;
        theApp.m_dwStatusRegister = (1u << 2) | (1u << 10);
        panel.OnUpdate(nullptr, 1, nullptr);
        PumpPaint(host.Hwnd());
        // error LEDs: set bit red, clear green; trigger and reference: set green, clear grey
        for (int i = 0; i < CTQMeasurement1Dlg::LEDS; ++i) {
            // One bit from each group is set: LED 2 must be red and LED 10 green, while for
            // example LED 0 stays green and LED 12 grey.
            const bool bSet = i == 2 || i == 10;
            const COLORREF expected = i < CTQMeasurement1Dlg::ERROR_LEDS
                                          ? (bSet ? RGB(230, 0, 0) : RGB(0, 200, 0))
                                          : (bSet ? RGB(0, 200, 0) : RGB(150, 150, 150));
            EXPECT_LE(ColorDistance(expected, ScreenPixel(panel.Led(i).m_hWnd, 8, 9)), 2) << i;
        }
        theApp.m_bMeasuring = 0;
        // There is no fixture to clean up here. The panel is taken off the document while both
        // still exist, since the engine, declared last, is destroyed first.
        engine.Doc()->RemoveDialog(&panel);
        panel.DestroyWindow();
    }
    EXPECT_EQ(4u, g_ledDecodes.size()) << "nothing decoded while the panel lived";
}
