// Printing: one page with the equation at its natural size (one point of the
// equation is 1/72 inch), its top-left corner at the corner of the page's
// printable area.  The page is drawn as the PDF export draws: shapes as
// vector paths, text through the font files, each font embedded as a subset
// of the glyphs used.  That PDF page goes to a file when the print dialog
// prints to a file, else to the chosen printer through the print system
// (CUPS takes PDF as it is).
#include "app/CPref.h"
#include "document/CEqDocument.h"
#include "document/QNFile.h"
#include "editor/CEqEdit.h"
#include "export/PdfWriter.h"
#include "foundation/Alerts.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/UPrinting.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>

namespace fs = std::filesystem;

namespace {

constexpr int kDocumentPages = 1;
// How long the print system may take to accept a job.
constexpr int kSpoolTimeoutMs = 30000;

// The printed page as PDF for the page format; empty when the equation
// cannot be drawn.
std::string print_page_pdf(CEqEdit& editor, const UPrinting::PageFormat& page) {
    qn::exporter::PdfOptions options;
    options.page = qn::exporter::PdfPage{page.width, page.height, page.left, page.top};
    qn::exporter::ExportResult r = qn::exporter::ExportPdf(editor, options);
    return r.ok() ? std::move(r.data) : std::string();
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

// Hands the page to the printer the dialog chose: a PDF file, or a print
// queue through the print system's "lp" (an argument vector, no shell).
bool deliver(const UPrinting::PrintChoice& choice, const std::string& pdf, const std::string& title) {
    if (choice.toFile) {
        if (choice.file.empty()) return false;
        const int err = QNFile::WriteWhole(fs::path(choice.file), pdf);
        if (err != 0) say_alert("The printed page cannot be written (%s).", std::strerror(err));
        return err == 0;
    }
    QTemporaryFile spool(QDir::temp().filePath(QStringLiteral("quillnote-print-XXXXXX.pdf")));
    if (!spool.open() || spool.write(pdf.data(), qint64(pdf.size())) != qint64(pdf.size()) || !spool.flush()) {
        say_alert("%s", "The printed page cannot be written to a temporary file.");
        return false;
    }
    QStringList args;
    if (!choice.printer.empty()) args << QStringLiteral("-d") << QString::fromStdString(choice.printer);
    args << QStringLiteral("-n") << QString::number(std::max(1, choice.copies));
    args << QStringLiteral("-t") << QString::fromStdString(title);
    args << QStringLiteral("--") << spool.fileName();
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForStarted() || !lp.waitForFinished(kSpoolTimeoutMs) || lp.exitStatus() != QProcess::NormalExit ||
        lp.exitCode() != 0) {
        const std::string why = lp.readAllStandardError().trimmed().toStdString();
        say_alert("The print system did not take the page%s%s", why.empty() ? "." : ": ", why.c_str());
        return false;
    }
    return true;
}

} // namespace

bool CEqDocument::PrintToPdf(const fs::path& pdf, int firstPage, int lastPage) {
    if (!mEditor || !clamp_range(firstPage, lastPage)) return false;
    UPrinting::PrintChoice choice;
    if (!UPrinting::GetPageFormat(choice.page)) {
        say_alert("%s", "Nothing was printed: printing cannot be loaded.");
        return false;
    }
    choice.toFile = true;
    choice.file = pdf.string();
    const std::string page = print_page_pdf(*mEditor, choice.page);
    if (page.empty()) {
        NoteAlertToUser(kDocMessages, kMsgNoPicture);
        return false;
    }
    // The delivery says itself what went wrong.
    return deliver(choice, page, mTitle);
}

bool CEqDocument::DoPrint() {
    if (!mEditor) return false;
    // Scripted runs print nothing: there is no dialog to answer.
    if (GetAnswerService()) return false;
    UPrinting::PrintChoice choice;
    // A saved document prints to a file beside it, named after it.
    if (mSpecified && mFile && mFile->GetPath().has_parent_path())
        choice.file = (mFile->GetPath().parent_path() / mFile->GetPath().stem()).string() + ".pdf";
    if (!UPrinting::RunPrintDialog(mTitle, kDocumentPages, choice)) return false;
    int first = choice.first > 0 ? choice.first : 1;
    int last = choice.last > 0 ? choice.last : kDocumentPages;
    if (!clamp_range(first, last)) return false;
    const std::string page = print_page_pdf(*mEditor, choice.page);
    if (page.empty()) {
        NoteAlertToUser(kDocMessages, kMsgNoPicture);
        return false;
    }
    // The delivery says itself what went wrong.
    return deliver(choice, page, mTitle);
}
