// Writing a file the program makes without destroying what its name holds.
#pragma once

#include "console/console.hpp"

#include <sys/types.h>

#include <functional>
#include <string>

// Writes `path` with `write`, deciding by what the name holds now:
// - nothing: a temporary file beside it, renamed into place, so that a
//   failure leaves no partial file;
// - a regular file with one link: the same, and the new file keeps the old
//   one's mode;
// - a regular file with several links: written in place, so that every name
//   sees the new text;
// - a symbolic link: the link stays and what it names is written, by these
//   rules;
// - a device, a FIFO or a socket (or a name such as /dev/stdout that leads
//   to one): opened by its name and written, never replaced.
// A directory, a file whose mode lets nobody write it (whoever runs the
// program) and a name ending in '/' are refused. A temporary file is removed
// when SIGINT, SIGTERM or SIGHUP ends the program. Returns the system's
// reason when it fails, else "".
std::string writeFileSafely(const std::string& path, const std::function<void(TextOut&)>& write);

// Whether `path`, through its symbolic links, names the file open as `fd`.
bool namesOpenFile(const std::string& path, int fd);

// The file that writing `path` would write: by its device and inode when it
// exists, else by the real path of its folder and its name, once the
// symbolic links are followed.
struct OutputTarget {
  bool exists = false;
  bool regular = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string place;  // of one that does not exist yet
};
OutputTarget outputTargetOf(const std::string& path);
// The file open as `fd`, if it is open.
OutputTarget openTargetOf(int fd);

// Whether writing both would leave only one of them: the same regular file,
// or the same name of one not made yet. A device, a FIFO or a terminal takes
// whatever each writes.
bool overwriteEachOther(const OutputTarget& one, const OutputTarget& other);
