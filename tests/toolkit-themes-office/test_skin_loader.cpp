// The Office 2010 skin loader per kind, against the generated artwork: every id a kind
// asks for exists with the size and depth of the manifest, and the members get the
// values of their kind.
#include <gtest/gtest.h>

#include "ExtOffice2010Skins.h"
#include "ExtPaintManagerOffice.h"
#include "ThemesOfficeTestSupport.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// When a row of the loader's list applies to a kind.
enum LoadWhen
{
    kAll,          // every kind
    kGlossy,       // kinds 0 to 4
    kFlat,         // kinds 5 and above
    kFlatDark,     // flat kinds outside the light-caption set
    kFlatLight,    // flat kinds of the light-caption set
    kWhiteSet,     // kinds of the white set
    kNotWhiteSet,
    kBackdrop,     // kinds whose client background is the bitmap, not a colour
    kDpi96,        // only in the 96-DPI class
    kVista,        // only on Windows Vista and later
};

using Pm2010 = CExtPaintManagerOffice2010_Impl;
using MemberOf = CExtBitmap* (*)(Pm2010&);
// The member a row's image goes to.
#define TO(expr) [](Pm2010& pm) -> CExtBitmap* { return &pm.expr; }
// Images that go into a scroll-bar skin record (cut and turned by the record's loader).
#define RECORD nullptr

// One row of the loader's bitmap list, step by step as the loader's description gives
// them: the ids of the White, Blue, Silver and Black sets (one id for all four where the
// list names one), the size of the White image and of the others, the bits per pixel, and
// the member that receives the image. Where the list gives no size or depth, the row holds
// the ones the artwork draws.
struct LoadRow
{
    LoadWhen when;
    UINT ids[4];
    SIZE white, other;
    int nBits;
    MemberOf member;
};

#define ONE(id) { id, id, id, id }
const LoadRow kLoaderList[] = {
    // General members: the ribbon's MDI glyphs and the client background.
    { kAll, ONE(29991), { 13, 12 }, { 13, 12 }, 32, TO(m_iconMdiMinimize.m_bmpNormal) },
    { kAll, ONE(29992), { 13, 12 }, { 13, 12 }, 32, TO(m_iconMdiMaximize.m_bmpNormal) },
    { kAll, ONE(29993), { 13, 12 }, { 13, 12 }, 32, TO(m_iconMdiClose.m_bmpNormal) },
    { kBackdrop, { 28181, 28181, 28182, 28183 }, { 356, 256 }, { 356, 256 }, 24, TO(m_bmpClientBackground) },
    // Window frames.
    { kGlossy, { 29900, 28013, 28014, 28012 }, { 135, 100 }, { 135, 100 }, 24, TO(m_bmpFrameActive) },
    { kGlossy, { 29901, 28016, 28017, 28015 }, { 135, 100 }, { 135, 100 }, 24, TO(m_bmpFrameInactive) },
    { kFlat, { 28260, 28263, 28264, 28262 }, { 135, 100 }, { 135, 100 }, 24, TO(m_bmpFrameActive) },
    { kFlat, { 28261, 28266, 28267, 28265 }, { 135, 100 }, { 135, 100 }, 24, TO(m_bmpFrameInactive) },
    { kFlat, { 28260, 28263, 28264, 28262 }, { 135, 100 }, { 135, 100 }, 24, TO(m_bmpFrameThird) },
    // Caption buttons, glossy.
    { kGlossy, { 29902, 28001, 28002, 28000 }, { 15, 16 }, { 15, 16 }, 24, TO(m_bmpCaptionButtonHot) },
    { kGlossy, { 29903, 28007, 28008, 28006 }, { 15, 16 }, { 15, 16 }, 24, TO(m_bmpCaptionButtonPressed) },
    { kGlossy, { 29904, 28004, 28005, 28003 }, { 13, 16 }, { 13, 16 }, 24, TO(m_bmpCloseButtonHot) },
    { kGlossy, { 29905, 28010, 28011, 28009 }, { 13, 16 }, { 13, 16 }, 24, TO(m_bmpCloseButtonPressed) },
    { kGlossy, { 29910, 28185, 28186, 28184 }, { 21, 84 }, { 21, 84 }, 32, TO(m_bmpGlyphClose) },
    { kGlossy, { 29909, 28188, 28189, 28187 }, { 21, 84 }, { 21, 84 }, 32, TO(m_bmpGlyphMaximize) },
    { kGlossy, { 29908, 28194, 28195, 28193 }, { 21, 84 }, { 21, 84 }, 32, TO(m_bmpGlyphRestore) },
    { kGlossy, { 29907, 28191, 28192, 28190 }, { 21, 84 }, { 21, 84 }, 32, TO(m_bmpGlyphMinimize) },
    { kGlossy, ONE(29906), { 21, 84 }, { 21, 84 }, 32, TO(m_bmpGlyphHelp) },
    // Caption buttons, flat.
    { kFlatDark, ONE(28254), { 17, 16 }, { 17, 16 }, 24, TO(m_bmpCaptionButtonHot) },
    { kFlatLight, ONE(28268), { 17, 16 }, { 17, 16 }, 24, TO(m_bmpCaptionButtonHot) },
    { kFlat, { 28272, 28273, 28274, 28275 }, { 15, 16 }, { 15, 16 }, 24, TO(m_bmpCaptionButtonPressed) },
    { kFlat, ONE(28276), { 30, 16 }, { 30, 16 }, 24, TO(m_bmpCloseButtonHot) },
    { kFlat, { 28280, 28281, 28282, 28283 }, { 13, 16 }, { 13, 16 }, 24, TO(m_bmpCloseButtonPressed) },
    { kFlat, ONE(28285), { 30, 16 }, { 30, 16 }, 24, TO(m_bmpCloseButtonNormal) },
    { kFlat, ONE(28286), { 30, 16 }, { 30, 16 }, 24, TO(m_bmpCloseButtonNormalInactive) },
    { kFlat, ONE(28284), { 13, 60 }, { 13, 60 }, 32, TO(m_bmpGlyphClose) },
    { kFlatDark, ONE(28288), { 13, 60 }, { 13, 60 }, 32, TO(m_bmpGlyphMaximize) },
    { kFlatLight, ONE(28291), { 13, 60 }, { 13, 60 }, 32, TO(m_bmpGlyphMaximize) },
    { kFlatDark, ONE(28296), { 13, 60 }, { 13, 60 }, 32, TO(m_bmpGlyphRestore) },
    { kFlatLight, ONE(28299), { 13, 60 }, { 13, 60 }, 32, TO(m_bmpGlyphRestore) },
    { kFlatDark, ONE(28292), { 13, 60 }, { 13, 60 }, 32, TO(m_bmpGlyphMinimize) },
    { kFlatLight, ONE(28293), { 13, 60 }, { 13, 60 }, 32, TO(m_bmpGlyphMinimize) },
    { kFlat, ONE(28300), { 13, 60 }, { 13, 60 }, 32, TO(m_bmpGlyphHelp) },
    // Status bar strips: section, last section, separator.
    { kAll, { 29912, 28071, 28072, 28070 }, { 7, 23 }, { 4, 23 }, 24, TO(m_bmpStatusSection) },
    { kAll, { 29911, 28068, 28069, 28067 }, { 7, 23 }, { 4, 23 }, 24, TO(m_bmpStatusSectionLast) },
    { kAll, { 29913, 28074, 28075, 28073 }, { 2, 23 }, { 3, 23 }, 24, TO(m_bmpStatusSeparator) },
    // Tab items, the second tab-item skin, the tab page and the tab separator.
    { kAll, { 29937, 28142, 28145, 28148 }, { 19, 92 }, { 13, 92 }, 32, TO(m_arrBmpTabItem[0]) },
    { kAll, { 29981, 28144, 28147, 28150 }, { 19, 92 }, { 13, 92 }, 32, TO(m_arrBmpTabItem2[0]) },
    { kAll, { 28222, 28221, 28222, 28220 }, { 78, 89 }, { 78, 89 }, 24, TO(m_arrBmpTabPage[0]) },
    { kAll, { 29938, 28143, 28146, 28149 }, { 2, 23 }, { 2, 23 }, 32, TO(m_arrBmpTabSeparator[0]) },
    // Check boxes and radio buttons.
    { kAll, ONE(29935), { 13, 156 }, { 13, 156 }, 32, TO(m_bmpCheckBoxes) },
    { kAll, ONE(29936), { 13, 104 }, { 13, 104 }, 32, TO(m_bmpRadioButtons) },
    // Popup-menu parts.
    { kAll, ONE(29944), { 92, 176 }, { 92, 176 }, 32, TO(m_arrBmpMenuParts[0]) },
    { kAll, ONE(29945), { 14, 176 }, { 14, 176 }, 32, TO(m_arrBmpMenuParts[1]) },
    { kAll, ONE(29946), { 41, 88 }, { 41, 88 }, 32, TO(m_arrBmpMenuParts[2]) },
    { kAll, ONE(29947), { 14, 88 }, { 14, 88 }, 32, TO(m_arrBmpMenuParts[3]) },
    { kAll, ONE(29943), { 4, 7 }, { 4, 7 }, 32, TO(m_arrBmpMenuParts[4]) },
    { kAll, ONE(29941), { 16, 32 }, { 16, 32 }, 32, TO(m_arrBmpMenuGlyphBack[0]) },
    { kAll, ONE(29942), { 16, 32 }, { 16, 32 }, 32, TO(m_arrBmpMenuGlyphBack[1]) },
    // Tool-box item images.
    { kAll, ONE(28202), { 32, 32 }, { 32, 32 }, 32, TO(m_arrToolBoxItemsA[0].m_bmp) },
    { kAll, ONE(28201), { 32, 32 }, { 32, 32 }, 32, TO(m_arrToolBoxItemsA[1].m_bmp) },
    { kAll, ONE(28203), { 32, 32 }, { 32, 32 }, 32, TO(m_arrToolBoxItemsA[2].m_bmp) },
    { kAll, ONE(28205), { 32, 32 }, { 32, 32 }, 32, TO(m_arrToolBoxItemsA[3].m_bmp) },
    { kAll, ONE(28204), { 32, 32 }, { 32, 32 }, 32, TO(m_arrToolBoxItemsA[4].m_bmp) },
    { kAll, ONE(28197), { 30, 30 }, { 30, 30 }, 32, TO(m_arrToolBoxItemsB[0].m_bmp) },
    { kAll, ONE(28196), { 30, 30 }, { 30, 30 }, 32, TO(m_arrToolBoxItemsB[1].m_bmp) },
    { kAll, ONE(28198), { 30, 30 }, { 30, 30 }, 32, TO(m_arrToolBoxItemsB[2].m_bmp) },
    { kAll, ONE(28200), { 30, 30 }, { 30, 30 }, 32, TO(m_arrToolBoxItemsB[3].m_bmp) },
    { kAll, ONE(28199), { 30, 30 }, { 30, 30 }, 32, TO(m_arrToolBoxItemsB[4].m_bmp) },
    // Combo drop button.
    { kDpi96, ONE(29948), { 15, 95 }, { 15, 95 }, 32, TO(m_bmpComboDropButton) },
    // Zoom scroll bars.
    { kAll, { 29915, 28085, 28088, 28091 }, { 18, 54 }, { 18, 54 }, 32, RECORD },
    { kAll, { 29914, 28086, 28089, 28092 }, { 18, 54 }, { 18, 54 }, 32, RECORD },
    { kAll, { 29916, 28087, 28090, 28093 }, { 11, 30 }, { 11, 30 }, 32, RECORD },
    // Scroll bars (long loader): part strips, grippers, glyphs, tracks, pressed pages.
    { kAll, { 29927, 28104, 28118, 28132 }, { 17, 68 }, { 17, 68 }, 32, RECORD },
    { kAll, { 29929, 28106, 28120, 28134 }, { 17, 68 }, { 17, 68 }, 32, RECORD },
    { kAll, { 29928, 28105, 28119, 28133 }, { 17, 68 }, { 17, 68 }, 32, RECORD },
    { kAll, { 29930, 28107, 28121, 28135 }, { 17, 68 }, { 17, 68 }, 32, RECORD },
    { kAll, { 29923, 28212, 28212, 28212 }, { 8, 8 }, { 8, 8 }, 32, RECORD },
    { kAll, { 29924, 28211, 28211, 28211 }, { 8, 8 }, { 8, 8 }, 32, RECORD },
    { kAll, { 29923, 28100, 28114, 28128 }, { 8, 8 }, { 8, 8 }, 32, RECORD },
    { kAll, { 29924, 28101, 28115, 28129 }, { 8, 8 }, { 8, 8 }, 32, RECORD },
    { kAll, { 29920, 28210, 28210, 28210 }, { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, { 29919, 28209, 28209, 28209 }, { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, { 29918, 28208, 28208, 28208 }, { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, { 29917, 28207, 28207, 28207 }, { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, ONE(29920), { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, ONE(29919), { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, ONE(29918), { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, ONE(29917), { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, { 29920, 28097, 28111, 28125 }, { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, { 29919, 28096, 28110, 28124 }, { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, { 29918, 28095, 28109, 28123 }, { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, { 29917, 28094, 28108, 28122 }, { 7, 7 }, { 7, 7 }, 32, RECORD },
    { kAll, { 29922, 28099, 28113, 28127 }, { 17, 17 }, { 17, 17 }, 32, RECORD },
    { kAll, ONE(29922), { 17, 17 }, { 17, 17 }, 32, RECORD },
    { kAll, { 29921, 28098, 28112, 28126 }, { 17, 17 }, { 17, 17 }, 32, RECORD },
    { kAll, { 29926, 28103, 28117, 28131 }, { 17, 17 }, { 17, 17 }, 32, RECORD },
    { kAll, ONE(29926), { 17, 17 }, { 17, 17 }, 32, RECORD },
    { kAll, { 29925, 28102, 28116, 28130 }, { 17, 17 }, { 17, 17 }, 32, RECORD },
    // Push buttons.
    { kAll, ONE(29951), { 20, 258 }, { 20, 258 }, 32, TO(m_arrBmpPushButton[0]) },
    { kAll, ONE(29949), { 16, 258 }, { 16, 258 }, 32, TO(m_arrBmpPushButton[1]) },
    { kAll, ONE(29950), { 9, 258 }, { 9, 258 }, 32, TO(m_arrBmpPushButton[2]) },
    // The ribbon's tab strip.
    { kVista, { 29986, 29986, 29986, 28206 }, { 140, 36 }, { 140, 36 }, 24, TO(m_bmpRibbonTabStrip) },
    // Ribbon groups and buttons.
    { kAll, { 29960, 28043, 28044, 28042 }, { 40, 120 }, { 40, 120 }, 32, TO(m_bmpRibbonGroup) },
    { kAll, { 29965, 28040, 28041, 28039 }, { 40, 40 }, { 40, 40 }, 32, TO(m_bmpRibbonGroupCaption) },
    { kAll, { 29964, 28037, 28038, 28036 }, { 40, 120 }, { 40, 120 }, 32, TO(m_bmpRibbonGroupCollapsed) },
    { kAll, { 29962, 28031, 28032, 28030 }, { 44, 88 }, { 44, 88 }, 32, TO(m_bmpRibbonGroupButton) },
    { kAll, { 29961, 28028, 28029, 28027 }, { 40, 120 }, { 40, 120 }, 32, TO(m_bmpRibbonGroupFace) },
    { kAll, { 29963, 28034, 28035, 28033 }, { 40, 120 }, { 40, 120 }, 32, TO(m_bmpRibbonGroupHot) },
    { kAll, { 29961, 28028, 28029, 28027 }, { 40, 120 }, { 40, 120 }, 32, TO(m_bmpRibbonGroupFace2) },
    { kWhiteSet, ONE(29987), { 15, 60 }, { 15, 60 }, 24, TO(m_arrBmpRibbonLauncher[0]) },
    { kWhiteSet, ONE(29988), { 22, 88 }, { 22, 88 }, 24, TO(m_arrBmpRibbonLauncher[1]) },
    { kWhiteSet, ONE(29989), { 13, 88 }, { 13, 88 }, 24, TO(m_arrBmpRibbonLauncher[2]) },
    { kNotWhiteSet, { 29987, 28022, 28023, 28021 }, { 15, 60 }, { 15, 60 }, 24, TO(m_arrBmpRibbonLauncher[0]) },
    { kNotWhiteSet, { 29988, 28019, 28020, 28018 }, { 22, 88 }, { 22, 88 }, 24, TO(m_arrBmpRibbonLauncher[1]) },
    { kNotWhiteSet, { 29989, 28025, 28026, 28024 }, { 13, 88 }, { 13, 88 }, 24, TO(m_arrBmpRibbonLauncher[2]) },
    { kAll, { 29966, 28136, 28138, 28140 }, { 22, 2 }, { 22, 2 }, 24, TO(m_bmpRibbonSeparatorH) },
    { kAll, { 29967, 28137, 28139, 28141 }, { 2, 22 }, { 2, 22 }, 24, TO(m_bmpRibbonSeparatorV) },
    // Ribbon page, tab and caption parts.
    { kAll, { 29968, 28151, 28152, 28153 }, { 13, 88 }, { 13, 88 }, 32, TO(m_bmpRibbonPageButton) },
    { kAll, ONE(29985), { 56, 72 }, { 56, 72 }, 32, TO(m_bmpRibbonFileButton) },
    { kAll, { 28216, 28217, 28218, 28219 }, { 31, 26 }, { 27, 26 }, 32, TO(m_bmpRibbonTabPage) },
    { kAll, { 29969, 28163, 28164, 28165 }, { 15, 42 }, { 15, 42 }, 32, TO(m_bmpRibbonCaptionButton) },
    { kAll, { 29970, 28154, 28157, 28160 }, { 15, 76 }, { 15, 76 }, 32, TO(m_bmpRibbonToolFirst) },
    { kAll, { 29972, 28156, 28159, 28162 }, { 15, 84 }, { 15, 84 }, 32, TO(m_bmpRibbonToolMiddle) },
    { kAll, { 29971, 28155, 28158, 28161 }, { 15, 80 }, { 15, 80 }, 32, TO(m_bmpRibbonToolLast) },
    { kAll, ONE(29974), { 5, 4 }, { 5, 4 }, 24, TO(m_bmpTextFieldDropArrow) },
    { kAll, ONE(29973), { 15, 100 }, { 15, 100 }, 32, TO(m_bmpTextFieldDropButton) },
    { kAll, { 29975, 29164, 29168, 29168 }, { 20, 176 }, { 22, 110 }, 32, TO(m_arrBmpRibbonButtons[0]) },
    { kAll, { 29975, 29165, 29169, 29169 }, { 20, 176 }, { 22, 110 }, 32, TO(m_arrBmpRibbonButtons[1]) },
    { kAll, { 29975, 29166, 29170, 29170 }, { 20, 176 }, { 22, 110 }, 32, TO(m_arrBmpRibbonButtons[2]) },
    { kAll, { 29975, 29167, 29171, 29171 }, { 20, 176 }, { 22, 110 }, 32, TO(m_arrBmpRibbonButtons[3]) },
    { kAll, { 29976, 29174, 29174, 29174 }, { 20, 132 }, { 20, 132 }, 32, TO(m_bmpRibbonSplitLeft) },
    { kAll, { 29977, 29175, 29175, 29175 }, { 14, 132 }, { 14, 132 }, 32, TO(m_bmpRibbonSplitRight) },
    // 29978 is also the native theme's gallery strip, which fixes its size.
    { kAll, { 29978, 29179, 29179, 29179 }, { 22, 84 }, { 72, 224 }, 32, TO(m_bmpRibbonGallery) },
    { kAll, { 29980, 29180, 29180, 29180 }, { 42, 234 }, { 42, 234 }, 32, TO(m_bmpRibbonLargeUpper) },
    { kAll, { 29979, 29181, 29181, 29181 }, { 42, 162 }, { 42, 135 }, 32, TO(m_bmpRibbonLargeLower) },
    { kAll, { 29983, 28167, 28169, 28171 }, { 2, 44 }, { 2, 44 }, 32, TO(m_bmpRibbonSplitSeparator) },
    { kAll, { 29982, 28166, 28168, 28170 }, { 2, 44 }, { 2, 44 }, 32, TO(m_bmpRibbonSplitSeparator2) },
    { kAll, { 29183, 29185, 29185, 29185 }, { 15, 60 }, { 15, 60 }, 24, TO(m_bmpRibbonGalleryScrollUp) },
    { kAll, { 29184, 29186, 29186, 29186 }, { 15, 60 }, { 15, 60 }, 24, TO(m_bmpRibbonGalleryScrollDown) },
    // The popup menus' resize bars (one direction, both) and their gripper glyphs: the
    // Office 2007 skins' images of the same ids.
    { kAll, { 29266, 29262, 29266, 29266 }, { 12, 11 }, { 12, 11 }, 32, TO(m_arrBmpMenuResizeBars[0]) },
    { kAll, { 29267, 29263, 29267, 29267 }, { 12, 11 }, { 12, 11 }, 32, TO(m_arrBmpMenuResizeBars[1]) },
    { kAll, { 29268, 29264, 29268, 29268 }, { 11, 11 }, { 11, 11 }, 24, TO(m_arrBmpMenuResizeGlyphs[0]) },
    { kAll, { 29269, 29265, 29269, 29269 }, { 17, 5 }, { 17, 5 }, 24, TO(m_arrBmpMenuResizeGlyphs[1]) },
    // Grippers and menu parts.
    { kAll, { 29939, 28175, 28177, 28179 }, { 12, 12 }, { 12, 12 }, 24, TO(m_bmpMenuBorder) },
    { kAll, { 29940, 28176, 28178, 28180 }, { 8, 24 }, { 8, 24 }, 24, TO(m_bmpGripperStrip) },
    { kAll, { 29990, 28213, 28214, 28215 }, { 56, 390 }, { 56, 390 }, 24, TO(m_bmpMenuItems) },
    { kAll, { 29439, 29440, 29440, 29440 }, { 40, 22 }, { 40, 22 }, 24, TO(m_bmpMenuResizeBar) },
    { kAll, { 29984, 28172, 28173, 28174 }, { 11, 11 }, { 11, 11 }, 24, TO(m_bmpSizeGripper) },
    { kAll, { 29931, 29517, 29520, 29518 }, { 7, 10 }, { 17, 30 }, 32, TO(m_arrBmpMenuScroll[0]) },
    { kAll, { 29932, 29521, 29524, 29522 }, { 7, 10 }, { 17, 30 }, 32, TO(m_arrBmpMenuScroll[1]) },
    { kAll, { 29933, 29525, 29528, 29526 }, { 7, 10 }, { 17, 40 }, 32, TO(m_arrBmpMenuScroll[2]) },
    { kAll, { 29934, 29529, 29532, 29530 }, { 7, 10 }, { 17, 40 }, 32, TO(m_arrBmpMenuScroll[3]) },
};
#undef ONE
#undef TO
#undef RECORD

// Every kind of the family with its sets, from the family's table: skin family (0 White,
// 1 Blue, 2 Silver, 3 Black), light caption, white set, and whether the client background
// is the bitmap (the kinds whose pick of "no colour" stays "no colour" through chain A:
// kinds 1 to 3 and the Blue family).
struct LoaderKind
{
    const char* strClass;
    int nKind, nFamily;
    bool bLight, bWhite, bBackdrop;
};
const LoaderKind kLoaderKinds[] = {
    { "CExtPaintManagerOffice2010_R1", 0, 0, false, true, false },
    { "CExtPaintManagerOffice2010_R2_Blue", 1, 1, false, false, true },
    { "CExtPaintManagerOffice2010_R2_Silver", 2, 2, false, false, true },
    { "CExtPaintManagerOffice2010_R2_Black", 3, 3, true, false, true },
    { "CExtPaintManagerWindows7", 4, 0, false, true, false },
    { "CExtPaintManagerWindows8", 5, 1, false, false, true },
    { "CExtPaintManagerWindows10", 6, 1, false, true, true },
    { "CExtPaintManagerOffice2013_AsureDarkGrey", 7, 1, false, false, true },
    { "CExtPaintManagerOffice2013_AsureLightGrey", 8, 1, true, false, true },
    { "CExtPaintManagerOffice2013_AsureWhite", 9, 1, true, false, true },
    { "CExtPaintManagerOffice2013_GreenDarkGrey", 10, 1, false, false, true },
    { "CExtPaintManagerOffice2013_GreenLightGrey", 11, 1, true, false, true },
    { "CExtPaintManagerOffice2013_GreenWhite", 12, 1, true, false, true },
    { "CExtPaintManagerOffice2013_OrangeDarkGrey", 13, 1, false, false, true },
    { "CExtPaintManagerOffice2013_OrangeLightGrey", 14, 1, true, false, true },
    { "CExtPaintManagerOffice2013_OrangeWhite", 15, 1, true, false, true },
    { "CExtPaintManagerOffice2013_RedDarkGrey", 16, 1, false, false, true },
    { "CExtPaintManagerOffice2013_RedLightGrey", 17, 1, true, false, true },
    { "CExtPaintManagerOffice2013_RedWhite", 18, 1, true, false, true },
    { "CExtPaintManager_ZidiZAZ_Black", 19, 3, true, false, false },
    { "CExtPaintManager_ZidiZAZ_Grey", 20, 2, false, false, false },
    { "CExtPaintManager_ZidiZAZ_Silver", 21, 2, false, false, false },
    { "CExtPaintManager_ZidiZAZ_BBlue", 22, 1, true, false, true },
    { "CExtPaintManager_ZidiZAZ_SkyBlue", 23, 1, true, false, true },
    { "CExtPaintManager_ZidiZAZ_SteelBlue", 24, 1, true, false, true },
    { "CExtPaintManager_ZidiZAZ_Gold", 25, 1, true, false, true },
    { "CExtPaintManager_ZidiZAZ_White", 26, 0, false, true, false },
    { "CExtPaintManagerStudio2012", 27, 0, false, false, false },
    { "CExtPaintManagerStudio2013", 28, 0, false, false, false },
    { "CExtPaintManagerStudioLight2015", 29, 0, false, false, false },
    { "CExtPaintManagerStudioDark2015", 30, 3, true, false, false },
    { "CExtPaintManagerStudioBlue2015", 31, 1, false, false, true },
    { "CExtPaintManager_Photoshop", 32, 3, true, false, false },
};

bool RowApplies(const LoadRow& row, const LoaderKind& k)
{
    switch (row.when) {
    case kAll: return true;
    case kGlossy: return k.nKind <= 4;
    case kFlat: return k.nKind >= 5;
    case kFlatDark: return k.nKind >= 5 && !k.bLight;
    case kFlatLight: return k.nKind >= 5 && k.bLight;
    case kWhiteSet: return k.bWhite;
    case kNotWhiteSet: return !k.bWhite;
    case kBackdrop: return k.bBackdrop;
    case kDpi96: return g_PaintManagerHolder.m_nDpiX <= 107;
    case kVista: return g_PaintManagerHolder.IsWinVistaOrLater();
    }
    return false;
}

// The rows the loader takes without any chain (its plain loads), so that every kind, not
// only the four without chains, holds the resource's picture: the MDI glyphs, the glossy
// help glyph, the flat caption buttons and glyph strips, check and radio boxes, menu
// parts, tool-box images, the combo drop button, push buttons, the file button, the text
// field's drop parts, and the white set's quick-access images (the same ids go through
// chain A in the other kinds).
bool LoadedWithoutChain(const LoadRow& row)
{
    static const std::set<UINT> s_plain = {
        29991, 29992, 29993, 29906, 28254, 28268, 28276, 28285, 28286, 28284, 28288, 28291,
        28296, 28299, 28292, 28293, 28300, 29935, 29936, 29944, 29945, 29946, 29947, 29943,
        29941, 29942, 28202, 28201, 28203, 28205, 28204, 28197, 28196, 28198, 28200, 28199,
        29948, 29951, 29949, 29950, 29985, 29974, 29973 };
    return row.when == kWhiteSet || s_plain.count(row.ids[1]) != 0;
}

// Whether a member holds the resource's picture: every pixel the resource shows opaque and
// not in one of the loader's key colours has the same colour in the member (keying,
// premultiplying and marking leave those pixels as they are); at least one such pixel.
// The text names the first pixel that differs.
std::string SamePicture(const CExtBitmap& member, UINT nId)
{
    CExtBitmap raw;
    if (!raw.LoadFromResource(MAKEINTRESOURCEA(nId)))
        return "no resource";
    const SIZE size = raw.GetSize();
    if (member.GetSize().cx != size.cx || member.GetSize().cy != size.cy)
        return "size " + std::to_string(member.GetSize().cx) + " x " + std::to_string(member.GetSize().cy);
    int nCompared = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            BYTE a = 255;
            const COLORREF c = raw.GetPixelColor(x, y, &a) & 0xFFFFFF;
            if (a != 255 || c == RGB(255, 0, 255) || c == RGB(255, 0, 0) || c == RGB(1, 1, 1))
                continue;
            ++nCompared;
            const COLORREF m = member.GetPixelColor(x, y) & 0xFFFFFF;
            if (m != c)
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return nCompared > 0 ? std::string() : "no opaque pixel";
}

} // namespace

// Kind by kind, all 33: the loader asks for exactly the bitmaps of its list; each one is in
// the resources with the list's size and depth; each row's member holds an image of the
// row's size, and for the four looks without chains it is the row's picture itself.
TEST(OfficeSkinLoader, EachKindLoadsExactlyTheBitmapsOfItsList)
{
    HolderDpiScope dpi(96);
    for (const LoaderKind& k : kLoaderKinds) {
        SCOPED_TRACE(k.strClass);
        std::unique_ptr<CExtPaintManagerOffice2010_Impl> pPM(CreateOffice2010Theme(k.strClass));
        ASSERT_NE(pPM, nullptr);
        ASSERT_EQ(k.nKind, pPM->GetThemeKind());
        std::set<UINT> expected;
        for (const LoadRow& row : kLoaderList) {
            if (!RowApplies(row, k))
                continue;
            const UINT nId = row.ids[k.nFamily];
            expected.insert(nId);
            CExtBitmap bmp;
            ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(nId))) << nId;
            const SIZE size = k.nFamily == 0 ? row.white : row.other;
            EXPECT_EQ(size.cx, bmp.GetSize().cx) << nId;
            EXPECT_EQ(size.cy, bmp.GetSize().cy) << nId;
            EXPECT_EQ(row.nBits, bmp.GetBitsPerPixel()) << nId;
            if (row.member == nullptr)
                continue;
            const CExtBitmap& member = *row.member(*pPM);
            EXPECT_EQ(size.cx, member.GetSize().cx) << "member of " << nId;
            EXPECT_EQ(size.cy, member.GetSize().cy) << "member of " << nId;
            if (k.nKind <= 3 || LoadedWithoutChain(row))
                EXPECT_EQ("", SamePicture(member, nId)) << "member of " << nId;
        }
        const std::set<UINT> loaded(pPM->m_arrSkinIds.begin(), pPM->m_arrSkinIds.end());
        for (UINT nId : expected)
            EXPECT_TRUE(loaded.count(nId) != 0) << "does not load " << nId;
        for (UINT nId : loaded)
            EXPECT_TRUE(expected.count(nId) != 0) << "loads " << nId << " besides its list";
    }
}

// The strips the family cuts into state cells, by the cell heights its loader and painting
// use: each strip is a whole number of cells, and the cells of the states that the painting
// tells apart by the cell alone are different pictures (caption glyphs: normal, hot,
// disabled and the flat set's inactive row; the pressed glyph lies on its own face and may
// repeat the hot one). A state drawn like another, or cells cut at the wrong height, show.
TEST(OfficeSkinLoader, Office2010StripsHoldDistinctCells)
{
    struct Strip { const char* strWhat; UINT ids[4]; int nCell, nCells; std::vector<int> distinct; };
    const std::vector<int> glossy = { 0, 1, 3 }, flat = { 0, 1, 3, 4 };
    const Strip strips[] = {
        // Glossy caption glyphs: 21 x 21 cells, normal, hot, pressed, disabled.
        { "close glyphs", { 29910, 28185, 28186, 28184 }, 21, 4, glossy },
        { "maximise glyphs", { 29909, 28188, 28189, 28187 }, 21, 4, glossy },
        { "restore glyphs", { 29908, 28194, 28195, 28193 }, 21, 4, glossy },
        { "minimise glyphs", { 29907, 28191, 28192, 28190 }, 21, 4, glossy },
        { "help glyphs", { 29906, 29906, 29906, 29906 }, 21, 4, glossy },
        // Flat caption glyphs: 13 x 12 cells, normal, hot, pressed, inactive, disabled.
        { "flat close glyphs", { 28284, 28284, 28284, 28284 }, 12, 5, flat },
        { "flat maximise glyphs", { 28288, 28291, 28288, 28291 }, 12, 5, flat },
        { "flat restore glyphs", { 28296, 28299, 28296, 28299 }, 12, 5, flat },
        { "flat minimise glyphs", { 28292, 28293, 28292, 28293 }, 12, 5, flat },
        { "flat help glyphs", { 28300, 28300, 28300, 28300 }, 12, 5, flat },
        // Tab items: four 23-pixel cells.
        { "tab items", { 29937, 28142, 28145, 28148 }, 23, 4, { 0, 1, 2, 3 } },
        { "second tab items", { 29981, 28144, 28147, 28150 }, 23, 4, { 0, 1, 2, 3 } },
        // Check boxes twelve 13-pixel cells, radio buttons eight.
        { "check boxes", { 29935, 29935, 29935, 29935 }, 13, 12, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "radio buttons", { 29936, 29936, 29936, 29936 }, 13, 8, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        // Push buttons: six cells of the button metric 43: normal, hot, pressed, default,
        // disabled, hot in the other part of a split button.
        { "push button", { 29951, 29951, 29951, 29951 }, 43, 6, { 0, 1, 2, 3, 4, 5 } },
        { "push button left", { 29949, 29949, 29949, 29949 }, 43, 6, { 0, 1, 2, 3, 4, 5 } },
        { "push button right", { 29950, 29950, 29950, 29950 }, 43, 6, { 0, 1, 2, 3, 4, 5 } },
        // The ribbon's customise button (cell 22) and file button (three states stacked).
        { "ribbon page button", { 29968, 28151, 28152, 28153 }, 22, 4, { 0, 1, 2, 3 } },
        { "file button", { 29985, 29985, 29985, 29985 }, 24, 3, { 0, 1, 2 } },
    };
    for (const Strip& st : strips) {
        for (UINT nId : st.ids) {
            SCOPED_TRACE(std::string(st.strWhat) + " " + std::to_string(nId));
            CExtBitmap bmp;
            ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(nId)));
            ASSERT_EQ(st.nCell * st.nCells, bmp.GetSize().cy);
            const int cx = bmp.GetSize().cx;
            auto cell = [&](int n) {
                std::vector<DWORD> px;
                for (int y = 0; y < st.nCell; ++y)
                    for (int x = 0; x < cx; ++x) {
                        BYTE a = 0;
                        const COLORREF c = bmp.GetPixelColor(x, n * st.nCell + y, &a);
                        px.push_back(a == 0 ? 0 : (DWORD(c & 0xFFFFFF) | DWORD(a) << 24));
                    }
                return px;
            };
            for (size_t i = 0; i < st.distinct.size(); ++i)
                for (size_t j = i + 1; j < st.distinct.size(); ++j)
                    EXPECT_NE(cell(st.distinct[i]), cell(st.distinct[j]))
                        << "cells " << st.distinct[i] << " and " << st.distinct[j];
        }
    }
}

TEST(OfficeSkinLoader, Kind0OfficeWhite)
{
    CExtPaintManagerOffice2010_R1 pm;
    EXPECT_EQ(RGB(69, 69, 69), pm.m_clrCaptionTextActive);
    EXPECT_EQ(RGB(100, 100, 100), pm.m_clrCaptionTextInactive);
    EXPECT_EQ(RGB(220, 226, 232), pm.m_clrClientFill);
    EXPECT_TRUE(pm.m_bmpClientBackground.IsEmpty());
    EXPECT_EQ(26, pm.m_nCaptionHeightActive);
    EXPECT_EQ(21, pm.m_nGlyphCellWidth);
    EXPECT_EQ(21, pm.m_nGlyphCellHeight);
    for (CExtBitmap* p : { &pm.m_bmpFrameActive, &pm.m_bmpFrameInactive,
                           &pm.m_bmpCaptionButtonHot, &pm.m_bmpCaptionButtonPressed,
                           &pm.m_bmpCloseButtonHot, &pm.m_bmpCloseButtonPressed,
                           &pm.m_bmpGlyphClose, &pm.m_bmpGlyphMaximize, &pm.m_bmpGlyphRestore,
                           &pm.m_bmpGlyphMinimize, &pm.m_bmpGlyphHelp, &pm.m_bmpStatusSection,
                           &pm.m_bmpStatusSeparator, &pm.m_arrBmpTabItem[0],
                           &pm.m_arrBmpTabItem[2] })
        EXPECT_FALSE(p->IsEmpty());
    EXPECT_TRUE(pm.m_bmpFrameThird.IsEmpty());
    // The White ids, as stored: the glyph strip is the resource pixel for pixel.
    std::set<UINT> white;
    for (const LoadRow& row : kLoaderList)
        white.insert(row.ids[0]);
    for (UINT nId : pm.m_arrSkinIds)
        EXPECT_TRUE(white.count(nId) != 0) << nId;
    CExtBitmap raw;
    ASSERT_TRUE(raw.LoadFromResource(MAKEINTRESOURCEA(29910)));
    BYTE a1 = 0, a2 = 0;
    EXPECT_EQ(raw.GetPixelColor(10, 10, &a1), pm.m_bmpGlyphClose.GetPixelColor(10, 10, &a2));
    EXPECT_EQ(a1, a2);
    // The left tab strip is the top one with each 13 x 23 cell turned a quarter.
    EXPECT_EQ(23, pm.m_arrBmpTabItem[2].GetSize().cx);
    EXPECT_EQ(4 * 13, pm.m_arrBmpTabItem[2].GetSize().cy);
    // The active frame's corner is cut by its key colour.
    BYTE nCorner = 255;
    pm.m_bmpFrameActive.GetPixelColor(0, 0, &nCorner);
    EXPECT_EQ(0, nCorner);
}

TEST(OfficeSkinLoader, KindsOfTheOtherSets)
{
    HolderDpiScope dpi(96);
    CExtPaintManagerOffice2010_R2_Blue blue;
    ASSERT_FALSE(blue.m_bmpClientBackground.IsEmpty());
    EXPECT_EQ(356, blue.m_bmpClientBackground.GetSize().cx);
    EXPECT_EQ(256, blue.m_bmpClientBackground.GetSize().cy);
    EXPECT_EQ(COLORREF(-1), blue.m_clrClientFill);
    // It is bitmap 28181 as stored: kind 1 recolours nothing.
    CExtBitmap raw;
    ASSERT_TRUE(raw.LoadFromResource(MAKEINTRESOURCEA(28181)));
    for (POINT pt : { POINT{ 0, 0 }, POINT{ 178, 128 }, POINT{ 355, 255 }, POINT{ 40, 200 } })
        EXPECT_EQ(raw.GetPixelColor(pt.x, pt.y), blue.m_bmpClientBackground.GetPixelColor(pt.x, pt.y))
            << pt.x << "," << pt.y;
    CExtBitmap silverSkin;
    ASSERT_TRUE(silverSkin.LoadFromResource(MAKEINTRESOURCEA(28182)));
    EXPECT_NE(silverSkin.GetPixelColor(178, 128), blue.m_bmpClientBackground.GetPixelColor(178, 128));

    CExtPaintManager_ZidiZAZ_Black shinyBlack;
    EXPECT_EQ(RGB(155, 155, 155), shinyBlack.m_clrClientFill);
    EXPECT_TRUE(shinyBlack.m_bmpClientBackground.IsEmpty());

    CExtPaintManagerWindows10 windows10;
    EXPECT_EQ(13, windows10.m_nGlyphCellWidth);
    EXPECT_EQ(12, windows10.m_nGlyphCellHeight);
    EXPECT_EQ(4, windows10.m_nRowDisabled);
    EXPECT_EQ(3, windows10.m_nRowNormalInactive);
    const RECT rcMargins = { 6, 4, 6, 6 };
    EXPECT_TRUE(::EqualRect(&rcMargins, &windows10.m_rcFrameMarginsActive));
    const int arrWhiteStates[4] = { 1, 0, 0, 0 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(arrWhiteStates[i], windows10.m_arrTabStates[i]) << i;
    EXPECT_FALSE(windows10.m_bmpCloseButtonNormal.IsEmpty());
    EXPECT_FALSE(windows10.m_bmpFrameThird.IsEmpty());

    CExtPaintManagerOffice2010_R2_Black black;
    EXPECT_EQ(RGB(240, 240, 240), black.m_clrCaptionTextActive);
    EXPECT_EQ(RGB(220, 220, 220), black.m_clrCaptionTextInactive);
    const RECT rcBlackStatus = { 0, 2, 0, 1 };
    EXPECT_TRUE(::EqualRect(&rcBlackStatus, &black.m_rcStatusMargins));
    EXPECT_TRUE(::EqualRect(&rcBlackStatus, &black.m_rcStatusMargins2)) << "both margin rectangles";
    const RECT rcBlueStatus = { 0, 2, 0, 2 };
    EXPECT_TRUE(::EqualRect(&rcBlueStatus, &blue.m_rcStatusMargins));
    EXPECT_TRUE(::EqualRect(&rcBlueStatus, &blue.m_rcStatusMargins2)) << "both margin rectangles";
    EXPECT_EQ(0, blue.m_arrTabStates[0]);
    EXPECT_EQ(1, blue.m_arrTabStates[1]);
}

TEST(OfficeSkinLoader, ChainedKindsRecolourTheirBitmaps)
{
    // Zidi-ZAZ Grey (kind 20) is the Silver set with every near-grey darkened: the frame
    // is the Silver frame, darker.
    CExtPaintManagerOffice2010_R2_Silver silver;
    CExtPaintManager_ZidiZAZ_Grey grey;
    ASSERT_FALSE(silver.m_bmpStatusSection.IsEmpty());
    ASSERT_FALSE(grey.m_bmpStatusSection.IsEmpty());
    const COLORREF a = silver.m_bmpStatusSection.GetPixelColor(2, 10) & 0xFFFFFF;
    const COLORREF b = grey.m_bmpStatusSection.GetPixelColor(2, 10) & 0xFFFFFF;
    // chain C of kind 20: N(<=65) -50.
    EXPECT_EQ(int(GetRValue(a)) - 50, int(GetRValue(b)));
    EXPECT_EQ(int(GetBValue(a)) - 50, int(GetBValue(b)));
}

// The Office 2007 skins' images: every one the four schemes load is in the resources with
// the size and depth its cells are cut by, and every one of the ten looks gets them.
TEST(OfficeSkinLoader, Office2007ImagesResolveWithTheirSizesDepthsAndCells)
{
    struct Art { UINT nId; int cx, cy, nBits; };
    const Art arts[] = {
        // Frames, active and inactive: R1, Luna Blue, Obsidian, Silver.
        { 29330, 461, 40, 24 }, { 29334, 461, 40, 24 }, { 29331, 135, 50, 24 },
        { 29335, 135, 50, 24 }, { 29332, 135, 50, 24 }, { 29336, 135, 50, 24 },
        { 29333, 135, 50, 24 }, { 29337, 135, 50, 24 },
        // Caption-button backgrounds, hot and pressed.
        { 29018, 24, 23, 24 }, { 29019, 24, 23, 24 }, { 29020, 24, 23, 24 },
        { 29021, 24, 23, 24 }, { 29022, 24, 23, 24 }, { 29023, 24, 23, 24 },
        // Glyph strips: R1 four 21 x 21 cells, the others five 17 x 16 cells.
        { 29582, 21, 84, 32 }, { 29008, 21, 84, 32 }, { 29011, 21, 84, 32 },
        { 29017, 21, 84, 32 }, { 29014, 21, 84, 32 },
        { 29580, 17, 80, 32 }, { 29006, 17, 80, 32 }, { 29009, 17, 80, 32 },
        { 29015, 17, 80, 32 }, { 29012, 17, 80, 32 },
        { 29581, 17, 80, 32 }, { 29007, 17, 80, 32 }, { 29010, 17, 80, 32 },
        { 29016, 17, 80, 32 }, { 29013, 17, 80, 32 },
        // Status sections (two looks) and separators.
        { 29454, 27, 23, 24 }, { 29450, 27, 23, 24 }, { 29458, 2, 23, 24 },
        { 29455, 27, 22, 24 }, { 29451, 27, 22, 24 }, { 29459, 3, 22, 24 },
        { 29456, 27, 22, 24 }, { 29452, 27, 22, 24 }, { 29460, 3, 22, 24 },
        { 29457, 27, 22, 24 }, { 29453, 27, 22, 24 }, { 29461, 3, 22, 24 },
        // Size grippers.
        { 29247, 12, 11, 24 }, { 29248, 11, 11, 24 }, { 29249, 11, 11, 24 },
    };
    for (const Art& a : arts) {
        CExtBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(a.nId))) << a.nId;
        EXPECT_EQ(a.cx, bmp.GetSize().cx) << a.nId;
        EXPECT_EQ(a.cy, bmp.GetSize().cy) << a.nId;
        EXPECT_EQ(a.nBits, bmp.GetBitsPerPixel()) << a.nId;
    }

    struct Look { const char* strClass; SIZE sizeFrame; int nCellX, nCellY, nRows; SIZE sizeStatus; };
    const SIZE r1Frame = { 461, 40 }, r2Frame = { 135, 50 };
    const SIZE r1Status = { 27, 23 }, r2Status = { 27, 22 };
    const Look looks[] = {
        { "CExtPaintManagerOffice2007_R1", r1Frame, 21, 21, 4, r1Status },
        { "CExtPaintManagerOffice2007_R2_LunaBlue", r2Frame, 17, 16, 5, r2Status },
        { "CExtPaintManagerOffice2007_R2_Obsidian", r2Frame, 17, 16, 5, r2Status },
        { "CExtPaintManagerOffice2007_R2_Silver", r2Frame, 17, 16, 5, r2Status },
        { "CExtPaintManagerOffice2007_R3_LunaBlue", r2Frame, 17, 16, 5, r2Status },
        { "CExtPaintManagerOffice2007_R3_Obsidian", r2Frame, 17, 16, 5, r2Status },
        { "CExtPaintManagerOffice2007_R3_Silver", r2Frame, 17, 16, 5, r2Status },
        { "CExtPaintManagerOffice2007_Blue", r2Frame, 17, 16, 5, r2Status },
        { "CExtPaintManagerOffice2007_Black", r2Frame, 17, 16, 5, r2Status },
        { "CExtPaintManagerOffice2007_Silver", r2Frame, 17, 16, 5, r2Status },
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.strClass);
        CRuntimeClass* pClass = CRuntimeClass::FromName(l.strClass);
        ASSERT_NE(pClass, nullptr);
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(pObject.get());
        ASSERT_NE(pPM, nullptr);
        for (CExtBitmap* p : { &pPM->m_bmpFrameActive, &pPM->m_bmpFrameInactive }) {
            EXPECT_EQ(l.sizeFrame.cx, p->GetSize().cx);
            EXPECT_EQ(l.sizeFrame.cy, p->GetSize().cy);
            // The rounded corners are cut by the key colours, the caption is solid.
            BYTE nCorner = 255, nCaption = 0;
            p->GetPixelColor(0, 0, &nCorner);
            p->GetPixelColor(l.sizeFrame.cx / 2, 15, &nCaption);
            EXPECT_EQ(0, nCorner);
            EXPECT_EQ(255, nCaption);
        }
        EXPECT_FALSE(pPM->m_bmpCaptionButtonHot.IsEmpty());
        EXPECT_FALSE(pPM->m_bmpCaptionButtonPressed.IsEmpty());
        EXPECT_EQ(l.nCellX, pPM->m_nGlyphCellWidth);
        EXPECT_EQ(l.nCellY, pPM->m_nGlyphCellHeight);
        for (CExtBitmap* p : { &pPM->m_bmpGlyphHelp, &pPM->m_bmpGlyphClose,
                               &pPM->m_bmpGlyphMaximize, &pPM->m_bmpGlyphRestore,
                               &pPM->m_bmpGlyphMinimize }) {
            EXPECT_EQ(l.nCellX, p->GetSize().cx);
            EXPECT_EQ(l.nCellY * l.nRows, p->GetSize().cy);
        }
        // Every row the caption buttons read lies inside the strips.
        for (int nRow : { pPM->m_nRowDisabled, pPM->m_nRowNormalActive, pPM->m_nRowNormalInactive,
                          pPM->m_nRowHot, pPM->m_nRowPressed })
            EXPECT_LT(nRow, l.nRows);
        for (CExtBitmap* p : { &pPM->m_bmpStatusSection, &pPM->m_bmpStatusSectionLast }) {
            EXPECT_EQ(l.sizeStatus.cx, p->GetSize().cx);
            EXPECT_EQ(l.sizeStatus.cy, p->GetSize().cy);
        }
        EXPECT_EQ(l.sizeStatus.cy, pPM->m_bmpStatusSeparator.GetSize().cy);
        EXPECT_FALSE(pPM->m_bmpSizeGripper.IsEmpty());
    }
}

// The Office 2007 ribbon button skins: each is a strip of one cell per row, 32 bits with
// premultiplied alpha, and holds every row the ribbon's row tables read; the hot and the
// pressed row differ. Tool-group items have one skin per place among their neighbours:
// round corners where the item ends, square ones where a neighbour goes on.
TEST(OfficeSkinLoader, Office2007RibbonImagesHoldTheirCellsPremultiplied)
{
    struct Strip { UINT nId; int cx, cy, nCell, nRows, nHotRow, nPressedRow; };
    const Strip strips[] = {
        // Tool-group items, alone, first, middle, last: R1, Luna Blue, Obsidian and Silver.
        { 29160, 22, 110, 22, 5, 3, 2 }, { 29161, 22, 110, 22, 5, 3, 2 },
        { 29162, 22, 110, 22, 5, 3, 2 }, { 29163, 22, 110, 22, 5, 3, 2 },
        { 29164, 22, 110, 22, 5, 3, 2 }, { 29165, 22, 110, 22, 5, 3, 2 },
        { 29166, 22, 110, 22, 5, 3, 2 }, { 29167, 22, 110, 22, 5, 3, 2 },
        { 29168, 22, 110, 22, 5, 3, 2 }, { 29169, 22, 110, 22, 5, 3, 2 },
        { 29170, 22, 110, 22, 5, 3, 2 }, { 29171, 22, 110, 22, 5, 3, 2 },
        // Small split buttons, left and right part: R1 four rows, R2 six.
        { 29172, 20, 88, 22, 4, 0, 1 }, { 29173, 14, 88, 22, 4, 0, 1 },
        { 29174, 20, 132, 22, 6, 0, 1 }, { 29175, 14, 132, 22, 6, 0, 1 },
        // Large buttons, upper and lower part: R1 seven and six rows, R2 six and five.
        { 29177, 42, 273, 39, 7, 0, 1 }, { 29178, 42, 162, 27, 6, 0, 1 },
        { 29180, 42, 234, 39, 6, 0, 1 }, { 29181, 42, 135, 27, 5, 0, 1 },
        // Gallery items: R1 four rows of 66, R2 three rows of 66 in a 224-pixel strip.
        { 29176, 50, 264, 66, 4, 0, 1 }, { 29179, 72, 224, 66, 3, 0, 1 },
        // Split separators, normal and pressed, one cell each.
        { 29187, 2, 22, 22, 1, 0, 0 }, { 29188, 2, 22, 22, 1, 0, 0 },
        { 29189, 2, 22, 22, 1, 0, 0 }, { 29190, 2, 22, 22, 1, 0, 0 },
    };
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.nId);
        CExtBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(s.nId)));
        ASSERT_EQ(s.cx, bmp.GetSize().cx);
        ASSERT_EQ(s.cy, bmp.GetSize().cy);
        EXPECT_EQ(32, bmp.GetBitsPerPixel());
        int nNotPremultiplied = 0;
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x) {
                BYTE a = 0;
                const COLORREF clr = bmp.GetPixelColor(x, y, &a);
                if (GetRValue(clr) > a || GetGValue(clr) > a || GetBValue(clr) > a)
                    ++nNotPremultiplied;
            }
        EXPECT_EQ(0, nNotPremultiplied);
        for (int nRow = 0; nRow < s.nRows; ++nRow) {
            BYTE a = 0;
            bmp.GetPixelColor(s.cx / 2, nRow * s.nCell + s.nCell / 2, &a);
            EXPECT_EQ(255, a) << "row " << nRow;
        }
        const int yMid = s.nCell / 2;
        if (s.nHotRow != s.nPressedRow)
            EXPECT_NE(bmp.GetPixelColor(s.cx / 2, s.nHotRow * s.nCell + yMid),
                      bmp.GetPixelColor(s.cx / 2, s.nPressedRow * s.nCell + yMid));
    }
    for (UINT nPair : { 29187u, 29189u }) {
        CExtBitmap normal, pressed;
        ASSERT_TRUE(normal.LoadFromResource(MAKEINTRESOURCEA(nPair)));
        ASSERT_TRUE(pressed.LoadFromResource(MAKEINTRESOURCEA(nPair + 1)));
        EXPECT_NE(normal.GetPixelColor(0, 11), pressed.GetPixelColor(0, 11)) << nPair;
    }

    // Corners of every row: open (transparent) where the item ends, covered where a
    // neighbour goes on.
    struct Place { UINT nFirstId; bool bRoundLeft, bRoundRight; };
    const Place places[] = { { 0, true, true }, { 1, true, false }, { 2, false, false },
                             { 3, false, true } };
    for (UINT nSet : { 29160u, 29164u, 29168u })
        for (const Place& p : places) {
            CExtBitmap bmp;
            ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(nSet + p.nFirstId)));
            for (int nRow = 0; nRow < 5; ++nRow) {
                BYTE aLeft = 0, aRight = 0;
                bmp.GetPixelColor(0, nRow * 22, &aLeft);
                bmp.GetPixelColor(21, nRow * 22, &aRight);
                EXPECT_EQ(p.bRoundLeft, aLeft < 255) << nSet + p.nFirstId << " row " << nRow;
                EXPECT_EQ(p.bRoundRight, aRight < 255) << nSet + p.nFirstId << " row " << nRow;
            }
        }
}

// The Office 2007 skins' scroll-bar records, the images all skins share, and the push
// buttons' arrow colours, per skin as the list names them: the three zoom images and four
// colours; per pair of scroll-bar skins the strip, its row height and arrow image, the
// four button-state images and the two further images.
TEST(OfficeSkinLoader, Office2007SkinsLoadTheirScrollBarRecordsAndSharedImages)
{
    struct Pair { UINT nStrip; int nRow; UINT nArrow; };
    struct Skin
    {
        const char* strClass;
        UINT arrZoom[3];
        COLORREF arrZoomColours[4];
        Pair horizontal, vertical;
        UINT arrStates[4];
        UINT arrFurther[2][2];
        COLORREF clrArrow;
    };
    const Skin skins[] = {
        { "CExtPaintManagerOffice2007_R1", { 29253, 29256, 29250 },
          { RGB(222, 226, 236), RGB(163, 175, 203), RGB(213, 218, 231), RGB(185, 194, 215) },
          { 29076, 17, 29074 }, { 29077, 17, 29075 }, { 29081, 29080, 29079, 29078 },
          { { 29082, 29083 }, { 29084, 29085 } }, RGB(0, 0, 0) },
        { "CExtPaintManagerOffice2007_R2_LunaBlue", { 29254, 29257, 29251 },
          { RGB(222, 226, 236), RGB(116, 150, 194), RGB(179, 200, 230), RGB(127, 164, 211) },
          { 29055, 15, 29059 }, { 29056, 21, 29060 }, { 29064, 29063, 29062, 29061 },
          { { 29065, 29067 }, { 29068, 29069 } }, RGB(0, 0, 0) },
        { "CExtPaintManagerOffice2007_R2_Obsidian", { 29255, 29258, 29252 },
          { RGB(204, 204, 204), RGB(37, 37, 37), RGB(148, 149, 151), RGB(68, 69, 71) },
          { 29057, 15, 29059 }, { 29058, 21, 29060 }, { 29064, 29063, 29062, 29061 },
          { { 29070, 29071 }, { 29072, 29073 } }, RGB(0, 0, 0) },
        { "CExtPaintManagerOffice2007_R2_Silver", { 29255, 29258, 29252 },
          { RGB(204, 204, 204), RGB(37, 37, 37), RGB(148, 149, 151), RGB(68, 69, 71) },
          { 29057, 15, 29059 }, { 29058, 21, 29060 }, { 29064, 29063, 29062, 29061 },
          { { 29070, 29071 }, { 29480, 29481 } }, RGB(76, 83, 92) },
    };
    // The strip holds rows up to nRowIndex at the row height.
    auto rowOf = [](UINT nId, int nRow, int nRowIndex) {
        CExtBitmap strip;
        return strip.LoadFromResource(MAKEINTRESOURCEA(nId))
            && strip.GetSize().cy >= nRow * (nRowIndex + 1);
    };
    for (const Skin& sk : skins) {
        SCOPED_TRACE(sk.strClass);
        CRuntimeClass* pClass = CRuntimeClass::FromName(sk.strClass);
        ASSERT_NE(pClass, nullptr);
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(pObject.get());
        ASSERT_NE(pPM, nullptr);
        // Zoom styles: three-row strips, the thumb turned per side.
        for (int i = 0; i < 4; ++i) {
            SCROLLBARSKINDATA& rec = pPM->m_arrScrollZoom[i];
            CExtBitmap thumb;
            ASSERT_TRUE(thumb.LoadFromResource(MAKEINTRESOURCEA(sk.arrZoom[2])));
            const SIZE sizeCell = { thumb.GetSize().cx, thumb.GetSize().cy / 3 };
            const SIZE size = rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_BAR_HOVER, __ESBP_THUMB)].GetSize();
            const bool bTurned = i == 0 || i == 2;   // left and right
            EXPECT_EQ(bTurned ? sizeCell.cy : sizeCell.cx, size.cx) << i;
            EXPECT_EQ(bTurned ? sizeCell.cx : sizeCell.cy, size.cy) << i;
            EXPECT_EQ(sk.arrZoomColours[0], rec.m_clrZoomLineLightEnabled);
            EXPECT_EQ(sk.arrZoomColours[1], rec.m_clrZoomLineDarkEnabled);
            EXPECT_EQ(sk.arrZoomColours[2], rec.m_clrZoomLineLightDisabled);
            EXPECT_EQ(sk.arrZoomColours[3], rec.m_clrZoomLineDarkDisabled);
            // The loader's last flag: 0 for R1, 1 (premultiplied images) for the others.
            const bool bR1 = std::string(sk.strClass) == "CExtPaintManagerOffice2007_R1";
            int nImages = 0;
            for (const CExtBitmap& bmp : rec.m_arrPartImages)
                if (!bmp.IsEmpty()) {
                    ++nImages;
                    EXPECT_EQ(!bR1, bmp.IsPremultiplied()) << i;
                }
            EXPECT_GT(nImages, 0) << i;
        }
        // The base's settings: the scroll-bar skin flag cleared only by R1, the two colour
        // settings only in the dark skin.
        const bool bObsidian = std::string(sk.strClass).find("Obsidian") != std::string::npos;
        EXPECT_EQ(std::string(sk.strClass) != "CExtPaintManagerOffice2007_R1", pPM->m_bScrollBarSkinPremultiplied);
        EXPECT_EQ(bObsidian ? RGB(83, 83, 83) : COLORREF(-1), pPM->m_arrBaseColorSettings[0]) << sk.strClass;
        EXPECT_EQ(bObsidian ? RGB(255, 255, 255) : COLORREF(-1), pPM->m_arrBaseColorSettings[1]) << sk.strClass;
        // Scroll bars: the thumb of the normal state is row 1 of the strip, at the row height.
        for (int nPair = 0; nPair < 2; ++nPair)
            for (int nDir = 0; nDir < 2; ++nDir) {
                SCROLLBARSKINDATA& rec = pPM->m_arrScrollBarSkins[nPair * 2 + nDir];
                const Pair& p = nDir == 0 ? sk.horizontal : sk.vertical;
                ASSERT_TRUE(rowOf(p.nStrip, p.nRow, 3)) << p.nStrip;
                const CExtBitmap& thumb =
                    rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_THUMB)];
                ASSERT_FALSE(thumb.IsEmpty()) << nPair << nDir;
                EXPECT_EQ(p.nRow, thumb.GetSize().cy) << nPair << nDir;
                CExtBitmap track;
                ASSERT_TRUE(track.LoadFromResource(MAKEINTRESOURCEA(sk.arrFurther[nPair][0])));
                EXPECT_FALSE(rec.m_bmpBackground.IsEmpty()) << nPair << nDir;
                for (UINT nId : sk.arrStates) {
                    CExtBitmap glyph;
                    EXPECT_TRUE(glyph.LoadFromResource(MAKEINTRESOURCEA(nId))) << nId;
                }
                CExtBitmap arrow;
                EXPECT_TRUE(arrow.LoadFromResource(MAKEINTRESOURCEA(p.nArrow))) << p.nArrow;
                CExtBitmap page;
                EXPECT_TRUE(page.LoadFromResource(MAKEINTRESOURCEA(sk.arrFurther[nPair][1])));
            }
        // The images every skin shares.
        EXPECT_FALSE(pPM->m_bmpScreenTip.IsEmpty());
        for (int i = 0; i < 2; ++i) {
            ASSERT_FALSE(pPM->m_arrBmpProgress[i].IsEmpty()) << i;
            EXPECT_EQ(pPM->m_arrBmpProgress[i].GetSize().cx, pPM->m_arrBmpProgressTurned[i].GetSize().cy);
        }
        EXPECT_EQ(sk.clrArrow, pPM->m_clrPushButtonArrow);
        EXPECT_EQ(RGB(141, 141, 141), pPM->m_clrPushButtonArrowDisabled);
    }
}

namespace {

// The Office 2007 skins' images, scheme by scheme, with their sizes and depths: each scheme
// loads every row marked with it (an R3 row only in the third release and the looks built
// on it, which load their R2 scheme's rows as well). Where no size or depth is named for an
// image, the row holds the one the artwork draws.
enum O07Scheme
{
    kR1 = 1,
    kLuna = 2,
    kObsidian = 4,
    kSilver = 8,
    kAllSchemes = 15,
};
struct O07Row
{
    int nSchemes;
    UINT nId;
    int cx, cy, nBits;
    bool bThirdRelease;
};
const O07Row kO07Images[] = {
    // Shared: screen tip, progress bar and frame.
    { kAllSchemes, 29238, 10, 10, 24, false }, { kAllSchemes, 29515, 182, 8, 24, false },
    { kAllSchemes, 29516, 90, 12, 24, false },
    // Window frames, active and inactive.
    { kR1, 29330, 461, 40, 24, false }, { kR1, 29334, 461, 40, 24, false },
    { kLuna, 29331, 135, 50, 24, false }, { kLuna, 29335, 135, 50, 24, false },
    { kObsidian, 29332, 135, 50, 24, false }, { kObsidian, 29336, 135, 50, 24, false },
    { kSilver, 29333, 135, 50, 24, false }, { kSilver, 29337, 135, 50, 24, false },
    // Caption-button backgrounds, hot and pressed.
    { kR1, 29020, 24, 23, 24, false }, { kR1, 29023, 24, 23, 24, false },
    { kLuna | kSilver, 29018, 24, 23, 24, false },
    { kLuna | kSilver, 29021, 24, 23, 24, false }, { kObsidian, 29019, 24, 23, 24, false },
    { kObsidian, 29022, 24, 23, 24, false },
    // Glyph strips: help, close, maximise, restore, minimise.
    { kR1, 29582, 21, 84, 32, false }, { kR1, 29008, 21, 84, 32, false },
    { kR1, 29011, 21, 84, 32, false }, { kR1, 29017, 21, 84, 32, false },
    { kR1, 29014, 21, 84, 32, false }, { kLuna | kSilver, 29580, 17, 80, 32, false },
    { kLuna | kSilver, 29006, 17, 80, 32, false },
    { kLuna | kSilver, 29009, 17, 80, 32, false },
    { kLuna | kSilver, 29015, 17, 80, 32, false },
    { kLuna | kSilver, 29012, 17, 80, 32, false }, { kObsidian, 29581, 17, 80, 32, false },
    { kObsidian, 29007, 17, 80, 32, false }, { kObsidian, 29010, 17, 80, 32, false },
    { kObsidian, 29016, 17, 80, 32, false }, { kObsidian, 29013, 17, 80, 32, false },
    // Workspace.
    { kR1, 29320, 64, 64, 32, false }, { kLuna, 29321, 499, 157, 8, false },
    { kObsidian, 29322, 499, 157, 8, false }, { kSilver, 29323, 499, 157, 8, false },
    // Status sections and separators, size grippers.
    { kR1, 29454, 27, 23, 24, false }, { kR1, 29450, 27, 23, 24, false },
    { kR1, 29458, 2, 23, 24, false }, { kLuna, 29455, 27, 22, 24, false },
    { kLuna, 29451, 27, 22, 24, false }, { kLuna, 29459, 3, 22, 24, false },
    { kObsidian, 29456, 27, 22, 24, false }, { kObsidian, 29452, 27, 22, 24, false },
    { kObsidian, 29460, 3, 22, 24, false }, { kSilver, 29457, 27, 22, 24, false },
    { kSilver, 29453, 27, 22, 24, false }, { kSilver, 29461, 3, 22, 24, false },
    { kR1, 29247, 12, 11, 24, false }, { kLuna, 29248, 11, 11, 24, false },
    { kObsidian | kSilver, 29249, 11, 11, 24, false },
    // Tab items (sets A and B), bands, edges.
    { kR1, 29500, 72, 100, 32, false }, { kR1, 29510, 1, 25, 32, false },
    { kLuna, 29501, 57, 120, 32, false }, { kLuna, 29504, 57, 120, 32, false },
    { kLuna, 29507, 78, 89, 32, false }, { kLuna, 29511, 1, 24, 32, false },
    { kObsidian, 29502, 57, 120, 32, false }, { kObsidian, 29505, 57, 120, 32, false },
    { kObsidian, 29508, 78, 89, 32, false }, { kObsidian, 29512, 1, 24, 32, false },
    { kSilver, 29503, 57, 120, 32, false }, { kSilver, 29506, 57, 120, 32, false },
    { kSilver, 29509, 78, 89, 32, false }, { kSilver, 29513, 1, 24, 32, false },
    // Push buttons: plain, split main part, split drop part.
    { kR1, 29096, 22, 132, 32, false }, { kR1, 29094, 22, 132, 32, false },
    { kR1, 29095, 9, 132, 32, false }, { kLuna, 29099, 20, 132, 32, false },
    { kLuna, 29097, 23, 132, 32, false }, { kLuna, 29098, 10, 132, 32, false },
    { kObsidian | kSilver, 29102, 20, 132, 32, false },
    { kObsidian | kSilver, 29100, 23, 132, 32, false },
    { kObsidian | kSilver, 29101, 10, 132, 32, false },
    // Check boxes, radio buttons, combo drop buttons (96 DPI), text-field drop buttons and arrows.
    { kR1, 29259, 13, 156, 24, false }, { kLuna, 29260, 13, 156, 32, false },
    { kObsidian | kSilver, 29261, 13, 156, 32, false }, { kR1, 29086, 13, 104, 32, false },
    { kLuna | kObsidian | kSilver, 29087, 13, 104, 32, false },
    { kR1, 29052, 15, 95, 24, false }, { kLuna, 29053, 15, 95, 24, false },
    { kObsidian | kSilver, 29054, 15, 95, 24, false }, { kR1, 29533, 15, 100, 32, false },
    { kLuna, 29534, 15, 100, 32, false }, { kObsidian, 29535, 15, 100, 32, false },
    { kSilver, 29536, 15, 100, 32, false }, { kR1, 29191, 7, 5, 24, false },
    { kLuna, 29192, 7, 5, 24, false }, { kObsidian | kSilver, 29193, 7, 5, 24, false },
    // Popup menus: border, caption, application menu, resize bars and grippers.
    { kR1, 29200, 12, 12, 24, false },
    { kLuna | kObsidian | kSilver, 29201, 12, 12, 24, false }, { kR1, 29279, 8, 24, 24, false },
    { kLuna, 29280, 8, 23, 24, false }, { kObsidian | kSilver, 29281, 8, 23, 24, false },
    { kR1, 29430, 56, 390, 24, false }, { kLuna, 29431, 56, 390, 24, false },
    { kObsidian, 29432, 56, 390, 24, false }, { kSilver, 29433, 56, 390, 24, false },
    { kLuna, 29262, 12, 11, 32, false }, { kLuna, 29263, 12, 11, 32, false },
    { kLuna, 29264, 11, 11, 24, false }, { kLuna, 29265, 17, 5, 24, false },
    { kObsidian | kSilver, 29266, 12, 11, 32, false },
    { kObsidian | kSilver, 29267, 12, 11, 32, false },
    { kObsidian | kSilver, 29268, 11, 11, 24, false },
    { kObsidian | kSilver, 29269, 17, 5, 24, false },
    // Popup-menu extras: selection parts, submenu arrow, check frames.
    { kR1, 29550, 92, 176, 32, false }, { kR1, 29551, 14, 176, 32, false },
    { kR1, 29552, 41, 88, 32, false }, { kR1, 29553, 14, 88, 32, false },
    { kLuna | kObsidian | kSilver, 29554, 90, 176, 32, false },
    { kLuna | kObsidian | kSilver, 29555, 24, 176, 32, false },
    { kLuna | kObsidian | kSilver, 29556, 90, 88, 32, false },
    { kLuna | kObsidian | kSilver, 29557, 24, 88, 32, false },
    { kAllSchemes, 29558, 4, 7, 32, false }, { kR1, 29045, 16, 32, 32, false },
    { kR1, 29047, 20, 40, 32, false },
    { kLuna | kObsidian | kSilver, 29046, 16, 32, 32, false },
    { kLuna | kObsidian | kSilver, 29048, 20, 40, 32, false },
    // Scroll bars: zoom styles.
    { kR1, 29253, 18, 54, 32, false }, { kR1, 29256, 18, 54, 32, false },
    { kR1, 29250, 11, 30, 32, false }, { kLuna, 29254, 18, 54, 32, false },
    { kLuna, 29257, 18, 54, 32, false }, { kLuna, 29251, 11, 30, 32, false },
    { kObsidian | kSilver, 29255, 18, 54, 32, false },
    { kObsidian | kSilver, 29258, 18, 54, 32, false },
    { kObsidian | kSilver, 29252, 11, 30, 32, false },
    // Scroll bars: strips, arrows, button states, further images.
    { kR1, 29076, 17, 68, 32, false }, { kR1, 29074, 8, 8, 32, false },
    { kR1, 29077, 17, 68, 32, false }, { kR1, 29075, 8, 8, 32, false },
    { kR1, 29081, 7, 7, 32, false }, { kR1, 29080, 7, 7, 32, false },
    { kR1, 29079, 7, 7, 32, false }, { kR1, 29078, 7, 7, 32, false },
    { kR1, 29082, 17, 17, 32, false }, { kR1, 29083, 17, 17, 32, false },
    { kR1, 29084, 17, 17, 32, false }, { kR1, 29085, 17, 17, 32, false },
    { kLuna, 29055, 21, 60, 32, false }, { kLuna, 29059, 8, 32, 32, false },
    { kLuna, 29056, 21, 84, 32, false }, { kLuna, 29060, 8, 32, 32, false },
    { kLuna, 29065, 17, 17, 32, false }, { kLuna, 29067, 17, 17, 32, false },
    { kLuna, 29068, 17, 17, 32, false }, { kLuna, 29069, 17, 17, 32, false },
    { kLuna | kObsidian | kSilver, 29064, 7, 7, 32, false },
    { kLuna | kObsidian | kSilver, 29063, 7, 7, 32, false },
    { kLuna | kObsidian | kSilver, 29062, 7, 7, 32, false },
    { kLuna | kObsidian | kSilver, 29061, 7, 7, 32, false },
    { kObsidian | kSilver, 29057, 21, 60, 32, false },
    { kObsidian | kSilver, 29058, 21, 84, 32, false },
    { kObsidian | kSilver, 29070, 17, 17, 32, false },
    { kObsidian | kSilver, 29071, 17, 17, 32, false }, { kObsidian, 29059, 8, 32, 32, false },
    { kObsidian, 29060, 8, 32, 32, false }, { kSilver, 29059, 8, 32, 32, false },
    { kSilver, 29060, 8, 32, 32, false }, { kObsidian, 29072, 17, 17, 32, false },
    { kObsidian, 29073, 17, 17, 32, false }, { kSilver, 29480, 17, 17, 32, false },
    { kSilver, 29481, 17, 17, 32, false },
    // Ribbon: page panel, group bodies normal and hot.
    { kR1, 29370, 41, 85, 32, false }, { kR1, 29366, 50, 85, 32, false },
    { kR1, 29362, 50, 85, 32, false }, { kLuna, 29371, 41, 85, 32, false },
    { kLuna, 29367, 50, 85, 32, false }, { kLuna, 29363, 50, 85, 32, false },
    { kObsidian, 29372, 41, 85, 32, false }, { kObsidian, 29368, 50, 85, 32, false },
    { kObsidian, 29364, 50, 85, 32, false }, { kSilver, 29373, 41, 85, 32, false },
    { kSilver, 29369, 50, 85, 32, false }, { kSilver, 29365, 50, 85, 32, false },
    // Ribbon: collapsed groups by state, icon frames.
    { kR1, 29354, 20, 85, 32, false }, { kR1, 29350, 20, 85, 32, false },
    { kR1, 29358, 20, 85, 32, false }, { kLuna, 29355, 20, 85, 32, false },
    { kLuna, 29351, 20, 85, 32, false }, { kLuna, 29329, 20, 85, 32, false },
    { kObsidian, 29356, 20, 85, 32, false }, { kObsidian, 29352, 20, 85, 32, false },
    { kObsidian, 29360, 20, 85, 32, false }, { kSilver, 29357, 20, 85, 32, false },
    { kSilver, 29353, 20, 85, 32, false }, { kSilver, 29361, 20, 85, 32, false },
    { kLuna | kObsidian | kSilver, 29237, 20, 85, 32, false },
    { kLuna, 29202, 38, 38, 32, false }, { kObsidian | kSilver, 29203, 38, 38, 32, false },
    // Ribbon: separators.
    { kR1, 29144, 21, 4, 32, false }, { kR1, 29147, 3, 22, 32, false },
    { kLuna, 29145, 21, 4, 32, false }, { kLuna, 29148, 3, 22, 32, false },
    { kObsidian | kSilver, 29146, 21, 4, 32, false },
    { kObsidian | kSilver, 29149, 3, 22, 32, false },
    // Ribbon: file button, its shape, R1's flat file button and file tab.
    { kR1, 29290, 46, 135, 32, false },
    { kLuna | kObsidian | kSilver, 29291, 46, 135, 32, false },
    { kR1, 29220, 21, 26, 24, false },
    { kLuna | kObsidian | kSilver, 29221, 21, 26, 24, false },
    { kR1, 29295, 35, 44, 32, false }, { kR1, 29296, 13, 26, 24, false },
    // Ribbon: quick access background and fallback skins.
    { kR1, 29425, 26, 22, 32, false }, { kLuna, 29426, 26, 22, 32, false },
    { kObsidian, 29427, 26, 22, 32, false }, { kSilver, 29428, 26, 22, 32, false },
    { kLuna, 29400, 47, 26, 32, false }, { kLuna, 29401, 47, 26, 32, false },
    { kLuna, 29402, 47, 26, 32, false }, { kLuna, 29403, 47, 26, 32, false },
    { kObsidian, 29404, 47, 26, 32, false }, { kObsidian, 29405, 47, 26, 32, false },
    { kObsidian, 29406, 47, 26, 32, false }, { kObsidian, 29407, 47, 26, 32, false },
    { kSilver, 29408, 47, 26, 32, false }, { kSilver, 29409, 47, 26, 32, false },
    { kSilver, 29410, 47, 26, 32, false }, { kSilver, 29411, 47, 26, 32, false },
    // Ribbon: customise and ellipsis buttons.
    { kR1, 29226, 13, 54, 32, false }, { kLuna, 29227, 13, 66, 32, false },
    { kObsidian | kSilver, 29228, 13, 66, 32, false }, { kR1, 29229, 15, 36, 32, false },
    { kLuna, 29230, 15, 56, 32, false }, { kObsidian | kSilver, 29231, 15, 56, 32, false },
    // Ribbon: tool-group items by place.
    { kR1, 29160, 22, 110, 32, false }, { kR1, 29161, 22, 110, 32, false },
    { kR1, 29162, 22, 110, 32, false }, { kR1, 29163, 22, 110, 32, false },
    { kLuna, 29164, 22, 110, 32, false }, { kLuna, 29165, 22, 110, 32, false },
    { kLuna, 29166, 22, 110, 32, false }, { kLuna, 29167, 22, 110, 32, false },
    { kObsidian | kSilver, 29168, 22, 110, 32, false },
    { kObsidian | kSilver, 29169, 22, 110, 32, false },
    { kObsidian | kSilver, 29170, 22, 110, 32, false },
    { kObsidian | kSilver, 29171, 22, 110, 32, false },
    // Ribbon: split parts, large parts, split separators, gallery items.
    { kR1, 29172, 20, 88, 32, false }, { kR1, 29173, 14, 88, 32, false },
    { kR1, 29177, 42, 273, 32, false }, { kR1, 29178, 42, 162, 32, false },
    { kR1, 29187, 2, 22, 32, false }, { kR1, 29188, 2, 22, 32, false },
    { kR1, 29176, 50, 264, 32, false },
    { kLuna | kObsidian | kSilver, 29174, 20, 132, 32, false },
    { kLuna | kObsidian | kSilver, 29175, 14, 132, 32, false },
    { kLuna | kObsidian | kSilver, 29180, 42, 234, 32, false },
    { kLuna | kObsidian | kSilver, 29181, 42, 135, 32, false },
    { kLuna | kObsidian | kSilver, 29189, 2, 22, 32, false },
    { kLuna | kObsidian | kSilver, 29190, 2, 22, 32, false },
    { kLuna | kObsidian | kSilver, 29179, 72, 224, 32, false },
    // Galleries: side buttons down, up, more.
    { kR1, 29270, 15, 76, 32, false }, { kR1, 29276, 15, 84, 32, false },
    { kR1, 29273, 15, 80, 32, false }, { kLuna, 29271, 15, 95, 32, false },
    { kLuna, 29277, 15, 105, 32, false }, { kLuna, 29274, 15, 100, 32, false },
    { kObsidian | kSilver, 29272, 15, 95, 32, false },
    { kObsidian | kSilver, 29278, 15, 105, 32, false },
    { kObsidian | kSilver, 29275, 15, 100, 32, false },
    // The third release: application menu, file button, quick access bar.
    { kLuna, 29434, 56, 390, 24, true }, { kObsidian, 29435, 56, 390, 24, true },
    { kSilver, 29436, 56, 390, 24, true }, { kLuna, 29292, 46, 135, 32, true },
    { kObsidian, 29293, 46, 135, 32, true }, { kSilver, 29294, 46, 135, 32, true },
    { kLuna, 29570, 60, 26, 32, true }, { kLuna, 29571, 48, 26, 32, true },
    { kObsidian, 29572, 60, 26, 32, true }, { kObsidian, 29573, 48, 26, 32, true },
    { kSilver, 29574, 60, 26, 32, true }, { kSilver, 29575, 48, 26, 32, true },
    { kLuna, 29412, 47, 26, 32, true }, { kLuna, 29413, 47, 26, 32, true },
    { kLuna, 29414, 47, 26, 32, true }, { kLuna, 29415, 47, 26, 32, true },
    { kObsidian, 29416, 47, 26, 32, true }, { kObsidian, 29417, 47, 26, 32, true },
    { kObsidian, 29418, 47, 26, 32, true }, { kObsidian, 29419, 47, 26, 32, true },
    { kSilver, 29420, 47, 26, 32, true }, { kSilver, 29421, 47, 26, 32, true },
    { kSilver, 29422, 47, 26, 32, true }, { kSilver, 29423, 47, 26, 32, true },
};

struct O07Look
{
    const char* strClass;
    int nScheme;
    bool bThirdRelease;
};
const O07Look kO07Looks[] = {
    { "CExtPaintManagerOffice2007_R1", kR1, false },
    { "CExtPaintManagerOffice2007_R2_LunaBlue", kLuna, false },
    { "CExtPaintManagerOffice2007_R2_Obsidian", kObsidian, false },
    { "CExtPaintManagerOffice2007_R2_Silver", kSilver, false },
    { "CExtPaintManagerOffice2007_R3_LunaBlue", kLuna, true },
    { "CExtPaintManagerOffice2007_R3_Obsidian", kObsidian, true },
    { "CExtPaintManagerOffice2007_R3_Silver", kSilver, true },
    { "CExtPaintManagerOffice2007_Blue", kLuna, true },
    { "CExtPaintManagerOffice2007_Black", kObsidian, true },
    { "CExtPaintManagerOffice2007_Silver", kSilver, true },
};

std::unique_ptr<CExtPaintManagerOffice2007_Impl> CreateO07Look(const char* strClass)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName(strClass);
    if (pClass == nullptr)
        return nullptr;
    return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(
        dynamic_cast<CExtPaintManagerOffice2007_Impl*>(pClass->CreateObject()));
}

} // namespace

// Look by look, the Office 2007 skins ask for exactly the images of their scheme, and each
// one is in the resources with its size and depth.
TEST(OfficeSkinLoader, EachOffice2007LookLoadsExactlyTheImagesOfItsScheme)
{
    HolderDpiScope dpi(96);
    for (const O07Row& row : kO07Images) {
        CExtBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(row.nId))) << row.nId;
        EXPECT_EQ(row.cx, bmp.GetSize().cx) << row.nId;
        EXPECT_EQ(row.cy, bmp.GetSize().cy) << row.nId;
        EXPECT_EQ(row.nBits, bmp.GetBitsPerPixel()) << row.nId;
    }
    for (const O07Look& look : kO07Looks) {
        SCOPED_TRACE(look.strClass);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pPM(CreateO07Look(look.strClass));
        ASSERT_NE(pPM, nullptr);
        std::set<UINT> expected;
        for (const O07Row& row : kO07Images)
            if ((row.nSchemes & look.nScheme) != 0 && (!row.bThirdRelease || look.bThirdRelease))
                expected.insert(row.nId);
        const std::set<UINT> loaded(pPM->m_arrSkinIds.begin(), pPM->m_arrSkinIds.end());
        for (UINT nId : expected)
            EXPECT_TRUE(loaded.count(nId) != 0) << "does not load " << nId;
        for (UINT nId : loaded)
            EXPECT_TRUE(expected.count(nId) != 0) << "loads " << nId << " besides its list";
    }
}

// The ribbon members the skins fill beside their images, and the third release's
// replacements: the values each scheme is given.
TEST(OfficeSkinLoader, Office2007RibbonMembersPerSchemeAndRelease)
{
    HolderDpiScope dpi(96);
    struct Case
    {
        const char* strClass;
        int nCollapsedExtra, nCaptionExtra, nQuickAccessOffset, nCustomizeOffsetX;
        int nCustomizeCell, nEllipsisCell, nIconFrameTop;
        RECT rcGroupMargins;
        COLORREF clrGroupCaption;
        UINT nFileButton;
        bool bCaptionAtTop;
    };
    const Case cases[] = {
        { "CExtPaintManagerOffice2007_R1", 0, 0, 0, 0, 18, 12, 0, { 0, 0, 0, 0 },
          RGB(240, 240, 240), 29290, true },
        { "CExtPaintManagerOffice2007_R2_LunaBlue", 2, 30, 0, 0, 22, 14, 2, { 4, 3, 3, 4 },
          RGB(65, 115, 175), 29291, false },
        { "CExtPaintManagerOffice2007_R2_Obsidian", 2, 30, 0, 0, 22, 14, 2, { 4, 3, 3, 4 },
          RGB(250, 250, 250), 29291, false },
        { "CExtPaintManagerOffice2007_R2_Silver", 2, 30, 0, 0, 22, 14, 2, { 4, 3, 3, 4 },
          RGB(84, 84, 84), 29291, false },
        { "CExtPaintManagerOffice2007_R3_LunaBlue", 2, 0, 20, 10, 22, 14, 2, { 4, 3, 3, 4 },
          RGB(65, 115, 175), 29292, false },
        { "CExtPaintManagerOffice2007_R3_Obsidian", 2, 0, 20, 10, 22, 14, 2, { 4, 3, 3, 4 },
          RGB(250, 250, 250), 29293, false },
        { "CExtPaintManagerOffice2007_Silver", 2, 0, 20, 10, 22, 14, 2, { 4, 3, 3, 4 },
          RGB(84, 84, 84), 29294, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strClass);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pPM(CreateO07Look(c.strClass));
        ASSERT_NE(pPM, nullptr);
        EXPECT_EQ(c.nCollapsedExtra, pPM->m_arrRibbonSizes[2]);
        EXPECT_EQ(c.nCaptionExtra, pPM->m_nRibbonSlot254Value);
        EXPECT_EQ(c.nQuickAccessOffset, pPM->m_nRibbonQuickAccessOffset);
        EXPECT_EQ(c.nCustomizeOffsetX, pPM->m_sizeRibbonCustomizeOffset.cx);
        EXPECT_EQ(0, pPM->m_sizeRibbonCustomizeOffset.cy);
        EXPECT_EQ(c.nCustomizeCell, pPM->m_arrRibbonPageButtonMetrics[0]);
        EXPECT_EQ(c.nEllipsisCell, pPM->m_arrRibbonCaptionMetrics[0]);
        EXPECT_EQ(c.nIconFrameTop, pPM->m_nRibbonCollapsedIconFrameTop);
        EXPECT_EQ(c.nIconFrameTop != 0, !pPM->m_bmpRibbonCollapsedIconFrame.IsEmpty());
        EXPECT_TRUE(::EqualRect(&c.rcGroupMargins, &pPM->m_rcRibbonMargins));
        EXPECT_EQ(c.clrGroupCaption, pPM->m_arrRibbonTextColors[3]);
        EXPECT_EQ(c.bCaptionAtTop, (pPM->m_nRibbonFlags & 0x01) != 0);
        // The file button: the skin of its release, three rows of 45.
        EXPECT_EQ(45, pPM->m_nRibbonFileButtonStateHeight);
        CExtBitmap file;
        ASSERT_TRUE(file.LoadFromResource(MAKEINTRESOURCEA(c.nFileButton)));
        EXPECT_EQ(file.GetPixelColor(23, 67), pPM->m_bmpRibbonFileButton.GetPixelColor(23, 67));
        // Rows of the ribbon buttons: the tool-group item's normal state has a face, a
        // small button's normal state none.
        EXPECT_EQ(0, pPM->m_arrRibbonStateTables[0][0]);
        EXPECT_EQ(-1, pPM->m_arrRibbonStateTables[2][0]);
        EXPECT_EQ(std::string(c.strClass) == "CExtPaintManagerOffice2007_R1" ? 6 : 5,
                  pPM->m_arrRibbonStateTables[4][2]);
        // The quick access bar's fallback skins fill the caption: 26 rows and the frame's
        // top border of 4 (none in R1).
        for (const CExtBitmapCache& bmp : pPM->m_arrBmpRibbonQuickAccessFallback) {
            if (c.nCollapsedExtra == 0) {
                EXPECT_TRUE(bmp.IsEmpty());
            } else {
                ASSERT_FALSE(bmp.IsEmpty());
                EXPECT_EQ(47, bmp.GetSize().cx);
                EXPECT_EQ(26 + 4, bmp.GetSize().cy);
            }
        }
    }
    // Only R1 holds its own file tab and flat file button.
    CExtPaintManagerOffice2007_R1 r1;
    EXPECT_EQ(13, r1.m_bmpRibbonFileTab.GetSize().cx);
    EXPECT_EQ(26, r1.m_bmpRibbonFileTab.GetSize().cy);
    EXPECT_EQ(44, r1.m_bmpRibbonFileButtonFlat.GetSize().cy);
}

// The group captions' shadow and format and the title colours of a ribbon in the caption, and
// whether the skin lets the ribbon into the window's caption, per skin; the third editions
// and the aliases keep their second edition's.
TEST(OfficeSkinLoader, Office2007RibbonCaptionMembersPerSkin)
{
    struct Case {
        const char* strClass;
        COLORREF clrShadow;
        SIZE sizeShadow;
        UINT nFormat;
        COLORREF clrTitle, clrTitleHighlight;
        bool bCaptionIntegration;
    };
    const COLORREF kNone = COLORREF(-1);
    const Case cases[] = {
        { "CExtPaintManagerOffice2007_R1", RGB(0, 0, 0), { 1, 1 }, 0x8024, RGB(80, 80, 80),
          RGB(128, 128, 128), false },
        { "CExtPaintManagerOffice2007_R2_LunaBlue", kNone, { 0, 0 }, 0x8025, RGB(100, 100, 100),
          RGB(65, 115, 175), true },
        { "CExtPaintManagerOffice2007_R2_Obsidian", kNone, { 0, 0 }, 0x8025, RGB(255, 255, 255),
          RGB(180, 216, 255), true },
        { "CExtPaintManagerOffice2007_R2_Silver", kNone, { 0, 0 }, 0x8025, RGB(100, 100, 100),
          RGB(65, 115, 175), true },
        { "CExtPaintManagerOffice2007_R3_Obsidian", kNone, { 0, 0 }, 0x8025, RGB(255, 255, 255),
          RGB(180, 216, 255), true },
        { "CExtPaintManagerOffice2007_Blue", kNone, { 0, 0 }, 0x8025, RGB(100, 100, 100),
          RGB(65, 115, 175), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strClass);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pPM(CreateO07Look(c.strClass));
        ASSERT_NE(pPM, nullptr);
        EXPECT_EQ(c.clrShadow, pPM->m_clrRibbonGroupCaptionShadow);
        if (c.clrShadow != kNone) {
            EXPECT_EQ(c.sizeShadow.cx, pPM->m_sizeRibbonGroupCaptionShadowOffset.cx);
            EXPECT_EQ(c.sizeShadow.cy, pPM->m_sizeRibbonGroupCaptionShadowOffset.cy);
        }
        EXPECT_EQ(c.nFormat, pPM->m_nRibbonGroupCaptionFormat);
        EXPECT_EQ(c.clrTitle, pPM->m_arrRibbonTitleColors[0]);
        EXPECT_EQ(c.clrTitleHighlight, pPM->m_arrRibbonTitleColors[1]);
        EXPECT_EQ(c.bCaptionIntegration, (pPM->m_nRibbonCaptionIntegration & 0x01) != 0);
    }
    // The Office 2010 family centres its group captions: DT_END_ELLIPSIS, DT_SINGLELINE,
    // DT_VCENTER and DT_CENTER.
    for (const char* strClass : { "CExtPaintManagerOffice2010_R1", "CExtPaintManagerOffice2010_R2_Blue",
                                  "CExtPaintManagerOffice2010_R2_Silver", "CExtPaintManagerOffice2010_R2_Black" }) {
        SCOPED_TRACE(strClass);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pPM(CreateO07Look(strClass));
        ASSERT_NE(pPM, nullptr);
        EXPECT_EQ(UINT(0x8025), pPM->m_nRibbonGroupCaptionFormat);
    }
}

// The Office 2010 family fills the members the Office 2007 painting reads: the menu border,
// the resize bars of resizable menus with their grippers, the text fields' drop button and
// arrow.
TEST(OfficeSkinLoader, Office2010FillsTheMenuAndFieldMembersOfTheOffice2007Painting)
{
    CExtPaintManagerOffice2010_R1 white;
    CExtPaintManagerOffice2010_R2_Blue blue;
    struct Member { CExtBitmap& bmpWhite; CExtBitmap& bmpBlue; UINT nWhite, nBlue; };
    const Member members[] = {
        { white.m_bmpMenuBorder, blue.m_bmpMenuBorder, 29939, 28175 },
        { white.m_arrBmpMenuResizeBars[0], blue.m_arrBmpMenuResizeBars[0], 29266, 29262 },
        { white.m_arrBmpMenuResizeBars[1], blue.m_arrBmpMenuResizeBars[1], 29267, 29263 },
        { white.m_arrBmpMenuResizeGlyphs[0], blue.m_arrBmpMenuResizeGlyphs[0], 29268, 29264 },
        { white.m_arrBmpMenuResizeGlyphs[1], blue.m_arrBmpMenuResizeGlyphs[1], 29269, 29265 },
        { white.m_bmpTextFieldDropButton, blue.m_bmpTextFieldDropButton, 29973, 29973 },
        { white.m_bmpTextFieldDropArrow, blue.m_bmpTextFieldDropArrow, 29974, 29974 },
    };
    for (const Member& m : members) {
        for (const auto& [pBmp, nId] : { std::pair<CExtBitmap*, UINT>{ &m.bmpWhite, m.nWhite },
                                         std::pair<CExtBitmap*, UINT>{ &m.bmpBlue, m.nBlue } }) {
            CExtBitmap raw;
            ASSERT_TRUE(raw.LoadFromResource(MAKEINTRESOURCEA(nId))) << nId;
            ASSERT_FALSE(pBmp->IsEmpty()) << nId;
            EXPECT_EQ(raw.GetSize().cx, pBmp->GetSize().cx) << nId;
            EXPECT_EQ(raw.GetSize().cy, pBmp->GetSize().cy) << nId;
        }
    }
    // The gripper glyphs are keyed: the corner glyph's top-left pixel is clear.
    BYTE a = 255;
    white.m_arrBmpMenuResizeGlyphs[0].GetPixelColor(0, 0, &a);
    EXPECT_EQ(0, a);
    const RECT rcFieldDrop = { 2, 2, 2, 2 };
    EXPECT_TRUE(::EqualRect(&rcFieldDrop, &white.m_rcTextFieldDropMargins));
    // The drop-down arrow is an arrow, not a box: over a clear top row a dark triangle
    // pointing down, 5, 3 and 1 pixels wide, centred; everything else clear.
    const char* const arrow[4] = { ".....", "#####", ".###.", "..#.." };
    for (CExtPaintManagerOffice2007_Impl* pLook : { static_cast<CExtPaintManagerOffice2007_Impl*>(&white),
                                                    static_cast<CExtPaintManagerOffice2007_Impl*>(&blue) }) {
        CExtBitmap& bmpArrow = pLook->m_bmpTextFieldDropArrow;
        ASSERT_EQ(5, bmpArrow.GetSize().cx);
        ASSERT_EQ(4, bmpArrow.GetSize().cy);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                BYTE nAlpha = 0;
                const COLORREF clr = bmpArrow.GetPixelColor(x, y, &nAlpha);
                if (arrow[y][x] == '#') {
                    EXPECT_EQ(255, nAlpha) << x << "," << y;
                    EXPECT_LT(GetRValue(clr) + GetGValue(clr) + GetBValue(clr), 3 * 100) << x << "," << y;
                } else {
                    EXPECT_EQ(0, nAlpha) << x << "," << y;
                }
            }
    }
}

// The family's scroll-bar records hold what the loader's steps give them, read inside each
// record. Zoom records (declaration order left, top, right, bottom): the four line colours
// of the colour table, exact for the four looks without chains; the thumb of a left or
// right record turned on its side (the 11 x 30 strip holds three 11 x 10 rows). The long
// records: the normal thumb at the record's row height (15 for kinds 30 and 31, else 16;
// 17 for the second and fourth record) and 17 wide, with the part margins (5,3,5,3) or
// (3,5,3,5), the background margins (2,2,2,2) and the outer margins (1,1,1,1).
TEST(OfficeSkinLoader, Office2010ScrollRecordsHoldTheirColoursSizesAndMargins)
{
    HolderDpiScope dpi(96);
    const COLORREF p = RGB(37, 37, 37), q = RGB(138, 156, 184), r = RGB(157, 166, 176),
                   u = RGB(204, 204, 204), v = RGB(222, 234, 247), w = RGB(255, 255, 255);
    // Per zoom record, per colour (light and dark enabled, light and dark disabled), the
    // White, Blue, Silver and Black values.
    const COLORREF zoom[4][4][4] = {
        { { u, v, w, v }, { p, q, r, q }, { u, v, w, v }, { p, q, q, r } },
        { { u, v, w, v }, { p, q, r, q }, { u, v, w, v }, { p, q, r, q } },
        { { u, v, v, v }, { p, q, r, q }, { u, v, w, v }, { p, q, q, r } },
        { { u, v, w, v }, { p, q, r, q }, { u, v, w, v }, { p, q, q, r } },
    };
    for (const LoaderKind& k : kLoaderKinds) {
        SCOPED_TRACE(k.strClass);
        std::unique_ptr<CExtPaintManagerOffice2010_Impl> pPM(CreateOffice2010Theme(k.strClass));
        ASSERT_NE(pPM, nullptr);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << "zoom record " << i);
            SCROLLBARSKINDATA& rec = pPM->m_arrScrollZoom[i];
            if (k.nKind <= 3) {
                EXPECT_EQ(zoom[i][0][k.nFamily], rec.m_clrZoomLineLightEnabled);
                EXPECT_EQ(zoom[i][1][k.nFamily], rec.m_clrZoomLineDarkEnabled);
                EXPECT_EQ(zoom[i][2][k.nFamily], rec.m_clrZoomLineLightDisabled);
                EXPECT_EQ(zoom[i][3][k.nFamily], rec.m_clrZoomLineDarkDisabled);
            }
            const SIZE size = rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_BAR_HOVER, __ESBP_THUMB)].GetSize();
            const bool bTurned = i == 0 || i == 2;
            EXPECT_EQ(bTurned ? 10 : 11, size.cx);
            EXPECT_EQ(bTurned ? 11 : 10, size.cy);
            // Loaded with the flag 1: premultiplied.
            for (const CExtBitmap& bmp : rec.m_arrPartImages)
                if (!bmp.IsEmpty())
                    EXPECT_TRUE(bmp.IsPremultiplied());
        }
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << "long record " << i);
            SCROLLBARSKINDATA& rec = pPM->m_arrScrollBarSkins[i];
            const int nRow = i % 2 == 1 ? 17 : (k.nKind == 30 || k.nKind == 31 ? 15 : 16);
            const int nIndex = SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_THUMB);
            EXPECT_EQ(17, rec.m_arrPartImages[nIndex].GetSize().cx);
            EXPECT_EQ(nRow, rec.m_arrPartImages[nIndex].GetSize().cy);
            const RECT rcParts = i % 2 == 0 ? RECT{ 5, 3, 5, 3 } : RECT{ 3, 5, 3, 5 };
            const RECT rcBack = { 2, 2, 2, 2 }, rcOuter = { 1, 1, 1, 1 };
            EXPECT_TRUE(::EqualRect(&rcParts, &rec.m_arrPartMargins[nIndex]));
            EXPECT_TRUE(::EqualRect(&rcBack, &rec.m_rcBackgroundMargins));
            EXPECT_TRUE(::EqualRect(&rcOuter, &rec.m_rcOuterMargins));
        }
    }
}
