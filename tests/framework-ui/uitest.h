// Helpers shared by the window tests: a message recorder and queue pumping.
#pragma once
#include <framework/framework.h>
#include <framework/ui.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "FrameworkPump.h"

// One recorded event: who handled what, with the flags the handler saw.
struct Rec {
    std::string who;
    UINT msg;
    UINT flags;
    bool operator==(const Rec& o) const { return who == o.who && msg == o.msg && flags == o.flags; }
};
inline std::ostream& operator<<(std::ostream& os, const Rec& r)
{
    return os << "{" << r.who << ", 0x" << std::hex << r.msg << ", 0x" << r.flags << std::dec << "}";
}

struct Recorder {
    static std::vector<Rec>& Log()
    {
        static std::vector<Rec> log;
        return log;
    }
    static void Add(const char* who, UINT msg, UINT flags = 0) { Log().push_back({who, msg, flags}); }
    static void Clear() { Log().clear(); }
};

// PumpPending() (FrameworkPump.h) handles everything already queued for this thread.

// A plain top-level framework window for tests.
inline BOOL CreateTestWindow(CWnd& w, LPCSTR title = "test", int cx = 200, int cy = 150, DWORD style = WS_POPUP)
{
    return w.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), title, style, 10, 10, cx, cy,
                      nullptr, nullptr);
}
