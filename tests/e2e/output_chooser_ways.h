// The ways of the end-to-end tests to the output chooser of the document
// reports: from the reports' run mode, or from a working register's
// "Wydrukuj" in the module.
#pragma once

#include <string>
#include <vector>

namespace gm::e2e {

// The run mode, the choices typed and confirmed from the main menu, and
// the windows to leave after it (the chooser first) before the end of
// work.
struct ToChooser {
  std::vector<std::string> arguments;
  std::vector<const char*> steps;
  int windows;
};

// "2 Wydruki z obrotów" of the reports' run mode: the approved documents.
inline const ToChooser kReportMenu{{"w"}, {"2"}, 2};

// "Wydrukuj" of the working register of every kind of the warehouse ("3
// Obsługa Dokumentów", "1 Dokumenty robocze", "1 Wszystkie dokumenty"),
// where the invoicing tables answer.
inline ToChooser workingRegisterOf(const char* warehouse) { return {{}, {"3", "1", "1", warehouse, "W"}, 5}; }

}  // namespace gm::e2e
