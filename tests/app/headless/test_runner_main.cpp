// The headless runner with the test behaviours, for tests that need a process of their own
// (killing it, reading its standard output).
#include "app/headless/run_headless.h"
#include "tests/app/headless/test_behaviours.h"

int main(int argc, char** argv) { return headless::runHeadless(argc, argv, headless::test::registerTestTypes); }
