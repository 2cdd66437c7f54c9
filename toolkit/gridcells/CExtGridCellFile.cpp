/*
 * Lets the user pick a path for a text cell through the system's open or save dialog. A click on
 * button type 0 runs PathButtonBegin, which asks the grid's hook and fills a buffer with the
 * cell's text, then FileDialogShow, and on success PathButtonEnd, which writes the text and
 * notifies the grid. FileDialogShow turns its arguments into a request, has OnFileDialogRun show
 * the dialog and composes the chosen names into the same buffer. The static filter text serves as
 * default for new cells and for assignment from other classes.
 */
#include "CExtGridCellFile.h"

#include "ExtGridCellValueEditor.h"

#include "CExtGridWnd.h"
#include "ExtStartup.h"

#include <commdlg.h>
#include <framework/lazylib.h>
#include <cstdlib>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CExtGridCellFile, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

static const char g_szFileAllFilter[] = "All Files (*.*)|*.*||";

CExtGridCellFile::CExtGridCellFile(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider), m_strFilter(g_szFileAllFilter)
{
    ModifyStyle(0x8000000, 0);
}

CExtGridCellFile::~CExtGridCellFile() = default;

CExtGridCell* CExtGridCellFile::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellFile::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        // The open flag is stored as a byte of 0 or 1, and the loading branch reads the four
        // values in this order.
        ar << (BYTE)(m_bOpenDialog != 0 ? 1 : 0) << m_strDefaultExt << m_dwDialogFlags << m_strFilter;
        return;
    }
    BYTE nOpen = 0;
    ar >> nOpen >> m_strDefaultExt >> m_dwDialogFlags >> m_strFilter;
    m_bOpenDialog = nOpen != 0 ? 1 : 0;
}

void CExtGridCellFile::Assign(const CExtGridCell& other)
{
    // A cell of another class gives the defaults.
    GridCellPathAssign(*this, other, [this](const CExtGridCellFile* p) {
        m_bOpenDialog = p != nullptr ? p->m_bOpenDialog : 1;
        m_strDefaultExt = p != nullptr ? p->m_strDefaultExt : CString();
        m_dwDialogFlags = p != nullptr ? p->m_dwDialogFlags : 0x81800;
        m_strFilter = p != nullptr ? p->m_strFilter : CString(g_szFileAllFilter);
    });
}

static void GridCellPathBufferFillImpl(const CExtGridCell& cell, char (&szBuffer)[MAX_PATH])
{
    memset(szBuffer, 0, sizeof szBuffer);
    CString strText;
    cell.TextGet(strText);
    // Text of up to 259 characters fits with its terminator, which the cleared buffer supplies.
    // Longer text leaves the buffer empty, so the dialog starts without a path instead of with a
    // cut one.
    if (strText.GetLength() < MAX_PATH)
        memcpy(szBuffer, (LPCSTR)strText, (size_t)strText.GetLength());
}

bool CExtGridCellFile::PathButtonBegin(CExtGridCell& cell, CExtGridBaseWnd& wnd, const RECT& rcCellExtra, const RECT& rcCell,
                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                             INT nRowType, char (&szBuffer)[MAX_PATH])
{
    CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd);
    // A hook that returns true has dealt with the click itself; the false result then tells the
    // caller to stop, and the buffer has not been filled.
    if (pGrid != nullptr && pGrid->OnCellButtonHook(cell, 0, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo,
                                                    nColNo, nRowNo, nColType, nRowType))
        return false;
    // Focus and selection move before the text is read, so the buffer gets the text the cell has
    // after that move.
    CExtGridCell::CellClickFocusAndSelect(wnd, nColNo, nRowNo, nColType, nRowType);
    GridCellPathBufferFillImpl(cell, szBuffer);
    return true;
}

void CExtGridCellFile::PathButtonEnd(CExtGridCell& cell, CExtGridBaseWnd& wnd, LPCSTR lpszPath, LONG nColNo, LONG nRowNo,
                           INT nColType, INT nRowType)
{
    // The text is written before the grid is told, so a handler of the change finds the new path
    // in the cell.
    cell.TextSet(lpszPath);
    if (CExtGridWnd* pGrid = CExtGridCell::GridWndOf(wnd))
        pGrid->OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
}

void CExtGridCellFile::OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra,
                                     const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                     LONG nRowNo, INT nColType, INT nRowType)
{
    // Button type 0 opens the dialog; other types keep the behaviour of the string cell.
    if (nButtonType != 0)
    {
        CExtGridCellString::OnButtonClick(wnd, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo,
                                          nColNo, nRowNo, nColType, nRowType);
        return;
    }
    char szBuffer[MAX_PATH];
    if (!PathButtonBegin(*this, wnd, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                 nColType, nRowType, szBuffer))
        return;
    // The buffer carries the start path in and the chosen path out. When the dialog gives no
    // result the cell's text is not written and the grid gets no notice.
    if (FileDialogShow(m_bOpenDialog != 0, szBuffer, DefaultExtGet(), DialogFlagsGet(), FilterGet(), &wnd))
        PathButtonEnd(*this, wnd, szBuffer, nColNo, nRowNo, nColType, nRowType);
}

void CExtGridCellFile::FileDialogStartSplit(LPCSTR lpszPath, CString& strFolder, CString& strFileName)
{
    CString strPath = lpszPath != nullptr ? lpszPath : "";
    strPath.Trim(" \r\n\t\"");
    char szDrive[MAX_PATH] = {}, szDir[MAX_PATH] = {}, szName[MAX_PATH] = {}, szExt[MAX_PATH] = {};
    strFolder.Empty();
    strFileName.Empty();
    // A path too long for the parts, or one that cannot be split, leaves both results empty.
    if (strPath.GetLength() >= MAX_PATH
        || _splitpath_s(strPath, szDrive, MAX_PATH, szDir, MAX_PATH, szName, MAX_PATH, szExt, MAX_PATH) != 0)
        return;
    strFolder = CString(szDrive) + szDir;
    strFileName = CString(szName) + szExt;
}

CString CExtGridCellFile::FileDialogResultCompose(const CStringArray& arrNames, bool bMultiSelect)
{
    // Quotes are needed only to tell several names apart: two picks give "a.txt" "b.txt" with a
    // blank between, a single pick stays bare even when several were allowed.
    const bool bQuote = bMultiSelect && arrNames.GetSize() > 1;
    CString strResult;
    for (INT_PTR i = 0; i < arrNames.GetSize(); ++i)
    {
        if (i > 0)
            strResult += ' ';
        strResult += bQuote ? "\"" + arrNames[i] + "\"" : arrNames[i];
    }
    return strResult;
}

int CExtGridCellFile::FileDialogFilterFind(LPCSTR lpszFilter, LPCSTR lpszExtension)
{
    if (lpszFilter == nullptr || lpszExtension == nullptr)
        return -1;
    CString strExt(lpszExtension);
    // Both "txt" and ".txt" are accepted as the extension and give the pattern "*.txt".
    strExt.Trim();
    strExt.TrimLeft('.');
    if (strExt.IsEmpty())
        return -1;
    const CString strWanted = "*." + strExt;
    // Display names and pattern lists alternate, each ended by a bar.
    CStringArray parts;
    CString strFilter(lpszFilter);
    for (int nStart = 0; nStart < strFilter.GetLength();)
    {
        int nBar = strFilter.Find('|', nStart);
        if (nBar < 0)
            nBar = strFilter.GetLength();
        parts.Add(strFilter.Mid(nStart, nBar - nStart));
        nStart = nBar + 1;
    }
    // Patterns sit at the odd positions, so half the position is the filter's index from 0. In
    // "Text|*.txt;*.log|All|*.*||" the extension "log" is found at position 1 and gives 0, while
    // "*" matches position 3 and gives 1.
    for (INT_PTR i = 1; i < parts.GetSize(); i += 2)
    {
        const CString& strPatterns = parts[i];
        // The loop ends because nStart passes the length after the last pattern; an empty pattern
        // is compared too but cannot equal the wanted text.
        for (int nStart = 0; nStart <= strPatterns.GetLength();)
        {
            int nSemi = strPatterns.Find(';', nStart);
            if (nSemi < 0)
                nSemi = strPatterns.GetLength();
            CString strPattern = strPatterns.Mid(nStart, nSemi - nStart);
            strPattern.Trim();
            if (strPattern.CompareNoCase(strWanted) == 0)
                return (int)(i / 2);
            nStart = nSemi + 1;
        }
    }
    return -1;
}

bool CExtGridCellFile::FileDialogShow(bool bOpenDialog, LPSTR lpszBuffer, LPCSTR lpszDefaultExt, DWORD dwFlags,
                                      LPCSTR lpszFilter, CWnd* pWndParent)
{
    if (lpszBuffer == nullptr)
        return false;
    const bool bMulti = (dwFlags & OFN_ALLOWMULTISELECT) != 0;
    CExtGridCellFileDialogRequest request;
    // Type 0 opens one file, 1 opens several and 2 saves; saving wins even when the flags allow
    // several picks.
    request.m_nType = !bOpenDialog ? 2 : (bMulti ? 1 : 0);
    request.m_strFilter = lpszFilter != nullptr ? lpszFilter : "";
    request.m_strDefaultExt = lpszDefaultExt != nullptr ? lpszDefaultExt : "";
    if (!request.m_strFilter.IsEmpty() && !request.m_strDefaultExt.IsEmpty())
        request.m_nFilterIndex = FileDialogFilterFind(request.m_strFilter, request.m_strDefaultExt);
    request.m_dwFlags = dwFlags;
    request.m_pWndParent = pWndParent;
    // The read is bounded, so a buffer without a terminator is not overrun. The result is copied
    // back with a limit of MAX_PATH, so the caller's buffer must have that size.
    const CString strBuffer(lpszBuffer, (int)strnlen(lpszBuffer, MAX_PATH - 1));
    // With several picks allowed, the text may be a row of quoted names as FileDialogResultCompose
    // builds it, which cannot be split into one folder and one name; it is passed on whole.
    if (bMulti)
        request.m_strStartFileName = strBuffer;
    else
        FileDialogStartSplit(strBuffer, request.m_strStartFolder, request.m_strStartFileName);
    CStringArray arrNames;
    // An accepted dialog without names counts as no result, and the buffer keeps its start text.
    if (!OnFileDialogRun(request, arrNames) || arrNames.GetSize() == 0)
        return false;
    const CString strResult = FileDialogResultCompose(arrNames, bMulti);
    ::lstrcpynA(lpszBuffer, strResult, MAX_PATH);
    return true;
}

// The system's open and save dialogs: the filter's bars become terminators, the filter shown
// first is the one the request names.
bool CExtGridCellFile::OnFileDialogRun(const CExtGridCellFileDialogRequest& request, CStringArray& arrNames)
{
    // The two extra zeros end the list as the dialog expects, even when the filter text lacks its
    // closing bars.
    std::vector<char> filter((size_t)request.m_strFilter.GetLength() + 2, '\0');
    memcpy(filter.data(), (LPCSTR)request.m_strFilter, (size_t)request.m_strFilter.GetLength());
    for (char& c : filter)
        if (c == '|')
            c = '\0';
    // Several picks come back in this one buffer, hence its size, far above MAX_PATH. It starts as
    // zeros, so the name copied in is terminated even at full length.
    std::vector<char> file(32768, '\0');
    strncpy(file.data(), request.m_strStartFileName, MAX_PATH - 1);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = request.m_pWndParent != nullptr ? request.m_pWndParent->GetSafeHwnd() : nullptr;
    ofn.lpstrFilter = request.m_strFilter.IsEmpty() ? nullptr : filter.data();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = (DWORD)file.size();
    ofn.lpstrInitialDir = request.m_strStartFolder.IsEmpty() ? nullptr : (LPCSTR)request.m_strStartFolder;
    ofn.lpstrDefExt = request.m_strDefaultExt.IsEmpty() ? nullptr : (LPCSTR)request.m_strDefaultExt;
    // The system counts its filters from 1; 0 keeps its own choice.
    ofn.nFilterIndex = request.m_nFilterIndex >= 0 ? (DWORD)request.m_nFilterIndex + 1 : 0;
    // Just three of the caller's flags are passed on, and several picks follow from the type, so a
    // save dialog never gets that flag. OFN_EXPLORER makes several picks come back separated by
    // terminators, which the parsing below depends on.
    ofn.Flags = OFN_EXPLORER | (request.m_dwFlags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT))
                | (request.m_nType == 1 ? OFN_ALLOWMULTISELECT : 0);
    const BOOL bOk = request.m_nType == 2 ? FwGetSaveFileNameA(&ofn) : FwGetOpenFileNameA(&ofn);
    // Cancelling and a failed dialog are treated alike, and no name is added.
    if (!bOk)
        return false;
    // Several picks: the folder, then the names, each ended by a terminator.
    const char* p = file.data();
    const CString strFirst = p;
    p += strFirst.GetLength() + 1;
    // Even when several picks are allowed, a single one comes back as a full path with nothing
    // after it, so the first string is then the result itself.
    if (request.m_nType != 1 || *p == '\0')
    {
        arrNames.Add(strFirst);
        return true;
    }
    for (; *p != '\0'; p += strlen(p) + 1)
        arrNames.Add(strFirst + (strFirst.Right(1) == "\\" ? "" : "\\") + p);
    return true;
}

bool CExtGridCellFile::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, const RECT& rcCellExtra,
                                             const RECT& rcCell, const RECT& rcEditor)
{
    return CExtGridCellValueHooks::F4ThenBase<CExtGridCellString>(*this, false, pMsg, hWndEditor, wnd, nVisibleColNo,
                                                                  nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                                  rcCellExtra, rcCell, rcEditor);
}
