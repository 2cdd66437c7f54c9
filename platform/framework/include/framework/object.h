// Run-time class information, dynamic creation and the root class CObject.
#pragma once
#include <framework/fwdefs.h>

class CObject;
class CArchive;

// Schema flag: objects of a class with this flag accept older schemas on load and ask
// the archive for the loaded schema themselves.
#define VERSIONABLE_SCHEMA (0x80000000)

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF: not serialisable
    CObject* (AFXAPI* m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass; // registry chain

    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Lookup and creation by class name among all registered classes.
    static CRuntimeClass* AFXAPI FromName(LPCSTR lpszClassName);
    static CObject* AFXAPI CreateObject(LPCSTR lpszClassName);

    // Class record in an archive: schema WORD, name length WORD, name bytes.
    void Store(CArchive& ar) const;
    static CRuntimeClass* AFXAPI Load(CArchive& ar, UINT* pwSchemaNum);
};

// Adds a run-time class to the process-wide registry; one static object per class.
struct AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

// Walks all registered classes: pfn returns false to stop.
void AFXAPI AfxEnumRuntimeClasses(bool (*pfn)(CRuntimeClass* pClass, void* pData), void* pData);

#define RUNTIME_CLASS(class_name) ((CRuntimeClass*)(&class_name::class##class_name))

class CObject
{
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    static CRuntimeClass classCObject;
    // The class record of the class that names it (a constant expression, so that
    // records of class templates can point at their base's record statically).
    static constexpr CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    static constexpr CRuntimeClass* GetThisClass() { return &class##class_name; } \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* AFXAPI CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, sizeof(class class_name), wSchema, pfnNew, \
        RUNTIME_CLASS(base_class_name), nullptr }; \
    static AFX_CLASSINIT _init_##class_name FW_REGISTRATION_ATTR (&class_name::class##class_name); \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* AFXAPI class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* AFXAPI class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb) \
    { pOb = (class_name*)ar.ReadObject(RUNTIME_CLASS(class_name)); return ar; }

// Class templates declare their run-time class with DECLARE_DYNAMIC(name) (or DYNCREATE)
// in the template and define it once in the header with the template's parameter list
// and argument list in parentheses, for example
//     IMPLEMENT_DYNAMIC_T(CBox, (class TBase, UINT nId), (TBase, nId), TBase)
// The base may be a template parameter. Every instance gets a record of its own (named
// like the template); instances are not registered for creation by name.
#define FW_TPL_STRIP(...) __VA_ARGS__
#define FW_TPL_ARGS(list) FW_TPL_STRIP list

#define IMPLEMENT_RUNTIMECLASS_T(class_name, tparams, targs, base_class_name, wSchema, pfnNew) \
    template <FW_TPL_ARGS(tparams)> \
    CRuntimeClass class_name<FW_TPL_ARGS(targs)>::class##class_name = { \
        #class_name, sizeof(class_name<FW_TPL_ARGS(targs)>), wSchema, pfnNew, \
        base_class_name::GetThisClass(), nullptr}; \
    template <FW_TPL_ARGS(tparams)> \
    CRuntimeClass* class_name<FW_TPL_ARGS(targs)>::GetRuntimeClass() const \
    { return &class_name<FW_TPL_ARGS(targs)>::class##class_name; }

#define IMPLEMENT_DYNAMIC_T(class_name, tparams, targs, base_class_name) \
    IMPLEMENT_RUNTIMECLASS_T(class_name, tparams, targs, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE_T(class_name, tparams, targs, base_class_name) \
    template <FW_TPL_ARGS(tparams)> \
    CObject* AFXAPI class_name<FW_TPL_ARGS(targs)>::CreateObject() \
    { return new class_name<FW_TPL_ARGS(targs)>; } \
    IMPLEMENT_RUNTIMECLASS_T(class_name, tparams, targs, base_class_name, 0xFFFF, \
                             &class_name<FW_TPL_ARGS(targs)>::CreateObject)

// The record of one instance of a class template: RUNTIME_CLASS_T(CBox<CWnd, 3>).
#define RUNTIME_CLASS_T(...) (__VA_ARGS__::GetThisClass())

template <class T>
inline T* DYNAMIC_DOWNCAST_T(CObject* p, CRuntimeClass* pClass)
{
    return (p != nullptr && p->IsKindOf(pClass)) ? static_cast<T*>(p) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) \
    ((class_name*)AfxDynamicDownCast(RUNTIME_CLASS(class_name), (CObject*)(object)))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
