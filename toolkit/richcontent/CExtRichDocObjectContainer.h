// A named container of document objects, which it owns.
#pragma once

#include <framework/framework.h>
#include "CExtRichDocObjectBase.h"

// Keeps document objects in a map by name and offers lookup, insertion, removal and iteration over
// them through the base class's virtual methods.
class CExtRichDocObjectContainer : public CExtRichDocObjectBase
{
    DECLARE_SERIAL(CExtRichDocObjectContainer)
public:
    explicit CExtRichDocObjectContainer(LPCSTR strName = nullptr);
    ~CExtRichDocObjectContainer() override;

    bool IsContainer() const override;
    int GetObjectCount() const override;
    CExtRichDocObjectBase* FindObject(LPCSTR strName) const override;
    bool AddObject(CExtRichDocObjectBase* pObject, bool bReplace) override;
    bool RemoveObject(LPCSTR strName) override;
    void RemoveAllObjects() override;
    POSITION GetStartPosition() const override;
    CExtRichDocObjectBase* GetNextObject(POSITION& pos) const override;

    // The map holds untyped pointers and deletes nothing itself, so an entry erased here directly
    // leaves its object alive.
    CMapStringToPtr m_mapObjects;
};
