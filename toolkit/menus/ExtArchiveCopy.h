// A copy of a serializable object made through an archive: the object stores itself into a
// memory file and a new object of its run-time class loads itself from it. Null when the
// class cannot be created or the framework raised an exception on the way.
#pragma once

#include <framework/framework.h>
#include <framework/archive.h>

template <class T>
T* ExtArchiveCopy(const T* pSource)
{
    T* pCopy = nullptr;
    try {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            const_cast<T*>(pSource)->Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        pCopy = static_cast<T*>(pSource->GetRuntimeClass()->CreateObject());
        if (pCopy == nullptr)
            return nullptr;
        CArchive ar(&file, CArchive::load, 4096);
        pCopy->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        delete pCopy;
        return nullptr;
    }
    return pCopy;
}
