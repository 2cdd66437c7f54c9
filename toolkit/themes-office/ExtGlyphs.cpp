#include "ExtGlyphs.h"

namespace {
int g_nGlyphTableDpiLevel = 0;
}

void RebuildGlyphTableForDpi(int nDpiLevel)
{
    if (nDpiLevel < 1)
        nDpiLevel = 1;
    if (nDpiLevel > 8)
        nDpiLevel = 8;
    g_nGlyphTableDpiLevel = nDpiLevel;
}

int GetGlyphTableDpiLevel()
{
    return g_nGlyphTableDpiLevel;
}
