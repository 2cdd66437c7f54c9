/*
 * Runs the base template's frame update first, then calls InitialUpdate on the dialogs the
 * document returns, with trace steps around both.
 */
#include "DocTemplateEx.h"

#include "DocumentEx.h"
#include "StartupTrace.h"

void CSingleDocTemplateEx::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    StartupStep("Erste Aktualisierung des Rahmens");
    CSingleDocTemplate::InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    StartupStep("Rahmen aktualisiert");
    CDocumentEx* doc = dynamic_cast<CDocumentEx*>(pDoc);
    // A document of another class gets the base update alone.
    if (!doc)
        return;
    POSITION pos = doc->GetFirstDialogPosition();
    while (pos)
    {
        if (CDialogEx* dlg = doc->GetNextDialog(pos))
            dlg->InitialUpdate();
    }
    StartupStep("Dialoge aktualisiert");
}
