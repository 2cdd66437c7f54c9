// The two OLE objects through which a grid window takes part in drag and drop. Each serves
// one grid window, the one that owns it.
#pragma once

#include <framework/ole.h>

class CExtGridWnd;

class CExtGridOleDropSource : public COleDropSource
{
public:
    explicit CExtGridOleDropSource(CExtGridWnd* pGrid) : m_pGrid(pGrid) {}
    CExtGridWnd* m_pGrid;
};

class CExtGridOleDropTarget : public COleDropTarget
{
public:
    enum : BYTE
    {
        GODT_REGISTERED = 0x01, // the grid window is registered with OLE through this target
    };
    explicit CExtGridOleDropTarget(CExtGridWnd* pGrid) : m_pGrid(pGrid) {}
    // Registers the grid window unless that is done already; true while registered.
    bool RegisterOnce();
    // Revokes the registration made here; nothing when there is none.
    void Revoke() override;
    bool IsRegistered() const { return (m_nFlags & GODT_REGISTERED) != 0; }

    CExtGridWnd* m_pGrid;
    BYTE m_nFlags = 0;
};
