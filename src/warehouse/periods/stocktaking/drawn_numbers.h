// The document numbers a stocktaking or repricing close draws (NOWY_NR)
// for the documents of the warehouse in hand, kept by counter sign until
// a unit of work writes the document's header: a unit that is dropped
// leaves its number for the next document of that sign, and the numbers
// no header came to use are given back at the end (ZWR_NR), so a close
// leaves no gap it could avoid.
//
// Used by the closes; acts on the numbering counters; one thread.
#pragma once

#include <map>
#include <string>

namespace gm::stocktaking {

class DrawnNumbers {
 public:
  explicit DrawnNumbers(std::string kind) : kind_(std::move(kind)) {}

  // A number for the next document of the sign in the warehouse; empty
  // when none could be drawn.
  std::string draw(const std::string& warehouse, char sign);
  // The number is on a written header now.
  void used(char sign, const std::string& number);
  // Gives back the numbers drawn in the warehouse and not used.
  void giveBack(const std::string& warehouse);

 private:
  std::string kind_;
  std::map<char, std::string> spare_;
};

}  // namespace gm::stocktaking
