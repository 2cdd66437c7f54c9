/*
 * Keeps document objects in a map from normalized name to pointer and owns each one it accepts.
 * Lookups, additions and removals pass names through NormalizeName, so differences in case or
 * surrounding quotes do not matter. The base class's Serialize stores and loads the contents
 * through these overrides.
 */
#include "CExtRichDocObjectContainer.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRichDocObjectContainer, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectContainer::CExtRichDocObjectContainer(LPCSTR strName)
    : CExtRichDocObjectBase(strName), m_mapObjects(10)
{
}

CExtRichDocObjectContainer::~CExtRichDocObjectContainer()
{
    // Must happen here: by the time the base destructor runs, the virtual call would reach the
    // base's empty version.
    RemoveAllObjects();
}

bool CExtRichDocObjectContainer::IsContainer() const
{
    return true;
}

int CExtRichDocObjectContainer::GetObjectCount() const
{
    return static_cast<int>(m_mapObjects.GetCount());
}

CExtRichDocObjectBase* CExtRichDocObjectContainer::FindObject(LPCSTR strName) const
{
    const CString strKey = NormalizeName(strName);
    void* p = nullptr;
    if (strKey.IsEmpty() || !m_mapObjects.Lookup(strKey, p))
        return nullptr;
    return static_cast<CExtRichDocObjectBase*>(p);
}

bool CExtRichDocObjectContainer::AddObject(CExtRichDocObjectBase* pObject, bool bReplace)
{
    if (pObject == nullptr)
        return false;
    // The key is fixed at this moment; renaming the object later does not move its entry.
    const CString strKey = NormalizeName(pObject->GetName());
    if (strKey.IsEmpty())
        return false;
    CExtRichDocObjectBase* pOld = FindObject(strKey);
    // Adding the same object again succeeds without change. Going on with bReplace would delete
    // the very object about to be stored.
    if (pOld == pObject)
        return true;
    if (pOld != nullptr) {
        // On false the caller still owns pObject.
        if (!bReplace)
            return false;
        m_mapObjects.RemoveKey(strKey);
        delete pOld;
    }
    m_mapObjects.SetAt(strKey, pObject);
    return true;
}

bool CExtRichDocObjectContainer::RemoveObject(LPCSTR strName)
{
    CExtRichDocObjectBase* pObject = FindObject(strName);
    if (pObject == nullptr)
        return false;
    // The entry goes first and the object after it, so strName may point into the object's own
    // name.
    m_mapObjects.RemoveKey(NormalizeName(strName));
    delete pObject;
    return true;
}

void CExtRichDocObjectContainer::RemoveAllObjects()
{
    POSITION pos = m_mapObjects.GetStartPosition();
    while (pos != nullptr) {
        CString strKey;
        void* p = nullptr;
        m_mapObjects.GetNextAssoc(pos, strKey, p);
        delete static_cast<CExtRichDocObjectBase*>(p);
    }
    // The map still holds the deleted pointers until this call, so nothing may look objects up
    // during the loop.
    m_mapObjects.RemoveAll();
}

POSITION CExtRichDocObjectContainer::GetStartPosition() const
{
    return m_mapObjects.GetStartPosition();
}

CExtRichDocObjectBase* CExtRichDocObjectContainer::GetNextObject(POSITION& pos) const
{
    if (pos == nullptr)
        return nullptr;
    CString strKey;
    void* p = nullptr;
    m_mapObjects.GetNextAssoc(pos, strKey, p);
    return static_cast<CExtRichDocObjectBase*>(p);
}
