// The session's mouse buttons: with them swapped (a left-handed mouse) the
// keyboard takes the back end's events of the right button as the left
// button's and the other way round - clicks, releases, double clicks and
// drags - so that the primary click is always key::LeftDown. Events the
// program puts in the keyboard's queue come as they are.
//
// Kept in the current context (xbase/context.h); off until set.
#pragma once

#include "platform/console/input_event.h"

namespace gm::console {

void setMouseButtonsSwapped(bool swapped);
bool mouseButtonsSwapped();

// The back end's event as the session's buttons make it.
InputEvent withSessionButtons(InputEvent event);

}  // namespace gm::console
