// The Office 2003 colour table on top of the XP table: the dock-area, toolbar and menu
// gradients, dots and frames of the gradient look.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtColor.h"
#include "ExtPaintManagerHolder.h"

void CExtPaintManagerOffice2003::InitColorTable()
{
    for (int& n : m_arrButtonHighlightIds)
        n = -1;
    m_nOutlineColorId = -1;
    // Every build starts again from the system entries.
    if (m_arrColors.size() > 50)
        m_arrColors.resize(50);
    // The holder's scheme detection has run with the system fonts and brushes just before.
    CExtPaintManagerXP::InitColorTable();

    auto install = [this](int nId, COLORREF clr) { MapColorId(nId, SetColorAt(clr, -1)); };
    auto point = [this](int nId, int nIndex) { MapColorId(nId, nIndex); };
    auto share = [this](int nId, int nOtherId) {
        auto it = m_mapColorIds.find(nOtherId);
        if (it != m_mapColorIds.end())
            MapColorId(nId, it->second);
    };
    auto lc = [this](int n) { return LookupColor(n, nullptr, 0); };
    auto adj = [](COLORREF c, double h, double l, double s) { return ColorAdjustHLS(c, h, l, s); };
    auto mix = [](COLORREF a, COLORREF b, int w) { return ColorBlendByPercent(a, b, w); };

    if (extpaint::ScreenBits() <= 8) {
        install(3014, lc(COLOR_3DSHADOW));
        return;
    }
    // The colours derived from the system colours.
    install(3000, mix(lc(COLOR_3DFACE), lc(COLOR_WINDOW), 222));
    point(3001, COLOR_3DFACE);
    install(3010, RGB(255, 255, 255));
    install(3011, adj(lc(COLOR_WINDOW), 0, -0.36, -0.8));
    install(3003, adj(lc(COLOR_3DSHADOW), 0, 0.2, 0));
    point(3002, COLOR_WINDOW);
    install(3004, adj(lc(COLOR_3DSHADOW), 0, 0.7, 0.1));
    install(3005, adj(lc(COLOR_3DSHADOW), 0, -0.05, 0));
    install(3007, adj(lc(2003), 0, 0.3, 0));
    share(3006, 3007);
    install(3009, adj(lc(2003), 0, 0.6, 0));
    share(3008, 3009);
    point(3012, COLOR_WINDOW);
    point(3013, COLOR_BTNTEXT);
    point(3014, COLOR_3DSHADOW);
    install(3015, mix(lc(COLOR_WINDOW), lc(2001), 0));
    install(3016, adj(lc(2000), 0, 0.4, 0));
    install(3017, adj(lc(2000), 0, -0.04, 0));
    install(3018, mix(lc(COLOR_WINDOW), lc(2000), 500));
    install(3019, adj(lc(3017), 0, 0.3, 0));
    install(3020, adj(lc(3017), 0, -0.04, 0));
    share(3043, 3015);
    share(3044, 3017);
    for (int nId = 3021; nId <= 3024; ++nId)
        install(nId, lc(CLR_3DFACE_IN));
    install(3025, lc(2003));
    install(3026, lc(2003));
    install(3027, lc(COLOR_3DSHADOW));
    install(3028, lc(COLOR_3DLIGHT));
    install(3029, lc(COLOR_3DSHADOW));
    install(3030, lc(COLOR_3DHILIGHT));
    install(3031, lc(COLOR_3DLIGHT));
    share(3032, 3030);
    share(3033, 3031);
    share(3034, 3027);
    install(3035, lc(COLOR_3DHILIGHT));
    install(3036, lc(COLOR_3DLIGHT));
    install(3037, lc(2001));
    install(3038, mix(lc(COLOR_WINDOW), lc(COLOR_3DFACE), 550));
    install(1021, mix(lc(COLOR_3DFACE), lc(COLOR_WINDOW), 50));
    install(1022, lc(COLOR_3DFACE));
    point(1023, COLOR_WINDOWTEXT);
    point(1024, COLOR_WINDOWTEXT);
    share(1025, 1023);
    share(1026, 1024);
    install(1027, mix(lc(COLOR_3DFACE), lc(COLOR_WINDOW), 39));
    install(1029, mix(lc(COLOR_3DFACE), lc(COLOR_WINDOW), 70));
    share(1028, 1029);
    share(1030, 1027);
}
