#include "ExtRichBidi.h"

#include <windows.h>

namespace {

enum : int
{
    ON = BIDI_ON, L = BIDI_L, R = BIDI_R, AN = BIDI_AN, EN = BIDI_EN, AL = BIDI_AL,
    NSM = BIDI_NSM, CS = BIDI_CS, ES = BIDI_ES, ET = BIDI_ET, BN = BIDI_BN, S = BIDI_S,
    WS = BIDI_WS, B = BIDI_B, RLO = BIDI_RLO, RLE = BIDI_RLE, LRO = BIDI_LRO, LRE = BIDI_LRE,
    PDF = BIDI_PDF, LS = BIDI_LS,
};

// The single-byte test classification.
const unsigned char g_arrClassOfByte[256] = {
    // 0x00 - 0x0F
    BN, BN, BN, BN, L, R, BN, BN, BN, S, B, S, WS, B, BN, BN,
    // 0x10 - 0x1F
    LRO, LRE, PDF, RLO, RLE, WS, L, R, BN, BN, BN, BN, B, B, B, S,
    // ' ' ! " # $ % & ' ( ) * + , - . /
    WS, ON, ON, ET, ET, ET, ON, ON, ON, ON, ON, ES, CS, ES, CS, ES,
    // 0 - 9 : ; < = > ?
    EN, EN, EN, EN, EN, EN, AN, AN, AN, AN, CS, ON, ON, ON, ON, ON,
    // @ A - O
    ON, AL, AL, AL, AL, AL, AL, R, R, R, R, R, R, R, R, R,
    // P - Z [ \ ] ^ _
    R, R, R, R, R, R, R, R, R, R, R, LRE, ON, RLE, PDF, S,
    // ` a - o
    NSM, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    // p - z { | } ~ DEL
    L, L, L, L, L, L, L, L, L, L, L, LRO, B, RLO, BN, ON,
    // 0x80 - 0xFF
    ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET,
    ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET,
    ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET,
    ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET,
    ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET,
    ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET,
    ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET,
    ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET, ET,
};

// ---- weak types -----------------------------------------------------------------------

enum WeakState
{
    xa, xr, xl,         // after an arabic, right or left letter
    ao, ro, lo,         // the same followed by a neutral
    rt, lt,             // ET after R, after L
    cn,                 // EN or AN after AL
    ra, re, la, le,     // arabic or european number after R, after L
    ac, rc, rs, lc, ls, // CS after cn, CS after ra, CS or ES after re, CS after la, CS or ES after le
    ret, let,           // ET after re, after le
};

const int g_arrWeakState[20][10] = {
    //       ON   L   R   AN  EN  AL  NSM  CS  ES  ET
    /*xa*/ { ao, xl, xr, cn, cn, xa, xa, ao, ao, ao },
    /*xr*/ { ro, xl, xr, ra, re, xa, xr, ro, ro, rt },
    /*xl*/ { lo, xl, xr, la, le, xa, xl, lo, lo, lt },
    /*ao*/ { ao, xl, xr, cn, cn, xa, ao, ao, ao, ao },
    /*ro*/ { ro, xl, xr, ra, re, xa, ro, ro, ro, rt },
    /*lo*/ { lo, xl, xr, la, le, xa, lo, lo, lo, lt },
    /*rt*/ { ro, xl, xr, ra, re, xa, rt, ro, ro, rt },
    /*lt*/ { lo, xl, xr, la, le, xa, lt, lo, lo, lt },
    /*cn*/ { ao, xl, xr, cn, cn, xa, cn, ac, ao, ao },
    /*ra*/ { ro, xl, xr, ra, re, xa, ra, rc, ro, rt },
    /*re*/ { ro, xl, xr, ra, re, xa, re, rs, rs, ret },
    /*la*/ { lo, xl, xr, la, le, xa, la, lc, lo, lt },
    /*le*/ { lo, xl, xr, la, le, xa, le, ls, ls, let },
    /*ac*/ { ao, xl, xr, cn, cn, xa, ao, ao, ao, ao },
    /*rc*/ { ro, xl, xr, ra, re, xa, ro, ro, ro, rt },
    /*rs*/ { ro, xl, xr, ra, re, xa, ro, ro, ro, rt },
    /*lc*/ { lo, xl, xr, la, le, xa, lo, lo, lo, lt },
    /*ls*/ { lo, xl, xr, la, le, xa, lo, lo, lo, lt },
    /*ret*/{ ro, xl, xr, ra, re, xa, ret, ro, ro, ret },
    /*let*/{ lo, xl, xr, la, le, xa, let, lo, lo, let },
};

// An action: class for the deferred run in bits 4-7, class for the current position in
// bits 0-3 (15: none), 0x100: the current position joins the deferred run.
enum WeakAction
{
    IX = 0x100, XX = 0xF,
    xxx = (XX << 4) + XX, xIx = IX + xxx,
    xxN = (XX << 4) + ON, xxE = (XX << 4) + EN, xxA = (XX << 4) + AN, xxR = (XX << 4) + R,
    xxL = (XX << 4) + L,
    Nxx = (ON << 4) + XX, Axx = (AN << 4) + XX, ExE = (EN << 4) + EN, NIx = (ON << 4) + XX + IX,
    NxN = (ON << 4) + ON, NxR = (ON << 4) + R, NxE = (ON << 4) + EN, AxA = (AN << 4) + AN,
    NxL = (ON << 4) + L, LxL = (L << 4) + L,
};

const int g_arrWeakAction[20][10] = {
    //        ON   L    R    AN   EN   AL   NSM  CS   ES   ET
    /*xa*/ { xxx, xxx, xxx, xxx, xxA, xxR, xxR, xxN, xxN, xxN },
    /*xr*/ { xxx, xxx, xxx, xxx, xxE, xxR, xxR, xxN, xxN, xIx },
    /*xl*/ { xxx, xxx, xxx, xxx, xxL, xxR, xxL, xxN, xxN, xIx },
    /*ao*/ { xxx, xxx, xxx, xxx, xxA, xxR, xxN, xxN, xxN, xxN },
    /*ro*/ { xxx, xxx, xxx, xxx, xxE, xxR, xxN, xxN, xxN, xIx },
    /*lo*/ { xxx, xxx, xxx, xxx, xxL, xxR, xxN, xxN, xxN, xIx },
    /*rt*/ { Nxx, Nxx, Nxx, Nxx, ExE, NxR, xIx, NxN, NxN, xIx },
    /*lt*/ { Nxx, Nxx, Nxx, Nxx, LxL, NxR, xIx, NxN, NxN, xIx },
    /*cn*/ { xxx, xxx, xxx, xxx, xxA, xxR, xxA, xIx, xxN, xxN },
    /*ra*/ { xxx, xxx, xxx, xxx, xxE, xxR, xxA, xIx, xxN, xIx },
    /*re*/ { xxx, xxx, xxx, xxx, xxE, xxR, xxE, xIx, xIx, xxE },
    /*la*/ { xxx, xxx, xxx, xxx, xxL, xxR, xxA, xIx, xxN, xIx },
    /*le*/ { xxx, xxx, xxx, xxx, xxL, xxR, xxL, xIx, xIx, xxL },
    /*ac*/ { Nxx, Nxx, Nxx, Axx, AxA, NxR, NxN, NxN, NxN, NxN },
    /*rc*/ { Nxx, Nxx, Nxx, Axx, NxE, NxR, NxN, NxN, NxN, NIx },
    /*rs*/ { Nxx, Nxx, Nxx, Nxx, ExE, NxR, NxN, NxN, NxN, NIx },
    /*lc*/ { Nxx, Nxx, Nxx, Axx, NxL, NxR, NxN, NxN, NxN, NIx },
    /*ls*/ { Nxx, Nxx, Nxx, Nxx, LxL, NxR, NxN, NxN, NxN, NIx },
    /*ret*/{ xxx, xxx, xxx, xxx, xxE, xxR, xxE, xxN, xxN, xxE },    // more ET after EN ET:
    /*let*/{ xxx, xxx, xxx, xxx, xxL, xxR, xxL, xxN, xxN, xxL },    // numbers as well
};

int WeakDeferred(int nAction) { return (nAction >> 4) & 0xF; }
int WeakResolved(int nAction) { return nAction & 0xF; }

// ---- neutral types --------------------------------------------------------------------

enum NeutralState { nr, nl, rn, ln, na_, nna };

const int g_arrNeutralState[6][5] = {
    //        ON   L   R   AN  EN
    /*r*/  { rn, nl, nr, nr, nr },
    /*l*/  { ln, nl, nr, na_, nl },
    /*rn*/ { rn, nl, nr, nr, nr },
    /*ln*/ { ln, nl, nr, na_, nl },
    /*a*/  { nna, nl, nr, na_, nl },
    /*na*/ { nna, nl, nr, na_, nl },
};

enum NeutralAction
{
    En = 3 << 4,          // the deferred run takes the embedding direction
    Rn = R << 4, Ln = L << 4,
    In = 1 << 8,          // the current position joins the deferred run
    LnL = (L << 4) + L,
};

const int g_arrNeutralAction[6][5] = {
    //       ON  L   R   AN  EN
    /*r*/  { In, 0, 0, 0, 0 },
    /*l*/  { In, 0, 0, 0, L },
    /*rn*/ { In, En, Rn, Rn, Rn },
    /*ln*/ { In, Ln, En, En, LnL },
    /*a*/  { In, 0, 0, 0, L },
    /*na*/ { In, En, Rn, Rn, En },
};

int NeutralDeferred(int nAction, int nLevel)
{
    nAction = (nAction >> 4) & 0xF;
    return nAction == (En >> 4) ? EmbeddingDirection(nLevel) : nAction;
}

int NeutralResolved(int nAction) { return nAction & 0xF; }

// Implicit levels: what L, R, AN and EN add at an even and at an odd level.
const int g_arrAddLevel[2][4] = {
    { 0, 1, 2, 2 },
    { 1, 0, 1, 1 },
};

} // namespace

void BidiSetDeferredRun(int* pValues, int nRun, int nEnd, int nValue)
{
    for (int i = nEnd - 1; i >= nEnd - nRun; --i)
        pValues[i] = nValue;
}

void BidiClassify(const char* pText, int* pClasses, int nCount, int nClassOption,
                  bool bWithWhiteSpace)
{
    for (int i = 0; i < nCount; ++i) {
        char ch = pText[i];
        if (nClassOption != 0 && static_cast<unsigned char>(ch) >= 0x80 && ::IsCharAlphaA(ch)) {
            // The single-byte table knows no letters above 0x7F (their case forced is still
            // a byte of that range), so a national letter such as "ä" or "ß" takes the
            // direction the option gives every letter; it would otherwise count as a
            // terminator and wander to the other end of its word.
            pClasses[i] = nClassOption < 0 ? L : R;
            continue;
        }
        if (nClassOption != 0 && ::IsCharAlphaA(ch)) {
            char buf[2] = { ch, 0 };
            if (nClassOption < 0)
                ::CharLowerBuffA(buf, 1);
            else
                ::CharUpperBuffA(buf, 1);
            ch = buf[0];
        }
        int nClass = g_arrClassOfByte[static_cast<unsigned char>(ch)];
        if (!bWithWhiteSpace && (nClass == S || nClass == WS || nClass == LS))
            nClass = ON;
        pClasses[i] = nClass;
    }
}

int BidiResolveParagraphs(int* pClasses, int nCount)
{
    int i = 0;
    while (i < nCount && pClasses[i] != B)
        ++i;
    if (i < nCount)
        pClasses[i++] = BN;
    return i;
}

int BidiResolveExplicit(int nLevel, int nOverride, int* pClasses, int* pLevels, int nCount,
                        int nNesting)
{
    const int nLastValid = nNesting;
    int i = 0;
    for (; i < nCount; ++i) {
        int nClass = pClasses[i];
        switch (nClass) {
        case LRO:
        case LRE:
        case RLO:
        case RLE: {
            ++nNesting;
            const bool bRight = nClass == RLO || nClass == RLE;
            const int nNewLevel = bRight ? LeastGreaterOdd(nLevel) : LeastGreaterEven(nLevel);
            if (nNewLevel <= BIDI_MAX_LEVEL) {
                pLevels[i] = nNewLevel;
                pClasses[i] = BN;
                const int nNewOverride = nClass == RLO ? R : nClass == LRO ? L : ON;
                i += BidiResolveExplicit(nNewLevel, nNewOverride, pClasses + i + 1,
                                         pLevels + i + 1, nCount - (i + 1), nNesting);
                --nNesting;
                continue;
            }
            nClass = pClasses[i] = BN;
            break;
        }
        case PDF:
            nClass = pClasses[i] = BN;
            if (nNesting != 0) {
                if (nLastValid < nNesting)
                    --nNesting;
                else
                    nCount = i;    // this run ends after the PDF
            }
            break;
        default:
            break;
        }
        if (nOverride != ON)
            nClass = nOverride;
        pLevels[i] = nLevel;
        if (pClasses[i] != BN)
            pClasses[i] = nClass;
    }
    return i;
}

void BidiResolveWeak(int nBaseLevel, int* pClasses, int* pLevels, int nCount)
{
    int nState = (nBaseLevel & 1) != 0 ? xr : xl;
    int nLevel = nBaseLevel;
    int nRun = 0;
    int i = 0;
    for (; i < nCount; ++i) {
        if (pClasses[i] == BN) {
            pLevels[i] = nLevel;
            if (i + 1 == nCount && nLevel != nBaseLevel) {
                pClasses[i] = EmbeddingDirection(nLevel);
            } else if (i + 1 < nCount && nLevel != pLevels[i + 1] && pClasses[i + 1] != BN) {
                int nNewLevel = pLevels[i + 1];
                if (nLevel > nNewLevel)
                    nNewLevel = nLevel;
                pLevels[i] = nNewLevel;
                pClasses[i] = EmbeddingDirection(nNewLevel);
                nLevel = pLevels[i + 1];
            } else {
                if (nRun != 0)
                    ++nRun;
                continue;
            }
        }
        const int nClass = pClasses[i];
        if (nClass > ET)
            continue;    // cannot happen after explicit resolution; kept as it is
        const int nAction = g_arrWeakAction[nState][nClass];
        const int nRunClass = WeakDeferred(nAction);
        if (nRunClass != XX) {
            BidiSetDeferredRun(pClasses, nRun, i, nRunClass);
            nRun = 0;
        }
        const int nNewClass = WeakResolved(nAction);
        if (nNewClass != XX)
            pClasses[i] = nNewClass;
        if ((nAction & IX) != 0)
            ++nRun;
        nState = g_arrWeakState[nState][nClass];
    }
    const int nRunClass = WeakDeferred(g_arrWeakAction[nState][EmbeddingDirection(nLevel)]);
    if (nRunClass != XX)
        BidiSetDeferredRun(pClasses, nRun, i, nRunClass);
}

void BidiResolveNeutral(int nBaseLevel, int* pClasses, const int* pLevels, int nCount)
{
    int nState = (nBaseLevel & 1) != 0 ? nr : nl;
    int nRun = 0;
    int nLevel = nBaseLevel;
    int i = 0;
    for (; i < nCount; ++i) {
        if (pClasses[i] == BN) {
            if (nRun != 0)
                ++nRun;
            continue;
        }
        const int nClass = pClasses[i];
        if (nClass > EN)
            continue;    // cannot happen after weak resolution
        const int nAction = g_arrNeutralAction[nState][nClass];
        const int nRunClass = NeutralDeferred(nAction, nLevel);
        if (nRunClass != ON) {
            BidiSetDeferredRun(pClasses, nRun, i, nRunClass);
            nRun = 0;
        }
        const int nNewClass = NeutralResolved(nAction);
        if (nNewClass != ON)
            pClasses[i] = nNewClass;
        if ((nAction & In) != 0)
            ++nRun;
        nState = g_arrNeutralState[nState][nClass];
        nLevel = pLevels[i];
    }
    const int nClass = EmbeddingDirection(nLevel);
    const int nRunClass = NeutralDeferred(g_arrNeutralAction[nState][nClass], nLevel);
    if (nRunClass != ON)
        BidiSetDeferredRun(pClasses, nRun, i, nRunClass);
}

void BidiResolveImplicit(const int* pClasses, int* pLevels, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        const int nClass = pClasses[i];
        if (nClass == BN || nClass < L || nClass > EN)
            continue;
        pLevels[i] += g_arrAddLevel[pLevels[i] & 1][nClass - 1];
    }
}

int BidiResolveLines(const char* pText, const bool* pBreaks, int nCount)
{
    int i = 0;
    for (; i < nCount; ++i) {
        if (pText[i] == 0x15 || (pBreaks != nullptr && pBreaks[i])) {
            ++i;
            break;
        }
    }
    return i;
}

void BidiResolveWhitespace(int nBaseLevel, const int* pClasses, int* pLevels, int nCount)
{
    int nRun = 0;
    int nOldLevel = nBaseLevel;
    int i = 0;
    for (; i < nCount; ++i) {
        switch (pClasses[i]) {
        case WS:
            ++nRun;
            break;
        case RLE:
        case LRE:
        case LRO:
        case RLO:
        case PDF:
        case BN:
            pLevels[i] = nOldLevel;
            ++nRun;
            break;
        case S:
        case B:
            BidiSetDeferredRun(pLevels, nRun, i, nBaseLevel);
            nRun = 0;
            pLevels[i] = nBaseLevel;
            break;
        default:
            nRun = 0;
            break;
        }
        nOldLevel = pLevels[i];
    }
    BidiSetDeferredRun(pLevels, nRun, i, nBaseLevel);
}

void BidiMirror(char* pText, const int* pLevels, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if ((pLevels[i] & 1) == 0)
            continue;
        switch (pText[i]) {
        case '<': pText[i] = '>'; break;
        case '>': pText[i] = '<'; break;
        case '(': pText[i] = ')'; break;
        case ')': pText[i] = '('; break;
        default: break;
        }
    }
}

void BidiReverse(char* pText, int nCount)
{
    for (int i = 0, j = nCount - 1; i < j; ++i, --j) {
        const char ch = pText[i];
        pText[i] = pText[j];
        pText[j] = ch;
    }
}

int BidiReorderLevel(int nLevel, char* pText, const int* pLevels, int nCount, bool bReverse)
{
    bReverse = bReverse || (nLevel & 1) != 0;
    int i = 0;
    for (; i < nCount; ++i) {
        if (pLevels[i] < nLevel)
            break;
        if (pLevels[i] > nLevel)
            i += BidiReorderLevel(nLevel + 1, pText + i, pLevels + i, nCount - i, bReverse) - 1;
    }
    if (bReverse)
        BidiReverse(pText, i);
    return i;
}

int BidiReorder(int nBaseLevel, char* pText, const int* pLevels, int nCount)
{
    int i = 0;
    while (i < nCount) {
        const int n = BidiReorderLevel(nBaseLevel, pText + i, pLevels + i, nCount - i, false);
        if (n <= 0)
            break;    // a level below the base level: nothing more to order
        i += n;
    }
    return i;
}

void BidiLines(int nBaseLevel, char* pText, int* pClasses, int* pLevels, int nCount,
               bool bMirror, const bool* pBreaks)
{
    while (nCount > 0) {
        const int nLine = BidiResolveLines(pText, pBreaks, nCount);
        BidiResolveWhitespace(nBaseLevel, pClasses, pLevels, nLine);
        if (bMirror)
            BidiMirror(pText, pLevels, nLine);
        BidiReorder(nBaseLevel, pText, pLevels, nLine);
        pText += nLine;
        pLevels += nLine;
        pClasses += nLine;
        if (pBreaks != nullptr)
            pBreaks += nLine;
        nCount -= nLine;
    }
}

int BidiClean(char* pText, int nCount)
{
    int n = 0;
    for (int i = 0; i < nCount; ++i) {
        const unsigned char ch = static_cast<unsigned char>(pText[i]);
        const bool bKeep = (ch >= ' ' && ch <= 'Z') || ch == '\\' || (ch >= '_' && ch <= 'z')
                           || ch == '|' || ch == 0x7F;
        if (bKeep)
            pText[n++] = static_cast<char>(ch);
    }
    pText[n] = '\0';
    return n;
}
