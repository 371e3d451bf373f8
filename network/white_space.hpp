// The white space of network files.
#pragma once

// Space, tab, line feed, vertical tab, form feed and carriage return, as
// the C locale has them: what separates the tokens of a network file.
inline bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Why a carriage return is refused in DIMACS and flow files where it does
// not end a line: dropped, it would join the digits on either side of it.
inline constexpr const char* StrayCarriageReturn =
    ": a carriage return may only end a line, just before its line feed";
