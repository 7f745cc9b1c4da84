#pragma once
// The SVG export entry: an equation (or its QNF text) as an SVG document.
// The equation is loaded into a private copy and laid out there at 3200 %
// (one layout unit 1/32 pt), so that the document's own equation is never
// changed by an export.
#include <optional>
#include <string>
#include <string_view>

#include "svg/SvgGenerator.h"

class CEqn;

// The layout rate of the SVG export, in per cent.
inline constexpr int kSvgExportRate = 3200;

// The SVG text of the equation that the QNF text describes; nothing (with a
// message in `error` when given) when it cannot be loaded or written.
std::optional<std::string> svg_from_qnf(std::string_view qnf, const SvgExportOptions& options = {},
                                        std::string* error = nullptr);

// The SVG text of an equation (through its QNF text).
std::optional<std::string> epsf_save_svg(CEqn* equation, const SvgExportOptions& options = {},
                                         std::string* error = nullptr);

// The QNF text an SVG document carries; nothing when it carries none or it does not decode.
std::optional<std::string> qnf_from_svg(std::string svgText);
