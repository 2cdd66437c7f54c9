// Collections: arrays, lists and maps as the program and the toolkit use them.
#include <framework/collections.h>
#include <framework/archive.h>
#include <framework/file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

// Serialisable elements for the object collections.
class CCollItem : public CObject
{
    DECLARE_SERIAL(CCollItem)
public:
    // Loading creates the object by its class record first and fills it through Serialize
    // afterwards, so a constructor without arguments is required.
    CCollItem() : m_n(0) {}
    CCollItem(int n, LPCTSTR s) : m_n(n), m_s(s) {}
    // Both branches must name the fields in the same order, since the archive holds no field
    // names. StoredBytes pins this order down.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_n << m_s;
        else
            ar >> m_n >> m_s;
    }
    int m_n;
    CString m_s;
};
IMPLEMENT_SERIAL(CCollItem, CObject, 1)

class CCollOther : public CObject
{
    DECLARE_SERIAL(CCollOther)
public:
    // Writes nothing, so a stored object consists of its class record alone. The class serves as
    // the wrong class that a typed array must refuse.
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(CCollOther, CObject, 1)

namespace {

// An element type that counts its live objects, to see construction and destruction.
struct Counted
{
    // Shared by the tests that use Counted. Each of them checks that it ends at 0, which is also
    // what the next one relies on for its exact numbers.
    static int live;
    int v;
    Counted() : v(0) { ++live; }
    Counted(const Counted& o) : v(o.v) { ++live; }
    // Assignment replaces a value in an existing object, so the count must not change.
    Counted& operator=(const Counted& o) = default;
    ~Counted() { --live; }
    bool operator==(const Counted& o) const { return v == o.v; }
};
int Counted::live = 0;

// Element conversion for the typed test: the same script runs on ints, strings and
// counted objects.
template<class T> T Make(int v);
template<> int Make<int>(int v) { return v; }
// The letter in front makes the text differ from a bare number; Value skips it again. Make(12)
// gives "v12", and Value gives 12.
template<> CString Make<CString>(int v)
{
    CString s;
    s.Format("v%d", v);
    return s;
}
template<> Counted Make<Counted>(int v)
{
    Counted c;
    c.v = v;
    return c;
}
template<class T> int Value(const T& t);
template<> int Value<int>(const int& t) { return t; }
// An empty string counts as 0, just like a default int or a default Counted. That is what lets one
// table of expected numbers serve the three element types.
template<> int Value<CString>(const CString& t) { return t.GetLength() > 1 ? atoi(static_cast<LPCTSTR>(t) + 1) : 0; }
template<> int Value<Counted>(const Counted& t) { return t.v; }

template<class T> std::vector<int> Contents(const CArray<T>& a)
{
    std::vector<int> r;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        r.push_back(Value(a[i]));
    return r;
}

// GetNext returns the element at pos and moves pos on; it becomes null behind the tail, which ends
// the loop.
template<class T, class A> std::vector<int> Contents(const CList<T, A>& l)
{
    std::vector<int> r;
    for (POSITION pos = l.GetHeadPosition(); pos;)
        r.push_back(Value(l.GetNext(pos)));
    return r;
}

// Walks from the tail by the backward links and then reverses the result. Comparing it with the
// same expectation as Contents shows that both link directions agree.
template<class T, class A> std::vector<int> ContentsBackwards(const CList<T, A>& l)
{
    std::vector<int> r;
    for (POSITION pos = l.GetTailPosition(); pos;)
        r.push_back(Value(l.GetPrev(pos)));
    std::reverse(r.begin(), r.end());
    return r;
}

// ---------------------------------------------------------------------------
// Arrays
// ---------------------------------------------------------------------------

enum ArrOpKind { Add, InsertAt, RemoveAt, SetAtGrow, SetSize, SetAt, AppendSelf, InsertSelf, AddOwn, InsertOwn, FreeExtra };
struct ArrOp
{
    ArrOpKind kind;
    // The meaning depends on kind, and operands left out are 0. {InsertAt, 1, 2, 1} is index 1,
    // value 2, one copy; {RemoveAt, 1, 2} is index 1, two elements; {InsertOwn, 0, 2} inserts
    // element 2 at index 0.
    int a, b, c;
};
struct ArrCase
{
    const char* name;
    std::vector<ArrOp> ops;
    std::vector<int> expect;
};

// Inserting {1, 2, 3} into itself at index 1 gives 1, then 1 2 3, then 2 3: the source is taken as
// it was before the gap opened. In the case with five adds the capacity is 5 by the grow-by rule,
// so adding element 0 needs a new block while its source lies in the old one.
const ArrCase kArrayCases[] = {
    {"adds keep order", {{Add, 1}, {Add, 2}, {Add, 3}}, {1, 2, 3}},
    {"insert in the middle", {{Add, 1}, {Add, 3}, {InsertAt, 1, 2, 1}}, {1, 2, 3}},
    {"insert at the front", {{Add, 2}, {Add, 3}, {InsertAt, 0, 1, 1}}, {1, 2, 3}},
    {"insert several copies", {{Add, 1}, {Add, 9}, {InsertAt, 1, 5, 3}}, {1, 5, 5, 5, 9}},
    {"insert past the end pads with defaults", {{Add, 1}, {InsertAt, 3, 7, 2}}, {1, 0, 0, 7, 7}},
    {"remove from the middle", {{Add, 1}, {Add, 2}, {Add, 3}, {Add, 4}, {RemoveAt, 1, 2}}, {1, 4}},
    {"remove the last", {{Add, 1}, {Add, 2}, {RemoveAt, 1, 1}}, {1}},
    {"remove everything", {{Add, 1}, {Add, 2}, {RemoveAt, 0, 2}}, {}},
    {"set-at-grow pads with defaults", {{SetAtGrow, 3, 4}}, {0, 0, 0, 4}},
    {"set-at-grow inside overwrites", {{Add, 1}, {Add, 2}, {SetAtGrow, 0, 8}}, {8, 2}},
    {"shrink then grow gives fresh defaults", {{Add, 1}, {Add, 2}, {Add, 3}, {SetSize, 1}, {SetSize, 3}}, {1, 0, 0}},
    {"set-at", {{Add, 1}, {Add, 2}, {SetAt, 1, 5}}, {1, 5}},
    {"append to itself doubles", {{Add, 1}, {Add, 2}, {AppendSelf}}, {1, 2, 1, 2}},
    {"insert itself in the middle", {{Add, 1}, {Add, 2}, {Add, 3}, {InsertSelf, 1}}, {1, 1, 2, 3, 2, 3}},
    {"add an own element while growing", {{Add, 1}, {Add, 2}, {Add, 3}, {Add, 4}, {Add, 5}, {AddOwn, 0}}, {1, 2, 3, 4, 5, 1}},
    {"insert an own element that moves", {{Add, 1}, {Add, 2}, {Add, 3}, {InsertOwn, 0, 2}}, {3, 1, 2, 3}},
    {"many adds across several growths",
     {{SetSize, 0, 0}, {Add, 0}, {Add, 1}, {Add, 2}, {Add, 3}, {Add, 4}, {Add, 5}, {Add, 6}, {Add, 7}, {Add, 8}, {Add, 9}, {FreeExtra}, {RemoveAt, 0, 5}},
     {5, 6, 7, 8, 9}},
};

// Replays the operations on an empty array of T. The numbers in the table pass through Make on the
// way in and through Value in Contents on the way out, so the script itself knows nothing of the
// element type.
template<class T> void RunArrayCase(const ArrCase& c)
{
    CArray<T> a;
    for (const ArrOp& op : c.ops) {
        switch (op.kind) {
        case Add: a.Add(Make<T>(op.a)); break;
        case InsertAt: a.InsertAt(op.a, Make<T>(op.b), op.c); break;
        case RemoveAt: a.RemoveAt(op.a, op.b); break;
        case SetAtGrow: a.SetAtGrow(op.a, Make<T>(op.b)); break;
        case SetSize: a.SetSize(op.a, op.b); break;
        case SetAt: a.SetAt(op.a, Make<T>(op.b)); break;
        case AppendSelf: a.Append(a); break;
        case InsertSelf: a.InsertAt(op.a, &a); break;
        // Passes an element of the array itself. If Add moves the elements to a bigger block, the
        // value has to be secured before the old block goes.
        case AddOwn: a.Add(a[op.a]); break;
        // Here the source element itself shifts to make room, so its value must be taken before
        // the shift: {1, 2, 3} becomes {3, 1, 2, 3}.
        case InsertOwn: a.InsertAt(op.a, a[op.b]); break;
        case FreeExtra: a.FreeExtra(); break;
        }
    }
    EXPECT_EQ(c.expect, Contents(a)) << c.name;
    EXPECT_EQ(static_cast<INT_PTR>(c.expect.size()), a.GetCount()) << c.name;
    EXPECT_EQ(a.GetSize() - 1, a.GetUpperBound()) << c.name;
    // IsEmpty returns a BOOL; the double negation makes it a bool that can be compared with
    // empty().
    EXPECT_EQ(c.expect.empty(), !!a.IsEmpty()) << c.name;
}

TEST(CollectionsArray, OperationsKeepOrderForPlainStringAndObjectElements)
{
    for (const ArrCase& c : kArrayCases) {
        RunArrayCase<int>(c);
        RunArrayCase<CString>(c);
        RunArrayCase<Counted>(c);
        // The array and its temporaries ended with RunArrayCase, so any remaining object was
        // constructed without being destroyed.
        EXPECT_EQ(0, Counted::live) << c.name;
    }
}

// Exposes the capacity of an array, which the grow-by rule decides.
template<class T> struct CapacityProbe : CArray<T>
{
    // The explicit "this" is needed because the member comes from a base class that depends on T.
    INT_PTR Capacity() const { return this->m_nMaxSize; }
};

TEST(CollectionsArray, GrowByRuleDecidesCapacity)
{
    struct Case
    {
        // With grow-by 0 the step is an eighth of the size, held between 4 and 1024. Six adds from
        // empty give capacities 1, 5 and 9; a start of 40 gives 40 + 40 / 8 = 45. With grow-by 3,
        // four adds give 3 and then 6.
        INT_PTR startSize, growBy, adds, capacity;
    } cases[] = {
        {0, 0, 1, 1},             // first block: just what is needed
        {0, 0, 2, 5},             // then at least 4 more
        {0, 0, 5, 5},
        {0, 0, 6, 9},
        {40, 0, 1, 45},           // an eighth of the size
        {8192, 0, 1, 9216},       // 1024 = 8192 / 8
        {16384, 0, 1, 17408},     // never more than 1024 at a time
        {0, 3, 1, 3},             // explicit grow-by: whole steps
        {0, 3, 4, 6},
        {0, 10, 11, 20},
        {100, 10, 1, 110},
    };
    for (const Case& c : cases) {
        CapacityProbe<int> a;
        a.SetSize(c.startSize, c.growBy);
        // Added one by one, so that the rule is applied afresh each time the block is full; a
        // single SetSize would ask for the whole amount at once.
        for (INT_PTR i = 0; i < c.adds; ++i)
            a.Add(static_cast<int>(i));
        EXPECT_EQ(c.capacity, a.Capacity()) << "start " << c.startSize << " grow-by " << c.growBy << " adds " << c.adds;
        EXPECT_EQ(c.startSize + c.adds, a.GetSize());
        a.FreeExtra();
        // FreeExtra cuts the block down to exactly the elements in use.
        EXPECT_EQ(a.GetSize(), a.Capacity());
    }
}

TEST(CollectionsArray, ElementsAreConstructedAndDestroyedOnce)
{
    {
        CArray<Counted> a;
        // Only elements within the size are constructed; spare capacity holds raw memory and does
        // not count. That is why live follows the size in the steps below.
        a.SetSize(5);
        EXPECT_EQ(5, Counted::live);
        a.SetSize(50, 3); // moves into bigger blocks several times
        EXPECT_EQ(50, Counted::live);
        // Removing 20 of 50 destroys exactly 20. The elements behind the gap are moved down, which
        // must not change the count.
        a.RemoveAt(10, 20);
        EXPECT_EQ(30, Counted::live);
        // The temporary is gone at the end of the statement, so only the seven copies remain: 30 +
        // 7 = 37.
        a.InsertAt(0, Counted(), 7);
        EXPECT_EQ(37, Counted::live);
        a.FreeExtra();
        EXPECT_EQ(37, Counted::live);
        CArray<Counted> b;
        // Copying constructs objects of its own for b, 37 + 37 = 74, and RemoveAll on b leaves
        // those of a untouched.
        b.Copy(a);
        EXPECT_EQ(74, Counted::live);
        b.RemoveAll();
        EXPECT_EQ(37, Counted::live);
    }
    EXPECT_EQ(0, Counted::live);

    // Elements are stored as CString but handed over as LPCTSTR, so literals can be passed
    // directly.
    CArray<CString, LPCTSTR> s;
    s.Add("alpha");
    s.InsertAt(0, "beta");
    // The array has two elements, so setting index 4 makes the size 5 and leaves indexes 2 and 3
    // as empty strings.
    s.SetAtGrow(4, "gamma");
    ASSERT_EQ(5, s.GetSize());
    EXPECT_STREQ("beta", s[0]);
    EXPECT_STREQ("alpha", s[1]);
    EXPECT_EQ(0, s[2].GetLength());
    EXPECT_STREQ("gamma", s.GetAt(4));
}

TEST(CollectionsArray, BadIndexesThrowInvalidArgument)
{
    CArray<int> a;
    a.Add(1);
    a.Add(2);
    struct Case
    {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers. RemoveAt(1, 2)
        // starts at a valid index but would end at 3 in an array of two, so the end of the range
        // has to be checked too.
        void (*call)(CArray<int>&);
    } cases[] = {
        {"GetAt(-1)", [](CArray<int>& x) { x.GetAt(-1); }},
        {"GetAt(size)", [](CArray<int>& x) { x.GetAt(2); }},
        {"operator[] past end", [](CArray<int>& x) { x[5] = 0; }},
        {"SetAt past end", [](CArray<int>& x) { x.SetAt(2, 0); }},
        {"RemoveAt past end", [](CArray<int>& x) { x.RemoveAt(1, 2); }},
        {"RemoveAt negative count", [](CArray<int>& x) { x.RemoveAt(0, -1); }},
        {"InsertAt negative", [](CArray<int>& x) { x.InsertAt(-1, 0); }},
        {"SetSize negative", [](CArray<int>& x) { x.SetSize(-5); }},
        {"SetAtGrow negative", [](CArray<int>& x) { x.SetAtGrow(-1, 0); }},
    };
    for (const auto& c : cases) {
        bool thrown = false;
        try {
            c.call(a);
        } catch (CInvalidArgException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << c.name;
        // One array runs through all the cases. Checking it after each shows that the arguments
        // are tested before anything is changed, and that the next case starts from {1, 2} again.
        EXPECT_EQ((std::vector<int>{1, 2}), Contents(a)) << c.name << " must leave the array alone";
    }
}

TEST(CollectionsArray, ReadyMadeAndTypedArrays)
{
    CStringArray sa;
    CString two("two");
    sa.Add("one");
    sa.Add(two);
    sa.InsertAt(0, "zero");
    // Index 3 equals the size at this point, so the element is appended without padding.
    sa.SetAtGrow(3, CString("three"));
    ASSERT_EQ(4, sa.GetSize());
    EXPECT_STREQ("zero", sa[0]);
    EXPECT_STREQ("two", sa[2]);
    EXPECT_STREQ("three", sa[3]);

    int x = 1, y = 2, z = 3;
    CTypedPtrArray<CPtrArray, int*> ta;
    ta.Add(&x);
    ta.Add(&z);
    ta.InsertAt(1, &y);
    ASSERT_EQ(3, ta.GetSize());
    int sum = 0;
    // Builds a decimal number from the elements, 1, then 12, then 123, so that a wrong order
    // changes the result as well as a wrong element.
    for (INT_PTR i = 0; i < ta.GetSize(); ++i)
        sum = sum * 10 + *ta[i];
    EXPECT_EQ(123, sum);
    ta[0] = &z;
    EXPECT_EQ(&z, ta.GetAt(0));
    CTypedPtrArray<CPtrArray, int*> tb;
    tb.Copy(ta);
    // Both arrays hold z, y, z here. Inserting one before the other gives six pointers, and index
    // 3 is the first one of the old content.
    tb.InsertAt(0, &ta);
    EXPECT_EQ(6, tb.GetSize());
    EXPECT_EQ(&z, tb.GetData()[3]);

    // Argument types by non-const reference, as some toolkit arrays declare them.
    CArray<unsigned long, unsigned long&> keys;
    // Named variables are required, as a non-const reference does not bind to a literal.
    unsigned long k1 = 5, k2 = 7;
    keys.Add(k1);
    keys.InsertAt(0, k2);
    // The keys go from {5} to {7, 5} and then to {7, 5, 0, 5}. Inserted at index 1 of their own
    // copy, they give {7, 7, 5, 0, 5, 5, 0, 5}, which has 7 at index 1 and 5 at index 7.
    keys.SetAtGrow(3, k1);
    CArray<unsigned long, unsigned long&> moreKeys;
    moreKeys.Copy(keys);
    moreKeys.InsertAt(1, &keys);
    ASSERT_EQ(8, moreKeys.GetSize());
    EXPECT_EQ(7u, moreKeys[1]);
    EXPECT_EQ(5u, moreKeys[7]);

    CDWordArray dw;
    dw.SetSize(3);
    EXPECT_EQ(0u, dw[0] | dw[1] | dw[2]); // new plain elements are zero
    CByteArray ba;
    ba.Add(0xFF);
    EXPECT_EQ(0xFF, ba[0]);
    // The ready-made arrays carry run-time class information: each is a CObject, but a string
    // array is not a byte array.
    EXPECT_TRUE(ba.IsKindOf(RUNTIME_CLASS(CByteArray)));
    EXPECT_TRUE(sa.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(sa.IsKindOf(RUNTIME_CLASS(CByteArray)));
}

// ---------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------

TEST(CollectionsList, PositionsStayValidAcrossInsertsAndRemovals)
{
    CList<CString, LPCTSTR> l(3); // small blocks: the inserts below need several
    // The positions p5, p1 and p4 are kept while other nodes come and go. They must go on naming
    // the same nodes, so the list may not move a node once it is made.
    POSITION p5 = l.AddTail("v5");
    POSITION p1 = l.AddHead("v1");
    l.InsertAfter(p1, "v2");
    POSITION p4 = l.InsertBefore(p5, "v4");
    // The list is v1, v2, v4, v5 at this point, so inserting behind v2 closes the only gap.
    l.InsertAfter(l.Find("v2"), "v3");
    for (int i = 6; i <= 20; ++i)
        l.AddTail(Make<CString>(i));
    EXPECT_STREQ("v1", l.GetAt(p1));
    EXPECT_STREQ("v4", l.GetAt(p4));
    EXPECT_STREQ("v5", l.GetAt(p5));
    std::vector<int> expect;
    for (int i = 1; i <= 20; ++i)
        expect.push_back(i);
    EXPECT_EQ(expect, Contents(l));
    EXPECT_EQ(expect, ContentsBackwards(l));

    // Takes out a middle node by a saved position, then whatever is head and tail: the values 4, 1
    // and 20. From here on p4 must not be used.
    l.RemoveAt(p4);
    l.RemoveAt(l.GetHeadPosition());
    l.RemoveAt(l.GetTailPosition());
    expect.erase(std::remove_if(expect.begin(), expect.end(), [](int v) { return v == 4 || v == 1 || v == 20; }), expect.end());
    EXPECT_EQ(expect, Contents(l));
    EXPECT_EQ(expect, ContentsBackwards(l));
    EXPECT_STREQ("v5", l.GetAt(p5));
    // The list now begins 2, 3, 5, so p5 and FindIndex(2) name the same node, and the new value
    // must show up through the index.
    l.SetAt(p5, "v50");
    EXPECT_STREQ("v50", l.GetAt(l.FindIndex(2)));
    EXPECT_EQ(static_cast<INT_PTR>(expect.size()), l.GetCount());
}

TEST(CollectionsList, HeadTailFindAndLists)
{
    struct Case
    {
        const char* name;
        // Gets a new empty list and leaves its result there. Cases that add a list to itself
        // depend on the original length being fixed beforehand, as the walk would otherwise keep
        // meeting the nodes it has just added.
        void (*run)(CList<int>&);
        std::vector<int> expect;
    } cases[] = {
        {"add head reverses", [](CList<int>& l) { l.AddHead(1); l.AddHead(2); l.AddHead(3); }, {3, 2, 1}},
        {"remove head and tail", [](CList<int>& l) { for (int i = 1; i <= 5; ++i) l.AddTail(i); EXPECT_EQ(1, l.RemoveHead()); EXPECT_EQ(5, l.RemoveTail()); }, {2, 3, 4}},
        {"insert before null adds at head", [](CList<int>& l) { l.AddTail(2); l.InsertBefore(nullptr, 1); l.InsertAfter(nullptr, 3); }, {1, 2, 3}},
        {"add tail of a list keeps its order", [](CList<int>& l) { CList<int> o; o.AddTail(3); o.AddTail(4); l.AddTail(1); l.AddTail(2); l.AddTail(&o); }, {1, 2, 3, 4}},
        {"add head of a list keeps its order", [](CList<int>& l) { CList<int> o; o.AddTail(1); o.AddTail(2); l.AddTail(3); l.AddHead(&o); }, {1, 2, 3}},
        {"add a list to itself at the tail", [](CList<int>& l) { l.AddTail(1); l.AddTail(2); l.AddTail(&l); }, {1, 2, 1, 2}},
        {"add a list to itself at the head", [](CList<int>& l) { l.AddTail(1); l.AddTail(2); l.AddHead(&l); }, {1, 2, 1, 2}},
        {"emptying and refilling", [](CList<int>& l) { l.AddTail(1); l.RemoveHead(); l.AddTail(2); l.RemoveAll(); l.AddTail(3); }, {3}},
    };
    for (const auto& c : cases) {
        // A block size of 2 makes even these short scripts go beyond one block.
        CList<int> l(2);
        c.run(l);
        EXPECT_EQ(c.expect, Contents(l)) << c.name;
        EXPECT_EQ(c.expect, ContentsBackwards(l)) << c.name;
        EXPECT_EQ(static_cast<INT_PTR>(c.expect.size()), l.GetCount()) << c.name;
    }

    CList<int> l;
    for (int v : {7, 8, 7, 9, 7})
        l.AddTail(v);
    POSITION first = l.Find(7);
    // The second argument is the position behind which the search starts, not at which it starts.
    // Passing the last hit therefore finds the next one, here at indexes 0, 2 and 4, and then
    // null.
    POSITION second = l.Find(7, first);
    POSITION third = l.Find(7, second);
    EXPECT_EQ(l.FindIndex(0), first);
    EXPECT_EQ(l.FindIndex(2), second);
    EXPECT_EQ(l.FindIndex(4), third);
    EXPECT_EQ(nullptr, l.Find(7, third));
    EXPECT_EQ(nullptr, l.Find(6));
    EXPECT_EQ(nullptr, l.FindIndex(5));
    // An index outside the list gives null instead of an exception, unlike the bad array indexes
    // above.
    EXPECT_EQ(nullptr, l.FindIndex(-1));
    EXPECT_EQ(7, l.GetHead());
    EXPECT_EQ(7, l.GetTail());
}

TEST(CollectionsList, ObjectElementsLiveExactlyAsLongAsTheirNodes)
{
    {
        CList<Counted> l(4);
        for (int i = 0; i < 10; ++i)
            l.AddTail(Make<Counted>(i));
        EXPECT_EQ(10, Counted::live);
        // Index 3 still holds the value 3, since nothing has been removed yet.
        l.RemoveAt(l.FindIndex(3));
        // The value is returned as an object of its own, and the node is destroyed: ten nodes less
        // two, plus c, make 9.
        Counted c = l.RemoveHead();
        EXPECT_EQ(0, c.v);
        EXPECT_EQ(9, Counted::live); // 8 nodes and c
        l.RemoveAll();
        EXPECT_EQ(1, Counted::live);
        // The list stores a copy, so c and the node's element count separately.
        l.AddHead(c);
        EXPECT_EQ(2, Counted::live);
    }
    EXPECT_EQ(0, Counted::live);

    CList<int> empty;
    bool thrown = false;
    try {
        // An empty list has no value to return, so the call must throw and not read a null head.
        empty.RemoveHead();
    } catch (CInvalidArgException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(CollectionsList, ReadyMadeAndTypedLists)
{
    CStringList sl;
    sl.AddTail("b");
    sl.AddHead(CString("a"));
    sl.AddTail(CString("c"));
    // Found by comparing the text, not the address of the literal.
    POSITION pos = sl.Find("b");
    ASSERT_NE(nullptr, pos);
    EXPECT_STREQ("b", sl.GetAt(pos));
    EXPECT_STREQ("a", sl.GetHead());
    EXPECT_STREQ("c", sl.GetTail());

    CList<HWND, HWND> windows(10);
    // The handle is an arbitrary number and is only stored and compared, so no window has to
    // exist.
    windows.AddTail(reinterpret_cast<HWND>(0x100));
    EXPECT_NE(nullptr, windows.Find(reinterpret_cast<HWND>(0x100)));
    CList<__int64> cells;
    cells.AddTail(0x100000000LL);
    EXPECT_EQ(cells.GetHeadPosition(), cells.Find(0x100000000LL));
    // The stored value is 2 to the power of 32, whose lower half is zero. A comparison cut to 32
    // bits would wrongly find 0 here.
    EXPECT_EQ(nullptr, cells.Find(0));

    int a = 1, b = 2;
    CTypedPtrList<CPtrList, int*> tl;
    tl.AddTail(&a);
    tl.AddHead(&b);
    POSITION p = tl.GetHeadPosition();
    EXPECT_EQ(&b, tl.GetNext(p));
    // The second call returns the tail and leaves p null, the usual end of a walk.
    EXPECT_EQ(&a, tl.GetNext(p));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(&a, tl.RemoveTail());
    EXPECT_EQ(1, tl.GetCount());
    EXPECT_NE(nullptr, tl.Find(&b));
}

// ---------------------------------------------------------------------------
// Maps
// ---------------------------------------------------------------------------

TEST(CollectionsMap, HashFunctions)
{
    // The integer hash is one step of the minimal standard generator, the string hash
    // the shift-and-add hash (h * 33 + c).
    struct IntCase
    {
        long key;
        // The product with 16807 is taken modulo 2147483647. For 127773 it is 2147480811, still
        // below the modulus; for -1 it is -16807, and adding the modulus gives 2147466840.
        UINT hash;
    } ints[] = {{0, 0}, {1, 16807}, {2, 33614}, {127773, 2147480811u}, {-1, 2147466840u}};
    for (const auto& c : ints)
        EXPECT_EQ(c.hash, HashKey<long>(c.key)) << c.key;
    EXPECT_EQ(HashKey<long>(5), HashKey<int>(5));
    // Equal numbers hash alike whether they come as a DWORD or as a pointer.
    EXPECT_EQ(HashKey<DWORD>(0x1234), HashKey<void*>(reinterpret_cast<void*>(0x1234)));

    EXPECT_EQ(0u, HashKey<LPCTSTR>(""));
    EXPECT_EQ(97u, HashKey<LPCTSTR>("a"));
    // "a" gives 0 * 33 + 97 = 97, and "ab" goes on with 97 * 33 + 98 = 3299.
    EXPECT_EQ(97u * 33 + 98, HashKey<LPCTSTR>("ab"));
    // The hash is taken from the characters, so a map with CString keys can be searched with a
    // plain string without building a CString.
    EXPECT_EQ(HashKey<LPCTSTR>("Grid"), HashKey<const CString&>(CString("Grid")));
}

// Runs the same script on three kinds of maps and compares with the expected content.
template<class MAP, class K, class V> struct MapScript
{
    // The script works on ints only: key and val turn them into the map's types, keyBack and back
    // return them. The std::map receives the same changes and serves as the expected content. The
    // number behind a key must survive the round trip, or the comparison at the end means nothing.
    static void Run(MAP& m, K (*key)(int), int (*keyBack)(const K&), V (*val)(int), int (*back)(const V&))
    {
        std::map<int, int> model;
        for (int i = 0; i < 60; ++i) {
            m.SetAt(key(i), val(i));
            model[i] = i;
        }
        for (int i = 0; i < 60; i += 3) { // overwrite every third
            // The key exists already, so the index operator has to return the stored value for
            // overwriting and not add a second entry.
            m[key(i)] = val(i + 1000);
            model[i] = i + 1000;
        }
        // Takes out 1, 5, 9 up to 57, fifteen keys in all, so 45 of the 60 entries remain.
        for (int i = 1; i < 60; i += 4) { // remove every fourth
            EXPECT_TRUE(m.RemoveKey(key(i)));
            model.erase(i);
        }
        // Key 1 went in the loop above; removing it again must report failure and leave the count
        // alone.
        EXPECT_FALSE(m.RemoveKey(key(1)));
        EXPECT_EQ(static_cast<INT_PTR>(model.size()), m.GetCount());
        for (int i = 0; i < 60; ++i) {
            // The braces give pointer types a defined null value, since Lookup need not fill v for
            // a missing key.
            V v{};
            BOOL found = m.Lookup(key(i), v);
            EXPECT_EQ(model.count(i) == 1, !!found) << i;
            if (found) {
                EXPECT_EQ(model[i], back(v)) << i;
            }
        }
        // Iteration visits every entry exactly once.
        std::map<int, int> seen;
        POSITION pos = m.GetStartPosition();
        while (pos) {
            K k;
            V v;
            m.GetNextAssoc(pos, k, v);
            // emplace inserts nothing and returns false in second when the key is already there,
            // which reveals an entry met twice.
            EXPECT_TRUE(seen.emplace(keyBack(k), back(v)).second) << "entry visited twice";
        }
        // The walk promises no order. Both sides are sorted maps, so the comparison covers keys
        // and values regardless of it.
        EXPECT_EQ(model, seen);
    }
};

TEST(CollectionsMap, LookupOverwriteRemoveAndIterationCoverEveryEntry)
{
    {
        CMap<int, int, int, int> m;
        MapScript<CMap<int, int, int, int>, int, int>::Run(
            m, [](int i) { return i; }, [](const int& k) { return k; }, [](int i) { return i; }, [](const int& v) { return v; });
    }
    {
        CMapStringToString m;
        MapScript<CMapStringToString, CString, CString>::Run(
            m, [](int i) { return Make<CString>(i); }, [](const CString& k) { return Value(k); }, [](int i) { return Make<CString>(i); },
            [](const CString& v) { return Value(v); });
    }
    {
        // Supplies distinct addresses that are never dereferenced. The largest value is base +
        // 1057, from key 57 overwritten with 57 + 1000, so 2000 bytes suffice. It is static so
        // that the lambdas can use it without a capture.
        static char base[2000];
        CMapPtrToPtr m;
        MapScript<CMapPtrToPtr, void*, void*>::Run(
            m, [](int i) { return static_cast<void*>(base + i); },
            [](void* const& k) { return static_cast<int>(static_cast<char*>(k) - base); },
            [](int i) { return static_cast<void*>(base + i); },
            [](void* const& v) { return static_cast<int>(static_cast<char*>(v) - base); });
    }
    {
        // The key is passed as LPCTSTR, taken from a temporary CString that lives until the call
        // is over; the map therefore has to store a CString of its own.
        CMap<CString, LPCTSTR, Counted, const Counted&> m;
        MapScript<CMap<CString, LPCTSTR, Counted, const Counted&>, CString, Counted>::Run(
            m, [](int i) { return Make<CString>(i); }, [](const CString& k) { return Value(k); }, [](int i) { return Make<Counted>(i); },
            [](const Counted& v) { return v.v; });
        // The locals of the script are gone by now, so what is left in live are the values held by
        // the map, and RemoveAll must destroy them.
        m.RemoveAll();
        EXPECT_EQ(0, Counted::live);
    }
}

TEST(CollectionsMap, IterationFollowsBucketOrderNewestFirst)
{
    CMap<int, int, int, int> m;
    // Fixes the number of buckets before the first entry, because the order checked below depends
    // on it.
    m.InitHashTable(7);
    EXPECT_EQ(7u, m.GetHashTableSize());
    for (int k = 1; k <= 40; ++k)
        m[k] = k;
    std::vector<int> order;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        int k, v;
        m.GetNextAssoc(pos, k, v);
        EXPECT_EQ(k, v);
        order.push_back(k);
    }
    // The integer hash of a small key is 16807 * key, and 16807 is 7^5: with seven buckets
    // every key lands in bucket 0, where the newest entry comes first.
    const std::vector<int> expected = {40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27,
                                       26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                       12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
    EXPECT_EQ(expected, order);

    // With eleven buckets 16807 * key leaves the remainder (11 - key % 11) % 11: bucket 0
    // holds 11, 22, 33, bucket 1 holds 10, 21, 32, ..., bucket 10 holds 1, 12, 23, 34.
    CMap<int, int, int, int> spread;
    // 16807 leaves the remainder 10 when divided by 11. Key 1 thus falls into bucket 10 and key 12
    // into the same one, since 120 leaves 10 as well.
    spread.InitHashTable(11);
    for (int k = 1; k <= 40; ++k)
        spread[k] = k;
    std::vector<int> spreadOrder;
    for (POSITION p = spread.GetStartPosition(); p != nullptr;) {
        int k, v;
        spread.GetNextAssoc(p, k, v);
        spreadOrder.push_back(k);
    }
    const std::vector<int> spreadExpected = {33, 22, 11,      32, 21, 10,      31, 20, 9,
                                             30, 19, 8,       40, 29, 18, 7,   39, 28, 17, 6,
                                             38, 27, 16, 5,   37, 26, 15, 4,   36, 25, 14, 3,
                                             35, 24, 13, 2,   34, 23, 12, 1};
    EXPECT_EQ(spreadExpected, spreadOrder);

    // A bigger table keeps every entry.
    m.InitHashTable(101);
    // The map was already filled when it got the new size, so the entries had to be distributed
    // again by hash modulo 101. The lookups below would miss any entry left in its old bucket.
    EXPECT_EQ(101u, m.GetHashTableSize());
    EXPECT_EQ(40, m.GetCount());
    for (int k = 1; k <= 40; ++k) {
        int v = 0;
        EXPECT_TRUE(m.Lookup(k, v));
        EXPECT_EQ(k, v);
    }

    CMapStringToPtr fresh;
    // 17 is the default size, reported before anything has been stored.
    EXPECT_EQ(17u, fresh.GetHashTableSize());
    // With FALSE no table is requested yet. The size is remembered all the same, and the first
    // insertion further down still leaves it at 31.
    fresh.InitHashTable(31, FALSE);
    EXPECT_EQ(31u, fresh.GetHashTableSize());
    // An empty map has no start position, so a walk over it ends before it begins.
    EXPECT_EQ(nullptr, fresh.GetStartPosition());
    fresh["x"] = &m;
    void* p = nullptr;
    EXPECT_TRUE(fresh.Lookup("x", p));
    EXPECT_EQ(&m, p);
    EXPECT_EQ(31u, fresh.GetHashTableSize());
}

TEST(CollectionsMap, PairsTypedMapsAndPointerKeys)
{
    CMap<int, int, CString, LPCTSTR> m;
    m[3] = "three";
    m.SetAt(4, "four");
    // Gives a pointer to the entry inside the map, not a copy. Writing to its value is seen by the
    // next Lookup; changing the key would leave the entry in the wrong bucket.
    auto* pair = m.PLookup(3);
    ASSERT_NE(nullptr, pair);
    EXPECT_EQ(3, pair->key);
    pair->value = "THREE";
    CString s;
    EXPECT_TRUE(m.Lookup(3, s));
    EXPECT_STREQ("THREE", s);
    EXPECT_EQ(nullptr, m.PLookup(5));
    int n = 0;
    // A walk by pair pointers instead of a POSITION; null marks the end.
    for (auto* p = m.PGetFirstAssoc(); p; p = m.PGetNextAssoc(p))
        ++n;
    EXPECT_EQ(2, n);

    int a = 1, b = 2;
    CTypedPtrMap<CMapStringToPtr, CString, int*> tm;
    tm.SetAt("a", &a);
    tm["b"] = &b;
    int* pv = nullptr;
    EXPECT_TRUE(tm.Lookup("b", pv));
    EXPECT_EQ(&b, pv);
    // Leaves a single entry, so the walk below has one possible result whatever the bucket order
    // is, and pos must be null after it.
    EXPECT_TRUE(tm.RemoveKey("a"));
    POSITION pos = tm.GetStartPosition();
    CString k;
    tm.GetNextAssoc(pos, k, pv);
    EXPECT_STREQ("b", k);
    EXPECT_EQ(&b, pv);
    EXPECT_EQ(nullptr, pos);

    // Window handles as keys, as the hook tables use them; the key argument may be a
    // reference.
    CMap<HWND, HWND, int, int> hm;
    HWND h1 = reinterpret_cast<HWND>(0x10010), h2 = reinterpret_cast<HWND>(0x10020);
    hm[h1] = 1;
    hm[h2] = 2;
    int v = 0;
    EXPECT_TRUE(hm.Lookup(h2, v));
    EXPECT_EQ(2, v);
    CMap<int*, int*&, bool, bool> rm;
    // The map takes its key argument as a non-const reference, so the address needs a variable of
    // its own.
    int* key = &a;
    rm[key] = true;
    bool bv = false;
    EXPECT_TRUE(rm.Lookup(key, bv));
    EXPECT_TRUE(bv);

    CMapWordToPtr wm;
    wm[7] = &a;
    CMapPtrToWord pw;
    pw[&a] = 7;
    WORD w = 0;
    EXPECT_TRUE(pw.Lookup(&a, w));
    EXPECT_EQ(7, w);
}

// ---------------------------------------------------------------------------
// Archives
// ---------------------------------------------------------------------------

typedef std::vector<BYTE> CollectionBytes;

template<class Fn> CollectionBytes CollectionStore(Fn fn)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
        // Empties the archive's buffer into f; the length taken below would otherwise miss the end
        // of the data.
        ar.Close();
    }
    CollectionBytes v(static_cast<size_t>(f.GetLength()));
    f.SeekToBegin();
    if (!v.empty())
        f.Read(v.data(), static_cast<UINT>(v.size()));
    return v;
}

// Loads from bytes; the cause of an archive exception, or -1 when none was thrown.
template<class Fn> int CollectionLoad(const CollectionBytes& bytes, Fn fn)
{
    CMemFile f;
    if (!bytes.empty())
        f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Back to the start, as writing has left the file pointer behind the last byte.
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    try {
        fn(ar);
    } catch (CArchiveException* e) {
        // Saved before Delete, after which the exception object must not be touched. Objects that
        // fn had put into its collection remain there for the caller to clean up.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Lets an expected record be put together from number bytes and readable text.
CollectionBytes CollectionConcat(std::initializer_list<CollectionBytes> parts)
{
    CollectionBytes r;
    for (const CollectionBytes& p : parts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// The terminating null is left out, because archives store a length and the characters only.
CollectionBytes CollectionText(const char* s)
{
    return CollectionBytes(s, s + strlen(s));
}

TEST(CollectionsArchive, StoredBytes)
{
    struct Case
    {
        const char* name;
        // Each function builds its collection and stores it at once, so nothing outlives the call
        // but the bytes.
        CollectionBytes (*store)();
        CollectionBytes expect;
    } cases[] = {
        {"byte array: count, bytes",
         [] { CByteArray a; a.Add(1); a.Add(0xFE); return CollectionStore([&](CArchive& ar) { a.Serialize(ar); }); },
         {0x02, 0x00, 0x01, 0xFE}},
        {"word array: count, little-endian words",
         [] { CWordArray a; a.Add(0x1234); return CollectionStore([&](CArchive& ar) { a.Serialize(ar); }); },
         {0x01, 0x00, 0x34, 0x12}},
        {"dword array",
         [] { CDWordArray a; a.Add(1); a.Add(0x01020304); return CollectionStore([&](CArchive& ar) { a.Serialize(ar); }); },
         {0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01}},
        {"string array: count, prefixed strings",
         [] { CStringArray a; a.Add("ab"); a.Add(""); return CollectionStore([&](CArchive& ar) { a.Serialize(ar); }); },
         {0x02, 0x00, 0x02, 'a', 'b', 0x00}},
        {"string list",
         [] { CStringList l; l.AddTail("x"); l.AddHead("yz"); return CollectionStore([&](CArchive& ar) { l.Serialize(ar); }); },
         {0x02, 0x00, 0x02, 'y', 'z', 0x01, 'x'}},
        {"string map: count, key, value",
         [] { CMapStringToString m; m["k"] = "value"; return CollectionStore([&](CArchive& ar) { m.Serialize(ar); }); },
         CollectionConcat({{0x01, 0x00, 0x01, 'k', 0x05}, CollectionText("value")})},
        {"template array of ints",
         [] { CArray<int> a; a.Add(-1); return CollectionStore([&](CArchive& ar) { a.Serialize(ar); }); },
         {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"object list: class record once, then back-references",
         [] {
             // The class gets number 1 and the item number 2. The second entry is therefore the
             // bare reference 0x0002 and the null pointer 0x0000, while the count 3 in front
             // includes both.
             CCollItem item(7, "a");
             CObList l;
             l.AddTail(&item);
             l.AddTail(&item);
             l.AddTail(static_cast<CObject*>(nullptr));
             return CollectionStore([&](CArchive& ar) { l.Serialize(ar); });
         },
         CollectionConcat({{0x03, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, CollectionText("CCollItem"),
                 {0x07, 0x00, 0x00, 0x00, 0x01, 'a', 0x02, 0x00, 0x00, 0x00}})},
        {"big count: 0xFFFF then a DWORD",
         [] {
             CByteArray a;
             // 65536 elements are too many for a word count, which ends at 0xFFFE. The size
             // follows the escape as the DWORD 0x00010000.
             a.SetSize(0x10000);
             CollectionBytes all = CollectionStore([&](CArchive& ar) { a.Serialize(ar); });
             // Keeps the six bytes of the count and the first element, which is zero because
             // SetSize clears new plain elements.
             return CollectionBytes(all.begin(), all.begin() + 7);
         },
         {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expect, c.store()) << c.name;
}

// Each case stores a filled collection, loads it into a fresh one and compares.
TEST(CollectionsArchive, RoundTrips)
{
    struct Case
    {
        const char* name;
        // Returns true on success. The conditions are chained with &&, so the load result and the
        // size are checked before an element is touched.
        bool (*roundTrip)();
    } cases[] = {
        {"byte array, 70000 elements", [] {
             CByteArray a, b;
             for (int i = 0; i < 70000; ++i)
                 a.Add(static_cast<BYTE>(i * 7));
             CollectionBytes bytes = CollectionStore([&](CArchive& ar) { a.Serialize(ar); });
             b.Add(99); // loading replaces what was there
             return CollectionLoad(bytes, [&](CArchive& ar) { b.Serialize(ar); }) == -1 && b.GetSize() == 70000 &&
                    memcmp(a.GetData(), b.GetData(), 70000) == 0;
         }},
        {"dword array", [] {
             // The factor puts i into both halves of the DWORD, 5 becoming 0x00050005, so that the
             // upper half carries data too. 1000 elements are the 4000 bytes compared.
             CDWordArray a, b;
             for (DWORD i = 0; i < 1000; ++i)
                 a.Add(i * 0x10001u);
             CollectionBytes bytes = CollectionStore([&](CArchive& ar) { a.Serialize(ar); });
             return CollectionLoad(bytes, [&](CArchive& ar) { b.Serialize(ar); }) == -1 && b.GetSize() == 1000 &&
                    memcmp(a.GetData(), b.GetData(), 4000) == 0;
         }},
        {"string array with long strings", [] {
             // Covers an empty string, one of 300 characters that needs the three-byte length
             // prefix, and one with characters outside ASCII.
             CStringArray a, b;
             a.Add("");
             a.Add(CString('x', 300));
             a.Add("Ä Ö ü");
             CollectionBytes bytes = CollectionStore([&](CArchive& ar) { a.Serialize(ar); });
             return CollectionLoad(bytes, [&](CArchive& ar) { b.Serialize(ar); }) == -1 && b.GetSize() == 3 && b[0] == "" &&
                    b[1] == CString('x', 300) && b[2] == "Ä Ö ü";
         }},
        {"string list appends in order", [] {
             CStringList a, b;
             a.AddTail("one");
             a.AddTail("two");
             CollectionBytes bytes = CollectionStore([&](CArchive& ar) { a.Serialize(ar); });
             return CollectionLoad(bytes, [&](CArchive& ar) { b.Serialize(ar); }) == -1 && b.GetCount() == 2 &&
                    b.GetHead() == "one" && b.GetTail() == "two";
         }},
        {"string map", [] {
             CMapStringToString a, b;
             for (int i = 0; i < 50; ++i)
                 a[Make<CString>(i)] = Make<CString>(i * 2);
             CollectionBytes bytes = CollectionStore([&](CArchive& ar) { a.Serialize(ar); });
             if (CollectionLoad(bytes, [&](CArchive& ar) { b.Serialize(ar); }) != -1 || b.GetCount() != 50)
                 return false;
             // Looks each key up instead of comparing two walks, since the order of entries is not
             // part of what is stored.
             for (int i = 0; i < 50; ++i) {
                 CString v;
                 if (!b.Lookup(Make<CString>(i), v) || v != Make<CString>(i * 2))
                     return false;
             }
             return true;
         }},
        {"object array keeps shared objects shared", [] {
             // The originals live on the stack and the arrays hold bare pointers. Loading creates
             // new objects on the heap, which is why only those in b are deleted.
             CCollItem x(1, "x"), y(2, "y");
             CObArray a, b;
             a.Add(&x);
             a.Add(&y);
             a.Add(&x);
             a.Add(nullptr);
             CollectionBytes bytes = CollectionStore([&](CArchive& ar) { a.Serialize(ar); });
             bool ok = CollectionLoad(bytes, [&](CArchive& ar) { b.Serialize(ar); }) == -1 && b.GetSize() == 4 && b[0] == b[2] &&
                       b[3] == nullptr && b[0]->IsKindOf(RUNTIME_CLASS(CCollItem)) &&
                       static_cast<CCollItem*>(b[1])->m_s == "y" && static_cast<CCollItem*>(b[0])->m_n == 1;
             // Two deletes free everything: b[2] is the same object as b[0], and b[3] is null.
             delete b[0];
             delete b[1];
             return ok;
         }},
        {"object map", [] {
             CCollItem x(5, "five");
             CMapStringToOb a, b;
             a["five"] = &x;
             CollectionBytes bytes = CollectionStore([&](CArchive& ar) { a.Serialize(ar); });
             // Starts as null, so the delete below does no harm when the load or the lookup fails.
             CObject* p = nullptr;
             bool ok = CollectionLoad(bytes, [&](CArchive& ar) { b.Serialize(ar); }) == -1 && b.Lookup("five", p) && p != nullptr &&
                       static_cast<CCollItem*>(p)->m_n == 5;
             delete p;
             return ok;
         }},
        {"template list and map", [] {
             // 1.5 and -2.25 have exact binary forms, so they can be compared with == after the
             // round trip.
             CList<double> a, b;
             a.AddTail(1.5);
             a.AddTail(-2.25);
             CMap<int, int, CString, LPCTSTR> m, n;
             m[3] = "drei";
             m[4] = "vier";
             // Two collections share one archive. Each must read exactly as many bytes as it
             // wrote, and in the same order, or the second would start in the wrong place.
             CollectionBytes bytes = CollectionStore([&](CArchive& ar) {
                 a.Serialize(ar);
                 m.Serialize(ar);
             });
             CString v3, v4;
             return CollectionLoad(bytes, [&](CArchive& ar) {
                        b.Serialize(ar);
                        n.Serialize(ar);
                    }) == -1 &&
                    b.GetCount() == 2 && b.GetHead() == 1.5 && b.GetTail() == -2.25 && n.Lookup(3, v3) && v3 == "drei" &&
                    n.Lookup(4, v4) && v4 == "vier" && n.GetCount() == 2;
         }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.roundTrip()) << c.name;
}

TEST(CollectionsArchive, DamagedArchivesFailCleanly)
{
    // Every truncation of a stored collection raises endOfFile.
    CStringArray sa;
    sa.Add("alpha");
    sa.Add(CString('b', 300));
    CDWordArray da;
    da.Add(1);
    da.Add(2);
    CMapStringToString ms;
    ms["key"] = "value";
    CCollItem item(3, "three");
    CObList ol;
    ol.AddTail(&item);
    ol.AddTail(&item);
    struct Target
    {
        const char* name;
        CObject* stored;
        // Makes an empty collection of the matching type for each cut, so that no attempt sees
        // what an earlier one left behind.
        CObject* (*fresh)();
    } targets[] = {
        {"string array", &sa, [] { return static_cast<CObject*>(new CStringArray); }},
        {"dword array", &da, [] { return static_cast<CObject*>(new CDWordArray); }},
        {"string map", &ms, [] { return static_cast<CObject*>(new CMapStringToString); }},
        {"object list", &ol, [] { return static_cast<CObject*>(new CObList); }},
    };
    for (const Target& t : targets) {
        CollectionBytes full = CollectionStore([&](CArchive& ar) { t.stored->Serialize(ar); });
        // Starts with an empty archive and stops one byte short of the full length, since the full
        // length would load.
        for (size_t len = 0; len < full.size(); ++len) {
            CObject* target = t.fresh();
            int cause = CollectionLoad(CollectionBytes(full.begin(), full.begin() + len), [&](CArchive& ar) { target->Serialize(ar); });
            EXPECT_EQ(CArchiveException::endOfFile, cause) << t.name << " cut at " << len;
            // Only the object list can hold loaded objects, and it does not delete them itself. A
            // late cut leaves one or two entries in it.
            if (CObList* l = dynamic_cast<CObList*>(target)) {
                POSITION pos = l->GetHeadPosition();
                // With no entries pos is null, first stays null, and the delete does nothing.
                CObject* first = pos ? l->GetNext(pos) : nullptr;
                delete first; // both entries are the same object
            }
            delete target;
        }
    }

    // Counts that promise more than the archive holds: the reader runs out of data
    // instead of allocating the promise.
    struct CountCase
    {
        const char* name;
        // A leading 0xFFFF announces a DWORD count. The first two rows claim 0x7FFFFFFF elements
        // and deliver three or four bytes; the last claims 0xFFFFFFFF, which is refused as a count
        // before any data is missed.
        CollectionBytes bytes;
        int cause;
    } counts[] = {
        {"byte array claiming 2 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, CArchiveException::endOfFile},
        {"dword array claiming 0x7FFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}, CArchiveException::endOfFile},
        {"count beyond any index", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, CArchiveException::genericException},
    };
    for (const CountCase& c : counts) {
        CDWordArray d;
        CByteArray b;
        int cause = CollectionLoad(c.bytes, [&](CArchive& ar) {
            // The first letter of the name picks the collection: 'b' loads the byte array, any
            // other letter the DWORD array. A new or renamed row has to respect this.
            if (c.name[0] == 'b')
                b.Serialize(ar);
            else
                d.Serialize(ar);
        });
        EXPECT_EQ(c.cause, cause) << c.name;
    }
    {
        CList<int> l;
        EXPECT_EQ(CArchiveException::endOfFile,
                  CollectionLoad({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, [&](CArchive& ar) { l.Serialize(ar); }));
        // One whole int follows the count, so one element arrives before the data ends. The list
        // grows with what is read and is not rolled back.
        EXPECT_EQ(1, l.GetCount()); // what was read completely stays
    }

    // A typed array of objects refuses an object of another class.
    CCollOther other;
    CObArray oa;
    oa.Add(&other);
    CollectionBytes bytes = CollectionStore([&](CArchive& ar) { oa.Serialize(ar); });
    // Stored through the untyped array, the object is a CCollOther. The element type here names
    // CCollItem, so loading has to compare the classes before it hands out the pointer.
    CArray<CCollItem*, CCollItem*> typed;
    EXPECT_EQ(CArchiveException::badClass, CollectionLoad(bytes, [&](CArchive& ar) { typed.Serialize(ar); }));
}

} // namespace
