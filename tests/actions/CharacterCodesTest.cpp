// Every character of the Basic Multilingual Plane that the editor holds
// arrives as itself on the editor's own path: typed, saved, opened again,
// copied in each text format (MathML, LaTeX, AsciiMath, spoken text) and
// pasted back.  The codes go 1,024 to a document; for each document:
//
// 1. every code is typed (those with no character to type, the controls and
//    noncharacters, are refused and counted);
// 2. the saved text holds no control byte inside its content, and opened
//    again it holds the same characters (kind and code) in the same order;
// 3. each format's formula holds every two-byte character of the document as
//    itself (its UTF-8, or a numeric character reference), but for the few a
//    writer spells its own way (kSpelledOtherwise);
// 4. the MathML and LaTeX copies, pasted back, give the same characters in
//    the same order (their own QNF data); the AsciiMath and spoken texts,
//    pasted back, give every two-byte character again but for those spelled
//    otherwise (ASCII, a document of its own, is not pasted back from these
//    two: its signs are their syntax).
//
// Codes whose bytes hold a line end (č, Њ, ℊ, the Gurmukhi and Malayalam
// blocks) were lost or garbled in every export; those with an escaped ')'
// after a byte of 128 or more (U+8029, Ｉ) ended their run on opening; the
// bytes of 128 or more were lost from the MathML and LaTeX copies' own data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"
#include "foundation/MathAlphanumerics.h"
#include "foundation/TextConvert.h"
#include "model/EqTypes.h"
#include "model/FoundationGlue.h"
#include "model/NodeFactory.h"
#include "model/QnfText.h"
#include "tests/actions/EditFixture.h"

// (A named namespace: the files of a test executable are compiled together.)
namespace character_codes {

constexpr uint32_t kCodesPerDocument = 1024;

struct HeldCharacter {
    uint32_t kind; // EQCHAR_*
    uint32_t code;
    bool operator==(const HeldCharacter&) const = default;
};
void PrintTo(const HeldCharacter& c, std::ostream* os) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "kind %u code U+%04X", c.kind, c.code);
    *os << buf;
}

void CollectCharacters(CEq* n, std::vector<HeldCharacter>& out) {
    for (; n; n = n->m_Next) {
        if (n->m_Type == EQ_CHAR) out.push_back({n->m_SubType, n->m_Code});
        CollectCharacters(n->m_Child, out);
    }
}

std::vector<HeldCharacter> CharactersOf(CEqEdit& e) {
    std::vector<HeldCharacter> out;
    CollectCharacters(e.m_Root, out);
    return out;
}

// The codes with no character to type: controls, surrogate halves,
// noncharacters.
bool NothingToType(uint32_t u) {
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || (u >= 0xD800 && u <= 0xDFFF) ||
           (u >= 0xFDD0 && u <= 0xFDEF) || u > 0xFFFD;
}

enum Format { kMathML, kLaTeX, kAsciiMath, kSpoken, kFormats };
const char* const kFormatNames[kFormats] = {"MathML", "LaTeX", "AsciiMath", "spoken text"};

// Two-byte characters a format writes in its own spelling, not as the
// character itself.
struct Spelling {
    Format format;
    std::vector<uint32_t> codes;
    const char* how;
};
const Spelling kSpelledOtherwise[] = {
    {kLaTeX,
     {0x00D0, 0x00DD, 0x00DE, 0x00FD, 0x00FE, 0x0160, 0x0161, 0x017D, 0x017E, 0x2665, 0x2666, 0x2980},
     "the LaTeX command for the letter or sign (\\DH, \\'{Y}, \\v{S}, \\varheartsuit, \\vert\\vert\\vert)"},
    {kLaTeX, {0x00AD}, "the soft hyphen as LaTeX's \\-"},
    {kLaTeX, {0xFFFD}, "the replacement character: not written, and said so"},
    {kAsciiMath, {0x00AD}, "the soft hyphen as a hyphen"},
    {kSpoken, {0x00AD}, "the soft hyphen as a hyphen"},
    {kSpoken, {0x00BC, 0x00BD, 0x00BE}, "the fractions as words (one-quarter)"},
    {kSpoken, {0x00DD, 0x00FD}, "Y with acute as words (Y over acute)"},
};

bool SpelledOtherwise(Format f, uint32_t code) {
    for (const Spelling& s : kSpelledOtherwise)
        if (s.format == f && std::find(s.codes.begin(), s.codes.end(), code) != s.codes.end()) return true;
    return false;
}

// Whether the text holds the character: its UTF-8 or a numeric reference.
bool Holds(const std::string& text, uint32_t code) {
    std::string utf8;
    qn::appendUtf8(utf8, char32_t(code));
    if (text.find(utf8) != std::string::npos) return true;
    char ref[3][16];
    std::snprintf(ref[0], sizeof ref[0], "&#x%x;", code);
    std::snprintf(ref[1], sizeof ref[1], "&#x%X;", code);
    std::snprintf(ref[2], sizeof ref[2], "&#%u;", code);
    for (const char* r : ref)
        if (text.find(r) != std::string::npos) return true;
    return false;
}

class QuietAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest&) override { return 1; }
    void beep() override {}
};

std::string Hex(uint32_t code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", code);
    return buf;
}

class CharacterCodes : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        m_Previous = qn::setAlertService(&m_Alerts);
        CMlInstallQnfReaders();
        CMlInstallMathMLReader();
        CMlInstallLatexReader();
        CMlInstallAsciiMathReader();
        CMlInstallMathSpeechReader();
    }
    void TearDown() override {
        qn::setAlertService(m_Previous);
        EditTest::TearDown();
    }

    std::string Clipboard() {
        const auto size = qn::defaultClipboard().flavorSize(qn_fourcc("utf8"));
        if (!size) return {};
        std::string text(*size, '\0');
        qn::defaultClipboard().readFlavor(qn_fourcc("utf8"), text.data(), text.size());
        return text;
    }

    // The characters a text pasted into an empty equation gives.
    std::vector<HeldCharacter> PastedBack(const std::string& text, const std::string& what) {
        const qn_actions::PasteSource source =
            qn_actions::RecognisePastedText(*ed, qn::defaultClipboard(), text, qn_actions::TextOrigin::Text, false);
        EXPECT_EQ(source.end, qn_actions::PasteEnd::Load) << what;
        CEqEdit back;
        CEq* root = back.eq_load(std::string_view(source.qnf), EQSIZE_FULL);
        EXPECT_NE(root, nullptr) << what;
        if (!root) return {};
        back.SetContent(root, 1);
        return CharactersOf(back);
    }

    // Takes the codes from `first` to `last` through every step, counting
    // those typed.  `signsAreSyntax`: the codes are ASCII, whose signs are
    // the syntax of AsciiMath and spoken text, which are not pasted back.
    void Check(uint32_t first, uint32_t last, size_t& typedCount, bool signsAreSyntax = false) {
        typedCount = 0;
        for (uint32_t from = first; from <= last; from += kCodesPerDocument) {
            const uint32_t to = std::min(last, from + kCodesPerDocument - 1);
            SCOPED_TRACE("the document of " + Hex(from) + " to " + Hex(to));
            // 1. Typed.
            ed = std::make_unique<CEqEdit>();
            Load("\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{}\r}\r");
            for (uint32_t u = from; u <= to; ++u) {
                const bool typed = ed->ETypeUnicode(char32_t(u));
                EXPECT_EQ(typed, !NothingToType(u)) << Hex(u);
                typedCount += typed ? 1 : 0;
            }
            const std::vector<HeldCharacter> typed = CharactersOf(*ed);
            if (typed.empty()) continue;
            CheckHeld(typed, signsAreSyntax);
        }
    }

    // Steps 2 to 4 for the document the editor holds, whose characters are
    // `typed`.
    // `byName`: two-byte characters that typing makes symbols (Greek
    // letters, combining accents), which LaTeX, AsciiMath and spoken text
    // write by the symbol's name.
    void CheckHeld(const std::vector<HeldCharacter>& typed, bool signsAreSyntax = false,
                   const std::set<uint32_t>& byName = {}) {
        const auto spelledOtherwise = [&](Format f, uint32_t code) {
            return SpelledOtherwise(f, code) || (f != kMathML && byName.count(code) != 0);
        };
        // The codes of its two-byte characters.
        std::vector<uint32_t> twoByte;
        for (const HeldCharacter& c : typed)
            if (c.kind == EQCHAR_TWOBYTE) twoByte.push_back(c.code);

        // 2. Saved and opened again.
        const std::string saved = Qnf();
        const size_t open = saved.find("\\CONTENT\r{\r"), close = saved.rfind("\r}\r");
        ASSERT_NE(open, std::string::npos);
        ASSERT_NE(close, std::string::npos);
        for (size_t i = open + 11; i < close; ++i)
            ASSERT_GE(static_cast<unsigned char>(saved[i]), 0x20) << "a control byte at " << i;
        auto opened = std::make_unique<CEqEdit>();
        CEq* root = opened->eq_load(std::string_view(saved), EQSIZE_FULL);
        ASSERT_NE(root, nullptr);
        opened->SetContent(root, 1);
        ASSERT_EQ(CharactersOf(*opened), typed) << "opened again";
        ed = std::move(opened);

        // 3 and 4. Each format.
        const std::function<bool()> copies[kFormats] = {
            [&] { return ed->ed_copyAsMathML(); },
            [&] { return ed->ed_copyAsLaTeX(1); },
            [&] { return ed->ed_copyAsAsciiMath(); },
            [&] { return ed->ed_copyAsSpeechText(); },
        };
        for (int f = 0; f < kFormats; ++f) {
            SCOPED_TRACE(kFormatNames[f]);
            const Format format = Format(f);
            ed->ed_select_all();
            ASSERT_TRUE(copies[f]());
            const std::string text = Clipboard();
            // The formula: the text without the QNF data it carries.
            std::string formula = text;
            for (const char* mark : {"%Quillnote", "<annotation"})
                if (const size_t cut = formula.find(mark); cut != std::string::npos) formula.erase(cut);
            for (const uint32_t code : twoByte) {
                if (!spelledOtherwise(format, code)) {
                    EXPECT_TRUE(Holds(formula, code)) << Hex(code) << " is not in the " << kFormatNames[f];
                }
            }
            if (format == kMathML || format == kLaTeX) {
                EXPECT_EQ(PastedBack(text, kFormatNames[f]), typed) << "pasted back";
                continue;
            }
            if (signsAreSyntax) continue;
            const std::vector<HeldCharacter> back = PastedBack(text, kFormatNames[f]);
            std::multiset<uint32_t> backTwoByte;
            for (const HeldCharacter& c : back)
                if (c.kind == EQCHAR_TWOBYTE) backTwoByte.insert(c.code);
            for (const uint32_t code : twoByte) {
                if (spelledOtherwise(format, code)) continue;
                const auto at = backTwoByte.find(code);
                EXPECT_NE(at, backTwoByte.end()) << Hex(code) << " did not come back";
                if (at != backTwoByte.end()) backTwoByte.erase(at);
            }
        }
    }

    // The Latin codes 256 to 1279 that a character run of a file written
    // elsewhere carries as two bytes (a byte of 1 to 4, then the low byte):
    // opened, each is the character its Unicode number gives, and then goes
    // through steps 2 to 4.  The codes 301, 464 and 465 are the Space
    // palette's dashes, no Unicode characters; a zero low byte cannot stand
    // in a text.
    void CheckTwoByteLatinRuns() {
        std::string run, numbers;
        std::set<uint32_t> byName;
        const std::string head = "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{";
        Load(head + "}\r}\r");
        for (uint32_t code = 0x100; code <= 0x4FF; ++code) {
            if ((code & 0xFF) == 0 || code == 301 || code == 464 || code == 465) continue;
            ASSERT_TRUE(ed->ETypeUnicode(char32_t(code))) << Hex(code);
            if (ed->m_CurrentNode && ed->m_CurrentNode->m_SubType == EQCHAR_SYMBOL) byName.insert(code);
            const unsigned char low = static_cast<unsigned char>(code & 0xFF);
            run += static_cast<char>(code >> 8);
            if (qnf::is_reserved(low)) run += '\\';
            run += static_cast<char>(low);
            if (!numbers.empty()) numbers += ',';
            numbers += std::to_string(code);
        }
        ed = std::make_unique<CEqEdit>();
        Load(head + "\\u(" + numbers + ")}\r}\r");
        const std::vector<HeldCharacter> expected = CharactersOf(*ed);
        ASSERT_EQ(expected.size(), 0x400u - 4 - 3);
        ed = std::make_unique<CEqEdit>();
        Load(head + "\\C(" + run + ")}\r}\r");
        ASSERT_EQ(CharactersOf(*ed), expected) << "the two bytes read as the Unicode number";
        CheckHeld(expected, false, byName);
    }

    // A copied text without the equation's own data that it carries (the
    // MathML annotation, the LaTeX comment lines): the formula alone.
    static std::string WithoutOwnData(std::string text) {
        if (const size_t at = text.find("<annotation"); at != std::string::npos) {
            const size_t end = text.find("</annotation>", at);
            text.erase(at, end == std::string::npos ? std::string::npos : end + 13 - at);
        }
        std::string out;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            if (text.compare(at, 10, "%Quillnote") != 0) out.append(text, at, end - at);
            at = end;
        }
        return out;
    }

    // What a character beyond the 16-bit codes is held as: its letter
    // (kind and code), its alphabet (a style of 33 to 37, else -1) and its
    // bold; "?" when the equation could not hold it.
    struct Look {
        uint32_t kind, code;
        int alphabet;
        bool bold;
        bool italic = false; // of an alphabet's letter (sans-serif italic)
        // Of a Greek letter (and ∂, ∇, a symbol or two-byte character): its
        // own face (bold 1, italic 2) and whether it names a font of its own
        // (upright bold small letters).
        int greekFace = 0;
        bool greekFont = false;
        bool operator==(const Look&) const = default;
    };
    static std::string Describe(const Look& l) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "kind %u code %u alphabet %d%s%s greek face %d%s", l.kind, l.code, l.alphabet,
                      l.bold ? " bold" : "", l.italic ? " italic" : "", l.greekFace, l.greekFont ? " own font" : "");
        return buf;
    }
    // The look a Greek letter of the alphabets (and ∂, ∇, ı, ȷ) is held in:
    // its bold and its slant, a small letter's slant being its style's; an
    // upright bold small letter in the upright bold member of its family.
    // A sans-serif letter is the bold one.
    static void WantGreek(const qn::MathLetter& letter, Look& want) {
        const bool small = want.kind == EQCHAR_SYMBOL && eq_greek_symbol(want.code, true);
        const bool bold = letter.bold || letter.alphabet >= 0;
        want.greekFace = (bold ? 1 : 0) | (letter.italic && !small ? 2 : 0);
        want.greekFont = small && bold && !letter.italic;
    }
    // `last`: the look of the equation's last character, not of its only one.
    static bool LookOf(CEqEdit& e, Look& out, bool last = false) {
        std::vector<CEq*> nodes;
        const std::function<void(CEq*)> walk = [&](CEq* n) {
            for (; n; n = n->m_Next) {
                if (n->m_Type == EQ_CHAR) nodes.push_back(n);
                walk(n->m_Child);
            }
        };
        walk(e.m_Root);
        if (nodes.empty() || (!last && nodes.size() != 1)) return false;
        const CEq* n = nodes.back();
        const bool alphabet = n->m_Style >= EQSTYLE_BLACKBOARD;
        const int face = (n->m_Flags & EQF_FACE) ? qn_model::font_face(n->m_CharInfo) : 0;
        out = {n->m_SubType, n->m_Code, alphabet ? int(n->m_Style) : -1, (face & 1) != 0, alphabet && (face & 2) != 0};
        if (n->m_SubType != EQCHAR_ENGLISH) {
            out.greekFace = face & 3;
            out.greekFont = (n->m_Flags & EQF_FONT) != 0;
        }
        return true;
    }

    // Each code typed, and pasted as LaTeX, as MathML and as a bare text:
    // a mathematical letter or digit is its letter in its face and alphabet
    // on every route; any other is refused when typed and "?" when pasted,
    // each time with a note naming its code.  The letters typed then go
    // through steps 2 to 4.
    void CheckBeyondThePlane(const std::vector<uint32_t>& codes) {
        const std::string head = "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{}\r}\r";
        std::string failures;
        int failed = 0;
        const auto fail = [&](uint32_t code, const std::string& what) {
            if (++failed <= 100) failures += Hex(code) + ": " + what + "\n";
        };
        std::string letters;
        for (const uint32_t code : codes) {
            std::string utf8;
            qn::appendUtf8(utf8, char32_t(code));
            qn::MathLetter letter;
            const bool math = qn::math_alphanumeric(char32_t(code), letter);
            char name[16];
            qn::format_code_point(char32_t(code), name);
            // Typed.
            ed = std::make_unique<CEqEdit>();
            Load(head);
            std::string refusal;
            const bool typed = ed->ETypeText(utf8, refusal);
            Look want{};
            if (math) {
                if (!typed || !LookOf(*ed, want) || (want.kind == EQCHAR_ENGLISH && want.code == '?')) {
                    fail(code, "not typed as its letter");
                    continue;
                }
                Look rule = want;
                if (want.kind != EQCHAR_ENGLISH) WantGreek(letter, rule);
                if (want.alphabet != (letter.alphabet >= 0 && want.kind == EQCHAR_ENGLISH ? letter.alphabet : -1) ||
                    want.bold != (letter.bold || (letter.alphabet >= 0 && letter.plain >= 0x80)) ||
                    want.italic != (want.alphabet >= 0 && letter.italic) || !(rule == want))
                    fail(code, "typed as " + Describe(want));
                letters += utf8;
                // A sans-serif Greek letter is held as the bold one, said.
                const bool heldBold = letter.alphabet >= 0 && letter.plain >= 0x80;
                if (heldBold != (refusal.find(name) != std::string::npos))
                    fail(code, "typed with the note \"" + refusal + "\"");
                // A Latin letter or digit written as MathML and as LaTeX and
                // read again without the equation's own data: the same
                // letter, face and alphabet.  (Greek letters and the letters
                // with a letterlike sign of their own, ℯ and ℑ, have their
                // own spellings in the formats.)
                for (const Format format : {kMathML, kLaTeX}) {
                    // (The dotless ı and ȷ are no Greek letters: Latin ones of a code of their own.)
                    if ((letter.plain >= 0x80 && want.kind == EQCHAR_ENGLISH) || letter.plain == 0x131 ||
                        letter.plain == 0x237 || (code >= 0x1D49C && code < 0x1D4D0) ||
                        (code >= 0x1D504 && code < 0x1D56C))
                        break;
                    // LaTeX has no Greek capitals that look like Latin ones
                    // (written as the Latin letters, said), no omicron and no
                    // digamma of its standard fonts.
                    if (format == kLaTeX && want.kind != EQCHAR_ENGLISH &&
                        std::u32string_view(U"ΑΒΕΖΗΙΚΜΝΟΡΤΧοϜϝ").find(letter.plain) != std::u32string_view::npos)
                        continue;
                    ed->ed_select_all();
                    if (!(format == kMathML ? ed->ed_copyAsMathML() : ed->ed_copyAsLaTeX(1))) {
                        fail(code, std::string("not copied as ") + kFormatNames[format]);
                        continue;
                    }
                    const std::string written = WithoutOwnData(Clipboard());
                    // A letter is an identifier and a digit a number, never
                    // an operator (which a browser spaces as one).
                    const bool digit = letter.plain >= '0' && letter.plain <= '9';
                    if (format == kMathML && (written.find(digit ? "<mn" : "<mi") == std::string::npos ||
                                              written.find("<mo") != std::string::npos))
                        fail(code, "written as MathML not as an identifier or number: " + written.substr(0, 300));
                    CEqEdit back;
                    const qn_actions::PasteSource source = qn_actions::RecognisePastedText(
                        back, qn::defaultClipboard(), written, qn_actions::TextOrigin::Text, false);
                    CEq* root = source.end == qn_actions::PasteEnd::Load
                                    ? back.eq_load(std::string_view(source.qnf), EQSIZE_FULL)
                                    : nullptr;
                    Look got{};
                    if (root) back.SetContent(root, 1);
                    const bool read = root && LookOf(back, got);
                    // (LaTeX has no slanted sans-serif letters: written
                    // upright, with a warning.)
                    if (read && format == kLaTeX && want.alphabet == EQSTYLE_SANSSERIF && want.italic) got.italic = true;
                    if (!read || !(got == want))
                        fail(code, std::string("written as ") + kFormatNames[format] + " and read as " +
                                       (root ? Describe(got) : std::string("nothing")) + ": " +
                                       written.substr(0, 300));
                }
            } else if (typed || refusal.find(name) == std::string::npos) {
                fail(code, "typed without a note naming it");
            }
            // Opened from a file written elsewhere that holds its number:
            // a Latin letter or digit as typed, a Greek one as the number of
            // its letter opens, in its face; any other a question mark and a
            // note naming it.
            {
                const auto open = [&](uint32_t number, Look& got, std::string& notes) {
                    auto opened = std::make_unique<CEqEdit>();
                    const std::string file =
                        head.substr(0, head.size() - 4) + "\\u(" + std::to_string(number) + ")}\r}\r";
                    CEq* root = opened->eq_load(std::string_view(file), EQSIZE_FULL);
                    notes = CEqn::LastLoadNotes();
                    if (root) opened->SetContent(root, 1);
                    return root && LookOf(*opened, got);
                };
                Look got{}, plainLook{};
                std::string notes, plainNotes;
                if (!open(code, got, notes)) {
                    fail(code, "opened as nothing");
                } else if (math && letter.plain >= 0x80) {
                    open(letter.plain, plainLook, plainNotes);
                    plainLook.bold = letter.bold || letter.alphabet >= 0;
                    if (plainLook.kind != EQCHAR_ENGLISH) WantGreek(letter, plainLook);
                    if (!(got == plainLook)) fail(code, "opened as " + Describe(got) + ", not " + Describe(plainLook));
                    if ((letter.alphabet >= 0) != (notes.find(name) != std::string::npos))
                        fail(code, "opened with the notes \"" + notes + "\"");
                } else if (math ? !(got == want)
                                : (got.kind != EQCHAR_ENGLISH || got.code != '?' ||
                                   notes.find(name) == std::string::npos)) {
                    fail(code, "opened as " + Describe(got) + " with the notes \"" + notes + "\"");
                }
            }
            // Pasted.
            const std::pair<const char*, std::string> routes[] = {
                {"LaTeX", "$$" + utf8 + "$$"},
                {"MathML", "<math><mi>" + utf8 + "</mi></math>"},
                {"text", utf8},
                {"spoken text", "x plus " + utf8},
            };
            for (const auto& [route, text] : routes) {
                ed = std::make_unique<CEqEdit>();
                Load(head);
                const qn_actions::PasteSource source = qn_actions::RecognisePastedText(
                    *ed, qn::defaultClipboard(), text, qn_actions::TextOrigin::Text, false);
                CEqEdit back;
                CEq* root = source.end == qn_actions::PasteEnd::Load ? back.eq_load(std::string_view(source.qnf), EQSIZE_FULL)
                                                                      : nullptr;
                if (!root) {
                    fail(code, std::string("pasted as ") + route + ": nothing read");
                    continue;
                }
                const std::string notes = source.notes + "\n" + CEqn::LastLoadNotes();
                back.SetContent(root, 1);
                Look got{};
                if (!LookOf(back, got, std::string(route) == "spoken text")) {
                    fail(code, std::string("pasted as ") + route + ": not one character");
                } else if (math && letter.alphabet >= 0 && letter.plain >= 0x80 &&
                           notes.find(name) == std::string::npos) {
                    fail(code, std::string("pasted as ") + route + " with no note on the sans-serif Greek letter");
                } else if (math && !(got == want) && !(code == 0x1D55C && got.kind == EQCHAR_SYMBOL)) {
                    // (LaTeX's reader takes the double-struck k for the symbol \Bbbk.)
                    fail(code, std::string("pasted as ") + route + ": " + Describe(got) + ", typed " + Describe(want));
                } else if (!math && (got.kind != EQCHAR_ENGLISH || got.code != '?' || notes.find(name) == std::string::npos)) {
                    fail(code, std::string("pasted as ") + route + ": " + Describe(got) + " with the notes \"" + notes + "\"");
                }
            }
        }
        EXPECT_EQ(failed, 0) << failures;
        // The letters typed side by side, saved, opened and copied.
        ed = std::make_unique<CEqEdit>();
        Load(head);
        std::string refusal;
        ed->ETypeText(letters, refusal);
        EXPECT_EQ(refusal.find("not typed"), std::string::npos) << refusal;
        const std::vector<HeldCharacter> typed = CharactersOf(*ed);
        CheckHeld(typed);
    }

private:
    QuietAlerts m_Alerts;
    qn::AlertService* m_Previous = nullptr;
};

// Four parts, each well within a test's time on the checked build.
TEST_F(CharacterCodes, LatinGreekCyrillicAndTheScriptsOfIndia) {
    size_t ascii = 0, typed = 0;
    Check(0x0000, 0x007F, ascii, true);
    EXPECT_EQ(ascii, 0x80u - 32 - 1); // the controls and DEL refused
    Check(0x0080, 0x0FFF, typed);
    EXPECT_EQ(typed, 0x1000u - 0x80 - 32); // the controls of Latin-1 refused
}
TEST_F(CharacterCodes, OtherScriptsSignsAndArrows) {
    size_t typed = 0;
    Check(0x1000, 0x3FFF, typed);
    EXPECT_EQ(typed, 0x3000u);
}
TEST_F(CharacterCodes, LatinCodesAsTwoBytesInARun) { CheckTwoByteLatinRuns(); }
TEST_F(CharacterCodes, MathematicalLettersAndOtherCodesBeyondTheBasicPlane) {
    std::vector<uint32_t> codes;
    for (uint32_t u = 0x1D400; u <= 0x1D7FF; ++u) codes.push_back(u);
    // An emoji, ideographs of the extensions, a musical sign, the planes' ends.
    for (const uint32_t u : {0x10000u, 0x1D11Eu, 0x1F600u, 0x1F4A9u, 0x20000u, 0x2A6D6u, 0xE0041u, 0x10FFFDu})
        codes.push_back(u);
    CheckBeyondThePlane(codes);
}
// The double-struck italic letters (ⅅ ⅆ ⅇ ⅈ ⅉ) pasted as MathML, LaTeX or
// bare text are the characters typing gives, not plain letters.
TEST_F(CharacterCodes, DoubleStruckItalicLettersKeepTheirCodes) {
    for (const char32_t u : {U'\u2145', U'\u2146', U'\u2147', U'\u2148', U'\u2149'}) {
        std::string utf8;
        qn::appendUtf8(utf8, u);
        ed = std::make_unique<CEqEdit>();
        Load("\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{}\r}\r");
        ASSERT_TRUE(ed->ETypeUnicode(u)) << Hex(u);
        const std::vector<HeldCharacter> typed = CharactersOf(*ed);
        for (const std::string& text : {"<math><mi>" + utf8 + "</mi></math>", "$$" + utf8 + "$$", utf8})
            EXPECT_EQ(PastedBack(text, text), typed) << Hex(u) << " pasted as " << text;
    }
}
TEST_F(CharacterCodes, HanCharacters) {
    size_t typed = 0;
    Check(0x4000, 0x9FFF, typed);
    EXPECT_EQ(typed, 0x6000u);
}
TEST_F(CharacterCodes, YiHangulAndCompatibilityForms) {
    size_t typed = 0;
    Check(0xA000, 0xFFFF, typed);
    EXPECT_EQ(typed, 0x6000u - 0x800 - 32 - 2); // surrogate halves and noncharacters refused
}

} // namespace character_codes
