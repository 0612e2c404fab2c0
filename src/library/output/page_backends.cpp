/*
 * Both factories ignore their failure argument, so a null object from either opener comes without
 * a reason, which PrinterFactory takes to mean that the user was told or gave up.
 */
#include "library/output/page_backends.h"

#include "library/output/output_path.h"
#include "library/output/pdf_emulator.h"
#include "library/output/queue_page_printer.h"

namespace gm::output {

void connectPageBackends(OutputPath& path) {
  path.setBackend(PrinterKind::Page, [](PrinterRecord& record, std::string_view documentName, std::string&) {
    return openQueuePagePrinter(record, documentName);
  });
  path.setBackend(PrinterKind::Pdf, [](PrinterRecord& record, std::string_view documentName, std::string&) {
    return openPdfEmulator(record, documentName);
  });
}

}  // namespace gm::output
