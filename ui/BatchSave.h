#pragma once
// How the editor's batch run writes each equation: through a document of
// its own, without a window, saved by the document's save dispatcher.  The
// output therefore has what Save As gives the same document: the user's
// import/export options (SVG, PDF, MathML, TeX, pictures), the export scale,
// the EPS colour choice, and the chosen style set applied to the equation
// first.  Alerts of such a save never reach the screen: their text becomes
// the reason of the failed item.
#include "batch/EquationFiles.h"
#include "batch/FileKinds.h"

#include "app/StyleSettings.h"

#include <functional>
#include <optional>
#include <string>

// The settings of a style-set choice: the factory settings, or the named
// style set of the application's style-set manager; nothing for no style set
// or one that cannot be read.
std::optional<EqStyleSettings> BatchStyleSettings(qn::batch::StyleSetChoice choice, const std::string& name);

// How the editor's batch run reads each source: the document's open path
// (File > Open) with the user's import options, without a window.
using InputReader = std::function<bool(const std::string& path, uint32_t kind, std::string& qnf, std::string& why)>;
InputReader DocumentInputReader();

// The writer of the editor's batch runs; `styleSettings` are what an output
// asking for a style set gets (read once for the whole run).
qn::batch::OutputWriter DocumentOutputWriter(std::optional<EqStyleSettings> styleSettings);
