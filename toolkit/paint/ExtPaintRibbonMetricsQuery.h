// What the ribbon measures of the paint manager read of a ribbon command node: its large and
// its small icon. The node lives in the ribbon library, which the paint manager does not
// link: the node implements this interface and the looks find it by dynamic_cast.
#pragma once

#include <framework/framework.h>

class CExtCmdIcon;

class CExtPmRibbonIconNodeQuery
{
public:
    virtual ~CExtPmRibbonIconNodeQuery() = default;
    // The node's icons (null for none); the paint manager may fill an empty one from the
    // other.
    virtual CExtCmdIcon* PmGetLargeIcon() = 0;
    virtual CExtCmdIcon* PmGetSmallIcon() = 0;
};
