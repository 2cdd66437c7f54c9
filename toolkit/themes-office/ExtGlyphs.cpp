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

// Entry = a source glyph of the given family and size, turned by the angle; the empty
// glyph when the source is missing.
void SetFromSource(int nEntry, const char* strFamily, int w, int h, int nAngle = 0)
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
    ExtGlyphTableEntry(nEntry) = CExtGlyphBitmap(src, nAngle);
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
    // Stores the drawing in a table entry, turned by the angle.
    void Store(int nEntry, int nColors, int nAngle = 0) const
    {
        const CExtGlyphBitmap ref(m_w, m_h, nColors, m_px.data());
        ExtGlyphTableEntry(nEntry) = CExtGlyphBitmap(ref, nAngle);
    }
    int W() const { return m_w; }
    int H() const { return m_h; }

private:
    int m_w, m_h;
    std::vector<UINT> m_px;
};

// The square glyphs drawn by rule (9 x 9 at level 1, two pixels more per level).
void BuildDrawnGlyphs(int nLevel)
{
    const int n = 9 + 2 * (nLevel - 1);
    const int w = n, h = n;
    {   // 1: close, two-pixel-wide diagonals
        CGlyphCanvas g(w, h);
        for (int d = 1; d <= h - 2; ++d)
        {
            g.Set(d, d); g.Set(d + 1, d); g.Set(w - d - 1, d); g.Set(w - d, d);
        }
        g.Store(1, 2);
    }
    {   // 2..5: solid triangle pointing up, centred; then turned by 180, 270 and 90
        CGlyphCanvas g(w, h);
        const int rows = (w + 1) / 2, y0 = (h - rows) / 2;
        for (int r = 0; r < rows; ++r)
            g.Row(y0 + r, w / 2 - r, w - 1 - (w / 2 - r));
        g.Store(2, 2);
        g.Store(3, 2, 180);
        g.Store(4, 2, 270);
        g.Store(5, 2, 90);
    }
    {   // 6: minimise bar
        CGlyphCanvas g(w, h);
        g.Row(h - 3, 1, w - 2);
        g.Row(h - 2, 1, w - 2);
        g.Store(6, 2);
    }
    {   // 8: maximise window
        CGlyphCanvas g(w, h);
        g.Row(0, 1, w - 2);
        g.Row(1, 1, w - 2);
        g.Row(h - 1, 1, w - 2);
        g.Column(0, 0, h - 1);
        g.Column(w - 1, 0, h - 1);
        g.Store(8, 2);
    }
    {   // 16: thin diagonal cross
        CGlyphCanvas g(w, h);
        for (int d = 1; d <= h - 2; ++d)
        {
            g.Set(d, d); g.Set(w - d - 1, d);
        }
        g.Store(16, 2);
    }
    {   // 21: small diagonal cross
        CGlyphCanvas g(w, h);
        for (int d = 1; d <= h - 3; ++d)
        {
            g.Set(d, d); g.Set(d + 1, d); g.Set(w - d - 2, d); g.Set(w - d - 1, d);
        }
        g.Store(21, 2);
    }
    {   // 22, 23: plus and minus
        CGlyphCanvas plus(w, h), minus(w, h);
        plus.Column(w / 2, 2, h - 3);
        plus.Row(h / 2, 2, w - 3);
        minus.Row(h / 2, 2, w - 3);
        plus.Store(22, 2);
        minus.Store(23, 2);
    }
    for (int k = 0; k < 2; ++k)
    {   // 24, 25: plus and minus in a frame; 50, 51: the same with a colour-2 inside
        CGlyphCanvas boxed(w, h), filled(w, h);
        for (int y = 0; y <= h - 2; ++y)
            filled.Row(y, 0, w - 1, 2);
        for (CGlyphCanvas* p : {&boxed, &filled})
        {
            p->Frame();
            if (k == 0)
                p->Column(w / 2, 2, h - 3);
            p->Row(h / 2, 2, w - 3);
        }
        boxed.Store(24 + k, 2);
        filled.Store(50 + k, 3);
    }
    {   // 17..20: outlined triangle standing on a line (eject), one row more per level
        const int ew = 9 + 2 * (nLevel - 1), eh = 9 + (nLevel - 1);
        CGlyphCanvas g(ew, eh);
        for (int r = 2; r <= eh - 4; ++r)
        {
            g.Set(ew / 2 + r - 2, r);
            g.Set(ew / 2 - r + 2, r);
        }
        g.Row(eh - 3, 0, ew - 1);
        g.Store(17, 2);
        g.Store(18, 2, 180);
        g.Store(19, 2, 270);
        g.Store(20, 2, 90);
    }
    {   // 36..39: small triangle pointing up
        const int tw = 5 + 2 * (nLevel - 1), th = 3 + (nLevel - 1);
        CGlyphCanvas g(tw, th);
        for (int r = 0; r < th; ++r)
            g.Row(r, tw / 2 - r, tw - 1 - (tw / 2 - r));
        g.Store(36, 2);
        g.Store(37, 2, 180);
        g.Store(38, 2, 270);
        g.Store(39, 2, 90);
    }
}

// The entries whose pixels come from the registered sources.
void BuildSourceGlyphs(int nLevel)
{
    // Families with eight sizes: one size step per level (width +2, height +1).
    const int w8 = 7 + 2 * (nLevel - 1), h8 = 7 + (nLevel - 1);
    SetFromSource(45, "double_bar_down", w8, h8);
    SetFromSource(52, "bar_up", w8, h8);
    SetFromSource(53, "bar_up", w8, h8, 270);
    SetFromSource(54, "bar_up", w8, h8, 180);
    SetFromSource(55, "bar_up", w8, h8, 90);

    // Families with four sizes: levels 1, 2, 3, and 4 and up.
    const int s = (nLevel < 4 ? nLevel : 4) - 1;
    static const int kChevTri[4][2] = {{7, 12}, {9, 15}, {11, 18}, {13, 21}};
    static const int kTri[4][2] = {{5, 3}, {7, 4}, {9, 5}, {11, 6}};
    static const int kChevUp[4][2] = {{7, 8}, {9, 10}, {11, 12}, {13, 14}};
    static const int kTriBar[4][2] = {{5, 6}, {7, 7}, {9, 8}, {11, 9}};
    static const int kChevRight[4][2] = {{8, 5}, {10, 7}, {12, 9}, {14, 11}};
    static const int kTwoTri[4][2] = {{6, 5}, {8, 7}, {10, 9}, {12, 11}};
    static const int kSubmenu[4][2] = {{12, 16}, {13, 18}, {14, 20}, {15, 22}};
    SetFromSource(46, "chevrons_over_triangle", kChevTri[s][0], kChevTri[s][1]);
    SetFromSource(47, "triangle_down_a", kTri[s][0], kTri[s][1]);
    SetFromSource(48, "double_chevron_up", kChevUp[s][0], kChevUp[s][1]);
    SetFromSource(49, "double_chevron_up", kChevUp[s][0], kChevUp[s][1], 180);
    SetFromSource(60, "triangle_down_b", kTri[s][0], kTri[s][1]);
    SetFromSource(61, "triangle_under_bar", kTriBar[s][0], kTriBar[s][1]);
    SetFromSource(62, "triangle_down_b", kTri[s][0], kTri[s][1], 90);
    SetFromSource(63, "triangle_under_bar", kTriBar[s][0], kTriBar[s][1], 90);
    SetFromSource(64, "triangle_down_b", kTri[s][0], kTri[s][1], 270);
    SetFromSource(65, "triangle_under_bar", kTriBar[s][0], kTriBar[s][1], 270);
    SetFromSource(66, "double_chevron_right", kChevRight[s][0], kChevRight[s][1]);
    SetFromSource(67, "two_triangles_right", kTwoTri[s][0], kTwoTri[s][1]);
    SetFromSource(68, "double_chevron_right", kChevRight[s][0], kChevRight[s][1], 90);
    SetFromSource(69, "two_triangles_right", kTwoTri[s][0], kTwoTri[s][1], 90);
    SetFromSource(70, "submenu_triangle_bar", kSubmenu[s][0], kSubmenu[s][1]);

    SetFromSource(71, "submenu_triangle", kSubmenu[s][0], kSubmenu[s][1]);

    // Shapes with a pixel table per level size (two pixels wider and higher per level).
    const int n9 = 9 + 2 * (nLevel - 1), n11 = 11 + 2 * (nLevel - 1);
    SetFromSource(7, "restore", n9, n9);
    SetFromSource(9, "help", n9, n9);
    SetFromSource(10, "pin", n9, n9);
    SetFromSource(11, "pin", n9, n9, 90);
    SetFromSource(12, "block_arrow_up", n9, n9);
    SetFromSource(13, "block_arrow_up", n9, n9, 180);
    SetFromSource(14, "block_arrow_up", n9, n9, 270);
    SetFromSource(15, "block_arrow_up", n9, n9, 90);
    SetFromSource(26, "plus_in_circle", n9, n9);
    SetFromSource(27, "minus_in_circle", n9, n9);
    SetFromSource(28, "large_block_arrow_up", n11, n11);
    SetFromSource(29, "large_block_arrow_up", n11, n11, 180);
    SetFromSource(30, "large_block_arrow_up", n11, n11, 270);
    SetFromSource(31, "large_block_arrow_up", n11, n11, 90);
    SetFromSource(32, "diagonal_arrow", n11, n11);
    SetFromSource(33, "diagonal_arrow", n11, n11, 90);
    SetFromSource(34, "diagonal_arrow", n11, n11, 180);
    SetFromSource(35, "diagonal_arrow", n11, n11, 270);
    // The ellipsis has its own size per level.
    static const int kEllipsis[8][2] = {{9, 3}, {10, 4}, {13, 5}, {16, 6},
                                        {19, 7}, {22, 8}, {25, 9}, {28, 10}};
    SetFromSource(40, "ellipsis", kEllipsis[nLevel - 1][0], kEllipsis[nLevel - 1][1]);

    // Fixed sizes at every level: the shaded sort arrows (up, down and both turned).
    SetFromSource(41, "shaded_triangle_up", 10, 10);
    SetFromSource(42, "shaded_triangle_down", 10, 10);
    SetFromSource(43, "shaded_triangle_down", 10, 10, 90);
    SetFromSource(44, "shaded_triangle_up", 10, 10, 90);
    SetFromSource(57, "triangle_down", 9, 5);
    SetFromSource(56, "triangle_down", 9, 5, 180);
    SetFromSource(58, "triangle_down", 9, 5, 90);
    if (const EXT_BUILTIN_GLYPH_SOURCE* p = FindSource("triangle_down_9x5"))
    {   // 59: the 180-degree copy turned once more by 90
        const CExtGlyphBitmap src(p->m_nWidth, p->m_nHeight, p->m_nColors, p->m_pPixels);
        const CExtGlyphBitmap half(src, 180);
        ExtGlyphTableEntry(59) = CExtGlyphBitmap(half, 90);
    }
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

void RebuildGlyphTableForDpi(int nDpiLevel)
{
    if (nDpiLevel < 1)
        nDpiLevel = 1;
    if (nDpiLevel > 8)
        nDpiLevel = 8;
    const CExtGlyphBitmap empty(9, 9, 2, kEmptyGlyphPixels);
    for (int i = 0; i < __EXT_GLYPH_TABLE_SIZE; ++i)
        ExtGlyphTableEntry(i) = empty;
    BuildDrawnGlyphs(nDpiLevel);
    BuildSourceGlyphs(nDpiLevel);
    g_nGlyphTableDpiLevel = nDpiLevel;
}

int GetGlyphTableDpiLevel()
{
    return g_nGlyphTableDpiLevel;
}

void CExtGlyphBitmap::BuildFromCode(int nCode, int nLevel)
{
    (void)nCode; (void)nLevel;
    Empty();
}
