// soridora: the program in its window, or headless for tests and pictures.
#include "flow/routines.h"
#include "screen/host.h"
#include "screen/sdl/window.h"

int main(int argc, char** argv) { return soridora::host_main(argc, argv, soridora::START, soridora::open_window); }
