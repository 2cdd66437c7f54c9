// OLE data transfer: data objects with cached global and stream data for the clipboard
// and drag and drop, the drop source that runs the drag loop, and the drop target that a
// window registers. COM callbacks never let a C++ exception out; they answer E_UNEXPECTED.
#pragma once
#include <framework/cmdtarget.h>
#include <framework/file.h>
#include <framework/gdi.h>
#include <vector>

class CWnd;

// The effect of a drop (DROPEFFECT_COPY, _MOVE, _LINK, _SCROLL bits).
#ifndef FW_DROPEFFECT_DEFINED
#define FW_DROPEFFECT_DEFINED
typedef DWORD DROPEFFECT;
#endif
class COleDataSource;

// Reads data that another party offers (clipboard or drag and drop).
class COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();

    void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
    LPDATAOBJECT Detach();
    void Release();
    BOOL AttachClipboard();
    LPDATAOBJECT GetIDataObject(BOOL bAddRef);

    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC lpFormatEtc);
    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    // A copy of the data in global memory (caller frees), null when not offered.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // A file over the data (global memory or stream); the caller deletes it.
    CFile* GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);

    LPDATAOBJECT m_lpDataObject = nullptr;
    LPENUMFORMATETC m_lpEnumerator = nullptr;
    BOOL m_bAutoRelease = TRUE;
    BOOL m_bClipboard = FALSE;
};

// Decides how a drag goes on: Escape cancels, releasing the button drops.
class COleDropSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropSource)
public:
    COleDropSource();
    ~COleDropSource() override;

    virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
    // Waits until the mouse left the start rectangle (or the drag delay ran out);
    // FALSE when the button came up before, so no drag starts.
    virtual BOOL OnBeginDrag(CWnd* pWnd);

    LPDROPSOURCE GetInterface();
    BOOL m_bDragStarted = FALSE;
    DWORD m_dwButtonCancel = 0;
    DWORD m_dwButtonDrop = 0;
    RECT m_rectStartDrag{};        // screen; OnBeginDrag waits until the mouse leaves it
    BOOL m_bHasStartRect = FALSE;
    static int nDragMinDist;
    static int nDragDelay;

private:
    struct XDropSource;
    XDropSource* m_pX;
};

// Offers data: global memory, a stream, or delayed rendering through OnRenderXxx.
class COleDataSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource();
    ~COleDataSource() override;

    // The data source takes ownership of hGlobal.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    // The medium is taken over (TYMED_HGLOBAL or TYMED_ISTREAM).
    void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    void DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    void Empty();

    // Runs the OLE drag loop; returns the effect that the target chose (DROPEFFECT_NONE
    // when cancelled or not started). With lpRectStartDrag (screen coordinates) the drag
    // starts only once the mouse leaves that rectangle with the button still down.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);
    // Hands the data to the clipboard (the clipboard keeps the object alive).
    void SetClipboard();
    static void AFXAPI FlushClipboard();
    static COleDataSource* AFXAPI GetClipboardOwner();

    virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal) { return FALSE; }
    virtual BOOL OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile) { return FALSE; }
    virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);
    virtual BOOL OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease) { return FALSE; }

    // The object's IDataObject (AddRef'ed); the data source lives while it is referenced
    // and the C++ object is not deleted, whichever comes last deletes nothing twice.
    LPDATAOBJECT GetInterface();
    void ExternalAddRef();
    void ExternalRelease();
    // Deleted automatically when the last outside reference goes (SetClipboard/DoDragDrop).
    BOOL m_bAutoDelete = FALSE;

    struct Entry {
        FORMATETC fe;
        STGMEDIUM stg;   // tymed TYMED_NULL for delayed rendering
    };
    std::vector<Entry> m_entries;

private:
    struct XDataObject;
    friend struct XDataObject;
    XDataObject* m_pX;
    LONG m_cRef = 0;
    Entry* Lookup(LPFORMATETC lpFormatEtc);
};

// Registers a window as a drop target and turns the COM calls into the window's virtuals
// (CView's OnDragEnter/Over/Leave/Drop for views, this class's for other windows).
class COleDropTarget : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget();
    ~COleDropTarget() override;

    BOOL Register(CWnd* pWnd);
    virtual void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }
    LPDROPTARGET GetInterface();

    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    CWnd* m_pWnd = nullptr;
    LPDATAOBJECT m_lpDataObject = nullptr;
    DROPEFFECT m_dropEffectCurrent = DROPEFFECT_NONE;
    static int nScrollInset;
    static int nScrollDelay;
    static int nScrollInterval;

private:
    struct XDropTarget;
    friend struct XDropTarget;
    XDropTarget* m_pX;
};

// Shareable global memory with a copy of the bytes (GMEM_MOVEABLE), null on failure.
HGLOBAL AFXAPI FwGlobalFromBytes(const void* pData, SIZE_T nBytes);
