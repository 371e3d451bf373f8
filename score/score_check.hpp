// The receipt of a score that the step-by-step page saves: checked against
// its digest, its network made again, and each answer judged again.
#pragma once

#include "console/console.hpp"

#include <string_view>

// The receipt's bytes as the page writes them: {"receipt":R,"sha256":"H"}
// and a line end, where H is the SHA-256 of R's bytes in hexadecimal.
// Says on `out` whether the digest matches, whether the network is the
// one its recipe makes, and the score recomputed against the file's.
// Returns 0 when all of it matches, 3 when any does not, 1 for a file that
// is no receipt (said on `err`).
int checkScore(std::string_view bytes, std::string_view name, TextOut& out, TextOut& err);

// The same for the file `path`.
int checkScoreFile(const char* path);
