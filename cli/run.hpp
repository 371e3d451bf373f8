// One run of the program, as the command line asks for it.
#pragma once

#include "cli/options.hpp"

// Loads the network the options name (or asks for it), solves it, writes
// the result and the reports asked for and returns the exit status.
int runMaxflow(const Options& options);
