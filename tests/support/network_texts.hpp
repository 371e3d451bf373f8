// Network texts and message lines that several test files use.
#pragma once

#include <string>

// The sample network of the README: 3 augmentations, maximum flow 5.
inline const std::string SampleNetwork =
    "Sample network\n  four vertices, five edges\nvertices edges 4 5\nsource 1 ;\nsink 4 ;\n"
    "e 1 2 3\ne 1 3 2\ne 2 4 2\ne 3 4 3\ne 2 3 1\n";

// The twelve-vertex example: 7 augmentations, maximum flow 23.
inline const std::string TwelveVertexNetwork =
    "Twelve-vertex network\nno trace\nvertices edges 12 21\nsource 1 ;\nsink 12 ;\n"
    "edge 1 2 10\nedge 1 3 8\nedge 1 4 6\nedge 2 5 4\nedge 2 6 7\nedge 3 6 3\nedge 3 7 5\n"
    "edge 4 7 6\nedge 4 8 2\nedge 5 9 5\nedge 6 9 4\nedge 6 10 6\nedge 7 10 3\nedge 7 11 7\n"
    "edge 8 11 4\nedge 9 12 8\nedge 10 12 6\nedge 11 12 9\nedge 5 6 2\nedge 10 9 3\nedge 12 4 5\n";

// The first five lines of a network of three vertices, source 1 and sink 3,
// whose header counts `records` edge records.
inline std::string header3(int records) {
  return "title\n\nV E 3 " + std::to_string(records) + "\ns 1 .\nt 3 .\n";
}

// The note that follows a refusal in the file `name` when a skip stopped
// inside line `line` at its 100-character bound.
inline std::string longLineNote(const std::string& name, int line) {
  return name + ":" + std::to_string(line) +
         ": note: this line has 100 characters or more before its line end; only the first 100 "
         "were skipped, and the reading went on from there";
}

// The note that follows a refusal of the file `name` in the header's line.
inline std::string headerNote(const std::string& name) {
  return name + ": note: the third line must hold the header: label label VERTICES RECORDS";
}
