// Geographic positions and the settings object every latitude/longitude control carries.
//
// CExtLatitude and CExtLongitude hold one angle each, a double counted in seconds of arc
// (positive is north and east; 3600 seconds make a degree). A latitude lies within +-324000
// (+-90 degrees), a longitude within +-648000 (+-180 degrees); a value outside is folded back
// by the full circle (648000 or 1296000) when asked to normalize, so 91 degrees of latitude
// become -89. Zero counts as south or west, and the default value is negative zero.
//
// CExtLLBaseControlProperties keeps the current longitude and latitude with their ranges, the
// coordinate mode (0 longitude then latitude, 1 latitude then longitude, 2 longitude only,
// 3 latitude only), the characters of the text form, two bytes of map options and the map's
// zone opacities. Every change of the position is asked for first and reported afterwards:
// the linked settings object (if any) is asked and told as well, and the notification window
// gets the registered g_nMsgChangingNotification with a CHANGING_NOTIFICATION record (kind 0
// before the change, refused by a negative answer; kind 1 after it). A change that does not
// move the position, or one outside the range, is refused.
//
// Text form of one coordinate: hemisphere letter, separator, degrees (three digits for a
// longitude, two for a latitude), separator, minutes, separator, seconds, the decimal character
// and the fraction of a second in the fraction digits (cut off, not rounded), e.g.
// E:002:21:03.500; two coordinates are joined by the separator text (three blanks).
#pragma once

#include <framework/framework.h>

// An angle in seconds of arc with its folding rule: nMax is the largest value (the smallest
// is its negative), nDegreeWidth the count of degree numbers a part can show (91 or 181).
template <int nMax, int nDegreeWidth>
class CExtLLAngleT
{
public:
    double m_lfValue;

    CExtLLAngleT() : m_lfValue(-0.0) {}
    CExtLLAngleT(double lfValue, bool bNormalize = false, bool bExcludeMinimum = false)
        : m_lfValue(bNormalize ? Normalize(lfValue, bExcludeMinimum) : lfValue)
    {
    }
    // degrees*3600 + minutes*60 + seconds + fraction, negated for a negative sign (a negative
    // sign with all parts zero gives negative zero).
    CExtLLAngleT(int nSign, int nDegrees, int nMinutes, int nSeconds, double lfFraction, bool bNormalize,
                 bool bExcludeMinimum)
        : m_lfValue(Compose(nSign, nDegrees, nMinutes, nSeconds, lfFraction, bNormalize, bExcludeMinimum))
    {
    }
    operator double() const { return m_lfValue; }

    static double GetMaximum() { return (double)nMax; }
    static double GetFullCircle() { return 2.0 * (double)nMax; }
    static int GetDegreeWidth() { return nDegreeWidth; }

    static double Compose(int nSign, int nDegrees, int nMinutes, int nSeconds, double lfFraction, bool bNormalize,
                          bool bExcludeMinimum);
    // A value in range (above the minimum with bExcludeMinimum, else not below it, and not above
    // the maximum) stays; any other is folded by the full circle; with bExcludeMinimum the
    // minimum itself becomes the maximum. A value that is no number stays what it is.
    static double Normalize(double lfValue, bool bExcludeMinimum);
    // The parts of a value: sign +1 above 0, else -1; degrees, minutes and whole seconds cut off;
    // the fraction of a second. A value that is no finite number has all parts 0.
    static void Decompose(double lfValue, bool bNormalize, bool bExcludeMinimum, int& nSign, int& nDegrees,
                          int& nMinutes, int& nSeconds, double& lfFraction);
    // 0 when the two fold onto one place (the minimum excluded, so -180 and +180 degrees of
    // longitude are one); otherwise -1 or 1 by the values folded with the minimum included.
    static int Compare(double a, double b);

    int GetHemisphere(bool bNormalize = false, bool bExcludeMinimum = false) const;
    int GetDegrees(bool bNormalize = false, bool bExcludeMinimum = false) const;
    int GetMinutes(bool bNormalize = false, bool bExcludeMinimum = false) const;
    int GetSeconds(bool bNormalize = false, bool bExcludeMinimum = false) const;
    double GetFraction(bool bNormalize = false, bool bExcludeMinimum = false) const;
    // Each replaces one part (the sign and the other parts kept) and answers the old part; a
    // part that already has the new value leaves the angle as it is.
    int SetDegrees(int nDegrees, bool bNormalize = false, bool bExcludeMinimum = false);
    int SetMinutes(int nMinutes, bool bNormalize = false, bool bExcludeMinimum = false);
    int SetSeconds(int nSeconds, bool bNormalize = false, bool bExcludeMinimum = false);
    double SetFraction(double lfFraction, bool bNormalize = false, bool bExcludeMinimum = false);

    void Assign(const CExtLLAngleT& other, bool bNormalize, bool bExcludeMinimum)
    {
        m_lfValue = bNormalize ? Normalize(other.m_lfValue, bExcludeMinimum) : other.m_lfValue;
    }

private:
    // The angle recomposed from its parts with one part replaced (nWhich 1 degrees, 2 minutes,
    // 3 seconds, 4 fraction).
    void Replace(int nWhich, double lfPart, bool bNormalize, bool bExcludeMinimum);
};

extern template class CExtLLAngleT<324000, 91>;
extern template class CExtLLAngleT<648000, 181>;

class CExtLatitude : public CExtLLAngleT<324000, 91>
{
public:
    using CExtLLAngleT<324000, 91>::CExtLLAngleT;
    CExtLatitude() = default;
    // -324000 (-90 degrees), made once for the whole process.
    static double GetMinimum();
};

class CExtLongitude : public CExtLLAngleT<648000, 181>
{
public:
    using CExtLLAngleT<648000, 181>::CExtLLAngleT;
    CExtLongitude() = default;
    // -648000 (-180 degrees), made once for the whole process.
    static double GetMinimum();
    // The longitude moved by the offset; a sum beyond +-180 degrees folds back (the minimum kept).
    void AddWrapped(double lfOffset);
};

// The text of one coordinate, and one coordinate read from text (Parse: the position moves on
// past what was read; false when the text is no coordinate).
CString FormatLongitudeText(const CExtLongitude& lon, CHAR chEast, CHAR chWest, CHAR chSeparator, CHAR chDecimal,
                            int nFractionDigits);
CString FormatLatitudeText(const CExtLatitude& lat, CHAR chNorth, CHAR chSouth, CHAR chSeparator, CHAR chDecimal,
                           int nFractionDigits);
// mode 0 longitude, text between, latitude; 1 latitude, text between, longitude; 2 the
// longitude; 3 the latitude; any other mode gives an empty text.
CString FormatLLText(const CExtLongitude& lon, const CExtLatitude& lat, int nMode, CHAR chNorth, CHAR chSouth,
                     CHAR chEast, CHAR chWest, CHAR chSeparator, CHAR chDecimal, int nFractionDigits,
                     LPCSTR lpszBetween);
bool ParseLongitudeText(LPCSTR& lpszPos, CHAR chEast, CHAR chWest, CHAR chSeparator, CHAR chDecimal,
                        int nFractionDigits, CExtLongitude& lon);
bool ParseLatitudeText(LPCSTR& lpszPos, CHAR chNorth, CHAR chSouth, CHAR chSeparator, CHAR chDecimal,
                       int nFractionDigits, CExtLatitude& lat);
// Both coordinates of the mode read in its order; false when one of them fails (or the mode is
// none of 0-3).
bool ParseLLText(LPCSTR lpszText, int nMode, CHAR chNorth, CHAR chSouth, CHAR chEast, CHAR chWest, CHAR chSeparator,
                 CHAR chDecimal, int nFractionDigits, CExtLongitude& lon, CExtLatitude& lat);

class CExtLLBaseControlProperties
{
public:
    static UINT g_nMsgChangingNotification;

    // The record of a change (wParam of g_nMsgChangingNotification).
    struct CHANGING_NOTIFICATION
    {
        BYTE m_nKind; // 0 before the change (a negative answer refuses it), 1 after it
        CExtLLBaseControlProperties* m_pSender; // whose value changes
        LPARAM m_lParam;                        // the sender's notification value
        CExtLongitude m_lfLongitudeBefore, m_lfLongitudeAfter;
        CExtLatitude m_lfLatitudeBefore, m_lfLatitudeAfter;
    };

    CExtLLBaseControlProperties();
    virtual ~CExtLLBaseControlProperties();

    // The stored form: a version word, the mode, the six characters, the fraction digits, the
    // separator text, the notification value (8 bytes), the reference time, the option word and
    // the six angles. A form that ends early, or carries an angle that is no number, raises the
    // archive exception and leaves the object as it was.
    virtual void Serialize(CArchive& ar);
    // Everything but the linked settings object.
    virtual void Assign(const CExtLLBaseControlProperties& other);
    virtual void SetMode(int nMode);
    virtual int GetMode() const;
    virtual void GetLongitudeRange(CExtLongitude& lonMin, CExtLongitude& lonMax) const;
    virtual void SetLongitudeRange(const CExtLongitude& lonMin, const CExtLongitude& lonMax);
    virtual void GetLatitudeRange(CExtLatitude& latMin, CExtLatitude& latMax) const;
    virtual void SetLatitudeRange(const CExtLatitude& latMin, const CExtLatitude& latMax);
    virtual void GetLongitude(CExtLongitude& lon) const;
    // Asks, stores the value as given (not folded) and reports; true when the change was made
    // and its report not refused. bRedraw is for the controls that show the value.
    virtual bool SetLongitude(const CExtLongitude& lon, bool bRedraw = true);
    virtual void GetLatitude(CExtLatitude& lat) const;
    virtual bool SetLatitude(const CExtLatitude& lat, bool bRedraw = true);
    virtual void GetLongitudeLimits(CExtLongitude& lonMin, CExtLongitude& lonMax) const;
    virtual void GetLatitudeLimits(CExtLatitude& latMin, CExtLatitude& latMax) const;
    virtual HWND GetControlHwnd() const = 0;
    virtual HWND GetNotificationReceiver() const = 0;
    // The question before a change: false when nothing moves, when the linked settings object or
    // the notification window refuses, or when the new value leaves the range.
    virtual bool OnValueChanging(const CExtLongitude& lonBefore, const CExtLongitude& lonAfter,
                                 const CExtLatitude& latBefore, const CExtLatitude& latAfter,
                                 CExtLLBaseControlProperties* pSender);
    // The report after a change: false when nothing moved or the notification window answered
    // with a negative value.
    virtual bool OnValueChanged(const CExtLongitude& lonBefore, const CExtLongitude& lonAfter,
                                const CExtLatitude& latBefore, const CExtLatitude& latAfter,
                                CExtLLBaseControlProperties* pSender);
    virtual CString GetText() const;
    virtual bool ParseText(LPCSTR lpszText, CExtLongitude& lon, CExtLatitude& lat) const;
    // false (nothing changed) when the text does not read; otherwise both coordinates are set
    // (each may still be refused) and the answer is true.
    virtual bool SetFromText(LPCSTR lpszText, bool bRedraw = true, bool bReserved = false);

    // Shorthands for the current angles in seconds of arc.
    double LongitudeGet() const { return m_longitude; }
    double LatitudeGet() const { return m_latitude; }

    // Told of every change of this object (asked before, told after); neither copied nor stored.
    CExtLLBaseControlProperties* m_pLinkedProperties = nullptr;
    // The UTC time the map's zone tips count from (the current time while not valid).
    COleDateTime m_dtReference;
    // Map options: bit 0 live tracking, 1 current value's cross-hair, 2 hover cross-hair,
    // 3 large map pictures, 4 set on button down, 5 set on button up, 6 city markers, 7 zone
    // highlight; second byte: bit 0 zone tip, 1 marker tips, 2 position tip, 3 local date line,
    // 4 local time line, 5-7 repaint the zone, marker and position tip at once.
    BYTE m_nOptions1 = 0x07;
    BYTE m_nOptions2 = 0x00;
    CHAR m_chNorth = 'N', m_chSouth = 'S', m_chEast = 'E', m_chWest = 'W';
    CHAR m_chSeparator = ':';
    CHAR m_chDecimal = '.';
    int m_nFractionDigits = 3;
    CString m_strSeparator = "   ";

protected:
    int m_nMode = 0;
    CExtLongitude m_longitude, m_longitudeMin, m_longitudeMax;
    CExtLatitude m_latitude, m_latitudeMin, m_latitudeMax;

public:
    // Passed as lParam and in the record of every change notification.
    int m_nNotificationValue = 0;
    BYTE m_nZoneOpacityHighlighted = 192;
    BYTE m_nZoneOpacityOther = 20;

    // The map options and zone opacities packed as stored (opacities in bits 0-15, the option
    // bits above), and unpacked.
    DWORD GetOptionWord() const;
    void SetOptionWord(DWORD dwWord);

private:
    // Sends the record to the notification window; its answer (0 without a window).
    LRESULT SendChangeRecord(BYTE nKind, const CExtLongitude& lonBefore, const CExtLongitude& lonAfter,
                             const CExtLatitude& latBefore, const CExtLatitude& latAfter,
                             CExtLLBaseControlProperties* pSender);
};
