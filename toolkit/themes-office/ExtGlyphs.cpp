#include "ExtGlyphs.h"

#include "../../resources/art/toolkit_glyphs.h"

#include <ExtGlyphPaint.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int g_nGlyphTableDpiLevel = 0;
const EXT_BUILTIN_GLYPH_SOURCE* g_pGlyphSources = nullptr;
int g_nGlyphSources = 0;

const UINT kEmptyGlyphPixels[81] = {};

const EXT_BUILTIN_GLYPH_SOURCE* FindSource(const char* strName)
{
    for (int i = 0; i < g_nGlyphSources; ++i)
        if (g_pGlyphSources[i].m_strName != nullptr
            && std::strcmp(g_pGlyphSources[i].m_strName, strName) == 0)
            return &g_pGlyphSources[i];
    return nullptr;
}

// A source glyph of the given family and size, turned by the angle; the glyph stays empty
// when the source is missing.
void FromSource(CExtGlyphBitmap& out, const char* strFamily, int w, int h, int nAngle = 0)
{
    char strName[64];
    if (w > 0)
        std::snprintf(strName, sizeof(strName), "%s_%dx%d", strFamily, w, h);
    else
        std::snprintf(strName, sizeof(strName), "%s", strFamily);
    const EXT_BUILTIN_GLYPH_SOURCE* p = FindSource(strName);
    if (p == nullptr || p->m_pPixels == nullptr)
        return;
    const CExtGlyphBitmap src(p->m_nWidth, p->m_nHeight, p->m_nColors, p->m_pPixels);
    CExtGlyphBitmap turned(src, nAngle);
    out.TakeOver(turned);
}

// A glyph drawn at run time: colour indices set by a painter function.
class CGlyphCanvas
{
public:
    CGlyphCanvas(int w, int h) : m_w(w), m_h(h), m_px(size_t(w) * size_t(h), 0u) {}
    void Set(int x, int y, UINT n = 1)
    {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h)
            m_px[size_t(y) * size_t(m_w) + size_t(x)] = n;
    }
    void Row(int y, int x0, int x1, UINT n = 1)
    {
        for (int x = x0; x <= x1; ++x)
            Set(x, y, n);
    }
    void Column(int x, int y0, int y1, UINT n = 1)
    {
        for (int y = y0; y <= y1; ++y)
            Set(x, y, n);
    }
    void Frame()
    {
        Row(0, 0, m_w - 1);
        Row(m_h - 1, 0, m_w - 1);
        Column(0, 0, m_h - 1);
        Column(m_w - 1, 0, m_h - 1);
    }
    // Puts the drawing into a glyph, turned by the angle.
    void Store(CExtGlyphBitmap& out, int nColors, int nAngle = 0) const
    {
        const CExtGlyphBitmap ref(m_w, m_h, nColors, m_px.data());
        CExtGlyphBitmap turned(ref, nAngle);
        out.TakeOver(turned);
    }

private:
    int m_w, m_h;
    std::vector<UINT> m_px;
};

// The turn of a code within its family of four (the first code of the family is unturned).
int TurnOf(int nCode, int nFirst, int a1, int a2, int a3)
{
    const int arrAngles[4] = {0, a1, a2, a3};
    return arrAngles[nCode - nFirst];
}

// The glyphs drawn by rule: code, level -> glyph; false for codes that are not drawn.
bool BuildDrawnGlyph(CExtGlyphBitmap& out, int nCode, int nLevel)
{
    const int n = 9 + 2 * (nLevel - 1);
    const int w = n, h = n;
    switch (nCode) {
    case 1: {   // close, two-pixel-wide diagonals
        CGlyphCanvas g(w, h);
        for (int d = 1; d <= h - 2; ++d) {
            g.Set(d, d); g.Set(d + 1, d); g.Set(w - d - 1, d); g.Set(w - d, d);
        }
        g.Store(out, 2);
        return true;
    }
    case 2: case 3: case 4: case 5: {   // solid triangle pointing up; turned by 180, 270, 90
        CGlyphCanvas g(w, h);
        const int rows = (w + 1) / 2, y0 = (h - rows) / 2;
        for (int r = 0; r < rows; ++r)
            g.Row(y0 + r, w / 2 - r, w - 1 - (w / 2 - r));
        g.Store(out, 2, TurnOf(nCode, 2, 180, 270, 90));
        return true;
    }
    case 6: {   // minimise bar
        CGlyphCanvas g(w, h);
        g.Row(h - 3, 1, w - 2);
        g.Row(h - 2, 1, w - 2);
        g.Store(out, 2);
        return true;
    }
    case 8: {   // maximise window
        CGlyphCanvas g(w, h);
        g.Row(0, 1, w - 2);
        g.Row(1, 1, w - 2);
        g.Row(h - 1, 1, w - 2);
        g.Column(0, 0, h - 1);
        g.Column(w - 1, 0, h - 1);
        g.Store(out, 2);
        return true;
    }
    case 16: {   // thin diagonal cross
        CGlyphCanvas g(w, h);
        for (int d = 1; d <= h - 2; ++d) {
            g.Set(d, d); g.Set(w - d - 1, d);
        }
        g.Store(out, 2);
        return true;
    }
    case 21: {   // small diagonal cross
        CGlyphCanvas g(w, h);
        for (int d = 1; d <= h - 3; ++d) {
            g.Set(d, d); g.Set(d + 1, d); g.Set(w - d - 2, d); g.Set(w - d - 1, d);
        }
        g.Store(out, 2);
        return true;
    }
    case 22: case 23: {   // plus and minus
        CGlyphCanvas g(w, h);
        if (nCode == 22)
            g.Column(w / 2, 2, h - 3);
        g.Row(h / 2, 2, w - 3);
        g.Store(out, 2);
        return true;
    }
    case 24: case 25: case 50: case 51: {
        // plus and minus in a frame; 50, 51: the same over a colour-2 inside
        CGlyphCanvas g(w, h);
        const bool bFilled = nCode >= 50;
        if (bFilled)
            for (int y = 0; y <= h - 2; ++y)
                g.Row(y, 0, w - 1, 2);
        g.Frame();
        if (nCode == 24 || nCode == 50)
            g.Column(w / 2, 2, h - 3);
        g.Row(h / 2, 2, w - 3);
        g.Store(out, bFilled ? 3 : 2);
        return true;
    }
    case 17: case 18: case 19: case 20: {
        // outlined triangle standing on a line (eject), one row more per level
        const int ew = 9 + 2 * (nLevel - 1), eh = 9 + (nLevel - 1);
        CGlyphCanvas g(ew, eh);
        for (int r = 2; r <= eh - 4; ++r) {
            g.Set(ew / 2 + r - 2, r);
            g.Set(ew / 2 - r + 2, r);
        }
        g.Row(eh - 3, 0, ew - 1);
        g.Store(out, 2, TurnOf(nCode, 17, 180, 270, 90));
        return true;
    }
    case 36: case 37: case 38: case 39: {   // small triangle pointing up
        const int tw = 5 + 2 * (nLevel - 1), th = 3 + (nLevel - 1);
        CGlyphCanvas g(tw, th);
        for (int r = 0; r < th; ++r)
            g.Row(r, tw / 2 - r, tw - 1 - (tw / 2 - r));
        g.Store(out, 2, TurnOf(nCode, 36, 180, 270, 90));
        return true;
    }
    default:
        return false;
    }
}

// The glyphs whose pixels come from the registered sources: code, level -> glyph; false for
// codes without a source.
bool BuildSourceGlyph(CExtGlyphBitmap& out, int nCode, int nLevel)
{
    // Families with eight sizes: one size step per level (width +2, height +1).
    const int w8 = 7 + 2 * (nLevel - 1), h8 = 7 + (nLevel - 1);
    // Families with four sizes: levels 1, 2, 3, and 4 and up.
    const int s = (nLevel < 4 ? nLevel : 4) - 1;
    static const int kChevTri[4][2] = {{7, 12}, {9, 15}, {11, 18}, {13, 21}};
    static const int kTri[4][2] = {{5, 3}, {7, 4}, {9, 5}, {11, 6}};
    static const int kChevUp[4][2] = {{7, 8}, {9, 10}, {11, 12}, {13, 14}};
    static const int kTriBar[4][2] = {{5, 6}, {7, 7}, {9, 8}, {11, 9}};
    static const int kChevRight[4][2] = {{8, 5}, {10, 7}, {12, 9}, {14, 11}};
    static const int kTwoTri[4][2] = {{6, 5}, {8, 7}, {10, 9}, {12, 11}};
    static const int kSubmenu[4][2] = {{12, 16}, {13, 18}, {14, 20}, {15, 22}};
    // Shapes with a pixel table per level size (two pixels wider and higher per level).
    const int n9 = 9 + 2 * (nLevel - 1), n11 = 11 + 2 * (nLevel - 1);
    // The ellipsis has its own size per level.
    static const int kEllipsis[8][2] = {{9, 3}, {10, 4}, {13, 5}, {16, 6},
                                        {19, 7}, {22, 8}, {25, 9}, {28, 10}};
    switch (nCode) {
    case 45: FromSource(out, "double_bar_down", w8, h8); return true;
    case 52: case 53: case 54: case 55:
        FromSource(out, "bar_up", w8, h8, TurnOf(nCode, 52, 270, 180, 90));
        return true;
    case 46: FromSource(out, "chevrons_over_triangle", kChevTri[s][0], kChevTri[s][1]); return true;
    case 47: FromSource(out, "triangle_down_a", kTri[s][0], kTri[s][1]); return true;
    case 48: case 49:
        FromSource(out, "double_chevron_up", kChevUp[s][0], kChevUp[s][1], nCode == 49 ? 180 : 0);
        return true;
    case 60: case 62: case 64:
        FromSource(out, "triangle_down_b", kTri[s][0], kTri[s][1], nCode == 60 ? 0 : nCode == 62 ? 90 : 270);
        return true;
    case 61: case 63: case 65:
        FromSource(out, "triangle_under_bar", kTriBar[s][0], kTriBar[s][1],
                   nCode == 61 ? 0 : nCode == 63 ? 90 : 270);
        return true;
    case 66: case 68:
        FromSource(out, "double_chevron_right", kChevRight[s][0], kChevRight[s][1], nCode == 66 ? 0 : 90);
        return true;
    case 67: case 69:
        FromSource(out, "two_triangles_right", kTwoTri[s][0], kTwoTri[s][1], nCode == 67 ? 0 : 90);
        return true;
    case 70: FromSource(out, "submenu_triangle_bar", kSubmenu[s][0], kSubmenu[s][1]); return true;
    case 71: FromSource(out, "submenu_triangle", kSubmenu[s][0], kSubmenu[s][1]); return true;
    case 7: FromSource(out, "restore", n9, n9); return true;
    case 9: FromSource(out, "help", n9, n9); return true;
    case 10: case 11: FromSource(out, "pin", n9, n9, nCode == 11 ? 90 : 0); return true;
    case 12: case 13: case 14: case 15:
        FromSource(out, "block_arrow_up", n9, n9, TurnOf(nCode, 12, 180, 270, 90));
        return true;
    case 26: FromSource(out, "plus_in_circle", n9, n9); return true;
    case 27: FromSource(out, "minus_in_circle", n9, n9); return true;
    case 28: case 29: case 30: case 31:
        FromSource(out, "large_block_arrow_up", n11, n11, TurnOf(nCode, 28, 180, 270, 90));
        return true;
    case 32: case 33: case 34: case 35:
        FromSource(out, "diagonal_arrow", n11, n11, TurnOf(nCode, 32, 90, 180, 270));
        return true;
    case 40: FromSource(out, "ellipsis", kEllipsis[nLevel - 1][0], kEllipsis[nLevel - 1][1]); return true;
    // Fixed sizes at every level: the shaded sort arrows (up, down and both turned).
    case 41: FromSource(out, "shaded_triangle_up", 10, 10); return true;
    case 42: FromSource(out, "shaded_triangle_down", 10, 10); return true;
    case 43: FromSource(out, "shaded_triangle_down", 10, 10, 90); return true;
    case 44: FromSource(out, "shaded_triangle_up", 10, 10, 90); return true;
    case 57: FromSource(out, "triangle_down", 9, 5); return true;
    case 56: FromSource(out, "triangle_down", 9, 5, 180); return true;
    case 58: FromSource(out, "triangle_down", 9, 5, 90); return true;
    case 59:
        // The 180-degree copy turned once more by 90.
        FromSource(out, "triangle_down", 9, 5, 180);
        out.Rotate(90);
        return true;
    default:
        return false;
    }
}

int ClampLevel(int nLevel)
{
    return nLevel < 1 ? 1 : nLevel > 8 ? 8 : nLevel;
}

// Any code 0..71 at a level: the empty 9 x 9 glyph for code 0 and wherever a source is
// missing, else its drawn or table shape.
void BuildStockShape(CExtGlyphBitmap& out, int nCode, int nLevel)
{
    out.Empty();
    nLevel = ClampLevel(nLevel);
    if (!BuildDrawnGlyph(out, nCode, nLevel))
        BuildSourceGlyph(out, nCode, nLevel);
    if (out.IsEmpty())
        out.CopyFrom(CExtGlyphBitmap(9, 9, 2, kEmptyGlyphPixels));
}

// The codes whose glyphs are fixed pictures (the same at every level) or fixed per level
// group: no form of their own from a code.
bool IsStaticCode(int nCode)
{
    return nCode == 0 || (nCode >= 41 && nCode <= 44) || (nCode >= 46 && nCode <= 49) || nCode >= 56;
}

} // namespace

namespace {

struct CBuiltinGlyph
{
    const char* m_strName;
    int m_nAngle;
    CExtGlyphBitmap m_glyph;
};

std::vector<CBuiltinGlyph>& BuiltinGlyphs()
{
    static std::vector<CBuiltinGlyph> s_glyphs;
    return s_glyphs;
}

// Sources first, then their rotated copies, each copy made from an existing glyph. The
// per-size tables of the glyph table's sized shapes are read only when the table is built.
void BuildBuiltinGlyphs(const EXT_BUILTIN_GLYPH_SOURCE* pSources, int nCount)
{
    std::vector<CBuiltinGlyph>& glyphs = BuiltinGlyphs();
    glyphs.reserve(size_t(nCount) * 2);
    for (int i = 0; i < nCount; ++i) {
        const EXT_BUILTIN_GLYPH_SOURCE& src = pSources[i];
        if (src.m_bSized)
            continue;
        glyphs.push_back(CBuiltinGlyph{src.m_strName, 0, CExtGlyphBitmap()});
        glyphs.back().m_glyph.Init(src.m_nWidth, src.m_nHeight, src.m_nColors, src.m_pPixels);
    }
    for (int i = 0; i < nCount; ++i) {
        const EXT_BUILTIN_GLYPH_SOURCE& src = pSources[i];
        if (src.m_bSized)
            continue;
        for (int nAngle : src.m_arrRotations) {
            if (nAngle == 0)
                continue;
            const CExtGlyphBitmap* pFrom = ExtBuiltinGlyph(src.m_strName, nAngle == 450 ? 180 : 0);
            if (pFrom == nullptr)
                continue;
            const CExtGlyphBitmap turned(*pFrom, nAngle == 450 ? 90 : nAngle);
            glyphs.push_back(CBuiltinGlyph{src.m_strName, nAngle, CExtGlyphBitmap()});
            glyphs.back().m_glyph = turned;
        }
    }
}

} // namespace

int ExtBuiltinGlyphCount() { return static_cast<int>(BuiltinGlyphs().size()); }

const CExtGlyphBitmap* ExtBuiltinGlyph(const char* strName, int nAngle)
{
    if (strName == nullptr)
        return nullptr;
    for (const CBuiltinGlyph& g : BuiltinGlyphs())
        if (g.m_nAngle == nAngle && std::strcmp(g.m_strName, strName) == 0)
            return &g.m_glyph;
    return nullptr;
}

void SetBuiltinGlyphSources(const EXT_BUILTIN_GLYPH_SOURCE* pSources, int nCount)
{
    if (BuiltinGlyphs().empty() && pSources != nullptr && nCount > 0)
        BuildBuiltinGlyphs(pSources, nCount);
    g_pGlyphSources = nCount > 0 ? pSources : nullptr;
    g_nGlyphSources = pSources != nullptr && nCount > 0 ? nCount : 0;
}

void CExtGlyphBitmap::BuildFromCode(int nCode, int nLevel)
{
    Empty();
    if (nCode < 0 || nCode >= __EXT_GLYPH_TABLE_SIZE || IsStaticCode(nCode))
        return;
    BuildStockShape(*this, nCode, nLevel);
}

bool GetStockGlyph(CExtGlyphBitmap& glyph, int nCode, int nLevel)
{
    if (nCode < 0 || nCode >= __EXT_GLYPH_TABLE_SIZE) {
        glyph.Empty();
        return false;
    }
    // The fixed pictures are the table's own copies.
    if ((nCode >= 41 && nCode <= 44) || (nCode >= 56 && nCode <= 59))
        return glyph.CopyFrom(ExtGlyphTableEntry(nCode));
    if (IsStaticCode(nCode)) {
        BuildStockShape(glyph, nCode, nLevel);
        return !glyph.IsEmpty();
    }
    glyph.BuildFromCode(nCode, nLevel);
    return !glyph.IsEmpty();
}

void RebuildStockGlyphTable(int nDpiLevel)
{
    nDpiLevel = ClampLevel(nDpiLevel);
    for (int i = 0; i < __EXT_GLYPH_TABLE_SIZE; ++i) {
        CExtGlyphBitmap glyph;
        if ((i >= 41 && i <= 44) || (i >= 56 && i <= 59))
            BuildStockShape(glyph, i, nDpiLevel); // copies of the fixed pictures
        else if (IsStaticCode(i))
            GetStockGlyph(glyph, i, nDpiLevel);
        else
            glyph.BuildFromCode(i, nDpiLevel);
        ExtGlyphTableEntry(i).TakeOver(glyph);
    }
    g_nGlyphTableDpiLevel = nDpiLevel;
}

int GetGlyphTableDpiLevel()
{
    return g_nGlyphTableDpiLevel;
}
