// The report of an exchange run (a file read in, a file written): its
// lines kept in memory while the run goes, then offered - "Czy drukować
// raport?" - and on "TAK" sent through the output chooser as the report
// "RAPORT": on paper a report object with up to three title lines and the
// run's column line heading each page; on screen the title and the column
// line above a list of the lines.
//
// Needs the console for the question and the chooser; one thread.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace gm::documents {

struct RunReport {
  std::array<std::string, 3> titles;  // PL852
  std::string columnLine;
  std::vector<std::string> lines;
};

void offerRunReport(const RunReport& report);

}  // namespace gm::documents
