#include "OnlineMessungGrafik.h"

#include "EngineApp.h"
#include "GdiPlusBitmap.h"
#include "TelvDoc.h"
#include "TelvMessages.h"
#include "TelvModell.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
enum { IDS_PACKETS_LOST = 298 };

const COnlineMessungGrafik::TextStyle kSmallText = {11.0f, false, Gdiplus::StringAlignmentNear,
                                                    Gdiplus::StringAlignmentNear};

std::wstring Widen(const CString& text)
{
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), &out[0], n);
    return out;
}

bool IsFinitePoint(const _STRUCT_TRACE_POINT& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Keeps the smoothing mode of a graphics object and puts it back at the end of a step.
class SmoothingOff
{
public:
    explicit SmoothingOff(Gdiplus::Graphics& g) : m_g(g), m_mode(g.GetSmoothingMode())
    {
        m_g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    }
    ~SmoothingOff() { m_g.SetSmoothingMode(m_mode); }

private:
    Gdiplus::Graphics& m_g;
    Gdiplus::SmoothingMode m_mode;
};
}

Gdiplus::ARGB TelvArgbOf(COLORREF cr)
{
    return 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(cr)) << 16) |
           (static_cast<Gdiplus::ARGB>(GetGValue(cr)) << 8) | GetBValue(cr);
}

COnlineMessungGrafik::COnlineMessungGrafik()
    : m_nFirstVisible(0), m_nRecorded(0), m_nLastWritePos(0), m_nViewLength(0), m_nCursorSample(CURSOR_NONE),
      m_fCursorX(0.0f), m_bNavigation(0), m_bFollowing(0), m_fX(0.0f), m_fY(0.0f), m_fWidth(0.0f),
      m_fHeight(0.0f), m_pAccumulation(nullptr), m_nSmoothing(Gdiplus::SmoothingModeNone),
      m_pTraceCopy(new _STRUCT_DATENSPUR[TELV_TRACE_COUNT]), m_fThumbX(0.0f), m_fThumbTop(0.0f),
      m_fThumbWidth(0.0f), m_fThumbBottom(0.0f), m_pDoc(nullptr), m_rcGraph(0, 0, 0, 0), m_pDlg(nullptr),
      m_pScrollBar(nullptr), m_pEndButton(nullptr), m_dAverageFps(DBL_MAX)
{
    std::memset(m_Lines, 0, sizeof(m_Lines));
    std::memset(m_pTraceCopy, 0, sizeof(_STRUCT_DATENSPUR) * TELV_TRACE_COUNT);
    TelvEnsureGdiplus();
}

COnlineMessungGrafik::~COnlineMessungGrafik()
{
    delete m_pAccumulation;
    delete[] m_pTraceCopy;
}

int COnlineMessungGrafik::DisplayMode() const
{
    return m_pDoc ? m_pDoc->CurrentMode() : TELV_DISPLAY_TIME;
}

const _STRUCT_DATENSPUR_PARAM& COnlineMessungGrafik::Param(int nTrace) const
{
    return m_pDoc->m_TraceParam[DisplayMode()][nTrace];
}

int COnlineMessungGrafik::SamplesPerDivOf(CTelvDoc* pDoc)
{
    if (!pDoc)
        return DefaultSamplesPerDiv();
    int& spd = pDoc->CurrentMode() == TELV_DISPLAY_XY ? pDoc->m_nSamplesPerDivXY : pDoc->m_nSamplesPerDivTime;
    if (!IsTimeBaseValue(spd))
        spd = DefaultSamplesPerDiv();
    return spd;
}

void COnlineMessungGrafik::BuildGridLines()
{
    const float x = m_fX, y = m_fY, w = m_fWidth, h = m_fHeight;
    const float plot = h - OVERVIEW_HEIGHT;
    m_Lines[0] = {x, plot / 2 + y, w, plot / 2 + y};
    m_Lines[1] = {w / 2 + x, y, w / 2 + x, plot};
    static const int kSteps[8] = {1, 2, 3, 4, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i)
    {
        const float X = static_cast<float>(static_cast<int>(kSteps[i] * (w / 10) + 0.5f)) + x;
        m_Lines[2 + i] = {X, y, X, plot};
        const float Y = static_cast<float>(static_cast<int>(kSteps[i] * (plot / 10) + 0.5f)) + y;
        m_Lines[10 + i] = {x, Y, w, Y};
    }
    m_Lines[18] = {x, plot, w, plot};
}

void COnlineMessungGrafik::CopyTraces()
{
    // The calculation worker writes the document's buffers under the trace processor's
    // lock; a copy taken under the same lock never mixes two batches.
    CTraceProcessor* proc = m_pDoc->m_pTraceProcessor;
    if (proc)
        proc->m_lock.Lock();
    std::memcpy(m_pTraceCopy, m_pDoc->m_Traces, sizeof(_STRUCT_DATENSPUR) * TELV_TRACE_COUNT);
    if (proc)
        proc->m_lock.Unlock();
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        m_pTraceCopy[t].nCount = std::max(0, std::min<int>(m_pTraceCopy[t].nCount, TELV_TRACE_POINTS));
}

void COnlineMessungGrafik::Update(CTelvDoc* pDoc, const CRect& rcGraph, CWnd* pDlg, CScrollBar* pScrollBar,
                                  CWnd* pEndButton, int nNavigation, int nRefresh)
{
    // 1. Arguments.
    m_pDoc = pDoc;
    m_rcGraph = rcGraph;
    m_pDlg = pDlg;
    m_pScrollBar = pScrollBar;
    m_pEndButton = pEndButton;
    m_bNavigation = nNavigation;
    if (!m_pDoc)
        return;
    m_nSmoothing = m_pDoc->m_bAntialias ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone;

    // 2. Geometry.
    const float w = static_cast<float>(rcGraph.right - rcGraph.left);
    const float h = static_cast<float>(rcGraph.bottom - rcGraph.top);
    if (m_fX != 0.0f || m_fY != 0.0f || m_fWidth != w || m_fHeight != h)
    {
        m_fX = 0.0f;
        m_fY = 0.0f;
        m_fWidth = w;
        m_fHeight = h;
        BuildGridLines();
    }

    // 3. Counts.
    m_nRecorded = m_pDoc->m_nRecordedCount == INT_MAX ? 0 : std::max(0, m_pDoc->m_nRecordedCount);
    m_nViewLength = SamplesPerDivOf(m_pDoc) * TELV_DIVISIONS;

    // 4. Following.
    int following = m_bFollowing;
    if (nNavigation == 0 || m_nRecorded == 0)
    {
        SCROLLINFO si;
        std::memset(&si, 0, sizeof(si));
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (!m_pScrollBar || !m_pScrollBar->m_hWnd || !m_pScrollBar->GetScrollInfo(&si, SIF_RANGE | SIF_PAGE | SIF_POS))
            std::memset(&si, 0, sizeof(si));
        following = static_cast<double>(si.nPage) >= static_cast<double>(si.nMax - si.nPos) * 0.9 ? 1 : 0;
        if (following)
            m_nFirstVisible = m_nRecorded > m_nViewLength ? m_nRecorded - m_nViewLength : 0;
    }
    else
    {
        following = 0;
    }

    // 5. Scroll bar.
    UpdateScrollBar(following);

    // 6. No cursor at the start of the recording or in X/Y mode.
    if (m_nFirstVisible == 0 || DisplayMode() == TELV_DISPLAY_XY)
        m_nCursorSample = CURSOR_NONE;

    const int maxCount = theApp.m_Options.nMaxSampleCount;
    // 7. The cursor keeps its screen place while new data arrive.
    if (m_nCursorSample != CURSOR_NONE)
    {
        if ((following || m_nRecorded == maxCount) && theApp.m_bMeasuring)
        {
            const int writePos = m_pDoc->m_nRingWritePos;
            int delta = writePos - m_nLastWritePos;
            if (delta < 0)
                delta += m_nRecorded;
            if (following && m_nRecorded != maxCount)
                m_nCursorSample += delta;
            m_pDoc->LoadCursorValues(m_nCursorSample);
            m_nLastWritePos = writePos;
        }
        m_fCursorX = w > 0 ? (m_nCursorSample - m_nFirstVisible) / (m_nViewLength / w) : 0.0f;
    }

    // 8. Data.
    bool fetch = false;
    bool copy = true;
    if (!following && m_nRecorded != maxCount && m_nFirstVisible != 0)
    {
        if (nNavigation == 0 && nRefresh == 0)
            copy = false;
        else
        {
            m_pDoc->SetTraceScales(1, 0, 0, w, h);
            fetch = true;
        }
    }
    else
    {
        m_pDoc->SetTraceScales((nNavigation || nRefresh) ? 1 : 0, 0, 0, w, h);
        fetch = !(nNavigation == 0 && nRefresh == 0 && following == 1);
    }
    if (fetch && m_pDoc->m_pTraceProcessor)
    {
        int first = m_nFirstVisible;
        if (m_nRecorded == maxCount && first < 100)
            first = 100;
        m_pDoc->m_pTraceProcessor->FetchRange(first, m_pDoc->m_nRingWritePos, m_nRecorded);
    }
    if (copy)
        CopyTraces();

    // 9. A fresh accumulation surface when asked for.
    if (m_pDoc->m_bAccumulateRestart)
    {
        m_pDoc->m_bAccumulateRestart = 0;
        delete m_pAccumulation;
        m_pAccumulation = nullptr;
        const int bw = static_cast<int>(w), bh = static_cast<int>(h);
        if (bw > 0 && bh > 0)
        {
            m_pAccumulation = new Gdiplus::Bitmap(bw, bh, PixelFormat32bppARGB);
            if (m_pAccumulation->GetLastStatus() != Gdiplus::Ok)
            {
                delete m_pAccumulation;
                m_pAccumulation = nullptr;
            }
            else
            {
                Gdiplus::Graphics clear(m_pAccumulation);
                clear.Clear(Gdiplus::Color(0, 0, 0, 0));
            }
        }
    }

    // 10.
    m_bFollowing = following;
}

void COnlineMessungGrafik::UpdateScrollBar(int bFollowing)
{
    const float w = m_fWidth, h = m_fHeight;
    m_fThumbX = 15.0f;
    m_fThumbWidth = w - 30.0f;
    SCROLLINFO si;
    std::memset(&si, 0, sizeof(si));
    si.cbSize = sizeof(si);
    if (DisplayMode() == TELV_DISPLAY_TIME && m_nRecorded > m_nViewLength)
    {
        if (m_nFirstVisible > m_nRecorded - m_nViewLength)
            m_nFirstVisible = m_nRecorded - m_nViewLength;
        if (m_nFirstVisible < 0)
            m_nFirstVisible = 0;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = m_nRecorded;
        si.nPage = static_cast<UINT>(m_nViewLength);
        si.nPos = m_nFirstVisible;
        if (m_pScrollBar && m_pScrollBar->m_hWnd)
        {
            m_pScrollBar->EnableScrollBar(ESB_ENABLE_BOTH);
            m_pScrollBar->SetScrollInfo(&si, TRUE);
        }
        if (m_nRecorded > 0)
        {
            m_fThumbX = static_cast<float>(m_nFirstVisible) * (w - 30.0f) / m_nRecorded + 15.0f;
            m_fThumbWidth = std::max(1.0f, static_cast<float>(m_nViewLength) * (w - 30.0f) / m_nRecorded);
        }
        if (m_pEndButton && m_pEndButton->m_hWnd)
            m_pEndButton->EnableWindow(bFollowing ? FALSE : TRUE);
    }
    else
    {
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        if (m_pScrollBar && m_pScrollBar->m_hWnd)
            m_pScrollBar->SetScrollInfo(&si, TRUE);
        if (m_pEndButton && m_pEndButton->m_hWnd)
            m_pEndButton->EnableWindow(FALSE);
    }
    m_fThumbTop = h - 15.0f;
    m_fThumbBottom = h - 5.0f;
}

void COnlineMessungGrafik::PostInvalidate(bool bSend)
{
    if (!m_pDlg || !m_pDlg->m_hWnd)
        return;
    if (bSend)
        ::SendMessageA(m_pDlg->m_hWnd, WM_USER_ONLINE_MESSUNG_GRAFIK_INVALIDATE, 0, 0);
    else
        ::PostMessageA(m_pDlg->m_hWnd, WM_USER_ONLINE_MESSUNG_GRAFIK_INVALIDATE, 0, 0);
}

void COnlineMessungGrafik::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (!pScrollBar || pScrollBar != m_pScrollBar || !m_pDoc)
        return;
    const int step = SamplesPerDivOf(m_pDoc);
    const int first = m_nFirstVisible;
    const int rest = m_nRecorded - m_nViewLength - first;
    int next = first;
    // Line steps move by a division's samples, page steps by a view, never beyond the ends.
    int amount = 0, direction = 0;
    switch (nSBCode)
    {
    case SB_LINELEFT: amount = std::min(step, first); direction = -1; break;
    case SB_LINERIGHT: amount = std::min(step, rest); direction = 1; break;
    case SB_PAGELEFT: amount = std::min(m_nViewLength, first); direction = -1; break;
    case SB_PAGERIGHT: amount = std::min(m_nViewLength, rest); direction = 1; break;
    case SB_ENDSCROLL:
        // The bar ends its tracking on a position of its own stepping (one position per
        // arrow step); the thumb belongs where the view is.
        UpdateScrollBar(m_bFollowing);
        return;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
    {
        SCROLLINFO si;
        std::memset(&si, 0, sizeof(si));
        if (!pScrollBar->m_hWnd || !pScrollBar->GetScrollInfo(&si, SIF_TRACKPOS))
            return;
        next = std::max(0, std::min(si.nTrackPos, m_nRecorded - m_nViewLength));
        if (next == first)
            return;
        break;
    }
    default:
        return;
    }
    if (direction != 0)
    {
        if (amount < 1)
            return;
        next = first + direction * amount;
    }
    m_nFirstVisible = next;
    Update(m_pDoc, m_rcGraph, m_pDlg, m_pScrollBar, m_pEndButton, 1, 0);
    PostInvalidate(true);
}

void COnlineMessungGrafik::OnMouseMessage(const MSG* pMsg)
{
    if (!pMsg || !m_pDoc || DisplayMode() != TELV_DISPLAY_TIME)
        return;
    if (pMsg->message != WM_MOUSEMOVE && pMsg->message != WM_LBUTTONDOWN && pMsg->message != WM_RBUTTONDOWN)
        return;
    if (!m_pDlg || !m_pDlg->m_hWnd)
        return;
    POINT pt = pMsg->pt;
    ::ScreenToClient(m_pDlg->m_hWnd, &pt);
    CRect plot(m_rcGraph);
    plot.bottom -= OVERVIEW_HEIGHT;
    if (!plot.PtInRect(pt) || m_nRecorded <= 0)
        return;
    const float w = m_fWidth;
    const float px = static_cast<float>(pt.x - m_rcGraph.left);
    HCURSOR sizing = ::LoadCursor(nullptr, IDC_SIZEWE);
    if (m_nCursorSample != CURSOR_NONE && std::fabs(px - m_fCursorX) <= 5.0f)
        ::SetCursor(sizing);
    if (pMsg->wParam == MK_LBUTTON)
    {
        ::SetCursor(sizing);
        if (w <= 0)
            return;
        const float perPixel = static_cast<float>(m_nViewLength) / w;
        const int index = std::min(static_cast<int>(px * perPixel + 0.5f), m_nViewLength - 1);
        if (index > m_nRecorded)
            return;
        if (m_nCursorSample == CURSOR_NONE)
            Update(m_pDoc, m_rcGraph, m_pDlg, m_pScrollBar, m_pEndButton, 1, 0);
        m_nCursorSample = m_nFirstVisible + index;
        m_fCursorX = index / perPixel;
        m_nLastWritePos = m_pDoc->m_nRingWritePos;
        m_pDoc->LoadCursorValues(m_nCursorSample);
        PostInvalidate(false);
    }
    else if (pMsg->wParam == MK_RBUTTON)
    {
        m_nCursorSample = CURSOR_NONE;
        PostInvalidate(false);
    }
}

// ---- drawing ----

void COnlineMessungGrafik::DrawString(Gdiplus::Graphics& g, const CString& text, const TextStyle& style, float x,
                                      float y, Gdiplus::ARGB color)
{
    const std::wstring wide = Widen(text);
    Gdiplus::Font font(L"Tahoma", style.fSize, style.bBold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular,
                       Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetLineAlignment(style.nLine);
    format.SetAlignment(style.nAlign);
    Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
    g.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::PointF(x, y), &format, &brush);
}

float COnlineMessungGrafik::MeasureString(Gdiplus::Graphics& g, const CString& text, const TextStyle& style)
{
    const std::wstring wide = Widen(text);
    if (wide.empty())
        return 0.0f;
    Gdiplus::Font font(L"Tahoma", style.fSize, style.bBold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular,
                       Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetLineAlignment(style.nLine);
    format.SetAlignment(style.nAlign);
    Gdiplus::RectF bounds;
    g.MeasureString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::PointF(0.0f, 0.0f), &format,
                    &bounds);
    return bounds.Width;
}

void COnlineMessungGrafik::Draw(Gdiplus::Graphics& g)
{
    if (!m_pDoc)
        return;
    const float w = m_fWidth, h = m_fHeight;
    g.SetPageUnit(Gdiplus::UnitPixel);
    {
        Gdiplus::SolidBrush black{Gdiplus::Color(ARGB_BACK)};
        g.FillRectangle(&black, 0.0f, 0.0f, w, h);
    }
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothing));
    DrawGrid(g);
    DrawOverview(g);
    if (IsAdapterOpen() && theApp.m_nChipType != 0)
    {
        g.ExcludeClip(Gdiplus::RectF(0.0f, h - OVERVIEW_HEIGHT, w, static_cast<float>(OVERVIEW_HEIGHT)));
        if (!m_pDoc->m_bAccumulate || m_bNavigation)
        {
            DrawTraces(g);
        }
        else if (m_pAccumulation)
        {
            {
                Gdiplus::Graphics acc(m_pAccumulation);
                acc.SetPageUnit(Gdiplus::UnitPixel);
                acc.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothing));
                DrawTraces(acc);
            }
            Gdiplus::CachedBitmap cached(m_pAccumulation, &g);
            if (cached.GetLastStatus() == Gdiplus::Ok)
                g.DrawCachedBitmap(&cached, static_cast<INT>(m_fX), static_cast<INT>(m_fY));
            else
                g.DrawImage(m_pAccumulation, static_cast<INT>(m_fX), static_cast<INT>(m_fY));
        }
        g.ResetClip();
        if (m_nCursorSample != CURSOR_NONE)
            DrawCursor(g);
    }
    if (m_pDoc->m_bLegend)
        DrawLegend(g);
    DrawFrameRate(g);
    if (theApp.m_bPacketsLost)
        DrawPacketsLost(g);
}

void COnlineMessungGrafik::DrawCircleScale(Gdiplus::Graphics& g, float f, Gdiplus::Pen& pen)
{
    const float W = m_fWidth - 100.0f, H = m_fHeight - 120.0f;
    const float r = std::min(W, H) * 0.5f * f;
    const float cx = W / 2 + 50.0f, cy = H / 2 + 50.0f;
    g.DrawEllipse(&pen, cx - r, cy - r, 2 * r, 2 * r);
    if (!m_pDoc->m_bLegend)
        return;
    CString plus, minus;
    plus.Format("+%.2f", f);
    minus.Format("-%.2f", f);
    TextStyle s = kSmallText;
    DrawString(g, plus, s, cx + 1 + r, cy, ARGB_WHITE);
    s.nLine = Gdiplus::StringAlignmentFar;
    DrawString(g, plus, s, cx + 1, cy - r, ARGB_WHITE);
    s.nLine = Gdiplus::StringAlignmentNear;
    s.nAlign = Gdiplus::StringAlignmentFar;
    DrawString(g, minus, s, cx + 1 - r, cy, ARGB_WHITE);
    s.nAlign = Gdiplus::StringAlignmentNear;
    DrawString(g, minus, s, cx + 2, cy + r, ARGB_WHITE);
}

void COnlineMessungGrafik::DrawGrid(Gdiplus::Graphics& g)
{
    Gdiplus::Pen white{Gdiplus::Color(ARGB_WHITE), 1.0f};
    Gdiplus::Pen grey{Gdiplus::Color(ARGB_GRID), 1.0f};
    const Gdiplus::REAL dashes[2] = {3.0f, 3.0f};
    grey.SetDashPattern(dashes, 2);
    if (DisplayMode() == TELV_DISPLAY_TIME)
    {
        SmoothingOff off(g);
        for (int i = 2; i < 18; ++i)
            g.DrawLine(&grey, m_Lines[i].x1, m_Lines[i].y1, m_Lines[i].x2, m_Lines[i].y2);
    }
    else if (m_pDoc->m_bCircleScale)
    {
        DrawCircleScale(g, 1.0f, grey);
        DrawCircleScale(g, 0.56f, white);
    }
    SmoothingOff off(g);
    for (int i : {0, 1, 18})
        g.DrawLine(&white, m_Lines[i].x1, m_Lines[i].y1, m_Lines[i].x2, m_Lines[i].y2);
}

void COnlineMessungGrafik::DrawOverview(Gdiplus::Graphics& g)
{
    SmoothingOff off(g);
    const float w = m_fWidth, h = m_fHeight;
    Gdiplus::SolidBrush bar{Gdiplus::Color(ARGB_OVERVIEW)};
    g.FillRectangle(&bar, 15.0f, h - 15.0f, w - 30.0f, 11.0f);
    Gdiplus::SolidBrush thumb{Gdiplus::Color(ARGB_THUMB)};
    g.FillRectangle(&thumb, m_fThumbX, m_fThumbTop, m_fThumbWidth, 11.0f);
    Gdiplus::Pen pen{Gdiplus::Color(ARGB_BACK), 1.0f};
    const float l = m_fThumbX, r = m_fThumbX + m_fThumbWidth, t = m_fThumbTop, b = m_fThumbBottom;
    g.DrawLine(&pen, l, t, l, b);
    g.DrawLine(&pen, r, t, r, b);
    g.DrawLine(&pen, l, t, l + 1, t);
    g.DrawLine(&pen, l, b, l + 1, b);
    g.DrawLine(&pen, r, t, r - 1, t);
    g.DrawLine(&pen, r, b, r - 1, b);
}

void COnlineMessungGrafik::DrawTraces(Gdiplus::Graphics& g)
{
    static_assert(sizeof(_STRUCT_TRACE_POINT) == sizeof(Gdiplus::PointF), "trace points are GDI+ points");
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
    {
        const _STRUCT_DATENSPUR_PARAM& p = Param(t);
        if (!p.bEnabled)
            continue;
        const _STRUCT_DATENSPUR& tr = m_pTraceCopy[t];
        const int skip = p.nChannelA == TELV_MAX_CHANNEL_ID ? 1 : 0;
        const int count = tr.nCount;
        if (count <= skip)
            continue;
        const Gdiplus::Color color(TelvArgbOf(p.crColor));
        if (p.nMode == 0)
        {
            Gdiplus::Pen pen(color, 1.0f);
            // Runs of finite points; a point that is not a number breaks the line.
            int start = skip;
            while (start < count)
            {
                while (start < count && !IsFinitePoint(tr.pt[start]))
                    ++start;
                int end = start;
                while (end < count && IsFinitePoint(tr.pt[end]))
                    ++end;
                if (end - start >= 2)
                    g.DrawLines(&pen, reinterpret_cast<const Gdiplus::PointF*>(&tr.pt[start]), end - start);
                start = end;
            }
        }
        else
        {
            Gdiplus::SolidBrush brush(color);
            for (int k = skip; k < count; ++k)
                if (IsFinitePoint(tr.pt[k]))
                    g.FillRectangle(&brush, tr.pt[k].x, tr.pt[k].y, 1.0f, 1.0f);
        }
    }
}

void COnlineMessungGrafik::DrawCursor(Gdiplus::Graphics& g)
{
    SmoothingOff off(g);
    const float w = m_fWidth, h = m_fHeight, cx = m_fCursorX;
    Gdiplus::Pen pen{Gdiplus::Color(ARGB_CURSOR), 1.0f};
    g.DrawLine(&pen, cx, 0.0f, cx, h - 21.0f);
    if (w > 0)
    {
        const float X = m_fThumbX + 1 + m_fThumbWidth * cx / w;
        g.DrawLine(&pen, X, h - 15.0f, X, h - 5.0f);
    }
    Gdiplus::SolidBrush brush{Gdiplus::Color(ARGB_CURSOR)};
    const Gdiplus::PointF top[3] = {{cx - 4, 0.0f}, {cx + 4, 0.0f}, {cx, 8.0f}};
    const Gdiplus::PointF bottom[3] = {{cx - 4, h - 20}, {cx + 4, h - 20}, {cx, h - 28}};
    g.FillPolygon(&brush, top, 3);
    g.FillPolygon(&brush, bottom, 3);
    const _STRUCT_MESSWERTE* values = m_pDoc->m_pTraceProcessor ? &m_pDoc->m_pTraceProcessor->m_Cursor : nullptr;
    float y = 6.0f;
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
    {
        const _STRUCT_DATENSPUR_PARAM& p = Param(t);
        if (!p.bEnabled)
            continue;
        const CTelvApp::_STRUCT_WERTE_XY def = theApp.m_ChannelDefs.GetAt(p.nChannelAIndex);
        const int element = p.nChannelA + 1;
        const double v = (values && element >= 0 && element < TELV_VALUE_COUNT) ? values->dValue[element] : 0.0;
        // The format comes from the program's own channel table.
        CString format, text;
        format.Format("%s %s", (LPCSTR)def.strFormat, (LPCSTR)def.strUnit);
        text.Format(format, v);
        DrawString(g, LocalizeDecimalPoint(text), kSmallText, w - 100.0f, y, TelvArgbOf(p.crColor));
        y += 15.0f;
    }
}

void COnlineMessungGrafik::DrawLegend(Gdiplus::Graphics& g)
{
    const bool time = DisplayMode() == TELV_DISPLAY_TIME;
    const float w = m_fWidth;
    float x = 6.0f, y = 6.0f;
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
    {
        const _STRUCT_DATENSPUR_PARAM& p = Param(t);
        if (!p.bEnabled)
            continue;
        const CTelvApp::_STRUCT_WERTE_XY a = theApp.m_ChannelDefs.GetAt(p.nChannelAIndex);
        CString first, second;
        if (time)
        {
            first.Format("%2d: %s", t + 1, (LPCSTR)a.strName);
            second.Format(" %.3lf %s/div", m_pTraceCopy[t].dValuePerDiv, (LPCSTR)a.strUnit);
            second = LocalizeDecimalPoint(second);
        }
        else
        {
            const CTelvApp::_STRUCT_WERTE_XY b = theApp.m_ChannelDefs.GetAt(p.nChannelBIndex);
            first.Format("%2d: %s / %s", t + 1, (LPCSTR)a.strName, (LPCSTR)b.strName);
        }
        const float width = std::max(MeasureString(g, first, kSmallText), MeasureString(g, second, kSmallText));
        if (width + x > w - 106.0f)
        {
            x = 6.0f;
            y += time ? 28.0f : 15.0f;
        }
        const Gdiplus::ARGB color = TelvArgbOf(p.crColor);
        {
            Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
            g.FillRectangle(&brush, x, y, 9.0f, 9.0f);
        }
        DrawString(g, first, kSmallText, x + 9, y - 2, color);
        if (time)
            DrawString(g, second, kSmallText, x + 9, y + 10, color);
        x += width + 25.0f;
    }
}

void COnlineMessungGrafik::DrawFrameRate(Gdiplus::Graphics& g)
{
    if (!theApp.m_bMakerMode)
        return;
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    if (m_PaintTimer.m_nStart > 0 && CPerfTimer::s_nFrequency > 0)
    {
        const double ms = static_cast<double>(now.QuadPart - m_PaintTimer.m_nStart - CPerfTimer::s_nOverhead) *
                          1000.0 / static_cast<double>(CPerfTimer::s_nFrequency);
        if (ms > 0)
            m_FrameRates.push_back(1000.0 / ms);
        if (m_FrameRates.size() >= 10)
        {
            double sum = 0;
            for (double v : m_FrameRates)
                sum += v;
            m_dAverageFps = sum / static_cast<double>(m_FrameRates.size());
            m_FrameRates.clear();
        }
    }
    CString text;
    if (m_dAverageFps == DBL_MAX)
        text = "--.- fps";
    else
        text.Format("%.1lf fps", m_dAverageFps);
    TextStyle s = kSmallText;
    s.nAlign = Gdiplus::StringAlignmentFar;
    DrawString(g, LocalizeDecimalPoint(text), s, m_fWidth - 6.0f, m_fHeight - 40.0f, ARGB_WHITE);
    m_PaintTimer.Start();
}

void COnlineMessungGrafik::DrawPacketsLost(Gdiplus::Graphics& g)
{
    CString text;
    if (!text.LoadString(IDS_PACKETS_LOST) || text.IsEmpty())
        text = "Datenpakete verloren!";
    const TextStyle s = {12.0f, true, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentFar};
    DrawString(g, text, s, m_fWidth / 2 + 60.0f, m_fHeight - 42.0f, ARGB_WARNING);
}
