// The command manager's icon operations and the global holder's forwarding of system changes
// to the icons of every profile.
#include <gtest/gtest.h>

#include <ExtCmdManager.h>
#include <ExtPaintManagerHolder.h>

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kNearMagenta = RGB(254, 0, 255);

// A 6 x 4 strip: columns 0-1 magenta, 2-3 near-magenta, 4-5 blue.
CExtBitmap MakeStrip()
{
    CExtBitmap bmp;
    const SIZE sz = {6, 4};
    bmp.CreateFilled(RGB(0, 0, 255), sz);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            bmp.SetPixelColor(x, y, x < 2 ? kMagenta : kNearMagenta);
    }
    return bmp;
}

TEST(CmdManagerIcons, IconFromBitmapTakesTheAreaAndMakesOnlyTheExactColourTransparent)
{
    const char* kProfile = "iconsFromBitmap";
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(kProfile, nullptr, nullptr));
    ASSERT_NE(nullptr, g_CmdManager->NewCommand(kProfile, 50));
    const CExtBitmap strip = MakeStrip();
    ASSERT_FALSE(strip.IsEmpty());

    struct Row {
        const char* what;
        COLORREF clrTransparent;
        RECT area;
        int cx;
        // Expected alpha of columns 0 (magenta), 2 (near magenta) and 4 (blue) of the source,
        // -1 where the column lies outside the area.
        int alpha[3];
    };
    const Row rows[] = {
        {"magenta transparent, whole", kMagenta, {0, 0, 6, 4}, 6, {0, 255, 255}},
        {"no transparent colour", COLORREF(-1), {0, 0, 6, 4}, 6, {255, 255, 255}},
        {"right part only", kMagenta, {2, 0, 6, 4}, 4, {-1, 255, 255}},
        {"blue transparent, left part", RGB(0, 0, 255), {0, 0, 4, 4}, 4, {255, 255, -1}},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(g_CmdManager->SetCommandIconFromBitmap(kProfile, 50, strip, r.clrTransparent,
                                                           &r.area)) << r.what;
        CExtCmdIcon* pIcon = g_CmdManager->GetCommandIcon(kProfile, 50);
        ASSERT_NE(nullptr, pIcon) << r.what;
        EXPECT_EQ(r.cx, pIcon->GetSize().cx) << r.what;
        EXPECT_EQ(4, pIcon->GetSize().cy) << r.what;
        const int srcCols[3] = {0, 2, 4};
        for (int i = 0; i < 3; ++i) {
            if (r.alpha[i] < 0)
                continue;
            const int x = srcCols[i] - r.area.left;
            BYTE alpha = 0xFF;
            pIcon->m_bmpNormal.GetPixelColor(x, 1, &alpha);
            if (pIcon->m_bmpNormal.GetBitsPerPixel() != 32)
                alpha = 0xFF; // no alpha channel: every pixel is opaque
            EXPECT_EQ(r.alpha[i], alpha) << r.what << ", source column " << srcCols[i];
        }
        // The source keeps its pixels.
        EXPECT_EQ(kMagenta, strip.GetPixelColor(0, 0)) << r.what;
    }

    // An empty bitmap removes the icon; the command stays.
    EXPECT_TRUE(g_CmdManager->SetCommandIconFromBitmap(kProfile, 50, CExtBitmap(), kMagenta,
                                                       nullptr));
    EXPECT_EQ(nullptr, g_CmdManager->GetCommandIcon(kProfile, 50));
    EXPECT_NE(nullptr, g_CmdManager->FindCommand(kProfile, 50));
    // Unknown profile or command: false.
    EXPECT_FALSE(g_CmdManager->SetCommandIconFromBitmap("noSuchProfile", 50, strip, kMagenta,
                                                        nullptr));
    EXPECT_FALSE(g_CmdManager->SetCommandIconFromBitmap(kProfile, 51, strip, kMagenta, nullptr));
    EXPECT_TRUE(g_CmdManager->DeleteProfile(kProfile, true));
}

TEST(CmdManagerIcons, HolderForwardsSystemChangesToTheIconsOfEveryProfile)
{
    const char* kProfile = "iconsForwarding";
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(kProfile, nullptr, nullptr));
    ASSERT_NE(nullptr, g_CmdManager->NewCommand(kProfile, 60));
    CExtCmdIcon icon;
    const SIZE sz = {4, 4};
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(200, 0, 0), sz));
    ASSERT_TRUE(g_CmdManager->SetCommandIcon(kProfile, 60, icon));
    CExtCmdIcon* pIcon = g_CmdManager->GetCommandIcon(kProfile, 60);
    ASSERT_NE(nullptr, pIcon);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_NE(nullptr, pPM);
    const COLORREF kMarker = RGB(1, 2, 3);
    // A derived disabled image that a change must throw away.
    auto putMarker = [&]() {
        pIcon->m_bmpDisabled.CreateFilled(kMarker, sz);
        ASSERT_EQ(kMarker, pIcon->m_bmpDisabled.GetPixelColor(1, 1));
    };

    const bool bForwardBefore = g_PaintManagerHolder.m_bForwardSystemMessages;
    struct Row {
        const char* what;
        bool bForward;
        int nChange; // 0 system colours, 1 setting, 2 display, 3 theme
        bool bRebuilt;
    };
    const Row rows[] = {
        {"system colours", true, 0, true},
        {"setting", true, 1, true},
        {"display", true, 2, true},
        {"theme", true, 3, true},
        {"system colours, forwarding off", false, 0, false},
        {"theme, forwarding off", false, 3, false},
    };
    for (const Row& r : rows) {
        putMarker();
        g_PaintManagerHolder.m_bForwardSystemMessages = r.bForward;
        switch (r.nChange) {
        case 0: g_CmdManager.OnSysColorChange(pPM, nullptr); break;
        case 1: g_CmdManager.OnSettingChange(pPM, nullptr, 0, nullptr); break;
        case 2: g_CmdManager.OnDisplayChange(pPM, nullptr, 32, 1280, 1024); break;
        default: g_CmdManager.OnThemeChanged(pPM, nullptr, 0, 0); break;
        }
        g_PaintManagerHolder.m_bForwardSystemMessages = bForwardBefore;
        if (r.bRebuilt) {
            // Rebuilt from the main image: a grey of the red, no longer the marker.
            ASSERT_FALSE(pIcon->m_bmpDisabled.IsEmpty()) << r.what;
            EXPECT_NE(kMarker, pIcon->m_bmpDisabled.GetPixelColor(1, 1)) << r.what;
        } else {
            EXPECT_EQ(kMarker, pIcon->m_bmpDisabled.GetPixelColor(1, 1)) << r.what;
        }
    }

    // A new paint manager empties the derived images without a window test.
    putMarker();
    g_PaintManagerHolder.m_bForwardSystemMessages = false;
    g_CmdManager.OnGlobalPaintManagerChanged();
    g_PaintManagerHolder.m_bForwardSystemMessages = bForwardBefore;
    EXPECT_TRUE(pIcon->m_bmpDisabled.IsEmpty());

    // An image the owner supplied stays through every change.
    putMarker();
    pIcon->m_dwFlags |= 1u;
    g_CmdManager.OnGlobalPaintManagerChanged();
    g_CmdManager.OnSysColorChange(pPM, nullptr);
    EXPECT_EQ(kMarker, pIcon->m_bmpDisabled.GetPixelColor(1, 1));

    // Wiping the profile drops its commands and icons.
    g_CmdManager->ProfileWipe(kProfile);
    EXPECT_EQ(nullptr, g_CmdManager->FindCommand(kProfile, 60));
    EXPECT_NE(nullptr, g_CmdManager->FindProfile(kProfile));
    EXPECT_TRUE(g_CmdManager->DeleteProfile(kProfile, true));
}

} // namespace
