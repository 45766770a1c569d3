// Texts from outside (file names, lines of a file) made safe to show: control characters
// and bytes that are no UTF-8 never reach a terminal as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 sequence at the start of `s` (1 to 4), or 0 when it
// is none: a stray continuation byte, a cut sequence, an overlong form, a surrogate, or a
// code point above U+10FFFF.
std::size_t utf8SequenceLength(std::string_view s);

// True when all of `s` is well-formed UTF-8.
bool isUtf8(std::string_view s);

// `s` for a message on a terminal: line feed, carriage return and tab as \n, \r and \t,
// every other control character (C0, DEL and the C1 range U+0080 to U+009F) and every
// byte that is no UTF-8 as \xNN per byte. A backslash stays as it is.
//   "run\n1.txt" -> "run\\n1.txt", "\x1b[2J" -> "\\x1b[2J", "caf\xe9" -> "caf\\xe9"
std::string printable(std::string_view s);
