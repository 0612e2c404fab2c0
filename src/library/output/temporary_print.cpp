/*
 * Evaluates print blocks in order and adds up their numeric results, either straight to the
 * present output or by way of a temporary file. For the file the order matters: a free name is
 * chosen, output is directed there under a guard that restores the printer record, the blocks run,
 * output ends, and only then is the file shown and erased. A sum of 0 or less skips the viewer but
 * not the erasing.
 */
#include "library/output/temporary_print.h"

#include <cstdio>
#include <optional>
#include <span>

#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/print_target.h"
#include "library/output/text_viewer.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::output {

namespace {

using xbase::Value;

constexpr int kSecondsOfDay = 100000;  // the five digits of the name

// Starts from the time and counts up past names in use: 08:00:00 gives "$ps28800.prn", then
// "$ps28801.prn"; after 99999 it goes on from 0.
std::string temporaryName() {
  int number = xbase::localNow().secondsSinceMidnight();
  for (;;) {
    char name[16];
    std::snprintf(name, sizeof name, "$ps%05d.prn", number);
    if (!native::fileExists(native::resolveCaseInsensitive(name))) return name;
    number = (number + 1) % kSecondsOfDay;
  }
}

// The printer record as it was, back at the end of the scope.
class PrinterRecordKept {
 public:
  PrinterRecordKept() : kept_(OutputPath::current().printer()) {}
  ~PrinterRecordKept() { OutputPath::current().printer() = kept_; }
  PrinterRecordKept(const PrinterRecordKept&) = delete;
  PrinterRecordKept& operator=(const PrinterRecordKept&) = delete;

 private:
  PrinterRecord kept_;
};

double runBlocks(const xbase::ValueList& blocks, const Value& argument) {
  // The private below belongs to this routine's frame, so a stop flag does not carry over to the
  // next run.
  const xbase::Routine routine("CALLPRINT");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePrivate("UCIECZKA", Value(false));
  double sum = 0;
  for (const Value& block : blocks) {
    Value args[] = {argument};
    // A result that is not a number counts as 0; the block that raises the stop flag still has its
    // own result added.
    sum += xbase::evalBlock(block, std::span<Value>(args)).numOr(0);
    if (const Value* stop = memvars.find("UCIECZKA"); stop != nullptr && stop->logicalOr(false)) break;
  }
  return sum;
}

}  // namespace

double printThroughTemporaryFile(const xbase::ValueList& blocks, bool toFile, const Value& argument) {
  if (!toFile) return runBlocks(blocks, argument);
  const std::string name = temporaryName();
  const std::string path = native::resolveCaseInsensitive(name);
  // Success and "not found" both go on, the latter being usual for a free name; a higher code
  // gives up before output is redirected.
  if (const int code = native::eraseFile(path); code > native::kOsFileNotFound) {
    ask(pl("Nie można utworzyć tymczasowego;zbioru wydrukowego"));
    return -1;
  }
  const PrinterRecordKept printer;
  if (!directOutputToFile(name, false)) return -1;
  const double sum = runBlocks(blocks, argument);
  endOutputToFile();
  if (sum > 0) viewFile(path);
  native::eraseFile(path);
  return sum;
}

void registerTemporaryPrintFunctions(xbase::FunctionTable& table) {
  table.add("CALLPRINT", [](xbase::Args& a) {
    // A single block is treated as a list of one.
    const xbase::ValueList blocks = a[0].isArray() ? a[0].array() : xbase::ValueList{a[0]};
    return Value(printThroughTemporaryFile(blocks, a[1].logicalOr(false), a[2]));
  }, xbase::Reach::Program);
}

}  // namespace gm::output
