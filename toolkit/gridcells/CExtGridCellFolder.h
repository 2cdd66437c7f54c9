// CExtGridCellFolder: a text cell holding a folder path; its ellipsis button opens the folder
// browser (reached through FolderDialogShow, whose browser run tests replace) and a chosen
// folder becomes the text.
#pragma once

#include <framework/framework.h>
#include "ExtGridCellOverrides.h"
#include "CExtGridCellString.h"

// What the folder browser is started with: its caption, the folder selected first and the
// tree's root (each empty when not given or not a folder), and its options.
struct CExtGridCellFolderDialogRequest
{
    CString m_strCaption;
    CString m_strStartFolder;
    CString m_strRootFolder;
    bool m_bEditBox = false;
    bool m_bNewFolderButton = true;
    bool m_bIncludeFiles = false;
    HWND m_hWndParent = nullptr;
};

class CExtGridCellFolder : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellFolder)
public:
    explicit CExtGridCellFolder(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFolder() override;

    DWORD BrowseFlagsGet() const { return m_dwBrowseFlags; }
    void BrowseFlagsSet(DWORD dwFlags) { m_dwBrowseFlags = dwFlags; }
    // The getters answer null for an empty text.
    LPCSTR CaptionGet() const { return m_strCaption.IsEmpty() ? nullptr : (LPCSTR)m_strCaption; }
    void CaptionSet(LPCSTR lpszCaption) { m_strCaption = lpszCaption != nullptr ? lpszCaption : ""; }
    LPCSTR RootFolderGet() const { return m_strRootFolder.IsEmpty() ? nullptr : (LPCSTR)m_strRootFolder; }
    void RootFolderSet(LPCSTR lpszRoot) { m_strRootFolder = lpszRoot != nullptr ? lpszRoot : ""; }

    // Runs the browser started from the folder in the buffer (MAX_PATH chars with the
    // terminator); true when a folder was chosen and written into the buffer.
    virtual bool FolderDialogShow(LPCSTR lpszCaption, LPSTR lpszBuffer, LPCSTR lpszRootFolder, HWND hWndParent);

    // Stored form after the string cell: the flags, caption, root folder.
    EXT_GRID_CELL_PATH_OVERRIDES

protected:
    // Shows the browser; on OK true with the chosen folder's path (empty when it has none).
    virtual bool OnFolderDialogRun(const CExtGridCellFolderDialogRequest& request, CString& strPath);

    DWORD m_dwBrowseFlags = 0x11;
    CString m_strCaption;
    CString m_strRootFolder;
};
