// Writes BMP files of known pixels and lists the pixels of BMP files, so that a script
// can compare our files with what ImageMagick reads and the other way round.
//
//   bitmap_bmp_tool <command>...          commands, done in order:
//     write <file> <kind>                 a BMP file of that kind: 1 4 8 8rle 16 24 32
//     expect <kind> <listing>             the pixels the written file must show
//     dump <file> <listing>               the pixels our reader finds
// One run does many commands, since every start of a Windows program costs its time. A
// command that fails leaves no output file, says so on stderr, and makes the exit status 1.
// Listings: a line "W H", then one line "x,y RRGGBB" per pixel, rows top first.
#include <cstdio>
#include <cstring>
#include <string>

#include "ExtBitmap.h"

namespace {

class ToolBitmap : public CExtBitmap
{
public:
    bool Make(int w, int h, int bpp, DWORD r = 0, DWORD g = 0, DWORD b = 0, DWORD a = 0)
    {
        Empty();
        LPBITMAPINFOHEADER p = ExtDibAllocate(w, h, bpp, r, g, b, a, 0);
        if (p == nullptr)
            return false;
        AttachBlock(p);
        OnLoad();
        return true;
    }
    LPBITMAPINFOHEADER Block() { return m_pBlock; }
};

// Colours with channels 0 or 255 only, so that 5-6-5 pixels are exact in every reader.
COLORREF PrimaryColour(int x, int y, int w)
{
    const int k = (x + y * w) % 8;
    return RGB((k & 1) ? 255 : 0, (k & 2) ? 255 : 0, (k & 4) ? 255 : 0);
}

RGBQUAD TableEntry(int bpp, int i)
{
    if (bpp == 1)
        return i ? RGBQUAD{50, 100, 200, 0} : RGBQUAD{30, 20, 10, 0};
    if (bpp == 4)
        return RGBQUAD{(BYTE)(i * 8), (BYTE)(255 - i * 16), (BYTE)(i * 16), 0};
    return RGBQUAD{(BYTE)((i * 7) & 255), (BYTE)(255 - i), (BYTE)i, 0};
}

int IndexAt(int bpp, int x, int y)
{
    if (bpp == 1)
        return (x + y) % 2;
    if (bpp == 4)
        return (x + y * 3) % 16;
    // Runs for the RLE8 encoder: a run, literals, a long run.
    return x < 7 ? 10 + y : (x < 11 ? 50 + x : 200 + y);
}

bool SizeOf(const std::string& kind, int& bpp, int& w, int& h, bool& rle)
{
    rle = kind == "8rle";
    bpp = rle ? 8 : std::atoi(kind.c_str());
    switch (bpp) {
    case 1: w = 10; h = 3; return true;
    case 4: w = 7; h = 2; return true;
    case 8: w = 20; h = 3; return true;
    case 16:
    case 24:
    case 32: w = 5; h = 3; return true;
    default: return false;
    }
}

COLORREF Expected(int bpp, int x, int y, int w)
{
    if (bpp <= 8) {
        const RGBQUAD q = TableEntry(bpp, IndexAt(bpp, x, y));
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    return PrimaryColour(x, y, w);
}

bool WriteListing(const char* path, int w, int h, COLORREF (*at)(int, int, void*), void* ctx)
{
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    std::fprintf(f, "%d %d\n", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = at(x, y, ctx);
            std::fprintf(f, "%d,%d %02X%02X%02X\n", x, y, GetRValue(c), GetGValue(c), GetBValue(c));
        }
    if (std::fclose(f) != 0) {
        std::remove(path);
        return false;
    }
    return true;
}

int Write(const char* path, const std::string& kind)
{
    int bpp, w, h;
    bool rle;
    if (!SizeOf(kind, bpp, w, h, rle))
        return 2;
    ToolBitmap b;
    bool made = bpp == 16 ? b.Make(w, h, 16, 0xF800, 0x07E0, 0x001F)
                          : b.Make(w, h, bpp, bpp >= 24 ? 0x00FF0000 : 0, bpp >= 24 ? 0xFF00 : 0,
                                   bpp >= 24 ? 0xFF : 0, bpp == 32 ? 0xFF000000 : 0);
    if (!made)
        return 3;
    if (bpp <= 8) {
        for (int i = 0; i < (1 << bpp); ++i)
            ExtDibColorTable(b.Block())[i] = TableEntry(bpp, i);
        for (int y = 0; y < h; ++y) {
            BYTE* row = ExtDibRow(b.Block(), h - 1 - y);
            for (int x = 0; x < w; ++x) {
                const int v = IndexAt(bpp, x, y);
                if (bpp == 8)
                    row[x] = (BYTE)v;
                else if (bpp == 4)
                    row[x / 2] |= (BYTE)((x & 1) ? v : (v << 4));
                else if (v)
                    row[x / 8] |= (BYTE)(0x80 >> (x % 8));
            }
        }
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixelColor(x, y, PrimaryColour(x, y, w), 255);
    }
    return b.SaveToFile(path, rle) ? 0 : 4;
}

struct ExpectCtx { int bpp, w; };

COLORREF ExpectedAt(int x, int y, void* ctx)
{
    const ExpectCtx* c = static_cast<const ExpectCtx*>(ctx);
    return Expected(c->bpp, x, y, c->w);
}

COLORREF LoadedAt(int x, int y, void* ctx)
{
    return static_cast<const CExtBitmap*>(ctx)->GetPixelColor(x, y);
}

int Expect(const std::string& kind, const char* listing)
{
    ExpectCtx ctx{};
    int h;
    bool rle;
    if (!SizeOf(kind, ctx.bpp, ctx.w, h, rle))
        return 2;
    return WriteListing(listing, ctx.w, h, ExpectedAt, &ctx) ? 0 : 6;
}

int Dump(const char* path, const char* listing)
{
    CExtBitmap b;
    if (!b.LoadFromFile(path, true, false))
        return 5;
    return WriteListing(listing, b.GetSize().cx, b.GetSize().cy, LoadedAt, &b) ? 0 : 6;
}

} // namespace

int main(int argc, char** argv)
{
    int failed = 0;
    int i = 1;
    while (i < argc) {
        const std::string cmd = argv[i];
        if (i + 2 >= argc || (cmd != "write" && cmd != "expect" && cmd != "dump")) {
            std::fprintf(stderr, "usage: bitmap_bmp_tool {write <file> <kind> | expect <kind> <listing> | "
                                 "dump <file> <listing>}...\n");
            return 2;
        }
        const char* a = argv[i + 1];
        const char* b = argv[i + 2];
        i += 3;
        std::remove(cmd == "write" ? a : b);
        const int rc = cmd == "write" ? Write(a, b) : cmd == "expect" ? Expect(a, b) : Dump(a, b);
        if (rc != 0) {
            if (cmd == "write")
                std::remove(a);
            std::fprintf(stderr, "%s %s %s: failed (%d)\n", cmd.c_str(), a, b, rc);
            failed = 1;
        }
    }
    return failed;
}
