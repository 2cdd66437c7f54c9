// The ".telv" document file as a whole: the document's class record and body
// through the framework's archive, schema-1 detection, and refusal of other classes, newer
// schemas and truncated files.
#include <gtest/gtest.h>

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include "TelvDoc.h"
#include "EngineApp.h"
#include "DocTestSupport.h"
#include "EngineTestUtil.h"

#include <cstring>
#include <memory>

namespace
{
typedef std::vector<unsigned char> Bytes;

// Serialize writes the class record and then the body. Closing the archive flushes it, which must
// happen before the buffer is read.
Bytes Store(CTelvDoc& d)
{
    CMemFile mf;
    {
        CArchive ar(&mf, CArchive::store);
        d.Serialize(ar);
        ar.Close();
    }
    return Bytes(mf.GetBufferData(), mf.GetBufferData() + static_cast<size_t>(mf.GetLength()));
}

// Returns -1 when the load succeeds, otherwise the archive exception's cause. Serialize does not
// recognise schema 1 by itself, so the caller sets m_bSchema1File first.
int Load(CTelvDoc& d, const Bytes& bytes)
{
    return ArchiveLoadCause(bytes, [&](CArchive& ar) { d.Serialize(ar); });
}

class DocFileTest : public ::testing::Test
{
protected:
    void SetUp() override { theApp.BuildTables(); }
    CTempFolder folder;
};
}

TEST_F(DocFileTest, DefaultDocumentIs1109BytesAndReloads)
{
    CTelvDoc d;
    const Bytes b = Store(d);
    ASSERT_EQ(1109u, b.size());
    // The 14-byte class record is the new-class tag 0xFFFF, schema 2, name length 8 and the name
    // without a terminator. The body follows at once with the id 0x99.
    const unsigned char head[19] = {0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00, 'C', 'T', 'e', 'l', 'v', 'D', 'o', 'c',
                                    0x99, 0x48, 0x10, 0x77, 0x3F};
    EXPECT_EQ(0, std::memcmp(head, b.data(), sizeof(head)));

    CTelvDoc back;
    back.m_nDisplayMode = 1;
    ASSERT_EQ(-1, Load(back, b));
    EXPECT_EQ(0, back.m_nDisplayMode);
    EXPECT_EQ(b, Store(back));
}

TEST_F(DocFileTest, RefusedFilesLeaveADefaultDocument)
{
    CTelvDoc src;
    // These values differ from the defaults, so anything kept from a partly read file would show
    // in the comparison below.
    src.m_nDisplayMode = 1;
    src.m_byEepId = 0x55;
    const Bytes good = Store(src);

    struct Case { const char* what; Bytes bytes; int cause; };
    Bytes schema3 = good;
    // The patches count from the start of the class record: the tag is at 0, the schema at 2, the
    // name length at 4 and the last letter of the name at 13.
    schema3[2] = 3;
    Bytes otherClass = good;
    otherClass[13] = 'x';
    Bytes longName = good;
    longName[4] = 0xFF;
    Bytes notAClass = good;
    notAClass[0] = 0x01;
    notAClass[1] = 0x00;
    Bytes badValue = good;
    // Offset 57 is the low byte of the display mode, which starts 43 bytes into the body.
    badValue[14 + 43] = 9;   // display mode 9
    const Case cases[] = {
        {"schema 3", schema3, CArchiveException::badSchema},
        {"other class", otherClass, CArchiveException::badClass},
        {"class name too long", longName, CArchiveException::badClass},
        {"object reference instead of a class", notAClass, CArchiveException::badIndex},
        {"display mode out of range", badValue, CArchiveException::badIndex},
        {"truncated body", Bytes(good.begin(), good.end() - 1), CArchiveException::endOfFile},
        {"class record only", Bytes(good.begin(), good.begin() + 14), CArchiveException::endOfFile},
        {"half a class record", Bytes(good.begin(), good.begin() + 9), CArchiveException::endOfFile},
        {"empty", Bytes(), CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        CTelvDoc d;
        EXPECT_EQ(c.cause, Load(d, c.bytes)) << c.what;
        // Whatever was read before the failure is gone again.
        CTelvDoc defaults;
        // When the class record is refused, only the cause is checked. The object reference case
        // shares badIndex with the display mode case and is told apart by its text, so changing
        // that label in one place alone changes which cases are compared.
        if (c.cause != CArchiveException::badSchema && c.cause != CArchiveException::badClass &&
            std::string(c.what) != "object reference instead of a class")
        {
            EXPECT_EQ(Store(defaults), Store(d)) << c.what;
        }
    }
}

TEST_F(DocFileTest, SchemaOneFileIsRecognisedAndRestoresTheImage)
{
    const Bytes old = Schema1File();
    // 14 bytes of class record and a 94-byte body.
    ASSERT_EQ(108u, old.size());
    const std::string path = folder.File("old.telv");
    ASSERT_TRUE(WriteWholeFile(path, old));
    ASSERT_TRUE(IsSchema1DocumentFile(path.c_str(), ".telv"));

    CTelvDoc d;
    // Detection takes only the path and leaves the document alone, so the mark is set by hand
    // before loading.
    d.m_bSchema1File = 1;
    ASSERT_EQ(-1, Load(d, old));
    EXPECT_EQ(1, d.m_bConverted);
    EXPECT_EQ(0x77, d.m_byEepId);
    // The shift binds tighter than the OR, so word 0 is 0xA010 and word 8 is 0xA818.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ((0xA0 + i) << 8 | (0x10 + i), d.m_wConfig[i]);
    EXPECT_EQ(0x3F771048u, d.m_dwRegisterSet[0][0]);

    // Without the mark (a name with the extension in capitals) it is a truncated schema-2 file.
    CTelvDoc upper;
    EXPECT_EQ(CArchiveException::endOfFile, Load(upper, old));
    EXPECT_EQ(0, upper.m_bConverted);
}

TEST_F(DocFileTest, SchemaOneDetection)
{
    const Bytes old = Schema1File();
    Bytes longer = old;
    longer.push_back(0);
    Bytes otherHeader = old;
    otherHeader[2] = 2;
    std::vector<unsigned char> shortFile(old.begin(), old.begin() + 10);
    ::CreateDirectoryA(folder.File("dir.telv").c_str(), nullptr);

    // A null content means that the file is not created.
    struct Case { std::string name; const Bytes* content; bool expected; };
    // Detection needs the extension in exactly the given case, the full length of 108 bytes and a
    // matching header, so 109 bytes fail as 10 do. In dir.telv\e the dot belongs to the folder,
    // and the file itself has no extension.
    const Case cases[] = {
        {"a.telv", &old, true},
        {"b.TELV", &old, false},
        {"c.telvx", &old, false},
        {"d", &old, false},
        {"dir.telv\\e", &old, false},
        {"f.telv", &longer, false},
        {"g.telv", &otherHeader, false},
        {"h.telv", &shortFile, false},
        {"missing.telv", nullptr, false},
    };
    for (const Case& c : cases)
    {
        const std::string path = folder.File(c.name.c_str());
        if (c.content)
        {
            ASSERT_TRUE(WriteWholeFile(path, *c.content)) << c.name;
        }
        EXPECT_EQ(c.expected, IsSchema1DocumentFile(path.c_str(), ".telv")) << c.name;
    }
    ::DeleteFileA(folder.File("dir.telv\\e").c_str());
    ::RemoveDirectoryA(folder.File("dir.telv").c_str());
    // A null path must give false, like a file that does not exist.
    EXPECT_FALSE(IsSchema1DocumentFile(nullptr, ".telv"));
}
