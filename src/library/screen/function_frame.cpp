/*
 * The constructor saves the full screen before it draws. Without a console covered_ stays empty,
 * and the destructor then restores nothing, even if a console exists by then.
 */
#include "library/screen/function_frame.h"

#include "library/screen/frame.h"
#include "platform/console/console.h"

namespace gm::screen {

FunctionFrame::FunctionFrame(const std::string& title) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  covered_ = console->screen().save(console::Screen::kFull);
  drawFrame(*console, title, "");
}

FunctionFrame::~FunctionFrame() {
  if (console::Console* console = console::currentConsole(); console != nullptr && covered_)
    console->screen().restore(*covered_);
}

}  // namespace gm::screen
