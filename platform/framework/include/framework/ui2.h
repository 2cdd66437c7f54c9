// The second window half of the framework: frames, control bars and docking,
// documents and views, printing and preview, OLE data transfer.
#pragma once
#include <framework/bars.h>
#include <framework/frame.h>
#include <framework/doc.h>
#include <framework/docmgr.h>
#include <framework/view.h>
#include <framework/print.h>
#include <framework/ole.h>
