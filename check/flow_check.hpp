// Checking a flow that someone else computed against the loaded network.
#pragma once

#include "console/console.hpp"

#include <string_view>

// Reads the flow in the file `path` ("-" for standard input): DIMACS
// solution lines (c, an optional s VALUE, f TAIL HEAD FLOW) or the edge
// lines of --flows (TAIL HEAD CAPACITY FLOW); an arc it does not name
// carries 0. Says on standard output (as one JSON document when `json`)
// whether it is a maximum flow: why not (a vertex that does not send what
// it receives, a value line that is not what the source sends, an
// augmenting path that is left), or the cut that proves it. A line that
// names no arc of the network or carries a flow outside its capacity, and a
// file that cannot be read or parsed, are refused on standard error with
// their line. Returns 0 for a maximum flow, 3 for a flow that is wrong or
// not maximum, 1 for a refused file.
int checkFlowFile(const char* path, bool json);

// The same for the flow in the open file `fd`, named `name` in messages,
// with the answer on `out` and the refusals on `err`.
int checkFlows(int fd, std::string_view name, bool json, TextOut& out, TextOut& err);
