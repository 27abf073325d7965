#pragma once

// Runs a widget suite's tests: one QApplication for all tests of a binary,
// offscreen unless told otherwise, with settings in a folder of the run's own.
int runQtTests(int argc, char* argv[]);
