// Helpers of the tests that drag a tool-bar button with the real mouse through the customize
// site's drag (the platform's OLE drag loop): a log of what the bars were told, a bar that
// notes its drop-target and drop-source calls, a site that tells when its drag runs, and the
// points and waits of such a gesture.
#pragma once

#include "cmdbars3_util.h"

#include <CExtCustomizeSite.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace cb3drag {

using cb3test::CRecordingSite;

// What the bars were told, in order, by both bars ("B:over=2"; a repeated call is noted once).
class CDragLog
{
public:
    void Note(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_events.empty() || m_events.back() != s)
            m_events.push_back(s);
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

// A tool bar that notes the drop-target and drop-source calls of the drag, then does what a
// tool bar does.
class CNotingBar : public CExtToolControlBar
{
public:
    CDragLog* m_pLog = nullptr;
    char m_cName = '?';
    bool m_bCanMove = true;
    std::atomic<int> m_nOver{0};
    std::atomic<int> m_nLeave{0};
    std::atomic<LONG> m_xLastOver{-1};
    std::atomic<LONG> m_yLastOver{-1};
    std::atomic<DWORD> m_dwLastEffect{0};

    bool CanMoveCmd() override { return m_bCanMove; }
    DWORD OnCmdDragEnter(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwKeyState) override
    {
        m_bInEnter = true;
        const DWORD dwEffect = CExtToolControlBar::OnCmdDragEnter(info, pt, dwKeyState);
        m_bInEnter = false;
        Note("enter=" + std::to_string(dwEffect));
        Seen(pt, dwEffect);
        return dwEffect;
    }
    DWORD OnCmdDragOver(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwKeyState) override
    {
        const DWORD dwEffect = CExtToolControlBar::OnCmdDragOver(info, pt, dwKeyState);
        if (!m_bInEnter) {
            Note("over=" + std::to_string(dwEffect));
            Seen(pt, dwEffect);
        }
        return dwEffect;
    }
    void OnCmdDragLeave() override
    {
        Note("leave");
        CExtToolControlBar::OnCmdDragLeave();
        ++m_nLeave;
    }
    bool OnCmdDrop(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwDropEffect) override
    {
        Note("drop " + std::to_string(dwDropEffect));
        return CExtToolControlBar::OnCmdDrop(info, pt, dwDropEffect);
    }
    void OnCmdDragComplete(DWORD dwDropEffect, bool bCanceled, bool* pbHandled) override
    {
        Note("complete " + std::to_string(dwDropEffect) + (bCanceled ? " cancelled" : ""));
        CExtToolControlBar::OnCmdDragComplete(dwDropEffect, bCanceled, pbHandled);
    }

private:
    bool m_bInEnter = false;
    void Note(const std::string& s)
    {
        if (m_pLog != nullptr)
            m_pLog->Note(std::string(1, m_cName) + ":" + s);
    }
    void Seen(CPoint pt, DWORD dwEffect)
    {
        m_dwLastEffect = dwEffect;
        m_xLastOver = pt.x;
        m_yLastOver = pt.y;
        ++m_nOver;
    }
};

// The recording site, which also tells the driver thread when its drag runs.
class CDragSite : public CRecordingSite
{
public:
    std::atomic<bool> m_bDragging{false};
    std::atomic<int> m_nDrags{0};
    bool DoDragCmdNode(CExtCustomizeSite::ICustomizeDropSource* pSource, CExtCustomizeCmdTreeNode* pInitialNode,
                       CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart) override
    {
        ++m_nDrags;
        m_bDragging = true;
        const bool bResult = CRecordingSite::DoDragCmdNode(pSource, pInitialNode, pNode, rcStart);
        m_bDragging = false;
        return bResult;
    }
};

// Screen points of a bar's button: its centre, its right or its left part.
inline POINT ButtonCentre(CExtToolControlBar& bar, int nIndex)
{
    const CPoint pt = bar.GetButtonRect(nIndex).CenterPoint();
    return scrolltest::ClientToScreenPt(bar.GetSafeHwnd(), pt.x, pt.y);
}
inline POINT ButtonRightPart(CExtToolControlBar& bar, int nIndex)
{
    const CRect rc = bar.GetButtonRect(nIndex);
    return scrolltest::ClientToScreenPt(bar.GetSafeHwnd(), rc.right - 2, rc.CenterPoint().y);
}
inline POINT ButtonLeftPart(CExtToolControlBar& bar, int nIndex)
{
    const CRect rc = bar.GetButtonRect(nIndex);
    return scrolltest::ClientToScreenPt(bar.GetSafeHwnd(), rc.left + 1, rc.CenterPoint().y);
}

// From the driver thread: the mouse goes to the screen point and the bar is waited for to be
// asked there (the drag loop asks every 50 ms; the limit only ends a gesture that lost its
// way). On a loaded machine a move can be lost on its way into the loop that runs the drag, so
// that the loop never hears the mouse left the pressed button; a pointer already at the point
// is not moved again, so the move is made anew a pixel aside and back.
inline bool MoveUntilAskedAt(CNotingBar& bar, POINT ptScreen)
{
    POINT pt = ptScreen;
    ::ScreenToClient(bar.GetSafeHwnd(), &pt);
    const auto asked = [&] { return bar.m_xLastOver == pt.x && bar.m_yLastOver == pt.y; };
    if (!scrolltest::MouseTo(ptScreen))
        return false;
    for (int nTry = 0; nTry < 6; ++nTry) {
        if (scrolltest::WaitFor(asked, 5000))
            return true;
        if (!scrolltest::MouseTo({ ptScreen.x - 1, ptScreen.y }) || !scrolltest::MouseTo(ptScreen))
            return false;
    }
    return false;
}

// From the driver thread, the button pressed: the mouse leaves the drag rectangle to the
// right and goes on a pixel at a time until the site's drag runs. The press loop may take
// in the press point once more after the press (the display reporting it late), and then
// needs a further move, as a user's hand that goes on moving gives it.
inline bool MoveOnUntilTheDragStarts(CDragSite& site, POINT ptPress)
{
    for (int dx = 6; dx <= 10; ++dx) {
        if (!scrolltest::MouseTo({ptPress.x + dx, ptPress.y}))
            return false;
        if (scrolltest::WaitFor([&] { return site.m_bDragging.load(); }, 2000))
            return true;
    }
    return false;
}

} // namespace cb3drag
