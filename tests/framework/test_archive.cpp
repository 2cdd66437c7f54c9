/*
 * Pins down the byte format of CArchive and its behaviour on good, damaged and cut-off input.
 * Tests run a lambda through Store to get the bytes a storing archive produces, compare them with
 * hand-written ones, and pass bytes to Load, which turns an archive exception into its cause
 * number and gives -1 for success. Tests about file positions, caller buffers, streams and pipes
 * build their archives directly. Stored data may sit in the archive's buffer until it is closed or
 * destroyed, so that must happen before the file is examined. Objects created by loading belong to
 * the test, which deletes each one once, however many pointers lead to it.
 */
#include <framework/framework.h>
#include <gtest/gtest.h>
#include <vector>

// Same name and schema as the program's document class.
class CTelvDoc : public CObject
{
    DECLARE_SERIAL(CTelvDoc)
public:
    int m_nValue = 0;
    // Set only while loading; in an object built in memory it stays 0.
    UINT m_nLoadedSchema = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nValue;
        else
        {
            // The schema belongs to the object being read at the moment, so it is fetched inside
            // Serialize, before anything else is taken from the archive.
            m_nLoadedSchema = ar.GetObjectSchema();
            ar >> m_nValue;
        }
    }
};
// The flag lets records of other schemas load: SchemaChecks feeds this class schemas 1 and 3. It
// is not written itself, as the stored record carries plain 2.
IMPLEMENT_SERIAL(CTelvDoc, CObject, 2 | VERSIONABLE_SCHEMA)

// A class that accepts only its own schema.
class CStrict : public CObject
{
    DECLARE_SERIAL(CStrict)
public:
    CString m_strText;
    // A link without ownership. The class has no destructor that follows it, so cycles are
    // possible and the tests delete the linked objects themselves.
    CStrict* m_pNext = nullptr;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_strText << m_pNext;
        else
        {
            CObject* p = nullptr;
            ar >> m_strText >> p;
            m_pNext = static_cast<CStrict*>(p);
        }
    }
};
// Without the versionable flag only schema 5 is accepted; a record with schema 4 raises badSchema.
IMPLEMENT_SERIAL(CStrict, CObject, 5)

namespace {

// Rewinds and reads the whole file, whatever its position was. An empty file gives an empty vector
// without a read.
std::vector<BYTE> Bytes(CMemFile& f)
{
    std::vector<BYTE> v((size_t)f.GetLength());
    f.SeekToBegin();
    if (!v.empty())
        f.Read(v.data(), (UINT)v.size());
    return v;
}

template <class Fn>
std::vector<BYTE> Store(Fn fn, int nBufSize = 4096)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store, nBufSize);
        fn(ar);
        // Closing writes out what is still buffered; without it Bytes could see a file that is too
        // short.
        ar.Close();
    }
    return Bytes(f);
}

// Loads from bytes; returns the cause of the archive exception, or -1 when none.
template <class Fn>
int Load(const std::vector<BYTE>& bytes, Fn fn, int nBufSize = 4096)
{
    CMemFile f;
    if (!bytes.empty())
        f.Write(bytes.data(), (UINT)bytes.size());
    // Writing left the file pointer at the end, so without the rewind the archive would find
    // nothing to read.
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load, nBufSize);
    try
    {
        fn(ar);
    }
    catch (CArchiveException* e)
    {
        // The cause is copied first because Delete may free the exception object. Other exception
        // types are not caught and reach the test itself.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// The layout is the one the rec lambda in SchemaChecks builds: a new-class tag, the schema 2 and
// the name length 8 as little-endian words, then the name without a terminator, 14 bytes in all.
const BYTE kTelvDocRecord[] = {0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00, 'C', 'T', 'e', 'l', 'v', 'D', 'o', 'c'};

} // namespace

TEST(Archive, DocumentClassRecordBytes)
{
    auto bytes = Store([](CArchive& ar) { ar.SerializeClass(RUNTIME_CLASS(CTelvDoc)); });
    ASSERT_EQ(bytes.size(), sizeof kTelvDocRecord);
    EXPECT_EQ(0, memcmp(bytes.data(), kTelvDocRecord, sizeof kTelvDocRecord));

    // Neither a real schema nor the -1 used for success, so a lambda that never ran would be
    // noticed.
    int nSchema = -2;
    EXPECT_EQ(-1, Load(bytes, [&](CArchive& ar) {
                  ar.SerializeClass(RUNTIME_CLASS(CTelvDoc));
                  nSchema = (int)ar.GetObjectSchema();
              }));
    EXPECT_EQ(nSchema, 2);
}

TEST(Archive, ScalarsAreLittleEndian)
{
    // The values lie back to back without padding: 1 + 2 + 4 + 4 + 4 + 8 + 4 + 8 = 35 bytes. The
    // casts matter, since the argument's type decides how many bytes are written.
    auto bytes = Store([](CArchive& ar) {
        ar << (BYTE)0x12 << (WORD)0x3456 << (DWORD)0x789ABCDE << (int)-2 << (LONG)0x01020304 << 1.5 << 0.25f
           << (ULONGLONG)0x1122334455667788ULL;
    });
    const BYTE expected[] = {0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03,
                             0x02, 0x01, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0x80, 0x3E, 0x88, 0x77,
                             0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    ASSERT_EQ(bytes.size(), sizeof expected);
    EXPECT_EQ(0, memcmp(bytes.data(), expected, sizeof expected));
}

TEST(Archive, SecondObjectOfAClassIsAClassBackReference)
{
    CTelvDoc a, b;
    a.m_nValue = 11;
    b.m_nValue = 22;
    auto bytes = Store([&](CArchive& ar) { ar << &a << &b << &a; });
    // new class record, object a, class reference 0x8000|1, object b, object reference 2
    std::vector<BYTE> expected(kTelvDocRecord, kTelvDocRecord + sizeof kTelvDocRecord);
    // Classes and objects share one numbering: the class took 1, a took 2 and b took 3. So 0x8001
    // means "class 1 again", and the final 0x0002 means object a.
    const BYTE rest[] = {11, 0, 0, 0, 0x01, 0x80, 22, 0, 0, 0, 0x02, 0x00};
    expected.insert(expected.end(), rest, rest + sizeof rest);
    EXPECT_EQ(bytes, expected);

    CObject *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
    ASSERT_EQ(-1, Load(bytes, [&](CArchive& ar) { ar >> p1 >> p2 >> p3; }));
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->GetRuntimeClass(), RUNTIME_CLASS(CTelvDoc));
    EXPECT_EQ(p2->GetRuntimeClass(), RUNTIME_CLASS(CTelvDoc));
    EXPECT_EQ(static_cast<CTelvDoc*>(p1)->m_nValue, 11);
    EXPECT_EQ(static_cast<CTelvDoc*>(p2)->m_nValue, 22);
    EXPECT_EQ(static_cast<CTelvDoc*>(p2)->m_nLoadedSchema, 2u);
    EXPECT_EQ(p3, p1); // same object, not a copy
    delete p1;
    delete p2;
}

TEST(Archive, ObjectGraphsWithNullAndSharedLinks)
{
    CStrict a, b;
    a.m_strText = "erstes";
    b.m_strText = "zweites";
    a.m_pNext = &b;
    b.m_pNext = &a; // a cycle
    // Storing a stores b through the link, and b's link leads back to a. By then a already has its
    // number, so a reference is written and the recursion ends.
    auto bytes = Store([&](CArchive& ar) { ar << &a << (CObject*)nullptr; });
    // Starts as a non-null dummy so that the null found later must come from the archive.
    CObject *p = nullptr, *pNull = (CObject*)1;
    ASSERT_EQ(-1, Load(bytes, [&](CArchive& ar) {
                  p = ar.ReadObject(RUNTIME_CLASS(CStrict));
                  ar >> pNull;
              }));
    CStrict* pa = static_cast<CStrict*>(p);
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pa->m_pNext, nullptr);
    EXPECT_EQ(pa->m_strText, "erstes");
    EXPECT_EQ(pa->m_pNext->m_strText, "zweites");
    EXPECT_EQ(pa->m_pNext->m_pNext, pa);
    EXPECT_EQ(pNull, nullptr);
    // The second object goes first, because it can be reached only through pa.
    delete pa->m_pNext;
    delete pa;
}

TEST(Archive, SchemaChecks)
{
    struct Row
    {
        const char* what;
        std::vector<BYTE> record;
        const CRuntimeClass* requested;
        int cause;         // expected archive exception, -1 for none
        int loadedSchema;  // object schema when accepted
    };
    // Builds a class record by hand. rec(5, "CStrict") gives FF FF, 05 00, 07 00 and the seven
    // letters. The high byte of the length is fixed at 0, so names must stay below 256 characters.
    auto rec = [](WORD schema, const char* name) {
        std::vector<BYTE> v = {0xFF, 0xFF, (BYTE)schema, (BYTE)(schema >> 8), (BYTE)strlen(name), 0};
        v.insert(v.end(), name, name + strlen(name));
        return v;
    };
    // A null requested class accepts any class. In the last two rows, 0x8005 carries the class bit
    // but refers to an index not yet assigned, while 0x0000 lacks the class bit altogether.
    const Row rows[] = {
        {"strict class, own schema", rec(5, "CStrict"), RUNTIME_CLASS(CStrict), -1, 5},
        {"strict class, other schema", rec(4, "CStrict"), RUNTIME_CLASS(CStrict), CArchiveException::badSchema, 0},
        {"versionable, older schema", rec(1, "CTelvDoc"), RUNTIME_CLASS(CTelvDoc), -1, 1},
        {"versionable, newer schema", rec(3, "CTelvDoc"), RUNTIME_CLASS(CTelvDoc), -1, 3},
        {"unknown class", rec(1, "CNobody"), nullptr, CArchiveException::badClass, 0},
        {"other class than requested", rec(5, "CStrict"), RUNTIME_CLASS(CTelvDoc), CArchiveException::badClass, 0},
        {"class reference never defined", {0x05, 0x80}, nullptr, CArchiveException::badIndex, 0},
        {"object tag where a class belongs", {0x00, 0x00}, nullptr, CArchiveException::badIndex, 0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        int schema = -1;
        int cause = Load(r.record, [&](CArchive& ar) {
            ar.ReadClass(r.requested);
            // Skipped when ReadClass throws, so the schema is compared only for rows that expect
            // success.
            schema = (int)ar.GetObjectSchema();
        });
        EXPECT_EQ(cause, r.cause);
        if (r.cause == -1)
        {
            EXPECT_EQ(schema, r.loadedSchema);
        }
    }
}

TEST(Archive, EveryTruncationRaisesEndOfFile)
{
    CStrict a, b;
    // 300 characters are more than the 128-byte buffer used for loading, so cuts fall behind
    // buffer refills as well as inside the first buffer.
    a.m_strText = CString('x', 300);
    b.m_strText = "b";
    a.m_pNext = &b;
    auto full = Store([&](CArchive& ar) { ar << &a << 3.25 << (DWORD)7; });
    for (size_t n = 0; n < full.size(); ++n)
    {
        std::vector<BYTE> cut(full.begin(), full.begin() + n);
        CObject* p = nullptr;
        int cause = Load(cut, [&](CArchive& ar) {
            double d;
            DWORD dw;
            ar >> p >> d >> dw;
        }, 128);
        EXPECT_EQ(cause, CArchiveException::endOfFile) << "cut at " << n;
        // Set when the cut lies behind both objects, in the trailing double or DWORD. The load
        // still fails then, but the two objects exist and need deleting.
        if (p)
        {
            delete static_cast<CStrict*>(p)->m_pNext;
            delete p;
        }
    }
}

TEST(Archive, StringLengthPrefixes)
{
    struct Row
    {
        int length;
        size_t prefix;
    };
    // One byte holds lengths up to 254, as 0xFF announces a word: 1 + 2 = 3. The word stops at
    // 65533, because 0xFFFE marks wide text and 0xFFFF announces a DWORD: 1 + 2 + 4 = 7.
    const Row rows[] = {{0, 1}, {1, 1}, {254, 1}, {255, 3}, {65533, 3}, {65534, 7}, {65535, 7}, {70000, 7}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.length);
        CString s;
        for (int i = 0; i < r.length; ++i)
            s += (char)('a' + i % 26);
        auto bytes = Store([&](CArchive& ar) { ar << s; }, 512);
        ASSERT_EQ(bytes.size(), r.prefix + (size_t)r.length);
        if (r.prefix == 1)
            EXPECT_EQ(bytes[0], r.length);
        else if (r.prefix == 3)
        {
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ(bytes[1] | (bytes[2] << 8), r.length);
        }
        else
        {
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ(bytes[1], 0xFF);
            EXPECT_EQ(bytes[2], 0xFF);
            // Copied bytewise because the DWORD starts at offset 3, which is not aligned.
            DWORD n;
            memcpy(&n, &bytes[3], 4);
            EXPECT_EQ(n, (DWORD)r.length);
        }
        CString back;
        EXPECT_EQ(-1, Load(bytes, [&](CArchive& ar) { ar >> back; }, 512));
        EXPECT_EQ(back, s);
    }
}

TEST(Archive, WideMarkedStringIsConverted)
{
    // 0xFF 0xFFFE marks wide characters, then the count, then UTF-16 code units.
    const std::vector<BYTE> bytes = {0xFF, 0xFE, 0xFF, 3, 'G', 0, 0xFC, 0, 't', 0};
    CString s;
    ASSERT_EQ(-1, Load(bytes, [&](CArchive& ar) { ar >> s; }));
    // 0x00FC becomes the single byte 0xFC, which presumes an ANSI code page that has the letter
    // there, such as 1252.
    EXPECT_EQ(s, "G\xFCt");
}

TEST(Archive, DamagedStringLengthFailsWithoutHugeAllocation)
{
    // Claims 0x7FFFFFF0 bytes, delivers four.
    const std::vector<BYTE> bytes = {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c', 'd'};
    CString s;
    // The cause matters as much as the failure: Load catches archive exceptions only, so a memory
    // exception from a huge allocation would not pass as endOfFile.
    EXPECT_EQ(CArchiveException::endOfFile, Load(bytes, [&](CArchive& ar) { ar >> s; }));
}

TEST(Archive, Counts)
{
    struct Row
    {
        DWORD count;
        size_t size;
    };
    // 0xFFFE is the largest count that fits the word. 0xFFFF is the escape for a DWORD behind it,
    // so the count 0xFFFF already takes 2 + 4 = 6 bytes.
    const Row rows[] = {{0, 2}, {0xFFFE, 2}, {0xFFFF, 6}, {0x12345678, 6}};
    for (const Row& r : rows)
    {
        auto bytes = Store([&](CArchive& ar) { ar.WriteCount(r.count); });
        EXPECT_EQ(bytes.size(), r.size);
        DWORD_PTR back = 0;
        EXPECT_EQ(-1, Load(bytes, [&](CArchive& ar) { back = ar.ReadCount(); }));
        EXPECT_EQ(back, r.count);
    }
}

TEST(Archive, ModesAreEnforced)
{
    CMemFile f;
    CArchive ar(&f, CArchive::load);
    try
    {
        ar << (DWORD)1;
        // The insertion might only fill the buffer; flushing forces the matter, so one of the two
        // calls has to throw.
        ar.Flush();
        FAIL() << "writing to a loading archive must throw";
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
        e->Delete();
    }
}

TEST(Archive, BigDataThroughSmallAndCallerBuffers)
{
    std::vector<BYTE> data(100000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (BYTE)(i * 31 + 7);
    // Declared outside the inner scope because the archive works in this memory until its
    // destructor has written the rest.
    BYTE userBuf[256];
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store, sizeof userBuf, userBuf);
        ar << (DWORD)data.size();
        ar.Write(data.data(), (UINT)data.size());
        ar << (WORD)0xBEEF;
    }
    EXPECT_EQ(f.GetLength(), 4u + data.size() + 2u);
    f.SeekToBegin();
    // Read back through a buffer of another size: the buffer must leave no trace in the stored
    // bytes.
    CArchive ar(&f, CArchive::load, 128);
    DWORD n;
    ar >> n;
    ASSERT_EQ(n, data.size());
    std::vector<BYTE> back(n);
    EXPECT_EQ(ar.Read(back.data(), n), n);
    WORD w;
    ar >> w;
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(back, data);
    // Read reports the end by returning 0 bytes, whereas the extraction operators throw endOfFile.
    EXPECT_EQ(ar.Read(&w, 2), 0u);
}

TEST(Archive, ClosingALoadingArchiveLeavesTheFileWhereReadingStopped)
{
    CMemFile f;
    DWORD values[3] = {1, 2, 3};
    f.Write(values, sizeof values);
    f.SeekToBegin();
    {
        CArchive ar(&f, CArchive::load);
        DWORD v;
        ar >> v;
        // The archive may have buffered all 12 bytes to deliver 4. Closing has to move the file
        // back over the unread 8, so that another reader can go on at position 4.
        ar.Close();
    }
    EXPECT_EQ(f.GetPosition(), 4u);
}

TEST(Archive, ThroughAnOleStream)
{
    COleStreamFile sf;
    ASSERT_TRUE(sf.CreateMemoryStream());
    {
        CArchive ar(&sf, CArchive::store);
        ar << CString("Strom") << (DWORD)99;
    }
    // "Strom" takes a length byte and five characters, the DWORD four bytes.
    EXPECT_EQ(sf.GetLength(), 6u + 4u);
    sf.SeekToBegin();
    CArchive ar(&sf, CArchive::load);
    CString s;
    DWORD v;
    ar >> s >> v;
    EXPECT_EQ(s, "Strom");
    EXPECT_EQ(v, 99u);
}

TEST(Archive, BytesLeftCountsTheBufferAndTheFileBehindIt)
{
    // A memory file of 1000 bytes read through a 128-byte buffer.
    CMemFile f;
    std::vector<BYTE> data(1000, 0x5A);
    f.Write(data.data(), (UINT)data.size());
    f.SeekToBegin();
    {
        CArchive ar(&f, CArchive::load, 128);
        EXPECT_EQ(ar.GetBytesLeft(), 1000u);
        DWORD v;
        ar >> v; // fills the buffer: 124 buffered, 872 in the file
        EXPECT_EQ(ar.GetBytesLeft(), 996u);
        std::vector<BYTE> rest(996);
        EXPECT_EQ(ar.Read(rest.data(), 996), 996u);
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
        EXPECT_EQ(ar.Read(&v, 4), 0u);
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
    }
    // A disk file, started in the middle.
    char dir[MAX_PATH], path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    ::GetTempFileNameA(dir, "arc", 0, path);
    {
        CFile disk(path, CFile::modeCreate | CFile::modeReadWrite);
        disk.Write(data.data(), 300);
        disk.Seek(100, CFile::begin);
        CArchive ar(&disk, CArchive::load);
        // Counted from the file's current position: 300 written, started at 100, so 200 remain,
        // and 198 after the WORD.
        EXPECT_EQ(ar.GetBytesLeft(), 200u);
        WORD w;
        ar >> w;
        EXPECT_EQ(ar.GetBytesLeft(), 198u);
    }
    ::DeleteFileA(path);
    // A pipe cannot tell: no claim is refused for it.
    HANDLE r = nullptr, w = nullptr;
    ASSERT_TRUE(::CreatePipe(&r, &w, nullptr, 0));
    DWORD written = 0;
    ::WriteFile(w, data.data(), 16, &written, nullptr);
    {
        CFile pipe(r);
        CArchive ar(&pipe, CArchive::load);
        EXPECT_EQ(ar.GetBytesLeft(), ULLONG_MAX);
        DWORD v;
        ar >> v;
        EXPECT_EQ(v, 0x5A5A5A5Au);
        // Closing would have to move the file back over the unread bytes, which a pipe cannot do,
        // so the archive is dropped without that step.
        ar.Abort();
    }
    ::CloseHandle(w);
    // Storing: nothing to read.
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
}
