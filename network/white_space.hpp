// The white space of network files.
#pragma once

// Space, tab, line feed, vertical tab, form feed and carriage return, as
// the C locale has them: what separates the tokens of a network file.
inline bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
