// The parts of a ribbon button's measure that scale, at the resolution of the run (96 DPI,
// and again at 120 and 144 DPI in processes of their own): icon sizes, the drop-down arrow,
// the gap between icon and text, the split drop-down part and the smallest buttons. Scaled
// values round halves away from zero (12.5 is 13, 82.5 is 83).
#include "RibbonMetricsSupport.h"
#include "TestDpiEnvironment.h"

#include "ExtPaintRibbonButton.h"
#include "ExtPaintRibbonSettings.h"

namespace {

struct MeasureRow
{
    int nDpi;
    int nSmallIcon, nLargeIcon;   // 16 and 32
    SIZE sizeArrow;               // 10 x 6
    int nGapLarge, nGapOther;     // 1 (vertical) and 2 (horizontal)
    int nSplit;                   // 15
    int nSmallest;                // max(13 + 6, 22) = 22
    SIZE sizeLargest;             // 42 x (2 x 13 + 40) = 42 x 66
};
const MeasureRow kMeasureRows[] = {
    { 96, 16, 32, { 10, 6 }, 1, 2, 15, 22, { 42, 66 } },
    { 120, 20, 40, { 13, 8 }, 1, 3, 19, 28, { 53, 83 } },
    { 144, 24, 48, { 15, 9 }, 2, 3, 23, 33, { 63, 99 } },
};

// A button known to the measure only through this reader: no icon, no text, no drop-down.
class EmptyButtonReader : public CExtPmRibbonButtonReader
{
public:
    bool IsButton(CObject* pButton) override { return pButton == &m_button; }
    bool IsSeparator(CObject*) override { return false; }
    bool HasCmdNode(CObject*) override { return true; }
    int GetLayoutKind(CObject*) override { return 1; }
    CExtCmdIcon* GetIcon(CObject*) override { return nullptr; }
    CString GetText(CObject*) override { return CString(); }
    bool HasDropDownMenu(CObject*) override { return false; }
    HFONT GetFont(CObject*) override { return nullptr; }
    void LayoutChildren(CObject*, LPARAM) override {}

    class Button : public CObject
    {
    } m_button;
};

class InstalledReader
{
public:
    explicit InstalledReader(CExtPmRibbonButtonReader* pReader) : m_pOld(CExtPmRibbonButtonReader::Get())
    {
        CExtPmRibbonButtonReader::Install(pReader);
    }
    ~InstalledReader() { CExtPmRibbonButtonReader::Install(m_pOld); }

private:
    CExtPmRibbonButtonReader* m_pOld;
};

} // namespace

TEST(RibbonMetricsDpi, ButtonMeasurePartsAndSmallestButtonsAtThisResolution)
{
    const MeasureRow* pRow = nullptr;
    for (const MeasureRow& row : kMeasureRows)
        if (row.nDpi == TestDpiEnvironment::RequestedY())
            pRow = &row;
    ASSERT_NE(nullptr, pRow) << "no expected row for " << TestDpiEnvironment::RequestedY();
    ASSERT_EQ(pRow->nDpi, g_PaintManagerHolder.m_nDpiX);
    ASSERT_EQ(pRow->nDpi, g_PaintManagerHolder.m_nDpiY);
    CellFont ribbon(13), caption(13);
    ASSERT_EQ(13, ribbon.MeasuredHeight());
    RibbonLook<CExtPaintManager> base(ribbon.Handle(), caption.Handle());
    RibbonLook<CExtPaintManagerStudio2005> studio(ribbon.Handle(), caption.Handle());
    EmptyButtonReader reader;
    InstalledReader installed(&reader);

    for (CExtPaintManager* pPM : { static_cast<CExtPaintManager*>(&base),
                                   static_cast<CExtPaintManager*>(&studio) }) {
        SCOPED_TRACE(pPM->GetRuntimeClass()->m_lpszClassName);
        struct Kind
        {
            int nKind, nIcon;
        };
        for (const Kind& k : { Kind{ 0, pRow->nSmallIcon }, Kind{ 1, pRow->nSmallIcon },
                               Kind{ 2, pRow->nLargeIcon }, Kind{ -1, pRow->nLargeIcon } }) {
            SIZE size = { -1, -1 };
            pPM->GetRibbonIconSize(size, nullptr, k.nKind);
            EXPECT_EQ(k.nIcon, size.cx) << "kind " << k.nKind;
            EXPECT_EQ(k.nIcon, size.cy) << "kind " << k.nKind;
        }
        SIZE sizeArrow = { -1, -1 };
        pPM->GetRibbonButtonMargins(sizeArrow);
        EXPECT_EQ(pRow->sizeArrow.cx, sizeArrow.cx);
        EXPECT_EQ(pRow->sizeArrow.cy, sizeArrow.cy);
        EXPECT_EQ(pRow->nGapLarge, pPM->GetRibbonButtonGap(nullptr, 2));
        EXPECT_EQ(pRow->nGapOther, pPM->GetRibbonButtonGap(nullptr, 1));
        EXPECT_EQ(pRow->nGapOther, pPM->GetRibbonButtonGap(nullptr, 0));
        EXPECT_EQ(pRow->nSplit, ExtRibbonCustomSettings().GetDropDownButtonWidth(pPM, nullptr, 0));

        // A button with nothing to show is as small as the look allows.
        CDC none;
        SIZE size = { -1, -1 };
        pPM->MeasureRibbonButton(size, none, 1, &reader.m_button);
        EXPECT_EQ(pRow->nSmallest, size.cx);
        EXPECT_EQ(pRow->nSmallest, size.cy);
        size = SIZE{ -1, -1 };
        pPM->MeasureRibbonButton(size, none, 2, &reader.m_button);
        EXPECT_EQ(pRow->sizeLargest.cx, size.cx);
        EXPECT_EQ(pRow->sizeLargest.cy, size.cy);
    }
}
