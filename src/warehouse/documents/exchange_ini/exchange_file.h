// The layout of a document exchange file (an INI_FILE, library/session/
// ini_section_file.h): the section "STATUS" with the document count and the
// read mark, then per document n the header section "DOKUMENT<n>" and its
// position sections "DOKUMENT<n> POZ<m>".
//
// One table of keys drives both directions: the writer puts the keys of a
// section in that order, the reader takes exactly those keys, each missing
// one by its default ("0" for numbers and the index, name and position,
// "  .  .  " for dates, empty text otherwise). Values stay text here; what
// they mean is exchange_records.h's business. Pure apart from the file
// object; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gm::session {
class IniSectionFile;
}

namespace gm::documents {

// The key/value pairs of one section, in file order.
class ExchangeSection {
 public:
  void set(std::string_view key, std::string value);
  // The key's value; empty when the section has no such key.
  const std::string& value(std::string_view key) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

struct ExchangedDocument {
  ExchangeSection header;
  std::vector<ExchangeSection> positions;
};

inline constexpr std::string_view kStatusSection = "STATUS";
inline constexpr std::string_view kDocumentCountKey = "ILOSC DOKUMENTOW";
inline constexpr std::string_view kReadMarkKey = "PRZECZYTANO";

std::string headerSectionName(int document);
std::string positionSectionName(int document, int position);

// The keys of a header and of a position, in the order written.
const std::vector<std::string_view>& headerKeys();
const std::vector<std::string_view>& positionKeys();

// A new file's status: no documents, not read.
void startExchangeFile(session::IniSectionFile& file);
// Writes document n (sections, "IL POZYCJI") and counts it in the status.
void writeExchangedDocument(session::IniSectionFile& file, int document, const ExchangedDocument& content);

// The document count of the status, never more than the file's sections
// could hold (a damaged count cannot make a reader loop past the file).
int exchangeDocumentCount(const session::IniSectionFile& file);
// Whether the status marks the file as read already.
bool exchangeFileWasRead(const session::IniSectionFile& file);
// Document n, or nothing when its header section is missing. Positions
// are read up to "IL POZYCJI", never past the sections the file has.
std::optional<ExchangedDocument> readExchangedDocument(const session::IniSectionFile& file, int document);

// The first key read as a number whose value is no plain number (an
// exponent, a comma, letters): "<key> = <value>", the position named; none
// when every such value is one (an empty value reads as 0).
std::optional<std::string> malformedNumber(const ExchangedDocument& document);

// The mark a document taken into the tables leaves in its header section
// ("WCZYTANO"): the working document it became, so that the next reading
// of the file takes only the documents not taken; empty when not taken.
std::string documentTakenAs(const session::IniSectionFile& file, int document);
void markDocumentTaken(session::IniSectionFile& file, int document, std::string_view as);
// The mark written before the document's unit is ("ZAPISYWANO"): the key
// it is being written under, so that a reading stopped between the write
// and the mark above tells by the key whether the document is in.
std::string documentPendingAs(const session::IniSectionFile& file, int document);
void markDocumentPending(session::IniSectionFile& file, int document, std::string_view key);

}  // namespace gm::documents
