// A real pointer move that a grid test waits to see taken by a window.
//
// On a loaded machine a move can be lost on its way into a window's loop: the cursor is at the
// point, the window never heard of it (a move its thread still held from before takes its
// place). A pointer already at the point is not moved again, so the move is made anew by going
// a pixel aside and back.
#pragma once

#include <MouseMover.h>

#include <windows.h>

#include <functional>

namespace gridtest
{
// The mouse goes to the screen point through the input queue; then, each time wait(taken)
// answers false (up to nAgain times), it goes a pixel to the right and back and is waited for
// again. True once taken holds; false when it never did or the cursor did not get to a point.
// wait(done) waits for done (answering whether it came) in whatever way the calling thread
// must: one that handles no messages while another thread runs the window's loop, say.
template <class TWait>
bool MoveMouseUntil(POINT ptScreen, const std::function<bool()>& taken, int nAgain, TWait wait)
{
    if (!telvtest::MoveMouse(ptScreen))
        return false;
    for (int nTry = 0;; ++nTry)
    {
        if (wait(taken))
            return true;
        if (nTry >= nAgain)
            return false;
        if (!telvtest::MoveMouse(POINT{ptScreen.x + 1, ptScreen.y}) || !telvtest::MoveMouse(ptScreen))
            return false;
    }
}
} // namespace gridtest
