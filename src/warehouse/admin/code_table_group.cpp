/*
 * Fills a shared register group with the code tables the program can run and starts it at the
 * table of a given key. runCodeTableGroup compares the group asked for with the number remembered
 * in the context: a different one makes fillGroup empty the group and build it again, the same one
 * is run as it stands. The registers are reached by function name, so this code needs no link to
 * the tables themselves.
 */
#include "warehouse/admin/code_table_group.h"

#include <algorithm>
#include <span>

#include "library/catalogue/text_utilities.h"
#include "library/screen/register_group.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"

namespace gm::admin {
namespace {

using xbase::Value;

struct CodeTable {
  int key;
  const char* label;     // UTF-8
  const char* function;  // the register
};

constexpr CodeTable kCodeTables[] = {
    {-1, "1 Ewidencja magazynów", "KODY"},          {-2, "2 Ewidencja kodów klientów", "STDEWIKOD"},
    {-3, "3 Kody rodzajów operacji", "OPERACJE_GO"}, {-4, "4 Ewidencja kodów kreskowych", "KODYKR2"},
    {-5, "5 Tabela PKWiU", "FSWW_KU"},              {-6, "6 Tabela kodów towaru CN", "KODYUE"},
    {-7, "7 Tabela kodów krajów", "KODYKRAJU"},      {-8, "8 Tabela kodów pocztowych", "KODYPOCZT"},
    {-9, "9 Tabela rodzajów towarów", "RODZTOW"},    {-41, "Jednostki miary", "KODYJM"},
};
constexpr std::size_t kLabelWidth = 40;

// The group filled last; 0 when none is.
struct FilledGroup {
  explicit FilledGroup(xbase::Context&) {}
  int number = 0;
};

FilledGroup& filledGroup() { return xbase::context().extension<FilledGroup>(); }

const CodeTable* codeTableOf(int key) {
  const auto found = std::find_if(std::begin(kCodeTables), std::end(kCodeTables), [key](const CodeTable& t) { return t.key == key; });
  return found == std::end(kCodeTables) ? nullptr : found;
}

bool inProgram(const CodeTable& t) { return xbase::functions().find(t.function) != nullptr; }

// The menu's text filled with dots; the units without them.
std::string groupLabel(const CodeTable& t) {
  // Converted first, so that the width is counted on the converted text; in UTF-8 a Polish letter
  // takes two bytes and the dots would come out short.
  std::string label = catalogue::polish(t.label);
  if (t.key != -41 && label.size() < kLabelWidth) label.resize(kLabelWidth, '.');
  return label;
}

void fillGroup() {
  screen::RegisterGroup& group = screen::registerGroup();
  // Emptied first, as a second filling would otherwise add the same keys again.
  group.registers.clear();
  group.hotKeys.clear();
  group.labelWidth = 0;
  for (const CodeTable& t : kCodeTables) {
    if (!inProgram(t)) continue;
    screen::GroupEntry entry;
    // The block keeps the name and looks the function up when it is run, not while the group is
    // filled.
    entry.block = Value(xbase::nativeBlock([function = t.function](std::span<Value>) {
      return xbase::functions().call(function, xbase::ValueList{});
    }));
    entry.label = groupLabel(t);
    group.add(group.registers, t.key, std::move(entry));
  }
}

}  // namespace

void runCodeTableGroup(int group, int key) {
  if (filledGroup().number != group) {
    fillGroup();
    filledGroup().number = group;
  }
  screen::runGroup(key);
}

// 0 differs from kCodeTableGroup, so the next choice of the code tables fills the group.
void forgetCodeTableGroup() { filledGroup().number = 0; }

bool codeTableAvailable(int key) {
  const CodeTable* t = codeTableOf(key);
  return t != nullptr && inProgram(*t);
}

void registerCodeTableGroupFunctions(xbase::FunctionTable& table) {
  table.add("EWIDEF", [](xbase::Args& a) {
    runCodeTableGroup(static_cast<int>(a[0].numOr(kCodeTableGroup)), static_cast<int>(a[1].numOr(0)));
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::admin
