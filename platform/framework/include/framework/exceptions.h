// Exceptions of the framework. They are thrown as pointers (throw new X) and the
// catcher calls Delete(); ReportError shows the German message of the failure.
#pragma once
#include <framework/object.h>
#include <framework/fwstring.h>

// Models failures as a class tree whose root defines how any exception is worded, shown and
// disposed of. A handler can catch the base pointer and call GetErrorMessage or ReportError, and
// the virtual overrides choose the wording. Simple kinds carry no data and differ by a fixed
// sentence, while the OLE, archive and file kinds store a code, the last two also a name. A
// replaceable hook lets the application take over the display of error texts.
class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    void Delete();
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    // Shows the message in a message box; nMessageID is used when the exception has none.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);
    CString GetErrorText() const;

    // Only CException and CSimpleException let the creator pass FALSE; the other classes here have
    // no such parameter, so their objects start with TRUE.
    BOOL m_bAutoDelete;
};

class CSimpleException : public CException
{
    DECLARE_DYNAMIC(CSimpleException)
public:
    explicit CSimpleException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

protected:
    // Subclasses override just this and inherit GetErrorMessage. The result points to a string
    // literal, so nobody frees it.
    virtual LPCSTR DefaultText() const { return "Ein unbekannter Fehler ist aufgetreten."; }
};

class CMemoryException : public CSimpleException
{
    DECLARE_DYNAMIC(CMemoryException)
protected:
    LPCSTR DefaultText() const override { return "Nicht genügend Arbeitsspeicher."; }
};

class CNotSupportedException : public CSimpleException
{
    DECLARE_DYNAMIC(CNotSupportedException)
protected:
    LPCSTR DefaultText() const override { return "Nicht unterstützter Vorgang."; }
};

class CInvalidArgException : public CSimpleException
{
    DECLARE_DYNAMIC(CInvalidArgException)
protected:
    LPCSTR DefaultText() const override { return "Ungültiges Argument."; }
};

class CResourceException : public CSimpleException
{
    DECLARE_DYNAMIC(CResourceException)
protected:
    LPCSTR DefaultText() const override { return "Eine erforderliche Ressource war nicht verfügbar."; }
};

// The silent exception: the user has already been told, nothing more is shown.
class CUserException : public CSimpleException
{
    DECLARE_DYNAMIC(CUserException)
public:
    // Lets a handler call ReportError on any CException without testing for this type first. The
    // result 0 is no button id such as IDOK.
    int ReportError(UINT nType = MB_OK, UINT nMessageID = 0) override { return 0; }
};

class COleException : public CException
{
    DECLARE_DYNAMIC(COleException)
public:
    explicit COleException(SCODE sc = E_FAIL) : m_sc(sc) {}
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
    SCODE m_sc;
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    // Numbered from 0 separately from the causes in CFileException: endOfFile is 3 here but 14
    // there, where 3 means badPath. Compare m_cause only with the names of its own class.
    enum
    {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull
    };
    explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr)
        : m_cause(cause), m_strFileName(lpszArchiveName) {}
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    // Stores cause and system code as given and derives neither from the other; m_lOsError stays
    // -1 when the thrower supplies none.
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszArchiveName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    static int AFXAPI OsErrorToException(LONG lOsError);
    // Must leave by throwing: because of noreturn the compiler may drop whatever follows a call.
    [[noreturn]] static void AFXAPI ThrowOsError(LONG lOsError, LPCSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

// Hook through which the application shows error texts (set by the application object;
// without it a plain message box is shown).
typedef int (*AFX_MESSAGEBOX_HOOK)(LPCSTR lpszText, UINT nType, UINT nIDHelp);
// The hook is a plain function pointer, so a lambda with captures cannot be passed.
void AFXAPI AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK pfn);
int AFXAPI AfxShowErrorText(LPCSTR lpszText, UINT nType, UINT nIDHelp = 0);
