// The DIMACS maximum-flow format: its lines, their refusals and warnings,
// and the quick path of its arc lines.
#include "network/dimacs_reader.hpp"

#include "network/chunk_scanner.hpp"
#include "network/decimal_field.hpp"
#include "network/limits.hpp"
#include "network/network.hpp"
#include "network/number_scan.hpp"
#include "network/oddities.hpp"
#include "network/quote.hpp"
#include "network/token_reader.hpp"
#include "network/white_space.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Old DOS files end with this byte.
constexpr int EndOfDosFile = 0x1A;

bool isBlank(int c) { return c == ' ' || c == '\t'; }

// The digits of a number from 1 to 999 written plainly.
std::ptrdiff_t digitsOf(std::uint32_t number) { return number > 99 ? 3 : (number > 9 ? 2 : 1); }

// Adds the arc tail -> head of a positive capacity `amount` to two
// different nodes: as the only edge of its pair (stored as storeEdge
// stores it: the mirror entry negative), beside the opposite edge (both
// capacities kept, positive), or added to the edge from tail to head that
// an earlier arc made (the caller has checked that the sum fits). Without
// a branch on the entries it reads, so that the reads of one arc's entries
// (cache misses on a large network's random pairs) overlap with the next
// arcs': a mispredicted branch would wait for them.
[[gnu::always_inline]] inline void storeArc(std::int32_t tail, std::int32_t head,
                                            std::int32_t amount) {
  std::int32_t& forward = capacity[tail][head];
  std::int32_t& backward = capacity[head][tail];
  if (pairListExact && forward == 0) {
    notePairChange(tail, head, true);
  }
  const std::int32_t sum = (forward > 0 ? forward : 0) + amount;
  backward = backward > 0 ? backward : -sum;
  forward = sum;
}

class DimacsReader {
 public:
  DimacsReader(NetworkInput& input, std::string_view fileName, Oddities& seen, bool keepArcs)
      : in_(input, CarriageReturns::EndLinesOnly),
        name_(fileName),
        seen_(seen),
        keepArcs_(keepArcs) {}

  // Reads the whole network into the tables; false when it refuses the
  // file, with the refusal kept.
  bool readNetwork();
  const std::optional<std::string>& refusal() const { return refusal_; }

 private:
  // Keeps the refusal of the file, unless one is kept already: always
  // false, for the reader to return. A refusal is a value, never thrown:
  // the page's engine reads networks too, and cannot recover from a throw.
  bool refuse(std::int64_t atLine, const std::string& problem) {
    if (refusal_) {
      return false;
    }
    std::string message = std::string(name_) + ":" + std::to_string(atLine) + ": " + problem;
    if (in_.carriageReturnsOnly()) {
      message += '\n';
      message += name_;
      message +=
          ": note: the file has carriage returns and no line feed; its lines end at line feeds "
          "only";
    }
    refusal_ = std::move(message);
    return false;
  }
  bool refuseHere(const std::string& problem) { return refuse(in_.line(), problem); }

  // Each of these is false (or none) once it has refused the file.
  bool skipBlanks();
  void skipLine();
  bool useOfLine(int c);
  std::optional<std::string> word();
  std::optional<std::int64_t> readField(const std::string& what, std::int64_t low,
                                        std::int64_t high);
  bool endLine(const char* after);
  bool refuseOtherWhiteSpace();

  bool readProblem();
  bool readNode();
  bool readArc();
  void readArcsQuickly();
  bool addArc(const EdgeRecord& arc);
  bool checkEnd();

  ChunkScanner in_;
  std::string_view name_;
  Oddities& seen_;
  bool keepArcs_;

  bool haveProblem_ = false;
  std::int32_t nodes_ = 0;
  std::int64_t arcsCounted_ = 0;
  std::int64_t problemLine_ = 0;
  std::int32_t source_ = 0;
  std::int32_t sink_ = 0;
  std::int32_t arcs_ = 0;     // read so far
  std::size_t lineUsed_ = 0;  // bytes of the line read by skipBlanks and word
  std::optional<std::string> refusal_;
};

// Counts the byte c of the line being read, which it may not exceed; a NUL
// byte is refused at once, since a text file has none.
bool DimacsReader::useOfLine(int c) {
  if (c == 0) {
    return refuseHere("a NUL byte (\\x00): this is not a text file");
  }
  if (++lineUsed_ > LineLimit) {
    return refuseHere("a line of more than " + std::to_string(LineLimit) + " characters");
  }
  return true;
}

bool DimacsReader::skipBlanks() {
  while (isBlank(in_.peek())) {
    if (!useOfLine(' ')) {
      return false;
    }
    in_.advance();
  }
  return true;
}

void DimacsReader::skipLine() {
  for (int c = in_.peek(); c >= 0; c = in_.peek()) {
    in_.advance();
    if (c == '\n') {
      return;
    }
  }
}

// The next field of the line, after blanks, whole. Empty at the end of the
// line. A carriage return that does not end the line is read as part of the
// field, which is refused, quoted as the file holds it.
std::optional<std::string> DimacsReader::word() {
  if (!skipBlanks()) {
    return std::nullopt;
  }
  std::string text;
  for (int c = in_.peek(); c >= 0 && (!isSpace(c) || c == '\r') && c != EndOfDosFile;
       c = in_.peek()) {
    if (!useOfLine(c)) {
      return std::nullopt;
    }
    text += static_cast<char>(c);
    in_.advance();
  }
  if (text.find('\r') != std::string::npos) {
    refuseHere("a carriage return inside the field " + quoted(text) + StrayCarriageReturn);
    return std::nullopt;
  }
  return text;
}

// A decimal field from low to high.
std::optional<std::int64_t> DimacsReader::readField(const std::string& what, std::int64_t low,
                                                    std::int64_t high) {
  const std::optional<std::string> text = word();
  if (!text) {
    return std::nullopt;
  }
  if (text->empty()) {
    // Other white space here is the refusal, if any; else the line's end.
    refuseOtherWhiteSpace();
    refuseHere("expected " + what + ", found the end of the line");
    return std::nullopt;
  }
  const std::optional<std::int64_t> field = decimalField(*text);
  if (!field) {
    refuseHere("expected " + what + ", a decimal number, found " + quoted(*text));
    return std::nullopt;
  }
  if (*field < low || *field > high) {
    refuseHere("expected " + what + " (from " + std::to_string(low) + " to " +
               std::to_string(high) + "), found " + quoted(*text));
    return std::nullopt;
  }
  return field;
}

// The line ends after its fields: blanks, then the line feed or the end of
// the file.
bool DimacsReader::endLine(const char* after) {
  if (!skipBlanks() || !refuseOtherWhiteSpace()) {
    return false;
  }
  const int c = in_.peek();
  if (c == EndOfDosFile) {
    return true;  // the reading of lines tells whether it ends the file
  }
  if (c >= 0 && c != '\n') {
    return refuseHere(std::string("expected the end of the line after ") + after + ", found " +
                      quoted(in_.restOfToken(QuoteLimit)));
  }
  if (c == '\n') {
    in_.advance();
  }
  return true;
}

// Refuses white space other than blanks and the line feed at the position
// (a vertical tab, a form feed), which would otherwise end a field or hide
// a line.
bool DimacsReader::refuseOtherWhiteSpace() {
  const int c = in_.peek();
  if (c < 0 || c == '\n' || !isSpace(c)) {
    return true;
  }
  if (c == '\r') {
    return refuseHere(std::string("a carriage return inside the line") + StrayCarriageReturn);
  }
  char byte[8];
  std::snprintf(byte, sizeof byte, "\\x%02X", static_cast<unsigned>(c));
  return refuseHere(std::string("unexpected white space ") + byte +
                    ": the fields of a line are separated by spaces and tabs");
}

bool DimacsReader::readProblem() {
  if (haveProblem_) {
    return refuseHere("a second problem line; a file holds one");
  }
  const std::optional<std::string> problem = word();
  if (!problem) {
    return false;
  }
  if (*problem != "max") {
    return refuseHere("the problem line is for " + quoted(*problem) +
                      ", not \"max\": this program reads maximum-flow problems only");
  }
  const std::optional<std::int64_t> nodes = readField("the node count", 1, Int32Max);
  if (!nodes) {
    return false;
  }
  if (*nodes > MaxVertexCount) {
    return refuseHere("the network has " + withSeparators(*nodes) +
                      " nodes; this program holds at most " + std::to_string(MaxVertexCount));
  }
  problemLine_ = in_.line();
  const std::optional<std::int64_t> arcs = readField("the arc count", 0, Int32Max);
  if (!arcs) {
    return false;
  }
  arcsCounted_ = *arcs;
  if (!endLine("the arc count")) {
    return false;
  }
  haveProblem_ = true;
  nodes_ = static_cast<std::int32_t>(*nodes);
  vertexCount = nodes_;
  clearTables(nodes_);
  return true;
}

bool DimacsReader::readNode() {
  if (!haveProblem_) {
    return refuseHere("a node line before the problem line \"p max NODES ARCS\"");
  }
  if (arcs_ > 0) {
    return refuseHere("a node line after the arcs; the source and sink lines come before them");
  }
  const std::optional<std::int64_t> id = readField("the node", 1, nodes_);
  const std::optional<std::string> kind = id ? word() : std::nullopt;
  if (!kind) {
    return false;
  }
  if (*kind != "s" && *kind != "t") {
    return refuseHere("expected s (the source) or t (the sink) after the node, found " +
                      (kind->empty() ? std::string("the end of the line") : quoted(*kind)));
  }
  std::int32_t& end = *kind == "s" ? source_ : sink_;
  if (end != 0) {
    return refuseHere(std::string("a second ") + (*kind == "s" ? "source" : "sink") + " line");
  }
  end = static_cast<std::int32_t>(*id);
  if (source_ != 0 && source_ == sink_) {
    return refuseHere("node " + std::to_string(*id) + " is both the source and the sink");
  }
  return endLine(*kind == "s" ? "the source" : "the sink");
}

// An arc once its line is read: dropped when it runs to its own tail, its
// capacity added when it runs beside an earlier arc, with a warning each.
bool DimacsReader::addArc(const EdgeRecord& arc) {
  if (arc.tail == arc.head) {
    if (seen_.sight(Oddity::LoopArc)) {
      seen_.describe(Oddity::LoopArc, in_.line(), loopArcText(arcs_, arc.tail));
    }
    return true;
  }
  if (arc.amount == 0) {
    return true;
  }
  const std::int32_t earlier = capacity[arc.tail][arc.head];
  if (earlier > 0) {
    if (earlier > Int32Max - arc.amount) {
      return refuseHere("the arcs from " + std::to_string(arc.tail) + " to " +
                        std::to_string(arc.head) + " carry more than " + std::to_string(Int32Max) +
                        " together");
    }
    if (seen_.sight(Oddity::ParallelArc)) {
      seen_.describe(Oddity::ParallelArc, in_.line(), parallelArcText(arcs_, arc));
    }
  }
  storeArc(arc.tail, arc.head, arc.amount);
  return true;
}

bool DimacsReader::readArc() {
  if (!haveProblem_) {
    return refuseHere("an arc before the problem line \"p max NODES ARCS\"");
  }
  if (source_ == 0 || sink_ == 0) {
    return refuseHere(std::string("an arc before the ") +
                      (source_ == 0 && sink_ == 0 ? "source and sink lines (\"n ID s\", \"n ID t\")"
                       : source_ == 0             ? "source line (\"n ID s\")"
                                                  : "sink line (\"n ID t\")"));
  }
  ++arcs_;
  const std::string number = std::to_string(arcs_);
  const auto tail = readField("the tail of arc " + number, 1, nodes_);
  const auto head = tail ? readField("the head of arc " + number, 1, nodes_) : std::nullopt;
  const auto amount = head ? readField("the capacity of arc " + number, 0, Int32Max) : std::nullopt;
  if (!amount) {
    return false;
  }
  const EdgeRecord arc{static_cast<std::int32_t>(*tail), static_cast<std::int32_t>(*head),
                       static_cast<std::int32_t>(*amount)};
  // Told before the line's end is read, so that a warning names the arc's
  // line, counted only then.
  if (keepArcs_) {
    keepInputArc({arc.tail, arc.head, arc.amount});
  }
  return addArc(arc) && endLine("the capacity");
}

// The arc lines of the common form, found through the token index: "a",
// a tail and a head of at most three digits from 1 to the node count that
// differ, and a capacity of plain decimal digits other than 0, each field
// after one blank, the line ending right after the capacity, and the arc
// the first from its tail to its head. Stops at anything else, which
// readArc reads.
void DimacsReader::readArcsQuickly() {
  if (in_.insideToken()) {
    return;
  }
  const auto starts = in_.tokenStartsAhead();
  const char* chunk = ChunkScanner::chunk();
  const char* at = in_.position();
  std::size_t t = 0;
  const bool parallelTold = seen_.count(Oddity::ParallelArc) > 0;
  std::int64_t parallel = 0;
  while (t + 4 < starts.size()) {
    const char* label = chunk + starts[t];
    const char* tail = chunk + starts[t + 1];
    const char* head = chunk + starts[t + 2];
    const char* amount = chunk + starts[t + 3];
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::uint64_t magnitude = 0;
    const char* after = amount;
    if (label != at || label[0] != 'a' || tail != label + 2 || !isBlank(label[1]) ||
        !parseShortDecimal(tail, from) || !parseShortDecimal(head, to) ||
        !parsePlainDecimal(after, magnitude) || *after != '\n' || magnitude == 0 ||
        magnitude > Int32Max || from - 1 >= static_cast<std::uint32_t>(nodes_) ||
        to - 1 >= static_cast<std::uint32_t>(nodes_) || from == to) {
      break;
    }
    if (head != tail + digitsOf(from) + 1 || !isBlank(head[-1]) ||
        amount != head + digitsOf(to) + 1 || !isBlank(amount[-1])) {
      break;
    }
    // A parallel arc is counted here once the first has been told with
    // its line, and while the sum stays within 32 bits.
    const std::int32_t earlier = capacity[from][to];
    // (parallelTold first: a branch on `earlier` would mispredict.)
    if ((!parallelTold && earlier > 0) ||
        earlier > Int32Max - static_cast<std::int64_t>(magnitude)) {
      break;
    }
    parallel += earlier > 0 ? 1 : 0;
    const Arc arc{static_cast<std::int32_t>(from), static_cast<std::int32_t>(to),
                  static_cast<std::int32_t>(magnitude)};
    if (keepArcs_) {
      keepInputArc(arc);
    }
    storeArc(arc.tail, arc.head, arc.capacity);
    ++arcs_;
    at = after + 1;
    t += 4;
  }
  seen_.add(Oddity::ParallelArc, parallel);
  in_.moveTo(at, t);
}

bool DimacsReader::checkEnd() {
  if (!haveProblem_) {
    return refuse(in_.lastLine(),
                  "no problem line \"p max NODES ARCS\": this is not a DIMACS "
                  "maximum-flow file");
  }
  if (source_ == 0 || sink_ == 0) {
    return refuse(in_.lastLine(),
                  std::string("no ") + (source_ == 0 && sink_ == 0 ? "source or sink line"
                                        : source_ == 0             ? "source line (\"n ID s\")"
                                                                   : "sink line (\"n ID t\")"));
  }
  if (arcs_ != arcsCounted_) {
    seen_.sight(Oddity::ArcCount);
    seen_.describe(Oddity::ArcCount, problemLine_, arcCountText(arcsCounted_, arcs_));
  }
  source = source_;
  sink = sink_;
  edgeCount = arcs_;
  return true;
}

// The line's reader by its type; false when it refused the file.
bool DimacsReader::readNetwork() {
  for (int c = in_.peek(); c >= 0; c = in_.peek()) {
    if (c == 'a' && source_ != 0 && sink_ != 0) {
      readArcsQuickly();
      c = in_.peek();
      if (c < 0) {
        break;
      }
    }
    if (c == EndOfDosFile) {
      in_.advance();
      if (in_.peek() < 0) {
        break;
      }
      return refuseHere("unexpected byte \\x1A (Ctrl-Z), which may only end the file");
    }
    lineUsed_ = 0;
    if (!skipBlanks()) {
      return false;
    }
    if (in_.peek() == 'c') {
      skipLine();  // a comment, whatever follows its c
      continue;
    }
    const std::optional<std::string> type = word();
    if (!type) {
      return false;
    }
    bool read = true;
    if (type->empty()) {
      read = endLine("the blanks");  // an empty line, or the blanks before a last Ctrl-Z
    } else if (*type == "p") {
      read = readProblem();
    } else if (*type == "n") {
      read = readNode();
    } else if (*type == "a") {
      read = readArc();
    } else {
      read = refuseHere("unknown line type " + quoted(*type) +
                        ": a line is a comment (c), the problem (p), a node (n) or an arc (a)");
    }
    if (!read) {
      return false;
    }
  }
  return checkEnd();
}

}  // namespace

std::optional<std::string> loadDimacsNetwork(NetworkInput& input, std::string_view fileName,
                                             bool keepArcs) {
  keepLoadWarnings({});
  Oddities seen;
  DimacsReader reader(input, fileName, seen, keepArcs);
  // A read that failed ended the reading as the end of the file would, so
  // it is what the loader says, whatever the reader made of the rest.
  const bool read = reader.readNetwork();
  if (input.error() != 0) {
    return std::string(fileName) + ": cannot read the file: " + std::strerror(input.error());
  }
  if (!read) {
    return reader.refusal();
  }
  keepLoadWarnings(seen.warnings(fileName));
  return std::nullopt;
}

bool looksLikeDimacs(const NetworkInput& input) {
  char start[4096];
  const std::string_view text(start, input.readStart(start, sizeof start));
  for (std::size_t line = 0; line < text.size();) {
    std::size_t first = text.find_first_not_of(" \t\r", line);
    const std::size_t end = std::min(text.find('\n', line), text.size());
    if (first < end && text[first] != 'c') {
      const std::string_view rest = text.substr(first, end - first);
      if (rest.size() < 2 || rest[0] != 'p' || !isBlank(rest[1])) {
        return false;
      }
      const std::size_t problem = rest.find_first_not_of(" \t", 1);
      return problem != std::string_view::npos && rest.substr(problem, 3) == "max" &&
             (rest.size() == problem + 3 || isSpace(rest[problem + 3]));
    }
    line = end + 1;
  }
  return false;
}
