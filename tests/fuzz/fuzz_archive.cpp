// Hostile-input runs of the framework's archive streams: class records, back-references
// to classes and objects, strings with all three length prefixes (and the wide form),
// counts in both forms, and the collections' own streams.
#include <gtest/gtest.h>

#include <framework/framework.h>

#include <set>

#include "FuzzArchive.h"

using namespace telv_fuzz;

namespace
{
// Every item and bundle alive, and every one made since the last clean-up: what a load
// leaves behind is removed after each input, whoever should have owned it (items
// reference each other freely).
std::set<CObject*>& Alive()
{
    static std::set<CObject*> s;
    return s;
}

std::set<CObject*>& Made()
{
    static std::set<CObject*> s;
    return s;
}

void DeleteAlive()
{
    while (!Alive().empty())
        delete *Alive().begin();
    Made().clear();
}
}  // namespace

// An object of the graph: a name, a number, a link to another item (or itself, or
// none), and collections of its own.
class CFuzzItem : public CObject
{
    DECLARE_SERIAL(CFuzzItem)
public:
    CFuzzItem()
    {
        Alive().insert(this);
        Made().insert(this);
    }
    ~CFuzzItem() override { Alive().erase(this); }
    CString m_strName;
    LONG m_nValue = 0;
    CFuzzItem* m_pLink = nullptr;
    CStringArray m_arrTags;
    CDWordArray m_arrNumbers;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_strName << m_nValue;
            ar.WriteObject(m_pLink);
        } else {
            ar >> m_strName >> m_nValue;
            m_pLink = static_cast<CFuzzItem*>(ar.ReadObject(RUNTIME_CLASS(CFuzzItem)));
        }
        m_arrTags.Serialize(ar);
        m_arrNumbers.Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CFuzzItem, CObject, 1)

// The root: an object array (any serialisable class may arrive there), an object list
// naming items again, and string, byte and word collections.
class CFuzzBundle : public CObject
{
    DECLARE_SERIAL(CFuzzBundle)
public:
    CFuzzBundle()
    {
        Alive().insert(this);
        Made().insert(this);
    }
    ~CFuzzBundle() override
    {
        Alive().erase(this);
        // Objects of other classes that arrived in the array belong to the bundle.
        std::set<CObject*> foreign;
        for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
            if (m_arrItems[i] && Made().count(m_arrItems[i]) == 0)
                foreign.insert(m_arrItems[i]);
        for (CObject* p : foreign)
            delete p;
    }
    CObArray m_arrItems;
    CObList m_listAgain;
    CStringList m_listNames;
    CMapStringToString m_mapNotes;
    CByteArray m_arrBytes;
    CWordArray m_arrWords;
    CString m_strTail;

    void Serialize(CArchive& ar) override
    {
        m_arrItems.Serialize(ar);
        m_listAgain.Serialize(ar);
        m_listNames.Serialize(ar);
        m_mapNotes.Serialize(ar);
        m_arrBytes.Serialize(ar);
        m_arrWords.Serialize(ar);
        if (ar.IsStoring())
            ar << m_strTail;
        else
            ar >> m_strTail;
    }
};
IMPLEMENT_SERIAL(CFuzzBundle, CObject, VERSIONABLE_SCHEMA | 3)

namespace
{

CFuzzItem* Item(const char* name, LONG value)
{
    CFuzzItem* p = new CFuzzItem;
    p->m_strName = name;
    p->m_nValue = value;
    return p;
}

// A small graph: links forwards, backwards and to itself, a list naming array items again.
Bytes SmallGraph()
{
    CFuzzBundle* b = new CFuzzBundle;
    CFuzzItem* a = Item("alpha", 1);
    CFuzzItem* c = Item("gamma", -7);
    CFuzzItem* d = Item("", 0x7FFFFFFF);
    a->m_pLink = c;
    c->m_pLink = a;
    d->m_pLink = d;
    a->m_arrTags.Add("rot");
    a->m_arrTags.Add("gr\xFCn");
    c->m_arrNumbers.Add(0xFFFF);
    c->m_arrNumbers.Add(3);
    b->m_arrItems.Add(a);
    b->m_arrItems.Add(c);
    b->m_arrItems.Add(d);
    b->m_arrItems.Add(nullptr);
    b->m_listAgain.AddTail(c);
    b->m_listAgain.AddTail(a);
    b->m_listNames.AddTail("eins");
    b->m_listNames.AddTail("zwei");
    b->m_mapNotes.SetAt("Schl\xFCssel", "Wert");
    b->m_arrBytes.Add(0xFF);
    b->m_arrWords.Add(0xFFFE);
    b->m_strTail = "Ende";
    const Bytes bytes = StoreArchive([&](CArchive& ar) { ar.WriteObject(b); });
    DeleteAlive();
    return bytes;
}

// Long strings (one-, three- and seven-byte length prefixes) and a count of 0xFFFF and more
// (the long count form).
Bytes LongStringsAndCounts()
{
    CFuzzBundle* b = new CFuzzBundle;
    CFuzzItem* a = Item("", 5);
    a->m_strName = CString('x', 300);
    for (int i = 0; i < 0x10010; ++i)
        b->m_arrBytes.Add(static_cast<BYTE>(i));
    b->m_arrItems.Add(a);
    b->m_strTail = CString('y', 0x10005);
    const Bytes bytes = StoreArchive([&](CArchive& ar) { ar.WriteObject(b); });
    DeleteAlive();
    return bytes;
}

// Many items of one class: a long run of class back-references.
Bytes ManyItems()
{
    CFuzzBundle* b = new CFuzzBundle;
    CFuzzItem* prev = nullptr;
    for (int i = 0; i < 40; ++i) {
        CString name;
        name.Format("item%d", i);
        CFuzzItem* it = Item(name, i);
        it->m_pLink = prev;
        prev = it;
        b->m_arrItems.Add(it);
    }
    const Bytes bytes = StoreArchive([&](CArchive& ar) { ar.WriteObject(b); });
    DeleteAlive();
    return bytes;
}

// A string written by a Unicode program: the 0xFF 0xFFFE mark, then wide characters.
Bytes WideString()
{
    Bytes b = StoreArchive([&](CArchive& ar) {
        CFuzzBundle* x = new CFuzzBundle;
        ar.WriteObject(x);
    });
    DeleteAlive();
    // The tail string is the last byte (an empty string): replace it by the wide form.
    b.pop_back();
    const unsigned char wide[] = {0xFF, 0xFE, 0xFF, 3, 'H', 0, 0xE4, 0, 'x', 0};
    b.insert(b.end(), wide, wide + sizeof wide);
    return b;
}

Verdict LoadBundle(const Bytes& input)
{
    Verdict v = LoadSaveLoad<CFuzzBundle*>(
        input,
        [](CFuzzBundle*& root, CArchive& ar) {
            root = static_cast<CFuzzBundle*>(ar.ReadObject(RUNTIME_CLASS(CFuzzBundle)));
            if (root == nullptr)
                AfxThrowArchiveException(CArchiveException::badIndex);
        },
        [](CFuzzBundle* const& root, CArchive& ar) { ar.WriteObject(root); }, true);
    DeleteAlive();
    return v;
}

Target ArchiveTarget()
{
    Target t;
    t.name = "archive";
    t.seeds = {SmallGraph(), LongStringsAndCounts(), ManyItems(), WideString()};
    t.run = LoadBundle;
    return t;
}
}  // namespace

TEST(FuzzArchive, SeedsSaveToTheirOwnBytes)
{
    const Target t = ArchiveTarget();
    // All but the last: the wide string comes back in the narrow form.
    ExpectSeedsSaveAsWritten(t, 0, t.seeds.size() - 1);
    // The wide string reads as "Häx".
    const Bytes wide = ArchiveTarget().seeds.back();
    const Verdict v = CheckOne(t, wide);
    ASSERT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    const unsigned char narrow[] = {3, 'H', 0xE4, 'x'};
    ASSERT_GE(v.saved.size(), sizeof narrow);
    EXPECT_TRUE(std::equal(narrow, narrow + 4, v.saved.end() - 4));
}

TEST(FuzzArchive, MutatedStreams)
{
    RunFromEnvironment(ArchiveTarget(), 1500);
}

// Inputs the runs turned up, kept.
TEST(FuzzArchive, KeptInputs)
{
    const Target t = ArchiveTarget();
    // A string map with colliding keys ("" and "ndle"): each load reverses the chain, so
    // the saved form alternates between two orders; the content stays.
    const Bytes collidingMap = FromHex(
        "ffff03000b004346757a7a42756e646c650000000003000000000300046e646c650000000a46757a7a4275"
        "6e646c65087a7a42756e646c650b004346757a7a42756e646c65000000");
    const Verdict v = CheckOne(t, collidingMap);
    EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    EXPECT_NE(collidingMap, v.saved);
    EXPECT_EQ(collidingMap.size(), v.saved.size());
}
