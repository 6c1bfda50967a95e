// soridora: the program in its window, or headless for tests and pictures.
#include "flow/icon.h"
#include "flow/routines.h"
#include "screen/host.h"
#include "screen/sdl/window.h"

int main(int argc, char** argv) {
    return soridora::host_main(argc, argv, soridora::START, [](const soridora::HostOptions& options) {
        return soridora::open_window(options, soridora::title_icon());
    });
}
