/*
 * Keeps an INI file in memory as a list of named sections with ordered entries, and writes the
 * whole text back on request. Opening resolves the path, takes the handle, reads all bytes and
 * parses them into sections_; lookups and changes then touch just that list. close() and save()
 * format the list and replace the file on disk, so changes are lost unless one of them runs. The
 * element at index 0 of sections_ holds the leading comments, which is why public section numbers
 * start at 1 and can serve directly as indexes.
 */
#include "library/session/ini_section_file.h"

#include <algorithm>
#include <memory>

#include "library/session/ini_file.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_copy.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

constexpr std::size_t kMaxLine = 254;

using native::File;
using native::IoStatus;

// A writing open of an existing or new file, holding the exclusive share
// lock; mode 2 empties the file once the lock is held.
IoStatus openForWriting(const std::string& path, int mode, File& out) {
  if (mode == IniSectionFile::kEmptied) return File::create(path, File::Share::Exclusive, false, out);
  IoStatus status = File::open(path, File::Access::ReadWrite, File::Share::Exclusive, out);
  // Creating is tried just for a missing file; success or a different error, such as a sharing
  // violation, goes straight back to the caller. If another process creates the file between the
  // two calls, the create reports that it exists and the last line opens that file instead.
  if (status.osCode != native::kOsFileNotFound) return status;
  status = File::create(path, File::Share::Exclusive, true, out);
  if (status.osCode != native::kOsFileExists) return status;
  return File::open(path, File::Access::ReadWrite, File::Share::Exclusive, out);
}

IoStatus readAll(const File& file, std::string& out) {
  std::uint64_t size = 0;
  if (IoStatus status = file.size(size); !status.ok()) return status;
  out.resize(size);
  return file.readExactAt(0, out.data(), out.size());
}

// The lines of the text, each cut into pieces of at most kMaxLine
// characters, trimmed.
std::vector<std::string> pieces(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view line : splitLines(text)) {
    // The body runs before the test, so an empty line still gives one empty piece and stays in the
    // line count. A 600-character line gives pieces of 254, 254 and 92; one of exactly 254 gives a
    // single piece. Trimming comes after the cut, so spaces count towards the 254.
    do {
      out.emplace_back(trim(line.substr(0, kMaxLine)));
      line.remove_prefix(std::min(line.size(), kMaxLine));
    } while (!line.empty());
  }
  return out;
}

void appendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

// The first section of that exact name (the comments before the first
// section are not one), or nullptr.
template <typename Sections>
auto* findSection(Sections& sections, std::string_view name) {
  // Starting at begin() + 1 needs at least one element in the list; the member initializer and
  // openFile() both provide it. The pointer returned is valid until a section is added.
  auto it = std::find_if(sections.begin() + 1, sections.end(), [&](const IniSection& s) { return s.name == name; });
  return it == sections.end() ? nullptr : &*it;
}

template <typename Section>
auto* findKey(Section& section, std::string_view key) {
  // A comment keeps its text in the key field, so it must be excluded here or a key spelled like
  // it would match. With duplicate keys the first one in the section is found.
  auto it = std::find_if(section.entries.begin(), section.entries.end(),
                         [&](const IniEntry& e) { return !e.comment && e.key == key; });
  return it == section.entries.end() ? nullptr : &*it;
}

}  // namespace

IniSectionFile::IniSectionFile(std::string_view file, int mode) {
  if (!file.empty()) openFile(file, mode);
}

bool IniSectionFile::openFile(std::string_view file, int mode) {
  if (isOpen()) return false;
  name_ = std::string(file);
  mode_ = mode;
  // Drops the sections of a file opened earlier and leaves the one unnamed element that parse()
  // fills with leading comments and format() reads through front().
  sections_.assign(1, IniSection{});
  // The resolved path goes to the file handle, while name_ keeps the spelling given by the caller.
  return open(native::resolveCaseInsensitive(name_), mode);
}

bool IniSectionFile::open(const std::string& path, int mode) {
  IoStatus status;
  if (mode == kReadOnly) {
    status = File::open(path, File::Access::ReadOnly, File::Share::Unlocked, file_);
  } else if (mode == kReadWrite || mode == kEmptied) {
    status = openForWriting(path, mode, file_);
  } else {
    status.osCode = native::kOsInvalidParameter;
  }
  std::string text;
  if (status.ok()) status = readAll(file_, text);
  error_ = status.osCode;
  if (!status.ok()) {
    // Reading can fail after the open succeeded; closing here keeps isOpen() false and gives up
    // the share lock. Closing comes after error_ is set, so the code of the failed step is kept.
    file_.close();
    return false;
  }
  parse(text);
  return true;
}

void IniSectionFile::parse(std::string_view text) {
  bool reported = false;
  // Counts pieces, blank ones included, so after an overlong line the number shown in the message
  // runs ahead of the line number in the file.
  int number = 0;
  for (const std::string& line : pieces(text)) {
    ++number;
    if (line.empty()) continue;
    // Tested before the '=' search, so "[a=b]" is a section named "a=b". "[]" opens a section with
    // an empty name.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections_.push_back({line.substr(1, line.size() - 2), {}});
    } else if (line.front() == ';') {
      sections_.back().entries.push_back({true, line, {}});
    } else if (const auto equals = line.find('='); equals != std::string::npos) {
      if (sections_.size() > 1) {
        // Splits at the first '=', so "path = a=b" gives the key "path" and the value "a=b". The
        // outer ends need no trimming because the piece is already trimmed.
        const std::string_view whole(line);
        sections_.back().entries.push_back(
            {false, std::string(trimRight(whole.substr(0, equals))), std::string(trimLeft(whole.substr(equals + 1)))});
      } else if (!reported) {
        reported = true;
        showMessage(codepage::pl852("Błędna struktura pliku ini ") + name_ + ".;Brak elementu \"sekcja\";linia " +
                    std::to_string(number) + " :" + line);
      }
    }
  }
}

std::string IniSectionFile::format() const {
  std::string out;
  for (const IniEntry& comment : sections_.front().entries) appendLine(out, comment.key);
  // Blank and unrecognised lines were never stored, so a rewrite normalises the layout: "a=1"
  // comes back as a tab and "a = 1". Reading that text again yields the same entry, since the tab
  // and the spaces around '=' are trimmed.
  for (auto it = sections_.begin() + 1; it != sections_.end(); ++it) {
    appendLine(out, "");
    appendLine(out, "[" + it->name + "]");
    for (const IniEntry& entry : it->entries) {
      appendLine(out, entry.comment ? entry.key : "\t" + entry.key + " = " + entry.value);
    }
  }
  return out;
}

bool IniSectionFile::close() {
  if (!isOpen()) return false;
  IoStatus status;
  // The new contents go under a temporary name and are renamed over the
  // file, which therefore holds the old text or the whole new one.
  if (mode_ != kReadOnly) status = native::replaceFileDurably(file_.path(), format());
  // The handle, and with it the share lock, is let go after the replacement, even if that failed.
  // sections_ is left alone, so values can still be read after closing, while setValue() refuses.
  file_.close();
  return status.ok();
}

bool IniSectionFile::save() {
  if (!isOpen() || mode_ == kReadOnly) return false;
  // Copied because the path is needed again for the reopening after the replacement.
  const std::string path = file_.path();
  if (!native::replaceFileDurably(path, format()).ok()) return false;
  // The old handle still refers to the file that was replaced, so the lock has to be taken anew on
  // the file now under that name. If this fails the text is already on disk, but the object ends
  // up closed.
  File renewed;
  const IoStatus held = File::open(path, File::Access::ReadWrite, File::Share::Exclusive, renewed);
  file_.close();
  error_ = held.osCode;
  if (!held.ok()) return false;
  file_ = std::move(renewed);
  return true;
}

std::string IniSectionFile::getValue(std::string_view section, std::string_view key, std::string_view fallback) const {
  const IniSection* s = findSection(sections_, section);
  const IniEntry* e = s ? findKey(*s, key) : nullptr;
  // A key present with an empty value returns the empty text; the fallback is for a missing
  // section or key.
  return e ? e->value : std::string(fallback);
}

bool IniSectionFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
  if (mode_ == kReadOnly || !isOpen()) return false;
  IniSection* s = findSection(sections_, section);
  // Growing the vector may move the sections, so pointers obtained earlier must not be used after
  // this; s takes the address of the new element.
  if (!s) s = &sections_.emplace_back(IniSection{std::string(section), {}});
  if (IniEntry* e = findKey(*s, key)) {
    e->value = value;
  } else {
    s->entries.push_back({false, std::string(key), std::string(value)});
  }
  return true;
}

const IniSection* IniSectionFile::section(int n) const {
  // Number 0 is refused because that element holds the leading comments.
  return n >= 1 && n <= sectionCount() ? &sections_[static_cast<std::size_t>(n)] : nullptr;
}

const IniEntry* IniSectionFile::parameter(int n, int m) const {
  const IniSection* s = section(n);
  if (!s || m < 1) return nullptr;
  for (const IniEntry& entry : s->entries) {
    // Comments are skipped before m is counted down. For the entries a, a comment, b and m = 2, a
    // lowers m to 1, the comment leaves it, and b brings it to 0 and is returned.
    if (!entry.comment && --m == 0) return &entry;
  }
  return nullptr;
}

std::string IniSectionFile::sectionName(int n) const {
  const IniSection* s = section(n);
  return s ? s->name : std::string();
}

int IniSectionFile::parameterCount(int n) const {
  const IniSection* s = section(n);
  return s ? static_cast<int>(std::count_if(s->entries.begin(), s->entries.end(), [](const IniEntry& e) { return !e.comment; }))
           : 0;
}

std::string IniSectionFile::parameterName(int n, int m) const {
  const IniEntry* e = parameter(n, m);
  return e ? e->key : std::string();
}

std::string IniSectionFile::parameterValue(int n, int m) const {
  const IniEntry* e = parameter(n, m);
  return e ? e->value : std::string();
}

void registerIniSectionFileFunctions(xbase::FunctionTable& table) {
  table.add("INIFILE", [](xbase::Args& args) {
    const int mode = static_cast<int>(args[1].numOr(IniSectionFile::kReadOnly));
    // The object is returned even when the open fails; the caller learns of it through isOpen()
    // and error().
    return xbase::Value(xbase::ObjectRef(std::make_shared<IniSectionFile>(args[0].strOr(""), mode)));
  }, xbase::Reach::Program);
}

}  // namespace gm::session
