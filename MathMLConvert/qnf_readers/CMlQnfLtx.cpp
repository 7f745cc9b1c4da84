#include "MathMLConvert/qnf_readers/CMlQnfLtx.h"

#include "MathMLConvert/core/CMlLineString.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/core/OwnQnfText.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/elements/MlLatexScripts.h"

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Calls `take` with each line of a text, split at CR LF, CR and LF (a text
// that ends in a line end has an empty last line).
template <typename Take>
void forEachLine(const std::string& text, Take take) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        take(std::string_view(text).substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    take(std::string_view(text).substr(start));
}

void addLine(CMlLineString& builder, std::string_view line) {
    builder.m_strLines.append(line);
    builder.m_strLines += builder.m_strNewLine;
}

// Every line of a comment text carries the comment mark and its label.
void addComment(CMlLineString& builder, const char* label, const std::string& text) {
    if (text.empty()) return;
    forEachLine(text, [&](std::string_view line) {
        builder.m_strLines += label;
        addLine(builder, line);
    });
}

// Adds the lines of the equation's LaTeX text.  A blank line in math mode
// ends the paragraph, which LaTeX refuses ("Missing $ inserted"): the lines
// that hold nothing but blanks (an empty formula, the line end after a
// warning comment) are left out.
void addFormula(CMlLineString& builder, const std::string& latex) {
    forEachLine(latex, [&](std::string_view line) {
        if (line.find_first_not_of(" \t") != std::string_view::npos) addLine(builder, line);
    });
}

} // namespace

CMlQnfLtx::CMlQnfLtx(const st_export_param_ltx& param, const std::string& creator, const std::string& qnfAnnotation,
                     const std::string& texAnnotation)
    : CMlQnfReaderBase(Kind::Latex, "CMlQnfLtx", param.bCompact), m_stExportParam(param), m_strCreator(creator),
      m_strQnfAnnotation(qnfAnnotation), m_strTexAnnotation(texAnnotation) {
    if (m_stExportParam.iDialect == 2) {
        m_stExportParam.ulPackages = 3;
        m_stExportParam.bWarningComment = 0;
        return;
    }
    if (m_stExportParam.iDialect == 1) m_stExportParam.ulPackages |= 0x1;
    if ((m_stExportParam.ulPackages & 0x100) && (m_stExportParam.ulPackages & 0x81)) {
        m_stExportParam.ulPackages &= ~0x100u;
        SetWarning("package mathdesign is invalidated. Can not use it with AMS or MnSymbol.", "");
    }
}

bool CMlQnfLtx::OutputLatex(std::string& out, short mode) {
    const st_export_param_ltx& p = m_stExportParam;
    CMlLineString builder(std::string(p.szNewLine, strnlen(p.szNewLine, sizeof p.szNewLine)));
    CMlBase::TakeLatexPackages();
    const std::string latex = m_pTopEquation ? m_pTopEquation->GenerateLatex(p) : std::string();
    // Packages that commands of the formula need beyond the options.
    const uint32_t needed = CMlBase::TakeLatexPackages();
    const std::string open = p.iMathMode != 0 ? "\\[" : "$";
    const std::string close = p.iMathMode != 0 ? "\\]" : "$";
    if (mode == 4) {
        addFormula(builder, latex);
    } else if (p.iDialect == 2) {
        builder.AddLine("<math>");
        addFormula(builder, latex);
        builder.AddLine("</math>");
    } else if (p.iDialect == 0 || p.iDialect == 1) {
        const bool document = p.bDocument == 1;
        if (document) {
            uint32_t mask = p.ulPackages | needed;
            // A colour command needs the colour package.
            if (latex.find("\\color") != std::string::npos) mask |= 0x2;
            const int base = m_pPref ? m_pPref->GetLatexBaseSize() : 11;
            builder.AddLine("\\documentclass[" + std::to_string(base) + "pt]{article}");
            static const char* const kPackages[12] = {
                "\\usepackage{amsmath}", "\\usepackage{color}",    "\\usepackage{latexsym}",
                "\\usepackage{mathabx}", "\\usepackage{txfonts}",  "\\usepackage{pxfonts}",
                "\\usepackage{wasysym}", "\\usepackage{MnSymbol}", "\\usepackage[utopia]{mathdesign}",
                "\\usepackage{eurosym}", "\\usepackage{textcomp}"};
            for (int bit = 0; bit < 11; ++bit) {
                if (!(mask & (1u << bit))) continue;
                builder.AddLine(kPackages[bit]);
                if (bit == 0) builder.AddLine("\\usepackage{amssymb}");
            }
            // The font encodings: T1 for the letters that need it (\\DH,
            // đ), and those of the other scripts in the formula's text.
            // The diagonal strokes are the cancel package's.
            if (latex.find("cancel{") != std::string::npos) builder.AddLine("\\usepackage{cancel}");
            // The minus sign kept in a text: pdflatex's text fonts have none.
            if (latex.find("\xE2\x88\x92") != std::string::npos)
                builder.AddLine("\\DeclareUnicodeCharacter{2212}{\\ensuremath{-}}");
            for (const std::string& line : mlelem::LatexScriptPreamble(latex, (mask & 0x800) != 0))
                builder.AddLine(line);
            builder.AddLine("\\begin{document}");
        }
        builder.AddLine(open);
        addComment(builder, "%Translator ", m_strCreator);
        addFormula(builder, latex);
        addComment(builder, "%Quillnote ", mlown::QnfCarried(m_strQnfAnnotation));
        addComment(builder, "%TeX ", m_strTexAnnotation);
        builder.AddLine(close);
        if (document) builder.AddLine("\\end{document}");
    } else {
        builder.AddLine(open);
        addFormula(builder, latex);
        builder.AddLine(close);
    }
    out = std::move(builder.m_strLines);
    return true;
}
