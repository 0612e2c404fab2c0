/*
 * Keeps external pairs on disk as two tables, header and positions, that are created, listed,
 * read, marked and deleted together. Tables are opened through PairAreas, which uses two fixed
 * work areas and restores the caller's on leaving the scope. writePair fills temporary files and
 * gives them their final names only once they are closed. After an import, positionsToTake and
 * markPairImported work with the same zero-based places in the positions read by readPair, so
 * record order must be kept between them.
 */
#include "warehouse/documents/exchange_pairs/pair_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "library/catalogue/host_path.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file_names.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error.h"

namespace gm::documents {
namespace {

using catalogue::polish;

constexpr int kHeaderArea = 502, kPositionsArea = 503;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// The unsigned char parameter matters: toupper is undefined for negative values, which bytes above
// 127 would give where char is signed.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The two work areas of a pair for a scope: closed, and the caller's area
// selected, at the end.
class PairAreas {
 public:
  // Remembers the selected area before open() changes it. The area numbers are fixed, so two of
  // these must not be alive at once: the inner one would close the tables of the outer.
  PairAreas() : caller_(areas().current()) {}
  ~PairAreas() {
    areas().close(kHeaderArea);
    areas().close(kPositionsArea);
    areas().select(caller_);
  }
  PairAreas(const PairAreas&) = delete;
  PairAreas& operator=(const PairAreas&) = delete;

  // Gives nullptr when the table can't be opened, whether use() refuses or throws. The pointer
  // must not be used after this object is gone, since the destructor closes the area.
  table::Table* open(int area, const std::string& path, const char* alias) {
    areas().select(area);
    try {
      if (!areas().use({path, alias, true, false})) return nullptr;
    } catch (const xbase::RuntimeError&) {
      return nullptr;
    }
    return areas().table(area);
  }

 private:
  int caller_;
};

template <class Record>
void appendRecord(table::Table& table, const Record& record) {
  // Thrown so that a failed append ends in the catch of writePair and becomes its failure message.
  if (!table.appendBlank()) throw xbase::RuntimeError(xbase::Error{});
  catalogue::RecordMap<Record>(table.layout()).write(table, record);
}

template <class Record>
std::vector<Record> allRecords(table::Table& table) {
  const catalogue::RecordMap<Record> map(table.layout());
  std::vector<Record> records;
  // Records come out in the order the table steps through them; markPairImported relies on this
  // when it turns a place into a record number.
  for (table.first(); !table.eof(); table.skip()) records.push_back(map.read(table));
  return records;
}

// The fields the exchange needs are there with their types.
bool structureFits(const table::RecordLayout& layout, const table::FieldList& expected, std::string_view optional) {
  // Compares names and types only, so other widths and additional fields are accepted. The
  // optional field may be missing, but when present its type must match as well.
  for (const table::FieldDef& field : expected) {
    const int slot = layout.find(field.name);
    if (slot < 0) {
      if (field.name == optional) continue;
      return false;
    }
    if (layout.field(slot).type != field.type) return false;
  }
  return true;
}

void removeQuietly(const std::string& path) { (void)native::removeEntry(path); }

}  // namespace

// Plain joining, which is why the directory must end with "/": "ex/" and "A1" give "ex/A1.NAG".
std::string PairPath::headerFile() const { return directory + name + ".NAG"; }
std::string PairPath::positionsFile() const { return directory + name + ".POZ"; }

std::string pairDirectory(std::string_view typed) {
  const std::string trimmedText = catalogue::trimmed(typed);
  if (trimmedText.empty()) return {};
  std::string directory = catalogue::hostPath(trimmedText);
  if (directory.back() != '/') directory += '/';
  return directory;
}

bool pairExists(const PairPath& pair) {
  return native::fileExists(pair.headerFile()) || native::fileExists(pair.positionsFile());
}

std::vector<std::string> pairNames(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  const std::string where = directory.empty() ? "." : directory;
  // With the error code, a directory that can't be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(where, error)) {
    const std::filesystem::path& path = entry.path();
    if (upper(path.extension().string()) != ".NAG" || !entry.is_regular_file(error)) continue;
    const std::string name = pairName(path.stem().string());
    if (!name.empty()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  // unique drops only neighbouring equals, so it needs the sort before it. Files whose names
  // pairName makes equal are listed once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string writePair(const PairPath& pair, const ExternalHeader& header,
                      const std::vector<ExternalPosition>& positions, const PairWidths& widths) {
  // An early answer before any file is created; a name taken after this check is caught by the
  // links below.
  if (pairExists(pair)) return polish("Jest już zbiór o takiej nazwie");
  const std::string failed = polish("Nie utworzono zbioru ") + pair.directory + pair.name;
  // These extensions differ from ".NAG", so pairNames passes over files still being written.
  const std::string headerTemp = pair.directory + pair.name + ".NA~", positionsTemp = pair.directory + pair.name + ".PO~";
  bool written = false;
  try {
    table::WorkAreas::createTable(headerTemp, externalHeaderFields());
    table::WorkAreas::createTable(positionsTemp, externalPositionFields(widths));
    // Lives only inside the try block, so both tables are closed before their files are linked,
    // also when an append throws.
    PairAreas opened;
    table::Table* nag = opened.open(kHeaderArea, headerTemp, "NAG");
    table::Table* poz = opened.open(kPositionsArea, positionsTemp, "POZ");
    if (nag != nullptr && poz != nullptr) {
      for (const ExternalPosition& p : positions) appendRecord(*poz, p);
      appendRecord(*nag, header);
      poz->commit();
      nag->commit();
      written = true;
    }
  } catch (const xbase::RuntimeError&) {
    written = false;
  }
  // A name taken meanwhile is never replaced: the link refuses it.
  if (written && !native::linkEntry(positionsTemp, pair.positionsFile()).ok()) written = false;
  else if (written && !native::linkEntry(headerTemp, pair.headerFile()).ok()) {
    // Takes back the positions name linked just before; left behind, it would make pairExists
    // refuse this name from then on.
    removeQuietly(pair.positionsFile());
    written = false;
  }
  // Done on success and failure alike. After a successful link the data stay reachable under the
  // final names.
  removeQuietly(headerTemp);
  removeQuietly(positionsTemp);
  if (written) native::syncDirectoryOf(pair.headerFile());
  return written ? std::string() : failed;
}

PairReading readPair(const PairPath& pair) {
  PairReading reading;
  // Declared before the first return, so every way out closes the areas.
  PairAreas opened;
  table::Table* nag = opened.open(kHeaderArea, native::resolveCaseInsensitive(pair.headerFile()), "NAG");
  table::Table* poz = opened.open(kPositionsArea, native::resolveCaseInsensitive(pair.positionsFile()), "POZ");
  if (nag == nullptr || poz == nullptr) return reading;
  if (!structureFits(nag->layout(), externalHeaderFields(), "") ||
      !structureFits(poz->layout(), externalPositionFields({}), "SIGP"))
    return reading;
  try {
    std::vector<ExternalHeader> headers = allRecords<ExternalHeader>(*nag);
    // An empty header table or one with several records is refused, since a pair describes exactly
    // one document.
    if (headers.size() != 1) return reading;
    reading.contents.header = std::move(headers.front());
    reading.contents.positions = allRecords<ExternalPosition>(*poz);
  } catch (const xbase::RuntimeError&) {
    // The header may already be filled here, so callers must look at ok before using the contents.
    return reading;
  }
  reading.ok = true;
  return reading;
}

std::vector<std::size_t> positionsToTake(const PairContents& pair) {
  const auto marked = [](const ExternalPosition& p) { return catalogue::trimmed(p.marker) == "1"; };
  // True only for a partly imported pair. With the header at "1" and position markers "1", blank,
  // "1", the result is just place 1. When all are marked, or the header is not, every place is
  // returned, so a complete pair can be taken again.
  const bool rest = catalogue::trimmed(pair.header.marker) == "1" &&
                    !std::all_of(pair.positions.begin(), pair.positions.end(), marked);
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < pair.positions.size(); ++i)
    if (!rest || !marked(pair.positions[i])) places.push_back(i);
  return places;
}

std::string markPairImported(const PairPath& pair, const std::vector<std::size_t>& taken) {
  PairAreas opened;
  table::Table* nag = opened.open(kHeaderArea, native::resolveCaseInsensitive(pair.headerFile()), "NAG");
  table::Table* poz = opened.open(kPositionsArea, native::resolveCaseInsensitive(pair.positionsFile()), "POZ");
  // The records given (1-based), or every record when none is.
  const auto mark = [](table::Table* t, const std::vector<std::uint32_t>& records) {
    if (t == nullptr) return false;
    const int slot = t->layout().find("ZNACZNIK");
    if (slot < 0) return false;
    try {
      if (records.empty())
        for (t->first(); !t->eof(); t->skip()) t->setField(slot, xbase::Value("1"));
      for (const std::uint32_t record : records) {
        // Checked before goTo, so a place beyond the table makes the marking fail instead of
        // moving past the last record.
        if (record > t->recordCount()) return false;
        t->goTo(record);
        t->setField(slot, xbase::Value("1"));
      }
      t->commit();
    } catch (const xbase::RuntimeError&) {
      return false;
    }
    return true;
  };
  std::vector<std::uint32_t> records;
  // Places count from 0 and records from 1, so place 1 is record 2.
  for (const std::size_t place : taken) records.push_back(static_cast<std::uint32_t>(place) + 1);
  // An empty list must not reach mark, which would take it as every record. Positions go first, so
  // when marking them fails the header is left untouched.
  if (!records.empty() && !mark(poz, records)) return polish("Nie ustawiono znacznika w pozycji dokumentu zewnętrznego");
  if (!mark(nag, {})) return polish("Nie ustawiono znacznika w dok. zewnętrznym");
  return {};
}

void removePair(const PairPath& pair) {
  native::removeFile(pair.headerFile());
  native::removeFile(pair.positionsFile());
}

}  // namespace gm::documents
