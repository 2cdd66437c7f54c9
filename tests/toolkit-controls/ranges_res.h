// Resource ids of the range controls' test dialogs.
#pragma once

#define IDD_RANGES 200

#define IDC_RG_EDIT 2001
#define IDC_RG_SPIN 2002
#define IDC_RG_LONE 2003
#define IDC_RG_SLIDER 2004

#define IDD_COMBOS 201

#define IDC_CB_LIST 2101
#define IDC_CB_RIGHT 2102
#define IDC_CB_DROP 2103
#define IDC_CB_INIT 2104
#define IDC_CB_OWNER 2105
#define IDC_CB_OWNERSTR 2106
#define IDC_CB_EDIT 2107
