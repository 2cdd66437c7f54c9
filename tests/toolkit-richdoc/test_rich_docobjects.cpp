// Document objects: names, the local and global containers, images, style sheets named by
// link elements, and the archive form of containers (with the mended loading: nothing is
// made of a class that is no document object, and an object whose name is taken is
// deleted).
#include "richdoc_test_util.h"

#include "CExtRichDocObjectContainerGlobal.h"
#include "CExtRichDocObjectImage.h"
#include "CExtRichDocObjectLayoutKeeper.h"
#include "ExtBitmap.h"

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<BYTE> DocObjTestStore(CExtRichDocObjectBase& object)
{
    CMemFile mf;
    {
        CArchive ar(&mf, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    const BYTE* p = mf.GetBufferData();
    return std::vector<BYTE>(p, p + static_cast<size_t>(mf.GetLength()));
}

// Loads the bytes into the object; the name of the exception class that ended it, or "".
std::string DocObjTestLoad(CExtRichDocObjectBase& object, std::vector<BYTE> bytes)
{
    CMemFile mf(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&mf, CArchive::load);
        object.Serialize(ar);
        ar.Close();
    } catch (CUserException* e) {
        e->Delete();
        return "user";
    } catch (CArchiveException* e) {
        e->Delete();
        return "archive";
    }
    return "";
}

void DocObjTestAppend(std::vector<BYTE>& bytes, const std::vector<BYTE>& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// A serializable class that is no document object, and one that is, both counting their
// live objects.
class DocObjTestStranger : public CObject
{
    DECLARE_SERIAL(DocObjTestStranger)
public:
    DocObjTestStranger() { ++s_nMade; }
    static int s_nMade;
};
int DocObjTestStranger::s_nMade = 0;
IMPLEMENT_SERIAL(DocObjTestStranger, CObject, 1)

class DocObjTestCounted : public CExtRichDocObjectBase
{
    DECLARE_SERIAL(DocObjTestCounted)
public:
    explicit DocObjTestCounted(LPCSTR strName = nullptr) : CExtRichDocObjectBase(strName) { ++s_nLive; }
    ~DocObjTestCounted() override { --s_nLive; }
    static int s_nLive;
};
int DocObjTestCounted::s_nLive = 0;
IMPLEMENT_SERIAL(DocObjTestCounted, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)
} // namespace

TEST(RichDocObjects, NamesContainersAndImages)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    CExtRichDocObjectBase* pDefault = layout.FindDocObject(" $-Default-CSS-$. ");
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(std::string(pDefault->GetName()), "$-default-css-$");
    EXPECT_TRUE(pDefault->IsLayoutKeeper());
    EXPECT_EQ(std::string(layout.GetDocObjects()->GetName()), "$-object-container-local-$");
    EXPECT_EQ(std::string(layout.GetGlobalDocObjects()->GetName()), "$-object-container-global-$");

    CExtRichDocObjectContainer* pLocal = layout.GetDocObjects();
    CExtRichDocObjectImage* pFirst = new CExtRichDocObjectImage("Pic.png");
    EXPECT_TRUE(pLocal->AddObject(pFirst, false));
    CExtRichDocObjectImage* pSecond = new CExtRichDocObjectImage("pic.png");
    EXPECT_FALSE(pLocal->AddObject(pSecond, false));
    EXPECT_EQ(pLocal->FindObject("'PIC.PNG'"), pFirst);
    EXPECT_TRUE(pLocal->AddObject(pSecond, true));
    EXPECT_EQ(pLocal->FindObject("pic.png"), pSecond);
    CExtRichDocObjectImage blank(" . ");
    EXPECT_FALSE(pLocal->AddObject(&blank, false));
    EXPECT_EQ(pLocal->GetObjectCount(), 1);
    // An empty bitmap is no image; a filled one is.
    EXPECT_EQ(layout.GetImage("pic.png"), nullptr);
    ASSERT_TRUE(pSecond->GetBitmap()->CreateFilled(RGB(1, 2, 3), CSize(4, 4)));
    EXPECT_EQ(layout.GetImage("pic.png"), pSecond->GetBitmap());
    EXPECT_EQ(pSecond->GetByteValue(), 255);
    // A local object hides a global one of the same name.
    CExtRichDocObjectLayoutKeeper* pLocalSheet = new CExtRichDocObjectLayoutKeeper("$-default-css-$");
    pLocal->AddObject(pLocalSheet, false);
    EXPECT_EQ(layout.FindDocObject("$-default-css-$"), pLocalSheet);
    EXPECT_TRUE(pLocal->RemoveObject("$-DEFAULT-css-$"));
    EXPECT_EQ(layout.FindDocObject("$-default-css-$"), pDefault);
}

TEST(RichDocObjects, LinkedSheetsAndTheDocumentItself)
{
    CExtRichContentLayout doc(nullptr, 0, 0);
    CExtRichDocObjectLayoutKeeper* pSheet = new CExtRichDocObjectLayoutKeeper("site.css");
    ASSERT_TRUE(pSheet->SetText("p { color: red }", __EXT_RICH_TEXT_CSS, 0, 0, true));
    doc.GetDocObjects()->AddObject(pSheet, false);
    doc.ParseText("<html><head><link REL=\"StyleSheet\" Type=\"TEXT/CSS\" href=\"Site.css\">"
                  "<link rel=\"stylesheet\" type=\"text/css\" href=\"missing.css\"></head>"
                  "<body><p id=\"p\">x</p></body></html>",
                  __EXT_RICH_TEXT_HTML, 0, 0, false);
    doc.ClearLinkedLayouts();
    doc.UseDefaultStyleSheet();
    EXPECT_EQ(doc.LinkStyleSheet(true, true), 1);
    doc.LinkSelf();
    ASSERT_EQ(doc.m_listLinkedLayouts.GetCount(), 3);
    EXPECT_EQ(doc.m_listLinkedLayouts.GetAt(doc.m_listLinkedLayouts.FindIndex(1)), pSheet->GetLayout());
    EXPECT_EQ(doc.m_listLinkedLayouts.GetTail(), &doc);
    int nUnresolved = 0;
    for (POSITION pos = doc.m_listHeadItems.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = doc.m_listHeadItems.GetNext(pos);
        if (p->m_nParseStatus == CExtRichContentItem::__RCI_PARSE_UNKNOWN_SHEET)
            ++nUnresolved;
    }
    EXPECT_EQ(nUnresolved, 1);
    doc.ComputeStyles(nullptr, true, true);
    EXPECT_EQ(doc.FindId("p")->GetStyle()->m_clrText, RGB(255, 0, 0));
    // A layout with no items and no rules is not its own sheet.
    CExtRichContentLayout empty(nullptr, 0, 0);
    empty.LinkSelf();
    EXPECT_EQ(empty.m_listLinkedLayouts.GetCount(), 0);
    EXPECT_FALSE(empty.LinkGlobalSheets(false, false, false));
    EXPECT_TRUE(empty.LinkGlobalSheets(false, true, false));
    CExtRichDocObjectBase* pDefault = CExtRichDocObjectContainerGlobal::GetInstance().FindObject("$-default-css-$");
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(empty.m_listLinkedLayouts.GetHead(),
              static_cast<CExtRichDocObjectLayoutKeeper*>(pDefault)->GetLayout());
}

TEST(RichDocObjects, ArchiveFormAndLoading)
{
    // An empty container: its name and a 32-bit 0.
    CExtRichDocObjectContainer empty("box");
    const std::vector<BYTE> bytesEmpty = DocObjTestStore(empty);
    const std::vector<BYTE> expectedEmpty = { 3, 'b', 'o', 'x', 0, 0, 0, 0 };
    EXPECT_EQ(bytesEmpty, expectedEmpty);

    // A container with a sheet and an image comes back as it was stored.
    CExtRichDocObjectContainer box("box");
    CExtRichDocObjectLayoutKeeper* pSheet = new CExtRichDocObjectLayoutKeeper("a.css");
    pSheet->SetText("p { color: red }", __EXT_RICH_TEXT_CSS, 0, 0, true);
    box.AddObject(pSheet, false);
    CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage("b.png");
    ASSERT_TRUE(pImage->GetBitmap()->CreateFilled(RGB(9, 8, 7), CSize(3, 2)));
    box.AddObject(pImage, false);
    const std::vector<BYTE> bytesBox = DocObjTestStore(box);
    CExtRichDocObjectContainer loaded;
    EXPECT_EQ(DocObjTestLoad(loaded, bytesBox), "");
    EXPECT_EQ(loaded.GetObjectCount(), 2);
    EXPECT_EQ(DocObjTestStore(loaded), bytesBox);
    CExtRichDocObjectBase* pLoadedSheet = loaded.FindObject("a.css");
    ASSERT_NE(pLoadedSheet, nullptr);
    ASSERT_TRUE(pLoadedSheet->IsLayoutKeeper());
    EXPECT_EQ(static_cast<CExtRichDocObjectLayoutKeeper*>(pLoadedSheet)->GetLayout()->GetDocFormat(),
              __EXT_RICH_TEXT_CSS);

    // Hand-made archives: header of a container with n objects, then the objects.
    auto header = [](int nCount) {
        std::vector<BYTE> v = { 3, 'b', 'o', 'x', 1, 0, 0, 0 };
        v.push_back(static_cast<BYTE>(nCount));
        v.insert(v.end(), { 0, 0, 0 });
        return v;
    };
    auto objectBytes = [](CObject& object) {
        CMemFile mf;
        {
            CArchive ar(&mf, CArchive::store);
            ar.WriteClass(object.GetRuntimeClass());
            object.Serialize(ar);
            ar.Close();
        }
        const BYTE* p = mf.GetBufferData();
        return std::vector<BYTE>(p, p + static_cast<size_t>(mf.GetLength()));
    };
    {
        // A stranger's class: refused before anything is made; what came before it stays.
        DocObjTestStranger stranger;
        const int nMade = DocObjTestStranger::s_nMade;
        std::vector<BYTE> bytes = header(2);
        CExtRichDocObjectImage first("first");
        DocObjTestAppend(bytes, objectBytes(first));
        // The class records of one archive refer back to each other: the stranger's record
        // is written in an archive of its own after the first object's.
        std::vector<BYTE> strangerBytes = objectBytes(stranger);
        DocObjTestAppend(bytes, strangerBytes);
        CExtRichDocObjectContainer target;
        EXPECT_EQ(DocObjTestLoad(target, bytes), "user");
        EXPECT_EQ(DocObjTestStranger::s_nMade, nMade);
        EXPECT_NE(target.FindObject("first"), nullptr);
    }
    {
        // Two objects of one name: the second is deleted, not leaked.
        const int nLive = DocObjTestCounted::s_nLive;
        {
            DocObjTestCounted one("twin");
            // The second record refers back to the first one's class: one archive of both.
            CMemFile mf;
            {
                CArchive ar(&mf, CArchive::store);
                ar << CString("box") << static_cast<DWORD>(1) << static_cast<DWORD>(2);
                for (int i = 0; i < 2; ++i) {
                    ar.WriteClass(one.GetRuntimeClass());
                    one.Serialize(ar);
                }
                ar.Close();
            }
            const BYTE* p = mf.GetBufferData();
            const std::vector<BYTE> pair(p, p + static_cast<size_t>(mf.GetLength()));
            CExtRichDocObjectContainer target;
            EXPECT_EQ(DocObjTestLoad(target, pair), "");
            EXPECT_EQ(target.GetObjectCount(), 1);
            EXPECT_EQ(DocObjTestCounted::s_nLive, nLive + 2);
        }
        EXPECT_EQ(DocObjTestCounted::s_nLive, nLive);
    }
    {
        // Nesting beyond the loader's depth is refused; 64 levels load.
        auto nested = [](int nDepth) {
            CExtRichDocObjectContainer* pOuter = new CExtRichDocObjectContainer("level0");
            CExtRichDocObjectContainer* p = pOuter;
            for (int i = 1; i <= nDepth; ++i) {
                CExtRichDocObjectContainer* pInner = new CExtRichDocObjectContainer(("level" + std::to_string(i)).c_str());
                p->AddObject(pInner, false);
                p = pInner;
            }
            p->AddObject(new CExtRichDocObjectImage("leaf"), false);
            std::vector<BYTE> bytes = DocObjTestStore(*pOuter);
            delete pOuter;
            return bytes;
        };
        CExtRichDocObjectContainer deep, fine;
        EXPECT_EQ(DocObjTestLoad(deep, nested(70)), "user");
        EXPECT_EQ(DocObjTestLoad(fine, nested(63)), "");
        EXPECT_EQ(fine.GetObjectCount(), 1);
    }
    {
        // A keeper's format the writer never stores is the archive's error.
        CExtRichDocObjectLayoutKeeper keeper("k");
        keeper.SetText("p { color: red }", __EXT_RICH_TEXT_CSS, 0, 0, true);
        std::vector<BYTE> bytes = DocObjTestStore(keeper);
        ASSERT_GE(bytes.size(), 4u);
        bytes[bytes.size() - 4] = 7;
        CExtRichDocObjectLayoutKeeper target;
        EXPECT_EQ(DocObjTestLoad(target, bytes), "archive");
    }
}

TEST(RichDocObjects, WhatEachClassAnswers)
{
    // is container, is image, is layout keeper, object count, find, add, remove, start position
    struct Case { CExtRichDocObjectBase* pObject; const char* strAnswers; };
    CExtRichDocObjectBase base("base");
    CExtRichDocObjectContainer box("box");
    CExtRichDocObjectImage image("image");
    CExtRichDocObjectLayoutKeeper keeper("keeper");
    box.AddObject(new CExtRichDocObjectImage("inside"), false);
    const Case cases[] = {
        { &base, "0 0 0 0 - 0 0 -" },
        { &box, "1 0 0 1 found 1 0 set" },
        { &image, "0 1 0 0 - 0 0 -" },
        { &keeper, "0 0 1 0 - 0 0 -" },
    };
    for (const Case& c : cases) {
        CExtRichDocObjectBase* p = c.pObject;
        CExtRichDocObjectImage* pNew = new CExtRichDocObjectImage("new");
        const bool bAdded = p->AddObject(pNew, false);
        if (!bAdded)
            delete pNew;
        const std::string s = std::to_string(p->IsContainer()) + " " + std::to_string(p->IsImage()) + " "
                              + std::to_string(p->IsLayoutKeeper()) + " "
                              + std::to_string(p->GetObjectCount() - (bAdded ? 1 : 0)) + " "
                              + (p->FindObject("inside") != nullptr ? "found" : "-") + " " + std::to_string(bAdded)
                              + " " + std::to_string(p->RemoveObject("missing")) + " "
                              + (p->GetStartPosition() != nullptr ? "set" : "-");
        EXPECT_EQ(s, c.strAnswers) << std::string(p->GetName());
        POSITION pos = reinterpret_cast<POSITION>(&base);
        if (!p->IsContainer()) {
            EXPECT_EQ(p->GetNextObject(pos), nullptr);
            EXPECT_EQ(pos, nullptr);
        }
    }
    // The image's byte value: 255 when made, then what it is set to.
    EXPECT_EQ(image.GetByteValue(), 255);
    image.SetByteValue(7);
    EXPECT_EQ(image.GetByteValue(), 7);
    // A keeper with empty text: no parse, only the format.
    EXPECT_TRUE(keeper.SetText("", __EXT_RICH_TEXT_CSS, 0, 0, true));
    EXPECT_EQ(keeper.GetLayout()->GetDocFormat(), __EXT_RICH_TEXT_CSS);
    EXPECT_TRUE(keeper.GetText().IsEmpty());
}

TEST(RichDocObjects, StyleSheetLookupFlags)
{
    CExtRichContentLayout doc(nullptr, 0, 0);
    CExtRichDocObjectLayoutKeeper* pLocal = new CExtRichDocObjectLayoutKeeper("local.css");
    pLocal->SetText("p { color: red }", __EXT_RICH_TEXT_CSS, 0, 0, true);
    doc.GetDocObjects()->AddObject(pLocal, false);
    CExtRichDocObjectLayoutKeeper* pHtml = new CExtRichDocObjectLayoutKeeper("page.htm");
    pHtml->SetText("<p>x</p>", __EXT_RICH_TEXT_HTML, 0, 0, true);
    doc.GetDocObjects()->AddObject(pHtml, false);
    struct Case { const char* strName; bool bGlobal, bLocal, bFound; };
    const Case cases[] = {
        { "$-default-css-$", false, false, false }, { nullptr, true, true, false },
        { "$-default-css-$", true, false, true },  { "$-default-css-$", false, true, false },
        { "local.css", true, false, false },       { "LOCAL.CSS", false, true, true },
        { "page.htm", true, true, false },
    };
    for (const Case& c : cases) {
        doc.ClearLinkedLayouts();
        EXPECT_EQ(doc.UseStyleSheetObject(c.strName, c.bGlobal, c.bLocal), c.bFound)
            << (c.strName != nullptr ? c.strName : "null") << " " << c.bGlobal << c.bLocal;
        EXPECT_EQ(doc.m_listLinkedLayouts.GetCount(), c.bFound ? 1 : 0);
    }
    EXPECT_EQ(doc.LinkStyleSheet(false, false), 0);
}
