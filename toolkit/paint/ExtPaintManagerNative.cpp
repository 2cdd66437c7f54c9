// The native theme: toolkit elements drawn with the operating system's visual styles,
// with skin bitmaps of its own for the ribbon and gallery elements that the visual styles
// do not know. Every operation that draws through a visual style falls back to the base
// look when control theming is off.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManagerHolder.h"
#include "ExtGlyphPaint.h"
#include "ExtColor.h"
#include "ExtUxTheme.h"
#include "ExtPaintMenuParts.h"
#include "ExtPaintShared.h"
#include "ExtPaintToolBarRows.h"

#include <algorithm>

namespace {

// The key colour of the skins: LoadKeyedSkin turns it transparent, and the light arrow made in the
// constructor leaves it untouched.
const COLORREF kMagenta = RGB(255, 0, 255);

bool LoadSkin(CExtBitmap& bmp, UINT nId)
{
    return bmp.LoadFromResource(MAKEINTRESOURCEA(nId));
}

// Loaded, converted to 32 bits per pixel, pure magenta made transparent.
void LoadKeyedSkin(CExtBitmap& bmp, UINT nId)
{
    // Transparency needs an alpha channel, so the conversion to 32 bits has to come before the key
    // is replaced. If loading or converting fails, the replacement is skipped and no error is
    // reported.
    if (LoadSkin(bmp, nId) && bmp.ConvertTo32Bpp())
        bmp.ReplaceColorRange(kMagenta, 0, 0);
}

// The window a visual style is opened for: the requesting window, the bar of a bar
// button, else the desktop (a theme handle needs a window to be closed again).
HWND ThemeWindowOf(CObject* pHelperSrc)
{
    // A window object without a handle does not end the search: it falls through to the bar button
    // test and then to the desktop. Callers therefore use the result without a null test.
    if (CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc))
        if (HWND hWnd = pWnd->GetSafeHwnd())
            return hWnd;
    if (const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc))
        if (CWnd* pBar = pButton->PmGetBar())
            if (HWND hWnd = pBar->GetSafeHwnd())
                return hWnd;
    return ::GetDesktopWindow();
}

// The dock bar window of a control bar that is docked in it and not floating, else null.
HWND DockWindowOfDockedBar(CObject* pObject)
{
    // All conditions must hold, down to the last one: the dock bar has to be the actual parent
    // window of the bar, not just the one it remembers in m_pDockBar. Callers use the result to
    // lay a single rebar background under the whole dock area.
    CControlBar* pBar = dynamic_cast<CControlBar*>(pObject);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->m_pDockBar == nullptr
        || pBar->IsFloating())
        return nullptr;
    HWND hDock = pBar->m_pDockBar->GetSafeHwnd();
    if (hDock == nullptr || ::GetParent(pBar->GetSafeHwnd()) != hDock)
        return nullptr;
    return hDock;
}

// A window's screen rectangle in another window's client or window coordinates.
RECT ScreenRectIn(HWND hWnd, const RECT& rcScreen, bool bClient)
{
    // bClient has to match the device context that is painted: client coordinates for a client
    // area, window coordinates for a frame. With a window whose corner is at screen 100, 50, the
    // screen point 110, 60 becomes 10, 10 in window coordinates.
    RECT rc = rcScreen;
    if (bClient) {
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
    } else {
        RECT rcWindow;
        ::GetWindowRect(hWnd, &rcWindow);
        ::OffsetRect(&rc, -rcWindow.left, -rcWindow.top);
    }
    return rc;
}

// Visual-style state of a spin or combo button: bit 0 hover, bit 1 pushed, bit 2 enabled.
int SpinPartState(DWORD dwStates)
{
    // A missing enabled bit beats the other two, and pushed beats hover: 0x05 gives 2, 0x07 gives
    // 3, and 0x03 gives 4 because bit 2 is clear.
    if ((dwStates & 0x04) == 0)
        return 4;
    if ((dwStates & 0x02) != 0)
        return 3;
    return (dwStates & 0x01) != 0 ? 2 : 1;
}

} // namespace

// ---- construction ------------------------------------------------------------------------

CExtPaintManagerNativeXP::CExtPaintManagerNativeXP()
{
    // The constructor loads the skins once and sets the margins, sizes and colours that go with
    // them. Most load results are ignored, so construction goes on when a resource cannot be
    // loaded, and painting code has to cope with an empty bitmap, as PaintMenuBorder does.
    static const COLORREF s_gallery[6] = { 0, RGB(128, 128, 128), RGB(176, 198, 222),
                                           RGB(228, 230, 234), RGB(243, 247, 252),
                                           RGB(250, 250, 250) };
    std::copy(s_gallery, s_gallery + 6, m_arrGalleryColors);
    ::SetRect(&m_rcGalleryMargins, 3, 3, 3, 3);
    // Resource ids run on with the index: 29849 to 29854. The order of the resources is therefore
    // the order of the array.
    for (int i = 0; i < 6; ++i)
        LoadSkin(m_arrBmpGallery[i], 29849 + i);

    static const COLORREF s_group[6] = { RGB(40, 50, 120), RGB(40, 50, 120), RGB(128, 128, 128),
                                         RGB(90, 100, 144), RGB(223, 233, 245),
                                         RGB(223, 233, 245) };
    std::copy(s_group, s_group + 6, m_arrGroupColors);

    LoadSkin(m_bmpCollapsedGroup, 29812);
    LoadSkin(m_bmpCollapsedArrow, 29813);
    LoadRibbonPaintSkins();
    // The light arrow for dark backgrounds: every pixel but the magenta key goes to full
    // lightness, the key stays magenta.
    m_bmpCollapsedArrowLight = m_bmpCollapsedArrow;
    // An empty copy, left when the arrow skin did not load, is not adjusted.
    if (!m_bmpCollapsedArrowLight.IsEmpty())
        m_bmpCollapsedArrowLight.AdjustHLSInColorRange(kMagenta, 0, 0.0, 1.0, 0.0);

    LoadSkin(m_bmpGroupCaption, 29800);
    ::SetRect(&m_rcGroupCaptionMargins, 1, 2, 1, 2);
    m_nGroupCaptionHeight = 17;
    LoadSkin(m_bmpGroup, 29801);
    LoadSkin(m_bmpGroupHover, 29802);
    ::SetRect(&m_rcGroupMargins, 0, 0, 3, 0);
    LoadSkin(m_bmpPage, 29803);
    ::SetRect(&m_rcPageMargins, 4, 4, 4, 4);
    // Ids 29804 to 29807 in array order; the large buttons below follow at 29808 to 29811, the
    // quick access skins at 29814 to 29817.
    for (int i = 0; i < 4; ++i)
        LoadSkin(m_arrBmpTab[i], 29804 + i);
    ::SetRect(&m_rcTabMargins, 4, 4, 4, 4);
    for (int i = 0; i < 4; ++i)
        LoadSkin(m_arrBmpLargeButton[i], 29808 + i);
    ::SetRect(&m_rcLargeButtonMargins, 5, 5, 5, 5);
    for (int i = 0; i < 4; ++i)
        LoadSkin(m_arrBmpQuickAccess[i], 29814 + i);
    ::SetRect(&m_rcQuickAccessMargins, 1, 1, 1, 1);
    m_clrFileButtonText = RGB(255, 255, 255);
    for (int i = 0; i < 3; ++i)
        LoadSkin(m_arrBmpFileButton[i], 29818 + i);
    ::SetRect(&m_rcFileButtonMargins, 2, 3, 3, 1);
    LoadKeyedSkin(m_bmpFileButtonArrow, 29750);
    ::SetRectEmpty(&m_rcReserved1);
    ::SetRectEmpty(&m_rcReserved2);

    // Glass overlays: magenta transparent, then half as opaque.
    for (CExtBitmap* pGlass : { &m_bmpGlass, &m_bmpGlassDim }) {
        LoadKeyedSkin(*pGlass, pGlass == &m_bmpGlass ? 29821 : 29822);
        // The alpha step has to follow the keying, which is what gives the magenta pixels their
        // transparency.
        if (!pGlass->IsEmpty())
            pGlass->AdjustAlpha(-0.5);
    }

    LoadSkin(m_bmpComboField, 29823);
    LoadSkin(m_bmpComboFieldHover, 29824);
    ::SetRect(&m_rcComboFieldMargins, 3, 3, 3, 3);
    LoadSkin(m_bmpComboFieldDisabled, 29825);
    LoadSkin(m_bmpComboFieldFocus, 29826);
    ::SetRect(&m_rcComboFieldMargins2, 3, 3, 3, 3);
    LoadSkin(m_bmpComboButtonHover, 29827);
    // The mirrored version is copied after loading and then flipped, so the original keeps its
    // direction and no flip is needed at painting time. The pressed skin below is treated the same
    // way.
    m_bmpComboButtonHoverMirrored = m_bmpComboButtonHover;
    m_bmpComboButtonHoverMirrored.FlipHorizontally();
    LoadSkin(m_bmpComboButtonPressed, 29828);
    m_bmpComboButtonPressedMirrored = m_bmpComboButtonPressed;
    m_bmpComboButtonPressedMirrored.FlipHorizontally();
    ::SetRect(&m_rcComboButtonMargins, 3, 3, 3, 3);

    static const RECT s_groupMargins[5] = { { 3, 3, 3, 3 }, { 3, 3, 3, 3 }, { 3, 3, 2, 3 },
                                            { 2, 3, 2, 3 }, { 2, 3, 3, 3 } };
    // Five groups of four skins lie one after another: group 2, skin 3 is 29829 + 2 * 4 + 3 =
    // 29840. The last id used is 29848, right before the gallery skins at 29849.
    for (int nGroup = 0; nGroup < 5; ++nGroup) {
        for (int i = 0; i < 4; ++i)
            LoadSkin(m_arrBmpButtonGroups[nGroup][i], 29829 + nGroup * 4 + i);
        m_arrButtonGroupMargins[nGroup] = s_groupMargins[nGroup];
    }

    m_nGalleryItemHeight = 66;
    ::SetRect(&m_rcGalleryItemMargins, 4, 4, 4, 4);
    m_nGalleryItemIndex = -1;
    // The fifth entry has no meaning of its own; it is kept at 0 so that nothing reads an
    // undefined value.
    static const int s_itemMap[6] = { 1, 1, 2, 3, 0, 4 };
    std::copy(s_itemMap, s_itemMap + 6, m_arrGalleryItemMap);
    // The flag is set just for a strip that has loaded; there is nothing to mark otherwise.
    if (LoadSkin(m_bmpGalleryItemStrip, 29978))
        m_bmpGalleryItemStrip.SetPremultipliedFlag(true);
    static const COLORREF s_itemColors[5] = { RGB(185, 208, 237), RGB(212, 230, 248),
                                              RGB(185, 208, 237), RGB(236, 243, 251),
                                              RGB(212, 230, 248) };
    std::copy(s_itemColors, s_itemColors + 5, m_arrGalleryItemColors);
    ::SetRect(&m_rcGalleryStripMargins, 4, 4, 4, 4);
    m_nGalleryStripRowHeight = 21;
    static const int s_stripMap[4] = { 4, 1, 2, 3 };
    std::copy(s_stripMap, s_stripMap + 4, m_arrGalleryStripMap);

    // The ids are not in ascending order: 29857 comes before 29855 and 29856. The table therefore
    // cannot be replaced by a base id plus the index, as in the loops above.
    static const UINT s_scrollIds[9] = { 29857, 29855, 29856, 29858, 29859,
                                         29860, 29861, 29862, 29863 };
    // The button strips, then the glyphs (magenta transparent), blended over the buttons.
    for (int i = 0; i < 9; ++i) {
        // The first three entries stay as loaded, without keying; the six after them get their
        // magenta removed, so the position in the table decides how a bitmap is prepared.
        if (i < 3)
            LoadSkin(m_arrBmpGalleryScroll[i], s_scrollIds[i]);
        else
            LoadKeyedSkin(m_arrBmpGalleryScroll[i], s_scrollIds[i]);
    }

    ::SetRect(&m_rcMenuBorder, 6, 7, 6, 28);
    LoadKeyedSkin(m_bmpFileMenuFrame, 29864);
    ::SetRectEmpty(&m_rcFileMenuFrameMargins);

    m_clrFieldFill = RGB(255, 255, 255);
    m_clrFieldFillDisabled = RGB(244, 244, 244);
    m_clrFieldFrame = RGB(171, 186, 208);
    m_clrFieldFrameDisabled = RGB(200, 200, 200);
    m_clrFieldText = RGB(0, 0, 0);
    m_clrFieldTextDisabled = RGB(141, 141, 141);
    // The combo arrow: a 7 x 4 triangle pointing down, opaque on a transparent cell.
    if (m_bmpFieldArrow.CreateFilled(RGB(0, 0, 0), SIZE{ 7, 4 }, 0)) {
        // Row y covers x from y to 6 - y, so the rows are 7, 5, 3 and 1 pixels wide. Pixels
        // outside keep the alpha of 0 the bitmap was created with.
        for (int y = 0; y < 4; ++y)
            for (int x = y; x < 7 - y; ++x)
                m_bmpFieldArrow.SetPixelColor(x, y, RGB(30, 57, 91), 255);
    }

    // Or-ed in, not assigned, so bits that the base constructor may have set survive.
    m_nBackgroundSwitches |= 0x0E;
    m_nPageContainerSwitches |= 0x0E;
    m_nThemeVariant = 0;
}

// Empties the skins group by group. The gallery array holds cache objects, a type of its own, and
// therefore has a separate loop instead of going through the bitmap pointers below.
CExtPaintManagerNativeXP::~CExtPaintManagerNativeXP()
{
    for (CExtBitmapCache& bmp : m_arrBmpGallery)
        bmp.Empty();
    CExtBitmap* singles[] = {
        &m_bmpCollapsedGroup, &m_bmpCollapsedArrow, &m_bmpCollapsedArrowLight,
        &m_bmpGroupCaption, &m_bmpGroup, &m_bmpGroupHover, &m_bmpPage, &m_bmpGlass,
        &m_bmpGlassDim, &m_bmpComboField, &m_bmpComboFieldHover, &m_bmpComboFieldDisabled,
        &m_bmpComboFieldFocus, &m_bmpComboButtonHover, &m_bmpComboButtonHoverMirrored,
        &m_bmpComboButtonPressed, &m_bmpComboButtonPressedMirrored, &m_bmpGalleryItemStrip,
        &m_bmpFileMenuFrame,
    };
    for (CExtBitmap* pBmp : singles)
        pBmp->Empty();
    // The three arrays decay to pointers here, so the compiler no longer knows their length. The 4
    // in the inner loop has to agree with their declarations; an array of another length, such as
    // the three file button skins, needs its own loop.
    for (auto* arr : { m_arrBmpTab, m_arrBmpLargeButton, m_arrBmpQuickAccess })
        for (int i = 0; i < 4; ++i)
            arr[i].Empty();
    for (CExtBitmap& bmp : m_arrBmpFileButton)
        bmp.Empty();
    for (auto& group : m_arrBmpButtonGroups)
        for (CExtBitmap& bmp : group)
            bmp.Empty();
    for (CExtBitmap& bmp : m_arrBmpGalleryScroll)
        bmp.Empty();
}

// The gate of nearly every operation in this class. It asks the shared theme object afresh at each
// call, so a change of the system setting takes effect with the next painting.
bool CExtPaintManagerNativeXP::IsNativeThemed()
{
    return g_PaintManagerHolder.m_UxTheme.IsControlThemed(true);
}

// Opens the class, draws one part and closes again, so nothing stays open on any path. The theme
// object is shared by the whole program: a call made while a caller holds another class open works
// on that same object. Without a clip rectangle the part is clipped to its own rectangle.
bool CExtPaintManagerNativeXP::DrawThemedPart(HWND hWnd, const wchar_t* strClass, HDC hDC,
                                              int nPart, int nState, const RECT& rc,
                                              const RECT* pClip)
{
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (hDC == nullptr || ux.OpenThemeData(hWnd, strClass) == nullptr)
        return false;
    const HRESULT hr = ux.DrawThemeBackground(hDC, nPart, nState, &rc,
                                              pClip != nullptr ? pClip : &rc);
    ux.CloseThemeData();
    // Success codes other than S_OK count as failure as well. Callers that have a fallback start
    // it on false; others ignore the result and leave the area as it was.
    return hr == S_OK;
}

// ---- answers -----------------------------------------------------------------------------

UINT CExtPaintManagerNativeXP::GetThemeNameResId()
{
    return 29756;
}

// Both are needed: a recognised colour scheme alone does not count while the application itself
// runs without visual styles.
bool CExtPaintManagerNativeXP::IsThemedColorSchemeActive()
{
    return GetLunaColorScheme() != 0 && g_PaintManagerHolder.m_UxTheme.IsAppThemed();
}

// Buttons and spin controls fade between their looks under desktop composition, as the
// system's own controls do there.
CExtAnimationParameters* CExtPaintManagerNativeXP::GetAnimationParameters(
    int nKind, CObject* pObject, CExtAnimationClient* pClient, LPARAM lParam)
{
    CExtAnimationParameters* pGeneral =
        CExtPaintManager::GetAnimationParameters(nKind, pObject, pClient, lParam);
    // Without control theming, or on a system that does not pass the version test, the base answer
    // stands, which means no animation.
    if (!IsNativeThemed() || !g_PaintManagerHolder.IsWin2000OrLater())
        return pGeneral;
    // The class tests come first, so the composition state is asked just for the two kinds of
    // control that can use it. Other objects keep the base answer even under composition.
    if ((IsObjectOfClassName(pObject, "CExtButton") || IsObjectOfClassName(pObject, "CExtSpinWnd"))
        && g_PaintManagerHolder.m_DWM.IsCompositionEnabled())
        return &CExtAnimationParameters::g_Steps5x40;
    return pGeneral;
}

void CExtPaintManagerNativeXP::GetMiniFrameMetrics(int& nBorderH, int& nBorderV, int& nCaption,
                                                   const CWnd* pWnd)
{
    // Taken straight from the system metrics, with no theme test: the numbers are the same whether
    // control theming is on or off.
    nBorderH = ::GetSystemMetrics(SM_CXFRAME);
    nBorderV = ::GetSystemMetrics(SM_CYFRAME);
    nCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
}

// lParam2, when not 0, points to a second rectangle whose right edge the button keeps
// 3 pixels away from.
bool CExtPaintManagerNativeXP::GetMiniFrameButtonRect(RECT& rcButton, const RECT& rcCaption,
                                                      const CWnd* pWnd, LPARAM lParam1,
                                                      LPARAM lParam2)
{
    if (!IsNativeThemed())
        return CExtPaintManager::GetMiniFrameButtonRect(rcButton, rcCaption, pWnd, lParam1,
                                                        lParam2);
    // The size stays 0 x 0 when the WINDOW class does not open or does not tell the size of part
    // 19. The method then still returns true, with an empty rectangle. PaintDockingCaptionButton
    // draws the same part, so both should keep using one number.
    SIZE size = { 0, 0 };
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (ux.OpenThemeData(::GetDesktopWindow(), L"WINDOW") != nullptr) {
        HDC hDC = ::GetDC(nullptr);
        SIZE sizePart = { 0, 0 };
        if (ux.GetThemePartSize(hDC, 19, 1, nullptr, TS_TRUE, &sizePart) == S_OK)
            size = sizePart;
        ::ReleaseDC(nullptr, hDC);
        ux.CloseThemeData();
    }
    ::SetRect(&rcButton, rcCaption.right - size.cx, rcCaption.top, rcCaption.right,
              rcCaption.top + size.cy);
    ::OffsetRect(&rcButton, -2, 3);
    // Moves the button sideways without changing its size or height. With a caption ending at 200
    // and a part 13 wide, the button first spans 185 to 198; a second rectangle ending at 180
    // shifts it by -21 to 164 to 177.
    if (const RECT* pSecond = reinterpret_cast<const RECT*>(lParam2))
        ::OffsetRect(&rcButton, pSecond->right - 3 - rcButton.right, 0);
    return true;
}

COLORREF CExtPaintManagerNativeXP::GetMenuFaceColor(CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsNativeThemed())
        return CExtPaintManager::GetMenuFaceColor(pHelperSrc, lParam);
    return LookupColor(COLOR_MENU, pHelperSrc, lParam);
}

void CExtPaintManagerNativeXP::InitColorTable()
{
    // Every build starts again from the system entries.
    if (m_arrColors.size() > 50)
        m_arrColors.resize(50);
    // The base fills the system entries first, because the lookups further down read colours from
    // them.
    CExtPaintManager::InitColorTable();
    if (!IsNativeThemed())
        return;
    // The ten colours with ids 1021 to 1030 are set just on screens deeper than 8 bits with an
    // active scheme. Otherwise this method leaves those ids unmapped.
    if (extpaint::ScreenBits() > 8 && IsThemedColorSchemeActive()) {
        // Per id: blue (schemes 1, 4, 5, 6), olive (2), silver (3).
        static const COLORREF s_schemes[10][3] = {
            { RGB(123, 162, 231), RGB(204, 217, 173), RGB(196, 200, 212) },
            { RGB(99, 117, 214), RGB(165, 189, 132), RGB(177, 179, 200) },
            { RGB(33, 93, 198), RGB(86, 102, 45), RGB(63, 61, 61) },
            { RGB(66, 142, 255), RGB(114, 146, 29), RGB(126, 124, 124) },
            { RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255) },
            { RGB(66, 142, 255), RGB(224, 231, 184), RGB(230, 230, 230) },
            { RGB(255, 255, 255), RGB(255, 252, 236), RGB(255, 255, 255) },
            { RGB(0, 73, 181), RGB(119, 140, 64), RGB(119, 119, 146) },
            { RGB(198, 211, 247), RGB(224, 231, 184), RGB(214, 215, 224) },
            { RGB(41, 93, 206), RGB(150, 168, 103), RGB(180, 182, 199) },
        };
        // Other schemes: colour X over colour Y at alpha a (a = 0: colour X itself).
        static const int s_blends[10][3] = {
            { 3, 5, 128 }, { 2, 5, 192 }, { 13, 8, 192 }, { 13, 8, 240 }, { 14, 14, 0 },
            { 14, 13, 128 }, { 5, 5, 0 }, { 2, 2, 0 }, { 3, 5, 92 }, { 2, 5, 92 },
        };
        // Stays -1 for a scheme number outside 1 to 6, which makes the loop below mix the colours
        // from the system entries. Scheme 0 does not get here, since IsThemedColorSchemeActive
        // rules it out.
        int nColumn = -1;
        switch (GetLunaColorScheme()) {
        case 1: case 4: case 5: case 6: nColumn = 0; break;
        case 2: nColumn = 1; break;
        case 3: nColumn = 2; break;
        default: break;
        }
        auto lc = [this](int n) { return LookupColor(n, nullptr, 0); };
        // Row i of either table belongs to id 1021 + i, so both need their ten rows in the same
        // order. Id 1021 is RGB(204, 217, 173) in scheme 2; in an unlisted scheme it is colour 3
        // over colour 5 at alpha 128.
        for (int i = 0; i < 10; ++i) {
            COLORREF clr;
            if (nColumn >= 0)
                clr = s_schemes[i][nColumn];
            else if (s_blends[i][2] == 0)
                clr = lc(s_blends[i][0]);
            else
                clr = ColorBlendByAlpha(lc(s_blends[i][0]), lc(s_blends[i][1]), s_blends[i][2]);
            MapColorId(1021 + i, SetColorAt(clr, -1));
        }
    }
    // Read last, when the table is complete. With control theming off the method has already
    // returned, and the member keeps what it had.
    m_clrIconTextButtonText = LookupColor(COLOR_BTNTEXT, nullptr, 0);
}

void CExtPaintManagerNativeXP::GetFocusRectOffset(SIZE& size)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::GetFocusRectOffset(size);
        return;
    }
    // No shift at all under the visual style. PaintSysCommandGlyphThemed asks for this offset when
    // a glyph is pushed, so a pushed glyph stays in place there.
    size.cx = 0;
    size.cy = 0;
}

int CExtPaintManagerNativeXP::GetDropDownButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    // Buttons of a ribbon page keep their own widths, themed or not.
    if (IsObjectOfClassName(pHelperSrc, "CExtBarButton")) {
        // Two steps lead from the button to its page: the query interface gives the bar, and the
        // class of the bar decides. A button without the interface or without a bar takes the
        // general path below.
        const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc);
        CWnd* pBar = pButton != nullptr ? pButton->PmGetBar() : nullptr;
        // Tested before the theme, so the ribbon widths hold in both looks: 16 for a text field
        // button and 12 for the others, scaled for the screen resolution.
        if (IsObjectOfClassName(pBar, "CExtRibbonPage"))
            return ScaleForDpi(IsObjectOfClassName(pHelperSrc, "CExtBarTextFieldButton") ? 16 : 12, 0);
    }
    if (!IsNativeThemed())
        return CExtPaintManager::GetDropDownButtonWidth(pHelperSrc, lParam);
    // The system metric is scaled in the same way as the fixed ribbon widths. PaintComboFrame uses
    // this method for the width of its button, so measuring and painting agree.
    return ScaleForDpi(::GetSystemMetrics(SM_CXHTHUMB), 0);
}

int CExtPaintManagerNativeXP::GetSpinButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsNativeThemed())
        return CExtPaintManager::GetSpinButtonWidth(pHelperSrc, lParam);
    // The same metric as in GetDropDownButtonWidth, so spin and drop-down buttons come out equally
    // wide under the visual style.
    return ScaleForDpi(::GetSystemMetrics(SM_CXHTHUMB), 0);
}

void CExtPaintManagerNativeXP::GetMenuItemMargins(RECT& rcMargins, LPARAM lParam1, LPARAM lParam2)
{
    ::SetRect(&rcMargins, 0, 1, 1, 1);
}

void CExtPaintManagerNativeXP::GetMenuBorderMetrics(RECT& rcBorders, CObject* pMenu,
                                                    LPARAM lParam)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::GetMenuBorderMetrics(rcBorders, pMenu, lParam);
        return;
    }
    // PaintMenuBorder tests the same two conditions and stretches its frame skin with the same
    // m_rcMenuBorder. If one of them changes, the other has to follow, or the items no longer fit
    // inside the frame.
    if (MenuIsRibbonStyle(pMenu) && (MenuStyleOf(pMenu) & 0x200000) != 0)
        rcBorders = m_rcMenuBorder;
    else
        ::SetRect(&rcBorders, 1, 1, 1, 1);
}

bool CExtPaintManagerNativeXP::ShouldInheritBackground(CObject* pHelperSrc, LPARAM lParam)
{
    CanInheritBackground(pHelperSrc, lParam);
    return true;
}

int CExtPaintManagerNativeXP::GetSpinButtonWidthV(CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsNativeThemed())
        return CExtPaintManager::GetSpinButtonWidthV(pHelperSrc, lParam);
    // 15 stands when the SPIN class does not open or gives no size for its part 3. Otherwise the
    // vertical size of that part is the answer.
    int nHeight = 15;
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (ux.OpenThemeData(ThemeWindowOf(pHelperSrc), L"SPIN") != nullptr) {
        HDC hDC = ::GetDC(nullptr);
        SIZE size = { 0, 0 };
        if (ux.GetThemePartSize(hDC, 3, 0, nullptr, TS_TRUE, &size) == S_OK)
            nHeight = size.cy;
        ::ReleaseDC(nullptr, hDC);
        ux.CloseThemeData();
    }
    return nHeight;
}

int CExtPaintManagerNativeXP::GetSpinButtonHeightV(CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsNativeThemed())
        return CExtPaintManager::GetSpinButtonHeightV(pHelperSrc, lParam);
    // Shares the answer of GetSpinButtonWidthV, so the two measurements are equal under the visual
    // style.
    return GetSpinButtonWidthV(pHelperSrc, lParam);
}

void CExtPaintManagerNativeXP::GetSliderThumbMargins(RECT& rcMargins, LPARAM lParam1,
                                                     LPARAM lParam2)
{
    ::SetRectEmpty(&rcMargins);
}

void CExtPaintManagerNativeXP::GetSliderChannelMargins(RECT& rcMargins, LPARAM lParam1,
                                                       LPARAM lParam2)
{
    ::SetRect(&rcMargins, 1, 0, 0, 0);
}

// ---- fields ------------------------------------------------------------------------------

void CExtPaintManagerNativeXP::PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintControlFrame(dc, data);
        return;
    }
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    const BYTE f = data.m_nFlags;
    // The tests run from strongest to weakest: a clear 0x04 gives 4 whatever else is set, then
    // 0x10 gives 6, 0x08 gives 5 and 0x01 gives 2. Flags of 0x0D, for instance, end in state 5.
    int nState = 1;
    if ((f & 0x04) == 0)
        nState = 4;
    else if ((f & 0x10) != 0)
        nState = 6;
    else if ((f & 0x08) != 0)
        nState = 5;
    else if ((f & 0x01) != 0)
        nState = 2;
    // The result is ignored: if the EDIT class cannot be drawn, no frame appears and the base look
    // does not step in.
    DrawThemedPart(ThemeWindowOf(data.m_pHelperSrc), L"EDIT", dc.GetSafeHdc(), 1, nState,
                   data.m_rcClient);
}

// Draws a combo box in two passes, the frame with the text field left untouched and then the
// button over it. The classic look takes over when theming is off, when the class does not open or
// when it gives no part size.
void CExtPaintManagerNativeXP::PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintComboFrame(dc, data);
        return;
    }
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    HDC hDC = dc.GetSafeHdc();
    const DWORD dwStates = data.m_nFlags & 0x07;
    const int nState = SpinPartState(dwStates);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (ux.OpenThemeData(ThemeWindowOf(data.m_pHelperSrc), L"COMBOBOX") == nullptr) {
        CExtPaintManager::PaintComboFrame(dc, data);
        return;
    }
    SIZE sizePart = { 0, 0 };
    // A probe: the size itself is not used further on. On failure the theme is closed before the
    // base method runs, because that method may use the shared theme object itself.
    if (ux.GetThemePartSize(hDC, 0, nState, nullptr, TS_TRUE, &sizePart) != S_OK) {
        ux.CloseThemeData();
        CExtPaintManager::PaintComboFrame(dc, data);
        return;
    }
    const RECT& rc = data.m_rcClient;
    const bool bRTL = (data.m_nFlags2 & 0x02) != 0;
    // For a box of 100 x 20 and a width of 17 the button spans 83 to 100 on Vista or later, and
    // the kept-out inner area reaches from 3 to 83 horizontally and from 3 to 17 vertically.
    const int nButton = GetDropDownButtonWidth(data.m_pHelperSrc, data.m_lParam);
    RECT rcButton = rc;
    // Before Vista the button sits one pixel inside the frame, so the rectangle shrinks before the
    // button's width is cut from it.
    if (!g_PaintManagerHolder.IsWinVistaOrLater())
        ::InflateRect(&rcButton, -1, -1);
    if (bRTL)
        rcButton.right = rcButton.left + nButton;
    else
        rcButton.left = rcButton.right - nButton;
    // The frame, with the field's inner area kept out.
    RECT rcInner = rc;
    ::InflateRect(&rcInner, -3, -3);
    // The inner area must not reach under the button, which lies at the left in a right-to-left
    // box and at the right otherwise.
    if (bRTL)
        rcInner.left = std::max(rcInner.left, rcButton.right);
    else
        rcInner.right = std::min(rcInner.right, rcButton.left);
    // The exclusion below holds for the frame alone. Without restoring the saved state, later
    // drawing would still be clipped.
    const int nSaved = ::SaveDC(hDC);
    // A box too small for an inner area excludes nothing, and the frame then covers it completely.
    if (rcInner.left < rcInner.right && rcInner.top < rcInner.bottom)
        ::ExcludeClipRect(hDC, rcInner.left, rcInner.top, rcInner.right, rcInner.bottom);
    ux.DrawThemeBackground(hDC, 0, nState, &rc, &rc);
    ::RestoreDC(hDC, nSaved);
    // Drawn last and without the exclusion, so the button lies on top of the frame background.
    ux.DrawThemeBackground(hDC, 1, nState, &rcButton, &rcButton);
    ux.CloseThemeData();
}

void CExtPaintManagerNativeXP::PaintSpinButtonHalf(CDC& dc, const RECT& rc, bool bUp,
                                                   DWORD dwStates, CObject* pHelperSrc)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintSpinButtonHalf(dc, rc, bUp, dwStates, pHelperSrc);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    // The half is drawn 2 pixels wider than asked and moved one pixel outwards, up for the upper
    // half and down for the lower one. Drawing therefore reaches past rc unless the device context
    // clips it.
    RECT r = rc;
    ::InflateRect(&r, 1, 0);
    ::OffsetRect(&r, 0, bUp ? -1 : 1);
    DrawThemedPart(ThemeWindowOf(pHelperSrc), L"SPIN", dc.GetSafeHdc(), bUp ? 1 : 2,
                   SpinPartState(dwStates), r);
}

void CExtPaintManagerNativeXP::PaintComboSpinButton(CDC& dc, const RECT& rc, DWORD dwStates,
                                                    CObject* pHelperSrc)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintComboSpinButton(dc, rc, dwStates, pHelperSrc);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    RECT r = rc;
    // Before Vista the part is drawn one pixel larger on all sides, the counterpart of the inset
    // PaintComboFrame gives its button there.
    if (!g_PaintManagerHolder.IsWinVistaOrLater())
        ::InflateRect(&r, 1, 1);
    DrawThemedPart(ThemeWindowOf(pHelperSrc), L"COMBOBOX", dc.GetSafeHdc(), 1,
                   SpinPartState(dwStates), r);
}

bool CExtPaintManagerNativeXP::PaintStateGlyph(CDC& dc, const RECT& rc, bool bFlag1, bool bFlag2,
                                               const COLORREF* pColors, LPARAM lValue1,
                                               LPARAM lValue2)
{
    // The theme's own pair of glyphs, in the shadow colour whatever colours are passed.
    const int nGlyph = StateGlyphIndex(bFlag1, bFlag2) + 15;
    PaintGlyphEntry(dc, rc, nGlyph, ::GetSysColor(COLOR_BTNSHADOW));
    return true;
}

void CExtPaintManagerNativeXP::PaintHeaderBackground(CDC& dc, const RECT& rc, CWnd* pWnd,
                                                     LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // High contrast goes straight to the base look, so that the user's colours are kept. When no
    // window is given, the manager itself is passed as the source object in place of a null
    // pointer. The base also steps in if the themed header item cannot be drawn.
    if (IsNativeThemed() && !IsHighContrastMode()
        && PaintThemedHeaderItem(dc, rc, pWnd != nullptr ? static_cast<CObject*>(pWnd) : this,
                                 false, false, false))
        return;
    CExtPaintManager::PaintHeaderBackground(dc, rc, pWnd, lParam);
}

// ---- bars --------------------------------------------------------------------------------

void CExtPaintManagerNativeXP::PaintControlBarBorders(CDC& dc, PAINTSTATUSPANEDATA& data)
{
    // Under the visual style bars get no border lines of their own; this method then draws nothing
    // at all.
    if (!IsNativeThemed())
        CExtPaintManager::PaintControlBarBorders(dc, data);
}

void CExtPaintManagerNativeXP::PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar,
                                                         LPARAM lParam)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintControlBarClientArea(dc, rc, pBar, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    // The inherited face has to be asked for before anything is drawn, because on success the
    // background is finished.
    if (PaintToolBarInheritedFace(dc, pBar, lParam))
        return;
    HDC hDC = dc.GetSafeHdc();
    if (IsObjectOfClassName(pBar, "CExtControlBar")) {
        if (HWND hDock = DockWindowOfDockedBar(pBar)) {
            // The cast cannot give null here: DockWindowOfDockedBar has made the same one and
            // returned a dock window.
            HWND hBar = static_cast<CWnd*>(dynamic_cast<CControlBar*>(pBar))->GetSafeHwnd();
            RECT rcDock;
            ::GetWindowRect(hDock, &rcDock);
            // The rebar background is laid out over the entire dock area, expressed in this bar's
            // coordinates, and clipped to rc. Neighbouring bars then show adjoining pieces of one
            // picture instead of each starting its own.
            const RECT rcArea = ScreenRectIn(hBar, rcDock, true);
            if (DrawThemedPart(hBar, L"REBAR", hDC, 0, 0, rcArea, &rc))
                return;
        }
    }
    // Reached by bars that are floating or of another class, and also when the REBAR class cannot
    // be drawn.
    extpaint::FillSolid(hDC, rc, ::GetSysColor(COLOR_BTNFACE));
}

// Serves three cases: the caption of a docked bar goes to the classic look, a floating title gets
// its text and perhaps a fill, and a plain gripper comes from the visual style. The order counts,
// since a floating caption has to reach the second case.
void CExtPaintManagerNativeXP::PaintGripper(CDC& dc, PAINTGRIPPERDATA& data)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintGripper(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcGripper))
        return;
    const bool bActive = (data.m_nFlags & 0x01) != 0, bFloating = (data.m_nFlags & 0x02) != 0;
    const bool bHorzBar = (data.m_nFlags & 0x04) != 0, bCaption = (data.m_nFlags & 0x08) != 0;
    RECT rc = data.m_rcGripper;
    if (bCaption && !bFloating) {
        // The classic caption: this theme's table holds the live system colours.
        CExtPaintManager::PaintGripper(dc, data);
        return;
    }
    if (bFloating) {
        // A floating frame's title: only the record's own background is filled.
        COLORREF clrText = ::GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        // Option 0x08 replaces both the text colour and the background with those of the record.
        // Without it no fill takes place and whatever lies behind the title stays visible.
        if ((data.m_nOptions & 0x08) != 0) {
            clrText = data.m_clrText;
            extpaint::FillSolid(hDC, rc, data.m_clrBack);
        }
        PaintGripperText(dc, data, clrText, m_hFontCaptionBoldCopy);
        return;
    }
    // The visual style's own gripper, centred across the bar.
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (ux.OpenThemeData(ThemeWindowOf(data.m_pHelperSrc), L"REBAR") == nullptr)
        return;
    const int nPart = bHorzBar ? 1 : 2;
    SIZE size = { 0, 0 };
    // Without a size from the style there is nothing to centre, and the gripper is left out.
    if (ux.GetThemePartSize(hDC, nPart, 0, nullptr, TS_TRUE, &size) == S_OK) {
        RECT r = rc;
        if (bHorzBar) {
            // Centring in a width of 40 with a part 5 wide gives (40 - 5) / 2 = 17, so the gripper
            // spans 17 to 22. A part larger than the bar gets a negative offset and is cut at rc,
            // which is passed as the clip.
            r.left = rc.left + (rc.right - rc.left - size.cx) / 2;
            r.right = r.left + size.cx;
        } else {
            r.top = rc.top + (rc.bottom - rc.top - size.cy) / 2;
            r.bottom = r.top + size.cy;
        }
        ux.DrawThemeBackground(hDC, nPart, 0, &r, &rc);
    }
    ux.CloseThemeData();
}

// Paints the frame between the outer and the inner rectangle in window coordinates. A flat fill
// comes first, then either the rebar background of the dock area or the four sides of a floating
// frame, so a theme that does not open still leaves a filled frame.
void CExtPaintManagerNativeXP::PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintBarBorders(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcWindow)
        || IsDockedToolBarWithoutBorder(data.m_pHelperSrc))
        return;
    const RECT& rcOut = data.m_rcWindow;
    const RECT& rcIn = data.m_rcClient;
    ::ExcludeClipRect(hDC, rcIn.left, rcIn.top, rcIn.right, rcIn.bottom);
    extpaint::FillSolid(hDC, rcOut, ::GetSysColor(COLOR_BTNFACE));
    const HWND hSource = ThemeWindowOf(data.m_pHelperSrc);
    // With neither 0x02 nor 0x04 set the bar may be docked, and DockWindowOfDockedBar decides.
    // With 0x02 the floating frame follows below; 0x04 alone leaves the flat fill as it is.
    if ((data.m_nFlags & 0x06) == 0) {
        if (HWND hDock = DockWindowOfDockedBar(data.m_pHelperSrc)) {
            RECT rcDock;
            ::GetWindowRect(hDock, &rcDock);
            // Window coordinates, unlike in PaintControlBarClientArea, because here the frame is
            // painted and not the client area.
            RECT rcArea = ScreenRectIn(hSource, rcDock, false);
            AdjustBarButtonRect(data.m_pHelperSrc, rcArea);
            CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
            if (ux.OpenThemeData(hSource, L"REBAR") != nullptr) {
                ux.DrawThemeBackground(hDC, 0, 0, &rcArea, &rcOut);
                COLORREF clrEdge = 0;
                // The edge around the bar depends on a colour from the style; if the style does
                // not supply it, the rebar background stays without a frame.
                if (ux.GetThemeColor(3, 0, 3806, &clrEdge) == S_OK)
                    Frame3DColor(dc, rcOut, ::GetSysColor(COLOR_3DHILIGHT), clrEdge);
                ux.CloseThemeData();
            }
        }
    } else if ((data.m_nFlags & 0x02) != 0) {
        const int nState = (data.m_nFlags & 0x01) != 0 ? 1 : 2;
        // The side strips run just from the top to the bottom of the inner rectangle, while the
        // caption and the bottom take the full width. The four therefore meet at the corners
        // without overlapping.
        const RECT strips[4] = {
            { rcOut.left, rcIn.top, rcIn.left, rcIn.bottom },      // left
            { rcIn.right, rcIn.top, rcOut.right, rcIn.bottom },    // right
            { rcOut.left, rcOut.top, rcOut.right, rcIn.top },      // caption
            { rcOut.left, rcIn.bottom, rcOut.right, rcOut.bottom }, // bottom
        };
        // Matched to the strips by position: left, right, caption, bottom. Reordering one array
        // means reordering the other.
        static const int s_parts[4] = { 10, 11, 2, 12 };
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        if (ux.OpenThemeData(hSource, L"WINDOW") != nullptr) {
            // A side without thickness is skipped, for instance when the inner rectangle touches
            // the outer one.
            for (int i = 0; i < 4; ++i)
                if (strips[i].right > strips[i].left && strips[i].bottom > strips[i].top)
                    ux.DrawThemeBackground(hDC, s_parts[i], nState, &strips[i], &strips[i]);
            ux.CloseThemeData();
        }
    }
    ::IntersectClipRect(hDC, rcOut.left, rcOut.top, rcOut.right, rcOut.bottom);
}

void CExtPaintManagerNativeXP::PaintDockingCaptionButton(CDC& dc,
                                                         PAINTDOCKINGCAPTIONBUTTONDATA& data)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintDockingCaptionButton(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    RECT rc = data.m_rcClient;
    // A rectangle given with swapped edges is put in order first, since IsRectEmpty would
    // otherwise report it as empty and the button would not be drawn.
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
    if (hDC == nullptr || ::IsRectEmpty(&rc))
        return;
    const bool bHover = (data.m_nFlags & 0x01) != 0, bPushed = (data.m_nFlags & 0x02) != 0;
    const bool bEnabled = (data.m_nFlags & 0x04) != 0;
    const HWND hSource = ThemeWindowOf(data.m_pHelperSrc);
    // Glyph 1 is drawn as a complete window button by the style, face and symbol together, so
    // neither the tool-bar face nor a separate glyph is added. Disabled comes before pushed, and
    // pushed before hover.
    if (data.m_nGlyph == 1) {
        const int nState = !bEnabled ? 4 : bPushed ? 3 : bHover ? 2 : 1;
        DrawThemedPart(hSource, L"WINDOW", hDC, 19, nState, rc);
        return;
    }
    // The face appears just behind an enabled button that is lit or pushed; at rest the caption
    // shows through around the glyph.
    if (bEnabled && (bHover || bPushed))
        DrawThemedPart(hSource, L"TOOLBAR", hDC, 1, bPushed ? 3 : 2, rc);
    COLORREF clrGlyph = ::GetSysColor(COLOR_GRAYTEXT);
    // At rest the glyph stands directly on the caption and takes the highlight text colour; over
    // the tool-bar face it takes the button text colour.
    if (bEnabled)
        clrGlyph = ::GetSysColor((bHover || bPushed) ? COLOR_BTNTEXT : COLOR_HIGHLIGHTTEXT);
    // Shifted after the face has been drawn, so the glyph moves by one pixel and the face stays
    // where it is.
    if (bPushed)
        ::OffsetRect(&rc, 1, 1);
    PaintGlyphEntry(dc, rc, data.m_nGlyph, clrGlyph);
}

// ---- backgrounds -------------------------------------------------------------------------

bool CExtPaintManagerNativeXP::PaintDockBarBackground(bool bClient, CDC& dc, CWnd* pWnd,
                                                      LPARAM lParam)
{
    // Tries its sources in turn: the inherited background, the tool-bar rows, the rebar background
    // of the dock window and at last a flat fill. False means that no source was found and the
    // caller still has to paint.
    if (!IsNativeThemed())
        return CExtPaintManager::PaintDockBarBackground(bClient, dc, pWnd, lParam);
    if (PaintInheritedBackground(bClient, dc, pWnd, lParam))
        return true;
    // A null or not yet created window is answered with false, before a parent search is started
    // from it.
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr || !ShouldInheritBackground(pWnd, lParam))
        return false;
    // Up the parents to the toolbar the window sits on.
    bool bFloating = false, bHorizontal = true;
    CControlBar* pFound = FindToolBarBehind(pWnd, bFloating, bHorizontal);
    if (pFound == nullptr)
        return false;
    // Bars arranged in rows are handled by the shared helper; the code below deals with a single
    // bar.
    if (extpaint::PaintToolBarRowsBehind(*this, bClient, dc, pFound, hWnd))
        return true;
    HWND hBar = pFound->GetSafeHwnd();
    RECT rcBar;
    ::GetClientRect(hBar, &rcBar);
    ::MapWindowPoints(hBar, nullptr, reinterpret_cast<POINT*>(&rcBar), 2);
    // The bar's client area goes through screen coordinates into those of the asking window, so
    // the background continues under it without a visible seam.
    const RECT rcArea = ScreenRectIn(hWnd, rcBar, bClient);
    // Nothing to paint still counts as handled, so the caller does not draw a background of its
    // own.
    if (::IsRectEmpty(&rcArea) || !IsPaintable(dc, rcArea))
        return true;
    HDC hDC = dc.GetSafeHdc();
    // A floating bar has no dock area to show, so it goes straight to the flat fill.
    HWND hDock = bFloating ? nullptr : DockWindowOfDockedBar(pFound);
    if (hDock != nullptr) {
        RECT rcDock;
        ::GetWindowRect(hDock, &rcDock);
        const RECT rcRebar = ScreenRectIn(hWnd, rcDock, bClient);
        if (DrawThemedPart(hWnd, L"REBAR", hDC, 0, 0, rcRebar, &rcArea))
            return true;
    }
    extpaint::FillSolid(hDC, rcArea, ::GetSysColor(COLOR_BTNFACE));
    return true;
}

void CExtPaintManagerNativeXP::PaintDockSiteBackground(CDC& dc, const RECT& rc,
                                                       CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintDockSiteBackground(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    // An inherited background replaces the rebar completely, so it is asked for first.
    if (PaintInheritedBackground(true, dc, pHelperSrc, lParam))
        return;
    // A visual style without the rebar still gets a dock area: the classic one.
    if (!DrawThemedPart(ThemeWindowOf(pHelperSrc), L"REBAR", dc.GetSafeHdc(), 0, 0, rc))
        CExtPaintManager::PaintDockSiteBackground(dc, rc, pHelperSrc, lParam);
}

// ---- popup menus -------------------------------------------------------------------------

void CExtPaintManagerNativeXP::PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bPushed,
                                                     bool bHover, CObject* pHelperSrc,
                                                     LPARAM lParam)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintMenuExpandButton(dc, rc, bPushed, bHover, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    // The themed face is one pixel narrower on either side. The classic fallback gets the full rc
    // instead.
    RECT r = rc;
    ::InflateRect(&r, -1, 0);
    const int nState = bHover ? 2 : bPushed ? 3 : 1;
    if (!DrawThemedPart(ThemeWindowOf(pHelperSrc), L"TOOLBAR", dc.GetSafeHdc(), 1, nState, r)) {
        CExtPaintManager::PaintMenuExpandButton(dc, rc, bPushed, bHover, pHelperSrc, lParam);
        return;
    }
    PaintGlyphEntry(dc, r, 68, ::GetSysColor(COLOR_BTNTEXT));
}

void CExtPaintManagerNativeXP::PaintMenuTearOffButton(CDC& dc, const RECT& rc, bool bHover,
                                                      bool bPushed, CObject* pHelperSrc,
                                                      LPARAM lParam)
{
    // The classic button at the end serves several cases: theming off, high contrast, a rectangle
    // that cannot be painted, and a themed part that fails.
    if (IsNativeThemed() && !IsHighContrastMode() && IsPaintable(dc, rc)) {
        HDC hDC = dc.GetSafeHdc();
        const HWND hSource = ThemeWindowOf(pHelperSrc);
        if (DrawThemedPart(hSource, L"REBAR", hDC, 6, 0, rc)) {
            // The grip leaves an eighth of the width free on both sides: a button 80 wide gets a
            // grip 60 wide.
            RECT rcGrip = rc;
            ::InflateRect(&rcGrip, -(rc.right - rc.left) / 8, -2);
            // Without room for a grip the background alone is a finished button. If there is room
            // but the grip fails, the classic button is drawn over the background.
            if (rcGrip.left >= rcGrip.right || rcGrip.top >= rcGrip.bottom
                || DrawThemedPart(hSource, L"REBAR", hDC, 1, 0, rcGrip))
                return;
        }
    }
    CExtPaintManager::PaintMenuTearOffButton(dc, rc, bHover, bPushed, pHelperSrc, lParam);
}

void CExtPaintManagerNativeXP::PaintMenuSeparator(CDC& dc, const RECT& rc, int nGutterWidth,
                                                  DWORD dwFlags, CObject* pHelperSrc,
                                                  LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    // False from the themed version means that at least one part is missing, and the plain line
    // below is drawn instead. That line also serves the unthemed look, so the base class is not
    // called here.
    if (IsNativeThemed() && PaintMenuSeparatorThemed(dc, rc, nGutterWidth, pHelperSrc, lParam))
        return;
    RECT r = rc;
    ::InflateRect(&r, -3, 0);
    // One pixel high in the middle of the item: top 10 and height 5 give y = 12.
    r.top = rc.top + (rc.bottom - rc.top) / 2;
    r.bottom = r.top + 1;
    if (r.left < r.right)
        extpaint::FillSolid(dc.GetSafeHdc(), r, ::GetSysColor(COLOR_BTNSHADOW));
}

bool CExtPaintManagerNativeXP::PaintMenuSeparatorThemed(CDC& dc, const RECT& rc, int nGutterWidth,
                                                        CObject* pHelperSrc, LPARAM lParam)
{
    // An empty rectangle is reported as done; false would send the caller on to the plain line.
    if (::IsRectEmpty(&rc))
        return true;
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    HDC hDC = dc.GetSafeHdc();
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    // Needs a live menu window, unlike ThemeWindowOf, which would settle for the desktop. The
    // theme is opened as the last condition, so returning false here leaves nothing open.
    if (hWnd == nullptr || !::IsWindow(hWnd) || hDC == nullptr
        || ux.OpenThemeData(hWnd, L"MENU") == nullptr)
        return false;
    const bool bRTL = MenuIsRightToLeft(pHelperSrc);
    bool bOk = true;
    RECT rcArea = rc;
    ::InflateRect(&rcArea, -1, 0);
    RECT rcLine = rc;
    ::InflateRect(&rcLine, -3, -1);
    if (nGutterWidth > 0) {
        RECT rcGutter = rcArea, rcRest = rcArea;
        if (bRTL) {
            rcGutter.left = rcArea.right - (nGutterWidth + 1);
            rcRest.right = rcGutter.left;
            rcLine.right -= nGutterWidth;
        } else {
            rcGutter.right = rcArea.left + nGutterWidth + 1;
            rcRest.left = rcGutter.right;
            rcLine.left += nGutterWidth;
        }
        ::InflateRect(&rcGutter, 0, 1);
        // The gutter was grown by one pixel up and down, as in PaintMenuItemThemed, so it joins
        // the gutters of the items above and below. A failure here also stops the line from being
        // drawn.
        bOk = ux.DrawThemeBackground(hDC, 13, 1, &rcGutter, &rcGutter) == S_OK
              && ux.DrawThemeBackground(hDC, 14, 1, &rcRest, &rcRest) == S_OK;
    }
    if (bOk)
        bOk = ux.DrawThemeBackground(hDC, 15, 0, &rcLine, &rcLine) == S_OK;
    ux.CloseThemeData();
    return bOk;
}

void CExtPaintManagerNativeXP::PaintMenuBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                               LPARAM lParam)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintMenuBorder(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    // The same two conditions as in GetMenuBorderMetrics, which reserves the space this skin
    // fills. If the skin has not loaded, no border is drawn.
    if (MenuIsRibbonStyle(pHelperSrc) && (MenuStyleOf(pHelperSrc) & 0x200000) != 0) {
        // The application menu: the theme's frame skin, stretched by nine parts with the
        // borders of the menu around it.
        if (!m_bmpFileMenuFrame.IsEmpty())
            m_bmpFileMenuFrame.AlphaBlendSkinnedWhole(hDC, rc, m_rcMenuBorder,
                                                      CExtBitmap::__EDM_STRETCH);
        return;
    }
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    // Both parts have to succeed. Otherwise, or if the MENU class does not open, a one-colour
    // frame is drawn over what is there.
    bool bOk = false;
    if (ux.OpenThemeData(ThemeWindowOf(pHelperSrc), L"MENU") != nullptr) {
        bOk = ux.DrawThemeBackground(hDC, 9, 0, &rc, &rc) == S_OK
              && ux.DrawThemeBackground(hDC, 10, 0, &rc, &rc) == S_OK;
        ux.CloseThemeData();
    }
    if (!bOk)
        extpaint::FrameSolid(hDC, rc, ::GetSysColor(COLOR_BTNSHADOW));
}



// ---- popup-menu items ----------------------------------------------------------------------

namespace {

// The window of a menu record, when it is one.
HWND MenuWindowOf(const PAINTMENUITEMDATA& data)
{
    // Null for an object that is no window or whose window is gone. PaintMenuItemThemed then gives
    // up, and the item is painted plainly.
    CWnd* pWnd = dynamic_cast<CWnd*>(data.m_pHelperSrc);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    return (hWnd != nullptr && ::IsWindow(hWnd)) ? hWnd : nullptr;
}

// The menu visual style for a window for one drawing call: opened, or taken over when
// the themed item that calls has it open already (then it stays open for that item).
class MenuStyleScope
{
public:
    // Ownership has to be settled before OpenThemeData is called, because that call changes the
    // very state being compared. A null window neither opens nor takes over anything.
    explicit MenuStyleScope(HWND hWnd)
        : m_ux(g_PaintManagerHolder.m_UxTheme)
    {
        // Taken over just when the handle, the window and the class list all match. A different
        // class or window counts as not open, and the scope then closes what it has opened.
        m_bWasOpen = hWnd != nullptr && m_ux.GetThemeHandle() != nullptr
                     && m_ux.GetThemeWindow() == hWnd
                     && _wcsicmp(m_ux.GetThemeClassList(), L"MENU") == 0;
        m_bOpen = hWnd != nullptr && m_ux.OpenThemeData(hWnd, L"MENU") != nullptr;
    }
    ~MenuStyleScope()
    {
        // Lets the helpers nest: PaintMenuItemThemed opens the style, the icon painter and the
        // system command painter enter scopes of their own, and the style remains open until the
        // item closes it.
        if (m_bOpen && !m_bWasOpen)
            m_ux.CloseThemeData();
    }
    bool IsOpen() const { return m_bOpen; }

private:
    CExtUxTheme& m_ux;
    bool m_bWasOpen;
    bool m_bOpen;
};

// A text line embossed in the system colours: a highlight copy one pixel down and right,
// then the shadow colour in place.
void DrawEmbossedLine(HDC hDC, LPCSTR strText, const RECT& rc, bool bRightToLeft)
{
    const COLORREF clrOld = ::SetTextColor(hDC, ::GetSysColor(COLOR_3DHILIGHT));
    // The highlight copy is drawn first and the shadow text over it, so the light shows just at
    // the lower right edges. The caller sets the transparent background mode; otherwise the second
    // line could blot out the first.
    RECT r = rc;
    ::OffsetRect(&r, 1, 1);
    extmenu::DrawSingleLine(hDC, strText, r, bRightToLeft);
    ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNSHADOW));
    extmenu::DrawSingleLine(hDC, strText, rc, bRightToLeft);
    ::SetTextColor(hDC, clrOld);
}

// The disabled look of a left-to-right text line: the system's disabled text output.
void DrawDisabledLine(HDC hDC, LPCSTR strText, const RECT& rc, UINT nEffects)
{
    // A length of 0 lets the system count the characters itself, so the text has to end with a
    // null. If the call fails, the embossed lines take its place.
    if (!::DrawStateA(hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(strText), 0, rc.left,
                      rc.top, rc.right - rc.left, rc.bottom - rc.top, DST_TEXT | nEffects))
        DrawEmbossedLine(hDC, strText, rc, false);
}

// The text area of an item: without the gutter, one pixel in, deflated by 3 and by 3
// more horizontally.
RECT MenuTextArea(const PAINTMENUITEMDATA& data, bool bRightToLeft)
{
    // An item from 0 to 200 with a gutter of 24 gets its text from 31 to 194, or from 7 to 170
    // when read right to left.
    RECT rc = data.m_rcItem;
    if (bRightToLeft)
        rc.right -= data.m_nGutterWidth;
    else
        rc.left += data.m_nGutterWidth;
    rc.left += 1;
    ::InflateRect(&rc, -6, -3);
    return rc;
}

// A selected split item whose arrow part is not the active one shows only its command
// part selected: the highlight loses the arrow's 16 pixels.
void CutArrowPart(RECT& rcHighlight, const RECT& rcItem, const extmenu::MenuItemStates& st,
                  bool bRightToLeft)
{
    // Does nothing unless the item is selected, split and has a popup, while its arrow is not
    // active. Both menu painters call this before drawing the highlight, which leaves the arrow
    // part in its resting look.
    if (!(st.bPopup && st.bSplit && st.bSelected && !st.bArrowActive))
        return;
    const RECT rcArrow = extmenu::MenuArrowArea(rcItem, bRightToLeft);
    if (bRightToLeft)
        rcHighlight.left = std::max(rcHighlight.left, rcArrow.right);
    else
        rcHighlight.right = std::min(rcHighlight.right, rcArrow.left);
}

} // namespace

// The themed version may already have drawn some parts when it reports a failure. The plain
// version then paints the item again from the start, with its in-place field, which the themed one
// draws just after success.
void CExtPaintManagerNativeXP::PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data)
{
    if (IsNativeThemed() && PaintMenuItemThemed(dc, data))
        return;
    PaintMenuItemPlain(dc, data);
}

void CExtPaintManagerNativeXP::PaintMenuItemPlain(CDC& dc, PAINTMENUITEMDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem))
        return;
    const bool bRTL = MenuIsRightToLeft(data.m_pHelperSrc);
    const extmenu::MenuItemStates st(data);
    const RECT& rcItem = data.m_rcItem;
    COLORREF clrText = ::GetSysColor(COLOR_MENUTEXT);
    if (st.bSelected) {
        clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        RECT rcHighlight = rcItem;
        // The highlight leaves one pixel free above and below, except for items with an in-place
        // window, where it keeps the full height.
        if (::IsRectEmpty(&data.m_rcInPlaceWnd))
            ::InflateRect(&rcHighlight, 0, -1);
        CutArrowPart(rcHighlight, rcItem, st, bRTL);
        extpaint::FillSolid(hDC, rcHighlight, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    const RECT rcText = MenuTextArea(data, bRTL);
    const COLORREF clrOldText = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hDC, data.m_hFont != nullptr ? data.m_hFont : m_hFontMenu);
    // The direction of the menu chooses the disabled look, the direction of the line just its
    // alignment. The two differ for the accelerator, which is drawn left to right even in a
    // right-to-left menu.
    auto drawLine = [&](LPCSTR strText, const RECT& r, bool bPlain, bool bLineRTL) {
        if (bPlain)
            extmenu::DrawSingleLine(hDC, strText, r, bLineRTL);
        else if (bRTL)
            DrawEmbossedLine(hDC, strText, r, bLineRTL);
        else
            DrawDisabledLine(hDC, strText, r, static_cast<UINT>(m_nDisabledTextEffects));
    };
    const bool bSecondary = extmenu::HasText(data.m_sSecondaryText);
    if (extmenu::HasText(data.m_sText)) {
        // The bottom of this rectangle is where a secondary text starts, so the placement has to
        // know beforehand whether there is one.
        const RECT r = extmenu::PlaceItemText(hDC, data.m_sText, rcText, bRTL, bSecondary);
        const bool bCustom = data.m_clrForceText != COLORREF(-1);
        if (bCustom)
            ::SetTextColor(hDC, data.m_clrForceText);
        // A forced colour also turns off the disabled look: the text is drawn in that colour even
        // when the item is disabled.
        drawLine(data.m_sText, r, st.bEnabled || bCustom, bRTL);
        if (bSecondary) {
            RECT r2 = rcText;
            r2.top = r.bottom;
            // The secondary line uses the menu font even if the item has one of its own; the
            // item's font comes back for the accelerator.
            HGDIOBJ hPrev = ::SelectObject(hDC, m_hFontMenu);
            extmenu::DrawSingleLine(hDC, data.m_sSecondaryText, r2, bRTL);
            ::SelectObject(hDC, hPrev);
        }
        ::SetTextColor(hDC, clrText);
    }
    if (extmenu::HasText(data.m_sAccelText))
        drawLine(data.m_sAccelText, extmenu::PlaceAccelerator(hDC, data.m_sAccelText, rcText, bRTL),
                 st.bEnabled, false);
    if (st.bPopup) {
        const RECT rcArrow = extmenu::MenuArrowArea(rcItem, bRTL);
        if (st.bGlyphArrow) {
            PaintGlyphEntry(dc, rcArrow, st.bSplit ? 70 : 71, clrText);
        } else {
            COLORREF clrArrow = clrText;
            // With the arrow part inactive the highlight has been cut away behind it, so the arrow
            // needs the button text colour to stay readable there. The separator is drawn for
            // unselected split items alone.
            if (st.bSplit && st.bSelected)
                clrArrow = ::GetSysColor(st.bArrowActive ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
            else if (st.bSplit)
                extmenu::PaintSplitSeparator(*this, dc, rcArrow, rcText, bRTL, data.m_pHelperSrc,
                                             data.m_lParam);
            ::SetTextColor(hDC, clrArrow);
            extmenu::PaintArrowCharacter(hDC, rcArrow, bRTL, m_hFontGlyphs);
        }
    }
    ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOldText);
    // Icon and field come after the device context has its old font, mode and colour back, so they
    // do not depend on the text settings above.
    PaintMenuItemIcon(dc, data);
    PaintMenuItemInPlaceWnd(dc, data);
}

// Draws gutter, highlight, texts, arrow and icon with one MENU theme held open. The first failure
// recorded in bOk suppresses the later parts but not the clean-up, so the device context is
// restored and the theme closed before false is returned.
bool CExtPaintManagerNativeXP::PaintMenuItemThemed(CDC& dc, PAINTMENUITEMDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    HWND hWnd = MenuWindowOf(data);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    // Opening the theme is the last condition: an item that fails one of the earlier tests returns
    // with nothing left to close.
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem) || hWnd == nullptr
        || ux.OpenThemeData(hWnd, L"MENU") == nullptr)
        return false;
    const bool bRTL = MenuIsRightToLeft(data.m_pHelperSrc);
    const extmenu::MenuItemStates st(data);
    const int nState = !st.bEnabled ? 3 : st.bSelected ? 2 : 1;
    const RECT& rcItem = data.m_rcItem;
    bool bOk = true;
    auto draw = [&](int nPart, int nPartState, const RECT& rc) {
        // An empty rectangle is no failure: the part is skipped and bOk stays as it is.
        if (bOk && !::IsRectEmpty(&rc))
            bOk = ux.DrawThemeBackground(hDC, nPart, nPartState, &rc, &rc) == S_OK;
    };
    RECT rcHighlight = rcItem;
    ::InflateRect(&rcHighlight, -1, 0);
    CutArrowPart(rcHighlight, rcItem, st, bRTL);
    if (data.m_nGutterWidth > 0) {
        // One pixel taller at both ends, so the gutters of neighbouring items and separators form
        // an unbroken column.
        RECT rcGutter = rcItem;
        if (bRTL)
            rcGutter.left = rcItem.right - data.m_nGutterWidth;
        else
            rcGutter.right = rcItem.left + data.m_nGutterWidth;
        ::InflateRect(&rcGutter, 0, 1);
        draw(13, 0, rcGutter);
    }
    draw(14, nState, rcHighlight);
    const RECT rcText = MenuTextArea(data, bRTL);
    HGDIOBJ hOldFont = ::SelectObject(hDC, data.m_hFont != nullptr ? data.m_hFont : m_hFontMenu);
    // The style draws the texts in its own colour; a text it cannot draw comes out plainly
    // in this one, over the item the style has painted.
    const COLORREF clrOldText =
        ::SetTextColor(hDC, ::GetSysColor(st.bEnabled ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const DWORD dwFlags = bRTL ? (DT_SINGLELINE | DT_RIGHT | DT_RTLREADING) : DT_SINGLELINE;
    // Through the text engine, which draws with the "MENU" theme held here; only a text the
    // engine cannot draw at all fails the item.
    auto drawText = [&](LPCSTR strText, const RECT& r) {
        // A copy, since the text engine takes the rectangle by pointer while the callers pass it
        // as constant.
        RECT rcDraw = r;
        if (bOk)
            bOk = ExtRichDrawText(0, 0, hDC, strText, -1, &rcDraw, dwFlags, 0, hWnd, L"MENU", 0,
                                  14, nState) > 0;
    };
    const bool bSecondary = extmenu::HasText(data.m_sSecondaryText);
    if (extmenu::HasText(data.m_sText)) {
        // The item text is measured in the style's own font as well; the accelerator is
        // measured plainly.
        RECT rcMeasure = { 0, 0, 0, 0 };
        // Class, part and state are the same as for drawing, so the measured size belongs to the
        // font that is drawn afterwards.
        ExtRichDrawText(0, 0, hDC, data.m_sText, -1, &rcMeasure, dwFlags | DT_CALCRECT, 0, hWnd,
                        L"MENU", 0, 14, nState);
        const SIZE size = { rcMeasure.right - rcMeasure.left, rcMeasure.bottom - rcMeasure.top };
        // The placed rectangle serves twice: for the text itself and, through its bottom, as the
        // start of the secondary line.
        const RECT r = extmenu::PlaceMeasuredItemText(size, rcText, bRTL, bSecondary);
        drawText(data.m_sText, r);
        if (bSecondary) {
            RECT r2 = rcText;
            r2.top = r.bottom;
            HGDIOBJ hPrev = ::SelectObject(hDC, m_hFontMenu);
            drawText(data.m_sSecondaryText, r2);
            ::SelectObject(hDC, hPrev);
        }
    }
    if (extmenu::HasText(data.m_sAccelText))
        drawText(data.m_sAccelText, extmenu::PlaceAccelerator(hDC, data.m_sAccelText, rcText, bRTL));
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOldText);
    ::SelectObject(hDC, hOldFont);
    // The arrow waits until the text settings are undone. A glyph arrow goes through the glyph
    // painter, which has no part in bOk.
    if (bOk && st.bPopup) {
        RECT rcArrow = extmenu::MenuArrowArea(rcItem, bRTL);
        if (st.bGlyphArrow) {
            PaintGlyphEntry(dc, rcArrow, st.bSplit ? 70 : 71, ::GetSysColor(COLOR_MENUTEXT));
        } else {
            // The style's arrow gets 14 pixels at the outer edge of the arrow area: the left ones
            // in a right-to-left menu, the right ones otherwise.
            if (bRTL)
                rcArrow.right = rcArrow.left + 14;
            else
                rcArrow.left = rcArrow.right - 14;
            draw(16, st.bEnabled ? 1 : 2, rcArrow);
        }
    }
    // Runs while the MENU theme is still open; the scope inside recognises it and leaves it open
    // for the close below.
    if (bOk)
        bOk = PaintMenuItemIconThemed(dc, data);
    // Has to come before the in-place field, whose frame opens another class on the same shared
    // theme object.
    ux.CloseThemeData();
    if (!bOk)
        return false;
    PaintMenuItemInPlaceWnd(dc, data);
    return true;
}

bool CExtPaintManagerNativeXP::PaintMenuItemIconThemed(CDC& dc, PAINTMENUITEMDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    HWND hWnd = MenuWindowOf(data);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem) || hWnd == nullptr)
        return false;
    // Takes over the theme that PaintMenuItemThemed holds, or opens one when this method is called
    // by itself.
    MenuStyleScope style(hWnd);
    if (!style.IsOpen())
        return false;
    const extmenu::MenuIconLayout lay(data, MenuIsRightToLeft(data.m_pHelperSrc), 0);
    const int nBackState = lay.bEnabled ? 2 : 1;
    // Results of single parts are ignored here. Once the style is open the method returns true, so
    // a part that fails does not send the whole item back to the plain look.
    auto draw = [&](int nPart, int nState, const RECT& rc) {
        ux.DrawThemeBackground(hDC, nPart, nState, &rc, &rc);
    };
    if (lay.bCheckBox) {
        draw(12, nBackState, lay.rcCheckBox);
        lay.DrawCheckBoxMark(hDC, ::GetSysColor(COLOR_BTNTEXT));
    }
    if (lay.bMarked) {
        draw(12, nBackState, lay.rcMark);
        if (!lay.bIcon) {
            if (lay.bIndeterminate) {
                lay.DrawMark(hDC, LookupColor(CLR_MENUTEXT_OUT, data.m_pHelperSrc, data.m_lParam));
            } else {
                // A radio mark that is not also checked gives 3, a check mark 1, and a disabled
                // item adds 1: a disabled radio mark is state 4, an enabled check mark state 1.
                const bool bBullet = lay.bRadio && !lay.bChecked;
                draw(11, (bBullet ? 3 : 1) + (lay.bEnabled ? 0 : 1), lay.rcBox);
            }
        }
    }
    if (!lay.bIcon) {
        // An item without an icon may be a system command. The themed painter returns false for
        // other ids and on failure, and the classic glyph painter then gets the id.
        if (!PaintSysCommandGlyphThemed(dynamic_cast<CWnd*>(data.m_pHelperSrc), dc,
                                        data.m_nCmdId, lay.rcBox, lay.bSelected, false,
                                        lay.bEnabled))
            PaintSysCommandGlyph(dc, data.m_nCmdId, lay.rcBox, lay.bSelected, false, lay.bEnabled);
    } else {
        // An icon that carries a mark already has this background behind it, so the lit one is
        // added for unmarked items alone.
        if (lay.bSelected && lay.bEnabled && !lay.bChecked && !lay.bRadio)
            draw(12, 2, lay.rcMark);
        data.m_pIcon->PaintAt(this, hDC, lay.rcBox.left, lay.rcBox.top, -1, -1,
                              lay.bEnabled ? CExtCmdIcon::__PAINT_NORMAL
                                           : CExtCmdIcon::__PAINT_DISABLED);
    }
    return true;
}

// Serves the plain item painting: it borrows tool-bar button looks from the visual style for the
// icon area. If the TOOLBAR class does not open, the item is left without icon and mark.
void CExtPaintManagerNativeXP::PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintMenuItemIcon(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem)
        || ux.OpenThemeData(ThemeWindowOf(data.m_pHelperSrc), L"TOOLBAR") == nullptr)
        return;
    const extmenu::MenuIconLayout lay(data, MenuIsRightToLeft(data.m_pHelperSrc), 0);
    const COLORREF clrMark = ::GetSysColor(COLOR_BTNTEXT);
    auto draw = [&](int nState, const RECT& rc) {
        ux.DrawThemeBackground(hDC, 1, nState, &rc, &rc);
    };
    if (lay.bCheckBox) {
        draw(lay.bSelected ? 6 : 5, lay.rcCheckBox);
        lay.DrawCheckBoxMark(hDC, clrMark);
    }
    if (lay.bMarked) {
        // Selection comes first, then the indeterminate state. The symbol is drawn just when there
        // is no icon to show the mark around.
        draw(lay.bSelected ? 6 : lay.bIndeterminate ? 3 : 5, lay.rcMark);
        if (!lay.bIcon)
            lay.DrawMark(hDC, clrMark);
    }
    if (!lay.bIcon) {
        PaintSysCommandGlyph(dc, data.m_nCmdId, lay.rcBox, lay.bSelected, false, lay.bEnabled);
    } else {
        // As in the MENU version, the lit background is for unmarked, enabled items; a marked one
        // has got its background above.
        if (lay.bSelected && lay.bEnabled && !lay.bChecked && !lay.bRadio)
            draw(2, lay.rcMark);
        data.m_pIcon->PaintAt(this, hDC, lay.rcBox.left, lay.rcBox.top, -1, -1,
                              lay.bEnabled ? CExtCmdIcon::__PAINT_NORMAL
                                           : CExtCmdIcon::__PAINT_DISABLED);
    }
    ux.CloseThemeData();
}

void CExtPaintManagerNativeXP::PaintMenuItemInPlaceWnd(CDC& dc, PAINTMENUITEMDATA& data)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintMenuItemInPlaceWnd(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    // An empty field rectangle means that the item has no in-place window, so callers may call
    // this for items of either kind.
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcItem) || ::IsRectEmpty(&data.m_rcInPlaceWnd))
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    extmenu::InPlaceField f(*this, data, 1, 2);
    const bool bEnabled = f.bEnabled;
    // A reference into the layout object, not a copy, so all later steps see the same rectangle.
    RECT& rcField = f.rcField;
    extpaint::FillSolid(hDC, f.rcFill, ::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE));
    if (f.bDrop) {
        f.PaintDropButton(*this, dc, data, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_BTNTEXT));
    } else if (bEnabled) {
        // An enabled field without a button is framed as an edit control, 3 pixels inside its
        // area. PaintControlFrame opens its own theme class, which is why no other may be held
        // open at this point.
        RECT r = rcField;
        ::InflateRect(&r, -3, -3);
        PAINTCONTROLFRAMEDATA frame(pSrc, r, f.bSelected, false, true, false);
        frame.m_lParam = lParam;
        PaintControlFrame(dc, frame);
    } else {
        extpaint::FrameSolid(hDC, rcField, ::GetSysColor(COLOR_WINDOW));
    }
    // The text comes last, over the fill and the frame or button.
    extmenu::DrawInPlaceText(hDC, data, rcField,
                             ::GetSysColor(bEnabled ? COLOR_WINDOWTEXT : COLOR_3DSHADOW),
                             data.m_hFont != nullptr ? data.m_hFont : m_hFontMenu,
                             f.bRightToLeft);
}

bool CExtPaintManagerNativeXP::PaintSysCommandGlyphThemed(CWnd* pWnd, CDC& dc, UINT nCommandId,
                                                          const RECT& rc, bool bSelected,
                                                          bool bPushed, bool bEnabled,
                                                          COLORREF clrForce)
{
    // The system-command parts of the menu style: close, maximise, minimise, restore.
    int nPart = 0;
    // An id outside these four returns false at once, which sends the caller to the classic glyph
    // painter.
    switch (nCommandId) {
    case SC_CLOSE: nPart = 17; break;
    case SC_MAXIMIZE: nPart = 18; break;
    case SC_MINIMIZE: nPart = 19; break;
    case SC_RESTORE: nPart = 20; break;
    default: return false;
    }
    // Nothing to draw (an empty box, no device context) is done: the caller must not draw
    // the classic glyph instead.
    HDC hDC = dc.GetSafeHdc();
    if (::IsRectEmpty(&rc) || hDC == nullptr)
        return true;
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // Without a live window, or with theming off, the style cannot draw the glyph and the caller
    // has to.
    if (hWnd == nullptr || !::IsWindow(hWnd) || !IsNativeThemed())
        return false;
    MenuStyleScope style(hWnd);
    if (!style.IsOpen())
        return false;
    RECT r = rc;
    // The offset comes from the theme and is 0, 0 as long as theming is on, so a pushed glyph does
    // not move.
    if (bPushed) {
        SIZE offset;
        GetFocusRectOffset(offset);
        ::OffsetRect(&r, offset.cx, offset.cy);
    }
    return g_PaintManagerHolder.m_UxTheme.DrawThemeBackground(hDC, nPart, bEnabled ? 1 : 2, &r,
                                                              &r) == S_OK;
}

// ---- status bar, chevron and spin answers ------------------------------------------------

bool CExtPaintManagerNativeXP::GetThemedPartExtent(SIZE& sizeOut, const SIZE& sizeIn,
                                                   CObject* pHelperSrc, LPARAM lParam,
                                                   bool bHorizontal)
{
    if (!IsNativeThemed())
        return CExtPaintManager::GetThemedPartExtent(sizeOut, sizeIn, pHelperSrc, lParam,
                                                     bHorizontal);
    // The part is 15 pixels long in the bar's direction and keeps the other measure: 40 x 22
    // becomes 15 x 22 when horizontal and 40 x 15 when vertical.
    sizeOut = bHorizontal ? SIZE{ 15, sizeIn.cy } : SIZE{ sizeIn.cx, 15 };
    return true;
}

bool CExtPaintManagerNativeXP::PaintStatusBarFace(CDC& dc, const RECT& rc, CObject* pBar,
                                                  LPARAM lParam)
{
    if (!IsNativeThemed())
        return CExtPaintManager::PaintStatusBarFace(dc, rc, pBar, lParam);
    // The result is dropped and true returned in any case, so a caller that relies on the answer
    // will not paint a face of its own after a failure.
    DrawThemedPart(ThemeWindowOf(pBar), L"STATUS", dc.GetSafeHdc(), 0, 0, rc, &rc);
    return true;
}

bool CExtPaintManagerNativeXP::PaintStatusBarPane(CDC& dc, int nPaneIndex, const RECT& rc,
                                                  CObject* pBar, LPARAM lParam)
{
    if (!IsNativeThemed())
        return CExtPaintManager::PaintStatusBarPane(dc, nPaneIndex, rc, pBar, lParam);
    // The last pane carries the sizing grip's part.
    const CControlBar* pControlBar = dynamic_cast<CControlBar*>(pBar);
    // With three panes, pane 2 is the last one. For an object that is no control bar no pane
    // counts as last, and the ordinary pane part is drawn.
    const bool bLast = pControlBar != nullptr && nPaneIndex == pControlBar->GetCount() - 1;
    DrawThemedPart(ThemeWindowOf(pBar), L"STATUS", dc.GetSafeHdc(), bLast ? 2 : 1, 0, rc, &rc);
    return true;
}

bool CExtPaintManagerNativeXP::IsStatusPaneThemed(LPARAM lParam1, LPARAM lParam2,
                                                  LPARAM lParam3, LPARAM lParam4,
                                                  LPARAM lParam5, LPARAM lParam6)
{
    // Themed panes go without separators.
    if (!IsNativeThemed())
        return CExtPaintManager::IsStatusPaneThemed(lParam1, lParam2, lParam3, lParam4, lParam5,
                                                    lParam6);
    return true;
}

void CExtPaintManagerNativeXP::GetSpinButtonMargins(RECT& rcMargins, bool bBuddyLeft,
                                                    bool bBuddyRight, bool bScrollBars)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::GetSpinButtonMargins(rcMargins, bBuddyLeft, bBuddyRight, bScrollBars);
        return;
    }
    ExtSpinBuddyMargins(rcMargins, bBuddyLeft, bBuddyRight, bScrollBars, 1);
}

// ---- spin halves, slider and progress bar ------------------------------------------------

void CExtPaintManagerNativeXP::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp,
                                               DWORD dwStates, CObject* pHelperSrc,
                                               LPARAM lParam)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintSpinButton(dc, rc, bUp, dwStates, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    // The visual style draws the arrow with the half.
    const bool bHorizontal = (dwStates & __EXT_SPIN_HORIZONTAL) != 0;
    // The direction picks the pair and bUp the half: 1 and 2 for vertical controls, 3 and 4 for
    // horizontal ones.
    const int nPart = bHorizontal ? (bUp ? 3 : 4) : (bUp ? 1 : 2);
    DrawThemedPart(ThemeWindowOf(pHelperSrc), L"SPIN", dc.GetSafeHdc(), nPart,
                   SpinPartState(dwStates), rc);
}

namespace {

// Draws one part of a class opened for a window; false only when the class does not open.
bool DrawOpenedPart(HWND hWnd, const wchar_t* strClass, HDC hDC, int nPart, int nState,
                    const RECT& rc)
{
    // Differs from DrawThemedPart in what counts as success: a part that fails to draw still
    // returns true, so the slider code reports failure just when the class itself is missing.
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (ux.OpenThemeData(hWnd, strClass) == nullptr)
        return false;
    ux.DrawThemeBackground(hDC, nPart, nState, &rc, &rc);
    ux.CloseThemeData();
    return true;
}

} // namespace

bool CExtPaintManagerNativeXP::PaintSliderChannel(CDC& dc, const RECT& rc, bool bHorizontal,
                                                  bool bEnabled, CObject* pHelperSrc,
                                                  LPARAM lParam)
{
    if (!IsNativeThemed())
        return CExtPaintManager::PaintSliderChannel(dc, rc, bHorizontal, bEnabled, pHelperSrc,
                                                    lParam);
    if (!IsPaintable(dc, rc))
        return false;
    // The channel is drawn in state 1 whether or not the slider is enabled.
    return DrawOpenedPart(ThemeWindowOf(pHelperSrc), L"TRACKBAR", dc.GetSafeHdc(),
                          bHorizontal ? 1 : 2, 1, rc);
}

// Returns false when nothing could be drawn: an unpaintable rectangle or a class that does not
// open. The part depends on direction and pointing side, and the state on the flags.
bool CExtPaintManagerNativeXP::PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorizontal,
                                                bool bLeftTop, bool bBoth, bool bRightBottom,
                                                bool bEnabled, bool bPushed, bool bFocused,
                                                bool bHover, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsNativeThemed())
        return CExtPaintManager::PaintSliderThumb(dc, rc, bHorizontal, bLeftTop, bBoth,
                                                  bRightBottom, bEnabled, bPushed, bFocused,
                                                  bHover, pHelperSrc, lParam);
    if (!IsPaintable(dc, rc))
        return false;
    // Thumb parts: pointing both ways, up (left), down (right).
    const int nPart = bHorizontal ? (bBoth ? 3 : bLeftTop ? 5 : 4)
                                  : (bBoth ? 6 : bLeftTop ? 7 : 8);
    // The order of the tests is the priority, not the size of the numbers: a thumb that is both
    // hovered and focused gets 2, and focus shows as 4 just when nothing stronger applies.
    const int nState = !bEnabled ? 5 : bPushed ? 3 : bHover ? 2 : bFocused ? 4 : 1;
    return DrawOpenedPart(ThemeWindowOf(pHelperSrc), L"TRACKBAR", dc.GetSafeHdc(), nPart, nState,
                          rc);
}

// Draws the trough, works out the filled rectangle and tiles it with chunks. There is no base look
// here: false tells the caller that nothing was drawn.
bool CExtPaintManagerNativeXP::PaintProgressBar(CDC& dc, PAINTPROGRESSDATA& data)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || !IsNativeThemed())
        return false;
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (ux.OpenThemeData(::GetDesktopWindow(), L"PROGRESS") == nullptr)
        return false;
    const bool bHorizontal = (data.m_nFlags & 0x01) != 0;
    const bool bEndless = (data.m_nFlags & 0x08) != 0;
    const RECT& rc = data.m_rcProgress;
    // A trough that cannot be drawn ends the work, but true is still returned because the class
    // did open.
    if (ux.DrawThemeBackground(hDC, bHorizontal ? 1 : 2, 0, &rc, &rc) != S_OK) {
        ux.CloseThemeData();
        return true;
    }
    // A range of zero or less fills nothing; the position stays inside the range.
    const int nRange = std::max(1, data.m_nRange);
    const int nPos = data.m_nRange > 0 ? std::min(std::max(data.m_nPos, 0), nRange) : 0;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    RECT rcFill = rc;
    if (bEndless) {
        // A denominator of 0 would make MulDiv fail, so 1 takes its place.
        const int nDenom = data.m_nEndlessDenom != 0 ? data.m_nEndlessDenom : 1;
        // The usable length is rounded down to a multiple of the bar's thickness: 205 by 20 gives
        // 200. A segment of 1/5 is then 40 long, and at position 50 of 100 it starts at (200 - 40)
        // / 2 = 80. The inner max keeps a bar without thickness from dividing by zero.
        const int nLength = bHorizontal ? cx - cx % std::max(1, cy) : cy - cy % std::max(1, cx);
        const int nSegment = ::MulDiv(nLength, data.m_nEndlessNom, nDenom);
        const int nOffset = ::MulDiv(nLength - nSegment, nPos, nRange);
        if (bHorizontal) {
            rcFill.left = rc.left + nOffset;
            rcFill.right = rcFill.left + nSegment;
        } else {
            // Vertical bars count from the bottom, so a growing position moves the segment up.
            rcFill.bottom = rc.bottom - nOffset;
            rcFill.top = rcFill.bottom - nSegment;
        }
    } else if (bHorizontal) {
        // MulDiv keeps a 64-bit intermediate product, so a large range does not overflow the
        // multiplication.
        rcFill.right = rc.left + ::MulDiv(cx, nPos, nRange);
    } else {
        rcFill.top = rc.bottom - ::MulDiv(cy, nPos, nRange);
    }
    const int nChunkPart = bHorizontal ? 3 : 4;
    int nChunk = 0, nSpacing = 0;
    // The style has to give both the chunk size and the spacing. Without them, or with a chunk
    // size of 0 or less, the trough stays empty.
    if (ux.GetThemeMetric(hDC, nChunkPart, 0, 2411, &nChunk) == S_OK
        && ux.GetThemeMetric(hDC, nChunkPart, 0, 2412, &nSpacing) == S_OK && nChunk > 0) {
        ::InflateRect(&rcFill, -2, -2);
        // Chunks start 2 pixels inside the trough, while the clip lies another 2 pixels further
        // in, so the first chunk is trimmed at its outer edges.
        RECT rcClip = rcFill;
        ::InflateRect(&rcClip, -2, -2);
        RECT rcChunk = rcFill;
        if (bHorizontal)
            rcChunk.right = rcChunk.left + nChunk;
        else
            rcChunk.top = rcChunk.bottom - nChunk;
        // Every step moves by at least one pixel, so a theme without spacing still ends.
        const int nStep = nChunk + std::max(0, nSpacing);
        // Draws first and tests afterwards, so the chunk that crosses the end is still drawn, cut
        // by the clip. With a fill from 2 to 50, chunks of 8 and spacing of 2, the starts are 2,
        // 12, 22, 32, 42 and 52; the one at 52 ends the loop.
        for (;;) {
            if (ux.DrawThemeBackground(hDC, nChunkPart, 0, &rcChunk, &rcClip) != S_OK)
                break;
            if (bHorizontal ? rcChunk.right > rcFill.right : rcChunk.top < rcFill.top)
                break;
            if (bHorizontal)
                ::OffsetRect(&rcChunk, nStep, 0);
            else
                ::OffsetRect(&rcChunk, 0, -nStep);
        }
    }
    ux.CloseThemeData();
    return true;
}

// ---- push buttons ------------------------------------------------------------------------

// Which visual-style family draws a push button: 0 a dialog button, 1 a tool-bar button,
// 2 a menu-bar button, 3 a popup-menu button, 4 a date picker's, 5 a tool box's.
int CExtPaintManagerNativeXP::GetPushButtonOwnerKind(CObject* pSrc, LPARAM lParam)
{
    if (pSrc == nullptr)
        return 0;
    const bool bBarButton = IsObjectOfClassName(pSrc, "CExtBarButton");
    // Bar buttons normally take their kind from their bar. A slider button asked with lParam 7 is
    // the exception: it is classified by class name like an ordinary window, and ends as 0 if no
    // name matches.
    if (!bBarButton || (IsObjectOfClassName(pSrc, "CExtBarSliderButton") && lParam == 7)) {
        if (IsObjectOfClassName(pSrc, "CExtPopupMenuWnd"))
            return 3;
        if (IsObjectOfClassName(pSrc, "CExtDatePickerWnd"))
            return 4;
        if (IsObjectOfClassName(pSrc, "CExtToolBoxWnd"))
            return 5;
        return 0;
    }
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pSrc);
    CWnd* pBar = pButton != nullptr ? pButton->PmGetBar() : nullptr;
    // A button whose bar is unknown counts as a tool-bar button.
    return IsObjectOfClassName(pBar, "CExtMenuControlBar") ? 2 : 1;
}

// Finds the family of the button, splits off the drop-down part, draws the background in the
// family's style and then leaves text and icon to PaintPushButtonContent. Ribbon buttons go to
// their own painter before that.
void CExtPaintManagerNativeXP::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    if (!IsNativeThemed()) {
        CExtPaintManager::PaintPushButton(dc, data);
        return;
    }
    const RECT rcButton = data.m_rcClient;
    HDC hDC = dc.GetSafeHdc();
    if (::IsRectEmpty(&rcButton) || hDC == nullptr)
        return;
    // Written into the caller's record itself, so the painters called further down with the same
    // record see the changed state as well.
    if (data.IsThirdState())
        data.m_nStates |= 0x08;
    if (extpaint::IsRibbonPaintedButton(data.m_pHelperSrc)) {
        PaintRibbonButton(dc, data);
        return;
    }
    CObject* pSrc = data.m_pHelperSrc;
    const int nKind = GetPushButtonOwnerKind(pSrc, data.m_lParam);
    const HWND hWndTheme = ThemeWindowOf(pSrc);
    const bool bRTL = data.IsPushButtonRightToLeft(), bHorizontal = data.IsHorizontal();
    const bool bEnabled = data.IsEnabled(), bHot = data.IsHover(), bPressed = data.IsPushed();
    const bool bChecked = data.IsChecked(), bDropPressed = data.IsDropDownPressed();
    const bool bSplit = data.IsSplitDropDown();

    // The drop-down part does not overlap the rest here.
    RECT rcContent = rcButton, rcDropDown = { 0, 0, 0, 0 };
    // The drop-down part is cut from the end of the button, or from its left in right-to-left
    // layout: a button 60 wide with an arrow extent of 12 splits into 0 to 48 and 48 to 60.
    // Upright buttons lose height at the bottom instead.
    if (data.HasDropDown()) {
        rcDropDown = rcButton;
        const int w = GetDropDownArrowExtent(pSrc, bHorizontal ? 1 : 0);
        if (bHorizontal && bRTL) {
            rcContent.left += w;
            rcDropDown.right = rcContent.left;
        } else if (bHorizontal) {
            rcContent.right -= w;
            rcDropDown.left = rcContent.right;
        } else {
            rcContent.bottom -= w;
            rcDropDown.top = rcContent.bottom;
        }
    }

    const COLORREF clrOldText = ::GetTextColor(hDC);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    if (nKind == 0 || nKind == 4 || nKind == 5) {
        // An open drop-down counts as pressed. Focus and the default mark share state 5 and show
        // just when the button is neither pressed nor hot.
        const int nState = !bEnabled ? 4 : (bPressed || bDropPressed) ? 3 : bHot ? 2
                         : (data.IsShowFocus() || data.IsDefaultButton()) ? 5 : 1;
        if (!DrawThemedPart(hWndTheme, L"BUTTON", hDC, 1, nState, rcButton)) {
            // Without the visual style's face the whole button takes the classic look.
            ::SetBkMode(hDC, nOldMode);
            // The base receives the whole button, not the reduced content rectangle, and the
            // background mode is put back before it starts.
            CExtPaintManager::PaintPushButton(dc, data);
            return;
        }
        if (data.HasDropDown()) {
            RECT rcArrow = rcDropDown;
            ::OffsetRect(&rcArrow, bHorizontal ? -1 : 0, bHorizontal ? 0 : -1);
            if (bSplit) {
                // The seam between the halves, on the side of the content.
                RECT rcSeam = rcArrow;
                // The seam is 2 pixels thick and 4 pixels shorter at both ends. It lies at the
                // right of the arrow part in right-to-left layout and at its left otherwise.
                if (bHorizontal) {
                    if (bRTL)
                        rcSeam.left = rcSeam.right - 2;
                    else
                        rcSeam.right = rcSeam.left + 2;
                    ::InflateRect(&rcSeam, 0, -4);
                } else {
                    rcSeam.bottom = rcSeam.top + 2;
                    ::InflateRect(&rcSeam, -4, 0);
                }
                // A very low or narrow button leaves no seam after the shortening, and drawing is
                // skipped.
                if (rcSeam.left < rcSeam.right && rcSeam.top < rcSeam.bottom)
                    dc.Draw3dRect(&rcSeam, ::GetSysColor(COLOR_3DSHADOW),
                                  ::GetSysColor(COLOR_WINDOW));
            }
            PaintPushButtonArrow(dc, data, rcArrow, false, bRTL, false,
                                 ::GetSysColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        }
    } else if (nKind == 1 || nKind == 3) {
        // Checked adds 4 to the normal or hot state: 1 and 2 become 5 and 6. A pressed button
        // shows 3 just while it is unchecked; a checked one keeps 5 or 6 under the press.
        const int nMainState = !bEnabled ? 4 : (bPressed && !bChecked) ? 3
                             : 1 + (bHot ? 1 : 0) + (bChecked ? 4 : 0);
        if (!data.HasDropDown()) {
            DrawThemedPart(hWndTheme, L"TOOLBAR", hDC, 1, nMainState, rcButton);
        } else if (!data.IsDropDownArrowHidden() && bSplit) {
            // An open drop-down lights the command half as hovering does, so the two halves look
            // like one active button. The arrow half below reverses this: there the open drop-down
            // itself gives the pressed state.
            const int nState = !bEnabled ? 4 : (bPressed && !bChecked) ? 3
                             : (bHot || bDropPressed) ? (bChecked ? 6 : 2) : (bChecked ? 5 : 1);
            DrawThemedPart(hWndTheme, L"TOOLBAR", hDC, 3, nState, rcContent);
            const int nDropState = !bEnabled ? 4 : bDropPressed ? 3
                                 : (bChecked ? 4 : 0) + (bHot ? 2 : 1);
            DrawThemedPart(hWndTheme, L"TOOLBAR", hDC, 4, nDropState, rcDropDown);
        } else if (!data.IsDropDownArrowHidden()) {
            // The undivided button is drawn first over the full rectangle; the arrow part goes on
            // top and follows the enabled state alone.
            DrawThemedPart(hWndTheme, L"TOOLBAR", hDC, 2, nMainState, rcButton);
            DrawThemedPart(hWndTheme, L"TOOLBAR", hDC, 4, bEnabled ? 1 : 4, rcDropDown);
        }
    } else if (bEnabled && (bHot || bPressed)) {
        FillRectColor(dc, rcButton, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    // The content is confined to the rectangle without the drop-down part, and it is drawn before
    // the old text colour and mode return.
    PaintPushButtonContent(dc, rcContent, data);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOldText);
}

void CExtPaintManagerNativeXP::PaintPushButtonText(LPARAM lValue, CDC& dc, const RECT& rc,
                                                   PAINTPUSHBUTTONDATA& data)
{
    // Kind 2 is the menu-bar button. The cheap tests stand first, so the owner is looked up just
    // for a button that is lit or pushed.
    if (!IsNativeThemed() || !(data.IsHover() || data.IsPushed())
        || GetPushButtonOwnerKind(data.m_pHelperSrc, data.m_lParam) != 2) {
        CExtPaintManager::PaintPushButtonText(lValue, dc, rc, data);
        return;
    }
    // A lit menu-bar button shows its caption in the selection's text colour.
    PAINTPUSHBUTTONDATA lit = data;
    // Works on a copy, so the caller's record keeps its colours. Just the unset entries among 1 to
    // 3, those equal to -1, are filled; a colour chosen by the caller wins, and entry 0 is not
    // touched.
    for (int i = 1; i < 4; ++i)
        if (lit.m_arrColors[i] == COLORREF(-1))
            lit.m_arrColors[i] = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    CExtPaintManager::PaintPushButtonText(lValue, dc, rc, lit);
}
