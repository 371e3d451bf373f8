#pragma once

#include <istream>

// The straightforward reader the fast one is measured against: the same
// tokens read with stream extraction (base chosen by prefix), no checks.
void readNetworkByStream(std::istream& in);
