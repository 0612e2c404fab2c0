// The general INI file object (class TINIFILE) and its extension with typed
// arrays (TEXTINIFILE): the file is read whole when the object is made
// (created empty when it is missing; content model and text form in
// ini_document.h), read and changed in memory, and written by updateFile().
//
// Sharing: several processes may change one file. Each change made through
// the object is remembered; updateFile() takes an exclusive lock on the
// file's directory (DirectoryLock), reads the file again, applies the
// remembered changes to what it finds, writes the result to a temporary
// file and renames it over the file. So concurrent writers lose no entry
// (the later change of the same key wins), a rewrite never leaves an old
// tail and readers see the old or the new file, never a part.
// Do not call updateFile() while this process holds a DirectoryLock on the
// same directory (flock locks of one process exclude each other).
//
// Typed values: numbers are written trimmed and read with VAL() (the
// default taking the key's place when it is missing), dates as yyyymmdd,
// logicals as ".t." / ".f." (anything else reads as false), arrays as typed
// text (xbase/serialise.h). A damaged typed text gives the default and a
// message through the context's dialog port.
//
// Used by the INI parameter store and by program code (TINIFILE and
// TEXTINIFILE make objects by name). One thread uses an object.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/session/ini_document.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

class IniFile : public xbase::Object {
 public:
  // New: opens (or creates) the file; a name without a directory is in the
  // current directory. A file that cannot be read leaves the contents empty
  // and error() set.
  explicit IniFile(std::string_view fileName);
  std::string_view className() const override { return "TINIFILE"; }

  const std::string& fileName() const { return fileName_; }
  const IniDocument& contents() const { return document_; }
  // The operating-system code of the last failed read or update, or 0.
  int error() const { return error_; }

  std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
  void writeString(std::string_view section, std::string_view key, std::string_view text);
  xbase::Number readNumber(std::string_view section, std::string_view key, const xbase::Number& fallback) const;
  void writeNumber(std::string_view section, std::string_view key, const xbase::Number& number);
  xbase::Date readDate(std::string_view section, std::string_view key, xbase::Date fallback) const;
  void writeDate(std::string_view section, std::string_view key, xbase::Date date);
  bool readBool(std::string_view section, std::string_view key, bool fallback) const;
  void writeBool(std::string_view section, std::string_view key, bool flag);

  std::vector<std::string> readSection(std::string_view section) const { return document_.keys(section); }
  std::vector<std::string> readSections() const { return document_.sectionNames(); }
  void deleteKey(std::string_view section, std::string_view key);
  void eraseSection(std::string_view section);

  // Writes the changes made since the last update (see above); false, with
  // error() set, when the file could not be read or written.
  bool updateFile();

 private:
  using Change = std::function<void(IniDocument&)>;
  void change(Change edit);

  std::string fileName_;
  std::string path_;
  IniDocument document_;
  std::vector<Change> pending_;
  int error_ = 0;
};

class ExtIniFile final : public IniFile {
 public:
  using IniFile::IniFile;
  std::string_view className() const override { return "TEXTINIFILE"; }

  xbase::Value readArray(std::string_view section, std::string_view key, const xbase::Value& fallback) const;
  void writeArray(std::string_view section, std::string_view key, const xbase::Value& array);
};

// The value of a typed text; NIL with `damaged` set when the text does not
// read as exactly one value. Errors of the reading are kept from the
// session's error handler.
xbase::Value parseTypedText(std::string_view text, bool& damaged);

// A number as INI files keep it: STR() without its blanks.
std::string numberText(const xbase::Number& number);

// Shows a message through the current context's dialog port, if any.
void showMessage(std::string_view text);

// The message for a file that could not be read (the defaults are taken)
// or written, naming the file and the operating-system code.
void reportIniFileError(const IniFile& ini, bool writing);

// TINIFILE (file) and TEXTINIFILE (file): a new object.
void registerIniFileFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
