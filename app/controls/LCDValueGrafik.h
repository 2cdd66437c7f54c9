// The LCD value display: an amber seven-segment number drawn with GDI+. CLCDPlus holds
// the geometry of one character cell and draws it; CLCDValueGrafik draws a whole display
// (background, cells, decimal points, sign and the "E" and "R" badges) into a rectangle
// of its host window and keeps the result as a picture, with a copy ready for the screen.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

#include "GdiPlusBitmap.h"

#include <array>
#include <map>
#include <vector>

enum { IDR_PNG_LCD_BACKGROUND = 179 };

class CLCDPlus
{
public:
    enum { GLYPHS = 9, POINTS = 6, SEGMENTS = 7, SIGN_SHAPES = 3 };
    struct Polygon
    {
        Gdiplus::PointF pt[POINTS];
        int nCount;
    };

    explicit CLCDPlus(float fScale);
    virtual ~CLCDPlus();

    void Layout(float fScale);
    // One cell with its top left at (x, y): digit mode draws the value's segments lit and
    // the others dark; sign mode draws a minus (value < 0) or a plus.
    void DrawCharacter(Gdiplus::Graphics* pGraphics, const Gdiplus::Color& clrLit, const Gdiplus::Color& clrDark,
                       bool bDigitMode, int nValue, bool bDecimalPoint, float x, float y);

    // Whether digit row nValue (blank outside 0..9) lights segment i (order d c b a f e g).
    static bool IsSegmentLit(int nValue, int nSegment);

    Polygon m_Glyphs[GLYPHS];
    float m_fPointX, m_fPointY, m_fPointRadius;
    Polygon m_Segments[SEGMENTS];
    Polygon m_Sign[SIGN_SHAPES];
    Gdiplus::RectF m_rcPoint;
};

// Draws a 20 x 10 pill at (x, y) with a one-letter text in black.
void DrawIndicatorBadge(Gdiplus::Graphics* pGraphics, float x, float y, LPCWSTR pszLetter, int nState,
                        const Gdiplus::Color& clrLit, const Gdiplus::Color& clrDark);

class CLCDValueGrafik
{
public:
    enum { CELLS = 11, BLANK = 255 };

    CLCDValueGrafik();
    virtual ~CLCDValueGrafik();
    CLCDValueGrafik(const CLCDValueGrafik&) = delete;
    CLCDValueGrafik& operator=(const CLCDValueGrafik&) = delete;

    void SetText(LPCSTR pszText, bool bClear);
    void SetIndicators(int nErrorState, int nReferenceState);
    // Shows the display with its top left at (x, y) of pDC: the part within pDC's clip is
    // copied from the screen copy of the kept picture (rendered first when there is none of
    // the current size). A printer gets a full render instead.
    void Paint(CDC* pDC, int x = 0, int y = 0);
    // Renders the whole picture anew and its screen copy with it.
    void BuildCache();
    void Render(Gdiplus::Graphics* pGraphics);

    // What every owner does after a change: drop the kept picture and invalidate the
    // display's rectangle in the host without erasing.
    void DropCacheAndInvalidate();
    // The same result for a new number or new badge states, at a fraction of the cost:
    // only the character positions and badges that look different are drawn again, into
    // the kept picture, and only their columns are invalidated in the host. Without a kept
    // picture of the current size it does what DropCacheAndInvalidate does.
    void ShowChanges();
    // The rectangle in the host; the drawing rectangle follows it.
    void SetRect(const CRect& rc);

    CWnd* m_pHost;
    // The whole picture as last rendered, the background alone at the same size, and what
    // the picture shows.
    Gdiplus::Bitmap* m_pPicture;
    Gdiplus::Bitmap* m_pBackgroundOnly;
    // The picture as the screen shows it (its pixels over black), in a memory device context
    // that paints copy from: a paint costs one BitBlt of the part it uncovers.
    HDC m_hScreenDC;
    HBITMAP m_hScreenBitmap;
    HGDIOBJ m_hScreenOld;
    DWORD* m_pScreenBits;
    // Full renders of the picture so far.
    int m_nFullRenders;
    struct Shown
    {
        unsigned char cells[CELLS];
        signed char sign;
        int cellCount;
        int showE, stateE, showR, stateR;
    } m_Shown;
    CLCDPlus m_Characters;
    CGdiPlusBitmapResource m_Background;
    CRect m_rcHost;
    int m_nLeft, m_nTop, m_nRight, m_nBottom;
    unsigned char m_Cells[CELLS];
    signed char m_nSign;
    int m_nCellCount;
    int m_bShowE, m_nStateE;
    int m_bShowR, m_nStateR;

private:
    // What stands at each character position (1 is the rightmost; the sign one left of
    // the last cell): 0 nothing, 1 a digit cell, 2 the sign.
    struct Slot
    {
        int kind, value, point;
        bool operator==(const Slot& o) const { return kind == o.kind && value == o.value && point == o.point; }
    };
    enum { POSITIONS = CELLS + 2 };
    static void SlotsOf(const unsigned char* cells, int nCount, int nSign, Slot (&slots)[POSITIONS]);
    float BaseX() const;
    float BadgeX() const;
    void RememberShown();
    void DropPictures();
    void DropScreenCopy();
    // Brings rc of the screen copy up to the kept picture (the copy is made first when
    // there is none of the picture's size).
    bool CopyToScreen(const Gdiplus::Rect& rc);
    // Draws what the full render draws, limited to rc: the background copied from the
    // background-only picture, then every part that reaches into rc, clipped, in the
    // full render's order.
    void RenderPart(const Gdiplus::Rect& rc);
    void InvalidatePart(const Gdiplus::Rect& rc);
    bool ReadPixels(const Gdiplus::Rect& rc, std::vector<UINT32>& pixels);
    bool WritePixels(const Gdiplus::Rect& rc, const std::vector<UINT32>& pixels);
    // The looks of character columns drawn so far, by position, what stands there (kind,
    // value, point) and the badges' states; dropped with the picture and the background.
    typedef std::array<int, 8> ColumnKey;
    std::map<ColumnKey, std::vector<UINT32>> m_Columns;

public:
    // Colours of the display.
    static const Gdiplus::ARGB LIT = 0xFFFFDC00;       // RGB(255, 220, 0)
    static const Gdiplus::ARGB DARK = 0xFF403800;      // RGB(64, 56, 0)
    static const Gdiplus::ARGB E_LIT = 0xFFFF0000;
    static const Gdiplus::ARGB E_DARK = 0xFF440000;    // RGB(68, 0, 0)
    static const Gdiplus::ARGB R_LIT = 0xFFFFDC00;
    static const Gdiplus::ARGB R_DARK = 0xFF063507;    // RGB(6, 53, 7)
};
