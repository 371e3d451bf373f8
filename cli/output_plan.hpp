// What a run writes, and where: made once from the options, before
// anything is read, and the one place that refuses what cannot be done.
#pragma once

#include "cli/options.hpp"

#include <string>
#include <variant>
#include <vector>

// Who owns standard output.
enum class StandardOutputOwner {
  ResultText,   // the result line, the trace, --paths, --cut and --flows
  Json,         // --json: one document that holds the result, the paths, the cut and flows
  Picture,      // --dot=-: the digraph alone
  Solution,     // --solution=-: the solution alone
  CheckAnswer,  // --check: the answer, in words or as --json
  Comparison,   // --compare: the table of the algorithms' work, or with --json a document
};

enum class FileKind { Picture, Svg, Png, Steps, Solution };

struct PlannedFile {
  FileKind kind;
  const char* path;
};

struct OutputPlan {
  StandardOutputOwner owner = StandardOutputOwner::ResultText;
  // Every file the run writes, whatever owns standard output; never one
  // named "-", which means standard output.
  std::vector<PlannedFile> files;

  // The result line and the lines of --paths go to standard error when
  // standard output holds a picture or a solution; into the document with
  // --json.
  bool resultToStandardError() const {
    return owner == StandardOutputOwner::Picture || owner == StandardOutputOwner::Solution;
  }
  // Only the result text is traced: the other owners keep standard
  // output for themselves.
  bool mayTrace() const { return owner == StandardOutputOwner::ResultText; }
};

// The plan for the options, or why they cannot be honoured together (a
// wrong command line).
std::variant<OutputPlan, std::string> planOutputs(const Options& options);
