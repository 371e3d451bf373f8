/*
 * Gathers characters in the fixed buffer and writes them out when it fills or is synced;
 * destruction writes nothing, so the last bytes need a flush.
 */
#include "cli/checked_output.hpp"

#include <unistd.h>

#include <cerrno>

CheckedOutput::CheckedOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
  if (!drain()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int CheckedOutput::sync() { return drain() ? 0 : -1; }

bool CheckedOutput::drain() {
  for (const char* next = pbase(); error_ == 0 && next < pptr();) {
    const ssize_t wrote = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote < 0) {
      error_ = errno;
    } else {
      next += wrote;
    }
  }
  // The buffer is emptied after a failure too, which drops what was not written.
  setp(buffer_, buffer_ + sizeof buffer_);
  return error_ == 0;
}
