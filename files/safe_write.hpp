// Writing a file the program makes without destroying what its name holds.
#pragma once

#include "console/console.hpp"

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
// - a device, a FIFO or a socket: opened and written, never replaced.
// A directory, a file whose mode lets nobody write it (whoever runs the
// program) and a name ending in '/' are refused. A temporary file is removed
// when SIGINT, SIGTERM or SIGHUP ends the program. Returns the system's
// reason when it fails, else "".
std::string writeFileSafely(const std::string& path, const std::function<void(TextOut&)>& write);

// Whether `path`, through its symbolic links, names the file open as `fd`.
bool namesOpenFile(const std::string& path, int fd);
