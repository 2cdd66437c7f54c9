// The engine behind the panels: the simulated chip on an opened USB adapter, a document
// with its hidden window and workers, and ticks of the measurement timer by hand.
#pragma once

#include "ControlsTestSupport.h"
#include "EngineApp.h"
#include "EngineTestUtil.h"
#include "TelvDoc.h"

#include <functional>
#include <memory>
#include <string>

// Pumps messages until the condition holds (the limit only keeps a broken build from hanging).
bool WaitFor(const std::function<bool()>& done, DWORD failsafeMs = 30000);

// Restores the application state and the display settings the panels read.
class AppStateScope
{
public:
    AppStateScope();
    ~AppStateScope();

private:
    _STRUCT_OPTIONS m_options;
    int m_nChipType, m_bMeasuring;
    DWORD m_dwStatus;
};

class PanelEngine
{
public:
    // Opens the simulated device with the scenario's extra lines (register values).
    explicit PanelEngine(const std::string& extraScenario);
    ~PanelEngine();

    // One tick of the measurement timer; returns when the worker's values reached the
    // dialogs, that is when the condition holds.
    void Tick(const std::function<bool()>& reached);
    CTelvDoc* Doc() { return m_doc.get(); }

    CTempFolder m_folder;
    std::unique_ptr<CTelvDoc> m_doc;
    int m_nTicks = 0;
};
