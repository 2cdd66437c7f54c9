// The IStream over an archive: directions, chunked copies, seeking, locking and status.
#include <ExtAlloc.h>

#include <framework/filestatus.h>

#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A target stream that records the size of every write and may take fewer bytes than given.
class CStreamRecorder : public IStream
{
public:
    // One entry per Write call, holding the size offered rather than the size taken, so a test can
    // compare the chunk sizes of a copy in order.
    std::vector<ULONG> writes;
    std::vector<BYTE> bytes;
    // The default cap lets every write through whole; a smaller value makes the target take only
    // that many bytes of each call.
    ULONG nTakeAtMost = 0xFFFFFFFF;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The recorder lives on the test's stack, so the reference count is a constant and Release
    // must not delete anything.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    // A short write still returns S_OK, so the caller learns of it from the written count alone.
    // With a cap of 100, an offer of 4096 logs 4096, keeps 100 bytes and reports 100. The count
    // pointer is written without a check and must not be null.
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        writes.push_back(cb);
        const ULONG n = cb < nTakeAtMost ? cb : nTakeAtMost;
        bytes.insert(bytes.end(), (const BYTE*)pv, (const BYTE*)pv + n);
        *pcbWritten = n;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
};

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17 and so on. As 7 is odd, 256 bytes in a row hold
// each value once.
std::vector<BYTE> StreamPattern(size_t n)
{
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = (BYTE)(i * 7 + 3);
    return v;
}

LARGE_INTEGER StreamLarge(LONGLONG n)
{
    LARGE_INTEGER li;
    li.QuadPart = n;
    return li;
}

ULARGE_INTEGER StreamULarge(ULONGLONG n)
{
    ULARGE_INTEGER li;
    li.QuadPart = n;
    return li;
}
} // namespace

TEST(GridArchiveStream, DirectionsAndArguments)
{
    CMemFile file;
    CArchive arStore(&file, CArchive::store);
    CExtArchiveIStream storing(&arStore, false);
    BYTE buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 99 is a marker: a call that leaves the count alone can be told from one that sets it to 0.
    ULONG n = 99;
    EXPECT_EQ(S_FALSE, storing.Read(buf, 4, &n));
    EXPECT_EQ(99u, n); // not touched
    // A zero-byte write succeeds and does set the count, unlike the refused read before it.
    EXPECT_EQ(S_OK, storing.Write(buf, 0, &n));
    EXPECT_EQ(0u, n);
    EXPECT_EQ(E_INVALIDARG, storing.Write(nullptr, 4, &n));
    EXPECT_EQ(S_OK, storing.Write(buf, 8, &n));
    EXPECT_EQ(8u, n);
    // Without this step the eight bytes could still sit in the archive's buffer and the file
    // length would not show them.
    EXPECT_EQ(S_OK, storing.Commit(0)); // the archive's bytes reach the file
    EXPECT_EQ(8u, file.GetLength());

    const std::vector<BYTE> bytes(buf, buf + 8);
    GridLoadBytes(bytes, [&](CArchive& ar) {
        CExtArchiveIStream loading(&ar, false);
        BYTE in[8] = {};
        ULONG nRead = 99;
        EXPECT_EQ(S_FALSE, loading.Write(in, 4, &nRead));
        EXPECT_EQ(S_OK, loading.Read(in, 0, &nRead));
        EXPECT_EQ(0u, nRead);
        EXPECT_EQ(E_INVALIDARG, loading.Read(nullptr, 4, &nRead));
        EXPECT_EQ(S_OK, loading.Read(in, 8, &nRead));
        EXPECT_EQ(8u, nRead);
        EXPECT_EQ(0, std::memcmp(in, buf, 8));
        // The end of the data is not an error code: a reader has to stop on a count of 0.
        EXPECT_EQ(S_OK, loading.Read(in, 8, &nRead)); // at the end: nothing more
        EXPECT_EQ(0u, nRead);
        EXPECT_EQ(S_OK, loading.Commit(0));
    });

    // With no archive at all, the calls differ in their answer: reading, writing and seeking give
    // S_FALSE, while Commit and Stat give an access error.
    CExtArchiveIStream none(nullptr, false);
    STATSTG st;
    EXPECT_EQ(S_FALSE, none.Read(buf, 4, &n));
    EXPECT_EQ(S_FALSE, none.Write(buf, 4, &n));
    EXPECT_EQ(S_FALSE, none.Seek(StreamLarge(0), 0, nullptr));
    EXPECT_EQ(STG_E_ACCESSDENIED, none.Commit(0));
    EXPECT_EQ(STG_E_ACCESSDENIED, none.Stat(&st, 0));
    EXPECT_EQ(STG_E_INVALIDFUNCTION, none.LockRegion(StreamULarge(0), StreamULarge(1), 0));
    EXPECT_EQ(STG_E_INVALIDFUNCTION, none.UnlockRegion(StreamULarge(0), StreamULarge(1), 0));
    // The argument is checked before the archive: the same stream answered STG_E_ACCESSDENIED when
    // given a valid structure.
    EXPECT_EQ(E_INVALIDARG, none.Stat(nullptr, 0));
    EXPECT_EQ(S_OK, none.SetSize(StreamULarge(5)));
    EXPECT_EQ(E_NOTIMPL, none.Revert());
    IStream* pClone = nullptr;
    EXPECT_EQ(E_NOTIMPL, none.Clone(&pClone));
}

TEST(GridArchiveStream, QueryInterfaceAndOwnedArchive)
{
    CMemFile* pFile = new CMemFile;
    // The flag true hands the archive over to the stream. The file is not part of that: it has to
    // outlive the stream, whose last Release still writes to it, and the test deletes it
    // afterwards.
    CExtArchiveIStream* pStream = new CExtArchiveIStream(new CArchive(pFile, CArchive::store), true);
    void* pOut = nullptr;
    for (const IID* pIid : {&IID_IUnknown, &IID_ISequentialStream, &IID_IStream})
    {
        ASSERT_EQ(S_OK, pStream->QueryInterface(*pIid, &pOut));
        EXPECT_EQ(static_cast<IStream*>(pStream), pOut);
        // Each successful query added a reference; giving it back here keeps the final Release at
        // 0.
        pStream->Release();
    }
    EXPECT_EQ(E_NOINTERFACE, pStream->QueryInterface(IID_IMalloc, &pOut));
    EXPECT_EQ(E_NOINTERFACE, pStream->QueryInterface(IID_IStream, nullptr));
    ULONG n = 0;
    // In UTF-8 the ö takes two bytes, so the word is 6 bytes long without its terminator.
    EXPECT_EQ(S_OK, pStream->Write("zwölf", 6, &n));
    EXPECT_EQ(0u, pFile->GetLength()); // still in the archive's buffer
    EXPECT_EQ(0u, pStream->Release()); // flushes, closes and deletes the archive
    EXPECT_EQ(6u, pFile->GetLength());
    delete pFile;
}

TEST(GridArchiveStream, CopyToGoesInChunksOf4096)
{
    const std::vector<BYTE> data = StreamPattern(10000);
    // nCount is the number of bytes asked for, nTake the target's cap per write; the rest is what
    // must come out. For 10000 bytes the chunks are 4096 + 4096 + 1808.
    struct Case { ULONGLONG nCount; ULONG nTake; std::vector<ULONG> writes; ULONGLONG nRead, nWritten; };
    const Case cases[] = {
        {10000, 0xFFFFFFFF, {4096, 4096, 1808}, 10000, 10000},
        {20000, 0xFFFFFFFF, {4096, 4096, 1808}, 10000, 10000}, // ends with the data
        {5000, 0xFFFFFFFF, {4096, 904}, 5000, 5000},            // ends with the count
        {10000, 100, {4096}, 4096, 100},                         // the target takes less
        {0, 0xFFFFFFFF, {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        GridLoadBytes(data, [&](CArchive& ar) {
            CExtArchiveIStream stream(&ar, false);
            CStreamRecorder target;
            target.nTakeAtMost = c.nTake;
            // Both counts start at 77, so the case of zero bytes proves that CopyTo sets them even
            // when it copies nothing.
            ULARGE_INTEGER nRead = StreamULarge(77), nWritten = StreamULarge(77);
            // A target that takes less ends the copy after that chunk, still with S_OK: 4096 bytes
            // were read from the archive but only 100 written.
            EXPECT_EQ(S_OK, stream.CopyTo(&target, StreamULarge(c.nCount), &nRead, &nWritten));
            EXPECT_EQ(c.writes, target.writes) << c.nCount;
            EXPECT_EQ(c.nRead, nRead.QuadPart) << c.nCount;
            EXPECT_EQ(c.nWritten, nWritten.QuadPart) << c.nCount;
            // Compares as many bytes as the target kept with the front of the data; how many there
            // should be is checked through nWritten.
            EXPECT_TRUE(std::equal(target.bytes.begin(), target.bytes.end(), data.begin()));
        });
    }
    GridLoadBytes(data, [&](CArchive& ar) {
        CExtArchiveIStream stream(&ar, false);
        ULARGE_INTEGER nRead = StreamULarge(77), nWritten = StreamULarge(77);
        // A null target is refused, yet both counts are cleared from 77 to 0.
        EXPECT_EQ(E_POINTER, stream.CopyTo(nullptr, StreamULarge(10), &nRead, &nWritten));
        EXPECT_EQ(0u, nRead.QuadPart);
        EXPECT_EQ(0u, nWritten.QuadPart);
    });
}

TEST(GridArchiveStream, SeekOrigins)
{
    const std::vector<BYTE> data = StreamPattern(100);
    GridLoadBytes(data, [&](CArchive& ar) {
        CExtArchiveIStream stream(&ar, false);
        struct Case { LONGLONG nOffset; DWORD dwOrigin; ULONGLONG nExpected; };
        // The order matters, since each seek starts where the previous one ended. Origin 1 gives
        // 10 + 5 = 15 and origin 2 gives 100 - 3 = 97. The unknown origins 7 and 0xFFFF count from
        // the current position: 97 - 7 = 90, then 90 + 2 = 92.
        const Case cases[] = {{10, 0, 10}, {5, 1, 15}, {-3, 2, 97}, {-7, 7, 90}, {2, 0xFFFF, 92}, {0, 0, 0}};
        for (const Case& c : cases)
        {
            ULARGE_INTEGER pos = StreamULarge(12345);
            EXPECT_EQ(S_OK, stream.Seek(StreamLarge(c.nOffset), c.dwOrigin, &pos)) << c.dwOrigin;
            EXPECT_EQ(c.nExpected, pos.QuadPart) << c.nOffset << " from " << c.dwOrigin;
        }
        EXPECT_EQ(S_OK, stream.Seek(StreamLarge(4), 0, nullptr));
        ar.Close(); // no file under the archive any more
        // Seeking and locking need the file, but Stat still succeeds and reports the stream type.
        EXPECT_EQ(S_FALSE, stream.Seek(StreamLarge(0), 0, nullptr));
        EXPECT_EQ(STG_E_INVALIDFUNCTION, stream.LockRegion(StreamULarge(0), StreamULarge(1), 0));
        STATSTG st;
        EXPECT_EQ(S_OK, stream.Stat(&st, 0));
        EXPECT_EQ((DWORD)STGTY_STREAM, st.type);
    });
}

TEST(GridArchiveStream, StatAndLocksOfFiles)
{
    char szDir[MAX_PATH], szPath[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szDir);
    ::GetTempFileNameA(szDir, "grd", 0, szPath);
    {
        // Sharing is left open so that the second handle below can be opened on the same path
        // while this one is in use.
        CFile file(szPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone);
        const std::vector<BYTE> data = StreamPattern(300);
        file.Write(data.data(), 300);
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        // The stream does not own the archive here; leaving the scope destroys stream, archive and
        // file in that order.
        CExtArchiveIStream stream(&ar, false);
        STATSTG st;
        // The filler makes untouched fields visible: pwcsName is null afterwards only if Stat
        // wrote it.
        std::memset(&st, 0xCC, sizeof st);
        ASSERT_EQ(S_OK, stream.Stat(&st, 0));
        EXPECT_EQ((DWORD)STGTY_STREAM, st.type);
        EXPECT_EQ(1u, st.grfMode);
        EXPECT_EQ(300u, st.cbSize.QuadPart);
        EXPECT_EQ(nullptr, st.pwcsName);
        // A file written a moment ago: its write time is today's.
        SYSTEMTIME stWrite, stNow;
        ASSERT_TRUE(::FileTimeToSystemTime(&st.mtime, &stWrite));
        ::GetLocalTime(&stNow);
        EXPECT_EQ(stNow.wYear, stWrite.wYear);

        // The arguments are offset and length, so bytes 10 to 29 are locked, and byte 15, tried
        // below, lies inside.
        EXPECT_EQ(S_OK, stream.LockRegion(StreamULarge(10), StreamULarge(20), LOCK_EXCLUSIVE));
        // A second handle cannot take the locked bytes.
        HANDLE h = ::CreateFileA(szPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        // Locks belong to the handle that took them, so this fails even within the same process.
        EXPECT_FALSE(::LockFile(h, 15, 0, 1, 0));
        EXPECT_EQ(S_OK, stream.UnlockRegion(StreamULarge(10), StreamULarge(20), LOCK_EXCLUSIVE));
        // The same request now succeeds, which shows that the unlock reached the file and did not
        // just return S_OK.
        EXPECT_TRUE(::LockFile(h, 15, 0, 1, 0));
        ::UnlockFile(h, 15, 0, 1, 0);
        ::CloseHandle(h);
        EXPECT_EQ(STG_E_INVALIDFUNCTION, stream.UnlockRegion(StreamULarge(10), StreamULarge(20), 0));
    }
    ::DeleteFileA(szPath);

    // A memory file knows its length and nothing else; it cannot lock.
    CMemFile mem;
    // Written to the file directly, not through the archive, so the length is 6 without any flush.
    mem.Write("abcdef", 6);
    CArchive ar(&mem, CArchive::store);
    CExtArchiveIStream stream(&ar, false);
    STATSTG st;
    ASSERT_EQ(S_OK, stream.Stat(&st, 0));
    EXPECT_EQ(6u, st.cbSize.QuadPart);
    EXPECT_EQ(1u, st.grfMode);
    EXPECT_EQ(STG_E_INVALIDFUNCTION, stream.LockRegion(StreamULarge(0), StreamULarge(1), 0));
}
