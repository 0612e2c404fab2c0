// The help texts on the keys of form fields, put under their names
// ("KLAWISZEGETA", "KLAWISZEDROPDOWNA", "KLAWISZEBUTTONA",
// "KLAWISZEBOOLEANA", "KLAWISZERADIO") by the first form read of a session,
// so that help texts can include them with "$" + name.
//
// Needs the current context (the help state of help_texts.h).
#pragma once

namespace gm::screen {

// Stores the texts once per session; later calls do nothing.
void storeKeyHelpTexts();

}  // namespace gm::screen
