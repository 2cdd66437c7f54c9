#include "DocTemplateEx.h"

#include "DocumentEx.h"

void CSingleDocTemplateEx::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    CSingleDocTemplate::InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    CDocumentEx* doc = dynamic_cast<CDocumentEx*>(pDoc);
    if (!doc)
        return;
    POSITION pos = doc->GetFirstDialogPosition();
    while (pos)
    {
        if (CDialogEx* dlg = doc->GetNextDialog(pos))
            dlg->InitialUpdate();
    }
}
