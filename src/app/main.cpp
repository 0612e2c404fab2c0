// The program gm: the warehouse module. Prepares the runtime and ends; the
// entry routine with its run modes is attached here when it exists.
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

int main() {
  gm::xbase::Context session;
  gm::xbase::ContextScope current(session);
  gm::xbase::functions();
  return 0;
}
