// A saved cell always opens again: the regional number cells keep every setting in a form their
// loading accepts, a variant value whose form cannot be read again is saved as no value (and the
// cells after it still load), and a string cell keeps the text it holds while it shows none.
#include "CellStoredForm.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellString.h>
#include <CExtGridCellSystemCurrency.h>
#include <CExtGridCellSystemNumber.h>
#include <CExtGridCellVariant.h>
#include <LangIdScope.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string ReopenText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return std::string((LPCSTR)s);
}

// Writes the cells as objects, one after the other, and reads them back; answers the archive
// exception's cause, or -1.
int ReopenObjects(const std::vector<CExtGridCell*>& cells, std::vector<std::unique_ptr<CExtGridCell>>& read)
{
    const CellBytes bytes = CellsStore([&](CArchive& ar) {
        for (CExtGridCell* p : cells)
            ar.WriteObject(p);
    });
    read.clear();
    return CellsLoad(bytes, [&](CArchive& ar) {
        for (size_t i = 0; i < cells.size(); ++i)
            read.emplace_back(static_cast<CExtGridCell*>(ar.ReadObject(RUNTIME_CLASS(CExtGridCell))));
    });
}

// An object that offers no way to save itself.
class ReopenPlainObject : public IUnknown
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown)
        {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return (ULONG)--m_nRefs; }
    int m_nRefs = 1;
};
} // namespace

// Settings the loader refuses in a stored form are kept the way the cell shows them: negative
// fraction digits as none, a limit that is no number as no limit, a minimum above the maximum as
// the maximum alone, the most negative integer digit count as the most digits without negative
// values; a value that is no number is refused. Each cell, saved and opened again, shows what it
// showed and keeps its settings.
TEST(GridCellSavedCellsReopen, LocaleNumberSettings)
{
    telvtest::LangIdScope lang(0x007F);
    CExtGridCellVariant nanSource;
    VARIANT vNaN;
    ::VariantInit(&vNaN);
    vNaN.vt = VT_R8;
    vNaN.dblVal = std::nan("");
    nanSource.AssignVariant(&vNaN);
    struct Case
    {
        const char* szWhat;
        bool bCurrency;
        std::function<void(CExtGridCellSystemNumberCurrencyBase&)> fnSet;
        double dValue, dMin, dMax; // what the cell holds afterwards
        INT nMaxInteger, nFraction;
        bool bNegatives, bEmpty;
        const char* szText; // null: the locale's currency text, the same before and after
    };
    const Case cases[] = {
        {"fraction digits -1", false,
         [](CExtGridCellSystemNumberCurrencyBase& c) {
             c.DoubleSet(12.75);
             c.FractionDigitsSet(-1);
         },
         12.75, -DBL_MAX, DBL_MAX, 9, 0, true, false, "12"},
        {"fraction digits INT_MIN on a currency cell", true,
         [](CExtGridCellSystemNumberCurrencyBase& c) {
             c.DoubleSet(3.25);
             c.FractionDigitsSet(INT_MIN);
         },
         3.25, -DBL_MAX, DBL_MAX, 9, 0, true, false, nullptr},
        {"minimum above the maximum", false,
         [](CExtGridCellSystemNumberCurrencyBase& c) {
             c.RangeSet(5.0, 2.0);
             c.DoubleSet(0.0);
         },
         2.0, 2.0, 2.0, 9, 2, true, false, "2"},
        {"minimum above the maximum, a value above both set later", false,
         [](CExtGridCellSystemNumberCurrencyBase& c) {
             c.RangeSet(5.0, 2.0);
             c.DoubleSet(9.0);
         },
         2.0, 2.0, 2.0, 9, 2, true, false, "2"},
        {"a minimum that is no number", false,
         [](CExtGridCellSystemNumberCurrencyBase& c) {
             c.RangeSet(std::nan(""), 10.0);
             c.DoubleSet(-7.5);
         },
         -7.5, -DBL_MAX, 10.0, 9, 2, true, false, "-7.5"},
        {"a maximum that is no number", false,
         [](CExtGridCellSystemNumberCurrencyBase& c) {
             c.RangeSet(1.0, std::nan(""));
             c.DoubleSet(123.0);
         },
         123.0, 1.0, DBL_MAX, 9, 2, true, false, "123"},
        {"a value that is no number is refused", false,
         [](CExtGridCellSystemNumberCurrencyBase& c) {
             c.DoubleSet(3.5);
             c.DoubleSet(std::nan(""));
         },
         3.5, -DBL_MAX, DBL_MAX, 9, 2, true, false, "3.5"},
        {"a value that is no number leaves a new cell empty", false,
         [](CExtGridCellSystemNumberCurrencyBase& c) { c.DoubleSet(std::nan("")); }, 0.0, -DBL_MAX, DBL_MAX, 9, 2,
         true, true, ""},
        {"a value that is no number assigned from a variant cell", false,
         [&](CExtGridCellSystemNumberCurrencyBase& c) {
             c.DoubleSet(4.0);
             c.Assign(nanSource);
         },
         4.0, -DBL_MAX, DBL_MAX, 9, 2, true, false, "4"},
        {"integer digits INT_MIN", false,
         [](CExtGridCellSystemNumberCurrencyBase& c) {
             c.DoubleSet(-6.0);
             c.MaxIntegerDigitsSet(INT_MIN);
         },
         -6.0, -DBL_MAX, DBL_MAX, INT_MAX, 2, false, false, "6"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CExtGridCellSystemNumberCurrencyBase> pCell;
        if (c.bCurrency)
            pCell.reset(new CExtGridCellSystemCurrency);
        else
            pCell.reset(new CExtGridCellSystemNumber);
        c.fnSet(*pCell);
        std::vector<std::unique_ptr<CExtGridCell>> read;
        ASSERT_EQ(-1, ReopenObjects({pCell.get()}, read)) << c.szWhat;
        ASSERT_NE(nullptr, read[0]) << c.szWhat;
        const auto* pRead = dynamic_cast<const CExtGridCellSystemNumberCurrencyBase*>(read[0].get());
        ASSERT_NE(nullptr, pRead) << c.szWhat;
        for (const CExtGridCellSystemNumberCurrencyBase* p :
             {static_cast<const CExtGridCellSystemNumberCurrencyBase*>(pCell.get()), pRead})
        {
            const char* szWhich = p == pCell.get() ? " (set)" : " (reopened)";
            double dMin = 0.0, dMax = 0.0;
            p->RangeGet(&dMin, &dMax);
            EXPECT_EQ(c.dValue, p->DoubleGet()) << c.szWhat << szWhich;
            EXPECT_EQ(c.dMin, dMin) << c.szWhat << szWhich;
            EXPECT_EQ(c.dMax, dMax) << c.szWhat << szWhich;
            EXPECT_EQ(c.nMaxInteger, p->MaxIntegerDigitsGet()) << c.szWhat << szWhich;
            EXPECT_EQ(c.nFraction, p->FractionDigitsGet()) << c.szWhat << szWhich;
            EXPECT_EQ(c.bNegatives, p->NegativeValuesAllowGet()) << c.szWhat << szWhich;
            EXPECT_EQ(c.bEmpty, p->IsEmpty()) << c.szWhat << szWhich;
            if (c.szText != nullptr)
            {
                EXPECT_EQ(c.szText, ReopenText(*p)) << c.szWhat << szWhich;
            }
            else
            {
                EXPECT_EQ(ReopenText(*pCell), ReopenText(*p)) << c.szWhat << szWhich;
            }
        }
    }
}

// A variant value whose form could not be read again is saved as no value: a reference, an object
// that cannot save itself, VT_NULL. The cell saved after it still loads. Values that can be read
// again keep their form.
TEST(GridCellSavedCellsReopen, VariantValuesThatCannotBeStored)
{
    LONG nReferenced = 7;
    ReopenPlainObject object;
    DECIMAL dec = {};
    dec.Lo32 = 15;
    dec.scale = 1;
    struct Case
    {
        const char* szWhat;
        VARIANT v;
        bool bStoredAsNone;
        VARTYPE vtRead;
    };
    VARIANT vByRef, vObject, vNull, vText, vDecimal;
    for (VARIANT* p : {&vByRef, &vObject, &vNull, &vText, &vDecimal})
        ::VariantInit(p);
    vByRef.vt = VT_I4 | VT_BYREF;
    vByRef.plVal = &nReferenced;
    vObject.vt = VT_UNKNOWN;
    vObject.punkVal = &object;
    vNull.vt = VT_NULL;
    vText.vt = VT_BSTR;
    vText.bstrVal = ::SysAllocString(L"ab");
    vDecimal.decVal = dec;
    vDecimal.vt = VT_DECIMAL;
    const Case cases[] = {
        {"a by-reference VT_I4", vByRef, true, VT_EMPTY},
        {"an object without a save interface", vObject, true, VT_EMPTY},
        {"VT_NULL", vNull, true, VT_EMPTY},
        {"a text", vText, false, VT_BSTR},
        {"a DECIMAL", vDecimal, false, VT_DECIMAL},
    };
    const CellBytes noValue = CellsExLayersForm(0x40000000, 0).U16(VT_EMPTY).U32(2).U16(0).b;
    for (const Case& c : cases)
    {
        CExtGridCellVariant cell;
        ASSERT_TRUE(cell.AssignVariant(&c.v)) << c.szWhat;
        ASSERT_EQ(c.v.vt, cell.vt) << c.szWhat << ": the cell keeps the value as it was given";
        const CellBytes body = CellsStore([&](CArchive& ar) { cell.Serialize(ar); });
        if (c.bStoredAsNone)
        {
            ExpectStoredFormBothWays(cell, noValue, c.szWhat);
        }
        else
        {
            EXPECT_NE(noValue, body) << c.szWhat;
        }
        CExtGridCellString after;
        after.TextSet("after");
        std::vector<std::unique_ptr<CExtGridCell>> read;
        EXPECT_EQ(-1, ReopenObjects({&cell, &after}, read)) << c.szWhat;
        ASSERT_EQ(2u, read.size()) << c.szWhat;
        const auto* pVariant = dynamic_cast<const CExtGridCellVariant*>(read[0].get());
        ASSERT_NE(nullptr, pVariant) << c.szWhat;
        EXPECT_EQ(c.vtRead, pVariant->vt) << c.szWhat;
        ASSERT_NE(nullptr, read[1]) << c.szWhat;
        EXPECT_EQ("after", ReopenText(*read[1])) << c.szWhat;
        // Saving took nothing away from the cell: it still holds the value it was given.
        EXPECT_EQ(c.v.vt, cell.vt) << c.szWhat;
    }
    ::VariantClear(&vText);
    EXPECT_EQ(1, object.m_nRefs) << "every reference the cells took is given back";
}

// A string cell that shows no text (undefined, suppressed, marked empty) keeps its text through
// saving and opening, and in its clone: once the state is lifted it shows the text again.
TEST(GridCellSavedCellsReopen, StringCellKeepsItsTextWhileShowingNone)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStateBit;
    };
    const Case cases[] = {
        {"undefined", 0x8},
        {"suppressed", 0x100000},
        {"marked empty", 0x80},
    };
    for (const Case& c : cases)
    {
        CExtGridCellString cell;
        cell.TextSet("kept");
        cell.ModifyStyleEx(c.dwStateBit, 0);
        ASSERT_EQ("", ReopenText(cell)) << c.szWhat;
        std::vector<std::unique_ptr<CExtGridCell>> read;
        ASSERT_EQ(-1, ReopenObjects({&cell}, read)) << c.szWhat;
        ASSERT_NE(nullptr, read[0]) << c.szWhat;
        EXPECT_EQ("", ReopenText(*read[0])) << c.szWhat << ": still shows none";
        EXPECT_EQ(c.dwStateBit, read[0]->GetStyleEx() & c.dwStateBit) << c.szWhat;
        read[0]->ModifyStyleEx(0, c.dwStateBit);
        EXPECT_EQ("kept", ReopenText(*read[0])) << c.szWhat << ": the state lifted";
        // A clone keeps the text too, and saves what the cell saves.
        std::unique_ptr<CExtGridCell> pClone(cell.Clone());
        ASSERT_NE(nullptr, pClone) << c.szWhat;
        EXPECT_EQ(CellsStore([&](CArchive& ar) { cell.Serialize(ar); }),
                  CellsStore([&](CArchive& ar) { pClone->Serialize(ar); }))
            << c.szWhat;
        pClone->ModifyStyleEx(0, c.dwStateBit);
        EXPECT_EQ("kept", ReopenText(*pClone)) << c.szWhat << ": the clone, the state lifted";
    }
}
