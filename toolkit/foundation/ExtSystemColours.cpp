#include "ExtSystemColours.h"

namespace {

// The kept answer: bits 8 and up count the times the answers were forgotten, bit 7 says the
// answer is known, bit 0 holds it. An answer read before a change was heard of is never kept
// after it: the count differs. Reading a system colour is a call into the system (under Wine a
// trip out of the program's code each time), and the looks ask before every cell they paint.
volatile LONG g_nHighContrastAnswer = 0;
const LONG HIGHCONTRAST_KNOWN = 0x80;
const LONG HIGHCONTRAST_ON = 0x01;
const LONG HIGHCONTRAST_COUNT_STEP = 0x100;

} // namespace

void ExtForgetSystemColourFacts()
{
    LONG nOld = 0;
    do {
        nOld = ::InterlockedCompareExchange(&g_nHighContrastAnswer, 0, 0);
    } while (::InterlockedCompareExchange(&g_nHighContrastAnswer,
                                          (nOld & ~(HIGHCONTRAST_COUNT_STEP - 1)) + HIGHCONTRAST_COUNT_STEP,
                                          nOld) != nOld);
}

bool ExtIsHighContrastScheme()
{
    const LONG nKept = g_nHighContrastAnswer;
    if ((nKept & HIGHCONTRAST_KNOWN) != 0)
        return (nKept & HIGHCONTRAST_ON) != 0;
    const COLORREF clr = ::GetSysColor(COLOR_BTNFACE) & 0x00FFFFFF;
    const bool bOn = clr == RGB(255, 255, 255) || clr == RGB(0, 0, 0);
    // Kept only while nothing was forgotten since the colour was read.
    const LONG nCount = nKept & ~(HIGHCONTRAST_COUNT_STEP - 1);
    ::InterlockedCompareExchange(&g_nHighContrastAnswer,
                                 nCount | HIGHCONTRAST_KNOWN | (bOn ? HIGHCONTRAST_ON : 0), nKept);
    return bOn;
}
