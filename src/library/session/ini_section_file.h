// The section/parameter table of an INI file (class INI_FILE, made by
// INIFILE (file, mode)), used by the document exchange formats. Names are
// compared exactly (case matters); sections and their keys are numbered
// from 1 in file order.
//
// Modes: 0 read only; 1 read-write, the file created when missing; 2
// read-write, the file emptied first. A writing open holds the file with an
// exclusive share lock for the object's life, so a second writing open
// fails with the sharing violation (32) while reading opens (which take no
// share lock) still succeed - the file is shared for reading only.
//
// Reading: the whole file; lines end at CR, LF or CR LF; a line longer than
// 254 characters continues as the next line; each line is trimmed. "[name]"
// (first and last characters) opens a section, "key=value" adds a key (key
// trimmed right, value trimmed left) to the last section, a line beginning
// ";" is kept as a comment, any other line is dropped. A key before any
// section is dropped with a message (shown once per read) through the
// context's dialog port.
//
// close() in a writing mode rewrites the file from its start under the held
// lock and cuts it to the new length (no old tail): comments before the
// first section, then per section an empty line, "[name]", each key as a
// tab, the key, " = ", the value, comments as their text; lines end with
// CR LF. One thread uses an object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/session/ini_document.h"
#include "platform/native/file.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

class IniSectionFile final : public xbase::Object {
 public:
  enum Mode : int { kReadOnly = 0, kReadWrite = 1, kEmptied = 2 };

  IniSectionFile() = default;
  // INIFILE: the object, with the file opened when one is named.
  IniSectionFile(std::string_view file, int mode);
  std::string_view className() const override { return "INI_FILE"; }

  const std::string& name() const { return name_; }   // NAME
  int writeMode() const { return mode_; }              // WRITE
  int error() const { return error_; }                 // ERROR: os code of the last open
  bool isOpen() const { return file_.isOpen(); }       // ISOPEN

  // OPENFILE: opens and reads the file; false (error() set) when it cannot
  // be opened or read, or when the object has a file open already.
  bool openFile(std::string_view file, int mode);
  // CLOSE: writes the file back in a writing mode, then closes it; false
  // when nothing was open or the write failed.
  bool close();
  // Writes the file back as close() does and keeps it open and held (the
  // file written is held before the old one is let go); false when nothing
  // is open for writing, the write failed or the file written could not be
  // held again (the object is then closed).
  bool save();

  // GETVALUE: the key's value, or the fallback.
  std::string getValue(std::string_view section, std::string_view key, std::string_view fallback) const;
  // SETVALUE: in a writing mode with the file open, sets the key (creating a
  // missing section at the end and a missing key at the end of its section)
  // and answers true; otherwise false, nothing changed.
  bool setValue(std::string_view section, std::string_view key, std::string_view value);

  int sectionCount() const { return static_cast<int>(sections_.size()) - 1;  }  // SECTIONS
  std::string sectionName(int n) const;                                           // SECNAME
  int parameterCount(int n) const;                                                // PARAMS
  std::string parameterName(int n, int m) const;                                  // PARNAM
  std::string parameterValue(int n, int m) const;

 private:
  bool open(const std::string& path, int mode);
  void parse(std::string_view text);
  std::string format() const;
  const IniSection* section(int n) const;
  const IniEntry* parameter(int n, int m) const;

  std::string name_;
  int mode_ = kReadOnly;
  int error_ = 0;
  native::File file_;
  // [0]: the comments before the first section; then the sections.
  std::vector<IniSection> sections_{IniSection{}};
};

// INIFILE (file, mode): a new INI_FILE object.
void registerIniSectionFileFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
