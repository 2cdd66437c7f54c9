// Umbrella header of the application framework.
#pragma once
#include <framework/fwdefs.h>
#include <framework/object.h>
#include <framework/fwstring.h>
#include <framework/fwres.h>
#include <framework/exceptions.h>
#include <framework/file.h>
#include <framework/archive.h>
#include <framework/profile.h>
#if __has_include(<framework/collections.h>)
#include <framework/collections.h>
#endif
#if __has_include(<framework/datetime.h>)
#include <framework/datetime.h>
#endif
#if __has_include(<framework/sync.h>)
#include <framework/sync.h>
#endif
#if __has_include(<framework/ui.h>)
#include <framework/ui.h>
#endif
#if __has_include(<framework/ui2.h>)
#include <framework/ui2.h>
#endif
