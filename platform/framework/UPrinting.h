#pragma once
// Page setup and printing over Qt's printer: one page format shared by the
// application, a page-setup dialog, and a print dialog that says where a
// document goes.  Qt's printer lives in a module of our own
// (libqn_print.so, printlib/), loaded at the first page setup or print:
// Qt's print support and the print system's libraries are of no use to a
// start.  Scripted runs show no dialog.
#include <string>

namespace UPrinting {

// The page documents print on, in points (1/72 inch): the whole sheet and
// the top-left corner of its printable area.
struct PageFormat {
    double width = 0;
    double height = 0;
    double left = 0;
    double top = 0;
};

// Where a print dialog said to print.
struct PrintChoice {
    PageFormat page;
    bool toFile = false; // a PDF file named `file`, else the print queue `printer`
    std::string file;    // going in: the file the dialog offers when it prints to a file (empty: its own)
    std::string printer; // empty for the print system's default queue
    int copies = 1;
    int first = 0; // the page range asked for, 0 when none was
    int last = 0;
};

// The page format every document prints with; false when printing cannot be
// loaded.
bool GetPageFormat(PageFormat& page);
// Page setup dialog; false when cancelled (the page format is then
// unchanged) or when printing cannot be loaded.
bool DoPageSetup();
// The print dialog for the document `docName` of `pageCount` pages; false
// when cancelled, in a scripted run, or when printing cannot be loaded.
bool RunPrintDialog(const std::string& docName, int pageCount, PrintChoice& choice);
// Whether the module is loaded (for tests of the start-up).
bool Loaded();

// What the module offers (its one export, `extern "C" Module*
// qn_print_module()`, gives it).
class Module {
public:
    virtual void PageFormatOf(PageFormat& page) = 0;
    virtual bool PageSetupDialog() = 0;
    virtual bool PrintDialog(const std::string& docName, int pageCount, PrintChoice& choice) = 0;

protected:
    ~Module() = default;
};
inline constexpr const char* kModuleEntry = "qn_print_module";

} // namespace UPrinting
