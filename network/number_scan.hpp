// Number parsing of the reader's quick path, on bytes already in memory.
#pragma once

// These work without bounds checks: the caller guarantees enough bytes.

#include "network/white_space.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// Digit value of every byte in base 16, 255 for a byte that is no digit.
inline constexpr std::array<std::uint8_t, 256> DigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    values[static_cast<std::size_t>(c)] = 255;
  }
  for (int d = 0; d < 10; ++d) {
    values[static_cast<std::size_t>('0' + d)] = static_cast<std::uint8_t>(d);
  }
  for (int d = 0; d < 6; ++d) {
    values[static_cast<std::size_t>('a' + d)] = static_cast<std::uint8_t>(10 + d);
    values[static_cast<std::size_t>('A' + d)] = static_cast<std::uint8_t>(10 + d);
  }
  return values;
}();

inline unsigned digitAt(const char* p) { return DigitValues[static_cast<unsigned char>(*p)]; }

// Counts the decimal digits that lead the bytes of a Word at p (4 or 8)
// and stores their value: a word at a time instead of a branch a digit.
template <typename Word>
[[gnu::always_inline]] inline int leadingDecimalDigits(const char* p, Word& value) {
  static_assert(sizeof(Word) == 4 || sizeof(Word) == 8);
  constexpr int Width = 8 * sizeof(Word);
  Word bytes = 0;
  std::memcpy(&bytes, p, sizeof bytes);
  if constexpr (std::endian::native != std::endian::little) {
    bytes = sizeof(Word) == 8 ? __builtin_bswap64(bytes) : __builtin_bswap32(bytes);
  }
  // A byte below '0' borrows and one above '9' carries into its top bit;
  // either only disturbs the bytes after it, so the lowest flag is exact.
  constexpr auto Ones = static_cast<Word>(0x0101010101010101);
  const Word flags = ((bytes - '0' * Ones) | (bytes + 0x46 * Ones)) & (0x80 * Ones);
  const int count = std::countr_zero(flags) / 8;  // all bytes when there is no flag
  if (count == 0) {
    value = 0;
    return 0;
  }
  // Keep the digits, moved up so that the missing ones read as leading
  // zeros, then combine pairs, quads and (in 8 bytes) octets.
  Word digits = static_cast<Word>(bytes << (Width - 8 * count)) & (0x0F * Ones);
  digits = (digits * 2561) >> 8;
  digits = ((digits & static_cast<Word>(0x00FF00FF00FF00FF)) * 6553601) >> 16;
  if constexpr (sizeof(Word) == 8) {
    digits = ((digits & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
  }
  value = digits;
  return count;
}

// A magnitude written as plain decimal digits that end at white space, the
// common case of a number, parsed without a branch a digit. Returns false
// for anything else: no digit, a leading 0 that makes it octal, more than
// ten digits, or a token that goes on after its digits. Reads up to 16
// bytes from p.
[[gnu::always_inline]] inline bool parsePlainDecimal(const char*& p, std::uint64_t& magnitude) {
  int digits = leadingDecimalDigits<std::uint64_t>(p, magnitude);
  if (digits == 0 || (*p == '0' && digits > 1)) {
    return false;
  }
  if (digits == 8) {
    for (unsigned digit = digitAt(p + digits); digit < 10 && digits < 10;
         digit = digitAt(p + ++digits)) {
      magnitude = magnitude * 10 + digit;
    }
  }
  if (!isSpace(static_cast<unsigned char>(p[digits]))) {
    return false;
  }
  p += digits;
  return true;
}

// A vertex number of at most three plain decimal digits that end at white
// space, read four bytes at a time; false for anything else. Reads 4 bytes.
[[gnu::always_inline]] inline bool parseShortDecimal(const char* p, std::uint32_t& value) {
  const int digits = leadingDecimalDigits(p, value);
  return digits > 0 && digits < 4 && (*p != '0' || digits == 1) &&
         isSpace(static_cast<unsigned char>(p[digits]));
}
