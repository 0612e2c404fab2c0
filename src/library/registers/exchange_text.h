// Texts of the register services' exchanges: values put into a request
// escaped as XML, values taken out of an answer between an opening and a
// closing text, and the copy of every request and answer written to a text
// file named after the operation in the current directory, with the
// secrets (user key, access token) masked.
//
// Pure functions except writeExchangeCopy; safe from any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace gm::registers {

// The text with &, <, >, " and ' written as XML entities.
std::string xmlEscaped(std::string_view text);

// The text with the five XML entities and numeric character references
// below 256 read back (others kept as they are).
std::string xmlUnescaped(std::string_view text);

// The text between the first `open` and the first `close` after it; empty
// when either is missing or empty.
std::string textBetween(std::string_view text, std::string_view open, std::string_view close);

// Writes `text` to `fileName` (overwriting it) with every "><" broken as
// ">" LF "<" and every non-empty secret replaced by asterisks.
void writeExchangeCopy(const std::string& fileName, std::string text, std::initializer_list<std::string_view> secrets);

}  // namespace gm::registers
