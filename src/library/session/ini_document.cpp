/*
 * Parses INI text into an ordered list of sections, looks up and changes keys in it, and formats
 * it back to text. The first element is the global part with an empty name; it exists from
 * construction, eraseSection() only empties it, and parsing, formatting and listing rely on its
 * place. Lookups run from the front, so the first match counts when a name occurs twice. Only
 * parsing and write() add missing sections.
 */
#include "library/session/ini_document.h"

#include <algorithm>
#include <utility>

#include "platform/codepage/pl852.h"

namespace gm::session {
namespace {

constexpr std::string_view kBlanks = " \t";

void appendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

void appendEntries(std::string& out, const IniSection& section) {
  for (const IniEntry& entry : section.entries) {
    // A comment keeps its whole line, with the ";", in the key, so nothing is added to it. A key
    // read without "=" is written back with one.
    appendLine(out, entry.comment ? entry.key : entry.key + "=" + entry.value);
  }
}

template <typename Entries>
auto findKey(Entries& entries, std::string_view key) {
  // Comments are skipped so that a key never matches a comment's text. The template serves const
  // and changeable entries alike.
  return std::find_if(entries.begin(), entries.end(),
                      [&](const IniEntry& e) { return !e.comment && sameName(e.key, key); });
}

}  // namespace

std::string_view trimLeft(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view trimRight(std::string_view text) {
  const auto last = text.find_last_not_of(kBlanks);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool sameName(std::string_view a, std::string_view b) {
  // The sizes must be compared first: std::equal gets no end for b and would read past it if b
  // were shorter.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return codepage::toUpper(x) == codepage::toUpper(y); });
}

// The lines are views into the text, which must outlive them. "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument document;
  IniSection* current = &document.sections_.front();
  for (std::string_view raw : splitLines(text)) {
    std::string line(raw);
    // Tabs go from the whole line, values included, before it is taken apart. The views below
    // point into this copy, so what is kept is copied into strings.
    std::erase(line, '\t');
    const std::string_view trimmed = trimLeft(line);
    if (trimmed.empty()) continue;
    if (trimmed.front() == '[') {
      // For "[Dane]" the bracket is at 5, so 4 characters are taken. Without "]" the count stays
      // larger than any line and the rest is taken. "[]" gives the empty name and so returns to
      // the global part.
      const std::string_view name = trimmed.substr(1, trimmed.find(']') - 1);
      // The pointer is taken anew for each header because adding a section may move the vector's
      // elements.
      current = &document.sectionFor(name);
    } else if (trimmed.front() == ';') {
      current->entries.push_back({true, std::string(trimmed), {}});
    } else {
      const auto equals = trimmed.find('=');
      const std::string_view key = trimmed.substr(0, equals);
      const std::string_view value = equals == std::string_view::npos ? std::string_view() : trimmed.substr(equals + 1);
      // Blanks right after "=" are dropped but those at the end stay: "a = 5 " gives key "a" and
      // value "5 ". Typed texts can end in a blank that belongs to them.
      current->entries.push_back({false, std::string(trimRight(key)), std::string(trimLeft(value))});
    }
  }
  return document;
}

std::string IniDocument::format() const {
  std::string out;
  appendEntries(out, sections_.front());
  // Skips the global part, which was written above without a header.
  for (auto it = sections_.begin() + 1; it != sections_.end(); ++it) {
    appendLine(out, "[" + it->name + "]");
    appendEntries(out, *it);
    appendLine(out, "");
  }
  return out;
}

const IniSection* IniDocument::findSection(std::string_view name) const {
  auto it = std::find_if(sections_.begin(), sections_.end(), [&](const IniSection& s) { return sameName(s.name, name); });
  return it == sections_.end() ? nullptr : &*it;
}

IniSection* IniDocument::findSection(std::string_view name) {
  // Casting const away is sound here, as this overload runs only on an object that is not const.
  return const_cast<IniSection*>(std::as_const(*this).findSection(name));
}

IniSection& IniDocument::sectionFor(std::string_view name) {
  if (IniSection* found = findSection(name)) return *found;
  // The reference holds only until the next section is added.
  return sections_.emplace_back(IniSection{std::string(name), {}});
}

const std::string* IniDocument::find(std::string_view section, std::string_view key) const {
  const IniSection* s = findSection(section);
  if (!s) return nullptr;
  auto it = findKey(s->entries, key);
  return it == s->entries.end() ? nullptr : &it->value;
}

void IniDocument::write(std::string_view section, std::string_view key, std::string_view value) {
  IniSection& s = sectionFor(section);
  auto it = findKey(s.entries, key);
  if (it != s.entries.end()) {
    it->value = value;
    return;
  }
  const IniEntry entry{false, std::string(key), std::string(value)};
  // A new global key goes in front of the comments at the top as well.
  s.entries.insert(section.empty() ? s.entries.begin() : s.entries.end(), entry);
}

void IniDocument::deleteKey(std::string_view section, std::string_view key) {
  if (IniSection* s = findSection(section)) {
    auto it = findKey(s->entries, key);
    if (it != s->entries.end()) s->entries.erase(it);
  }
}

void IniDocument::eraseSection(std::string_view section) {
  if (section.empty()) {
    // The element itself must stay, since other methods take the front section without a check.
    sections_.front().entries.clear();
    return;
  }
  std::erase_if(sections_, [&](const IniSection& s) { return !s.name.empty() && sameName(s.name, section); });
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
  std::vector<std::string> names;
  if (const IniSection* s = findSection(section)) {
    for (const IniEntry& e : s->entries) {
      if (!e.comment) names.push_back(e.key);
    }
  }
  return names;
}

std::vector<std::string> IniDocument::sectionNames() const {
  std::vector<std::string> names;
  for (auto it = sections_.begin() + 1; it != sections_.end(); ++it) names.push_back(it->name);
  return names;
}

}  // namespace gm::session
