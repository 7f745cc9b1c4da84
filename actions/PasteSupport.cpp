// The pieces the paste's routes share: percent decoding, unpacking of own
// data, plain text to QNF, and the LaTeX import with its TeX route.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "actions/PasteInternal.h"
#include "actions/PasteSource.h"
#include "foundation/CompressedBlock.h"
#include "foundation/HString.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"
#include "foundation/TextConvert.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "tex/TexImport.h"

namespace qn_actions {

PastePrefs& pastePrefs() {
    static PastePrefs p;
    return p;
}

PasteServices& pasteServices() {
    static PasteServices s;
    return s;
}

uint64_t PasteTicks() {
    if (pasteServices().ticks) return pasteServices().ticks();
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) * 60 / 1000;
}

st_import_param PasteImportParams() {
    st_import_param p;
    p.bCompact = pastePrefs().compactQNF ? 1 : 0;
    p.iPlatform = 1;
    p.iVersion = 933;
    p.iMathIndex = 1;
    return p;
}

namespace {

int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

TextBytes MakeUtf8(std::string& text) {
    bool replaced = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = qn::decodeUtf8(text, pos);
        if (c != 0xFFFD) continue;
        if (pos - start != 3 || std::memcmp(text.data() + start, "\xEF\xBF\xBD", 3) != 0) {
            // Not UTF-8: every byte is the Latin-1 character of its value.
            std::string utf8;
            utf8.reserve(text.size() * 2);
            for (const char b : text) qn::appendUtf8(utf8, char32_t(static_cast<unsigned char>(b)));
            text = std::move(utf8);
            return TextBytes::Latin1;
        }
        replaced = true;
    }
    return replaced ? TextBytes::Replaced : TextBytes::Utf8;
}

bool PercentDecode(std::string& text) {
    const std::string_view src(text.data(), std::min(text.size(), std::strlen(text.c_str())));
    std::string out;
    out.reserve(src.size());
    std::string escaped; // a run of escaped bytes, which must be UTF-8
    auto flush = [&] {
        if (escaped.empty()) return true;
        if (!qn::isUtf8(escaped)) return false;
        out += escaped;
        escaped.clear();
        return true;
    };
    for (std::size_t i = 0; i < src.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(src[i]);
        if (c == '%') {
            if (i + 2 >= src.size()) return false;
            const int hi = HexDigit(static_cast<unsigned char>(src[i + 1]));
            const int lo = HexDigit(static_cast<unsigned char>(src[i + 2]));
            if (hi < 0 || lo < 0) return false;
            escaped += static_cast<char>(hi * 16 + lo);
            i += 2;
            continue;
        }
        if (!flush()) return false;
        out += src[i]; // the text around the escapes is UTF-8 already
        if (out.size() >= kPercentDecodeBuffer) return false;
    }
    if (!flush()) return false;
    if (out.empty() || out.size() >= kPercentDecodeBuffer || out.size() > text.size()) return false;
    text = std::move(out);
    return true;
}

bool UnpackOwnData(std::string_view sixBit, std::string& qnf) {
    if (sixBit.empty() || sixBit.size() > kMaxPasteBytes) return false;
    // make8BitData writes at most 3 bytes for every 4 characters, plus a zero.
    const std::size_t room = 3 * (sixBit.size() / 4) + 3;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[room]());
    std::string text(sixBit);
    if (!bytes) return false;
    const int n = make8BitData(reinterpret_cast<unsigned char*>(text.data()), bytes.get(), int(text.size()));
    if (n <= 0 || std::size_t(n) >= room) return false;
    Handle h = unzip(reinterpret_cast<char*>(bytes.get()), unsigned(n));
    if (!h) return false;
    HStHandle guard(h);
    const long size = get_handle_size(h);
    // The block ends in ten zero bytes after the text.
    std::size_t len = size >= 10 ? std::size_t(size - 10) : 0;
    if (len == 0 || len > kMaxPasteBytes) return false;
    qnf.assign(*h, len);
    return true;
}

std::string ReaderNotes() {
    const CMlWarning* w = CMlSingleton<CMlWarning>::GetInstance();
    std::string out = AlertText(w ? w->OutputToString() : std::string());
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string AlertText(std::string_view lines) {
    // The alerts' text is Mac Roman: a character it lacks is named by its code.
    std::string out;
    for (std::size_t pos = 0; pos < lines.size();) {
        const std::size_t start = pos;
        const char32_t c = qn::decodeUtf8(lines, pos);
        const std::string one = qn::utf8ToMacRoman(std::string_view(lines).substr(start, pos - start), '\0');
        if (!one.empty() && one.find('\0') == std::string::npos) {
            out += one;
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
            out += code;
        }
    }
    return out;
}

int16_t ConvertTextToQNF(CEqn& eqn, std::string_view text, std::string& qnf) {
    if (text.data() == nullptr) return -109;
    HString out;
    eqn.eq_save_information(out);
    eqn.eq_save_setting(out, EQCOLOR_SAVE_ALL);
    CEqn::ConvertTextToContent(text, out);
    qnf.assign(out.c_str(), std::size_t(out.length()));
    return 0;
}

LatexStep ImportLatexWithTeXRoute(CEqn& eqn, const std::string& text, std::string& qnf) {
    std::string out, tex;
    bool isTeX = false;
    if (!ImportFromLatex(text, out, PasteImportParams(), isTeX, tex)) return LatexStep::ImportFailed;
    if (!isTeX) {
        qnf = std::move(out);
        return LatexStep::Converted;
    }
    return TeXToQNF(eqn, tex, qnf);
}

// The program's own TeX dialect parser: a new tree, or null when the text
// does not parse (its messages are not shown; the callers say what failed).
CEq* ParseTeXDialect(const std::string& tex) {
    CEq* tree = nullptr;
    if (!tex_to_eq(tex, &tree)) {
        if (tree) eq_delete_all(tree);
        return nullptr;
    }
    return tree;
}

LatexStep TeXToQNF(CEqn& eqn, const std::string& tex, std::string& qnf) {
    const auto& hook = pasteServices().parseTeX;
    CEq* tree = nullptr;
    try {
        tree = hook ? hook(tex) : ParseTeXDialect(tex);
    } catch (unsigned) {
        return LatexStep::NoMemory;
    } catch (const std::exception&) {
        return LatexStep::TeXFailed;
    }
    if (!tree) return LatexStep::TeXFailed;
    // The parsed tree's content under this equation's information and
    // settings (no colour entries).
    CEqn holder;
    holder.SetContent(tree, 0);
    HString out;
    eqn.eq_save_information(out);
    eqn.eq_save_setting(out, EQCOLOR_SAVE_NONE);
    holder.eq_save_content(out);
    qnf.assign(out.c_str(), std::size_t(out.length()));
    return LatexStep::Converted;
}

} // namespace qn_actions
