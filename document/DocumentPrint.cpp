// Printing: one page with the equation at its natural size (one point of the
// equation is 1/72 inch), its top-left corner at the page's drawing origin.
// The equation is drawn at 300 dots per inch by the screen's drawing code
// from a copy, so the window's zoom is never touched.
#include "app/CPref.h"
#include "document/CEqDocument.h"
#include "drawing/EquationRenderer.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/UPrinting.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace fs = std::filesystem;

namespace {

constexpr int kPrintDpi = 300;
constexpr int kPointsPerInch = 72;
constexpr int kDocumentPages = 1;

// The equation as an image at print resolution; null image when it cannot be drawn.
QImage print_image(CEqEdit& editor) {
    qndraw::RenderOptions opt;
    opt.rate = 100 * kPrintDpi / kPointsPerInch;
    opt.margin = 0;
    std::string error;
    auto surface = qndraw::render_qnf(editor.eq_save_all_text(), opt, &error);
    if (!surface || surface->width() <= 0 || surface->height() <= 0) return {};
    QImage img(surface->width(), surface->height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < surface->height(); ++y)
        for (int x = 0; x < surface->width(); ++x)
            img.setPixel(x, y, surface->pixel(surface->bounds().left + x, surface->bounds().top + y) | 0xFF000000u);
    return img;
}

bool print_pages(QPrinter& printer, const QImage& img, int first, int last) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double scale = printer.resolution() / double(kPointsPerInch);
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage()) return false;
        painter.save();
        painter.scale(scale, scale);
        const double k = double(kPointsPerInch) / kPrintDpi;
        painter.drawImage(QRectF(0, 0, img.width() * k, img.height() * k), img);
        painter.restore();
    }
    return painter.end();
}

void print_error(int status) {
    // A cancelled request is no failure.
    if ((status & ~128) == 0) return;
    say_alert("Printing failed (error %d).", status);
}

// The pages that exist of a requested range; false when none does.
bool clamp_range(int& first, int& last) {
    if (first < 1) first = 1;
    if (last > kDocumentPages || last < 1) last = kDocumentPages;
    if (first > last) {
        say_notify("%s", "Nothing was printed: the document has one page and the page range starts after it.");
        return false;
    }
    return true;
}

} // namespace

bool CEqDocument::PrintToPdf(const fs::path& pdf, int firstPage, int lastPage) {
    if (!mEditor || !clamp_range(firstPage, lastPage)) return false;
    const QImage img = print_image(*mEditor);
    if (img.isNull()) {
        NoteAlertToUser(kDocMessages, kMsgNoPicture);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(UPrinting::GetPrinter().pageLayout());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setDocName(QString::fromStdString(mTitle));
    if (!print_pages(printer, img, firstPage, lastPage)) {
        print_error(-1);
        return false;
    }
    return true;
}

bool CEqDocument::DoPrint() {
    if (!mEditor) return false;
    const QImage img = print_image(*mEditor);
    if (img.isNull()) {
        NoteAlertToUser(kDocMessages, kMsgNoPicture);
        return false;
    }
    // Scripted runs print nothing: there is no dialog to answer.
    if (GetAnswerService()) return false;
    QPrinter& printer = UPrinting::GetPrinter();
    printer.setDocName(QString::fromStdString(mTitle));
    printer.setFromTo(1, kDocumentPages);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return false;
    int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int last = printer.toPage() > 0 ? printer.toPage() : kDocumentPages;
    if (!clamp_range(first, last)) return false;
    if (!print_pages(printer, img, first, last)) {
        print_error(-1);
        return false;
    }
    return true;
}
