/*
 * Lets the user pick a folder with the shell's browser and stores its path as the cell's text. A
 * click on button 0 goes from OnButtonClick to FolderDialogShow, which turns the flags and texts
 * into a request, and on to OnFolderDialogRun, which makes the shell calls. The path travels in a
 * MAX_PATH buffer that holds the start folder on the way in and the chosen one on the way out.
 * PathButtonBegin and PathButtonEnd of the file cell frame the click, so both path cells treat it
 * alike.
 */
#include "CExtGridCellFolder.h"

#include "ExtGridCellValueEditor.h"

#include "CExtGridCellFile.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"

#include <shlobj.h>
#include <shlwapi.h>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellFolder, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

namespace
{
// A path that names an existing folder; other texts start nothing.
CString FolderIfExisting(LPCSTR lpszPath)
{
    if (lpszPath == nullptr || *lpszPath == '\0')
        return CString();
    const DWORD dwAttributes = ::GetFileAttributesA(lpszPath);
    // The failure value has all bits set, so it would pass the directory test and has to be ruled
    // out first.
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return CString();
    return lpszPath;
}

int CALLBACK FolderBrowseCallback(HWND hWnd, UINT nMsg, LPARAM, LPARAM lpData)
{
    // The browser hands back bi.lParam, the address of the request. The request must therefore
    // outlive the SHBrowseForFolderA call.
    const auto* pRequest = (const CExtGridCellFolderDialogRequest*)lpData;
    if (nMsg != BFFM_INITIALIZED || pRequest == nullptr)
        return 0;
    if (!pRequest->m_strCaption.IsEmpty())
        ::SetWindowTextA(hWnd, pRequest->m_strCaption);
    // TRUE says that the last argument is a path text; FALSE would mean an item list.
    if (!pRequest->m_strStartFolder.IsEmpty())
        ::SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE, (LPARAM)(LPCSTR)pRequest->m_strStartFolder);
    return 0;
}
} // namespace

CExtGridCellFolder::CExtGridCellFolder(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider)
{
    // The new dialog style needs common controls 5.0 or later (major in the high word).
    if (g_PaintManagerHolder.m_UxTheme.GetComCtlVersion() > 0x4FFFF)
        m_dwBrowseFlags |= 0x40;
    ModifyStyle(0x8000000, 0);
}

CExtGridCellFolder::~CExtGridCellFolder() = default;

CExtGridCell* CExtGridCellFolder::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellFolder::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    // Both branches must keep the same order, since the archive holds bare values without names.
    if (ar.IsStoring())
        ar << m_dwBrowseFlags << m_strCaption << m_strRootFolder;
    else
        ar >> m_dwBrowseFlags >> m_strCaption >> m_strRootFolder;
}

void CExtGridCellFolder::Assign(const CExtGridCell& other)
{
    // A cell of another class gives the defaults.
    GridCellPathAssign(*this, other, [this](const CExtGridCellFolder* p) {
        m_dwBrowseFlags = p != nullptr ? p->m_dwBrowseFlags : 0x11;
        m_strCaption = p != nullptr ? p->m_strCaption : CString();
        m_strRootFolder = p != nullptr ? p->m_strRootFolder : CString();
    });
}

void CExtGridCellFolder::OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra,
                                       const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                       LONG nRowNo, INT nColType, INT nRowType)
{
    if (nButtonType != 0)
    {
        CExtGridCellString::OnButtonClick(wnd, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo,
                                          nColNo, nRowNo, nColType, nRowType);
        return;
    }
    char szBuffer[MAX_PATH];
    // Fills szBuffer, which is not initialised before. On false the click is already dealt with
    // and the buffer must not be used.
    if (!CExtGridCellFile::PathButtonBegin(*this, wnd, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                 nColType, nRowType, szBuffer))
        return;
    // A cancelled browser skips PathButtonEnd, so the text stays and no change is reported.
    if (FolderDialogShow(CaptionGet(), szBuffer, RootFolderGet(), wnd.GetSafeHwnd()))
        CExtGridCellFile::PathButtonEnd(*this, wnd, szBuffer, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellFolder::FolderDialogShow(LPCSTR lpszCaption, LPSTR lpszBuffer, LPCSTR lpszRootFolder,
                                          HWND hWndParent)
{
    if (lpszBuffer == nullptr)
        return false;
    CExtGridCellFolderDialogRequest request;
    request.m_strCaption = lpszCaption != nullptr ? lpszCaption : "";
    // The length is capped at 259 characters, so a buffer without a terminator is not read past
    // its end.
    request.m_strStartFolder = FolderIfExisting(CString(lpszBuffer, (int)strnlen(lpszBuffer, MAX_PATH - 1)));
    request.m_strRootFolder = FolderIfExisting(lpszRootFolder);
    request.m_bEditBox = (m_dwBrowseFlags & BIF_EDITBOX) != 0;
    request.m_bNewFolderButton = (m_dwBrowseFlags & 0x200) == 0;
    // Files are listed only when 0x4000 is set and BIF_RETURNONLYFSDIRS is not. The default flags
    // 0x11 contain BIF_EDITBOX and BIF_RETURNONLYFSDIRS, so they give an edit box, a new folder
    // button and no files.
    request.m_bIncludeFiles = (m_dwBrowseFlags & 0x4000) != 0 && (m_dwBrowseFlags & BIF_RETURNONLYFSDIRS) == 0;
    request.m_hWndParent = hWndParent;
    CString strPath;
    if (!OnFolderDialogRun(request, strPath))
        return false;
    // At most 259 characters fit beside the terminator. A longer path, or an empty one from an
    // item outside the file system, counts as nothing chosen and leaves the buffer as it was.
    if (!strPath.IsEmpty() && strPath.GetLength() < MAX_PATH)
    {
        memcpy(lpszBuffer, (LPCSTR)strPath, (size_t)strPath.GetLength() + 1);
        return true;
    }
    return false;
}

// The system's folder browser; the root is the folder's item list, the start selection is
// set once the browser is up.
bool CExtGridCellFolder::OnFolderDialogRun(const CExtGridCellFolderDialogRequest& request, CString& strPath)
{
    BROWSEINFOA bi = {};
    bi.hwndOwner = request.m_hWndParent;
    // The flags are rebuilt from the request, so other bits of m_dwBrowseFlags do not reach the
    // shell. Only 0x40 is read from the member, because the request has no field for it.
    bi.ulFlags = BIF_RETURNONLYFSDIRS | (request.m_bEditBox ? BIF_EDITBOX : 0)
                 | (request.m_bNewFolderButton ? 0 : 0x200) | (request.m_bIncludeFiles ? 0x4000 : 0)
                 | (m_dwBrowseFlags & 0x40);
    if (request.m_bIncludeFiles)
        bi.ulFlags &= ~(UINT)BIF_RETURNONLYFSDIRS;
    bi.lpfn = FolderBrowseCallback;
    bi.lParam = (LPARAM)&request;
    LPITEMIDLIST pRoot = nullptr;
    if (!request.m_strRootFolder.IsEmpty())
    {
        // The parser takes wide text only. If it fails, pRoot stays null and the browser starts at
        // the desktop.
        CStringW strRoot(request.m_strRootFolder);
        ::SHParseDisplayName(strRoot, nullptr, &pRoot, 0, nullptr);
        bi.pidlRoot = pRoot;
    }
    LPITEMIDLIST pChosen = ::SHBrowseForFolderA(&bi);
    // The root list is needed until the browser closes. Both lists are allocated by the shell and
    // have to be freed here.
    if (pRoot != nullptr)
        ::CoTaskMemFree(pRoot);
    if (pChosen == nullptr)
        return false;
    char szPath[MAX_PATH] = {};
    const bool bPath = ::SHGetPathFromIDListA(pChosen, szPath) != FALSE;
    ::CoTaskMemFree(pChosen);
    // An item without a file system path still returns true, with an empty text; FolderDialogShow
    // turns that into false.
    strPath = bPath ? szPath : "";
    return true;
}

bool CExtGridCellFolder::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, const RECT& rcCellExtra,
                                             const RECT& rcCell, const RECT& rcEditor)
{
    return CExtGridCellValueHooks::F4ThenBase<CExtGridCellString>(*this, false, pMsg, hWndEditor, wnd, nVisibleColNo,
                                                                  nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                                  rcCellExtra, rcCell, rcEditor);
}
