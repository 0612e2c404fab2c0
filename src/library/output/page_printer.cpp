/*
 * Translates print tokens into calls on a PagePrinter, which holds the resulting font, colour and
 * position state; perform() merely forwards to performPageToken(). The switch has no default, so a
 * token code without a case does nothing at run time.
 */
#include "library/output/printer_object.h"

namespace gm::output {

namespace {
// setBold() takes a number, not a switch: BoldOn passes this one and BoldOff passes 0.
constexpr int kBoldWeight = 800;
constexpr int kDraftQuality = 300;
}  // namespace

void PagePrinter::perform(const Token& token) { performPageToken(*this, token); }

void performPageToken(PagePrinter& printer, const Token& token) {
  const auto& p = token.parameters;
  switch (token.code) {
    case TokenCode::NewLine: printer.newLine(); break;
    case TokenCode::NewPage: printer.newPage(); break;
    case TokenCode::Cpi10: printer.setFontWidth(10); break;
    case TokenCode::Cpi12: printer.setFontWidth(12); break;
    case TokenCode::Cpi17: printer.setFontWidth(17); break;
    case TokenCode::Cpi20: printer.setFontWidth(20); break;
    // Takes the same path as the fixed pitches: a Width token with parameter 17 makes the same
    // call as Cpi17.
    case TokenCode::Width: printer.setFontWidth(p[0]); break;
    case TokenCode::BoldOn: printer.setBold(kBoldWeight); break;
    case TokenCode::BoldOff: printer.setBold(0); break;
    case TokenCode::DoubleWidthOn: printer.setDoubleWidth(true); break;
    case TokenCode::DoubleWidthOff: printer.setDoubleWidth(false); break;
    case TokenCode::UnderlineOn: printer.setUnderline(true); break;
    case TokenCode::UnderlineOff: printer.setUnderline(false); break;
    case TokenCode::ItalicOn: printer.setItalic(true); break;
    case TokenCode::ItalicOff: printer.setItalic(false); break;
    // The opposite shift is turned off first, so the two are not left on together. The Off tokens
    // touch only their own setting.
    case TokenCode::SuperscriptOn:
      printer.setSubscript(false);
      printer.setSuperscript(true);
      break;
    case TokenCode::SuperscriptOff: printer.setSuperscript(false); break;
    case TokenCode::SubscriptOn:
      printer.setSuperscript(false);
      printer.setSubscript(true);
      break;
    case TokenCode::SubscriptOff: printer.setSubscript(false); break;
    case TokenCode::Draft: printer.setQuality(kDraftQuality); break;
    case TokenCode::FontSize: printer.setFontSize(p[0], p[1]); break;
    case TokenCode::Colour: printer.setFillColour(p[0], p[1], p[2]); break;
    case TokenCode::DefaultFont: printer.defaultFont(); break;
    // Same call as a Colour token with parameters 0, 0, 0.
    case TokenCode::DefaultColour: printer.setFillColour(0, 0, 0); break;
    case TokenCode::Courier:
    case TokenCode::SansSerif:
    case TokenCode::Orator:
      break;  // typefaces of text printers only
  }
}

}  // namespace gm::output
