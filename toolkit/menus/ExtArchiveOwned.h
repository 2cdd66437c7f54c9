// Objects that a reader takes into its own keeping from an archive. An archive may name an
// object read before by reference instead of holding a new one; a reader that keeps what it
// reads (a node its children and tips) would then hold an object that another owner holds
// too, or one of its own ancestors, and both would delete it. So the classes read this way
// count every load of theirs, and a read that loaded nothing was a reference and is refused.
#pragma once

#include <framework/framework.h>
#include <framework/archive.h>

// Loads of the kept classes so far (user-interface thread only). Their Serialize calls
// ExtArchiveNoteLoad when it loads.
inline DWORD& ExtArchiveLoadCount()
{
    static DWORD s_nLoads = 0;
    return s_nLoads;
}

inline void ExtArchiveNoteLoad()
{
    ++ExtArchiveLoadCount();
}

// Reads an object of the class (or a derived one) that the caller keeps: a new object, never
// null and never one read before. Anything else raises the framework's archive exception.
template <class T>
T* ExtArchiveReadOwned(CArchive& ar)
{
    const DWORD nLoadsBefore = ExtArchiveLoadCount();
    CObject* pObject = ar.ReadObject(T::GetThisClass());
    if (pObject == nullptr || ExtArchiveLoadCount() == nLoadsBefore)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    return static_cast<T*>(pObject);
}
