#!/bin/bash
# Runs a command under a window manager that is up and past its start, as the
# window tests have it: a window made at the same moment as its window
# manager may wait for it for ever.  For make bench, under tests/virtual_display.sh.
#   bench/with_window_manager.sh COMMAND ARGUMENTS...
. "$(dirname "$0")/../tests/window_common.sh"
start_window_manager
"$@"
