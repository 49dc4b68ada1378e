// ptable: runs the app in a window, or headless for tests and automation.
#include "platform/automation/Program.h"

int main(int argc, char** argv) { return pt::RunProgram(argc, argv); }
