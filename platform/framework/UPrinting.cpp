#include "platform/framework/UPrinting.h"

#include "platform/framework/UAnswerService.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace UPrinting {

namespace {

bool printPages(QPrinter& printer, int pageCount, const PageDrawer& draw) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Draw in points whatever the printer's resolution.
    double scale = printer.resolution() / 72.0;
    for (int page = 1; page <= pageCount; ++page) {
        if (page > 1 && !printer.newPage()) return false;
        painter.save();
        painter.scale(scale, scale);
        bool more = draw(painter, page);
        painter.restore();
        if (!more) break;
    }
    return painter.end();
}

} // namespace

QPrinter& GetPrinter() {
    static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

bool DoPageSetup() {
    if (GetAnswerService()) return true;
    QPageSetupDialog dialog(&GetPrinter());
    return dialog.exec() == QDialog::Accepted;
}

bool DoPrint(int pageCount, const PageDrawer& draw) {
    if (GetAnswerService()) return false;
    QPrintDialog dialog(&GetPrinter());
    if (dialog.exec() != QDialog::Accepted) return false;
    return printPages(GetPrinter(), pageCount, draw);
}

bool PrintToPdf(const std::filesystem::path& file, int pageCount, const PageDrawer& draw) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(GetPrinter().pageLayout());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    return printPages(printer, pageCount, draw);
}

double PageWidthPoints() { return GetPrinter().pageLayout().paintRect(QPageLayout::Point).width(); }
double PageHeightPoints() { return GetPrinter().pageLayout().paintRect(QPageLayout::Point).height(); }

} // namespace UPrinting
