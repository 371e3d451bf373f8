// The console: buffered text out, messages on standard error, words in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Text on its way to a file descriptor, gathered in a buffer and handed to
// write(2) when the buffer is full or flushed. The program writes its
// console output so rather than through the standard streams, whose
// start-up alone (their objects, their locale and the pages they touch) is
// a noticeable part of a small network's run (bench/whole_program.sh, the
// layered and sparse rows).
//
// The first failed write is remembered with its reason, and after it
// nothing more is taken, so that the program can tell at its end whether
// its output arrived and, if not, why.
class TextOut {
 public:
  // A number right-justified in a field of `width` columns; a longer one
  // is written whole.
  struct Padded {
    std::int64_t number;
    int width;
  };
  // A line end, after which the text is flushed.
  struct LineEnd {};

  constexpr explicit TextOut(int fd) : fd_(fd) {}
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  TextOut& operator<<(std::string_view text);
  TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
  TextOut& operator<<(std::int64_t number);
  TextOut& operator<<(std::int32_t number) { return *this << std::int64_t{number}; }
  TextOut& operator<<(Padded padded);
  TextOut& operator<<(LineEnd);

  // Writes what the buffer holds; false once a write has failed.
  bool flush();
  // The errno of the failed write, or 0.
  int error() const { return error_; }

 private:
  static constexpr std::size_t BufferSize = 16384;
  // Makes room for `size` more characters; false when the text should
  // bypass the buffer or nothing more is taken.
  bool makeRoom(std::size_t size);
  void writeAll(const char* text, std::size_t size);

  int fd_;
  int error_ = 0;
  std::size_t used_ = 0;
  char buffer_[BufferSize] = {};
};

inline TextOut::Padded padded(std::int64_t number, int width) { return {number, width}; }
inline constexpr TextOut::LineEnd lineEnd{};

// The program's standard output and standard error.
extern TextOut standardOutput;
extern TextOut standardError;

// Writes `text` and a line end to standard error, after flushing standard
// output, so that a reader of both sees them in the order they were made.
void writeErrorLine(std::string_view text);

// Writes "maxflow: SUBJECT: REASON" to standard error, as writeErrorLine.
void writeProblem(std::string_view subject, std::string_view reason);

// Reads the next word of standard input, after any white space, into
// `word`: at most `size` - 1 characters and a terminator. The rest of a
// longer word stays in the input and is the next word read. Returns false
// when the input ends, or cannot be read, before a word starts.
bool readWord(char* word, std::size_t size);
