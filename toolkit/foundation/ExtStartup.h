// Start-up registrations of the toolkit: every registered window message of the toolkit is
// obtained during the toolkit's static initialisation (after the framework, before any
// static object of the program), from the qualified name of the member that keeps it.
#pragma once

#include <framework/framework.h>

// Order of the toolkit's singletons among its own initialisers: the command manager and
// the resource manager come before the paint-manager holder and everything else.
#ifdef FW_REGISTRATION_LEVEL
#define EXT_INIT_ORDER_ATTR(offset) __attribute__((init_priority(FW_REGISTRATION_LEVEL - (offset))))
#else
#define EXT_INIT_ORDER_ATTR(offset)
#endif
#define EXT_INIT_ORDER_CMD_MANAGER EXT_INIT_ORDER_ATTR(2)
#define EXT_INIT_ORDER_RESOURCE_MANAGER EXT_INIT_ORDER_ATTR(1)

// Registers one message into its member when constructed; defined at the toolkit's level
// next to the member.
class CExtRegisteredMessage
{
public:
    CExtRegisteredMessage(UINT& nMember, LPCSTR strName);
};

// The toolkit's registered message strings, in the order of its subsystems.
int ExtStartupMessageCount();
LPCSTR ExtStartupMessageName(int nIndex);
// The number the process obtained for the string during start-up (0 when not a toolkit
// message or before start-up).
UINT ExtStartupFindMessage(LPCSTR strName);

// The run-time classes the toolkit adds to the framework's list of creatable classes.
int ExtStartupClassCount();
LPCSTR ExtStartupClassName(int nIndex);
