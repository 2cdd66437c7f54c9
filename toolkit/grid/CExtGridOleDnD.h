// The two OLE objects through which a grid window takes part in drag and drop. Each serves
// one grid window, the one that owns it, and hands OLE's calls on to it.
#pragma once

#include <framework/ole.h>

class CExtGridWnd;

class CExtGridOleDropSource : public COleDropSource
{
public:
    enum : BYTE
    {
        GODS_CANCELLED = 0x01, // the last drag was given up with Escape
    };
    explicit CExtGridOleDropSource(CExtGridWnd* pGrid);
    ~CExtGridOleDropSource() override;
    CExtGridOleDropSource(const CExtGridOleDropSource&) = delete;
    CExtGridOleDropSource& operator=(const CExtGridOleDropSource&) = delete;

    // The window's answer; when it leaves the cursors to the source, the source shows its own
    // for the effect (none: refusing, copy, move) and answers S_OK.
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    BOOL OnBeginDrag(CWnd* pWnd) override;
    // The window's answer; Escape answered with a cancel marks the drag as cancelled.
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;

    CExtGridWnd* m_pGrid;
    // Owned by the source: refusing (the toolkit's no-drop sign), moving (the system's four
    // arrows) and copying (the toolkit's pointer with a plus).
    HCURSOR m_hCursorNone = nullptr;
    HCURSOR m_hCursorMove = nullptr;
    HCURSOR m_hCursorCopy = nullptr;
    DROPEFFECT m_dropEffectLast = DROPEFFECT_NONE;
    BYTE m_nFlags = 0;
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

    // OLE's calls go to the grid window unchanged, and its answers come back.
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

    CExtGridWnd* m_pGrid;
    BYTE m_nFlags = 0;
};
