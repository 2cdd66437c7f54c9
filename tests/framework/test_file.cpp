/*
 * Exercises the file classes over memory, global memory and disk, checking growth, buffer
 * ownership and how failures are reported. Failures come back in two ways: Write and Seek throw
 * exception pointers that the catching test releases with Delete, while Open returns false and
 * fills an exception object the caller supplies. The disk test writes in one scope and reads in
 * the next, so the first file is closed before it is opened again.
 */
#include <framework/framework.h>
#include <gtest/gtest.h>

TEST(MemFile, GrowsInSteps)
{
    CMemFile f; // grows by 1024
    BYTE b = 1;
    f.Write(&b, 1);
    EXPECT_EQ(f.GetBufferSize(), 1024u);
    BYTE big[1500] = {};
    f.Write(big, sizeof big);
    // 1 + 1500 = 1501 bytes no longer fit in 1024, so the buffer goes up to the next multiple.
    EXPECT_EQ(f.GetBufferSize(), 2048u);
    EXPECT_EQ(f.GetLength(), 1501u);
    f.Seek(-1, CFile::end);
    // The seek lands on offset 1500 of 1501, so a request for ten bytes yields the single one
    // left.
    EXPECT_EQ(f.Read(big, 10), 1u);
    f.SetLength(10);
    EXPECT_EQ(f.GetLength(), 10u);
    // The read left the position at 1501; shortening the file pulls it back to the new end.
    EXPECT_EQ(f.GetPosition(), 10u);
}

TEST(MemFile, CallersBufferIsUsedAndNotFreed)
{
    BYTE buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    {
        CMemFile f(buf, sizeof buf); // fixed: length is the whole buffer
        EXPECT_EQ(f.GetLength(), 8u);
        BYTE out[3];
        EXPECT_EQ(f.Read(out, 3), 3u);
        EXPECT_EQ(out[2], 3);
        f.SeekToBegin();
        BYTE nine[9] = {};
        try
        {
            f.Write(nine, sizeof nine);
            ADD_FAILURE() << "a fixed buffer must not grow";
        }
        catch (CMemoryException* e)
        {
            e->Delete();
        }
        EXPECT_EQ(f.Detach(), buf);
    }
    EXPECT_EQ(buf[7], 8); // still ours
}

TEST(MemFile, SeekingBeforeTheStartFails)
{
    CMemFile f;
    try
    {
        f.Seek(-1, CFile::begin);
        FAIL();
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

TEST(SharedFile, DetachGivesMovableGlobalMemory)
{
    CSharedFile f;
    const char text[] = "Zwischenablage";
    f.Write(text, sizeof text);
    HGLOBAL h = f.Detach();
    ASSERT_NE(h, nullptr);
    EXPECT_GE(GlobalSize(h), sizeof text);
    EXPECT_NE(GlobalFlags(h) & 0xFF, 0xFFu); // a valid handle
    const char* p = (const char*)GlobalLock(h);
    EXPECT_STREQ(p, text);
    GlobalUnlock(h);

    CSharedFile g;
    g.SetHandle(h);
    char back[sizeof text];
    EXPECT_EQ(g.Read(back, sizeof back), (UINT)sizeof back);
    EXPECT_STREQ(back, text);
}

TEST(File, OpenFailuresCarryTheCause)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // The directory itself is missing, which is why the cause is badPath and not a missing file.
    CString missing = CString(dir) + "telv-does-not-exist\\x.dat";
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(missing, CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);
    EXPECT_EQ(e.m_strFileName, missing);
    CString text = e.GetErrorText();
    EXPECT_NE(text.Find("telv-does-not-exist"), -1);
}

TEST(File, WriteReadRoundTripOnDisk)
{
    char dir[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    GetTempFileNameA(dir, "tlv", 0, path);
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        // Declared after the file, so it is destroyed first and flushes its buffer while the file
        // is still open.
        CArchive ar(&f, CArchive::store);
        ar << CString("Datei") << (DWORD)1234;
    }
    {
        CFile f(path, CFile::modeRead | CFile::shareDenyWrite);
        // One length byte, five characters and a four-byte DWORD: 1 + 5 + 4 = 10.
        EXPECT_EQ(f.GetLength(), 10u);
        EXPECT_EQ(f.GetFileName(), CString(strrchr(path, '\\') + 1));
        CArchive ar(&f, CArchive::load);
        CString s;
        DWORD v;
        ar >> s >> v;
        EXPECT_EQ(s, "Datei");
        EXPECT_EQ(v, 1234u);
    }
    CFile::Remove(path);
    EXPECT_EQ(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
}
