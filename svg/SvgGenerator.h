#pragma once
// svg_generator: the SVG document of one laid-out equation.  Every node that
// draws something becomes SVG elements drawn exactly as the screen draws it:
// the item walker replays the screen's drawer of each item into a recording
// port and writes what it recorded (glyphs as one `text` element per
// character, rules, fills, outlines, ovals and arcs as `rect`, `path` and
// `ellipse` elements), in points, in the item order of the vector exports
// (backgrounds first).  The document carries the equation's QNF web text in
// a comment "QNFDATA..." as the root's first child, optionally subsets of
// the product's SVG fonts in a `defs`, and reopens as the same equation
// (getQnfDataFromSVG).
//
// One generator serves one export: construct, svg_save once, destroy.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/CMlXMLDocument.h"
#include "foundation/RBTree.h"

class CEq;
class CEqn;
class CEqViewDraw;

namespace qn::graphics {
class GrafPort;
struct Picture;
} // namespace qn::graphics

namespace qn::exporter {
struct EPSF;
} // namespace qn::exporter

// The export options the SVG writer reads (the preferences' factory values).
struct SvgExportOptions {
    bool indent = true;        // "Format and Indent MathML": line breaks and indentation
    bool embedFonts = true;    // "SVG Embed Used Fonts": subsets of the used SVG fonts
    bool xmlHeader = true;     // "SVG Add XML Header": the XML declaration
    uint16_t exportRate = 200; // export scale in per cent: scales "width" and "height"
    // Folder of the SVG font files; empty: "SVGFonts" of the program's data folders.
    std::string fontFolder;
};

class svg_generator {
public:
    explicit svg_generator(CEqn* eqn, SvgExportOptions options = {});
    ~svg_generator();
    svg_generator(const svg_generator&) = delete;
    svg_generator& operator=(const svg_generator&) = delete;

    // Writes the document of `eqn` (laid out at 3200 %, the generator's
    // equation) from its item tree into `svgText`.  False (empty text) when
    // there is no equation or the document cannot be made or written.
    bool svg_save(CEqn* eqn, rb_tree_t* const& items, const std::string& qnfWebText, std::string& svgText);

    // The QNF web text of the first "QNFDATA" comment among the root's
    // children.  A comment right after the root's start tag (where the
    // export writes it) is read without parsing the rest, whatever the
    // text's size; otherwise the text is parsed without any DTD or external
    // entity and is bounded in size.  The web text (less the blanks, line
    // breaks and "%" signs its decoder skips, which are dropped) must have the
    // web data's form and a declared size within the decompression cap.
    // False, output unchanged, otherwise.
    static bool getQnfDataFromSVG(std::string& svgText, std::string& qnfWebText);

    // Every "&amp;##" of serialised text made "&#" (the numeric references
    // that the text writers mark).
    static std::string ReplaceAmpUnicode(std::string text);

    // ---- the walk and the shared value formats ----
    void svg_save_gather(CMlXMLDocument& doc, CMlXMLElement& parent, CEqn* eqn, rb_tree_t* const& node);
    // A number as an attribute value: "%g" in the C locale.
    static std::string convertToString(float value);
    // A colour of the equation's colour table as "#rrggbb" ("#000000" when absent), grey in grey mode.
    std::string getColorString(uint32_t colourId) const;
    // "clip0", "clip1", ... in the order of the requests.
    std::string getClipID();
    // The opacity of a colour of the equation's colour table, 0 to 1: its
    // tint (the colour record's strength) when that lies between 0 and 1;
    // 1 for a full colour, an unknown identifier, or a colour of strength 0
    // (which is not applied: whatever is drawn instead is opaque).
    float getColorOpacity(uint32_t colourId) const;

    // ---- used fonts and their embedding ----
    struct UsedFont {
        std::string key;               // family, then "-bold", then "-italic"
        std::vector<uint16_t> codes;   // font codes in the order of first use, each once
        std::vector<uint32_t> written; // the character each code was written as
    };
    void add_font_to_list(const std::string& key, uint16_t code, uint32_t written = 0);
    const std::vector<UsedFont>& usedFonts() const { return m_UsedFonts; }
    void add_font_definition(CMlXMLDocument& doc, CMlXMLElement& root);
    // The text of a font file; empty when it cannot be read, is shorter than
    // 100 bytes or longer than kMaxFontFile.
    static std::string getSVGfile(const std::string& folder, const std::string& fileName);
    static constexpr size_t kMaxFontFile = 16u * 1024 * 1024;

    // Writes one item (and its chain) as the screen draws it.
    void svg_item(CMlXMLDocument& doc, CMlXMLElement& parent, CEqn* eqn, qn::exporter::EPSF* item);

    const SvgExportOptions& options() const { return m_Options; }

private:
    friend class SvgPictureWriter;
    void draw_node(CEq* node, const qn::exporter::EPSF& item);
    // The partly transparent colours a node's drawer can paint in (its own,
    // its background, its accents', a framed box's shape's), as the colour
    // text the picture shows with the opacity text to write beside it.
    void node_tints(CEq* node, std::vector<std::pair<std::string, std::string>>& tints) const;

    // What a font number and face write as (family, key, weight, slant, and
    // whether its glyphs go out as outlines), found once per export.
    struct TextFace {
        std::string family, key;
        bool bold = false, italic = false, symbol = false;
    };
    std::unordered_map<uint32_t, TextFace> m_TextFaces;

    std::vector<UsedFont> m_UsedFonts;
    int32_t m_ClipCounter = 0;
    // The start of every id of the document: a hash of the equation and the
    // options, so that two SVGs inline in one page never share an id.
    std::string m_IdPrefix;
    CEqn* m_Eqn;
    SvgExportOptions m_Options;
    std::unique_ptr<CEqViewDraw> m_View;
    std::unique_ptr<qn::graphics::GrafPort> m_Port;
};
