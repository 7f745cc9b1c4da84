/*
 * Turns an equation into an SVG document that carries its own QNF text, and reads that text back
 * out. Export works on a freshly loaded copy, whose text is packed for embedding and whose
 * gathered items are then drawn.
 */
#include "svg/SvgExport.h"

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/EquationPicture.h"
#include "export/ExportItems.h"
#include "model/CEqn.h"

std::optional<std::string> svg_from_qnf(std::string_view qnf, const SvgExportOptions& options, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The loader gets `error` itself, so the return below adds no message.
    std::unique_ptr<CEqn> e = qndraw::load_equation(qnf, kSvgExportRate, error);
    if (!e) return std::nullopt;
    // The picture of the equation itself: no guides.
    for (int i = 0; i < int(qndraw::display_flag_names().size()); ++i) qndraw::set_display_flag(*e, i, false);
    if (!e->m_Root) return fail("the equation is empty");
    // Written anew from the loaded copy, not taken from `qnf`.
    const std::string text = qn::exporter::export_qnf_text(*e);
    if (text.empty()) return fail("the equation's QNF text cannot be written");
    const std::string web = qn::exporter::qnf_web_data(text);
    if (web.empty()) return fail("the equation's QNF text cannot be compressed");
    // Items point at nodes of `e`, so `e` must outlive them.
    qn::exporter::ExportItems items(e.get());
    if (!items.gather_all()) return fail("the equation's items cannot be gathered");
    svg_generator gen(e.get(), options);
    std::string svg;
    if (!gen.svg_save(e.get(), items.tree(), web, svg)) return fail("the SVG document cannot be written");
    return svg;
}

std::optional<std::string> epsf_save_svg(CEqn* equation, const SvgExportOptions& options, std::string* error) {
    if (!equation) {
        if (error) *error = "no equation";
        return std::nullopt;
    }
    return svg_from_qnf(qn::exporter::export_qnf_text(*equation), options, error);
}

std::optional<std::string> qnf_from_svg(std::string svgText) {
    std::string web;
    // A bare QNFDATA marker makes the reader succeed with empty text, hence the second test.
    if (!svg_generator::getQnfDataFromSVG(svgText, web) || web.empty()) return std::nullopt;
    return qn::exporter::decode_qnf_data(web);
}
