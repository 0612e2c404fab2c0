// Messages and questions of the catalogue, put through the context's dialog
// port (xbase/context.h). Without a port every question is answered 0, as
// if Esc was pressed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/context.h"

namespace gm::catalogue {

// The 1-based option chosen, or 0 for Esc.
inline int ask(std::string_view text, const std::vector<std::string>& options) {
  xbase::DialogPort* port = xbase::context().dialogPort();
  return port ? port->alert(text, options) : 0;
}

}  // namespace gm::catalogue
