// Hostile-input runs of the grid cells' stored forms: cells written as objects (class record,
// then the cell) and read back through the archive's object mechanism.
//
// Seeds: a cell of every registered class, new and with every layer it has filled (style
// words, tip text, colours, font attributes, span, extents, sizing weight, text limit and a
// cursor), written by the cells' own writers. A damaged input must end in the archive's
// exception; a loaded cell must answer its text, its VARIANT, comparisons and clones, and
// save to bytes that load and save again unchanged (its clones save the same bytes).
#include <gtest/gtest.h>

#include <initializer_list>

#include <CExtGridCell.h>
#include <CExtGridCellBool.h>
#include <CExtGridCellCheckBox.h>
#include <CExtGridCellCheckListComboBox.h>
#include <CExtGridCellComboBox.h>
#include <CExtGridCellHeaderFilter.h>
#include <CExtGridCellHyperLink.h>
#include <CExtGridCellInplaceSlider.h>
#include <CExtGridCellFile.h>
#include <CExtGridCellFileImage.h>
#include <CExtGridCellFolder.h>
#include <CExtGridCellPicture.h>
#include <CExtGridCellProgress.h>
#include <CExtGridCellSlider.h>
#include <CExtGridCellRadioButton.h>
#include <CExtGridCellString.h>
#include <CExtGridCellEx.h>
#include <CExtGridCellStringDM.h>
#include <CExtGridCellStringMasked.h>
#include <CExtGridCellCurrency.h>
#include <CExtGridCellNumber.h>
#include <CExtGridCellObjectSize.h>
#include <CExtGridCellPercentage.h>
#include <CExtGridCellFraction.h>
#include <CExtGridCellScientific.h>
#include <CExtGridCellSystemNumberCurrencyBase.h>
#include <CExtGridCellUpDownColorPart.h>
#include <CExtGridCellUpDownRectPart.h>
#include <CExtGridCellVariant.h>
#include <CExtGridCellColor.h>
#include <CExtGridCellDateTime.h>
#include <CExtGridCellDuration.h>
#include <CExtGridCellFont.h>
#include <CExtGridCellHotKey.h>
#include <CExtGridCellIPAddress.h>
#include <CExtGridCellLL.h>
#include <ExtAlloc.h>
#include <ExtBitmap.h>

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include "FuzzArchive.h"
#include "FuzzEngine.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace telv_fuzz;

namespace
{
// The cell goes out through WriteObject, so its class record comes first and the cell's own data
// after it. GridCellsNamedSeeds parses that record, and the other checks compare whole results of
// this method byte by byte.
Bytes GridCellsSave(const CExtGridCell& cell)
{
    return StoreArchive([&](CArchive& ar) { ar.WriteObject(&cell); });
}

// Loads one cell object; null with the verdict when the bytes were refused.
std::unique_ptr<CExtGridCell> GridCellsLoad(const Bytes& bytes, Verdict* pVerdict)
{
    // Starts null because a refused input can throw out of ReadObject before anything is assigned
    // here.
    CObject* pObject = nullptr;
    *pVerdict = LoadArchive(bytes, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); });
    // Ownership is taken before the verdict is looked at, so the early returns below delete
    // whatever object was made.
    std::unique_ptr<CObject> owner(pObject);
    if (pVerdict->outcome != Outcome::Loaded)
        return nullptr;
    // An archive may hold a null object, which ReadObject returns without an exception. There is
    // then no cell to question, so it counts as a refusal and not as a fault.
    if (pObject == nullptr) {
        *pVerdict = Verdict::Refused("a null object");
        return nullptr;
    }
    // ReadObject was already told which class to expect. This checks its answer independently,
    // before the static_cast below relies on it.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CExtGridCell))) {
        *pVerdict = Verdict::Fault("an object that is no cell was made");
        return nullptr;
    }
    // The object passes from the CObject owner to the caller's pointer. After release() the owner
    // holds nothing, so it is not deleted twice.
    return std::unique_ptr<CExtGridCell>(static_cast<CExtGridCell*>(owner.release()));
}

// Reduces a comparison result to -1, 0 or 1, since two Compare calls need to agree in sign only: 5
// one way and -1 the other are still opposite answers.
int GridCellsSign(int n)
{
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

// What a loaded cell must answer: text, VARIANT, comparisons and clones.
std::string GridCellsAnswers(const CExtGridCell& cell, const Bytes& saved)
{
    // The text is compared with nothing. The call only has to get through for whatever state the
    // bytes have loaded.
    CString strText;
    cell.TextGet(strText);
    VARIANT v;
    ::VariantInit(&v);
    // In the chain below the first matching class decides. A cell that matches none of them must
    // answer VT_EMPTY or VT_BSTR, except a CExtGridCellVariant, whose type is left open.
    cell.VariantGet(&v);
    // A check box answers its state 0, 1 or 2 as VT_UI4, a radio button 0 or 1, a Boolean
    // cell VT_BOOL.
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellCheckBox))) {
        // The type is tested before ulVal, because that member of the union means something only
        // when vt is VT_UI4.
        if (v.vt != VT_UI4 || v.ulVal > 2)
            return "a check box's VARIANT is not its state";
    } else if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellPictureBase))) {
        // A picture: an OLE picture object, nothing without a bitmap.
        if (v.vt != VT_EMPTY && v.vt != VT_DISPATCH)
            return "a picture cell's VARIANT is no picture object";
    } else if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellRadioButton))) {
        if (v.vt != VT_UI4 || v.ulVal > 1)
            return "a radio button's VARIANT is not its state";
    } else if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellBool))) {
        if (v.vt != VT_BOOL)
            return "a Boolean cell's VARIANT is no VT_BOOL";
    } else if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellDateTime)) || cell.IsKindOf(RUNTIME_CLASS(CExtGridCellDuration))) {
        // A date or a span: its value, an error for an invalid one, nothing for null.
        if (v.vt != VT_EMPTY && v.vt != VT_ERROR && v.vt != VT_DATE && v.vt != VT_R8)
            return "a date or span cell's VARIANT is of another type";
    } else if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellHotKey)) || cell.IsKindOf(RUNTIME_CLASS(CExtGridCellIPAddress)) ||
               cell.IsKindOf(RUNTIME_CLASS(CExtGridCellColor))) {
        if (v.vt != VT_UI4 && v.vt != VT_UINT)
            return "a packed value's VARIANT is no unsigned number";
    } else if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellFont))) {
        if (v.vt != VT_EMPTY && v.vt != VT_DISPATCH)
            return "a font cell's VARIANT is no font object";
    } else if (!cell.IsKindOf(RUNTIME_CLASS(CExtGridCellVariant)) && v.vt != VT_EMPTY && v.vt != VT_BSTR)
        return "the base VARIANT of a cell is neither empty nor a text";
    // The VARIANT may own a string or an object reference (VT_BSTR, VT_DISPATCH), so it is cleared
    // once its type has been checked.
    ExtVariantClear(&v);
    if (cell.Compare(6, cell, 0xB0000, 0x80, 0) != 0)
        return "a cell does not compare equal to itself";
    // The partner for the next comparison is a new cell of exactly the same class, made through
    // the runtime class as the archive makes one. CreateObject gives null for a class that cannot
    // be created dynamically.
    std::unique_ptr<CObject> pFresh(cell.GetRuntimeClass()->CreateObject());
    if (pFresh == nullptr)
        return "the cell's class makes no new cell";
    const CExtGridCell& fresh = *static_cast<CExtGridCell*>(pFresh.get());
    // Lat/long cells compare by the asking cell's own mode (longitude first, latitude only, ...),
    // so two of them in different modes need not agree on their order.
    const CExtGridCellLL* pLL = DYNAMIC_DOWNCAST(CExtGridCellLL, const_cast<CExtGridCell*>(&cell));
    // pLL is null for other kinds of cell, which are therefore compared in both directions below.
    // The cast of the new cell holds because it has the class of the cell asked.
    const bool bModesDiffer = pLL != nullptr && pLL->GetMode() != static_cast<const CExtGridCellLL&>(fresh).GetMode();
    // If the loaded cell answers 5 against the new one, the new one must answer something
    // negative; if one side answers 0, so must the other.
    if (!bModesDiffer
        && GridCellsSign(cell.Compare(6, fresh, 0xB0000, 0x80, 0)) != -GridCellsSign(fresh.Compare(6, cell, 0xB0000, 0x80, 0)))
        return "comparison with a new cell is not antisymmetric";
    // Without an allocator the clone lives on the ordinary heap, so a unique_ptr may delete it.
    // The clone further down must not be handled this way.
    std::unique_ptr<CExtGridCell> pHeap(cell.Clone(nullptr));
    if (pHeap == nullptr || pHeap->GetRuntimeClass() != cell.GetRuntimeClass())
        return "the heap clone is missing or of another class";
    // Equal bytes show that the clone took over all that the stored form carries, including layers
    // that neither the text nor Compare would reveal.
    if (GridCellsSave(*pHeap) != saved)
        return "the heap clone saves other bytes";
    CExtAlloc* pAlloc = CExtAlloc::Create();
    if (pAlloc == nullptr)
        return "no allocator";
    // From here on a failure is noted and not returned at once, so that the clone and the
    // allocator are released on these paths too.
    std::string why;
    CExtGridCell* pOnAlloc = cell.Clone(pAlloc);
    if (pOnAlloc == nullptr)
        why = "no clone on the allocator";
    else if (GridCellsSave(*pOnAlloc) != saved)
        why = "the allocator's clone saves other bytes";
    // A clone made on the allocator has to be given back to it through DestroyAndFree, not
    // deleted. This must happen before Release, while the allocator is still held.
    if (pOnAlloc != nullptr)
        CExtGridCell::DestroyAndFree(pOnAlloc, pAlloc);
    pAlloc->Release();
    // An empty text means that every check held; RunGridCell turns anything else into a fault.
    return why;
}

// Loads a cell, saves it, questions it, then loads the saved bytes into a second cell and saves
// that. The second save is compared with the first and not with the input, because a changed input
// may load and yet be written back in another form.
Verdict RunGridCell(const Bytes& input)
{
    Verdict v = Verdict::Loaded();
    // When no cell comes back, v already says why, be it a refusal or a fault, and is passed on as
    // it is.
    std::unique_ptr<CExtGridCell> pCell = GridCellsLoad(input, &v);
    if (pCell == nullptr)
        return v;
    // Saved before the questions, since GridCellsAnswers measures both clones against these bytes.
    const Bytes saved = GridCellsSave(*pCell);
    const std::string why = GridCellsAnswers(*pCell, saved);
    if (!why.empty())
        return Verdict::Fault(why);
    Verdict again = Verdict::Loaded();
    std::unique_ptr<CExtGridCell> pAgain = GridCellsLoad(saved, &again);
    // Here even an orderly refusal is a fault, because the bytes came from the cell's own writer
    // and not from the changed input.
    if (pAgain == nullptr)
        return Verdict::Fault("what a loaded cell saves does not load again: " + again.detail);
    if (GridCellsSave(*pAgain) != saved)
        return Verdict::Fault("saving the reloaded cell gives other bytes");
    // The first save travels with the verdict, so that a caller can compare it with the seed it
    // passed in.
    return Verdict::Loaded(saved);
}

// Callback for AfxEnumRuntimeClasses; pData is the vector that takes the classes. A class must be
// CExtGridCell or derive from it, have a creation function, and have a name starting with the 12
// characters of "CExtGridCell". GridCellsTarget calls CreateObject on each entry without a null
// test and so depends on the second condition.
bool GridCellsCollectClass(CRuntimeClass* pClass, void* pData)
{
    // The cell classes of the cell subsystem; the grids' own cells bring their seeds with them.
    if (pClass->IsDerivedFrom(RUNTIME_CLASS(CExtGridCell)) && pClass->m_pfnCreateObject != nullptr &&
        strncmp(pClass->m_lpszClassName, "CExtGridCell", 12) == 0)
        static_cast<std::vector<CRuntimeClass*>*>(pData)->push_back(pClass);
    // The answer is the same for a class passed over as for one taken.
    return true;
}

// Every layer a cell has, filled through the cell's own operations.
void GridCellsFill(CExtGridCell& cell)
{
    // The IsKindOf blocks below are separate ifs, not a chain, so a cell that is of several of
    // these kinds gets several fills, and where two set the same thing the later one stands. A
    // cell that is both a number and a currency cell would end with 4 digits, not 3. Keep the
    // blocks of base classes above those of derived ones.
    cell.ModifyStyle(0x2A0033, 0x40000000);
    // The second argument takes off 0x80, the same bit that GridCellsTarget removes from new
    // string and combo cells, so a filled cell is not stored as an empty one.
    cell.ModifyStyleEx(0x1010, 0x80);
    cell.AuxDataSet(0xA5A5);
    cell.IconIndexSet(3);
    cell.FontIndexSet(1);
    cell.TipTextSet("Hinweis zur Zelle");
    // Each of the ten indexes gets its own pair of colours. For i = 3 the text is 3, 6, 9 and the
    // background 247, 128, 3, the latter with 2 in the high byte, which a store of only the three
    // colour bytes would lose.
    for (INT i = 0; i < 10; ++i) {
        cell.TextColorSet(i, RGB(i, 2 * i, 3 * i));
        cell.BkColorSet(i, 0x02000000 | RGB(250 - i, 128, i));
    }
    cell.FontHeightSet(-15);
    cell.FontWidthSet(6);
    cell.FontWeightSet(700);
    cell.FontItalicSet(true);
    cell.FontUnderlineSet(false);
    cell.FontStrikeOutSet(true);
    cell.FontCharSetSet(238);
    cell.FontQualitySet(4);
    cell.FontFaceNameSet("Courier New");
    cell.JoinSet(CSize(2, 3));
    cell.ExtentSet(4, -1);
    cell.ExtentSet(60);
    cell.ExtentSet(300, 1);
    // ExtraSpaceAccess takes its value through a pointer, hence the local variable. It is given 2
    // and then 1 under different last flags, so the two settings stay distinguishable in the saved
    // bytes.
    INT nSpace = 2;
    cell.ExtraSpaceAccess(&nSpace, false, true);
    nSpace = 1;
    cell.ExtraSpaceAccess(&nSpace, false, false);
    // All the set bits lie in the upper half of the 64. A store that kept only the low 32 bits
    // would bring back 0.
    cell.ParamSet(0x3FF8000000000000LL);
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellStringDM)) || cell.IsKindOf(RUNTIME_CLASS(CExtGridCellString)))
        cell.TextSet("Kopfzeile \xc4");
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellStringMasked))) {
        // The input description: options, a prompt above 127, a mask and one more rule.
        CExtGridCellStringMasked& masked = static_cast<CExtGridCellStringMasked&>(cell);
        masked.SetFlagBit0(true);
        masked.SetFlagBit1(false);
        masked.SetPromptChar((TCHAR)0xB7);
        masked.SetMask("(###) @@-$$ \xe4");
        // The rule is for the character 0xE4, the one that ends the mask set above, so the mask
        // really contains a character with a rule of its own.
        masked.GetRules().Add(CExtEditWithBehavior::CBehaviorMasked::CharRule((TCHAR)0xE4, nullptr, nullptr, RGB(1, 2, 3)));
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellCheckBox))) {
        CExtGridCellCheckBox& box = static_cast<CExtGridCellCheckBox&>(cell);
        // State 2 is the third state, so three states are allowed before CheckSet(2) asks for it.
        box.TriStateAllow(true);
        box.StateTextSet(0, "Aus");
        box.StateTextSet(1, "Ein");
        box.StateTextSet(2, "Teils \xe4");
        box.StateTextModeSet(true);
        box.CheckSet(2);
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellComboBox))) {
        CExtGridCellComboBox& combo = static_cast<CExtGridCellComboBox&>(cell);
        HIMAGELIST hImages = ::ImageList_Create(8, 8, ILC_COLOR24 | ILC_MASK, 2, 1);
        HDC hdcScreen = ::GetDC(nullptr);
        // At 16 by 8 pixels the bitmap gives ImageList_Add two images of 8 by 8, with the indexes
        // 0 and 1.
        HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 16, 8);
        ::ReleaseDC(nullptr, hdcScreen);
        ::ImageList_Add(hImages, hbm, nullptr);
        ::DeleteObject(hbm);
        combo.ImageListSet(hImages);
        ::ImageList_Destroy(hImages);
        combo.AddString("Apfel", 7);
        combo.AddString("Birne \xe4", 8);
        combo.AddString("", 9);
        // This item carries the images, indent, parameter and colours and is also the one selected
        // below, while item 2 is disabled instead. The stored list thus mixes plain, decorated and
        // disabled items.
        CExtGridCellComboBox::ITEM_INFO* p = combo.GetItemInfo(1);
        p->m_nImageIndex = 0;
        p->m_nCellImageIndex = 1;
        // The list holds only images 0 and 1, so 5 points past its end. The stored form has to
        // carry such an index unchanged.
        p->m_nSelectedImageIndex = 5;
        p->m_nIndent = 2;
        p->m_nParam = -3;
        p->m_clrText = RGB(1, 2, 3);
        p->m_clrBack = RGB(3, 2, 1);
        combo.GetItemInfo(2)->Enable(false);
        combo.EnumModeSet(true);
        combo.CurSelSet(1, true);
        // A check-list's ticks beside its current item.
        if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellCheckListComboBox)))
            combo.ItemParamSet(2, 1);
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellBool))) {
        CExtGridCellBool& b = static_cast<CExtGridCellBool&>(cell);
        b.ValueTextSet(true, "Ja");
        b.ValueTextSet(false, "Nein");
        b.ValueSet(true);
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellHyperLink))) {
        CExtGridCellHyperLink& link = static_cast<CExtGridCellHyperLink&>(cell);
        link.UrlSet("https://example.org/a?b=1");
        link.VisitedColorSet(RGB(9, 8, 7));
        link.HoverUnderlineSet(false);
        link.VisitedColoringSet(false);
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellProgress))) {
        CExtGridCellProgress& progress = static_cast<CExtGridCellProgress&>(cell);
        progress.m_nTextMode = 4;
        progress.m_nBarFlags = 3;
        // The range is uneven around zero and spans 100 units; the position 33 stands 53 units
        // into it.
        progress.m_nMin = -20;
        progress.m_nMax = 80;
        progress.m_nPos = 33;
        progress.m_nStep = 7;
        progress.m_clrBar = RGB(1, 2, 3);
        progress.m_clrBarEnd = RGB(4, 5, 6);
        progress.m_clrText = RGB(7, 8, 9);
        progress.m_clrTextOverBar = RGB(10, 11, 12);
        progress.m_bCrossGradient = true;
        progress.m_nTextOnBarOnly = 1;
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellFile))) {
        CExtGridCellFile& file = static_cast<CExtGridCellFile&>(cell);
        file.TextSet("C:\\Daten\\\xe4.ico");
        file.OpenDialogSet(false);
        file.DefaultExtSet("ico");
        file.DialogFlagsSet(0x80A02);
        file.FilterSet("Symbole (*.ico)|*.ico||");
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellFolder))) {
        CExtGridCellFolder& folder = static_cast<CExtGridCellFolder&>(cell);
        folder.TextSet("C:\\Daten");
        folder.BrowseFlagsSet(0x4251);
        // A hex escape swallows every hex digit that follows it. Here it ends at the h; before a
        // letter from a to f the literal would have to be split.
        folder.CaptionSet("Ordner w\xe4hlen");
        folder.RootFolderSet("C:\\");
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellPictureBase)))
        static_cast<CExtGridCellPictureBase&>(cell).ImageModeSet(3);
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellPicture))) {
        CExtBitmap& bmp = *static_cast<CExtGridCellPicture&>(cell).BitmapGet();
        // One pixel of the 15 gets another colour in the next line, so the stored image is not
        // uniform and a shifted row or column would show.
        bmp.CreateFilled(RGB(200, 10, 30), CSize(5, 3), 0x80);
        bmp.SetPixelColor(1, 1, RGB(0, 90, 255));
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellHeaderFilter))) {
        CExtGridCellHeaderFilter& f = static_cast<CExtGridCellHeaderFilter&>(cell);
        f.m_nFilterFlags = 0x1C;
        f.m_arrConditions[CExtGridCellHeaderFilter::BEGINS] = "B";
        f.m_arrConditions[CExtGridCellHeaderFilter::NOT_ENDS] = "x";
        // The ticked values are a subset of the known ones: "Kirsche" is known but not ticked, so
        // the two lists cannot be swapped without a change in the bytes.
        f.m_arrTickedValues.InsertSortedUnique("Apfel");
        f.m_arrTickedValues.InsertSortedUnique("Birne");
        f.m_arrKnownValues.InsertSortedUnique("Apfel");
        f.m_arrKnownValues.InsertSortedUnique("Birne");
        f.m_arrKnownValues.InsertSortedUnique("Kirsche");
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellVariant))) {
        // A value with a fraction (a number cell's own settings below).
        VARIANT value;
        ::VariantInit(&value);
        value.vt = VT_R8;
        // The fraction .5625 is 9/16, so the number is exact in binary and no rounding enters the
        // comparison. A VT_R8 value owns no memory, so the VARIANT needs no clearing afterwards.
        value.dblVal = -1234.5625;
        static_cast<CExtGridCellVariant&>(cell).AssignVariant(&value);
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellNumber))) {
        CExtGridCellNumber& number = static_cast<CExtGridCellNumber&>(cell);
        number.OptionsSet(2);
        number.DigitCountSet(3);
        number.LeadingZeroSet(0);
        number.NegativeOrderSet(4);
        // In Windows' locale notation "3;2;0" means a group of three digits and then groups of
        // two, so 1234567 splits into 12, 34 and 567.
        number.GroupingSet("3;2;0");
        number.DecimalSeparatorSet(",");
        number.ThousandSeparatorSet("'");
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellPercentage)))
        static_cast<CExtGridCellPercentage&>(cell).SignPositionSet(1);
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellObjectSize)))
        static_cast<CExtGridCellObjectSize&>(cell).UnitSet(3);
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellCurrency))) {
        CExtGridCellCurrency& money = static_cast<CExtGridCellCurrency&>(cell);
        money.OptionsSet(3);
        money.PlainNumberEditSet(false);
        money.DigitCountSet(4);
        money.PositiveOrderSet(3);
        money.CurrencySymbolSet("EUR");
        money.GroupingSet("3;0");
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellUpDownColorPart)))
        static_cast<CExtGridCellUpDownColorPart&>(cell).PartSet(3);
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellUpDownRectPart)))
        static_cast<CExtGridCellUpDownRectPart&>(cell).PartSet(4);
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellFraction)))
        static_cast<CExtGridCellFraction&>(cell).FractionModeSet(7);
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellScientific)))
        static_cast<CExtGridCellScientific&>(cell).DecimalsSet(5);
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellSystemNumberCurrencyBase))) {
        CExtGridCellSystemNumberCurrencyBase& number = static_cast<CExtGridCellSystemNumberCurrencyBase&>(cell);
        // The range is set before the value, and -1234.5678 lies inside it. The value also has one
        // decimal more than the 3 fraction digits set below, so a store of the displayed text
        // alone would lose the last one.
        number.RangeSet(-5000.0, 5000.0);
        number.DoubleSet(-1234.5678);
        number.MaxIntegerDigitsSet(-6);
        number.FractionDigitsSet(3);
        number.IntegerPartColorSet(RGB(1, 2, 3));
        number.BracketsColorSet(RGB(200, 100, 50));
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellSlider))) {
        CExtGridCellSlider& slider = static_cast<CExtGridCellSlider&>(cell);
        slider.AssignInt32(35);
        slider.m_nLineSize = 3;
        slider.m_nPageSize = 15;
        // These are plain assignments made after the value, and nothing here fits the value to
        // them. 35 lies within -10 to 90; keep it there when changing either end.
        slider.m_nMin = -10;
        slider.m_nMax = 90;
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellInplaceSlider))) {
        CExtGridCellInplaceSlider& slider = static_cast<CExtGridCellInplaceSlider&>(cell);
        slider.TotalSet(500);
        slider.PageSet(25);
        slider.ArrowExtentHSet(16);
        slider.ArrowExtentVSet(14);
        slider.BarExtentHSet(80);
        slider.BarExtentVSet(-1);
        // The position comes after the total and the page, so 120 is set against a total of 500
        // and not against the new cell's own.
        slider.PositionSet(120);
        slider.TextSet("Pegel \xe4");
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellDateTime))) {
        CExtGridCellDateTime& dt = static_cast<CExtGridCellDateTime&>(cell);
        dt.ModeSet(2);
        dt.ClockSet(1);
        dt.ValueSetParts(2024, 12, 24, 18, 30, 5);
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellDuration))) {
        CExtGridCellDuration& span = static_cast<CExtGridCellDuration&>(cell);
        span.OptionsSet(1);
        span.EditorLimitSet(500);
        // The span counts in days: 1.5 is one day and twelve hours, so both the whole and the
        // fractional part are in use.
        span.ValueSet(COleDateTimeSpan(1.5));
    }
    // The key is in the low word and the modifier flags are in the high word: 'K' is 0x4B and
    // FCONTROL | FVIRTKEY is 0x09, which packs to 0x0009004B.
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellHotKey)))
        static_cast<CExtGridCellHotKey&>(cell).PackedValueSet(MAKELONG('K', FCONTROL | FVIRTKEY));
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellIPAddress)))
        static_cast<CExtGridCellIPAddress&>(cell).PackedValueSet(0xC0A80001);
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellColor))) {
        CExtGridCellColor& color = static_cast<CExtGridCellColor&>(cell);
        // A COLORREF keeps red in its lowest byte, so the value is 0x800080FF. The top bit lies
        // outside the three colour bytes and has to survive the round trip as well.
        color.ColorValueSet(0x80000000 | RGB(255, 128, 0), true);
        color.TextModeSet(5);
        color.OptionsSet(7);
        color.m_strCustomCaption = "Weitere \xe4";
        color.m_strDefaultCaption = "Automatisch";
        color.m_clrDefault = RGB(1, 2, 3);
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellLL))) {
        CExtGridCellLL& ll = static_cast<CExtGridCellLL&>(cell);
        ll.SetMode(1);
        // Positions are given in seconds of arc: -12.5 degrees become -45000 and 48.25 degrees
        // become 173700.
        ll.SetLongitude(-12.5 * 3600, true);
        ll.SetLatitude(48.25 * 3600, true);
        ll.m_nOptions1 = 0x3C;
        ll.m_nOptions2 = 0x81;
        ll.m_chEast = 'O';
        ll.m_nFractionDigits = 2;
        ll.m_strSeparator = " / ";
        ll.m_nNotificationValue = -7;
        // The fraction of an OLE date is the time of day, so .25 adds six in the morning and the
        // stored date must keep more than whole days.
        ll.m_dtReference = COleDateTime(45000.25);
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellFont))) {
        CExtGridCellFont& font = static_cast<CExtGridCellFont&>(cell);
        LOGFONTA lf;
        // Only five fields are set below. Clearing the whole structure first keeps leftover stack
        // bytes, including those behind the face name's terminator, out of the seed, which has to
        // be the same on each run.
        memset(&lf, 0, sizeof lf);
        lf.lfHeight = -13;
        lf.lfWeight = 700;
        lf.lfItalic = 1;
        lf.lfCharSet = 238;
        strcpy(lf.lfFaceName, "Courier New");
        font.LogFontSet(lf);
        font.TextColorSet(RGB(4, 5, 6));
    }
    if (cell.IsKindOf(RUNTIME_CLASS(CExtGridCellEx))) {
        CExtGridCellEx& ex = static_cast<CExtGridCellEx&>(cell);
        ex.TextLimitSet(80);
        // Two one-bit planes of 32 by 32 pixels: a row takes 32 / 8 = 4 bytes, so a plane takes
        // 128. The first half is the AND mask and the second half the XOR mask.
        BYTE planes[2 * 32 * 4];
        memset(planes, 0xFF, 32 * 4);
        memset(planes + 32 * 4, 0, 32 * 4);
        // AND 1 with XOR 0 leaves the screen as it is, and AND 0 with XOR 0 paints black. Clearing
        // the first byte of rows 4 to 19 makes a black block 8 pixels wide and 16 high, with the
        // hot spot (3, 4) on its top row.
        for (int y = 4; y < 20; ++y)
            planes[y * 4] = 0x00;
        ex.CursorSet(::CreateCursor(::GetModuleHandleA(nullptr), 3, 4, 32, 32, planes, planes + 32 * 4));
    }
}

// Collects the cell classes registered at run time and adds two seeds for each, new and then
// filled. The order of the classes is that of the enumeration, so the tests find seeds by class
// name and not by index.
Target GridCellsTarget()
{
    Target t;
    t.name = "gridcells";
    std::vector<CRuntimeClass*> classes;
    AfxEnumRuntimeClasses(&GridCellsCollectClass, &classes);
    for (CRuntimeClass* pClass : classes) {
        std::unique_ptr<CExtGridCell> pNew(static_cast<CExtGridCell*>(pClass->CreateObject()));
        // A string cell of the provider's text memory applies its text when it is read, so it
        // is never empty after a read: its new seed is written in that form.
        // A combo cell selects its stored item (or none) when it is read, which makes it no
        // longer empty: the same.
        if (pNew->IsKindOf(RUNTIME_CLASS(CExtGridCellStringDM)) || pNew->IsKindOf(RUNTIME_CLASS(CExtGridCellComboBox)))
            pNew->ModifyStyleEx(0, 0x80);
        // Must come before GridCellsFill, because the same cell object is filled next and saved
        // again as the second seed.
        t.seeds.push_back(GridCellsSave(*pNew));
        GridCellsFill(*pNew);
        t.seeds.push_back(GridCellsSave(*pNew));
    }
    t.exactSeeds = true;
    // A cursor's bitmaps may describe more than their bytes (run-length images): the bitmap
    // reader's own bound.
    t.allocationCap = static_cast<size_t>(__EXT_DIB_MAX_BLOCK_BYTES) + (1u << 20);
    t.allocationTotalCap = 2 * t.allocationCap;
    t.run = RunGridCell;
    return t;
}

// ---- the lat/long settings' own stored form, without a cell around it -------------------------

class FuzzLLProperties : public CExtLLBaseControlProperties
{
public:
    // There is no control and no window behind these settings, so both questions about one are
    // answered with null.
    HWND GetControlHwnd() const override { return nullptr; }
    HWND GetNotificationReceiver() const override { return nullptr; }
};

// The reference is not const because Serialize serves both directions and is no const method, even
// when it only writes.
Bytes FuzzLLSave(FuzzLLProperties& p)
{
    return StoreArchive([&](CArchive& ar) { p.Serialize(ar); });
}

// A refused form leaves the settings as they were; a loaded one shows its text (whatever mode,
// characters and fraction digits it carries), reads that text, and saves to a stable form.
Verdict RunLLProperties(const Bytes& input)
{
    FuzzLLProperties p;
    // Taken before the load, as the state that a refused input must leave untouched.
    const Bytes before = FuzzLLSave(p);
    const Verdict v = LoadArchive(input, [&](CArchive& ar) { p.Serialize(ar); });
    // This covers every outcome except a load, not only refusals. If the settings changed, that
    // fault replaces the original verdict.
    if (v.outcome != Outcome::Loaded) {
        if (FuzzLLSave(p) != before)
            return Verdict::Fault("a refused form changed the settings");
        return v;
    }
    const CString strText = p.GetText();
    CExtLongitude lon;
    CExtLatitude lat;
    // Parses into two loose values first. The result is not looked at, so a text that cannot be
    // read back is no fault here.
    p.ParseText(strText, lon, lat);
    // This reads the text into the settings themselves before they are saved, so the saved bytes
    // may differ from the input. For the seeds they must not: SeedsSaveToTheirOwnBytes fails if
    // reading their own text alters a stored value.
    p.SetFromText(strText);
    const Bytes saved = FuzzLLSave(p);
    FuzzLLProperties again;
    const Verdict v2 = LoadArchive(saved, [&](CArchive& ar) { again.Serialize(ar); });
    if (v2.outcome != Outcome::Loaded)
        return Verdict::Fault("what loaded settings save does not load again: " + v2.detail);
    // Only the two saves are compared. The reloaded settings do not go through the text again.
    if (FuzzLLSave(again) != saved)
        return Verdict::Fault("saving the reloaded settings gives other bytes");
    return Verdict::Loaded(saved);
}

Target LLPropertiesTarget()
{
    Target t;
    t.name = "llprops";
    // One object gives both seeds: saved as constructed, then changed member by member and saved
    // again.
    FuzzLLProperties p;
    t.seeds.push_back(FuzzLLSave(p));
    p.SetMode(1);
    p.m_chEast = 'O';
    p.m_chSeparator = (CHAR)0xB0;
    p.m_nFractionDigits = 5;
    p.m_strSeparator = " / ";
    p.m_nNotificationValue = -9;
    p.m_dtReference = COleDateTime(45000.5);
    p.m_nOptions1 = 0xA5;
    p.m_nOptions2 = 0x5A;
    // Seconds of arc as in GridCellsFill, -45000 here and 173700 below, though without the second
    // argument used there.
    p.SetLongitude(-12.5 * 3600);
    p.SetLatitude(48.25 * 3600);
    t.seeds.push_back(FuzzLLSave(p));
    t.exactSeeds = true;
    t.run = RunLLProperties;
    return t;
}
}  // namespace

// A class that loses its registration just drops out of GridCellsTarget. The lower bound of 96,
// two seeds for each of the 48 classes, makes that a failure, while added classes still pass.
TEST(FuzzGridCells, SeedsOfEveryClassSaveToTheirOwnBytes)
{
    const Target t = GridCellsTarget();
    // The 48 cell classes, new and filled.
    EXPECT_GE(t.seeds.size(), 96u);
    ExpectSeedsSaveAsWritten(t, 0, t.seeds.size());
}

namespace {
// The seeds by the class name each was written under.
std::vector<std::pair<std::string, Bytes>> GridCellsNamedSeeds(const Target& t)
{
    // An object as written first: the new-class tag 0xFFFF, the schema word, the name's length
    // and the name, then the cell.
    std::vector<std::pair<std::string, Bytes>> named;
    for (const Bytes& seed : t.seeds) {
        // An EXPECT records the failure but carries on, so the size is tested again in the next
        // line before any byte is read. ASSERT cannot be used because this function returns a
        // value.
        EXPECT_GE(seed.size(), 6u);
        if (seed.size() < 6 || seed[0] != 0xFF || seed[1] != 0xFF) {
            ADD_FAILURE() << "a seed without the new-class tag";
            continue;
        }
        // The length is a little-endian word at offset 4, behind the two bytes of the tag and the
        // two of the schema. For "CExtGridCellLL" it is 14, so the name fills bytes 6 to 19 and
        // the seed needs at least 20.
        const size_t nLen = seed[4] | (seed[5] << 8);
        if (seed.size() < 6 + nLen) {
            ADD_FAILURE() << "a seed shorter than its class name";
            continue;
        }
        // The whole seed is kept beside the name, record included, so that two seeds of a class
        // can be compared as they were written.
        named.emplace_back(std::string(seed.begin() + 6, seed.begin() + 6 + (long)nLen), seed);
    }
    return named;
}

// Each class is among the seeds, new and filled (the filled seed differs from the new one, so
// the fill reached the class's own members or its value).
void ExpectNewAndFilledSeeds(const Target& t, std::initializer_list<const char*> classes)
{
    const std::vector<std::pair<std::string, Bytes>> named = GridCellsNamedSeeds(t);
    for (const char* szClass : classes) {
        std::vector<Bytes> seeds;
        for (const auto& n : named)
            if (n.first == szClass)
                seeds.push_back(n.second);
        // ASSERT and not EXPECT, because the next line indexes both seeds. A misspelt or
        // unregistered class name gives 0 here and ends the check for the rest of the list.
        ASSERT_EQ(2u, seeds.size()) << szClass << ": a new and a filled seed";
        EXPECT_NE(seeds[0], seeds[1]) << szClass;
    }
}
}  // namespace

TEST(FuzzGridCells, SeedsCoverTheValueAndTextCellsNewAndFilled)
{
    // Names must match exactly; a derived class does not stand in for its base. Some, such as
    // CExtGridCellPassword, have no block of their own in GridCellsFill and differ from new
    // through the common layers or the block of a base.
    ExpectNewAndFilledSeeds(GridCellsTarget(), {
        "CExtGridCellVariant",          "CExtGridCellString",          "CExtGridCellStringDM",
        "CExtGridCellPassword",         "CExtGridCellStringMasked",    "CExtGridCellNumberBase",
        "CExtGridCellNumber",           "CExtGridCellCurrency",        "CExtGridCellPercentage",
        "CExtGridCellObjectSize",       "CExtGridCellSystemNumberCurrencyBase",
        "CExtGridCellSystemNumber",     "CExtGridCellSystemCurrency",  "CExtGridCellFraction",
        "CExtGridCellScientific",       "CExtGridCellUpDown",          "CExtGridCellUpDownColorPart",
        "CExtGridCellUpDownFontWeight", "CExtGridCellUpDownRectPart",  "CExtGridCellLL",
    });
}

// The cells that pick their value in a popup or a dialog: date and duration, hot key, address
// and position, colour, check list and font faces, font, file, folder and file image, pictures.
TEST(FuzzGridCells, SeedsCoverThePickingCellsNewAndFilled)
{
    // CExtGridCellLL is in the list above as well, which does no harm since each test builds its
    // own target.
    ExpectNewAndFilledSeeds(GridCellsTarget(), {
        "CExtGridCellDateTime",      "CExtGridCellDuration",          "CExtGridCellHotKey",
        "CExtGridCellIPAddress",     "CExtGridCellLL",                "CExtGridCellColor",
        "CExtGridCellCheckListComboBox", "CExtGridCellFontFaceName",  "CExtGridCellFont",
        "CExtGridCellFile",          "CExtGridCellFolder",            "CExtGridCellFileImage",
        "CExtGridCellPictureBase",   "CExtGridCellPicture",           "CExtGridCellPictureRef",
    });
}

TEST(FuzzGridCells, MutatedCells)
{
    RunFromEnvironment(GridCellsTarget(), 2000);
}

TEST(FuzzLLProperties, SeedsSaveToTheirOwnBytes)
{
    const Target t = LLPropertiesTarget();
    // Stops the test before the next line indexes the two seeds. That line shows that the changes
    // made in LLPropertiesTarget do reach the stored form.
    ASSERT_EQ(2u, t.seeds.size());
    EXPECT_NE(t.seeds[0], t.seeds[1]);
    ExpectSeedsSaveAsWritten(t, 0, t.seeds.size());
}

TEST(FuzzLLProperties, MutatedForms)
{
    RunFromEnvironment(LLPropertiesTarget(), 2000);
}
