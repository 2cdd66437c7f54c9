// Bidirectional ordering of single-byte texts: the Unicode bidirectional algorithm in the
// form of its reference implementation (explicit embeddings and overrides, weak and neutral
// resolution by state machines, implicit levels, trailing white space, mirroring, reversal
// by level), with the single-byte test classification (upper-case letters right-to-left,
// '[' ']' '{' '}' '^' embedding controls, and so on).
#pragma once

// Bidirectional classes.
enum e_bidi_class_t
{
    BIDI_ON = 0, BIDI_L, BIDI_R, BIDI_AN, BIDI_EN, BIDI_AL, BIDI_NSM, BIDI_CS, BIDI_ES,
    BIDI_ET, BIDI_BN, BIDI_S, BIDI_WS, BIDI_B, BIDI_RLO, BIDI_RLE, BIDI_LRO, BIDI_LRE,
    BIDI_PDF, BIDI_LS,
};

enum { BIDI_MAX_LEVEL = 61 };

// Classes of nCount bytes; nClassOption < 0 forces letters to lower case (left-to-right),
// > 0 to upper case (right-to-left) before the lookup, and makes national letters (bytes
// from 0x80 on) left-to-right or right-to-left alike. Without white space S, WS and LS
// become ON.
void BidiClassify(const char* pText, int* pClasses, int nCount, int nClassOption,
                  bool bWithWhiteSpace);
// The first paragraph separator becomes BN; the paragraph's length.
int BidiResolveParagraphs(int* pClasses, int nCount);
// Explicit levels from a level and an override (ON for none); the count consumed.
int BidiResolveExplicit(int nLevel, int nOverride, int* pClasses, int* pLevels, int nCount,
                        int nNesting);
void BidiResolveWeak(int nBaseLevel, int* pClasses, int* pLevels, int nCount);
void BidiResolveNeutral(int nBaseLevel, int* pClasses, const int* pLevels, int nCount);
void BidiResolveImplicit(const int* pClasses, int* pLevels, int nCount);
// Lines (ended by 0x15 or a set break entry), their white space, mirroring and reversal.
void BidiLines(int nBaseLevel, char* pText, int* pClasses, int* pLevels, int nCount,
               bool bMirror, const bool* pBreaks);
int BidiResolveLines(const char* pText, const bool* pBreaks, int nCount);
void BidiResolveWhitespace(int nBaseLevel, const int* pClasses, int* pLevels, int nCount);
void BidiMirror(char* pText, const int* pLevels, int nCount);
int BidiReorder(int nBaseLevel, char* pText, const int* pLevels, int nCount);
int BidiReorderLevel(int nLevel, char* pText, const int* pLevels, int nCount, bool bReverse);
void BidiReverse(char* pText, int nCount);
// Removes the test classification's control bytes and every byte from 0x80 on; the new
// length (the text is terminated there).
int BidiClean(char* pText, int nCount);

void BidiSetDeferredRun(int* pValues, int nRun, int nEnd, int nValue);
inline int LeastGreaterOdd(int nLevel) { return nLevel + 1 + (nLevel & 1); }
inline int LeastGreaterEven(int nLevel) { return nLevel + 1 + (1 - (nLevel & 1)); }
inline int EmbeddingDirection(int nLevel) { return (nLevel & 1) != 0 ? BIDI_R : BIDI_L; }
