/*
 * Process entry: passes the arguments to RunGame and returns its result.
 */
#include "app/GameMain.h"

int main(int argc, char** argv) { return app::RunGame(argc, argv); }
