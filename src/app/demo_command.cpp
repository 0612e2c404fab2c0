/*
 * Turns the arguments of the demo command into a directory and a data size, has the installation
 * made there, and reports the outcome on the console. Arguments are checked in full before
 * anything is written, so a usage error returns 2 and leaves the disk untouched. Later failures
 * return 1, but nothing already made is removed. The results are then reported in stages, each
 * ending the command early when the chosen size calls for nothing further.
 */
#include "app/demo_command.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/native/file_writes.h"
#include "warehouse/demo/demo_installation.h"

namespace gm::app {

namespace {

using warehouse::DemoDataSize;

// The demo's directory and data size from the arguments after --make-demo;
// none (with a message) on an unknown option or a value that is not a
// number in range.
std::optional<std::pair<std::string, DemoDataSize>> readDemoArguments(const std::vector<std::string>& arguments) {
  std::string directory = "./demo";
  DemoDataSize size;
  // A long copy, because the option table holds pointers to long while the size keeps warehouses
  // as an int; it is copied back once its range is checked.
  long warehouses = size.warehouses;
  const std::pair<const char*, long*> options[] = {
      {"--products", &size.products}, {"--positions", &size.positions}, {"--warehouses", &warehouses}};
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Anything without a leading "--" is the directory; if several are given, the last one wins.
    if (argument.rfind("--", 0) != 0) {
      directory = argument;
      continue;
    }
    // An option at the very end gets an empty text, which from_chars rejects, so a missing value
    // ends in the same message as a bad one.
    const std::string text = i + 1 < arguments.size() ? arguments[++i] : std::string();
    long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const auto option =
        std::ranges::find(options, argument, [](const auto& entry) { return std::string_view(entry.first); });
    // The whole text must be consumed: "12x" stops at the x and is refused, as is "-5", which
    // parses but is negative.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || option == std::end(options)) {
      std::cerr << "gm: " << argument << " " << text << ": oczekiwano --products N, --positions M albo --warehouses K\n";
      return std::nullopt;
    }
    *option->second = value;
  }
  if (warehouses < 1 || warehouses > warehouse::kMostDemoWarehouses) {
    std::cerr << "gm: --warehouses przyjmuje liczby od 1 do " << warehouse::kMostDemoWarehouses << "\n";
    return std::nullopt;
  }
  if (size.positions > 0 && size.products == 0) {
    std::cerr << "gm: --positions wymaga --products\n";
    return std::nullopt;
  }
  size.warehouses = static_cast<int>(warehouses);
  return std::pair{directory, size};
}

std::string passwordLines(const warehouse::DemoInstallation& made) {
  std::string lines;
  for (const auto& user : made.users) lines += "  " + user.identifier + "  " + user.password + "\n";
  return lines;
}

}  // namespace

int makeDemo(const std::vector<std::string>& arguments) {
  const auto demo = readDemoArguments(arguments);
  if (!demo) return 2;
  const auto& [directory, size] = *demo;
  const auto made = warehouse::makeDemoInstallation(directory, size, warehouse::DemoPrinting::IntoFile);
  if (!made) {
    std::cerr << "gm: w katalogu " << directory << " jest już instalacja albo nie można w nim zapisywać\n";
    return 1;
  }
  // Tables that could not be created are only listed; they do not change the exit code.
  for (int number : made->tablesNotCreated) std::cerr << "gm: nie utworzono tabeli " << number << "\n";
  const std::string passwordFile = directory + "/" + kDemoPasswordFile;
  const std::string passwords = passwordLines(*made);
  // The file is written before the passwords are shown, so a failure here ends the command without
  // printing them.
  if (native::writePrivateFile(passwordFile, passwords) != 0) {
    std::cerr << "gm: nie można zapisać pliku " << passwordFile << "\n";
    return 1;
  }
  std::cout << "Utworzono instalację pokazową w " << directory << ". Użytkownicy i hasła (zapisane też w "
            << passwordFile << "):\n" << passwords;
  if (size.products == 0) return 0;
  if (!made->data) {
    std::cerr << "gm: nie zapisano danych pokazowych\n";
    return 1;
  }
  std::cout << "Dane pokazowe: " << made->data->products << " towarów, " << made->data->cards << " kartotek, "
            << made->data->documents << " dokumentów, " << made->data->positions << " pozycji\n";
  if (!warehouse::makesDemoActivity(size)) return 0;
  // Both results are dereferenced below, so either one missing must stop here.
  if (!made->documents || !made->periods) {
    std::cerr << "gm: nie zapisano dokumentów wszystkich rodzajów, inwentaryzacji albo przeceny\n";
    return 1;
  }
  std::cout << "Dokumenty wszystkich rodzajów: " << made->documents->approved << " zatwierdzonych, "
            << made->documents->working << " do zatwierdzenia; otwarta inwentaryzacja ("
            << made->periods->counted << " kartotek) i przecena (" << made->periods->repriced << " kartotek)\n";
  return 0;
}

}  // namespace gm::app
