// Name masks with the wildcards of xBase commands and file searches: "*"
// stands for any run of characters (also none), "?" for exactly one. Used by
// the memory-file save and restore (SAVE TO f ALL LIKE MKC*) and by FILE()
// for file names. Letters match without regard to ASCII case.
//
// Pure functions; safe from any thread.
#pragma once

#include <string_view>

namespace gm::xbase {

// Whether the whole of `name` matches `mask`. An empty mask matches only the
// empty name.
bool matchesMask(std::string_view name, std::string_view mask);

// Whether the mask holds a wildcard.
bool hasWildcard(std::string_view mask);

}  // namespace gm::xbase
