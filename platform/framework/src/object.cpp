// Run-time classes: the registry of all classes, dynamic creation and the class
// records archives carry.
#include <framework/object.h>
#include <framework/archive.h>
#include <framework/exceptions.h>

namespace {
// The head of the registry is constant-initialised, so registrations made by static
// objects of any library find it ready whatever the order of their translation units.
CRuntimeClass* g_pFirstClass = nullptr;
}

// Schema 0xFFFF marks a class that cannot be serialized, and the null base class ends the walk in
// IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};
static AFX_CLASSINIT _init_CObject FW_REGISTRATION_ATTR (&CObject::classCObject);

// Puts the class at the head of the list, so enumeration runs from the newest registration to the
// oldest and FromName finds the newest of two classes with equal names.
AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

// The callback stops the enumeration by returning false.
void AFXAPI AfxEnumRuntimeClasses(bool (*pfn)(CRuntimeClass* pClass, void* pData), void* pData)
{
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass)
        if (!pfn(p, pData))
            return;
}

CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == nullptr)
        return nullptr;
    // A constructor that throws a CException or runs out of memory looks to the caller like a
    // class without a factory: both give null. Other exceptions pass through.
    try
    {
        return (*m_pfnCreateObject)();
    }
    catch (CException* e)
    {
        e->Delete();
        return nullptr;
    }
    catch (std::bad_alloc&)
    {
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* AFXAPI CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass)
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return nullptr;
}

CObject* AFXAPI CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

// The record is schema, name length, then the name without its terminator; Load must read the same
// order.
void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = (WORD)strlen(m_lpszClassName);
    ar << (WORD)m_wSchema << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* AFXAPI CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0, nLen = 0;
    ar >> wSchema >> nLen;
    // Class names are short identifiers; anything longer is not a class record.
    char name[64];
    // One byte is kept for the terminator, so 63 is the longest name accepted. A longer one
    // returns before its bytes are read, leaving the archive just past the length.
    if (nLen >= sizeof name)
        return nullptr;
    if (ar.Read(name, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    name[nLen] = 0;
    // Set even when the name is not registered and the result is null.
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    return FromName(name);
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

void CObject::Serialize(CArchive&) {}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    return (pObject != nullptr && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}
