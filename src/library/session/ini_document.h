// The content of a general INI file as the TINIFILE object keeps it:
// global keys (before any section), then sections of keys and comment lines
// in file order. Section and key names are compared without regard to case
// (PL852 upper case); the spelling first written is kept.
//
// Text form, read: lines end at CR, LF or CR LF and are taken whole; tabs
// are removed; lines are trimmed on the left and empty ones skipped; "["
// opens a section (the name up to "]", or the rest of the line); a line
// beginning ";" is a comment of the current section; "key=value" gives the
// key trimmed on the right and the value as it stands after "="; a line
// without "=" is a key with an empty value. A section named again continues
// the first one.
// Written: the global part, then each section as "[name]", its lines and an
// empty line; keys as "key=value"; lines end with CR LF.
//
// Also the section/entry shapes the INI_FILE object (ini_section_file.h)
// keeps. Pure data; no files are touched here. Not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::session {

struct IniEntry {
  bool comment = false;
  std::string key;    // the comment's whole text for a comment
  std::string value;
};

struct IniSection {
  std::string name;
  std::vector<IniEntry> entries;
};

class IniDocument {
 public:
  static IniDocument parse(std::string_view text);
  std::string format() const;

  // The key's value, or nullptr.
  const std::string* find(std::string_view section, std::string_view key) const;
  // Sets the key's value. A new global key goes to the top of the global
  // part, a new key to the end of its section, a new section to the end.
  void write(std::string_view section, std::string_view key, std::string_view value);
  void deleteKey(std::string_view section, std::string_view key);
  void eraseSection(std::string_view section);

  // The key names of the section (comments left out).
  std::vector<std::string> keys(std::string_view section) const;
  // The names of the sections (the global part left out).
  std::vector<std::string> sectionNames() const;
  // The global part (empty name) first, then the sections in order.
  const std::vector<IniSection>& sections() const { return sections_; }

 private:
  const IniSection* findSection(std::string_view name) const;
  IniSection* findSection(std::string_view name);
  IniSection& sectionFor(std::string_view name);

  std::vector<IniSection> sections_{IniSection{}};
};

// Splits text into lines at CR, LF or CR LF (no empty last line for a final
// line end).
std::vector<std::string_view> splitLines(std::string_view text);

// Whether two names are equal without regard to case (PL852).
bool sameName(std::string_view a, std::string_view b);

// The text without leading, trailing, or both, blanks and tabs.
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);
inline std::string_view trim(std::string_view text) { return trimRight(trimLeft(text)); }

}  // namespace gm::session
