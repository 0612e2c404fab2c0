// The report object printed into a file: a golden two-page report with
// page sums, page and report footers and the closing line; empty reports;
// an item laid out again; a group longer than a page, cut or divided; a
// report wider than the paper in strips; Esc; the records of a work area;
// a write the disk refuses.
#include <cerrno>

#include "library/output/print_target.h"
#include "library/output/export_sink.h"
#include "library/output/report_object.h"
#include "library/session/error_session.h"
#include "printer_error_port.h"
#include "report_fixture.h"
#include "support/fault_seam.h"

namespace gm::output {
namespace {

struct Item {
  std::string code, name;
  double value = 0;
};

// Runs report objects into a print file and compares the file with text put together from small
// helpers. The layout callback of a test gets an item for each record and an empty optional on the
// closing pass, where totals can be added. The expected pages are 14 lines long, which fixes where
// the breaks, the filler lines and the cuts of long groups fall. Tests whose file cannot be
// finished do the steps of printWith() themselves, because it expects both opening and closing to
// succeed.
class ReportObjectTest : public test::ReportTest {
 protected:
  ReportObjectTest() { date = xbase::formatDate(xbase::today(), xbase::context().settings.dateFormat); }

  // Widths 4, 40 and 10 with a blank between them make 56 columns, the page width the golden test
  // expects.
  static ColumnLayout items() { return ColumnLayout({{4, false}, {40, false}, {10, true}}); }

  // Runs the object into a file; its bytes with the time masked.
  std::string print(ReportObject& object, std::size_t size) {
    return printWith([&] { return object.execute(size); });
  }
  std::string printWith(const std::function<bool()>& run, const std::string& name = "OBJECT.PRN") {
    EXPECT_TRUE(directOutputToFile(name, false));
    // The result is kept in a member because the function already returns the printed text. A
    // report stopped by the user gives false here while the file itself still ends without an
    // error.
    completed = run();
    EXPECT_TRUE(endOutputToFile());
    return printedFile(name);
  }
  // Kept apart from printWith() so that a file can also be read when its run failed, or when the
  // user named it during the run.
  std::string printedFile(const std::string& name) const {
    std::string printed = testing::readFile(file(name));
    const std::size_t time = printed.find("GODZ:");
    if (time != std::string::npos) printed.replace(time + 5, 8, "hh:mm:ss");
    return printed;
  }

  static std::string lines(std::initializer_list<std::string> texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + "\r\n";
    return joined;
  }
  // The text must not be longer than the width: the subtraction is unsigned and would wrap to a
  // huge count. It counts bytes, so the columns line up only when a letter takes one byte.
  static std::string pad(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }
  // The label covers the first two columns and the blank between them, 4 + 1 + 40 = 45, so that
  // the amount ends under the amounts of the records. "16.70" gets five blanks in front.
  static std::string sumLine(const std::string& label, const std::string& amount) {
    return pad(label, 45) + " " + std::string(10 - amount.size(), ' ') + amount;
  }
  std::string endLine() const {
    return "KONIEC WYDRUKU, DATA " + date + " GODZ:hh:mm:ss" + pl("  WYKONAŁ: ") + "Jan Kowalski";
  }

  std::string date;
  bool completed = false;
};

// The first page spends seven lines on headings and four on sums and footer, which leaves three of
// the 14 for records. The second has only three heading lines and takes the other two records, the
// closing line "Pozycji" and the report footer.
TEST_F(ReportObjectTest, PagesWithHeadingsPageSumsFootersAndTheClosingLine) {
  const std::vector<Item> data{{"A01", pl("Śruby M8"), 12.50},
                               {"A02", pl("Nakrętki"), 3.20},
                               {"A03", pl("Podkładki"), 1.00},
                               {"A04", "Drut", 2.00},
                               {"A05", pl("Gwoździe"), 0.50}};
  ReportObject object([&](ReportObject& self, std::optional<std::size_t> item) {
    // On the closing pass there is no record to read, so the callback must return before it uses
    // the item as an index.
    if (!item) {
      self.addLine("Pozycji: " + std::to_string(self.recCount()));
      return;
    }
    const Item& row = data[*item];
    // The second argument hands over the bare number for the page sums, as the formatted line is
    // only text. The first page gets 12.50 + 3.20 + 1.00 = 16.70, the second 2.50, together 19.20.
    self.addLine(items().format({xbase::Value(row.code), xbase::Value(row.name), xbase::Value::number(row.value, 10, 2)}),
                 {row.value});
  });
  object.setTitle(1, "LISTA TESTOWA");
  object.addPageHeader(pad("KOD  NAZWA", 46) + "   WARTOSC");
  object.addPageFooter("stopka");
  object.addReportFooter("koniec raportu");
  // The column number counts from zero, so 2 is the amount column of items().
  object.usePageSums(PageSums(items(), {{2, "9999999.99"}}));

  const std::string printed = print(object, data.size());

  const std::string rule(56, '-');
  // One blank fewer before the page number than in the older report's header, as this page is 56
  // columns wide and not 57.
  const auto head = [&](int page) {
    return "DATA " + date + " " + std::string(14, ' ') + "MAGAZYN" + std::string(14, ' ') + " Str. " + std::to_string(page);
  };
  const std::string columns = pad("KOD  NAZWA", 46) + "   WARTOSC";
  const auto row = [&](const Item& item, const std::string& amount) {
    return pad(item.code, 4) + " " + pad(item.name, 40) + " " + std::string(10 - amount.size(), ' ') + amount;
  };
  const std::string expected =
      lines({head(1), rule,
             "|  LISTA TESTOWA   |" + std::string(11, ' ') + "FIRMA TESTOWA" + std::string(11, ' ') + "|",
             "|" + std::string(18, ' ') + "|" + std::string(11, ' ') + "ul. Prosta 1" + std::string(12, ' ') + "|",
             "|" + std::string(18, ' ') + "|" + std::string(10, ' ') + "00-001 Warszawa" + std::string(10, ' ') + "|",
             rule, columns, row(data[0], "12.50"), row(data[1], "3.20"), row(data[2], "1.00"),
             sumLine("Obroty strony", "16.70"), sumLine("Obroty z przeniesienia", "0.00"),
             sumLine("Obroty do przeniesienia", "16.70"), "stopka"}) +
      "\f\r" +
      lines({head(2), rule, columns, row(data[3], "2.00"), row(data[4], "0.50"), "Pozycji: 5",
             sumLine("Obroty strony", "2.50"), sumLine("Obroty z przeniesienia", "16.70"),
             sumLine("Obroty do przeniesienia", "19.20"), "", "koniec raportu", "stopka", "", endLine()});
  EXPECT_EQ(printed, expected);
  EXPECT_TRUE(completed);
  // The closing pass is not counted, though it adds a line of its own.
  EXPECT_EQ(object.recCount(), 5);
  EXPECT_EQ(object.pageWidth(), 56);
}

TEST_F(ReportObjectTest, AnEmptyReportPrintsItsHeadingsOrNothing) {
  const struct {
    int isEmpty;
    bool printed;
    bool message;
  } cases[] = {{0, false, false}, {1, true, false}, {128, true, true}};
  // With no records, 0 prints nothing and says nothing, 1 prints a page, and 128 prints the page
  // and tells the user there was no data. Since isHead = 0 drops the headings and the closing
  // line, that page is 14 blank lines.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isEmpty);
    // A message left from an earlier case would otherwise be taken for one of this case.
    dialogs.shown.clear();
    ReportObject object({});
    object.isEmpty = c.isEmpty;
    object.isHead = 0;
    const std::string printed = print(object, 0);
    EXPECT_EQ(printed.empty(), !c.printed);
    if (c.printed) {
      EXPECT_EQ(printed, lines({"", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    }
    EXPECT_EQ(!dialogs.shown.empty() && dialogs.shown.back() == pl("Brak danych do wydruku."), c.message);
  }
}

TEST_F(ReportObjectTest, StayOnLaysTheSameItemOutAgainWithoutCountingIt) {
  std::vector<std::string> seen;
  bool again = true;
  ReportObject object([&](ReportObject& self, std::optional<std::size_t> item) {
    if (!item) return;
    seen.push_back(std::to_string(*item) + "/" + std::to_string(self.count()));
    // The flag lets the item stay only once; calling stayOn() on each pass would keep the report
    // on item 1 for ever. Both passes see count 2, hence "1/2" twice, and the total remains 3.
    if (*item == 1 && again) {
      again = false;
      self.stayOn();
    }
  });
  print(object, 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"0/1", "1/2", "1/2", "2/3"}));
  EXPECT_EQ(object.recCount(), 3);
}

TEST_F(ReportObjectTest, AGroupLongerThanAPageIsCutOrGoesOnOverPages) {
  for (const bool divide : {false, true}) {
    SCOPED_TRACE(divide);
    ReportObject object([](ReportObject& self, std::optional<std::size_t> item) {
      if (!item) return;
      for (int i = 1; i <= 20; ++i) self.addLine("linia " + std::to_string(i));
    });
    object.isHead = 0;
    object.divideBlock = divide;
    const std::string printed = print(object, 1);
    EXPECT_NE(printed.find("linia 14\r\n"), std::string::npos);
    EXPECT_EQ(printed.find("linia 15\r\n") != std::string::npos, divide);
    EXPECT_EQ(printed.find("linia 20\r\n") != std::string::npos, divide);
    // the closing pass starts the (empty) last page
    EXPECT_EQ(object.page() - 1, divide ? 3 : 2);
  }
}

TEST_F(ReportObjectTest, AReportWiderThanThePaperPrintsInStripsAfterTheLastPage) {
  OutputPath::current().printer().kind = PrinterKind::RawText;
  OutputPath::current().printer().pageWidth = 40;
  // The line has 100 characters on paper 40 wide, so it falls into strips of 40, 40 and 20.
  const std::string wide = std::string(40, 'a') + std::string(40, 'b') + std::string(20, 'c');
  ReportObject object([&](ReportObject& self, std::optional<std::size_t> item) {
    if (item) self.addLine(wide);
  });
  object.isHead = 0;
  // "Tak" is the first button of this question but the second one of the Esc question, so the
  // number cannot be copied between tests.
  dialogs.answers = {1};  // "Tak": divide
  const std::string printed = print(object, 2);
  EXPECT_EQ(dialogs.shown.front(), pl("Długość linii wydruku jest większa od szerokości papieru!;Podzielić wydruk?"));
  // The dividers are the one-based columns at which the second and third strips begin.
  EXPECT_EQ(object.dividers(), (std::vector<int>{41, 81}));
  const auto strip = [](const std::string& text) {
    std::string page = text + "\r\n" + text + "\r\n";
    // Two printed lines and twelve blank ones fill the page. A form feed stands between strips and
    // not after the last.
    for (int i = 0; i < 12; ++i) page += "\r\n";
    return page;
  };
  EXPECT_EQ(printed, strip(std::string(40, 'a')) + "\f\r" + strip(std::string(40, 'b')) + "\f\r" +
                         strip(std::string(20, 'c')));
}

// Records what an export receives.
class RecordingExport : public ExportSink {
 public:
  // Trimmed cells come without the padding of their columns, so an amount formatted ten wide
  // arrives as "2.50".
  CellForm cellForm() const override { return CellForm::Trimmed; }
  void writeCells(const std::vector<std::string>& cells) override { rows.push_back(cells); }
  void writeValue(const xbase::Value& value) override { values.push_back(value); }
  std::vector<std::vector<std::string>> rows;
  std::vector<xbase::Value> values;
};

TEST_F(ReportObjectTest, AnExportReceivesOnlyTheColumnLinesAsCells) {
  RecordingExport sink;
  // The output path is given a pointer to a local object, so it is taken out again below before
  // the test ends. No print file is opened, since the lines go to the sink.
  OutputPath::current().setExportSink(&sink);
  ReportObject object([](ReportObject& self, std::optional<std::size_t> item) {
    if (!item) {
      self.addLine("Razem");  // a text line: not exported
      return;
    }
    self.addLine(items().format({xbase::Value("A0" + std::to_string(*item + 1)), xbase::Value(pl("Łożysko")),
                                 xbase::Value::number(2.5 * static_cast<double>(*item + 1), 10, 2)}));
  });
  object.setTitle(1, "TYTUL");
  object.addPageHeader("KOD  NAZWA");
  EXPECT_TRUE(object.execute(2));
  OutputPath::current().setExportSink(nullptr);
  // Title, page header and "Razem" are plain text and leave no row. Only lines made by the column
  // layout carry cells.
  EXPECT_EQ(sink.rows, (std::vector<std::vector<std::string>>{{"A01", pl("Łożysko"), "2.50"}, {"A02", pl("Łożysko"), "5.00"}}));
  EXPECT_TRUE(sink.values.empty());
}

TEST_F(ReportObjectTest, EscAnsweredYesStopsTheReportWithoutItsEnd) {
  ReportObject object([&](ReportObject& self, std::optional<std::size_t> item) {
    if (!item) return;
    self.addLine("pozycja " + std::to_string(*item));
    // The key is put into the buffer while item 1 is being laid out, and the report asks about it
    // before item 2 reaches the file.
    if (*item == 1) console().keyboard().put(console::key::Esc);
  });
  object.name = "Wydruk ";
  dialogs.answers = {2};  // "Tak"
  const std::string printed = print(object, 5);
  EXPECT_FALSE(completed);
  EXPECT_EQ(dialogs.shown.front(), pl("Wydruk . Wciśnięto klawisz ESC.;Przerwać wydruk ?"));
  EXPECT_EQ(printed.find("KONIEC WYDRUKU"), std::string::npos);
  EXPECT_EQ(printed.find("pozycja 2"), std::string::npos);
}

// The records are stored as B02, A01, B01, C01, B03, so the number after each key shows where a
// line came from: in a work area the item is the record number, counted from 1. In key order "B"
// gives records 3, 1 and 5 and stops before C01. An empty key runs from the top, and a key that is
// not found lays out nothing.
TEST_F(ReportObjectTest, AWorkAreaRunsFromTheKeyOrTheTopAndIsGivenBackAsItWas) {
  makeReportTable({{"B02", "beta", 2}, {"A01", "alfa", 1}, {"B01", "beta", 3}, {"C01", "gamma", 4}, {"B03", "beta", 5}});
  table::Table& records = reportTable();
  const auto layOut = [&](ReportObject& self, std::optional<std::size_t> item) {
    if (item) self.addLine(records.field(0).str().substr(0, 3) + " " + std::to_string(*item));
  };
  const struct {
    std::string key;
    bool skipThird;  // the condition refuses the record B03
    int order;
    std::vector<std::string> laidOut;
  } cases[] = {
      {"B", false, 1, {"B01 3", "B02 1", "B03 5"}},
      {"B", true, 1, {"B01 3", "B02 1"}},
      {"", false, 1, {"A01 2", "B01 3", "B02 1", "B03 5", "C01 4"}},
      {"B", false, 0, {"B02 1", "A01 2", "B01 3", "C01 4", "B03 5"}},  // no order: the key is not used
      {"X", false, 1, {}},
  };
  for (const auto& c : cases) {
    records.setOrder(c.order);
    // The record is placed by hand after the order is set, so the checks below can tell that the
    // run gave back both the order and record 4.
    records.goTo(4);
    ReportObject object(layOut);
    object.isHead = 0;
    const auto condition = [&] { return !c.skipThird || records.field(0).str().substr(0, 3) != "B03"; };
    const std::string printed = printWith([&] { return object.executeArea(c.key, condition); });
    std::vector<std::string> found;
    // Splits the file at CR LF and drops the blank filler lines and the start of a new page. A
    // last piece without a line end has to set the position to the end itself, because npos + 2
    // would wrap to 1 and the loop would not finish.
    for (std::size_t at = 0; at < printed.size();) {
      const std::size_t end = printed.find("\r\n", at);
      const std::string line = printed.substr(at, end - at);
      if (!line.empty() && line[0] != '\f') found.push_back(line);
      at = end == std::string::npos ? printed.size() : end + 2;
    }
    EXPECT_EQ(found, c.laidOut) << c.key;
    EXPECT_EQ(object.recCount(), static_cast<long>(c.laidOut.size()));
    EXPECT_EQ(records.order(), c.order);
    EXPECT_EQ(records.recno(), 4u);
    EXPECT_EQ(areas().current(), kReportArea);
  }
}

TEST_F(ReportObjectTest, AStayOnRecordOfAWorkAreaComesAgain) {
  makeReportTable({{"A01", "alfa", 1}, {"A02", "beta", 2}});
  int calls = 0;
  ReportObject object([&](ReportObject& self, std::optional<std::size_t> item) {
    if (!item) return;
    // The line is added on this pass as well, so record 1 is printed twice but counted once.
    if (++calls == 1) self.stayOn();
    self.addLine("rekord " + std::to_string(*item));
  });
  object.isHead = 0;
  const std::string printed = printWith([&] { return object.executeArea(); });
  // Each line is eight characters and CR LF, so three of them make 30 bytes; the blank rest of the
  // page is left out of the comparison.
  EXPECT_EQ(printed.substr(0, 30), "rekord 1\r\nrekord 1\r\nrekord 2\r\n");
  EXPECT_EQ(object.recCount(), 2);
}

using test::OnPrinterError;

TEST_F(ReportObjectTest, AWriteTheDiskRefusesIsPutToTheUserAndNothingIsLostOrDoubled) {
  const auto layOut = [](ReportObject& self, std::optional<std::size_t> item) {
    if (item) self.addLine("pozycja " + std::to_string(*item) + std::string(40, '.'));
  };
  // A new object for each run, so that page numbers and counts start afresh and the runs can be
  // compared byte by byte.
  const auto run = [&] {
    ReportObject object(layOut);
    object.name = "Wydruk ";
    return object.execute(30);
  };
  const std::string whole = printWith(run, "WHOLE.PRN");
  // The stop cases cut the text at its first page break. Without one, find() would give npos and
  // they would compare with the whole report.
  ASSERT_NE(whole.find("\f\r"), std::string::npos);
  const std::vector<std::string> buttons{pl("Powtórzyć"), "Do zbioru", pl("Wyjście z modułu")};
  const std::string question = pl("BŁĄD WYDRUKU !;; sprawdź drukarkę (papier, włączenie)");
  int ended = -1;
  // Replaced so that leaving the program is only noted and the test process goes on. The value -1
  // means it was not called.
  session::errorSession().terminate = [&](int status) { ended = status; };

  {  // the disk fills in the middle of page 2; "Powtórzyć" once there is room
    testing::FaultSeam seam;
    // The callback runs when the printer question comes up, and clearing the fault there plays the
    // part of the user making room before choosing to repeat.
    OnPrinterError port([&] { seam.reset(); });
    xbase::context().setDialogPort(&port);
    port.answers = {1};
    ASSERT_TRUE(directOutputToFile("RETRY.PRN", false));
    const native::ScopedIoSeam installed(seam);
    seam.fillDiskAfter(whole.size() / 3);
    EXPECT_TRUE(run());
    EXPECT_TRUE(endOutputToFile());
    // Equality with the undisturbed run shows that the bytes the disk took before it filled are
    // not written twice.
    EXPECT_EQ(printedFile("RETRY.PRN"), whole);
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown[0], question);
    EXPECT_EQ(port.offered[0], buttons);
    // The port is local to this block, so the context must get the fixture's dialogs back before
    // it goes.
    xbase::context().setDialogPort(&dialogs);
  }
  {  // the file keeps refusing: "Do zbioru" goes on in another file
    testing::FaultSeam seam;
    const native::ScopedIoSeam installed(seam);
    // Writes to this name fail from the second one on. The fault is tied to the name, so the file
    // chosen instead can be written.
    seam.failCall(native::IoCall::Write, 2, ENOSPC, "PART1.PRN", true);
    OnPrinterError port([&] {
      type("RESZTA");
      keys({console::key::Enter});
    });
    xbase::context().setDialogPort(&port);
    port.answers = {2};
    const std::string first = printWith(run, "PART1.PRN");
    // The name is typed without an extension and the file gets ".PRN". Joined, the two files give
    // the report with nothing missing at the seam.
    EXPECT_EQ(first + printedFile("RESZTA.PRN"), whole);
    EXPECT_TRUE(completed);
    EXPECT_EQ(port.shown, std::vector<std::string>{question});
    xbase::context().setDialogPort(&dialogs);
  }
  // Esc only stops the report, while the third button also asks to end the program with the error
  // status. In both cases execute() returns false.
  const struct {
    int answer;
    int ended;
  } stops[] = {{0, -1}, {3, session::kErrorExitStatus}};  // Esc; "Wyjście z modułu"
  for (const auto& c : stops) {
    testing::FaultSeam seam;
    const native::ScopedIoSeam installed(seam);
    const std::string name = "STOP" + std::to_string(c.answer) + ".PRN";
    seam.failCall(native::IoCall::Write, 2, ENOSPC, name, true);
    dialogs.answers = {c.answer};
    ended = -1;
    ASSERT_TRUE(directOutputToFile(name, false));
    EXPECT_FALSE(run()) << c.answer;
    EXPECT_EQ(ended, c.ended);
    EXPECT_FALSE(endOutputToFile());  // what the disk did not take is told once more
    const std::string printed = printedFile(name);
    // The first write carried exactly the first page, and the form feed belonged to the refused
    // one, so the file ends just before it.
    EXPECT_EQ(printed, whole.substr(0, whole.find("\f\r")));
  }
}

}  // namespace
}  // namespace gm::output
