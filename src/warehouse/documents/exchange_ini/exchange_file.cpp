/*
 * Translates between exchanged documents and the sections of an .ini file, and knows the names of
 * its sections and keys. A document is a header section and one section per position; a status
 * section holds the number of documents and the mark that the file was read. Two key tables drive
 * both directions, so reading and writing keep to the same names and order. Writing starts with
 * startExchangeFile and then adds documents one at a time, while reading takes the counts only as
 * far as the file's own sections can bear them out. Values stay text throughout, and
 * malformedNumber is the separate check that the numeric ones can be parsed.
 */
#include "warehouse/documents/exchange_ini/exchange_file.h"

#include <algorithm>

#include "library/session/ini_section_file.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/whole_number.h"

namespace gm::documents {
namespace {

constexpr std::string_view kPositionCountKey = "IL POZYCJI";
// This mark and the next are kept in a document's header section but are not in the key tables, so
// readExchangedDocument does not return them and writeExchangedDocument does not write them.
constexpr std::string_view kTakenKey = "WCZYTANO";
constexpr std::string_view kPendingKey = "ZAPISYWANO";
constexpr std::string_view kEmptyDate = "  .  .  ";

// The kind decides only what a missing key reads as; a value that is present is taken as it
// stands, without conversion.
enum class KeyKind { Text, Number, Date };

struct KeyDefault {
  std::string_view key;
  KeyKind kind;
};

// The keys a reader takes, with what a missing one reads as.
const std::vector<KeyDefault>& headerDefaults() {
  static const std::vector<KeyDefault> keys{
      {"NRDOK", KeyKind::Text},  {"MAGAZYN", KeyKind::Text},      {"RODZDOK", KeyKind::Text},
      {"PRZYROZ", KeyKind::Text}, {"WYR1", KeyKind::Text},        {"MAG1", KeyKind::Text},
      {"DATAD", KeyKind::Date},  {"KLIENT", KeyKind::Text},       {"NR FAKTURY", KeyKind::Text},
      {"WART FAKTURY", KeyKind::Number}, {"NR ZLEC", KeyKind::Text}, {"NR ZAM", KeyKind::Text},
      {"UWAGI", KeyKind::Text},  {"ODBIORCA", KeyKind::Text},     {"P4JPK", KeyKind::Text}};
  return keys;
}

const std::vector<KeyDefault>& positionDefaults() {
  // The order here is also the order in which the keys of a position are written. The keys are
  // views of literals, so the lists derived from them stay valid for the whole run.
  static const std::vector<KeyDefault> keys{
      {"POZYCJA", KeyKind::Number}, {"SWW", KeyKind::Number},       {"NAZWA", KeyKind::Number},
      {"ILOSC", KeyKind::Number},   {"CENA", KeyKind::Number},      {"CENA1", KeyKind::Number},
      {"DATAKS", KeyKind::Text},    {"KONTOMAT", KeyKind::Text},    {"KONTOPRZEC", KeyKind::Text},
      {"KONTO4", KeyKind::Text},    {"RODZOP", KeyKind::Text},      {"FK", KeyKind::Text},
      {"NRTECH", KeyKind::Text},    {"NR_UZYTK", KeyKind::Text},    {"NRKOL", KeyKind::Text},
      {"DATA_AKT", KeyKind::Date},  {"PRZEL_JM", KeyKind::Number},  {"JEDNW", KeyKind::Text},
      {"UWAGIP", KeyKind::Text},    {"JEDNM", KeyKind::Text},       {"SWW_KU", KeyKind::Text},
      {"VAT", KeyKind::Text},       {"PROCENT", KeyKind::Number},   {"RODZT", KeyKind::Text},
      {"SIGP", KeyKind::Text},      {"DOSTAWCA", KeyKind::Text},    {"KODPASKOWY", KeyKind::Text},
      {"JEDNM2", KeyKind::Text},    {"PRZELJM2", KeyKind::Number},  {"JEDNM3", KeyKind::Text},
      {"PRZELJM3", KeyKind::Number}, {"PARTIA", KeyKind::Text},     {"WAZNYDO", KeyKind::Date},
      {"NRSER", KeyKind::Text},     {"LOKALIZ", KeyKind::Text},     {"WSK_MPP", KeyKind::Text},
      {"VATOO", KeyKind::Text},     {"NOTATKA", KeyKind::Text},     {"KODCN", KeyKind::Text},
      {"GTU", KeyKind::Text},       {"DODAT", KeyKind::Text}};
  return keys;
}

std::vector<std::string_view> keysOf(const std::vector<KeyDefault>& defaults, std::string_view readOnly) {
  std::vector<std::string_view> keys;
  for (const KeyDefault& d : defaults)
    if (d.key != readOnly) keys.push_back(d.key);
  return keys;
}

std::string_view defaultOf(KeyKind kind) {
  switch (kind) {
    case KeyKind::Number: return "0";
    case KeyKind::Date: return kEmptyDate;
    case KeyKind::Text: break;
  }
  return "";
}

// Sets every key of the table, present in the file or not, so a section that does not exist comes
// back full of defaults.
ExchangeSection readSection(const session::IniSectionFile& file, const std::string& name,
                            const std::vector<KeyDefault>& defaults) {
  ExchangeSection section;
  for (const KeyDefault& d : defaults) section.set(d.key, file.getValue(name, d.key, defaultOf(d.kind)));
  return section;
}

bool hasSection(const session::IniSectionFile& file, std::string_view name) {
  // Sections are numbered from 1, and the name has to match exactly.
  for (int n = 1; n <= file.sectionCount(); ++n)
    if (file.sectionName(n) == name) return true;
  return false;
}

// A count from the file is held between 0 and the number of sections, since each counted item
// needs a section of its own. In a file of 12 sections "5000" gives 12 and "-3" gives 0, which
// keeps the reading loops short and the cast to int within range.
int countValue(const session::IniSectionFile& file, std::string_view section, std::string_view key) {
  const double value = xbase::parseNumber(file.getValue(section, key, "0")).value;
  const double most = std::max(0, file.sectionCount());
  return static_cast<int>(std::clamp(value, 0.0, most));
}

// A key the section does not hold is written with an empty value, so the written sections all have
// the same set of keys.
void writeSection(session::IniSectionFile& file, const std::string& name, const ExchangeSection& section,
                  const std::vector<std::string_view>& keys) {
  for (std::string_view key : keys) file.setValue(name, key, section.value(key));
}

}  // namespace

// A key occurs once at most: setting it again replaces the value and keeps its place.
void ExchangeSection::set(std::string_view key, std::string value) {
  for (auto& entry : entries_)
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  entries_.emplace_back(std::string(key), std::move(value));
}

// An absent key and an empty value look the same to the caller. The static string lets a reference
// be returned in both cases; a reference to a stored value should not be kept across a later set.
const std::string& ExchangeSection::value(std::string_view key) const {
  static const std::string none;
  for (const auto& entry : entries_)
    if (entry.first == key) return entry.second;
  return none;
}

std::string headerSectionName(int document) { return "DOKUMENT" + std::to_string(document); }

// Both numbers count from 1: the third position of document 2 is "DOKUMENT2 POZ3".
std::string positionSectionName(int document, int position) {
  return headerSectionName(document) + " POZ" + std::to_string(position);
}

const std::vector<std::string_view>& headerKeys() {
  static const std::vector<std::string_view> keys = keysOf(headerDefaults(), "");
  return keys;
}

const std::vector<std::string_view>& positionKeys() {
  // DODAT is accepted when reading but left out when writing.
  static const std::vector<std::string_view> keys = keysOf(positionDefaults(), "DODAT");
  return keys;
}

// The zero set here is what writeExchangedDocument raises, and the NIE is what exchangeFileWasRead
// looks for.
void startExchangeFile(session::IniSectionFile& file) {
  file.setValue(kStatusSection, kDocumentCountKey, "0");
  file.setValue(kStatusSection, kReadMarkKey, "NIE");
}

// The caller chooses the section number, while the status count is raised by one per call. The two
// agree only when documents are numbered 1, 2, 3 and each is written once.
void writeExchangedDocument(session::IniSectionFile& file, int document, const ExchangedDocument& content) {
  const std::string header = headerSectionName(document);
  writeSection(file, header, content.header, headerKeys());
  for (std::size_t m = 0; m < content.positions.size(); ++m)
    writeSection(file, positionSectionName(document, static_cast<int>(m) + 1), content.positions[m], positionKeys());
  file.setValue(header, kPositionCountKey, std::to_string(content.positions.size()));
  const int written = static_cast<int>(xbase::parseNumber(file.getValue(kStatusSection, kDocumentCountKey, "0")).value);
  file.setValue(kStatusSection, kDocumentCountKey, std::to_string(written + 1));
}

int exchangeDocumentCount(const session::IniSectionFile& file) {
  return countValue(file, kStatusSection, kDocumentCountKey);
}

bool exchangeFileWasRead(const session::IniSectionFile& file) {
  // The test is for a value that begins with NIE, so "NIE" with something after it still counts as
  // unread, while "TAK" counts as read.
  return file.getValue(kStatusSection, kReadMarkKey, "").rfind("NIE", 0) != 0;
}

std::optional<ExchangedDocument> readExchangedDocument(const session::IniSectionFile& file, int document) {
  const std::string header = headerSectionName(document);
  // Without this check a missing document could not be told from an empty one, because readSection
  // fills in defaults.
  if (!hasSection(file, header)) return std::nullopt;
  ExchangedDocument content;
  content.header = readSection(file, header, headerDefaults());
  const int positions = countValue(file, header, kPositionCountKey);
  for (int m = 1; m <= positions; ++m)
    content.positions.push_back(readSection(file, positionSectionName(document, m), positionDefaults()));
  return content;
}

// Returns the first value that cannot be parsed, with the header looked at before the positions. A
// bad price in the second position gives "POZ2: CENA = abc", numbered from 1 like the section
// names.
std::optional<std::string> malformedNumber(const ExchangedDocument& document) {
  const auto malformed = [](const ExchangeSection& section, std::initializer_list<std::string_view> keys)
      -> std::optional<std::string> {
    for (std::string_view key : keys) {
      const std::string& value = section.value(key);
      // A value that is empty or only blanks is let through; the whole of any other must be a
      // number.
      if (value.find_first_not_of(" \t") != std::string::npos && !xbase::parseWholeNumber(value))
        return std::string(key) + " = " + value;
    }
    return std::nullopt;
  };
  if (auto found = malformed(document.header, {"WART FAKTURY"})) return found;
  for (std::size_t m = 0; m < document.positions.size(); ++m)
    if (auto found = malformed(document.positions[m], {"POZYCJA", "ILOSC", "CENA", "CENA1", "PRZEL_JM", "PROCENT"}))
      return "POZ" + std::to_string(m + 1) + ": " + *found;
  return std::nullopt;
}

std::string documentTakenAs(const session::IniSectionFile& file, int document) {
  return file.getValue(headerSectionName(document), kTakenKey, "");
}

void markDocumentTaken(session::IniSectionFile& file, int document, std::string_view as) {
  // Kept in the file itself, so the mark is there for documentTakenAs at a later reading of the
  // same file.
  file.setValue(headerSectionName(document), kTakenKey, as);
}

std::string documentPendingAs(const session::IniSectionFile& file, int document) {
  return file.getValue(headerSectionName(document), kPendingKey, "");
}

void markDocumentPending(session::IniSectionFile& file, int document, std::string_view key) {
  // Stored apart from the taken mark, so setting one leaves the other as it was.
  file.setValue(headerSectionName(document), kPendingKey, key);
}

}  // namespace gm::documents
