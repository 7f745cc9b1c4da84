// The module that holds Qt's printer (see platform/framework/UPrinting.h):
// the application's page format, the page-setup dialog and the print
// dialog.
#include "platform/framework/UPrinting.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

class Printing final : public UPrinting::Module {
public:
    void PageFormatOf(UPrinting::PageFormat& page) override { page = formatOf(printer()); }

    bool PageSetupDialog() override {
        QPageSetupDialog dialog(&printer());
        return dialog.exec() == QDialog::Accepted;
    }

    bool PrintDialog(const std::string& docName, int pageCount, UPrinting::PrintChoice& choice) override {
        QPrinter& p = printer();
        p.setDocName(QString::fromStdString(docName));
        p.setFromTo(1, pageCount);
        // Printing to a file (no printer, or the last print went to one): the
        // file offered is the one the caller names, beside the document.
        if (p.outputFormat() == QPrinter::PdfFormat && !choice.file.empty())
            p.setOutputFileName(QString::fromStdString(choice.file));
        QPrintDialog dialog(&p);
        if (dialog.exec() != QDialog::Accepted) return false;
        choice.page = formatOf(p);
        choice.toFile = p.outputFormat() == QPrinter::PdfFormat;
        choice.file = p.outputFileName().toStdString();
        choice.printer = p.printerName().toStdString();
        choice.copies = p.copyCount();
        choice.first = p.fromPage();
        choice.last = p.toPage();
        return true;
    }

private:
    // The application's printer (page size, orientation, margins), made at
    // the first use: it asks the print system for the default printer.
    QPrinter& printer() {
        if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        return *m_printer;
    }

    static UPrinting::PageFormat formatOf(const QPrinter& p) {
        const QPageLayout layout = p.pageLayout();
        const QRectF full = layout.fullRectPoints();
        const QRectF paint = layout.paintRectPoints();
        return UPrinting::PageFormat{full.width(), full.height(), paint.left(), paint.top()};
    }

    std::unique_ptr<QPrinter> m_printer;
};

} // namespace

extern "C" __attribute__((visibility("default"))) UPrinting::Module* qn_print_module() {
    static Printing printing;
    return &printing;
}
