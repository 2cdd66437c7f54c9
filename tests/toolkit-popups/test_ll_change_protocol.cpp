// The change protocol of the position settings with real notification windows: a change is
// announced (kind 0) and reported (kind 1) through the registered message with the record's
// sender, notification value and the coordinates before and after; a window that answers -1
// to the announcement blocks the change (the report is then not sent), one that answers -1 to
// the report makes the setter answer false though the value changed; the same place (also 180
// west for 180 east) is neither announced nor reported; the range refuses after the
// announcement; a linked settings object is asked and told first and can refuse; Assign copies
// without a message.
#include <CExtLLBaseControlProperties.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PopupsTestSupport.h"

using namespace poptest;

namespace
{
const double kLLCDegree = 3600.0;

struct LLCNote
{
    char chWindow; // which window got it
    int nKind;
    const CExtLLBaseControlProperties* pSender;
    LPARAM lRecord, lParam;
    double lfLonBefore, lfLonAfter, lfLatBefore, lfLatAfter;
};

// A top-level window that writes each change record it gets into the shared log and answers
// with the result set for the record's kind.
class LLCReceiver : public CWnd
{
public:
    std::vector<LLCNote>* m_pLog = nullptr;
    char m_chName = '?';
    LRESULT m_arrAnswer[2] = {0, 0};

    LLCReceiver(std::vector<LLCNote>& log, char chName) : m_pLog(&log), m_chName(chName)
    {
        CreateEx(0, AfxRegisterWndClass(0), "Receiver", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0);
    }
    ~LLCReceiver() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtLLBaseControlProperties::g_nMsgChangingNotification && message != 0 && wParam != 0)
        {
            const auto* p = reinterpret_cast<const CExtLLBaseControlProperties::CHANGING_NOTIFICATION*>(wParam);
            m_pLog->push_back(LLCNote{m_chName, p->m_nKind, p->m_pSender, p->m_lParam, lParam,
                                      p->m_lfLongitudeBefore, p->m_lfLongitudeAfter, p->m_lfLatitudeBefore,
                                      p->m_lfLatitudeAfter});
            return m_arrAnswer[p->m_nKind == 0 ? 0 : 1];
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class LLCProperties : public CExtLLBaseControlProperties
{
public:
    HWND m_hReceiver = nullptr;
    HWND GetControlHwnd() const override { return nullptr; }
    HWND GetNotificationReceiver() const override { return m_hReceiver; }
};

// The log as "window kind" pairs, e.g. "B0 A0 B1 A1".
std::string LLCKinds(const std::vector<LLCNote>& log)
{
    std::string s;
    for (const LLCNote& n : log)
    {
        if (!s.empty())
            s += ' ';
        s += n.chWindow;
        s += (char)('0' + n.nKind);
    }
    return s;
}
} // namespace

TEST(LLChangeProtocol, SettersTable)
{
    EnsureApp();
    ASSERT_NE(0u, CExtLLBaseControlProperties::g_nMsgChangingNotification);
    const double lfNaN = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        const char* szCase;
        bool bLatitude;       // the setter used
        double lfStartLon, lfStartLat;
        double lfNew;
        LRESULT lAnswer0, lAnswer1;
        double lfLonMin, lfLonMax; // the longitude's range
        bool bResult;
        double lfLonAfter, lfLatAfter;
        const char* szKinds;
    };
    const double lfE10 = 10 * kLLCDegree, lfN20 = 20 * kLLCDegree;
    const Row rows[] = {
        {"a new longitude", false, lfE10, lfN20, 11 * kLLCDegree, 0, 0, -648000, 648000, true, 11 * kLLCDegree, lfN20,
         "A0 A1"},
        {"a new latitude", true, lfE10, lfN20, -5 * kLLCDegree, 0, 0, -648000, 648000, true, lfE10, -5 * kLLCDegree,
         "A0 A1"},
        {"the window blocks the announcement", false, lfE10, lfN20, 11 * kLLCDegree, -1, 0, -648000, 648000, false,
         lfE10, lfN20, "A0"},
        {"the window answers -1 to the report: changed all the same", false, lfE10, lfN20, 11 * kLLCDegree, 0, -1,
         -648000, 648000, false, 11 * kLLCDegree, lfN20, "A0 A1"},
        {"a positive answer blocks nothing", false, lfE10, lfN20, 11 * kLLCDegree, 1, 1, -648000, 648000, true,
         11 * kLLCDegree, lfN20, "A0 A1"},
        {"the value already there", false, lfE10, lfN20, lfE10, 0, 0, -648000, 648000, false, lfE10, lfN20, ""},
        {"180 west for 180 east is the same place", false, 648000, lfN20, -648000, 0, 0, -648000, 648000, false,
         648000, lfN20, ""},
        {"beyond the range: refused after the announcement", false, lfE10, lfN20, 11 * kLLCDegree, 0, 0, 0, lfE10,
         false, lfE10, lfN20, "A0"},
        {"below the range", false, lfE10, lfN20, -kLLCDegree, 0, 0, 0, lfE10, false, lfE10, lfN20, "A0"},
        {"the range's ends themselves are inside", false, lfE10, lfN20, 0, 0, 0, 0, lfE10, true, 0, lfN20, "A0 A1"},
        {"a value that is no number", false, lfE10, lfN20, lfNaN, 0, 0, -648000, 648000, false, lfE10, lfN20, ""},
        {"stored as given, not folded", true, lfE10, lfN20, 327600, 0, 0, -648000, 648000, true, lfE10, 327600,
         "A0 A1"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        std::vector<LLCNote> log;
        LLCReceiver wnd(log, 'A');
        ASSERT_NE(nullptr, wnd.GetSafeHwnd());
        LLCProperties p;
        ASSERT_TRUE(p.SetLongitude(r.lfStartLon));
        ASSERT_TRUE(p.SetLatitude(r.lfStartLat));
        p.SetLongitudeRange(r.lfLonMin, r.lfLonMax);
        p.m_hReceiver = wnd.GetSafeHwnd();
        p.m_nNotificationValue = 0x1234;
        wnd.m_arrAnswer[0] = r.lAnswer0;
        wnd.m_arrAnswer[1] = r.lAnswer1;
        const bool bResult = r.bLatitude ? p.SetLatitude(r.lfNew) : p.SetLongitude(r.lfNew);
        EXPECT_EQ(r.bResult, bResult);
        EXPECT_EQ(r.lfLonAfter, p.LongitudeGet());
        EXPECT_EQ(r.lfLatAfter, p.LatitudeGet());
        EXPECT_EQ(std::string(r.szKinds), LLCKinds(log));
        // Each record: the sender, its notification value in the record and as lParam, the
        // coordinate that changes before and after, the other one unchanged on both sides.
        for (const LLCNote& n : log)
        {
            EXPECT_EQ(&p, n.pSender);
            EXPECT_EQ(0x1234, n.lRecord);
            EXPECT_EQ(0x1234, n.lParam);
            EXPECT_EQ(r.lfStartLon, n.lfLonBefore);
            EXPECT_EQ(r.bLatitude ? r.lfStartLon : r.lfNew, n.lfLonAfter);
            EXPECT_EQ(r.lfStartLat, n.lfLatBefore);
            EXPECT_EQ(r.bLatitude ? r.lfNew : r.lfStartLat, n.lfLatAfter);
        }
    }
}

// A linked settings object is asked before this object's window and told before it; its own
// window hears of the change with this object as the sender; its refusal (by its window or by
// its own range) blocks the change before this object's window hears anything; its answer to
// the report does not count. The linked object's value itself stays.
TEST(LLChangeProtocol, LinkedPropertiesTable)
{
    EnsureApp();
    struct Row
    {
        const char* szCase;
        LRESULT lLinkedAnswer0, lLinkedAnswer1;
        double lfLinkedLonMax;
        bool bResult;
        double lfLonAfter;
        const char* szKinds;
    };
    const double lfE10 = 10 * kLLCDegree, lfE5 = 5 * kLLCDegree;
    const Row rows[] = {
        {"both agree", 0, 0, 648000, true, lfE10, "B0 A0 B1 A1"},
        {"the linked window refuses", -1, 0, 648000, false, 0, "B0"},
        {"the linked object's range refuses", 0, 0, lfE5, false, 0, "B0"},
        {"the linked window's answer to the report does not count", 0, -1, 648000, true, lfE10, "B0 A0 B1 A1"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        std::vector<LLCNote> log;
        LLCReceiver wndA(log, 'A'), wndB(log, 'B');
        LLCProperties a, b;
        a.m_hReceiver = wndA.GetSafeHwnd();
        b.m_hReceiver = wndB.GetSafeHwnd();
        a.m_nNotificationValue = 0xA;
        b.m_nNotificationValue = 0xB;
        b.SetLongitudeRange(-648000.0, r.lfLinkedLonMax);
        a.m_pLinkedProperties = &b;
        wndB.m_arrAnswer[0] = r.lLinkedAnswer0;
        wndB.m_arrAnswer[1] = r.lLinkedAnswer1;
        EXPECT_EQ(r.bResult, a.SetLongitude(lfE10));
        EXPECT_EQ(r.lfLonAfter, a.LongitudeGet());
        EXPECT_EQ(0.0, b.LongitudeGet());
        EXPECT_EQ(std::string(r.szKinds), LLCKinds(log));
        for (const LLCNote& n : log)
        {
            EXPECT_EQ(&a, n.pSender);
            // The record carries the sender's notification value; lParam the receiving object's.
            EXPECT_EQ(0xA, n.lRecord);
            EXPECT_EQ(n.chWindow == 'A' ? 0xA : 0xB, n.lParam);
            EXPECT_EQ(lfE10, n.lfLonAfter);
        }
    }
}

// Assign copies every setting but the linked object, without a message; a report that finds
// nothing changed answers false without a message.
TEST(LLChangeProtocol, AssignSendsNothing)
{
    EnsureApp();
    std::vector<LLCNote> log;
    LLCReceiver wnd(log, 'A');
    LLCProperties source, target, linked;
    source.SetMode(2);
    source.SetLongitude(12 * kLLCDegree);
    source.SetLatitude(-3 * kLLCDegree);
    source.SetLongitudeRange(-20 * kLLCDegree, 20 * kLLCDegree);
    source.SetLatitudeRange(-10 * kLLCDegree, 10 * kLLCDegree);
    source.m_chNorth = 'n';
    source.m_chSouth = 's';
    source.m_chEast = 'O';
    source.m_chWest = 'w';
    source.m_chSeparator = '/';
    source.m_chDecimal = ',';
    source.m_nFractionDigits = 1;
    source.m_strSeparator = "; ";
    source.m_nNotificationValue = 77;
    source.m_dtReference = COleDateTime(2020, 1, 2, 3, 4, 5);
    source.m_nOptions1 = 0xA5;
    source.m_nOptions2 = 0x5A;
    source.m_nZoneOpacityHighlighted = 1;
    source.m_nZoneOpacityOther = 2;
    source.m_pLinkedProperties = &linked;
    target.m_hReceiver = wnd.GetSafeHwnd();
    target.Assign(source);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(nullptr, target.m_pLinkedProperties);
    EXPECT_EQ(2, target.GetMode());
    EXPECT_EQ(12 * kLLCDegree, target.LongitudeGet());
    EXPECT_EQ(-3 * kLLCDegree, target.LatitudeGet());
    CExtLongitude lonMin, lonMax;
    target.GetLongitudeRange(lonMin, lonMax);
    EXPECT_EQ(-20 * kLLCDegree, lonMin.m_lfValue);
    EXPECT_EQ(20 * kLLCDegree, lonMax.m_lfValue);
    CExtLatitude latMin, latMax;
    target.GetLatitudeLimits(latMin, latMax);
    EXPECT_EQ(-10 * kLLCDegree, latMin.m_lfValue);
    EXPECT_EQ(10 * kLLCDegree, latMax.m_lfValue);
    EXPECT_STREQ("O/012/00/00,0", target.GetText());
    EXPECT_EQ(77, target.m_nNotificationValue);
    EXPECT_EQ(source.m_dtReference.m_dt, target.m_dtReference.m_dt);
    EXPECT_EQ(COleDateTime::valid, target.m_dtReference.m_status);
    EXPECT_EQ(0xA5, target.m_nOptions1);
    EXPECT_EQ(0x5A, target.m_nOptions2);
    EXPECT_EQ(1, target.m_nZoneOpacityHighlighted);
    EXPECT_EQ(2, target.m_nZoneOpacityOther);
    EXPECT_STREQ("; ", target.m_strSeparator);
    target.SetMode(0);
    EXPECT_STREQ("O/012/00/00,0; s/03/00/00,0", target.GetText());
    // Nothing changed: no report.
    EXPECT_FALSE(target.OnValueChanged(5.0, 5.0, 7.0, 7.0, &target));
    EXPECT_TRUE(log.empty());
}

// The defaults of a new settings object.
TEST(LLChangeProtocol, Defaults)
{
    LLCProperties p;
    EXPECT_EQ(nullptr, p.m_pLinkedProperties);
    EXPECT_EQ(COleDateTime::invalid, p.m_dtReference.m_status);
    EXPECT_EQ(0.0, p.m_dtReference.m_dt);
    EXPECT_EQ(0x07, p.m_nOptions1);
    EXPECT_EQ(0x00, p.m_nOptions2);
    EXPECT_EQ(std::string("NSEW:."), std::string({p.m_chNorth, p.m_chSouth, p.m_chEast, p.m_chWest,
                                                    p.m_chSeparator, p.m_chDecimal}));
    EXPECT_EQ(3, p.m_nFractionDigits);
    EXPECT_STREQ("   ", p.m_strSeparator);
    EXPECT_EQ(0, p.GetMode());
    EXPECT_EQ(0, p.m_nNotificationValue);
    EXPECT_EQ(192, p.m_nZoneOpacityHighlighted);
    EXPECT_EQ(20, p.m_nZoneOpacityOther);
    CExtLongitude lonMin, lonMax;
    p.GetLongitudeLimits(lonMin, lonMax);
    EXPECT_EQ(-648000.0, lonMin.m_lfValue);
    EXPECT_EQ(648000.0, lonMax.m_lfValue);
    CExtLatitude latMin, latMax;
    p.GetLatitudeRange(latMin, latMax);
    EXPECT_EQ(-324000.0, latMin.m_lfValue);
    EXPECT_EQ(324000.0, latMax.m_lfValue);
    EXPECT_EQ(0.0, p.LongitudeGet());
    EXPECT_EQ(0.0, p.LatitudeGet());
    EXPECT_STREQ("W:000:00:00.000   S:00:00:00.000", p.GetText());
}
