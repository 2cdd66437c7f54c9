// CExtGridCellLL: a geographic position. Its second base, the position properties, keeps the
// longitude and latitude (seconds of arc), the coordinate mode, the text form and the parser;
// the cell compares positions by its mode (with angles wrapped, so +90 and -90 degrees of
// latitude are one place) and is edited as text. Its drop-down button opens the world map over
// a copy of its properties, run through OnPopupMapRun (which tests replace); each change the map
// makes comes back to the cell at once, and the grid hears of it while the map is open.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

#include <CExtLLBaseControlProperties.h>

// The properties a map popup works on: a copy of a cell's, reporting each change of the map to
// the cell's properties (the target).
class CExtGridCellLLMapProperties : public CExtLLBaseControlProperties
{
public:
    CExtLLBaseControlProperties* m_pTarget = nullptr;
    HWND GetControlHwnd() const override { return nullptr; }
    HWND GetNotificationReceiver() const override { return nullptr; }
    bool OnValueChanged(const CExtLongitude& lonBefore, const CExtLongitude& lonAfter, const CExtLatitude& latBefore,
                        const CExtLatitude& latAfter, CExtLLBaseControlProperties* pSender) override;
};

class CExtGridCellLL : public CExtGridCellEx, public CExtLLBaseControlProperties
{
    DECLARE_SERIAL(CExtGridCellLL)
public:
    explicit CExtGridCellLL(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellLL() override;

    static double GetMinLatitudeSeconds();
    static double GetMinLongitudeSeconds();
    static int CompareLatitudeSeconds(double a, double b);
    static int CompareLongitudeSeconds(double a, double b);

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The CExtGridCellEx part, then the properties' own form.
    void Serialize(CArchive& ar) override;
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    // A readable text sets the position; any other empties the cell (the position stays).
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void VariantGet(VARIANT* pVariant) const override;
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    // The editor's text, read back into the position; a text that is still the cell's own
    // leaves the position as it is.
    void OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, LPCSTR lpszText, bool bApply) override;

    // F4 in the editor (unless read-only, and with the drop-down button enabled): the editor ends
    // with saving and the drop-down button is clicked, which opens the map.
    bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor) override;

    // The properties' setter, then the cell is no longer empty.
    bool SetLongitude(const CExtLongitude& lon, bool bRedraw = true) override;
    bool SetLatitude(const CExtLatitude& lat, bool bRedraw = true) override;
    // A cell has no window of its own and tells none of its changes.
    HWND GetControlHwnd() const override { return nullptr; }
    HWND GetNotificationReceiver() const override { return nullptr; }
    // A change the open map made: the cell takes the map's position and the grid hears of the
    // edit. Every change then goes on to the properties' own notification.
    bool OnValueChanged(const CExtLongitude& lonBefore, const CExtLongitude& lonAfter, const CExtLatitude& latBefore,
                        const CExtLatitude& latAfter, CExtLLBaseControlProperties* pSender) override;
    // The drop-down's request (kind 1): the map popup below the cell; once it closed the grid
    // hears of the edit. Other requests go to the base.
    bool TrackPopupListBox(CExtGridCellPopupTrack& track) override;

    // Runs the map popup for the grid window at the cell's screen rectangle over the map's
    // properties and returns once it has closed; false when no map could be shown. The world
    // map belongs to the shell controls, which offer none yet: the cell shows none.
    virtual bool OnPopupMapRun(CExtGridBaseWnd& wnd, CExtGridCellLLMapProperties& mapProperties,
                               const RECT& rcScreen);

private:
    // Set while the editor's commit of the cell's own text runs: the text is not read back.
    bool m_bKeepPositionOnText = false;
};
