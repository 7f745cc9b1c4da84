// Copy: which flavours reach the clipboard for each switch and text kind,
// the refusals, a failed flavour, and the converted texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "editor/CEqEdit.h"
#include "editor/EditorClipboard.h"
#include "editor/EditorServices.h"
#include "export/FileFormats.h"
#include "foundation/Clipboard.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

std::optional<std::string> flavor(FourCharCode code) {
    auto size = qn::defaultClipboard().flavorSize(code);
    if (!size) return std::nullopt;
    std::string s(*size, '\0');
    qn::defaultClipboard().readFlavor(code, s.data(), s.size());
    return s;
}

std::optional<std::string> flavor(const char (&code)[5]) {
    return flavor(qn_fourcc(code));
}

// The flavour's four characters.
std::string name_of(FourCharCode code) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += char((code >> shift) & 0xFF);
    return out;
}

// Pictures and TeX made by stand-ins: the tests look at the flavours, not
// at the drawing.  A picture is its flavour's name and the copied text.
class FakeHost {
public:
    FakeHost() : m_Saved(qn_editor::host()) {
        auto& h = qn_editor::host();
        h.pictureFlavor = [](FourCharCode flavor, std::shared_ptr<const qn_editor::CopiedEquation> copied) {
            return qn_editor::FlavorMaker(
                [flavor, copied] { return std::optional<std::string>(name_of(flavor) + ":" + copied->qnf); });
        };
        h.exportTeX = [](CEqEdit&, CEq*, bool) { return std::optional<std::string>(std::string("$$x$$\0", 6)); };
        qn::defaultClipboard().clear();
    }
    ~FakeHost() { qn_editor::host() = m_Saved; }

private:
    qn_editor::EditorHost m_Saved;
};

std::unique_ptr<CEqEdit> selected_x() {
    auto e = et::editor("\\B{\\C(x)\\C(y)}");
    et::select(*e, e->m_Root, 0, 2);
    return e;
}

} // namespace

TEST(Copy, FlavourMatrix) {
    et::EditorFixture fx;
    FakeHost host;
    struct Case {
        uint8_t text;
        int16_t kind;
        uint8_t pict, jpeg, urln;
        bool wantText, wantPict, wantJpeg, wantUrln;
    } cases[] = {
        {0, 2, 0, 1, 0, false, false, true, false}, // factory settings
        {1, 9, 0, 1, 0, true, false, true, false},  // QNF text as text
        {1, 4, 1, 1, 0, true, true, true, true},    // the TeX text joins the pictures
        {1, 4, 0, 0, 0, true, false, false, true},  // TeX dialect: text and urln
        {1, 8, 1, 1, 1, false, true, true, true},   // kind 8: no text
        {0, 9, 1, 0, 0, false, true, false, false}, // PICT alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.text) + "/" + std::to_string(c.kind));
        auto& o = qn_editor::prefs().clip;
        o.putText = c.text;
        o.textKind = c.kind;
        o.putPICT = c.pict;
        o.putJPEG = c.jpeg;
        o.putURLN = c.urln;
        auto e = selected_x();
        EXPECT_TRUE(e->ed_copy());
        auto qnfm = flavor("QNFM");
        ASSERT_TRUE(qnfm);
        EXPECT_NE(qnfm->find("\\CONTENT"), std::string::npos);
        EXPECT_EQ(qnfm->back() != '\0', true);
        // The QNF text stands as Mac Roman text; converted texts are UTF-8.
        const auto text_flavor = [&c] { return c.kind == 9 ? flavor("TEXT") : flavor("utf8"); };
        EXPECT_EQ(bool(text_flavor()), c.wantText);
        EXPECT_EQ(bool(flavor("PICT")), c.wantPict);
        EXPECT_EQ(bool(flavor("JPEG")), c.wantJpeg);
        EXPECT_EQ(bool(flavor("PNGf")), c.wantJpeg);
        EXPECT_EQ(bool(flavor("urln")), c.wantUrln);
        if (c.wantText) {
            auto text = text_flavor();
            EXPECT_FALSE(text->empty());
            EXPECT_NE(text->back(), '\0');
            if (c.kind == 9) {
                EXPECT_EQ(*text, *qnfm);
            }
        }
        if (c.wantUrln) {
            EXPECT_EQ(flavor("urln")->back(), '\0');
        }
        // The PDF is offered itself, nothing left for later; the SVG goes
        // with it, both made from the copied QNF text.
        EXPECT_EQ(flavor("PDF "), "PDF :" + *qnfm);
        EXPECT_EQ(flavor("svg "), "svg :" + *qnfm);
        if (c.wantPict) {
            EXPECT_EQ(flavor("PICT"), "PICT:" + *qnfm);
        }
    }
}

// A text with the time it was written (the QNF data's \DATE, to the second),
// with that time left out: a drag and a copy a moment apart may fall in two
// seconds.
std::string undated(const std::string& text) {
    static const std::regex date(R"(\\DATE\([^)]*\))");
    return std::regex_replace(text, date, "\\DATE()");
}

// The plain text a drag offers other programs is the text Copy puts beside
// its pictures, of the kind the clipboard options name, also while Copy is
// set to put no text; never the QNF text unless that is the kind named.
TEST(Copy, TheTextOfADragIsTheTextCopyGives) {
    et::EditorFixture fx;
    FakeHost host;
    CMlInstallQnfReaders();
    auto& o = qn_editor::prefs().clip;
    for (int16_t kind : {2, 3, 4, 6, 7, 9}) {
        SCOPED_TRACE(kind);
        o.textKind = kind;
        o.putText = 0;
        auto e = selected_x();
        const auto dragged = qn_editor::copy_text(*e);
        ASSERT_TRUE(dragged);
        o.putText = 1;
        EXPECT_TRUE(e->ed_copy());
        const auto copied = kind == 9 ? flavor("TEXT") : flavor("utf8");
        ASSERT_TRUE(copied);
        EXPECT_EQ(undated(*dragged), undated(*copied));
        const auto qnf = flavor("QNFM");
        ASSERT_TRUE(qnf);
        EXPECT_EQ(undated(*dragged) == undated(*qnf), kind == 9) << *dragged;
    }
    // Nothing selected: no text.
    auto e = et::editor("\\B{\\C(x)}");
    EXPECT_FALSE(qn_editor::copy_text(*e));
    o.textKind = 2;
    o.putText = 0;
}

// Copy's text follows the file-format table: every row that a value of the
// clipboard option names puts that format's text (the QNF text itself as
// 'TEXT', a converted text as UTF-8), told apart by what only that format's
// converter writes; a value no row names puts no text.
TEST(Copy, EveryTextKindOfTheFormatTablePutsItsFormatsText) {
    et::EditorFixture fx;
    FakeHost host;
    CMlInstallQnfReaders();
    auto& o = qn_editor::prefs().clip;
    const auto saved = o;
    o.texQNFData = 1;
    o.texCompactQNFData = 0; // the converter's creator line names the dialect
    o.asciiMathDelimiter = 1;
    // What only each format's text holds.
    const std::map<FourCharCode, std::string> marks = {
        {file_types::kMML, "<mi>x</mi>"},
        {file_types::kAMTX, ", AMS LaTeX converter, "},
        {file_types::kLTeX, ", LaTeX converter, "},
        {file_types::kWIKI, "<math>\nxy\n</math>"},
        {file_types::kTEXT, "$$x$$"}, // the stand-in TeX dialect
        {file_types::kAMAT, "`"},
        {file_types::kSPCH, "x y"},
    };
    int named = 0;
    for (int kind = -1; kind <= 12; ++kind) {
        SCOPED_TRACE(kind);
        const file_formats::FileFormat* row = file_formats::CopiedTextFormat(kind);
        o.putText = 1;
        o.textKind = int16_t(kind);
        auto e = selected_x();
        EXPECT_TRUE(e->ed_copy());
        const auto qnfm = flavor("QNFM");
        ASSERT_TRUE(qnfm);
        const auto text = flavor("TEXT");
        const auto utf8 = flavor("utf8");
        if (!row) {
            EXPECT_FALSE(text);
            EXPECT_FALSE(utf8);
            continue;
        }
        ++named;
        EXPECT_EQ(row->copiedText, kind);
        if (row->type == file_types::kQNFF) {
            ASSERT_TRUE(text);
            EXPECT_EQ(*text, *qnfm);
            EXPECT_FALSE(utf8);
            continue;
        }
        ASSERT_TRUE(utf8) << row->name;
        ASSERT_TRUE(marks.count(row->type)) << "a text format without a mark here: " << row->name;
        for (const auto& [type, mark] : marks)
            EXPECT_EQ(utf8->find(mark) != std::string::npos, type == row->type)
                << row->name << " / " << mark << " in " << *utf8;
    }
    // Every row that names a clipboard text kind was reached.
    EXPECT_EQ(named, std::count_if(file_formats::All().begin(), file_formats::All().end(),
                                   [](const file_formats::FileFormat& f) { return f.copiedText != 0; }));
    o = saved;
}

// With every picture switch on, Copy puts each picture the file-format table
// marks as a clipboard flavour and no other format: a flavour added to the
// table, or a picture Copy puts that the table does not mark, is caught here.
TEST(Copy, EveryClipboardPictureOfTheFormatTableIsPutAndNoOther) {
    et::EditorFixture fx;
    FakeHost host;
    auto& o = qn_editor::prefs().clip;
    const auto saved = o;
    o.putText = 0;
    o.putURLN = 0;
    o.putPICT = o.putJPEG = o.putPDF = 1;
    auto e = selected_x();
    ASSERT_TRUE(e->ed_copy());
    int flavours = 0;
    for (const file_formats::FileFormat& f : file_formats::All()) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_EQ(flavor(f.type).has_value(), f.clipboardFlavor);
        flavours += f.clipboardFlavor;
    }
    EXPECT_GT(flavours, 0);
    o = saved;
}

TEST(Copy, NoSvgWithoutThePdfSwitch) {
    et::EditorFixture fx;
    FakeHost host;
    auto& o = qn_editor::prefs().clip;
    o.putPDF = 0;
    auto e = selected_x();
    EXPECT_TRUE(e->ed_copy());
    EXPECT_FALSE(flavor("svg "));
    EXPECT_FALSE(flavor("PDF "));
}

TEST(Copy, Refusals) {
    et::EditorFixture fx;
    FakeHost host;
    qn::defaultClipboard().putFlavor(qn_fourcc("TEXT"), "kept");
    auto caretOnly = et::editor("\\B{\\C(x)}");
    EXPECT_FALSE(caretOnly->ed_copy());
    auto empty = et::editor();
    empty->ed_select_all();
    EXPECT_FALSE(empty->ed_copy());
    EXPECT_FALSE(empty->ed_copyAsLaTeX(0));
    EXPECT_EQ(*flavor("TEXT"), "kept");
}

TEST(Copy, AFailedFlavourIsReported) {
    et::EditorFixture fx;
    FakeHost host;
    class FailingJpeg : public qn_editor::ClipboardWriter {
    public:
        bool clear() override { return true; }
        bool put(FourCharCode f, const std::string&) override { return f != qn_fourcc("JPEG"); }
    } writer;
    auto* prev = qn_editor::setClipboardWriter(&writer);
    auto e = selected_x();
    EXPECT_FALSE(e->ed_copy());
    qn_editor::setClipboardWriter(prev);
}

TEST(Copy, APictureThatCannotBeMadeIsLeftOutOfTheOffer) {
    et::EditorFixture fx;
    FakeHost host;
    auto& o = qn_editor::prefs().clip;
    o.putPICT = 1;
    o.putJPEG = 1;
    o.putPDF = 1;
    std::map<FourCharCode, int> tries;
    const auto original = qn_editor::host().pictureFlavor;
    // The bitmaps cannot be made; the vector pictures can.
    qn_editor::host().pictureFlavor = [&](FourCharCode f, std::shared_ptr<const qn_editor::CopiedEquation> copied) {
        if (f == qn_fourcc("svg ") || f == qn_fourcc("PDF ")) return original(f, copied);
        return qn_editor::FlavorMaker([&tries, f] {
            ++tries[f];
            return std::optional<std::string>();
        });
    };
    auto e = selected_x();
    fx.alerts.shown.clear();
    // The copy offers what it could make and asks nothing: no alert waits
    // for the user's next key.
    EXPECT_TRUE(e->ed_copy());
    EXPECT_TRUE(fx.alerts.shown.empty());
    EXPECT_EQ(tries,
              (std::map<FourCharCode, int>{{qn_fourcc("PICT"), 1}, {qn_fourcc("JPEG"), 1}, {qn_fourcc("PNGf"), 1}}))
        << "one try each";
    EXPECT_TRUE(flavor("QNFM"));
    EXPECT_FALSE(flavor("PICT") || flavor("JPEG") || flavor("PNGf"));
    EXPECT_TRUE(flavor("svg "));
    EXPECT_TRUE(flavor("PDF "));
    o.putPICT = 0;
}

// A writer that keeps the makers of the flavours promised, to make them when
// the test asks, as another program would.
class PromiseKeeper final : public qn_editor::ClipboardWriter {
public:
    bool clear() override {
        put_.clear();
        promised.clear();
        return true;
    }
    bool put(FourCharCode f, const std::string& bytes) override {
        put_[f] = bytes;
        return true;
    }
    bool promise(FourCharCode f, qn_editor::FlavorMaker make) override {
        promised[f] = std::move(make);
        return true;
    }
    std::map<FourCharCode, std::string> put_;
    std::map<FourCharCode, qn_editor::FlavorMaker> promised;
};

// Copy makes no picture: it promises each, and each is made later from the
// equation as it was copied, laid out with the settings of the copy,
// whatever the user does in between (edits, settings, closing the window).
TEST(Copy, PicturesArePromisedAndShowTheEquationAsCopied) {
    et::EditorFixture fx;
    FakeHost host;
    auto& o = qn_editor::prefs().clip;
    const auto saved = o;
    o.putPICT = o.putJPEG = o.putPDF = 1;
    int made = 0;
    // A stand-in that draws: the content of the copied equation laid out.
    qn_editor::host().pictureFlavor = [&made](FourCharCode, std::shared_ptr<const qn_editor::CopiedEquation> copied) {
        return qn_editor::FlavorMaker([&made, copied]() -> std::optional<std::string> {
            ++made;
            std::unique_ptr<CEqEdit> scratch = copied->scratch();
            if (!scratch) return std::nullopt;
            return et::content(*scratch) + " at " + std::to_string(scratch->m_ViewRate);
        });
    };
    PromiseKeeper keeper;
    auto* prev = qn_editor::setClipboardWriter(&keeper);
    auto e = selected_x();
    e->m_ViewRate = 200;
    ASSERT_TRUE(e->ed_copy());
    EXPECT_EQ(made, 0) << "no picture is made at the copy";
    EXPECT_TRUE(keeper.put_.count(qn_fourcc("QNFM")));
    std::set<FourCharCode> promised;
    for (const auto& [f, make] : keeper.promised) promised.insert(f);
    EXPECT_EQ(promised, (std::set<FourCharCode>{qn_fourcc("PICT"), qn_fourcc("JPEG"), qn_fourcc("PNGf"),
                                                qn_fourcc("PDF "), qn_fourcc("svg ")}));
    // The user edits, changes the view and closes the window.
    const std::string copied = et::content(*e);
    e->ed_select_all();
    e->EChar('z');
    e->m_ViewRate = 50;
    ASSERT_NE(et::content(*e), copied);
    e.reset();
    for (const auto& [f, make] : keeper.promised) {
        SCOPED_TRACE(name_of(f));
        EXPECT_EQ(make(), copied + " at 200");
    }
    EXPECT_EQ(made, 5);
    qn_editor::setClipboardWriter(prev);
    o = saved;
}

TEST(Copy, ConvertedTexts) {
    et::EditorFixture fx;
    FakeHost host;
    auto e = selected_x();
    // The editor's own QNF converts with the factory options, whichever
    // spelling of the setting commands the writer chose.
    HString q;
    ASSERT_TRUE(e->ed_block_to_export(q));
    CMlInstallQnfReaders();
    std::string probe;
    st_export_param_ltx lp;
    lp.iDialect = 4;
    for (int16_t compact : {0, 1}) {
        lp.bCompact = compact;
        EXPECT_TRUE(ExportToLatex(std::string(q.c_str(), size_t(q.length())), probe, lp, "", "", "")) << compact;
    }
    ASSERT_TRUE(e->ed_copyAsLaTeX(8));
    auto text = flavor("utf8");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("[math]\n", 0), 0u);
    EXPECT_EQ(text->substr(text->size() - 7), "[/math]");
    ASSERT_TRUE(e->ed_copyAsMathML());
    ASSERT_TRUE(flavor("utf8"));
    EXPECT_NE(flavor("utf8")->find("<mi>x</mi>"), std::string::npos) << *flavor("utf8");
    ASSERT_TRUE(e->ed_copyAsAsciiMath());
    EXPECT_NE(flavor("utf8")->find("xy"), std::string::npos) << *flavor("utf8");
    EXPECT_TRUE(flavor("QNFM"));
    ASSERT_TRUE(e->ed_copyAsTeX(false));
    EXPECT_EQ(*flavor("utf8"), "$$x$$");
    EXPECT_EQ(*flavor("urln"), std::string("$$x$$\0", 6));
    ASSERT_TRUE(e->ed_not_make_picture_copy());
    EXPECT_FALSE(flavor("TEXT"));
    EXPECT_TRUE(flavor("QNFM"));
}

// Copy As LaTeX keeps the equation's colours whatever packages are chosen,
// and the MathML creator comment names the MathML version chosen.
TEST(Copy, LaTeXKeepsColoursAndMathMLNamesItsVersion) {
    et::EditorFixture fx;
    FakeHost host;
    CMlInstallQnfReaders();
    auto e = et::editor("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
                        "\\SETTING\r{\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\r"
                        "}\r\r\\CONTENT\r{\r\\B{\\C(a)\\C[,,,,,0,,,2,](b)}\r}\r");
    et::select(*e, e->m_Root, 0, 2);
    for (int mode : {0, 1, 4, 8}) {
        ASSERT_TRUE(e->ed_copyAsLaTeX(mode)) << mode;
        const auto text = flavor("utf8");
        ASSERT_TRUE(text) << mode;
        // The bare formula and [math] tags are for the web's readers: the
        // colour by its name (or in hexadecimal), without a model.
        const char* colour = mode >= 4 ? "\\textcolor{red}{" : "{\\color[rgb]{1,0,0}{";
        EXPECT_NE(text->find(colour), std::string::npos) << mode << "\n" << *text;
    }
    const struct {
        int16_t format;
        const char* name;
    } versions[] = {{0, ", MathML 1.0 converter, "}, {1, ", MathML 2.0 converter, "}, {2, ", MathML 3.0 converter, "}};
    for (const auto& v : versions) {
        qn_editor::prefs().clip.mathmlFormat = v.format;
        ASSERT_TRUE(e->ed_copyAsMathML());
        const auto text = flavor("utf8");
        ASSERT_TRUE(text);
        EXPECT_NE(text->find(v.name), std::string::npos) << v.format << "\n" << *text;
    }
}

TEST(Paste, LinesJoinTheCaretsLine) {
    et::EditorFixture fx;
    auto e = et::editor("\\B{\\C(a)\\C(b)}");
    et::caret(*e, e->m_Root, 0);
    ed_block_t block;
    ASSERT_TRUE(e->ed_paste(et::qnf("\\M(3,0){\\B{\\C(x)}\\B{\\C(y)}}").c_str(), &block));
    e->ed_calc();
    ASSERT_EQ(e->m_Root->m_Type, EQ_MULTIBOX);
    CEq* l0 = e->m_Root->m_Child;
    CEq* l1 = l0->m_Next;
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(l0->m_Child->m_Code, unsigned('a'));
    EXPECT_EQ(l0->m_Child->m_Next->m_Code, unsigned('x'));
    EXPECT_EQ(l1->m_Child->m_Code, unsigned('y'));
    EXPECT_EQ(l1->m_Child->m_Next->m_Code, unsigned('b'));
    EXPECT_EQ(e->m_CurrentBox, l1);
    EXPECT_EQ(e->m_CurrentNode, l1->m_Child);
    // A selection is refused with a beep; a text that does not load changes nothing.
    e->ed_select_all();
    EXPECT_FALSE(e->ed_paste(et::qnf("\\B{\\C(z)}").c_str(), nullptr));
    EXPECT_EQ(fx.alerts.beeps, 1);
    e->ed_clear_selection();
    std::string before = et::content(*e);
    EXPECT_FALSE(e->ed_paste("\\CONTENT{\\B{", nullptr));
    EXPECT_EQ(et::content(*e), before);
}

TEST(Paste, AnEmptyLastLineTakesTheRestOfTheLine) {
    et::EditorFixture fx;
    auto e = et::editor("\\B{\\C(a)\\C(b)}");
    et::caret(*e, e->m_Root, 0);
    ASSERT_TRUE(e->ed_paste(et::qnf("\\M(3,0){\\B{\\C(x)}\\B{}}").c_str(), nullptr));
    CEq* l1 = e->m_Root->m_Child->m_Next;
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(l1->m_Child->m_Code, unsigned('b'));
    EXPECT_EQ(e->m_CurrentBox, l1);
    EXPECT_EQ(e->m_CurrentNode, nullptr);
}


// Characters typed through a keyboard layout or an input method are two-byte
// characters (their 16-bit Unicode value): every converted text carries them
// as UTF-8, whatever their bytes look like in QNF (a reserved byte, a byte
// below 128).
TEST(Copy, TypedCharactersReachEveryText) {
    et::EditorFixture fx;
    FakeHost host;
    CMlInstallQnfReaders();
    struct Typed {
        const char* name;
        const char* bytes; // the \W run as the editor writes it
        const char* utf8;
    } typed[] = {
        {"han", "\x6F\x22", "\xE6\xBC\xA2"},               // 漢: both bytes below 128
        {"zi", "\\[W", "\xE5\xAD\x97"},                    // 字: a reserved first byte
        {"hangul", "\xD5\x5C", "\xED\x95\x9C"},            // 한: a bare backslash after a lead byte
        {"zhe", "\x04\x16", "\xD0\x96"},                    // Ж
    };
    struct Kind {
        const char* name;
        bool (CEqEdit::*copy)();
    } kinds[] = {
        {"MathML", &CEqEdit::ed_copyAsMathML},
        {"AsciiMath", &CEqEdit::ed_copyAsAsciiMath},
        {"Speech", &CEqEdit::ed_copyAsSpeechText},
        {"WolframAlpha", &CEqEdit::ed_copyAsWolframAlpha},
    };
    for (const Typed& t : typed) {
        auto e = et::editor(std::string("\\B{\\C(a)\\W(") + t.bytes + ")\\C(b)}");
        et::select(*e, e->m_Root, 0, 3);
        auto check = [&](const char* kind, bool ok) {
            SCOPED_TRACE(std::string(t.name) + " as " + kind);
            ASSERT_TRUE(ok);
            auto text = flavor("utf8");
            ASSERT_TRUE(text);
            EXPECT_NE(text->find(t.utf8), std::string::npos) << *text;
            // (The QNF data that MathML carries along is not looked at.)
            EXPECT_EQ(text->substr(0, text->find("<annotation")).find("\xEF\xBF\xBD"), std::string::npos)
                << "no replacement character: " << *text;
        };
        for (const Kind& k : kinds) check(k.name, (e.get()->*k.copy)());
        for (int mode : {0, 1, 2, 4, 8}) check(("LaTeX " + std::to_string(mode)).c_str(), e->ed_copyAsLaTeX(mode));
    }
}
