/*
 * Holds the document's settings, keeps them within usable bounds and moves them to and from an
 * archive. Time bases and channel ids are judged by the application's tables, with built-in values
 * where those are empty. Loading resets everything, reads the fields, repairs time bases and
 * ranges and then validates the result, so a load that fails in the body ends with the defaults.
 * StoreBody and LoadBodyFields must keep the same field order. GetWindowSize and
 * ComputeTraceScales turn the settings into a sample count and into drawing factors.
 */
#include "TelvDocData.h"
#include "EngineApp.h"

#include <framework/archive.h>
#include <framework/exceptions.h>

#include <cmath>
#include <cstring>

namespace
{
const int kDefaultTimeBases[] = {15, 30, 60, 120, 240, 480};

// COLORREF keeps red in the low byte, so the first trace is red and the fourth is cyan.
const COLORREF kDefaultColors[TELV_TRACE_COUNT] = {
    0x0000FF, 0x00FFFF, 0x00FF80, 0xFFFF00, 0xFF80FF, 0x8080FF, 0xFF8080, 0x0080FF
};

const unsigned short kDefaultConfig[TELV_CONFIG_WORDS] = {
    0x1048, 0x3F77, 0, 0, 0x0400, 0x0400, 0, 0, 0
};

const unsigned long kDefaultRegisterSets[TELV_REGISTER_SETS][2] = {
    {0x3F771048, 0x00001000}, {0x1008003F, 0x00001000}, {0x3F771048, 0x00001100}
};
}

int DefaultSamplesPerDiv()
{
    // The third table entry is the default; a table with fewer than three entries gives the
    // built-in 60.
    if (theApp.m_TimeBases.GetCount() > 2)
        return theApp.m_TimeBases.GetAt(2).nSamplesPerDiv;
    return kDefaultTimeBases[2];
}

bool IsTimeBaseValue(int spd)
{
    const int n = theApp.m_TimeBases.GetCount();
    if (n == 0)
    {
        for (int v : kDefaultTimeBases)
            if (v == spd)
                return true;
        return false;
    }
    for (int i = 0; i < n; ++i)
    {
        const int v = theApp.m_TimeBases.GetAt(i).nSamplesPerDiv;
        // Ten divisions must fit into the 4800 points of a trace buffer, so a table entry above
        // 480 is not accepted even when it matches.
        if (v == spd && v > 0 && v * TELV_DIVISIONS <= TELV_TRACE_POINTS)
            return true;
    }
    return false;
}

bool IsUsableRange(double minimum, double maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return false;
    // The span divides the plot height: it must be a normal positive number.
    const double span = maximum - minimum;
    // The normal-number test also refuses a span that overflows, such as -1e308 to 1e308, and one
    // too tiny to divide by.
    return span > 0.0 && std::isnormal(span);
}

void RepairRange(double& minimum, double& maximum)
{
    // 5 to 5 becomes 4 to 5, and 10 to 2 becomes 1 to 2. Limits that are not finite stay as they
    // are, and for a huge maximum subtracting 1 changes nothing, so callers still have to test the
    // result with IsUsableRange.
    if (std::isfinite(minimum) && std::isfinite(maximum) && minimum >= maximum)
        minimum = maximum - 1.0;
}

bool IsChannelIdValid(int id)
{
    if (id == -1)
        return true;
    // This bound holds whatever the table lists: the value of id 14 lies in element 15, the last
    // of the 16 in _STRUCT_MESSWERTE.
    if (id < 0 || id > TELV_MAX_CHANNEL_ID)
        return false;
    const int n = theApp.m_ChannelDefs.GetCount();
    if (n == 0)
        return id != 3;
    for (int i = 0; i < n; ++i)
        if (theApp.m_ChannelDefs.GetAt(i).nId == id)
            return true;
    return false;
}

CTelvDocData::CTelvDocData()
    : m_hDocWnd(nullptr), m_nRecordedCount(0), m_nRingWritePos(0), m_bSchema1File(0), m_bConverted(0)
{
    // The trace buffers are cleared here because ResetToDefaults leaves them alone.
    std::memset(m_Traces, 0, sizeof(m_Traces));
    ResetToDefaults();
}

// Does not touch m_bSchema1File or m_bConverted. LoadBody calls this while m_bSchema1File still
// has to select the layout, and callers that want the converted mark gone clear it themselves.
void CTelvDocData::ResetToDefaults()
{
    m_nDisplayMode = TELV_DISPLAY_TIME;
    m_nSamplesPerDivTime = DefaultSamplesPerDiv();
    m_nSamplesPerDivXY = DefaultSamplesPerDiv();
    m_bAccumulate = 0;
    m_bAccumulateRestart = 0;
    m_bCircleScale = 0;
    m_bLegend = 1;
    m_bAntialias = 0;
    for (int mode = 0; mode < TELV_DISPLAY_MODES; ++mode)
    {
        for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        {
            _STRUCT_DATENSPUR_PARAM& p = m_TraceParam[mode][t];
            p.bEnabled = 0;
            // Traces start as lines in the time display (0) and as points in the X/Y display (1).
            p.nMode = mode;
            p.nChannelA = -1;
            p.nChannelAIndex = -1;
            p.dMinA = -1000.0;
            p.dMaxA = 1000.0;
            p.nChannelB = -1;
            p.nChannelBIndex = -1;
            p.dMinB = -1000.0;
            p.dMaxB = 1000.0;
            p.nOffsetY = 0;
            p.crColor = kDefaultColors[t];
        }
    }
    m_byEepId = 0x99;
    std::memcpy(m_wConfig, kDefaultConfig, sizeof(m_wConfig));
    std::memcpy(m_dwRegisterSet, kDefaultRegisterSets, sizeof(m_dwRegisterSet));
}

// Checks both display modes and also disabled traces, so a single bad channel or range makes the
// whole set invalid.
bool CTelvDocData::ValidateSettings() const
{
    if (m_nDisplayMode != TELV_DISPLAY_TIME && m_nDisplayMode != TELV_DISPLAY_XY)
        return false;
    if (!IsTimeBaseValue(m_nSamplesPerDivTime) || !IsTimeBaseValue(m_nSamplesPerDivXY))
        return false;
    for (int mode = 0; mode < TELV_DISPLAY_MODES; ++mode)
    {
        for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        {
            const _STRUCT_DATENSPUR_PARAM& p = m_TraceParam[mode][t];
            if (!IsChannelIdValid(p.nChannelA) || !IsChannelIdValid(p.nChannelB))
                return false;
            if (!IsUsableRange(p.dMinA, p.dMaxA) || !IsUsableRange(p.dMinB, p.dMaxB))
                return false;
        }
    }
    return true;
}

int CTelvDocData::GetWindowSize() const
{
    const int spd = (CurrentMode() == TELV_DISPLAY_XY) ? m_nSamplesPerDivXY : m_nSamplesPerDivTime;
    if (spd < 1)
        return 1;
    // Testing before multiplying caps the window at the buffer size and keeps the product from
    // overflowing. 60 samples per division give 600, and 480 or more give 4800.
    if (spd > TELV_TRACE_POINTS / TELV_DIVISIONS)
        return TELV_TRACE_POINTS;
    return spd * TELV_DIVISIONS;
}

// Computes factors for pixel = value * scale + offset. The vertical scale is negative because
// pixel rows count downwards.
void CTelvDocData::ComputeTraceScales(float width, float height)
{
    const int mode = CurrentMode();
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
    {
        const _STRUCT_DATENSPUR_PARAM& p = m_TraceParam[mode][t];
        _STRUCT_DATENSPUR& tr = m_Traces[t];
        if (mode == TELV_DISPLAY_TIME)
        {
            const double h = static_cast<double>(height) - 20.0;
            // Only local copies are repaired; the stored limits stay as they were set.
            double mn = p.dMinA, mx = p.dMaxA;
            RepairRange(mn, mx);
            const double range = mx - mn;
            const int spd = m_nSamplesPerDivTime > 0 ? m_nSamplesPerDivTime : 1;
            tr.dScaleX = static_cast<double>(width) / (spd * TELV_DIVISIONS);
            tr.dOffsetX = 0.0;
            if (IsUsableRange(mn, mx))
            {
                // With height 420, limits -1000 to 1000 and no offset, h is 400, the scale -0.2
                // and the offset 200: the value 1000 lands on row 0 and -1000 on row 400.
                tr.dScaleY = -h / range;
                tr.dOffsetY = static_cast<double>(p.nOffsetY) + h * mx / range;
            }
            else
            {
                // Without a usable range each value falls on a flat line at half height, and
                // nothing is divided by the span.
                tr.dScaleY = 0.0;
                tr.dOffsetY = static_cast<double>(p.nOffsetY) + h / 2.0;
            }
            tr.dValuePerDiv = range / TELV_DIVISIONS;
        }
        else
        {
            const float w = width - 100.0f;
            const float v = height - 120.0f;
            // The shorter side serves both axes, so the plot is a square and a circle stays round
            // when both ranges are equal.
            const double m = (w < v) ? w : v;
            double minA = p.dMinA, maxA = p.dMaxA, minB = p.dMinB, maxB = p.dMaxB;
            RepairRange(minA, maxA);
            RepairRange(minB, maxB);
            const double rx = maxA - minA;
            const double ry = maxB - minB;
            if (IsUsableRange(minA, maxA))
            {
                tr.dScaleX = m / rx;
                // The middle of the range lands on the middle of the area. With width 500, height
                // 520 and limits 0 to 100, m is 400, the scale 4 and the offset 50, so 0 is drawn
                // at 50, 50 at 250 and 100 at 450.
                tr.dOffsetX = w / 2.0 + 50.0 - (maxA + minA) * m / (2.0 * rx);
            }
            else
            {
                tr.dScaleX = 0.0;
                tr.dOffsetX = w / 2.0 + 50.0;
            }
            if (IsUsableRange(minB, maxB))
            {
                tr.dScaleY = -m / ry;
                tr.dOffsetY = (maxB + minB) * m / (2.0 * ry) + v / 2.0 + 50.0;
            }
            else
            {
                tr.dScaleY = 0.0;
                tr.dOffsetY = v / 2.0 + 50.0;
            }
        }
    }
}

namespace
{
void StoreTraceParam(CArchive& ar, const _STRUCT_DATENSPUR_PARAM& p)
{
    // The file order differs from the struct: the colour comes early and each maximum precedes its
    // minimum. One trace takes 64 bytes, eight 4-byte fields and four doubles, and LoadTraceParam
    // must read them in exactly this order.
    ar << static_cast<LONG>(p.bEnabled) << static_cast<LONG>(p.nMode) << static_cast<DWORD>(p.crColor)
       << static_cast<LONG>(p.nChannelA) << static_cast<LONG>(p.nChannelAIndex) << p.dMaxA << p.dMinA
       << static_cast<LONG>(p.nChannelB) << static_cast<LONG>(p.nChannelBIndex) << p.dMaxB << p.dMinB
       << static_cast<LONG>(p.nOffsetY);
}

void LoadTraceParam(CArchive& ar, _STRUCT_DATENSPUR_PARAM& p)
{
    LONG enabled, mode, chA, chAIndex, chB, chBIndex, offset;
    DWORD color;
    double maxA, minA, maxB, minB;
    ar >> enabled >> mode >> color >> chA >> chAIndex >> maxA >> minA >> chB >> chBIndex >> maxB >> minB >> offset;
    p.bEnabled = enabled;
    p.nMode = mode;
    p.crColor = color;
    p.nChannelA = chA;
    p.nChannelAIndex = chAIndex;
    p.dMaxA = maxA;
    p.dMinA = minA;
    p.nChannelB = chB;
    p.nChannelBIndex = chBIndex;
    p.dMaxB = maxB;
    p.dMinB = minB;
    p.nOffsetY = offset;
}

// Bytes of a schema-1 file between its class record and its EEPROM image.
const UINT kSchema1SkippedBytes = 75;
}

void CTelvDocData::StoreBody(CArchive& ar) const
{
    ar << static_cast<BYTE>(m_byEepId);
    for (unsigned short w : m_wConfig)
        ar << static_cast<WORD>(w);
    for (int i = 0; i < TELV_REGISTER_SETS; ++i)
        ar << static_cast<DWORD>(m_dwRegisterSet[i][0]) << static_cast<DWORD>(m_dwRegisterSet[i][1]);
    // m_bAccumulateRestart is not stored, so a load leaves it at its default of 0.
    ar << static_cast<LONG>(m_nDisplayMode) << static_cast<LONG>(m_nSamplesPerDivTime)
       << static_cast<LONG>(m_nSamplesPerDivXY) << static_cast<LONG>(m_bAccumulate)
       << static_cast<LONG>(m_bCircleScale) << static_cast<LONG>(m_bLegend) << static_cast<LONG>(m_bAntialias);
    // Traces are the outer loop although the array is indexed by mode first: the file holds trace
    // 0 for time, trace 0 for X/Y, then trace 1. Swapping the loops here or in the loader would
    // mix up the settings.
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        for (int mode = 0; mode < TELV_DISPLAY_MODES; ++mode)
            StoreTraceParam(ar, m_TraceParam[mode][t]);
}

void CTelvDocData::LoadBody(CArchive& ar, UINT nSchema)
{
    // Needed before reading because the older form supplies only the id and the configuration
    // words; the remaining settings must come from the defaults.
    ResetToDefaults();
    try
    {
        LoadBodyFields(ar, nSchema);
    }
    catch (CException*)
    {
        // Nothing half-read stays behind.
        ResetToDefaults();
        m_bConverted = 0;
        // Passed on so that the caller learns of the failure and can report it.
        throw;
    }
}

void CTelvDocData::LoadBodyFields(CArchive& ar, UINT)
{
    // The test made before opening selects the layout; the schema number passed in is not used.
    if (m_bSchema1File)
    {
        BYTE skipped[kSchema1SkippedBytes];
        // EnsureRead throws when fewer bytes are left, so a truncated file ends up in the handler
        // of LoadBody.
        ar.EnsureRead(skipped, sizeof(skipped));
        BYTE id;
        ar >> id;
        WORD words[TELV_CONFIG_WORDS];
        for (WORD& w : words)
            ar >> w;
        // The members are set only after the id and all words have been read.
        m_byEepId = id;
        for (int i = 0; i < TELV_CONFIG_WORDS; ++i)
            m_wConfig[i] = words[i];
        // Makes OnSaveDocument ask before the file is replaced by one in the current form.
        m_bConverted = 1;
        return;
    }

    BYTE id;
    ar >> id;
    m_byEepId = id;
    for (unsigned short& w : m_wConfig)
    {
        WORD v;
        ar >> v;
        w = v;
    }
    for (int i = 0; i < TELV_REGISTER_SETS; ++i)
    {
        DWORD a, b;
        ar >> a >> b;
        m_dwRegisterSet[i][0] = a;
        m_dwRegisterSet[i][1] = b;
    }
    LONG v[7];
    for (LONG& x : v)
        ar >> x;
    // The elements of v follow the order in which StoreBody writes them.
    m_nDisplayMode = v[0];
    m_nSamplesPerDivTime = v[1];
    m_nSamplesPerDivXY = v[2];
    m_bAccumulate = v[3];
    m_bCircleScale = v[4];
    m_bLegend = v[5];
    m_bAntialias = v[6];
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        for (int mode = 0; mode < TELV_DISPLAY_MODES; ++mode)
            LoadTraceParam(ar, m_TraceParam[mode][t]);

    // Repairs that keep a file usable: a time base that does not exist becomes the
    // default one, an empty or reversed range ends one unit below its maximum.
    if (!IsTimeBaseValue(m_nSamplesPerDivTime))
        m_nSamplesPerDivTime = DefaultSamplesPerDiv();
    if (!IsTimeBaseValue(m_nSamplesPerDivXY))
        m_nSamplesPerDivXY = DefaultSamplesPerDiv();
    for (int mode = 0; mode < TELV_DISPLAY_MODES; ++mode)
        for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        {
            // Must come before ValidateSettings, which would otherwise reject the whole file for a
            // range such as 5 to 5.
            RepairRange(m_TraceParam[mode][t].dMinA, m_TraceParam[mode][t].dMaxA);
            RepairRange(m_TraceParam[mode][t].dMinB, m_TraceParam[mode][t].dMaxB);
        }

    // The file is outside input: what is used as an index or a size must be sound.
    if (!ValidateSettings())
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

const unsigned char g_Schema1Header[TELV_SCHEMA1_HEADER_SIZE] = {
    0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'T', 'e', 'l', 'v', 'D', 'o', 'c'
};

bool IsSchema1DocumentFile(const char* path, const char* extension)
{
    if (!path || !extension)
        return false;
    // The dot counts only when it comes after the last separator: "C:\a.telv\data" has no
    // extension.
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '\\');
    const char* fwd = std::strrchr(path, '/');
    if (!dot || (slash && dot < slash) || (fwd && dot < fwd) || std::strcmp(dot, extension) != 0)
        return false;
    // Share mode 0 makes the open fail while another handle has the file open for reading or
    // writing, and the answer is then false. The handle must also be closed again before the
    // document itself is opened.
    HANDLE h = ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    unsigned char head[TELV_SCHEMA1_HEADER_SIZE];
    DWORD got = 0;
    const BOOL ok = ::ReadFile(h, head, sizeof(head), &got, nullptr);
    LARGE_INTEGER size;
    // If the size query fails, -1 remains, which is no file's size, so the comparison below cannot
    // succeed by accident.
    size.QuadPart = -1;
    ::GetFileSizeEx(h, &size);
    ::CloseHandle(h);
    return ok && got == sizeof(head) && std::memcmp(head, g_Schema1Header, sizeof(head)) == 0 &&
           size.QuadPart == TELV_SCHEMA1_FILE_SIZE;
}

void CTelvDocData::SerializeDocument(CArchive& ar, CRuntimeClass* pClass)
{
    if (ar.IsStoring())
    {
        // The class record has to come first, since loading takes the schema number from it before
        // reading the body.
        ar.WriteClass(pClass);
        StoreBody(ar);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(pClass, &schema);
    // A newer schema is refused before LoadBody runs, so none of its fields are read with the
    // wrong layout.
    if (schema > TELV_DOC_SCHEMA)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    LoadBody(ar, schema);
}
