// The entry points: angle normalising, format detection, argument checks, the dispatch and
// the system-DrawText shortcut; the foundation's entry leads here.
#include "richtext_test_util.h"

#include "ExtGlyphPaint.h"
#include "ExtPaintShared.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Results are one of 0, 90, 180 and 270, whatever the sign or size of the input. Halves go up
// before the wrap to a full turn: 45 gives 90, 315 goes up to 360 and so to 0. Negative angles
// follow the same rule after adding a turn: -45 is 315 and ends at 0, -46 is 314 and falls back to
// 270.
TEST(RichTextAngle, NormalizesToTheNearestQuarterHalvesGoingUp)
{
    // The last entries go beyond one turn in each direction: 810 is two turns and 90, and -540
    // plus two turns is 180.
    const struct { int nIn, nOut; } cases[] = {
        { -90, 270 }, { 44, 0 }, { 45, 90 }, { 134, 90 }, { 135, 180 }, { 224, 180 },
        { 225, 270 }, { 359, 0 }, { -45, 0 }, { -46, 270 }, { 0, 0 }, { 314, 270 },
        { 315, 0 }, { 720 + 90, 90 }, { -360 - 180, 180 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nOut, NormalizeTextAngle(c.nIn)) << c.nIn;
    // Callers that go through the function pointer must reach this same function, so the address
    // is compared and not just the results.
    EXPECT_EQ(&NormalizeTextAngle, g_pfnNormalizeTextAngle);
}

// 1 stands for HTML and 3 for plain text. Case, blanks inside the tag and text before it do not
// matter, and the closing bracket may be absent, but another tag in front decides for plain.
TEST(RichTextFormat, DetectsAnHtmlTagAsTheFirstTag)
{
    // The length counts as much as the text: "<html>" with a count of 4 is cut to "<htm" and comes
    // out plain, while -1 takes the string up to its terminator.
    const struct { const char* s; int nLength; int nFormat; } cases[] = {
        { "  <HTML>x", -1, 1 },
        { "text <html>x", -1, 1 },
        { "< h t m l>", -1, 1 },
        { "<htm>x", -1, 3 },
        { "<body><html>", -1, 3 },
        { "<html", -1, 1 },
        { "<htm", -1, 3 },        // four bytes: always plain
        { "<html>", 4, 3 },       // only four bytes counted
        { "abcd", -1, 3 },
        { "", -1, 3 },
        { nullptr, -1, 3 },
        { "plain text", -1, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nFormat, DetectRichTextFormat(c.s, c.nLength)) << (c.s ? c.s : "(null)");
    // Holds only while the pointer has its initial value, so any test that swaps the detector has
    // to restore it.
    EXPECT_EQ(&DetectRichTextFormat, g_pfnDetectRichTextFormat);
}


TEST(RichTextDispatch, ArgumentChecksAndFormats)
{
    // The test ends with the detector pointer null. The scope has to put it back, because later
    // tests draw with format 0 and need a detector.
    RecordingDetectorScope scope;
    // The real detector stands in during the argument checks, so the recorded list compared
    // further down can hold nothing but "Hallo".
    g_pfnDetectRichTextFormat = &DetectRichTextFormat;
    TextCanvas canvas(120, 30);
    RECT rc = { 2, 3, 100, 25 };
    // DT_CALCRECT is the flag under which a call may write the rectangle, so it is used for the
    // rejected calls and the copy shows that none of them touched it.
    const RECT rcBefore = rc;
    // Null DC, null or empty text: 0, the rectangle as it was.
    EXPECT_EQ(0, RichDrawText(0, 0, nullptr, "Text", -1, &rc, DT_CALCRECT));
    EXPECT_EQ(0, RichDrawText(0, 0, canvas.hdc(), nullptr, -1, &rc, DT_CALCRECT));
    EXPECT_EQ(0, RichDrawText(0, 0, canvas.hdc(), "", -1, &rc, DT_CALCRECT));
    // The count of 5 reaches past the terminator of an empty string; the text still counts as
    // empty, even with the plain format given outright.
    EXPECT_EQ(0, RichDrawText(3, 0, canvas.hdc(), "", 5, &rc, DT_CALCRECT));
    EXPECT_TRUE(::EqualRect(&rc, &rcBefore)) << RectText(rc);
    // Format 2 (style sheet) and unknown formats draw nothing.
    EXPECT_EQ(0, RichDrawText(2, 0, canvas.hdc(), "Text", -1, &rc, DT_SINGLELINE));
    EXPECT_EQ(0, RichDrawText(7, 0, canvas.hdc(), "Text", -1, &rc, DT_SINGLELINE));
    EXPECT_TRUE(Empty(canvas.Ink())) << RectText(canvas.Ink());
    // Format 0 asks the detector; a null detector draws nothing.
    g_pfnDetectRichTextFormat = &RecordingDetectorScope::Detect;
    EXPECT_GT(RichDrawTextAuto(canvas.hdc(), "Hallo", -1, &rc, DT_SINGLELINE), 0);
    EXPECT_EQ(std::vector<std::string>{ "Hallo" }, RecordingDetectorScope::Texts());
    EXPECT_FALSE(Empty(canvas.Ink()));
    // Wipes the ink of the successful draw; otherwise the check after the null detector would see
    // the old text.
    canvas.Fill(RGB(255, 255, 255));
    g_pfnDetectRichTextFormat = nullptr;
    EXPECT_EQ(0, RichDrawTextAuto(canvas.hdc(), "Hallo", -1, &rc, DT_SINGLELINE));
    EXPECT_TRUE(Empty(canvas.Ink()));
}

TEST(RichTextDispatch, EveryEntryDrawsTheSameAsThePlainEngine)
{
    TextCanvas expected(120, 30);
    RECT rcExpected = { 2, 3, 110, 25 };
    // The reference for all entries: result and pixels of the plain engine called directly, at
    // angle 0.
    const int nExpected = PlainTextEngine(0, expected.hdc(), "Wert 42", -1, &rcExpected,
                                          DT_SINGLELINE | DT_VCENTER);
    // Without this, entries that draw nothing and return 0 would match an equally blank reference.
    ASSERT_GT(nExpected, 0);
    typedef int (*Draw)(HDC, RECT*);
    // Each lambda captures nothing and so converts to the plain pointer type. The variants must
    // all come to the same drawing: format 3 or 0 with detection, angle 0 or 360, and length -1,
    // an explicit 7 (the length of "Wert 42") or none at all.
    const Draw draws[] = {
        [](HDC h, RECT* p) { return RichDrawText(3, 0, h, "Wert 42", -1, p, DT_SINGLELINE | DT_VCENTER); },
        [](HDC h, RECT* p) { return RichDrawTextEx(0, 0, h, "Wert 42", 7, p, DT_SINGLELINE | DT_VCENTER); },
        [](HDC h, RECT* p) { return RichDrawTextSz(0, 360, h, "Wert 42", p, DT_SINGLELINE | DT_VCENTER); },
        [](HDC h, RECT* p) { return RichDrawTextSzEx(3, 0, h, "Wert 42", p, DT_SINGLELINE | DT_VCENTER); },
        [](HDC h, RECT* p) { return RichDrawTextFmt(3, h, "Wert 42", -1, p, DT_SINGLELINE | DT_VCENTER); },
        [](HDC h, RECT* p) { return RichDrawTextFmtSz(0, h, "Wert 42", p, DT_SINGLELINE | DT_VCENTER); },
        [](HDC h, RECT* p) { return RichDrawTextAuto(h, "Wert 42", -1, p, DT_SINGLELINE | DT_VCENTER); },
        [](HDC h, RECT* p) { return RichDrawTextAutoSz(h, "Wert 42", p, DT_SINGLELINE | DT_VCENTER); },
        [](HDC h, RECT* p) { return PlainTextEngineSz(0, h, "Wert 42", p, DT_SINGLELINE | DT_VCENTER); },
        [](HDC h, RECT* p) { return ExtRichDrawText(0, 0, h, "Wert 42", -1, p, DT_SINGLELINE | DT_VCENTER); },
    };
    int i = 0;
    for (Draw draw : draws) {
        // A fresh canvas and rectangle for each entry, so neither ink nor a changed rectangle
        // carries over; the index in the messages tells which entry failed.
        TextCanvas canvas(120, 30);
        RECT rc = { 2, 3, 110, 25 };
        EXPECT_EQ(nExpected, draw(canvas.hdc(), &rc)) << i;
        EXPECT_TRUE(canvas.SameAs(expected)) << i;
        ++i;
    }
}

TEST(RichTextDispatch, TheFoundationEntryIsTheEngine)
{
    EXPECT_EQ(&RichDrawText, GetRichDrawTextEntry());
    // The short entry of the paint managers reaches the engine as well.
    RecordingDetectorScope scope;
    TextCanvas canvas(80, 20);
    RECT rc = { 0, 0, 80, 20 };
    // Asserted, not expected, since the pointer is called on the next line.
    ASSERT_NE(nullptr, GetRichDrawTextExEntry());
    GetRichDrawTextExEntry()(0, 0, canvas.hdc(), "Kurz", -1, &rc, DT_SINGLELINE, 0);
    // This entry is checked by its effect and not by its address: format 0 makes the engine ask
    // the recording detector, which then holds the text.
    EXPECT_EQ(std::vector<std::string>{ "Kurz" }, RecordingDetectorScope::Texts());
}

// ---- the system DrawText shortcut -----------------------------------------------------

TEST(RichTextShortcut, EqualsDrawTextAForTheSameArguments)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = true;
    const struct { const char* s; int nLength; UINT nFlags; RECT rc; } cases[] = {
        { "Messung &starten", -1, DT_SINGLELINE | DT_VCENTER, { 3, 2, 150, 30 } },
        { "Messung &starten", 7, DT_SINGLELINE | DT_CENTER, { 3, 2, 150, 30 } },
        { "Negativ", -2, DT_SINGLELINE, { 3, 2, 150, 30 } },     // whatever DrawTextA makes of it
        { "Negativ", -100, DT_SINGLELINE | DT_CALCRECT, { 3, 2, 3, 2 } },
        { "Zeile eins\nZeile zwei", -1, DT_RIGHT, { 0, 0, 150, 40 } },
        { "Ein langer Satz mit vielen Worten", -1, DT_WORDBREAK, { 5, 0, 90, 60 } },
        { "Ein langer Satz mit vielen Worten", -1, DT_SINGLELINE | DT_END_ELLIPSIS, { 5, 0, 90, 20 } },
        { "C:\\Programme\\Telv\\Daten\\messung.telv", -1, DT_SINGLELINE | DT_PATH_ELLIPSIS, { 0, 0, 120, 20 } },
        { "Tab\tStop", -1, DT_SINGLELINE | DT_EXPANDTABS, { 0, 0, 150, 20 } },
        { "Breite", -1, DT_CALCRECT | DT_SINGLELINE, { 0, 0, 0, 0 } },
        { "Zwei\nZeilen", -1, DT_CALCRECT, { 10, 10, 10, 10 } },
    };
    for (const auto& c : cases) {
        // An opaque background fills the cells behind the text, so a shortcut that drew in other
        // places or changed the background mode would show in the pixels.
        for (bool bOpaque : { false, true }) {
            TextCanvas engine(160, 64), system(160, 64);
            for (TextCanvas* p : { &engine, &system }) {
                ::SetBkMode(p->hdc(), bOpaque ? OPAQUE : TRANSPARENT);
                ::SetBkColor(p->hdc(), RGB(255, 255, 0));
            }
            // Each side gets its own copy because DT_CALCRECT writes the result into the
            // rectangle.
            RECT rcEngine = c.rc, rcSystem = c.rc;
            // The content rectangle flag is passed on purpose: the result and the rectangle must
            // still be those of DrawTextA.
            const int nEngine = RichDrawTextAuto(engine.hdc(), c.s, c.nLength, &rcEngine, c.nFlags,
                                                 RDT_CALC_CONTENT_RECT);
            const int nSystem = ::DrawTextA(system.hdc(), c.s, c.nLength, &rcSystem, c.nFlags);
            EXPECT_EQ(nSystem, nEngine) << c.s;
            EXPECT_TRUE(::EqualRect(&rcEngine, &rcSystem)) << c.s << RectText(rcEngine) << RectText(rcSystem);
            EXPECT_TRUE(engine.SameAs(system)) << c.s;
            // Two blank canvases would compare equal, so a drawing case must leave ink. Measuring
            // cases draw nothing, and a length for which DrawTextA itself returns 0 is excused.
            if ((c.nFlags & DT_CALCRECT) == 0 && nSystem != 0) {
                EXPECT_FALSE(Empty(engine.Ink())) << c.s;
            }
        }
    }
}

TEST(RichTextShortcut, NotTakenForFitHeightTurnedThemedOrDisabledText)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = true;
    // DrawTextA centres only single lines; with fit-height the engine lays the text out as one
    // line of the rectangle's height and centres it.
    TextCanvas system(100, 60), engine(100, 60);
    RECT rc = { 0, 0, 100, 60 };
    ::DrawTextA(system.hdc(), "Mitte", -1, &rc, DT_VCENTER);
    // Both calls start from the same rectangle, whatever the first one did to it.
    rc = { 0, 0, 100, 60 };
    RichDrawTextAuto(engine.hdc(), "Mitte", -1, &rc, DT_VCENTER, RDT_FIT_HEIGHT);
    const RECT inkSystem = system.Ink(), inkEngine = engine.Ink();
    // The middle of the canvas is at 30. Ink starting above 10 is text at the top; ink kept
    // between 15 and 45 is a line around the middle.
    EXPECT_LT(inkSystem.top, 10);
    EXPECT_GT(inkEngine.top, 15) << RectText(inkEngine);
    EXPECT_LT(inkEngine.bottom, 45) << RectText(inkEngine);
    // A disabled effect in red: DrawTextA would have drawn black.
    TextCanvas disabled(100, 30);
    DRAWSTATETEXTDATA data;
    // Both colours are red, so the check does not depend on which of them a given pixel of the
    // effect comes from.
    data.m_clrHighlight = RGB(255, 0, 0);
    data.m_clrShadow = RGB(255, 0, 0);
    rc = { 0, 0, 100, 30 };
    RichDrawTextAuto(disabled.hdc(), "Aus", -1, &rc, DT_SINGLELINE, 0, nullptr, nullptr, 0, 0, 0,
                     nullptr, &data);
    // The two checks belong together: red ink shows that the effect was drawn, and the absence of
    // black shows that no ordinary text was drawn as well.
    EXPECT_FALSE(Empty(disabled.BoundsOf(RGB(255, 0, 0), RECT{ 0, 0, 100, 30 })));
    EXPECT_TRUE(Empty(disabled.BoundsOf(RGB(0, 0, 0), RECT{ 0, 0, 100, 30 })));
}
