// What a pasted text is, and its QNF text: own data in its text forms,
// MathType markers, wiki LaTeX, MathML with or without annotations, QNF,
// LaTeX or TeX, AsciiMath or spoken English, and at last plain characters.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/OwnQnfText.h"
#include "actions/PasteInternal.h"
#include "actions/PasteSource.h"
#include "actions/TypedStandIns.h"
#include "foundation/Alerts.h"

namespace qn_actions {

namespace {

constexpr std::size_t npos = std::string::npos;

PasteSource LoadedQnf(std::string qnf, bool own) { return PasteSource{PasteEnd::Load, std::move(qnf), own, {}}; }

// The QNF text a reader made of the pasted text, with what it changed.
PasteSource Converted(std::string qnf) {
    PasteSource out = LoadedQnf(std::move(qnf), false);
    out.notes = ReaderNotes();
    return out;
}

bool Contains(std::string_view text, std::string_view what) { return text.find(what) != npos; }

// Why the MathType reader refused a text, kept while later steps call the
// engine (each call clears its error record).
struct MathTypeRefusal {
    bool refused = false;
    int32_t code = 0;
    std::string place, detail;
    void Say() const {
        SetMlError(code, place, detail);
        SayImportError(kMsgMathTypeFailed);
    }
};

// Step 4: MathType data marked in the text.  `refusal` is filled when the
// text holds the markers and the MathType reader refused what they mark.
bool FromMathTypeMarkers(const std::string& text, PasteSource& out, MathTypeRefusal& refusal) {
    if (!pastePrefs().useMTEFInText) return false;
    if (!Contains(text, "MathType!MTEF!") && !Contains(text, "MathType@MTEF@")) return false;
    std::string qnf;
    if (!ImportFromMathType(reinterpret_cast<const uint8_t*>(text.data()), text.size(), qnf, PasteImportParams())) {
        const CMlError* err = CMlSingleton<CMlError>::GetInstance();
        refusal = {true, err->m_iErrorCode, err->m_strErrorPlace, err->m_strDetail};
        return false;
    }
    out = Converted(std::move(qnf));
    return true;
}

// Step 5: LaTeX in wiki markup.  Returns true when the text was wiki markup
// (converted or not); `out` is set only on success.  A refusal is said here
// and ends the paste.
bool FromWikiLatex(const std::string& text, bool& converted, PasteSource& out) {
    std::string latex;
    const std::size_t tag = text.find("<math>");
    if (tag != npos && text.find("<m", tag + 1) == npos) {
        // Content MathML ("<math><apply><divide/><ci>a</ci>…") has no
        // element whose name begins with m, but its elements close: wiki
        // LaTeX holds no tags.
        const std::size_t close = text.find("</math>", tag);
        const std::string_view inside = std::string_view(text).substr(tag + 6, close == npos ? npos : close - tag - 6);
        if (Contains(inside, "</") || Contains(inside, "/>")) return false;
        latex = text;
    } else {
        const std::size_t open = text.find("[math]");
        if (open == npos || Contains(text, "<m")) return false;
        const std::size_t from = open + std::strlen("[math]");
        const std::size_t close = text.find("[/math", from);
        latex = text.substr(from, close == npos ? npos : close - from);
    }
    std::string qnf, tex;
    bool isTeX = false;
    converted = ImportFromLatex(latex, qnf, PasteImportParams(), isTeX, tex);
    if (converted)
        out = Converted(std::move(qnf));
    else
        SayImportError(kMsgMarkupLatexFailed);
    return true;
}

// Step 6: MathML.  True when it ended in a load.  `said` is set when the
// text was MathML and its reader refused it: the user was told why, and the
// paste ends there.
bool FromMathML(CEqn& eqn, const std::string& text, PasteSource& out, bool& said) {
    if (!Contains(text, "<math") && !Contains(text, "<m:math") && !Contains(text, "<mml:math")) return false;
    const std::size_t annotation = text.find("<annotation");
    // 6.1 Own data in an annotation.
    if (pastePrefs().useQNFInMathML && annotation != npos) {
        const std::size_t q = text.find("QNF.", annotation);
        std::string qnf;
        if (q != npos && UnpackOwnData(std::string_view(text).substr(q), qnf)) {
            out = LoadedQnf(std::move(qnf), true);
            return true;
        }
        if (auto plain = mlown::QnfFromMathMLAnnotation(text)) {
            out = LoadedQnf(std::move(*plain), true);
            return true;
        }
    }
    // 6.2 A TeX annotation.  It only stands beside the MathML: when it
    // cannot be read, the MathML itself is (and only its refusal is said).
    if (pastePrefs().useTeXAnnotation && annotation != npos) {
        const std::size_t kind = text.find("TeX\"", annotation);
        const std::size_t gt = kind == npos ? npos : text.find('>', kind);
        const std::size_t end = gt == npos ? npos : text.find("</annotation", gt);
        if (end != npos && end - gt - 1 >= 1 && end - gt - 1 <= kTeXAnnotationMaxBytes) {
            std::string qnf;
            if (ImportLatexWithTeXRoute(eqn, text.substr(gt + 1, end - gt - 1), qnf) == LatexStep::Converted) {
                out = Converted(std::move(qnf));
                return true;
            }
        }
    }
    // 6.3 The MathML itself.
    st_import_param param = PasteImportParams();
    param.bLocalDTD = pastePrefs().ignoreDTDOverInternet ? 1 : 0;
    param.szDTDPath = pasteServices().mathmlDTDPath ? pasteServices().mathmlDTDPath() : std::string();
    const uint64_t started = PasteTicks();
    std::string qnf;
    if (ImportFromMathML(text, qnf, param)) {
        out = Converted(std::move(qnf));
        return true;
    }
    if (PasteTicks() - started >= kSlowMathMLTicks) NoteAlertToUser(kImportMessages, kMsgMathMLSlow);
    const CMlError* err = CMlSingleton<CMlError>::GetInstance();
    // A text refused for its size or depth is refused for that alone: the
    // advice on missing tags and encodings would send the user after a
    // fault the text does not have.
    if (FailedForItsSize())
        say_alert("Error while importing MathML.\n\n%s", err->UserText().c_str());
    else
        say_alert("Error while importing MathML.\nMake sure it has all the required tags and valid expressions. Or "
                  "try again with a different text encoding from your editor.\n\n%s",
                  err->UserText().c_str());
    // The text is MathML and its reader refused it: the paste ends here,
    // with nothing inserted (its source read as another format is not what
    // was copied).
    said = true;
    return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether a text marks its math as AsciiMath: "amath" (up to "endamath"),
// or a pair of backquotes.
bool MarksAsciiMath(std::string_view text) {
    const std::size_t quote = text.find('`');
    return Contains(text, "amath") || (quote != npos && text.find('`', quote + 1) != npos);
}

// Whether a lower-cased text holds, as a word of its own, one of the words
// spoken text says a table with ("table 2 by 2 row 1 column 1 a …"), a
// script, an integral or a root with ("integral sub 0 super 1, x", "x sub i
// super 2", "x to-the-power-of n", "cuberoot x"): words AsciiMath has no
// meaning for.  Inside another word ("arrow", "tablet", "superb") they mark
// nothing.
bool HasSpokenWord(std::string_view lower) {
    static constexpr std::string_view kWords[] = {"table",    "row",      "column",     "super",    "subsuper",
                                                  "power",    "integral", "fraction",   "squareroot", "cuberoot",
                                                  "quadroot", "newline",  "prime",      "cubed"};
    std::size_t at = 0;
    while (at < lower.size()) {
        while (at < lower.size() && !std::isalpha(static_cast<unsigned char>(lower[at]))) ++at;
        std::size_t end = at;
        while (end < lower.size() && std::isalpha(static_cast<unsigned char>(lower[end]))) ++end;
        const std::string_view word = lower.substr(at, end - at);
        for (const std::string_view w : kWords)
            if (word == w) return true;
        at = end;
    }
    return false;
}

// Step 9: "_", "^" and web addresses go in as they are typed.
bool IsShortForm(const std::string& text) {
    if (text.size() > kShortFormMaxBytes) return false;
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    const std::string_view t(text.data() + b, e - b);
    return t == "_" || t == "^" || t.starts_with("http") || t.starts_with("www") || t.starts_with("ftp");
}

// The LaTeX reader reads a text's first formula: what that leaves of the
// pasted text (its further formulas, the text around them) is said beside
// the reader's own notes.
void SayLeftOut(const std::string& latex, std::string& notes) {
    uint16_t count = 0;
    std::string outside;
    if (!LatexLeftOut(latex, count, outside) || count == 0) return;
    std::string said;
    if (count > 1) said = "The pasted text holds " + std::to_string(count) + " formulas: only the first was pasted.";
    if (!outside.empty()) {
        // A long text is named by its start, cut between characters.
        constexpr std::size_t kNamedBytes = 120;
        if (outside.size() > kNamedBytes) {
            std::size_t cut = kNamedBytes;
            while (cut > 0 && (static_cast<unsigned char>(outside[cut]) & 0xC0) == 0x80) --cut;
            outside = outside.substr(0, cut) + "...";
        }
        if (!said.empty()) said += '\n';
        said += "Text outside the formula was left out: " + outside;
    }
    if (said.empty()) return;
    notes = notes.empty() ? AlertText(said) : notes + "\n" + AlertText(said);
}

// Step 10: LaTeX (or TeX), spoken English or AsciiMath.  `said` is set when
// the text's reader refused it and the user was told why: a text taken as
// LaTeX that the LaTeX reader (or the TeX parser) refuses, a text marked as
// AsciiMath that its reader refuses, a text refused for its size or depth
// (a table past the readers' caps among them).  Other spoken English and
// AsciiMath are told apart by trying them: a text one of them cannot read
// is tried as the other.
bool FromMathText(CEqn& eqn, const std::string& text, PasteSource& out, bool& said) {
    // The en dash and the middle dot of typed math stand for minus and
    // times; the formula's text keeps them.
    std::string copy = WithTypedStandIns(text, StandInSyntax::Latex);
    const bool latex = IsLatexString(copy);
    if (!latex) copy = WithTypedStandIns(text, StandInSyntax::AsciiMath);
    st_import_param param = PasteImportParams();
    param.bOmitAsterisk = pastePrefs().omitAsterisk;
    param.bAcceptAnyText = 0;
    std::string qnf;
    if (latex) {
        std::string tex;
        bool isTeX = false;
        if (!ImportFromLatex(copy, qnf, param, isTeX, tex)) {
            SayImportError(kMsgLatexFailed);
            // Taken as LaTeX and refused: not read again as another format
            // nor inserted as its source.
            said = true;
            return false;
        }
        if (!isTeX) {
            out = Converted(std::move(qnf));
            SayLeftOut(copy, out.notes);
            return true;
        }
        // What the LaTeX reader said of the text stays its note.
        std::string notes = ReaderNotes();
        SayLeftOut(copy, notes);
        if (tex.find('$') == npos) tex = "$" + tex + "$";
        if (TeXToQNF(eqn, tex, qnf) != LatexStep::Converted) {
            NoteAlertToUser(kImportMessages, kMsgTeXParseFailed);
            said = true;
            return false;
        }
        out = LoadedQnf(std::move(qnf), false);
        out.notes = notes;
        return true;
    }
    // A text that marks its math as AsciiMath ("amath", backquotes) is read
    // as AsciiMath alone: its refusal ends the paste, with its reason.
    if (MarksAsciiMath(copy)) {
        if (ImportFromAsciiMath(copy, qnf, param)) {
            out = Converted(std::move(qnf));
            return true;
        }
        SayImportError(kMsgTextFailed);
        said = true;
        return false;
    }
    std::string lower = copy;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kSpokenWords[] = {"text:",   "plus",     "minus",  "equals", "times",   "multipl",
                                               "divide",  "subtract", "square", " over ", "capital", "less",
                                               "greater", "left",     "right",  "add"};
    const bool spoken = std::any_of(std::begin(kSpokenWords), std::end(kSpokenWords),
                                    [&](const char* w) { return Contains(lower, w); }) ||
                        HasSpokenWord(lower);
    using Import = bool (*)(const std::string&, std::string&, const st_import_param&);
    const Import first = spoken ? &ImportFromMathSpeech : &ImportFromAsciiMath;
    const Import second = spoken ? &ImportFromAsciiMath : &ImportFromMathSpeech;
    for (const Import import : {first, second}) {
        if (import(copy, qnf, param)) {
            out = Converted(std::move(qnf));
            return true;
        }
        if (FailedForItsSize()) {
            SayImportError(kMsgTextFailed);
            said = true;
            return false;
        }
    }
    return false;
}

// Step 11: printable ASCII with tabs and line ends goes in as characters.
bool FromPlainText(CEqn& eqn, const std::string& text, PasteSource& out) {
    if (text.size() > kPlainTextMaxBytes) return false;
    for (unsigned char c : text)
        if (!((c >= 32 && c <= 127) || c == '\t' || c == '\n' || c == '\r')) return false;
    std::string qnf;
    if (ConvertTextToQNF(eqn, text, qnf) != 0) return false;
    out = LoadedQnf(std::move(qnf), false);
    return true;
}

} // namespace

PasteSource RecognisePastedText(CEqn& eqn, qn::Clipboard& clipboard, std::string text, TextOrigin origin,
                                bool fromDrop) {
    PasteSource out;
    if (text.empty()) return FinalFailure(fromDrop);
    const bool markupChecks = text.size() >= kMarkupCheckMinBytes;
    if (markupChecks && text.size() <= kPercentDecodeMaxBytes && origin != TextOrigin::MathMLFlavor)
        PercentDecode(text);
    std::replace(text.begin(), text.end(), '\0', ' ');

    MathTypeRefusal mathType;
    if (markupChecks && FromMathTypeMarkers(text, out, mathType)) return out;
    // Wiki tags say their text is LaTeX whatever its length: a short formula
    // in them ("[math]x^3[/math]") is shorter than the other markup checks'
    // texts.
    bool converted = false;
    if (FromWikiLatex(text, converted, out)) return converted ? out : PasteSource{PasteEnd::Failed, {}, false, {}};
    if (markupChecks) {
        bool refused = false;
        if (FromMathML(eqn, text, out, refused)) return out;
        if (refused) return PasteSource{PasteEnd::Failed, {}, false, {}};
    }
    // 7. Own data in its web form.
    const std::size_t web = text.find("QNF.");
    if (web != npos) {
        std::string qnf;
        if (UnpackOwnData(std::string_view(text).substr(web), qnf)) return LoadedQnf(std::move(qnf), true);
    }
    // 8. QNF text, also as the comment lines of our own LaTeX.
    const std::size_t info = text.find("\\INFORMATION");
    if (info != npos) {
        if (auto commented = mlown::QnfFromTeXComments(text)) return LoadedQnf(std::move(*commented), true);
        const std::size_t content = text.find("\\CONTENT", info);
        if (content != npos && text.find("\\B", content) != npos) return LoadedQnf(std::move(text), true);
    }
    // MathType data its reader refused is not pasted as its characters: the
    // refusal is said and ends the paste.  MathML or own data beside the
    // markers has been read above; LaTeX beside them (a translator's output,
    // the data in a comment) is read below.
    if (mathType.refused && !IsLatexString(text)) {
        mathType.Say();
        return PasteSource{PasteEnd::Failed, {}, false, {}};
    }
    // 9. Short forms typed as they are.
    if (IsShortForm(text)) return PlainTextRoute(eqn, clipboard, &text, fromDrop);
    // 10. and 11.
    bool said = false;
    if (FromMathText(eqn, text, out, said)) return out;
    if (said) return PasteSource{PasteEnd::Failed, {}, false, {}};
    if (FromPlainText(eqn, text, out)) return out;
    return FinalFailure(fromDrop);
}

} // namespace qn_actions
