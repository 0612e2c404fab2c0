// The back ends of the printers that draw pages, set on an output path:
// the page printer (kind 0) through CUPS (queue_page_printer.h) and the
// PDF emulator (kind 2, pdf_emulator.h). The program sets them on its
// session's path at start.
#pragma once

namespace gm::output {

class OutputPath;

void connectPageBackends(OutputPath& path);

}  // namespace gm::output
