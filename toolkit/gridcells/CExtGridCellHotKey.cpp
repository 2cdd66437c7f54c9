/*
 * Holds one packed accelerator per cell and works out its text afresh on each request. The
 * in-place editor starts from the packed value, and a change made there comes back through
 * OnInplaceControlHotKeyChanged, which stores it with PackedValueSet before passing the event on.
 * Serialize, Empty and Assign write m_dwValue directly and leave the rest of the cell's state to
 * the base class.
 */
#include "CExtGridCellHotKey.h"

#include "CExtGridInplaceEditors.h"
#include "ExtGridCellValueEditor.h"
#include "ExtStartup.h"

#include <CExtEditHotKeyBase.h>

IMPLEMENT_SERIAL(CExtGridCellHotKey, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellHotKey::CExtGridCellHotKey(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellHotKey::~CExtGridCellHotKey() = default;

CExtGridCell* CExtGridCellHotKey::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellHotKey::PackedValueSet(DWORD dwValue)
{
    m_dwValue = dwValue;
    // The extended style 0x80 is updated along with the value, which the methods that write
    // m_dwValue directly do not do themselves.
    ModifyStyleEx(0, 0x80);
}

void CExtGridCellHotKey::Serialize(CArchive& ar)
{
    // The base part comes first in both directions, then the DWORD; storing and loading must keep
    // the same order.
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
        ar << m_dwValue;
    else
        ar >> m_dwValue;
}

void CExtGridCellHotKey::Empty()
{
    m_dwValue = 0;
    CExtGridCellEx::Empty();
}

void CExtGridCellHotKey::Assign(const CExtGridCell& other)
{
    CExtGridCellEx::Assign(other);
    // The cast only satisfies the macro, and the source is just read. A cell of another type gives
    // 0, so no earlier hot key survives the assignment.
    const CExtGridCellHotKey* p = DYNAMIC_DOWNCAST(CExtGridCellHotKey, const_cast<CExtGridCell*>(&other));
    m_dwValue = p != nullptr ? p->m_dwValue : 0;
}

int CExtGridCellHotKey::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const CExtGridCellHotKey* p = DYNAMIC_DOWNCAST(CExtGridCellHotKey, const_cast<CExtGridCell*>(&other)))
    {
        // 0x00010041 sorts after 0x00000070: the high words 1 and 0 decide before the keys are
        // looked at. Equal values fall through to the base comparison, so they need not compare as
        // equal.
        const WORD arrThis[2] = {HIWORD(m_dwValue), LOWORD(m_dwValue)};
        const WORD arrOther[2] = {HIWORD(p->m_dwValue), LOWORD(p->m_dwValue)};
        for (int i = 0; i < 2; ++i)
            if (arrThis[i] != arrOther[i])
                return arrThis[i] < arrOther[i] ? -1 : 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellHotKey::TextGet(CString& strText) const
{
    strText.Empty();
    if (CExtGridCellValueHooks::ShowsNoValue(*this))
        return;
    ACCEL accel;
    ::memset(&accel, 0, sizeof accel);
    // Only the low byte of the flags word fits in fVirt. 0x00090043 gives fVirt 9 (FVIRTKEY and
    // FCONTROL) and key 0x43, which is Ctrl+C.
    accel.fVirt = (BYTE)HIWORD(m_dwValue);
    accel.key = LOWORD(m_dwValue);
    strText = FormatAccelText(accel);
}

void CExtGridCellHotKey::TextSet(LPCSTR, bool) {}

void CExtGridCellHotKey::VariantGet(VARIANT* pVariant) const
{
    // A null pointer is ignored. Otherwise the VARIANT must already be initialised, because
    // VariantClear reads its type to release the old content.
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    pVariant->vt = VT_UI4;
    pVariant->ulVal = m_dwValue;
}

HWND CExtGridCellHotKey::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                                LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                const RECT& rcEditor)
{
    return CExtGridCellValueHooks::EditorCreate<CExtGridInplaceHotKey>(
        *this, 0xA0000000, [&](CExtGridInplaceHotKey& editor) { editor.m_dwStart = m_dwValue; },
        [](CExtGridInplaceHotKey&) {}, pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
        nRowType, rcCellExtra, rcCell, rcEditor);
}

void CExtGridCellHotKey::OnInplaceControlHotKeyChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                       LONG nRowNo, INT nColType, INT nRowType, DWORD dwHotKey,
                                                       bool bApply)
{
    // The value is stored before the hook runs, so the hook finds it in the cell. Without bApply
    // the cell keeps its old value, though the hook still receives dwHotKey.
    if (bApply)
        PackedValueSet(dwHotKey);
    CExtGridCellValueHooks::HotKeyChanged(*this, hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, dwHotKey, bApply);
}
