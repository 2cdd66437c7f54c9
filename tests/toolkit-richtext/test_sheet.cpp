// A sheet of texts drawn by the engine, written as richtext_sheet.bmp into the test's
// folder to be looked at: the four quarter turns, the disabled effect, ellipsis, mnemonics
// and word wrapping.
#include "richtext_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Writes the file header, the info header and then the canvas's pixels as one block, so
// canvas.bits() must hold 32-bit rows without gaps. False when the file can't be opened, written
// or closed.
bool WriteBmp(const PixelCanvas& canvas, const char* strPath)
{
    const int cx = canvas.Width(), cy = canvas.Height();
    BITMAPFILEHEADER bf = {};
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof(bi);
    bi.biWidth = cx;
    // The negative height marks the rows as running from the top down, the order in which they are
    // written; a positive one would show the sheet upside down.
    bi.biHeight = -cy;
    bi.biPlanes = 1;
    bi.biBitCount = 32;
    bi.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, so the size is the plain product: 400 x 240 x 4 =
    // 384000 bytes.
    const DWORD dwBits = DWORD(cx) * DWORD(cy) * 4;
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof(bf) + sizeof(bi);
    bf.bfSize = bf.bfOffBits + dwBits;
    FILE* f = std::fopen(strPath, "wb");
    if (f == nullptr)
        return false;
    ::GdiFlush();
    bool bOk = std::fwrite(&bf, sizeof(bf), 1, f) == 1 && std::fwrite(&bi, sizeof(bi), 1, f) == 1
               && std::fwrite(canvas.bits(), dwBits, 1, f) == 1;
    // fclose stands left of the && so that the file is closed after a failed write too, and an
    // error while closing also counts.
    bOk = std::fclose(f) == 0 && bOk;
    return bOk;
}

} // namespace

TEST(RichTextSheet, DrawsEveryKindOfTextIntoItsCell)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas canvas(400, 240);
    // The draws below pick their cells by index, so the order matters. The cells of the 90 and 270
    // degree texts are tall and narrow, as those texts run vertically.
    const RECT cells[] = {
        { 10, 10, 130, 30 },     // upright
        { 10, 40, 30, 160 },     // 90: reading upwards
        { 40, 40, 60, 160 },     // 270: reading downwards
        { 70, 40, 190, 60 },     // 180
        { 200, 10, 390, 30 },    // disabled
        { 200, 40, 290, 60 },    // end ellipsis
        { 200, 70, 330, 90 },    // path ellipsis
        { 200, 100, 390, 120 },  // mnemonic, centred
        { 70, 130, 190, 230 },   // word wrap, right aligned
    };
    DRAWSTATETEXTDATA disabled;
    // The check at the end ignores white, so the highlight can't make this cell pass; the grey
    // shadow can.
    disabled.m_clrHighlight = RGB(255, 255, 255);
    disabled.m_clrShadow = RGB(128, 128, 128);
    // The frame lies one pixel outside its cell: 10..130 across is framed at 9 and at 130, which
    // the cell's exclusive right edge leaves out.
    for (const RECT& rc : cells) {
        RECT frame = rc;
        ::InflateRect(&frame, 1, 1);
        ::FrameRect(canvas.hdc(), &frame, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    }
    // Each call gets a fresh copy, so whatever it writes to the rectangle reaches neither the
    // table nor the next draw.
    RECT rc = cells[0];
    RichDrawText(0, 0, canvas.hdc(), "Messwert 0°", -1, &rc, DT_SINGLELINE | DT_VCENTER);
    rc = cells[1];
    RichDrawText(0, 90, canvas.hdc(), "Messwert 90°", -1, &rc, DT_SINGLELINE | DT_VCENTER);
    rc = cells[2];
    RichDrawText(0, 270, canvas.hdc(), "Messwert 270°", -1, &rc, DT_SINGLELINE | DT_VCENTER);
    rc = cells[3];
    RichDrawText(0, 180, canvas.hdc(), "Messwert 180°", -1, &rc, DT_SINGLELINE | DT_VCENTER);
    rc = cells[4];
    RichDrawText(0, 0, canvas.hdc(), "Deaktiviert", -1, &rc, DT_SINGLELINE | DT_VCENTER, 0,
                 nullptr, nullptr, 0, 0, 0, nullptr, &disabled);
    rc = cells[5];
    RichDrawText(0, 0, canvas.hdc(), "Ein zu langer Text", -1, &rc,
                 DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    rc = cells[6];
    RichDrawText(0, 0, canvas.hdc(), "C:\\Programme\\Telv\\Daten\\messung.telv", -1, &rc,
                 DT_SINGLELINE | DT_VCENTER | DT_PATH_ELLIPSIS);
    rc = cells[7];
    RichDrawText(0, 0, canvas.hdc(), "&Messung starten", -1, &rc,
                 DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    rc = cells[8];
    RichDrawText(0, 0, canvas.hdc(), "Der Text bricht an den Leerzeichen um", -1, &rc,
                 DT_WORDBREAK | DT_RIGHT);
    // Written before the cells are checked, so the sheet is there to look at when one of them
    // turns out empty.
    EXPECT_TRUE(WriteBmp(canvas, "richtext_sheet.bmp"));
    for (const RECT& cell : cells)
        EXPECT_FALSE(Empty(canvas.BoundsWhere(cell, [](COLORREF c) {
            return c != RGB(255, 255, 255) && c != RGB(192, 192, 192);
        }))) << RectText(cell);
}
