// Hostile-input runs of the rich documents' value parsers: a text read as a colour and as a
// length in every unit on both axes, from seeds of every colour form (hex, rgb(), hsl(),
// names, system colours) and every length unit.
//
// The verdict: a colour is the caller's default or has a zero top byte; a length is the
// default, not below zero, or a pixel value written with "px"; the percentage flag stands
// only for a text with "%", and the parse is a function of the text.
#include <gtest/gtest.h>

#include "ExtRichContentLayout.h"
#include "FuzzEngine.h"

#include <cstring>
#include <string>

using namespace telv_fuzz;

namespace
{
const COLORREF kRichValuesDefault = 0xFF00FF00u;   // no colour has a top byte

Verdict RunRichValues(const Bytes& input)
{
    const std::string text(input.begin(), input.end());
    const char* s = text.c_str();   // the parsers read up to the first zero byte
    CExtRichContentLayout layout(nullptr, 0, 0);
    const COLORREF clr = layout.ParseColor(s, kRichValuesDefault);
    if (clr != kRichValuesDefault && (clr & 0xFF000000u) != 0)
        return Verdict::Fault("a colour with a top byte");
    if (layout.ParseColor(s, kRichValuesDefault) != clr)
        return Verdict::Fault("the same text gives another colour");

    const bool bPixels = std::strstr(s, "px") != nullptr;
    const bool bPercentSign = std::strstr(s, "%") != nullptr;
    const LONG arrHeights[] = { -16, 0, 13 };
    for (LONG lfHeight : arrHeights) {
        CExtRichStyleDescription parent;
        parent.m_font.m_lf.lfHeight = lfHeight;
        for (int nAxis = 0; nAxis < 2; ++nAxis) {
            for (int nNegatives = 0; nNegatives < 2; ++nNegatives) {
                double lfFraction = 1.0;
                bool bPercent = false, bPlain = false;
                const int n = layout.ParseLength(s, nAxis == 0, parent, -7, &lfFraction, &bPercent,
                                                 &bPlain, nNegatives != 0);
                if (n < 0 && n != -7 && !bPixels)
                    return Verdict::Fault("a negative length without px: " + std::to_string(n));
                if (bPercent && !bPercentSign)
                    return Verdict::Fault("a percentage without a percent sign");
                if (bPercent && bPlain)
                    return Verdict::Fault("a percentage and a plain number at once");
                if (layout.ParseLength(s, nAxis == 0, parent, -7, nullptr, nullptr, nullptr, nNegatives != 0) != n)
                    return Verdict::Fault("the same text gives another length");
            }
        }
    }
    return Verdict::Loaded();
}

Target RichValuesTarget()
{
    Target t;
    t.name = "rich-values";
    t.text = true;
    static const char* const seeds[] = {
        "#FF8000", "#fff", " #ff 80 00 ", "#ghijkl", "rgb(255,0,0)", "rgb(100%;50%;0)",
        "rgb( 300 , -5 , )", "hsl(120,100%,25%)", "hsl(0, 100%, 50%)", "red", "NavyBlue",
        "light goldenrod yellow", "ThreeDLightShadow", "windowtext", "transparent",
        "12pt", "10pt", "1pc", "1in", "2.54cm", "1mm", "1.5em", "1.5__qem", "50%", "-50%",
        "3ex", "12px", "-3px", "42", "-0.5e2pt", "thin", "medium", "inherit",
    };
    for (const char* s : seeds)
        t.seeds.push_back(Bytes(s, s + std::strlen(s)));
    t.allocationCap = 4u << 20;
    t.run = RunRichValues;
    return t;
}
}  // namespace

TEST(FuzzRichValues, SeedsPass)
{
    const Target t = RichValuesTarget();
    for (size_t i = 0; i < t.seeds.size(); ++i) {
        const Verdict v = CheckOne(t, t.seeds[i]);
        EXPECT_EQ(Outcome::Loaded, v.outcome) << "seed " << i << ": " << v.detail;
    }
}

TEST(FuzzRichValues, MutatedValues)
{
    RunFromEnvironment(RichValuesTarget(), 1500);
}
