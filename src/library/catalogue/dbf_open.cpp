/*
 * Opens a table in a work area from a descriptor and a mode text. dbfOpen settles refusals, the
 * area and the reuse of a table already open; OpenRun then goes through directory check, creation,
 * open, structure and indexes, in an order where each step relies on what the one before left in
 * the area. Failures travel as exceptions, either OpenFailure with its own text or the table
 * layer's RuntimeError, and errorExit handles both. The catalogue state remembers the file last
 * compared in an area, so that later opens can skip the comparison.
 */
#include "library/catalogue/dbf_open.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/directory_lock.h"
#include "library/catalogue/free_areas.h"
#include "library/catalogue/index_build.h"
#include "library/catalogue/open_failure.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/table_rebuild.h"
#include "library/catalogue/temporary_names.h"
#include "library/catalogue/waiting_open.h"
#include "platform/native/file_names.h"
#include "platform/table/table_creation.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using table::WorkAreas;

const char* const kEnterOrEsc = "Naciśnij ENTER lub ESC";

// Runs the engine without the session's error handler, so that errors of
// the table layer arrive thrown; the handler is put back at the end.
class EngineErrors {
 public:
  EngineErrors() : context_(xbase::context()), saved_(context_.errorHandler()) { context_.setErrorHandler(nullptr); }
  ~EngineErrors() { context_.setErrorHandler(saved_); }
  EngineErrors(const EngineErrors&) = delete;
  EngineErrors& operator=(const EngineErrors&) = delete;

 private:
  // Must stay declared before saved_, whose initialiser reads the handler through it.
  xbase::Context& context_;
  xbase::ErrorHandler saved_;
};

class OpenRun {
 public:
  OpenRun(WorkAreas& areas, OpenJob& job) : areas_(areas), job_(job), state_(catalogueState()) {}

  // True when open; false when the user refused (no message of its own).
  bool run() {
    refuseMissingClass();
    // An alias already in use, even in this same area, is given up first, so the open below finds
    // the name unused; areaOf gives 0 when no area has it.
    if (int holder = areas_.areaOf(job_.descriptor.alias)) areas_.close(holder);
    areas_.select(job_.area());
    if (!job_.mode.skipDirectoryCheck && !directoryFree()) return refuse();
    // A refused creation goes on to the open, which fails on the missing file;
    // so does one that another workstation made first, with its table.
    const bool created = !native::fileExists(job_.tablePath) && !job_.descriptor.fields.empty() &&
                         job_.mode.create &&
                         (job_.mode.noQuestions || job_.mode.noMessages ||
                          ask(polish("Stworzyć brakujący zbiór ") + job_.tableName, {"Tak", "Nie"}) == 1) &&
                         createTable();
    openWaiting(areas_, job_, job_.mode.exclusive);
    // A remembered name equal to this table's skips the comparison, unless rebuild or strict asks
    // for it again. skipCheck overrules both, and then nothing is recorded at the end either.
    const bool compared = !job_.mode.skipCheck &&
                          (state_.checkedFile(job_.area()) != job_.tableName || job_.mode.rebuild || job_.mode.strict);
    bool rebuilt = false;
    if (compared) {
      std::optional<StructureChange> change = checkStructure();
      if (change) {
        // A silent upgrade never asks. Otherwise only option 1 goes on, so Esc, which answers 0,
        // refuses like the second option.
        if (!job_.mode.silentUpgrade() &&
            ask(polish("Nieaktualna struktura zbioru ") + job_.tableName, {"Aktualizacja", "Rezygnacja"}) != 1)
          return refuse();
        takeExclusively();
        rebuildByCopying(areas_, job_, *change);
        // The copying is followed by a fresh open in the mode the caller asked for, because
        // takeExclusively may have changed a shared open into an exclusive one.
        areas_.select(job_.area());
        openWaiting(areas_, job_, job_.mode.exclusive);
        rebuilt = true;
      }
    }
    if (!job_.mode.noIndexes && !job_.descriptor.indexes.empty()) {
      // A table just created or copied gets its indexes built even when index files are present,
      // since those would not come from the new table file.
      if (job_.mode.reindex || created || rebuilt || anyIndexMissing(job_)) buildAndOpen(false);
      else openIndexes(table(), job_);
      // Checked after either branch, so indexes just built are compared too. A mismatch leads to
      // one more build, this time with keyMismatch set, and its result is not compared again.
      if (!indexesMatch(table(), job_.descriptor)) buildAndOpen(true);
    }
    // Reached only when every step before it succeeded; a refusal or an exception leaves the
    // memory as it was.
    if (compared) state_.setChecked(job_.area(), job_.tableName);
    if (job_.mode.closeAfter) areas_.close(job_.area());
    return true;
  }

 private:
  // Needs a table open in the job's area, as the pointer is dereferenced unchecked; call it only
  // after openWaiting.
  table::Table& table() { return *areas_.table(job_.area()); }

  bool refuse() {
    areas_.close(job_.area());
    return false;
  }

  // A table of a directory class the data set lacks has no directory: it is
  // never opened, nor created, in whatever the current directory is.
  void refuseMissingClass() const {
    const std::optional<std::string>& dataClass = job_.descriptor.dataClass;
    // Refuses only when the descriptor names a class, the job has no directory and the state knows
    // none for that class. A descriptor without a class passes.
    if (!dataClass || !job_.directory.empty() || !state_.classDirectories.directoryOf(*dataClass).empty()) return;
    throw OpenFailure(polish("Błąd otwarcia zbioru ") + job_.tableName + ";",
                      polish("Bieżący zestaw danych nie ma katalogu klasy ") + *dataClass + ".");
  }

  bool directoryFree() {
    // Each answer of 1 checks the directory again, without a limit. With noMessages there is a
    // single check and no question.
    while (!isPathFree(job_.directory)) {
      if (job_.mode.noMessages ||
          ask(polish("Brak dostępu do katalogu zbioru: ") + job_.tableName, {polish("Powtórz"), "Przerwij"}) != 1)
        return false;
    }
    return true;
  }

  // False when another workstation made the table meanwhile.
  bool createTable() {
    // Keeps the part up to and including the last slash: "a/b/T.DBF" gives "a/b/". Without a
    // slash, rfind gives npos, adding 1 wraps it to 0, and the directory is empty.
    const std::string directory = job_.tablePath.substr(0, job_.tablePath.rfind('/') + 1);
    // A throwaway file is made and removed first, so that a directory that cannot take new files
    // is reported with the system's own error before the table is attempted.
    TemporaryFile probe = createTemporary(directory, ".TMP");
    if (!probe.status.ok())
      throw OpenFailure(polish("Błąd tworzenia zbioru roboczego ") + job_.tableName + ";", statusError(probe.status));
    probe.file.close();
    native::removeFile(probe.stem + ".TMP");
    const std::string prefix = polish("Błąd tworzenia zbioru ") + job_.tableName + ";";
    std::string problem;
    // patternFields reports a bad pattern through problem, which is why it is tested before the
    // fields are used.
    table::FieldList fields = patternFields(job_.descriptor.fields, problem);
    if (!problem.empty()) throw OpenFailure(prefix, problem);
    try {
      return table::createMissingTable(job_.tablePath, fields);
    } catch (const xbase::RuntimeError& failure) {
      throw OpenFailure(prefix, failure.error());
    }
  }

  std::optional<StructureChange> checkStructure() {
    StructureResult result = compareStructure(table().layout().fields(), job_.descriptor.fields, job_.mode.strict);
    if (!result.error.empty())
      throw OpenFailure(polish("Błąd kontroli struktury zbioru ") + job_.tableName + ";", result.error);
    // In rebuild mode an unchanged structure still yields a change, made of the table's present
    // fields, so that run copies the table as it stands. An empty result means there is nothing to
    // do.
    if (!result.change && job_.mode.rebuild) result.change = StructureChange{table().layout().fields(), {}};
    return result.change;
  }

  // Reopens the table exclusively when it is open shared.
  void takeExclusively() {
    if (!table().shared()) return;
    areas_.select(job_.area());
    openWaiting(areas_, job_, true);
  }

  void buildAndOpen(bool keyMismatch) {
    takeExclusively();
    buildIndexes(table(), job_, keyMismatch);
    // The build needs the table exclusively, so a shared mode opens it again before the indexes
    // are opened; in exclusive mode the table simply stays open.
    if (!job_.mode.exclusive) openWaiting(areas_, job_, false);
    openIndexes(table(), job_, keyMismatch);
  }

  WorkAreas& areas_;
  OpenJob& job_;
  CatalogueState& state_;
};

void errorExit(WorkAreas& areas, const OpenJob& job, const OpenFailure& failure) {
  if (!job.mode.noMessages) ask(failure.message(), {"   " + polish(kEnterOrEsc) + "   "});
  try {
    areas.close(job.area());
  } catch (const xbase::RuntimeError&) {
    // The area is empty whether or not its last write succeeded.
  }
  if (xbase::Value* flag = xbase::context().memvars.find("BLAD")) *flag = xbase::Value(1);
}

// A higher layer may hold a table back (a period close stopped half way
// holds the card tables): the message that refuses it, or empty.
std::string refusalOf(int number) {
  constexpr std::string_view kRefusal = "ZAMKNBLOK";
  // The check is optional: while no such function is registered, no table is held back.
  if (xbase::functions().find(kRefusal) == nullptr) return {};
  xbase::Value args[] = {xbase::Value(number)};
  return std::string(xbase::functions().call(kRefusal, args).strOr(""));
}

}  // namespace

bool dbfOpen(std::optional<TableDescriptor> descriptor, std::string_view modeText) {
  const OpenMode mode = OpenMode::parse(modeText);
  if (!descriptor) {
    if (!mode.noMessages) ask(polish("Próba otwarcia nieznanego zbioru !"), {polish(kEnterOrEsc)});
    return false;
  }
  if (const std::string refusal = refusalOf(descriptor->number); !refusal.empty()) {
    if (!mode.noMessages) ask(refusal, {polish(kEnterOrEsc)});
    return false;
  }
  CatalogueState& state = catalogueState();
  // From here on the descriptor's number is a work area, no longer a catalogue number. refusalOf
  // has to run before this, as it asks about the catalogue number.
  if (state.freeAreaMode) descriptor->number = placeInFreeArea(descriptor->number, descriptor->file);
  WorkAreas& areas = xbase::context().extension<WorkAreas>();
  const int area = descriptor->number;
  areas.select(area);
  if (mode.reuse) {
    const table::Table* held = areas.table(area);
    // Reuse needs the same alias and the same remembered file name in this area. The table is then
    // taken as it is, with no new check of directory, structure or indexes, and the area stays
    // selected.
    if (held && equalIgnoringCase(held->alias(), descriptor->alias) &&
        state.checkedFile(area) == OpenJob::tableNameOf(*descriptor)) {
      if (mode.closeAfter) areas.close(area);
      return true;
    }
  }
  BottomRowGuard bottomRow;
  OpenJob job(std::move(*descriptor), mode);
  // Declared outside the try so that it is still in force inside the handlers: an error while
  // errorExit closes the area is thrown and caught there instead of going to the session's
  // handler.
  EngineErrors engineErrors;
  try {
    return OpenRun(areas, job).run();
  } catch (const OpenFailure& failure) {
    errorExit(areas, job, failure);
  } catch (const xbase::RuntimeError& failure) {
    errorExit(areas, job, OpenFailure("", failure.error()));
  }
  return false;
}

void registerDbfOpenFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Value;
  table.add("DBFOPEN", [](Args& args) {
    return Value(dbfOpen(descriptorFromValue(args[0]), args[1].strOr("")));
  }, xbase::Reach::Program);
  table.add("DBFOPENALL", [](Args& args) {
    if (!args[0].isArray()) return Value(false);
    // Stops at the first table that fails and leaves those opened before it open. An empty array
    // answers true.
    for (const Value& item : args[0].array())
      if (!dbfOpen(descriptorFromValue(item), args[1].strOr(""))) return Value(false);
    return Value(true);
  }, xbase::Reach::Program);
  table.add("ERRRETFILE", [](Args& args) {
    const int area = static_cast<int>(args[0].numOr(0));
    // Areas 1 to 511 are looked up; 0, which also stands for a missing number, and 512 give none.
    if (area < 1 || area > 511) return Value();
    const std::string& file = catalogueState().checkedFile(area);
    return file.empty() ? Value() : Value(file);
  }, xbase::Reach::Program);
  table.add("ERASECHECKED", [](Args&) {
    catalogueState().forgetChecked();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::catalogue
