// Capturing the program's standard output write by write.
#include "tests/support/captured_output.hpp"

#include "console/console.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

// Puts one end of a socket pair in the place of descriptor 1 and collects each message from the
// other end on a thread. Output still buffered is flushed first, so it goes to the real
// descriptor. The first call of writes() ends the capture, and text() and the destructor both go
// through it.
CapturedOutput::CapturedOutput() {
  standardOutput.flush();
  std::fflush(stdout);
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    throw std::runtime_error("no socket pair for the captured output");
  }
  reading_ = ends[0];
  writing_ = ends[1];
  saved_ = ::dup(STDOUT_FILENO);
  ::dup2(writing_, STDOUT_FILENO);
  drainer_ = std::thread([this] { drain(); });
}

CapturedOutput::~CapturedOutput() {
  writes();
  ::close(reading_);
}

const std::vector<std::string>& CapturedOutput::writes() {
  if (saved_ >= 0) {
    // The flush must precede the restore, or buffered text would escape the capture. Restoring
    // descriptor 1 and closing writing_ drops both copies of the sending end, so recv returns 0
    // and the join below can finish; only then is writes_ read without the thread.
    standardOutput.flush();
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    ::close(writing_);
    saved_ = -1;
    drainer_.join();
  }
  return writes_;
}

std::string CapturedOutput::text() {
  std::string all;
  for (const std::string& piece : writes()) {
    all += piece;
  }
  return all;
}

void CapturedOutput::drain() {
  std::vector<char> message(std::size_t{1} << 20);
  for (;;) {
    const ssize_t got = ::recv(reading_, message.data(), message.size(), 0);
    if (got <= 0) {
      return;
    }
    writes_.emplace_back(message.data(), static_cast<std::size_t>(got));
  }
}
