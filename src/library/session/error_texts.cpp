/*
 * Builds the pieces of text that describe an error and offers four of the builders to program code
 * by name. The operating-system texts come from one table indexed by error code, with a separate
 * test for the reserved codes; the report part and the log code both go through dosErrorText() for
 * them. The table stays in the encoding of the source and a text is converted to PL852 only when
 * it is returned.
 */
#include "library/session/error_texts.h"

#include <array>
#include <string_view>

#include "library/session/report_layout.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

using xbase::Error;
using xbase::Value;

// Texts of codes 1 to 36, 50 to 72 and 80 to 88; empty entries are reserved.
constexpr std::array<std::string_view, 89> kDosTexts = [] {
  // Starts with empty texts, so a code not assigned below stays empty. The size is the highest
  // code, 88, plus one for index 0; a text for a higher code needs the size raised here and in the
  // declaration, or the constant does not compile.
  std::array<std::string_view, 89> t{};
  t[1] = "Niepoprawny numer funkcji.";
  t[2] = "Nie znaleziono zbioru.";
  t[3] = "Błędna scieżka dostępu.";
  t[4] = "Zbyt dużo otwartych zbiorów.";
  t[5] = "Zabroniony dostęp (np. atrybut read-only).";
  t[6] = "Nieprawidłowa procedura obsługi.";
  t[7] = "Zniszczony Memory Control Block.";
  t[8] = "Zbyt mało pamięci.";
  t[9] = "Nieprawidłowy Memory Block Adress.";
  t[10] = "Wadliwe środowisko.";
  t[11] = "Wadliwy format.";
  t[12] = "Niewłaściwy kod dostępu.";
  t[13] = "Niepoprawne dane.";
  t[15] = "Błednie wskazano napęd.";
  t[16] = "Próba usunięcia bieżącego katalogu.";
  t[17] = "Urządzenie nieidentyczne.";
  t[18] = "Nie ma więcej zbiorów.";
  t[19] = "Próba zapisu na dyskietce zabezpieczonej.";
  t[20] = "Nieznany moduł.";
  t[21] = "Napęd nie jest gotowy.";
  t[22] = "Nierozpoznana komenda.";
  t[23] = "Błąd sumy kontrolnej danych - (CRC).";
  t[24] = "Niepoprawna długość wymaganej struktury.";
  t[25] = "Błąd wyszukania na dysku - (seek).";
  t[26] = "Nieznany typ nośnika.";
  t[27] = "Nie znaleziono sektora.";
  t[28] = "Brak papieru w drukarce.";
  t[29] = "Błąd zapisu.";
  t[30] = "Błąd odczytu.";
  t[31] = "Ogólne błędy systemu.";
  t[32] = "Zbiór w użyciu z innego stanowiska (sharing).";
  t[33] = "Dane w użyciu z innego stanowiska (lock).";
  t[34] = "Nieprawidłowości zmiany dysku.";
  t[35] = "Niedostępne FCB.";
  t[36] = "Przepełnienie bufora podziału zbiorów - (sharing).";
  t[50] = "Nieobsłużone żądanie sieciowe.";
  t[51] = "Brak kontaktu ze zdalnym komputerem.";
  t[52] = "Powtórzony identyfikator sieciowy.";
  t[53] = "Nieznaleziony identyfikator sieciowy.";
  t[54] = "Sieć zajęta.";
  t[55] = "Urządzenie sieciowe nie istnieje.";
  t[56] = "Przekroczone ograniczenie rozkazu Net BIOS.";
  t[57] = "Błąd sprzętowy adaptera sieci.";
  t[58] = "Niepoprawna odpowiedź sieci.";
  t[59] = "Nierozpoznany błąd sieci.";
  t[60] = "Niezgodny zdalny adapter.";
  t[61] = "Przepełnienie kolejki wydruków.";
  t[62] = "Brak miejsca na zbiór wydruku.";
  t[63] = "Zbiór wydruku został skasowany.";
  t[64] = "Identyfikator sieciowy został usunięty.";
  t[65] = "Brak dostępu.";
  t[66] = "Niepoprawny typ urządzenia sieciowego.";
  t[67] = "Nieznaleziony identyfikator sieciowy.";
  t[68] = "Przekroczone ograniczenie identyfikatora sieciowego.";
  t[69] = "Przekroczone ograniczenie sesji Net BIOS.";
  t[70] = "Chwilowo wstrzymane.";
  t[71] = "Nieakceptowane żądanie sieciowe.";
  t[72] = "Skierowanie drukarki lub dysku wstrzymane.";
  t[80] = "Zbiór istnieje.";
  t[82] = "Błąd dostępu do katalogu.";
  t[83] = "Błąd przerwania 24.";
  t[84] = "Zbyt dużo skierowań.";
  t[85] = "Powtórzone skierowanie.";
  t[86] = "Błędne hasło.";
  t[87] = "Błędny parametr.";
  t[88] = "Błędne dane sieci.";
  return t;
}();

// Covers exactly the gaps the table leaves between 1 and 88. It is asked before the table, so a
// text added for one of these codes has no effect until the code is taken out here.
bool reserved(int code) { return code == 14 || (code >= 37 && code <= 49) || (code >= 73 && code <= 79) || code == 81; }

// The error held by an error object value, or none.
const Error* errorOf(const Value& value) {
  // The returned pointer reaches into the object held by the value, so it may be used only while
  // that object is alive. An object of another class fails the cast and gives nullptr.
  if (!value.isObject()) return nullptr;
  const auto* object = dynamic_cast<const xbase::ErrorObject*>(value.object().get());
  return object ? &object->error : nullptr;
}

// A text function of an error object; NIL for anything else.
xbase::NativeFunction ofError(std::string (*text)(const Error&)) {
  // Captures the plain function pointer by value, so the native function does not depend on
  // anything that ends with this call.
  return [text](xbase::Args& args) -> Value {
    const Error* error = errorOf(args[0]);
    return error ? Value(text(*error)) : Value();
  };
}

}  // namespace

// The order of the tests matters: 0 means no error and gives an empty text, 14 is caught as
// reserved, 2 comes from the table, and -1 or 200 falls through to the unknown text.
std::string dosErrorText(int code) {
  if (code == 0) return {};
  if (reserved(code)) return "; Zarezerwowane.";
  // The range is checked before the index is used, since the code may be negative or beyond the
  // table.
  if (code > 0 && code < static_cast<int>(kDosTexts.size()) && !kDosTexts[code].empty())
    return codepage::pl852(kDosTexts[code]);
  return codepage::pl852("Nierozpoznany błąd.");
}

// Absent parts add no blank. "Open error" with file "A.DBF" and no operation gives "Open error
// A.DBF".
std::string errorDescription(const Error& error) {
  std::string text = error.description;
  if (!error.fileName.empty()) text += " " + error.fileName;
  if (!error.operation.empty()) text += " " + error.operation;
  return text;
}

// Does not leave out code 0: the result is then "; (DOS 0)". Code 2 gives ";Nie znaleziono zbioru.
// (DOS 2)".
std::string errorDosPart(const Error& error) {
  return ";" + dosErrorText(error.osCode) + " (DOS " + std::to_string(error.osCode) + ")";
}

std::string errorKind(const Error& error) {
  std::string kind;
  switch (error.severity) {
    case xbase::Severity::Warning: kind = codepage::pl852("Ostrzeżenie"); break;
    case xbase::Severity::Error: kind = codepage::pl852("Błąd"); break;
    case xbase::Severity::Catastrophic: kind = codepage::pl852("Błąd krytyczny"); break;
    // A severity outside the three named ones ends here; the word is plain ASCII and needs no
    // conversion.
    default: kind = "Sytuacja"; break;
  }
  return kind + " " + (error.subSystem.empty() ? std::string("???") : error.subSystem) + "/" +
         (error.subCode == 0 ? std::string("???") : std::to_string(error.subCode));
}

// Unlike errorKind(), keeps an empty subsystem and a zero subcode as they are. Subsystem "DBF",
// subcode 1001, generic code 21 and system code 2 give "DBF/1001 (21)2 DOS(Nie znaleziono
// zbioru.)".
std::string errorLogCode(const Error& error) {
  std::string code = error.subSystem + "/" + std::to_string(error.subCode) + " (" +
                     std::to_string(static_cast<int>(error.genCode)) + ")";
  if (error.osCode != 0) code += std::to_string(error.osCode) + " DOS(" + dosErrorText(error.osCode) + ")";
  return code;
}

std::string errorLocation(const Error& error) {
  return padRight(error.routine, 11) + "(" + std::to_string(error.line) + ")";
}

std::string severityName(xbase::Severity severity) {
  switch (severity) {
    case xbase::Severity::Warning: return "Warning";
    case xbase::Severity::Error: return "Error";
    case xbase::Severity::Catastrophic: return "Catastrophic Error";
  }
  // Reached for a severity that matches no case, as the switch has no default.
  return "Condition";
}

void registerErrorTextFunctions(xbase::FunctionTable& table) {
  table.add("ERRDESC", ofError(errorDescription), xbase::Reach::Program);
  table.add("ERRDOS", ofError(errorDosPart), xbase::Reach::Program);
  table.add("ERRTYPE", ofError(errorKind), xbase::Reach::Program);
  // Takes a code rather than an error object, so it cannot go through ofError(). The default of 0
  // leads to an empty text.
  table.add(
      "ERRDOSDESC", [](xbase::Args& args) { return Value(dosErrorText(xbase::intArg(args[0], 0))); },
      xbase::Reach::Program);
}

}  // namespace gm::session
