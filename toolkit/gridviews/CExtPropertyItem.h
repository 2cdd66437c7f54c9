// CExtPropertyItem: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/framework.h>

class CExtPropertyItem : public CObject
{
    DECLARE_SERIAL(CExtPropertyItem)
public:
    CExtPropertyItem();
    ~CExtPropertyItem() override;
};
