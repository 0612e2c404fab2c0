/*
 * Keeps an INI file in memory together with the list of edits made to it, and replays that list
 * onto a fresh read when the file is saved. The typed writers turn their values into text and end
 * in change(), which keeps the document and the list in step. Until updateFile() succeeds, edits
 * exist only in the object and are lost with it. Array texts are parsed with the context's error
 * handler exchanged for a quiet one.
 */
#include "library/session/ini_file.h"

#include <filesystem>
#include <memory>

#include "platform/codepage/unicode.h"
#include "platform/native/file.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/serialise.h"

namespace gm::session {
namespace {

constexpr std::string_view kTrue = ".t.";
constexpr std::string_view kFalse = ".f.";

// Answers every error raised in its scope with Default, so that a damaged
// text reads as a failure instead of reaching the session's handler.
class QuietErrors {
 public:
  // The old handler is saved before the new one is set, and the destructor puts it back on every
  // way out of the scope, exceptions included.
  QuietErrors() : saved_(xbase::context().errorHandler()) {
    xbase::context().setErrorHandler([](xbase::Error&) { return xbase::ErrorAnswer{xbase::ErrorAnswer::Action::Default, {}}; });
  }
  ~QuietErrors() { xbase::context().setErrorHandler(saved_); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  xbase::ErrorHandler saved_;
};

std::filesystem::path directoryOf(const std::string& path) {
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  // A bare name such as "a.ini" has an empty parent path, which could not be opened as the
  // directory to lock.
  return dir.empty() ? std::filesystem::path(".") : dir;
}

// Makes an empty file when none exists; an existing one is left alone.
void createWhenMissing(const std::string& path) {
  native::File file;
  // The result is not looked at: when creation fails, the read that follows in the constructor
  // sets the error code.
  native::File::create(path, native::File::Share::Unlocked, true, file);
}

}  // namespace

std::string numberText(const xbase::Number& number) { return std::string(trim(xbase::formatNumber(number))); }

void showMessage(std::string_view text) {
  // Without a dialog port the message is dropped silently.
  if (xbase::DialogPort* dialogs = xbase::context().dialogPort()) dialogs->alert(text, {});
}

void reportIniFileError(const IniFile& ini, bool writing) {
  using codepage::pl852;
  showMessage(pl852(writing ? "Nie można zapisać pliku " : "Nie można odczytać pliku ") + ini.fileName() +
              pl852(" (błąd ") + std::to_string(ini.error()) + ")" +
              (writing ? std::string(".") : pl852(";przyjęto wartości domyślne.")));
}

xbase::Value parseTypedText(std::string_view text, bool& damaged) {
  QuietErrors quiet;
  // The text as written first: it may end in a blank of its own (an array
  // whose last element is an empty text ends "C0 "); without the blanks a
  // file or the store added only when it does not read whole with them.
  for (const std::string_view candidate : {text, trimRight(text)}) {
    std::optional<xbase::TypedRead> read = xbase::readTyped(candidate);
    // Requires the whole candidate to be used up, so a good value followed by leftover text counts
    // as damaged.
    if (read && read->consumed == candidate.size()) {
      damaged = false;
      return std::move(read->value);
    }
  }
  damaged = true;
  return xbase::Value();
}

// path_ is built from fileName_, so fileName_ must stay declared before it in the class.
IniFile::IniFile(std::string_view fileName) : fileName_(fileName), path_(native::resolveCaseInsensitive(fileName_)) {
  createWhenMissing(path_);
  std::string text;
  error_ = native::readWholeFile(path_, text);
  // After a failed read the document stays empty, but edits are still accepted and remembered.
  if (error_ == native::kOsOk) document_ = IniDocument::parse(text);
}

void IniFile::change(Change edit) {
  // The edit runs before it is moved into the list; after the move it could no longer be called.
  edit(document_);
  pending_.push_back(std::move(edit));
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const {
  const std::string* value = document_.find(section, key);
  return value ? *value : std::string(fallback);
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view text) {
  // The edit owns copies of its texts because it runs again in updateFile(), when the caller's
  // views may no longer be valid.
  change([s = std::string(section), k = std::string(key), t = std::string(text)](IniDocument& d) { d.write(s, k, t); });
}

xbase::Number IniFile::readNumber(std::string_view section, std::string_view key, const xbase::Number& fallback) const {
  // The fallback also passes through text, so it comes back as formatNumber() and parseNumber()
  // render it.
  return xbase::parseNumber(readString(section, key, numberText(fallback)));
}

void IniFile::writeNumber(std::string_view section, std::string_view key, const xbase::Number& number) {
  writeString(section, key, numberText(number));
}

xbase::Date IniFile::readDate(std::string_view section, std::string_view key, xbase::Date fallback) const {
  // The fallback takes the same way through yyyymmdd text: 5 March 2024 becomes "20240305" and is
  // read back from that.
  return xbase::fromDtos(readString(section, key, xbase::toDtos(fallback)));
}

void IniFile::writeDate(std::string_view section, std::string_view key, xbase::Date date) {
  writeString(section, key, xbase::toDtos(date));
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
  // Case does not matter, so ".T." is true, but length does: ".t. " with a trailing blank reads as
  // false.
  return sameName(readString(section, key, fallback ? kTrue : kFalse), kTrue);
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool flag) {
  writeString(section, key, flag ? kTrue : kFalse);
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
  change([s = std::string(section), k = std::string(key)](IniDocument& d) { d.deleteKey(s, k); });
}

void IniFile::eraseSection(std::string_view section) {
  change([s = std::string(section)](IniDocument& d) { d.eraseSection(s); });
}

bool IniFile::updateFile() {
  // The directory is locked, not the file, because the rename puts a new file in place and a lock
  // on the old one would no longer keep others out. The lock must span the read, the merge and the
  // replacement.
  native::DirectoryLock lock(directoryOf(path_));
  if ((error_ = lock.status()) != native::kOsOk) return false;
  std::string text;
  error_ = native::readWholeFile(path_, text);
  // A file deleted meanwhile counts as empty, so the new one holds only the pending edits and not
  // the values loaded earlier.
  if (error_ == native::kOsFileNotFound) error_ = native::kOsOk;
  if (error_ != native::kOsOk) return false;
  IniDocument merged = IniDocument::parse(text);
  // Edits run in the order they were made: a key written and then deleted ends up deleted.
  for (const Change& edit : pending_) edit(merged);
  if ((error_ = native::replaceFileAtomically(path_, merged.format())) != native::kOsOk) return false;
  document_ = std::move(merged);
  // Cleared only after the replacement succeeded. The failure returns above keep the list, so a
  // later call can try again.
  pending_.clear();
  return true;
}

xbase::Value ExtIniFile::readArray(std::string_view section, std::string_view key, const xbase::Value& fallback) const {
  const std::string* text = contents().find(section, key);
  // A missing key is normal and gives the fallback without a message, unlike a damaged text or a
  // value that is not an array.
  if (!text) return fallback;
  bool damaged = false;
  xbase::Value value = parseTypedText(*text, damaged);
  if (!damaged && value.isArray()) return value;
  showMessage(codepage::pl852("Uszkodzona wartość ") + std::string(key) + codepage::pl852(" w sekcji [") +
              std::string(section) + codepage::pl852("] pliku ") + fileName() +
              codepage::pl852(";przyjęto wartość domyślną."));
  return fallback;
}

void ExtIniFile::writeArray(std::string_view section, std::string_view key, const xbase::Value& array) {
  // Stored as one entry through writeString(), so it is replayed like the other edits.
  writeString(section, key, xbase::a2s(array));
}

void registerIniFileFunctions(xbase::FunctionTable& table) {
  // The object is held by a shared reference in the returned value; its pending edits are not
  // saved when the last reference goes.
  table.add("TINIFILE", [](xbase::Args& args) {
    return xbase::Value(xbase::ObjectRef(std::make_shared<IniFile>(args[0].strOr(""))));
  }, xbase::Reach::Program);
  table.add("TEXTINIFILE", [](xbase::Args& args) {
    return xbase::Value(xbase::ObjectRef(std::make_shared<ExtIniFile>(args[0].strOr(""))));
  }, xbase::Reach::Program);
}

}  // namespace gm::session
