// The Office 2003 colour table on top of the XP table: the dock-area, toolbar and menu
// gradients, dots and frames of the gradient look.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtColor.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtCmdIcon.h"
#include "ExtGlyphPaint.h"

#include <algorithm>

namespace {

// Filling the colour table: install appends a colour and points the id at it, point
// makes the id follow a table index, share gives an id the index another id has.
struct TableBuilder
{
    explicit TableBuilder(CExtPaintManager& pm) : m_pm(pm) {}
    void install(int nId, COLORREF clr) { m_pm.MapColorId(nId, m_pm.SetColorAt(clr, -1)); }
    void point(int nId, int nIndex) { m_pm.MapColorId(nId, nIndex); }
    void share(int nId, int nOtherId)
    {
        // Only the index is copied. If nOtherId is not mapped yet, nothing happens, so the other
        // id must be installed first; if it is mapped anew later, nId keeps the old colour.
        auto it = m_pm.m_mapColorIds.find(nOtherId);
        if (it != m_pm.m_mapColorIds.end())
            m_pm.MapColorId(nId, it->second);
    }
    // Reads the table as it stands at this moment. Colours derived from other entries therefore
    // depend on the order of the install calls.
    COLORREF lc(int n) { return m_pm.LookupColor(n, nullptr, 0); }
    CExtPaintManager& m_pm;
};

// The three numbers apply to hue, lightness and saturation, in this order.
COLORREF adj(COLORREF c, double h, double l, double s) { return ColorAdjustHLS(c, h, l, s); }
COLORREF mix(COLORREF a, COLORREF b, int w) { return ColorBlendByPercent(a, b, w); }

} // namespace

void CExtPaintManagerOffice2003::InitColorTable()
{
    // The ids are cleared before anything else because two of the three ways through this function
    // never set them. Without the reset, the ids of an earlier themed table would survive a change
    // to system colours.
    for (int& n : m_arrButtonHighlightIds)
        n = -1;
    m_nOutlineColorId = -1;
    // The holder's scheme detection has run with the system fonts and brushes just before.
    CExtPaintManagerXP::InitColorTable();

    // The entries 2000, 2001 and 2003 read further down are not installed in this function, so
    // they have to come from the XP table. The base call must stay in front.
    TableBuilder t(*this);

    // On screens with up to 256 colours only the frame colour of PaintControlBarBorders is added,
    // which that method uses without looking at the colour depth. The gradient painters test for
    // the same limit of 8 bits and leave the work to the XP look.
    if (extpaint::ScreenBits() <= 8) {
        t.install(3014, t.lc(COLOR_3DSHADOW));
        return;
    }
    COLORREF A = 0, B = 0;
    // Both conditions are needed: a themed scheme can be active while its two base colours cannot
    // be determined. In that case the table is built from the system colours below.
    if (IsThemedColorSchemeActive() && GetThemedGradientColors(&A, &B)) {
        InitThemedColorTable(A, B);
        return;
    }
    // The colours derived from the system colours.
    t.install(3000, mix(t.lc(COLOR_3DFACE), t.lc(COLOR_WINDOW), 222));
    t.point(3001, COLOR_3DFACE);
    t.install(3010, RGB(255, 255, 255));
    t.install(3011, adj(t.lc(COLOR_WINDOW), 0, -0.36, -0.8));
    t.install(3003, adj(t.lc(COLOR_3DSHADOW), 0, 0.2, 0));
    t.point(3002, COLOR_WINDOW);
    t.install(3004, adj(t.lc(COLOR_3DSHADOW), 0, 0.7, 0.1));
    t.install(3005, adj(t.lc(COLOR_3DSHADOW), 0, -0.05, 0));
    t.install(3007, adj(t.lc(2003), 0, 0.3, 0));
    // Sharing works only once 3007 exists, which is why the higher id is installed first. The pair
    // 3008 and 3009 follows the same pattern.
    t.share(3006, 3007);
    t.install(3009, adj(t.lc(2003), 0, 0.6, 0));
    t.share(3008, 3009);
    t.point(3012, COLOR_WINDOW);
    t.point(3013, COLOR_BTNTEXT);
    t.point(3014, COLOR_3DSHADOW);
    t.install(3015, mix(t.lc(COLOR_WINDOW), t.lc(2001), 0));
    t.install(3016, adj(t.lc(2000), 0, 0.4, 0));
    t.install(3017, adj(t.lc(2000), 0, -0.04, 0));
    t.install(3018, mix(t.lc(COLOR_WINDOW), t.lc(2000), 500));
    // This and the next colour are derived from 3017, so they must come after its installation
    // above.
    t.install(3019, adj(t.lc(3017), 0, 0.3, 0));
    t.install(3020, adj(t.lc(3017), 0, -0.04, 0));
    // The button gradient ends in the same two colours as the gradient of the bar, so 3043 and
    // 3044 get no entries of their own.
    t.share(3043, 3015);
    t.share(3044, 3017);
    for (int nId = 3021; nId <= 3024; ++nId)
        t.install(nId, t.lc(CLR_3DFACE_IN));
    t.install(3025, t.lc(2003));
    t.install(3026, t.lc(2003));
    t.install(3027, t.lc(COLOR_3DSHADOW));
    t.install(3028, t.lc(COLOR_3DLIGHT));
    t.install(3029, t.lc(COLOR_3DSHADOW));
    t.install(3030, t.lc(COLOR_3DHILIGHT));
    t.install(3031, t.lc(COLOR_3DLIGHT));
    t.share(3032, 3030);
    t.share(3033, 3031);
    t.share(3034, 3027);
    t.install(3035, t.lc(COLOR_3DHILIGHT));
    t.install(3036, t.lc(COLOR_3DLIGHT));
    t.install(3037, t.lc(2001));
    t.install(3038, mix(t.lc(COLOR_WINDOW), t.lc(COLOR_3DFACE), 550));
    t.install(1021, mix(t.lc(COLOR_3DFACE), t.lc(COLOR_WINDOW), 50));
    t.install(1022, t.lc(COLOR_3DFACE));
    t.point(1023, COLOR_WINDOWTEXT);
    t.point(1024, COLOR_WINDOWTEXT);
    t.share(1025, 1023);
    t.share(1026, 1024);
    t.install(1027, mix(t.lc(COLOR_3DFACE), t.lc(COLOR_WINDOW), 39));
    t.install(1029, mix(t.lc(COLOR_3DFACE), t.lc(COLOR_WINDOW), 70));
    // The lower id takes over the colour of 1029 and 1030 that of 1027, so both sources are
    // installed before. The themed table fills these four ids in the same pairs.
    t.share(1028, 1029);
    t.share(1030, 1027);
}

// Fills the table from two base colours: A serves the surfaces, shadows and lines, B the highlight
// colours. It runs on top of the XP table and replaces the mapping of the ids it installs.
void CExtPaintManagerOffice2003::InitThemedColorTable(COLORREF A, COLORREF B)
{
    TableBuilder t(*this);
    const int nScheme = GetLunaColorScheme();

    // P is a very light tint of A. Red is moved 40 percent and green 20 percent of the way to 255
    // while blue is kept: red 200 becomes 222 and green 200 becomes 211.
    COLORREF P = adj(A, 0, 0.95, -0.05);
    {
        int r = GetRValue(P), g = GetGValue(P);
        r += ::MulDiv(255 - r, 40, 100);
        g += ::MulDiv(255 - g, 20, 100);
        P = adj(RGB(r, g, GetBValue(P)), 0, 0.06, 0.05);
    }
    // Q and S are A scaled down per channel in thousandths with integer arithmetic. A channel of
    // 200 gives 199 for Q, which is hardly darker, and 171 for S.
    const COLORREF Q = RGB(GetRValue(A) * 999 / 1000, GetGValue(A) * 995 / 1000,
                           GetBValue(A) * 995 / 1000);
    const COLORREF S = RGB(GetRValue(A) * 857 / 1000, GetGValue(A) * 857 / 1000,
                           GetBValue(A) * 857 / 1000);
    const COLORREF T = adj(adj(adj(A, 0, 0.2, 0), 0, -0.25, 0.1), 0, -0.5, 0);

    t.install(1000, adj(A, 0, 0.2, 0));
    t.install(1001, adj(B, 0.02, 0.6, 0.45));
    t.point(1002, COLOR_3DFACE);
    // One entry is appended and the twelve ids from 1003 to 1014 are pointed at it. Calling
    // install in the loop would add twelve equal entries.
    const int nShadows = SetColorAt(adj(A, 0, -0.25, 0), -1);
    for (int nId = 1003; nId <= 1014; ++nId)
        MapColorId(nId, nShadows);
    t.point(1015, COLOR_WINDOWTEXT);
    t.point(1016, COLOR_WINDOWTEXT);
    t.point(1017, COLOR_GRAYTEXT);
    t.point(2007, COLOR_BTNTEXT);
    t.install(1018, RGB(0, 0, 0));
    t.install(1019, RGB(0, 0, 0));
    t.point(1020, COLOR_GRAYTEXT);
    t.point(2011, COLOR_3DFACE);
    t.install(2012, S);
    t.install(2000, adj(A, 0, 0.2, 0));
    t.install(2001, P);
    t.install(2002, S);
    t.install(2003, adj(B, 0, -0.3, 0.45));
    t.install(2004, T);
    t.install(2005, T);
    t.install(2006, Q);
    t.install(2010, adj(A, 0, 0.5, 0));
    // Scheme 3, the silver one, gets its own lightness and saturation for the two dock-area
    // colours; the other schemes share one formula.
    t.install(3000, nScheme == 3 ? adj(A, 0, 0.845, 0.1) : adj(A, 0, 0.43, 0));
    t.install(3001, nScheme == 3 ? adj(A, 0, 0.45, 0.1) : adj(A, 0.02, 0.07, 0));
    t.install(3010, adj(A, 0, 0.98, 0));
    t.install(3011, adj(A, 0, -0.45, 0));
    t.install(3003, adj(A, 0, -0.6, 0));
    t.install(3002, adj(A, 0, 0.95, 0));
    t.install(3004, adj(A, 0, -0.1, 0));
    t.install(3005, adj(A, 0, -0.6, 0));
    t.install(3006, adj(B, 0, 0.85, 0));
    t.install(3007, adj(B, 0, -0.05, 0));
    t.install(3008, adj(B, 0, 0.3, 0));
    t.install(3009, adj(B, 0, -0.3, 0));
    t.install(3012, adj(A, 0, 0.97, 0));
    t.install(3013, adj(A, 0, -0.97, 0));
    t.point(3014, COLOR_3DSHADOW);

    // The first scheme group: computed from A without a known scheme, else the constant
    // blue, olive or silver set.
    struct SchemeRow { int nId; COLORREF clrBlue, clrOlive, clrSilver; };
    static const SchemeRow s_first[] = {
        { 3043, RGB(227, 239, 255), RGB(237, 239, 214), RGB(231, 233, 241) },
        { 3044, RGB(123, 164, 224), RGB(181, 196, 143), RGB(172, 170, 194) },
        { 3039, RGB(221, 236, 254), RGB(244, 247, 222), RGB(243, 244, 250) },
        { 3040, RGB(202, 225, 252), RGB(206, 220, 167), RGB(225, 226, 236) },
        { 3041, RGB(110, 155, 216), RGB(177, 192, 139), RGB(134, 130, 166) },
        { 3042, RGB(59, 97, 156), RGB(96, 128, 88), RGB(124, 124, 148) },
        { 3015, RGB(227, 239, 255), RGB(255, 255, 237), RGB(249, 249, 255) },
        { 3016, RGB(202, 225, 252), RGB(206, 219, 167), RGB(225, 226, 236) },
        { 3017, RGB(135, 173, 228), RGB(184, 199, 146), RGB(159, 157, 185) },
        { 3018, RGB(203, 221, 246), RGB(230, 230, 209), RGB(215, 215, 226) },
        { 3019, RGB(161, 196, 248), RGB(186, 200, 143), RGB(184, 185, 202) },
        { 3020, RGB(121, 161, 220), RGB(164, 180, 120), RGB(128, 126, 158) },
        { 2008, RGB(0, 45, 150), RGB(117, 141, 94), RGB(124, 124, 148) },
    };
    // Schemes 1 to 6 use constants, with 4, 5 and 6 falling into the blue column. Values such as 0
    // or 7 have no column and are computed.
    const bool bComputed = nScheme <= 0 || nScheme > 6;
    for (const SchemeRow& row : s_first) {
        COLORREF clr;
        if (bComputed) {
            // Entry 2000 was installed above from A, so this reads the themed colour and not the
            // one of the XP table.
            const COLORREF c2000 = t.lc(2000);
            switch (row.nId) {
            case 3043: clr = adj(A, 0, 0.75, 0); break;
            case 3044: clr = adj(c2000, 0, -0.1, 0); break;
            case 3039: clr = adj(A, 0, 0.75, 0.15); break;
            case 3040: clr = adj(A, 0, 0.65, 0.15); break;
            case 3041: clr = adj(A, 0, -0.22, -0.25); break;
            case 3042: clr = adj(A, 0, -0.6, 0); break;
            case 3015: clr = adj(A, 0, 0.75, 0); break;
            case 3016: clr = adj(adj(c2000, 0, -0.1, 0), 0, 0.55, 0); break;
            case 3017: clr = adj(c2000, 0, -0.1, 0); break;
            case 3018: clr = adj(A, 0, 0.3, 0); break;
            case 3019: clr = adj(adj(A, 0, -0.25, 0), 0, 0.55, 0); break;
            case 3020: clr = adj(A, 0, -0.25, 0); break;
            // Serves 2008, the only row without a case of its own. A row added to the table needs
            // its own case, or it silently gets this formula.
            default:   clr = adj(A, 0, -0.68, 0); break;
            }
        } else {
            clr = nScheme == 2 ? row.clrOlive : nScheme == 3 ? row.clrSilver : row.clrBlue;
        }
        t.install(row.nId, clr);
    }

    t.install(3021, adj(B, 0.05, 0.75, 0));
    t.install(3022, adj(B, -0.05, -0.02, 0));
    t.install(3023, adj(B, 0.02, 0.4, 0));
    t.install(3024, adj(B, -0.07, -0.31, 0));
    t.install(3025, adj(B, -0.07, -0.31, 0));
    t.install(3026, adj(B, 0.02, 0.4, 0));
    // Must follow the loop, because it copies 3015 and 3017, which are installed there.
    InstallOffice2003Shades(A);
    // From here on PaintControlBarClientArea draws a line along the far edge of gradient bars.
    // With the system-colour table the id stays -1 and there is no such line.
    m_nOutlineColorId = 3042;

    // Passing an index replaces that entry instead of appending one. Ids pointed at these indexes
    // above, such as 1002 and 2011 at the face colour and 3014 at the shadow colour, change along
    // with it.
    SetColorAt(A, COLOR_3DFACE);
    SetColorAt(adj(A, 0, 0.45, 0.1), COLOR_3DLIGHT);
    SetColorAt(adj(A, 0, 0.75, 0), COLOR_BTNHIGHLIGHT);
    SetColorAt(adj(A, 0, -0.45, 0.1), COLOR_3DSHADOW);
    SetColorAt(adj(A, 0, -0.75, 0), COLOR_3DDKSHADOW);

    COLORREF V1, V2, V3, V4, V5, V6;
    // The computed variant reads the face colour, so it has to stay below the replacement of the
    // system entries to be built on A.
    if (bComputed) {
        V1 = mix(t.lc(COLOR_3DFACE), t.lc(COLOR_WINDOW), 50);
        V2 = t.lc(COLOR_3DFACE);
        V3 = V4 = t.lc(COLOR_WINDOWTEXT);
        V5 = mix(t.lc(COLOR_3DFACE), t.lc(COLOR_WINDOW), 39);
        V6 = mix(t.lc(COLOR_3DFACE), t.lc(COLOR_WINDOW), 70);
    } else if (nScheme == 2) {
        V1 = RGB(243, 242, 231); V2 = RGB(190, 198, 152); V3 = V4 = RGB(90, 107, 70);
        V5 = RGB(210, 223, 174); V6 = RGB(161, 176, 128);
    } else if (nScheme == 3) {
        V1 = RGB(238, 238, 244); V2 = RGB(177, 176, 195); V3 = V4 = RGB(92, 91, 121);
        V5 = RGB(207, 207, 222); V6 = RGB(169, 168, 191);
    } else {
        V1 = RGB(221, 236, 254); V2 = RGB(74, 122, 201); V3 = V4 = RGB(0, 45, 134);
        V5 = RGB(196, 219, 249); V6 = RGB(101, 143, 224);
    }
    t.install(1021, V1);
    t.install(1022, V2);
    t.install(1023, V3);
    t.install(1024, V4);
    t.share(1025, 1023);
    t.share(1026, 1024);
    t.install(1027, V5);
    t.install(1028, V6);
    t.install(1029, V6);
    t.install(1030, V5);
}

// Adds the shades for separators and similar details and fills the list of highlight ids. Entries
// 3015, 3017 and 3021 to 3026 must already be installed when it is called.
void CExtPaintManagerOffice2003::InstallOffice2003Shades(COLORREF A)
{
    TableBuilder t(*this);
    t.install(3027, adj(A, 0.1, -0.55, 0));
    t.install(3028, adj(A, 0.02, -0.23, -0.25));
    t.install(3029, adj(A, 0.05, -0.6, 0));
    t.install(3030, adj(A, 0, 0.45, 0));
    t.install(3031, adj(A, 0, 0, 0));
    t.share(3032, 3030);
    t.share(3033, 3031);
    t.share(3034, 3027);
    t.install(3035, adj(A, 0, 0.55, 0.2));
    t.install(3036, adj(A, 0, -0.13, -0.15));
    t.install(3037, t.lc(3015));
    t.install(3038, t.lc(3017));
    // The slots 0 to 5 get the ids 3021 to 3026. They hold ids and not colours, so a later
    // remapping of an id is picked up.
    for (int i = 0; i < 6; ++i)
        m_arrButtonHighlightIds[i] = 3021 + i;
}

// ---- construction and answers --------------------------------------------------------------

namespace {

DWORD BarFlagsOf(CObject* pBar)
{
    // Null and objects without the query interface both end with a null result of the cast and
    // count as having no flags.
    const CExtPmControlBarQuery* pQuery = dynamic_cast<const CExtPmControlBarQuery*>(pBar);
    return pQuery != nullptr ? pQuery->PmGetBarFlags() : 0;
}

bool IsOfClass(const CObject* pObject, LPCSTR strClassName)
{
    if (pObject == nullptr)
        return false;
    // The class is looked up by name at run time, so this code does not depend on its header. An
    // unknown name gives false, and objects of derived classes match too.
    CRuntimeClass* pClass = CRuntimeClass::FromName(strClassName);
    return pClass != nullptr && pObject->IsKindOf(pClass);
}

// A menu bar, or a bar that asks to be kept out of gradients like one.
bool IsMenuLikeBar(CObject* pBar)
{
    return IsOfClass(pBar, "CExtMenuControlBar") || (BarFlagsOf(pBar) & 0x02) != 0;
}

// A bar standing upright at the left or right edge of its frame.
bool IsDockedVertically(const CObject* pBar)
{
    const CExtPmControlBarQuery* pQuery = dynamic_cast<const CExtPmControlBarQuery*>(pBar);
    // An object that offers the query interface has the last word. The style bits are consulted
    // only for other control bars, and anything else, null included, counts as horizontal.
    if (pQuery != nullptr)
        return pQuery->PmIsDockedVertically();
    const CControlBar* pControlBar = dynamic_cast<const CControlBar*>(pBar);
    return pControlBar != nullptr && (pControlBar->GetBarStyle() & CBRS_ORIENT_VERT) != 0
        && !pControlBar->IsFloating();
}

// The placement asks for a gradient: a bar in a dock bar that is docked, or floating with
// bar flag bit 2.
bool PlacementWantsGradient(const CControlBar* pBar, DWORD dwBarFlags)
{
    if (pBar == nullptr || pBar->m_pDockBar == nullptr)
        return false;
    return !pBar->IsFloating() || (dwBarFlags & 0x04) != 0;
}

bool DeepScreen()
{
    // This is the opposite of the early exit in InitColorTable, so the gradient ids have been
    // installed whenever it holds. The two limits must be changed together.
    return extpaint::ScreenBits() > 8;
}

} // namespace

CExtPaintManagerOffice2003::CExtPaintManagerOffice2003()
    : m_nOutlineColorId(-1)
{
    // Flat hot icons; the gutter runs over the toolbar gradient's colours.
    m_nXpOptions &= static_cast<BYTE>(~0x01);
    static const int s_gutter[6] = { 3015, 3016, 3017, 3018, 3019, 3020 };
    for (int i = 0; i < 6; ++i)
        m_arrMenuGutterIds[i] = s_gutter[i];
    // The highlight ids and the outline id start as "none" so that painting before the first
    // InitColorTable does not use an unmapped id.
    for (int& n : m_arrButtonHighlightIds)
        n = -1;
    // The Office 2003 variant of each expand glyph follows the XP one in the table.
    SelectExpandGlyphs(1);
    // Its chevron keeps the drop-down arrow at the far side of vertical bars.
    m_nXpOptions |= 0x04;
    // Arrow buttons and the hot or pressed icon-and-caption buttons are push buttons.
    m_nBackgroundSwitches |= 0x0A;
    m_nThemeVariant = 0;
}

UINT CExtPaintManagerOffice2003::GetThemeNameResId() { return 29752; }

bool CExtPaintManagerOffice2003::IsThemedColorSchemeActive()
{
    // High contrast switches the themed colours off at this one point, and with them the themed
    // table, the base colours and the three-colour bar gradient.
    return !IsHighContrastMode() && CExtPaintManagerXP::IsThemedColorSchemeActive();
}

bool CExtPaintManagerOffice2003::IsFlatLookOption() { return IsHighContrastMode(); }

// Three cases are told apart: high contrast goes to the XP look, bB together with bC gives the
// highlighted look, and the remaining combinations give the resting look, where a false bC selects
// the disabled text colour.
void CExtPaintManagerOffice2003::GetControlStateColors(bool bA, bool bB, bool bC,
                                                       COLORREF& clrText, COLORREF& clrBack,
                                                       COLORREF& clrBorder, COLORREF& clrFace1,
                                                       COLORREF& clrFace2, CObject* pHelperSrc,
                                                       LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::GetControlStateColors(bA, bB, bC, clrText, clrBack, clrBorder,
                                                  clrFace1, clrFace2, pHelperSrc, lParam);
        return;
    }
    const int nScheme = GetLunaColorScheme();
    const bool bBlue = nScheme == 1 || nScheme == 4 || nScheme == 5 || nScheme == 6;
    if (bB && bC) {
        const COLORREF clrNavy = RGB(0, 0, 128);
        COLORREF clr = clrNavy;
        if (nScheme == 2)
            clr = RGB(63, 93, 56);
        else if (nScheme == 3)
            clr = RGB(75, 75, 111);
        const bool bNoScheme = nScheme == 0 || nScheme > 6;
        // Scheme 2, for example, gives black text, a border and back of RGB(63,93,56) and a face
        // running from RGB(255,249,237) to RGB(255,238,194). Scheme 0 uses navy for text, border
        // and back over a bluish face.
        clrText = bNoScheme ? clrNavy : RGB(0, 0, 0);
        clrBorder = clrBack = bNoScheme ? clrNavy : clr;
        if (nScheme != 0) {
            clrFace1 = RGB(255, 249, 237);
            clrFace2 = RGB(255, 238, 194);
        } else {
            clrFace1 = RGB(233, 233, 244);
            clrFace2 = RGB(179, 179, 217);
        }
        return;
    }
    clrText = LookupColor(bC ? COLOR_BTNTEXT : CLR_TEXT_DISABLED, pHelperSrc, lParam);
    clrBack = LookupColor((bA || nScheme != 0) ? COLOR_WINDOW : COLOR_3DFACE, pHelperSrc, lParam);
    clrFace1 = clrFace2 = LookupColor(COLOR_3DFACE, pHelperSrc, lParam);
    // The line colours are constants for the known schemes. Others take the shadow colour from the
    // table, so they follow the system settings.
    if (bBlue)
        clrBorder = RGB(0, 53, 154);
    else if (nScheme == 2)
        clrBorder = RGB(96, 119, 107);
    else if (nScheme == 3)
        clrBorder = RGB(118, 116, 146);
    else
        clrBorder = LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam);
}

void CExtPaintManagerOffice2003::GetEditFieldColors(bool bA, bool bB, bool bC, COLORREF& clrText,
                                                    COLORREF& clrBorder, COLORREF& clrBack1,
                                                    COLORREF& clrBack2, CObject* pHelperSrc,
                                                    LPARAM lParam)
{
    CExtPaintManagerXP::GetEditFieldColors(bA, bB, bC, clrText, clrBorder, clrBack1, clrBack2,
                                           pHelperSrc, lParam);
    // The XP method has filled all four colours by now, and only the second background is
    // replaced. With the themed table COLOR_BTNHIGHLIGHT is a light shade of A, which tells a
    // field with bA false from the plain window colour.
    if (IsThemedColorSchemeActive())
        clrBack2 = LookupColor(bA ? COLOR_WINDOW : COLOR_BTNHIGHLIGHT, pHelperSrc, lParam);
}

COLORREF CExtPaintManagerOffice2003::GetIconTintColor()
{
    COLORREF clr = COLORREF(-1);
    // The second colour is not wanted, so null is passed for it. If the base colours cannot be
    // determined, the XP tint is used.
    if (!IsHighContrastMode() && IsThemedColorSchemeActive()
        && GetThemedGradientColors(&clr, nullptr))
        return ColorAdjustHLS(clr, 0.0, -0.6, 0.5);
    return CExtPaintManagerXP::GetIconTintColor();
}

void CExtPaintManagerOffice2003::AdjustBarButtonRect(CObject* pBar, RECT& rcButton)
{
    // The gradient look leaves the button rectangle as the bar computed it; the XP correction
    // applies only in high contrast or with up to 256 colours.
    if (!IsHighContrastMode() && DeepScreen())
        return;
    CExtPaintManagerXP::AdjustBarButtonRect(pBar, rcButton);
}

int CExtPaintManagerOffice2003::GetBarBorderGap(CObject* pBar)
{
    const CControlBar* pControlBar = dynamic_cast<const CControlBar*>(pBar);
    if (!IsHighContrastMode() && DeepScreen() && pControlBar != nullptr
        && pControlBar->IsFloating() && !IsMenuLikeBar(pBar))
        return 0;
    return CExtPaintManagerXP::GetBarBorderGap(pBar);
}

bool CExtPaintManagerOffice2003::IsBarGradientBackground(CObject* pBar)
{
    if (IsHighContrastMode())
        return CExtPaintManagerXP::IsBarGradientBackground(pBar);
    const CControlBar* pControlBar = dynamic_cast<const CControlBar*>(pBar);
    // PaintControlBarClientArea repeats these tests and also requires a CExtToolControlBar. The
    // chevron relies on this answer to match the face that was painted, so a change to one place
    // has to be carried over to the other.
    if (pControlBar == nullptr || !DeepScreen() || IsMenuLikeBar(pBar)
        || IsOfClass(pBar, "CExtPanelControlBar"))
        return false;
    return PlacementWantsGradient(pControlBar, BarFlagsOf(pBar));
}

int CExtPaintManagerOffice2003::GetMenuCheckSize()
{
    if (IsHighContrastMode())
        return CExtPaintManagerXP::GetMenuCheckSize();
    // The check area never gets smaller than 18 pixels: a system value of 13 gives 18, while 26 is
    // kept.
    return std::max(::GetSystemMetrics(SM_CYMENUCHECK), 18);
}

void CExtPaintManagerOffice2003::PaintControlBarBorders(CDC& dc, PAINTSTATUSPANEDATA& data)
{
    // Only kind 2 has its own look here, a one pixel frame in colour 3014.
    if (IsHighContrastMode() || data.m_nKind != 2) {
        CExtPaintManagerXP::PaintControlBarBorders(dc, data);
        return;
    }
    if (IsPaintable(dc, data.m_rcClient))
        extpaint::FrameSolid(dc.GetSafeHdc(), data.m_rcClient,
                             LookupColor(3014, data.m_pHelperSrc, data.m_lParam));
}

bool CExtPaintManagerOffice2003::ShouldInheritBackground(CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManagerXP::ShouldInheritBackground(pHelperSrc, lParam);
    // True makes bars, combo fields and the chevron continue the background of the dock bar behind
    // them, which needs the gradient colours and so more than 8 bits.
    return DeepScreen();
}

void CExtPaintManagerOffice2003::GetShadowOffset(SIZE& size, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::GetShadowOffset(size, lParam);
        return;
    }
    size.cx = 0;
    // Only a non-zero lParam moves the shadow, by one pixel upwards.
    size.cy = lParam != 0 ? -1 : 0;
}

COLORREF CExtPaintManagerOffice2003::GetIconDisabledTintColor()
{
    if (IsHighContrastMode())
        return CExtPaintManagerXP::GetIconDisabledTintColor();
    return LookupColor(COLOR_3DFACE, nullptr, 0);
}

double CExtPaintManagerOffice2003::GetIconDisabledLightness()
{
    if (IsHighContrastMode())
        return CExtPaintManagerXP::GetIconDisabledLightness();
    return -0.5;
}

bool CExtPaintManagerOffice2003::GenerateDisabledIcon(CExtCmdIcon& icon)
{
    if (IsHighContrastMode())
        return CExtPaintManagerXP::GenerateDisabledIcon(icon);
    // Without a prepared bitmap there is nothing to tint, so the caller is told that no disabled
    // icon was made.
    if (!PrepareDisabledBitmap(icon))
        return false;
    CExtBitmap& bmp = icon.m_bmpDisabled;
    const COLORREF clrTint = GetIconDisabledTintColor();
    // A tint of -1 stands for "no colour". An override that returns it gets an icon in shades of
    // the face colour with a fixed alpha change.
    if (clrTint == COLORREF(-1)) {
        bmp.ConvertToGrayscale(LookupColor(COLOR_3DFACE, nullptr, 0));
        bmp.AdjustAlpha(-0.7);
        return true;
    }
    // The tint's hue and lightness at a low saturation.
    double h = 0.0, s = 0.0, l = 0.0;
    // Mind the order of the arguments: this function hands out hue, saturation and lightness,
    // while ColorFromHLS below takes lightness before saturation.
    ColorToHLS(clrTint, &h, &s, &l);
    bmp.ConvertToGrayscale(ColorFromHLS(h, l, 0.3));
    // Going by its use, the value changes the alpha channel and not the lightness: -0.5 in this
    // class and -0.7 in the variant without themes.
    bmp.AdjustAlpha(GetIconDisabledLightness());
    return true;
}

void CExtPaintManagerOffice2003::GetBarCornerRounding(SIZE& size)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::GetBarCornerRounding(size);
        return;
    }
    // The numbers are the width and height of the corner ellipse as CreateRoundRectRgn takes them,
    // so the visible corner has a radius of about half of that.
    size.cx = 4;
    size.cy = 4;
}

bool CExtPaintManagerOffice2003::GetThemedGradientColors(COLORREF* pclrFirst,
                                                         COLORREF* pclrSecond)
{
    if (!IsThemedColorSchemeActive())
        return false;
    // Called with two null pointers, the method only tells whether the themed scheme is active. It
    // does not check then whether the colours themselves can be built.
    if (pclrFirst == nullptr && pclrSecond == nullptr)
        return true;
    const int nScheme = GetLunaColorScheme();
    COLORREF clrFirst, clrSecond;
    // These schemes have fixed base colours and do not need the task-band colours of the visual
    // style.
    if (nScheme >= 4 && nScheme <= 6) {
        clrFirst = RGB(131, 175, 235);
        clrSecond = RGB(255, 200, 91);
    } else {
        // Built from the visual style's task-band colours; without them there is nothing
        // to build from.
        if (!g_PaintManagerHolder.m_bTaskBandColorsValid)
            return false;
        const COLORREF* pColors = g_PaintManagerHolder.m_arrTaskBandColors;
        double h[3], s[3], l[3];
        for (int i = 0; i < 3; ++i)
            ColorToHLS(pColors[i], &h[i], &s[i], &l[i]);
        // The first colour has the hue and saturation of the third task-band colour and the mean
        // lightness of the first two: 0.4 and 0.6 give 0.5. The second is the fourth task-band
        // colour with its hue slightly shifted.
        clrFirst = ColorFromHLS(h[2], (l[0] + l[1]) / 2.0, s[2]);
        clrSecond = ColorAdjustHLS(pColors[3], 0.01, 0.0, 0.0);
    }
    // The results are stored only after the last failing exit, so a caller that gets false still
    // has its own values, and either pointer may be null.
    if (pclrFirst != nullptr)
        *pclrFirst = clrFirst;
    if (pclrSecond != nullptr)
        *pclrSecond = clrSecond;
    return true;
}

// ---- gradients and backgrounds -------------------------------------------------------------

void CExtPaintManagerOffice2003::PaintGradientRect(CDC& dc, const RECT& rc, bool bHorizontal,
                                                   CObject* pHelperSrc, LPARAM lParam,
                                                   COLORREF clr1, COLORREF clr2)
{
    if (!IsPaintable(dc, rc))
        return;
    // Explicit colours win, but only as a pair. If one of them is -1, the other is ignored and the
    // colours come from the table.
    if (clr1 != COLORREF(-1) && clr2 != COLORREF(-1)) {
        FillGradientRect(dc, rc, clr1, clr2, bHorizontal, 256);
        return;
    }
    if (IsThemedColorSchemeActive()) {
        FillTwoPartGradient(dc, rc, LookupColor(3039, pHelperSrc, lParam),
                            LookupColor(3040, pHelperSrc, lParam),
                            LookupColor(3041, pHelperSrc, lParam), bHorizontal, 5, 11, 256);
        return;
    }
    const COLORREF clrLight = LookupColor(3015, pHelperSrc, lParam);
    const COLORREF clrDark = LookupColor(3017, pHelperSrc, lParam);
    // Without a themed scheme a plain gradient between two colours is used. The order of the pair
    // is turned round together with the direction, so the two calls cannot be merged by passing
    // bHorizontal on.
    if (bHorizontal)
        FillGradientRect(dc, rc, clrDark, clrLight, true, 256);
    else
        FillGradientRect(dc, rc, clrLight, clrDark, false, 256);
}

void CExtPaintManagerOffice2003::PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar,
                                                           LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintControlBarClientArea(dc, rc, pBar, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    CControlBar* pControlBar = dynamic_cast<CControlBar*>(pBar);
    // The gradient face is kept for real toolbars in a dock bar. Menu-like bars, panels and bars
    // whose placement does not ask for it fall through to the inherited background below.
    if (pControlBar != nullptr && IsOfClass(pBar, "CExtToolControlBar") && !IsMenuLikeBar(pBar)
        && !IsOfClass(pBar, "CExtPanelControlBar") && DeepScreen()
        && PlacementWantsGradient(pControlBar, BarFlagsOf(pBar))) {
        HDC hDC = dc.GetSafeHdc();
        // The dock bar's background goes down first, because the rounded clip below leaves the
        // corners unpainted and they must show what lies behind the bar.
        PaintDockBarBackground(true, dc, pControlBar, lParam);
        SIZE sizeRound = { 0, 0 };
        GetBarCornerRounding(sizeRound);
        // On systems with this flag small roundings are enlarged by 3, so the 4 by 4 of this look
        // becomes 7 by 7.
        if (g_PaintManagerHolder.IsOsFlag1(0x02)) {
            if (sizeRound.cx >= 1 && sizeRound.cx <= 4)
                sizeRound.cx += 3;
            if (sizeRound.cy >= 1 && sizeRound.cy <= 4)
                sizeRound.cy += 3;
        }
        const int nSaved = ::SaveDC(hDC);
        if (sizeRound.cx > 0 && sizeRound.cy > 0) {
            // The region leaves out its right and bottom edge, hence the added pixel. Selecting it
            // copies it, so it can be deleted at once; if it cannot be created, the bar is painted
            // with square corners.
            HRGN hRgn = ::CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1,
                                             sizeRound.cx, sizeRound.cy);
            if (hRgn != nullptr) {
                ::ExtSelectClipRgn(hDC, hRgn, RGN_AND);
                ::DeleteObject(hRgn);
            }
        }
        const bool bHorizontal = !IsDockedVertically(pControlBar);
        PaintGradientRect(dc, rc, bHorizontal, pBar, lParam);
        if (m_nOutlineColorId >= 0) {
            // The line lies in the last row but one, or the last column but one on upright bars: a
            // bottom of 26 puts it at y 24. It is drawn while the clip is still active, so it ends
            // at the rounded corners.
            const COLORREF clrLine = LookupColor(m_nOutlineColorId, pBar, lParam);
            if (bHorizontal)
                extpaint::LineSolid(hDC, rc.left, rc.bottom - 2, rc.right, rc.bottom - 2, clrLine);
            else
                extpaint::LineSolid(hDC, rc.right - 2, rc.top, rc.right - 2, rc.bottom, clrLine);
        }
        ::RestoreDC(hDC, nSaved);
        return;
    }
    // Other bars first try to continue the dock bar's background. The XP look follows if the
    // object is no window, must not inherit, or the dock bar painted nothing.
    CWnd* pWnd = dynamic_cast<CWnd*>(pBar);
    if (pWnd != nullptr && ShouldInheritBackground(pBar, lParam)
        && PaintDockBarBackground(true, dc, pWnd, lParam))
        return;
    CExtPaintManagerXP::PaintControlBarClientArea(dc, rc, pBar, lParam);
}

void CExtPaintManagerOffice2003::PaintBarButtonBackground(CDC& dc, CObject* pBarButton,
                                                          LPARAM lParam)
{
    const CExtPmBarButtonRectQuery* pRect = dynamic_cast<const CExtPmBarButtonRectQuery*>(pBarButton);
    if (IsHighContrastMode() || !DeepScreen() || pRect == nullptr) {
        CExtPaintManagerXP::PaintBarButtonBackground(dc, pBarButton, lParam);
        return;
    }
    const CExtPmBarButtonQuery* pOwner = dynamic_cast<const CExtPmBarButtonQuery*>(pBarButton);
    CWnd* pBar = pOwner != nullptr ? pOwner->PmGetBar() : nullptr;
    // Without an owner or a bar the pointer is null, and the button is then treated as lying on a
    // horizontal bar.
    const bool bVertical = IsDockedVertically(pBar);
    const RECT rcButton = pRect->PmGetButtonRect();
    // One pixel is left free on each side for the frame that is drawn at the end.
    RECT rc = rcButton;
    ::InflateRect(&rc, -1, -1);
    if (!IsPaintable(dc, rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    const COLORREF clrFrom = LookupColor(3044, pBarButton, lParam);
    const COLORREF clrTo = LookupColor(3043, pBarButton, lParam);
    const int nSaved = ::SaveDC(hDC);
    RECT rcBand = rc;
    if (!bVertical) {
        // The gradient is laid out over at least 21 pixels and clipped to the button. A button 16
        // pixels high shows the first 16 rows of it instead of a compressed version.
        rcBand.bottom = rc.top + std::max<LONG>(21, rc.bottom - rc.top);
        RECT rcClip = rc;
        if (IsOfClass(pBar, "CExtMenuControlBar")) {
            // On a menu bar the whole button area is first filled with colour 2001, and the
            // gradient then leaves out the bottom row, so that colour stays visible around it.
            FillRectIdx(dc, rcButton, 2001, pBarButton, lParam);
            rcClip.bottom -= 1;
        }
        ::IntersectClipRect(hDC, rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
        FillGradientRect(dc, rcBand, clrFrom, clrTo, true, 256);
    } else {
        rcBand.right = rc.left + std::max<LONG>(21, rc.right - rc.left);
        ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
        FillGradientRect(dc, rcBand, clrFrom, clrTo, false, 256);
        if (rcBand.right < rc.right) {
            RECT rcRest = rc;
            rcRest.left = rcBand.right;
            FillRectColor(dc, rcRest, clrFrom);
        }
    }
    ::RestoreDC(hDC, nSaved);
    // The frame lies one pixel outside the gradient's clip, so it can be drawn only after the
    // device context has been restored.
    if (bVertical && !IsOfClass(pBarButton, "CExtBarColorButton")
        && !pRect->PmRefusesBackgroundFrame())
        extpaint::FrameSolid(hDC, rcButton, LookupColor(2008, pBarButton, lParam));
}

// ---- fields --------------------------------------------------------------------------------

void CExtPaintManagerOffice2003::PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data)
{
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    // Bit 0x01 or 0x02 makes the field active, 0x02 also stands for a pushed button, and 0x04 for
    // an enabled field.
    const bool bActive = (data.m_nFlags & 0x03) != 0, bEnabled = (data.m_nFlags & 0x04) != 0;
    const bool bComboControl = IsOfClass(pSrc, "CComboBox");
    const bool bNoOwnColours = data.m_clrForceFace == COLORREF(-1)
        && data.m_clrForceLight == COLORREF(-1) && data.m_clrForceDark == COLORREF(-1);
    const bool bKnownOwner = bComboControl || IsOfClass(pSrc, "CExtBarButton")
        || IsOfClass(pSrc, "CExtPopupMenuWnd");
    // The look of this class needs every one of these conditions. One forced colour, a disabled
    // field or an unknown kind of owner is enough to hand the field to the XP look.
    const bool bOwnLook = !IsHighContrastMode() && bEnabled && bNoOwnColours && bKnownOwner
        && ShouldInheritBackground(pSrc, lParam) && DeepScreen();
    HDC hDC = dc.GetSafeHdc();
    RECT rcInner = data.m_rcClient;
    ::InflateRect(&rcInner, -1, -1);
    // The dock bar's background around an area of the field.
    auto paintAround = [&](const RECT& rcKeep) {
        // Excluding the inner area restricts the dock bar's background to a ring around it, so the
        // field's content is not painted over. Save and restore take the exclusion back.
        const int nSaved = ::SaveDC(hDC);
        ::ExcludeClipRect(hDC, rcKeep.left, rcKeep.top, rcKeep.right, rcKeep.bottom);
        const bool bPainted = PaintDockBarBackground(true, dc, dynamic_cast<CWnd*>(pSrc), lParam);
        ::RestoreDC(hDC, nSaved);
        return bPainted;
    };
    if (!bOwnLook) {
        CExtPaintManagerXP::PaintComboFrame(dc, data);
        if (!bEnabled && bComboControl) {
            // The XP look has just painted the frame. For a disabled combo box control its two
            // outer pixels are covered with the background, since rcInner is already one pixel
            // smaller than the client area.
            RECT rcField = rcInner;
            ::InflateRect(&rcField, -1, -1);
            paintAround(rcField);
        }
        return;
    }
    // Only a real combo box control has to paint its surroundings. For bar buttons and menu fields
    // the test ends at the first operand and the frame is drawn straight away.
    if (bComboControl && !paintAround(rcInner)) {
        CExtPaintManagerXP::PaintComboFrame(dc, data);
        return;
    }
    extpaint::FrameSolid(hDC, rcInner, LookupColor(bActive ? 2004 : 2011, pSrc, lParam));
    // The button's place is settled here and also decides where the face goes, so this call must
    // come before PaintComboButtonFace.
    const RECT rcButton =
        PlaceComboButton(dc, data, rcInner, LookupColor(bActive ? 2004 : 2012, pSrc, lParam));
    const bool bPushed = (data.m_nFlags & 0x02) != 0;
    PaintComboButtonFace(dc, data, rcButton, LookupColor(bPushed ? 2007 : COLOR_BTNTEXT, pSrc, lParam));
}

void CExtPaintManagerOffice2003::PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintControlFrame(dc, data);
        return;
    }
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bEnabled = (data.m_nFlags & 0x04) != 0;
    const bool bFocused = (data.m_nFlags & 0x08) != 0, bHot = bHover || bFocused;
    HDC hDC = dc.GetSafeHdc();
    const RECT rc = data.m_rcClient;
    // A hot field has a frame area two pixels wide, otherwise it is one. The ring between rc and
    // rcInner is what the background is clipped to below.
    RECT rcInner = rc;
    ::InflateRect(&rcInner, bHot ? -2 : -1, bHot ? -2 : -1);
    // The parent's background around the field; the frames go on top of it.
    if (CWnd* pWnd = dynamic_cast<CWnd*>(pSrc)) {
        const int nSaved = ::SaveDC(hDC);
        ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
        ::ExcludeClipRect(hDC, rcInner.left, rcInner.top, rcInner.right, rcInner.bottom);
        PaintDockBarBackground(true, dc, pWnd, lParam);
        ::RestoreDC(hDC, nSaved);
    }
    const COLORREF clrFace = LookupColor(CLR_3DFACE_OUT, pSrc, lParam);
    if (bEnabled && bHot) {
        const COLORREF clrHot = LookupColor(2004, pSrc, lParam);
        // The hot frame uses the second pixel from the outside. The outermost pixel is added only
        // when the field is both hovered and focused, which makes the frame two pixels thick.
        RECT rcMiddle = rc;
        ::InflateRect(&rcMiddle, -1, -1);
        extpaint::FrameSolid(hDC, rcMiddle, clrHot);
        if (bHover && bFocused)
            extpaint::FrameSolid(hDC, rc, clrHot);
    } else if (bEnabled) {
        // The resting frame is slightly darker than the face. GetNearestColor turns it into a
        // colour that the device can show without dithering.
        const COLORREF clrDark = ColorAdjustHLS(clrFace, 0.0, -0.1, 0.0);
        extpaint::FrameSolid(hDC, rc, ::GetNearestColor(hDC, clrDark));
    } else {
        // A disabled field gets a frame in the face colour, so the frame blends into its
        // surroundings.
        extpaint::FrameSolid(hDC, rc, clrFace);
    }
}

// ---- the same look without the visual-style colours ---------------------------------------

CExtPaintManagerOffice2003NoThemes::CExtPaintManagerOffice2003NoThemes()
{
    m_nThemeVariant = 0;
}
UINT CExtPaintManagerOffice2003NoThemes::GetThemeNameResId() { return 29753; }
// This one answer keeps InitColorTable on the system colours, makes GetThemedGradientColors fail
// and leaves PaintGradientRect with its two-colour gradient.
bool CExtPaintManagerOffice2003NoThemes::IsThemedColorSchemeActive() { return false; }

COLORREF CExtPaintManagerOffice2003NoThemes::GetIconDisabledTintColor()
{
    // Unlike the base class, this variant answers the same way in high contrast.
    return LookupColor(COLOR_3DFACE, nullptr, 0);
}

double CExtPaintManagerOffice2003NoThemes::GetIconDisabledLightness()
{
    if (IsHighContrastMode())
        return CExtPaintManagerXP::GetIconDisabledLightness();
    return -0.7;
}

// ---- toolbar chevron -------------------------------------------------------------------------

// The chevron of a docked gradient toolbar closes the bar's rounded face: it spans the bar's
// thickness at its far end in the chevron gradient, the glyphs with a shadow.
void CExtPaintManagerOffice2003::PaintToolbarExpandButton(CDC& dc, const RECT& rcButton,
                                                          bool bHorizontal, bool bNothingHidden,
                                                          bool bEnabled, bool bPushed,
                                                          bool bHover, CObject* pHelperSrc,
                                                          LPARAM lParam, LPARAM lValue)
{
    // The fallback gets the rectangle as it was passed in, not the normalized copy, because the XP
    // method expects the original arguments.
    auto xpLook = [&] {
        CExtPaintManagerXP::PaintToolbarExpandButton(dc, rcButton, bHorizontal, bNothingHidden,
                                                     bEnabled, bPushed, bHover, pHelperSrc,
                                                     lParam, lValue);
    };
    RECT rc = rcButton;
    NormalizeRect(rc);
    if (!IsPaintable(dc, rc))
        return;
    CWnd* pBar = nullptr;
    if (const CExtPmBarButtonQuery* pButton = dynamic_cast<CExtPmBarButtonQuery*>(pHelperSrc))
        pBar = pButton->PmGetBar();
    // The button must sit on a bar with a live window, since the bar's client rectangle is needed
    // below, and that bar must have the gradient face that the chevron is meant to close.
    if (IsHighContrastMode() || !bEnabled
        || !IsObjectOfClassName(pHelperSrc, "CExtBarContentExpandButton")
        || !ShouldInheritBackground(pHelperSrc, lParam) || !DeepScreen() || pBar == nullptr
        || pBar->GetSafeHwnd() == nullptr || !IsBarGradientBackground(pBar)) {
        xpLook();
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    SIZE sizeCorner = { 0, 0 };
    GetBarCornerRounding(sizeCorner);
    int dxGlyphs = 0, dyGlyphs = 0;
    if (g_PaintManagerHolder.IsOsFlag1(0x10)) {
        // The 9x family rounds its regions smaller.
        if (sizeCorner.cx >= 1 && sizeCorner.cx <= 5) {
            sizeCorner.cx += 3;
            if (bHorizontal)
                dxGlyphs = 2;
        }
        if (sizeCorner.cy >= 1 && sizeCorner.cy <= 5) {
            sizeCorner.cy += 3;
            if (!bHorizontal)
                dyGlyphs = 2;
        }
    }
    RECT rcClient;
    ::GetClientRect(pBar->GetSafeHwnd(), &rcClient);
    // The button is moved to the end of the bar and stretched over its thickness, less one pixel.
    // In a client area of 300 by 26 a button at 280..292 goes to 288..300 and covers y 0 to 25.
    RECT rcChevron = rc;
    if (bHorizontal) {
        ::OffsetRect(&rcChevron, rcClient.right - rcChevron.right, 0);
        rcChevron.top = rcClient.top;
        rcChevron.bottom = rcClient.bottom - 1;
    } else {
        ::OffsetRect(&rcChevron, 0, rcClient.bottom - rcChevron.bottom);
        rcChevron.left = rcClient.left;
        rcChevron.right = rcClient.right - 1;
    }
    // This is the part of the bar in front of the chevron, {0,0,288,26} in the example above.
    const RECT rcNear = bHorizontal ? RECT{ rcClient.left, rcClient.top, rcChevron.left, rcClient.bottom }
                                    : RECT{ rcClient.left, rcClient.top, rcClient.right, rcChevron.top };
    if (bHorizontal)
        rcChevron.left -= sizeCorner.cx + 1;
    else
        rcChevron.top -= sizeCorner.cy + 1;
    HRGN hRgn = ::CreateRoundRectRgn(rcClient.left, rcClient.top, rcClient.right + 1,
                                     rcClient.bottom + 1, sizeCorner.cx, sizeCorner.cy);
    HRGN hRgnNear = ::CreateRoundRectRgn(rcNear.left, rcNear.top, rcNear.right + 1,
                                         rcNear.bottom + 1, sizeCorner.cx, sizeCorner.cy);
    // Taking the rounded near part out of the rounded bar leaves a piece whose front edge hugs
    // those corners and whose far corners are round. If a region is missing or the combination
    // fails, the XP look is used.
    const bool bRegions = hRgn != nullptr && hRgnNear != nullptr
                          && ::CombineRgn(hRgn, hRgn, hRgnNear, RGN_DIFF) != ERROR;
    if (hRgnNear != nullptr)
        ::DeleteObject(hRgnNear);
    if (!bRegions) {
        if (hRgn != nullptr)
            ::DeleteObject(hRgn);
        xpLook();
        return;
    }
    const int nSaved = ::SaveDC(hDC);
    ::ExtSelectClipRgn(hDC, hRgn, RGN_AND);
    ::DeleteObject(hRgn);
    auto color = [&](int nId) { return LookupColor(nId, pHelperSrc, lParam); };
    // Across the bar: top to bottom on horizontal bars, left to right on vertical ones.
    const bool bVertical = bHorizontal;
    // Pushed takes precedence over hovered. The fill is one pixel larger on each side, which does
    // no harm because the clip cuts it to the chevron's shape.
    if (bPushed || bHover) {
        RECT rcFill = rcChevron;
        ::InflateRect(&rcFill, 1, 1);
        extpaint::FillGradient(hDC, rcFill, color(bPushed ? 3009 : 3006),
                               color(bPushed ? 3008 : 3007), bVertical);
    } else if (IsThemedColorSchemeActive()) {
        extpaint::FillGradient(hDC, rcChevron, color(3004), color(3005), bVertical);
    } else {
        RECT rcNearPart = rcChevron, rcFarPart = rcChevron;
        if (bHorizontal) {
            // The gradient takes three fifths, rounded, and the rest is solid in its end colour,
            // so no seam shows. With a height of 25 that is (75 + 2) / 5 = 15 rows of gradient and
            // 10 solid rows.
            const int nSplit = rcChevron.top + ((rcChevron.bottom - rcChevron.top) * 3 + 2) / 5;
            rcNearPart.bottom = rcFarPart.top = nSplit;
        } else {
            const int nSplit = rcChevron.left + ((rcChevron.right - rcChevron.left) * 3 + 2) / 5;
            rcNearPart.right = rcFarPart.left = nSplit;
        }
        extpaint::FillSolid(hDC, rcFarPart, color(3005));
        extpaint::FillGradient(hDC, rcNearPart, color(3004), color(3005), bVertical);
    }
    const CExtGlyphBitmap* pArrow = m_arrExpandGlyphs[bHorizontal ? 0 : 2];
    const CExtGlyphBitmap* pMore = m_arrExpandGlyphs[bHorizontal ? 1 : 3];
    // The two glyphs are painted only as a pair; if one is missing, the chevron stays a plain
    // face.
    if (pArrow != nullptr && pMore != nullptr) {
        SIZE offset = { 0, 0 };
        GetFocusRectOffset(offset);
        // The margin is at least 3 pixels: an offset of 0 or 1 gives 3, an offset of 2 gives 6.
        const int gap = 3 * std::max<int>(1, bHorizontal ? offset.cy : offset.cx);
        const int W = rcChevron.right - rcChevron.left, H = rcChevron.bottom - rcChevron.top;
        POINT ptArrow, ptMore;
        if (bHorizontal) {
            // On a horizontal bar the arrow sits at the bottom and the second glyph at the top,
            // both centred across the chevron with a shift of one pixel.
            ptArrow = POINT{ rcChevron.left + (W - pArrow->GetWidth()) / 2 + 1,
                             rcChevron.bottom - gap - 1 - pArrow->GetHeight() };
            ptMore = POINT{ rcChevron.left + (W - pMore->GetWidth()) / 2 + 1,
                            rcChevron.top + gap + 1 };
        } else {
            // The arrow goes to the far side of a vertical bar.
            ptMore = POINT{ rcChevron.left + gap + 1, rcChevron.top + (H - pArrow->GetHeight()) / 2 + 1 };
            ptArrow = POINT{ rcChevron.right - gap - 1 - pMore->GetWidth(),
                             rcChevron.top + (H - pMore->GetHeight()) / 2 + 1 };
        }
        const COLORREF arrShadow[2] = { 0, color(3012) }, arrGlyph[2] = { 0, color(3013) };
        auto paint = [&](const POINT& pt, const CExtGlyphBitmap& glyph) {
            // The shadow goes first, one pixel to the right and down, so that the glyph covers it
            // where the two overlap.
            PaintGlyphAt(dc, pt.x + dxGlyphs + 1, pt.y + dyGlyphs + 1, glyph, arrShadow);
            PaintGlyphAt(dc, pt.x + dxGlyphs, pt.y + dyGlyphs, glyph, arrGlyph);
        };
        paint(ptArrow, *pArrow);
        // The second glyph tells the user that buttons are hidden, so it is left out when the
        // whole bar fits.
        if (!bNothingHidden)
            paint(ptMore, *pMore);
    }
    ::RestoreDC(hDC, nSaved);
}
