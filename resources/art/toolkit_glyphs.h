// The pixel tables of the built-in glyphs, drawn by scripts/artgen.py from
// resources/art/glyphs.py: one colour index per pixel, row by row from the top, and the
// angles of the rotated copies made from each (0 = none; 450 = turned by 180 degrees and
// that copy again by 90). The sized tables are the per-size pixels of the glyph table's
// level-dependent shapes; the others are the glyphs built at start-up.
#pragma once

struct EXT_BUILTIN_GLYPH_SOURCE
{
    const char* m_strName;
    int m_nWidth;
    int m_nHeight;
    int m_nColors;
    const unsigned int* m_pPixels;
    int m_arrRotations[3];
    bool m_bSized;
};

extern const EXT_BUILTIN_GLYPH_SOURCE g_arrExtBuiltinGlyphSources[];
extern const int g_nExtBuiltinGlyphSources;
