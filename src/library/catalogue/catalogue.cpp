/*
 * Turns a catalogue number into a table descriptor and a descriptor into names ready for opening.
 * findTable asks the system tables and then the sections held in the catalogue state; prepare
 * applies overrides and settles the directory; tableFile chains the two and converts the result to
 * a host path. The second half offers the same steps to program code as table functions,
 * converting arguments and results between values and descriptors. Both halves depend on the
 * current context, whose memory variables and catalogue state decide the answer.
 */
#include "library/catalogue/catalogue.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/free_areas.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/system_tables.h"
#include "library/catalogue/text_utilities.h"
#include "platform/codepage/pl852.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

// The privates section code may read, with their defaults.
void declareSectionDefaults(xbase::MemvarStore& vars) {
  auto ensure = [&vars](std::string_view name, const xbase::Value& initial) {
    // A variable of the right type is kept, so a caller's own FIFO reaches the sections. One of
    // another type, such as a numeric FIFO, is hidden by a private holding the default.
    const xbase::Value* existing = vars.find(name);
    if (!existing || existing->typeLetter() != initial.typeLetter()) vars.declarePrivate(name, initial);
  };
  ensure("FIFO", xbase::Value(false));
  ensure("MEMKMCENA", xbase::Value("R"));
  ensure("MEMKSCENA", xbase::Value("R"));
  ensure("NAZWADBF", xbase::Value("FILE"));
  ensure("AZB", xbase::Value("FILE"));
}

}  // namespace

std::optional<TableDescriptor> findTable(int number) {
  // A system table wins over any section with the same number, and is answered without declaring
  // the privates.
  if (auto system = systemTable(number)) return system;
  // The routine must be entered before the defaults are declared, so that the privates belong to
  // it and not to the caller.
  xbase::Routine routine("ARVOFILE");
  declareSectionDefaults(xbase::context().memvars);
  return catalogueState().askSections(number);
}

std::string tableFile(int number) {
  std::optional<TableDescriptor> descriptor = findTable(number);
  if (!descriptor) return {};
  // The descriptor is moved from here, so only the prepared copy may be used afterwards.
  const TableDescriptor prepared = prepare(std::move(*descriptor));
  return hostFile(prepared.directory.value_or(""), prepared.file);
}

TableDescriptor adHocTable(int number, std::string alias, std::optional<std::string> directory, std::string file,
                           std::optional<std::string> memo, std::optional<std::string> dataClass,
                           std::vector<IndexEntry> indexes, std::vector<FieldPattern> fields) {
  TableDescriptor d;
  d.number = number;
  d.alias = std::move(alias);
  // A missing directory becomes the current one, so an ad-hoc descriptor always carries some
  // directory text.
  d.directory = directory ? std::move(directory) : std::optional<std::string>(".\\");
  d.file = std::move(file);
  d.memo = std::move(memo);
  d.dataClass = std::move(dataClass);
  d.indexes = std::move(indexes);
  d.fields = std::move(fields);
  return d;
}

// On entry the descriptor's directory is the name of a memory variable; on return it is the
// resolved path. The steps run from the weakest source to the strongest, each overwriting the one
// before, so their order is the precedence.
TableDescriptor prepare(TableDescriptor d, const PrepareOptions& options) {
  if (options.files) {
    d.file = trimmed(options.files->table);
    // The shorter list sets the limit: two names for three indexes leave the third index with its
    // own file, and surplus names are ignored.
    for (std::size_t i = 0; i < options.files->indexes.size() && i < d.indexes.size(); ++i)
      d.indexes[i].file = trimmed(options.files->indexes[i]);
  }
  if (!options.alias.empty()) d.alias = codepage::upper(trimmed(options.alias));
  std::optional<std::string> directory = d.defaultDirectory;
  if (d.directory) {
    const xbase::Value* named = xbase::context().memvars.find(*d.directory);
    // A variable that is missing or not text leaves the default directory in place.
    if (named && named->isText()) directory = named->str();
  }
  // A class replaces the directory even when the data set has none for it: directoryOf then gives
  // empty text, and the current-directory fallback below does not apply.
  if (d.dataClass) directory = catalogueState().classDirectories.directoryOf(*d.dataClass);
  if (options.path) directory = options.path;
  d.directory = codepage::upper(trimmed(directory.value_or(".\\")));
  return d;
}

std::vector<std::string> indexFiles(const TableDescriptor& descriptor) {
  std::vector<std::string> files;
  for (const IndexEntry& entry : descriptor.indexes) files.push_back(entry.file);
  return files;
}

// {"A"} gives a table name and no index names, so prepare keeps the descriptor's own index files.
std::optional<FileOverride> fileOverrideFrom(const xbase::Value& value) {
  if (!value.isArray() || value.array().empty() || !value.array()[0].isText()) return std::nullopt;
  FileOverride files{value.array()[0].str(), {}};
  if (value.array().size() > 1 && value.array()[1].isArray())
    for (const xbase::Value& name : value.array()[1].array()) files.indexes.emplace_back(name.strOr(""));
  return files;
}

namespace {

using xbase::Args;
using xbase::Value;

// The descriptor of a number given to ARVOCLASS and its kin; in free-area
// mode the number may be the area.
std::optional<TableDescriptor> tableOfArgument(const Value& argument) {
  // Anything but a number counts as 0.
  int number = static_cast<int>(argument.numOr(0));
  if (catalogueState().freeAreaMode) number = catalogueNumberIn(number);
  return findTable(number);
}

std::optional<std::string> optionalText(const Value& value) {
  return value.isText() ? std::optional<std::string>(value.str()) : std::nullopt;
}

Value arvoFile(Args& args) {
  const int number = static_cast<int>(args[0].numOr(0));
  // Only numbers from 502 up that come with a file name as the fourth argument are built from the
  // arguments; 501, or 600 without a file name, is looked up like any other.
  if (number > kCatalogueLimit && args[3].isText())
    return toValue(adHocTable(number, std::string(args[1].strOr("")), optionalText(args[2]), args[3].str(),
                              optionalText(args[4]), optionalText(args[5]), indexEntriesFromValue(args[6]),
                              fieldPatternsFromValue(args[7])));
  auto descriptor = findTable(number);
  return descriptor ? toValue(*descriptor) : Value();
}

// Takes the descriptor, alias, file override and path in that order; a first argument that is no
// descriptor gives an empty value.
Value arvoPrepare(Args& args) {
  auto descriptor = descriptorFromValue(args[0]);
  if (!descriptor) return Value();
  PrepareOptions options;
  options.alias = std::string(args[1].strOr(""));
  options.files = fileOverrideFrom(args[2]);
  if (args[3].isText()) options.path = args[3].str();
  return toValue(prepare(std::move(*descriptor), options));
}

}  // namespace

void registerCatalogueFunctions(xbase::FunctionTable& table) {
  constexpr auto program = xbase::Reach::Program;
  table.add("OPUM", [](Args& args) {
    // A reference, so the assignment below changes the state that askSections reads. The old
    // setting is returned, which lets a caller restore it; a call without a logical argument only
    // queries.
    bool& on = catalogueState().fullModule;
    const bool previous = on;
    if (args[0].isLogical()) on = args[0].logical();
    return Value(previous);
  }, program);
  table.add("ARVOFILE", arvoFile, program);
  table.add("ARVOPREPARE", arvoPrepare, program);
  table.add("ARVOCLASS", [](Args& args) {
    auto d = tableOfArgument(args[0]);
    return d && d->dataClass ? Value(*d->dataClass) : Value();
  }, program);
  table.add("ARVODBF", [](Args& args) {
    auto d = tableOfArgument(args[0]);
    return d ? Value(d->file) : Value();
  }, program);
  table.add("ARVODBT", [](Args& args) {
    auto d = tableOfArgument(args[0]);
    return d && d->memo ? Value(*d->memo) : Value();
  }, program);
  table.add("ARVONTX", [](Args& args) {
    auto d = tableOfArgument(args[0]);
    xbase::ValueList names;
    // An unknown number gives an empty array, not the empty value its sibling functions return, so
    // callers can loop over the result unchecked.
    if (d)
      for (const std::string& file : indexFiles(*d)) names.emplace_back(file);
    return Value::makeArray(std::move(names));
  }, program);
}

}  // namespace gm::catalogue
