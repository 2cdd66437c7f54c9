// CExtLLBaseControlProperties: a geographic position (longitude and latitude as angles in
// seconds of arc) with the coordinate mode that says which of them are shown, two bytes of
// display options, the text form and its parser, and the change query and notification.
//
// Text form: each shown coordinate as degrees, minutes and whole seconds with its hemisphere,
// 48°51'24" N; mode 0 longitude, latitude; mode 1 latitude, longitude; mode 2 the longitude;
// mode 3 the latitude; two coordinates are joined by ", ". The parser reads the same form and
// also plain or signed degrees with decimals (a hemisphere letter S or W makes an angle
// negative); latitudes lie within +-90 degrees, longitudes within +-180.
#pragma once

#include <framework/framework.h>

class CExtLLBaseControlProperties
{
public:
    CExtLLBaseControlProperties();
    virtual ~CExtLLBaseControlProperties();
    static UINT g_nMsgChangingNotification;

    CExtLLBaseControlProperties(const CExtLLBaseControlProperties& other) { AssignProperties(other); }
    CExtLLBaseControlProperties& operator=(const CExtLLBaseControlProperties& other)
    {
        AssignProperties(other);
        return *this;
    }
    void AssignProperties(const CExtLLBaseControlProperties& other);

    // The stored form: longitude, latitude (doubles), the mode (32 bits), the option bytes.
    // Loading refuses a mode outside 0-3 and angles out of range.
    void SerializeProperties(CArchive& ar);
    // The entry an owner overrides to store itself whole.
    virtual void Serialize(CArchive& ar);

    double LongitudeGet() const { return m_lfLongitude; }
    double LatitudeGet() const { return m_lfLatitude; }
    virtual void LongitudeSet(double lfSeconds, bool bNotify);
    virtual void LatitudeSet(double lfSeconds, bool bNotify);
    virtual bool OnValueChanging(double lfLongitudeOld, double lfLatitudeOld, double lfLongitudeNew,
                                 double lfLatitudeNew, CExtLLBaseControlProperties* pSender);
    virtual void OnValueChanged(double lfLongitudeOld, double lfLatitudeOld, double lfLongitudeNew,
                                double lfLatitudeNew, CExtLLBaseControlProperties* pSender);
    virtual void TextFormGet(CString& strText) const;
    // Reads the text; on success sets the shown coordinates (with notification when asked).
    virtual bool ParseAndSet(LPCSTR lpszText, bool bSetLongitude, bool bNotify);
    INT CoordinateModeGet() const { return m_nMode; }
    void CoordinateModeSet(INT nMode) { m_nMode = nMode >= 0 && nMode <= 3 ? nMode : 0; }
    virtual HWND PropertiesWindowGet() const { return nullptr; }

    // One angle read from text (degrees, minutes, seconds or decimals, a hemisphere letter of
    // chPositive or chNegative); false when it is no angle or beyond the limit in seconds.
    static bool ParseAngle(const CString& strText, CHAR chPositive, CHAR chNegative, double lfLimit,
                           double& lfSeconds);
    static CString FormatAngle(double lfSeconds, CHAR chPositive, CHAR chNegative);

    BYTE m_nOptions1 = 0xFF;
    BYTE m_nOptions2 = 0xFF;

protected:
    bool ApplyValue(double lfLongitude, double lfLatitude, bool bNotify);

    double m_lfLongitude = 0.0;
    double m_lfLatitude = 0.0;
    INT m_nMode = 0;
};
