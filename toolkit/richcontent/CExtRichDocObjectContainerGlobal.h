// The process-wide container of document objects: the default style sheet from the
// resources and whatever a host registers.
#pragma once

#include <framework/framework.h>
#include "CExtRichDocObjectContainer.h"

class CExtRichDocObjectContainerGlobal : public CExtRichDocObjectContainer
{
    DECLARE_SERIAL(CExtRichDocObjectContainerGlobal)
public:
    // bLoadDefaultSheet: the default style sheet ("CSS" 30810) as "$-default-css-$".
    explicit CExtRichDocObjectContainerGlobal(bool bLoadDefaultSheet = false);
    ~CExtRichDocObjectContainerGlobal() override;

    // The one of the process, made on first use.
    static CExtRichDocObjectContainerGlobal& GetInstance();
};
