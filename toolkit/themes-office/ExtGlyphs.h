// The built-in glyph table of the themes.
#pragma once

struct EXT_BUILTIN_GLYPH_SOURCE;
class CExtGlyphBitmap;

// Rebuilds the DPI-dependent built-in glyphs for a DPI level 1..8: every entry of the glyph
// table is replaced by its shape at that level (the level-dependent families grow with the
// level, the fixed-size families pick one of their four sizes: levels 1, 2, 3, 4 and up).
// The shaded arrows and small triangles (41 to 44, 56 to 59) are copies of their fixed
// pictures, the other fixed codes come from GetStockGlyph and all the rest from
// CExtGlyphBitmap::BuildFromCode. Entries whose pixels come from the registered glyph
// sources stay copies of the empty glyph while no sources are registered.
void RebuildStockGlyphTable(int nDpiLevel);
// The glyph of a code 0..71 at a DPI level 1..8: the codes with a form of their own are
// made by CExtGlyphBitmap::BuildFromCode, the fixed-size families pick the picture of the
// level, code 0 is the empty 9 x 9 glyph, and the shaded arrows and small triangles (41 to 44,
// 56 to 59) are copies of the table's entries. False (and an empty glyph) for other codes or
// when no memory is left.
bool GetStockGlyph(CExtGlyphBitmap& glyph, int nCode, int nLevel);
// The DPI level the glyph table was last built for (0 before the first build).
int GetGlyphTableDpiLevel();

// Registers the pixel tables of the built-in glyphs (the artwork object library does this
// from a static initialiser, so the toolkit does not need it at link time). Null or a
// count of 0 unregisters them.
void SetBuiltinGlyphSources(const EXT_BUILTIN_GLYPH_SOURCE* pSources, int nCount);

class CExtGlyphBitmap;

// The built-in glyph objects, made once, when the pixel tables are first registered during
// start-up: every source glyph over its table (referenced, not copied) and the rotated copies
// the table names (90, 180 or 270 degrees; 450 is the 180-degree copy turned again by 90).
// They live until the process ends; a later registration does not re-create them.
int ExtBuiltinGlyphCount();
// The glyph of a source by its name ("double_bar_down_7x7") and angle, or null.
const CExtGlyphBitmap* ExtBuiltinGlyph(const char* strName, int nAngle = 0);
