// One run of the program, as the command line asks for it.
#pragma once

#include "cli/options.hpp"
#include "cli/output_plan.hpp"

// Loads the network the options name (or asks for it), solves it, writes
// what `plan` says, and returns the exit status.
int runMaxflow(const Options& options, const OutputPlan& plan);
