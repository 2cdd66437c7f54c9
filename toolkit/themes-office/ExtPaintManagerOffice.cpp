/*
 * Builds the paint managers of the Office-style themes by filling in the colours, sizes and skin
 * images that the painting code reads later. The Office 2007 constructors pass a scheme number
 * from 0 to 3 to SetupOffice2007Skin, which picks a row from its tables, stores the values in the
 * object and then calls the loaders for elements, ribbon and galleries. The R3 classes run on top
 * of a finished R2 object and replace just the parts that differ. The remaining themes hand a
 * theme id to CExtPaintManagerOffice2010_Impl. Order matters in the setup: cell sizes come before
 * the images turned with them, and frame margins before the ribbon skins.
 */
#include "ExtPaintManagerOffice.h"

#include <ExtGlyphPaint.h>
#include <ExtPaintManagerHolder.h>

// Looks up a text field's frame colour by scheme (row) and state (column: normal, hot, pressed,
// disabled). SetupOffice2007Skin copies one row of it into the object.
COLORREF CExtPaintManagerOffice2007_Impl::Office2007FieldFrameColor(int nScheme, int nState)
{
    // Hot and pressed share a colour in each row, and so do normal and disabled. Obsidian and
    // Silver use one colour for all four states.
    static const COLORREF s_fieldFrames[4][4] = {
        { RGB(177, 187, 198), RGB(148, 168, 198), RGB(148, 168, 198), RGB(177, 187, 198) },
        { RGB(171, 193, 222), RGB(179, 199, 225), RGB(179, 199, 225), RGB(171, 193, 222) },
        { RGB(137, 137, 137), RGB(137, 137, 137), RGB(137, 137, 137), RGB(137, 137, 137) },
        { RGB(169, 177, 184), RGB(169, 177, 184), RGB(169, 177, 184), RGB(169, 177, 184) } };
    // An index outside the table gives COLORREF(-1), the same "no colour" value
    // SetupOffice2007Skin stores before it fills the frame colours. Inside it, scheme 1 with state
    // 1 gives RGB(179, 199, 225).
    if (nScheme < 0 || nScheme > 3 || nState < 0 || nState > 3)
        return COLORREF(-1);
    return s_fieldFrames[nScheme][nState];
}

namespace {

// The column header colours of the skins: the silver-grey set and the Luna Blue set.
void SetGreyHeaderColours(CExtPaintManagerOffice2007_Impl& pm)
{
    // Used by R1, Obsidian and Silver; the dark Obsidian look has these light headers too.
    pm.m_clrHeaderGradientTop = RGB(253, 253, 253);
    pm.m_clrHeaderGradientBottom = RGB(212, 215, 220);
}

// Used by the R2 Luna Blue constructor alone; the classes derived from it get the colours by
// inheritance.
void SetBlueHeaderColours(CExtPaintManagerOffice2007_Impl& pm)
{
    pm.m_clrHeaderGradientTop = RGB(252, 253, 255);
    pm.m_clrHeaderGradientBottom = RGB(197, 222, 255);
}

// What every Office 2007 skin constructor sets: kind 0, its theme colours, its frame
// (0 R1, 1 Luna Blue, 2 Obsidian, 3 Silver). The skin images of these looks are optional;
// an image that is not in the resources leaves its element in the Office 2003 look.
void SetupOffice2007Skin(CExtPaintManagerOffice2007_Impl& pm, int nScheme)
{
    // The two base colours the Office 2003 table derives its tones from (Obsidian's dark
    // surfaces are its own colours 3000 and 3001, not these).
    static const COLORREF s_back[4] = { RGB(205, 205, 205), RGB(191, 219, 255),
                                        RGB(173, 174, 189), RGB(244, 247, 251) };
    // Obsidian and Silver share one accent colour, although their back colours differ.
    static const COLORREF s_accent[4] = { RGB(156, 193, 234), RGB(255, 200, 91),
                                          RGB(255, 227, 140), RGB(255, 227, 140) };
    // COLORREF(-1) is stored as it stands for Obsidian and Silver, so these two name no shade
    // colour of their own.
    static const COLORREF s_shade[4] = { RGB(114, 121, 138), RGB(191, 219, 255), COLORREF(-1),
                                         COLORREF(-1) };
    // Caption title colours by scheme. Obsidian needs light text on its dark frame, the other
    // three use dark tones.
    static const COLORREF s_captionActive[4] = { RGB(69, 69, 69), RGB(62, 106, 170),
                                                 RGB(255, 255, 255), RGB(92, 98, 106) };
    static const COLORREF s_captionInactive[4] = { RGB(163, 163, 163), RGB(105, 112, 121),
                                                   RGB(183, 183, 183), RGB(105, 112, 121) };
    // Frame images per scheme: the active window's first, then the inactive window's.
    static const UINT s_frame[4][2] = { { 29330, 29334 }, { 29331, 29335 }, { 29332, 29336 },
                                        { 29333, 29337 } };
    // Backgrounds of a caption button per scheme: hot, then pressed. Silver has no pair of its own
    // and takes Luna Blue's, as it also does for the glyphs in the next table.
    static const UINT s_back2[4][2] = { { 29020, 29023 }, { 29018, 29021 }, { 29019, 29022 },
                                        { 29018, 29021 } };
    // help, close, maximise, restore, minimise
    static const UINT s_glyphs[4][5] = { { 29582, 29008, 29011, 29017, 29014 },
                                         { 29580, 29006, 29009, 29015, 29012 },
                                         { 29581, 29007, 29010, 29016, 29013 },
                                         { 29580, 29006, 29009, 29015, 29012 } };
    static const COLORREF s_floating[4] = { RGB(83, 96, 125), RGB(49, 101, 165), RGB(49, 60, 66),
                                            RGB(122, 121, 153) };
    static const COLORREF s_barCaption[4] = { RGB(83, 96, 125), RGB(49, 101, 165),
                                              RGB(74, 81, 90), RGB(122, 121, 153) };
    // Bar caption texts (active and inactive), status bars and size grippers.
    static const COLORREF s_barCaptionText[4] = { RGB(51, 51, 51), RGB(21, 74, 147), RGB(0, 0, 0),
                                                  RGB(76, 83, 92) };
    static const COLORREF s_statusText[4] = { RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255),
                                              RGB(32, 32, 32) };
    static const COLORREF s_menuGripperText[4] = { RGB(0, 0, 128), RGB(20, 20, 90), RGB(0, 0, 0),
                                                   RGB(0, 0, 0) };
    // Status bar images per scheme: an ordinary section, the last section, the separator.
    static const UINT s_status[4][3] = { { 29454, 29450, 29458 }, { 29455, 29451, 29459 },
                                         { 29456, 29452, 29460 }, { 29457, 29453, 29461 } };
    // Obsidian and Silver share the last size gripper image.
    static const UINT s_sizeGripper[4] = { 29247, 29248, 29249, 29249 };
    // From here on the scheme's rows go into the object. nScheme indexes the tables without a
    // range check, so a caller must pass 0 to 3, as the four constructors do.
    pm.m_nThemeVariant = 0;
    // Has to be set before the scroll bar part further down, which reads it to decide whether to
    // premultiply the zoom images.
    pm.m_bScrollBarSkinPremultiplied = nScheme != 0;
    // Obsidian alone overrides the two base settings; the other schemes keep the values the base
    // class gave them.
    if (nScheme == 2) {
        pm.m_arrBaseColorSettings[0] = RGB(83, 83, 83);
        pm.m_arrBaseColorSettings[1] = RGB(255, 255, 255);
    }
    // The floating frame and the bar caption have separate tables, but their colours differ for
    // Obsidian only: RGB(49, 60, 66) against RGB(74, 81, 90).
    pm.m_clrFloatingFrameBorder = s_floating[nScheme];
    pm.m_clrBarCaptionBack = s_barCaption[nScheme];
    pm.m_clrBarCaptionTextActive = pm.m_clrBarCaptionTextInactive = s_barCaptionText[nScheme];
    pm.m_clrBarCaptionTextNoFocus = RGB(255, 255, 255);
    // Glyphs of bar caption buttons in their normal state: on a fixed bar's dark caption,
    // then on any other bar's caption.
    pm.m_arrNcButtonGlyph[6] = nScheme == 3 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    pm.m_arrNcButtonGlyph[7] = RGB(0, 0, 0);
    // RECT order is left, top, right, bottom. R1 and Obsidian (even scheme numbers) get 2 pixels
    // at the top, Luna Blue and Silver get 1.
    pm.m_rcStatusMargins = nScheme % 2 == 0 ? RECT{ 0, 2, 0, 1 } : RECT{ 0, 1, 0, 1 };
    pm.m_rcStatusMargins2 = pm.m_rcStatusMargins;
    pm.m_clrStatusTextNormal = s_statusText[nScheme];
    pm.m_clrMenuGripperText = s_menuGripperText[nScheme];
    pm.m_clrThemeBackground = s_back[nScheme];
    pm.m_clrThemeAccent = s_accent[nScheme];
    pm.m_clrShade = s_shade[nScheme];
    // These margins must be in place before LoadOffice2007RibbonSkins is called below, because
    // ResizeQuickAccessFallback adds their top value, 4, to the caption heights.
    pm.m_rcFrameMarginsActive = pm.m_rcFrameMarginsInactive = { 3, 4, 3, 2 };
    pm.m_nCaptionHeightActive = pm.m_nCaptionHeightInactive = 26;
    pm.m_clrCaptionTextActive = s_captionActive[nScheme];
    pm.m_clrCaptionTextInactive = s_captionInactive[nScheme];
    // R1 takes the area behind bars from its frame, where the other schemes set a background
    // switch instead.
    pm.m_bBarAreaFromFrame = nScheme == 0;
    // The second-release skins let bar areas show the dock-bar background.
    if (nScheme != 0)
        pm.m_nBackgroundSwitches |= 0x04;
    using Impl = CExtPaintManagerOffice2007_Impl;
    // The key colours are read from the object's own fields, one for each frame image, while the
    // caption button images use a fixed magenta.
    pm.LoadSkinBitmap(pm.m_bmpFrameActive, s_frame[nScheme][0], pm.m_clrFrameKeyActive, true);
    pm.LoadSkinBitmap(pm.m_bmpFrameInactive, s_frame[nScheme][1], pm.m_clrFrameKeyInactive,
                         true);
    pm.LoadSkinBitmap(pm.m_bmpCaptionButtonHot, s_back2[nScheme][0], RGB(255, 0, 255), true);
    pm.LoadSkinBitmap(pm.m_bmpCaptionButtonPressed, s_back2[nScheme][1], RGB(255, 0, 255),
                         true);
    // The order must match the columns of s_glyphs: help, close, maximise, restore, minimise. The
    // pointers let one loop load five separate members.
    CExtBitmapCache* arrGlyphs[5] = { &pm.m_bmpGlyphHelp, &pm.m_bmpGlyphClose,
                                      &pm.m_bmpGlyphMaximize, &pm.m_bmpGlyphRestore,
                                      &pm.m_bmpGlyphMinimize };
    for (int i = 0; i < 5; ++i)
        pm.LoadSkinBitmap(*arrGlyphs[i], s_glyphs[nScheme][i]);
    pm.LoadSkinBitmap(pm.m_bmpStatusSection, s_status[nScheme][0]);
    pm.LoadSkinBitmap(pm.m_bmpStatusSectionLast, s_status[nScheme][1]);
    pm.LoadSkinBitmap(pm.m_bmpStatusSeparator, s_status[nScheme][2]);
    pm.LoadSkinBitmap(pm.m_bmpSizeGripper, s_sizeGripper[nScheme]);
    // R1's glyph cells are 21 x 21 and an inactive window uses the same row 0 as an active one.
    // The other schemes have cells of 17 x 16 and take row 4 for inactive windows.
    if (nScheme == 0) {
        pm.m_nGlyphCellWidth = pm.m_nGlyphCellHeight = 21;
        pm.m_nRowNormalInactive = 0;
    } else {
        pm.m_nGlyphCellWidth = 17;
        pm.m_nGlyphCellHeight = 16;
        pm.m_nRowNormalInactive = 4;
    }
    pm.m_nRowNormalActive = 0;
    // Tab items: the idle tab shows only the strip; R1 has four cells, the others five.
    static const COLORREF s_tabText[4][2] = { { RGB(8, 32, 100), RGB(8, 32, 100) },
                                              { RGB(22, 22, 100), RGB(22, 22, 100) },
                                              { RGB(255, 255, 255), RGB(0, 0, 0) },
                                              { RGB(84, 84, 84), RGB(128, 128, 128) } };
    // -1 stands for no cell at all, which is how an idle tab lets the strip show through.
    pm.m_nTabStateNormal = -1;
    // Turns the four tab states into cell numbers. R1 maps 0 to 3 onto cells 0 to 3; the others
    // map them onto 1 to 4, so their cell 0 is not reached through this table.
    for (int i = 0; i < 4; ++i)
        pm.m_arrTabStates[i] = nScheme == 0 ? i : i + 1;
    // The two text colours differ for Obsidian and Silver only; Obsidian goes from white to black
    // between them.
    pm.m_arrTabTextColors[0] = s_tabText[nScheme][0];
    pm.m_arrTabTextColors[1] = s_tabText[nScheme][1];
    static const int s_bandMargin[4] = { 0, 3, 4, 3 };
    // Depth of a tab strip's edge image, equal to the tab cell's short side: 25 pixels in R1, 24
    // elsewhere.
    const int nEdge = nScheme == 0 ? 25 : 24;
    // Entries 0 and 1 are the lying sides, 2 and 3 the upright ones, which have width and height
    // swapped: R1 uses 72 x 25 for the first two and 25 x 72 for the others. The sizes must be
    // known before RotateTabSides is called with them.
    for (int i = 0; i < 4; ++i) {
        pm.m_arrTabCellSize[i] = nScheme == 0 ? (i < 2 ? SIZE{ 72, 25 } : SIZE{ 25, 72 })
                                              : (i < 2 ? SIZE{ 57, 24 } : SIZE{ 24, 57 });
        pm.m_arrTabEdgeCellSize[i] = i < 2 ? SIZE{ 1, nEdge } : SIZE{ nEdge, 1 };
        // The same margin goes on all four sides: 0 in R1, 3 or 4 in the others.
        const int m = s_bandMargin[nScheme];
        pm.m_arrTabBandMargins[i] = { m, m, m, m };
        pm.m_arrTabBandOverlap[i] = nScheme == 0 ? 0 : 1;
    }
    // Tab item images (sets A and B), bands and edges, each turned for the other sides.
    static const UINT s_tabA[4] = { 29500, 29501, 29502, 29503 };
    // A 0 here and in s_band means that the scheme has no such image. R1 has neither a second set
    // of tab items nor a band, and the loading steps below skip them.
    static const UINT s_tabB[4] = { 0, 29504, 29505, 29506 };
    static const UINT s_band[4] = { 0, 29507, 29508, 29509 };
    static const UINT s_edge[4] = { 29510, 29511, 29512, 29513 };
    // Must fit the cell numbers in m_arrTabStates: the highest is 3 with four cells and 4 with
    // five.
    const int nCells = nScheme == 0 ? 4 : 5;
    // Only side 0 is read from the resources. RotateTabSides then makes the other sides from it,
    // so the load has to come first, and the cell size passed is that of side 0.
    pm.LoadSkinBitmap(pm.m_arrBmpTabItem[0], s_tabA[nScheme], COLORREF(-1), true);
    Impl::RotateTabSides(pm.m_arrBmpTabItem, nCells, pm.m_arrTabCellSize[0]);
    if (s_tabB[nScheme] != 0) {
        pm.LoadSkinBitmap(pm.m_arrBmpTabItem2[0], s_tabB[nScheme], COLORREF(-1), true);
        Impl::RotateTabSides(pm.m_arrBmpTabItem2, nCells, pm.m_arrTabCellSize[0]);
    }
    if (s_band[nScheme] != 0) {
        pm.LoadSkinBitmap(pm.m_arrBmpTabPage[0], s_band[nScheme], COLORREF(-1), true);
        // The band is a single cell, so the whole image's size serves as the cell size.
        Impl::RotateTabSides(pm.m_arrBmpTabPage, 1, pm.m_arrBmpTabPage[0].GetSize());
    }
    // The edge image is loaded for every scheme, R1 included, which is why no test for 0 stands
    // here.
    pm.LoadSkinBitmap(pm.m_arrBmpTabSeparator[0], s_edge[nScheme], COLORREF(-1), true);
    Impl::RotateTabSides(pm.m_arrBmpTabSeparator, 1, pm.m_arrTabEdgeCellSize[0]);

    // Workspace: the three gradient colours and the image, along the top in the R2 looks.
    static const COLORREF s_workspace[4][3] = {
        { RGB(172, 180, 198), RGB(113, 125, 152), RGB(132, 141, 166) },
        { RGB(136, 170, 214), RGB(86, 125, 176), RGB(101, 145, 205) },
        { RGB(72, 72, 72), RGB(45, 45, 45), RGB(10, 10, 10) },
        { RGB(200, 203, 211), RGB(200, 203, 211), RGB(200, 203, 211) } };
    // Silver's three gradient colours are equal, which makes its workspace a plain fill behind the
    // image.
    for (int i = 0; i < 3; ++i)
        pm.m_arrClientGradient[i] = s_workspace[nScheme][i];
    if (nScheme == 0)
        pm.LoadSkinBitmap(pm.m_bmpClientBackground, 29320, COLORREF(-1), true);
    else {
        // The R2 images are 8-bit pictures drawn as they are stored.
        pm.m_arrSkinIds.push_back(29320 + nScheme);
        // Reads the picture directly instead of through LoadSkinBitmap, so the id is added to
        // m_arrSkinIds by hand just before. The ids run from 29321 for Luna Blue to 29323 for
        // Silver.
        pm.m_bmpClientBackground.LoadFromResource(MAKEINTRESOURCEA(29320 + nScheme));
    }
    // The second-release image covers the top of the workspace only; the gradient colours set
    // above serve the rest.
    pm.m_bClientImageTopOnly = nScheme != 0;

    // Arrows of push buttons.
    pm.m_clrPushButtonArrow = nScheme == 3 ? RGB(76, 83, 92) : RGB(0, 0, 0);
    pm.m_clrPushButtonArrowDisabled = RGB(141, 141, 141);
    // Text fields, popup menus, tool-box elements, tips and menu extras.
    pm.LoadOffice2007ElementSkins(nScheme);
    // The ribbon and its galleries.
    pm.LoadOffice2007RibbonSkins(nScheme, false);
    // The false passed to LoadOffice2007RibbonSkins above asks for the full set. The R3
    // constructors call it again with true to replace a few parts.
    pm.LoadOffice2007GallerySkins(nScheme);

    // Push buttons: plain, split main part and split drop part, each a strip of six state
    // cells and its copy turned upright. Cell heights: lying, then upright, per image.
    static const UINT s_pushIds[4][3] = { { 29096, 29094, 29095 }, { 29099, 29097, 29098 },
                                          { 29102, 29100, 29101 }, { 29102, 29100, 29101 } };
    // Upright cell heights of the plain, split main and split drop images; the first row is R1's,
    // the second serves the other three schemes.
    static const int s_pushUpright[2][3] = { { 22, 22, 9 }, { 20, 23, 10 } };
    // Even entries of the metrics and margins belong to the lying image, odd ones to the upright
    // copy. For R1's drop part (i = 2) entry 4 becomes 22 and entry 5 becomes 9.
    for (int i = 0; i < 3; ++i) {
        pm.m_arrPushButtonMetrics[i * 2] = 22;
        pm.m_arrPushButtonMetrics[i * 2 + 1] = s_pushUpright[nScheme == 0 ? 0 : 1][i];
        pm.m_arrPushButtonMargins[i * 2] = pm.m_arrPushButtonMargins[i * 2 + 1] = { 3, 3, 3, 3 };
        CExtBitmapCache& bmp = pm.m_arrBmpPushButton[i];
        CExtBitmapCache& bmpTurned = pm.m_arrBmpPushButtonTurned[i];
        pm.LoadSkinBitmap(bmp, s_pushIds[nScheme][i], COLORREF(-1), true);
        // Emptied first so that a missing source image leaves no turned copy either, and the two
        // members stay in step.
        bmpTurned.Empty();
        if (!bmp.IsEmpty()) {
            // The six state cells are stacked, so one cell is a sixth of the image's height: a
            // strip 132 pixels high has cells of 22. Each cell is turned by itself, which keeps
            // the order of the states.
            const SIZE size = bmp.GetSize();
            bmpTurned.CreateRotatedStrip(bmp, 90, 6, size.cx, size.cy / 6, false, false);
            // Marks the turned copy explicitly, so its blending does not depend on what
            // CreateRotatedStrip does with the flag.
            bmpTurned.SetPremultipliedFlag(true);
        }
    }
    // Check boxes (twelve cells) and radio buttons (eight); R1's check boxes on the key.
    static const UINT s_checkIds[4] = { 29259, 29260, 29261, 29261 };
    // The three second-release looks share one radio button image, while the check boxes have one
    // for Luna Blue and one for Obsidian and Silver.
    static const UINT s_radioIds[4] = { 29086, 29087, 29087, 29087 };
    pm.LoadSkinBitmap(pm.m_bmpCheckBoxes, s_checkIds[nScheme], RGB(255, 0, 255), true);
    pm.LoadSkinBitmap(pm.m_bmpRadioButtons, s_radioIds[nScheme], COLORREF(-1), true);
    // The combo box's drop button and the field frames (normal, hot, pressed, disabled):
    // drawn at 96 DPI only; elsewhere the Office 2003 look and the table's frame colours.
    pm.m_bmpComboDropButton.Empty();
    // Clears all four colours before the DPI test below. At any other level they stay COLORREF(-1)
    // and the drop button's image stays empty, which selects the fallback described above.
    for (COLORREF& clr : pm.m_arrFieldFrameColors)
        clr = COLORREF(-1);
    // The level is read once, while the constructor runs; these fields hold what was right for
    // that moment.
    if (g_PaintManagerHolder.m_nDpiLevel == 1) {
        static const UINT s_comboIds[4] = { 29052, 29053, 29054, 29054 };
        pm.LoadSkinBitmap(pm.m_bmpComboDropButton, s_comboIds[nScheme], RGB(255, 0, 255), true);
        for (int i = 0; i < 4; ++i)
            pm.m_arrFieldFrameColors[i] =
                CExtPaintManagerOffice2007_Impl::Office2007FieldFrameColor(nScheme, i);
    }

    // Scroll bars: the four zoom styles (left, top, right, bottom), then the pairs of
    // horizontal and vertical skins.
    static const UINT s_zoom[4][3] = { { 29253, 29256, 29250 }, { 29254, 29257, 29251 },
                                       { 29255, 29258, 29252 }, { 29255, 29258, 29252 } };
    // Four colours per scheme, handed to the loader in this order. Luna Blue shares its first
    // colour with R1; Obsidian and Silver have identical rows.
    static const COLORREF s_zoomColours[4][4] = {
        { RGB(222, 226, 236), RGB(163, 175, 203), RGB(213, 218, 231), RGB(185, 194, 215) },
        { RGB(222, 226, 236), RGB(116, 150, 194), RGB(179, 200, 230), RGB(127, 164, 211) },
        { RGB(204, 204, 204), RGB(37, 37, 37), RGB(148, 149, 151), RGB(68, 69, 71) },
        { RGB(204, 204, 204), RGB(37, 37, 37), RGB(148, 149, 151), RGB(68, 69, 71) } };
    // Indexed by the loop counter below, so the order has to stay left, top, right, bottom.
    static const UINT s_dockBars[4] = { 59420, 59419, 59421, 59422 };
    const COLORREF* c = s_zoomColours[nScheme];
    // LoadSkin gets bare ids, so they are recorded by hand here. Once is enough, although the four
    // records below each load the same three images.
    for (UINT nId : s_zoom[nScheme])
        pm.m_arrSkinIds.push_back(nId);
    for (int i = 0; i < 4; ++i) {
        // The four records differ only in the last argument, the side they belong to; images and
        // colours are the same.
        SCROLLBARSKINDATA& rec = pm.m_arrScrollZoom[i];
        rec.LoadSkin(s_zoom[nScheme][0], s_zoom[nScheme][1], s_zoom[nScheme][2], c[0], c[1], c[2],
                     c[3], s_dockBars[i]);
        // The second-release skins load their zoom styles premultiplied (the loader's last
        // flag, the base's setting); R1 keeps straight alpha.
        if (pm.m_bScrollBarSkinPremultiplied)
            for (CExtBitmap& bmp : rec.m_arrPartImages)
                if (!bmp.IsEmpty() && !bmp.IsPremultiplied()) {
                    // The test for IsPremultiplied matters because multiplying twice would darken
                    // the image: a channel of 200 at alpha 128 becomes about 100, and a second
                    // pass would make it about 50. The flag is set afterwards so that later code
                    // does not multiply again.
                    bmp.PremultiplyAlpha(true);
                    bmp.SetPremultipliedFlag(true);
                }
    }
    // Per record: strip, row height, arrow image; the four button-state images; the two
    // further images.
    struct Bar { UINT nStrip; int nSize; UINT nArrow; };
    // Indexed by scheme and direction, horizontal first. In the second-release looks a horizontal
    // row is 15 pixels and a vertical one 21; R1 uses 17 for both.
    static const Bar s_first[4][2] = {
        { { 29076, 17, 29074 }, { 29077, 17, 29075 } }, { { 29055, 15, 29059 }, { 29056, 21, 29060 } },
        { { 29057, 15, 29059 }, { 29058, 21, 29060 } }, { { 29057, 15, 29059 }, { 29058, 21, 29060 } } };
    // The four state images do not depend on the direction or the pair, so all four records of a
    // scheme load the same ones.
    static const UINT s_states[4][4] = { { 29081, 29080, 29079, 29078 }, { 29064, 29063, 29062, 29061 },
                                         { 29064, 29063, 29062, 29061 }, { 29064, 29063, 29062, 29061 } };
    // Indexed by scheme and pair; these two images are all that is loaded differently for the
    // second pair. Silver shares Obsidian's first pair but has its own second one.
    static const UINT s_further[4][2][2] = { { { 29082, 29083 }, { 29084, 29085 } },
                                             { { 29065, 29067 }, { 29068, 29069 } },
                                             { { 29070, 29071 }, { 29072, 29073 } },
                                             { { 29070, 29071 }, { 29480, 29481 } } };
    const RECT rcParts = { 3, 3, 3, 3 };
    // Fills the records in the order first horizontal, first vertical, second horizontal, second
    // vertical: pair 1 with direction 1 lands in entry 1 * 2 + 1 = 3.
    for (int nPair = 0; nPair < 2; ++nPair)
        for (int nDir = 0; nDir < 2; ++nDir) {
            const Bar& b = s_first[nScheme][nDir];
            const UINT* st = s_states[nScheme];
            const UINT* fu = s_further[nScheme][nPair];
            SCROLLBARSKINDATA& rec = pm.m_arrScrollBarSkins[nPair * 2 + nDir];
            // Records the ids by hand, since the skin records load them without LoadSkinBitmap.
            // Shared images are listed once for each record, so m_arrSkinIds holds duplicates.
            for (UINT nId : { b.nStrip, b.nArrow, st[0], st[1], st[2], st[3], fu[0], fu[1] })
                pm.m_arrSkinIds.push_back(nId);
            if (nScheme == 0)
                rec.LoadSkinExplicit(b.nStrip, b.nSize, b.nArrow, &rcParts, COLORREF(-1),
                                     COLORREF(-1), st[0], st[1], st[2], st[3], nDir == 0,
                                     fu[0], fu[1], nullptr, nullptr);
            else
                rec.LoadSkinExplicitEx(b.nStrip, b.nSize, b.nArrow, 8, &rcParts, COLORREF(-1),
                                       COLORREF(-1), st[0], st[1], st[2], st[3], nDir == 0,
                                       fu[0], fu[1], nullptr, nullptr);
            // Obsidian's second pair sits on light surfaces: its arrow glyphs keep their
            // dark copies for a hovered bar and turn light otherwise.
            if (nScheme == 2 && nPair == 1)
                for (int nSlot : { __ESBP_GLYPH_FIRST, __ESBP_GLYPH_SECOND }) {
                    // A reference into the record, not a copy: the adjustment below changes the
                    // normal state's glyph in place.
                    CExtBitmap& bmpNormal =
                        rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, nSlot)];
                    // The dark glyph must be copied to the hover state before the normal one is
                    // lightened; in the other order both would come out light.
                    rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_BAR_HOVER, nSlot)] =
                        bmpNormal;
                    // Only the middle one of the three amounts is set, so hue and saturation keep
                    // their values and the glyph gets lighter by 0.75.
                    bmpNormal.AdjustHLSInColorRange(COLORREF(-1), 0, 0.0, 0.75, 0.0);
                }
        }
}

} // namespace

// The ribbon's skins per scheme (0 R1, 1 Luna Blue, 2 Obsidian, 3 Silver; Obsidian and
// Silver share most images). The ribbon images are 32 bits with premultiplied alpha, the
// file button's shape and R1's file tab are keyed.
void CExtPaintManagerOffice2007_Impl::LoadOffice2007RibbonSkins(int nScheme, bool bR3)
{
    // Loads an image whose pixels already hold premultiplied alpha and only sets the flag that
    // says so; the pixels are not multiplied here. When the load fails or yields nothing, the flag
    // is left alone.
    auto marked = [this](CExtBitmap& bmp, UINT nId) {
        if (LoadSkinBitmap(bmp, nId, COLORREF(-1), false) && !bmp.IsEmpty())
            bmp.SetPremultipliedFlag(true);
    };
    // Gives 0, 1, 2, 2 for the four schemes. With it the tool-group buttons of both Obsidian and
    // Silver start at 29160 + 4 * 2 = 29168.
    const int nShared = nScheme < 2 ? nScheme : 2;   // Obsidian's images serve Silver too
    const bool bR1 = nScheme == 0;
    // Runs on an object whose R2 constructor has already loaded the full set, so it replaces just
    // a few parts and returns. nScheme must be 1 to 3 here, since the ids count from nScheme - 1:
    // Obsidian (2) takes file button 29293, side images 29572 and 29573, and fallback skins 29416
    // to 29419.
    if (bR3) {
        // The third release: its file button, the quick access bar's left and right skins
        // in the caption and its fallback skins, their offsets, no extra caption height.
        marked(m_bmpRibbonFileButton, 29291 + nScheme);
        // The wide margin is on the left in the first set and on the right in the second, so the
        // fixed part of the image changes ends.
        m_arrRibbonFileMargins[0] = { 53, 2, 2, 2 };
        m_arrRibbonFileMargins[1] = { 2, 2, 42, 2 };
        marked(m_arrBmpRibbonQuickAccessSides[0], 29570 + 2 * (nScheme - 1));
        marked(m_arrBmpRibbonQuickAccessSides[1], 29571 + 2 * (nScheme - 1));
        for (int i = 0; i < 4; ++i)
            marked(m_arrBmpRibbonQuickAccessFallback[i], 29412 + 4 * (nScheme - 1) + i);
        // The skins just loaded have their stored height again, so they need resampling even
        // though the R2 pass already did it for its own.
        ResizeQuickAccessFallback();
        m_nRibbonQuickAccessOffset = 20;
        m_sizeRibbonCustomizeOffset = { 10, 0 };
        // Undoes the 30 that the R2 pass stored as the caption's extra height.
        m_nRibbonSlot254Value = 0;
        return;
    }

    // The page panel and the group bodies.
    marked(m_bmpRibbonGroup, 29370 + nScheme);
    m_rcRibbonButtonMargins = { 5, 19, 5, 10 };
    marked(m_bmpRibbonGroupCaption, 29366 + nScheme);
    marked(m_bmpRibbonGroupCollapsed, 29362 + nScheme);
    // R1 differs by one pixel at the left and right; the top and bottom are equal.
    m_rcRibbonGroupMargins = bR1 ? RECT{ 5, 4, 5, 4 } : RECT{ 4, 4, 4, 4 };
    // No launcher skins of its own: the launcher takes the collapsed group's.
    for (CExtBitmapCache& bmp : m_arrBmpRibbonLauncher)
        bmp.Empty();
    m_arrRibbonSizes[3] = 17;
    // Collapsed groups by state, their margins and the icon frame.
    static const UINT s_collapsed[4][4] = { { 29354, 29350, 29358, 29350 },
                                            { 29355, 29351, 29329, 29237 },
                                            { 29356, 29352, 29360, 29237 },
                                            { 29357, 29353, 29361, 29237 } };
    // The order must match the columns of s_collapsed. R1 loads 29350 into both face members; the
    // other schemes share 29237 for the second face.
    CExtBitmapCache* arrCollapsed[4] = { &m_bmpRibbonGroupButton, &m_bmpRibbonGroupFace,
                                         &m_bmpRibbonGroupHot, &m_bmpRibbonGroupFace2 };
    for (int i = 0; i < 4; ++i)
        marked(*arrCollapsed[i], s_collapsed[nScheme][i]);
    m_rcRibbonGroupCollapsedMargins = bR1 ? RECT{ 6, 18, 6, 4 } : RECT{ 4, 18, 4, 4 };
    m_bmpRibbonCollapsedIconFrame.Empty();
    m_nRibbonCollapsedIconFrameTop = 0;
    // R1 has no icon frame and keeps the empty image and the offset 0 set just above.
    if (!bR1) {
        marked(m_bmpRibbonCollapsedIconFrame, nScheme == 1 ? 29202 : 29203);
        m_nRibbonCollapsedIconFrameTop = 2;
    }
    // Separators: R1 stretches the middle (modes 3 and 4), the others draw nine parts.
    marked(m_bmpRibbonSeparatorH, 29144 + nShared);
    marked(m_bmpRibbonSeparatorV, 29147 + nShared);
    // Entry 0 belongs to the horizontal separator, entry 1 to the vertical one. R1 needs two modes
    // because the stretched direction differs, while one nine-part mode serves both directions.
    m_arrRibbonSeparatorModes[0] = bR1 ? 3 : 2;
    m_arrRibbonSeparatorModes[1] = bR1 ? 4 : 2;
    // The margins keep only the ends of the line fixed: left and right for the horizontal
    // separator, top and bottom for the vertical one in the next line.
    m_rcRibbonSeparatorHMargins = bR1 ? RECT{ 8, 0, 8, 0 } : RECT{ 6, 0, 6, 0 };
    m_rcRibbonSeparatorVMargins = bR1 ? RECT{ 0, 9, 0, 9 } : RECT{ 0, 6, 0, 6 };
    // Texts: the ribbon's, the buttons', disabled buttons', group captions'.
    static const COLORREF s_text[4][4] = {
        { RGB(32, 0, 112), RGB(32, 0, 112), RGB(128, 128, 128), RGB(240, 240, 240) },
        { RGB(45, 83, 144), RGB(45, 83, 144), RGB(128, 128, 128), RGB(65, 115, 175) },
        { RGB(0, 0, 0), RGB(0, 0, 0), RGB(128, 128, 128), RGB(250, 250, 250) },
        { RGB(0, 0, 0), RGB(0, 0, 0), RGB(128, 128, 128), RGB(84, 84, 84) } };
    for (int i = 0; i < 4; ++i)
        m_arrRibbonTextColors[i] = s_text[nScheme][i];
    // Group captions: R1's light text casts a black shadow one pixel down and right and sits
    // at the left, the others centre theirs without a shadow.
    m_clrRibbonGroupCaptionShadow = bR1 ? RGB(0, 0, 0) : COLORREF(-1);
    // The offset goes with the shadow colour: where that is COLORREF(-1), there is no shadow to
    // move.
    m_sizeRibbonGroupCaptionShadowOffset = bR1 ? SIZE{ 1, 1 } : SIZE{ 0, 0 };
    // The two formats differ in the lowest bit alone, the one that centres the text.
    m_nRibbonGroupCaptionFormat = bR1 ? 0x8024 : 0x8025;
    // The window title drawn into the caption and its highlighted part (R1 keeps the
    // defaults); the second-release skins draw the ribbon into the window's caption.
    static const COLORREF s_title[4][2] = {
        { RGB(80, 80, 80), RGB(128, 128, 128) }, { RGB(100, 100, 100), RGB(65, 115, 175) },
        { RGB(255, 255, 255), RGB(180, 216, 255) }, { RGB(100, 100, 100), RGB(65, 115, 175) } };
    // Entry 0 is the plain title, entry 1 its highlighted part. Luna Blue and Silver use the same
    // pair.
    m_arrRibbonTitleColors[0] = s_title[nScheme][0];
    m_arrRibbonTitleColors[1] = s_title[nScheme][1];
    // Changes bit 0 only and keeps the other bits as they were. The cast is needed because the bit
    // operators work in int.
    m_nRibbonCaptionIntegration = BYTE(bR1 ? (m_nRibbonCaptionIntegration & ~0x01)
                                           : (m_nRibbonCaptionIntegration | 0x01));
    // The two bottom lines of the bar (-1: none).
    static const COLORREF s_lines[4][2] = {
        { COLORREF(-1), COLORREF(-1) }, { RGB(213, 226, 243), RGB(155, 187, 227) },
        { RGB(98, 98, 98), RGB(79, 79, 79) }, { RGB(220, 225, 235), RGB(128, 128, 128) } };
    // R1 stores COLORREF(-1) twice and so draws neither line.
    m_arrRibbonLineColors[0] = s_lines[nScheme][0];
    m_arrRibbonLineColors[1] = s_lines[nScheme][1];
    // Metrics: the collapsed page's extra height, the caption's extra height, the framed
    // contextual tabs, the caption title's format; the group captions sit at the top in R1
    // only; the group margins.
    m_arrRibbonSizes[2] = bR1 ? 0 : 2;
    // Extra caption height of the second-release looks; the third release sets it back to 0.
    m_nRibbonSlot254Value = bR1 ? 0 : 30;
    m_bRibbonFlag = !bR1;
    m_nRibbonPageButtonExtent = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // Bit 0 runs the other way round from the caption integration bit above: set for R1, cleared
    // for the others.
    m_nRibbonFlags = BYTE(bR1 ? (m_nRibbonFlags | 0x01) : (m_nRibbonFlags & ~0x01));
    m_rcRibbonMargins = bR1 ? RECT{ 0, 0, 0, 0 } : RECT{ 4, 3, 3, 4 };

    // The file button (three rows of 45), its shape; R1's flat file button and file tab.
    marked(m_bmpRibbonFileButton, bR1 ? 29290 : 29291);
    // The same cell height serves every scheme, and the third release replaces the image without
    // touching it.
    m_nRibbonFileButtonStateHeight = 45;
    // The shape is keyed, so it goes through LoadSkinBitmap directly and is not marked as
    // premultiplied.
    LoadSkinBitmap(m_bmpRibbonFileButtonShape, bR1 ? 29220 : 29221, COLORREF(-1), false);
    // The cast succeeds only because this runs from the body of R1's own constructor, when the
    // object already counts as an R1 and its members exist. Called from the base class constructor
    // it would give null, and both images would be left out.
    if (auto* pR1 = dynamic_cast<CExtPaintManagerOffice2007_R1*>(this)) {
        marked(pR1->m_bmpRibbonFileButtonFlat, 29295);
        LoadSkinBitmap(pR1->m_bmpRibbonFileTab, 29296, RGB(255, 0, 255), true);
    }
    // The quick access bar: its background, the fallback skins (R2), offsets.
    marked(m_bmpRibbonTabPage, 29425 + nScheme);
    // R1's margins are all 0, the others keep 3 pixels fixed on each side.
    m_rcRibbonTabPageMargins = bR1 ? RECT{ 0, 0, 0, 0 } : RECT{ 3, 3, 3, 3 };
    // All four are emptied first, which leaves R1 with none. The others have four consecutive ids
    // each: Silver's are 29400 + 4 * 2 = 29408 to 29411.
    for (int i = 0; i < 4; ++i) {
        m_arrBmpRibbonQuickAccessFallback[i].Empty();
        if (!bR1)
            marked(m_arrBmpRibbonQuickAccessFallback[i], 29400 + 4 * (nScheme - 1) + i);
    }
    // Must follow the loop, as it changes the loaded images themselves.
    if (!bR1)
        ResizeQuickAccessFallback();
    // Together with the next line this sets the values for R1 and R2; the third release moves both
    // to 20 and { 10, 0 }.
    m_nRibbonQuickAccessOffset = 0;
    m_sizeRibbonCustomizeOffset = { 0, 0 };
    // The customise button: cell height, rows normal, hot, pressed.
    marked(m_bmpRibbonPageButton, 29226 + nShared);
    // Only the cell height depends on the scheme; rows 0, 1 and 2 mean normal, hot and pressed in
    // every look.
    m_arrRibbonPageButtonMetrics[0] = bR1 ? 18 : 22;
    m_arrRibbonPageButtonMetrics[2] = 0;
    m_arrRibbonPageButtonMetrics[3] = 1;
    m_arrRibbonPageButtonMetrics[4] = 2;
    m_rcRibbonPageButtonMargins = { 2, 2, 2, 2 };
    // The bars' ellipsis button: cell height, rows disabled, normal, hot, pressed.
    marked(m_bmpRibbonCaptionButton, 29229 + nShared);
    // R1's strip has no separate disabled row, so disabled uses row 0 like normal. The others have
    // a row 3 for it.
    static const int s_ellipsis[2][5] = { { 12, 0, 0, 1, 2 }, { 14, 3, 0, 1, 2 } };
    for (int i = 0; i < 5; ++i)
        m_arrRibbonCaptionMetrics[i] = s_ellipsis[bR1 ? 0 : 1][i];
    m_rcRibbonCaptionMargins = bR1 ? RECT{ 1, 1, 1, 1 } : RECT{ 2, 2, 2, 2 };

    // Buttons: the tool-group items by place (alone, first, middle, last), the split parts
    // and the small skin made from the left one, the large parts, the split separators.
    for (int i = 0; i < 4; ++i)
        marked(m_arrBmpRibbonButtons[i], 29160 + 4 * nShared + i);
    // Entry 0 is for the main part and entry 1 for the drop-down part of a split button; both keep
    // 3 pixels on each side.
    m_arrRibbonButtonMargins[0] = m_arrRibbonButtonMargins[1] = { 3, 3, 3, 3 };
    marked(m_bmpRibbonSplitLeft, bR1 ? 29172 : 29174);
    marked(m_bmpRibbonSplitRight, bR1 ? 29173 : 29175);
    // Has to come after the left split image is loaded, because it builds the small skin from that
    // image.
    BuildRibbonSplitSmall();
    marked(m_bmpRibbonLargeUpper, bR1 ? 29177 : 29180);
    marked(m_bmpRibbonLargeLower, bR1 ? 29178 : 29181);
    // Cell heights of a large button's two parts, upper then lower, 66 pixels together; they are
    // the same in every look.
    m_arrRibbonButtonHeights[0] = 39;
    m_arrRibbonButtonHeights[1] = 27;
    marked(m_bmpRibbonSplitSeparator, bR1 ? 29187 : 29189);
    marked(m_bmpRibbonSplitSeparator2, bR1 ? 29188 : 29190);
    // The rows of each part's skin by state code (-1: no background): tool-group items
    // (main and drop-down part), small buttons (main, drop-down), large buttons (upper,
    // lower).
    static const int s_rows[2][6][8] = {
        { { 0, 3, 2, -1, 1, -1, -1, -1 }, { 0, 3, 2, -1, 1, -1, -1, -1 },
          { -1, 0, 1, -1, 3, -1, -1, -1 }, { -1, 0, 1, -1, 3, -1, -1, -1 },
          { -1, 0, 6, 1, -1, -1, 5, 6 }, { -1, 0, 5, 1, -1, -1, 4, 5 } },
        { { 0, 3, 2, -1, 1, -1, -1, -1 }, { 0, 3, 2, -1, 1, -1, -1, -1 },
          { -1, 0, 1, -1, 5, -1, -1, -1 }, { -1, 0, 1, -1, 4, -1, -1, -1 },
          { -1, 0, 5, 1, -1, -1, 4, 5 }, { -1, 0, 4, 1, -1, -1, 3, 4 } } };
    // Copies the R1 or second-release table into the object, indexed by part and then by state
    // code. For a small button's main part (2), state 4 gives row 3 in R1 and row 5 in the others,
    // while state 3 gives -1 and draws no background.
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < 8; ++i)
            m_arrRibbonStateTables[t][i] = s_rows[bR1 ? 0 : 1][t][i];

    // Galleries: the item skin, the side buttons (down, up, more) with their rows (cell
    // height -1, disabled, normal, hot, pressed) and margins, the border, background and
    // side-column colours.
    marked(m_bmpRibbonGallery, bR1 ? 29176 : 29179);
    // The id bases do not follow the order of the members: first is 29270, last 29273 and middle
    // 29276, with three images each.
    marked(m_bmpRibbonToolFirst, 29270 + nShared);
    marked(m_bmpRibbonToolMiddle, 29276 + nShared);
    marked(m_bmpRibbonToolLast, 29273 + nShared);
    // As with the ellipsis button, only the disabled row differs: R1 reuses row 0, which is its
    // first row, and shifts nothing else, while the others take row 4.
    static const int s_sideRows[2][5] = { { -1, 0, 1, 2, 3 }, { -1, 4, 1, 2, 3 } };
    for (int i = 0; i < 5; ++i)
        m_arrRibbonPageStates[i] = s_sideRows[bR1 ? 0 : 1][i];
    m_rcRibbonPageColorMargins = bR1 ? RECT{ 3, 3, 3, 3 } : RECT{ 4, 4, 4, 4 };
    // Obsidian and Silver differ only in the third colour of their rows.
    static const COLORREF s_gallery[4][5] = {
        { RGB(195, 202, 217), RGB(171, 180, 199), RGB(195, 202, 217), RGB(192, 202, 222),
          RGB(198, 204, 218) },
        { RGB(185, 208, 237), RGB(185, 208, 237), RGB(212, 230, 248), RGB(236, 243, 251),
          RGB(212, 230, 248) },
        { RGB(172, 172, 172), RGB(172, 172, 172), RGB(218, 226, 226), RGB(247, 247, 247),
          RGB(218, 226, 226) },
        { RGB(172, 172, 172), RGB(172, 172, 172), RGB(232, 234, 236), RGB(247, 247, 247),
          RGB(218, 226, 226) } };
    for (int i = 0; i < 5; ++i)
        m_arrRibbonPageColors[i] = s_gallery[nScheme][i];
}

// The quick access bar's fallback skins fill the caption: the first two are resampled to
// the active caption's height, the other two to the inactive one's, each plus the top
// margin of the active frame image.
void CExtPaintManagerOffice2007_Impl::ResizeQuickAccessFallback()
{
    // The frame image starts this many pixels above the caption, so a skin has to cover both: a
    // caption height of 26 with the top margin 4 gives 30.
    const int nTop = m_rcFrameMarginsActive.top;
    const int arrHeights[2] = { NcFrame_GetCaptionHeight(true, nullptr) + nTop,
                                NcFrame_GetCaptionHeight(false, nullptr) + nTop };
    // One filter object serves all four images.
    const CExtBitmap::Filter filter(0);
    for (int i = 0; i < 4; ++i) {
        CExtBitmapCache& bmp = m_arrBmpRibbonQuickAccessFallback[i];
        if (bmp.IsEmpty())
            continue;
        // The flag is saved and put back around Scale, so the image is blended the same way after
        // resampling.
        const bool bPremultiplied = bmp.IsPremultiplied();
        // Only the height changes. i / 2 gives 0 for the first two skins (active) and 1 for the
        // last two (inactive).
        bmp.Scale(bmp.GetSize().cx, arrHeights[i / 2], filter);
        bmp.SetPremultipliedFlag(bPremultiplied);
    }
}

// The macro gives the class its MFC run-time information, so objects can be created by class and
// read from an archive; this needs the default constructor below. The second argument must be the
// direct base class, since IsKindOf follows that chain. VERSIONABLE_SCHEMA marks the schema number
// as one that may grow.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R1, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R1::CExtPaintManagerOffice2007_R1()
{
    // The scheme number appears twice, here and in SetOffice2007GridColours, and both have to name
    // the same look.
    SetupOffice2007Skin(*this, 0);
    SetGreyHeaderColours(*this);
    SetOffice2007GridColours(0);
}
// Resource id of the theme's display name. Each theme has its own number, and the R3 classes
// override the one of their R2 base.
UINT CExtPaintManagerOffice2007_R1::GetThemeNameResId() { return 29757; }

// The only scheme with the blue header colours; the other three constructors of this kind call
// SetGreyHeaderColours.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R2_LunaBlue, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R2_LunaBlue::CExtPaintManagerOffice2007_R2_LunaBlue()
{
    SetupOffice2007Skin(*this, 1);
    SetBlueHeaderColours(*this);
    SetOffice2007GridColours(1);
}
UINT CExtPaintManagerOffice2007_R2_LunaBlue::GetThemeNameResId() { return 29758; }

// Scheme 2, the one with the dark surfaces and the lightened scroll arrows.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R2_Obsidian, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R2_Obsidian::CExtPaintManagerOffice2007_R2_Obsidian()
{
    SetupOffice2007Skin(*this, 2);
    SetGreyHeaderColours(*this);
    SetOffice2007GridColours(2);
}
UINT CExtPaintManagerOffice2007_R2_Obsidian::GetThemeNameResId() { return 29759; }

// Scheme 3, which shares many images with Obsidian but has its own text and surface colours.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R2_Silver, CExtPaintManagerOffice2007_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R2_Silver::CExtPaintManagerOffice2007_R2_Silver()
{
    SetupOffice2007Skin(*this, 3);
    SetGreyHeaderColours(*this);
    SetOffice2007GridColours(3);
}
UINT CExtPaintManagerOffice2007_R2_Silver::GetThemeNameResId() { return 29760; }

// The R2 base constructor runs first and loads the complete look, so the body below only has to
// replace parts. It loads the menu image before the ribbon parts, and the two do not depend on
// each other.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R3_LunaBlue, CExtPaintManagerOffice2007_R2_LunaBlue, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R3_LunaBlue::CExtPaintManagerOffice2007_R3_LunaBlue()
{
    // The third release's application menu and ribbon parts.
    LoadSkinBitmap(m_bmpMenuItems, 29434);
    // RECT order again: 6 at the sides, 18 at the top and 29 at the bottom. The three R3 looks use
    // the same margins with different images.
    m_rcMenuItemMargins = { 6, 18, 6, 29 };
    LoadOffice2007RibbonSkins(1, true);
}
UINT CExtPaintManagerOffice2007_R3_LunaBlue::GetThemeNameResId() { return 29761; }

// Built like the Luna Blue R3 class, on top of scheme 2; the number passed to
// LoadOffice2007RibbonSkins must be that of the R2 base.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R3_Obsidian, CExtPaintManagerOffice2007_R2_Obsidian, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R3_Obsidian::CExtPaintManagerOffice2007_R3_Obsidian()
{
    // The third release's application menu and ribbon parts.
    LoadSkinBitmap(m_bmpMenuItems, 29435);
    m_rcMenuItemMargins = { 6, 18, 6, 29 };
    LoadOffice2007RibbonSkins(2, true);
}
UINT CExtPaintManagerOffice2007_R3_Obsidian::GetThemeNameResId() { return 29762; }

// The same steps on top of scheme 3, with the last of the three menu images.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_R3_Silver, CExtPaintManagerOffice2007_R2_Silver, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_R3_Silver::CExtPaintManagerOffice2007_R3_Silver()
{
    // The third release's application menu and ribbon parts.
    LoadSkinBitmap(m_bmpMenuItems, 29436);
    m_rcMenuItemMargins = { 6, 18, 6, 29 };
    LoadOffice2007RibbonSkins(3, true);
}
UINT CExtPaintManagerOffice2007_R3_Silver::GetThemeNameResId() { return 29763; }

// Takes its whole look from the R3 class and stores variant 0, the value SetupOffice2007Skin has
// already set further up the constructor chain.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_Blue, CExtPaintManagerOffice2007_R3_LunaBlue, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_Blue::CExtPaintManagerOffice2007_Blue()
{
    m_nThemeVariant = 0;
}

// The black look is the R3 Obsidian one under another class.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_Black, CExtPaintManagerOffice2007_R3_Obsidian, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_Black::CExtPaintManagerOffice2007_Black()
{
    m_nThemeVariant = 0;
}

IMPLEMENT_SERIAL(CExtPaintManagerOffice2007_Silver, CExtPaintManagerOffice2007_R3_Silver, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2007_Silver::CExtPaintManagerOffice2007_Silver()
{
    m_nThemeVariant = 0;
}

// From here on the constructors pass the theme's id to CExtPaintManagerOffice2010_Impl instead of
// setting fields themselves. GetThemeNameResId returns the same number, so a change has to be made
// in both places.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R1, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2010_R1::CExtPaintManagerOffice2010_R1() : CExtPaintManagerOffice2010_Impl(29764) {}
UINT CExtPaintManagerOffice2010_R1::GetThemeNameResId() { return 29764; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R2_Blue, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2010_R2_Blue::CExtPaintManagerOffice2010_R2_Blue() : CExtPaintManagerOffice2010_Impl(29765) {}
UINT CExtPaintManagerOffice2010_R2_Blue::GetThemeNameResId() { return 29765; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R2_Silver, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2010_R2_Silver::CExtPaintManagerOffice2010_R2_Silver() : CExtPaintManagerOffice2010_Impl(29766) {}
UINT CExtPaintManagerOffice2010_R2_Silver::GetThemeNameResId() { return 29766; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2010_R2_Black, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2010_R2_Black::CExtPaintManagerOffice2010_R2_Black() : CExtPaintManagerOffice2010_Impl(29767) {}
UINT CExtPaintManagerOffice2010_R2_Black::GetThemeNameResId() { return 29767; }

// The twelve 2013 themes use the ids 29775 to 29786, three in a row for each accent colour in the
// order dark grey, light grey, white.
IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_AsureDarkGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_AsureDarkGrey::CExtPaintManagerOffice2013_AsureDarkGrey() : CExtPaintManagerOffice2010_Impl(29775) {}
UINT CExtPaintManagerOffice2013_AsureDarkGrey::GetThemeNameResId() { return 29775; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_AsureLightGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_AsureLightGrey::CExtPaintManagerOffice2013_AsureLightGrey() : CExtPaintManagerOffice2010_Impl(29776) {}
UINT CExtPaintManagerOffice2013_AsureLightGrey::GetThemeNameResId() { return 29776; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_AsureWhite, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_AsureWhite::CExtPaintManagerOffice2013_AsureWhite() : CExtPaintManagerOffice2010_Impl(29777) {}
UINT CExtPaintManagerOffice2013_AsureWhite::GetThemeNameResId() { return 29777; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_GreenDarkGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_GreenDarkGrey::CExtPaintManagerOffice2013_GreenDarkGrey() : CExtPaintManagerOffice2010_Impl(29778) {}
UINT CExtPaintManagerOffice2013_GreenDarkGrey::GetThemeNameResId() { return 29778; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_GreenLightGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_GreenLightGrey::CExtPaintManagerOffice2013_GreenLightGrey() : CExtPaintManagerOffice2010_Impl(29779) {}
UINT CExtPaintManagerOffice2013_GreenLightGrey::GetThemeNameResId() { return 29779; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_GreenWhite, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_GreenWhite::CExtPaintManagerOffice2013_GreenWhite() : CExtPaintManagerOffice2010_Impl(29780) {}
UINT CExtPaintManagerOffice2013_GreenWhite::GetThemeNameResId() { return 29780; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_OrangeDarkGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_OrangeDarkGrey::CExtPaintManagerOffice2013_OrangeDarkGrey() : CExtPaintManagerOffice2010_Impl(29781) {}
UINT CExtPaintManagerOffice2013_OrangeDarkGrey::GetThemeNameResId() { return 29781; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_OrangeLightGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_OrangeLightGrey::CExtPaintManagerOffice2013_OrangeLightGrey() : CExtPaintManagerOffice2010_Impl(29782) {}
UINT CExtPaintManagerOffice2013_OrangeLightGrey::GetThemeNameResId() { return 29782; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_OrangeWhite, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_OrangeWhite::CExtPaintManagerOffice2013_OrangeWhite() : CExtPaintManagerOffice2010_Impl(29783) {}
UINT CExtPaintManagerOffice2013_OrangeWhite::GetThemeNameResId() { return 29783; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_RedDarkGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_RedDarkGrey::CExtPaintManagerOffice2013_RedDarkGrey() : CExtPaintManagerOffice2010_Impl(29784) {}
UINT CExtPaintManagerOffice2013_RedDarkGrey::GetThemeNameResId() { return 29784; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_RedLightGrey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_RedLightGrey::CExtPaintManagerOffice2013_RedLightGrey() : CExtPaintManagerOffice2010_Impl(29785) {}
UINT CExtPaintManagerOffice2013_RedLightGrey::GetThemeNameResId() { return 29785; }

IMPLEMENT_SERIAL(CExtPaintManagerOffice2013_RedWhite, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerOffice2013_RedWhite::CExtPaintManagerOffice2013_RedWhite() : CExtPaintManagerOffice2010_Impl(29786) {}
UINT CExtPaintManagerOffice2013_RedWhite::GetThemeNameResId() { return 29786; }

// The five Studio themes have the ids 29787 to 29791, but not in the order of the classes: Light
// 2015 is 29789, Dark 29790 and Blue 29791.
IMPLEMENT_SERIAL(CExtPaintManagerStudio2012, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudio2012::CExtPaintManagerStudio2012() : CExtPaintManagerOffice2010_Impl(29787) {}
UINT CExtPaintManagerStudio2012::GetThemeNameResId() { return 29787; }

IMPLEMENT_SERIAL(CExtPaintManagerStudio2013, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudio2013::CExtPaintManagerStudio2013() : CExtPaintManagerOffice2010_Impl(29788) {}
UINT CExtPaintManagerStudio2013::GetThemeNameResId() { return 29788; }

IMPLEMENT_SERIAL(CExtPaintManagerStudioBlue2015, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudioBlue2015::CExtPaintManagerStudioBlue2015() : CExtPaintManagerOffice2010_Impl(29791) {}
UINT CExtPaintManagerStudioBlue2015::GetThemeNameResId() { return 29791; }

IMPLEMENT_SERIAL(CExtPaintManagerStudioDark2015, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudioDark2015::CExtPaintManagerStudioDark2015() : CExtPaintManagerOffice2010_Impl(29790) {}
UINT CExtPaintManagerStudioDark2015::GetThemeNameResId() { return 29790; }

IMPLEMENT_SERIAL(CExtPaintManagerStudioLight2015, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerStudioLight2015::CExtPaintManagerStudioLight2015() : CExtPaintManagerOffice2010_Impl(29789) {}
UINT CExtPaintManagerStudioLight2015::GetThemeNameResId() { return 29789; }

// The ids follow the version, not the order here: 29772 for Windows 7, 29773 for 8 and 29774 for
// 10.
IMPLEMENT_SERIAL(CExtPaintManagerWindows10, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerWindows10::CExtPaintManagerWindows10() : CExtPaintManagerOffice2010_Impl(29774) {}
UINT CExtPaintManagerWindows10::GetThemeNameResId() { return 29774; }

IMPLEMENT_SERIAL(CExtPaintManagerWindows7, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerWindows7::CExtPaintManagerWindows7() : CExtPaintManagerOffice2010_Impl(29772) {}
UINT CExtPaintManagerWindows7::GetThemeNameResId() { return 29772; }

IMPLEMENT_SERIAL(CExtPaintManagerWindows8, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManagerWindows8::CExtPaintManagerWindows8() : CExtPaintManagerOffice2010_Impl(29773) {}
UINT CExtPaintManagerWindows8::GetThemeNameResId() { return 29773; }

IMPLEMENT_SERIAL(CExtPaintManager_Photoshop, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_Photoshop::CExtPaintManager_Photoshop() : CExtPaintManagerOffice2010_Impl(29800)
{
    // The body runs after the base constructor, so the background colour replaces whatever the
    // base chose, while the flag is added to the base's flags without clearing any.
    m_nSkinFlags |= 0x01;
    m_clrThemeBackground = RGB(72, 72, 72);
}
UINT CExtPaintManager_Photoshop::GetThemeNameResId() { return 29800; }

// The eight ZidiZAZ themes share the ids 29792 to 29799, again in a different order from the
// classes, so take a number from the class itself and not from its position.
IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_BBlue, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_BBlue::CExtPaintManager_ZidiZAZ_BBlue() : CExtPaintManagerOffice2010_Impl(29795) {}
UINT CExtPaintManager_ZidiZAZ_BBlue::GetThemeNameResId() { return 29795; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_Black, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_Black::CExtPaintManager_ZidiZAZ_Black() : CExtPaintManagerOffice2010_Impl(29792) {}
UINT CExtPaintManager_ZidiZAZ_Black::GetThemeNameResId() { return 29792; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_Gold, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_Gold::CExtPaintManager_ZidiZAZ_Gold() : CExtPaintManagerOffice2010_Impl(29797) {}
UINT CExtPaintManager_ZidiZAZ_Gold::GetThemeNameResId() { return 29797; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_Grey, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_Grey::CExtPaintManager_ZidiZAZ_Grey() : CExtPaintManagerOffice2010_Impl(29793) {}
UINT CExtPaintManager_ZidiZAZ_Grey::GetThemeNameResId() { return 29793; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_Silver, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_Silver::CExtPaintManager_ZidiZAZ_Silver() : CExtPaintManagerOffice2010_Impl(29794) {}
UINT CExtPaintManager_ZidiZAZ_Silver::GetThemeNameResId() { return 29794; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_SkyBlue, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_SkyBlue::CExtPaintManager_ZidiZAZ_SkyBlue() : CExtPaintManagerOffice2010_Impl(29796) {}
UINT CExtPaintManager_ZidiZAZ_SkyBlue::GetThemeNameResId() { return 29796; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_SteelBlue, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_SteelBlue::CExtPaintManager_ZidiZAZ_SteelBlue() : CExtPaintManagerOffice2010_Impl(29799) {}
UINT CExtPaintManager_ZidiZAZ_SteelBlue::GetThemeNameResId() { return 29799; }

IMPLEMENT_SERIAL(CExtPaintManager_ZidiZAZ_White, CExtPaintManagerOffice2010_Impl, VERSIONABLE_SCHEMA | 1)
CExtPaintManager_ZidiZAZ_White::CExtPaintManager_ZidiZAZ_White() : CExtPaintManagerOffice2010_Impl(29798) {}
UINT CExtPaintManager_ZidiZAZ_White::GetThemeNameResId() { return 29798; }

