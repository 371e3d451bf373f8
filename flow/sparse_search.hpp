#pragma once

#include <cstdint>

// Whether the loaded network has so few edges that the search over lists
// of neighbours is faster than the one over the table. Makes the lists when
// a new network has been loaded.
bool networkIsSparse();

// After flow[a][b] and flow[b][a] changed: brings the residual table (when
// it has been derived) and the lists of neighbours in step with them.
void updateSearchResidual(std::int32_t a, std::int32_t b);
