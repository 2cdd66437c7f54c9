// Resource ids of the edit tests' dialog.
#pragma once

#define IDD_EDITS 300

#define IDC_ED_FIRST 3001
#define IDC_ED_SECOND 3002
#define IDC_ED_THIRD 3003
#define IDC_ED_RICH 3004
#define IDC_ED_LAST 3005
