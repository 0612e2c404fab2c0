/*
 * Lets program code write a stock audit file piece by piece to a handle it has already opened, and
 * reach the period dialog and the text conversion by name. The writing routines share one path:
 * check the arguments, build a HandleSink on the handle, let the layout or group functions append
 * to its buffer, then call finish() and turn the outcome into a logical value. No state is kept
 * here between calls, so the order of lines in the file is the order in which the caller makes
 * them.
 */
#include "warehouse/jpk/jpk_routines.h"

#include "library/catalogue/text_utilities.h"
#include "platform/native/file_handles.h"
#include "platform/xbase/context.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/jpk/jpk_dialogs.h"
#include "warehouse/jpk/jpk_file.h"
#include "warehouse/jpk/jpk_groups.h"
#include "warehouse/jpk/jpk_layout.h"
#include "warehouse/jpk/jpk_text.h"

namespace gm::jpk {
namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

// The lines go to an open handle; a short write is remembered.
class HandleSink final : public JpkSink {
 public:
  // An argument without a usable number becomes handle -1.
  explicit HandleSink(const Value& handle) : handle_(xbase::intArg(handle, -1)) {}
  // Has to be the last call on a sink: it writes what is still in the buffer and reports on all
  // the writes before it as well.
  bool finish() {
    flush();
    return ok_;
  }

 private:
  void flush() override {
    // ok_ only ever goes from true to false, so one short write marks the whole call as failed.
    // The buffer is emptied even then, and later text is still tried.
    if (!buffer_.empty() && native::FileHandles::current().write(handle_, buffer_) != buffer_.size()) ok_ = false;
    buffer_.clear();
  }

  int handle_;
  bool ok_ = true;
};

std::string kindOf(const Value& v) { return catalogue::trimmed(v.strOr("")); }

// A missing variable comes back as an empty value, which the date check in writeGroup then
// refuses.
Value memvar(const char* name) {
  const Value* value = xbase::context().memvars.find(name);
  return value ? *value : Value();
}

Value writeLine(Args& a) {
  const std::string name(a[1].strOr(""));
  const bool content = a[3].logicalOr(false);
  // With the fifth argument true, an element whose content is blank is left out: nothing is
  // written and the result is false, the same as for a short write.
  if (content && a[4].logicalOr(false) && catalogue::trimmed(a[2].strOr("")).empty()) return Value(false);
  HandleSink sink(a[0]);
  if (content) {
    appendElement(sink.buffer(), name, a[2].strOr(""));
  } else {
    appendTag(sink.buffer(), name);
  }
  return Value(sink.finish());
}

Value writeGroup(Args& a) {
  const Value from = memvar("DATOD"), to = memvar("DATDO");
  if (!from.isDate() || !to.isDate()) return xbase::argumentFailure("ZAPJPKMG", a);
  const int scope = xbase::intArg(a[2], 1);
  // Checked before the cast further down, so that only 1, 2 or 3 becomes a Scope. Without a third
  // argument the scope is 1.
  if (scope < 1 || scope > 3) return xbase::argumentFailure("ZAPJPKMG", a);
  const GroupRequest request{cards::warehouseCode(memvar("CMAG").strOr("")), from.date(), to.date(), static_cast<Scope>(scope),
                             documents::quantityDecimals()};
  HandleSink sink(a[0]);
  const bool written = appendGroup(sink, request, kindOf(a[1]));
  // finish() stands first so that the buffered lines reach the handle even when appendGroup
  // reports failure; the other way round, && would skip it.
  return Value(sink.finish() && written);
}

Value writeDocument(Args& a) {
  table::Table* headers = cards::tableOfAlias(a[3].strOr(""));
  table::Table* positions = cards::tableOfAlias(a[4].strOr(""));
  if (headers == nullptr || positions == nullptr) return Value(false);
  HandleSink sink(a[0]);
  const std::optional<double> value = appendCurrentDocument(sink, kindOf(a[2]), *headers, *positions);
  // The document's value goes back through the second argument only when there is one and the
  // document was appended; otherwise the caller's variable stays as it was.
  if (value && a.size() > 1) a.ref(1) = Value(*value);
  return Value(sink.finish() && value.has_value());
}

Value writePosition(Args& a) {
  table::Table* positions = cards::tableOfAlias(a[2].strOr(""));
  if (positions == nullptr) return Value(false);
  HandleSink sink(a[0]);
  const bool written = appendCurrentPosition(sink, kindOf(a[1]), *positions, documents::quantityDecimals());
  return Value(sink.finish() && written);
}

Value period(Args& a) {
  xbase::Date from, to;
  // A cancelled dialog returns before either reference is touched, so the caller keeps its old
  // dates.
  if (!askPeriod(from, to)) return Value(false);
  if (a.size() > 0) a.ref(0) = Value(from);
  if (a.size() > 1) a.ref(1) = Value(to);
  return Value(true);
}

}  // namespace

void registerJpkRoutines(xbase::FunctionTable& table) {
  table.add("JPKDAT", period, Reach::Program);
  table.add("ZAPLJPK", writeLine, Reach::Program);
  table.add("ZAPJPKMG", writeGroup, Reach::Program);
  table.add("ZAPJPKN", writeDocument, Reach::Program);
  table.add("ZAPJPKP", writePosition, Reach::Program);
  // Converts in place: the caller's variable receives the converted text, which is also the
  // result. A second call on the same variable would escape again, "&amp;" becoming "&amp;amp;".
  table.add("PLXMLUTF8", [](Args& a) {
    Value converted(xmlText(a[0].strOr("")));
    if (a.size() > 0) a.ref(0) = converted;
    return converted;
  }, Reach::Program);
  // Takes just the first byte and leaves the argument alone: "&" gives "&amp;", a dropped code or
  // an empty text gives "".
  table.add("CNV2UTF8", [](Args& a) { return Value(xmlText(a[0].strOr("").substr(0, 1))); }, Reach::Program);
}

}  // namespace gm::jpk
