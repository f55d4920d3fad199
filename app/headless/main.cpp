// The headless runner on its own, for the build folder: `headless [OPTIONS]`.
#include "app/headless/run_headless.h"

int main(int argc, char** argv) { return headless::runHeadless(argc, argv); }
