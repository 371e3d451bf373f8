// A decimal field of a DIMACS line or a flow line, read whole.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// The value of `field` when the whole field is an optional sign and decimal
// digits, else nothing. Leading zeros count towards no limit; a value
// beyond 2^62 in magnitude is given as 2^62 with its sign, which is outside
// every range a field may have, so that it is refused as out of range.
inline std::optional<std::int64_t> decimalField(std::string_view field) {
  constexpr std::int64_t Beyond = std::int64_t{1} << 62;
  const bool negative = !field.empty() && field[0] == '-';
  const std::size_t from = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
  if (from == field.size()) {
    return std::nullopt;
  }
  std::int64_t magnitude = 0;
  for (std::size_t i = from; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') {
      return std::nullopt;
    }
    magnitude = magnitude >= Beyond / 10 ? Beyond : magnitude * 10 + (field[i] - '0');
  }
  return negative ? -magnitude : magnitude;
}

// The value of `field` when the whole field is an optional sign and decimal
// digits whose value fits in 64 bits, else nothing.
inline std::optional<std::int64_t> exactDecimalField(std::string_view field) {
  const bool negative = !field.empty() && field[0] == '-';
  const std::size_t from = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
  if (from == field.size()) {
    return std::nullopt;
  }
  // Gathered as a negative number, whose range holds the lowest 64-bit one.
  constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();
  std::int64_t value = 0;
  for (std::size_t i = from; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') {
      return std::nullopt;
    }
    const int digit = field[i] - '0';
    if (value < (Lowest + digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 - digit;
  }
  if (!negative && value == Lowest) {
    return std::nullopt;
  }
  return negative ? value : -value;
}
