// The command line: the options, the usage and the version.
#include "cli/options.hpp"

#include "console/console.hpp"

#include <getopt.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns the argument vector into a ParsedCommandLine: the options, and an exit status where the
// run should end at the command line. The parse walks the arguments through getopt_long from left
// to right and passes most values to small helpers. A helper that refuses a value writes the
// reason itself and returns false or null, and the parse answers with usageError, which adds the
// hint and status 2. The helpers read getopt's global optarg, which holds the value of the option
// just returned, so they must run before the next call. File names are kept as pointers into the
// arguments, which must therefore outlive the options.
constexpr const char* Usage =
    "Usage: maxflow [OPTION]... [FILE]\n"
    "Compute the maximum flow of the network in FILE by widest-path augmentation.\n"
    "Without FILE, ask for the name of the network file; with -, read the network\n"
    "from standard input.\n"
    "\n"
    "  -c, --cut            after the result, print a minimum cut: its source side,\n"
    "                       its edges and its capacity\n"
    "  -f, --flows          after the result (and the cut), print every edge with its\n"
    "                       capacity and flow\n"
    "  -p, --paths          print every augmentation as it is made: its amount, its\n"
    "                       path from the source to the sink and the total so far\n"
    "  -d, --dot=PICTURE    write the solved network as a Graphviz digraph to PICTURE\n"
    "                       (render small networks with 'dot -Tsvg', large ones with\n"
    "                       'sfdp -Tsvg'); with -, to standard output, and the result\n"
    "                       line to standard error\n"
    "      --svg=FILE       write the picture of --dot rendered by Graphviz as SVG\n"
    "      --png=FILE       or as PNG\n"
    "      --steps=PAGE     write a web page that shows the run augmentation by\n"
    "                       augmentation, and the minimum cut at its end\n"
    "      --solution=FILE  write the flows in the DIMACS solution format to FILE;\n"
    "                       with -, to standard output, and the result line to\n"
    "                       standard error\n"
    "      --check=FLOWS    instead of solving, say whether the flow in FLOWS (DIMACS\n"
    "                       f lines, or the lines of --flows) is a maximum flow\n"
    "      --check-score=SCORE\n"
    "                       instead of solving, check a score that the step-by-step\n"
    "                       page saved: its digest, its network, and each answer\n"
    "      --generate=KIND,VERTICES,SEED[,DIFFICULTY]\n"
    "                       instead of solving, write a network for practice in the\n"
    "                       --format: KIND is layered, grid, sparse, bipartite or\n"
    "                       slow (for the depth-first rule), DIFFICULTY 1 to 3 (2)\n"
    "  -j, --json           write the result (and the cut and flows asked for) as one\n"
    "                       JSON document on standard output, and nothing else\n"
    "  -F, --format=FORMAT  read the network in FORMAT: maxflow (the default) or\n"
    "                       dimacs (the DIMACS maximum-flow format)\n"
    "  -a, --algorithm=NAME solve by the algorithm NAME instead of the widest path;\n"
    "                       list names them all\n"
    "      --compare[=LIST] solve by each algorithm of LIST (names with commas; all\n"
    "                       by default) and print a table of their work\n"
    "  -s, --strict         refuse the input where it reads otherwise than it looks,\n"
    "                       instead of warning\n"
    "  -t, --trace          trace every search, whatever the size of the network\n"
    "  -n, --no-trace       never trace\n"
    "  -h, --help           print this help and exit\n"
    "  -V, --version        print the version and exit\n"
    "\n"
    "By default networks of at most 10 vertices are traced. Input that reads\n"
    "otherwise than it looks (2.5 read as 2, 010 as octal 8, a record that replaces\n"
    "an earlier one, text after the last record...) is warned of on standard error.\n"
    "Exit status: 0 when the result was printed, 1 when the file could not be\n"
    "opened or was refused or the output or a file could not be written, 2 for a\n"
    "wrong command line; with --check, 0 for a maximum flow and 3 for a flow that\n"
    "is wrong or not maximum; with --check-score, 3 for a score that does not match.\n";

// The options without a letter.
constexpr int SvgOption = 256;
// These values start above 255, beyond any unsigned character, so none can meet a letter in the
// switch. They must also differ from each other, because longName finds an option's name by its
// value.
constexpr int PngOption = 257;
constexpr int StepsOption = 258;
constexpr int BuildOption = 259;
constexpr int SolutionOption = 260;
constexpr int CheckOption = 261;
constexpr int CompareOption = 262;
constexpr int GenerateOption = 263;
constexpr int CheckScoreOption = 264;

// The null third member makes getopt_long return the fourth, so a long option and its letter share
// one case of the switch. An option with a letter must also stand in the short option string of
// parseCommandLine, with a colon if it takes a value. The optional value of --compare must be
// joined by an equals sign: in '--compare LIST' the word LIST is an operand. getopt_long accepts
// unambiguous abbreviations, so a new name can make an old abbreviation ambiguous. The row of
// zeros ends the table.
constexpr option LongOptions[] = {
    {"cut", no_argument, nullptr, 'c'},
    {"flows", no_argument, nullptr, 'f'},
    {"dot", required_argument, nullptr, 'd'},
    {"trace", no_argument, nullptr, 't'},
    {"no-trace", no_argument, nullptr, 'n'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"json", no_argument, nullptr, 'j'},
    {"strict", no_argument, nullptr, 's'},
    {"paths", no_argument, nullptr, 'p'},
    {"svg", required_argument, nullptr, SvgOption},
    {"png", required_argument, nullptr, PngOption},
    {"steps", required_argument, nullptr, StepsOption},
    {"build", required_argument, nullptr, BuildOption},
    {"format", required_argument, nullptr, 'F'},
    {"solution", required_argument, nullptr, SolutionOption},
    {"check", required_argument, nullptr, CheckOption},
    {"algorithm", required_argument, nullptr, 'a'},
    {"compare", optional_argument, nullptr, CompareOption},
    {"generate", required_argument, nullptr, GenerateOption},
    {"check-score", required_argument, nullptr, CheckScoreOption},
    {nullptr, 0, nullptr, 0},
};

// For callers that have already written what is wrong: it adds the hint and gives status 2 with
// default options, so nothing parsed so far is passed on.
ParsedCommandLine usageError() {
  writeErrorLine("Try 'maxflow --help' for more information.");
  return {{}, 2};
}

// Puts the program's name before the problem, so callers pass the text without it.
ParsedCommandLine usageError(const char* problem) {
  writeErrorLine(std::string("maxflow: ") + problem);
  return usageError();
}

// Takes the file that an option names, unless the option named one
// already: the later would silently replace the earlier.
bool nameOnce(const char*& file, const char* option) {
  // Null stands for not yet named. An empty value, as in '--dot=', is still a non-null pointer and
  // counts as named.
  if (file != nullptr) {
    writeErrorLine(std::string("maxflow: ") + option + " is given twice; it writes one file");
    return false;
  }
  // Keeps the pointer without copying the text; getopt_long sets optarg anew for later options but
  // leaves the argument's characters alone.
  file = optarg;
  return true;
}

// The long name of an option, for messages.
std::string longName(int opt) {
  // Compares values, so 'F' gives --format and 264 gives --check-score. The test for a null name
  // passes over the closing row, from which no string could be built.
  for (const option& each : LongOptions) {
    if (each.name != nullptr && each.val == opt) {
      return std::string("--") + each.name;
    }
  }
  // Reached for a value that has no row in the table, which is then shown as a single letter.
  std::string letter = "-";
  letter += static_cast<char>(opt);
  return letter;
}

// Whether an option with a value is given for the first time: given twice,
// one would silently replace the other. Lists (--compare) add up instead.
bool firstTime(std::vector<int>& given, int opt) {
  // The letter and the long form return the same value, so '-F dimacs --format=maxflow' is refused
  // too, and the message says --format for both.
  if (std::find(given.begin(), given.end(), opt) != given.end()) {
    writeErrorLine("maxflow: " + longName(opt) + " is given twice; give it once");
    return false;
  }
  given.push_back(opt);
  return true;
}

// The build named by --build, which this processor must have; null after
// saying why not.
const Build* chosenBuild(std::string_view name) {
  const Build* build = buildNamed(name);
  if (build == nullptr) {
    std::string known;
    for (const Build& each : builds()) {
      known += known.empty() ? "" : ", ";
      known += each.name;
    }
    writeErrorLine("maxflow: --build: no build is named '" + std::string(name) + "' (" + known +
                   ")");
  } else if (!build->supported()) {
    writeErrorLine("maxflow: --build: this processor lacks what " + std::string(build->name) +
                   " needs: " + build->needs);
    return nullptr;
  }
  // Still null here when no build has the name; a build that the processor cannot run has already
  // returned null above.
  return build;
}

// The names of every algorithm, for messages.
std::string algorithmNames() {
  std::string names;
  for (const Algorithm& each : algorithms()) {
    // The separator goes before each name but the first, so one name stands without a comma.
    names += names.empty() ? "" : ", ";
    names += each.name;
  }
  return names;
}

// The algorithm named, or null after saying why not.
const Algorithm* chosenAlgorithm(std::string_view option, std::string_view name) {
  // The option is passed in just for the message, since --algorithm and --compare share this
  // lookup.
  const Algorithm* algorithm = algorithmNamed(name);
  if (algorithm == nullptr) {
    writeErrorLine("maxflow: " + std::string(option) + ": no algorithm is named '" +
                   std::string(name) + "' (" + algorithmNames() + ")");
  }
  return algorithm;
}

// Lists the algorithms, a name and its rule a line.
void listAlgorithms() {
  for (const Algorithm& each : algorithms()) {
    std::string name = each.name;
    // Pads to 14 columns but leaves at least two spaces: a name of 6 letters gets 8 spaces, and
    // one of 13 letters grows to 15 columns.
    name.resize(std::max<std::size_t>(name.size() + 2, 14), ' ');
    standardOutput << name << each.rule << lineEnd;
  }
}

// Adds the algorithms that a --compare names to those of the ones before,
// each once, or takes all of them (`all`, for a --compare without a list);
// false after saying what is wrong.
bool compareList(const char* list, bool& all, std::vector<const Algorithm*>& compared) {
  // Once all are taken, any further --compare is refused, with or without a list. A bare --compare
  // is also refused after a list, while a list after a list passes and adds its names.
  if (all || (list == nullptr && !compared.empty())) {
    writeErrorLine("maxflow: --compare without a list compares every algorithm; give it once");
    return false;
  }
  // getopt_long leaves optarg null when the optional value is absent.
  if (list == nullptr) {
    all = true;
    for (const Algorithm& each : algorithms()) {
      // Keeps addresses, so the elements that algorithms() gives must outlive the parsed options.
      compared.push_back(&each);
    }
    return true;
  }
  std::string_view rest = list;
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Without a comma, find gives npos and substr takes all that is left. For 'a,b' the first
    // round looks up 'a' and the second 'b'. A doubled or trailing comma yields an empty name,
    // which is looked up like the others.
    const Algorithm* algorithm = chosenAlgorithm("--compare", rest.substr(0, comma));
    if (algorithm == nullptr) {
      return false;
    }
    // Searches what earlier --compare options added as well, so a name repeated across two lists
    // is refused. The comparison is by address and relies on algorithmNamed giving the same
    // pointer for the same algorithm.
    if (std::find(compared.begin(), compared.end(), algorithm) != compared.end()) {
      writeErrorLine("maxflow: --compare names " + std::string(algorithm->name) + " twice");
      return false;
    }
    compared.push_back(algorithm);
    // Must come before the prefix is removed: npos + 1 wraps to 0, so the rest would stay as it is
    // and its last name would be refused as a repeat.
    if (comma == std::string_view::npos) {
      return true;
    }
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace

// Stops at the first argument that settles the run: '-h' before a bad option prints the help with
// status 0, while the bad option first gives status 2. Which options may stand together is not
// checked here.
ParsedCommandLine parseCommandLine(int argc, char** argv) {
  // getopt_long names the program by argv[0] in its messages.
  std::vector<char*> args(argv, argv + argc);
  // A writable array, because getopt_long takes pointers to non-const characters. It must live as
  // long as args, which points to it.
  char programName[] = "maxflow";
  // A program can be started with argc 0, and then there is no first element to replace.
  if (!args.empty()) {
    args[0] = programName;
  }
  // Restores the null pointer that ends an argument vector, which the copy of argc elements left
  // out. The argc passed on does not count it.
  args.push_back(nullptr);
  ParsedCommandLine parsed;
  Options& options = parsed.options;
  optind = 0;  // full reinitialisation, so that a second parse starts afresh
  std::vector<int> given;
  // Kept beside the list because a --compare=LIST that names all the algorithms would fill
  // options.compared just as a bare --compare does.
  bool comparingAll = false;
  for (int opt = 0;
       (opt = getopt_long(argc, args.data(), "cfd:tnhVjspF:a:", LongOptions, nullptr)) != -1;) {
    switch (opt) {
      case 'c':
        options.cut = true;
        break;
      case 'f':
        options.flows = true;
        break;
      case 'd':
        if (!nameOnce(options.picture, "--dot")) {
          return usageError();
        }
        break;
      case 't':
        options.trace = Options::Trace::Always;
        break;
      case 'j':
        options.json = true;
        break;
      case 's':
        options.strict = true;
        break;
      case 'p':
        options.paths = true;
        break;
      case SvgOption:
        if (!nameOnce(options.svg, "--svg")) {
          return usageError();
        }
        break;
      case PngOption:
        if (!nameOnce(options.png, "--png")) {
          return usageError();
        }
        break;
      case StepsOption:
        if (!nameOnce(options.steps, "--steps")) {
          return usageError();
        }
        break;
      case SolutionOption:
        if (!nameOnce(options.solution, "--solution")) {
          return usageError();
        }
        break;
      case CheckOption:
        if (!nameOnce(options.check, "--check")) {
          return usageError();
        }
        break;
      // -t and -n set the same field and may be repeated, so the last one given decides: '-t -n'
      // never traces.
      case 'n':
        options.trace = Options::Trace::Never;
        break;
      case 'F':
        if (!firstTime(given, opt)) {
          return usageError();
        }
        if (std::string_view(optarg) == "dimacs") {
          options.format = Options::Format::Dimacs;
        } else if (std::string_view(optarg) == "maxflow") {
          options.format = Options::Format::Maxflow;
        } else {
          std::string problem = "--format: no format is named '";
          problem += optarg;
          problem += "' (maxflow, dimacs)";
          return usageError(problem.c_str());
        }
        break;
      case 'a':
        // Tested before firstTime, so the list is printed even after an earlier -a NAME. It ends
        // the parse, and the arguments after it are not looked at.
        if (std::string_view(optarg) == "list") {
          listAlgorithms();
          return {options, 0};
        }
        if (!firstTime(given, opt)) {
          return usageError();
        }
        options.algorithm = chosenAlgorithm("--algorithm", optarg);
        if (options.algorithm == nullptr) {
          return usageError();
        }
        break;
      case CompareOption:
        if (!compareList(optarg, comparingAll, options.compared)) {
          return usageError();
        }
        break;
      case CheckScoreOption:
        if (!firstTime(given, opt)) {
          return usageError();
        }
        options.checkScore = optarg;
        break;
      case GenerateOption: {
        if (!firstTime(given, opt)) {
          return usageError();
        }
        ParsedRecipe recipe = parsePracticeRecipe(optarg);
        if (!recipe.recipe) {
          // The joined string is a temporary that lives until the end of this statement, long
          // enough for usageError to write it.
          return usageError(("--generate: " + recipe.problem).c_str());
        }
        options.generate = recipe.recipe;
        break;
      }
      case BuildOption:
        // The tests' own --build comes first; a case's own may follow it.
        options.build = chosenBuild(optarg);
        // Each --build is checked as it is met, so an unknown earlier one is refused even if a
        // later one would have replaced it.
        if (options.build == nullptr) {
          return usageError();
        }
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
  // getopt_long moves operands behind the options within args, so the file must be taken from args
  // and not from argv. For 'maxflow net.txt -c' args becomes maxflow, -c, net.txt and optind is 2.
  // A lone '-' counts as an operand. Without an operand options.file keeps its default.
  if (optind < argc) {
    options.file = args[static_cast<std::size_t>(optind)];
  }
  // One operand is allowed. With argc 4 and optind 2, args[3] is the extra one; further ones are
  // not named in the message.
  if (optind + 1 < argc) {
    writeErrorLine(std::string("maxflow: extra operand '") +
                   args[static_cast<std::size_t>(optind) + 1] + "'");
    return usageError();
  }
  // Leaves the exit status at its default, unlike the returns above, which set it to 0 or 2.
  return parsed;
}

// Lets code outside the parse refuse a command line with the same prefix, hint and status 2. The
// dereference holds because usageError sets the status on its one return.
int refuseCommandLine(const std::string& problem) {
  return *usageError(problem.c_str()).exitStatus;
}
