// The reference test cases of the Unicode bidirectional algorithm (BidiTest.txt of the
// system's Unicode data) run through the single-byte test classification: every case whose
// classes that classification has a byte for is written as a text, reordered at base levels
// 0 and 1 without mirroring, cleaned of its controls, and compared with the visual order the
// data file gives.
#include "ExtRichDrawText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Bytes of each class (several where the classification has them, so that a wrong order of
// two characters of one class shows); none of them is mirrored or taken for a line end.
struct ClassBytes
{
    const char* strName;
    const char* strBytes;
};

const ClassBytes g_classes[] = {
    { "L", "abcdefghijklmnopqrstuvwxyz" }, { "R", "GHIJKLMNOPQRSTUVWXYZ" }, { "AL", "ABCDEF" },
    { "EN", "012345" }, { "AN", "6789" }, { "ES", "+-/" }, { "ET", "#$%" }, { "CS", ",.:" },
    { "NSM", "`" }, { "BN", "~" }, { "B", "|" }, { "S", "_" }, { "WS", " " },
    { "ON", "!\"&'*;=?@\\" }, { "LRE", "[" }, { "RLE", "]" }, { "LRO", "{" }, { "RLO", "}" },
    { "PDF", "^" },
};
const int CLASSES = static_cast<int>(sizeof(g_classes) / sizeof(g_classes[0]));

int FindClass(const char* p, size_t n)
{
    for (int i = 0; i < CLASSES; ++i)
        if (std::strlen(g_classes[i].strName) == n && std::strncmp(g_classes[i].strName, p, n) == 0)
            return i;
    return -1;
}

FILE* OpenBidiTest()
{
    for (const char* strPath : { "Z:\\usr\\share\\unicode\\BidiTest.txt",
                                 "Z:\\usr\\share\\unicode-data\\BidiTest.txt" }) {
        if (FILE* f = std::fopen(strPath, "r"))
            return f;
    }
    return nullptr;
}

} // namespace

TEST(BidiReference, CasesOfTheUnicodeDataFile)
{
    FILE* f = OpenBidiTest();
    if (f == nullptr)
        GTEST_SKIP() << "no BidiTest.txt in the system's Unicode data (package unicode-data); "
                        "the hand-made table of the other bidi tests still runs";
    std::vector<int> order;
    long nPassed = 0, nFailed = 0, nSkipped = 0;
    char line[4096];
    std::string strText, strExpected;
    while (std::fgets(line, sizeof(line), f) != nullptr) {
        if (line[0] == '#' || line[0] == '\n' || line[0] == '\r'
            || std::strncmp(line, "@Levels:", 8) == 0)
            continue;
        if (std::strncmp(line, "@Reorder:", 9) == 0) {
            order.clear();
            char* p = line + 9;
            for (;;) {
                char* pEnd = nullptr;
                const long v = std::strtol(p, &pEnd, 10);
                if (pEnd == p)
                    break;
                order.push_back(static_cast<int>(v));
                p = pEnd;
            }
            continue;
        }
        const char* pSemi = std::strchr(line, ';');
        if (pSemi == nullptr)
            continue;
        const int nBits = std::atoi(pSemi + 1);
        int used[CLASSES] = {};
        strText.clear();
        bool bExpressible = true;
        int nPushes = 0, nParagraphs = 0;
        for (const char* p = line; p < pSemi;) {
            while (p < pSemi && *p == ' ')
                ++p;
            const char* pEnd = p;
            while (pEnd < pSemi && *pEnd != ' ')
                ++pEnd;
            if (pEnd == p)
                break;
            const int nClass = FindClass(p, static_cast<size_t>(pEnd - p));
            p = pEnd;
            if (nClass < 0 || nParagraphs > 0) {
                bExpressible = false;    // isolates, or text after a paragraph separator
                break;
            }
            const char* strBytes = g_classes[nClass].strBytes;
            strText += strBytes[used[nClass]++ % static_cast<int>(std::strlen(strBytes))];
            const char* strName = g_classes[nClass].strName;
            if (std::strstr("LRE RLE LRO RLO", strName) != nullptr && std::strlen(strName) == 3)
                ++nPushes;
            if (std::strcmp(strName, "B") == 0)
                ++nParagraphs;
        }
        // Nesting that could pass this implementation's 61 levels: the file's algorithm
        // allows 125, so deep cases differ by design.
        if (!bExpressible || nPushes > 30) {
            ++nSkipped;
            continue;
        }
        strExpected.clear();
        for (int i : order)
            strExpected += strText[static_cast<size_t>(i)];
        for (int nBase : { 0, 1 }) {
            if ((nBits & (nBase == 0 ? 2 : 4)) == 0)
                continue;
            CString str(strText.c_str());
            const bool bOk = BidiReorderText(str, true, nBase, 0, 0, true);
            if (bOk && strExpected == static_cast<LPCSTR>(str)) {
                ++nPassed;
            } else if (++nFailed <= 20) {
                ADD_FAILURE() << "[" << std::string(static_cast<const char*>(line), pSemi) << "] as \"" << strText
                              << "\" at base " << nBase << ": expected \"" << strExpected
                              << "\", got \"" << static_cast<LPCSTR>(str) << "\"";
            }
        }
    }
    std::fclose(f);
    EXPECT_EQ(0, nFailed);
    // The file has some 490,000 cases; about half of them can be written in single bytes.
    EXPECT_GT(nPassed, 200000);
    std::printf("bidi reference cases: %ld passed, %ld failed, %ld not expressible\n", nPassed,
                nFailed, nSkipped);
}
