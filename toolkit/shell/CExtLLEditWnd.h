// CExtLLEditWnd: a geographic position edited in the fields of the duration editor: for each
// shown coordinate its hemisphere letter, degrees, minutes and seconds. The value and the mode
// (which coordinates, in which order) are the control's position properties, so every change
// passes their change query and notification. A digit types into the selected field, the arrow
// keys and the spin button step it; stepping the hemisphere turns the coordinate over.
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
        ll_latitude_hemisphere = 6,
        ll_latitude_degrees = 7,
        ll_latitude_minutes = 8,
        ll_latitude_seconds = 9,
    };

    // The position in its text form, and the position read from text (false: not a position;
    // nothing changes).
    CString GetText() const;
    bool SetFromText(LPCSTR lpszText, bool bRedraw = true);
    void SetMode(INT nMode);

    void LongitudeSet(double lfSeconds, bool bNotify) override;
    void LatitudeSet(double lfSeconds, bool bNotify) override;
    HWND PropertiesWindowGet() const override { return m_hWnd; }

    void AddLongitudeItems(LPCTSTR strPrefix, LPCTSTR strSuffix);
    void AddLatitudeItems(LPCTSTR strPrefix, LPCTSTR strSuffix);

protected:
    void InitItems() override;
    void UpdateItems() override;
    CString GetItemText(const ITEM_INFO* pII) const override;
    void OnDigitTyped(int nDigit) override;
    void StepItemValue(int nDelta) override;
    // A pasted number is not a position.
    void OnPasteNumber(const CString&) override {}

private:
    void AddCoordinateItems(int nFirstType, LPCTSTR strPrefix, LPCTSTR strSuffix);
    // The selected field's coordinate with that field's number replaced (the hemisphere: the
    // sign); false when the result lies outside the coordinate's limit.
    bool ApplyFieldNumber(const ITEM_INFO& item, long long nNumber, bool bTurnOver);
};
