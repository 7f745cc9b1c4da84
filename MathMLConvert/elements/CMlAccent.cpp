#include "MathMLConvert/elements/CMlAccent.h"

#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

namespace {

// The name an upper accent that the text formats cannot write is warned by.
const char* UpperAccentNotConverted(int kind) {
    switch (kind) {
    case 11: return "check";
    case 13: return "brave";
    case 14: return "acute";
    case 16: return "grave";
    case 19: return "upper hacute accent";
    case 20: return "upper circle accent";
    case 25: return "frawn";
    default: return "special upper accent";
    }
}

// The spacing mark of an upper accent that AsciiMath has no accent word
// for, set over the box with "overset"; null for the others.
const char* AsciiMathAccentMark(int kind) {
    switch (kind) {
    case 11: return "\u02C7"; // check (caron)
    case 13: return "\u02D8"; // breve
    case 14: return "\u00B4"; // acute
    case 16: return "\u02CB"; // grave: the backquote would end the AsciiMath text
    case 19: return "\u02DD"; // double acute
    case 20: return "\u02DA"; // ring
    default: return nullptr;
    }
}

// A mark set beside its box (before it or after it, as a prime is) in the
// forms the text formats write inside a script; null for a kind without a
// mark.  The LaTeX of a spacing accent is the character in text; the
// reversed prime and the check are amssymb's.
struct SideMark {
    const char* latex;
    const char* asciiMath;
    bool amssymb = false;
};

SideMark SideMarkOf(int kind) {
    switch (kind) {
    case 2: return {"\\text{\u00AF}", "\u00AF"}; // bar
    case 3: return {"\\rightarrow", "->"};
    case 4: return {"\\text{\u02DC}", "\u02DC"}; // tilde
    case 5: return {"\\prime", "'"};
    case 6: return {"\\prime\\prime", "''"};
    case 7: return {"\\prime\\prime\\prime", "'''"};
    case 8: return {"\\text{\u02D9}", "\u02D9"}; // dot
    case 9: return {"\\text{\u00A8}", "\u00A8"}; // double dot
    case 11: return {"\\checkmark", "\u2713", true};
    case 12: return {"\\text{\u02C6}", "\u02C6"}; // hat
    case 13: return {"\\text{\u02D8}", "\u02D8"}; // breve
    case 14: return {"\\text{\u00B4}", "\u00B4"}; // acute
    case 16: return {"\\backprime", "\u2035", true}; // reversed prime
    case 19: return {"\\text{\u02DD}", "\u02DD"}; // double acute
    case 20:
    case 21: return {"\\circ", "\u00B0"}; // ring, degree sign
    default: return {nullptr, nullptr};
    }
}

// The package bit of amsmath and amssymb.
constexpr uint32_t kAmsPackages = 0x1;

} // namespace

using namespace mlelem;

CMlAccent::CMlAccent(int position, int kind, int templateNumber)
    : m_iPosition(position), m_iAccentKind(kind), m_iTemplateNumber(templateNumber), m_pBox(new CMlBox()) {
    m_iType = ML_TYPE_ACCENT;
    AddChild(m_pBox);
}

CMlAccent::Place CMlAccent::GetPlace() const {
    switch (m_iPosition) {
    case kBefore: return kBefore;
    case kAfter: return kAfter;
    case kUnder: return kUnder;
    case kThrough: return kThrough;
    default: return kOver;
    }
}

void CMlAccent::WarnThroughLeftOut() const {
    if (m_iAccentKind != 0) WarnNotConverted("through accent");
}

void CMlAccent::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

bool CMlAccent::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                               const st_export_param& param) const {
    if (GetPlace() == kThrough) {
        WarnThroughLeftOut();
        CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
        return m_pBox->GenerateMathML(doc, target, false, true, param);
    }
    std::string e = CMlEntities::GetAccentEntity(m_iAccentKind, param.iEntityMode);
    // Over a box the check and the grave are the accent marks, not the
    // tick ✓ and the reversed prime ‵ that the kinds stand for elsewhere.
    constexpr int kCheck = 11, kGrave = 16;
    if (GetPlace() >= kOver && m_iAccentKind == kCheck) e = "#x2C7";
    if (GetPlace() >= kOver && m_iAccentKind == kGrave) e = "#x60";
    if (e == "?") {
        e = "#x003F";
        const char* text = "The Accent is not supported. Converted to '?'";
        if (param.bWarningComment == 1) AppendWarningComment(text, m_iAccentKind, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, m_iAccentKind);
    }
    const std::string mark = "&" + e + ";";
    const Place place = GetPlace();
    const char* name = place == kBefore ? "mmultiscripts" : place == kAfter ? "msup" : place == kOver ? "mover" : "munder";

    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement el = AppendNamedElement(doc, target, name);
    if (place == kUnder) SetAttr(el, "accentunder", "true");
    if (!m_pBox->GenerateMathML(doc, el, false, true, param)) return false;
    if (place == kBefore) {
        AppendElement(doc, el, "mprescripts");
        AppendElement(doc, el, "none");
    }
    CMlXMLElement mo = AppendElement(doc, el, "mo");
    if (place != kUnder) SetAttr(mo, "accent", "true");
    // An accent over a row (an accent template, a run of characters) spans
    // the row as the editor draws it; browsers stretch only what is marked.
    if ((place == kOver || place == kUnder) && OverARow()) SetAttr(mo, "stretchy", "true");
    AppendText(doc, mo, mark);
    return true;
}

bool CMlAccent::OneCharacter() const {
    const CMlTemplate* box = m_pBox;
    while (box->GetNumOfChildren() == 1 && box->GetChild(0)->GetType() == ML_TYPE_BOX)
        box = box->GetChild(0)->AsTemplate();
    if (box->GetNumOfChildren() != 1) return false;
    const CMlBase* only = box->GetChild(0);
    if (!only || only->GetType() != ML_TYPE_CHARACTER) return false;
    const std::string& text = static_cast<const CMlCharacter*>(only)->m_strText;
    int codePoints = 0;
    for (unsigned char c : text) codePoints += (c & 0xC0) != 0x80;
    return codePoints == 1;
}

bool CMlAccent::OverARow() const {
    if (m_iTemplateNumber >= 1 || m_pBox->GetNumOfChildren() > 1) return true;
    const CMlBase* only = m_pBox->GetChild(0);
    return only && only->GetType() == ML_TYPE_CHARACTER && static_cast<const CMlCharacter*>(only)->m_strText.size() > 1;
}

std::string CMlAccent::GenerateQnf(const st_import_param& param) const {
    const std::string t = GenerateQnfTemplateAttribute(param);
    const std::string a = GenerateQnfAttribute(param, 1, true);
    const std::string b = m_pBox->GenerateQnf(param);
    const std::string nums = "(" + Dec(m_iPosition) + "," + Dec(m_iAccentKind) + ")";
    if (m_iTemplateNumber < 1) { // a plain accent, not an accent template
        std::string content = b.size() >= 4 ? b.substr(3, b.size() - 4) : std::string();
        return "\\A" + a + nums + "{" + content + "}";
    }
    return "\\T" + t + "(" + Dec(m_iTemplateNumber) + "){" + b + "\\A" + a + nums + "}";
}

std::string CMlAccent::GenerateLatex(const st_export_param_ltx& param) const {
    const std::string b = PutLatexParenthesis(m_pBox->GenerateLatex(param), 1);
    if (GetPlace() == kThrough) {
        WarnThroughLeftOut();
        return GenarateLatexAttribute(b, param);
    }
    // The mark beside the box in the options' dialect, "" for none.
    auto sideMark = [&](int kind) -> std::string {
        const SideMark m = SideMarkOf(kind);
        if (!m.latex) return std::string();
        const std::string t =
            m.amssymb ? LatexCommandOfRow(m.latex, kAmsPackages, param) : LatexWithTextCommand(m.latex, param);
        return t == "?" ? std::string() : t; // a sign the dialect cannot load
    };
    std::string t;
    const char* warn = nullptr;
    const int k = m_iAccentKind;
    const Place place = GetPlace();
    if (place == kOver) {
        switch (k) {
        case 2: t = "\\bar" + b; break;
        case 3: t = "\\vec" + b; break;
        case 4: t = "\\tilde" + b; break;
        case 8: t = "\\dot" + b; break;
        case 9: t = "\\ddot" + b; break;
        case 10: t = "\\dddot" + b; break;
        case 11: t = "\\check" + b; break;
        case 12: t = "\\hat" + b; break;
        case 13: t = "\\breve" + b; break;
        case 14: t = "\\acute" + b; break;
        case 16: t = "\\grave" + b; break;
        case 19: warn = "upper hacute accent"; break;
        case 20: warn = "upper circle accent"; break;
        case 25: warn = "frawn"; break;
        default: warn = "special upper accent"; break;
        }
    } else if (place == kUnder) {
        // The mark under the box, with amsmath's \underset.
        if (const std::string mark = sideMark(k); !mark.empty()) {
            if (param.iDialect < 2 && !(param.ulPackages & kAmsPackages)) {
                NoteLatexPackages(kAmsPackages);
                if (param.bDocument != 1)
                    SetWarning("The LaTeX command needs a package",
                               "\\underset" + GetAvailablePackageComment(kAmsPackages));
            }
            t = "\\underset{" + mark + "}" + b;
        } else {
            warn = "lower accent";
        }
    } else if (place == kAfter) {
        // Apostrophes are the primes LaTeX raises as superscripts; any other
        // mark after the box is its superscript.
        if (k == 5)
            t = b + "'";
        else if (k == 6)
            t = b + "''";
        else if (k == 7)
            t = b + "'''";
        else if (k == 21)
            t = "\\mathop " + b + "\\nolimits^{\\circ}";
        else if (const std::string mark = sideMark(k); !mark.empty())
            t = b + "^{" + mark + "}";
        else
            warn = "right accent";
    } else {
        // A mark before the box is a superscript on nothing before it.
        if (const std::string mark = sideMark(k); !mark.empty())
            t = "{}^{" + mark + "}" + b;
        else
            warn = "left accent";
    }
    // An accent LaTeX has no form for is said; its box stays.
    if (warn) t = LatexNotConverted(param, warn) + b;
    return GenarateLatexAttribute(t, param);
}

std::string CMlAccent::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const int k = m_iAccentKind;
    const Place place = GetPlace();
    if (place == kThrough) {
        WarnThroughLeftOut();
        return m_pBox->GenerateAsciiMath(param);
    }
    if (place == kUnder) {
        const char* mark = SideMarkOf(k).asciiMath;
        if (!mark) {
            WarnNotConverted("lower accent");
            return m_pBox->GenerateAsciiMath(param);
        }
        return std::string(" underset(") + mark + ")(" + TrimString(m_pBox->GenerateAsciiMath(param)) + ") ";
    }
    if (place == kOver) {
        const char* cmd = nullptr;
        switch (k) {
        case 2: cmd = "bar"; break;
        case 3: cmd = "vec"; break;
        case 4: cmd = "tilde"; break;
        case 8: cmd = "dot"; break;
        case 9: cmd = "ddot"; break;
        case 10: cmd = "dddot"; break;
        case 12: cmd = "hat"; break;
        default: break;
        }
        if (k == 3) return AsciiMathVector(m_pBox->GenerateAsciiMath(param));
        if (cmd) return cmd + AsciiMathArgument(m_pBox->GenerateAsciiMath(param));
        if (const char* mark = AsciiMathAccentMark(k))
            return std::string(" overset(") + mark + ")(" + TrimString(m_pBox->GenerateAsciiMath(param)) + ") ";
        WarnNotConverted(UpperAccentNotConverted(k));
        return m_pBox->GenerateAsciiMath(param);
    }
    const char* mark = SideMarkOf(k).asciiMath;
    if (!mark) {
        WarnNotConverted(place == kBefore ? "left accent" : "right accent");
        return m_pBox->GenerateAsciiMath(param);
    }
    std::string b = m_pBox->GenerateAsciiMath(param);
    // Several units are one group, the mark's base.
    if (!OneCharacter()) b = "{:" + b + ":}";
    // A mark before the box is a superscript on nothing before it.
    if (place == kBefore) return std::string(" {::}^(") + mark + ")" + b;
    // Primes follow their base as AsciiMath writes them.
    if (k == 5 || k == 6 || k == 7) return b + mark;
    return b + "^(" + mark + ") ";
}

std::string CMlAccent::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const int k = m_iAccentKind;
    const Place place = GetPlace();
    if (place == kThrough) {
        WarnThroughLeftOut();
        return m_pBox->GenerateWolframAlpha(param);
    }
    if (place == kUnder) {
        // The mark is said; its box stays.
        WarnNotConverted("lower accent");
        return m_pBox->GenerateWolframAlpha(param);
    }
    if (place == kOver) {
        const char* m = nullptr;
        switch (k) {
        case 2: m = "_"; break; // the bar: OverBar
        case 3: m = "\\[RightArrow]"; break;
        case 4: m = "\\[Tilde]"; break;
        case 8: m = "\\[Bullet]"; break;
        case 12: m = "\\[Wedge]"; break;
        case 14: m = "'"; break;
        case 19: m = "\""; break;
        case 20: m = "degree"; break;
        case 26: m = "\\[LeftRightArrow]"; break;
        case 27: m = "\\[LeftArrow]"; break;
        case 28: m = "\\[RightVector]"; break;
        case 29: m = "\\[LeftVector]"; break;
        default: break;
        }
        if (!m) {
            // The accent is said; its box stays.
            WarnNotConverted(UpperAccentNotConverted(k));
            return m_pBox->GenerateWolframAlpha(param);
        }
        if (k == 2) return "OverBar[" + RemoveParenthesisAndTrim(m_pBox->GenerateWolframAlpha(param)) + "]";
        return "OverScript[" + RemoveParenthesisAndTrim(m_pBox->GenerateWolframAlpha(param)) + "," + m + "]";
    }
    std::string r;
    if (k == 5 || k == 6 || k == 7 || k == 21) {
        const std::string b = m_pBox->GenerateWolframAlpha(param);
        r = k == 5 ? b + "'" : k == 6 ? b + "''" : k == 7 ? b + "'''" : b + "Degree";
        if (place == kBefore) WarnNotConverted("script");
    } else {
        WarnNotConverted("script");
        r = m_pBox->GenerateWolframAlpha(param);
    }
    return r;
}

std::string CMlAccent::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const int k = m_iAccentKind;
    auto W = [&](const char* w) { return AddDash(w, param, 0); };
    const Place place = GetPlace();
    if (place == kThrough) {
        WarnThroughLeftOut();
        return m_pBox->GenerateMathSpeech(param);
    }
    if (place == kUnder) {
        WarnNotConverted("lower accent");
        return m_pBox->GenerateMathSpeech(param);
    }
    if (place == kOver) {
        const char* word = nullptr;
        switch (k) {
        case 2: word = "bar"; break;
        case 4: word = "tilde"; break;
        case 8: word = "dot"; break;
        case 9: word = "double dot"; break;
        case 10: word = "triple dot"; break;
        case 12: word = "hat"; break;
        case 20: word = "degree"; break;
        default: break;
        }
        if (word) return m_pBox->GenerateMathSpeech(param) + AddDash("over", param, 3) + W(word);
        if (k == 3) return m_pBox->GenerateMathSpeech(param) + AddDash("vector", param, 1);
        WarnNotConverted(UpperAccentNotConverted(k));
        return m_pBox->GenerateMathSpeech(param);
    }
    const char* word = nullptr;
    switch (k) {
    case 5: word = "prime"; break;
    case 6: word = "double prime"; break;
    case 7: word = "triple prime"; break;
    case 21: word = "degree"; break;
    default: break;
    }
    if (word) return m_pBox->GenerateMathSpeech(param) + AddDash(word, param, 1);
    WarnNotConverted(place == kBefore && k == 16 ? "left bprime accent" : "accent");
    return m_pBox->GenerateMathSpeech(param);
}
