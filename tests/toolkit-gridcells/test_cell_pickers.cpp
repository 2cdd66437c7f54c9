// The hot-key, internet-address, colour and font cells: their text forms read and written
// (colour lists in the locale's separator), ordering, the font dialog's start and result, and
// their stored forms byte-exact both ways, with a face name too long for the font refused.
#include "CellCanvas.h"
#include "GridCellsTestSupport.h"

#include <CExtEditHotKeyBase.h>
#include <CExtGridCellColor.h>
#include <CExtGridCellFont.h>
#include <CExtGridCellHotKey.h>
#include <CExtGridCellIPAddress.h>
#include <CExtGridWnd.h>
#include <ExtGlyphPaint.h>
#include <ImportSlotPatch.h>
#include <LangIdScope.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <olectl.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Drives single address, hot-key, colour and font cells through text, comparison, VARIANT export
// and archive storage, and checks each result against literal tables. Tests read a cell's text
// through one helper and send stored bytes through a store, load and store-again template, so a
// stored form is pinned in both directions. Painting goes to an in-memory canvas whose pixels are
// counted. The font tests replace the dialog with an overriding subclass and route the OLE font
// call through a recording function; that function works from globals, which have to be set before
// a cell is asked for its VARIANT.
std::string PkText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return std::string((LPCSTR)s);
}

// Stores, loads back as an object of the cell's class and stores again: the same bytes.
template <class TCell>
void PkRoundTrip(const TCell& cell, const CellBytes& expected, const char* szWhat)
{
    // The cast is needed because Serialize serves loading as well as storing and so is not const;
    // here it runs on a storing archive.
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { const_cast<TCell&>(cell).Serialize(ar); })) << szWhat;
    TCell read;
    // A result of -1 means the load ended without an archive exception; otherwise the result is
    // compared with a CArchiveException cause, as the cut colour form does.
    EXPECT_EQ(-1, CellsLoad(expected, [&](CArchive& ar) { read.Serialize(ar); })) << szWhat;
    // Storing the loaded object again catches a field that was read past but not kept, which the
    // successful load alone would miss.
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { read.Serialize(ar); })) << szWhat;
    EXPECT_EQ(PkText(cell), PkText(read)) << szWhat;
}
} // namespace

TEST(GridCellIPAddress, TextsParsedAndShown)
{
    struct Case
    {
        const char* szText;
        bool bOk;
        DWORD dwAddress;
    };
    const Case cases[] = {
        {"192.168.0.1", true, 0xC0A80001}, {"10. 0 .0.300", true, 0x0A0000FF}, {"1..2.", true, 0x01000200},
        {"1.2.3.", true, 0x01020300},      {"1.2.3", false, 0},                {"", false, 0},
        {"   ", false, 0},                 {"1.", false, 0},                   {"1.2.", false, 0},
        {"-5.a.7.8", true, 0x00000708},
    };
    for (const Case& c : cases)
    {
        // A start value that no case expects, so a parse that reports success without writing the
        // address is noticed.
        DWORD dw = 0xDEADBEEF;
        EXPECT_EQ(c.bOk, CExtGridCellIPAddress::ParseAddress(c.szText, dw)) << c.szText;
        if (c.bOk)
        {
            EXPECT_EQ(c.dwAddress, dw) << c.szText;
        }
        CExtGridCellIPAddress cell;
        cell.PackedValueSet(0x7F000001);
        cell.TextSet(c.szText);
        EXPECT_EQ(c.bOk ? c.dwAddress : 0x7F000001, cell.PackedValueGet()) << c.szText;
        EXPECT_EQ(c.bOk ? S_OK : E_FAIL, cell.CheckTextInput(c.szText)) << c.szText;
    }
    CExtGridCellIPAddress cell;
    // A new cell shows no text, while an address of 0 that was set shows four zeros: being empty
    // is a state apart from the value 0.
    EXPECT_EQ("", PkText(cell));
    cell.PackedValueSet(0);
    EXPECT_EQ("0.0.0.0", PkText(cell));
    cell.PackedValueSet(0xC0A80001);
    EXPECT_EQ("192.168.0.1", PkText(cell));
    // Typed text on 192.168.0.1: a lone 0, 1 or 2 becomes the first byte of the current
    // address; a whole address stays as typed; anything else starts nothing.
    const struct
    {
        const char* szTyped;
        bool bValid;
        const char* szStart;
    } typed[] = {
        {"1", true, "1.168.0.1"}, {"0", true, "0.168.0.1"}, {"2", true, "2.168.0.1"},
        {"10.0.0.9", true, "10.0.0.9"}, {"3", false, "3"}, {"12", false, "12"},
        {"a", false, "a"}, {"", false, ""},
    };
    for (const auto& t : typed)
    {
        // The check takes the string by reference and may rewrite it, so every case needs its own
        // copy, and both the result and the changed string are compared.
        CString strTyped(t.szTyped);
        EXPECT_EQ(t.bValid, cell.IsInitialTextValid(strTyped)) << t.szTyped;
        EXPECT_STREQ(t.szStart, strTyped) << t.szTyped;
    }
    EXPECT_EQ(0xC0A80001u, cell.PackedValueGet()) << "the cell keeps its address";
    VARIANT v;
    ::VariantInit(&v);
    cell.VariantGet(&v);
    EXPECT_EQ(VT_UINT, v.vt);
    EXPECT_EQ(0xC0A80001u, v.uintVal);
    CExtGridCellIPAddress low;
    low.PackedValueSet(0x0A000001);
    // The order is that of unsigned numbers: 0xC0A80001 has its top bit set and would come before
    // 0x0A000001 if compared as signed.
    EXPECT_EQ(1, cell.CompareEx(low, 0, 0));
    EXPECT_EQ(-1, low.CompareEx(cell, 0, 0));
    // After the bytes of the base layers the form holds just the packed address as one 32-bit
    // value.
    PkRoundTrip(cell, CellsExLayersForm(0x40000000, 0).U32(0xC0A80001).b, "IP");
}

TEST(GridCellHotKey, SortsByModifiersFirstAndIgnoresText)
{
    CExtGridCellHotKey ctrlA, shiftZ, plainZ;
    // The key is the low word and the flags the high word. With FVIRTKEY as 1, Ctrl+A is
    // 0x00090041, Shift+Z 0x0005005A and plain Z 0x0001005A, so the flags outweigh the key in the
    // order expected below.
    ctrlA.PackedValueSet(MAKELONG('A', FCONTROL | FVIRTKEY));
    shiftZ.PackedValueSet(MAKELONG('Z', FSHIFT | FVIRTKEY));
    plainZ.PackedValueSet(MAKELONG('Z', FVIRTKEY));
    // FSHIFT (4) is below FCONTROL (8): Shift+Z before Ctrl+A although Z follows A.
    EXPECT_EQ(-1, shiftZ.CompareEx(ctrlA, 0, 0));
    EXPECT_EQ(1, ctrlA.CompareEx(shiftZ, 0, 0));
    EXPECT_EQ(-1, plainZ.CompareEx(shiftZ, 0, 0));
    // Setting text leaves the key alone: the text is derived from the key and is not parsed back.
    ctrlA.TextSet("Shift+B");
    EXPECT_EQ((DWORD)MAKELONG('A', FCONTROL | FVIRTKEY), ctrlA.PackedValueGet());
    CExtGridCellHotKey fresh;
    EXPECT_EQ("", PkText(fresh));
    // The text is the accelerator text of the key in the low word with the flags of the high word.
    struct TextCase
    {
        const char* szWhat;
        WORD wFlags, wKey;
    };
    const TextCase texts[] = {{"Ctrl+A", FCONTROL | FVIRTKEY, 'A'}, {"plain Z", FVIRTKEY, 'Z'}};
    for (const TextCase& c : texts)
    {
        CExtGridCellHotKey cell;
        cell.PackedValueSet(MAKELONG(c.wKey, c.wFlags));
        ACCEL accel = {};
        accel.fVirt = (BYTE)c.wFlags;
        accel.key = c.wKey;
        const CString strExpected = FormatAccelText(accel);
        // Guards the next comparison, which would also pass if the formatter and the cell both
        // gave an empty text.
        EXPECT_NE("", std::string(strExpected)) << c.szWhat;
        EXPECT_EQ(std::string(strExpected), PkText(cell)) << c.szWhat;
    }
    VARIANT v;
    ::VariantInit(&v);
    ctrlA.VariantGet(&v);
    EXPECT_EQ(VT_UI4, v.vt);
    PkRoundTrip(ctrlA, CellsExLayersForm(0x40000000, 0).U32(MAKELONG('A', FCONTROL | FVIRTKEY)).b, "hot key");
}

TEST(GridCellColor, TextFormsWithCommaSeparator)
{
    // The C locale's list separator is ",".
    telvtest::LangIdScope lang(0x007F);
    struct Case
    {
        INT nMode;
        COLORREF clr;
        const char* szText;
    };
    // A COLORREF keeps red in its low byte, so 0x00FF0000 is blue. A set high byte rules out the
    // name in mode 2, and the numbers appear instead. Modes 4 and 6 put alpha last, and mode 8
    // shows 255 minus each channel: 255, 128, 0 becomes 0, 127, 255. In mode 7 the hue of RGB(64,
    // 128, 192) is 210 degrees, and 210 / 360 * 255 = 148.75 is shown as 149.
    const Case cases[] = {
        {2, 0x00FF0000, "WebBlue"},   {2, 0x01FF0000, "0, 0, 255"},       {2, 0x00002AA5, "Brown"},
        {2, 0x00F0FAFF, "WebFloralWhite"}, {1, RGB(255, 128, 0), "255, 128, 0"}, {3, RGB(255, 128, 0), "FF8000"},
        {4, 0x80000000 | RGB(255, 128, 0), "255, 128, 0, 128"}, {5, RGB(255, 0, 0), "WebRed, 0"},
        {6, 0x80000000 | RGB(255, 128, 0), "FF800080"}, {8, RGB(255, 128, 0), "0, 127, 255"}, {0, RGB(1, 2, 3), ""},
        // Hue, saturation and lightness, each of 255.
        {7, RGB(255, 128, 0), "21, 255, 128"}, {7, RGB(0, 0, 255), "170, 255, 128"},
        {7, RGB(64, 128, 192), "149, 129, 128"}, {7, RGB(255, 255, 255), "0, 0, 255"},
    };
    for (const Case& c : cases)
    {
        CExtGridCellColor cell(nullptr, 0, 16, 10);
        cell.TextModeSet(c.nMode);
        // With true the high byte is taken as alpha, so values from 0x80000000 up still count as
        // colours.
        cell.ColorValueSet(c.clr, true);
        EXPECT_EQ(c.szText, PkText(cell)) << "mode " << c.nMode;
    }
}

TEST(GridCellColor, TextsParsed)
{
    telvtest::LangIdScope lang(0x007F);
    struct Case
    {
        INT nMode;
        const char* szText;
        bool bOk;
        COLORREF clr;
    };
    // In mode 1 two separators are required. The last number may be empty and gives 0, a middle
    // one may not, and a fourth is ignored; 300 is cut to 255 and -1 to 0. Mode 4 insists on the
    // fourth number, the alpha. Mode 6 skips blanks and takes an empty text as 0, whereas mode 1
    // refuses it. Names in mode 2 are accepted in all capitals or all small letters.
    const Case cases[] = {
        {6, "FF 80 00 80", true, 0x80000000 | RGB(255, 128, 0)},
        {6, "FF800080", true, 0x80000000 | RGB(255, 128, 0)},
        {6, "FF8000Z", false, 0},
        {6, "", true, 0},
        {3, "FF8000", true, RGB(255, 128, 0)},
        {1, "300, -1, 7", true, RGB(255, 255, 7)},
        {1, "1,,3", false, 0},
        {1, "1,2", false, 0},
        {1, "1,2,", true, RGB(1, 2, 0)},
        {1, "1,2,3,4", true, RGB(1, 2, 3)},
        {1, "", false, 0},
        {5, "WebRed, 300", true, 0xFF000000 | RGB(255, 0, 0)},
        {2, "WEBRED", true, RGB(255, 0, 0)},
        {2, "webred", true, RGB(255, 0, 0)},
        {2, "Palegreen", false, 0},
        {4, "1,2,3", false, 0},
        {4, "1,2,3,4", true, 0x04000000 | RGB(1, 2, 3)},
        {0, "1,2,3", false, 0},
        {9, "1,2,3", false, 0},
        // Hue, saturation and lightness: 0.5 / 255, 0.5, 100.5 / 255; and the hue 0.5.
        {7, "0, 127, 100", true, RGB(150, 51, 50)},
        {7, "127, 127, 100", true, RGB(50, 150, 150)},
        {7, "1,,3", false, 0},
        // The inverted channels.
        {8, "0, 127, 255", true, RGB(255, 128, 0)},
        {8, "300, -1, 7", true, RGB(0, 0, 248)},
        {8, "1,2", false, 0},
    };
    for (const Case& c : cases)
    {
        CExtGridCellColor cell(nullptr, 0, 16, 10);
        cell.TextModeSet(c.nMode);
        // Differs from every expected colour, so an accepted text has to have written its result.
        // For a refused text only the return value is checked.
        COLORREF clr = 0x12345678;
        EXPECT_EQ(c.bOk, cell.ColorParse(c.szText, clr)) << c.nMode << " " << c.szText;
        if (c.bOk)
        {
            EXPECT_EQ(c.clr, clr) << c.nMode << " " << c.szText;
        }
    }
}

TEST(GridCellColor, NewCellEmptySeparatorAndValues)
{
    CExtGridCellColor cell(nullptr, 0, 16, 10);
    // Black, but still empty until a colour is set.
    EXPECT_EQ("", PkText(cell));
    // The same value 0 as in the new cell, but now set, so the name appears.
    cell.ColorValueSet(0, false);
    EXPECT_EQ("WebBlack", PkText(cell));
    {
        // Under the German language the separator is a semicolon, and both parsing and showing
        // have to use it for the text to come back unchanged.
        telvtest::LangIdScope lang(0x0407);
        CString strSep;
        cell.ListSeparatorGet(strSep);
        EXPECT_STREQ(";", (LPCSTR)strSep);
        cell.TextModeSet(1);
        cell.TextSet("1; 2; 3");
        EXPECT_EQ("1; 2; 3", PkText(cell));
    }
    // A negative colour without alpha is no colour; the text is empty again.
    cell.ColorValueSet(0xFF000000, false);
    EXPECT_EQ(CExtGridCellColor::KIND_NONE, cell.KindGet());
    EXPECT_EQ("", PkText(cell));
    cell.SysColorSet(COLOR_WINDOW);
    EXPECT_TRUE(cell.IsSysColor());
    // The cell reports the colour the system currently gives for the index, so the expected value
    // is asked for at run time and does not depend on the desktop's theme.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), cell.ColorValueGet());
    // Random and default entries both asked for: only the default stays.
    CExtGridCellColor both(nullptr, 0, 16, 10, true, false, true);
    // The value 4 is the default entry's bit alone; had the random entry stayed, its bit would be
    // set as well.
    EXPECT_EQ(0x4u, both.OptionsGet());
}

TEST(GridCellColor, StoredForm)
{
    CExtGridCellColor cell(nullptr, 0, 16, 10, true, true, false);
    cell.ColorValueSet(0x80000000 | RGB(1, 2, 3), true);
    cell.TextModeSet(6);
    cell.m_strCustomCaption = "Mehr";
    cell.m_strDefaultCaption = "Auto";
    cell.m_clrDefault = RGB(9, 8, 7);
    // The colour 0x80030201 is written from its high byte down, alpha first, with one more byte
    // after it. The swatch size 16 x 10, the options, the three captions, the default colour and
    // last the text mode follow. The options are 3 because the constructor was given the first two
    // entries and not the default one.
    const CellBytes expected = CellsExLayersForm(0x42000000, 0x8000)
                                   .Hex({0x80, 0x03, 0x02, 0x01, 0x00})
                                   .U32(16)
                                   .U32(10)
                                   .U32(3)
                                   .Str("Random Color")
                                   .Str("Mehr")
                                   .Str("Auto")
                                   .U32(RGB(9, 8, 7))
                                   .U32(6)
                                   .b;
    PkRoundTrip(cell, expected, "colour");
    CExtGridCellColor read;
    // Dropping the last 40 bytes takes away at least the default colour and the text mode, so
    // loading has to run into the end of the data and report it.
    CellBytes cut(expected.begin(), expected.end() - 40);
    EXPECT_EQ(CArchiveException::endOfFile, CellsLoad(cut, [&](CArchive& ar) { read.Serialize(ar); }));
}

TEST(GridCellColor, SwatchPixels)
{
    PaintManagerScope pm;
    CExtGridWnd wnd;
    // The rectangle is 10 x 10 with exclusive right and bottom edges, so its last pixel is (13,
    // 13) and (14, 14) lies outside.
    const RECT rcIcon = {4, 4, 14, 14}, rcNone = {0, 0, 0, 0};
    const COLORREF clrSwatch = RGB(10, 200, 30);
    // The alpha byte is not drawn.
    CExtGridCellColor cell(nullptr, 0, 16, 10);
    cell.ColorValueSet(0x7F000000 | clrSwatch, true);
    CellCanvas canvas(20, 20);
    cell.PaintIcon(nullptr, rcIcon, wnd, canvas.dc(), 0, 0, 0, 0, 0, 0, rcIcon, rcIcon, rcNone, 0x200, 0);
    canvas.SaveBmp("cell_color_swatch.bmp");
    // A frame one pixel wide leaves 8 x 8 of the 10 x 10 for the colour; the frame itself is 100 -
    // 64 = 36 = 4 * 9 pixels.
    EXPECT_EQ(8 * 8, canvas.Count(clrSwatch));
    EXPECT_EQ(4 * 9, canvas.Count(RGB(0, 0, 0))) << "the frame";
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(4, 4));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(13, 13));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(14, 14));
    // No value: the grid's colour 15 inside the frame, with the look's "no colour" glyph (the
    // stock button glyph 9) in black in its middle: as many black pixels inside the frame as
    // the glyph has set.
    CExtGridCellColor empty(nullptr, 0, 16, 10);
    // The rectangle is 20 x 16, so the area inside the frame is 18 x 14: columns 5 to 22 and rows
    // 5 to 18, as the counting loops below run.
    const RECT rcBig = {4, 4, 24, 20};
    CellCanvas none(30, 26);
    empty.PaintIcon(nullptr, rcBig, wnd, none.dc(), 0, 0, 0, 0, 0, 0, rcBig, rcBig, rcNone, 0x200, 0);
    none.SaveBmp("cell_color_swatch_none.bmp");
    EXPECT_EQ(RGB(0, 0, 0), none.At(4, 8));
    EXPECT_EQ(RGB(0, 0, 0), none.At(23, 19));
    const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(9);
    ASSERT_FALSE(glyph.IsEmpty());
    // A glyph larger than the inside of the frame would be cut off or cover the frame, and the
    // pixel counts below would no longer match its set pixels.
    ASSERT_LE(glyph.GetWidth(), 18);
    ASSERT_LE(glyph.GetHeight(), 14);
    int nSet = 0;
    for (int y = 0; y < glyph.GetHeight(); ++y)
        for (int x = 0; x < glyph.GetWidth(); ++x)
            nSet += glyph.GetPixel(x, y) != 0 ? 1 : 0;
    ASSERT_GT(nSet, 0);
    int nBlackInside = 0, nFaceInside = 0;
    for (int y = 5; y < 19; ++y)
        for (int x = 5; x < 23; ++x)
        {
            nBlackInside += none.At(x, y) == RGB(0, 0, 0) ? 1 : 0;
            nFaceInside += none.At(x, y) == wnd.GetColor(15) ? 1 : 0;
        }
    EXPECT_EQ(nSet, nBlackInside);
    // Together with the black count this accounts for all 252 pixels inside the frame, so no third
    // colour can appear there.
    EXPECT_EQ(18 * 14 - nSet, nFaceInside);
    // In the whole cell the swatch stands at its size.
    CellCanvas whole(140, 24);
    const RECT rcCell = {0, 0, 140, 24};
    cell.Paint(wnd, whole.dc(), 0, 0, 0, 0, 0, 0, rcCell, rcCell, rcNone, 0x200, 0);
    whole.SaveBmp("cell_color_swatch_cell.bmp");
    // The cell is 140 x 24, yet the swatch keeps the 16 x 10 given to the constructor: 14 x 8 =
    // 112 pixels inside its frame.
    EXPECT_EQ((16 - 2) * (10 - 2), whole.Count(clrSwatch));
    const auto span = whole.SpanOf(clrSwatch);
    // The span holds the first and last column, both included, so 14 columns differ by 13.
    EXPECT_EQ(16 - 3, span.second - span.first);
}

namespace
{
// Records how the font dialog was started and answers with the font it is given.
class PkFontCell : public CExtGridCellFont
{
public:
    bool OnFontDialogRun(CWnd*, DWORD dwFlags, LOGFONTA& lf, COLORREF& clr) override
    {
        // Counted before the refusal below, so a cancelled dialog still shows as a run.
        ++m_nRuns;
        m_dwFlags = dwFlags;
        // The start colour has to be taken here, because an accepted run overwrites the same
        // reference.
        m_clrStart = clr;
        if (!m_bOk)
            return false;
        lf = m_lfAnswer;
        // A fixed answer unlike any colour the tests set, so it is plain whether the cell took the
        // dialog's colour.
        clr = RGB(10, 20, 30);
        return true;
    }
    int m_nRuns = 0;
    DWORD m_dwFlags = 0;
    COLORREF m_clrStart = 0;
    bool m_bOk = true;
    LOGFONTA m_lfAnswer{};
};

LOGFONTA PkFont(const char* szFace, LONG nHeight)
{
    LOGFONTA lf;
    // Clearing the whole structure also supplies the terminator of the face name: the copy below
    // writes at most 31 characters and does not end a longer name itself.
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = nHeight;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfCharSet = 238;
    std::strncpy(lf.lfFaceName, szFace, LF_FACESIZE - 1);
    return lf;
}
} // namespace

TEST(GridCellFont, TextAndDialog)
{
    HDC hdc = ::GetDC(nullptr);
    // The text shows points, which depend on the screen's resolution; the literal is compared at
    // 96 pixels per inch, where 13 * 72 / 96 = 9.75 is shown as 10.
    const int nDpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::ReleaseDC(nullptr, hdc);
    PkFontCell cell;
    EXPECT_EQ("", PkText(cell));
    cell.LogFontSet(PkFont("Arial", -13));
    if (nDpi == 96)
    {
        EXPECT_EQ("Arial; 10 pt", PkText(cell));
    }
    EXPECT_EQ(COLORREF(-1), cell.TextColorGet());

    CExtGridWnd wnd;
    RECT rc = {0, 0, 80, 20};
    cell.m_lfAnswer = PkFont("Courier New", -16);
    cell.OnButtonClick(wnd, 0, rc, rc, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(1, cell.m_nRuns);
    // Without a colour the dialog offers none and the cell keeps none.
    EXPECT_EQ((DWORD)CF_SCREENFONTS, cell.m_dwFlags);
    EXPECT_EQ(COLORREF(-1), cell.TextColorGet());
    LOGFONTA lf;
    cell.LogFontGet(lf);
    EXPECT_STREQ("Courier New", lf.lfFaceName);

    // Once the cell has a colour, the dialog is started with effects and receives that colour.
    cell.TextColorSet(RGB(1, 2, 3));
    cell.m_lfAnswer = PkFont("", -20);
    cell.OnButtonClick(wnd, 0, rc, rc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ((DWORD)(CF_SCREENFONTS | CF_EFFECTS), cell.m_dwFlags);
    EXPECT_EQ(RGB(1, 2, 3), cell.m_clrStart);
    // An empty chosen face changes nothing.
    cell.LogFontGet(lf);
    // The answer is dropped as a whole: neither the height nor the dialog's colour is taken when
    // the face is empty.
    EXPECT_STREQ("Courier New", lf.lfFaceName);
    EXPECT_EQ(RGB(1, 2, 3), cell.TextColorGet());
    cell.m_lfAnswer = PkFont("Arial", -20);
    cell.OnButtonClick(wnd, 0, rc, rc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(RGB(10, 20, 30), cell.TextColorGet());
    // From here the dialog is cancelled, so Tahoma must not reach the cell and Arial stays.
    cell.m_bOk = false;
    cell.m_lfAnswer = PkFont("Tahoma", -20);
    cell.OnButtonClick(wnd, 0, rc, rc, 0, 0, 0, 0, 0, 0);
    cell.LogFontGet(lf);
    EXPECT_STREQ("Arial", lf.lfFaceName);

    // Face names compare without regard to case.
    CExtGridCellFont a, b;
    a.LogFontSet(PkFont("arial", -13));
    b.LogFontSet(PkFont("ARIAL", -13));
    EXPECT_EQ(0, a.CompareEx(b, 0, 0));
    b.LogFontSet(PkFont("ARIAL", -14));
    // The font of height -13 comes before that of -14 although -13 is the greater number: the
    // smaller letters sort first.
    EXPECT_EQ(-1, a.CompareEx(b, 0, 0));
    a.Empty();
    EXPECT_EQ("", PkText(a));
}

namespace
{
// What the cell hands to the system's OLE font maker, recorded on the way through.
struct PkFontDescSeen
{
    int nCalls = 0;
    UINT cbSize = 0;
    // A copy, since the descriptor and its name belong to the caller and need not outlive the
    // call.
    std::wstring strName;
    LONGLONG nSize = 0;
    SHORT nWeight = 0, nCharset = 0;
    BOOL bItalic = FALSE, bUnderline = FALSE, bStrike = FALSE;
    IID iid = {};
    // Held without a reference of its own, so it serves for comparing addresses while the VARIANT
    // still owns the font.
    void* pMade = nullptr;
};
// Global because the replacement must have the exact signature of the system function and so has
// no parameter through which to receive a recorder.
PkFontDescSeen g_pkFontDesc;
// Has to point at the live patch before the replacement runs, as the replacement takes the real
// function's address from it.
telvtest::ImportSlotPatch* g_pPkFontPatch = nullptr;

HRESULT WINAPI PkOleCreateFontIndirect(LPFONTDESC pDesc, REFIID riid, LPVOID* ppv)
{
    PkFontDescSeen& r = g_pkFontDesc;
    ++r.nCalls;
    r.cbSize = pDesc->cbSizeofstruct;
    r.strName = pDesc->lpstrName != nullptr ? pDesc->lpstrName : L"";
    r.nSize = pDesc->cySize.int64;
    r.nWeight = pDesc->sWeight;
    r.nCharset = pDesc->sCharset;
    r.bItalic = pDesc->fItalic;
    r.bUnderline = pDesc->fUnderline;
    r.bStrike = pDesc->fStrikethrough;
    r.iid = riid;
    // The real function is still called, so the cell gets a genuine font; the cast must repeat its
    // calling convention and parameters exactly.
    auto pfnOld = reinterpret_cast<HRESULT(WINAPI*)(LPFONTDESC, REFIID, LPVOID*)>(g_pPkFontPatch->Old());
    const HRESULT hr = pfnOld(pDesc, riid, ppv);
    r.pMade = SUCCEEDED(hr) ? *ppv : nullptr;
    return hr;
}
} // namespace

// The text's points are -lfHeight at the screen's pixels per inch (a positive height gives
// negative points); the OLE font is made from the face, the size as |lfHeight| in points
// (times 10000), the weight, the charset and the three style flags, and the VARIANT holds it.
TEST(GridCellFont, PointsAndTheOleFontTable)
{
    HDC hdc = ::GetDC(nullptr);
    const int nDpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::ReleaseDC(nullptr, hdc);
    ASSERT_GT(nDpi, 0);
    telvtest::ImportSlotPatch patch("oleaut32.dll", "OleCreateFontIndirect",
                                    reinterpret_cast<void*>(&PkOleCreateFontIndirect));
    // Without the redirection no call would be recorded, and the cases below would fail for a
    // misleading reason.
    ASSERT_TRUE(patch.Patched());
    g_pPkFontPatch = &patch;
    struct Case
    {
        const char* szFace;
        const wchar_t* wszFace;
        LONG nHeight;
        bool bUnderline, bStrike;
        int nPoints96;    // the points at 96 pixels per inch
        LONGLONG nSize96; // the OLE size at 96 pixels per inch
    };
    // For height -13 at 96 pixels per inch the text rounds 9.75 to 10 points, while the OLE size
    // keeps the fraction: 13 * 720000 / 96 = 97500. A height of 20 gives -15 in the text but a
    // positive 150000 for OLE.
    const Case cases[] = {
        {"Arial", L"Arial", -13, false, false, 10, 97500},
        {"Arial", L"Arial", 13, true, false, -10, 97500},
        {"Courier New", L"Courier New", -16, false, true, 12, 120000},
        {"Times New Roman", L"Times New Roman", 20, true, true, -15, 150000},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so that a count of 1 means exactly one font made by this cell.
        g_pkFontDesc = PkFontDescSeen();
        CExtGridCellFont cell;
        LOGFONTA lf = PkFont(c.szFace, c.nHeight);
        lf.lfUnderline = c.bUnderline ? 1 : 0;
        lf.lfStrikeOut = c.bStrike ? 1 : 0;
        cell.LogFontSet(lf);
        // Other screens: the same rule at their resolution.
        const int nPoints = nDpi == 96 ? c.nPoints96 : ::MulDiv(-c.nHeight, 72, nDpi);
        const LONGLONG nSize = nDpi == 96 ? c.nSize96 : ::MulDiv(std::abs(c.nHeight), 720000, nDpi);
        EXPECT_EQ(std::string(c.szFace) + "; " + std::to_string(nPoints) + " pt", PkText(cell)) << c.nHeight;
        VARIANT v;
        ::VariantInit(&v);
        cell.VariantGet(&v);
        const PkFontDescSeen& r = g_pkFontDesc;
        ASSERT_EQ(1, r.nCalls) << c.nHeight;
        // The descriptor's size with 4-byte pointers: 4 + 4 + 8 + 2 + 2 + 3 * 4 = 32.
        EXPECT_EQ(32u, r.cbSize);
        EXPECT_TRUE(r.strName == c.wszFace) << c.szFace;
        EXPECT_EQ(nSize, r.nSize) << c.nHeight;
        EXPECT_EQ(700, r.nWeight);
        EXPECT_EQ(238, r.nCharset);
        EXPECT_TRUE(r.bItalic);
        EXPECT_EQ(c.bUnderline, r.bUnderline != FALSE);
        EXPECT_EQ(c.bStrike, r.bStrike != FALSE);
        EXPECT_TRUE(::IsEqualIID(IID_IFontDisp, r.iid));
        ASSERT_EQ(VT_DISPATCH, v.vt) << c.nHeight;
        // Compared before the VARIANT is cleared, since clearing releases its reference to the
        // font.
        EXPECT_EQ(r.pMade, (void*)v.pdispVal) << "the VARIANT holds the font made";
        ::VariantClear(&v);
    }
    // The patch is a local object, so the global must not go on pointing at it after the test.
    g_pPkFontPatch = nullptr;
}

TEST(GridCellFont, F4OpensTheDialogUnlessReadOnly)
{
    CExtGridWnd wnd;
    const RECT rc = {0, 0, 80, 20};
    struct Case
    {
        UINT nMessage;
        WPARAM nKey;
        DWORD dwStyleAdd;
        bool bHandled;
    };
    // The key, the message and the style each have to fit: changing any one of them from the first
    // row leaves the message unhandled and the dialog closed.
    const Case cases[] = {
        {WM_KEYDOWN, VK_F4, 0, true},
        {WM_KEYUP, VK_F4, 0, false},
        {WM_KEYDOWN, VK_F3, 0, false},
        {WM_KEYDOWN, VK_F4, 0x20000000, false}, // read-only
    };
    for (const Case& c : cases)
    {
        PkFontCell cell;
        cell.ModifyStyle(c.dwStyleAdd, 0);
        // A cancelled dialog is enough here, as the run is counted either way.
        cell.m_bOk = false;
        MSG msg = {};
        msg.message = c.nMessage;
        msg.wParam = c.nKey;
        const bool bHandled = cell.OnInplaceControlPreTranslateMessage(&msg, nullptr, wnd, 0, 0, 0, 0, 0, 0, rc, rc,
                                                                       rc);
        EXPECT_EQ(c.bHandled, bHandled) << c.nMessage << " " << c.nKey;
        EXPECT_EQ(c.bHandled ? 1 : 0, cell.m_nRuns) << c.nMessage << " " << c.nKey;
    }
}

namespace
{
CellsBytesBuilder FontForm(const char* szFace)
{
    CellsBytesBuilder b = CellsExLayersForm(0x48000000, 0x8000);
    // The fields stand in LOGFONT order: height, width, escapement, orientation and weight, then
    // eight single bytes beginning with italic, underline, strike-out and charset. The values
    // repeat those PkFont sets, so a change there has to be made here too.
    b.U32((DWORD)-13).U32(0).U32(0).U32(0).U32(700);
    b.Hex({1, 0, 0, 238, 0, 0, 0, 0});
    return b.Str(szFace).U32(RGB(4, 5, 6));
}
} // namespace

TEST(GridCellFont, StoredFormRefusesLongFaceNames)
{
    CExtGridCellFont cell;
    cell.LogFontSet(PkFont("Arial", -13));
    cell.TextColorSet(RGB(4, 5, 6));
    PkRoundTrip(cell, FontForm("Arial").b, "font");
    // LF_FACESIZE is 32 with the terminator, so 31 characters are the longest name that fits; 32
    // is the first refused length and 40 lies well beyond it.
    const std::string str31(31, 'F'), str32(32, 'F'), str40(40, 'F');
    CExtGridCellFont read;
    EXPECT_EQ(-1, CellsLoad(FontForm(str31.c_str()).b, [&](CArchive& ar) { read.Serialize(ar); }));
    LOGFONTA lf;
    read.LogFontGet(lf);
    EXPECT_EQ(str31, lf.lfFaceName);
    for (const std::string* p : {&str32, &str40})
    {
        CExtGridCellFont bad;
        // Any archive error will do here; which cause is reported is left open.
        EXPECT_NE(-1, CellsLoad(FontForm(p->c_str()).b, [&](CArchive& ar) { bad.Serialize(ar); })) << p->size();
        bad.LogFontGet(lf);
        // Even after the refused load the face must still be terminated within its array, or code
        // reading the name would run past it.
        EXPECT_LT(std::strlen(lf.lfFaceName), (size_t)LF_FACESIZE);
    }
    VARIANT v;
    ::VariantInit(&v);
    cell.VariantGet(&v);
    EXPECT_EQ(VT_DISPATCH, v.vt);
    ::VariantClear(&v);
}
