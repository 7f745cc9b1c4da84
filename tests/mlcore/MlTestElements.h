/*
 * Provides a leaf with fixed output and a shorthand for attributes, so that rows and templates can
 * be tested without real symbols. The leaf hands its text back unchanged except in LaTeX, where
 * GenarateLatexAttribute wraps it according to its own and its parent's formatting.
 */
#pragma once

#include "MathMLConvert/core/CMlBox.h"

#include <string>

// Small leaf elements standing in for the element classes of the engine: a
// leaf of a chosen type code that writes fixed texts.
class FakeLeaf : public CMlBase {
public:
    FakeLeaf(int32_t type, std::string text, int kind = 0) : CMlBase(type), m_text(std::move(text)), m_kind(kind) {}

    std::string GenerateQnf(const st_import_param&) const override { return m_text; }
    std::string GenerateLatex(const st_export_param_ltx& p) const override { return GenarateLatexAttribute(m_text, p); }
    std::string GenerateAsciiMath(const st_export_param_asciimath&) const override { return m_text; }
    std::string GenerateWolframAlpha(const st_export_param_asciimath&) const override { return m_text; }
    std::string GenerateMathSpeech(const st_export_param_mathspeech&) const override { return m_text; }
    std::string GenerateMathSpeechWithKind(const st_export_param_mathspeech&, int& kind) const override {
        kind = m_kind;
        return m_text;
    }
    bool CheckGenerateWolframAlphaLimit(const st_export_param_asciimath&, std::string& limit) const override {
        // An empty m_limit means no limit, and the caller's string is then left untouched.
        if (m_limit.empty()) return false;
        limit = m_limit;
        return true;
    }
    bool CheckIsWolframAlphaLog(const st_export_param_asciimath&) const override { return m_log; }

    std::string m_text;
    int m_kind;
    std::string m_limit;
    bool m_log = false;
};

inline CMlAttribute MakeAttribute(int32_t style, int32_t font, double size, int32_t face, int32_t colorIndex,
                                  int32_t nudgeX = 0, int32_t nudgeY = 0) {
    CMlAttribute a;
    // Without this flag the formatting is not applied: LaTeX output then ignores even a nudge of
    // 300. Colour value, font name and size unit keep the defaults of CMlAttribute.
    a.m_bExist = true;
    a.m_iStyle = style;
    a.m_iFontIndex = font;
    a.m_dSize = size;
    a.m_iFace = face;
    a.m_iColorIndex = colorIndex;
    a.m_iNudgeX = nudgeX;
    a.m_iNudgeY = nudgeY;
    return a;
}
