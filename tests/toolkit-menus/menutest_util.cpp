/*
 * Ties command ids to the receiver frame's handlers, giving menu items known states to test.
 */
#include "menutest_util.h"

namespace menutest {

// WindowProc records menu commands before this map sees them, so 104's entry merely marks it as
// handled, unlike 105.
BEGIN_MESSAGE_MAP(ReceiverFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(101, &ReceiverFrame::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(102, &ReceiverFrame::OnUpdateIndeterminate)
    ON_UPDATE_COMMAND_UI(103, &ReceiverFrame::OnUpdateRadio)
    ON_COMMAND(104, &ReceiverFrame::OnCommand104)
    ON_UPDATE_COMMAND_UI(106, &ReceiverFrame::OnUpdateRenamed)
END_MESSAGE_MAP()

} // namespace menutest
