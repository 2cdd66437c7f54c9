// Picture statics, status LEDs, limit bars and the GDI+ pictures of the program.
#include "ControlsTestSupport.h"

#include <algorithm>
#include <memory>

#include "GdiPlusBitmap.h"
#include "StaticGrafikInvalidate.h"
#include "StaticLEDSensorStatus.h"
#include "StaticPlus.h"
#include "StatusLED.h"

#include "EngineMessages.h"
#include "SharedTipSupport.h"

// Every picture goes into a fresh object, so nothing left over from the previous row can stand in
// for a load that failed. The expected width and height tie each resource id to its own artwork.
TEST(GdiPlusBitmapResource, LoadsTheProgramsPicturesAndReportsMissingOnes)
{
    struct Case { UINT id; UINT cx; UINT cy; } cases[] = {
        { 140, 14, 14 }, { 141, 14, 14 }, { 142, 14, 14 }, { 143, 14, 14 },
        { 145, 352, 100 }, { 179, 220, 49 }, { 180, 704, 200 },
    };
    for (const Case& c : cases) {
        CGdiPlusBitmapResource picture;
        // ASSERT rather than EXPECT, because the next lines dereference m_pBitmap; a failed load
        // ends the test here.
        ASSERT_TRUE(picture.Load(c.id, "PNG")) << c.id;
        EXPECT_EQ(c.cx, picture.m_pBitmap->GetWidth()) << c.id;
        EXPECT_EQ(c.cy, picture.m_pBitmap->GetHeight()) << c.id;
        EXPECT_NE(nullptr, picture.m_pStream);
        EXPECT_NE(nullptr, picture.m_hBuffer);
    }
    CGdiPlusBitmapResource missing;
    // The object has to hold a picture first. The null checks below then prove that the failed
    // Load emptied it, and not just that it started out empty.
    ASSERT_TRUE(missing.Load(140, "PNG"));
    EXPECT_FALSE(missing.Load(4242, "PNG"));   // what it held is released first
    EXPECT_EQ(nullptr, missing.m_pBitmap);
    EXPECT_EQ(nullptr, missing.m_pStream);
    EXPECT_EQ(nullptr, missing.m_hBuffer);
}

namespace {
// Fixture with one bar of 110 x 14 pixels inside a host window, painted once before the test body
// runs. The sizes matter: the pixel positions in the tests are worked out from them.
class SensorBarTest : public ::testing::Test
{
protected:
    HostWindow host{ 200, 60 };
    CStaticLEDSensorStatus bar;

    void SetUp() override
    {
        ASSERT_TRUE(bar.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 120, 24), host.Wnd(), 110));
        PumpPaint(host.Hwnd());
    }
    // Samples the middle of segment i: 2 pixels of margin, a pitch of 22, and 10 for half a
    // segment. Segment(3) reads x = 2 + 66 + 10 = 78; y = 7 is half of the 14 pixel height.
    COLORREF Segment(int i) { return ScreenPixel(bar.m_hWnd, 2 + 22 * i + 10, 7); }
};

// Lit and dark colours share one index, counted from the left: red, yellow, green, yellow, red.
// The tests compare them exactly, so a changed shade in the control has to be changed here too.
const COLORREF kLit[5] = { RGB(255, 40, 40), RGB(254, 234, 90), RGB(0, 234, 0), RGB(254, 234, 90), RGB(255, 40, 40) };
const COLORREF kDark[5] = { RGB(55, 0, 0), RGB(54, 34, 0), RGB(0, 34, 0), RGB(54, 34, 0), RGB(55, 0, 0) };
} // namespace

TEST_F(SensorBarTest, SegmentsStandTwentyTwoPixelsApart)
{
    bar.SetLevel(CStaticLEDSensorStatus::LEVEL_HIGH_WARNING);
    PumpPaint(host.Hwnd());
    SaveWindowShot(host.Hwnd(), "app_sensor_bar.bmp");
    const std::vector<COLORREF> row = ScreenPixels(bar.m_hWnd, CRect(0, 7, 110, 8));
    const int starts[5] = { 2, 24, 46, 68, 90 };
    for (int i = 0; i < 5; ++i) {
        // LEVEL_HIGH_WARNING lights index 3, the second yellow; the other four must keep their
        // dark shade over their full 20 pixels.
        const COLORREF clr = i == 3 ? kLit[i] : kDark[i];
        EXPECT_NE(clr, row[static_cast<size_t>(starts[i] - 1)]) << i;
        for (int x = starts[i]; x < starts[i] + 20; ++x)
            EXPECT_EQ(clr, row[static_cast<size_t>(x)]) << "segment " << i << " x " << x;
        EXPECT_NE(clr, row[static_cast<size_t>(starts[i] + 20)]) << i;
    }
    // two-pixel margins above and below
    EXPECT_NE(kLit[3], ScreenPixel(bar.m_hWnd, 70, 1));
    // x = 70 lies in the lit segment, which starts at 68. With a height of 14 and margins of 2,
    // the lit rows run from 2 to 11, so rows 1 and 12 must differ.
    EXPECT_EQ(kLit[3], ScreenPixel(bar.m_hWnd, 70, 2));
    EXPECT_EQ(kLit[3], ScreenPixel(bar.m_hWnd, 70, 11));
    EXPECT_NE(kLit[3], ScreenPixel(bar.m_hWnd, 70, 12));
}

TEST_F(SensorBarTest, EachLevelLightsItsOneSegment)
{
    // The -1 of LEVEL_BLANK equals no segment index, so the comparison below expects all five to
    // be dark.
    struct Case { int level; int lit; } cases[] = {
        { CStaticLEDSensorStatus::LEVEL_LOW_ERROR, 0 },   { CStaticLEDSensorStatus::LEVEL_LOW_WARNING, 1 },
        { CStaticLEDSensorStatus::LEVEL_WITHIN, 2 },      { CStaticLEDSensorStatus::LEVEL_HIGH_WARNING, 3 },
        { CStaticLEDSensorStatus::LEVEL_HIGH_ERROR, 4 },  { CStaticLEDSensorStatus::LEVEL_BLANK, -1 },
    };
    // a new bar is blank
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kDark[i], Segment(i)) << i;
    // The same bar runs through all levels without a reset, so each pass also shows that the
    // segment lit before has gone dark again.
    for (const Case& c : cases) {
        bar.SetLevel(c.level);
        PumpPaint(host.Hwnd());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(i == c.lit ? kLit[i] : kDark[i], Segment(i)) << "level " << c.level << " segment " << i;
    }
}

// The panels set every bar on every measurement tick: the same level again asks for no paint,
// another one for a paint of the bar.
TEST_F(SensorBarTest, OnlyANewLevelIsPainted)
{
    // GetUpdateRect reports whether an area waits for painting. With FALSE it sends no erase
    // message, and it does not validate the area, so asking leaves the state as it was.
    auto pending = [&] {
        RECT rc;
        return ::GetUpdateRect(bar.m_hWnd, &rc, FALSE) != FALSE;
    };
    bar.SetLevel(CStaticLEDSensorStatus::LEVEL_WITHIN);
    ASSERT_TRUE(pending()) << "a new level";
    // The first request must be painted before the level is set again. Otherwise its update area
    // would still be waiting and the next check could not tell who asked for it.
    PumpPaint(host.Hwnd());
    ASSERT_FALSE(pending());
    bar.SetLevel(CStaticLEDSensorStatus::LEVEL_WITHIN);
    EXPECT_FALSE(pending()) << "the same level again";
    EXPECT_EQ(kLit[2], Segment(2));
    bar.SetLevel(CStaticLEDSensorStatus::LEVEL_LOW_ERROR);
    EXPECT_TRUE(pending()) << "another level";
    PumpPaint(host.Hwnd());
    EXPECT_EQ(kLit[0], Segment(0));
    EXPECT_EQ(kDark[2], Segment(2));
}

namespace {
// Fixture with one LED of 14 x 14 pixels, the size of the pictures it shows.
class StatusLedTest : public ::testing::Test
{
protected:
    HostWindow host{ 100, 60 };
    CStatusLED led;

    void SetUp() override
    {
        ASSERT_TRUE(led.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 34, 34), host.Wnd(), 111));
        PumpPaint(host.Hwnd());
    }
    // Takes the window as a parameter so that a test can ask the host as well as the LED.
    bool Pending(HWND hWnd)
    {
        RECT rc;
        return ::GetUpdateRect(hWnd, &rc, FALSE) != FALSE;
    }
};
} // namespace

TEST_F(StatusLedTest, ShowsThePictureOfItsState)
{
    // The size is known right after creation, before any SetState.
    EXPECT_EQ(14, led.m_nWidth);
    EXPECT_EQ(14, led.m_nHeight);
    // State 9 stands for a value without a constant of its own; it has to show the grey body, as
    // STATE_OFF does.
    struct Case { int state; COLORREF body; } cases[] = {
        { CStatusLED::STATE_RED, RGB(230, 0, 0) },   { CStatusLED::STATE_YELLOW, RGB(255, 210, 0) },
        { CStatusLED::STATE_GREEN, RGB(0, 200, 0) }, { CStatusLED::STATE_GREY, RGB(150, 150, 150) },
        { 9, RGB(150, 150, 150) },                   { CStatusLED::STATE_OFF, RGB(150, 150, 150) },
    };
    for (const Case& c : cases) {
        led.SetState(c.state);
        PumpPaint(host.Hwnd());
        EXPECT_LE(ColorDistance(c.body, ScreenPixel(led.m_hWnd, 8, 9)), 2) << c.state;
    }
    // the parent's background shows around the round LED
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), ScreenPixel(led.m_hWnd, 0, 0));
}

TEST_F(StatusLedTest, SettingTheCurrentStateRepaintsNothing)
{
    led.SetState(CStatusLED::STATE_GREEN);
    PumpPaint(host.Hwnd());
    ASSERT_FALSE(Pending(led.m_hWnd));
    led.SetState(CStatusLED::STATE_GREEN);
    EXPECT_FALSE(Pending(led.m_hWnd));
    // The host is asked too, since invalidating the parent behind the LED would also cause a
    // repaint.
    EXPECT_FALSE(Pending(host.Hwnd()));
    // The counter-check: a changed state does leave an update area, so the two negative results
    // above mean something.
    led.SetState(CStatusLED::STATE_RED);
    EXPECT_TRUE(Pending(led.m_hWnd));
    PumpPaint(host.Hwnd());
}

TEST_F(StatusLedTest, TooltipTextComesAndGoes)
{
    // The text shows in the shared tip window when the mouse moves over the LED.
    tiptest::SharedTipScope tipScope;
    led.SetTooltipText("Fehler - EVLOW");
    ASSERT_NE(nullptr, led.GetTipWnd());
    // A static control without SS_NOTIFY answers hit tests as transparent, so real mouse moves
    // would go to the parent. The style must therefore come with the text and go with it.
    EXPECT_NE(0u, led.GetStyle() & SS_NOTIFY);
    led.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(7, 7));
    EXPECT_EQ(CString("Fehler - EVLOW"), tiptest::SharedTip().GetText());
    EXPECT_EQ(led.GetSafeHwnd(), tiptest::SharedTip().GetOwnerWnd());
    tiptest::SharedTipScope::Reset();
    led.SetTooltipText("");
    EXPECT_EQ(0u, led.GetStyle() & SS_NOTIFY);
    // SendMessage reaches the LED without a hit test, even though SS_NOTIFY is gone. The tip must
    // stay empty because the LED has no text, not because the message was lost.
    led.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(7, 7));
    EXPECT_EQ(CString(""), tiptest::SharedTip().GetText());
}

namespace {
// Counts the LED pictures decoded while it lives (the real decoding still happens).
class CountedLedDecodes
{
public:
    // SetPictureLoader hands back the loader it replaces, and the destructor puts that one back.
    // The id list is static and outlives the object, so it has to be emptied for each new count.
    CountedLedDecodes() { m_pfnPrevious = CStatusLED::SetPictureLoader(&Count); Ids().clear(); }
    ~CountedLedDecodes() { CStatusLED::SetPictureLoader(m_pfnPrevious); }
    // The loader is a plain function without an object, so the ids are kept in a static list. Two
    // counters alive at once would write into the same one.
    static std::vector<UINT>& Ids()
    {
        static std::vector<UINT> s_ids;
        return s_ids;
    }
    // The ids decoded so far, in ascending order.
    std::vector<UINT> Sorted() const
    {
        // Sorts a copy: the result does not depend on the order of decoding, and the recorded
        // order stays untouched.
        std::vector<UINT> ids = Ids();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

private:
    static bool Count(CGdiPlusBitmapResource& picture, UINT nID)
    {
        // Noted before the load, so a decode that fails is counted as well.
        Ids().push_back(nID);
        return picture.Load(nID, "PNG");
    }
    CStatusLED::PictureLoader m_pfnPrevious = nullptr;
};

// Indexed by state number: off, red, yellow, green as 0 to 3. STATE_GREY has no entry and is
// compared with entry 0, which has the same grey.
const COLORREF kLedBody[4] = { RGB(150, 150, 150), RGB(230, 0, 0), RGB(255, 210, 0), RGB(0, 200, 0) };
} // namespace

// Panel 1 has thirteen LEDs: they decode the four pictures once between them, show them
// all, and the pictures live as long as any LED does.
TEST(StatusLedPictures, AreDecodedOnceAndSharedWhileAnyLedLives)
{
    const std::vector<UINT> kAllFour = { 140, 141, 142, 143 };
    // Must stand before the first LED is created, or the decodes caused by creation would go
    // uncounted.
    CountedLedDecodes decodes;
    // LED i starts at x = 10 + 20 * i. The last one, i = 12, covers 250 to 264 and fits into the
    // width of 280.
    HostWindow host(13 * 20 + 20, 40);
    // A weak pointer does not keep the pictures alive, so expired() tells when the last LED has
    // let go of them. A shared_ptr here would hold them for the whole test.
    std::weak_ptr<const CStatusLEDPictures> firstSet;
    {
        std::vector<std::unique_ptr<CStatusLED>> leds;
        for (int i = 0; i < 13; ++i) {
            leds.push_back(std::make_unique<CStatusLED>());
            ASSERT_TRUE(leds.back()->Create("", WS_CHILD | WS_VISIBLE, CRect(10 + 20 * i, 10, 24 + 20 * i, 24),
                                            host.Wnd(), 200 + i));
        }
        EXPECT_EQ(kAllFour, decodes.Sorted()) << "thirteen LEDs, one decode per picture";
        firstSet = leds[0]->m_pPictures;
        // Compares pointers, not pixels: separately decoded copies would look the same but have
        // different addresses.
        for (int state = CStatusLED::STATE_OFF; state <= CStatusLED::STATE_GREY; ++state)
            for (int i = 1; i < 13; ++i)
                EXPECT_EQ(leds[0]->PictureOf(state).m_pBitmap, leds[i]->PictureOf(state).m_pBitmap) << state << " " << i;
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(14, leds[i]->m_nWidth) << i;
            EXPECT_EQ(14, leds[i]->m_nHeight) << i;
            // Spreads four states over the row: LED 5 gets 1 (red), LED 6 gets 2 (yellow), LED 7
            // gets 3 (green), and LED 8 gets grey.
            leds[i]->SetState(i % 4 == 0 ? CStatusLED::STATE_GREY : i % 4);
        }
        PumpPaint(host.Hwnd());
        SaveWindowShot(host.Hwnd(), "app_status_leds_shared.bmp");
        for (int i = 0; i < 13; ++i)
            EXPECT_LE(ColorDistance(kLedBody[i % 4], ScreenPixel(leds[i]->m_hWnd, 8, 9)), 2) << i;

        // The first twelve go (the one that decoded among them): the last still shows every
        // colour from the same pictures, and nothing is decoded again.
        leds.erase(leds.begin(), leds.begin() + 12);
        PumpPaint(host.Hwnd());
        ASSERT_FALSE(firstSet.expired());
        // leds[0] is now the former thirteenth LED. It was grey (12 % 4 == 0), so the first state
        // here is already a change.
        for (int state : { CStatusLED::STATE_RED, CStatusLED::STATE_YELLOW, CStatusLED::STATE_GREEN, CStatusLED::STATE_OFF }) {
            leds[0]->SetState(state);
            PumpPaint(host.Hwnd());
            EXPECT_LE(ColorDistance(kLedBody[state], ScreenPixel(leds[0]->m_hWnd, 8, 9)), 2) << state;
        }
        EXPECT_EQ(kAllFour, decodes.Sorted());
    }
    // With the last LED the pictures are released; a new LED decodes them again.
    EXPECT_TRUE(firstSet.expired());
    CStatusLED again;
    ASSERT_TRUE(again.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 24, 24), host.Wnd(), 300));
    // The list still holds the first four ids, so after a second decode each id appears twice once
    // sorted.
    EXPECT_EQ(std::vector<UINT>({ 140, 140, 141, 141, 142, 142, 143, 143 }), decodes.Sorted());
    again.SetState(CStatusLED::STATE_GREEN);
    PumpPaint(host.Hwnd());
    EXPECT_LE(ColorDistance(kLedBody[CStatusLED::STATE_GREEN], ScreenPixel(again.m_hWnd, 8, 9)), 2);
}

TEST(StaticPlus, FitsThePictureKeepingItsAspectRatio)
{
    HostWindow host(260, 100);
    CStaticPlus picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 60), host.Wnd(), 112));
    CGdiPlusBitmapResource logo;
    ASSERT_TRUE(logo.Load(180, "PNG"));
    picture.SetPicture(logo.m_pBitmap);
    ASSERT_NE(nullptr, picture.m_Picture.m_pBitmap);
    // Different pointers show that the control does not depend on the bitmap owned by logo.
    EXPECT_NE(logo.m_pBitmap, picture.m_Picture.m_pBitmap);   // a copy
    PumpPaint(host.Hwnd());
    SaveWindowShot(host.Hwnd(), "app_static_plus.bmp");

    // 704 x 200 into 200 x 50: the height limits, s = 0.25, 176 x 50. The plate colour of
    // the logo shows along its bottom rows.
    const COLORREF clrPlate = RGB(0, 70, 140);
    // Row 47 of 50 crosses the plate. The last matching x is the right edge of the picture: 176
    // columns from the left end at x = 175, with one pixel of play for the scaling.
    const std::vector<COLORREF> row = ScreenPixels(picture.m_hWnd, CRect(0, 47, 200, 48));
    int nRight = -1;
    for (int x = 0; x < 200; ++x)
        if (ColorDistance(row[static_cast<size_t>(x)], clrPlate) <= 8)
            nRight = x;
    EXPECT_NEAR(175, nRight, 1);
    EXPECT_LE(ColorDistance(clrPlate, row[2]), 8);
    EXPECT_GT(ColorDistance(clrPlate, row[185]), 40);
    // The last row carries the plate colour too, so the picture fills the full height.
    EXPECT_LE(ColorDistance(clrPlate, ScreenPixel(picture.m_hWnd, 100, 49)), 8);

    // a null picture keeps the one it has
    picture.SetPicture(nullptr);
    EXPECT_NE(nullptr, picture.m_Picture.m_pBitmap);
    // No cached bitmap is held after the call, while the picture itself stays.
    EXPECT_EQ(nullptr, picture.m_pCachedBitmap);
}

namespace {
// Stands in for the parent of the placeholder and records the wParam of each update message. The
// id is registered at run time, so WindowProc compares it with a variable; other messages go on to
// CWnd.
class PlaceholderParent : public CWnd
{
public:
    // Windows returns the same id for the same string within a session, so sender and receiver
    // agree without sharing a variable.
    UINT m_nMsg = ::RegisterWindowMessageA(TELV_MSG_STRING_GRAFIK_UPDATE_AND_INVALIDATE);
    std::vector<WPARAM> m_received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == m_nMsg) {
            m_received.push_back(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
} // namespace

TEST(StaticGrafikInvalidate, TellsItsParentTheNewRectangle)
{
    HostWindow host(300, 200);
    PlaceholderParent parent;
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(15, 25, 265, 175), host.Wnd(), 1));
    CStaticGrafikInvalidate placeholder;
    ASSERT_TRUE(placeholder.Create("", WS_CHILD, CRect(10, 20, 110, 60), &parent, 113));
    // Drops whatever arrived during creation, so the count below belongs to MoveWindow alone.
    parent.m_received.clear();
    placeholder.MoveWindow(30, 40, 120, 50);
    ASSERT_EQ(1u, parent.m_received.size());
    EXPECT_EQ(reinterpret_cast<WPARAM>(&placeholder), parent.m_received[0]);
    // MoveWindow takes a width and a height: 30 + 120 = 150 and 40 + 50 = 90. The rectangle is
    // relative to the parent, which itself stands at (15, 25) in the host, so a mix-up of the two
    // coordinate systems would show.
    EXPECT_EQ(CRect(30, 40, 150, 90), placeholder.m_rect);
}
