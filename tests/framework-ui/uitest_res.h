// Resource ids of the window tests.
#pragma once
// Numbers the dialogs, controls and strings the window tests address; a control and a string share
// 1004.
#define IDD_COMBO 100
#define IDD_MODELESS 101
#define IDD_CLASSIC 102
#define IDD_CHILD 103
#define IDC_KIND 1001
#define IDC_ODBUTTON 1002
#define IDC_ITEMS 1003
#define IDC_VALUE 1004
#define IDC_NAME 1010
#define IDC_CHILDEDIT 1020
#define IDS_TIP_VALUE 1004
#define IDD_PAGE1 104
#define IDD_PAGE2 105
#define IDC_PAGEVALUE 1040
