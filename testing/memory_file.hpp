// Files in memory, for what reads or writes a file descriptor.
#pragma once

#include "console/console.hpp"

#include <functional>
#include <string>
#include <string_view>

// A file in memory that holds `bytes`, open at its start: its descriptor,
// or -1 when none can be made.
int memoryFileWith(std::string_view bytes);

// What `write` writes, through a file in memory.
std::string writtenBy(const std::function<void(TextOut&)>& write);
