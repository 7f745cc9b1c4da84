#pragma once
// Writes the operations of a recorded picture (the screen's drawing of one
// item, in layout units of 1/32 pt, y downward) as SVG elements in points:
// glyph runs as one filled `path` of their outlines (unclipped), rectangles as `rect`,
// ovals as `ellipse`, everything else (pen lines, frames, polygons, arcs,
// regions) as filled `path` elements of the ink the screen's port lays down.
// Clipped operations get a `clipPath` of their clip region.
#include <string>
#include <vector>

#include "foundation/CMlXMLDocument.h"
#include "platform/graphics/GrafPort.h"

#include "svg/SvgGenerator.h"

class SvgPictureWriter {
public:
    SvgPictureWriter(svg_generator& gen, CMlXMLDocument& doc, CMlXMLElement& parent)
        : m_Gen(gen), m_Doc(doc), m_Parent(parent) {}
    void write(const qn::graphics::Picture& picture);
    // Colours (as colour text) that paint partly transparent, with the
    // "fill-opacity" written beside them.
    std::vector<std::pair<std::string, std::string>>& tints() { return m_Tints; }
    // The character the item's symbol shows (a Greek letter, a relation, a
    // large operator; 0 for none): the text of its first glyph, whatever the
    // font's codes.
    void setSymbolCharacter(uint32_t character) { m_SymbolCharacter = character; }

    // The character an SVG text shows for a one-byte code of a font: U+F000
    // + code for a symbol font, else the code's Unicode character through Mac
    // OS Roman.  0 when nothing can stand in XML (control codes).
    static uint32_t text_character(int16_t family, uint16_t face, double size, uint8_t code);
    // The text of one character: itself when printable ASCII, else the marked
    // numeric reference that the document writer turns into "&#n;".
    static std::string character_text(uint32_t character);

private:
    void one(const qn::graphics::PicOp& op);
    void text(const qn::graphics::PicOp& op);
    // The family, key and kind of a font number and face (found once per export).
    const svg_generator::TextFace& text_face(int16_t fontNumber, uint16_t face, double size);
    // A filled path (path data in points) in a colour.
    void fill_path(const qn::graphics::PicOp& op, const std::string& d, const std::string& colour, bool evenOdd);
    void fill_rect(const qn::graphics::PicOp& op, const qn::graphics::PixelRect& r, const std::string& colour);
    void fill_ellipse(const qn::graphics::PicOp& op, const qn::graphics::PixelRect& r, const std::string& colour);
    // The colour a shape operation paints in; false when it paints nothing.
    bool shape_colour(const qn::graphics::PicOp& op, const qn::graphics::Pattern& pat, int mode,
                      std::string& out) const;
    // Sets "fill" (and "fill-opacity" for a tinted colour; never for the
    // erasing operations, which paint the document's background).
    void paint(const qn::graphics::PicOp& op, CMlXMLElement& e, const std::string& colour) const;
    // Appends the element (under a clip when the operation was clipped).
    void append(const qn::graphics::PicOp& op, CMlXMLElement& e);

    svg_generator& m_Gen;
    CMlXMLDocument& m_Doc;
    CMlXMLElement& m_Parent;
    std::vector<qn::graphics::PixelRect> m_LastClip;
    std::string m_LastClipId;
    // The last clip polygon written and its clipPath (which also carries the
    // region clip in force with it).
    std::vector<qn::graphics::PixPoint> m_LastClipPolygon;
    std::string m_LastClipPolygonRegionId;
    std::string m_LastClipPolygonId;
    std::vector<std::pair<std::string, std::string>> m_Tints;
    uint32_t m_SymbolCharacter = 0;
};
