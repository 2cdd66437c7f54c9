// Resource ids of the control tests' dialogs.
#pragma once

#define IDD_BUTTONS 100
#define IDD_FIELDS 101

// Within one dialog each control needs its own id: given a duplicate, GetDlgItem returns just the
// first match.
#define IDC_PUSH 1001
#define IDC_AUTO3 1002
#define IDC_3STATE 1003
#define IDC_R1 1004
#define IDC_R2 1005
#define IDC_R3 1006
#define IDC_R4 1007
#define IDC_SINGLE 1008
#define IDC_END 1009
#define IDC_AUTOCHECK 1010

// A second block from 1101, so 1011 to 1100 stay unused here.
#define IDC_GROUP 1101
#define IDC_LABEL 1102
#define IDC_EDIT 1103
#define IDC_SPIN 1104
#define IDC_EDIT2 1105
#define IDC_SIBLING 1106
