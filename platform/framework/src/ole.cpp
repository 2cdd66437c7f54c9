// OLE data transfer: data source, data object reader, drop source and drop target.
#include <framework/ole.h>
#include <framework/view.h>
#include <framework/exceptions.h>
#include <shlobj.h>
#include <algorithm>

// Moves data between programs through OLE's clipboard and drag-and-drop. A COleDataSource holds a
// list of formats, either with their data or to be rendered on request, and COleDataObject reads
// such data from any IDataObject. For a drag, DoDragDrop runs OLE's loop with a COleDropSource,
// while a COleDropTarget registered for a window passes the drag events on to its view. Nested X
// classes implement the COM interfaces, forward to their owner and turn exceptions into result
// codes, since none may cross a COM call. The helper here copies bytes into a new movable block
// that belongs to the caller, or returns null.
HGLOBAL AFXAPI FwGlobalFromBytes(const void* pData, SIZE_T nBytes)
{
    // A movable block of size 0 would have no memory to lock, so empty data gets one byte.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, nBytes ? nBytes : 1);
    if (!h)
        return nullptr;
    void* p = ::GlobalLock(h);
    if (!p) {
        ::GlobalFree(h);
        return nullptr;
    }
    if (nBytes && pData)
        memcpy(p, pData, nBytes);
    ::GlobalUnlock(h);
    return h;
}

namespace {
// Copies the whole block as GlobalSize reports it, which can be a little more than was asked for
// when it was allocated; formats that care about exact length must carry it in the data.
HGLOBAL CopyGlobal(HGLOBAL hSrc)
{
    SIZE_T n = ::GlobalSize(hSrc);
    const void* p = ::GlobalLock(hSrc);
    if (!p)
        return nullptr;
    HGLOBAL h = FwGlobalFromBytes(p, n);
    ::GlobalUnlock(hSrc);
    return h;
}

// A format given by the caller wins over the defaults, its tymed included; just the clipboard
// format is replaced. The tymed argument therefore counts only when pfe is null.
FORMATETC MakeFormat(CLIPFORMAT cf, DWORD tymed, LPFORMATETC pfe)
{
    if (pfe) {
        FORMATETC f = *pfe;
        f.cfFormat = cf;
        return f;
    }
    FORMATETC f{cf, nullptr, DVASPECT_CONTENT, -1, tymed};
    return f;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// COleDataSource
struct COleDataSource::XDataObject final : IDataObject {
    // The owner creates this object and deletes it in its destructor. It has no count of its own:
    // references held by OLE are counted in the owner.
    COleDataSource* m_pOwner;
    explicit XDataObject(COleDataSource* p) : m_pOwner(p) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override
    {
        m_pOwner->ExternalAddRef();
        return (ULONG)m_pOwner->m_cRef;
    }
    STDMETHODIMP_(ULONG) Release() override
    {
        // Worked out before the release, because afterwards neither this object nor its owner may
        // exist.
        LONG n = m_pOwner->m_cRef - 1;
        m_pOwner->ExternalRelease();   // may delete the owner and this
        return (ULONG)std::max(0L, n);
    }
    STDMETHODIMP GetData(FORMATETC* pfe, STGMEDIUM* pmedium) override
    {
        if (!pfe || !pmedium)
            return E_INVALIDARG;
        try {
            // A cleared medium also has a null pUnkForRelease, which tells the receiver to free
            // the data itself with ReleaseStgMedium.
            memset(pmedium, 0, sizeof *pmedium);
            Entry* e = m_pOwner->Lookup(pfe);
            if (!e)
                return DV_E_FORMATETC;
            // TYMED_NULL marks an entry whose data is made on request. The result is not stored in
            // the entry here, so another request renders again.
            if (e->stg.tymed == TYMED_NULL) {
                FORMATETC f = *pfe;
                // Leaves just the media both sides accept: an entry offering HGLOBAL and ISTREAM,
                // asked for HGLOBAL alone, is rendered as HGLOBAL.
                f.tymed &= e->fe.tymed;
                return m_pOwner->OnRenderData(&f, pmedium) ? S_OK : DV_E_FORMATETC;
            }
            if (e->stg.tymed == TYMED_HGLOBAL && (pfe->tymed & TYMED_HGLOBAL)) {
                // The receiver frees what it gets, so it is handed a copy and the cached block
                // stays usable for the next request.
                HGLOBAL h = CopyGlobal(e->stg.hGlobal);
                if (!h)
                    return E_OUTOFMEMORY;
                pmedium->tymed = TYMED_HGLOBAL;
                pmedium->hGlobal = h;
                return S_OK;
            }
            if (e->stg.tymed == TYMED_ISTREAM && (pfe->tymed & TYMED_ISTREAM)) {
                // A clone of the stream from its start, so every reader gets all of it.
                IStream* pClone = nullptr;
                if (FAILED(e->stg.pstm->Clone(&pClone)) || !pClone)
                    return E_UNEXPECTED;
                LARGE_INTEGER zero{};
                pClone->Seek(zero, STREAM_SEEK_SET, nullptr);
                pmedium->tymed = TYMED_ISTREAM;
                pmedium->pstm = pClone;
                return S_OK;
            }
            return DV_E_TYMED;
        } catch (CException* ex) {
            ex->Delete();
        } catch (...) {
        }
        // Reached after either handler above.
        return E_UNEXPECTED;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* pfe) override
    {
        if (!pfe)
            return E_INVALIDARG;
        try {
            return m_pOwner->Lookup(pfe) ? S_OK : DV_E_FORMATETC;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
    // Says that no format differs by target device; the output's ptd must then be null.
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pfeOut) override
    {
        if (pfeOut)
            pfeOut->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC* pfe, STGMEDIUM* pmedium, BOOL fRelease) override
    {
        try {
            // A FALSE from OnSetData is reported as "not implemented", the answer for a source
            // that takes no data.
            return m_pOwner->OnSetData(pfe, pmedium, fRelease) ? S_OK : E_NOTIMPL;
        } catch (CException* ex) {
            ex->Delete();
        } catch (...) {
        }
        return E_UNEXPECTED;
    }
    STDMETHODIMP EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenum) override
    {
        if (!ppenum)
            return E_INVALIDARG;
        *ppenum = nullptr;
        // Formats that could be set on the source are not listed, just those that can be read.
        if (dwDirection != DATADIR_GET)
            return E_NOTIMPL;
        try {
            // Cached and delayed entries are listed alike, in the order they were added, so a
            // reader that takes the first format it knows follows the source's order.
            std::vector<FORMATETC> list;
            for (const Entry& e : m_pOwner->m_entries)
                list.push_back(e.fe);
            return ::SHCreateStdEnumFmtEtc((UINT)list.size(), list.empty() ? nullptr : list.data(), ppenum);
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

namespace {
// The source last put on the clipboard by SetClipboard, without a reference of its own. The
// destructor and ExternalRelease clear it when that source goes away.
COleDataSource* g_pClipboardSource = nullptr;
}

COleDataSource::COleDataSource() : m_pX(new XDataObject(this)) {}

COleDataSource::~COleDataSource()
{
    // Taking the object off the clipboard below makes OLE release it; with auto-delete still on,
    // that release could delete the object a second time.
    m_bAutoDelete = FALSE;
    if (g_pClipboardSource == this) {
        // The clipboard must not keep a pointer to a deleted object.
        if (::OleIsCurrentClipboard(m_pX) == S_OK)
            ::OleSetClipboard(nullptr);
        g_pClipboardSource = nullptr;
    }
    Empty();
    // Deleted last, since OLE may still call through it while the clipboard is being cleared.
    delete m_pX;
}

LPDATAOBJECT COleDataSource::GetInterface()
{
    return m_pX;
}

void COleDataSource::ExternalAddRef()
{
    ++m_cRef;
}

// Reaching zero deletes the source only when auto-delete is on; otherwise the C++ owner deletes
// it. A release at zero is ignored, so the count never becomes negative here. Callers must not
// touch the object afterwards unless they know it survives.
void COleDataSource::ExternalRelease()
{
    if (m_cRef > 0 && --m_cRef == 0 && m_bAutoDelete) {
        if (g_pClipboardSource == this)
            g_pClipboardSource = nullptr;
        delete this;
    }
}

// Returns the first entry that matches in format, shares at least one medium and fits the aspect
// and index. An aspect of 0 or an index of -1 in the request matches any entry. The pointer goes
// into m_entries and is good only until that list changes.
COleDataSource::Entry* COleDataSource::Lookup(LPFORMATETC pfe)
{
    for (Entry& e : m_entries) {
        if (e.fe.cfFormat == pfe->cfFormat && (e.fe.tymed & pfe->tymed) != 0 &&
            (pfe->dwAspect == 0 || e.fe.dwAspect == pfe->dwAspect) &&
            (pfe->lindex == -1 || e.fe.lindex == pfe->lindex))
            return &e;
    }
    return nullptr;
}

// Takes over the medium: the structure is copied but the data is not, and Empty or a later
// replacement releases it. The caller must not free it after the call. An entry with the same
// format and aspect is replaced, whether it was cached or delayed.
void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc)
{
    if (!lpStgMedium)
        return;
    FORMATETC fe = MakeFormat(cfFormat, lpStgMedium->tymed, lpFormatEtc);
    // MakeFormat keeps the tymed of a format the caller passes in; the entry must name the medium
    // really held, or Lookup would match requests that GetData cannot serve.
    fe.tymed = lpStgMedium->tymed;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->fe.cfFormat == cfFormat && it->fe.dwAspect == fe.dwAspect) {
            if (it->stg.tymed != TYMED_NULL)
                ::ReleaseStgMedium(&it->stg);
            m_entries.erase(it);
            // The erase made the iterator invalid, so the loop must end here.
            break;
        }
    }
    Entry e;
    e.fe = fe;
    e.stg = *lpStgMedium;
    m_entries.push_back(e);
}

// Ownership of the block passes to the source, as in CacheData; a null handle is ignored and adds
// no entry.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc)
{
    if (!hGlobal)
        return;
    STGMEDIUM stg{};
    stg.tymed = TYMED_HGLOBAL;
    stg.hGlobal = hGlobal;
    CacheData(cfFormat, &stg, lpFormatEtc);
}

// Offers a format without its data; OnRenderData is called when a reader asks for it. Unlike
// CacheData it does not replace an existing entry, and Lookup goes on finding the earlier one if
// both match.
void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    Entry e;
    e.fe = MakeFormat(cfFormat, TYMED_HGLOBAL, lpFormatEtc);
    memset(&e.stg, 0, sizeof e.stg);
    e.stg.tymed = TYMED_NULL;
    m_entries.push_back(e);
}

void COleDataSource::DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    Entry e;
    // Both media are offered, because OnRenderData can write the same file data to a stream or to
    // global memory.
    e.fe = MakeFormat(cfFormat, TYMED_ISTREAM | TYMED_HGLOBAL, lpFormatEtc);
    memset(&e.stg, 0, sizeof e.stg);
    e.stg.tymed = TYMED_NULL;
    m_entries.push_back(e);
}

// Delayed entries hold no data and need no release; the others own theirs.
void COleDataSource::Empty()
{
    for (Entry& e : m_entries)
        if (e.stg.tymed != TYMED_NULL)
            ::ReleaseStgMedium(&e.stg);
    m_entries.clear();
}

// Tries global memory before a stream when the request allows both. For global memory
// OnRenderGlobalData is asked first, then OnRenderFileData writes into a memory file. If neither
// delivers and a stream is allowed too, OnRenderFileData is called once more with a stream file.
BOOL COleDataSource::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    if (lpFormatEtc->tymed & TYMED_HGLOBAL) {
        HGLOBAL h = nullptr;
        if (OnRenderGlobalData(lpFormatEtc, &h) && h) {
            lpStgMedium->tymed = TYMED_HGLOBAL;
            lpStgMedium->hGlobal = h;
            return TRUE;
        }
        CSharedFile file;
        if (OnRenderFileData(lpFormatEtc, &file)) {
            lpStgMedium->tymed = TYMED_HGLOBAL;
            // Detach takes the block out of the file, so the file's destructor does not free what
            // the receiver now owns.
            lpStgMedium->hGlobal = file.Detach();
            return lpStgMedium->hGlobal != nullptr;
        }
    }
    if (lpFormatEtc->tymed & TYMED_ISTREAM) {
        COleStreamFile file;
        if (file.CreateMemoryStream() && OnRenderFileData(lpFormatEtc, &file)) {
            // Writing left the position at the end; without the rewind a reader would find no
            // data.
            file.Seek(0, CFile::begin);
            lpStgMedium->tymed = TYMED_ISTREAM;
            lpStgMedium->pstm = file.Detach();
            return TRUE;
        }
    }
    return FALSE;
}

// Runs the drag and returns the effect of a completed drop, or DROPEFFECT_NONE when it was
// cancelled, failed or never began. An auto-deleting source may be gone when this returns.
DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource)
{
    // Stands in when the caller passes no drop source; it lives on this stack frame, which
    // outlasts OLE's loop.
    COleDropSource dropSource;
    if (!pDropSource)
        pDropSource = &dropSource;
    if (lpRectStartDrag) {
        pDropSource->m_rectStartDrag = *lpRectStartDrag;
        pDropSource->m_bHasStartRect = TRUE;
    }
    // FALSE means the button came up or the drag was cancelled before the mouse left the start
    // rectangle.
    if (!pDropSource->OnBeginDrag(CWnd::GetCapture()))
        return DROPEFFECT_NONE;
    DWORD dwResult = DROPEFFECT_NONE;
    // Our own reference for the loop keeps an auto-deleting source alive.
    ExternalAddRef();
    HRESULT hr = ::DoDragDrop(GetInterface(), pDropSource->GetInterface(), dwEffects, &dwResult);
    BOOL bAuto = m_bAutoDelete;
    // Auto-delete is off during our release so that the object cannot vanish while its members are
    // still used; the deletion is then made below if no reference remains, for example one kept by
    // the target.
    m_bAutoDelete = FALSE;
    ExternalRelease();
    m_bAutoDelete = bAuto;
    if (bAuto && m_cRef == 0) {
        delete this;
        // After the deletion just local variables are read.
        return hr == DRAGDROP_S_DROP ? dwResult : DROPEFFECT_NONE;
    }
    return hr == DRAGDROP_S_DROP ? dwResult : DROPEFFECT_NONE;
}

void COleDataSource::SetClipboard()
{
    // The clipboard keeps the object; it is deleted when the clipboard lets it go.
    m_bAutoDelete = TRUE;
    if (SUCCEEDED(::OleSetClipboard(GetInterface())))
        g_pClipboardSource = this;
}

// OLE renders the offered formats into the clipboard and lets the source go, so the data stays
// available after the program ends. The release can delete the source.
void AFXAPI COleDataSource::FlushClipboard()
{
    ::OleFlushClipboard();
}

COleDataSource* AFXAPI COleDataSource::GetClipboardOwner()
{
    // Another program may have taken the clipboard since, so the pointer alone does not prove
    // ownership.
    if (g_pClipboardSource && ::OleIsCurrentClipboard(g_pClipboardSource->GetInterface()) == S_OK)
        return g_pClipboardSource;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// COleDataObject
COleDataObject::COleDataObject() {}

COleDataObject::~COleDataObject()
{
    Release();
}

// With bAutoRelease the caller's reference passes to this object without an AddRef. Without it the
// pointer is just borrowed and must stay valid while attached, as the drop target does for the
// length of one call.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease)
{
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
    m_bClipboard = FALSE;
}

// Does not release the data object: a reference held by this object goes to the caller with the
// pointer.
LPDATAOBJECT COleDataObject::Detach()
{
    LPDATAOBJECT p = m_lpDataObject;
    m_lpDataObject = nullptr;
    if (m_lpEnumerator) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    return p;
}

void COleDataObject::Release()
{
    if (m_lpEnumerator) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    if (m_lpDataObject && m_bAutoRelease)
        m_lpDataObject->Release();
    m_lpDataObject = nullptr;
    m_bClipboard = FALSE;
}

BOOL COleDataObject::AttachClipboard()
{
    LPDATAOBJECT p = nullptr;
    if (FAILED(::OleGetClipboard(&p)) || !p)
        return FALSE;
    Attach(p, TRUE);
    // Set after Attach, which clears it.
    m_bClipboard = TRUE;
    return TRUE;
}

// Without bAddRef the pointer is borrowed and must not be released by the caller.
LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef)
{
    if (m_lpDataObject && bAddRef)
        m_lpDataObject->AddRef();
    return m_lpDataObject;
}

// Starts over on every call. If the data object gives no enumerator, GetNextFormat simply returns
// FALSE. Call this before the first GetNextFormat.
void COleDataObject::BeginEnumFormats()
{
    if (m_lpEnumerator) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    if (m_lpDataObject)
        m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc)
{
    if (!m_lpEnumerator || !lpFormatEtc)
        return FALSE;
    FORMATETC fe{};
    if (m_lpEnumerator->Next(1, &fe, nullptr) != S_OK)
        return FALSE;
    // The enumerator allocates the device description for the receiver. It is freed here and
    // cleared, so callers have nothing to free and get a format for no particular device.
    if (fe.ptd) {
        ::CoTaskMemFree(fe.ptd);
        fe.ptd = nullptr;
    }
    *lpFormatEtc = fe;
    return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (!m_lpDataObject)
        return FALSE;
    FORMATETC fe = MakeFormat(cfFormat, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE | TYMED_ISTORAGE, lpFormatEtc);
    // Compared with S_OK, since S_FALSE is also a success code but does not mean yes.
    return m_lpDataObject->QueryGetData(&fe) == S_OK;
}

// On success the caller owns the medium and must free it with ReleaseStgMedium.
BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc)
{
    if (!m_lpDataObject || !lpStgMedium)
        return FALSE;
    FORMATETC fe = MakeFormat(cfFormat, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE | TYMED_ISTORAGE, lpFormatEtc);
    return m_lpDataObject->GetData(&fe, lpStgMedium) == S_OK;
}

// Returns the data as a block the caller must free, whichever of the two media the source
// delivers. Null means no data, another medium, failed memory or a stream above the limit.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (!m_lpDataObject)
        return nullptr;
    FORMATETC fe = MakeFormat(cfFormat, TYMED_HGLOBAL | TYMED_ISTREAM, lpFormatEtc);
    STGMEDIUM stg{};
    if (m_lpDataObject->GetData(&fe, &stg) != S_OK)
        return nullptr;
    HGLOBAL hResult = nullptr;
    if (stg.tymed == TYMED_HGLOBAL && stg.hGlobal) {
        // A copy is needed because the medium, and possibly the block with it, is released below.
        hResult = CopyGlobal(stg.hGlobal);
    } else if (stg.tymed == TYMED_ISTREAM && stg.pstm) {
        // The whole stream into global memory, at most 64 MiB.
        STATSTG st{};
        // The limit is 64 << 20, or 67108864 bytes; it also makes the size fit the ULONG used
        // below. STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed.
        if (SUCCEEDED(stg.pstm->Stat(&st, STATFLAG_NONAME)) && st.cbSize.QuadPart <= (64u << 20)) {
            ULONG n = (ULONG)st.cbSize.QuadPart;
            hResult = ::GlobalAlloc(GMEM_MOVEABLE, n ? n : 1);
            void* p = hResult ? ::GlobalLock(hResult) : nullptr;
            if (p) {
                LARGE_INTEGER zero{};
                // The source may have left the stream positioned at its end.
                stg.pstm->Seek(zero, STREAM_SEEK_SET, nullptr);
                ULONG nRead = 0;
                stg.pstm->Read(p, n, &nRead);
                ::GlobalUnlock(hResult);
            }
        }
    }
    ::ReleaseStgMedium(&stg);
    return hResult;
}

// Returns a file on the data that the caller must delete, or null. A stream is read in place,
// while global memory is copied into a memory file.
CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (!m_lpDataObject)
        return nullptr;
    FORMATETC fe = MakeFormat(cfFormat, TYMED_ISTREAM | TYMED_HGLOBAL, lpFormatEtc);
    STGMEDIUM stg{};
    if (m_lpDataObject->GetData(&fe, &stg) != S_OK)
        return nullptr;
    CFile* pFile = nullptr;
    if (stg.tymed == TYMED_ISTREAM && stg.pstm) {
        COleStreamFile* pStream = new COleStreamFile;
        // The medium's own reference goes with ReleaseStgMedium below; this one keeps the stream
        // alive for the file.
        stg.pstm->AddRef();
        pStream->Attach(stg.pstm);
        pFile = pStream;
    } else if (stg.tymed == TYMED_HGLOBAL && stg.hGlobal) {
        CSharedFile* pShared = new CSharedFile;
        SIZE_T n = ::GlobalSize(stg.hGlobal);
        const void* p = ::GlobalLock(stg.hGlobal);
        if (p) {
            pShared->Write(p, (UINT)n);
            ::GlobalUnlock(stg.hGlobal);
        }
        // The copy left the position at the end; callers expect to read from the beginning.
        pShared->SeekToBegin();
        pFile = pShared;
    }
    ::ReleaseStgMedium(&stg);
    return pFile;
}

// ---------------------------------------------------------------------------------------
// COleDropSource
struct COleDropSource::XDropSource final : IDropSource {
    // Not counted: the owner must outlive the drag in which OLE uses this object.
    COleDropSource* m_pOwner;
    explicit XDropSource(COleDropSource* p) : m_pOwner(p) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
            *ppv = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The C++ object owns the interface; OLE uses it only during the drag.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override
    {
        try {
            return m_pOwner->QueryContinueDrag(fEscapePressed, grfKeyState);
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
        // A handler that throws ends the drag, rather than leaving OLE's loop running on a broken
        // source.
        return DRAGDROP_S_CANCEL;
    }
    STDMETHODIMP GiveFeedback(DWORD dwEffect) override
    {
        try {
            return m_pOwner->GiveFeedback(dwEffect);
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
};

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

int COleDropSource::nDragMinDist = 2;
int COleDropSource::nDragDelay = 200;

COleDropSource::COleDropSource() : m_pX(new XDropSource(this))
{
    m_dwButtonCancel = 0;
    // With both buttons set, the drop comes when neither is down. OnBeginDrag normally narrows
    // this to the button that drags.
    m_dwButtonDrop = MK_LBUTTON | MK_RBUTTON;
}

COleDropSource::~COleDropSource()
{
    delete m_pX;
}

LPDROPSOURCE COleDropSource::GetInterface()
{
    return m_pX;
}

// Cancelling is tested before dropping. In a left-button drag the drop mask is MK_LBUTTON (1) and
// the cancel mask MK_RBUTTON (2): key state 1 goes on, 3 cancels because the right button was
// pressed too, and 0 drops.
SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    if (bEscapePressed || (m_dwButtonCancel && (dwKeyState & m_dwButtonCancel)))
        return DRAGDROP_S_CANCEL;
    // The button that started the drag came up: drop.
    if ((dwKeyState & m_dwButtonDrop) == 0)
        return DRAGDROP_S_DROP;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

// Picks the buttons for QueryContinueDrag, then decides whether the drag begins. Without a start
// rectangle it begins at once; with one, a local message loop waits for the mouse to leave it.
// With both buttons down the left one counts.
BOOL COleDropSource::OnBeginDrag(CWnd* pWnd)
{
    // Which button drags decides which release drops and which press cancels.
    BOOL bLeft = ::GetKeyState(VK_LBUTTON) < 0;
    BOOL bRight = ::GetKeyState(VK_RBUTTON) < 0;
    if (bLeft) {
        m_dwButtonDrop = MK_LBUTTON;
        m_dwButtonCancel = MK_RBUTTON;
    } else if (bRight) {
        m_dwButtonDrop = MK_RBUTTON;
        m_dwButtonCancel = MK_LBUTTON;
    } else {
        // Started by the program: no button holds the drag, it drops at once.
        m_dwButtonDrop = MK_LBUTTON;
        m_dwButtonCancel = 0;
        m_bDragStarted = TRUE;
        return TRUE;
    }
    if (!m_bHasStartRect) {
        m_bDragStarted = TRUE;
        return TRUE;
    }
    // Wait until the mouse leaves the start rectangle or the button comes up.
    HWND hWnd = pWnd ? pWnd->m_hWnd : ::GetFocus();
    // Without a window there is nothing to capture the mouse with, so the wait is skipped.
    if (!hWnd) {
        m_bDragStarted = TRUE;
        return TRUE;
    }
    ::SetCapture(hWnd);
    m_bDragStarted = FALSE;
    // Losing the capture to another window ends the wait, and the drag does not begin.
    while (::GetCapture() == hWnd) {
        MSG msg;
        // WM_QUIT was taken from the queue here; it is posted again so that the outer message loop
        // sees it too.
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        // The button came up, the other one was pressed or Escape was hit. The message that ends
        // the wait is not dispatched.
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_RBUTTONDOWN ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message == WM_MOUSEMOVE) {
            // The casts keep the sign: left of the window the low word can be 0xFFF6, which means
            // -10 and not 65526.
            POINT pt{(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            ::ClientToScreen(msg.hwnd, &pt);
            // The start rectangle is in screen coordinates, hence the conversion above.
            if (!::PtInRect(&m_rectStartDrag, pt)) {
                m_bDragStarted = TRUE;
                break;
            }
            continue;
        }
        ::DispatchMessageA(&msg);
    }
    // Released only if still ours, so that a capture taken by another window is left alone.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    return m_bDragStarted;
}

// ---------------------------------------------------------------------------------------
// COleDropTarget
struct COleDropTarget::XDropTarget final : IDropTarget {
    COleDropTarget* m_pOwner;
    LONG m_cRef = 0;
    explicit XDropTarget(COleDropTarget* p) : m_pOwner(p) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
            *ppv = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Lives as long as the C++ object; the counts only follow OLE's references.
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)++m_cRef; }
    STDMETHODIMP_(ULONG) Release() override { return (ULONG)std::max(0L, --m_cRef); }

    // OLE gives screen coordinates, the handlers expect client ones. Without a window the point
    // stays as it is.
    CPoint ClientPoint(POINTL pt) const
    {
        CPoint point(pt.x, pt.y);
        if (m_pOwner->m_pWnd && m_pOwner->m_pWnd->m_hWnd)
            ::ScreenToClient(m_pOwner->m_pWnd->m_hWnd, &point);
        return point;
    }
    STDMETHODIMP DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (!pdwEffect)
            return E_INVALIDARG;
        // The parameter carries the allowed effects in and the chosen one out. It is read first
        // and then cleared, so that early returns and exceptions report no drop.
        DWORD dwAllowed = *pdwEffect;
        *pdwEffect = DROPEFFECT_NONE;
        try {
            if (!m_pOwner->m_pWnd)
                return S_OK;
            if (m_pOwner->m_lpDataObject)
                m_pOwner->m_lpDataObject->Release();
            // DragOver is not given the data object, so it is kept here with a reference until
            // DragLeave or Drop.
            m_pOwner->m_lpDataObject = pDataObj;
            if (pDataObj)
                pDataObj->AddRef();
            COleDataObject data;
            // Borrowed: the wrapper's destructor must not release OLE's pointer.
            data.Attach(pDataObj, FALSE);
            DROPEFFECT e = m_pOwner->OnDragEnter(m_pOwner->m_pWnd, &data, grfKeyState, ClientPoint(pt));
            *pdwEffect = e & dwAllowed;
            // The chosen effect cut down to the allowed ones: a target that answers copy and move
            // (1 | 2) to a source allowing copy gets 1.
            m_pOwner->m_dropEffectCurrent = *pdwEffect;
            return S_OK;
        } catch (CException* ex) {
            ex->Delete();
        } catch (...) {
        }
        return E_UNEXPECTED;
    }
    STDMETHODIMP DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (!pdwEffect)
            return E_INVALIDARG;
        DWORD dwAllowed = *pdwEffect;
        *pdwEffect = DROPEFFECT_NONE;
        try {
            if (!m_pOwner->m_pWnd || !m_pOwner->m_lpDataObject)
                return S_OK;
            COleDataObject data;
            data.Attach(m_pOwner->m_lpDataObject, FALSE);
            CPoint point = ClientPoint(pt);
            // Scrolling comes first: an effect other than none from OnDragScroll is used as the
            // answer and OnDragOver is not asked.
            DROPEFFECT e = m_pOwner->OnDragScroll(m_pOwner->m_pWnd, grfKeyState, point);
            if (e == DROPEFFECT_NONE)
                e = m_pOwner->OnDragOver(m_pOwner->m_pWnd, &data, grfKeyState, point);
            *pdwEffect = e & dwAllowed;
            m_pOwner->m_dropEffectCurrent = *pdwEffect;
            return S_OK;
        } catch (CException* ex) {
            ex->Delete();
        } catch (...) {
        }
        return E_UNEXPECTED;
    }
    STDMETHODIMP DragLeave() override
    {
        try {
            if (m_pOwner->m_pWnd)
                m_pOwner->OnDragLeave(m_pOwner->m_pWnd);
        } catch (CException* ex) {
            ex->Delete();
        } catch (...) {
        }
        // Outside the try block, so the reference is dropped even when the handler threw.
        if (m_pOwner->m_lpDataObject) {
            m_pOwner->m_lpDataObject->Release();
            m_pOwner->m_lpDataObject = nullptr;
        }
        return S_OK;
    }
    // Asks OnDragOver once more for the final point and keys. With no effect left the drop is
    // treated as a leave; otherwise OnDropEx gets the first chance and OnDrop the second.
    STDMETHODIMP Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (!pdwEffect)
            return E_INVALIDARG;
        DWORD dwAllowed = *pdwEffect;
        *pdwEffect = DROPEFFECT_NONE;
        HRESULT hr = S_OK;
        try {
            if (m_pOwner->m_pWnd && pDataObj) {
                COleDataObject data;
                data.Attach(pDataObj, FALSE);
                CPoint point = ClientPoint(pt);
                // The effect the target chose last, limited by what the source allows.
                DROPEFFECT dropDefault = m_pOwner->OnDragOver(m_pOwner->m_pWnd, &data, grfKeyState, point) & dwAllowed;
                if (dropDefault == DROPEFFECT_NONE) {
                    m_pOwner->OnDragLeave(m_pOwner->m_pWnd);
                } else {
                    DROPEFFECT e = m_pOwner->OnDropEx(m_pOwner->m_pWnd, &data, dropDefault, dwAllowed, point);
                    // -1 means OnDropEx did not handle the drop. It must be caught before the mask
                    // below, where it would turn into all allowed effects.
                    if (e == (DROPEFFECT)-1)
                        e = m_pOwner->OnDrop(m_pOwner->m_pWnd, &data, dropDefault, point) ? dropDefault
                                                                                            : DROPEFFECT_NONE;
                    *pdwEffect = e & dwAllowed;
                }
            }
        } catch (CException* ex) {
            ex->Delete();
            hr = E_UNEXPECTED;
        } catch (...) {
            hr = E_UNEXPECTED;
        }
        // Ends the hold begun in DragEnter, whether or not the drop succeeded.
        if (m_pOwner->m_lpDataObject) {
            m_pOwner->m_lpDataObject->Release();
            m_pOwner->m_lpDataObject = nullptr;
        }
        return hr;
    }
};

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

int COleDropTarget::nScrollInset = 11;
int COleDropTarget::nScrollDelay = 50;
int COleDropTarget::nScrollInterval = 50;

COleDropTarget::COleDropTarget() : m_pX(new XDropTarget(this)) {}

COleDropTarget::~COleDropTarget()
{
    // OLE must give up the interface before it is deleted below.
    Revoke();
    if (m_lpDataObject) {
        m_lpDataObject->Release();
        m_lpDataObject = nullptr;
    }
    delete m_pX;
}

LPDROPTARGET COleDropTarget::GetInterface()
{
    return m_pX;
}

// One target serves one window at a time: a second call fails until Revoke. The window must
// already exist, and OLE must be initialized on the thread, or RegisterDragDrop fails. The window
// is remembered only after success, so Revoke never undoes a registration that was not made.
BOOL COleDropTarget::Register(CWnd* pWnd)
{
    if (m_pWnd || !pWnd || !pWnd->m_hWnd)
        return FALSE;
    if (FAILED(::RegisterDragDrop(pWnd->m_hWnd, GetInterface())))
        return FALSE;
    m_pWnd = pWnd;
    return TRUE;
}

// May be called repeatedly. The CWnd object must still exist, because its handle is read here; the
// window itself may already be destroyed, in which case there is nothing to revoke.
void COleDropTarget::Revoke()
{
    if (!m_pWnd)
        return;
    if (m_pWnd->m_hWnd && ::IsWindow(m_pWnd->m_hWnd))
        ::RevokeDragDrop(m_pWnd->m_hWnd);
    m_pWnd = nullptr;
}

// The default handlers forward to the window when it is a CView; other windows refuse the drop
// unless a derived target overrides them.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

// By default leaves the drop to OnDrop; see Drop for the meaning of -1.
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return (DROPEFFECT)-1;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    if (pView)
        pView->OnDragLeave();
}

// By default never scrolls, so DragOver goes on to OnDragOver.
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}
