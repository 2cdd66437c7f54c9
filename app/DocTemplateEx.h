// The program's single-document template: registered dialogs get their initial update
// together with the views.
#pragma once

#include <framework/framework.h>
#include <framework/doc.h>

class CSingleDocTemplateEx : public CSingleDocTemplate
{
public:
    CSingleDocTemplateEx(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                         CRuntimeClass* pViewClass)
        : CSingleDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
    {
    }
    ~CSingleDocTemplateEx() override = default;

    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE) override;
};
