/*
 * Builds and throws the framework's exceptions and turns them into German messages for the user.
 * The throw helpers create an exception on the heap and throw its pointer, so a handler catches a
 * pointer and ends its life through Delete. For display, ReportError calls GetErrorText, which
 * asks GetErrorMessage of the concrete class for the wording, and passes the result to
 * AfxShowErrorText. That function uses the installed hook if there is one and a system message box
 * otherwise. Windows error codes are first reduced to a CFileException cause, and the cause then
 * selects the sentence.
 */
#include <framework/exceptions.h>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {
AFX_MESSAGEBOX_HOOK g_pfnMessageBox = nullptr;

// Returns FALSE only when there is no room to write at all. A text that is too long is cut, not
// refused: lstrcpynA counts the terminator in nMax, so a buffer of 512 receives at most 511
// characters and is still terminated.
BOOL CopyText(LPCSTR text, LPSTR out, UINT nMax)
{
    if (out == nullptr || nMax == 0)
        return FALSE;
    lstrcpynA(out, text, (int)nMax);
    return TRUE;
}

// Expects fmt to hold exactly one %s. An empty name is replaced, so "%s wurde nicht gefunden."
// becomes "Unbekannt wurde nicht gefunden." The LPCSTR cast matters because Format takes variable
// arguments and needs a plain pointer there.
CString WithName(LPCSTR fmt, const CString& name)
{
    CString s;
    s.Format(fmt, name.IsEmpty() ? "Unbekannt" : (LPCSTR)name);
    return s;
}
}

// Passing null removes the hook and brings the system message box back.
void AFXAPI AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK pfn) { g_pfnMessageBox = pfn; }

// The hook gets nType exactly as the caller gave it; MB_TASKMODAL is added only for the system
// box. That flag keeps the thread's other top-level windows blocked even when GetActiveWindow
// returns null and the box has no owner.
int AFXAPI AfxShowErrorText(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (g_pfnMessageBox)
        return g_pfnMessageBox(lpszText, nType, nIDHelp);
    return MessageBoxA(GetActiveWindow(), lpszText, nullptr, nType | MB_TASKMODAL);
}

// Deletes the object only if m_bAutoDelete is set, so a handler can call this on an exception
// without knowing how it was created. The pointer must not be used afterwards.
void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

// The base class has no text of its own. FALSE tells GetErrorText to return an empty string, which
// makes ReportError use its fallbacks. The outputs are still cleared, so a caller that ignores the
// result reads an empty string and help context 0.
BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        *lpszError = 0;
    return FALSE;
}

// Messages longer than 511 characters arrive shortened because of the local buffer. An empty
// result means that the class supplied no text.
CString CException::GetErrorText() const
{
    char buf[512];
    if (!GetErrorMessage(buf, sizeof buf))
        return CString();
    return CString(buf);
}

// Looks for a text in three steps: the exception's own message, then the string resource
// nMessageID if it is not 0, then a fixed sentence. The second IsEmpty check also covers a
// resource that yields no text, so the box is not shown blank.
int CException::ReportError(UINT nType, UINT nMessageID)
{
    CString text = GetErrorText();
    if (text.IsEmpty())
    {
        if (nMessageID != 0)
            text.LoadString(nMessageID);
        if (text.IsEmpty())
            text = "Ein unbekannter Fehler ist aufgetreten.";
    }
    return AfxShowErrorText(text, nType, 0);
}

BOOL CSimpleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    return CopyText(DefaultText(), lpszError, nMaxError);
}

BOOL COleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    CString s;
    // Pads to eight hex digits, so E_FAIL reads "OLE-Fehler 0x80004005." and a code of 1 reads
    // 0x00000001. The cast makes the argument match %lX.
    s.Format("OLE-Fehler 0x%08lX.", (unsigned long)m_sc);
    return CopyText(s, lpszError, nMaxError);
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    LPCSTR fmt;
    // Each branch sets fmt, and causes outside the list take the default sentence, so WithName has
    // a valid format for any value of m_cause. A new message must keep its single %s.
    switch (m_cause)
    {
    case none: fmt = "Kein Fehler beim Zugriff auf %s."; break;
    case readOnly: fmt = "Es wurde versucht, in das nur zum Lesen geöffnete Archiv %s zu schreiben."; break;
    case endOfFile: fmt = "Beim Lesen von %s wurde ein unerwartetes Dateiende erreicht."; break;
    case writeOnly: fmt = "Es wurde versucht, aus dem nur zum Schreiben geöffneten Archiv %s zu lesen."; break;
    case badIndex: fmt = "%s hat ein ungültiges Format."; break;
    case badClass: fmt = "%s enthält ein unerwartetes Objekt."; break;
    case badSchema: fmt = "%s enthält eine falsche Schemaversion."; break;
    case bufferFull: fmt = "Der Archivpuffer für %s ist voll."; break;
    default: fmt = "Beim Zugriff auf %s ist ein unerwarteter Fehler aufgetreten."; break;
    }
    return CopyText(WithName(fmt, m_strFileName), lpszError, nMaxError);
}

// Reduces many Windows codes to the few causes that have a message; several codes may share one,
// as ERROR_CRC and ERROR_GEN_FAILURE both give hardIO. Codes not listed become genericException.
// That includes negative values: -1 turns into 0xFFFFFFFF through the DWORD cast and matches no
// case.
int AFXAPI CFileException::OsErrorToException(LONG lOsError)
{
    switch ((DWORD)lOsError)
    {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

// Does not return. Callers evaluate GetLastError in the argument list, directly after the failing
// call, because later API calls may overwrite it. The raw code is kept beside the cause, so detail
// lost in the mapping stays available.
void AFXAPI CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    LPCSTR fmt;
    switch (m_cause)
    {
    case none: fmt = "Kein Fehler beim Zugriff auf %s."; break;
    case fileNotFound: fmt = "%s wurde nicht gefunden."; break;
    case badPath: fmt = "%s enthält einen ungültigen Pfad."; break;
    case tooManyOpenFiles: fmt = "%s konnte nicht geöffnet werden, da zu viele Dateien geöffnet sind."; break;
    case accessDenied: fmt = "Der Zugriff auf %s wurde verweigert."; break;
    case invalidFile: fmt = "Ein ungültiges Dateihandle war %s zugeordnet."; break;
    case removeCurrentDir: fmt = "%s konnte nicht entfernt werden, da es das aktuelle Verzeichnis ist."; break;
    case directoryFull: fmt = "%s konnte nicht erstellt werden, da das Verzeichnis voll ist."; break;
    case badSeek: fmt = "Positionieren in %s ist fehlgeschlagen."; break;
    case hardIO: fmt = "Beim Zugriff auf %s ist ein Ein-/Ausgabefehler der Hardware aufgetreten."; break;
    case sharingViolation: fmt = "Bei der gemeinsamen Nutzung von %s ist eine Verletzung aufgetreten."; break;
    case lockViolation: fmt = "Beim Sperren von %s ist eine Verletzung aufgetreten."; break;
    case diskFull: fmt = "Der Datenträger ist beim Zugriff auf %s voll."; break;
    case endOfFile: fmt = "Beim Zugriff auf %s wurde das Dateiende überschritten."; break;
    default: fmt = "Beim Zugriff auf %s ist ein unerwarteter Fehler aufgetreten."; break;
    }
    // The CString returned by WithName is a temporary that lives until the whole expression ends,
    // so its characters are still valid while CopyText copies them.
    return CopyText(WithName(fmt, m_strFileName), lpszError, nMaxError);
}

// These helpers never return, which lets callers go on without an else branch after a failed
// check. The handler that catches the pointer becomes responsible for calling Delete.
void AFXAPI AfxThrowMemoryException() { throw new CMemoryException; }
void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AFXAPI AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AFXAPI AfxThrowUserException() { throw new CUserException; }
void AFXAPI AfxThrowResourceException() { throw new CResourceException; }
void AFXAPI AfxThrowOleException(SCODE sc) { throw new COleException(sc); }
void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName) { throw new CArchiveException(cause, lpszArchiveName); }
void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) { throw new CFileException(cause, lOsError, lpszFileName); }
