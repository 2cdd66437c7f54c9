// VARIANT comparison, release and storage: the comparison table, 64-bit values kept away from
// the platform, the stored forms of every sized type and of texts, and damaged records that
// fail leaving VT_EMPTY, with no text allocated and no object made from stream data.
#include <CExtGridCell.h>

#include "GridCellsTestSupport.h"
#include "ImportSlotPatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The type is written after VariantInit, because that call sets vt to VT_EMPTY. The result is
// handed back as plain bits, so a BSTR or interface pointer put into it later stays the caller's
// to release.
VARIANT VarOf(VARTYPE vt)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = vt;
    return v;
}

VARIANT VarI4(LONG n)
{
    VARIANT v = VarOf(VT_I4);
    v.lVal = n;
    return v;
}

VARIANT VarR8(double d)
{
    VARIANT v = VarOf(VT_R8);
    v.dblVal = d;
    return v;
}

// One object, two interface pointers.
class CVarTwoFaces : public IPersist, public IClassFactory
{
public:
    // IUnknown and IPersist both answer with the IPersist face, so whichever face is asked, the
    // object's identity is one and the same pointer, as COM requires. The casts matter: the two
    // bases lie at different addresses, and a caller must get the one that fits the interface it
    // asked for.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IPersist)
            *ppv = static_cast<IPersist*>(this);
        else if (riid == IID_IClassFactory)
            *ppv = static_cast<IClassFactory*>(this);
        else
        {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)++m_nRefs; }
    // Nothing is deleted at zero, because the tests keep these objects on the stack. The count is
    // there only to be compared.
    ULONG STDMETHODCALLTYPE Release() override { return (ULONG)--m_nRefs; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) override
    {
        *pClassID = CLSID_NULL;
        return S_OK;
    }
    // The call is counted before the interface is looked up, so even a request that then fails
    // leaves its mark in m_nCreated. No new object is made; the factory hands out itself.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID riid, void** ppv) override
    {
        ++m_nCreated;
        return QueryInterface(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
    // Starts at 1 for the test's own hold, so a balanced user of the object brings it back to 1,
    // not 0.
    LONG m_nRefs = 1;
    int m_nCreated = 0;
};

int g_nVarTextAllocs = 0;
// Holds the function the patch displaced. A test fills it from patch.Old() before the first call
// it means to count, since the replacement below calls through it.
void* g_pfnVarTextAllocOld = nullptr;
// Stands in for SysAllocStringByteLen, so the calling convention and parameters must match it
// exactly. It counts and then passes the call on, so that texts are still really allocated.
BSTR WINAPI VarTextAllocCounting(LPCSTR psz, UINT len)
{
    ++g_nVarTextAllocs;
    return ((BSTR(WINAPI*)(LPCSTR, UINT))g_pfnVarTextAllocOld)(psz, len);
}

int g_nVarClearCalls = 0;
void* g_pfnVarClearOld = nullptr;
// The same arrangement for VariantClear: count, then let the platform do the work, so patched code
// behaves as before.
HRESULT WINAPI VarClearCounting(VARIANTARG* pv)
{
    ++g_nVarClearCalls;
    return ((HRESULT(WINAPI*)(VARIANTARG*))g_pfnVarClearOld)(pv);
}

// Stores one value and returns its bytes. hr starts as E_UNEXPECTED, so a callback that never ran
// cannot pass for a success. A failed store is reported but does not stop the test, and the bytes
// written so far are still returned.
CellBytes VarStored(VARIANT& v)
{
    HRESULT hr = E_UNEXPECTED;
    CellBytes bytes = CellsStore([&](CArchive& ar) { hr = ExtVariantSerialize(&v, ar); });
    EXPECT_EQ(S_OK, hr);
    return bytes;
}

// Loads one value and hands back the serializer's code for the caller to judge. Damaged records
// come through here too, so CellsLoad has to give -1 for them as well: a failure may show only in
// the returned HRESULT.
HRESULT VarLoaded(const CellBytes& bytes, VARIANT& v)
{
    HRESULT hr = E_UNEXPECTED;
    EXPECT_EQ(-1, CellsLoad(bytes, [&](CArchive& ar) { hr = ExtVariantSerialize(&v, ar); }));
    return hr;
}
} // namespace

TEST(GridVariant, ComparisonTable)
{
    // The two VT_UNKNOWN values below borrow this object without an AddRef and are not cleared, so
    // its count should still be 1 after the whole table.
    CVarTwoFaces object;
    VARIANT wrapped = VarI4(5);
    VARIANT wrapper = VarOf(VT_BYREF | VT_VARIANT);
    wrapper.pvarVal = &wrapped;
    // A reference to a reference: the comparison has to go from wrapper2 to wrapper to wrapped
    // before it finds the 5.
    VARIANT wrapper2 = VarOf(VT_BYREF | VT_VARIANT);
    wrapper2.pvarVal = &wrapper;
    LONG nByRef = 9;

    struct Case
    {
        const char* what;
        VARIANT left, right;
        int nExpected;
    };
    auto bstrNull = VarOf(VT_BSTR);
    auto bstrEmpty = VarOf(VT_BSTR);
    bstrEmpty.bstrVal = ::SysAllocString(L"");
    auto bstrA = VarOf(VT_BSTR);
    bstrA.bstrVal = ::SysAllocString(L"a");
    auto bstrB = VarOf(VT_BSTR);
    bstrB.bstrVal = ::SysAllocString(L"b");
    // The two pointers differ in value although they belong to one object. They compare as equal
    // only if both are asked for their IUnknown and those answers are compared.
    auto unkPersist = VarOf(VT_UNKNOWN);
    unkPersist.punkVal = static_cast<IPersist*>(&object);
    auto unkFactory = VarOf(VT_UNKNOWN);
    unkFactory.punkVal = static_cast<IClassFactory*>(&object);
    auto boolTrue = VarOf(VT_BOOL);
    boolTrue.boolVal = VARIANT_TRUE;
    // VARIANT_TRUE is -1, so comparing the raw numbers would put it below this 1. The expected 0
    // means that any nonzero value counts as true.
    auto boolOne = VarOf(VT_BOOL);
    boolOne.boolVal = 1;
    auto boolFalse = VarOf(VT_BOOL);
    // Read as signed, 0xFFFFFFFF would be -1 and come before 1. The expected result of 1 holds
    // only for an unsigned comparison.
    auto ui4Max = VarOf(VT_UI4);
    ui4Max.ulVal = 0xFFFFFFFF;
    auto ui4One = VarOf(VT_UI4);
    ui4One.ulVal = 1;
    // The opposite case: the byte 0xFF must be read as -1. Taken as 255 it would come after 1.
    auto i1Minus = VarOf(VT_I1);
    i1Minus.cVal = -1;
    auto i1One = VarOf(VT_I1);
    i1One.cVal = 1;
    auto byrefNull = VarOf(VT_BYREF | VT_I4);
    auto byrefNine = VarOf(VT_BYREF | VT_I4);
    byrefNine.plVal = &nByRef;

    // The rows hold bitwise copies, so they share their BSTRs with the variables above. The texts
    // are freed once, through those variables after the loop, and the rows must not be cleared. A
    // NaN gives -1 on either side, so for VT_R8 swapping the operands does not always swap the
    // sign.
    const Case cases[] = {
        {"I4 3 / -3", VarI4(3), VarI4(-3), 1},
        {"R8 NaN / 0.0", VarR8(std::numeric_limits<double>::quiet_NaN()), VarR8(0.0), -1},
        {"R8 0.0 / NaN", VarR8(0.0), VarR8(std::numeric_limits<double>::quiet_NaN()), -1},
        {"empty BSTR / null BSTR", bstrEmpty, bstrNull, 1},
        {"null BSTR / null BSTR", bstrNull, bstrNull, 0},
        {"null BSTR / empty BSTR", bstrNull, bstrEmpty, -1},
        {"\"a\" / \"b\"", bstrA, bstrB, -1},
        {"wrapped 5 / 4", wrapper, VarI4(4), 1},
        {"twice wrapped 5 / 5", wrapper2, VarI4(5), 0},
        {"two interface pointers of one object", unkPersist, unkFactory, 0},
        {"VARIANT_TRUE / 1", boolTrue, boolOne, 0},
        {"false / true", boolFalse, boolTrue, -1},
        {"UI4 max / 1", ui4Max, ui4One, 1},
        {"I1 -1 / 1", i1Minus, i1One, -1},
        {"by reference, null pointer / 0", byrefNull, VarI4(0), 0},
        {"by reference 9 / 10", byrefNine, VarI4(10), -1},
        {"empty / null", VarOf(VT_EMPTY), VarOf(VT_NULL), 0},
    };
    // The result is compared with exactly -1, 0 or 1, so a function that returned some other
    // positive or negative number would fail here.
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, ExtVariantCompare(&c.left, &c.right)) << c.what;
    EXPECT_EQ(1, object.m_nRefs); // the identities asked for were released
    ::VariantClear(&bstrEmpty);
    ::VariantClear(&bstrA);
    ::VariantClear(&bstrB);
}

TEST(GridVariant, SixtyFourBitValuesStayAwayFromThePlatform)
{
    telvtest::ImportSlotPatch patch("oleaut32.dll", "VariantClear", (void*)&VarClearCounting);
    ASSERT_TRUE(patch.Patched());
    // Must be set before the first clear that reaches the platform, as the counting function calls
    // through this pointer.
    g_pfnVarClearOld = patch.Old();
    g_nVarClearCalls = 0;
    VARIANT v = VarOf(VT_I8);
    v.llVal = 0x1122334455667788LL;
    EXPECT_EQ(S_OK, ExtVariantClear(&v));
    EXPECT_EQ(VT_EMPTY, v.vt);
    EXPECT_EQ(0, v.llVal);
    // VT_I8 is cleared without the platform's help: the value is zeroed and the type becomes
    // VT_EMPTY, while the patched VariantClear sees no call.
    EXPECT_EQ(0, g_nVarClearCalls);
    // The unsigned type is not handled apart and does go to the platform. The counter is not reset
    // in between, so the 1 expected below is this clear's single call.
    v.vt = VT_UI8;
    v.ullVal = 7;
    EXPECT_EQ(S_OK, ExtVariantClear(&v));
    EXPECT_EQ(VT_EMPTY, v.vt);
    EXPECT_EQ(1, g_nVarClearCalls);
    // Clearing a null pointer succeeds, whereas the copy below refuses a null on either side with
    // E_INVALIDARG.
    EXPECT_EQ(S_OK, ExtVariantClear(nullptr));

    VARIANT src = VarOf(VT_I8);
    src.llVal = -5;
    VARIANT dst = VarOf(VT_EMPTY);
    EXPECT_EQ(S_OK, ExtVariantCopy(&dst, &src));
    EXPECT_EQ(VT_I8, dst.vt);
    EXPECT_EQ(-5, dst.llVal);
    EXPECT_EQ(E_INVALIDARG, ExtVariantCopy(nullptr, &src));
    EXPECT_EQ(E_INVALIDARG, ExtVariantCopy(&dst, nullptr));
}

TEST(GridVariant, StoredForms)
{
    VARIANT v = VarI4(7);
    // The type word comes first, low byte first (VT_I4 is 3), then the four data bytes of 7 in the
    // same order.
    EXPECT_EQ((CellBytes{0x03, 0x00, 0x07, 0x00, 0x00, 0x00}), VarStored(v));
    VARIANT text = VarOf(VT_BSTR);
    text.bstrVal = ::SysAllocString(L"ab");
    // After type word 8 comes a 32-bit count in bytes, not characters, with the terminator
    // included: "ab" is (2 + 1) * 2 = 6. The UTF-16 characters follow.
    const CellBytes textForm = {0x08, 0x00, 0x06, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00};
    EXPECT_EQ(textForm, VarStored(text));
    // The same through a stream of the platform, and with a fixed type (no type word).
    IStream* pStream = nullptr;
    ASSERT_EQ(S_OK, ::CreateStreamOnHGlobal(nullptr, TRUE, &pStream));
    // With a fixed type the stream carries no type word, so the loading side must be given the
    // same type; nothing in the data would tell it.
    const VARTYPE vtFixed = VT_BSTR;
    EXPECT_EQ(S_OK, ExtVariantStreamExchange(&text, pStream, true, &vtFixed));
    LARGE_INTEGER zero = {};
    ULARGE_INTEGER size = {};
    // Moving by zero from the current position just reports it, which here is the number of bytes
    // written: 4 for the count and 6 for the text, two fewer than the form with its type word.
    pStream->Seek(zero, STREAM_SEEK_CUR, &size);
    EXPECT_EQ(10u, size.QuadPart);
    // Storing left the position at the end, so the stream is rewound before it is read back.
    pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
    VARIANT back = VarOf(VT_EMPTY);
    EXPECT_EQ(S_OK, ExtVariantStreamExchange(&back, pStream, false, &vtFixed));
    EXPECT_EQ(VT_BSTR, back.vt);
    EXPECT_STREQ(L"ab", back.bstrVal);
    pStream->Release();
    ::VariantClear(&back);
    ::VariantClear(&text);
}

// One value of every sized type: its type word and data bytes, loaded and stored again.
TEST(GridVariant, EverySizedTypeRoundTripsByteExact)
{
    // Many values have the top bit set or bytes that all differ, so a lost sign, a cut width or a
    // swapped byte would show. VT_CY counts ten-thousandths: 0x2710 is 10000, hence 1.0000. The
    // VT_DATE bytes are the double 35840.0.
    const CellBytes forms[] = {
        {0x10, 0x00, 0x85},                                                 // VT_I1
        {0x11, 0x00, 0xFE},                                                 // VT_UI1
        {0x02, 0x00, 0x34, 0x92},                                           // VT_I2
        {0x12, 0x00, 0xFF, 0xEE},                                           // VT_UI2
        {0x0B, 0x00, 0xFF, 0xFF},                                           // VT_BOOL
        {0x03, 0x00, 0x01, 0x02, 0x03, 0x84},                               // VT_I4
        {0x04, 0x00, 0x00, 0x00, 0xC0, 0x3F},                               // VT_R4 1.5
        {0x0A, 0x00, 0x05, 0x40, 0x00, 0x80},                               // VT_ERROR
        {0x13, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},                               // VT_UI4
        {0x16, 0x00, 0x10, 0x00, 0x00, 0x00},                               // VT_INT
        {0x17, 0x00, 0x20, 0x00, 0x00, 0x80},                               // VT_UINT
        {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F},       // VT_R8 NaN
        {0x06, 0x00, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},       // VT_CY 1.0000
        {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xE1, 0x40},       // VT_DATE
        {0x14, 0x00, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x91},       // VT_I8
        {0x15, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},       // VT_UI8
    };
    for (const CellBytes& form : forms)
    {
        // Rebuilds the type from its two bytes, low byte first: 0x0B, 0x00 gives 0x000B, VT_BOOL.
        const VARTYPE vt = (VARTYPE)(form[0] | (form[1] << 8));
        VARIANT v = VarOf(VT_EMPTY);
        EXPECT_EQ(S_OK, VarLoaded(form, v)) << vt;
        EXPECT_EQ(vt, v.vt);
        // The members of the value union share one address, so bVal marks the start of the data
        // whatever the type. Comparing bytes rather than values also lets the NaN row pass, as a
        // NaN is not equal to itself.
        EXPECT_EQ(0, memcmp(&v.bVal, form.data() + 2, form.size() - 2)) << vt;
        EXPECT_EQ(form, VarStored(v)) << vt;
        ExtVariantClear(&v);
    }
}

// Damaged or foreign records fail with E_FAIL and leave VT_EMPTY; no text is allocated for a
// count that cannot be right, and no object is made from a class the stream names.
TEST(GridVariant, DamagedRecordsLeaveEmptyWithNothingAllocatedAndNoObjectMade)
{
    // Registering a class object below needs COM to be initialized on this thread. At the end the
    // class is revoked before COM is shut down.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // A class of this process that OLE would start for a stream naming it.
    const CLSID clsidReal = {0x6c1a4f0e, 0x2b7d, 0x4e55, {0x9a, 0x31, 0x0d, 0x5e, 0x77, 0x12, 0x40, 0x8b}};
    CVarTwoFaces factory;
    DWORD dwRegister = 0;
    // Makes the class really creatable in this process. Without the registration an attempt to
    // create it would fail anyway, and a creation count of 0 would prove nothing.
    ASSERT_EQ(S_OK, ::CoRegisterClassObject(clsidReal, static_cast<IClassFactory*>(&factory), CLSCTX_INPROC_SERVER,
                                            REGCLS_MULTIPLEUSE, &dwRegister));
    telvtest::ImportSlotPatch patch("oleaut32.dll", "SysAllocStringByteLen", (void*)&VarTextAllocCounting);
    ASSERT_TRUE(patch.Patched());
    g_pfnVarTextAllocOld = patch.Old();

    // The count sees what a text allocates.
    g_nVarTextAllocs = 0;
    VARIANT v = VarOf(VT_EMPTY);
    // A sound record first: its one counted allocation proves that the patch is in the loader's
    // path, so the zeros expected for the damaged records mean something.
    EXPECT_EQ(S_OK, VarLoaded({0x08, 0x00, 0x06, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00}, v));
    EXPECT_EQ(VT_BSTR, v.vt);
    EXPECT_EQ(1, g_nVarTextAllocs);

    // Builds an object record: type word, the 16 bytes of the class id as they lie in memory, and
    // eight zero bytes, so that the data does not end right after the class id.
    auto withClsid = [](WORD vt, const CLSID& clsid) {
        CellsBytesBuilder b;
        b.U16(vt);
        const BYTE* p = (const BYTE*)&clsid;
        b.b.insert(b.b.end(), p, p + sizeof clsid);
        b.U32(0).U32(0);
        return b.b;
    };
    // A count past the end must be refused on the count alone: the load stops right after the
    // count field (read through a stream of the platform, whose position tells how far it got).
    struct Case
    {
        const char* what;
        CellBytes bytes;
        // Marks rows that are loaded a second time through an IStream, to check how far the
        // reading went.
        bool countPastEnd;
    };
    // Each row aims at one rule. The odd count of 7 has all its 7 bytes present, so it is refused
    // for being odd, not for missing data. 0xFFFFFFFE is even and so gets past that rule, but not
    // past the size check. The type words 0x2003 and 0x4003 are VT_I4 with the array and the
    // reference bit, and are refused although plain VT_I4 loads.
    const Case cases[] = {
        {"text count 0", {0x08, 0x00, 0x00, 0x00, 0x00, 0x00}, false},
        {"text count 1", {0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x61}, false},
        {"text count odd", {0x08, 0x00, 0x07, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00, 0x00}, false},
        {"text count past the end", {0x08, 0x00, 0x00, 0x01, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00}, true},
        {"text count of nearly 4 GB", {0x08, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x61, 0x00, 0x00, 0x00}, true},
        {"decimal count past the end", {0x0E, 0x00, 0x40, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00}, true},
        {"a type word cut short", {0x03}, false},
        {"sized data cut short", {0x03, 0x00, 0x07, 0x00}, false},
        {"an array", {0x03, 0x20, 0x06, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00}, false},
        {"by reference", {0x03, 0x40, 0x07, 0x00, 0x00, 0x00}, false},
        {"a record", {0x24, 0x00, 0x06, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00}, false},
        {"a VARIANT", {0x0C, 0x00, 0x06, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00}, false},
        {"null", {0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00}, false},
        {"an object of a real class", withClsid(VT_UNKNOWN, clsidReal), false},
        {"a dispatch object of a real class", withClsid(VT_DISPATCH, clsidReal), false},
        {"an object cut short", {0x0D, 0x00, 0x00, 0x00, 0x00}, false},
    };
    for (const Case& c : cases)
    {
        // Reset for each row, so that an allocation is blamed on the record that caused it.
        g_nVarTextAllocs = 0;
        EXPECT_EQ(E_FAIL, VarLoaded(c.bytes, v)) << c.what;
        EXPECT_EQ(VT_EMPTY, v.vt) << c.what;
        EXPECT_EQ(0, g_nVarTextAllocs) << c.what;
        if (c.countPastEnd)
        {
            IStream* pStream = nullptr;
            ASSERT_EQ(S_OK, ::CreateStreamOnHGlobal(nullptr, TRUE, &pStream));
            ASSERT_EQ(S_OK, pStream->Write(c.bytes.data(), (ULONG)c.bytes.size(), nullptr));
            LARGE_INTEGER zero = {};
            pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
            // The load before this one left VT_EMPTY. A value is put back so that finding VT_EMPTY
            // again shows that this load did the clearing.
            v = VarI4(1);
            // No fixed type is passed, so the type word is read from the stream: 2 bytes for it
            // and 4 for the count make the position of 6 expected below.
            EXPECT_EQ(E_FAIL, ExtVariantStreamExchange(&v, pStream, false)) << c.what;
            EXPECT_EQ(VT_EMPTY, v.vt) << c.what;
            ULARGE_INTEGER pos = {};
            pStream->Seek(zero, STREAM_SEEK_CUR, &pos);
            EXPECT_EQ(6u, pos.QuadPart) << c.what << ": read past the count field";
            pStream->Release();
        }
    }
    // Checked after all rows, two of which name the registered class: neither made the loader ask
    // the factory for an object.
    EXPECT_EQ(0, factory.m_nCreated);

    // A null object loads as one.
    EXPECT_EQ(S_OK, VarLoaded(withClsid(VT_DISPATCH, CLSID_NULL), v));
    // The null class id means no object, yet the type from the record is kept, so the result is a
    // null VT_DISPATCH and not VT_EMPTY.
    EXPECT_EQ(VT_DISPATCH, v.vt);
    EXPECT_EQ(nullptr, v.pdispVal);
    // And so does a decimal stored as text.
    EXPECT_EQ(S_OK, VarLoaded({0x0E, 0x00, 0x04, 0x00, 0x00, 0x00, 0x37, 0x00, 0x00, 0x00}, v));
    // A decimal travels as text: count 4 is the character 7 plus its terminator, two bytes each,
    // and the load converts it back to VT_DECIMAL.
    EXPECT_EQ(VT_DECIMAL, v.vt);
    ExtVariantClear(&v);

    ::CoRevokeClassObject(dwRegister);
    ::CoUninitialize();
}

namespace
{
// An object that may answer for IPersistStream and for IPersistStreamInit; each answer is set by
// the test, and the QueryInterface and Save calls are counted.
class CVarPersisted : public IPersistStream, public IPersistStreamInit
{
public:
    // A failing code given here is returned unchanged by QueryInterface, so a test can tell which
    // of the two questions produced the final result.
    CVarPersisted(HRESULT hrStream, HRESULT hrStreamInit) : m_hrStream(hrStream), m_hrStreamInit(hrStreamInit) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid == IID_IUnknown)
            *ppv = static_cast<IPersistStream*>(this);
        else if (riid == IID_IPersistStream)
        {
            // Counted before the answer is chosen, so a refused question counts as well.
            ++m_nAskedStream;
            if (FAILED(m_hrStream))
                return m_hrStream;
            *ppv = static_cast<IPersistStream*>(this);
        }
        else if (riid == IID_IPersistStreamInit)
        {
            ++m_nAskedStreamInit;
            if (FAILED(m_hrStreamInit))
                return m_hrStreamInit;
            *ppv = static_cast<IPersistStreamInit*>(this);
        }
        else
            return E_NOINTERFACE;
        // Only successful answers get here; the refusals above return early and leave the
        // reference count alone.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return (ULONG)--m_nRefs; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) override
    {
        *pClassID = {0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01}};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IStream*) override { return E_NOTIMPL; }
    // Both interfaces declare Save with the same signature, so this one override serves either
    // path. The two bytes are a recognizable mark to look for behind the class id.
    HRESULT STDMETHODCALLTYPE Save(IStream* pStream, BOOL) override
    {
        ++m_nSaved;
        const BYTE data[] = {0x5A, 0xA5};
        return pStream->Write(data, sizeof data, nullptr);
    }
    // Storing succeeds in the tests below despite this answer, so the serializer does not depend
    // on a size announced beforehand.
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }
    HRESULT m_hrStream;
    HRESULT m_hrStreamInit;
    LONG m_nRefs = 1;
    int m_nAskedStream = 0;
    int m_nAskedStreamInit = 0;
    int m_nSaved = 0;
};
} // namespace

// A null object is stored as the null class id and loads back as a null object of its type.
TEST(GridVariant, NullObjectStoresTheNullClassAndLoadsBack)
{
    const VARTYPE types[] = {VT_DISPATCH, VT_UNKNOWN};
    for (VARTYPE vt : types)
    {
        VARIANT v = VarOf(vt);
        // punkVal and pdispVal share the same storage, so this one assignment makes the value null
        // for both types.
        v.punkVal = nullptr;
        // Both types are below 256, so the low byte holds the whole type and the high byte is 0.
        // Sixteen zero bytes of class id follow and end the record.
        CellBytes expected = {(BYTE)vt, 0x00};
        expected.insert(expected.end(), 16, 0x00);
        EXPECT_EQ(expected, VarStored(v)) << vt;
        // Starts as a VT_I4 of 3, so that the type and the null pointer checked below can only
        // come from the load.
        VARIANT back = VarI4(3);
        EXPECT_EQ(S_OK, VarLoaded(expected, back)) << vt;
        EXPECT_EQ(vt, back.vt);
        EXPECT_EQ(nullptr, back.punkVal);
    }
}

// An object is saved through IPersistStream, else through IPersistStreamInit: its class id, then
// what its Save writes. With neither, the second question's answer is the result and nothing
// follows the type word.
TEST(GridVariant, ObjectIsSavedThroughItsPersistInterface)
{
    // The first three fields of the class id are numbers stored low byte first, so 0x11223344
    // becomes 44 33 22 11; its last eight bytes keep their order. The closing 5A A5 is what the
    // object's Save writes.
    const CellBytes saved = {0x0D, 0x00, 0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 0x99, 0xAA,
                             0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01, 0x5A, 0xA5};
    struct Case
    {
        const char* what;
        HRESULT hrStream;
        HRESULT hrStreamInit;
        HRESULT hrExpected;
        CellBytes bytes;
        int nSaved;
        int nAskedStreamInit;
    };
    // When IPersistStream answers, the second interface is not asked for at all. The last row
    // gives the two questions different failure codes, to show that the second one's code is
    // returned.
    const Case cases[] = {
        {"stream", S_OK, S_OK, S_OK, saved, 1, 0},
        {"stream init only", E_NOINTERFACE, S_OK, S_OK, saved, 1, 1},
        {"neither", E_NOINTERFACE, E_NOINTERFACE, E_NOINTERFACE, {0x0D, 0x00}, 0, 1},
        {"neither, the second answering its own code", E_NOINTERFACE, E_ACCESSDENIED, E_ACCESSDENIED, {0x0D, 0x00}, 0, 1},
    };
    for (const Case& c : cases)
    {
        CVarPersisted object(c.hrStream, c.hrStreamInit);
        VARIANT v = VarOf(VT_UNKNOWN);
        v.punkVal = static_cast<IPersistStream*>(&object);
        HRESULT hr = E_UNEXPECTED;
        // Stored directly rather than through VarStored, which expects S_OK, since two of the rows
        // are meant to fail.
        const CellBytes bytes = CellsStore([&](CArchive& ar) { hr = ExtVariantSerialize(&v, ar); });
        EXPECT_EQ(c.hrExpected, hr) << c.what;
        EXPECT_EQ(c.bytes, bytes) << c.what;
        EXPECT_EQ(c.nSaved, object.m_nSaved) << c.what;
        EXPECT_EQ(1, object.m_nAskedStream) << c.what;
        EXPECT_EQ(c.nAskedStreamInit, object.m_nAskedStreamInit) << c.what;
        EXPECT_EQ(1, object.m_nRefs) << c.what; // the interface asked for was released
    }
}

// A text that cannot become its stored type again gives the conversion's code and VT_EMPTY.
TEST(GridVariant, TextThatCannotBeConvertedBackLeavesEmpty)
{
    struct Case
    {
        const char* what;
        CellBytes bytes;
        HRESULT hrExpected;
    };
    // Both records are well formed, so the failure comes from the conversion and not from the
    // E_FAIL checks on damaged data. "1e99" takes (4 + 1) * 2 = 10 bytes, hence the count 0x0A,
    // and lies far beyond the largest DECIMAL, about 7.9e28.
    const Case cases[] = {
        {"decimal \"x\"", {0x0E, 0x00, 0x04, 0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0x00}, DISP_E_TYPEMISMATCH},
        {"decimal \"1e99\"", {0x0E, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x31, 0x00, 0x65, 0x00, 0x39, 0x00, 0x39, 0x00, 0x00, 0x00},
         DISP_E_OVERFLOW},
    };
    for (const Case& c : cases)
    {
        // A value from before must not survive the failed load, so the VARIANT starts out filled.
        VARIANT v = VarI4(5);
        EXPECT_EQ(c.hrExpected, VarLoaded(c.bytes, v)) << c.what;
        EXPECT_EQ(VT_EMPTY, v.vt) << c.what;
    }
}
