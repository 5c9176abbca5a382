#pragma once
// The whole program behind main(): parse the command line, open the window
// or the off-screen canvas, build the scene and run it. Returns the exit
// status: 0 success, 1 a scripted check or capture failed, 2 it could not
// start (bad arguments, no display, missing fonts).

namespace app {

int RunGame(int argc, const char* const* argv);

}  // namespace app
