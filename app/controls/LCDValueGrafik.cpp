/*
 * Draws a number as slanted seven-segment characters with E and R badges over a background
 * picture, and keeps the result so that a change costs only a few columns. SetText, SetIndicators
 * and SetRect just store state; ShowChanges then compares it with m_Shown, updates the differing
 * parts of m_pPicture, copies them to a GDI section and invalidates them in the host. On screen,
 * Paint copies from that section and builds everything anew only when picture or section is absent
 * or the size differs. So m_Shown, m_pPicture and the section have to stay in step, and new state
 * needs ShowChanges to become visible.
 */
#include "LCDValueGrafik.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {
struct GlyphSource
{
    float xy[6][2];
    int nCount;
};

// Unit coordinates: 1 is the height of a character; the cells lean to the right.
const GlyphSource kGlyphs[CLCDPlus::GLYPHS] = {
    // segment d
    { { { 0.02121f, 1.0f }, { 0.47879f, 1.0f }, { 0.40228f, 0.92f }, { 0.10471f, 0.92f } }, 4 },
    // segment c
    { { { 0.50093f, 0.97879f }, { 0.51917f, 0.56121f }, { 0.48092f, 0.52121f }, { 0.43917f, 0.56121f },
        { 0.42442f, 0.89879f } }, 5 },
    // segment b
    { { { 0.52452f, 0.43879f }, { 0.54276f, 0.02121f }, { 0.45927f, 0.10121f }, { 0.44452f, 0.43879f },
        { 0.48277f, 0.47879f } }, 5 },
    // segment a
    { { { 0.52248f, 0.0f }, { 0.0649f, 0.0f }, { 0.14141f, 0.08f }, { 0.43898f, 0.08f } }, 4 },
    // segment f
    { { { 0.04276f, 0.02121f }, { 0.02452f, 0.43879f }, { 0.06277f, 0.47879f }, { 0.10452f, 0.43879f },
        { 0.11927f, 0.10121f } }, 5 },
    // segment e
    { { { 0.01917f, 0.56121f }, { 0.00093f, 0.97879f }, { 0.08442f, 0.89879f }, { 0.09917f, 0.56121f },
        { 0.06092f, 0.52121f } }, 5 },
    // segment g
    { { { 0.12131f, 0.54f }, { 0.41888f, 0.54f }, { 0.46063f, 0.5f }, { 0.42238f, 0.46f }, { 0.12481f, 0.46f },
        { 0.08306f, 0.5f } }, 6 },
    // lower stroke of the plus sign
    { { { 0.26368f, 0.68879f }, { 0.30544f, 0.64878f }, { 0.30891f, 0.57f }, { 0.22891f, 0.57f },
        { 0.22544f, 0.64878f } }, 5 },
    // upper stroke of the plus sign
    { { { 0.23507f, 0.43f }, { 0.31507f, 0.43f }, { 0.31853f, 0.35121f }, { 0.28029f, 0.31121f },
        { 0.23853f, 0.35121f } }, 5 },
};

// Segments d c b a f e g of the digits 0 to 9; row 10 is blank.
const unsigned char kDigits[11][7] = {
    { 1, 1, 1, 1, 1, 1, 0 }, { 0, 1, 1, 0, 0, 0, 0 }, { 1, 0, 1, 1, 0, 1, 1 }, { 1, 1, 1, 1, 0, 0, 1 },
    { 0, 1, 1, 0, 1, 0, 1 }, { 1, 1, 0, 1, 1, 0, 1 }, { 1, 1, 0, 1, 1, 1, 1 }, { 0, 1, 1, 1, 0, 0, 0 },
    { 1, 1, 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1, 0, 1 }, { 0, 0, 0, 0, 0, 0, 0 },
};

void FillPolygonAt(Gdiplus::Graphics* pGraphics, Gdiplus::Brush* pBrush, const CLCDPlus::Polygon& poly, float x,
                   float y)
{
    Gdiplus::PointF pts[CLCDPlus::POINTS];
    const int n = poly.nCount > CLCDPlus::POINTS ? CLCDPlus::POINTS : poly.nCount;
    for (int i = 0; i < n; ++i)
        pts[i] = Gdiplus::PointF(poly.pt[i].X + x, poly.pt[i].Y + y);
    pGraphics->FillPolygon(pBrush, pts, n, Gdiplus::FillModeAlternate);
}
} // namespace

CLCDPlus::CLCDPlus(float fScale)
{
    for (int i = 0; i < GLYPHS; ++i) {
        for (int k = 0; k < POINTS; ++k)
            m_Glyphs[i].pt[k] = Gdiplus::PointF(kGlyphs[i].xy[k][0], kGlyphs[i].xy[k][1]);
        m_Glyphs[i].nCount = kGlyphs[i].nCount;
    }
    m_fPointX = 0.56f;
    m_fPointY = 0.96f;
    m_fPointRadius = 0.05f;
    for (auto& seg : m_Segments) {
        for (auto& p : seg.pt)
            p = Gdiplus::PointF(0, 0);
        seg.nCount = 0;
    }
    for (auto& sign : m_Sign) {
        for (auto& p : sign.pt)
            p = Gdiplus::PointF(0, 0);
        sign.nCount = 0;
    }
    m_rcPoint = Gdiplus::RectF(0, 0, 0, 0);
    Layout(fScale);
}

CLCDPlus::~CLCDPlus() {}

// Scales from the unit glyphs each time and not from the last result, so repeated calls do not add
// up. The first SEGMENTS glyphs become digit segments, the rest sign strokes. At scale 26 the
// point's right edge is (0.56 + 0.05) * 26 = 15.86, which the cell width of 16 in DrawParts relies
// on.
void CLCDPlus::Layout(float fScale)
{
    for (int i = 0; i < GLYPHS; ++i) {
        Polygon& dst = i < SEGMENTS ? m_Segments[i] : m_Sign[i - SEGMENTS];
        dst.nCount = m_Glyphs[i].nCount;
        for (int k = 0; k < m_Glyphs[i].nCount && k < POINTS; ++k)
            dst.pt[k] = Gdiplus::PointF(m_Glyphs[i].pt[k].X * fScale, m_Glyphs[i].pt[k].Y * fScale);
    }
    // The middle bar of a sign is segment g itself: alone it is the minus, with the two strokes
    // the plus.
    m_Sign[2] = m_Segments[6];
    m_Sign[2].nCount = 6;
    m_rcPoint = Gdiplus::RectF((m_fPointX - m_fPointRadius) * fScale, (m_fPointY - m_fPointRadius) * fScale,
                               2 * m_fPointRadius * fScale, 2 * m_fPointRadius * fScale);
}

// nSegment follows the order d c b a f e g, so 7 lights 1, 2 and 3. A value outside 0 to 9, such
// as a character code kept by SetText, takes the blank row.
bool CLCDPlus::IsSegmentLit(int nValue, int nSegment)
{
    const int nRow = (nValue >= 0 && nValue <= 9) ? nValue : 10;
    return nSegment >= 0 && nSegment < SEGMENTS && kDigits[nRow][nSegment] != 0;
}

// In digit mode unlit segments and the point are painted too, in the dark colour, and a negative
// value lights just segment g. In sign mode only lit strokes are painted: the bar for any nValue,
// the two strokes for zero or more.
void CLCDPlus::DrawCharacter(Gdiplus::Graphics* pGraphics, const Gdiplus::Color& clrLit,
                             const Gdiplus::Color& clrDark, bool bDigitMode, int nValue, bool bDecimalPoint, float x,
                             float y)
{
    Gdiplus::SolidBrush brushLit(clrLit);
    Gdiplus::SolidBrush brushDark(clrDark);
    if (bDigitMode) {
        for (int i = 0; i < SEGMENTS; ++i) {
            const bool bLit = IsSegmentLit(nValue, i) || (i == 6 && nValue < 0);
            FillPolygonAt(pGraphics, bLit ? &brushLit : &brushDark, m_Segments[i], x, y);
        }
        const Gdiplus::RectF rc(m_rcPoint.X + x, m_rcPoint.Y + y, m_rcPoint.Width, m_rcPoint.Height);
        pGraphics->FillEllipse(bDecimalPoint ? &brushLit : &brushDark, rc);
    } else {
        FillPolygonAt(pGraphics, &brushLit, m_Sign[2], x, y);
        if (nValue >= 0) {
            FillPolygonAt(pGraphics, &brushLit, m_Sign[0], x, y);
            FillPolygonAt(pGraphics, &brushLit, m_Sign[1], x, y);
            FillPolygonAt(pGraphics, &brushLit, m_Sign[2], x, y);
        }
    }
}

// Two circles of 10 pixels and a rectangle over their inner halves form a pill 20 by 10 with the
// letter centred at x + 10. State zero takes the dark colour, other states the lit one; smoothing
// is the caller's setting.
void DrawIndicatorBadge(Gdiplus::Graphics* pGraphics, float x, float y, LPCWSTR pszLetter, int nState,
                        const Gdiplus::Color& clrLit, const Gdiplus::Color& clrDark)
{
    Gdiplus::SolidBrush brush(nState != 0 ? clrLit : clrDark);
    pGraphics->FillEllipse(&brush, x, y, 10.0f, 10.0f);
    pGraphics->FillEllipse(&brush, x + 10.0f, y, 10.0f, 10.0f);
    pGraphics->FillRectangle(&brush, x + 5.0f, y, 10.0f, 10.0f);
    Gdiplus::FontFamily family(L"Tahoma");
    Gdiplus::Font font(&family, 10.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    pGraphics->DrawString(pszLetter, -1, &font, Gdiplus::PointF(x + 10.0f, y - 1.0f), &format, &black);
}

CLCDValueGrafik::CLCDValueGrafik()
    : m_pHost(nullptr), m_pPicture(nullptr), m_pBackgroundOnly(nullptr), m_hScreenDC(nullptr),
      m_hScreenBitmap(nullptr), m_hScreenOld(nullptr), m_pScreenBits(nullptr), m_nFullRenders(0),
      m_Characters(30.0f), m_rcHost(0, 0, 0, 0), m_nLeft(0), m_nTop(0), m_nRight(0), m_nBottom(0), m_nSign(0),
      m_nCellCount(0), m_bShowE(0), m_nStateE(0), m_bShowR(0), m_nStateR(0)
{
    TelvEnsureGdiplus();
    // DrawParts and its bounds constants fit characters of 26 pixels at a pitch of 17; another
    // scale needs them changed too.
    m_Characters.Layout(26.0f);
    m_Background.Load(IDR_PNG_LCD_BACKGROUND, "PNG");
    std::memset(m_Cells, 0, sizeof(m_Cells));
    std::memset(&m_Shown, 0, sizeof(m_Shown));
}

CLCDValueGrafik::~CLCDValueGrafik()
{
    DropPictures();
    delete m_pBackgroundOnly;
}

// Fills the cells from the last character to the first, so cell 0 is the rightmost: "-12.5" gives
// 5, '.', 2, 1 and m_nSign = -1. Digits are stored as values and others as character codes; at
// most the first 12 characters are read, and the point takes a cell of its own. With bClear the
// text is ignored and ten blank cells remain.
void CLCDValueGrafik::SetText(LPCSTR pszText, bool bClear)
{
    if (bClear) {
        std::memset(m_Cells, BLANK, sizeof(m_Cells));
        m_nSign = 0;
        m_nCellCount = 10;
        return;
    }
    m_nCellCount = 0;
    const int nLength = pszText ? static_cast<int>(std::strlen(pszText)) : 0;
    for (int i = (nLength - 1 < 11 ? nLength - 1 : 11); i >= 0; --i) {
        const char ch = pszText[i];
        if (ch == '+') {
            m_nSign = 1;
        } else if (ch == '-') {
            m_nSign = -1;
        } else if (m_nCellCount < CELLS) {
            m_Cells[m_nCellCount++] = (ch >= '0' && ch <= '9') ? static_cast<unsigned char>(ch - '0')
                                                              : static_cast<unsigned char>(ch);
        }
    }
}

void CLCDValueGrafik::SetIndicators(int nErrorState, int nReferenceState)
{
    m_bShowE = 1;
    m_nStateE = nErrorState;
    m_bShowR = 1;
    m_nStateR = nReferenceState;
}

// Drawing uses coordinates from 0,0; the host position is kept for invalidating. The pictures are
// left alone: Paint and ShowChanges notice a new size by comparing.
void CLCDValueGrafik::SetRect(const CRect& rc)
{
    m_rcHost = rc;
    m_nLeft = 0;
    m_nTop = 0;
    m_nRight = rc.Width();
    m_nBottom = rc.Height();
}

// Clears the stored columns together with the picture they were read from. m_pBackgroundOnly
// stays, as it depends on the size only and ShowChanges checks that.
void CLCDValueGrafik::DropPictures()
{
    delete m_pPicture;
    m_pPicture = nullptr;
    DropScreenCopy();
    m_Columns.clear();
}

void CLCDValueGrafik::DropScreenCopy()
{
    // The bitmap must be out of the device context before DeleteObject can free it.
    if (m_hScreenDC) {
        ::SelectObject(m_hScreenDC, m_hScreenOld);
        ::DeleteDC(m_hScreenDC);
    }
    if (m_hScreenBitmap)
        ::DeleteObject(m_hScreenBitmap);
    m_hScreenDC = nullptr;
    m_hScreenBitmap = nullptr;
    m_hScreenOld = nullptr;
    m_pScreenBits = nullptr;
}

// Brings the rectangle of m_pPicture into the section that Paint copies from. The section is made
// on first use, and then the whole picture is copied whatever rc asks; a rectangle outside the
// picture counts as done.
bool CLCDValueGrafik::CopyToScreen(const Gdiplus::Rect& rc)
{
    if (!m_pPicture)
        return false;
    const int nWidth = static_cast<int>(m_pPicture->GetWidth()), nHeight = static_cast<int>(m_pPicture->GetHeight());
    Gdiplus::Rect r = rc;
    if (!m_hScreenDC) {
        // A new copy takes the whole picture.
        r = Gdiplus::Rect(0, 0, nWidth, nHeight);
        BITMAPINFO bi;
        std::memset(&bi, 0, sizeof(bi));
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = nWidth;
        bi.bmiHeader.biHeight = -nHeight;   // top-down, like the picture
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        m_hScreenBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_hScreenDC = m_hScreenBitmap ? ::CreateCompatibleDC(nullptr) : nullptr;
        if (!m_hScreenDC || !pBits) {
            DropScreenCopy();
            return false;
        }
        m_hScreenOld = ::SelectObject(m_hScreenDC, m_hScreenBitmap);
        m_pScreenBits = static_cast<DWORD*>(pBits);
    }
    if (!r.Intersect(Gdiplus::Rect(0, 0, nWidth, nHeight)) || r.IsEmptyArea())
        return true;
    Gdiplus::BitmapData data;
    if (m_pPicture->LockBits(&r, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    // Pending GDI work on the section ends before its memory is written.
    ::GdiFlush();
    for (int y = 0; y < r.Height; ++y) {
        const DWORD* pFrom = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        DWORD* pTo = m_pScreenBits + static_cast<size_t>(r.Y + y) * static_cast<size_t>(nWidth) + r.X;
        for (int x = 0; x < r.Width; ++x) {
            const DWORD argb = pFrom[x];
            const DWORD a = argb >> 24;
            if (a == 255) {
                pTo[x] = argb & 0x00FFFFFFu;
                continue;
            }
            // A pixel not fully covered shows as it does over black.
            const DWORD red = ((argb >> 16) & 0xFF) * a / 255, green = ((argb >> 8) & 0xFF) * a / 255,
                        blue = (argb & 0xFF) * a / 255;
            // LockBits delivers colours not yet multiplied by alpha: for 0x80FF0000 red becomes
            // 255 * 128 / 255 = 128, stored as 0x00800000.
            pTo[x] = (red << 16) | (green << 8) | blue;
        }
    }
    m_pPicture->UnlockBits(&data);
    return true;
}

void CLCDValueGrafik::DropCacheAndInvalidate()
{
    DropPictures();
    if (m_pHost && m_pHost->m_hWnd)
        m_pHost->InvalidateRect(&m_rcHost, FALSE);
}

// Position p is drawn at BaseX() - 17 * p: with a width of 200 the base is 185, position 1 starts
// at 168 and position 10 at 15.
float CLCDValueGrafik::BaseX() const
{
    return static_cast<float>(m_nRight - m_nLeft) * 0.5f + 85.0f;
}

// The right margin of 8 pixels grows with the stretch of the background, while the badge keeps its
// 20: with a width of 200 and a picture as wide it is 200 - 8 - 20 = 172. Without a usable picture
// the factor is 1.
float CLCDValueGrafik::BadgeX() const
{
    const int nWidth = m_nRight - m_nLeft;
    const float k = m_Background.m_pBitmap && m_Background.m_pBitmap->GetWidth() > 0
                        ? static_cast<float>(nWidth) / static_cast<float>(m_Background.m_pBitmap->GetWidth())
                        : 1.0f;
    return static_cast<float>(m_nRight - static_cast<int>(k * 8.0f + 0.5f) - 20);
}

// Turns cells into positions counted from 1 at the right, with kind 0 empty, 1 character and 2
// sign. A point takes no position but marks the next cell, the one to its left: 5, '.', 2, 1 with
// a minus gives 5 in slot 1, 2 with the point in slot 2, 1 in slot 3 and the sign in slot 4.
// DrawParts counts in the same way and must agree; nCount - m + 1 must stay below POSITIONS.
void CLCDValueGrafik::SlotsOf(const unsigned char* cells, int nCount, int nSign, Slot (&slots)[POSITIONS])
{
    for (Slot& slot : slots)
        slot = Slot{ 0, 0, 0 };
    int m = 0, nPoint = 0;
    for (int i = 0; i < nCount; ++i) {
        if (cells[i] == '.') {
            m = 1;
            nPoint = 1;
            continue;
        }
        slots[i - m + 1] = Slot{ 1, cells[i], nPoint };
        nPoint = 0;
    }
    if (nSign != 0)
        slots[nCount - m + 1] = Slot{ 2, nSign, 0 };
}

// To be called only once m_pPicture holds the current state, since ShowChanges takes m_Shown for
// the picture's content.
void CLCDValueGrafik::RememberShown()
{
    std::memcpy(m_Shown.cells, m_Cells, sizeof(m_Cells));
    m_Shown.sign = m_nSign;
    m_Shown.cellCount = m_nCellCount;
    m_Shown.showE = m_bShowE;
    m_Shown.stateE = m_nStateE;
    m_Shown.showR = m_bShowR;
    m_Shown.stateR = m_nStateR;
}

namespace {
// Whether the part whose bounds are (x, y, cx, cy) reaches into the clip (none: everything).
bool Reaches(const Gdiplus::Rect* pClip, float x, float y, float cx, float cy)
{
    return !pClip || (x < static_cast<float>(pClip->GetRight()) && x + cx > static_cast<float>(pClip->X) &&
                      y < static_cast<float>(pClip->GetBottom()) && y + cy > static_cast<float>(pClip->Y));
}

// Bounds of a character cell drawn at (x, y): its segments and point reach from x to
// x + 15.9, so cells 17 apart never share a pixel column; from y - 1 to y + 28 with a pixel
// to spare. Bounds of a badge with its letter, with pixels to spare.
const float kCellSpareX = 0.0f, kCellCX = 16.0f, kCellSpareY = -1.0f, kCellCY = 29.0f;
// The bounds go from 3 pixels left of and above the badge to 23 right and 14 down: E at y = 8
// takes 5 to 22, R at 20 takes 17 to 34, so the two areas overlap.
const float kBadgeSpareX = -3.0f, kBadgeCX = 26.0f, kBadgeSpareY = -3.0f, kBadgeCY = 17.0f;

// Shared by full and partial drawing, so that both place the parts alike. Each part that reaches
// into the clip is drawn, including neighbours the change did not concern, as RenderPart has put
// bare background there first; a null clip draws everything.
void DrawParts(CLCDPlus& characters, Gdiplus::Graphics* pGraphics, const Gdiplus::Rect* pClip,
               const unsigned char* cells, int nCount, int nSign, float fBaseX, float fBadgeX, int bShowE,
               int nStateE, int bShowR, int nStateR)
{
    const Gdiplus::Color clrLit(CLCDValueGrafik::LIT), clrDark(CLCDValueGrafik::DARK);
    bool bPoint = false;
    int m = 0;
    for (int i = 0; i < nCount; ++i) {
        if (cells[i] == '.') {
            m = 1;
            bPoint = true;
            continue;
        }
        const float x = fBaseX - 17.0f * static_cast<float>(i - m + 1);
        if (Reaches(pClip, x + kCellSpareX, 10.0f + kCellSpareY, kCellCX, kCellCY))
            characters.DrawCharacter(pGraphics, clrLit, clrDark, true, cells[i], bPoint, x, 10.0f);
        bPoint = false;
    }
    if (nSign != 0) {
        const float x = fBaseX - 17.0f * static_cast<float>(nCount - m + 1);
        if (Reaches(pClip, x + kCellSpareX, 10.0f + kCellSpareY, kCellCX, kCellCY))
            characters.DrawCharacter(pGraphics, clrLit, clrDark, false, nSign, false, x, 10.0f);
    }
    if (bShowE && Reaches(pClip, fBadgeX + kBadgeSpareX, 8.0f + kBadgeSpareY, kBadgeCX, kBadgeCY))
        DrawIndicatorBadge(pGraphics, fBadgeX, 8.0f, L"E", nStateE, Gdiplus::Color(CLCDValueGrafik::E_LIT),
                           Gdiplus::Color(CLCDValueGrafik::E_DARK));
    if (bShowR && Reaches(pClip, fBadgeX + kBadgeSpareX, 20.0f + kBadgeSpareY, kBadgeCX, kBadgeCY))
        DrawIndicatorBadge(pGraphics, fBadgeX, 20.0f, L"R", nStateR, Gdiplus::Color(CLCDValueGrafik::R_LIT),
                           Gdiplus::Color(CLCDValueGrafik::R_DARK));
}

// Copies the rectangle rc of one 32-bit picture into another of the same size.
bool CopyPixels(Gdiplus::Bitmap* pFrom, Gdiplus::Bitmap* pTo, const Gdiplus::Rect& rc)
{
    Gdiplus::BitmapData from, to;
    Gdiplus::Rect r = rc;
    if (pFrom->LockBits(&r, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &from) != Gdiplus::Ok)
        return false;
    if (pTo->LockBits(&r, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &to) != Gdiplus::Ok) {
        pFrom->UnlockBits(&from);
        return false;
    }
    // Each picture's own Stride steps its rows, as the two may differ; only rc.Width * 4 bytes of
    // a row belong to the rectangle.
    for (int y = 0; y < rc.Height; ++y)
        std::memcpy(static_cast<BYTE*>(to.Scan0) + y * to.Stride, static_cast<BYTE*>(from.Scan0) + y * from.Stride,
                    static_cast<size_t>(rc.Width) * 4);
    pTo->UnlockBits(&to);
    pFrom->UnlockBits(&from);
    return true;
}
} // namespace

void CLCDValueGrafik::Render(Gdiplus::Graphics* pGraphics)
{
    const int nWidth = m_nRight - m_nLeft, nHeight = m_nBottom - m_nTop;
    pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // The background reaches one pixel past the left and right edges and two past the bottom.
    // ShowChanges has to draw m_pBackgroundOnly with the same rectangle, or a refreshed column
    // would differ from its surroundings.
    if (m_Background.m_pBitmap)
        pGraphics->DrawImage(m_Background.m_pBitmap, -1, 0, nWidth + 2, nHeight + 2);
    DrawParts(m_Characters, pGraphics, nullptr, m_Cells, m_nCellCount, m_nSign, BaseX(), BadgeX(), m_bShowE,
              m_nStateE, m_bShowR, m_nStateR);
    pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeDefault);
}

void CLCDValueGrafik::RenderPart(const Gdiplus::Rect& rc)
{
    // Bare background goes in first: smoothed edges blend with what lies below, so drawing over
    // the old character would leave traces of it.
    if (!CopyPixels(m_pBackgroundOnly, m_pPicture, rc))
        return;
    Gdiplus::Graphics graphics(m_pPicture);
    // The clip confines parts that stick out of rc; beyond it the old pixels remain and would be
    // blended a second time.
    graphics.SetClip(rc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    DrawParts(m_Characters, &graphics, &rc, m_Cells, m_nCellCount, m_nSign, BaseX(), BadgeX(), m_bShowE, m_nStateE,
              m_bShowR, m_nStateR);
}

// Compares the state with m_Shown position by position and refreshes just what differs: "12.5" to
// "12.6" touches only position 1. It needs a picture of the current size, else it drops the
// pictures and leaves the work to Paint; unchanged state invalidates nothing.
void CLCDValueGrafik::ShowChanges()
{
    const int nWidth = m_nRight - m_nLeft, nHeight = m_nBottom - m_nTop;
    if (!m_pPicture || static_cast<int>(m_pPicture->GetWidth()) != nWidth ||
        static_cast<int>(m_pPicture->GetHeight()) != nHeight) {
        DropCacheAndInvalidate();
        return;
    }
    if (!m_pBackgroundOnly || static_cast<int>(m_pBackgroundOnly->GetWidth()) != nWidth ||
        static_cast<int>(m_pBackgroundOnly->GetHeight()) != nHeight) {
        delete m_pBackgroundOnly;
        // Stored columns contain the old background, so they go with it.
        m_Columns.clear();
        m_pBackgroundOnly = new Gdiplus::Bitmap(nWidth, nHeight, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(m_pBackgroundOnly);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        if (m_Background.m_pBitmap)
            graphics.DrawImage(m_Background.m_pBitmap, -1, 0, nWidth + 2, nHeight + 2);
    }

    // The columns of the positions that look different, and the badges that do.
    Slot before[POSITIONS], now[POSITIONS];
    SlotsOf(m_Shown.cells, m_Shown.cellCount, m_Shown.sign, before);
    SlotsOf(m_Cells, m_nCellCount, m_nSign, now);
    const Gdiplus::Rect whole(0, 0, nWidth, nHeight);
    const float fBaseX = BaseX();
    const int nCellTop = static_cast<int>(10.0f + kCellSpareY), nCellBottom = nCellTop + static_cast<int>(kCellCY);
    bool bChanged = false;
    for (int p = POSITIONS - 1; p >= 1; --p) {
        if (before[p] == now[p])
            continue;
        // A half pixel in BaseX() is floored here, and 17 columns still hold the 16 of the cell:
        // width 201 gives base 185.5, position 1 at 168.5 and a column from 168 to 185.
        const int x = static_cast<int>(std::floor(fBaseX - 17.0f * static_cast<float>(p) + kCellSpareX));
        Gdiplus::Rect column(x, nCellTop, 17, nCellBottom - nCellTop);
        if (!column.Intersect(whole) || column.IsEmptyArea())
            continue;
        // A column shows its position's character over the background, and the badges
        // where they reach into it: a look drawn once is copied from then on.
        const ColumnKey key = { p, now[p].kind, now[p].value, now[p].point, m_bShowE, m_nStateE, m_bShowR, m_nStateR };
        // The badges are part of the key because they can overlap a column: at width 200 with a
        // background as wide, position 1 covers 168 to 185 and the badge area starts at 169.
        auto it = m_Columns.find(key);
        if (it == m_Columns.end() || !WritePixels(column, it->second)) {
            RenderPart(column);
            std::vector<UINT32> pixels;
            if (ReadPixels(column, pixels))
                m_Columns[key].swap(pixels);
        }
        CopyToScreen(column);
        InvalidatePart(column);
        bChanged = true;
    }
    const int nBadgeX = static_cast<int>(std::floor(BadgeX() + kBadgeSpareX));
    Gdiplus::Rect badges[2];
    int nBadges = 0;
    if (m_Shown.showE != m_bShowE || (m_bShowE && m_Shown.stateE != m_nStateE))
        badges[nBadges++] = Gdiplus::Rect(nBadgeX, static_cast<int>(8.0f + kBadgeSpareY), static_cast<int>(kBadgeCX) + 1,
                                          static_cast<int>(kBadgeCY) + 1);
    if (m_Shown.showR != m_bShowR || (m_bShowR && m_Shown.stateR != m_nStateR))
        badges[nBadges++] = Gdiplus::Rect(nBadgeX, static_cast<int>(20.0f + kBadgeSpareY),
                                          static_cast<int>(kBadgeCX) + 1, static_cast<int>(kBadgeCY) + 1);
    for (int i = 0; i < nBadges; ++i) {
        Gdiplus::Rect rc = badges[i];
        if (!rc.Intersect(whole) || rc.IsEmptyArea())
            continue;
        // Where the E and R areas overlap, RenderPart draws both badges again within the clip, so
        // neither is cut.
        RenderPart(rc);
        CopyToScreen(rc);
        InvalidatePart(rc);
        bChanged = true;
    }
    // Remembered only at the end, as the badge tests above still need the old m_Shown.
    if (bChanged)
        RememberShown();
}

// rc counts from the picture's corner; adding the corner of m_rcHost gives host coordinates. FALSE
// skips erasing, since Paint copies opaque pixels over the area.
void CLCDValueGrafik::InvalidatePart(const Gdiplus::Rect& rc)
{
    if (m_pHost && m_pHost->m_hWnd) {
        CRect rcHost(rc.X, rc.Y, rc.GetRight(), rc.GetBottom());
        rcHost.OffsetRect(m_rcHost.left, m_rcHost.top);
        m_pHost->InvalidateRect(&rcHost, FALSE);
    }
}

bool CLCDValueGrafik::ReadPixels(const Gdiplus::Rect& rc, std::vector<UINT32>& pixels)
{
    Gdiplus::Rect r = rc;
    Gdiplus::BitmapData data;
    if (!m_pPicture || m_pPicture->LockBits(&r, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    pixels.resize(static_cast<size_t>(rc.Width) * static_cast<size_t>(rc.Height));
    for (int y = 0; y < rc.Height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * rc.Width], static_cast<const BYTE*>(data.Scan0) + y * data.Stride,
                    static_cast<size_t>(rc.Width) * 4);
    m_pPicture->UnlockBits(&data);
    return true;
}

bool CLCDValueGrafik::WritePixels(const Gdiplus::Rect& rc, const std::vector<UINT32>& pixels)
{
    // A stored column of another size is refused before anything is written, and ShowChanges then
    // draws it anew.
    if (pixels.size() != static_cast<size_t>(rc.Width) * static_cast<size_t>(rc.Height))
        return false;
    Gdiplus::Rect r = rc;
    Gdiplus::BitmapData data;
    if (!m_pPicture || m_pPicture->LockBits(&r, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    for (int y = 0; y < rc.Height; ++y)
        std::memcpy(static_cast<BYTE*>(data.Scan0) + y * data.Stride, &pixels[static_cast<size_t>(y) * rc.Width],
                    static_cast<size_t>(rc.Width) * 4);
    m_pPicture->UnlockBits(&data);
    return true;
}

void CLCDValueGrafik::BuildCache()
{
    DropPictures();
    const int nWidth = m_nRight - m_nLeft, nHeight = m_nBottom - m_nTop;
    // An empty rectangle leaves neither picture nor section, and Paint then copies nothing.
    if (nWidth <= 0 || nHeight <= 0)
        return;
    m_pPicture = new Gdiplus::Bitmap(nWidth, nHeight, PixelFormat32bppARGB);
    {
        // The block ends the Graphics object before CopyToScreen locks the same bitmap.
        Gdiplus::Graphics graphics(m_pPicture);
        Render(&graphics);
    }
    ++m_nFullRenders;
    RememberShown();
    CopyToScreen(Gdiplus::Rect(0, 0, nWidth, nHeight));
}

// When printing, draws with GDI+ directly at (x, y) and leaves the cached pictures alone; on
// screen it copies from the section. Changed text alone does not make it rebuild, since only size
// and presence are tested.
void CLCDValueGrafik::Paint(CDC* pDC, int x, int y)
{
    if (!pDC)
        return;
    HDC hDC = pDC->GetSafeHdc();
    if (pDC->IsPrinting()) {
        Gdiplus::Graphics graphics(hDC);
        graphics.TranslateTransform(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y));
        Render(&graphics);
        return;
    }
    const int nWidth = m_nRight - m_nLeft, nHeight = m_nBottom - m_nTop;
    if (!m_pPicture || static_cast<int>(m_pPicture->GetWidth()) != nWidth ||
        static_cast<int>(m_pPicture->GetHeight()) != nHeight || !m_hScreenDC)
        BuildCache();
    if (!m_hScreenDC)
        return;
    // Only the part the paint uncovers is copied.
    RECT rcPart = { x, y, x + nWidth, y + nHeight };
    RECT rcClip;
    // If the clip box cannot be read the whole picture is copied; an empty overlap ends here. With
    // x = 10 and a clip from 30, the copy starts at column 20 of the section.
    if (::GetClipBox(hDC, &rcClip) != ERROR && !::IntersectRect(&rcPart, &rcPart, &rcClip))
        return;
    ::BitBlt(hDC, rcPart.left, rcPart.top, rcPart.right - rcPart.left, rcPart.bottom - rcPart.top, m_hScreenDC,
             rcPart.left - x, rcPart.top - y, SRCCOPY);
}
