// The console's buffer, its messages and the words of standard input.
#include "console/console.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>

TextOut standardOutput{STDOUT_FILENO};
TextOut standardError{STDERR_FILENO};

namespace {

// What has been read of standard input and not yet taken. Once a read has
// found the end, no more reads are made: the end stays the end, as it does
// for a stream.
char input[4096];
std::size_t inputNext = 0;
std::size_t inputEnd = 0;
bool inputEnded = false;

// The next character of standard input, not taken, or -1 at its end.
int peekInput() {
  while (inputNext == inputEnd && !inputEnded) {
    const ssize_t got = ::read(STDIN_FILENO, input, sizeof input);
    if (got > 0) {
      inputNext = 0;
      inputEnd = static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      inputEnded = true;
    }
  }
  return inputNext < inputEnd ? static_cast<unsigned char>(input[inputNext]) : -1;
}

}  // namespace

TextOut& TextOut::operator<<(std::string_view text) {
  if (makeRoom(text.size())) {
    std::copy(text.begin(), text.end(), buffer_ + used_);
    used_ += text.size();
  } else if (error_ == 0) {
    writeAll(text.data(), text.size());
  }
  return *this;
}

TextOut& TextOut::operator<<(std::int64_t number) {
  char digits[20];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  return *this << std::string_view(digits, static_cast<std::size_t>(written.ptr - digits));
}

TextOut& TextOut::operator<<(Padded padded) {
  char digits[20];
  const auto written = std::to_chars(digits, digits + sizeof digits, padded.number);
  const auto length = static_cast<int>(written.ptr - digits);
  for (int column = length; column < padded.width; ++column) {
    *this << ' ';
  }
  return *this << std::string_view(digits, static_cast<std::size_t>(length));
}

TextOut& TextOut::operator<<(LineEnd /*end*/) {
  *this << '\n';
  flush();
  return *this;
}

bool TextOut::flush() {
  const std::size_t size = used_;
  used_ = 0;
  if (error_ == 0) {
    writeAll(buffer_, size);
  }
  return error_ == 0;
}

bool TextOut::makeRoom(std::size_t size) {
  if (used_ + size > BufferSize) {
    flush();
  }
  return error_ == 0 && size <= BufferSize;
}

void TextOut::writeAll(const char* text, std::size_t size) {
  for (std::size_t done = 0; error_ == 0 && done < size;) {
    const ssize_t wrote = ::write(fd_, text + done, size - done);
    if (wrote >= 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
}

void writeErrorLine(std::string_view text) {
  standardOutput.flush();
  standardError << text << lineEnd;
}

void writeProblem(std::string_view subject, std::string_view reason) {
  std::string line = "maxflow: ";
  line += subject;
  line += ": ";
  line += reason;
  writeErrorLine(line);
}

namespace {

// What ends a word of standard input: white space as the C locale has it,
// as a stream's word extraction takes it.
bool isWordSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool readWord(char* word, std::size_t size) {
  while (peekInput() >= 0 && isWordSpace(peekInput())) {
    ++inputNext;
  }
  if (peekInput() < 0) {
    return false;
  }
  std::size_t length = 0;
  while (length + 1 < size && peekInput() >= 0 && !isWordSpace(peekInput())) {
    word[length++] = input[inputNext++];
  }
  word[length] = '\0';
  return true;
}
