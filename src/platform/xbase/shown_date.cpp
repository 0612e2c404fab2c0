/*
 * Reads the date format from the context at each call, so a changed format applies at once.
 */
#include "platform/xbase/shown_date.h"

#include "platform/xbase/context.h"

namespace gm::xbase {

std::string blankDate() { return std::string(context().settings.dateFormat.size(), ' '); }

std::string shownDate(Date date) {
  return date.empty() ? blankDate() : formatDate(date, context().settings.dateFormat);
}

}  // namespace gm::xbase
