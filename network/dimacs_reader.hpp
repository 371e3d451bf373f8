// Reading a network in the DIMACS maximum-flow format into the tables.
#pragma once

#include "network/network_input.hpp"

#include <optional>
#include <string>
#include <string_view>

// Loads the DIMACS network from `input`, as loadNetwork loads a
// file of the program's own format: the message that refuses it, naming
// `fileName` and the line, or nothing when it was loaded (its warnings are
// lastLoadWarnings()). Comment lines ("c ...") and empty lines may stand
// anywhere; the first other line is "p max NODES ARCS", then "n ID s" and
// "n ID t" in either order, then the arcs "a TAIL HEAD CAPACITY", every
// field decimal. Opposite arcs keep their own capacities; parallel arcs are
// summed, and arcs to their own tail dropped, with a warning. With
// `keepArcs`, the arcs are kept in input order (inputArcs), for the reports
// that give each its own flow.
std::optional<std::string> loadDimacsNetwork(NetworkInput& input, std::string_view fileName,
                                             bool keepArcs);

// Whether the first line of `input` that is neither a comment nor
// empty is "p max ...": what a DIMACS file looks like. Reads the start of
// the file by its offset, so a file that cannot be read so does not look
// like one.
bool looksLikeDimacs(const NetworkInput& input);
