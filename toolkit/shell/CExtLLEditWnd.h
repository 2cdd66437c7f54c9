// CExtLLEditWnd: a geographic position edited in the fields of the duration editor: for each
// shown coordinate its hemisphere letter, degrees, minutes, seconds and fraction of a second,
// separated by the properties' separator and decimal characters. The value, its range, the
// characters and the mode (which coordinates, in which order) are the control's position
// properties, so every change passes their change query and notification (sent to the editor's
// notification window).
//
// Keys: digits type into the selected field; Up and Down step it (the longitude wraps through
// 180 degrees, the latitude moves south on Up and stops at the poles; on a hemisphere field
// the coordinate turns over); Home and End set the field to its lowest and highest value;
// Left and Right select the previous and next field; Ctrl+C copies the whole position text,
// Ctrl+V pastes one.
#pragma once

#include <framework/framework.h>

#include <CExtDurationWnd.h>

#include "CExtLLBaseControlProperties.h"

class CExtLLEditWnd : public CExtDurationWnd, public CExtLLBaseControlProperties
{
    DECLARE_DYNCREATE(CExtLLEditWnd)
public:
    CExtLLEditWnd();
    ~CExtLLEditWnd() override;

    // The field types (those of the duration editor mean other things here).
    enum e_ll_item_type_t
    {
        ll_longitude_hemisphere = 1,
        ll_longitude_degrees = 2,
        ll_longitude_minutes = 3,
        ll_longitude_seconds = 4,
        ll_longitude_fraction = 5,
        ll_latitude_hemisphere = 6,
        ll_latitude_degrees = 7,
        ll_latitude_minutes = 8,
        ll_latitude_seconds = 9,
        ll_latitude_fraction = 10,
    };

    // The position read from text (false: not a position; nothing changes), then the fields
    // laid out anew.
    bool SetFromText(LPCSTR lpszText, bool bRedraw = true, bool bReserved = false) override;
    // Builds the fields of the mode anew; each kind of field keeps its visibility, and the
    // labels are set for the groups of the mode.
    void SetMode(int nMode) override;

    bool SetLongitude(const CExtLongitude& lon, bool bRedraw = true) override;
    bool SetLatitude(const CExtLatitude& lat, bool bRedraw = true) override;
    void SetLongitudeRange(const CExtLongitude& lonMin, const CExtLongitude& lonMax) override;
    void SetLatitudeRange(const CExtLatitude& latMin, const CExtLatitude& latMax) override;
    HWND GetControlHwnd() const override { return m_hWnd; }
    HWND GetNotificationReceiver() const override { return GetNotificationWindow(); }

    // One field with a leading and a trailing label (each made when its text is given).
    ITEM_INFO* AddItemLongitudeHemisphere(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    ITEM_INFO* AddItemLongitudeDegrees(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    ITEM_INFO* AddItemLongitudeMinutes(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    ITEM_INFO* AddItemLongitudeSeconds(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    ITEM_INFO* AddItemLongitudeFraction(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    ITEM_INFO* AddItemLatitudeHemisphere(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    ITEM_INFO* AddItemLatitudeDegrees(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    ITEM_INFO* AddItemLatitudeMinutes(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    ITEM_INFO* AddItemLatitudeSeconds(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    ITEM_INFO* AddItemLatitudeFraction(LPCTSTR strLeading = nullptr, LPCTSTR strTrailing = nullptr);
    // The five fields of a coordinate: the hemisphere with the leading text, the others led by
    // the separator (the fraction by the decimal character), the fraction with the trailing text.
    void AddLongitudeItems(LPCTSTR strLeading, LPCTSTR strTrailing);
    void AddLatitudeItems(LPCTSTR strLeading, LPCTSTR strTrailing);
    // A field's text: the hemisphere letter, the number in its digits; a label's own text.
    CString GetItemText(const ITEM_INFO* pII) const override;

protected:
    void InitItems() override;
    void UpdateItems() override;
    // A label is shown with its field, whatever its text.
    void UpdateLabelVisibility(ITEM_INFO* pII) override;
    void OnItemSelected() override;
    void OnDigitTyped(int nDigit) override;
    void StepItemValue(int nDelta) override;
    bool OnDurationKeyDown(UINT nChar) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AddCoordinateItems(int nFirstType, LPCTSTR strLeading, LPCTSTR strTrailing);
    // The labels of the fields nFirstType..nLastType as the mode wants them.
    void SetGroupLabels(int nFirstType, int nLastType, bool bTrailingSeparator, bool bClearLeading);
    // Home (bEnd false) or End on the selected field.
    void SetSelectedItemToEnd(bool bEnd);
    // The coordinate of a field set anew (through the change protocol) and the fields laid out.
    void SetCoordinate(int nType, double lfSeconds);
};
