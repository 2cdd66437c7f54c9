/*
 * Gives document objects a normalized name and a recursive archive format, and supplies the
 * answers of an object that holds nothing. Serialize is written against the virtual container
 * methods, so a container class overrides those and inherits storing and loading unchanged.
 * Loading replaces the present contents and throws on a nesting or class it does not accept.
 */
#include "CExtRichDocObjectBase.h"

#include "ExtStartup.h"

#include <memory>

IMPLEMENT_SERIAL(CExtRichDocObjectBase, CObject, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectBase::CExtRichDocObjectBase(LPCSTR strName) : m_strName(NormalizeName(strName))
{
}

CExtRichDocObjectBase::~CExtRichDocObjectBase() = default;

// Null gives an empty name. Full stops inside stay: "Logo.PNG". with its quotes and final stop
// becomes logo.png.
CString CExtRichDocObjectBase::NormalizeName(LPCSTR strName)
{
    CString str(strName != nullptr ? strName : "");
    str.MakeLower();
    str.Trim(" \t\r\n'\".");
    return str;
}

// Containers inside containers load by recursion: a stored nesting deeper than this is no
// archive of ours and would run the stack out.
static int s_nRichDocObjectLoadDepth = 0;
enum { __RICH_DOC_OBJECT_MAX_DEPTH = 64 };

void CExtRichDocObjectBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName;
        // An empty container stores 0 like a plain object, and then no count follows.
        const DWORD dwFlag = (IsContainer() && GetObjectCount() > 0) ? 1 : 0;
        ar << dwFlag;
        if (dwFlag == 0)
            return;
        ar << static_cast<DWORD>(GetObjectCount());
        POSITION pos = GetStartPosition();
        while (pos != nullptr) {
            CExtRichDocObjectBase* pObject = GetNextObject(pos);
            // The class record and the data are written separately; loading must read them in this
            // same order.
            ar.WriteClass(pObject->GetRuntimeClass());
            pObject->Serialize(ar);
        }
        return;
    }
    // The old contents go before anything is read, so a load that throws does not bring them back.
    RemoveAllObjects();
    ar >> m_strName;
    DWORD dwFlag = 0;
    ar >> dwFlag;
    if ((dwFlag & 1) == 0)
        return;
    DWORD dwCount = 0;
    ar >> dwCount;
    struct DepthScope
    {
        // The destructor lowers the shared counter on a throw as well, so a failed load does not
        // use up depth for later ones. Level 64 still loads and level 65 throws.
        DepthScope() { ++s_nRichDocObjectLoadDepth; }
        ~DepthScope() { --s_nRichDocObjectLoadDepth; }
    } depth;
    if (s_nRichDocObjectLoadDepth > __RICH_DOC_OBJECT_MAX_DEPTH)
        AfxThrowUserException();
    for (DWORD i = 0; i < dwCount; ++i) {
        CRuntimeClass* pClass = ar.ReadClass();
        // Nothing is made of a class that is no document object.
        if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CExtRichDocObjectBase)))
            AfxThrowUserException();
        // Holds the new object until a container accepts it, so an exception from its own loading
        // frees it.
        std::unique_ptr<CObject> pNew(pClass->CreateObject());
        if (pNew == nullptr)
            AfxThrowUserException();
        CExtRichDocObjectBase* pObject = static_cast<CExtRichDocObjectBase*>(pNew.get());
        pObject->Serialize(ar);
        // A name that is taken (or empty) keeps the object already stored; the loaded one
        // is deleted.
        if (AddObject(pObject, false))
            pNew.release();
    }
}

CString CExtRichDocObjectBase::GetName() const
{
    return m_strName;
}

bool CExtRichDocObjectBase::IsContainer() const
{
    return false;
}

bool CExtRichDocObjectBase::IsImage() const
{
    return false;
}

bool CExtRichDocObjectBase::IsLayoutKeeper() const
{
    return false;
}

int CExtRichDocObjectBase::GetObjectCount() const
{
    return 0;
}

CExtRichDocObjectBase* CExtRichDocObjectBase::FindObject(LPCSTR) const
{
    return nullptr;
}

bool CExtRichDocObjectBase::AddObject(CExtRichDocObjectBase*, bool)
{
    return false;
}

bool CExtRichDocObjectBase::RemoveObject(LPCSTR)
{
    return false;
}

void CExtRichDocObjectBase::RemoveAllObjects()
{
}

// A null position means there is nothing to walk, which ends a caller's loop before its first
// step.
POSITION CExtRichDocObjectBase::GetStartPosition() const
{
    return nullptr;
}

CExtRichDocObjectBase* CExtRichDocObjectBase::GetNextObject(POSITION& pos) const
{
    pos = nullptr;
    return nullptr;
}
