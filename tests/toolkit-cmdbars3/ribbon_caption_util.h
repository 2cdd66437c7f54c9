// A ribbon bar for the tests whose caption part is active (it draws into its frame's caption)
// unless a test says otherwise (the ribbon proper has no caption mode yet), and a window that
// records the messages it receives while asked to.
#pragma once

#include <CExtRibbonBar.h>

#include <vector>

namespace tbtest {

template <class TBase>
class CRecordingWnd : public TBase
{
public:
    bool m_bRecord = false;
    std::vector<UINT> m_arrMessages;

protected:
    // Which messages go into the record (all by default).
    virtual bool IsRecorded(UINT nMessage) const { (void)nMessage; return true; }
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override
    {
        if (m_bRecord && IsRecorded(nMessage))
            m_arrMessages.push_back(nMessage);
        return TBase::WindowProc(nMessage, wParam, lParam);
    }
};

class CCaptionRibbon : public CExtRibbonBar
{
public:
    bool m_bActive = true;
    bool NcBridgeIsActive() override { return m_bActive; }
};

} // namespace tbtest
