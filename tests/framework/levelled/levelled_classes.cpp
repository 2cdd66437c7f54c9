// Classes of a "later library" registered at the toolkit's level.
#include <framework/framework.h>

class CLevelledWidget : public CObject
{
    DECLARE_SERIAL(CLevelledWidget)
public:
    int m_nValue = 42;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nValue;
        else
            ar >> m_nValue;
    }
};

IMPLEMENT_SERIAL(CLevelledWidget, CObject, 1)
