// Every entry point that dispatches by format, with an HTML text and with a plain one: the
// HTML text draws what HtmlDrawText draws on the same rectangle and flags, the plain text
// what DrawTextA draws.
#include "richtext_test_util.h"
#include "ExtRichDrawText.h"

#include <gtest/gtest.h>

namespace {

// Checks that the entry points which choose a drawing engine by text format all end in the same
// pixels and the same result. A null-terminated table wraps the differing signatures in one
// function type, so a single loop can run them all. Each test first draws a reference, with
// HtmlDrawText or DrawTextA, then repeats the text through each row on a fresh canvas and compares
// return value and image. The detector must be installed before the loop, because rows passing
// format 0 depend on it.
typedef int (*EntryDraw)(HDC, const char*, RECT*, UINT);

struct EntryCase
{
    const char* strName;
    EntryDraw pfnDraw;
};

// Format 0 leaves the choice to the detector; the explicit forms name the format the text
// has, handed in by the case.
template <int nFormat>
const EntryCase* EntryCases()
{
    // The lambdas capture nothing, which lets them convert to plain function pointers; nFormat is
    // usable inside them only because it is a template argument. Being static, the table outlives
    // the call that returns it.
    static const EntryCase cases[] = {
        { "RichDrawText", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawText(nFormat, 0, h, s, -1, p, f); } },
        { "RichDrawText, detected", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawText(0, 0, h, s, -1, p, f); } },
        { "RichDrawTextEx", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextEx(nFormat, 0, h, s, -1, p, f); } },
        { "RichDrawTextEx, detected", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextEx(0, 0, h, s, -1, p, f); } },
        { "RichDrawTextSz", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextSz(nFormat, 0, h, s, p, f); } },
        { "RichDrawTextSz, detected", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextSz(0, 0, h, s, p, f); } },
        { "RichDrawTextSzEx", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextSzEx(nFormat, 0, h, s, p, f); } },
        { "RichDrawTextSzEx, detected", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextSzEx(0, 0, h, s, p, f); } },
        { "RichDrawTextFmt", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextFmt(nFormat, h, s, -1, p, f); } },
        { "RichDrawTextFmt, detected", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextFmt(0, h, s, -1, p, f); } },
        { "RichDrawTextFmtSz", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextFmtSz(nFormat, h, s, p, f); } },
        { "RichDrawTextFmtSz, detected", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextFmtSz(0, h, s, p, f); } },
        { "RichDrawTextAuto", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextAuto(h, s, -1, p, f); } },
        { "RichDrawTextAutoSz", [](HDC h, const char* s, RECT* p, UINT f) { return RichDrawTextAutoSz(h, s, p, f); } },
        { nullptr, nullptr },
    };
    return cases;
}

} // namespace

TEST(RichTextEntryFormats, HtmlThroughEveryEntryDrawsAsHtmlDrawText)
{
    RichTextGlobalsScope globals;
    g_pfnDetectRichTextFormat = &DetectRichTextFormat;
    const char* const strHtml = "<html><b>Fett</b> normal</html>";
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so vertical centring and wrapped,
    // horizontally centred text need separate passes.
    const UINT flagSets[] = { DT_SINGLELINE | DT_VCENTER, DT_CENTER | DT_WORDBREAK };
    for (UINT nFlags : flagSets) {
        TextCanvas expected(160, 40);
        RECT rcExpected = { 3, 2, 150, 36 };
        const int nExpected = HtmlDrawText(0, expected.hdc(), strHtml, -1, &rcExpected, nFlags);
        ASSERT_GT(nExpected, 0);
        // A blank reference would match any entry that draws nothing, so the test stops here
        // instead of passing emptily.
        ASSERT_FALSE(Empty(expected.Ink()));
        for (const EntryCase* p = EntryCases<__EXT_RICH_TEXT_HTML>(); p->strName != nullptr; ++p) {
            SCOPED_TRACE(p->strName);
            // A new canvas for each row keeps ink left by one entry from hiding a failure of the
            // next.
            TextCanvas canvas(160, 40);
            RECT rc = { 3, 2, 150, 36 };
            EXPECT_EQ(nExpected, p->pfnDraw(canvas.hdc(), strHtml, &rc, nFlags)) << nFlags;
            EXPECT_TRUE(canvas.SameAs(expected)) << nFlags;
        }
    }
}

TEST(RichTextEntryFormats, PlainThroughEveryEntryDrawsAsDrawTextA)
{
    RichTextGlobalsScope globals;
    g_pfnDetectRichTextFormat = &DetectRichTextFormat;
    g_bRichTextUseSystemDrawText = false;
    // The tags have no html element around them, so the detected rows must still class this as
    // plain and draw "<b>" literally. Neither flag set has DT_NOPREFIX, so the ampersand is not
    // drawn but underlines the "n".
    const char* const strPlain = "<b>Fett</b> &normal";
    const UINT flagSets[] = { DT_SINGLELINE | DT_VCENTER, DT_CENTER | DT_WORDBREAK };
    for (UINT nFlags : flagSets) {
        TextCanvas expected(160, 40);
        RECT rcExpected = { 3, 2, 150, 36 };
        const int nExpected = ::DrawTextA(expected.hdc(), strPlain, -1, &rcExpected, nFlags);
        ASSERT_GT(nExpected, 0);
        for (const EntryCase* p = EntryCases<__EXT_RICH_TEXT_PLAIN>(); p->strName != nullptr; ++p) {
            SCOPED_TRACE(p->strName);
            TextCanvas canvas(160, 40);
            // Rebuilt for each row, since the entries receive a non-const pointer and could change
            // it.
            RECT rc = { 3, 2, 150, 36 };
            EXPECT_EQ(nExpected, p->pfnDraw(canvas.hdc(), strPlain, &rc, nFlags)) << nFlags;
            EXPECT_TRUE(canvas.SameAs(expected)) << nFlags;
        }
    }
}
