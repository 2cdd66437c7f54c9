// CExtLLBaseControlProperties: a geographic position (longitude and latitude as angles in
// seconds of arc) with the coordinate mode that says which of them are shown, two bytes of
// display options, the text form and its parser, and the change query and notification.
//
// Text form: each shown coordinate as degrees, minutes and seconds with its hemisphere,
// 48°51'24" N (a fraction of a second in the fraction digits, 48°51'24.500" N); mode 0
// longitude, latitude; mode 1 latitude, longitude; mode 2 the longitude; mode 3 the latitude;
// two coordinates are joined by ", ". The parser reads the same form and also plain or signed
// degrees with decimals (a hemisphere letter S or W makes an angle negative); latitudes lie
// within +-90 degrees, longitudes within +-180.
//
// Every change with notification is asked for first and told of afterwards: the receiver
// window (GetNotificationReceiver, none here) gets the registered g_nMsgChangingNotification
// with a CHANGING_NOTIFICATION record (kind 0 before, may refuse with a negative answer; kind
// 1 after); a new value outside the longitude or latitude range is refused, and so is one
// that does not differ from the current position.
#pragma once

#include <framework/framework.h>

class CExtLLBaseControlProperties
{
public:
    CExtLLBaseControlProperties();
    virtual ~CExtLLBaseControlProperties();
    static UINT g_nMsgChangingNotification;

    // The record of a change (wParam of g_nMsgChangingNotification; lParam is the
    // notification value as well).
    struct CHANGING_NOTIFICATION
    {
        BYTE m_nKind; // 0 before the change (a negative answer refuses it), 1 after it
        CExtLLBaseControlProperties* m_pSender;
        LPARAM m_lParam;
        double m_lfLongitudeBefore, m_lfLongitudeAfter;
        double m_lfLatitudeBefore, m_lfLatitudeAfter;
    };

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
    // Reads the text; a readable one is taken (true) and sets the shown coordinates (with
    // notification when asked), a change that may still be refused.
    virtual bool ParseAndSet(LPCSTR lpszText, bool bSetLongitude, bool bNotify);
    INT CoordinateModeGet() const { return m_nMode; }
    void CoordinateModeSet(INT nMode) { m_nMode = nMode >= 0 && nMode <= 3 ? nMode : 0; }
    virtual HWND PropertiesWindowGet() const { return nullptr; }
    // The window told of every change, or none.
    virtual HWND GetNotificationReceiver() const { return nullptr; }

    // The bounds a new value must keep (seconds of arc; by default the whole sphere).
    virtual void GetLongitudeRange(double& lfMin, double& lfMax) const;
    virtual void SetLongitudeRange(double lfMin, double lfMax);
    virtual void GetLatitudeRange(double& lfMin, double& lfMax) const;
    virtual void SetLatitudeRange(double lfMin, double lfMax);

    // An angle folded into its range (a latitude into +-324000, a longitude into +-648000
    // seconds): one inside is kept; with bExcludeMinimum the lower end counts as the upper.
    static double NormalizeAngle(double lfSeconds, bool bLatitude, bool bExcludeMinimum);
    // 0 for the same place (so -180 and +180 degrees of longitude are one), else -1 or 1.
    static int CompareAngles(double a, double b, bool bLatitude);
    // A longitude moved by the offset, wrapped through 180 degrees.
    static double AddWrappedLongitude(double lfSeconds, double lfOffset);

    // One angle read from text (degrees, minutes, seconds or decimals, a hemisphere letter of
    // chPositive or chNegative); false when it is no angle or beyond the limit in seconds.
    static bool ParseAngle(const CString& strText, CHAR chPositive, CHAR chNegative, double lfLimit,
                           double& lfSeconds);
    // Seconds with a fraction carry it in nFractionDigits digits (cut off, not rounded; a zero
    // fraction is left out); without fraction digits the seconds are rounded.
    static CString FormatAngle(double lfSeconds, CHAR chPositive, CHAR chNegative, int nFractionDigits = 0);

    BYTE m_nOptions1 = 0xFF;
    BYTE m_nOptions2 = 0xFF;

    // The field editor's characters: the hemisphere letters, the separator between the parts
    // of a coordinate, the decimal character before the fraction of a second and the count of
    // its digits, the text between two coordinates.
    CHAR m_chNorth = 'N', m_chSouth = 'S', m_chEast = 'E', m_chWest = 'W';
    CHAR m_chSeparator = ':', m_chDecimal = '.';
    INT m_nFractionDigits = 3;
    CString m_strSeparator = "   ";
    // Sent with every change notification.
    LPARAM m_lParamNotification = 0;

protected:
    bool ApplyValue(double lfLongitude, double lfLatitude, bool bNotify);

    double m_lfLongitude = 0.0;
    double m_lfLatitude = 0.0;
    INT m_nMode = 0;
    double m_lfLongitudeMin = -648000.0, m_lfLongitudeMax = 648000.0;
    double m_lfLatitudeMin = -324000.0, m_lfLatitudeMax = 324000.0;

private:
    // Sends the record to the receiver; its answer (0 without a receiver).
    LRESULT Notify(BYTE nKind, double lfLongitudeOld, double lfLatitudeOld, double lfLongitudeNew,
                   double lfLatitudeNew);
};
