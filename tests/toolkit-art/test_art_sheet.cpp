// The toolkit's generated bitmaps: every id the themes load exists with the size its
// users expect, key colours sit where the markers are cut away, and a sheet of all of
// them is written to the build folder for people to look at.
#include <gtest/gtest.h>

#include "ExtBitmap.h"
#include "ExtOffice2010Skins.h"
#include "ExtGlyphPaint.h"
#include "toolkit_glyphs.h"
#include "PaintTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

BOOL CALLBACK CollectBitmap(HMODULE, LPCSTR, LPSTR lpName, LONG_PTR lParam)
{
    if (IS_INTRESOURCE(lpName))
        reinterpret_cast<std::vector<UINT>*>(lParam)->push_back(UINT(ULONG_PTR(lpName)));
    return TRUE;
}

std::vector<UINT> AllBitmapIds()
{
    std::vector<UINT> ids;
    ::EnumResourceNamesA(nullptr, RT_BITMAP, &CollectBitmap, reinterpret_cast<LONG_PTR>(&ids));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The sheet's file: toolkit_art_sheet.bmp in the folder of the test program.
std::string SheetPath()
{
    char strModule[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, strModule, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    std::string s(strModule, n);
    const size_t nSlash = s.find_last_of("\\/");
    if (nSlash == std::string::npos)
        return std::string();
    return s.substr(0, nSlash + 1) + "toolkit_art_sheet.bmp";
}

SIZE SizeOf(UINT nId)
{
    CExtBitmap bmp;
    if (!bmp.LoadFromResource(MAKEINTRESOURCEA(nId)))
        return SIZE{-1, -1};
    return bmp.GetSize();
}

} // namespace

TEST(ToolkitArt, EveryIdTheThemesLoadIsThere)
{
    std::vector<UINT> expected;
    auto range = [&](UINT a, UINT b) {
        for (UINT i = a; i <= b; ++i)
            expected.push_back(i);
    };
    // The Office 2007 skins: caption glyph strips and button backgrounds, size grippers,
    // frames, status sections and separators, help glyph strips.
    range(29006, 29023);
    range(29160, 29181); // the ribbon buttons' skins: tool-group items, split and large
    range(29187, 29190); // buttons, gallery items, split separators
    range(29247, 29249);
    range(29320, 29323); // workspace images
    range(29055, 29065); // scroll-bar skins: part strips, arrows, button glyphs, tracks
    range(29067, 29085);
    range(29480, 29481);
    range(29250, 29258); // zoom scroll bars
    range(29238, 29238); // the screen tip's frame
    range(29052, 29054); // the combo boxes' drop buttons of the three schemes
    range(29086, 29087); // field frames
    range(29094, 29102); // push buttons: plain, split main and drop parts of each scheme
    range(29200, 29201); // the popup menus' borders
    range(29259, 29261); // check boxes and radio buttons
    range(29279, 29281); // the popup menus' caption bands
    range(29430, 29436); // the application menus of the schemes and the R3 editions
    range(29515, 29516); // the progress bar's track and bar
    range(29330, 29337);
    range(29500, 29513); // tab items, bands and edges
    range(29450, 29461);
    range(29580, 29582);
    range(29740, 29742); // the theme switcher's button strips
    // The native look's ribbon: tool-group segments, the tab of a page open over the
    // minimised ribbon, collapsed-group states, the group-icon plate, separators, the quick
    // access expand glyph, dialog launchers, the texts' drop-down arrow and the file button's
    // caption arrow.
    range(29700, 29716);
    range(29750, 29750);
    range(29800, 29864);
    range(29978, 29978);
    range(29045, 29048); // the popup menus' check frames
    range(29550, 29558); // their selection parts and submenu arrow
    range(29262, 29269); // the resize bars of resizable menus and their grippers
    range(29533, 29536); // the text fields' drop buttons and their arrows
    range(29191, 29193);
    // The ribbon: separators, collapsed-group icon frames, file button shapes, customise
    // and ellipsis buttons, gallery side buttons, file buttons, group faces, page panels,
    // quick access backgrounds and skins.
    range(29144, 29149);
    range(29202, 29203);
    range(29220, 29221);
    range(29226, 29231);
    range(29237, 29237);
    range(29270, 29278);
    range(29290, 29296);
    range(29329, 29329);
    range(29350, 29358);
    range(29360, 29373);
    range(29400, 29423);
    range(29425, 29428);
    range(29570, 29575);
    range(30343, 30348);
    range(30390, 30399);
    range(30450, 30455); // the popup menus' six shadow images
    range(30547, 30547); // the tab windows' item close button
    range(30590, 30591);
    range(30592, 30593); // the font-face cell's two font-type glyphs
    range(30594, 30597); // the rectangle-side cell's four side icons
    range(30600, 30602); // the header filter menu's command icons
    range(30616, 30621); // the Studio 2008 selection skins and the classic menu border
    range(30630, 30669);
    range(30770, 30771); // the colour buttons' bucket and pen
    range(30790, 30809);
    // The Office 2010 family's skin sets, as their manifest lists them.
    for (int i = 0; i < g_nExtOffice2010Skins; ++i)
        expected.push_back(g_arrExtOffice2010Skins[i].m_nId);
    std::sort(expected.begin(), expected.end());
    const std::vector<UINT> ids = AllBitmapIds();
    for (UINT id : expected)
        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), id)) << id;
    EXPECT_EQ(expected.size(), ids.size());
}

TEST(ToolkitArt, SizesDepthsAndKeys)
{
    struct Row { UINT nId; int cx, cy, bpp; COLORREF clrCorner; };
    const COLORREF G = RGB(0, 255, 0), M = RGB(255, 0, 255), X = COLORREF(-1);
    const Row rows[] = {
        {30347, 43, 30, 24, G}, {30343, 43, 30, 24, G}, {30344, 30, 43, 24, G},
        {30345, 30, 43, 24, G}, {30348, 83, 83, 24, G}, {30346, 33, 33, 24, G},
        {30392, 23, 26, 24, G}, {30393, 23, 26, 24, G}, {30390, 26, 23, 24, G},
        {30391, 26, 23, 24, G}, {30394, 88, 88, 24, G}, {30395, 25, 25, 24, G},
        {30637, 29, 32, 24, M}, {30633, 29, 32, 24, M}, {30645, 29, 31, 24, M},
        {30635, 32, 29, 24, M}, {30643, 31, 29, 24, M}, {30648, 41, 41, 24, M},
        {30646, 41, 41, 24, M}, {30657, 35, 36, 24, M}, {30655, 36, 35, 24, M},
        {30665, 35, 35, 24, M}, {30668, 77, 75, 24, M}, {30667, 77, 75, 24, M},
        {30797, 32, 32, 24, M}, {30805, 32, 32, 24, M}, {30808, 112, 112, 24, M},
        {30806, 112, 112, 24, M}, {30590, 14, 9, 24, M}, {30591, 14, 9, 24, M},
        {30616, 7, 22, 24, M}, {30620, 7, 22, 24, M}, {30621, 7, 22, 32, X}, {29978, 22, 84, 32, X},
        {29857, 15, 84, 24, X}, {29855, 15, 76, 24, X}, {29856, 15, 80, 24, X},
        {29864, 64, 64, 24, M}, {30547, 64, 16, 24, M}, {30770, 16, 16, 24, M},
        {30771, 16, 16, 24, M}, {30592, 11, 11, 24, M}, {30593, 11, 11, 24, M},
        {30600, 16, 16, 24, M}, {30601, 16, 16, 24, M}, {30602, 16, 16, 24, M},
        {30594, 16, 16, 24, M}, {30595, 16, 16, 24, M}, {30596, 16, 16, 24, M}, {30597, 16, 16, 24, M},
    };
    for (const Row& r : rows)
    {
        CExtBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(r.nId))) << r.nId;
        EXPECT_EQ(r.cx, bmp.GetSize().cx) << r.nId;
        EXPECT_EQ(r.cy, bmp.GetSize().cy) << r.nId;
        EXPECT_EQ(r.bpp, bmp.GetBitsPerPixel()) << r.nId;
        if (r.clrCorner != X)
        {
            EXPECT_EQ(r.clrCorner, bmp.GetPixelColor(r.cx - 1, 0)) << r.nId;
        }
    }
    // Normal and hover images of a marker share their size.
    EXPECT_EQ(SizeOf(30637).cx, SizeOf(30633).cx);
    EXPECT_EQ(SizeOf(30801).cy, SizeOf(30805).cy);
}

TEST(ToolkitArt, SheetOfEveryBitmap)
{
    // Cells in rows, each bitmap at double size over a grey checker so key colours and
    // transparency show; the id above each cell.
    const std::vector<UINT> ids = AllBitmapIds();
    ASSERT_FALSE(ids.empty());
    const int kWidth = 1400, kPad = 6, kLabel = 14;
    struct Cell { UINT id; int x, y; SIZE sz; };
    std::vector<Cell> cells;
    int x = kPad, y = kPad, rowHeight = 0;
    for (UINT id : ids)
    {
        SIZE sz = SizeOf(id);
        ASSERT_GT(sz.cx, 0) << id;
        const int w = std::max<int>(sz.cx * 2, 40), h = sz.cy * 2 + kLabel;
        if (x + w > kWidth - kPad)
        {
            x = kPad;
            y += rowHeight + kPad;
            rowHeight = 0;
        }
        cells.push_back({id, x, y, sz});
        x += w + kPad;
        rowHeight = std::max(rowHeight, h);
    }
    // Below the bitmaps: every built-in glyph and its rotated copies, painted by the glyph
    // painter in black, grey and blue and enlarged four times.
    const int kGlyphTop = y + rowHeight + kPad + kLabel;
    struct GlyphCell { CExtGlyphBitmap glyph; int x, y; };
    std::vector<GlyphCell> glyphs;
    int gx = kPad, gy = kGlyphTop, gRow = 0;
    for (int i = 0; i < g_nExtBuiltinGlyphSources; ++i)
    {
        const EXT_BUILTIN_GLYPH_SOURCE& s = g_arrExtBuiltinGlyphSources[i];
        const CExtGlyphBitmap source(s.m_nWidth, s.m_nHeight, s.m_nColors, s.m_pPixels);
        std::vector<int> angles = {0};
        for (int a : s.m_arrRotations)
            if (a != 0)
                angles.push_back(a);
        for (int a : angles)
        {
            const CExtGlyphBitmap turned =
                a == 450 ? CExtGlyphBitmap(CExtGlyphBitmap(source, 180), 90)
                         : CExtGlyphBitmap(source, a);
            const int w = turned.GetWidth() * 4, h = turned.GetHeight() * 4;
            if (gx + w > kWidth - kPad)
            {
                gx = kPad;
                gy += gRow + kPad;
                gRow = 0;
            }
            glyphs.push_back({turned, gx, gy});
            gx += w + kPad;
            gRow = std::max(gRow, h);
        }
    }
    // 58 start-up glyphs and 33 turned copies; 72 per-size tables and 80 turned copies.
    EXPECT_EQ(58u + 33u + 72u + 80u, glyphs.size());
    const int kHeight = gy + gRow + kPad;
    PixelCanvas sheet(kWidth, kHeight, RGB(96, 96, 96));
    HDC hDC = sheet.dc().GetSafeHdc();
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, RGB(255, 255, 255));
    for (const Cell& c : cells)
    {
        const RECT rcImage = {c.x, c.y + kLabel, c.x + c.sz.cx * 2, c.y + kLabel + c.sz.cy * 2};
        for (int yy = rcImage.top; yy < rcImage.bottom; yy += 4)
            for (int xx = rcImage.left; xx < rcImage.right; xx += 4)
            {
                const RECT rcCheck = {xx, yy, std::min<int>(xx + 4, rcImage.right),
                                      std::min<int>(yy + 4, rcImage.bottom)};
                HBRUSH hBrush = ::CreateSolidBrush((((xx + yy) / 4) & 1) ? RGB(200, 200, 200)
                                                                         : RGB(160, 160, 160));
                ::FillRect(hDC, &rcCheck, hBrush);
                ::DeleteObject(hBrush);
            }
        CExtBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(c.id)));
        if (bmp.GetBitsPerPixel() == 32)
        {
            bmp.SetPremultipliedFlag(true);
            bmp.AlphaBlendWhole(hDC, rcImage);
        }
        else
            bmp.DrawWhole(hDC, rcImage);
        char text[16];
        wsprintfA(text, "%u", c.id);
        ::TextOutA(hDC, c.x, c.y, text, lstrlenA(text));
    }
    ::TextOutA(hDC, kPad, kGlyphTop - kLabel, "built-in glyphs", 15);
    const COLORREF colours[4] = {0, RGB(0, 0, 0), RGB(128, 128, 128), RGB(0, 90, 200)};
    for (const GlyphCell& g : glyphs)
    {
        const int w = g.glyph.GetWidth(), h = g.glyph.GetHeight();
        PixelCanvas cell(w, h, RGB(255, 255, 255));
        ExtPaintGlyph(cell.dc(), RECT{0, 0, w, h}, g.glyph, colours);
        ::StretchBlt(hDC, g.x, g.y, w * 4, h * 4, cell.dc().GetSafeHdc(), 0, 0, w, h, SRCCOPY);
    }
    // Beside the test program, in the build folder, whatever the working folder is.
    const std::string strPath = SheetPath();
    ASSERT_FALSE(strPath.empty());
    CExtBitmap out;
    ASSERT_TRUE(out.AssignFromHBITMAP(sheet.bitmap()));
    ASSERT_TRUE(out.SaveToFile(strPath.c_str()));
    CExtBitmap back;
    ASSERT_TRUE(back.LoadFromFile(strPath.c_str()));
    EXPECT_EQ(kWidth, back.GetSize().cx);
    EXPECT_EQ(kHeight, back.GetSize().cy);
}
