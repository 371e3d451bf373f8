// The straightforward reader, a yardstick for the program's.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

// The straightforward reader the program's is measured and checked
// against: the same tokens read with stream extraction (base chosen by
// prefix) into the tables. Returns a message when the counts or a vertex
// fall outside the tables, which it checks only so as not to write outside
// them; it refuses nothing else.
std::optional<std::string> readNetworkByStream(std::istream& in);

// readNetworkByStream on an open file, in the form of a network loader.
std::optional<std::string> loadNetworkByStream(int fd, std::string_view fileName);
