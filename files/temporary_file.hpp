// A temporary file beside the file it is to become.
#pragma once

#include "console/console.hpp"

#include <sys/types.h>

#include <functional>
#include <string>

// Its states, in order: none; made (in a folder, by make); written (whole,
// by write); then renamed (over its target, by renameOver) or removed (by
// remove, or when it goes out of scope while made or written).
//
// While it is made or written, SIGINT, SIGTERM and SIGHUP remove it before
// they end the program; once it is renamed or removed, those signals are
// handled again as they were before it was made. One exists at a time.
class TemporaryFile {
 public:
  enum class State { None, Made, Written, Renamed, Removed };

  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { remove(); }

  // Makes the file in `folder`; returns 0 or the errno.
  int make(const std::string& folder);
  // Writes it whole with `write` and closes it; returns 0 or the errno.
  int write(const std::function<void(TextOut&)>& write);
  // Gives it `mode` and renames it to `target`; returns 0 or the errno.
  int renameOver(const std::string& target, mode_t mode);
  // Removes it, unless it is renamed already or was never made.
  void remove();

  State state() const { return state_; }

 private:
  State state_ = State::None;
  int fd_ = -1;
};
