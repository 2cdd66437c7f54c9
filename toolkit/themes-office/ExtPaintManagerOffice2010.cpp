// The Office 2010 family: theme kinds, colour-adjustment chains, the skin loader, the
// family's colour table and the few places where it paints differently from Office 2007.
#include "ExtPaintManagerOffice.h"
#include "ExtOffice2010Skins.h"

#include <ExtColor.h>
#include <ExtPaintFunctions.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintShared.h>
#include <ExtPaintControlQuery.h>
#include <ExtPaintRibbonButton.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

// Builds and paints the Office 2010 themes from shared skins plus recolouring. The constructor
// turns a theme name's resource id into a numbered kind with three colour chains, and the loader
// then picks a white, blue, silver or black resource for that kind and runs the chains over
// bitmaps and fixed colours. The colour table is filled afterwards from the same picks and from
// the field-frame colours the loader left in members. The paint overrides mostly choose between
// high contrast, a parent class and a dark-look helper. Kind, chains and scaled borders must be
// set before anything is loaded, because the loader reads them.
IMPLEMENT_DYNAMIC(CExtPaintManagerOffice2010_Impl, CExtPaintManagerOffice2007_Impl)

namespace {

// One chain entry: H(c±t) hue-window shift, G(c±t) hue-window greying, N(<=t) near-grey
// brightness shift.
EXT_COLOR_TRANSFORM_STEP H(int c, int t, int dh, int ds, int dl)
{
    // Field order matters: ApplyStep() reads the window centre from m_nParam1, its half-width from
    // m_lfParam4, then the hue, saturation and lightness shifts from m_nParam6, 7 and 8. All of
    // them are in 255ths, so H(151, 20, ...) acts on hues strictly between 131/255 and 171/255,
    // about 0.514 to 0.671.
    return { 1, c, 0, 0, double(t), 0.0, dh, ds, dl };
}
EXT_COLOR_TRANSFORM_STEP G(int c, int t, int dl)
{
    // Only the lightness shift is filled in, because greying replaces hue and saturation
    // altogether. The shift is added to the channel average, in steps of the 0 to 255 range.
    return { 2, c, 0, 0, double(t), 0.0, 0, 0, dl };
}
EXT_COLOR_TRANSFORM_STEP N(int t, int dl)
{
    // The threshold goes into m_lfParam5, not into the m_lfParam4 that the hue modes use.
    // ApplyStep() does not read the fourth field, 190, in this mode.
    return { 3, 0, 0, 190, 0.0, double(t), 0, 0, dl };
}
// Mode 0 marks an unused entry. IsEmptyChain() and both ApplyColorChain() overloads skip it, so a
// chain made of such entries leaves colours and bitmaps as they are.
const EXT_COLOR_TRANSFORM_STEP kNone = { 0, 0, 0, 0, 0.0, 0.0, 0, 0, 0 };

// The family's field frames of enabled and of disabled fields, before the theme's chain.
const COLORREF kOffice2010FieldFrame = RGB(164, 164, 164);
// Used in two places that must agree: the skin loader on the 96-DPI class, and the colour table as
// the fallback for id 2012 on the others.
const COLORREF kOffice2010FieldFrameDisabled = RGB(228, 231, 235);

// One step for each of the theme's three chains. SetupThemeKind() copies a, b and c into the first
// slot of chains A, B and C. On the flat frames, A colours the third frame bitmap, B the active
// frame and C the inactive one.
struct KindChains { EXT_COLOR_TRANSFORM_STEP a, b, c; };

// Gives the recolouring steps of a kind. Kinds 0 to 3 reach the default and keep their skins' own
// colours, while kinds 4 and up are made from existing skins by shifting them. Several kinds share
// a first step and differ in B and C, so their frames differ more than their other parts.
KindChains ChainsOfKind(int nKind)
{
    switch (nKind) {
    case 4: return { N(5, -20), kNone, kNone };
    // Traced for a skin colour RGB(192, 211, 235), whose hue is about 151/255: chain A averages it
    // to 212 and adds 30, giving RGB(242, 242, 242), while chain B keeps it a colour and shifts
    // its hue, lightness and saturation. The frame is thus tinted while most other parts turn
    // neutral.
    case 5: return { G(151, 20, 30), H(151, 20, -119, 123, -82), G(151, 20, -5) };
    case 6: return { G(151, 20, 40), H(151, 20, -151, -132, 10), H(151, 20, -151, -132, 0) };
    case 7: return { H(151, 20, -15, -21, -72), G(151, 20, 5), G(151, 20, 5) };
    case 8: return { G(151, 20, 20), H(151, 20, -15, -21, -72), H(151, 20, -15, -21, -83) };
    case 9: return { G(151, 20, 30), H(151, 20, -15, -21, -72), H(151, 20, -15, -21, -83) };
    case 10: return { H(151, 20, -60, -44, -85), G(151, 20, 5), G(151, 20, 5) };
    case 11: return { G(151, 20, 20), H(151, 20, -60, -44, -85), H(151, 20, -60, -44, -73) };
    case 12: return { G(151, 20, 30), H(151, 20, -60, -44, -85), H(151, 20, -60, -44, -73) };
    case 13: return { H(151, 20, -133, 123, -94), G(151, 20, 5), G(151, 20, 5) };
    case 14: return { G(151, 20, 20), H(151, 20, -133, 123, -94), H(151, 20, -133, 123, -104) };
    case 15: return { G(151, 20, 30), H(151, 20, -133, 123, -94), H(151, 20, -133, 123, -104) };
    case 16: return { H(151, 20, -151, 78, -91), G(151, 20, 5), G(151, 20, 5) };
    case 17: return { G(151, 20, 20), H(151, 20, -151, 78, -91), H(151, 20, -151, 78, -81) };
    case 18: return { G(151, 20, 30), H(151, 20, -151, 78, -91), H(151, 20, -151, 78, -81) };
    case 19:
    // A threshold of 65 also catches tinted greys. RGB(192, 211, 235) has a spread of 43, so chain
    // A makes it RGB(92, 111, 135), and the tint survives in the differences between the channels.
    case 30: return { N(65, -100), N(65, -110), N(65, -100) };
    case 20: return { N(65, -40), N(65, -50), N(65, -50) };
    case 21: return { N(65, -10), N(65, -20), N(65, -10) };
    case 22: return { H(151, 20, -9, 123, -91), H(151, 20, -9, 123, -97), H(151, 20, -9, 123, -91) };
    case 23: return { H(151, 20, -3, 123, -101), H(151, 20, -3, 123, -110), H(151, 20, -3, 123, -100) };
    case 24: return { H(151, 20, -2, 53, -46), H(151, 20, -2, 53, -54), H(151, 20, -2, 53, -54) };
    case 25: return { H(151, 20, -131, 123, -46), H(151, 20, -131, 123, -80), H(151, 20, -131, 123, -65) };
    case 26: return { N(65, 40), N(65, -15), N(65, -10) };
    case 27: return { G(151, 20, 30), kNone, kNone };
    case 28: return { H(154, 35, 4, 14, 20), kNone, kNone };
    case 29: return { H(151, 20, 8, -55, 11), H(151, 20, 8, -55, 1), H(151, 20, 8, -55, 20) };
    case 31: return { H(151, 20, 8, -55, 1), H(151, 20, 8, -55, 1), H(151, 20, 8, -55, 20) };
    case 32: return { N(65, -50), N(65, -60), N(65, -50) };
    // Also the answer for kind 0, which ThemeKindOfNameId() returns for an id it doesn't know, so
    // an unknown theme gets no recolouring.
    default: return { kNone, kNone, kNone };
    }
}

int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Runs one step on one colour. A colour outside the step's window or threshold comes back
// unchanged, which is how text, accents and key colours pass through a chain meant for the skin's
// blue or grey parts.
COLORREF ApplyStep(COLORREF clr, const EXT_COLOR_TRANSFORM_STEP& s)
{
    const int r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr);
    switch (s.m_nMode) {
    case 1:
    case 2: {
        double h = 0.0, sat = 0.0, l = 0.0;
        ColorToHLS(clr, &h, &sat, &l);
        // Centre and half-width are brought to the 0 to 1 scale on which the hue is compared. The
        // window does not wrap round at 0 or 1. The chains above use 151 with 20 and 154 with 35,
        // that is 131 to 171 and 119 to 189, which stay inside the scale.
        const double c = s.m_nParam1 / 255.0, t = s.m_lfParam4 / 255.0;
        if (!(h > c - t && h < c + t))
            return clr;
        // The argument order is hue, lightness, saturation, so m_nParam8 comes before m_nParam7.
        // Swapping them would exchange two shifts that often have opposite signs.
        if (s.m_nMode == 1)
            return ColorShiftHLS(clr, s.m_nParam6 / 255.0, s.m_nParam8 / 255.0,
                                 s.m_nParam7 / 255.0);
        // The average is an integer division and the sum is clamped, so a light colour with a
        // large shift ends in plain white: an average of 230 plus 40 gives 255, not 270.
        const int v = Clamp255((r + g + b) / 3 + s.m_nParam8);
        return RGB(v, v, v);
    }
    case 3: {
        const int t = int(s.m_lfParam5);
        // All three channel pairs must be within the threshold. The test on red keeps near-black
        // colours out, so black outlines and text are not lifted by a positive shift. With N(5,
        // -20), RGB(205, 205, 205) becomes RGB(185, 185, 185).
        if (std::abs(r - g) <= t && std::abs(g - b) <= t && std::abs(b - r) <= t && r > 3)
            return RGB(Clamp255(r + s.m_nParam8), Clamp255(g + s.m_nParam8),
                       Clamp255(b + s.m_nParam8));
        return clr;
    }
    default:
        return clr;
    }
}

// Looks at the modes only. A step whose mode is set but whose shifts are zero still counts as a
// step here; the bitmap overload of ApplyColorChain() tests the shifts separately.
bool IsEmptyChain(const EXT_COLOR_TRANSFORM_CHAIN& chain)
{
    for (const EXT_COLOR_TRANSFORM_STEP& s : chain.m_arrSteps)
        if (s.m_nMode != 0)
            return false;
    return true;
}

// Appends a colour and points the ids at it.
void File2010(CExtPaintManager& pm, COLORREF clr, std::initializer_list<int> ids)
{
    // Ids passed in one call share one table entry. The loops further down that call this once for
    // each id give each of them an entry of its own, even where the colour is the same.
    const int n = pm.SetColorAt(clr, -1);
    for (int nId : ids)
        pm.MapColorId(nId, n);
}

} // namespace

// ---- kinds and chains -----------------------------------------------------------------------

int CExtPaintManagerOffice2010_Impl::ThemeKindOfNameId(UINT nThemeNameResId)
{
    // The position in this list is the kind: 29765 is kind 1, 29772 is kind 4, and 29799 is kind
    // 24 although its number is higher than that of kind 25, 29797. Switches, sets and ranges
    // throughout the code rely on these positions, so the order must not be sorted and new ids can
    // only go at the end.
    static const UINT s_ids[] = { 29765, 29766, 29767, 29772, 29773, 29774, 29775, 29776,
                                  29777, 29778, 29779, 29780, 29781, 29782, 29783, 29784,
                                  29785, 29786, 29792, 29793, 29794, 29795, 29796, 29799,
                                  29797, 29798, 29787, 29788, 29789, 29790, 29791, 29800 };
    // The bound repeats the length of the list and has to change with it. No match gives 0, which
    // is a usable kind: it belongs to the white set and has empty chains.
    for (int i = 0; i < 32; ++i)
        if (s_ids[i] == nThemeNameResId)
            return i + 1;
    return 0;
}

int CExtPaintManagerOffice2010_Impl::SkinFamilyOfKind(int nKind)
{
    // The candidates are their own indexes, so the picker's choice comes back as a number from 0
    // to 3 and follows the same grouping as the other values picked through it.
    return PickVariantValue(nKind, 0, 1, 2, 3);
}

bool CExtPaintManagerOffice2010_Impl::IsLightCaptionKind(int nKind)
{
    // Dark skins are the ones that need light caption text, so both questions have one answer. The
    // loader uses it for title and status text and for choosing the dimmed zoom scroll bars.
    return IsDarkSkinVariant(nKind);
}

bool CExtPaintManagerOffice2010_Impl::IsWhiteSetKind(int nKind)
{
    // These kinds differ from the rest in more than resource ids: the loader gives them other tab
    // states, premultiplies their tab separators, and loads the dialog launcher without
    // recolouring or keying it.
    return nKind == 0 || nKind == 4 || nKind == 6 || nKind == 26;
}

bool CExtPaintManagerOffice2010_Impl::IsDarkSetKind(int nKind)
{
    // Decides which kinds use the dark-look painting of tab buttons, push buttons and control text
    // at the end of the code. It is separate from IsLightCaptionKind(), so a new dark kind has to
    // be considered for both.
    return nKind == 3 || nKind == 19 || nKind == 23 || nKind == 30 || nKind == 32;
}

// Resets and fills the three chains, sets the scaled frame borders and returns the kind. It must
// run before LoadSkinForThemeKind(), which reads the chains for nearly every skin and the two
// scaled metrics for the frame margins.
int CExtPaintManagerOffice2010_Impl::SetupThemeKind(UINT nThemeNameResId,
                                                    EXT_COLOR_TRANSFORM_CHAIN& chainA,
                                                    EXT_COLOR_TRANSFORM_CHAIN& chainB,
                                                    EXT_COLOR_TRANSFORM_CHAIN& chainC)
{
    chainA = chainB = chainC = EXT_COLOR_TRANSFORM_CHAIN{};
    const int nKind = ThemeKindOfNameId(nThemeNameResId);
    // Kind 6 alone has a narrower border, 6 instead of 8. The second argument of ScaleForDpi()
    // selects the axis, so the side and the bottom borders can differ where the two resolutions
    // do.
    const int nBorder = nKind == 6 ? 6 : 8;
    m_nScaledMetricH = ScaleForDpi(nBorder, 0);
    m_nScaledMetricV = ScaleForDpi(nBorder, 1);
    const KindChains k = ChainsOfKind(nKind);
    // Each chain gets one step, in its first slot. The other slots were cleared above and stay
    // mode 0, so they are passed over.
    chainA.m_arrSteps[0] = k.a;
    chainB.m_arrSteps[0] = k.b;
    chainC.m_arrSteps[0] = k.c;
    return nKind;
}

// Runs a colour through the chain's steps in order, each working on the result of the one before.
// The special value COLORREF(-1), used for "no colour", needs its own handling because its low 24
// bits read as white.
COLORREF CExtPaintManagerOffice2010_Impl::ApplyColorChain(COLORREF clr,
                                                          const EXT_COLOR_TRANSFORM_CHAIN& chain)
{
    if (IsEmptyChain(chain))
        return clr;
    const bool bNone = clr == COLORREF(-1);
    // "No colour" is run through the chain as white, and the high byte of other values is dropped.
    // An empty chain returned earlier, so there the value passes through with its high byte
    // intact.
    const COLORREF clrIn = bNone ? RGB(255, 255, 255) : (clr & 0x00FFFFFF);
    COLORREF clrOut = clrIn;
    for (const EXT_COLOR_TRANSFORM_STEP& s : chain.m_arrSteps)
        if (s.m_nMode != 0)
            clrOut = ApplyStep(clrOut, s);
    // "No colour" survives only if the chain leaves white alone. N(65, 40) clamps white back to
    // 255, so -1 is returned, whereas N(65, -100) turns it into the real colour RGB(155, 155,
    // 155). Callers that compare an adjusted pick with -1 depend on this.
    if (bNone && clrOut == clrIn)
        return COLORREF(-1);
    return clrOut;
}

// Recolours a bitmap through the colour overload. The work is done on a 32-bit copy that is
// assigned back at the end, so each early return leaves the caller's bitmap as it was.
void CExtPaintManagerOffice2010_Impl::ApplyColorChain(CExtBitmap& bmp,
                                                      const EXT_COLOR_TRANSFORM_CHAIN& chain)
{
    if (bmp.IsEmpty() || IsEmptyChain(chain))
        return;
    // Saves the copy and the pixel loop when there is nothing to shift. Every step that
    // ChainsOfKind() sets has at least one shift that isn't zero, so the kinds with a chain go on
    // to the loop.
    bool bAllZero = true;
    for (const EXT_COLOR_TRANSFORM_STEP& s : chain.m_arrSteps)
        if (s.m_nMode != 0 && (s.m_nParam6 != 0 || s.m_nParam7 != 0 || s.m_nParam8 != 0))
            bAllZero = false;
    if (bAllZero)
        return;
    // Straight alpha in 32 bits: the chain works on colours, the alpha stays.
    const bool bPremultiplied = bmp.IsPremultiplied();
    CExtBitmap copy(bmp);
    if (copy.GetBitsPerPixel() != 32 && !copy.ConvertTo32Bpp())
        return;
    // The chain's shifts and averages apply to true colours. On channels already multiplied by
    // alpha, a shift of +30 on a half-transparent pixel would show up as about +60 once divided by
    // alpha. The multiplication is undone here and redone, with the mark, after the loop.
    if (bPremultiplied) {
        copy.PremultiplyAlpha(false);
        copy.SetPremultipliedFlag(false);
    }
    const BITMAPINFOHEADER* pBlock = copy.GetBlock();
    if (pBlock == nullptr)
        return;
    // The copy is this function's own: its pixels are changed in place. Skins have few
    // distinct colours, so each is transformed once.
    BYTE* pBits = const_cast<BYTE*>(ExtDibBits(pBlock));
    const int cx = copy.GetSize().cx, cy = copy.GetSize().cy;
    const UINT nStride = ExtDibStrideOf(pBlock);
    std::unordered_map<COLORREF, COLORREF> memo;
    for (int y = 0; y < cy; ++y) {
        // Rows are found by stride, as they may be padded. It makes no difference whether the
        // block is stored top-down or bottom-up, since each pixel is changed without looking at
        // its neighbours.
        BYTE* p = pBits + size_t(y) * nStride;
        for (int x = 0; x < cx; ++x, p += 4) {
            // Pixels lie as blue, green, red, alpha. The lookup key leaves out alpha, so pixels
            // that differ only in transparency share one result, and p[3] is not written. RGB()
            // leaves the high byte zero, so no pixel can be mistaken for COLORREF(-1).
            const COLORREF clr = RGB(p[2], p[1], p[0]);
            auto it = memo.find(clr);
            if (it == memo.end())
                it = memo.emplace(clr, ApplyColorChain(clr, chain)).first;
            const COLORREF clrNew = it->second;
            p[0] = GetBValue(clrNew);
            p[1] = GetGValue(clrNew);
            p[2] = GetRValue(clrNew);
        }
    }
    // The pixels were written directly into the block, so the bitmap has to be told before its
    // alpha is multiplied again and before it is assigned to the caller's bitmap.
    copy.OnContentChanged();
    if (bPremultiplied) {
        copy.PremultiplyAlpha(true);
        copy.SetPremultipliedFlag(true);
    }
    bmp.AssignFromBitmap(copy);
}

// Picks one of four colours by the theme's kind, for white, blue, silver and black in that order,
// and recolours it with chain A. A pick of RGB(205, 205, 205) stays as it is on kinds 0 to 3 and
// comes back as RGB(185, 185, 185) on kind 4.
COLORREF CExtPaintManagerOffice2010_Impl::PickAdjustedColor(COLORREF w, COLORREF b, COLORREF s,
                                                            COLORREF k) const
{
    const COLORREF clr = PickFamilyValue(GetThemeKind(), w, b, s, k);
    if (GetThemeKind() <= 3)
        return clr;
    return ApplyColorChain(clr, ChainA());
}

// ---- construction ---------------------------------------------------------------------------

CExtPaintManagerOffice2010_Impl::CExtPaintManagerOffice2010_Impl(UINT nThemeNameResId)
    : m_clrSeparatorLight(RGB(240, 243, 247))
    , m_clrSeparatorDark(RGB(215, 219, 225))
{
    // The header gradient is set here as fixed colours, which the loader and the chains do not
    // touch, so it is the same in every kind of this family.
    m_clrHeaderGradientTop = RGB(253, 253, 253);
    m_clrHeaderGradientBottom = RGB(212, 215, 220);
    // The family's tool-box group text keeps the system's face, in normal weight.
    m_strToolBoxFontFace.Empty();
    m_bToolBoxFontBold = false;
    // The chains are filled while the kind is being worked out, and the loader runs only after
    // both are stored. The separator colours in the initialiser list are starting values that the
    // loader replaces with the theme's own.
    m_nThemeVariant = SetupThemeKind(nThemeNameResId, m_arrChains[0], m_arrChains[1],
                                     m_arrChains[2]);
    // Named with its class because virtual calls don't reach a derived class from a constructor: a
    // derived theme that has a loader of its own must call it itself.
    CExtPaintManagerOffice2010_Impl::LoadSkinForThemeKind(m_nThemeVariant);
}

CExtPaintManagerOffice2010_Impl::~CExtPaintManagerOffice2010_Impl() = default;

// Loads the resource that fits the theme's kind and recolours it if a chain is given. On failure
// the bitmap is empty and the chain is not run. Keying, marking and premultiplying come after this
// call, so the chain sees the key colours too.
bool CExtPaintManagerOffice2010_Impl::LoadFamilyBitmap(CExtBitmap& bmp, UINT nW, UINT nB,
                                                       UINT nS, UINT nK,
                                                       const EXT_COLOR_TRANSFORM_CHAIN* pChain)
{
    bmp.Empty();
    const UINT nId = PickFamilyValue(GetThemeKind(), nW, nB, nS, nK);
    if (!LoadSkinId(bmp, nId))
        return false;
    if (pChain != nullptr)
        ApplyColorChain(bmp, *pChain);
    return true;
}

bool CExtPaintManagerOffice2010_Impl::LoadSkinId(CExtBitmap& bmp, UINT nId)
{
    bmp.Empty();
    // The id is recorded before loading, so the list also holds ids whose load failed, and it
    // holds duplicates where one resource is loaded into several members.
    m_arrSkinIds.push_back(nId);
    return bmp.LoadFromResource(MAKEINTRESOURCEA(nId));
}

namespace {

// +key: 32 bits, the key colour fully transparent.
void Key(CExtBitmap& bmp, COLORREF clrKey = RGB(255, 0, 255))
{
    // The key has to come through the chain unchanged to be found here. Magenta does: its hue,
    // about 212/255, is outside both hue windows, and its channel spread of 255 is above the
    // largest near-grey threshold, 65. A new chain must keep this true, or the key colour would
    // show as solid pixels.
    if (bmp.IsEmpty())
        return;
    // Transparency needs an alpha channel, so the bitmap is widened first. If that fails the
    // bitmap keeps its key colour.
    if (bmp.GetBitsPerPixel() != 32 && !bmp.ConvertTo32Bpp())
        return;
    bmp.ReplaceColorRange(clrKey, 0, 0);
}

// +pm: channels multiplied by alpha, marked.
void Premultiply(CExtBitmap& bmp)
{
    // The mark prevents a second multiplication: a channel of 200 at alpha 128 would go to about
    // 100 and then to about 50. Key() must run before this, while the key colour still has its
    // exact value.
    if (bmp.IsEmpty() || bmp.IsPremultiplied())
        return;
    bmp.PremultiplyAlpha(true);
    bmp.SetPremultipliedFlag(true);
}

// +mark: marked as premultiplied, pixels unchanged.
void Mark(CExtBitmap& bmp)
{
    if (!bmp.IsEmpty())
        bmp.SetPremultipliedFlag(true);
}

// +mul: channels multiplied by alpha, not marked.
void Multiply(CExtBitmap& bmp)
{
    if (bmp.IsEmpty())
        return;
    // There is no guard as in Premultiply(), and the cleared mark leaves no trace of the work, so
    // this may be called only once for each loaded bitmap.
    bmp.PremultiplyAlpha(true);
    bmp.SetPremultipliedFlag(false);
}

// +straight: channels divided by alpha, not marked.
void Straighten(CExtBitmap& bmp)
{
    if (bmp.IsEmpty())
        return;
    // The counterpart of Multiply(). It too works without asking for the mark, so the caller has
    // to know that the channels are stored multiplied.
    bmp.PremultiplyAlpha(false);
    bmp.SetPremultipliedFlag(false);
}

// Marked straight: the premultiplied mark cleared, pixels unchanged.
void Unmark(CExtBitmap& bmp)
{
    if (!bmp.IsEmpty())
        bmp.SetPremultipliedFlag(false);
}

// A window title colour that reads on the caption band of a frame skin: the given colour
// where it keeps a contrast ratio of 4.5 against every row of the band, else that colour
// shaded towards white (a light title) or black, only as far as needed. The band is the
// skin's middle column over the caption's rows that a title can cover (not the few at its
// top and bottom, where the frame draws its edge lines); the chains recolour the flat
// frames of some kinds so far that the title's fixed colour no longer reads there.
COLORREF ReadableTitle(COLORREF clrText, const CExtBitmap& bmpFrame, int nTop, int nCaption,
                       bool bLight)
{
    if (bmpFrame.IsEmpty())
        return clrText;
    const SIZE size = bmpFrame.GetSize();
    // With the loader's top margin of 4 and caption height of 26, the band runs from row 7 up to
    // and including row 27. The end is cut to the bitmap's height so that no row outside it is
    // read.
    const int nFirst = std::max(nTop + 3, 0);
    const int nBottom = std::min<int>(nTop + nCaption - 2, size.cy);
    auto worst = [&](COLORREF clr) {
        // 21 is the highest contrast ratio there can be, that of black on white, so each row can
        // only lower it. If the band has no rows the value stays 21 and the given colour is
        // accepted.
        double lfWorst = 21.0;
        for (int y = nFirst; y < nBottom; ++y)
            lfWorst = std::min(lfWorst, ExtContrastRatio(clr, bmpFrame.GetPixelColor(size.cx / 2, y)
                                                                 & 0xFFFFFF));
        return lfWorst;
    };
    const double kReads = 4.5;
    if (worst(clrText) >= kReads)
        return clrText;
    const int r = GetRValue(clrText), g = GetGValue(clrText), b = GetBValue(clrText);
    // Moves towards the end colour in 32nds and stops at the first shade that reads. For a dark
    // title, RGB(69, 69, 69) becomes 51 in each channel at step 8 (69 * 24 / 32, rounded down) and
    // 0 at step 32.
    for (int nStep = 1; nStep <= 32; ++nStep) {
        auto shade = [&](int v) { return bLight ? v + (255 - v) * nStep / 32 : v * (32 - nStep) / 32; };
        const COLORREF clr = RGB(shade(r), shade(g), shade(b));
        if (worst(clr) >= kReads)
            return clr;
    }
    // Step 32 has already tried this very colour, so it is returned here only where even plain
    // white or black stays below the ratio; it is then the furthest the shading can go.
    return bLight ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

} // namespace

// Fills the theme's images, colours and metrics for one kind, then hands over to
// LoadElementSkins() and LoadRibbonSkins(). Each image goes through a fixed order: load, recolour,
// key, then multiply or mark. Rotated or copied images are made only after that, so they inherit
// the finished pixels.
void CExtPaintManagerOffice2010_Impl::LoadSkinForThemeKind(int nKind)
{
    const EXT_COLOR_TRANSFORM_CHAIN& A = ChainA();
    const EXT_COLOR_TRANSFORM_CHAIN& B = ChainB();
    const EXT_COLOR_TRANSFORM_CHAIN& C = ChainC();
    const bool bLight = IsLightCaptionKind(nKind);
    const bool bWhite = IsWhiteSetKind(nKind);
    // Kinds 0 to 4 use the older frame and caption-button images, kinds from 5 up the flat ones.
    // Cell sizes, row numbers and bitmap ids differ between the two layouts and have to be changed
    // together.
    const bool bFlat = nKind >= 5;
    // The list is the loader's own: the images the implementation's constructor shares with
    // the Office 2007 skins are not on it.
    m_arrSkinIds.clear();

    // General members.
    m_clrThemeBackground = PickAdjustedColor(RGB(205, 205, 205), RGB(192, 211, 235),
                                             RGB(233, 235, 238), RGB(188, 188, 188));
    // AdjustColor() takes one colour for the whole family, PickAdjustedColor() one for each of
    // white, blue, silver and black. Colours assigned without either, such as the tips' lower
    // colour below, look the same in every kind.
    m_clrThemeAccent = AdjustColor(RGB(255, 227, 140));
    m_clrShade = AdjustColor(RGB(114, 121, 138));
    // The lower colour of the screen tips' gradient, the one of the Office 2007 R1 look.
    m_arrTipGradient[1] = RGB(229, 229, 240);
    // The floating-frame border, the bar caption background and the bar caption texts
    // (active, inactive, plain) of the Office 2007 R1 look, through the theme's chain.
    m_clrFloatingFrameBorder = AdjustColor(RGB(83, 96, 125));
    m_clrBarCaptionBack = AdjustColor(RGB(83, 96, 125));
    m_clrBarCaptionTextActive = AdjustColor(RGB(51, 51, 51));
    m_clrBarCaptionTextInactive = AdjustColor(RGB(51, 51, 51));
    m_clrBarCaptionTextNoFocus = AdjustColor(RGB(255, 255, 255));
    m_nMenuSkinFlags |= 0x01;
    m_nSkinFlags |= 0x01;
    // Arrows of push buttons, and the glyphs of bar caption buttons in their normal state.
    m_clrPushButtonArrow = 0;
    m_clrPushButtonArrowDisabled = AdjustColor(RGB(141, 141, 141));
    m_arrNcButtonGlyph[6] = AdjustColor(RGB(255, 255, 255));
    m_arrNcButtonGlyph[7] = 0;
    LoadSkinId(m_iconMdiMinimize.m_bmpNormal, 29991);
    LoadSkinId(m_iconMdiMaximize.m_bmpNormal, 29992);
    LoadSkinId(m_iconMdiClose.m_bmpNormal, 29993);
    // Decides between a flat fill and a background image. A result of -1 asks for the image. White
    // has a colour of its own, and a pick of -1 also becomes a colour where chain A changes white,
    // as N(65, -100) does. PaintClientBackground() later tells the two cases apart by whether the
    // bitmap is empty.
    const COLORREF clrClient = PickAdjustedColor(RGB(220, 226, 232), COLORREF(-1), COLORREF(-1),
                                                 COLORREF(-1));
    if (clrClient == COLORREF(-1))
        LoadFamilyBitmap(m_bmpClientBackground, 28181, 28181, 28182, 28183, &B);
    else
        m_clrClientFill = clrClient;

    // Window frame.
    m_rcFrameMarginsActive = { m_nScaledMetricH, 4, m_nScaledMetricH, m_nScaledMetricV };
    m_rcFrameMarginsInactive = m_rcFrameMarginsActive;
    m_nCaptionHeightActive = m_nCaptionHeightInactive = 26;
    if (!bFlat) {
        LoadFamilyBitmap(m_bmpFrameActive, 29900, 28013, 28014, 28012, &A);
        LoadFamilyBitmap(m_bmpFrameInactive, 29901, 28016, 28017, 28015, &A);
    } else {
        // The active and third frames come from the same resources and differ only in chain, B
        // against A, while the inactive frame has resources of its own and chain C. This is why a
        // flat kind needs three chains.
        LoadFamilyBitmap(m_bmpFrameActive, 28260, 28263, 28264, 28262, &B);
        LoadFamilyBitmap(m_bmpFrameInactive, 28261, 28266, 28267, 28265, &C);
        LoadFamilyBitmap(m_bmpFrameThird, 28260, 28263, 28264, 28262, &A);
    }
    // The frames must be keyed while their colours are still straight, since multiplying by alpha
    // could alter the key colour. The title colours below are measured on the finished bitmaps and
    // so have to come last.
    Key(m_bmpFrameActive, m_clrFrameKeyActive);
    Key(m_bmpFrameInactive, m_clrFrameKeyInactive);
    Premultiply(m_bmpFrameActive);
    Premultiply(m_bmpFrameInactive);
    m_clrCaptionTextActive = ReadableTitle(bLight ? RGB(240, 240, 240) : RGB(69, 69, 69),
                                           m_bmpFrameActive, m_rcFrameMarginsActive.top,
                                           m_nCaptionHeightActive, bLight);
    m_clrCaptionTextInactive = ReadableTitle(bLight ? RGB(220, 220, 220) : RGB(100, 100, 100),
                                             m_bmpFrameInactive, m_rcFrameMarginsInactive.top,
                                             m_nCaptionHeightInactive, bLight);
    m_rcCaptionButtonMargins = { 4, 4, 4, 4 };
    if (!bFlat) {
        // Caption glyphs are strips of square cells, 21 by 21, with rows in the order normal, hot,
        // pressed, disabled. Active and inactive windows share row 0 in this layout.
        m_nGlyphCellWidth = m_nGlyphCellHeight = 21;
        m_nRowDisabled = 3;
        m_nRowNormalActive = m_nRowNormalInactive = 0;
        m_nRowHot = 1;
        m_nRowPressed = 2;
        LoadFamilyBitmap(m_bmpCaptionButtonHot, 29902, 28001, 28002, 28000, &A);
        LoadFamilyBitmap(m_bmpCaptionButtonPressed, 29903, 28007, 28008, 28006, &A);
        LoadFamilyBitmap(m_bmpCloseButtonHot, 29904, 28004, 28005, 28003, &A);
        LoadFamilyBitmap(m_bmpCloseButtonPressed, 29905, 28010, 28011, 28009, &A);
        LoadFamilyBitmap(m_bmpGlyphClose, 29910, 28185, 28186, 28184, &A);
        LoadFamilyBitmap(m_bmpGlyphMaximize, 29909, 28188, 28189, 28187, &A);
        LoadFamilyBitmap(m_bmpGlyphRestore, 29908, 28194, 28195, 28193, &A);
        LoadFamilyBitmap(m_bmpGlyphMinimize, 29907, 28191, 28192, 28190, &A);
        for (CExtBitmap* p : { &m_bmpGlyphClose, &m_bmpGlyphMaximize, &m_bmpGlyphRestore,
                               &m_bmpGlyphMinimize })
            Mark(*p);
        LoadSkinId(m_bmpGlyphHelp, 29906);
    } else {
        // The flat glyph strips have cells 13 wide and 12 high and one row more: row 3 holds the
        // normal glyph of an inactive window, which moves the disabled glyph to row 4.
        m_nGlyphCellWidth = 13;
        m_nGlyphCellHeight = 12;
        m_nRowDisabled = 4;
        m_nRowNormalActive = 0;
        m_nRowNormalInactive = 3;
        m_nRowHot = 1;
        m_nRowPressed = 2;
        // Images loaded by LoadSkinId() bypass the chains. In the flat layout the hot buttons and
        // the glyphs keep their stored colours, while the pressed buttons are recoloured through
        // chain A.
        LoadSkinId(m_bmpCaptionButtonHot, PickVariantBitmapId(nKind, 28254, 28268));
        LoadFamilyBitmap(m_bmpCaptionButtonPressed, 28272, 28273, 28274, 28275, &A);
        LoadSkinId(m_bmpCloseButtonHot, 28276);
        LoadFamilyBitmap(m_bmpCloseButtonPressed, 28280, 28281, 28282, 28283, &A);
        LoadSkinId(m_bmpCloseButtonNormal, 28285);
        LoadSkinId(m_bmpCloseButtonNormalInactive, 28286);
        LoadSkinId(m_bmpGlyphClose, 28284);
        LoadSkinId(m_bmpGlyphMaximize, PickVariantBitmapId(nKind, 28288, 28291));
        LoadSkinId(m_bmpGlyphRestore, PickVariantBitmapId(nKind, 28296, 28299));
        LoadSkinId(m_bmpGlyphMinimize, PickVariantBitmapId(nKind, 28292, 28293));
        // The flat glyphs get their channels multiplied here, whereas those of the older layout
        // above are only marked, with their pixels unchanged. Exchanging the two treatments would
        // darken or brighten the half-transparent edges.
        for (CExtBitmap* p : { &m_bmpGlyphClose, &m_bmpGlyphMaximize, &m_bmpGlyphRestore,
                               &m_bmpGlyphMinimize })
            Multiply(*p);
        LoadSkinId(m_bmpGlyphHelp, 28300);
    }
    // The help glyph is loaded in either layout, and only a 32-bit image has an alpha channel to
    // multiply by.
    if (m_bmpGlyphHelp.GetBitsPerPixel() == 32)
        Multiply(m_bmpGlyphHelp);
    for (CExtBitmap* p : { &m_bmpCaptionButtonHot, &m_bmpCaptionButtonPressed, &m_bmpCloseButtonHot,
                           &m_bmpCloseButtonPressed }) {
        Key(*p);
        Premultiply(*p);
    }

    // Status bar strips: section, last section and separator.
    auto loadStatusStrips = [this](const EXT_COLOR_TRANSFORM_CHAIN& chain) {
        LoadFamilyBitmap(m_bmpStatusSection, 29912, 28071, 28072, 28070, &chain);
        LoadFamilyBitmap(m_bmpStatusSectionLast, 29911, 28068, 28069, 28067, &chain);
        LoadFamilyBitmap(m_bmpStatusSeparator, 29913, 28074, 28075, 28073, &chain);
    };
    m_rcStatusMargins = m_rcStatusMargins2 = { 0, 2, 0, 2 };
    loadStatusStrips(C);
    m_clrStatusTextDisabled = m_clrStatusTextNormal = bLight ? RGB(235, 245, 255) : RGB(30, 40, 50);
    // Popup-menu gripper captions and the size gripper.
    m_clrMenuGripperText = AdjustColor(RGB(57, 60, 63));
    LoadFamilyBitmap(m_bmpSizeGripper, 29984, 28172, 28173, 28174, &A);
    Key(m_bmpSizeGripper);
    // The tab text colours: normal, selected, and the pair for the final flag.
    m_arrTabTextColors[0] = PickAdjustedColor(RGB(52, 52, 64), RGB(52, 52, 64), RGB(52, 52, 64),
                                              RGB(226, 226, 226));
    const COLORREF clrSelected = PickAdjustedColor(RGB(52, 52, 64), RGB(52, 52, 64),
                                                   RGB(52, 52, 64), COLORREF(-1));
    // A pick that is still -1 leaves the member at the value it had before, so the selected tab's
    // text is not overwritten on such a theme. The pair for the final flag below works the same
    // way.
    if (clrSelected != COLORREF(-1))
        m_arrTabTextColors[1] = clrSelected;
    m_arrTabTextColors[2] = PickAdjustedColor(RGB(76, 83, 92), RGB(30, 57, 91), RGB(76, 83, 92),
                                              RGB(226, 226, 226));
    const COLORREF clrFinalSelected = PickAdjustedColor(RGB(76, 83, 92), RGB(30, 57, 91),
                                                        RGB(76, 83, 92), COLORREF(-1));
    if (clrFinalSelected != COLORREF(-1))
        m_arrTabTextColors[3] = clrFinalSelected;
    if (clrFinalSelected == COLORREF(-1)) {
        // Office 2010 Black: the strips again through chain A, with a thinner bottom.
        m_rcStatusMargins = m_rcStatusMargins2 = { 0, 2, 0, 1 };
        loadStatusStrips(A);
    }

    // Tab items.
    static const int s_white[4] = { 1, 0, 0, 0 }, s_other[4] = { 0, 1, 1, 1 };
    // Entries 0 and 1 have upright cells of 13 by 23, entries 2 and 3 the same cells turned, 23 by
    // 13. The margins turn with them: 4 pixels along the 13-pixel side and 3 along the 23-pixel
    // side.
    for (int i = 0; i < 4; ++i) {
        m_arrTabStates[i] = bWhite ? s_white[i] : s_other[i];
        m_arrTabCellSize[i] = i < 2 ? SIZE{ 13, 23 } : SIZE{ 23, 13 };
        m_arrTabMargins[i] = i < 2 ? RECT{ 4, 3, 4, 3 } : RECT{ 3, 4, 3, 4 };
        // The band along the page: nine-part with 3-pixel corners, reaching one pixel
        // under the items.
        m_arrTabBandMargins[i] = { 3, 3, 3, 3 };
        m_arrTabBandOverlap[i] = 1;
    }
    // Only the first image of each set is loaded. RotateTabSides() supplies the other sides from
    // it, so recolouring, conversion to 32 bits and marking have to be finished before it is
    // called.
    LoadFamilyBitmap(m_arrBmpTabItem[0], 29937, 28142, 28145, 28148, &A);
    Mark(m_arrBmpTabItem[0]);
    RotateTabSides(m_arrBmpTabItem, 4, m_arrTabCellSize[0]);
    LoadFamilyBitmap(m_arrBmpTabItem2[0], 29981, 28144, 28147, 28150, &A);
    if (!bWhite)
        Mark(m_arrBmpTabItem2[0]);
    RotateTabSides(m_arrBmpTabItem2, 4, m_arrTabCellSize[0]);
    LoadFamilyBitmap(m_arrBmpTabPage[0], 28222, 28221, 28222, 28220, &A);
    // Marking says that the channels are multiplied by an alpha, so an image without an alpha
    // channel is widened first.
    if (!m_arrBmpTabPage[0].IsEmpty() && m_arrBmpTabPage[0].GetBitsPerPixel() != 32)
        m_arrBmpTabPage[0].ConvertTo32Bpp();
    Mark(m_arrBmpTabPage[0]);
    RotateTabSides(m_arrBmpTabPage, 1, m_arrBmpTabPage[0].GetSize());
    LoadFamilyBitmap(m_arrBmpTabSeparator[0], 29938, 28143, 28146, 28149, &A);
    if (!m_arrBmpTabSeparator[0].IsEmpty() && m_arrBmpTabSeparator[0].GetBitsPerPixel() != 32)
        m_arrBmpTabSeparator[0].ConvertTo32Bpp();
    if (bWhite)
        Premultiply(m_arrBmpTabSeparator[0]);
    RotateTabSides(m_arrBmpTabSeparator, 1, SIZE{ 2, 23 });
    for (int i = 0; i < 4; ++i) {
        // The separators are 2 pixels thick and 23 long, upright for the first two sides and lying
        // for the others. The 2-pixel margins sit at the two ends of the length only.
        m_arrTabEdgeCellSize[i] = i < 2 ? SIZE{ 2, 23 } : SIZE{ 23, 2 };
        m_arrTabEdgeMargins[i] = i < 2 ? RECT{ 0, 2, 0, 2 } : RECT{ 2, 0, 2, 0 };
    }

    // Separators.
    m_clrSeparatorLight = PickAdjustedColor(RGB(240, 243, 247), RGB(219, 235, 255),
                                            RGB(240, 243, 247), RGB(102, 102, 102));
    m_clrSeparatorDark = PickAdjustedColor(RGB(215, 219, 225), RGB(198, 216, 237),
                                           RGB(215, 219, 225), RGB(79, 79, 79));

    // The ribbon's file button: three states stacked, channels multiplied by alpha.
    LoadSkinId(m_bmpRibbonFileButton, 29985);
    Multiply(m_bmpRibbonFileButton);
    // Worked out from the loaded image, so a file button of another height still splits into three
    // equal states as long as its height is a multiple of 3.
    m_nRibbonFileButtonStateHeight = m_bmpRibbonFileButton.GetSize().cy / 3;

    // Field frames: only the 96-DPI class has the skinned drop button and its colours; the
    // others keep -1 and take the table's colours.
    if (g_PaintManagerHolder.m_nDpiX <= 107) {
        m_arrFieldFrameColors[0] = AdjustColor(kOffice2010FieldFrame);
        m_arrFieldFrameColors[1] = PickAdjustedColor(RGB(180, 180, 180), RGB(164, 164, 164),
                                                     RGB(164, 164, 164), RGB(164, 164, 164));
        m_arrFieldFrameColors[2] = PickAdjustedColor(RGB(212, 214, 217), RGB(164, 164, 164),
                                                     RGB(164, 164, 164), RGB(164, 164, 164));
        m_arrFieldFrameColors[3] = AdjustColor(kOffice2010FieldFrameDisabled);
        LoadSkinId(m_bmpComboDropButton, 29948);
        Mark(m_bmpComboDropButton);
    }

    LoadElementSkins(nKind);
    LoadRibbonSkins(nKind);
}

// Check and radio boxes, popup-menu parts, tool-box items, scroll bars and push buttons.
void CExtPaintManagerOffice2010_Impl::LoadElementSkins(int nKind)
{
    const EXT_COLOR_TRANSFORM_CHAIN& A = ChainA();
    const bool bLight = IsLightCaptionKind(nKind);
    auto col = [this](COLORREF w, COLORREF b, COLORREF s, COLORREF k) {
        return PickAdjustedColor(w, b, s, k);
    };

    LoadSkinId(m_bmpCheckBoxes, 29935);
    LoadSkinId(m_bmpRadioButtons, 29936);
    m_arrMenuCheckColors[0] = RGB(226, 228, 231);
    m_arrMenuCheckColors[1] = RGB(245, 245, 245);

    m_arrMenuPartMargins[0] = { 3, 3, 3, 16 };
    m_arrMenuPartMargins[1] = { 1, 3, 3, 16 };
    m_arrMenuPartMargins[2] = { 3, 3, 3, 10 };
    m_arrMenuPartMargins[3] = { 1, 3, 3, 10 };
    // The order gives each image its place. The first four match the margins and sizes set around
    // this list, while the fifth image, which has the lowest number, gets neither.
    static const UINT s_menuParts[5] = { 29944, 29945, 29946, 29947, 29943 };
    for (int i = 0; i < 5; ++i)
        LoadSkinId(m_arrBmpMenuParts[i], s_menuParts[i]);
    static const int s_menuSizes[4] = { 16, 16, 20, 20 };
    for (int i = 0; i < 4; ++i) {
        m_arrMenuPartSizes[i] = s_menuSizes[i];
        m_arrMenuPartInnerMargins[i] = { 1, 1, 1, 1 };
    }
    LoadSkinId(m_arrBmpMenuGlyphBack[0], 29941);
    LoadSkinId(m_arrBmpMenuGlyphBack[1], 29942);

    // Tool-box colours: the normal item's gradient, the group text, the expand glyph's
    // active and idle colours and the embossed glyph, into the members the tool box's
    // painting reads.
    m_arrToolBoxGradients[0][0] = AdjustColor(RGB(235, 238, 250));
    m_arrToolBoxGradients[0][1] = AdjustColor(RGB(215, 219, 229));
    m_arrToolBoxGradients[0][2] = AdjustColor(RGB(197, 199, 209));
    m_arrToolBoxGradients[0][3] = AdjustColor(RGB(212, 216, 226));
    m_clrToolBoxGroupText = AdjustColor(RGB(30, 57, 91));
    m_arrToolBoxExpandText[0] = AdjustColor(RGB(0, 0, 0));
    m_arrToolBoxExpandText[1] = AdjustColor(RGB(76, 83, 92));
    m_clrToolBoxEmbossed = AdjustColor(RGB(101, 104, 112));
    // The numbers are out of sequence on purpose of position: entry i here and entry i of the
    // second list fill the same place in the two item sets, so sorting the ids would put images on
    // the wrong items.
    static const UINT s_toolBoxA[5] = { 28202, 28201, 28203, 28205, 28204 };
    static const UINT s_toolBoxB[5] = { 28197, 28196, 28198, 28200, 28199 };
    for (int i = 0; i < 5; ++i) {
        for (TOOLBOX_ITEM_IMAGE* p : { &m_arrToolBoxItemsA[i], &m_arrToolBoxItemsB[i] }) {
            p->m_rcMargins = { 0, 2, 0, 2 };
            p->m_rcSecond = { 0, 0, 0, 0 };
            p->m_nValue = 0;
        }
        LoadSkinId(m_arrToolBoxItemsA[i].m_bmp, s_toolBoxA[i]);
        LoadSkinId(m_arrToolBoxItemsB[i].m_bmp, s_toolBoxB[i]);
    }

    // Zoom scroll bars: the second, fourth, first and third record in that order.
    {
        const COLORREF p = RGB(37, 37, 37), q = RGB(138, 156, 184), r = RGB(157, 166, 176),
                       u = RGB(204, 204, 204), v = RGB(222, 234, 247), w = RGB(255, 255, 255);
        struct Zoom { int nRecord; UINT nDockBarId; COLORREF c1, c2, c3, c4; };
        // Each row names its record, its dock bar and four colours chosen by family in the order
        // white, blue, silver, black. The rows are not interchangeable: the last colour of the
        // first row picks q for black where the others pick r, and the first colour of the last
        // row picks v for silver where the others pick w.
        const Zoom zooms[4] = {
            { 1, 59419, col(u, v, w, v), col(p, q, r, q), col(u, v, w, v), col(p, q, r, q) },
            { 3, 59422, col(u, v, w, v), col(p, q, r, q), col(u, v, w, v), col(p, q, q, r) },
            { 0, 59420, col(u, v, w, v), col(p, q, r, q), col(u, v, w, v), col(p, q, q, r) },
            { 2, 59421, col(u, v, v, v), col(p, q, r, q), col(u, v, w, v), col(p, q, q, r) },
        };
        const UINT nSecond = PickFamilyValue<UINT>(nKind, 29915, 28085, 28088, 28091);
        const UINT nFirst = PickFamilyValue<UINT>(nKind, 29914, 28086, 28089, 28092);
        const UINT nThumb = PickFamilyValue<UINT>(nKind, 29916, 28087, 28090, 28093);
        for (const Zoom& z : zooms) {
            SCROLLBARSKINDATA& rec = m_arrScrollZoom[z.nRecord];
            // The scroll-bar records load their images themselves, without LoadSkinId(), so the
            // ids are added to the skin list by hand. All four records use the same three ids,
            // which therefore appear four times.
            for (UINT nId : { nSecond, nFirst, nThumb })
                m_arrSkinIds.push_back(nId);
            if (bLight)
                rec.LoadSkinDimmed(nSecond, nFirst, nThumb, z.c1, z.c2, z.c3, z.c4, z.nDockBarId);
            else
                rec.LoadSkin(nSecond, nFirst, nThumb, z.c1, z.c2, z.c3, z.c4, z.nDockBarId);
            // Through chain A, then premultiplied (the loader's flag 1).
            for (CExtBitmap& bmp : rec.m_arrPartImages) {
                // Recolouring comes first so that the chain works on colours not yet multiplied
                // here. Premultiply() then multiplies and marks the part, unless it carries the
                // mark already.
                ApplyColorChain(bmp, A);
                Premultiply(bmp);
            }
        }
    }

    // Scroll bars through the long loader.
    {
        // Kinds 30 and 31 have scroll bars one pixel narrower, 15 instead of 16. It applies to
        // records 0 and 2; the other two have a fixed size of 17.
        const int nSize = (nKind == 30 || nKind == 31) ? 15 : 16;
        const RECT rcP1 = { 5, 3, 5, 3 }, rcP2 = { 3, 5, 3, 5 };
        const RECT rcQ = { 2, 2, 2, 2 }, rcR = { 1, 1, 1, 1 };
        auto pick = [nKind](UINT w, UINT b, UINT s, UINT k) {
            return PickFamilyValue<UINT>(nKind, w, b, s, k);
        };
        // Holds the arguments of one LoadSkinExplicit() call. pP points at a margin rectangle
        // local to this block, so a record is usable only inside it.
        struct Record {
            UINT nPart1; int nSize; UINT nPart2; const RECT* pP; UINT arrGlyphs[4]; bool bFlag;
            UINT nPart7, nPart8; bool bChainA;
        };
        // The glyph ids shared by the last two records, highest number first. The order has to
        // match that of the glyph arguments below.
        const UINT g3[4] = { pick(29920, 28097, 28111, 28125), pick(29919, 28096, 28110, 28124),
                             pick(29918, 28095, 28109, 28123), pick(29917, 28094, 28108, 28122) };
        const UINT n7 = pick(29921, 28098, 28112, 28126), n8 = pick(29925, 28102, 28116, 28130);
        // Only the first record is recoloured through chain A. The second uses the same glyph ids
        // in every family, and the last two rely on images of their own for each family.
        const Record recs[4] = {
            { pick(29927, 28104, 28118, 28132), nSize, pick(29923, 28212, 28212, 28212), &rcP1,
              { pick(29920, 28210, 28210, 28210), pick(29919, 28209, 28209, 28209),
                pick(29918, 28208, 28208, 28208), pick(29917, 28207, 28207, 28207) },
              true, pick(29922, 28099, 28113, 28127), pick(29926, 28103, 28117, 28131), true },
            { pick(29929, 28106, 28120, 28134), 17, pick(29924, 28211, 28211, 28211), &rcP2,
              { 29920, 29919, 29918, 29917 }, false, 29922, 29926, false },
            { pick(29928, 28105, 28119, 28133), nSize, pick(29923, 28100, 28114, 28128), &rcP1,
              { g3[0], g3[1], g3[2], g3[3] }, true, n7, n8, false },
            { pick(29930, 28107, 28121, 28135), 17, pick(29924, 28101, 28115, 28129), &rcP2,
              { g3[0], g3[1], g3[2], g3[3] }, false, n7, n8, false },
        };
        for (int i = 0; i < 4; ++i) {
            const Record& r = recs[i];
            for (UINT nId : { r.nPart1, r.nPart2, r.arrGlyphs[0], r.arrGlyphs[1], r.arrGlyphs[2],
                              r.arrGlyphs[3], r.nPart7, r.nPart8 })
                m_arrSkinIds.push_back(nId);
            SCROLLBARSKINDATA& rec = m_arrScrollBarSkins[i];
            rec.LoadSkinExplicit(r.nPart1, r.nSize, r.nPart2, r.pP, COLORREF(-1), COLORREF(-1),
                                 r.arrGlyphs[0], r.arrGlyphs[1], r.arrGlyphs[2], r.arrGlyphs[3],
                                 r.bFlag, r.nPart7, r.nPart8, &rcQ, &rcR);
            if (r.bChainA) {
                for (CExtBitmap& bmp : rec.m_arrPartImages)
                    ApplyColorChain(bmp, A);
                // The background is a separate bitmap outside m_arrPartImages, so the loop over
                // the parts does not reach it.
                ApplyColorChain(rec.m_bmpBackground, A);
            }
        }
    }

    // Push buttons.
    static const COLORREF s_push[13] = {
        RGB(253, 253, 253), RGB(212, 215, 220), RGB(145, 153, 164), RGB(145, 153, 164),
        RGB(145, 153, 164), RGB(253, 253, 253), RGB(212, 215, 220), RGB(145, 153, 164),
        RGB(145, 153, 164), 0, RGB(76, 83, 92), RGB(235, 235, 235), RGB(70, 70, 70) };
    // Entry 9 is black and is kept out of the adjustment; the others follow the theme.
    for (int i = 0; i < 13; ++i)
        m_arrPushButtonColors[i] = i == 9 ? 0 : AdjustColor(s_push[i]);
    for (int i = 0; i < 5; ++i)
        m_arrPushButtonMetrics[i] = 43;
    m_arrPushButtonMetrics[5] = 9;
    for (RECT& rc : m_arrPushButtonMargins)
        rc = { 3, 3, 3, 3 };
    static const UINT s_push_ids[3] = { 29951, 29949, 29950 };
    for (int i = 0; i < 3; ++i) {
        LoadSkinId(m_arrBmpPushButton[i], s_push_ids[i]);
        m_arrBmpPushButtonTurned[i].Empty();
        if (!m_arrBmpPushButton[i].IsEmpty()) {
            const SIZE size = m_arrBmpPushButton[i].GetSize();
            // The source is a strip of six states stacked vertically, so one cell is a sixth of
            // its height. The cells are turned by 90 degrees for the second set. The target was
            // emptied first, so a failed load leaves no turned image from before.
            m_arrBmpPushButtonTurned[i].CreateRotatedStrip(m_arrBmpPushButton[i], 90, 6, size.cx,
                                                           size.cy / 6, false, false);
            Mark(m_arrBmpPushButtonTurned[i]);
        }
    }
}

// The ribbon's skins, colours and metrics; the small glyphs, grippers and menu parts.
void CExtPaintManagerOffice2010_Impl::LoadRibbonSkins(int nKind)
{
    const EXT_COLOR_TRANSFORM_CHAIN& A = ChainA();
    const bool bWhite = IsWhiteSetKind(nKind);
    // Ties the ribbon's family images to chain A, so that a call names only the four ids.
    // LoadSkinId() is called directly below for images that are not to be recoloured.
    auto load = [this, &A](CExtBitmap& bmp, UINT w, UINT b, UINT s, UINT k) {
        LoadFamilyBitmap(bmp, w, b, s, k, &A);
    };

    // On older systems the tab strip's image and margins are not set here and the members keep the
    // values they had.
    if (g_PaintManagerHolder.IsWinVistaOrLater()) {
        load(m_bmpRibbonTabStrip, 29986, 29986, 29986, 28206);
        m_rcRibbonTabStripMargins = { 35, 0, 35, 36 };
    }

    m_arrRibbonBackColors[0] = PickAdjustedColor(RGB(227, 230, 232), RGB(192, 211, 235),
                                                 RGB(233, 235, 238), RGB(117, 117, 117));
    m_arrRibbonBackColors[1] = PickAdjustedColor(RGB(252, 252, 252), RGB(223, 235, 247),
                                                 RGB(252, 252, 252), RGB(158, 158, 158));
    m_arrRibbonLineColors[0] = m_arrRibbonLineColors[1] = AdjustColor(RGB(128, 128, 128));
    // Clears bit 0 and sets bit 1, and leaves the other bits as they were, so that flags set
    // elsewhere survive a reload.
    m_nRibbonFlags = BYTE((m_nRibbonFlags & ~0x01) | 0x02);
    static const int s_sizes[4] = { 16, 16, 2, 17 };
    for (int i = 0; i < 4; ++i)
        m_arrRibbonSizes[i] = s_sizes[i];
    m_rcRibbonMargins = { 0, 0, 0, 0 };
    m_arrRibbonFaceColors[0] = m_arrRibbonFaceColors[1] = RGB(255, 255, 255);
    m_bRibbonFlag = true;
    m_arrRibbonTextColors[0] = m_arrRibbonTextColors[1] = AdjustColor(RGB(57, 60, 63));
    m_arrRibbonTextColors[2] = AdjustColor(RGB(128, 128, 128));
    m_arrRibbonTextColors[3] = AdjustColor(RGB(52, 52, 64));
    // Group captions centred (DT_CENTER added to R1's left-aligned format).
    m_nRibbonGroupCaptionFormat = 0x8025;
    m_rcRibbonButtonMargins = { 1, 1, 1, 1 };

    // Groups and buttons.
    load(m_bmpRibbonGroup, 29960, 28043, 28044, 28042);
    m_rcRibbonGroupMargins = { 2, 6, 4, 2 };
    load(m_bmpRibbonGroupCaption, 29965, 28040, 28041, 28039);
    Unmark(m_bmpRibbonGroupCaption);
    load(m_bmpRibbonGroupCollapsed, 29964, 28037, 28038, 28036);
    Unmark(m_bmpRibbonGroupCollapsed);
    m_rcRibbonGroupCollapsedMargins = { 2, 6, 4, 2 };
    load(m_bmpRibbonGroupButton, 29962, 28031, 28032, 28030);
    Unmark(m_bmpRibbonGroupButton);
    load(m_bmpRibbonGroupFace, 29961, 28028, 28029, 28027);
    Unmark(m_bmpRibbonGroupFace);
    load(m_bmpRibbonGroupHot, 29963, 28034, 28035, 28033);
    Unmark(m_bmpRibbonGroupHot);
    load(m_bmpRibbonGroupFace2, 29961, 28028, 28029, 28027);
    Unmark(m_bmpRibbonGroupFace2);
    // The dialog launcher's skins: normal, hot, pressed; tracked as hot.
    if (bWhite) {
        // In the white set the launcher images carry real alpha, which is divided out, and they
        // are not recoloured. The images of the other kinds go through chain A and get their
        // transparency from the magenta key.
        static const UINT s_white[3] = { 29987, 29988, 29989 };
        for (int i = 0; i < 3; ++i) {
            LoadSkinId(m_arrBmpRibbonLauncher[i], s_white[i]);
            Straighten(m_arrBmpRibbonLauncher[i]);
        }
    } else {
        load(m_arrBmpRibbonLauncher[0], 29987, 28022, 28023, 28021);
        load(m_arrBmpRibbonLauncher[1], 29988, 28019, 28020, 28018);
        load(m_arrBmpRibbonLauncher[2], 29989, 28025, 28026, 28024);
        for (int i = 0; i < 3; ++i)
            Key(m_arrBmpRibbonLauncher[i]);
    }
    // The tracked state is a copy of the hot image. It has to be taken after the images were
    // straightened or keyed, or it would lack their transparency.
    m_arrBmpRibbonLauncher[3] = m_arrBmpRibbonLauncher[1];
    m_arrRibbonSeparatorModes[0] = m_arrRibbonSeparatorModes[1] = 2;
    m_rcRibbonSeparatorHMargins = { 0, 0, 0, 0 };
    load(m_bmpRibbonSeparatorH, 29966, 28136, 28138, 28140);
    Key(m_bmpRibbonSeparatorH);
    load(m_bmpRibbonSeparatorV, 29967, 28137, 28139, 28141);
    Key(m_bmpRibbonSeparatorV);
    m_rcRibbonSeparatorVMargins = { 0, 0, 0, 0 };

    // Page, tabs and captions.
    m_rcRibbonPageButtonMargins = { 3, 3, 3, 3 };
    static const int s_pageButton[5] = { 22, 3, 0, 1, 2 };
    for (int i = 0; i < 5; ++i)
        m_arrRibbonPageButtonMetrics[i] = s_pageButton[i];
    load(m_bmpRibbonPageButton, 29968, 28151, 28152, 28153);
    Straighten(m_bmpRibbonPageButton);
    m_nRibbonPageButtonExtent = 37;
    m_nRibbonSlot254Value = 0;
    m_arrRibbonFileMargins[0] = { 53, 2, 2, 2 };
    m_arrRibbonFileMargins[1] = { 2, 2, 42, 2 };
    m_rcRibbonTabPageMargins = { 2, 2, 2, 2 };
    load(m_bmpRibbonTabPage, 28216, 28217, 28218, 28219);
    static const int s_caption[5] = { 14, 0, 0, 1, 2 };
    for (int i = 0; i < 5; ++i)
        m_arrRibbonCaptionMetrics[i] = s_caption[i];
    m_rcRibbonCaptionMargins = { 2, 2, 2, 2 };
    load(m_bmpRibbonCaptionButton, 29969, 28163, 28164, 28165);
    Straighten(m_bmpRibbonCaptionButton);
    m_arrRibbonPageColors[0] = AdjustColor(RGB(198, 202, 205));
    m_arrRibbonPageColors[1] = AdjustColor(RGB(198, 202, 205));
    m_arrRibbonPageColors[2] = AdjustColor(RGB(255, 255, 255));
    m_arrRibbonPageColors[3] = AdjustColor(RGB(255, 255, 255));
    m_arrRibbonPageColors[4] = RGB(255, 255, 255);
    m_rcRibbonPageColorMargins = { 3, 3, 3, 3 };
    static const int s_pageStates[5] = { -1, 3, 0, 1, 2 };
    for (int i = 0; i < 5; ++i)
        m_arrRibbonPageStates[i] = s_pageStates[i];
    load(m_bmpRibbonToolFirst, 29970, 28154, 28157, 28160);
    load(m_bmpRibbonToolMiddle, 29972, 28156, 28159, 28162);
    load(m_bmpRibbonToolLast, 29971, 28155, 28158, 28161);
    for (CExtBitmapCache* p : { &m_bmpRibbonToolFirst, &m_bmpRibbonToolMiddle, &m_bmpRibbonToolLast })
        Mark(*p);
    // The text fields' drop arrow and drop button (the members the Office 2007 skins
    // load from 29191 and 29533), with the margins declared between them.
    LoadSkinId(m_bmpTextFieldDropArrow, 29974);
    Key(m_bmpTextFieldDropArrow);
    m_rcTextFieldDropMargins = { 2, 2, 2, 2 };
    LoadSkinId(m_bmpTextFieldDropButton, 29973);
    Mark(m_bmpTextFieldDropButton);
    m_nRibbonSlot280Metric = 66;
    m_arrRibbonButtonHeights[0] = 39;
    m_arrRibbonButtonHeights[1] = 27;
    static const RECT s_buttonMargins[5] = { { 3, 3, 3, 3 }, { 3, 3, 3, 3 }, { 4, 4, 4, 4 },
                                             { 4, 4, 4, 4 }, { 4, 4, 4, 4 } };
    for (int i = 0; i < 5; ++i)
        m_arrRibbonButtonMargins[i] = s_buttonMargins[i];
    // The state tables; the sixth entry of the fourth table stays as it was.
    static const int s_tables[6][8] = {
        { -1, 0, 1, 2, 3, 4, 0, 0 }, { -1, 0, 1, 2, 3, 4, 0, 0 }, { -1, 0, 1, 2, 3, 4, 0, 0 },
        { -1, 0, 1, 2, 3, 0, 4, 0 }, { -1, 0, 0, 1, 1, 1, 5, 3 }, { -1, 0, 0, 1, 1, 1, 5, 3 } };
    // Only this many entries of each row are copied; the zeros after them just fill the row. Row 3
    // has seven entries, and its 0 at position 5 is a placeholder that the copy loop leaves out.
    static const int s_counts[6] = { 6, 6, 6, 7, 8, 8 };
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < s_counts[t]; ++i)
            if (!(t == 3 && i == 5))
                m_arrRibbonStateTables[t][i] = s_tables[t][i];
    // The white family draws all four button sets from one resource, while blue has four of its
    // own and silver and black share another four.
    load(m_arrBmpRibbonButtons[0], 29975, 29164, 29168, 29168);
    load(m_arrBmpRibbonButtons[1], 29975, 29165, 29169, 29169);
    load(m_arrBmpRibbonButtons[2], 29975, 29166, 29170, 29170);
    load(m_arrBmpRibbonButtons[3], 29975, 29167, 29171, 29171);
    for (CExtBitmapCache& bmp : m_arrBmpRibbonButtons)
        Mark(bmp);
    load(m_bmpRibbonSplitLeft, 29976, 29174, 29174, 29174);
    Mark(m_bmpRibbonSplitLeft);
    load(m_bmpRibbonSplitRight, 29977, 29175, 29175, 29175);
    Mark(m_bmpRibbonSplitRight);
    // Must follow the loading and marking of the left split image, because the small one is a copy
    // of it.
    BuildRibbonSplitSmall();
    load(m_bmpRibbonGallery, 29978, 29179, 29179, 29179);
    load(m_bmpRibbonLargeUpper, 29980, 29180, 29180, 29180);
    load(m_bmpRibbonLargeLower, 29979, 29181, 29181, 29181);
    load(m_bmpRibbonSplitSeparator, 29983, 28167, 28169, 28171);
    load(m_bmpRibbonSplitSeparator2, 29982, 28166, 28168, 28170);
    for (CExtBitmapCache* p : { &m_bmpRibbonGallery, &m_bmpRibbonLargeUpper, &m_bmpRibbonLargeLower,
                                &m_bmpRibbonSplitSeparator, &m_bmpRibbonSplitSeparator2 })
        Mark(*p);
    load(m_bmpRibbonGalleryScrollUp, 29183, 29185, 29185, 29185);
    Key(m_bmpRibbonGalleryScrollUp);
    load(m_bmpRibbonGalleryScrollDown, 29184, 29186, 29186, 29186);
    Key(m_bmpRibbonGalleryScrollDown);

    // The resize bars of resizable popup menus, one direction and both, and their gripper
    // glyphs (the members the Office 2007 skins other than R1 load from the same ids).
    load(m_arrBmpMenuResizeBars[0], 29266, 29262, 29266, 29266);
    load(m_arrBmpMenuResizeBars[1], 29267, 29263, 29267, 29267);
    load(m_arrBmpMenuResizeGlyphs[0], 29268, 29264, 29268, 29268);
    Key(m_arrBmpMenuResizeGlyphs[0]);
    load(m_arrBmpMenuResizeGlyphs[1], 29269, 29265, 29269, 29269);
    Key(m_arrBmpMenuResizeGlyphs[1]);

    // Grippers and menus: the menu border (the member the Office 2007 skins load from
    // 29200) keyed on pure red.
    load(m_bmpMenuBorder, 29939, 28175, 28177, 28179);
    // The border is keyed on red after recolouring. Red passes the chains unchanged, as its hue is
    // outside both windows and its channel spread is 255.
    Key(m_bmpMenuBorder, RGB(255, 0, 0));
    m_clrGripperStripText = AdjustColor(RGB(57, 60, 63));
    m_rcGripperStripMargins = { 0, 2, 0, 2 };
    load(m_bmpGripperStrip, 29940, 28176, 28178, 28180);
    m_rcMenuItemMargins = { 6, 6, 6, 29 };
    load(m_bmpMenuItems, 29990, 28213, 28214, 28215);
    Key(m_bmpMenuItems);
    m_rcMenuResizeMargins = { 2, 2, 2, 2 };
    load(m_bmpMenuResizeBar, 29439, 29440, 29440, 29440);
    Key(m_bmpMenuResizeBar);
    load(m_arrBmpMenuScroll[0], 29931, 29517, 29520, 29518);
    load(m_arrBmpMenuScroll[1], 29932, 29521, 29524, 29522);
    load(m_arrBmpMenuScroll[2], 29933, 29525, 29528, 29526);
    load(m_arrBmpMenuScroll[3], 29934, 29529, 29532, 29530);
}

// Makes the small split button's image from the left part by mirroring the left half of each row
// onto the right half, so both ends show the same edge. An image that isn't 32 bits deep stays a
// plain copy, because the loop moves whole four-byte pixels.
void CExtPaintManagerOffice2007_Impl::BuildRibbonSplitSmall()
{
    m_bmpRibbonSplitSmall = m_bmpRibbonSplitLeft;
    if (m_bmpRibbonSplitSmall.IsEmpty() || m_bmpRibbonSplitSmall.GetBitsPerPixel() != 32)
        return;
    const BITMAPINFOHEADER* pBlock = m_bmpRibbonSplitSmall.GetBlock();
    if (pBlock == nullptr)
        return;
    BYTE* pBits = const_cast<BYTE*>(ExtDibBits(pBlock));
    const int cx = m_bmpRibbonSplitSmall.GetSize().cx;
    const int cy = m_bmpRibbonSplitSmall.GetSize().cy;
    const UINT nStride = ExtDibStrideOf(pBlock);
    for (int y = 0; y < cy; ++y) {
        DWORD* pRow = reinterpret_cast<DWORD*>(pBits + size_t(y) * nStride);
        // For a width of 10, pixel 5 takes pixel 4 and pixel 9 takes pixel 0. For an odd width the
        // middle pixel is copied onto itself. Each source lies left of the pixels being written,
        // so nothing is read after it was overwritten, and alpha moves along with the colour.
        for (int x = cx / 2; x < cx; ++x)
            pRow[x] = pRow[cx - 1 - x];
    }
    m_bmpRibbonSplitSmall.OnContentChanged();
}

// ---- colour table ---------------------------------------------------------------------------

void CExtPaintManagerOffice2010_Impl::InitColorTable()
{
    // The work is in a separate method so that CExtPaintManager_Photoshop can build the same table
    // and then place its own colours on top.
    InitThemeColorTable();
}

void CExtPaintManagerOffice2010_Impl::InitThemeColorTable()
{
    // The Office 2007 table comes first and the entries below then point ids at the 2010 colours.
    // An id not named here keeps its earlier mapping, so calling the parent later would undo this
    // family's choices.
    CExtPaintManagerOffice2007_Impl::InitColorTable();
    auto adj = [this](COLORREF c) { return AdjustColor(c); };
    auto col = [this](COLORREF w, COLORREF b, COLORREF s, COLORREF k) {
        return PickAdjustedColor(w, b, s, k);
    };
    File2010(*this, adj(RGB(169, 193, 222)), { 3030, 3031, 3032, 3033, 3034 });
    File2010(*this, adj(RGB(223, 226, 229)), { 3035 });
    File2010(*this, adj(RGB(225, 227, 230)), { 3036 });
    File2010(*this, adj(RGB(246, 247, 248)), { 3028 });
    File2010(*this, adj(RGB(218, 223, 231)), { 3029 });
    File2010(*this, adj(RGB(162, 166, 171)), { 3027 });
    File2010(*this, adj(RGB(101, 109, 117)), { 1031 });
    File2010(*this, adj(RGB(169, 177, 184)), { 1032 });
    File2010(*this, adj(RGB(169, 169, 169)), { 1033 });
    File2010(*this, col(RGB(209, 213, 219), RGB(216, 228, 242), RGB(238, 240, 243), RGB(145, 145, 145)), { 3004 });
    File2010(*this, col(RGB(181, 184, 191), RGB(139, 160, 188), RGB(139, 144, 151), RGB(78, 78, 78)), { 3005 });
    File2010(*this, col(RGB(235, 237, 240), RGB(237, 245, 253), RGB(255, 255, 255), RGB(188, 188, 188)), { 3039 });
    File2010(*this, col(RGB(232, 234, 236), RGB(216, 229, 244), RGB(251, 250, 250), RGB(188, 188, 188)), { 3040 });
    File2010(*this, col(RGB(222, 224, 226), RGB(216, 228, 242), RGB(238, 240, 243), RGB(145, 145, 145)), { 3041 });
    File2010(*this, col(RGB(181, 184, 191), RGB(139, 160, 188), RGB(139, 144, 151), RGB(78, 78, 78)), { 3042 });
    File2010(*this, RGB(255, 255, 255), { 3002 });
    File2010(*this, col(RGB(144, 144, 144), RGB(139, 160, 188), RGB(139, 144, 151), RGB(78, 78, 78)), { 3003 });
    File2010(*this, col(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(188, 188, 188)), { 3010 });
    File2010(*this, col(RGB(170, 170, 170), RGB(139, 160, 188), RGB(139, 144, 151), RGB(78, 78, 78)), { 3011 });
    for (int nId : { 3015, 3016, 3017 })
        File2010(*this, RGB(255, 255, 255), { nId });
    for (int nId : { 3018, 3019, 3020 })
        File2010(*this, adj(RGB(230, 230, 230)), { nId });
    File2010(*this, RGB(255, 255, 224), { 3043 });
    File2010(*this, RGB(255, 255, 0), { 3044 });
    File2010(*this, adj(RGB(255, 245, 204)), { 3021 });
    File2010(*this, adj(RGB(255, 219, 117)), { 3022 });
    // An example of what the chain does to warm colours on kind 19: a pick of RGB(255, 245, 204)
    // has a spread of 51, within the threshold of 65, and darkens to RGB(155, 145, 104), while a
    // pick of RGB(255, 219, 117) has a spread of 138 and stays.
    File2010(*this, col(RGB(255, 245, 204), RGB(255, 219, 117), RGB(255, 245, 204), RGB(255, 245, 204)), { 3023 });
    File2010(*this, adj(RGB(255, 219, 117)), { 3024 });
    File2010(*this, adj(RGB(252, 151, 61)), { 3025 });
    File2010(*this, adj(RGB(255, 184, 94)), { 3026 });
    File2010(*this, adj(RGB(220, 226, 232)), { 1001 });
    File2010(*this, adj(RGB(167, 171, 176)), { 2008 });
    File2010(*this, adj(RGB(255, 189, 105)), { 2004, 2005 });
    File2010(*this, adj(RGB(249, 249, 255)), { 3037 });
    File2010(*this, adj(RGB(159, 157, 185)), { 3038 });
    // Filed under the number 16, which colour lookups below 1000 never consult.
    File2010(*this, adj(RGB(141, 141, 141)), { 16 });
    for (int nId : { 2009, 2010 })
        File2010(*this, adj(RGB(219, 218, 228)), { nId });
    // Above the 96-DPI class the skin leaves its field-frame colours open (only its combo
    // drop button is drawn for 96 DPI); 2011 and 2012 keep the family's frame colours there,
    // so fields look the same at every resolution.
    File2010(*this, m_arrFieldFrameColors[0] != COLORREF(-1) ? m_arrFieldFrameColors[0]
                                                             : AdjustColor(kOffice2010FieldFrame),
             { 2011 });
    File2010(*this, m_arrFieldFrameColors[3] != COLORREF(-1)
                        ? m_arrFieldFrameColors[3]
                        : AdjustColor(kOffice2010FieldFrameDisabled),
             { 2012 });
    File2010(*this, col(RGB(243, 243, 247), RGB(237, 245, 253), RGB(255, 255, 255), RGB(189, 189, 189)), { 3000 });
    File2010(*this, col(RGB(215, 215, 229), RGB(216, 228, 242), RGB(234, 237, 241), RGB(145, 145, 145)), { 3001 });
    File2010(*this, adj(RGB(57, 60, 63)), { 1019, 1018, 1016, 1015 });
    File2010(*this, adj(RGB(141, 141, 141)), { 1017 });
}

void CExtPaintManager_Photoshop::InitColorTable()
{
    // The theme's table has to be complete before the fixed greys are filed, since these replace
    // mappings made there. The greys are not passed through the chains.
    InitThemeColorTable();
    for (int nId : { 3039, 3040, 3041, 3042 })
        File2010(*this, RGB(72, 72, 72), { nId });
    File2010(*this, RGB(120, 120, 120), { 3002 });
    File2010(*this, RGB(78, 78, 78), { 3003 });
    File2010(*this, RGB(120, 120, 120), { 3010 });
    File2010(*this, RGB(78, 78, 78), { 3011 });
    for (int nId : { 3015, 3016, 3017 })
        File2010(*this, RGB(72, 72, 72), { nId });
    for (int nId : { 3039, 3040, 3041, 3042 })
        File2010(*this, RGB(72, 72, 72), { nId });
}

// ---- painting -------------------------------------------------------------------------------

bool CExtPaintManagerOffice2010_Impl::PaintClientBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // Leaves the work to the parent for high contrast, for themes that have a flat client colour
    // and so no image, and when there is no window whose client area could be measured.
    if (IsHighContrastMode() || m_bmpClientBackground.IsEmpty() || hWnd == nullptr)
        return CExtPaintManagerOffice2007_Impl::PaintClientBackground(dc, pWnd, lParam);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    // Nothing needs drawing in this case, and true still tells the caller that the background is
    // dealt with, so no other painting is attempted.
    if (!IsPaintable(dc, rc))
        return true;
    HDC hDC = dc.GetSafeHdc();
    // HALFTONE averages the pixels when the image is scaled, which keeps its gradient smooth. The
    // device context belongs to the caller, so the old mode is put back afterwards.
    const int nOld = ::SetStretchBltMode(hDC, HALFTONE);
    const SIZE size = m_bmpClientBackground.GetSize();
    m_bmpClientBackground.DrawStretched(hDC, rc.left, rc.top, rc.right - rc.left,
                                        rc.bottom - rc.top, 0, 0, size.cx, size.cy, SRCCOPY);
    ::SetStretchBltMode(hDC, nOld);
    return true;
}

// Paints a vertical gradient bar with a one-pixel line at its top and bottom. High contrast is
// tested first because it must win over the colour-depth case as well.
void CExtPaintManagerOffice2010_Impl::PaintSeparatorLine(CDC& dc, const RECT& rc, bool bWithGrip)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::PaintSeparatorLine(dc, rc, bWithGrip);
        return;
    }
    // 256 colours cannot show the gradient: the Office 2003 line with its grip.
    if (GetScreenColorDepth() <= 8) {
        CExtPaintManagerOffice2003::PaintSeparatorLine(dc, rc, true);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    FillGradientRect(dc, rc, m_clrSeparatorDark, m_clrSeparatorLight, true);
    // The edge lines use colour 3027, which InitThemeColorTable() files, so they follow the theme
    // along with the gradient's two member colours.
    const COLORREF clrLine = LookupColor(3027);
    HDC hDC = dc.GetSafeHdc();
    const RECT rcTop = { rc.left, rc.top, rc.right, rc.top + 1 };
    const RECT rcBottom = { rc.left, rc.bottom - 1, rc.right, rc.bottom };
    HBRUSH hBrush = ::CreateSolidBrush(clrLine);
    ::FillRect(hDC, &rcTop, hBrush);
    ::FillRect(hDC, &rcBottom, hBrush);
    ::DeleteObject(hBrush);
    // In this class PaintDottedGrip() draws only in high contrast, and that case returned at the
    // top, so the bar gets no dots here unless a derived class paints the grip.
    if (bWithGrip)
        PaintDottedGrip(dc, rc, 0);
}

void CExtPaintManagerOffice2010_Impl::PaintDottedGrip(CDC& dc, const RECT& rc, LPARAM lValue)
{
    // Outside high contrast the method does nothing on purpose of the look: separators and bars
    // that ask for a grip stay plain.
    if (IsHighContrastMode())
        CExtPaintManagerOffice2007_Impl::PaintDottedGrip(dc, rc, lValue);
}

void CExtPaintManagerOffice2010_Impl::PaintTabButtonFrame(CDC& dc, const RECT& rc,
                                                          int nGlyphCode, DWORD dwStates,
                                                          CObject* pHelperSrc, LPARAM lParam)
{
    // Kinds outside the dark set use the Office 2007 frame and pass 0 in place of lParam. High
    // contrast is tested only for the dark kinds below, as the parent gets the call in the other
    // case whatever the mode.
    if (!IsDarkSetKind(GetThemeKind())) {
        CExtPaintManagerOffice2007_Impl::PaintTabButtonFrame(dc, rc, nGlyphCode, dwStates,
                                                             pHelperSrc, 0);
        return;
    }
    if (IsHighContrastMode()) {
        CExtPaintManager::PaintTabButtonFrame(dc, rc, nGlyphCode, dwStates, pHelperSrc, lParam);
        return;
    }
    PaintDarkLookTabButton(dc, rc, nGlyphCode, dwStates, pHelperSrc, lParam, RGB(220, 220, 220),
                           false);
}

// ---- text colours of the dark looks ---------------------------------------------------------

namespace {

// The light text must suit the dark skins' faces, and the same grey of 220 is passed for tab
// buttons above. Both constants go to the push-button and control-text code below.
const COLORREF kDarkSetText = RGB(220, 220, 220);
const COLORREF kDarkSetTextDisabled = RGB(141, 141, 141);

// Whether a tool bar button shows the light default text: not the button whose drop-down
// the bars track, not on a menu bar (a ribbon page only for a captioned button outside the
// ribbon's right-hand collection), not on a bar that marks itself menu-like.
bool BarButtonTakesLightText(CObject* pButton)
{
    CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
    // IsButton() is asked before any other question to the reader, here and below, so that the
    // reader is questioned only about objects it recognises. Without a reader the tracking test is
    // passed over.
    if (pReader != nullptr && pReader->IsButton(pButton) && pReader->IsTrackedMenuButton(pButton))
        return false;
    const CExtPmBarButtonQuery* pQuery = dynamic_cast<const CExtPmBarButtonQuery*>(pButton);
    CWnd* pBar = pQuery != nullptr ? pQuery->PmGetBar() : nullptr;
    // The ribbon page is tested inside the menu-bar branch, so it counts as a menu bar with an
    // exception: a button with text, not in the right-hand collection, still gets light text.
    // Without a reader the answer on any menu bar is false.
    if (ExtIsKindOfClassName(pBar, "CExtMenuControlBar")) {
        if (!ExtIsKindOfClassName(pBar, "CExtRibbonPage") || pReader == nullptr
            || !pReader->IsButton(pButton))
            return false;
        return !pReader->GetText(pButton).IsEmpty()
            && !ExtIsKindOfClassName(pReader->GetRibbonNode(pButton),
                                     "CExtRibbonNodeRightButtonsCollection");
    }
    // A failed cast also covers a button without a bar, since casting a null pointer gives null.
    // Such a button gets the light text.
    const CExtPmToolBarQuery* pToolBar = dynamic_cast<const CExtPmToolBarQuery*>(pBar);
    if (pToolBar == nullptr)
        return true;
    const bool bFloating = pReader != nullptr && pReader->IsButton(pButton)
                        && pReader->IsBarFloating(pButton);
    // A floating bar is judged by bit 0x04 and any other by bit 0x08. If the bit is set, the
    // button does not get the light default.
    return (pToolBar->PmGetToolBarFlags() & (bFloating ? 0x04 : 0x08)) == 0;
}

} // namespace

// The dark looks give a push button light text by default and a grey one when disabled;
// colours set by the button itself stay. Standard buttons (CButton) keep theirs, and so do
// popup menus, menu bars and date pickers, which paint on light faces.
void CExtPaintManagerOffice2010_Impl::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    if (!IsDarkSetKind(GetThemeKind())) {
        CExtPaintManagerOffice2007_Impl::PaintPushButton(dc, data);
        return;
    }
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintPushButton(dc, data);
        return;
    }
    // Changes the caller's data before the parent paints, so the order matters: the Office 2007
    // painting does the drawing and takes its text colours from this structure. High contrast has
    // returned by then and never sees the light colours.
    ApplyDarkLookPushButtonText(data, kDarkSetText, &BarButtonTakesLightText, true);
    CExtPaintManagerOffice2007_Impl::PaintPushButton(dc, data);
}

// Controls on the dark looks: a button's own colours by state, a group box's caption
// colour, light text otherwise (on a light surface the theme's ordinary text) and grey when
// disabled; tab windows keep the theme's colour while enabled.
COLORREF CExtPaintManagerOffice2010_Impl::QueryControlTextColor(CDC& dc, bool bEnabled,
                                                                bool bFocused, bool bHover,
                                                                bool bPushed,
                                                                CObject* pHelperSrc,
                                                                LPARAM lParam)
{
    (void)dc;
    (void)bFocused;
    (void)lParam;
    // COLORREF(-1) means that this theme has no colour to offer. That is the answer for kinds
    // outside the dark set, in high contrast and when no control is given.
    if (!IsDarkSetKind(GetThemeKind()) || IsHighContrastMode() || pHelperSrc == nullptr)
        return COLORREF(-1);
    bool bOther = false;
    const COLORREF clr = DarkLookControlTextColor(bEnabled, bHover, bPushed, pHelperSrc,
                                                  kDarkSetText, kDarkSetTextDisabled, bOther);
    // The helper sets bOther when the control is not one of the cases it settles itself. Only then
    // is the surface behind the control looked at, to choose between light text and the theme's
    // ordinary text.
    if (!bOther)
        return clr;
    return DarkLookTextForSurface(*this, bEnabled, pHelperSrc, kDarkSetText, kDarkSetTextDisabled);
}
