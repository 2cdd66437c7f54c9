/*
 * Keeps the scroll, cursor and following state of the scope graph and paints it with GDI+, partly
 * by writing pixels directly. Update has to run before Draw: it takes the document, the size and
 * the controls, settles which samples are visible and copies the traces, and Draw then works from
 * that copy and the stored geometry. Scrolling and mouse input change the same state and then tell
 * the dialog by message that the picture is out of date. Draw builds up layers from the background
 * to the warnings; given the bitmap behind the graphics object, it takes faster pixel paths and
 * falls back to GDI+ where these do not apply.
 */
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
#include <cstdio>

namespace
{
enum { IDS_PACKETS_LOST = 298 };

const COnlineMessungGrafik::TextStyle kSmallText = {11.0f, false, Gdiplus::StringAlignmentNear,
                                                    Gdiplus::StringAlignmentNear};

std::wstring Widen(const CString& text)
{
    // The explicit length keeps the terminating zero out of the count, so the result holds exactly
    // n characters. The first call only asks for the size; an empty text gives n = 0 and an empty
    // string.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), &out[0], n);
    return out;
}

// Tells drawable points from gaps on the GDI+ path of DrawTraces; DrawTracePixels makes the same
// distinction through ToFixed.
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
        // The destructor restores the mode, so the guard must be a named local: its scope is
        // exactly the stretch drawn without smoothing. The graphics object has to outlive it.
        m_g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    }
    ~SmoothingOff() { m_g.SetSmoothingMode(m_mode); }

private:
    Gdiplus::Graphics& m_g;
    Gdiplus::SmoothingMode m_mode;
};
}

// COLORREF holds red in the lowest byte while ARGB holds blue there, so the channels are moved one
// by one and alpha is set to opaque. RGB(255, 128, 0) is 0x000080FF as COLORREF and becomes
// 0xFFFF8000.
Gdiplus::ARGB TelvArgbOf(COLORREF cr)
{
    return 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(cr)) << 16) |
           (static_cast<Gdiplus::ARGB>(GetGValue(cr)) << 8) | GetBValue(cr);
}

// Two start values are markers: DBL_MAX means that no frame rate has been averaged yet, and -1
// means that the scroll bar's state is unknown, so the first UpdateScrollBar with a live bar sets
// it whatever it shows.
COnlineMessungGrafik::COnlineMessungGrafik()
    : m_nFirstVisible(0), m_nRecorded(0), m_nLastWritePos(0), m_nViewLength(0), m_nCursorSample(CURSOR_NONE),
      m_fCursorX(0.0f), m_bNavigation(0), m_bFollowing(0), m_fX(0.0f), m_fY(0.0f), m_fWidth(0.0f),
      m_fHeight(0.0f), m_pAccumulation(nullptr), m_nSmoothing(Gdiplus::SmoothingModeNone),
      m_pTraceCopy(new _STRUCT_DATENSPUR[TELV_TRACE_COUNT]), m_fThumbX(0.0f), m_fThumbTop(0.0f),
      m_fThumbWidth(0.0f), m_fThumbBottom(0.0f), m_pDoc(nullptr), m_rcGraph(0, 0, 0, 0), m_pDlg(nullptr),
      m_pScrollBar(nullptr), m_pEndButton(nullptr), m_dAverageFps(DBL_MAX), m_BackgroundKey{0, 0, 0, 0, 0, 0},
      m_bScrollBarDisabled(-1)
{
    std::memset(m_Lines, 0, sizeof(m_Lines));
    std::memset(m_pTraceCopy, 0, sizeof(_STRUCT_DATENSPUR) * TELV_TRACE_COUNT);
    TelvEnsureGdiplus();
}

COnlineMessungGrafik::~COnlineMessungGrafik()
{
    // The accumulation surface and the trace copy are owned here. The document, dialog, scroll bar
    // and button are borrowed pointers and are left alone.
    delete m_pAccumulation;
    delete[] m_pTraceCopy;
}

int COnlineMessungGrafik::DisplayMode() const
{
    return m_pDoc ? m_pDoc->CurrentMode() : TELV_DISPLAY_TIME;
}

// Time and X/Y mode have separate parameter sets, so the same trace number can have other channels
// and colours after a mode change. A document must be set; DisplayMode copes without one, this
// method does not.
const _STRUCT_DATENSPUR_PARAM& COnlineMessungGrafik::Param(int nTrace) const
{
    return m_pDoc->m_TraceParam[DisplayMode()][nTrace];
}

int COnlineMessungGrafik::SamplesPerDivOf(CTelvDoc* pDoc)
{
    if (!pDoc)
        return DefaultSamplesPerDiv();
    // A reference, not a copy: a value that is no valid time base is replaced in the document
    // itself, so later readers see the corrected one too. Each mode has its own setting.
    int& spd = pDoc->CurrentMode() == TELV_DISPLAY_XY ? pDoc->m_nSamplesPerDivXY : pDoc->m_nSamplesPerDivTime;
    if (!IsTimeBaseValue(spd))
        spd = DefaultSamplesPerDiv();
    return spd;
}

// The order in m_Lines is fixed and DrawGrid relies on it: 0 and 1 are the centre axes, 2 to 9 the
// verticals, 10 to 17 the horizontals and 18 the lower edge of the plot. Right and lower ends are
// given without adding the origin, which holds because Update sets the origin to 0.
void COnlineMessungGrafik::BuildGridLines()
{
    const float x = m_fX, y = m_fY, w = m_fWidth, h = m_fHeight;
    const float plot = h - OVERVIEW_HEIGHT;
    m_Lines[0] = {x, plot / 2 + y, w, plot / 2 + y};
    m_Lines[1] = {w / 2 + x, y, w / 2 + x, plot};
    // Step 5 is left out because the centre axes already stand there.
    static const int kSteps[8] = {1, 2, 3, 4, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i)
    {
        // Rounded to whole pixels so that the lines stay sharp: with a width of 805 and step 3,
        // 241.5 + 0.5 gives 242.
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
    // The count bounds each later walk through the points, so it is forced into 0 to
    // TELV_TRACE_POINTS. This works on the private copy and needs no lock.
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        m_pTraceCopy[t].nCount = std::max(0, std::min<int>(m_pTraceCopy[t].nCount, TELV_TRACE_POINTS));
}

void COnlineMessungGrafik::Update(CTelvDoc* pDoc, const CRect& rcGraph, CWnd* pDlg, CScrollBar* pScrollBar,
                                  CWnd* pEndButton, int nNavigation, int nRefresh)
{
    // 1. Arguments.
    if (pScrollBar != m_pScrollBar)
        m_bScrollBarDisabled = -1;
    // A nonzero nNavigation means that the user moved the view: the first visible sample is kept
    // and following ends. Zero means a refresh for new data, which may pull the view to the newest
    // samples. A nonzero nRefresh asks for the traces to be fetched again even though the view has
    // not moved.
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
    // The grid depends on the size alone, so it is rebuilt only after a change of size.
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
    // The view spans all divisions of the plot. The scroll bar, the cursor and the fetch below use
    // this length, so it must be settled before them.
    m_nViewLength = SamplesPerDivOf(m_pDoc) * TELV_DIVISIONS;

    // 4. Following.
    int following = m_bFollowing;
    if (nNavigation == 0 || m_nRecorded == 0)
    {
        SCROLLINFO si;
        std::memset(&si, 0, sizeof(si));
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // A missing bar or a failed query leaves all values at zero; the test below then reads 0
        // >= 0 and the view follows.
        if (!m_pScrollBar || !m_pScrollBar->m_hWnd || !m_pScrollBar->GetScrollInfo(&si, SIF_RANGE | SIF_PAGE | SIF_POS))
            std::memset(&si, 0, sizeof(si));
        // The view follows when its page covers at least 90 % of the way from the thumb to the
        // end. With a page of 1000 and a maximum of 10000, position 9000 follows (1000 >= 900) and
        // 8800 does not (1000 < 1080). The bar still holds the values of the previous update here,
        // so samples recorded since then do not count against following; UpdateScrollBar must
        // therefore come later.
        following = static_cast<double>(si.nPage) >= static_cast<double>(si.nMax - si.nPos) * 0.9 ? 1 : 0;
        // Puts the newest sample at the right edge: 5000 recorded samples and a view of 1000 start
        // at 4000. A recording shorter than the view starts at 0.
        if (following)
            m_nFirstVisible = m_nRecorded > m_nViewLength ? m_nRecorded - m_nViewLength : 0;
    }
    else
    {
        // Moving the view ends following for now; the next data refresh decides again from the
        // bar's position, so scrolling back to the end resumes it.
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
        // Without following and below the maximum count, the visible samples keep their numbers,
        // so the cursor needs no correction. Otherwise samples move under it and its values have
        // to be loaded again.
        if ((following || m_nRecorded == maxCount) && theApp.m_bMeasuring)
        {
            const int writePos = m_pDoc->m_nRingWritePos;
            int delta = writePos - m_nLastWritePos;
            // The write position has wrapped around. With 1000 recorded samples, a last position
            // of 990 and a new one of 10, -980 + 1000 gives 20 new samples.
            if (delta < 0)
                delta += m_nRecorded;
            // While the recording still grows, the start of the view moves on with the new
            // samples, and the cursor's number moves by the same amount. At the maximum count the
            // number stays as it is and only the values change.
            if (following && m_nRecorded != maxCount)
                m_nCursorSample += delta;
            m_pDoc->LoadCursorValues(m_nCursorSample);
            m_nLastWritePos = writePos;
        }
        // Divides by the samples per pixel: with a view of 1000 samples on 500 pixels, a cursor
        // 300 samples into the view stands at x = 150. This is the reverse of the calculation in
        // OnMouseMessage.
        m_fCursorX = w > 0 ? (m_nCursorSample - m_nFirstVisible) / (m_nViewLength / w) : 0.0f;
    }

    // 8. Data.
    bool fetch = false;
    // Both flags are settled below: fetch asks the trace processor for the visible range, copy
    // takes over the document's buffers. Without a copy, Draw shows the previous one again.
    bool copy = true;
    // A view resting inside a growing recording shows the same samples as before, so a plain
    // refresh neither fetches nor copies. Once the maximum count is reached, or with the view at
    // the start, the copy is renewed each time.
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
        // The fetch is left out only for a plain refresh that follows the newest data; CopyTraces
        // then takes what the document's buffers hold.
        fetch = !(nNavigation == 0 && nRefresh == 0 && following == 1);
    }
    if (fetch && m_pDoc->m_pTraceProcessor)
    {
        int first = m_nFirstVisible;
        // Only the start of the fetch is raised; m_nFirstVisible, the thumb and the cursor go on
        // using the unraised value.
        if (m_nRecorded == maxCount && first < 100)
            first = 100;
        m_pDoc->m_pTraceProcessor->FetchRange(first, m_pDoc->m_nRingWritePos, m_nRecorded);
    }
    if (copy)
        CopyTraces();

    // 9. A fresh accumulation surface when asked for.
    if (m_pDoc->m_bAccumulateRestart)
    {
        // The request is cleared at once, so one request gives one fresh surface. Later pictures
        // go on drawing over it, which is what makes the traces pile up.
        m_pDoc->m_bAccumulateRestart = 0;
        delete m_pAccumulation;
        m_pAccumulation = nullptr;
        const int bw = static_cast<int>(w), bh = static_cast<int>(h);
        if (bw > 0 && bh > 0)
        {
            m_pAccumulation = new Gdiplus::Bitmap(bw, bh, PixelFormat32bppARGB);
            // GDI+ reports a failed allocation through the status, not by a null pointer. The
            // pointer is reset so that Draw can test it and leave the accumulated traces out.
            if (m_pAccumulation->GetLastStatus() != Gdiplus::Ok)
            {
                delete m_pAccumulation;
                m_pAccumulation = nullptr;
            }
            else
            {
                // Starts fully transparent, so that the background and grid show through wherever
                // no trace has been drawn.
                Gdiplus::Graphics clear(m_pAccumulation);
                clear.Clear(Gdiplus::Color(0, 0, 0, 0));
            }
        }
    }

    // 10.
    m_bFollowing = following;
}

namespace
{
// Whether the bar already shows this range, page and position.
bool SameScrollInfo(CScrollBar& bar, const SCROLLINFO& want)
{
    SCROLLINFO si;
    std::memset(&si, 0, sizeof(si));
    si.cbSize = sizeof(si);
    // A failed query counts as different, so the caller sets the bar anew.
    if (!bar.GetScrollInfo(&si, SIF_RANGE | SIF_PAGE | SIF_POS))
        return false;
    return si.nMin == want.nMin && si.nMax == want.nMax && si.nPage == want.nPage && si.nPos == want.nPos;
}
}

// Brings the Windows scroll bar and the thumb painted by DrawOverview into line with the view.
// m_bScrollBarDisabled remembers the bar's last state: -1 unknown, 0 enabled, 1 disabled. Together
// with SameScrollInfo it avoids needless repaints. The method may also correct m_nFirstVisible, so
// callers have to read that value afterwards.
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
        // Keeps the view inside the recording, as after a change to a longer view: with 5000
        // samples and a view of 2000, a start of 4000 becomes 3000.
        if (m_nFirstVisible > m_nRecorded - m_nViewLength)
            m_nFirstVisible = m_nRecorded - m_nViewLength;
        if (m_nFirstVisible < 0)
            m_nFirstVisible = 0;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // With these values Windows allows positions up to nMax - nPage + 1, one more than the
        // last valid start. The limits above and in OnHScroll keep the view itself from going
        // there.
        si.nMax = m_nRecorded;
        si.nPage = static_cast<UINT>(m_nViewLength);
        si.nPos = m_nFirstVisible;
        if (m_pScrollBar && m_pScrollBar->m_hWnd)
        {
            // The bar repaints on every call; an unchanged bar is left alone.
            if (m_bScrollBarDisabled != 0 || !m_pScrollBar->IsWindowEnabled())
                m_pScrollBar->EnableScrollBar(ESB_ENABLE_BOTH);
            if (m_bScrollBarDisabled != 0 || !SameScrollInfo(*m_pScrollBar, si))
                m_pScrollBar->SetScrollInfo(&si, TRUE);
            m_bScrollBarDisabled = 0;
        }
        if (m_nRecorded > 0)
        {
            // Maps samples to the strip between the 15 pixel margins. With a width of 530, 10000
            // samples, a view of 1000 and a start of 5000, the thumb begins at 5000 * 500 / 10000
            // + 15 = 265 and is 50 wide. Its width never drops below one pixel, so it stays
            // visible in a very long recording.
            m_fThumbX = static_cast<float>(m_nFirstVisible) * (w - 30.0f) / m_nRecorded + 15.0f;
            m_fThumbWidth = std::max(1.0f, static_cast<float>(m_nViewLength) * (w - 30.0f) / m_nRecorded);
        }
        // The way back to the newest data is offered only while the view is not following them.
        if (m_pEndButton && m_pEndButton->m_hWnd)
            m_pEndButton->EnableWindow(bFollowing ? FALSE : TRUE);
    }
    else
    {
        // There is nothing to scroll. Range, page and position stay zero, and SIF_DISABLENOSCROLL
        // makes Windows disable the bar instead of hiding it.
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        if (m_pScrollBar && m_pScrollBar->m_hWnd && (m_bScrollBarDisabled != 1 || !SameScrollInfo(*m_pScrollBar, si)))
        {
            m_pScrollBar->SetScrollInfo(&si, TRUE);
            m_bScrollBarDisabled = 1;
        }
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
    // Sending returns only after the dialog has handled the message, so a scroll step is dealt
    // with before the next one. Posting just queues it, which suits the frequent mouse moves.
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
    // Samples still to the right of the view. This is negative when the recording is shorter than
    // the view; the test of amount below then stops any step to the right.
    const int rest = m_nRecorded - m_nViewLength - first;
    int next = first;
    // Line steps move by a division's samples, page steps by a view, never beyond the ends.
    int amount = 0, direction = 0;
    switch (nSBCode)
    {
    // The smaller of the two values ends the step at the edge: with 30 samples left before the
    // view and 100 per division, the view moves by 30.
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
        // The nPos argument of the message carries only 16 bits; the track position asked for here
        // has 32 and also reaches far into long recordings.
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
        // Already at the end in this direction: nothing has changed, so there is no update and no
        // repaint.
        if (amount < 1)
            return;
        next = first + direction * amount;
    }
    // The new start is set first because Update limits it, moves the thumb and fetches the samples
    // from it. Passing 1 for the navigation keeps Update from pulling the view back to the newest
    // data.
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
    // The position in a MSG is in screen coordinates, while m_rcGraph is relative to the dialog.
    POINT pt = pMsg->pt;
    ::ScreenToClient(m_pDlg->m_hWnd, &pt);
    CRect plot(m_rcGraph);
    // Clicks on the overview strip below the plot do not move the cursor.
    plot.bottom -= OVERVIEW_HEIGHT;
    if (!plot.PtInRect(pt) || m_nRecorded <= 0)
        return;
    const float w = m_fWidth;
    const float px = static_cast<float>(pt.x - m_rcGraph.left);
    HCURSOR sizing = ::LoadCursor(nullptr, IDC_SIZEWE);
    if (m_nCursorSample != CURSOR_NONE && std::fabs(px - m_fCursorX) <= 5.0f)
        ::SetCursor(sizing);
    // wParam holds the buttons and keys held down, also during a mouse move, so a pressed left
    // button drags the cursor along. The comparison is exact: with Shift or Ctrl held, neither
    // branch applies.
    if (pMsg->wParam == MK_LBUTTON)
    {
        ::SetCursor(sizing);
        if (w <= 0)
            return;
        const float perPixel = static_cast<float>(m_nViewLength) / w;
        // Rounded to the nearest sample and kept inside the view: with 500 samples on 1000 pixels,
        // x = 999 gives 499.5 + 0.5 = 500 and is limited to 499.
        const int index = std::min(static_cast<int>(px * perPixel + 0.5f), m_nViewLength - 1);
        if (index > m_nRecorded)
            return;
        // Placing a new cursor counts as navigation and stops the following. Update may also
        // correct the start of the view, so the sample number is worked out only afterwards.
        // Dragging an existing cursor skips this.
        if (m_nCursorSample == CURSOR_NONE)
            Update(m_pDoc, m_rcGraph, m_pDlg, m_pScrollBar, m_pEndButton, 1, 0);
        m_nCursorSample = m_nFirstVisible + index;
        // Taken back from the sample number, so the line stands on a sample and not merely under
        // the mouse.
        m_fCursorX = index / perPixel;
        // Starting point for the count of new samples in step 7 of Update; an old position would
        // make the cursor jump there.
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
    // The alignment refers to the point given: Far puts the text above or to the left of it, Near
    // below or to the right. Callers use this to set text against a circle or the right edge.
    format.SetLineAlignment(style.nLine);
    format.SetAlignment(style.nAlign);
    Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
    g.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::PointF(x, y), &format, &brush);
}

float COnlineMessungGrafik::MeasureString(Gdiplus::Graphics& g, const CString& text, const TextStyle& style)
{
    const std::wstring wide = Widen(text);
    // X/Y mode leaves the second legend line empty; it counts as width 0.
    if (wide.empty())
        return 0.0f;
    // Font and format have to match those in DrawString, or the legend would wrap at widths that
    // differ from what is drawn.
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
    Draw(g, nullptr);
}

// pTarget, if given, must be the bitmap that g draws on, since GDI+ calls and direct pixel writes
// are mixed on it. Null forces everything through GDI+. The order of the calls is the order of the
// layers, so the cursor and the legend lie over the traces.
void COnlineMessungGrafik::Draw(Gdiplus::Graphics& g, Gdiplus::Bitmap* pTarget)
{
    if (!m_pDoc)
        return;
    const float w = m_fWidth, h = m_fHeight;
    g.SetPageUnit(Gdiplus::UnitPixel);
    DrawBackground(g, pTarget);
    DrawOverview(g);
    if (IsAdapterOpen() && theApp.m_nChipType != 0)
    {
        // Keeps the traces off the overview strip already drawn. The clip affects GDI+ calls
        // alone; for direct pixel writes DrawTraces limits the height itself.
        g.ExcludeClip(Gdiplus::RectF(0.0f, h - OVERVIEW_HEIGHT, w, static_cast<float>(OVERVIEW_HEIGHT)));
        // While the user navigates, the traces are drawn plainly even with accumulation on, so
        // views of other ranges do not mix into the surface.
        if (!m_pDoc->m_bAccumulate || m_bNavigation)
        {
            DrawTraces(g, pTarget);
        }
        else if (m_pAccumulation)
        {
            {
                // The inner block ends the life of this graphics object before the surface is
                // read, so all drawing on it is finished by then.
                Gdiplus::Graphics acc(m_pAccumulation);
                acc.SetPageUnit(Gdiplus::UnitPixel);
                acc.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothing));
                DrawTraces(acc, pTarget ? m_pAccumulation : nullptr);
            }
            // A cached bitmap is in the format of the target device and copies faster. Where it
            // cannot be made, DrawImage gives the same picture.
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
    if (m_pDoc->m_bLegend && !DrawLegendPixels(g, pTarget))
        DrawLegend(g);
    DrawFrameRate(g);
    if (theApp.m_bPacketsLost)
        DrawPacketsLost(g);
}

void COnlineMessungGrafik::DrawBackground(Gdiplus::Graphics& g, Gdiplus::Bitmap* pTarget)
{
    // Holds what DrawGrid's result depends on; the legend switch is in it because the circle scale
    // writes its labels only with the legend on. A new setting that changes the grid must be added
    // here, or the stored pixels would be reused after it changes.
    const BackgroundKey key = {static_cast<int>(m_fWidth),     static_cast<int>(m_fHeight),
                               DisplayMode(),                  m_pDoc->m_bCircleScale,
                               m_pDoc->m_bLegend,              m_nSmoothing};
    // Only a target that is exactly the picture, drawn on without a transform of its own.
    Gdiplus::Matrix transform;
    g.GetTransform(&transform);
    // Stored pixels are laid over the whole bitmap, so its size must match exactly, the graph's
    // size must be whole numbers and no transform may shift the drawing.
    const bool whole = pTarget && key.nWidth > 0 && key.nHeight > 0 && m_fWidth == key.nWidth &&
                       m_fHeight == key.nHeight && static_cast<int>(pTarget->GetWidth()) == key.nWidth &&
                       static_cast<int>(pTarget->GetHeight()) == key.nHeight && transform.IsIdentity();
    Gdiplus::Rect all(0, 0, key.nWidth, key.nHeight);
    const size_t pixels = static_cast<size_t>(key.nWidth) * static_cast<size_t>(key.nHeight);
    if (whole && m_Background.size() == pixels && m_BackgroundKey == key)
    {
        // GDI+ may still hold back drawing calls; they have to reach the bitmap before its memory
        // is accessed. The other locks on a drawn-on target are preceded by the same flush.
        g.Flush(Gdiplus::FlushIntentionSync);
        Gdiplus::BitmapData data;
        if (pTarget->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) == Gdiplus::Ok)
        {
            const Gdiplus::ARGB* from = m_Background.data();
            // Copied row by row because the distance between the bitmap's rows (Stride) need not
            // equal the width in bytes; the stored copy has no gaps.
            for (int y = 0; y < key.nHeight; ++y, from += key.nWidth)
                std::memcpy(static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride, from,
                            static_cast<size_t>(key.nWidth) * sizeof(Gdiplus::ARGB));
            pTarget->UnlockBits(&data);
            // The early return must leave the same smoothing mode behind as the full path below,
            // since the traces are drawn with it.
            g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothing));
            return;
        }
    }
    if (whole)
    {
        // A black fill through GDI+ costs as much as many lines; the pixels are written.
        Gdiplus::BitmapData data;
        g.Flush(Gdiplus::FlushIntentionSync);
        if (pTarget->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) == Gdiplus::Ok)
        {
            for (int y = 0; y < key.nHeight; ++y)
                std::fill_n(reinterpret_cast<Gdiplus::ARGB*>(static_cast<BYTE*>(data.Scan0) +
                                                             static_cast<ptrdiff_t>(y) * data.Stride),
                            key.nWidth, static_cast<Gdiplus::ARGB>(ARGB_BACK));
            pTarget->UnlockBits(&data);
        }
        else
        {
            Gdiplus::SolidBrush black{Gdiplus::Color(ARGB_BACK)};
            g.FillRectangle(&black, 0.0f, 0.0f, m_fWidth, m_fHeight);
        }
    }
    else
    {
        Gdiplus::SolidBrush black{Gdiplus::Color(ARGB_BACK)};
        g.FillRectangle(&black, 0.0f, 0.0f, m_fWidth, m_fHeight);
    }
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothing));
    DrawGrid(g);
    if (!whole)
        return;
    // Keep what was drawn for the next picture of the same kind.
    g.Flush(Gdiplus::FlushIntentionSync);
    Gdiplus::BitmapData data;
    // If the read fails, the picture is still complete; the old pixels and the old key stay
    // together and remain valid for their own case.
    if (pTarget->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return;
    m_Background.resize(pixels);
    Gdiplus::ARGB* to = m_Background.data();
    for (int y = 0; y < key.nHeight; ++y, to += key.nWidth)
        std::memcpy(to, static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                    static_cast<size_t>(key.nWidth) * sizeof(Gdiplus::ARGB));
    pTarget->UnlockBits(&data);
    m_BackgroundKey = key;
}

void COnlineMessungGrafik::DrawCircleScale(Gdiplus::Graphics& g, float f, Gdiplus::Pen& pen)
{
    const float W = m_fWidth - 100.0f, H = m_fHeight - 120.0f;
    // The circle is fitted into the plot less its margins, and f scales the radius. A graph of 900
    // x 720 gives W = 800, H = 600 and the centre (450, 350); f = 1 has a radius of 300, f = 0.56
    // one of 168.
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
        // The straight lines sit on whole pixels and would blur with smoothing. The guard ends
        // with this block, so the circles in the other branch keep the mode set by DrawBackground.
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
    // The axes and the lower edge come last, so that they lie over the grey lines.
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
    // Edges of the thumb as worked out by UpdateScrollBar; the short strokes at their ends turn
    // inwards and form a bracket on either side.
    const float l = m_fThumbX, r = m_fThumbX + m_fThumbWidth, t = m_fThumbTop, b = m_fThumbBottom;
    g.DrawLine(&pen, l, t, l, b);
    g.DrawLine(&pen, r, t, r, b);
    g.DrawLine(&pen, l, t, l + 1, t);
    g.DrawLine(&pen, l, b, l + 1, b);
    g.DrawLine(&pen, r, t, r - 1, t);
    g.DrawLine(&pen, r, b, r - 1, b);
}

namespace
{
// Trace coordinates in 1/256 pixel, made from the float's bits alone: a dense trace has
// tens of thousands of them, and integer work is what every processor does fastest.
const int kFixShift = 8;
const int32_t kFixLimit = 1 << 28;    // +-2^20 pixels: far outside any plot

// False for a value that is not a number or infinite.
bool ToFixed(float v, int32_t& out)
{
    uint32_t bits;
    // Copying the bytes is the permitted way to read a float's bits; a cast pointer would break
    // the aliasing rules.
    std::memcpy(&bits, &v, sizeof(bits));
    const int exponent = static_cast<int>((bits >> 23) & 0xFF);
    if (exponent == 0xFF)
        return false;
    const bool negative = (bits >> 31) != 0;
    int32_t magnitude;
    if (exponent == 0)
        magnitude = 0;    // zero and the tiny denormals
    else
    {
        // value = mantissa * 2^(exponent - 150); in 1/256 pixel: shift by exponent - 142.
        const uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
        // For 1.5 the exponent is 127 and the mantissa 0xC00000: the shift is 127 - 142 = -15, and
        // 12582912 >> 15 gives 384, which is 1.5 * 256.
        const int shift = exponent - (150 - kFixShift);
        // Shifting a 32-bit value by 32 or more is undefined, so very large and very small values
        // are settled without a shift. The mantissa has 24 bits, so moving it right by 24 or more
        // leaves 0 anyway.
        if (shift >= 5)
            magnitude = kFixLimit;    // 2^28 and more
        else if (shift >= 0)
            magnitude = static_cast<int32_t>(std::min<uint32_t>(mantissa << shift, kFixLimit));
        else if (shift > -25)
            magnitude = static_cast<int32_t>(mantissa >> -shift);
        else
            magnitude = 0;
    }
    out = negative ? -magnitude : magnitude;
    return true;
}

// The pixel whose centre (on whole numbers) is nearest to a fixed-point coordinate.
int PixelOfFixed(int64_t v)
{
    // Adds half a pixel and rounds down, also for negative values: 2.5 pixels are 640, and (640 +
    // 128) >> 8 gives 3; -0.6 is -153 and gives -1. A plain division would round towards zero and
    // pull points left of the plot into column 0.
    return static_cast<int>((v + (1 << (kFixShift - 1))) >> kFixShift);
}
}

// Returns true when the trace is dealt with and false when it is left to GDI+. Every false comes
// before the first pixel is written, so the caller can draw the whole trace again without
// leftovers.
bool COnlineMessungGrafik::DrawTracePixels(int nTrace, Gdiplus::BitmapData& pixels)
{
    const _STRUCT_DATENSPUR_PARAM& p = Param(nTrace);
    const _STRUCT_DATENSPUR& tr = m_pTraceCopy[nTrace];
    // With this channel number the first point is not drawn. DrawTraces skips it by the same rule,
    // and both must agree. The loops below start at skip because the entries before it are never
    // filled.
    const int skip = p.nChannelA == TELV_MAX_CHANNEL_ID ? 1 : 0;
    const int count = tr.nCount;
    const int columns = static_cast<int>(pixels.Width), rows = static_cast<int>(pixels.Height);
    if (columns <= 0 || rows <= 0)
        return true;
    // The points in fixed point; a point that is not a number is marked as a gap.
    m_Fixed.resize(static_cast<size_t>(count > 0 ? count : 0));
    int finite = 0;
    bool forward = true;
    int32_t lastX = INT32_MIN;
    for (int k = skip; k < count; ++k)
    {
        FixedPoint& f = m_Fixed[static_cast<size_t>(k)];
        // When x is not a number, y is not converted at all, so the coordinates count only where
        // bFinite is set.
        f.bFinite = ToFixed(tr.pt[k].x, f.x) && ToFixed(tr.pt[k].y, f.y);
        if (!f.bFinite)
            continue;
        ++finite;
        // Equal x values still count as forward; a single step to the left is enough to rule out
        // the reduction by columns.
        if (f.x < lastX)
            forward = false;
        lastX = f.x;
    }
    // Only a trace denser than the columns is reduced; a line only while it runs left to
    // right (time mode), so that each column holds one unbroken vertical run of it.
    if (finite <= columns)
        return false;
    const Gdiplus::ARGB color = TelvArgbOf(p.crColor);
    BYTE* const scan0 = static_cast<BYTE*>(pixels.Scan0);
    const int stride = pixels.Stride;
    if (p.nMode != 0)
    {
        // Dots: every point is its own pixel.
        for (int k = skip; k < count; ++k)
        {
            const FixedPoint& f = m_Fixed[static_cast<size_t>(k)];
            if (!f.bFinite)
                continue;
            const int x = PixelOfFixed(f.x), y = PixelOfFixed(f.y);
            // Nothing clips direct writes to memory, so points outside the plot must be dropped
            // here.
            if (x >= 0 && x < columns && y >= 0 && y < rows)
                reinterpret_cast<Gdiplus::ARGB*>(scan0 + static_cast<ptrdiff_t>(y) * stride)[x] = color;
        }
        return true;
    }
    if (!forward)
        return false;
    // Lines: each column's lowest and highest pixel of the polyline, from the points in
    // the column and the places where the segments enter and leave it (x = column +- 0.5).
    m_RunLow.assign(static_cast<size_t>(columns), INT_MAX);
    // Low starts at the largest and high at the smallest integer, so an untouched column is
    // recognised by low > high and the first pixel sets both.
    m_RunHigh.assign(static_cast<size_t>(columns), INT_MIN);
    int* const low = m_RunLow.data();
    int* const high = m_RunHigh.data();
    auto extend = [&](int x, int y) {
        if (x < 0 || x >= columns)
            return;
        if (y < low[x])
            low[x] = y;
        if (y > high[x])
            high[x] = y;
    };
    const FixedPoint* previous = nullptr;
    for (int k = skip; k < count; ++k)
    {
        const FixedPoint& f = m_Fixed[static_cast<size_t>(k)];
        if (!f.bFinite)
        {
            previous = nullptr;    // a point that is not a number breaks the line
            continue;
        }
        // (A lone point between two gaps draws nothing, as a polyline of one point.)
        if (previous)
        {
            // 64 bits are needed for the product below: the coordinates reach 2^28 either way,
            // differences up to 2^29 and their product up to 2^58.
            const int64_t x0 = previous->x, y0 = previous->y, x1 = f.x, y1 = f.y;
            const int c0 = PixelOfFixed(x0), c1 = PixelOfFixed(x1);
            extend(c0, PixelOfFixed(y0));
            extend(c1, PixelOfFixed(y1));
            // From (1, 10) to (3, 20) the boundary at x = 1.5 is crossed at y = 12.5, pixel 13,
            // and that at 2.5 at 17.5, pixel 18. The columns get the runs 10-13, 13-18 and 18-20,
            // which meet without a gap. As c1 > c0, the division by x1 - x0 cannot be by zero.
            if (c1 > c0)
            {
                // The boundaries between the columns the segment crosses, visible ones only.
                const int first = std::max(c0, -1), last = std::min(c1 - 1, columns - 1);
                for (int c = first; c <= last; ++c)
                {
                    const int64_t xb = (static_cast<int64_t>(c) << kFixShift) + (1 << (kFixShift - 1));
                    const int y = PixelOfFixed(y0 + (y1 - y0) * (xb - x0) / (x1 - x0));
                    extend(c, y);
                    extend(c + 1, y);
                }
            }
        }
        previous = &f;
    }
    for (int x = 0; x < columns; ++x)
    {
        if (low[x] > high[x])
            continue;
        // The height is limited only now, so a line that leaves the plot at the top or bottom
        // still fills its column up to the edge. A run wholly outside gives y0 > y1 and writes
        // nothing.
        const int y0 = std::max(low[x], 0), y1 = std::min(high[x], rows - 1);
        BYTE* row = scan0 + static_cast<ptrdiff_t>(y0) * stride;
        for (int y = y0; y <= y1; ++y, row += stride)
            reinterpret_cast<Gdiplus::ARGB*>(row)[x] = color;
    }
    return true;
}

void COnlineMessungGrafik::DrawTraces(Gdiplus::Graphics& g, Gdiplus::Bitmap* pTarget)
{
    static_assert(sizeof(_STRUCT_TRACE_POINT) == sizeof(Gdiplus::PointF), "trace points are GDI+ points");
    // Without antialiasing, dense traces go straight into the target's pixels: the plot
    // above the overview strip, locked only while such a trace is written.
    Gdiplus::Rect plot(0, 0, 0, 0);
    // The size stays zero when direct writing is not possible, and the test on plot.Width below
    // then sends all traces to GDI+.
    if (pTarget && m_nSmoothing == Gdiplus::SmoothingModeNone)
    {
        plot.Width = std::min(static_cast<int>(m_fWidth), static_cast<int>(pTarget->GetWidth()));
        plot.Height =
            std::min(static_cast<int>(m_fHeight) - OVERVIEW_HEIGHT, static_cast<int>(pTarget->GetHeight()));
    }
    Gdiplus::BitmapData pixels;
    bool locked = false;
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
        // A cheap test on the number of points before the bitmap is locked; DrawTracePixels counts
        // the finite ones exactly and may still decline.
        if (plot.Width > 0 && plot.Height > 0 && count - skip > plot.Width)
        {
            if (!locked)
            {
                g.Flush(Gdiplus::FlushIntentionSync);
                locked = pTarget->LockBits(&plot, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                                           PixelFormat32bppARGB, &pixels) == Gdiplus::Ok;
            }
            if (locked && DrawTracePixels(t, pixels))
                continue;
        }
        // GDI+ cannot draw on a bitmap while it is locked. Consecutive dense traces share one
        // lock, and the traces keep their order, so later ones lie on top.
        if (locked)
        {
            pTarget->UnlockBits(&pixels);
            locked = false;
        }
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
                // A line needs two points; a lone one between gaps draws nothing, just as in
                // DrawTracePixels.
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
    if (locked)
        pTarget->UnlockBits(&pixels);
}

void COnlineMessungGrafik::DrawCursor(Gdiplus::Graphics& g)
{
    SmoothingOff off(g);
    const float w = m_fWidth, h = m_fHeight, cx = m_fCursorX;
    Gdiplus::Pen pen{Gdiplus::Color(ARGB_CURSOR), 1.0f};
    g.DrawLine(&pen, cx, 0.0f, cx, h - 21.0f);
    if (w > 0)
    {
        // Carries the cursor's place in the plot over to the thumb in proportion: with the thumb
        // at 265, 50 wide, and the cursor at 265 of 530 pixels, the mark stands at 265 + 1 + 25 =
        // 291.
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
        // Without a trace processor, or with a channel outside the value table, 0 is shown, so
        // each enabled trace keeps its row.
        const double v = (values && element >= 0 && element < TELV_VALUE_COUNT) ? values->dValue[element] : 0.0;
        // The format comes from the program's own channel table.
        CString format, text;
        // Works in two steps: the channel's number format and its unit are joined into a new
        // format string, which is then applied to the value. strFormat therefore has to take
        // exactly one double.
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
        // Both lines of a label share one column, so the wider of them decides the wrap and the
        // place of the next label.
        const float width = std::max(MeasureString(g, first, kSmallText), MeasureString(g, second, kSmallText));
        // Leaves room on the right, where DrawCursor writes its values from w - 100 on. Labels
        // have two lines in time mode and one in X/Y mode, hence the two row heights.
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

std::string COnlineMessungGrafik::LegendKey() const
{
    // The labels' texts (names, scales per division), colours, the mode and the width that
    // wraps them.
    std::string key;
    char head[64];
    std::snprintf(head, sizeof(head), "%d %d %d|", static_cast<int>(m_fWidth), static_cast<int>(m_fHeight),
                  DisplayMode());
    key += head;
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
    {
        const _STRUCT_DATENSPUR_PARAM& p = Param(t);
        if (!p.bEnabled)
            continue;
        char entry[160];
        // Seventeen digits tell any two different doubles apart, so the slightest change of scale
        // gives a new key. Whatever else DrawLegend is made to show has to be added to the key
        // too, or old labels would stay on the screen.
        std::snprintf(entry, sizeof(entry), "%d %d %d %lu %.17g|", t, p.nChannelAIndex, p.nChannelBIndex,
                      static_cast<unsigned long>(p.crColor), m_pTraceCopy[t].dValuePerDiv);
        key += entry;
        key += theApp.m_ChannelDefs.GetAt(p.nChannelAIndex).strName;
        key += '|';
        key += theApp.m_ChannelDefs.GetAt(p.nChannelAIndex).strUnit;
        key += '|';
        key += theApp.m_ChannelDefs.GetAt(p.nChannelBIndex).strName;
        key += '|';
    }
    return key;
}

namespace
{
// Fills a 32-bit bitmap with one colour through its pixels.
bool FillPixels(Gdiplus::Bitmap& bmp, Gdiplus::ARGB color)
{
    Gdiplus::Rect all(0, 0, static_cast<INT>(bmp.GetWidth()), static_cast<INT>(bmp.GetHeight()));
    Gdiplus::BitmapData data;
    if (bmp.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    for (int y = 0; y < all.Height; ++y)
        std::fill_n(reinterpret_cast<Gdiplus::ARGB*>(static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride),
                    all.Width, color);
    bmp.UnlockBits(&data);
    return true;
}
}

// Drawing text is slow, so the legend is drawn once on black and once on white, and the pixels
// that differ from the plain ground are kept. The two results show how much of the background each
// pixel lets through, which is enough to lay the legend over any picture later. On false the
// caller draws it the ordinary way.
bool COnlineMessungGrafik::DrawLegendPixels(Gdiplus::Graphics& g, Gdiplus::Bitmap* pTarget)
{
    const int w = static_cast<int>(m_fWidth), h = static_cast<int>(m_fHeight);
    Gdiplus::Matrix transform;
    g.GetTransform(&transform);
    if (!pTarget || w <= 0 || h <= 0 || static_cast<int>(pTarget->GetWidth()) != w ||
        static_cast<int>(pTarget->GetHeight()) != h || !transform.IsIdentity())
        return false;
    std::string key = LegendKey();
    if (key != m_LegendKey)
    {
        // Cleared before the work starts: a failure below leaves an empty key, which no real key
        // equals, and the next call tries again.
        m_LegendKey.clear();
        m_LegendPixels.clear();
        Gdiplus::Bitmap onBlack(w, h, PixelFormat32bppARGB), onWhite(w, h, PixelFormat32bppARGB);
        if (!FillPixels(onBlack, 0xFF000000) || !FillPixels(onWhite, 0xFFFFFFFF))
            return false;
        for (Gdiplus::Bitmap* bmp : {&onBlack, &onWhite})
        {
            Gdiplus::Graphics lg(bmp);
            lg.SetPageUnit(Gdiplus::UnitPixel);
            // Text and edges must be rendered just as on the target, or the stored pixels would
            // look different from a legend drawn directly.
            lg.SetSmoothingMode(g.GetSmoothingMode());
            lg.SetTextRenderingHint(g.GetTextRenderingHint());
            DrawLegend(lg);
        }
        Gdiplus::Rect all(0, 0, w, h);
        Gdiplus::BitmapData b, wh;
        if (onBlack.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &b) != Gdiplus::Ok)
            return false;
        if (onWhite.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &wh) != Gdiplus::Ok)
        {
            onBlack.UnlockBits(&b);
            return false;
        }
        for (int y = 0; y < h; ++y)
        {
            const Gdiplus::ARGB* rb = reinterpret_cast<const Gdiplus::ARGB*>(static_cast<const BYTE*>(b.Scan0) + static_cast<ptrdiff_t>(y) * b.Stride);
            const Gdiplus::ARGB* rw = reinterpret_cast<const Gdiplus::ARGB*>(static_cast<const BYTE*>(wh.Scan0) + static_cast<ptrdiff_t>(y) * wh.Stride);
            // A pixel still black on black and still white on white was not touched by the legend.
            // Leaving those out keeps the list, and so the blending for each picture, short.
            for (int x = 0; x < w; ++x)
                if ((rb[x] & 0xFFFFFF) != 0 || (rw[x] & 0xFFFFFF) != 0xFFFFFF)
                    m_LegendPixels.push_back({y * w + x, rb[x], rw[x]});
        }
        onWhite.UnlockBits(&wh);
        onBlack.UnlockBits(&b);
        // The key is taken over only once the pixels are complete.
        m_LegendKey.swap(key);
    }
    g.Flush(Gdiplus::FlushIntentionSync);
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data;
    if (pTarget->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                          &data) != Gdiplus::Ok)
        return false;
    BYTE* const scan0 = static_cast<BYTE*>(data.Scan0);
    for (const LegendPixel& lp : m_LegendPixels)
    {
        // Splits the index back into row and column with the same w it was built from; the width
        // is part of the key, so a list for another width is never used.
        Gdiplus::ARGB& d = reinterpret_cast<Gdiplus::ARGB*>(scan0 + static_cast<ptrdiff_t>(lp.nIndex / w) * data.Stride)[lp.nIndex % w];
        Gdiplus::ARGB out = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int black = static_cast<int>((lp.onBlack >> shift) & 0xFF);
            const int white = static_cast<int>((lp.onWhite >> shift) & 0xFF);
            const int under = static_cast<int>((d >> shift) & 0xFF);
            // Blends each colour channel by itself. An untouched channel (0 and 255) gives the
            // value underneath, a covering one (equal values) gives the legend's. With 100 on
            // black, 227 on white and 51 underneath: 100 + (51 * 127 + 127) / 255 = 125.
            const int v = black + (under * (white - black) + 127) / 255;
            out |= static_cast<Gdiplus::ARGB>(std::max(0, std::min(255, v))) << shift;
        }
        d = out;
    }
    pTarget->UnlockBits(&data);
    return true;
}

void COnlineMessungGrafik::DrawFrameRate(Gdiplus::Graphics& g)
{
    if (!theApp.m_bMakerMode)
        return;
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    // The timer is started at the end of this method, so the span runs from one picture to the
    // next and includes the pauses between them. On the first picture there is no start yet.
    if (m_PaintTimer.m_nStart > 0 && CPerfTimer::s_nFrequency > 0)
    {
        const double ms = static_cast<double>(now.QuadPart - m_PaintTimer.m_nStart - CPerfTimer::s_nOverhead) *
                          1000.0 / static_cast<double>(CPerfTimer::s_nFrequency);
        if (ms > 0)
            m_FrameRates.push_back(1000.0 / ms);
        // The figure changes once per ten measured pictures, which keeps it readable. It is the
        // mean of the single rates, not ten pictures divided by their total time.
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
    // The built-in text stands in when the string resource is missing or empty, so the warning
    // never disappears unnoticed.
    if (!text.LoadString(IDS_PACKETS_LOST) || text.IsEmpty())
        text = "Datenpakete verloren!";
    const TextStyle s = {12.0f, true, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentFar};
    DrawString(g, text, s, m_fWidth / 2 + 60.0f, m_fHeight - 42.0f, ARGB_WARNING);
}
