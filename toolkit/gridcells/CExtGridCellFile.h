// CExtGridCellFile: a text cell holding a path; its ellipsis button opens the open or save file
// dialog (reached through FileDialogShow, whose dialog run tests replace) and a chosen path
// becomes the text. Paths pass through a MAX_PATH buffer: a longer text opens the dialog without
// a start path.
#pragma once

#include <framework/framework.h>
#include "ExtGridCellOverrides.h"
#include "CExtGridCellString.h"

// What the file dialog is started with: kind 0 open one, 1 open several, 2 save; the start
// folder (drive and directory) and start file name; the filter and the flags.
struct CExtGridCellFileDialogRequest
{
    int m_nType = 0;
    CString m_strStartFolder;
    CString m_strStartFileName;
    CString m_strFilter;
    CString m_strDefaultExt;
    // The filter shown first (counted from 0): the first that lists the default extension;
    // -1 when none does or there is no filter or no default extension.
    int m_nFilterIndex = -1;
    DWORD m_dwFlags = 0;
    CWnd* m_pWndParent = nullptr;
};

class CExtGridCellFile : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellFile)
public:
    explicit CExtGridCellFile(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFile() override;

    // The getters of texts answer null for an empty text.
    LPCSTR FilterGet() const { return m_strFilter.IsEmpty() ? nullptr : (LPCSTR)m_strFilter; }
    void FilterSet(LPCSTR lpszFilter) { m_strFilter = lpszFilter != nullptr ? lpszFilter : ""; }
    LPCSTR DefaultExtGet() const { return m_strDefaultExt.IsEmpty() ? nullptr : (LPCSTR)m_strDefaultExt; }
    void DefaultExtSet(LPCSTR lpszExt) { m_strDefaultExt = lpszExt != nullptr ? lpszExt : ""; }
    DWORD DialogFlagsGet() const { return m_dwDialogFlags; }
    void DialogFlagsSet(DWORD dwFlags) { m_dwDialogFlags = dwFlags; }
    bool OpenDialogGet() const { return m_bOpenDialog != 0; }
    void OpenDialogSet(bool bOpen) { m_bOpenDialog = bOpen ? 1 : 0; }

    // Runs the dialog started from the path in the buffer (MAX_PATH chars with the terminator);
    // true when a path was chosen and written into the buffer.
    virtual bool FileDialogShow(bool bOpenDialog, LPSTR lpszBuffer, LPCSTR lpszDefaultExt, DWORD dwFlags,
                                LPCSTR lpszFilter, CWnd* pWndParent);
    // The start of a single-pick dialog from a path text: trimmed of blanks, line ends, tabs and
    // double quotes, split into drive plus directory and file name plus extension.
    static void FileDialogStartSplit(LPCSTR lpszPath, CString& strFolder, CString& strFileName);
    // The index (from 0) of the first filter whose patterns name the extension ("*.ico" for
    // "ico" or ".ico", letter case aside); -1 when none does.
    static int FileDialogFilterFind(LPCSTR lpszFilter, LPCSTR lpszExtension);
    // The chosen names as one text: separated by a blank, each in double quotes when several
    // may be picked and more than one was.
    static CString FileDialogResultCompose(const CStringArray& arrNames, bool bMultiSelect);

    // The ellipsis button of the path cells, before their dialog: false when the window's hook
    // took the click; else the focus moved to the cell and the buffer holds the cell's text
    // (left empty when the text does not fit MAX_PATH, so the dialogs start without a path).
    static bool PathButtonBegin(CExtGridCell& cell, CExtGridBaseWnd& wnd, const RECT& rcCellExtra,
                                const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                LONG nRowNo, INT nColType, INT nRowType, char (&szBuffer)[MAX_PATH]);
    // A chosen path becomes the cell's text and the window hears of the change.
    static void PathButtonEnd(CExtGridCell& cell, CExtGridBaseWnd& wnd, LPCSTR lpszPath, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType);

    // Stored form after the string cell: the open flag (a byte), default extension, flags, filter.
    EXT_GRID_CELL_PATH_OVERRIDES

protected:
    // Shows the dialog; on OK true with the chosen names in order (full paths as the dialog
    // gives them).
    virtual bool OnFileDialogRun(const CExtGridCellFileDialogRequest& request, CStringArray& arrNames);

    INT m_bOpenDialog = 1;
    DWORD m_dwDialogFlags = 0x81800;
    CString m_strDefaultExt;
    CString m_strFilter;
};
