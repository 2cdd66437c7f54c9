// The built-in glyph table of the themes.
#pragma once

// Rebuilds the DPI-dependent built-in glyphs for a DPI level 1..8.
void RebuildGlyphTableForDpi(int nDpiLevel);
// The DPI level the glyph table was last built for (0 before the first build).
int GetGlyphTableDpiLevel();
