// The Office 2010 skin loader per kind, against the generated artwork: every id a kind
// asks for exists with the size and depth of the manifest, and the members get the
// values of their kind.
#include <gtest/gtest.h>

#include "ExtOffice2010Skins.h"
#include "ExtPaintManagerOffice.h"
#include "ThemesOfficeTestSupport.h"

#include <memory>
#include <set>

TEST(OfficeSkinLoader, EveryIdAKindNamesResolvesWithItsSizeAndDepth)
{
    std::set<UINT> used;
    for (const OfficeThemeRow& r : g_arrOffice2010Themes) {
        std::unique_ptr<CExtPaintManagerOffice2010_Impl> pPM(CreateOffice2010Theme(r.strClass));
        ASSERT_NE(pPM, nullptr) << r.strClass;
        ASSERT_FALSE(pPM->m_arrSkinIds.empty()) << r.strClass;
        for (UINT nId : pPM->m_arrSkinIds) {
            used.insert(nId);
            const EXT_OFFICE2010_SKIN_ENTRY* pEntry = ExtOffice2010SkinEntry(nId);
            ASSERT_NE(pEntry, nullptr) << "kind " << r.nKind << " id " << nId;
            CExtBitmap bmp;
            ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(nId))) << nId;
            EXPECT_EQ(pEntry->m_cx, bmp.GetSize().cx) << nId;
            EXPECT_EQ(pEntry->m_cy, bmp.GetSize().cy) << nId;
            EXPECT_EQ(pEntry->m_nBitsPerPixel, bmp.GetBitsPerPixel()) << nId;
        }
    }
    // Nothing in the manifest that no kind loads.
    for (int i = 0; i < g_nExtOffice2010Skins; ++i)
        EXPECT_TRUE(used.count(g_arrExtOffice2010Skins[i].m_nId) != 0)
            << g_arrExtOffice2010Skins[i].m_strName;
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
    for (UINT nId : pm.m_arrSkinIds)
        EXPECT_TRUE(nId >= 29900 || nId == 28222) << nId;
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
    const RECT rcBlueStatus = { 0, 2, 0, 2 };
    EXPECT_TRUE(::EqualRect(&rcBlueStatus, &blue.m_rcStatusMargins));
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
