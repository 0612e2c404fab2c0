/*
 * Holds a table of control texts in one of three forms, each built by its own factory function.
 * Positions count from 1 while the array counts from 0, so each access subtracts 1 after the range
 * has been checked or is known.
 */
#include "library/output/control_codes.h"

#include "library/output/print_tokens.h"

namespace gm::output {
namespace {

constexpr int kLineEnd = 5;
constexpr int kPageEnd = 6;

bool inTable(int position) { return position >= 1 && position <= ControlCodes::kPositions; }

}  // namespace

ControlCodes ControlCodes::printerTokens() {
  ControlCodes codes;
  for (int position = kFirstTokenPosition; position <= kLastTokenPosition; ++position) {
    codes.entries_[static_cast<std::size_t>(position - 1)] = Token::at(position).text();
  }
  return codes;
}

ControlCodes ControlCodes::fileValues() {
  ControlCodes codes;
  codes.form_ = Form::FileValues;
  codes.entries_[kLineEnd - 1] = "\r\n";
  codes.entries_[kPageEnd - 1] = "\f\r";
  return codes;
}

ControlCodes ControlCodes::rawDriver(const std::array<std::string, kPositions>& entries) {
  ControlCodes codes;
  codes.form_ = Form::RawDriver;
  codes.entries_ = entries;
  return codes;
}

// With the codes disabled, position 7 reads as empty even where the table defines it, while the
// line end and page end still come through.
std::string ControlCodes::entry(int position, bool codesEnabled) const {
  if (!inTable(position)) return {};
  if (position < 2 || position == kLineEnd || position == kPageEnd || codesEnabled) return at(position);
  return {};
}

// The empty text is static because a reference to it is returned.
const std::string& ControlCodes::at(int position) const {
  static const std::string empty;
  return inTable(position) ? entries_[static_cast<std::size_t>(position - 1)] : empty;
}

void ControlCodes::setEntry(int position, std::string text) {
  if (inTable(position)) entries_[static_cast<std::size_t>(position - 1)] = std::move(text);
}

}  // namespace gm::output
