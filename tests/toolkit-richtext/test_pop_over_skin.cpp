// The pop-over bars' face on a 32-bit DIB: a grey (128) square at alpha 200 whose four corner
// pixels are clear and whose corner pixels' neighbours along the edges stand at alpha 50, so
// each corner of a drawn part is rounded. The thumb is drawn at full strength with 3-pixel
// corners kept at their size; the full bar's track at alpha 96. The expected pixels are the
// grey blended over the box's own background by those alphas.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"
#include "ExtScrollBarPaint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The grey blended over a background channel at alpha a (of 255), then at a constant alpha.
int SkinBlend(int nBack, int a, int nConstant)
{
    const double f = a / 255.0 * nConstant / 255.0;
    return static_cast<int>(128 * f + nBack * (1.0 - f) + 0.5);
}

// The skin's alpha at a pixel of a part drawn over rc: its corners kept at their size, edges
// and middle stretched (all 200).
int SkinAlphaAt(const RECT& rc, int x, int y)
{
    const int dx = std::min(x - rc.left, rc.right - 1 - x), dy = std::min(y - rc.top, rc.bottom - 1 - y);
    if (dx == 0 && dy == 0)
        return 0;
    if ((dx == 0 && dy == 1) || (dx == 1 && dy == 0))
        return 50;
    return 200;
}

std::string SkinDoc(const char* strType)
{
    return std::string("<html><head><style>html, body { margin: 0; padding: 0 } div { margin: 0; padding: 0 }</style>"
                       "</head><body><div id=\"box\" style=\"width: 200px; height: 120px; overflow: scroll; "
                       "background-color: #204060; ui-sb-type: ")
           + strType + "\"><div style=\"width: 10px; height: 600px\"></div></div></body></html>";
}

} // namespace

TEST(RichPopOverSkin, CornersOfTheThumbAndTheTrackAreRounded)
{
    struct Case
    {
        const char* strType;
        bool bTrack;    // the full bar draws its track at alpha 96
    };
    const Case cases[] = { { "pop-over-light", false }, { "pop-over-full", true } };
    const int nBack[3] = { 0x20, 0x40, 0x60 };   // r, g, b of the box's background
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strType);
        TextCanvas canvas(300, 200);
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.ParseHtml(SkinDoc(c.strType).c_str(), true);
        const RECT rcAll = { 0, 0, 300, 200 };
        layout.LayoutPass(&canvas.dc(), &rcAll);
        CExtRichContentItem* pBox = layout.FindId("box");
        ASSERT_NE(pBox, nullptr);
        ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
        const POINT ptNone = { 0, 0 };
        layout.Paint(&canvas.dc(), &rcAll, &ptNone);
        PAINTSCROLLBARDATA data;
        pBox->CalcScrollBarData(false, RECT{ 0, 0, 1, 1 }, data, true);
        const RECT rcThumb = data.m_rcThumb;
        ASSERT_GE(rcThumb.right - rcThumb.left, 8);
        ASSERT_GE(rcThumb.bottom - rcThumb.top, 8);
        // The parts drawn at a pixel, in order: the track (full bar only) at alpha 96, then
        // the thumb at full strength; each is grey at its own skin alpha there.
        const RECT rcTrack = data.m_rcTrack;
        auto layersAt = [&](int x, int y, int nChannel) {
            double v = nBack[nChannel];
            const POINT pt = { x, y };
            if (c.bTrack && ::PtInRect(&rcTrack, pt))
                v = SkinBlend(static_cast<int>(v + 0.5), SkinAlphaAt(rcTrack, x, y), 96);
            if (::PtInRect(&rcThumb, pt))
                v = SkinBlend(static_cast<int>(v + 0.5), SkinAlphaAt(rcThumb, x, y), 255);
            return static_cast<int>(v + 0.5);
        };
        const int L = rcThumb.left, T = rcThumb.top, R = rcThumb.right - 1, B = rcThumb.bottom - 1;
        std::vector<POINT> probes = {
            { L, T }, { R, T }, { L, B }, { R, B },                     // corners
            { L + 1, T }, { L, T + 1 }, { R - 1, T }, { R, T + 1 },     // beside them
            { L + 1, B }, { L, B - 1 }, { R - 1, B }, { R, B - 1 },
            { L + 1, T + 1 }, { L + 2, T }, { L, T + 2 }, { (L + R) / 2, (T + B) / 2 },
        };
        if (c.bTrack) {
            ASSERT_GT(rcTrack.bottom - 1, B + 8);
            const int tl = rcTrack.left, tr = rcTrack.right - 1, tb = rcTrack.bottom - 1;
            for (const POINT& pt : { POINT{ tl, tb }, POINT{ tr, tb }, POINT{ tl + 1, tb }, POINT{ tl, tb - 1 },
                                     POINT{ tr - 1, tb }, POINT{ tr, tb - 1 }, POINT{ tl + 2, tb },
                                     POINT{ (tl + tr) / 2, tb - 6 } })
                probes.push_back(pt);
        }
        // The thumb's corner pixels show what lies beneath them, its edges do not.
        ASSERT_EQ(SkinAlphaAt(rcThumb, L, T), 0);
        ASSERT_EQ(SkinAlphaAt(rcThumb, L + 1, T), 50);
        ASSERT_EQ(SkinAlphaAt(rcThumb, L + 2, T), 200);
        for (const POINT& p : probes) {
            SCOPED_TRACE("at " + std::to_string(p.x) + "," + std::to_string(p.y));
            const COLORREF clr = canvas.At(p.x, p.y);
            const int arrGot[3] = { GetRValue(clr), GetGValue(clr), GetBValue(clr) };
            for (int i = 0; i < 3; ++i) {
                const int nExpected = layersAt(p.x, p.y, i);
                EXPECT_LE(std::abs(arrGot[i] - nExpected), 2) << "channel " << i << ": " << arrGot[i] << " for "
                                                               << nExpected;
            }
        }
    }
}
