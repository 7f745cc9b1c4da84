// Clipboard copy in all its flavours and the linking of pasted trees at the
// caret.  Copy writes the selection as QNF text first, then what the
// clipboard preferences ask for: the same text as plain text, the TeX
// dialect, the pictures with the QNF text inside (PICT, JPEG, PNG; a PDF
// with the SVG beside it), offered at once and drawn when another program
// asks for one, and a converted text (MathML, LaTeX, AsciiMath, spoken text).
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "editor/CEqEdit.h"
#include "editor/EditorClipboard.h"
#include "editor/EditorServices.h"
#include "editor/EditorTree.h"
#include "export/FileFormats.h"
#include "foundation/Alerts.h"
#include "foundation/MathAlphanumerics.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"
#include "foundation/TextConvert.h"
#include "layout/CEqLayout.h"
#include "model/FoundationGlue.h"
#include "model/NodeFactory.h"
#include "tex/TexWriter.h"

using qn_editor::clipboardWriter;
using qn_editor::ed_last_child;

namespace {

// The flavours that are file types are the file-format table's type codes;
// 'TEXT' is plain text, the QNF text in Mac Roman.
using file_types::kJPEG;
using file_types::kPDF;
using file_types::kPICT;
using file_types::kPNGf;
using file_types::kSVG;
using file_types::kTEXT;
constexpr FourCharCode kQNFM = qn_fourcc("QNFM");
// Text in UTF-8: the converters' output, which holds any character typed.
constexpr FourCharCode kUTF8 = qn_fourcc("utf8");
constexpr FourCharCode kURLN = qn_fourcc("urln");
// The most letters of the special alphabets a copy as TeX names.
constexpr int kNamedAlphabetLetters = 16;

const qn_editor::ClipboardOptions& opts() { return qn_editor::prefs().clip; }

std::string creator_line(const char* converter) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char date[64];
    std::snprintf(date, sizeof date, "%d.%d.%d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min);
    return std::string("Quillnote Deskmate Zerizaz") + " Mac " + "v9.33" + converter + date;
}

void report_conversion_error() {
    CMlError* err = CMlSingleton<CMlError>::GetInstance();
    const std::string msg = err ? err->UserText() : std::string();
    say_alert("Error while exporting!! %s", msg.c_str());
}

std::string conversion_warnings() {
    CMlWarning* w = CMlSingleton<CMlWarning>::GetInstance();
    return w ? w->OutputToString() : std::string();
}

} // namespace

// The QNF text of the selection as the QNF writer makes it.
bool CEqEdit::ed_block_to_export(HString& out) {
    if (!m_Blocking) return false;
    EQSELECTION sel;
    sel.block = true;
    sel.startBox = m_BlockStartBox;
    sel.endBox = m_BlockEndBox;
    sel.startPos = m_BlockStartNode;
    sel.endPos = m_BlockEndNode;
    sel.startIndex = m_BlockStartIndex;
    sel.endIndex = m_BlockEndIndex;
    sel.startLine = m_BlockStartBoxIndex;
    sel.endLine = m_BlockEndBoxIndex;
    sel.caretPrev = m_CurrentNode;
    return CEqn::ed_block_to_export(out, sel);
}

// The common start of every copy: the QNF text of the selection; empty when
// there is nothing to copy.
static std::string selection_qnf(CEqEdit& e) {
    if (!e.m_Blocking || e.ed_is_unit_selection()) return {};
    if (e.m_BlockStartBox && e.m_BlockStartBox == e.m_BlockEndBox && !e.m_BlockStartBox->m_Child) return {};
    e.ed_set_current_index();
    HString text;
    if (!e.ed_block_to_export(text)) return {};
    return std::string(text.c_str(), size_t(text.length()));
}

CEqEdit* CEqEdit::ed_make_settings_copy() {
    auto copy = std::make_unique<CEqEdit>();
    std::memcpy(copy->m_EqDefineStyleTbl, m_EqDefineStyleTbl, sizeof m_EqDefineStyleTbl);
    for (int i = 0; i < EQ_SIZE_ENTRIES; ++i) copy->m_EqDefineSizeTbl[i] = m_EqDefineSizeTbl[i];
    for (int i = 0; i < EQ_SPACE_ENTRIES; ++i) copy->m_EqDefineSpaceTbl[i] = m_EqDefineSpaceTbl[i];
    std::memcpy(copy->m_EqRelationTbl, m_EqRelationTbl, sizeof m_EqRelationTbl);
    std::memcpy(copy->m_EqFontTbl, m_EqFontTbl, sizeof m_EqFontTbl);
    copy->m_SumSymbolIdx = m_SumSymbolIdx;
    copy->m_IntSymbolIdx = m_IntSymbolIdx;
    copy->m_UseGlyphVectorAccent = m_UseGlyphVectorAccent;
    copy->m_noUCVariableForWord = m_noUCVariableForWord;
    copy->m_EqBkColor = m_EqBkColor;
    copy->m_ViewRate = m_ViewRate;
    return copy.release();
}

CEqEdit* CEqEdit::ed_make_scratch(const std::string& qnf) {
    // The scratch editor takes this editor's settings.
    std::unique_ptr<CEqEdit> scratch(ed_make_settings_copy());
    if (!scratch->ed_paste(qnf.c_str(), nullptr)) return nullptr;
    scratch->ed_set_current_index();
    CEqLayout(*scratch).eq_calc_all(scratch->m_Root);
    scratch->m_EdFlags |= ED_FLAG_EDITED | ED_FLAG_STYLE_STALE;
    scratch->m_EqBkColor = m_EqBkColor;
    return scratch.release();
}

std::unique_ptr<CEqEdit> qn_editor::CopiedEquation::scratch() const {
    return std::unique_ptr<CEqEdit>(settings ? settings->ed_make_scratch(qnf) : nullptr);
}

// The converted texts.  `convert` makes the text of `qnf` (the selection of
// `e`) in a kind, leaving the converters' warnings in their record; the TeX
// dialect is made in a scratch editor, with and without its terminating
// zero byte.
namespace qn_editor {

namespace {

struct Converted {
    bool ok = false;
    std::string text;
    std::string urln;          // the TeX dialect only: the text with its zero byte
    bool noteWarnings = false; // the warnings are a note (else an alert)
    std::string note;          // the TeX dialect only: what it could not say
};

// The letters of the special alphabets (double-struck, script, fraktur,
// sans-serif, monospace) under `n`, each named once as the character it
// stands for: plain TeX has no command for these alphabets, and the dialect
// writes them as plain letters.
void alphabet_letters(const CEq* n, std::string& names, int& count) {
    for (; n; n = n->m_Next) {
        if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH && n->m_Style >= EQSTYLE_BLACKBOARD &&
            n->m_Style <= EQSTYLE_MONOSPACE) {
            const int face = (n->m_Flags & EQF_FACE) ? qn_model::font_face(n->m_CharInfo) : 0;
            const char32_t plain = char32_t(n->m_Code & 0xFF);
            char32_t code = qn::math_alphanumeric_code(plain, (face & 1) != 0, (face & 2) != 0, int(n->m_Style));
            if (code == 0) code = qn::math_alphanumeric_code(plain, false, false, int(n->m_Style));
            std::string name;
            qn::appendUtf8(name, code != 0 ? code : plain);
            if (names.find(name) == std::string::npos && count < kNamedAlphabetLetters) {
                names += names.empty() ? "" : " ";
                names += name;
                ++count;
            }
        }
        alphabet_letters(n->m_Child, names, count);
    }
}

std::string plain_tex_alphabet_note(const CEq* root) {
    std::string names;
    int count = 0;
    alphabet_letters(root, names, count);
    if (names.empty()) return {};
    return "Plain TeX has no double-struck, script, fraktur, sans-serif or monospace letters: " + names +
           " written as plain letters.";
}

// Whether `n` holds a clockwise or anticlockwise contour integral, which plain
// TeX writes as its contour integral \\oint.
bool has_arrowed_contour(const CEq* n) {
    for (; n; n = n->m_Next) {
        if ((n->m_Type == EQ_INTEGRAL && (n->m_SubType == EQINT_OINT_ARROWL || n->m_SubType == EQINT_OINT_ARROWR)) ||
            (n->m_Type == EQ_VARIABLE && (n->m_SubType == EQV_OINT_ARROWL || n->m_SubType == EQV_OINT_ARROWR)))
            return true;
        if (has_arrowed_contour(n->m_Child)) return true;
    }
    return false;
}

// Whether `n` holds a long arrow whose shape plain TeX can neither write nor
// draw from its arrows and harpoons (it is drawn as a bar there).
bool has_long_arrow_drawn_as_bar(const CEq* n) {
    for (; n; n = n->m_Next) {
        if (n->m_Type == EQ_TEMPLATE &&
            (n->m_SubType == EQTEMP_LONGARROW_UNDER_OVER || n->m_SubType == EQTEMP_LONGARROW_UNDER ||
             n->m_SubType == EQTEMP_LONGARROW_OVER)) {
            const CEq* shape = n->m_Child;
            while (shape && shape->m_Next) shape = shape->m_Next;
            if (shape && shape->m_Type == EQ_VARIABLE &&
                !(shape->m_SubType >= EQV_LEFTARROW && shape->m_SubType <= EQV_LEFTRIGHTARROW) &&
                !(shape->m_SubType >= EQV_SRIGHT_LLEFT_ARROWS && shape->m_SubType <= EQV_RIGHT_HARPOON_DOWN))
                return true;
        }
        if (has_long_arrow_drawn_as_bar(n->m_Child)) return true;
    }
    return false;
}

// The symbols the written text sets as empty squares for plain TeX, named as
// they are written.
std::string plain_tex_square_note(const std::string& written) {
    std::string names;
    for (const std::string& name : PlainTexSquaredSymbols(written)) names += (names.empty() ? "\\" : ", \\") + name;
    if (names.empty()) return {};
    return "Plain TeX has no name for " + names + ": plain TeX sets each as an empty square.";
}

Converted convert(CEqEdit& e, const std::string& qnf, TextKind kind, int mode) {
    Converted c;
    const ClipboardOptions& o = opts();
    std::string& out = c.text;
    bool& ok = c.ok;
    bool& noteWarnings = c.noteWarnings;
    auto compact_qnf = [&]() {
        CEqn::gUseQNFannoCompact = true;
        std::string compact = selection_qnf(e);
        CEqn::gUseQNFannoCompact = false;
        return compact;
    };
    switch (kind) {
    case TextKind::MathML: {
        const st_export_param p = mathml_copy_param(o);
        std::string creator =
            o.mathmlCompactQNFData ? std::string() : creator_line(MathMLConverterName(o.mathmlFormat));
        std::string data;
        if (o.mathmlQNFData) data = o.mathmlCompactQNFData ? compact_qnf() : qnf;
        std::string tex;
        if (o.mathmlTeXAnnotation && !o.mathmlForWord && host().exportTeX) {
            std::unique_ptr<CEqEdit> scratch(e.ed_make_scratch(qnf));
            if (scratch) {
                auto t = host().exportTeX(*scratch, scratch->m_Root, true);
                if (t) tex = *t;
                while (!tex.empty() && tex.back() == '\0') tex.pop_back();
            }
        }
        ok = ExportToMathML(qnf, out, p, o.mathmlForWord ? std::string() : creator, data, tex);
        noteWarnings = true;
        break;
    }
    case TextKind::LaTeX: {
        int cmode = mode == 8 ? 4 : mode;
        const st_export_param_ltx p = latex_copy_param(o, cmode);
        std::string creator, data;
        if (o.texQNFData && cmode != 4) {
            if (!o.texCompactQNFData) creator = creator_line(file_formats::LatexConverterName(cmode));
            data = o.texCompactQNFData ? compact_qnf() : qnf;
        }
        ok = ExportToLatex(qnf, out, p, creator, data, std::string());
        if (ok && mode == 8) out = std::string("[math]") + p.szNewLine + out + "[/math]";
        noteWarnings = true;
        break;
    }
    case TextKind::AsciiMath:
    case TextKind::WolframAlpha: {
        st_export_param_asciimath p;
        p.bCompact = o.compactQNF;
        p.iDelimiter = o.asciiMathDelimiter;
        ok = kind == TextKind::AsciiMath ? ExportToAsciiMath(qnf, out, p) : ExportToWolframAlpha(qnf, out, p);
        break;
    }
    case TextKind::Speech: {
        st_export_param_mathspeech p;
        p.bCompact = o.compactQNF;
        p.bReadByWord = o.speechByWord;
        p.bReadWholeNumber = o.speechByWhole;
        p.bAllEndClause = o.speechAllEndClause;
        p.bLastEndClause = o.speechLastEndClause;
        p.bDashBetweenWords = o.speechDash;
        ok = ExportToMathSpeech(qnf, out, p);
        break;
    }
    case TextKind::TeX: {
        if (!host().exportTeX) return c;
        std::unique_ptr<CEqEdit> scratch(e.ed_make_scratch(qnf));
        if (!scratch) return c;
        auto t = host().exportTeX(*scratch, scratch->m_Root, mode != 0);
        if (!t) return c;
        c.urln = *t;
        if (c.urln.empty() || c.urln.back() != '\0') c.urln.push_back('\0');
        // Plain text carries no terminating zero byte; the TeX flavour keeps it.
        // The text is ASCII but for typed two-byte characters, in UTF-8.
        c.text = c.urln.substr(0, c.urln.size() - 1);
        c.note = plain_tex_alphabet_note(scratch->m_Root);
        if (std::string squares = plain_tex_square_note(c.text); !squares.empty())
            c.note += (c.note.empty() ? "" : " ") + squares;
        if (has_arrowed_contour(scratch->m_Root))
            c.note += std::string(c.note.empty() ? "" : " ") +
                      "Plain TeX has no clockwise or anticlockwise contour integral: written as the contour integral "
                      "\\oint.";
        if (has_long_arrow_drawn_as_bar(scratch->m_Root))
            c.note +=
                std::string(c.note.empty() ? "" : " ") + "Plain TeX has no long arrow of this shape: drawn as a bar.";
        c.ok = true;
        break;
    }
    case TextKind::None:
    case TextKind::Qnf: break; // no converter
    }
    return c;
}

} // namespace

// The converter of each format whose text Copy puts: the file-format
// table's rows name them by the clipboard option's value (copiedText).
std::optional<TextWriter> text_writer(FourCharCode type) {
    const file_formats::FileFormat* f = file_formats::Find(type);
    if (!f || f->text == TextKind::None) return std::nullopt;
    return TextWriter{f->text == TextKind::Qnf, f->text, f->textMode};
}

std::optional<TextWriter> copied_text_writer(int textKind) {
    const file_formats::FileFormat* f = file_formats::CopiedTextFormat(textKind);
    return f ? text_writer(f->type) : std::nullopt;
}

// With `clearFirst` the clipboard is emptied and the QNF text written first
// (a copy-as command); without it the text joins what a copy has already
// written.
bool copy_as(CEqEdit& e, TextKind kind, int mode, bool clearFirst) {
    std::string qnf = selection_qnf(e);
    if (qnf.empty()) return false;
    ClipboardWriter& w = clipboardWriter();
    if (clearFirst && (!w.clear() || !w.put(kQNFM, qnf))) return false;
    const Converted c = convert(e, qnf, kind, mode);
    if (kind == TextKind::TeX) {
        if (!c.ok) return false;
        if (mode != 0 && c.urln.size() >= 200) CautionAlertToUser(203, 8, 129);
        bool textOk = w.put(kUTF8, c.text);
        bool urlnOk = w.put(kURLN, c.urln);
        // Said once the text is on the clipboard, as the other formats' warnings.
        if (!c.note.empty()) say_notify("%s", c.note.c_str());
        return textOk && urlnOk;
    }
    if (!c.ok) {
        report_conversion_error();
        return false;
    }
    // The text is on the clipboard before the warnings are shown: the copy
    // is whole while the person reads them.
    const bool put = w.put(kUTF8, c.text);
    std::string warnings = conversion_warnings();
    if (!warnings.empty()) {
        if (c.noteWarnings)
            say_notify("%s", warnings.c_str());
        else
            say_alert("%s", warnings.c_str());
    }
    return put;
}

std::optional<std::string> copy_text(CEqEdit& e) {
    std::string qnf = selection_qnf(e);
    if (qnf.empty()) return std::nullopt;
    // AMS LaTeX when the option names no text.
    const TextWriter writer = copied_text_writer(opts().textKind).value_or(*text_writer(file_types::kAMTX));
    if (writer.qnf) return qnf;
    const Converted c = convert(e, qnf, writer.kind, writer.mode);
    // Nobody is told of the warnings of a text made for a drag.
    if (CMlWarning* w = CMlSingleton<CMlWarning>::GetInstance()) w->ResetWarning();
    if (!c.ok) return std::nullopt;
    return c.text;
}

} // namespace qn_editor

using qn_editor::TextKind;

bool CEqEdit::ed_copyAsMathML() { return qn_editor::copy_as(*this, TextKind::MathML, 0, true); }
bool CEqEdit::ed_copyAsLaTeX(int mode) { return qn_editor::copy_as(*this, TextKind::LaTeX, mode, true); }
bool CEqEdit::ed_copyAsTeX(bool minimal) { return qn_editor::copy_as(*this, TextKind::TeX, minimal ? 1 : 0, true); }
bool CEqEdit::ed_copyAsAsciiMath() { return qn_editor::copy_as(*this, TextKind::AsciiMath, 0, true); }
bool CEqEdit::ed_copyAsSpeechText() { return qn_editor::copy_as(*this, TextKind::Speech, 0, true); }
bool CEqEdit::ed_copyAsWolframAlpha() { return qn_editor::copy_as(*this, TextKind::WolframAlpha, 0, true); }

bool CEqEdit::ed_not_make_picture_copy() {
    std::string qnf = selection_qnf(*this);
    if (qnf.empty()) return false;
    auto& w = clipboardWriter();
    if (!w.clear()) return false;
    return w.put(kQNFM, qnf);
}

bool CEqEdit::ed_copy() {
    std::string qnf = selection_qnf(*this);
    if (qnf.empty()) return false;
    auto& w = clipboardWriter();
    if (!w.clear() || !w.put(kQNFM, qnf)) return false;
    const auto& o = opts();
    auto& h = qn_editor::host();
    bool ok = true;
    // The text the clipboard options name: the QNF text at once, as 'TEXT';
    // a converted text last.
    const std::optional<qn_editor::TextWriter> text =
        o.putText ? qn_editor::copied_text_writer(o.textKind) : std::nullopt;
    if (text && text->qnf && !w.put(kTEXT, qnf)) return false;
    try {
        if (o.putURLN && h.exportTeX) {
            std::unique_ptr<CEqEdit> scratch(ed_make_scratch(qnf));
            if (!scratch) return false;
            auto tex = h.exportTeX(*scratch, scratch->m_Root, true);
            if (tex) {
                std::string t = *tex;
                if (t.empty() || t.back() != '\0') t.push_back('\0');
                if (!w.put(kURLN, t)) ok = false;
            }
        }
        // The pictures are offered now and drawn when another program asks
        // for one: from the text copied now, laid out with this editor's
        // settings of now and the copy options of now, so that later edits
        // and settings change nothing that was copied.  A picture that cannot
        // be made then gives no bytes.
        std::vector<FourCharCode> pictures;
        if (o.putPICT) pictures.push_back(kPICT);
        if (o.putJPEG) pictures.insert(pictures.end(), {kJPEG, kPNGf});
        // The SVG goes with the PDF.
        if (o.putPDF) pictures.insert(pictures.end(), {kPDF, kSVG});
        if (!pictures.empty() && h.pictureFlavor) {
            qn_editor::CopiedEquation c;
            c.qnf = qnf;
            c.settings.reset(ed_make_settings_copy());
            if (m_Root && m_BlockStartBox == m_Root && m_BlockEndBox == m_Root && !m_BlockStartNode &&
                !m_BlockEndNode) {
                HRect frame, ink;
                eq_get_all_frame(frame, ink);
                c.wholeFrame = frame;
                c.viewRate = m_ViewRate;
            }
            auto copied = std::make_shared<const qn_editor::CopiedEquation>(std::move(c));
            for (FourCharCode flavor : pictures)
                if (qn_editor::FlavorMaker make = h.pictureFlavor(flavor, copied))
                    if (!w.promise(flavor, std::move(make))) ok = false;
        }
    } catch (...) {
        return false;
    }
    // The converted text joins the flavours already written.
    if (text && !text->qnf && !qn_editor::copy_as(*this, text->kind, text->mode, false)) ok = false;
    return ok;
}

// ---- paste linking ----

bool CEqEdit::ed_paste(const char* text, ed_block_t* block) {
    if (!text) return false;
    if (m_Blocking) {
        SysBeep();
        return false;
    }
    EQSIZE size = m_CurrentBox ? m_CurrentBox->m_Size : 0;
    CEq* root = eq_load(text, size);
    if (!root) return false;
    ed_block_t local;
    if (!ed_buffer_paste(root, block ? block : &local)) {
        eq_dispose_all(root);
        return false;
    }
    return true;
}

bool CEqEdit::ed_buffer_paste(CEq* root, ed_block_t* block) {
    if (!block || !root) return false;
    *block = ed_block_t{};
    if (m_Blocking || !root->m_Child || !m_CurrentBox) return false;
    if (root->m_Type == EQ_MULTIBOX && !root->m_Child->m_Next && root->m_Child->m_Type == EQ_BOX) {
        // One line: pasted as a single box.
        CEq* line = root->m_Child;
        root->m_Child = nullptr;
        line->m_Parent = nullptr;
        eq_dispose_all(root);
        root = line;
        if (!root->m_Child) {
            eq_dispose_all(root);
            return true;
        }
    }
    ed_adjust_register_nudge(root, 1);
    CEq* box = m_CurrentBox;
    // Cut off what follows the caret.
    CEq* rest;
    if (m_CurrentNode) {
        rest = m_CurrentNode->m_Next;
        m_CurrentNode->m_Next = nullptr;
    } else {
        rest = box->m_Child;
        box->m_Child = nullptr;
    }
    if (rest) rest->m_Prev = nullptr;
    auto append_chain = [](CEq* parent, CEq* after, CEq* chain) {
        for (CEq* c = chain; c; c = c->m_Next) c->m_Parent = parent;
        if (!chain) return;
        if (after) {
            after->m_Next = chain;
            chain->m_Prev = after;
        } else {
            CEq* last = ed_last_child(parent);
            if (last) {
                last->m_Next = chain;
                chain->m_Prev = last;
            } else {
                parent->m_Child = chain;
                chain->m_Prev = nullptr;
            }
        }
    };
    auto take_children = [](CEq* from) {
        CEq* c = from->m_Child;
        from->m_Child = nullptr;
        return c;
    };
    CEqLayout lay(*this);
    if (root->m_Type == EQ_MULTIBOX) {
        CEq* L1 = root->m_Child;
        CEq* Ln = ed_last_child(root);
        block->startBox = box;
        block->endBox = Ln;
        block->first = L1->m_Child;
        block->last = ed_last_child(Ln);
        // Line 1 joins the caret's line.
        CEq* l1nodes = take_children(L1);
        append_chain(box, m_CurrentNode, l1nodes);
        // The rest of the caret's line follows the last pasted line.
        append_chain(Ln, nullptr, rest);
        // The other lines follow the caret's line.
        CEq* others = L1->m_Next;
        L1->m_Next = nullptr;
        if (others) others->m_Prev = nullptr;
        root->m_Child = nullptr;
        if (!box->m_BkColor) box->m_BkColor = L1->m_BkColor;
        CEq* mb;
        if (box->m_Parent && box->m_Parent->m_Type == EQ_MULTIBOX) {
            mb = box->m_Parent;
            CEq* after = box->m_Next;
            CEq* last = others;
            for (CEq* c = others; c; c = c->m_Next) {
                c->m_Parent = mb;
                last = c;
            }
            if (others) {
                box->m_Next = others;
                others->m_Prev = box;
                last->m_Next = after;
                if (after) after->m_Prev = last;
            }
            m_NudgeList.Delete(L1); // registered with the pasted tree, freed here
            eq_dispose_all(L1);
            m_NudgeList.Delete(root); // registered with the pasted tree, freed here
            eq_dispose_all(root);
        } else {
            // The pasted multi-line box takes the caret box's place; the caret box
            // becomes its first line.
            mb = root;
            CEq* parent = box->m_Parent;
            ed_replace_node(box, mb);
            box->m_Parent = mb;
            box->m_Prev = nullptr;
            box->m_Next = others;
            if (others) others->m_Prev = box;
            for (CEq* c = others; c; c = c->m_Next) c->m_Parent = mb;
            mb->m_Child = box;
            mb->m_Size = box->m_Size;
            m_NudgeList.Delete(L1); // registered with the pasted tree, freed here
            eq_dispose_all(L1);
            (void)parent;
        }
        CEqLayout::eq_set_all_flag(mb, EQF_CALCED | EQF_DRAWN, 0);
        lay.eq_check_all_math_style(mb);
        eq_reset_all_array(mb);
        if (block->endBox == L1) block->endBox = box;
    } else {
        block->startBox = block->endBox = box;
        block->first = root->m_Child;
        block->last = ed_last_child(root);
        append_chain(root, nullptr, rest);
        CEq* chain = take_children(root);
        append_chain(box, m_CurrentNode, chain);
        if (!box->m_BkColor) box->m_BkColor = root->m_BkColor;
        m_NudgeList.Delete(root); // registered with the pasted tree, freed here
        eq_dispose_all(root);
        CEqLayout::eq_set_all_flag(box, EQF_CALCED | EQF_DRAWN, 0);
        lay.eq_check_all_math_style(box);
        eq_reset_all_array(box);
    }
    lay.set_recalc_flag(box->m_Child ? box->m_Child : box);
    // The caret behind the pasted material.
    if (block->last) {
        m_CurrentBox = block->endBox;
        m_CurrentNode = block->last;
    } else {
        m_CurrentBox = block->endBox;
        m_CurrentNode = m_CurrentBox == box ? m_CurrentNode : nullptr;
    }
    return true;
}
