// The source of font and glyph metrics that the layout measures through.
// The default source measures real fonts through HFontInfo and HCharInfo; a
// deterministic source (FakeMetrics) stands in for them in unit tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qnlayout {

struct FontMetricsRec {
    short ascent = 0;
    short descent = 0;
    short widMax = 0;
    short leading = 0;
};

// Glyph metrics as the font services report them: the ink box with y counted
// upward from the baseline (yMin the lowest point, yMax the highest).
struct GlyphMetricsRec {
    FontMetricsRec font;
    int32_t width = 0; // advance width
    int32_t lsb = 0;   // left side bearing
    int32_t left = 0;
    int32_t yMin = 0;
    int32_t right = 0;
    int32_t yMax = 0;
};

class MetricsSource {
public:
    virtual ~MetricsSource() = default;
    virtual FontMetricsRec fontInfo(const std::string& name, short face, float size) = 0;
    virtual GlyphMetricsRec charInfo(const std::string& name, short face, float size, unsigned code) = 0;
    virtual GlyphMetricsRec twoByteInfo(const std::string& name, short face, float size, unsigned code) = 0;
    // Italic bit (2) and bold bit (1) that an installed font's own name carries.
    virtual short faceFromFontName(const std::string& name) { return 0; }
    // The italic correction of a glyph in pixels at the size asked: how far
    // a slanted glyph leans past its advance, so that an upright neighbour or
    // a superscript keeps clear of it.  0 for upright glyphs.
    virtual float italicCorrection(const std::string& name, short face, float size, unsigned code) { return 0; }
    // A number that changes whenever the fonts this source measures change
    // (fonts made usable while the program runs): an answer given before the
    // number moved may be wrong after it.
    virtual uint64_t fontsGeneration() { return 0; }
};

// The italic correction of a glyph of the product fonts in thousandths of an
// em, from the fonts' math data; -1 when the font has no such data (the
// caller then judges the glyph by its ink).
int product_italic_correction(const std::string& fontName, unsigned code);
// The step between the signs of a multiple integral drawn with a glyph of
// the product fonts, in thousandths of an em: the spacing of the signs in the
// source font's own double integral; -1 when the glyph has no such data.
int product_integral_step(const std::string& fontName, unsigned code);
// True when a font of that name is one of the product's slanted fonts.
bool product_font_has_italic_data(const std::string& fontName);

// The source in use; the real fonts unless a test installed another one.
MetricsSource& metrics();
// Installs a source (null: back to the real fonts); returns the previous one.
MetricsSource* set_metrics(MetricsSource* source);
// A number that changes whenever a source is installed or the fonts of the
// source in force change: answers kept from the source hold while it stays
// the same.
uint64_t metrics_epoch();

class ScopedMetrics {
public:
    explicit ScopedMetrics(MetricsSource* s) : m_Prev(set_metrics(s)) {}
    ~ScopedMetrics() { set_metrics(m_Prev); }
    ScopedMetrics(const ScopedMetrics&) = delete;
    ScopedMetrics& operator=(const ScopedMetrics&) = delete;

private:
    MetricsSource* m_Prev;
};

// Deterministic metrics for tests: every value follows from the code and the
// size by fixed rules, whatever the font name.  Single glyphs can be replaced
// (values given at a size of 12 and scaled to the size asked).
class FakeMetrics : public MetricsSource {
public:
    FontMetricsRec fontInfo(const std::string& name, short face, float size) override;
    GlyphMetricsRec charInfo(const std::string& name, short face, float size, unsigned code) override;
    GlyphMetricsRec twoByteInfo(const std::string& name, short face, float size, unsigned code) override;
    short faceFromFontName(const std::string& name) override;

    void setGlyph(unsigned code, const GlyphMetricsRec& at12) { m_Overrides[code] = at12; }
    void clearGlyphs() { m_Overrides.clear(); }
    long calls() const { return m_Calls; }
    // Tells the layout that the glyphs set since hold for fonts that changed
    // (as real fonts do when fonts are made usable).
    void changeFonts() { ++m_Generation; }
    uint64_t fontsGeneration() override { return m_Generation; }

private:
    std::map<unsigned, GlyphMetricsRec> m_Overrides;
    long m_Calls = 0;
    uint64_t m_Generation = 0;
};

} // namespace qnlayout
