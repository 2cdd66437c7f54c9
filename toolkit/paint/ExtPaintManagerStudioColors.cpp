// The colour tables of the Visual Studio 2005 and 2008 looks: the Office 2003 table with the
// Studio's beige or grey tool windows, its caption colours and the 2008 menu border.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtColor.h"
#include "ExtPaintManagerHolder.h"

namespace {

// install appends a colour and points the id at it; point makes the id follow a table index;
// share gives an id the index another id has.
struct StudioTable
{
    explicit StudioTable(CExtPaintManager& pm) : m_pm(pm) {}
    // Each call takes a new slot, even for an id that already has one. The id moves to the new
    // slot, while ids shared with it earlier stay on the old one.
    int install(int nId, COLORREF clr)
    {
        const int nIndex = m_pm.SetColorAt(clr, -1);
        m_pm.MapColorId(nId, nIndex);
        return nIndex;
    }
    void point(int nId, int nIndex) { m_pm.MapColorId(nId, nIndex); }
    void share(int nId, int nOtherId)
    {
        // Copies the index as it is now, so the other id must be mapped before this call; if it is
        // not in the map, nothing changes.
        auto it = m_pm.m_mapColorIds.find(nOtherId);
        if (it != m_pm.m_mapColorIds.end())
            m_pm.MapColorId(nId, it->second);
    }
    COLORREF lc(int n) { return m_pm.LookupColor(n, nullptr, 0); }
    CExtPaintManager& m_pm;
};

COLORREF StudioAdj(COLORREF c, double h, double l, double s) { return ColorAdjustHLS(c, h, l, s); }
COLORREF StudioMix(COLORREF a, COLORREF b, int w) { return ColorBlendByPercent(a, b, w); }

} // namespace

void CExtPaintManagerStudio2005::InitColorTable()
{
    // The Office 2003 table comes first because everything below adds to it or remaps its ids. At
    // 8 bits per pixel or less it is left as it is.
    CExtPaintManagerOffice2003::InitColorTable();
    if (extpaint::ScreenBits() <= 8)
        return;
    StudioTable t(*this);
    // This step has to precede the blends below: for schemes other than 3 it rewrites the button
    // face and shadow slots, and the blends are meant to be mixed from those new values.
    if (IsThemedColorSchemeActive())
        InitStudioThemedColors();
    else {
        t.point(4000, COLOR_INACTIVECAPTION);
        t.point(4001, COLOR_ACTIVECAPTION);
        t.point(4002, COLOR_ACTIVECAPTION);
    }
    // The selection and menu-check colours from the button face and the window.
    t.install(1021, StudioMix(t.lc(COLOR_3DFACE), t.lc(COLOR_WINDOW), 50));
    t.install(1022, StudioMix(t.lc(COLOR_3DSHADOW), t.lc(COLOR_WINDOW), 60));
    t.install(1023, t.lc(COLOR_WINDOWTEXT));
    t.install(1024, t.lc(COLOR_WINDOWTEXT));
    t.share(1025, 1023);
    t.share(1026, 1024);
    t.install(1027, StudioMix(t.lc(COLOR_3DFACE), t.lc(COLOR_WINDOW), 39));
    t.install(1029, StudioMix(t.lc(COLOR_3DSHADOW), t.lc(COLOR_WINDOW), 60));
    // 1029 and 1027 must already be installed here, since share copies their current index.
    t.share(1028, 1029);
    t.share(1030, 1027);
}

void CExtPaintManagerStudio2005::InitStudioThemedColors()
{
    StudioTable t(*this);
    const int nScheme = GetLunaColorScheme();
    // Scheme 3 has no base colours of its own; its captions are constants.
    COLORREF A = 0, B = 0;
    // A is the ground colour and B the accent that nearly all shades below derive from. Schemes 1,
    // 4, 5 and 6 get 225,225,210 and 49,106,197 from the 2005 override. Both start as black so
    // that they are defined even if the call writes nothing.
    GetThemedGradientColors(&A, &B);

    if (nScheme != 3) {
        COLORREF P1 = StudioAdj(A, 0, 0.95, -0.05);
        {
            // Warms the light shade by moving red 40 percent and green 20 percent of the way to
            // 255, with blue unchanged. A red of 205 becomes 205 + 20 = 225 and a green of 205
            // becomes 215; neither can pass 255.
            int r = GetRValue(P1), g = GetGValue(P1);
            r += ::MulDiv(255 - r, 40, 100);
            g += ::MulDiv(255 - g, 20, 100);
            P1 = RGB(r, g, GetBValue(P1));
        }
        // Integer division truncates: from 225,225,210 this gives 224,223,208, and the stronger
        // factor for S gives 192,192,179.
        const COLORREF Q = RGB(GetRValue(A) * 999 / 1000, GetGValue(A) * 995 / 1000,
                               GetBValue(A) * 995 / 1000);
        const COLORREF S = RGB(GetRValue(A) * 857 / 1000, GetGValue(A) * 857 / 1000,
                               GetBValue(A) * 857 / 1000);

        t.install(1000, A);
        t.install(1001, StudioAdj(B, 0, 0.7, 0));
        t.point(1002, COLOR_3DFACE);
        // One slot serves all nine ids of the two loops, so changing that slot would recolour them
        // together.
        const int nLight = SetColorAt(P1, -1);
        for (int nId = 1003; nId <= 1008; ++nId)
            MapColorId(nId, nLight);
        for (int nId = 1012; nId <= 1014; ++nId)
            MapColorId(nId, nLight);
        t.point(1015, COLOR_WINDOWTEXT);
        t.point(1016, COLOR_WINDOWTEXT);
        t.point(1017, COLOR_GRAYTEXT);
        // Pointing at the slot instead of copying its colour lets this id pick up the new button
        // face written further down. The same holds for 1002, and for 3014 with the shadow slot.
        t.point(2011, COLOR_3DFACE);
        t.install(2012, S);
        t.point(2007, COLOR_BTNTEXT);
        t.install(2000, A);
        t.install(2001, P1);
        t.install(2002, S);
        t.install(2003, StudioAdj(B, 0, 0.5, 0));
        t.install(2004, B);
        t.install(2005, B);
        t.install(2006, Q);
        t.install(2010, A);
        t.install(3000, StudioAdj(A, 0, 0.8, 0));
        t.install(3001, StudioAdj(A, 0, 0.15, 0));
        t.install(3010, StudioAdj(A, 0, 0.98, 0));
        t.install(3011, StudioAdj(A, 0, -0.4, 0));
        t.install(3003, StudioAdj(A, 0, -0.2, 0));
        t.install(3002, StudioAdj(A, 0, 0.95, 0));
        t.install(3004, StudioAdj(A, 0, 0.6, 0));
        t.install(3005, StudioAdj(A, 0, -0.4, -0.4));
        t.install(3006, StudioAdj(B, 0, 0.7, 0));
        t.install(3007, StudioAdj(B, 0, 0.7, 0));
        t.install(3008, StudioAdj(B, 0, 0.5, 0));
        t.install(3009, StudioAdj(B, 0, 0.5, 0));
        t.install(3012, StudioAdj(A, 0, 0.97, 0));
        t.install(3013, StudioAdj(A, 0, -0.97, 0));
        t.point(3014, COLOR_3DSHADOW);

        // The tool-window colours: beige for the blue, olive and royale styles, grey for
        // the newer systems, computed from the base colour otherwise.
        const bool bBeige = nScheme == 1 || nScheme == 2 || nScheme == 4;
        const bool bGrey = nScheme == 5 || nScheme == 6;
        // Replaces four colours installed just above, so it must stay after them.
        if (bGrey) {
            t.install(3004, RGB(236, 236, 236));
            t.install(3005, RGB(160, 160, 160));
            t.install(3000, RGB(251, 251, 251));
            t.install(3001, RGB(240, 240, 240));
        }
        // Reads back what was installed for 2000 above, so the read cannot move ahead of that
        // install.
        const COLORREF c2000 = t.lc(2000);
        struct Row { int nId; COLORREF beige, grey, computed; };
        // All three columns are worked out for each row, but the loop below installs only one of
        // them. The computed column serves schemes that are neither beige nor grey, such as 0.
        const Row rows[] = {
            { 3043, RGB(251, 251, 249), StudioAdj(A, 0, 0.98, 0), StudioAdj(A, 0, 0.98, 0) },
            { 3044, RGB(247, 245, 239), StudioAdj(c2000, 0, -0.2, -0.1), StudioAdj(c2000, 0, -0.2, -0.1) },
            { 3039, RGB(250, 249, 245), RGB(251, 251, 251), StudioAdj(A, 0, 0.75, 0.15) },
            { 3040, RGB(235, 231, 224), RGB(244, 244, 244), StudioAdj(A, 0, 0.65, 0.15) },
            { 3041, RGB(180, 182, 153), RGB(242, 242, 242), StudioAdj(A, 0, -0.22, -0.25) },
            { 3042, RGB(163, 163, 124), RGB(242, 242, 242), StudioAdj(A, 0, -0.6, 0) },
            { 3015, RGB(252, 252, 249), RGB(252, 252, 252), StudioAdj(A, 0, 0.98, 0) },
            { 3016, RGB(246, 244, 236), RGB(248, 248, 248),
              StudioAdj(StudioAdj(c2000, 0, -0.2, -0.1), 0, 0.55, 0) },
            { 3017, RGB(186, 186, 160), RGB(241, 241, 241), StudioAdj(c2000, 0, -0.2, -0.1) },
            { 3018, RGB(245, 245, 241), StudioAdj(RGB(252, 252, 252), 0, -0.1, 0), StudioAdj(A, 0, 0.98, 0) },
            { 3019, RGB(222, 222, 209), StudioAdj(RGB(248, 248, 248), 0, -0.1, 0),
              StudioAdj(StudioAdj(c2000, 0, -0.4, -0.1), 0, 0.55, 0) },
            { 3020, RGB(165, 165, 127), StudioAdj(RGB(241, 241, 241), 0, -0.1, 0),
              StudioAdj(c2000, 0, -0.4, -0.1) },
            { 2008, RGB(138, 134, 122), StudioAdj(A, 0, -0.5, 0), StudioAdj(A, 0, -0.5, 0) },
        };
        for (const Row& r : rows)
            t.install(r.nId, bBeige ? r.beige : (bGrey ? r.grey : r.computed));

        t.install(3021, StudioAdj(B, 0, 0.7, 0));
        t.install(3022, StudioAdj(B, 0, 0.7, 0));
        for (int nId = 3023; nId <= 3026; ++nId)
            t.install(nId, StudioAdj(B, 0, 0.5, 0));
        InstallOffice2003Shades(A);
        m_nOutlineColorId = 3005;
        // An explicit index overwrites the system colour's slot instead of appending, so ids
        // already pointed at these slots change with them.
        SetColorAt(A, COLOR_3DFACE);
        SetColorAt(StudioAdj(A, 0, 0.1, 0), COLOR_3DLIGHT);
        SetColorAt(StudioAdj(A, 0, 0.95, 0), COLOR_BTNHIGHLIGHT);
        SetColorAt(StudioAdj(A, 0, -0.3, -0.5), COLOR_3DSHADOW);
        SetColorAt(StudioAdj(A, 0, -0.7, -0.5), COLOR_3DDKSHADOW);
    }

    // The caption colours of the tool windows.
    COLORREF c4000, c4001, c4002;
    // The three caption colours have no initial value, so every case must set all of them. Schemes
    // 0, 5 and 6 take the default and derive theirs from A.
    switch (nScheme) {
    case 1:
    case 4:
        c4000 = RGB(204, 199, 186), c4001 = RGB(59, 128, 237), c4002 = RGB(49, 106, 197);
        break;
    case 2:
        c4000 = RGB(204, 199, 186), c4001 = RGB(182, 195, 146), c4002 = RGB(145, 160, 117);
        break;
    case 3:
        c4000 = RGB(240, 240, 245), c4001 = RGB(211, 212, 221), c4002 = RGB(166, 165, 191);
        break;
    default:
        c4000 = StudioAdj(A, 0, 0.8, 0), c4001 = StudioAdj(A, 0, 0.4, 0), c4002 = StudioAdj(A, 0, -0.15, 0);
        break;
    }
    t.install(4000, c4000);
    t.install(4001, c4001);
    t.install(4002, c4002);
}

void CExtPaintManagerStudio2008::InitColorTable()
{
    CExtPaintManagerStudio2005::InitColorTable();
    // The image is loaded afresh each time because the end of this method may recolour its pixels
    // in place. Without the reload, building the table again for another scheme would keep the
    // recoloured copy. A failed load leaves it empty, and the recolouring is then skipped.
    CExtBitmapCache& bmpSixth = m_arrMenuSelectionSkins[5];
    bmpSixth.Empty();
    if (!bmpSixth.LoadFromResource(MAKEINTRESOURCEA(30621)))
        bmpSixth.Empty();
    StudioTable t(*this);
    // The two 5000 ids still need a mapping on low-colour screens, so they follow system colours
    // there.
    if (extpaint::ScreenBits() <= 8) {
        t.point(5000, COLOR_3DSHADOW);
        t.point(5001, COLOR_WINDOW);
        return;
    }
    const int nScheme = GetLunaColorScheme();
    struct Bands { COLORREF F, G, H, border, background; };
    const COLORREF white = RGB(255, 255, 255);
    bool bBands = true, bDarkened = false;
    Bands b = {};
    // The grouping differs from the 2005 table: 4 and 5 belong together here, while there 4 goes
    // with the beige schemes. Scheme 6 falls to the default, which leaves the bands of the 2005
    // table in place and takes only border and background from the current colours.
    switch (nScheme) {
    case 0:
        b = { RGB(241, 241, 241), RGB(241, 241, 241), RGB(241, 241, 241), RGB(197, 194, 184), white };
        break;
    case 1:
        b = { RGB(247, 246, 239), RGB(242, 240, 229), RGB(233, 230, 214), RGB(197, 194, 184), white };
        break;
    case 2:
        b = { RGB(232, 233, 242), RGB(216, 216, 227), RGB(193, 193, 211), RGB(110, 109, 143), white };
        break;
    case 3:
        b = { RGB(247, 246, 248), RGB(241, 240, 242), RGB(241, 240, 242), RGB(193, 193, 196), white };
        break;
    case 4:
    case 5:
        b = { RGB(243, 245, 248), RGB(233, 236, 250), RGB(213, 217, 231), RGB(170, 171, 190),
              RGB(252, 252, 252) };
        bDarkened = true;
        break;
    default:
        bBands = false;
        b.border = t.lc(COLOR_3DSHADOW);
        b.background = t.lc(COLOR_WINDOW);
        break;
    }
    // Runs after the 2005 table so that these eight ids override its tool-window colours for
    // schemes 4 and 5.
    if (bDarkened) {
        t.install(3004, RGB(195, 202, 218));
        t.install(3005, RGB(233, 236, 250));
        t.install(3000, RGB(244, 247, 252));
        t.install(3001, RGB(233, 236, 250));
        t.install(3039, RGB(250, 250, 253));
        t.install(3040, RGB(223, 227, 241));
        t.install(3041, RGB(196, 203, 219));
        t.install(3042, RGB(181, 190, 206));
    }
    if (bBands) {
        // Each band colour goes to one id, and the same colour with its lightness shifted by -0.1
        // goes to the id three higher: F to 3015 and 3018, G to 3016 and 3019, H to 3017 and 3020.
        t.install(3015, b.F);
        t.install(3018, StudioAdj(b.F, 0, -0.1, 0));
        t.install(3016, b.G);
        t.install(3019, StudioAdj(b.G, 0, -0.1, 0));
        t.install(3017, b.H);
        t.install(3020, StudioAdj(b.H, 0, -0.1, 0));
    }
    t.install(5000, b.border);
    t.install(5001, b.background);
    if (bDarkened) {
        t.install(3018, StudioAdj(b.F, 0, -0.1, 0));
        t.install(3019, StudioAdj(b.G, 0, -0.1, 0));
        t.install(3020, StudioAdj(b.H, 0, -0.1, 0));
    }
    // Here 1019 follows the highlight text colour, to go with an image painted in the highlight
    // colour. All other combinations of system and scheme use the window text colour.
    if (!g_PaintManagerHolder.IsWinVistaOrLater() && nScheme == 0) {
        t.point(1019, COLOR_HIGHLIGHTTEXT);
        // The menu border image in the system's selection colour, its shape kept.
        const COLORREF clrSelection = t.lc(COLOR_HIGHLIGHT);
        // The conversion gives the pixels an alpha channel to read; an empty image or a failed
        // conversion leaves the image as loaded.
        if (!bmpSixth.IsEmpty() && bmpSixth.ConvertTo32Bpp()) {
            const SIZE size = bmpSixth.GetSize();
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x) {
                    BYTE nAlpha = 0;
                    // Only the alpha is wanted and the returned colour is dropped. Writing the
                    // alpha back with the new colour keeps transparent pixels transparent and soft
                    // edges soft.
                    bmpSixth.GetPixelColor(x, y, &nAlpha);
                    bmpSixth.SetPixelColor(x, y, clrSelection, nAlpha);
                }
        }
    } else {
        t.point(1019, COLOR_WINDOWTEXT);
    }
}
