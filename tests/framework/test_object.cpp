#include <framework/framework.h>
#include <gtest/gtest.h>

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
IMPLEMENT_SERIAL(CSquare, CShape, 3 | VERSIONABLE_SCHEMA)

namespace {

// Runs with the program's own statics, after every levelled registration.
struct StaticCreation
{
    bool created = false;
    CString className;
    StaticCreation()
    {
        CObject* p = CRuntimeClass::CreateObject("CLevelledWidget");
        if (p)
        {
            created = true;
            className = p->GetRuntimeClass()->m_lpszClassName;
            delete p;
        }
    }
};
StaticCreation g_staticCreation;

} // namespace

TEST(RuntimeClass, RecordsNameSizeSchemaAndBase)
{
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
    EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, &c), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, &c), static_cast<CShape*>(&c));
}

TEST(RuntimeClass, UnknownNamesGiveNothing)
{
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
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
    AfxEnumRuntimeClasses(
        [](CRuntimeClass* p, void* d) {
            Count* c = (Count*)d;
            c->total++;
            if (strcmp(p->m_lpszClassName, "CCircle") == 0)
                c->circles++;
            if (strcmp(p->m_lpszClassName, "CObject") == 0)
                c->objects++;
            return true;
        },
        &count);
    EXPECT_EQ(count.circles, 1);
    EXPECT_EQ(count.objects, 1);
    EXPECT_GT(count.total, 10); // the framework's own classes are there too
}
