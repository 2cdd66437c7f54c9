// The archive form of a command-tree node: the stored bytes of a plain node, a whole tree
// with its key tips, screen tips, texts, widths and icon back from an archive, the rebuilt
// extended flags, and archives made to hurt (cut short, naming objects read before, tips of
// the wrong class, lying counts, endless nesting), each refused with an archive exception.
#include "menutest_util.h"

#include <CExtCustomizeCmdKeyTip.h>
#include <CExtCustomizeCmdScreenTip.h>
#include <CExtCustomizeCmdTreeNode.h>

#include <framework/archive.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes FileBytes(CMemFile& file)
{
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// What a storing archive holds after the writer ran.
Bytes Written(const std::function<void(CArchive&)>& write)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        write(ar);
        ar.Close();
    }
    return FileBytes(file);
}

// The node read back as an object of its stored class; null and the cause when the archive
// raised its exception.
std::unique_ptr<CExtCustomizeCmdTreeNode> ReadNode(const Bytes& bytes, int* pCause = nullptr)
{
    Bytes copy = bytes;
    CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
    try {
        CArchive ar(&file, CArchive::load, 4096);
        CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CExtCustomizeCmdTreeNode));
        ar.Close();
        return std::unique_ptr<CExtCustomizeCmdTreeNode>(static_cast<CExtCustomizeCmdTreeNode*>(pObject));
    } catch (CArchiveException* e) {
        if (pCause != nullptr)
            *pCause = e->m_cause;
        e->Delete();
    }
    return nullptr;
}

CExtCustomizeCmdKeyTip* KeyTip(const char* strKeys)
{
    auto* pTip = new CExtCustomizeCmdKeyTip;
    pTip->KeyCodeSetFromText(strKeys);
    return pTip;
}

CExtCustomizeCmdScreenTip* ScreenTip(const char* strCaption, const char* strText)
{
    auto* pTip = new CExtCustomizeCmdScreenTip;
    pTip->CaptionMainSet(strCaption);
    pTip->TextMainSet(strText);
    return pTip;
}

std::string KeysOf(const CExtCustomizeCmdKeyTip* pTip)
{
    if (pTip == nullptr)
        return "(none)";
    CString s;
    return static_cast<LPCSTR>(pTip->GetTextString(s));
}

std::string ScreenTipOf(const CExtCustomizeCmdScreenTip* pTip)
{
    if (pTip == nullptr)
        return "(none)";
    return std::string(pTip->CaptionMainGet()) + "|" + pTip->TextMainGet();
}

// An icon of one colour, 16 x 16.
void PaintIcon(CExtCmdIcon& icon, COLORREF clr)
{
    HBITMAP hbm = menutest::SolidBitmap(16, 16, clr);
    icon.AssignFromHBITMAP(hbm);
    ::DeleteObject(hbm);
}

// Writes the fields of a node in the stored order, with what the test puts in place of the
// tips and the children: the hand-made archives of the hostile cases.
struct NodeRecord
{
    DWORD dwFlags = 0;
    DWORD dwFlagsEx = 0;
    std::function<void(CArchive&)> writeTips;
    DWORD dwChildren = 0;
    std::function<void(CArchive&)> writeChildren;
};

void WriteNodeClassAndSelf(CArchive& ar, const void* pSelfKey)
{
    ar.WriteClass(RUNTIME_CLASS(CExtCustomizeCmdTreeNode));
    ar.MapObject(static_cast<const CObject*>(pSelfKey));
}

void WriteNodeFields(CArchive& ar, const NodeRecord& r)
{
    ar << DWORD(7) << DWORD(7) << r.dwFlags;
    if ((r.dwFlags & 0x20000000) != 0) {
        ar << r.dwFlagsEx;
        if (r.writeTips)
            r.writeTips(ar);
    }
    const CString sEmpty;
    ar << sEmpty << sEmpty << sEmpty << sEmpty << sEmpty;
    ar << DWORD(0) << LONG(100) << LONG(-2) << LONG(250) << sEmpty;
    ar << r.dwChildren;
    if (r.writeChildren)
        r.writeChildren(ar);
    CExtCmdIcon().SerializeIcon(ar);
}

} // namespace

TEST(NodeArchive, APlainNodeStoresNoExtensionAndItsTextsFollowTheFlags)
{
    CExtCustomizeCmdTreeNode node(0x8001, 0x8002, nullptr, 0x10, "User", "Menu");
    node.SetTextInToolbar("Bar");
    node.SetLParam(0x01020304);
    node.SetSizingValue(1, 120);
    const Bytes stored = Written([&](CArchive& ar) { node.Serialize(ar); });
    const Bytes expected = {
        0x01, 0x80, 0, 0,   0x02, 0x80, 0, 0,   0x10, 0, 0, 0,          // ids, flags (no 0x20000000)
        3, 'B', 'a', 'r',   4, 'M', 'e', 'n', 'u',   4, 'U', 's', 'e', 'r',   0,   0,   // five texts
        0x04, 0x03, 0x02, 0x01,                                          // cookie
        120, 0, 0, 0,   0xFE, 0xFF, 0xFF, 0xFF,   0xFA, 0, 0, 0,          // widths
        0,                                                               // text 5
        0, 0, 0, 0,                                                      // no children
        0, 0, 0, 0,   1, 0, 0, 0,                                        // an empty icon
    };
    EXPECT_EQ(expected, stored);
    EXPECT_EQ(0u, node.GetFlags() & 0x20000000u);
}

TEST(NodeArchive, ATreeWithTipsTextsWidthsAndIconComesBackWhole)
{
    CExtCustomizeCmdTreeNode root(0, 0, nullptr, 0x4, "Datei", "&Datei");
    auto* pOpen = new CExtCustomizeCmdTreeNode(0xE101, 0xE101, &root, 0x0, "Open", "&\xD6" "ffnen");
    pOpen->SetTextInToolbar("\xD6" "ffnen");
    pOpen->SetTextAux1("aux one");
    pOpen->SetTextAux2("aux two");
    pOpen->SetText5("five");
    pOpen->SetLParam(-5);
    pOpen->SetSizingValue(1, 140);
    pOpen->SetSizingValue(2, 90);
    pOpen->SetSizingValue(3, 300);
    pOpen->CmdKeyTipSet(KeyTip("O"), false, true);
    pOpen->CmdKeyTipSet(KeyTip("OD"), false, false);
    pOpen->CmdScreenTipSet(ScreenTip("Open", "Opens a file."), false, true);
    PaintIcon(pOpen->GetIcon(), RGB(0, 128, 255));
    auto* pRecent = new CExtCustomizeCmdTreeNode(0x9000, 0x9001, &root, 0x4 | 0x10 | 0x40, "Recent", "&Recent");
    pRecent->ModifyFlagsEx(0x100);
    auto* pLeaf = new CExtCustomizeCmdTreeNode(0x9001, 0x9001, pRecent, 0, "First", "&1 first");
    pLeaf->CmdScreenTipSet(ScreenTip("First", "The newest file."), false, false);

    const Bytes stored = Written([&](CArchive& ar) { ar.WriteObject(&root); });
    std::unique_ptr<CExtCustomizeCmdTreeNode> pLoaded = ReadNode(stored);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(RUNTIME_CLASS(CExtCustomizeCmdTreeNode), pLoaded->GetRuntimeClass());
    EXPECT_EQ(nullptr, pLoaded->GetParentNode());
    ASSERT_EQ(2, pLoaded->GetNodeCount());

    const CExtCustomizeCmdTreeNode* p = pLoaded->ElementAt(0);
    EXPECT_EQ(pLoaded.get(), p->GetParentNode());
    EXPECT_EQ(0xE101u, p->GetCmdID(false));
    EXPECT_STREQ("Open", p->GetTextUser());
    EXPECT_STREQ("&\xD6" "ffnen", p->GetTextInMenu());
    EXPECT_STREQ("\xD6" "ffnen", p->GetTextToolbar());
    EXPECT_STREQ("aux one", p->GetTextAux1());
    EXPECT_STREQ("aux two", p->GetTextAux2());
    EXPECT_STREQ("five", p->GetText5());
    EXPECT_EQ(-5, p->GetLParam());
    EXPECT_EQ(140, p->GetSizingValue(1));
    EXPECT_EQ(90, p->GetSizingValue(2));
    EXPECT_EQ(300, p->GetSizingValue(3));
    EXPECT_EQ("O", KeysOf(p->CmdKeyTipGet(true)));
    EXPECT_EQ("OD", KeysOf(p->CmdKeyTipGet(false)));
    EXPECT_EQ("Open|Opens a file.", ScreenTipOf(p->CmdScreenTipGet(true)));
    EXPECT_EQ("(none)", ScreenTipOf(p->CmdScreenTipGet(false)));
    // The stored form names the tips that are there (primary and secondary key tip, primary
    // screen tip), and the flag of the extension block is part of the stored flags.
    EXPECT_EQ(0x1u | 0x2u | 0x8u, p->GetFlagsEx());
    EXPECT_EQ(0x20000000u, p->GetFlags());
    EXPECT_EQ(16, p->GetIcon().GetSize().cx);
    EXPECT_EQ(16, p->GetIcon().GetSize().cy);

    const CExtCustomizeCmdTreeNode* pR = pLoaded->ElementAt(1);
    EXPECT_EQ(0x9000u, pR->GetCmdID(false));
    EXPECT_EQ(0x9001u, pR->GetCmdID(true));
    // A bit of the extended flags that names no tip keeps the extension block on its own.
    EXPECT_EQ(0x100u, pR->GetFlagsEx());
    EXPECT_EQ(0x4u | 0x10u | 0x40u | 0x20000000u, pR->GetFlags());
    EXPECT_TRUE(pR->GetIcon().IsEmpty());
    ASSERT_EQ(1, pR->GetNodeCount());
    EXPECT_EQ("First|The newest file.", ScreenTipOf(pR->ElementAt(0)->CmdScreenTipGet(false)));
    EXPECT_EQ("(none)", KeysOf(pR->ElementAt(0)->CmdKeyTipGet(true)));
    // The secondary tip stands in for the missing primary one when shown.
    EXPECT_EQ("First|The newest file.", ScreenTipOf(pR->ElementAt(0)->CmdScreenTipFindForDisplaying(true)));

    // Stored again, the loaded tree gives the same bytes.
    EXPECT_EQ(stored, Written([&](CArchive& ar) { ar.WriteObject(pLoaded.get()); }));
}

TEST(NodeArchive, TipsTakenAwayLeaveNoExtensionBehind)
{
    CExtCustomizeCmdTreeNode node(5, 5, nullptr, 0, "A", "A");
    node.CmdKeyTipSet(KeyTip("A"), false, true);
    node.CmdScreenTipSet(ScreenTip("A", "a"), false, false);
    std::unique_ptr<CExtCustomizeCmdTreeNode> pLoaded =
        ReadNode(Written([&](CArchive& ar) { ar.WriteObject(&node); }));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(0x1u | 0x10u, pLoaded->GetFlagsEx());
    delete pLoaded->CmdKeyTipDetach(true);
    pLoaded->CmdScreenTipSet(nullptr, false, false);
    const Bytes stored = Written([&](CArchive& ar) { pLoaded->Serialize(ar); });
    ASSERT_GE(stored.size(), 12u);
    EXPECT_EQ((Bytes{5, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}), Bytes(stored.begin(), stored.begin() + 12));
    EXPECT_EQ(0u, pLoaded->GetFlagsEx());
    // What was stored loads back without tips.
    CExtCustomizeCmdTreeNode again;
    Bytes copy = stored;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load, 4096);
    again.Serialize(ar);
    EXPECT_EQ(nullptr, again.CmdKeyTipGet(true));
    EXPECT_EQ(nullptr, again.CmdScreenTipGet(false));
    EXPECT_STREQ("A", again.GetTextUser());
}

TEST(NodeArchive, ANodeLoadedInPlaceStaysTheChildOfItsParent)
{
    CExtCustomizeCmdTreeNode source(9, 9, nullptr, 0, "Nine", "&Nine");
    source.CmdKeyTipSet(KeyTip("N"), false, true);
    Bytes stored = Written([&](CArchive& ar) { source.Serialize(ar); });
    CExtCustomizeCmdTreeNode parent;
    auto* pChild = new CExtCustomizeCmdTreeNode(1, 1, &parent);
    pChild->CmdKeyTipSet(KeyTip("X"), false, false);
    new CExtCustomizeCmdTreeNode(2, 2, pChild);
    CMemFile file(stored.data(), static_cast<UINT>(stored.size()));
    CArchive ar(&file, CArchive::load, 4096);
    pChild->Serialize(ar);
    EXPECT_EQ(&parent, pChild->GetParentNode());
    EXPECT_EQ(0, parent.GetChildIndex(pChild));
    EXPECT_EQ(9u, pChild->GetCmdID());
    EXPECT_EQ("N", KeysOf(pChild->CmdKeyTipGet(true)));
    // What the node held before is gone: the old secondary tip and the old child.
    EXPECT_EQ(nullptr, pChild->CmdKeyTipGet(false));
    EXPECT_EQ(0, pChild->GetNodeCount());
}

TEST(NodeArchive, EveryArchiveCutShortIsRefused)
{
    CExtCustomizeCmdTreeNode root(1, 1, nullptr, 0, "Root", "Root");
    auto* pChild = new CExtCustomizeCmdTreeNode(2, 2, &root, 0x10, "Child", "Child");
    pChild->CmdKeyTipSet(KeyTip("C"), false, true);
    pChild->CmdScreenTipSet(ScreenTip("Child", "text"), false, true);
    PaintIcon(pChild->GetIcon(), RGB(255, 0, 0));
    const Bytes stored = Written([&](CArchive& ar) { ar.WriteObject(&root); });
    ASSERT_NE(nullptr, ReadNode(stored));
    for (size_t n = 0; n < stored.size(); ++n) {
        int nCause = CArchiveException::none;
        EXPECT_EQ(nullptr, ReadNode(Bytes(stored.begin(), stored.begin() + static_cast<long>(n)), &nCause))
            << n << " of " << stored.size() << " bytes";
        EXPECT_NE(CArchiveException::none, nCause) << n;
    }
}

TEST(NodeArchive, HostileArchivesAreRefused)
{
    // Keys standing for the objects of a hand-made archive (the storing archive numbers
    // every object it meets; a second mention of one becomes a reference to it).
    static int s_root, s_tip, s_child;
    const CObject* pRootKey = reinterpret_cast<const CObject*>(&s_root);
    const CObject* pChildKey = reinterpret_cast<const CObject*>(&s_child);
    struct Row
    {
        const char* what;
        std::function<void(CArchive&)> write;
        int nCause;
    };
    const Row rows[] = {
        {"a child that is the root itself",
         [&](CArchive& ar) {
             WriteNodeClassAndSelf(ar, pRootKey);
             NodeRecord r;
             r.dwChildren = 1;
             r.writeChildren = [&](CArchive& a) { a.WriteObject(pRootKey); };
             WriteNodeFields(ar, r);
         },
         CArchiveException::badIndex},
        {"a grandchild that is its own parent",
         [&](CArchive& ar) {
             WriteNodeClassAndSelf(ar, pRootKey);
             NodeRecord r;
             r.dwChildren = 1;
             r.writeChildren = [&](CArchive& a) {
                 WriteNodeClassAndSelf(a, pChildKey);
                 NodeRecord c;
                 c.dwChildren = 1;
                 c.writeChildren = [&](CArchive& a2) { a2.WriteObject(pChildKey); };
                 WriteNodeFields(a, c);
             };
             WriteNodeFields(ar, r);
         },
         CArchiveException::badIndex},
        {"the same child twice",
         [&](CArchive& ar) {
             WriteNodeClassAndSelf(ar, pRootKey);
             NodeRecord r;
             r.dwChildren = 2;
             r.writeChildren = [&](CArchive& a) {
                 WriteNodeClassAndSelf(a, pChildKey);
                 WriteNodeFields(a, NodeRecord());
                 a.WriteObject(pChildKey);
             };
             WriteNodeFields(ar, r);
         },
         CArchiveException::badIndex},
        {"one key tip in both slots",
         [&](CArchive& ar) {
             WriteNodeClassAndSelf(ar, pRootKey);
             NodeRecord r;
             r.dwFlags = 0x20000000;
             r.dwFlagsEx = 0x3;
             r.writeTips = [&](CArchive& a) {
                 CExtCustomizeCmdKeyTip tip;
                 tip.KeyCodeSetFromText("K");
                 a.WriteObject(&tip);
                 a.WriteObject(&tip);
             };
             WriteNodeFields(ar, r);
         },
         CArchiveException::badIndex},
        {"a key tip slot holding a screen tip",
         [&](CArchive& ar) {
             WriteNodeClassAndSelf(ar, pRootKey);
             NodeRecord r;
             r.dwFlags = 0x20000000;
             r.dwFlagsEx = 0x1;
             r.writeTips = [&](CArchive& a) {
                 CExtCustomizeCmdScreenTip tip;
                 a.WriteObject(&tip);
             };
             WriteNodeFields(ar, r);
         },
         CArchiveException::badClass},
        {"a screen tip slot holding the root",
         [&](CArchive& ar) {
             WriteNodeClassAndSelf(ar, pRootKey);
             NodeRecord r;
             r.dwFlags = 0x20000000;
             r.dwFlagsEx = 0x8;
             r.writeTips = [&](CArchive& a) { a.WriteObject(pRootKey); };
             WriteNodeFields(ar, r);
         },
         CArchiveException::badClass},
        {"an announced tip that is null",
         [&](CArchive& ar) {
             WriteNodeClassAndSelf(ar, pRootKey);
             NodeRecord r;
             r.dwFlags = 0x20000000;
             r.dwFlagsEx = 0x10;
             r.writeTips = [&](CArchive& a) { a.WriteObject(nullptr); };
             WriteNodeFields(ar, r);
         },
         CArchiveException::badIndex},
        {"a child that is a key tip",
         [&](CArchive& ar) {
             WriteNodeClassAndSelf(ar, pRootKey);
             NodeRecord r;
             r.dwChildren = 1;
             r.writeChildren = [&](CArchive& a) {
                 CExtCustomizeCmdKeyTip tip;
                 a.WriteObject(&tip);
             };
             WriteNodeFields(ar, r);
         },
         CArchiveException::badClass},
        {"four thousand million children in a few bytes",
         [&](CArchive& ar) {
             WriteNodeClassAndSelf(ar, pRootKey);
             NodeRecord r;
             r.dwChildren = 0xFFFFFFFF;
             r.writeChildren = [&](CArchive& a) { WriteNodeClassAndSelf(a, pChildKey); WriteNodeFields(a, NodeRecord()); };
             WriteNodeFields(ar, r);
         },
         CArchiveException::endOfFile},
        {"nodes nested two hundred deep",
         [&](CArchive& ar) {
             std::function<void(CArchive&, int)> level = [&](CArchive& a, int nDepth) {
                 WriteNodeClassAndSelf(a, reinterpret_cast<const CObject*>(reinterpret_cast<const char*>(&s_tip) + nDepth));
                 NodeRecord r;
                 if (nDepth < 200) {
                     r.dwChildren = 1;
                     r.writeChildren = [&level, nDepth](CArchive& a2) { level(a2, nDepth + 1); };
                 }
                 WriteNodeFields(a, r);
             };
             level(ar, 0);
         },
         CArchiveException::badIndex},
    };
    for (const Row& r : rows) {
        int nCause = CArchiveException::none;
        EXPECT_EQ(nullptr, ReadNode(Written(r.write), &nCause)) << r.what;
        EXPECT_EQ(r.nCause, nCause) << r.what;
    }
    // A sound tree as deep as a menu gets is read.
    const Bytes deep = Written([&](CArchive& ar) {
        std::function<void(CArchive&, int)> level = [&](CArchive& a, int nDepth) {
            WriteNodeClassAndSelf(a, reinterpret_cast<const CObject*>(reinterpret_cast<const char*>(&s_tip) + nDepth));
            NodeRecord r;
            if (nDepth < 20) {
                r.dwChildren = 1;
                r.writeChildren = [&level, nDepth](CArchive& a2) { level(a2, nDepth + 1); };
            }
            WriteNodeFields(a, r);
        };
        level(ar, 0);
    });
    std::unique_ptr<CExtCustomizeCmdTreeNode> pDeep = ReadNode(deep);
    ASSERT_NE(nullptr, pDeep);
    int nLevels = 0;
    for (const CExtCustomizeCmdTreeNode* p = pDeep.get(); p->GetNodeCount() == 1; p = p->ElementAt(0))
        ++nLevels;
    EXPECT_EQ(20, nLevels);
}
