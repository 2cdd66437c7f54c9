// The module state: the instance handle and the handle resources are loaded from, read through
// AfxGetInstanceHandle and AfxGetResourceHandle (fwdefs.h).
//
// The program is one executable, so it has one module state: AfxGetStaticModuleState hands out
// that one, and AFX_MANAGE_STATE, which entry points called from outside (OLE's drag and drop
// calls) open first, switches to the state the program is in already. The scope saves nothing,
// changes nothing and restores nothing on the way out, so whatever the call sets (a resource
// handle) stays set after it.
#pragma once

#include <framework/fwdefs.h>

struct AFX_MODULE_STATE
{
    HINSTANCE m_hCurrentInstanceHandle; // the program's, once asked for
    HINSTANCE m_hCurrentResourceHandle; // null: the instance's resources
};

AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState();

class AFX_MAINTAIN_STATE2
{
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE*) {}
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)
