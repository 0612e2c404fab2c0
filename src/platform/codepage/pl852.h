// PL852 (DOS Polish, code page 852) text: the collation used by text
// comparison and index order, and the case mapping of UPPER() and LOWER().
//
// Collation: a single-level byte-by-byte weight compare. Bytes keep their
// plain order except that the 18 Polish letters sit right after their base
// letter: 01..40, A Ą B C Ć D E Ę F .. L Ł M N Ń O Ó P .. S Ś T .. Z Ź Ż,
// 5B..60, a ą b c ć .. z ź ż, then 7B..FF in byte order without the Polish
// letters. Every upper-case letter sorts before every lower-case one.
//
// Case mapping touches only a-z, A-Z and the nine Polish letter pairs.
// Pure functions over static tables; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gm::codepage {

// The collation weight of a PL852 byte (0..255, a permutation).
std::uint8_t weight(unsigned char c);

// <0, 0, >0: a against b by weights, byte by byte over the shorter length;
// when that part is equal the shorter text is the smaller.
int compare(std::string_view a, std::string_view b);

// Compares the first n bytes by weight (both must have at least n bytes).
int compareN(const char* a, const char* b, std::size_t n);

char toUpper(char c);
char toLower(char c);
std::string upper(std::string_view text);
void upperInPlace(char* text, std::size_t length);
std::string lower(std::string_view text);
// Whether the byte is a letter (a-z, A-Z or a Polish letter) - ISALPHA().
bool isAlpha(char c);
bool isUpperLetter(char c);
bool isLowerLetter(char c);

}  // namespace gm::codepage
