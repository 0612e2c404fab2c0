/*
 * Builds the back end for a kind and hands over its ownership; any kind but Terminal gives the
 * headless one.
 */
#include "platform/console/backend.h"

#include "platform/console/headless_backend.h"
#include "platform/console/terminal_backend.h"

namespace gm::console {

std::unique_ptr<Backend> makeBackend(BackendKind kind) {
  if (kind == BackendKind::Terminal) return std::make_unique<TerminalBackend>();
  return std::make_unique<HeadlessBackend>();
}

}  // namespace gm::console
