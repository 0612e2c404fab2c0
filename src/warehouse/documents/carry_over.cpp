/*
 * Keeps the values of the last entry in memory variables and puts them back into a form on
 * Ctrl+F1. Saving a header or position copies the form's buffers into the memories by one table,
 * and CTR_F1 reads the same table the other way. Product names follow a separate path, because
 * their memories are filled elsewhere and both lines return together.
 */
#include "warehouse/documents/carry_over.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using xbase::Value;

enum class Entry { Header, Position };

// One row ties a form buffer to its memory, for both directions, so a new carried field needs only
// a row here and a declared memory.
struct Carried {
  const char* buffer;
  const char* memory;
  Entry entry;
  bool price;     // hidden from users who may not see values
  bool transfer;  // only on a transfer (MM)
};

constexpr Carried kCarried[] = {
    {"R_DATAD", "CTR_DATA", Entry::Header, false, false},
    {"R_NRDOK", "CTR_NUMR", Entry::Header, false, false},
    {"R_OPIS", "CTR_OPS", Entry::Header, false, true},
    {"R_LP", "CTR_LP", Entry::Position, false, false},
    {"R_CENA", "CTR_CENA", Entry::Position, true, false},
    {"R_CENA1", "CTR_CEN1", Entry::Position, true, false},
    {"R_KONTOPRZEC", "CTR_KPRZ", Entry::Position, false, false},
};

// The names of the product the index lookup chose last: Ctrl+F1 in either
// name line of a product form opened from a document (the quick card of an
// unknown index) puts back both.
constexpr std::pair<const char*, const char*> kNameLines[] = {{"R_NAZWA", "CTRLNAZWA"}, {"R_NAZWA1", "CTRLNAZWA1"}};

// True means that the buffer is a name line, even when nothing was remembered; the caller then
// looks no further.
bool carryNames(const std::string& buffer) {
  if (std::ranges::none_of(kNameLines, [&](const auto& line) { return buffer == line.first; })) return false;
  for (const auto& [line, memory] : kNameLines)
    if (const Value* remembered = xbase::context().memvars.find(memory); remembered != nullptr && remembered->isText())
      putBuffer(line, *remembered);
  return true;
}

// Asked both when remembering and when putting back, so an R_OPIS kept from a transfer is not
// offered on a document of another kind.
bool applies(const Carried& carried) {
  return !carried.transfer || currentKind() == DocumentKind::MM;
}

// The memory takes the value inside a register, which declares it.
void keep(const char* memory, const Value& value) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  if (memvars.find(memory) != nullptr) memvars.assign(memory, value);
}

// A buffer that does not exist is skipped and its memory keeps the older value.
void remember(Entry entry) {
  for (const Carried& carried : kCarried)
    if (carried.entry == entry && applies(carried))
      if (const Value* value = xbase::context().memvars.find(carried.buffer)) keep(carried.memory, *value);
}

void carryInto(const std::string& buffer) {
  if (carryNames(buffer)) return;
  const auto found = std::ranges::find_if(kCarried, [&](const Carried& c) { return buffer == c.buffer; });
  // Prices are remembered regardless of the user's rights; they are withheld only here, when they
  // would be shown.
  if (found == std::end(kCarried) || !applies(*found) || (found->price && cards::pricesHidden())) return;
  const Value* remembered = xbase::context().memvars.find(found->memory);
  if (remembered == nullptr || remembered->isNil()) return;
  putBuffer(found->buffer, *remembered);
}

}  // namespace

void rememberHeaderEntry() { remember(Entry::Header); }

void rememberPositionEntry() { remember(Entry::Position); }

// The date and number share their memories with saved headers, so whichever was written last is
// what Ctrl+F1 offers. The source's symbol and warehouse have no row in the table and reach only
// fields set up by carryOnCtrlF1.
void rememberGeneration(xbase::Date date, const std::string& number, const std::string& sourceSymbol,
                        const std::string& sourceWarehouse) {
  keep("CTR_DATA", Value(date));
  keep("CTR_NUMR", Value(number));
  keep("CTR_RDOK", Value(sourceSymbol));
  keep("CTR_MAG", Value(sourceWarehouse));
}

void carryOnCtrlF1(screen::FormField& field, std::string memory) {
  // The routine owns its copy of the name, as it runs after this call has returned, and looks the
  // memory up at each use, so it gives the current value.
  field.valueRoutine = [memory = std::move(memory)](screen::FormField& carried, bool ctrlF1) {
    const Value* remembered = xbase::context().memvars.find(memory);
    if (ctrlF1 && remembered != nullptr && !remembered->isNil()) carried.get->setValue(*remembered);
  };
}

void registerCarryOver(xbase::FunctionTable& table) {
  table.add("CTR_F1", [](xbase::Args& a) {
    // Only the third argument, the variable's name, is used; it is put in upper case because the
    // table's names are compared exactly.
    carryInto(xbase::upperName(std::string(a[2].strOr(""))));
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
