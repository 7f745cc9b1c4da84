#pragma once
// Page setup and printing over Qt's printer: one page format shared by the
// application, a page-setup dialog, and a print run that hands each page to
// a drawing function with a painter scaled to points (1/72 inch).  Tests and
// batch runs print to a PDF file without any dialog.
#include <filesystem>
#include <functional>

class QPainter;
class QPrinter;

namespace UPrinting {
// The application's printer (page size, orientation, margins).
QPrinter& GetPrinter();
// Page setup dialog; false when cancelled (the page format is then unchanged).
bool DoPageSetup();
// Draws page `page` (from 1); returns false when there is nothing more.
using PageDrawer = std::function<bool(QPainter& painter, int page)>;
// Runs the print dialog, then prints pages 1..pageCount; false when cancelled or failed.
bool DoPrint(int pageCount, const PageDrawer& draw);
// Prints pages 1..pageCount into a PDF file without a dialog.
bool PrintToPdf(const std::filesystem::path& file, int pageCount, const PageDrawer& draw);
// The printable page in points.
double PageWidthPoints();
double PageHeightPoints();
} // namespace UPrinting
