// soridora in a web page.
#include "flow/routines.h"
#include "screen/web/page.h"

int main() { return soridora::run_in_page(soridora::START); }
