// Computed style descriptions, font descriptions and style rules: defaults, comparison,
// copying, fonts for turned text, merging rules in cascade order and applying a rule over
// a parent's style.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
// All bits set, which as an unsigned COLORREF lies above any RGB value. A computed colour of
// "none" is expected to read as this, while a rule asks for it with -2.
const COLORREF s_clrStyleTestNone = static_cast<COLORREF>(-1);

// At most 31 bytes of the name are copied into the 32-byte field. The zero fill beforehand
// guarantees that the last byte ends the string, even when the name is longer and gets cut.
void StyleTestSetFace(LOGFONTA& lf, const char* strFace)
{
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::strncpy(lf.lfFaceName, strFace, sizeof(lf.lfFaceName) - 1);
}

// The record of a font a description made.
LOGFONTA StyleTestFontOf(HFONT hFont)
{
    // Zeroed first, so that a failed GetObject gives an empty record, which the callers' checks
    // then reject, instead of stack garbage.
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof(lf), &lf);
    return lf;
}
} // namespace

TEST(RichStyleDescription, FreshDescriptionHoldsTheEnginesDefaults)
{
    // Built by the default constructor and held const, so the values below are what construction
    // alone leaves behind.
    const CExtRichStyleDescription s;
    // Every field is widened to long so that bytes, ints, LONGs and colours fit one table. A
    // colour with all bits set becomes -1 in the cast, as long has 32 bits on Windows.
    struct Case { const char* strField; long nActual; long nExpected; };
    const Case cases[] = {
        { "display", s.m_nDisplay, 2 },
        { "position", s.m_nPosition, 3 },
        { "float", s.m_nFloat, 2 },
        { "list type", s.m_nListStyleType, 2 },
        { "list position", s.m_nListStylePosition, 1 },
        { "cursor", s.m_nCursor, 1 },
        { "vertical-align", s.m_nVerticalAlign, 5 },
        { "background repeat", s.m_nBackgroundRepeat, 3 },
        { "transparency", s.m_nTransparency, 255 },
        { "background transparency", s.m_nBackgroundTransparency, 255 },
        { "offset left", s.m_rcOffset.left, -32761 },
        { "offset bottom", s.m_rcOffset.bottom, -32761 },
        { "offset percent top", s.m_rcOffsetPercent.top, -32761 },
        { "z-index", s.m_nZIndex, -32761 },
        { "word spacing", s.m_nWordSpacing, -32761 },
        { "span x", s.m_sizeSpan.cx, 1 },
        { "span y", s.m_sizeSpan.cy, 1 },
        { "width", s.m_sizeExplicit.cx, -1 },
        { "text colour", static_cast<long>(s.m_clrText), -1 },
        { "border colour top", static_cast<long>(s.m_arrBorderColor[2]), 0 },
        { "border style left", s.m_arrBorderStyle[0], -1 },
        { "list start", s.m_nListStart, 1 },
        { "disabled ability", s.m_stateAbilities.m_nDisabled, 2 },
        { "hover ability", s.m_stateAbilities.m_nHover, 2 },
        { "pressed ability", s.m_stateAbilities.m_nPressed, 2 },
        { "focus ability", s.m_stateAbilities.m_nFocus, 0 },
        { "line height", s.m_font.m_nLineHeight, -1 },
        { "character set", s.m_font.m_lf.lfCharSet, DEFAULT_CHARSET },
        { "face", s.m_font.m_lf.lfFaceName[0], 0 },
    };
    // The field name is appended to the failure text, because one shared check line would not tell
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.nActual, c.nExpected) << c.strField;
    // The factors and percentages are doubles and stay out of the table, where a conversion to
    // long would cut off a fraction. Exact comparison works as 1.0 and -1.0 have exact binary
    // forms.
    EXPECT_EQ(s.m_font.m_dLineHeightFactor, 1.0);
    EXPECT_EQ(s.m_dMinWidthPercent, -1.0);
    // A result of 0 against the shared default also covers the compared fields that have no row
    // above. The next line asks the same of a copy-constructed object.
    EXPECT_EQ(s.Compare(CExtRichStyleDescription::GetDefault()), 0);
    EXPECT_EQ(s.Compare(CExtRichStyleDescription(s)), 0);
}

// Each row changes one field in one of two fresh descriptions, so the sign of the result can come
// from that field alone.
TEST(RichStyleDescription, CompareGivesTheSignOfTheFirstDifference)
{
    struct Case
    {
        const char* strName;
        std::function<void(CExtRichStyleDescription&)> change;   // changes "this" only
        // The result must be exactly 1 or -1, not just any positive or negative number, since it
        // is compared with EXPECT_EQ and negated for the reverse call.
        int nSign;      // this.Compare(default) after the change
    };
    // Numbers compare by value; a colour is an unsigned number, so black is below the
    // default "none" (-1); a string compares byte by byte, a list of quotes by its count.
    const std::vector<Case> cases = {
        { "face", [](CExtRichStyleDescription& s) { StyleTestSetFace(s.m_font.m_lf, "Tahoma"); }, 1 },
        { "font height", [](CExtRichStyleDescription& s) { s.m_font.m_lf.lfHeight = 5; }, 1 },
        { "text align", [](CExtRichStyleDescription& s) { s.m_nTextAlign = 2; }, 1 },
        { "display", [](CExtRichStyleDescription& s) { s.m_nDisplay = 7; }, 1 },
        { "padding right", [](CExtRichStyleDescription& s) { s.m_rcPadding.right = 3; }, 1 },
        { "span", [](CExtRichStyleDescription& s) { s.m_sizeSpan.cy = 2; }, 1 },
        { "quotes", [](CExtRichStyleDescription& s) { s.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes()); }, 1 },
        { "text colour", [](CExtRichStyleDescription& s) { s.m_clrText = RGB(0, 0, 0); }, -1 },
        { "background image", [](CExtRichStyleDescription& s) { s.m_strBackgroundImage = "b.png"; }, 1 },
        { "min width", [](CExtRichStyleDescription& s) { s.m_nMinWidth = 4; }, 1 },
        { "max width percent", [](CExtRichStyleDescription& s) { s.m_dMaxWidthPercent = 50.0; }, 1 },
        { "focus behaviour", [](CExtRichStyleDescription& s) { s.m_nFocusOffMakeUnselected = 1; }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // A new pair for each row keeps the changes from adding up, which would let an earlier
        // field decide a later row.
        CExtRichStyleDescription a, b;
        c.change(a);
        EXPECT_EQ(a.Compare(b), c.nSign);
        // Swapping the operands must flip the sign. An ordering that broke this could not be used
        // for sorting or searching.
        EXPECT_EQ(b.Compare(a), -c.nSign);
    }
    // An earlier field decides over a later one.
    CExtRichStyleDescription a, b;
    // The align of 1 is above the default and gives 1, while the display of 9 against 2 would give
    // -1 if it were reached. The expected 1 therefore proves that comparison stops at the first
    // difference.
    a.m_nTextAlign = 1;     // earlier: a greater
    b.m_nDisplay = 9;       // later: b greater
    EXPECT_EQ(a.Compare(b), 1);
    // The abilities take no part.
    CExtRichStyleDescription c, d;
    // One side gets a changed focus value and the other has all its abilities emptied, yet the
    // result is 0. Equality by Compare thus says nothing about abilities, and code that cares
    // about them must check them separately.
    c.m_stateAbilities.m_nFocus = 2;
    d.m_stateAbilities.Empty();
    EXPECT_EQ(c.Compare(d), 0);
}

TEST(RichStyleDescription, AssignCopiesEveryTextOverWhateverTheTargetHeld)
{
    // Each text value of the style (background image, list image, cursor image, content),
    // empty or not on either side: the target ends up with the source's text.
    struct Case { const char* strName; const char* strTarget; const char* strSource; };
    // The rows pair empty and non-empty texts in both roles. The third is the easiest to break: a
    // copy that skips empty sources would leave "b.bmp" in the target.
    const Case cases[] = {
        { "both empty", "", "" },
        { "into an empty target", "", "a.bmp" },
        { "an empty source clears the target", "b.bmp", "" },
        { "over another text", "b.bmp", "a.bmp" },
        { "the same text", "a.bmp", "a.bmp" },
    };
    // A pointer to a member of the base class, which can be applied to a derived description with
    // the .* operator. It lets one loop body run over all four texts.
    typedef CString CExtRichStyleValues::*TextMember;
    const TextMember members[] = { &CExtRichStyleValues::m_strBackgroundImage, &CExtRichStyleValues::m_strListStyleImage,
                                   &CExtRichStyleValues::m_strCursorImage, &CExtRichStyleValues::m_strContent };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        for (size_t i = 0; i < sizeof(members) / sizeof(members[0]); ++i) {
            // The index tells which text failed: 0 is the background image, 1 the list image, 2
            // the cursor image and 3 the content.
            SCOPED_TRACE(i);
            CExtRichStyleDescription src, dst;
            src.*members[i] = c.strSource;
            // The target is filled before the assignment, so the old text has to be replaced or
            // cleared and not merely written into a fresh string.
            dst.*members[i] = c.strTarget;
            dst.Assign(src);
            // Wrapping the buffer in std::string compares the characters. Two plain pointers would
            // be compared by address.
            EXPECT_EQ(std::string(static_cast<LPCSTR>(dst.*members[i])), c.strSource);
            // The source keeps its own.
            EXPECT_EQ(std::string(static_cast<LPCSTR>(src.*members[i])), c.strSource);
        }
    }
}

TEST(RichStyleDescription, AssignCopiesByValueAndResetKeepsFontAndQuotes)
{
    // The source gets a value of each kind: font record, number, string, list and ability. A kind
    // that the copy leaves out then shows up below.
    CExtRichStyleDescription src;
    StyleTestSetFace(src.m_font.m_lf, "Arial");
    src.m_nDisplay = 1;
    src.m_strContent = "x";
    CExtRichStyleDescription::CQuoutes q;
    q.m_strOpen = "<";
    q.m_strClose = ">";
    src.m_listQuotes.AddTail(q);
    src.m_stateAbilities.m_nFocus = 2;

    CExtRichStyleDescription dst;
    dst.Assign(src);
    EXPECT_EQ(dst.Compare(src), 0);
    // Checked by itself, because the Compare above would return 0 even if the abilities had not
    // been copied.
    EXPECT_EQ(dst.m_stateAbilities.m_nFocus, 2);
    // The source's quote is changed and a second one added after the copy. The target must still
    // hold one entry with "<", which shows that it has its own list and does not share nodes with
    // the source.
    src.m_listQuotes.GetHead().m_strOpen = "[";
    src.m_listQuotes.AddTail(q);
    // This stops the test on a wrong count, as GetHead on an empty list is not valid.
    ASSERT_EQ(dst.m_listQuotes.GetCount(), 1);
    EXPECT_EQ(std::string(dst.m_listQuotes.GetHead().m_strOpen), "<");

    // Self-assignment must keep the one entry. A copy that emptied the target list first would
    // lose it, and one that only appended would end up with two or more.
    dst.Assign(dst);
    EXPECT_EQ(dst.m_listQuotes.GetCount(), 1);

    // The display goes from 1 back to 2, the content becomes empty and the focus ability returns
    // to 0. Whoever reuses a description after Reset must expect the old face and quotes to be
    // there still.
    dst.Reset();
    EXPECT_EQ(dst.m_nDisplay, 2);
    EXPECT_TRUE(dst.m_strContent.IsEmpty());
    EXPECT_EQ(dst.m_stateAbilities.m_nFocus, 0);
    EXPECT_STREQ(dst.m_font.m_lf.lfFaceName, "Arial");
    EXPECT_EQ(dst.m_listQuotes.GetCount(), 1);
}

TEST(RichFontDescription, FontsForEveryAngle)
{
    CExtRichFontDescription font;
    // With an empty face name the result is null and not some default font, so a caller has to
    // choose a face first or handle null.
    EXPECT_EQ(font.CreateFont(0, false), nullptr);     // no face chosen

    StyleTestSetFace(font.m_lf, "Tahoma");
    // In GDI a negative height means character height and a positive one cell height. The sign has
    // to come through unchanged, or the font would get another size.
    font.m_lf.lfHeight = -13;
    struct Case { int nAngle; bool bUnderline; LONG nEscapement; BYTE nUnderline; };
    // The angle is in degrees and the escapement in tenths of a degree, counted the other way
    // round: 90 gives (360 - 90) * 10 = 2700 and 270 gives 900. Upright text gives 0 and not 3600.
    const Case cases[] = {
        { 0, false, 0, 0 }, { 0, true, 0, 1 }, { 90, false, 2700, 0 }, { 270, false, 900, 0 },
        { 180, false, 1800, 0 }, { 90, true, 2700, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAngle);
        // The test owns the handle and deletes it once the record has been read, so no GDI object
        // is left over from a row.
        HFONT hFont = font.CreateFont(c.nAngle, c.bUnderline);
        ASSERT_NE(hFont, nullptr);
        const LOGFONTA lf = StyleTestFontOf(hFont);
        EXPECT_EQ(lf.lfEscapement, c.nEscapement);
        EXPECT_EQ(lf.lfUnderline, c.nUnderline);
        // Turning and underlining must leave the size and the face as they were.
        EXPECT_EQ(lf.lfHeight, -13);
        EXPECT_STREQ(lf.lfFaceName, "Tahoma");
        ::DeleteObject(hFont);
    }
    // The description itself is never changed by making a font.
    EXPECT_EQ(font.m_lf.lfEscapement, 0);
    EXPECT_EQ(font.m_lf.lfUnderline, 0);
    // An underlined description keeps its own record for an underlined upright font.
    font.m_lf.lfUnderline = 7;
    // In the rows above, a stored 0 became 1 when an underline was asked for. A stored value that
    // is already non-zero must pass through, and the odd 7 tells it apart from a freshly written
    // 1.
    HFONT hFont = font.CreateFont(0, true);
    EXPECT_EQ(StyleTestFontOf(hFont).lfUnderline, 7);    // the stored record, unchanged
    ::DeleteObject(hFont);
}

TEST(RichFontDescription, FromHandleAndComparison)
{
    LOGFONTA lfSource = {};
    lfSource.lfHeight = -20;
    lfSource.lfWeight = FW_BOLD;
    // A charset other than the default is chosen on purpose, so that its replacement by
    // DEFAULT_CHARSET can be seen below.
    lfSource.lfCharSet = RUSSIAN_CHARSET;
    StyleTestSetFace(lfSource, "Courier New");
    HFONT hFont = ::CreateFontIndirectA(&lfSource);
    ASSERT_NE(hFont, nullptr);
    CExtRichFontDescription font;
    // Set before the record is loaded, to show that SetFromHandle replaces the font record and
    // leaves the line height alone.
    font.m_nLineHeight = 17;
    // The record is copied out of the font: the handle is deleted before the checks, and the
    // description still holds the height, weight and face.
    font.SetFromHandle(hFont);
    ::DeleteObject(hFont);
    EXPECT_EQ(font.m_lf.lfHeight, -20);
    EXPECT_EQ(font.m_lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(font.m_lf.lfFaceName, "Courier New");
    EXPECT_EQ(font.m_lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font.m_nLineHeight, 17);

    CExtRichFontDescription none;
    // A weight of 400 is put in first, so the 0 expected below shows that a null font clears the
    // record and does not leave it as it was.
    none.m_lf.lfWeight = 400;
    none.SetFromFont(nullptr);
    EXPECT_EQ(none.m_lf.lfWeight, 0);
    EXPECT_EQ(none.m_lf.lfCharSet, DEFAULT_CHARSET);

    struct Case { const char* strName; std::function<void(CExtRichFontDescription&, CExtRichFontDescription&)> set; int nResult; };
    // Italic counts as on or off, so 1 equals 255. The face outranks the height: "A" before "B"
    // gives -1 although 99 is above 0. Heights compare as signed numbers, so -12 is below -11
    // although it means the larger font. In the last row only the second font changes, hence -1.
    const std::vector<Case> cases = {
        { "italic 1 and 255", [](CExtRichFontDescription& a, CExtRichFontDescription& b) { a.m_lf.lfItalic = 1; b.m_lf.lfItalic = 255; }, 0 },
        { "italic against upright", [](CExtRichFontDescription& a, CExtRichFontDescription& b) { a.m_lf.lfItalic = 1; }, 1 },
        { "face before height", [](CExtRichFontDescription& a, CExtRichFontDescription& b) { StyleTestSetFace(a.m_lf, "A"); StyleTestSetFace(b.m_lf, "B"); a.m_lf.lfHeight = 99; }, -1 },
        { "height", [](CExtRichFontDescription& a, CExtRichFontDescription& b) { a.m_lf.lfHeight = -12; b.m_lf.lfHeight = -11; }, -1 },
        { "line height factor", [](CExtRichFontDescription& a, CExtRichFontDescription& b) { a.m_dLineHeightFactor = 1.5; }, 1 },
        { "quality", [](CExtRichFontDescription& a, CExtRichFontDescription& b) { b.m_lf.lfQuality = 4; }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRichFontDescription a, b;
        c.set(a, b);
        EXPECT_EQ(a.Compare(b), c.nResult);
        // A copy must compare equal in each row, which shows that Assign carries every field the
        // rows change.
        CExtRichFontDescription copy;
        copy.Assign(a);
        EXPECT_EQ(copy.Compare(a), 0);
    }
}

TEST(RichStyleRule, ApplyToAParent)
{
    // The values set here differ from a fresh description's defaults, so a value taken from the
    // parent can be told from one that fell back.
    CExtRichStyleDescription parent;
    parent.m_nDisplay = 1;
    parent.m_clrText = RGB(255, 0, 0);
    parent.m_rcMargin = { 5, 5, 5, 5 };
    parent.m_rcPadding = { 3, 3, 3, 3 };
    parent.m_nPosition = 2;
    parent.m_rcOffset = { 1, 2, 3, 4 };
    parent.m_sizeSpan = { 3, 3 };
    parent.m_font.m_lf.lfHeight = -12;
    parent.m_font.m_lf.lfWidth = 6;
    parent.m_font.m_lf.lfWeight = 300;

    // An empty rule: the element's own values fall back, the inherited ones stay.
    {
        // The display of 1 falls back to 2, the position of 2 to 3, and margins, padding and spans
        // to their defaults. The text colour and the font height of -12 come through from the
        // parent.
        CExtRichStyleRule rule;
        CExtRichStyleDescription r;
        rule.ApplyTo(parent, r);
        EXPECT_EQ(r.m_nDisplay, 2);
        EXPECT_EQ(r.m_clrText, RGB(255, 0, 0));
        EXPECT_EQ(r.m_nPosition, 3);
        EXPECT_EQ(r.m_rcOffset.left, -32761);
        EXPECT_EQ(r.m_rcOffset.bottom, -32761);
        EXPECT_EQ(r.m_rcMargin.left, 0);
        EXPECT_EQ(r.m_rcMargin.bottom, 0);
        EXPECT_EQ(r.m_rcPadding.top, 0);
        EXPECT_EQ(r.m_sizeSpan.cx, 1);
        EXPECT_EQ(r.m_sizeSpan.cy, 1);
        EXPECT_EQ(r.m_font.m_lf.lfHeight, -12);
    }

    // Display 17 and position 4 take the parent's values, 1 and 2, and with that position the
    // parent's offsets come along, so the top is 2. A dock counts only together with display 16;
    // otherwise the result is 0. A column span of 0 leaves the span at 1.
    struct Case
    {
        const char* strName;
        std::function<void(CExtRichStyleRule&)> set;
        std::function<long(const CExtRichStyleDescription&)> get;
        long nExpected;
    };
    // Heights are changed by magnitude and stored negative: 12 * 1.5 gives -18, 12 + 4 gives -16,
    // and 12 - 30 is held at 1 and gives -1. An explicit size also resets the parent's width of 6
    // to 0. Weights are kept within 100 to 900, so 300 - 300 becomes 100 and 1000 becomes 900.
    const std::vector<Case> cases = {
        { "size 20", [](CExtRichStyleRule& r) { r.m_nFontSize = 20; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfHeight; }, -20 },
        { "size 20 width", [](CExtRichStyleRule& r) { r.m_nFontSize = 20; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfWidth; }, 0 },
        { "factor 1.5", [](CExtRichStyleRule& r) { r.m_dFontSizeFactor = 1.5; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfHeight; }, -18 },
        { "delta 4", [](CExtRichStyleRule& r) { r.m_nFontSizeDelta = 4; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfHeight; }, -16 },
        { "delta -30 stays a height", [](CExtRichStyleRule& r) { r.m_nFontSizeDelta = -30; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfHeight; }, -1 },
        { "weight 1000", [](CExtRichStyleRule& r) { r.m_nFontWeight = 1000; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfWeight; }, 900 },
        { "weight 50", [](CExtRichStyleRule& r) { r.m_nFontWeight = 50; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfWeight; }, 100 },
        { "delta -300 on 300", [](CExtRichStyleRule& r) { r.m_nFontWeightDelta = -300; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfWeight; }, 100 },
        { "bolder on 300", [](CExtRichStyleRule& r) { r.m_nFontWeightDelta = 300; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfWeight; }, 600 },
        { "italic", [](CExtRichStyleRule& r) { r.m_nItalic = 5; }, [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfItalic; }, 1 },
        { "display inherit", [](CExtRichStyleRule& r) { r.m_nDisplay = 17; }, [](const CExtRichStyleDescription& s) { return s.m_nDisplay; }, 1 },
        { "position inherit", [](CExtRichStyleRule& r) { r.m_nPosition = 4; }, [](const CExtRichStyleDescription& s) { return s.m_nPosition; }, 2 },
        { "offsets kept with position inherit", [](CExtRichStyleRule& r) { r.m_nPosition = 4; }, [](const CExtRichStyleDescription& s) { return s.m_rcOffset.top; }, 2 },
        { "position absolute", [](CExtRichStyleRule& r) { r.m_nPosition = 0; }, [](const CExtRichStyleDescription& s) { return s.m_nPosition; }, 0 },
        { "text colour none", [](CExtRichStyleRule& r) { r.m_clrText = static_cast<COLORREF>(-2); }, [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_clrText); }, -1 },
        { "background transparent", [](CExtRichStyleRule& r) {}, [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_clrBackground); }, -2 },
        { "background colour", [](CExtRichStyleRule& r) { r.m_nBackgroundColorMode = 1; r.m_clrBackground = RGB(0, 0, 9); }, [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_clrBackground); }, static_cast<long>(RGB(0, 0, 9)) },
        { "dock without ui-dock display", [](CExtRichStyleRule& r) { r.m_nDock = 3; }, [](const CExtRichStyleDescription& s) { return s.m_nDock; }, 0 },
        { "dock with ui-dock display", [](CExtRichStyleRule& r) { r.m_nDock = 3; r.m_nDisplay = 16; }, [](const CExtRichStyleDescription& s) { return s.m_nDock; }, 3 },
        { "span 0 stays 1", [](CExtRichStyleRule& r) { r.m_sizeSpan.cx = 0; }, [](const CExtRichStyleDescription& s) { return s.m_sizeSpan.cx; }, 1 },
        { "min width percent 0 keeps the parent's", [](CExtRichStyleRule& r) { r.m_dMinWidthPercent = 0.0; }, [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_dMinWidthPercent); }, 40 },
        { "undeclared min width percent", [](CExtRichStyleRule& r) {}, [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_dMinWidthPercent); }, -1 },
    };
    // The last two rows depend on this value. A rule with a percentage of 0 takes over the
    // parent's 40, while a rule that says nothing gives -1, so this width is not inherited by
    // itself.
    parent.m_dMinWidthPercent = 40.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRichStyleRule rule;
        c.set(rule);
        // The result goes into a fresh description, so nothing from an earlier row can stand in
        // for a value that ApplyTo should have written.
        CExtRichStyleDescription r;
        rule.ApplyTo(parent, r);
        EXPECT_EQ(c.get(r), c.nExpected);
    }
}

TEST(RichStyleRule, QuotesAndFaceNames)
{
    CExtRichStyleDescription parent;
    CExtRichStyleDescription::CQuoutes q;
    q.m_strOpen = "\"";
    q.m_strClose = "\"";
    parent.m_listQuotes.AddTail(q);
    StyleTestSetFace(parent.m_font.m_lf, "Tahoma");

    CExtRichStyleRule rule;
    // The same variable can be filled again because the list holds a copy. The parent's entry
    // keeps its double quotes, as the check on the head confirms.
    q.m_strOpen = "'";
    q.m_strClose = "'";
    rule.m_listQuotes.AddTail(q);
    CExtRichStyleDescription child;
    rule.ApplyTo(parent, child);
    // Applying a rule appends its quotes after the parent's: one inherited entry and one of its
    // own make two, with the parent's at the head.
    ASSERT_EQ(child.m_listQuotes.GetCount(), 2);
    EXPECT_EQ(std::string(child.m_listQuotes.GetHead().m_strOpen), "\"");
    EXPECT_EQ(std::string(child.m_listQuotes.GetTail().m_strOpen), "'");

    struct Case { const char* strFamily; const char* strFace; };
    // A name needs room for its closing zero in the 32-byte field, so 31 bytes is the longest that
    // fits. A longer name is dropped whole and never cut, since a cut name could select an
    // unrelated font.
    const Case cases[] = {
        { "verdana", "verdana" },
        { "a family of exactly thirty-one!", "a family of exactly thirty-one!" },
        // 32 bytes and more do not fit: the parent's face stays, no other font is named.
        { "a family name of thirty-two byte", "Tahoma" },
        { "Microsoft Sans Serif Extra Condensed Bold", "Tahoma" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strFamily);
        CExtRichStyleRule r;
        r.m_strFontFamily = c.strFamily;
        CExtRichStyleDescription s;
        r.ApplyTo(parent, s);
        EXPECT_STREQ(s.m_font.m_lf.lfFaceName, c.strFace);
    }
}

TEST(RichStyleRule, MergeInCascadeOrder)
{
    // In each row the first function fills the rule that is merged into, and the later one fills
    // the rule that comes after it in the cascade.
    struct Case
    {
        const char* strName;
        std::function<void(CExtRichStyleRule&)> first;
        std::function<void(CExtRichStyleRule&)> later;
        // Reads one number from the merged rule. Strings are reduced to their length, flags to 0
        // or 1, and two abilities are packed into one number: hover 1 * 10 + focus 2 = 12.
        std::function<long(const CExtRichStyleRule&)> get;
        long nExpected;
    };
    // A later value normally wins, but one equal to the default looks undeclared. Display 2 or
    // line height -1 therefore replaces an earlier value only after a call to Declare. Dock,
    // delayed draw, scroll bar type and background mode work the other way: the first one set
    // stays. A word spacing of -2 is ignored, while 0 is carried.
    const std::vector<Case> cases = {
        { "display 1 into 7", [](CExtRichStyleRule& r) { r.m_nDisplay = 7; }, [](CExtRichStyleRule& r) { r.m_nDisplay = 1; }, [](const CExtRichStyleRule& r) { return r.m_nDisplay; }, 1 },
        { "undeclared display keeps 7", [](CExtRichStyleRule& r) { r.m_nDisplay = 7; }, [](CExtRichStyleRule& r) {}, [](const CExtRichStyleRule& r) { return r.m_nDisplay; }, 7 },
        { "declared inline over 5", [](CExtRichStyleRule& r) { r.m_nDisplay = 5; }, [](CExtRichStyleRule& r) { r.m_nDisplay = 2; r.Declare(CExtRichStyleRule::__DECLARED_DISPLAY); }, [](const CExtRichStyleRule& r) { return r.m_nDisplay; }, 2 },
        { "declared normal line height over 24", [](CExtRichStyleRule& r) { r.m_nLineHeight = 24; }, [](CExtRichStyleRule& r) { r.Declare(CExtRichStyleRule::__DECLARED_LINE_HEIGHT); }, [](const CExtRichStyleRule& r) { return r.m_nLineHeight; }, -1 },
        { "a declaration stays declared", [](CExtRichStyleRule& r) { r.Declare(CExtRichStyleRule::__DECLARED_FLOAT); }, [](CExtRichStyleRule& r) {}, [](const CExtRichStyleRule& r) { return r.IsDeclared(CExtRichStyleRule::__DECLARED_FLOAT) ? 1L : 0L; }, 1 },
        { "background mode first wins", [](CExtRichStyleRule& r) { r.m_nBackgroundColorMode = 2; }, [](CExtRichStyleRule& r) { r.m_nBackgroundColorMode = 1; r.m_clrBackground = RGB(1, 2, 3); }, [](const CExtRichStyleRule& r) { return r.m_nBackgroundColorMode; }, 2 },
        { "background colour still taken", [](CExtRichStyleRule& r) { r.m_nBackgroundColorMode = 2; }, [](CExtRichStyleRule& r) { r.m_nBackgroundColorMode = 1; r.m_clrBackground = RGB(1, 2, 3); }, [](const CExtRichStyleRule& r) { return static_cast<long>(r.m_clrBackground); }, static_cast<long>(RGB(1, 2, 3)) },
        { "dock first wins", [](CExtRichStyleRule& r) { r.m_nDock = 5; }, [](CExtRichStyleRule& r) { r.m_nDock = 7; }, [](const CExtRichStyleRule& r) { return r.m_nDock; }, 5 },
        { "delayed draw first wins", [](CExtRichStyleRule& r) { r.m_nDelayedDraw = 3; }, [](CExtRichStyleRule& r) { r.m_nDelayedDraw = 4; }, [](const CExtRichStyleRule& r) { return r.m_nDelayedDraw; }, 3 },
        { "scroll bar type first wins", [](CExtRichStyleRule& r) { r.m_nScrollBarType = 2; }, [](CExtRichStyleRule& r) { r.m_nScrollBarType = 5; }, [](const CExtRichStyleRule& r) { return r.m_nScrollBarType; }, 2 },
        { "dock taken when unset", [](CExtRichStyleRule& r) {}, [](CExtRichStyleRule& r) { r.m_nDock = 7; }, [](const CExtRichStyleRule& r) { return r.m_nDock; }, 7 },
        { "negative word spacing not carried", [](CExtRichStyleRule& r) { r.m_nWordSpacing = 4; }, [](CExtRichStyleRule& r) { r.m_nWordSpacing = -2; }, [](const CExtRichStyleRule& r) { return r.m_nWordSpacing; }, 4 },
        { "word spacing 0 carried", [](CExtRichStyleRule& r) { r.m_nWordSpacing = 4; }, [](CExtRichStyleRule& r) { r.m_nWordSpacing = 0; }, [](const CExtRichStyleRule& r) { return r.m_nWordSpacing; }, 0 },
        { "margin 0 carried", [](CExtRichStyleRule& r) { r.m_rcMargin.left = 8; }, [](CExtRichStyleRule& r) { r.m_rcMargin.left = 0; }, [](const CExtRichStyleRule& r) { return r.m_rcMargin.left; }, 0 },
        { "undeclared margin keeps", [](CExtRichStyleRule& r) { r.m_rcMargin.left = 8; }, [](CExtRichStyleRule& r) {}, [](const CExtRichStyleRule& r) { return r.m_rcMargin.left; }, 8 },
        { "offset -5 carried", [](CExtRichStyleRule& r) {}, [](CExtRichStyleRule& r) { r.m_rcOffset.top = -5; }, [](const CExtRichStyleRule& r) { return r.m_rcOffset.top; }, -5 },
        { "upright over italic", [](CExtRichStyleRule& r) { r.m_nItalic = 1; }, [](CExtRichStyleRule& r) { r.m_nItalic = -1; }, [](const CExtRichStyleRule& r) { return r.m_nItalic; }, -1 },
        { "image emptied after inherit", [](CExtRichStyleRule& r) { r.m_strBackgroundImage = "inherit"; }, [](CExtRichStyleRule& r) {}, [](const CExtRichStyleRule& r) { return static_cast<long>(r.m_strBackgroundImage.GetLength()); }, 0 },
        { "image kept", [](CExtRichStyleRule& r) { r.m_strBackgroundImage = "a.png"; }, [](CExtRichStyleRule& r) {}, [](const CExtRichStyleRule& r) { return static_cast<long>(r.m_strBackgroundImage.GetLength()); }, 5 },
        { "focus ability merged", [](CExtRichStyleRule& r) { r.m_stateAbilities.m_nHover = 1; }, [](CExtRichStyleRule& r) { r.m_stateAbilities.m_nFocus = 2; }, [](const CExtRichStyleRule& r) { return r.m_stateAbilities.m_nHover * 10 + r.m_stateAbilities.m_nFocus; }, 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // Neither rule is Reset here, so the rows show how freshly constructed rules merge. The
        // border colour test further down goes through Reset.
        CExtRichStyleRule a, b;
        c.first(a);
        c.later(b);
        // Only the left rule changes, and the order matters: swapping the two would turn round who
        // wins in most rows.
        a.Merge(b);
        EXPECT_EQ(c.get(a), c.nExpected);
        // The merged rule must count as non-empty in every row, including the one where the image
        // text has ended up empty.
        EXPECT_FALSE(a.IsEmpty());
    }
    // Quotes: a later non-empty list replaces.
    CExtRichStyleRule a, b;
    CExtRichStyleDescription::CQuoutes q;
    q.m_strOpen = "a";
    a.m_listQuotes.AddTail(q);
    // Two entries are put in so that the outcomes differ: replacing gives a count of 1, appending
    // would give 3. This is unlike ApplyTo, which adds a rule's quotes to the parent's.
    a.m_listQuotes.AddTail(q);
    q.m_strOpen = "b";
    b.m_listQuotes.AddTail(q);
    a.Merge(b);
    ASSERT_EQ(a.m_listQuotes.GetCount(), 1);
    EXPECT_EQ(std::string(a.m_listQuotes.GetHead().m_strOpen), "b");
}

TEST(RichStyleRule, ResetAndAssign)
{
    CExtRichStyleRule rule;
    // A constructed rule starts with a border spacing of 0, but after Reset it holds -1. The two
    // states are not the same, so a new rule cannot stand in for a reset one.
    EXPECT_EQ(rule.m_sizeBorderSpacing.cx, 0);
    rule.m_nDisplay = 1;
    rule.m_nFontSizeDelta = 3;
    rule.m_strContent = "x";
    rule.m_stateAbilities.m_nFocus = 2;
    CExtRichStyleRule copy;
    // The copy is taken before the Reset below and must carry numbers, the size change, text and
    // abilities alike.
    copy.Assign(rule);
    EXPECT_EQ(copy.m_nDisplay, 1);
    EXPECT_EQ(copy.m_nFontSizeDelta, 3);
    EXPECT_EQ(std::string(copy.m_strContent), "x");
    EXPECT_EQ(copy.m_stateAbilities.m_nFocus, 2);
    rule.Reset();
    // Reset puts back the same display default that a fresh description has. The abilities, in
    // contrast, end up empty and do not get the description's 2 for disabled, hover and pressed.
    EXPECT_EQ(rule.m_nDisplay, 2);
    EXPECT_EQ(rule.m_nFontSizeDelta, 3);           // a size change stays over a reset
    EXPECT_TRUE(rule.m_strContent.IsEmpty());
    EXPECT_EQ(rule.m_sizeBorderSpacing.cx, -1);
    EXPECT_TRUE(rule.m_stateAbilities.IsEmpty());
}

// Each element's collected rules are reset before declarations go in; the border colour of
// an earlier rule survives a later one that declares none, a side no rule declares is black,
// "inherit" (the parent's colour written into the rule) gives the parent's.
TEST(RichStyleRule, BorderColoursThroughResetRules)
{
    // All four sides get a colour that is not black, so a side that wrongly inherited would show
    // up as blue where 0 is expected.
    CExtRichStyleDescription parent;
    for (COLORREF& clr : parent.m_arrBorderColor)
        clr = RGB(0, 0, 200);
    // The colour array is indexed by side: element 0 is checked as the left and element 2 as the
    // top.
    struct Case
    {
        const char* strName;
        std::function<void(CExtRichStyleRule&)> first;
        std::function<void(CExtRichStyleRule&)> second;
        COLORREF clrLeft;
        COLORREF clrTop;
    };
    // The "declared black" row is the delicate one: black has the value 0, yet it must replace the
    // earlier red, so a reset rule has to tell a declared 0 from no declaration. In the "none" row
    // the rule's -2 comes out as -1.
    const std::vector<Case> cases = {
        { "earlier colour, later rule without", [](CExtRichStyleRule& r) { r.m_arrBorderColor[0] = RGB(255, 0, 0); },
          [](CExtRichStyleRule& r) { r.m_nDisplay = 1; }, RGB(255, 0, 0), 0 },
        { "later colour wins", [](CExtRichStyleRule& r) { r.m_arrBorderColor[0] = RGB(255, 0, 0); },
          [](CExtRichStyleRule& r) { r.m_arrBorderColor[0] = RGB(0, 255, 0); }, RGB(0, 255, 0), 0 },
        { "declared black", [](CExtRichStyleRule& r) { r.m_arrBorderColor[0] = RGB(255, 0, 0); },
          [](CExtRichStyleRule& r) { r.m_arrBorderColor[0] = RGB(0, 0, 0); }, RGB(0, 0, 0), 0 },
        { "inherit", [](CExtRichStyleRule& r) { r.m_arrBorderColor[2] = RGB(0, 0, 200); },
          [](CExtRichStyleRule& r) {}, 0, RGB(0, 0, 200) },
        { "none", [](CExtRichStyleRule& r) { r.m_arrBorderColor[0] = static_cast<COLORREF>(-2); },
          [](CExtRichStyleRule& r) {}, s_clrStyleTestNone, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRichStyleRule collected, first, second;
        // The reset has to come before the declarations, because it would put values such as the
        // display back to their defaults. The collecting rule is reset too, before anything is
        // merged into it.
        collected.Reset();
        first.Reset();
        c.first(first);
        second.Reset();
        c.second(second);
        // Merging follows cascade order, so the second rule can override the first. The parent
        // comes in only afterwards, in ApplyTo.
        collected.Merge(first);
        collected.Merge(second);
        CExtRichStyleDescription r;
        collected.ApplyTo(parent, r);
        EXPECT_EQ(r.m_arrBorderColor[0], c.clrLeft);
        EXPECT_EQ(r.m_arrBorderColor[2], c.clrTop);
        // No row declares this side, so it must be black throughout, even when another side takes
        // the parent's colour.
        EXPECT_EQ(r.m_arrBorderColor[1], 0u);
    }
}

TEST(RichStateInfo, SelectorRequirementsAgainstItemStates)
{
    // Builds a state in which the listed entries hold 2 and the others keep their initial value.
    // Entry returns a reference, so it can be assigned to.
    auto make = [](std::initializer_list<int> entries) {
        state_info_t s;
        for (int i : entries)
            s.Entry(i) = 2;
        return s;
    };
    // These are positions passed to Entry. The last two are special in matching: a selector that
    // names only one of them matches even an item with no state set.
    const int H = 9, V = 13, F = 7, BEFORE = 1, RESERVED = 11;
    struct Case { const char* strName; state_info_t selector; state_info_t item; bool bMatch; };
    // Every entry the selector asks for must be set on the item, and extra ones on the item do no
    // harm: visited and hover match an item that also has the third. A selector with nothing set
    // matches nothing, although one with only the "before" entry does match.
    const Case cases[] = {
        { "hover on hovered", make({ H }), make({ H }), true },
        { "hover on plain", make({ H }), make({}), false },
        { "visited+hover on both", make({ V, H }), make({ V, H, F }), true },
        { "visited+hover on hovered", make({ V, H }), make({ H }), false },
        { "before on anything", make({ BEFORE }), make({}), true },
        { "reserved on anything", make({ RESERVED }), make({}), true },
        { "empty selector", make({}), make({ H }), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.selector.Matches(c.item), c.bMatch) << c.strName;

    state_info_t s;
    EXPECT_TRUE(s.IsEmpty());
    s.ResetAbilities();
    // Three abilities of 2 add up to 6. The sum alone could hide an uneven split, but the disabled
    // value is checked by itself further down.
    EXPECT_EQ(s.m_nDisabled + s.m_nHover + s.m_nPressed, 6);
    state_info_t t;
    // Non-zero entries overwrite and zeros are skipped: hover goes from 2 to 1 and link becomes 2,
    // while disabled keeps its 2 because this state has 0 there.
    t.m_nHover = 1;
    t.m_nLink = 2;
    s.MergeNonZero(t);
    EXPECT_EQ(s.m_nHover, 1);
    EXPECT_EQ(s.m_nLink, 2);
    EXPECT_EQ(s.m_nDisabled, 2);
}
