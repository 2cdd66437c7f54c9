// The program's single document: the configuration image and display settings
// saved as a ".telv" file, the trace buffers, and measuring (through the engine
// base, which owns the hidden window and the worker threads).
#pragma once

#include "DocumentEx.h"
#include "TelvDocEngine.h"

// String ids of the document's texts.
enum
{
    IDS_TELV_HINWEIS = 301,
    IDS_TELV_CONVERTED_SAVE = 302,
    IDS_TELV_FILE_FILTER = 229
};

class CTelvDoc : public CDocumentEx, public CTelvDocEngine
{
    DECLARE_SERIAL(CTelvDoc)
public:
    CTelvDoc();
    ~CTelvDoc() override;

    void Serialize(CArchive& ar) override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    BOOL OnNewDocument() override;
    // Emptying the document (before a load, and for an empty file) means its defaults.
    void DeleteContents() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;

    afx_msg void OnFileSaveAs();
    // What Save As does once a path was chosen: save, and only when that worked
    // take the path as the document's, add it to the recent files and remember
    // its folder.
    BOOL SaveDocumentAs(LPCTSTR lpszPathName);

protected:
    // Asks whether a document converted from the previous version may be saved
    // (IDYES or IDNO).
    virtual int AskSaveConverted();

    void UpdateViewsFromEngine(int hint) override;
    void UpdateDialogsFromEngine(int hint, BOOL visibleOnly) override;

    DECLARE_MESSAGE_MAP()
};
