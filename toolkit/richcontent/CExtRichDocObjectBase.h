// Named things a rich document refers to (images, style sheets) and the containers that keep
// them: a small serializable class family. Names are kept in lower case without surrounding
// blanks, quotes and full stops.
#pragma once

#include <framework/framework.h>

class CExtRichDocObjectBase : public CObject
{
    DECLARE_SERIAL(CExtRichDocObjectBase)
public:
    explicit CExtRichDocObjectBase(LPCSTR strName = nullptr);
    ~CExtRichDocObjectBase() override;

    // The name; a 32-bit flag (1: a container holding objects); then the count and each
    // object's class and data.
    void Serialize(CArchive& ar) override;
    virtual CString GetName() const;
    virtual bool IsContainer() const;
    virtual bool IsImage() const;
    virtual bool IsLayoutKeeper() const;
    virtual int GetObjectCount() const;
    virtual CExtRichDocObjectBase* FindObject(LPCSTR strName) const;
    // Containers own what they store; false for a null object or an empty name, and without
    // bReplace for a name that is taken.
    virtual bool AddObject(CExtRichDocObjectBase* pObject, bool bReplace);
    virtual bool RemoveObject(LPCSTR strName);
    virtual void RemoveAllObjects();
    virtual POSITION GetStartPosition() const;
    virtual CExtRichDocObjectBase* GetNextObject(POSITION& pos) const;

    // Lower case, without blanks, tabs, line breaks, quotes and full stops at the ends.
    static CString NormalizeName(LPCSTR strName);

    CString m_strName;
};
