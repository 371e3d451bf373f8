// The command line: the options, the usage and the version.
#include "cli/options.hpp"

#include "console/console.hpp"

#include <getopt.h>

#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "Usage: maxflow [OPTION]... [FILE]\n"
    "Compute the maximum flow of the network in FILE by widest-path augmentation.\n"
    "Without FILE, ask for the name of the network file.\n"
    "\n"
    "  -c, --cut            after the result, print a minimum cut: its source side,\n"
    "                       its edges and its capacity\n"
    "  -f, --flows          after the result, print every edge with its capacity and flow\n"
    "  -d, --dot=PICTURE    write the solved network as a Graphviz digraph to PICTURE\n"
    "                       (render small networks with 'dot -Tsvg', large ones with\n"
    "                       'sfdp -Tsvg')\n"
    "  -t, --trace          trace every search, whatever the size of the network\n"
    "  -n, --no-trace       never trace\n"
    "  -h, --help           print this help and exit\n"
    "  -V, --version        print the version and exit\n"
    "\n"
    "By default networks of at most 10 vertices are traced.\n"
    "Exit status: 0 when the result was printed, 1 when the file could not be\n"
    "opened or was refused or the output or picture could not be written, 2 for a\n"
    "wrong command line.\n";

constexpr option LongOptions[] = {
    {"cut", no_argument, nullptr, 'c'},       {"flows", no_argument, nullptr, 'f'},
    {"dot", required_argument, nullptr, 'd'}, {"trace", no_argument, nullptr, 't'},
    {"no-trace", no_argument, nullptr, 'n'},  {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},   {nullptr, 0, nullptr, 0},
};

ParsedCommandLine usageError() {
  writeErrorLine("Try 'maxflow --help' for more information.");
  return {{}, 2};
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, char** argv) {
  // getopt_long names the program by argv[0] in its messages.
  std::vector<char*> args(argv, argv + argc);
  char programName[] = "maxflow";
  if (!args.empty()) {
    args[0] = programName;
  }
  args.push_back(nullptr);
  ParsedCommandLine parsed;
  Options& options = parsed.options;
  optind = 0;  // full reinitialisation, so that a second parse starts afresh
  for (int opt = 0;
       (opt = getopt_long(argc, args.data(), "cfd:tnhV", LongOptions, nullptr)) != -1;) {
    switch (opt) {
      case 'c':
        options.cut = true;
        break;
      case 'f':
        options.flows = true;
        break;
      case 'd':
        options.picture = optarg;
        break;
      case 't':
        options.trace = Options::Trace::Always;
        break;
      case 'n':
        options.trace = Options::Trace::Never;
        break;
      case 'h':
        standardOutput << Usage;
        standardOutput.flush();
        return {options, 0};
      case 'V':
        standardOutput << "maxflow " MAXFLOW_VERSION << lineEnd;
        return {options, 0};
      default:  // getopt_long has said what is wrong
        return usageError();
    }
  }
  if (optind < argc) {
    options.file = args[static_cast<std::size_t>(optind)];
  }
  if (optind + 1 < argc) {
    writeErrorLine(std::string("maxflow: extra operand '") +
                   args[static_cast<std::size_t>(optind) + 1] + "'");
    return usageError();
  }
  return parsed;
}
