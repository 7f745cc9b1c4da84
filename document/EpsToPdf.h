#pragma once
// PDF from the EPS of an equation: Ghostscript converts the EPS (started
// with an argument vector, never through a shell, on a temporary file in a
// private folder we created, with the generated fonts on its font path);
// then a comment block with the program's name, the bounding box, the
// baseline and the equation's QNF text is put before the PDF's last
// "startxref", so that the PDF opens again as the same equation.  Comments
// there leave every cross-reference offset valid.
#include "export/PdfFromEps.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CEqEdit;

// The block inserted into the PDF for an editor's equation at a copy scale
// (per cent); empty when the QNF text cannot be compressed.
std::string MakePdfQnfBlock(CEqEdit& editor, int copyRate, bool minimumBoundingBox);

// Puts the block before the last "startxref" (at the end when there is none).
void InsertPdfQnfBlock(std::string& pdf, std::string_view block);

// EPS to PDF with the block for `editor` (none when null); nullopt when the
// conversion failed.
std::optional<std::string> EPSToPDF(CEqEdit* editor, std::string_view eps);
