/*
 * Tests run-time class records on a small shape hierarchy whose classes use the dynamic, creatable
 * and serializable macros in turn. The macros give each class a record with a base pointer, which
 * the tests follow for kind checks, look up by name and use to create objects. One creation by
 * name runs during static initialization and stores its outcome in a global that a later test
 * reads. Class templates come last: their instances have records of their own but cannot be found
 * by name.
 */
#include <framework/framework.h>
#include <gtest/gtest.h>

// Has a record but no creation function, so it can be found by name while CreateObject on it
// returns null.
class CShape : public CObject
{
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape
{
    DECLARE_DYNCREATE(CCircle)
public:
    int r = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape
{
    DECLARE_SERIAL(CSquare)
};
// The flag is combined with version 3 and the record keeps both, so the table below expects the
// combined value. Classes without a schema hold 0xFFFF instead, and IsSerializable answers false
// for them.
IMPLEMENT_SERIAL(CSquare, CShape, 3 | VERSIONABLE_SCHEMA)

namespace {

// Runs with the program's own statics, after every levelled registration.
struct StaticCreation
{
    bool created = false;
    CString className;
    // Runs before main, when no test is active to report to, so the result is only stored here and
    // checked later.
    StaticCreation()
    {
        CObject* p = CRuntimeClass::CreateObject("CLevelledWidget");
        if (p)
        {
            created = true;
            // Read through the object, so it has to happen before the delete.
            className = p->GetRuntimeClass()->m_lpszClassName;
            delete p;
        }
    }
};
StaticCreation g_staticCreation;

} // namespace

TEST(RuntimeClass, RecordsNameSizeSchemaAndBase)
{
    // One expected record per class; base is null only for CObject, the root, and creatable says
    // whether CreateObject should give an object.
    struct Row
    {
        CRuntimeClass* cls;
        const char* name;
        int size;
        UINT schema;
        CRuntimeClass* base;
        bool creatable;
    };
    const Row rows[] = {
        {RUNTIME_CLASS(CObject), "CObject", (int)sizeof(CObject), 0xFFFF, nullptr, false},
        {RUNTIME_CLASS(CShape), "CShape", (int)sizeof(CShape), 0xFFFF, RUNTIME_CLASS(CObject), false},
        {RUNTIME_CLASS(CCircle), "CCircle", (int)sizeof(CCircle), 0xFFFF, RUNTIME_CLASS(CShape), true},
        {RUNTIME_CLASS(CSquare), "CSquare", (int)sizeof(CSquare), 3 | VERSIONABLE_SCHEMA, RUNTIME_CLASS(CShape), true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(r.cls->m_lpszClassName, r.name);
        EXPECT_EQ(r.cls->m_nObjectSize, r.size);
        EXPECT_EQ(r.cls->m_wSchema, r.schema);
        EXPECT_EQ(r.cls->m_pBaseClass, r.base);
        // Compares addresses: the lookup must lead to the very record the macro names, not to an
        // equal copy.
        EXPECT_EQ(CRuntimeClass::FromName(r.name), r.cls);
        CObject* p = r.cls->CreateObject();
        EXPECT_EQ(p != nullptr, r.creatable);
        if (p)
        {
            EXPECT_EQ(p->GetRuntimeClass(), r.cls);
            delete p;
        }
    }
}

TEST(RuntimeClass, KindOfFollowsTheBaseChain)
{
    CCircle c;
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_FALSE(c.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_FALSE(c.IsSerializable());
    CSquare s;
    EXPECT_TRUE(s.IsSerializable());
    // CSquare is a sibling of CCircle, not on its base chain, so the checked cast gives null
    // rather than a wrong pointer.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, &c), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, &c), static_cast<CShape*>(&c));
}

TEST(RuntimeClass, UnknownNamesGiveNothing)
{
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    // A null name is accepted as input and treated like an unknown one.
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    // Abstract by construction: no creation function.
    EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);
}

TEST(RuntimeClass, LaterLibraryClassCreatedByNameDuringStaticInit)
{
    EXPECT_TRUE(g_staticCreation.created);
    EXPECT_EQ(g_staticCreation.className, "CLevelledWidget");
}

TEST(RuntimeClass, EnumerationSeesEveryRegisteredClassOnce)
{
    struct Count
    {
        int circles = 0, objects = 0, total = 0;
    } count;
    // The callback captures nothing, so it can be passed as a plain function pointer; the counters
    // reach it through the void pointer.
    AfxEnumRuntimeClasses(
        [](CRuntimeClass* p, void* d) {
            Count* c = (Count*)d;
            c->total++;
            if (strcmp(p->m_lpszClassName, "CCircle") == 0)
                c->circles++;
            if (strcmp(p->m_lpszClassName, "CObject") == 0)
                c->objects++;
            // Returning true keeps the enumeration going; the total needs it to run through the
            // whole list.
            return true;
        },
        &count);
    // A class registered twice would give 2 here, one left out would give 0.
    EXPECT_EQ(count.circles, 1);
    EXPECT_EQ(count.objects, 1);
    EXPECT_GT(count.total, 10); // the framework's own classes are there too
}

// Class templates with run-time classes: one over a type, one over a type and a value,
// each instantiated over two different bases.
template <class TBase>
class CTaggedT : public TBase
{
    DECLARE_DYNCREATE(CTaggedT)
public:
    int tag = 5;
};
IMPLEMENT_DYNCREATE_T(CTaggedT, (class TBase), (TBase), TBase)

template <class TBase, UINT nTimer>
class CTimedT : public TBase
{
    DECLARE_DYNAMIC(CTimedT)
};
// The parentheses keep each list a single macro argument; without them the comma between the two
// template parameters would split it.
IMPLEMENT_DYNAMIC_T(CTimedT, (class TBase, UINT nTimer), (TBase, nTimer), TBase)

TEST(RuntimeClass, TemplateInstancesAnswerKindOfTheirBase)
{
    CTaggedT<CCircle> onCircle;
    CTaggedT<CSquare> onSquare;
    // Its base chain is CTaggedT<CCircle>, CCircle, CShape, CObject, so it shares nothing with the
    // CSquare instance below CShape.
    CTimedT<CTaggedT<CCircle>, 301> nested;

    EXPECT_TRUE(onCircle.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(onCircle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_FALSE(onCircle.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_TRUE(onSquare.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_FALSE(onSquare.IsKindOf(RUNTIME_CLASS(CCircle)));
    // Each instance has its own record, named like the template, whose base is the
    // instance's base class.
    CRuntimeClass* pCircleT = onCircle.GetRuntimeClass();
    CRuntimeClass* pSquareT = onSquare.GetRuntimeClass();
    // Both records carry the same name, so only their addresses tell the instances apart.
    EXPECT_NE(pCircleT, pSquareT);
    EXPECT_EQ(pCircleT, RUNTIME_CLASS_T(CTaggedT<CCircle>));
    EXPECT_STREQ(pCircleT->m_lpszClassName, "CTaggedT");
    EXPECT_EQ(pCircleT->m_pBaseClass, RUNTIME_CLASS(CCircle));
    EXPECT_EQ(pSquareT->m_pBaseClass, RUNTIME_CLASS(CSquare));
    EXPECT_FALSE(onCircle.IsKindOf(pSquareT));
    // Two template levels: the outer one is kind of the inner instance and its base.
    EXPECT_TRUE(nested.IsKindOf(pCircleT));
    EXPECT_TRUE(nested.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_FALSE(nested.IsKindOf(pSquareT));
    EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, &nested), static_cast<CCircle*>(&nested));
    // A creatable instance makes objects of its own class; instances are not found by name.
    CObject* p = pCircleT->CreateObject();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRuntimeClass(), pCircleT);
    // The value 5 comes from the member initializer, showing that the object was really
    // constructed as this instance.
    EXPECT_EQ(static_cast<CTaggedT<CCircle>*>(p)->tag, 5);
    delete p;
    // Two instances share this name, so a lookup could not tell which one is meant; it gives null.
    EXPECT_EQ(CRuntimeClass::FromName("CTaggedT"), nullptr);
}
