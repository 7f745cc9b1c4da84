/*
 * Builds the list of test equations by putting marker words into the slots of palette cells and
 * gallery templates. Both sources hand their content text to Complete, which opens the root box,
 * fills the slots a regex finds and passes the result through an editor for the final document.
 * Content whose shape doesn't fit, or that exports as nothing, is left out of the list without an
 * error.
 */
#include "tests/export_coverage/CoverageInputs.h"

#include <regex>

#include "editor/CEqEdit.h"
#include "editor/EditorPalettes.h"
#include "tests/editor/EditorTestSupport.h"
#include "tools/render/Gallery.h"

namespace coverage {

// Numbers run through one-letter middles first, then two-letter ones. With 24 letters, index 23
// gives "qzj", 24 gives "qaaj" and 25 "qabj". Words are distinct up to index 599; 600 gives "qaaj"
// again.
std::string Marker(size_t index) {
    static const std::string kLetters = "abcdefghiklmnoprstuvwxyz";
    const size_t n = kLetters.size();
    std::string middle(1, kLetters[index % n]);
    if (index >= n) middle = std::string(1, kLetters[(index / n - 1) % n]) + middle;
    return "q" + middle + "j";
}

namespace {

std::string Run(const std::string& word) { return "\\C(" + word + ")"; }

// The document Copy As gives for an equation: the content loaded into an
// editor, all of it selected, taken out as the clipboard takes it.
std::string Document(const std::string& content) {
    auto e = et::editor(content);
    e->ed_select_all();
    HString text;
    // A failed export comes back as an empty string, which Complete tests for.
    if (!e->ed_block_to_export(text)) return {};
    return std::string(text.c_str(), size_t(text.length()));
}

// The content block with its root box opened: "\CONTENT{\B[...]{" and
// everything up to the closing braces of the box and the block.
bool SplitRoot(const std::string& content, std::string& head, std::string& body, std::string& tail) {
    const size_t root = content.find("\\B", content.find("\\CONTENT"));
    if (root == std::string::npos) return false;
    const size_t open = content.find('{', root);
    const size_t close = content.rfind('}');
    // With close at 0, close - 1 would wrap round and rfind would search the whole text.
    const size_t boxClose =
        close == std::string::npos || close == 0 ? std::string::npos : content.rfind('}', close - 1);
    if (open == std::string::npos || boxClose == std::string::npos || boxClose <= open) return false;
    // The head keeps the opening brace and the tail starts at the box's closing one, so head +
    // body + tail is the content again.
    head = content.substr(0, open + 1);
    body = content.substr(open + 1, boxClose - open - 1);
    tail = content.substr(boxClose);
    return true;
}

// Puts the next marker into each box that `slot` finds in `body`.
std::string FillSlots(const std::string& body, const std::regex& slot, Input& in) {
    std::string out;
    auto from = body.cbegin();
    for (std::sregex_iterator it(body.begin(), body.end(), slot), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(from, m[0].first);
        // The list's size is the next index: after the two outer markers the first slot gets
        // Marker(2), "qcj".
        in.markers.push_back(Marker(in.markers.size()));
        // Group 1 is the box's attribute list, empty if it has none, so the box keeps its
        // attributes.
        out += "\\B" + m[1].str() + "{" + Run(in.markers.back()) + "}";
        from = m[0].second;
    }
    out.append(from, body.cend());
    return out;
}

bool Complete(Input& in, const std::string& content, const std::regex& slot) {
    std::string head, body, tail;
    if (!SplitRoot(content, head, body, tail) || body.empty()) return false;
    in.markers = {Marker(0), Marker(1)};
    // The outer markers must already be in the list here, or the slots would reuse their words.
    body = FillSlots(body, slot, in);
    in.qnf = Document(head + Run(in.markers[0]) + body + Run(in.markers[1]) + tail);
    in.baseline = Document("\\B{" + Run(in.markers[0]) + Run(in.markers[1]) + "}");
    return !in.qnf.empty();
}

void PaletteCells(std::vector<Input>& inputs) {
    const std::regex emptyBox(R"(\\B(\[[^\]]*\])?\{\})");
    for (int p = 0; p < qn_editor::kPaletteCount; ++p) {
        for (int i = 0; i < CEqEdit::ed_palette_item_count(p); ++i) {
            auto e = et::editor();
            do_info_t info;
            const int built = CEqEdit::Do(e.get(), short(p), short(i), &info) & 0xFF;
            // Released before the test below, so skipped cells release it too.
            et::release(info);
            if (!built) continue;
            e->ed_calc();
            e->ed_set_current_index();
            Input in;
            in.name = "palette " + std::to_string(p) + " cell " + std::to_string(i) + " " +
                      CEqEdit::ed_palette_item_name(p, i);
            if (Complete(in, et::content(*e), emptyBox)) inputs.push_back(std::move(in));
        }
    }
}

// The gallery fills its slots with x, y, z and w between an "a" and a "b".
void GalleryTemplates(std::vector<Input>& inputs) {
    const std::regex letterSlot(R"(\\B(\[[^\]]*\])?\{\\C(?:\[[^\]]*\])?\([xyzw]\)\})");
    for (const qnrender::Sample& s : qnrender::template_samples()) {
        const size_t content = s.qnf.find("\\CONTENT");
        if (content == std::string::npos) continue;
        std::string text = s.qnf.substr(content);
        const size_t a = text.find("\\C(a)");
        const size_t b = text.rfind("\\C(b)");
        if (a == std::string::npos || b == std::string::npos || b < a) continue;
        // Cuts out both five-character runs, "\C(a)" and "\C(b)"; Complete puts its own outer
        // markers around what is left.
        text = text.substr(0, a) + text.substr(a + 5, b - a - 5) + text.substr(b + 5);
        Input in;
        in.name = "gallery " + s.name;
        if (Complete(in, text, letterSlot)) inputs.push_back(std::move(in));
    }
}

} // namespace

const std::vector<Input>& Inputs() {
    // Built once, on the first call; later calls return the same vector.
    static const std::vector<Input> all = [] {
        et::EditorFixture fixture;
        std::vector<Input> v;
        PaletteCells(v);
        GalleryTemplates(v);
        return v;
    }();
    return all;
}

} // namespace coverage
