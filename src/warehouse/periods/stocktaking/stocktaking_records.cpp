/*
 * Formats a number right-aligned in five places: 42 gets three leading blanks.
 */
#include "warehouse/periods/stocktaking/stocktaking_records.h"

#include <cstdio>

namespace gm::stocktaking {

std::string stocktakingNumber(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%5d", number);
  return text;
}

}  // namespace gm::stocktaking
