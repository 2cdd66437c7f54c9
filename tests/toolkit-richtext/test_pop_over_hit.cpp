// Hit testing pop-over bars, which are drawn over the content inside the padding box: a point
// on such a bar answers with the bar (its part when the bar can scroll, its "other" code
// 0x10000 / 0x20000 when it cannot), a point beside it, in the inset around it or in the gap
// between two of them, answers with the content under it, disabled or not. The bars' places
// are worked out from their metrics: 4 pixels in from the padding box (6 for the full kind),
// 12 thick, 2 apart where both are shown.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string PopHitRect(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

struct PopHitDocument
{
    // A 260 x 160 box with a 3-pixel border, a small block at its top left corner.
    explicit PopHitDocument(const std::string& strBox) : canvas(400, 300), layout(nullptr, 0, 0)
    {
        const std::string strHtml =
            "<html><head><style>html, body { margin: 0; padding: 0 } div { margin: 0; padding: 0 }</style></head>"
            "<body><div id=\"box\" style=\"width: 260px; height: 160px; font-size: 10px; border: 3px solid #000000; "
            + strBox + "\"><div id=\"small\" style=\"width: 10px; height: 10px\"></div></div></body></html>";
        layout.ParseHtml(strHtml.c_str(), true);
        const RECT rc = { 0, 0, 400, 300 };
        layout.LayoutPass(&canvas.dc(), &rc);
    }
    TextCanvas canvas;
    CExtRichContentLayout layout;
};

struct PopHitResult
{
    CString strId;
    DWORD dwCode = 0;
    RECT rcScrollBar = {};
};

// The deepest element under a point, tested from the root, with its entry.
PopHitResult PopHitTest(CExtRichContentLayout& layout, POINT pt)
{
    PopHitResult hit;
    CExtRichContentItem* pRoot = layout.GetRoot();
    CExtRichContentHitTestInfo info(pt);
    if (!pRoot->HitTestItem(info, pRoot))
        return hit;
    for (POSITION pos = info.m_listHits.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentHitTestInfo::ht_item_t& e = info.m_listHits.GetNext(pos);
        if (e.m_pItem->m_nKind != CExtRichContentItem::__RCI_ELEMENT)
            continue;
        hit.strId = e.m_pItem->GetId();
        hit.dwCode = e.m_dwAreaCode;
        hit.rcScrollBar = e.m_rcScrollBar;
        break;
    }
    return hit;
}

} // namespace

TEST(RichPopOverHit, BarsAnswerOnThemselvesOnlyEnabledOrDisabled)
{
    struct Config
    {
        const char* strName;
        const char* strStyle;
        bool bFull;
        bool bBoth;          // both bars shown, else the vertical one only
        SIZE sizeRange;      // 0 along an axis: that bar cannot scroll
    };
    const Config configs[] = {
        { "light, both disabled", "ui-sb-type: pop-over-light; ui-sbh: visible; ui-sbv: visible", false, true, { 0, 0 } },
        { "full, both disabled", "ui-sb-type: pop-over-full; ui-sbh: visible; ui-sbv: visible", true, true, { 0, 0 } },
        { "light, vertical only, disabled", "ui-sb-type: pop-over-light; ui-sbv: visible", false, false, { 0, 0 } },
        { "light, vertical only, enabled", "ui-sb-type: pop-over-light; ui-sbv: visible", false, false, { 0, 300 } },
        { "light, both enabled", "ui-sb-type: pop-over-light; ui-sbh: visible; ui-sbv: visible", false, true, { 300, 300 } },
    };
    for (const Config& g : configs) {
        SCOPED_TRACE(g.strName);
        PopHitDocument doc(std::string("overflow: hidden; ") + g.strStyle + ";");
        CExtRichContentItem* pBox = doc.layout.FindId("box");
        ASSERT_NE(pBox, nullptr);
        pBox->RareForWrite().m_sizeScrollRange = g.sizeRange;
        pBox->RareForWrite().m_ptScroll = POINT{ 0, 0 };
        ASSERT_EQ(pBox->GetVerticalScrollBarMode(), 2);
        ASSERT_EQ(pBox->GetHorizontalScrollBarMode(), g.bBoth ? 2 : 1);
        // The padding box and the bars in it.
        RECT P = pBox->m_rcItem;
        ::InflateRect(&P, -3, -3);
        const RECT rcPadding = P;
        const int nInset = g.bFull ? 6 : 4;
        ::InflateRect(&P, -nInset, -nInset);
        RECT rcV = { P.right - 12, P.top, P.right, P.bottom };
        RECT rcH = { P.left, P.bottom - 12, P.right, P.bottom };
        if (g.bBoth) {
            rcV.bottom -= 2 + 12;
            rcH.right -= 2 + 12;
        }
        const int xV = (rcV.left + rcV.right) / 2, yV = (rcV.top + rcV.bottom) / 2;
        const int xH = (rcH.left + rcH.right) / 2, yH = (rcH.top + rcH.bottom) / 2;
        const bool bEnabledV = g.sizeRange.cy > 0, bEnabledH = g.sizeRange.cx > 0;
        struct Case
        {
            std::string strWhere;
            POINT pt;
            DWORD dwCode;
            const RECT* prcBar;  // null: the point is beside the bars
        };
        const DWORD dwContent = 0x8000;
        std::vector<Case> cases = {
            { "left of the vertical bar", { rcV.left - 1, yV }, dwContent, nullptr },
            { "right of the vertical bar", { rcV.right, yV }, dwContent, nullptr },
            { "last pixel of the padding box, beside the vertical bar", { rcPadding.right - 1, yV }, dwContent, nullptr },
            { "above the vertical bar", { xV, rcV.top - 1 }, dwContent, nullptr },
            { "below the vertical bar", { xV, rcV.bottom }, dwContent, nullptr },
        };
        // On the vertical bar: disabled anywhere on it its "other" code; enabled, unscrolled,
        // the thumb starts at the top of a light bar (no buttons) and is shorter than the
        // track, so its last pixel is the page after it.
        cases.push_back({ "vertical bar, first pixel", { xV, rcV.top }, bEnabledV ? DWORD(0x5) : DWORD(0x20000), &rcV });
        cases.push_back({ "vertical bar, left column", { rcV.left, yV }, bEnabledV ? DWORD(0) : DWORD(0x20000), &rcV });
        cases.push_back({ "vertical bar, last pixel", { rcV.right - 1, rcV.bottom - 1 }, bEnabledV ? DWORD(0x4) : DWORD(0x20000), &rcV });
        if (g.bBoth) {
            cases.push_back({ "above the horizontal bar", { xH, rcH.top - 1 }, dwContent, nullptr });
            cases.push_back({ "below the horizontal bar", { xH, rcH.bottom }, dwContent, nullptr });
            cases.push_back({ "left of the horizontal bar", { rcH.left - 1, yH }, dwContent, nullptr });
            cases.push_back({ "where the bars would meet", { rcH.right + 1, rcV.bottom + 1 }, dwContent, nullptr });
            cases.push_back({ "horizontal bar, first pixel", { rcH.left, yH }, bEnabledH ? DWORD(0x50) : DWORD(0x10000), &rcH });
            cases.push_back({ "horizontal bar, last pixel", { rcH.right - 1, rcH.bottom - 1 }, bEnabledH ? DWORD(0x40) : DWORD(0x10000), &rcH });
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.strWhere);
            const PopHitResult hit = PopHitTest(doc.layout, c.pt);
            EXPECT_EQ(std::string(hit.strId), "box");
            if (c.dwCode != 0)
                EXPECT_EQ(hit.dwCode, c.dwCode) << std::hex << hit.dwCode;
            else // on the enabled bar's page or thumb, whichever the thumb's length gives
                EXPECT_TRUE(hit.dwCode == 0x3 || hit.dwCode == 0x4 || hit.dwCode == 0x5) << std::hex << hit.dwCode;
            if (c.prcBar != nullptr)
                EXPECT_EQ(PopHitRect(hit.rcScrollBar), PopHitRect(*c.prcBar));
        }
    }
}
