// The OLE side of command drags: the data a drag carries, the drop source that shows the
// drag's cursors, and the wrapper that turns OLE drop-target calls into the calls of a
// registered `ICustomizeDropTarget`.
#pragma once

#include "CExtCustomizeSite.h"

#include <framework/ole.h>

// The drag info as the OLE data block: the initial node's and the node's addresses (32 bits
// each, little-endian, initial node first). The block carries addresses, so it means
// something only inside the process that started the drag.
HGLOBAL ExtCustomizeDragInfoToGlobal(const CExtCustomizeSite::CCmdDragInfo& info);
// The drag info of a data object in the command format; empty when the format is missing or
// the block is not exactly the two values.
CExtCustomizeSite::CCmdDragInfo ExtCustomizeDragInfoFromData(COleDataObject* pDataObject, UINT cfCommand);

// Whether the info is that of the drag a site of this process runs now (its node is the
// site's dragged node and its initial node the one the drag started with).
bool ExtCustomizeDragIsLive(const CExtCustomizeSite::CCmdDragInfo& info);

class CExtCustomizeSite::CCmdDropSource : public COleDropSource
{
public:
    CCmdDropSource(ICustomizeDropSource* pSource, CExtCustomizeSite* pSite);
    ~CCmdDropSource() override;

    // The base answer; while the drag goes on with no effect the no-drop cursor shows, and
    // an Esc that ends the drag marks it cancelled.
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
    // Keeps the effect as the last one shown: copy and move show their cursors, anything
    // else the no-drop cursor (the system's cursors when the toolkit's are missing).
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;

    DWORD GetLastEffect() const { return m_dwLastEffect; }
    bool IsCanceled() const { return (m_nFlags & 0x01) != 0; }

    ICustomizeDropSource* m_pSource;
    CExtCustomizeSite* m_pSite;
    HCURSOR m_hCursorNoDrop = nullptr;
    HCURSOR m_hCursorMove = nullptr;
    HCURSOR m_hCursorCopy = nullptr;
    DWORD m_dwLastEffect = 0;
    BYTE m_nFlags = 0;
};

class CExtCustomizeSite::CCmdDropTarget : public COleDropTarget
{
public:
    CCmdDropTarget(ICustomizeDropTarget* pTarget, CExtCustomizeSite* pSite)
        : m_pTarget(pTarget), m_pSite(pSite) {}

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;

    ICustomizeDropTarget* m_pTarget;
    CExtCustomizeSite* m_pSite;
    // Whether the target was asked about the drag now over the window (a leave reaches
    // only such a target).
    bool m_bTargetAsked = false;

private:
    DROPEFFECT AskTarget(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point, bool bEnter);
};
