// Asking for the network file and loading it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Reads a network from an open file descriptor into the tables; returns the
// message that refuses the file, or nothing when it was loaded.
using NetworkLoader = std::function<std::optional<std::string>(int fd, std::string_view fileName)>;

// Loads the file `fd` of that name with `load` and closes it. Returns
// false, after saying why on standard error, when the file is refused or
// cannot be closed.
bool loadNetworkFile(int fd, const char* fileName, const NetworkLoader& load);

// Prompts on the console until a network file can be opened and loads it
// with `load`. Returns false, after saying why on standard error, when
// standard input ends first or the file is refused.
bool readNetworkWith(const NetworkLoader& load);

// readNetworkWith the program's reader.
bool readNetwork();
