// ActiveX control windows: a window that lives in an OLE container and reads the container's
// ambient properties (user mode, colours, fonts) through the client site it was given.
#pragma once
#include <framework/wnd.h>
#include <ole2.h>
#include <olectl.h>

class COleControl : public CWnd {
    DECLARE_DYNAMIC(COleControl)
public:
    COleControl();
    ~COleControl() override;

    // The container's client site; the control keeps a reference while it holds it.
    void SetClientSite(IOleClientSite* pClientSite);
    IOleClientSite* GetClientSite() const { return m_pClientSite; }

    // Reads an ambient property of the container (a property get on the client site's
    // dispatch interface) converted to vtProp; VT_BOOL is stored as a BOOL, VT_I4 as a
    // long, VT_BSTR as a CString. FALSE without a container answer.
    BOOL GetAmbientProperty(DISPID dwDispid, VARTYPE vtProp, void* pvProp);
    // Whether the container runs the control for its user (FALSE while a designer shows it);
    // TRUE when the container does not say.
    BOOL AmbientUserMode();

protected:
    IOleClientSite* m_pClientSite;
};
