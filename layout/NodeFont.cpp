// Font-name services of the equation engine over the font catalogue.
#include "layout/NodeFont.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <tuple>

#include "model/ModelHooks.h"
#include "platform/fonts/FontCatalogue.h"

namespace {

std::string from_pstr(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : "";
}

void to_pstr(const std::string& s, unsigned char* out) {
    size_t n = std::min<size_t>(s.size(), 255);
    // the output may alias the input: move the characters first
    std::memmove(out + 1, s.data(), n);
    out[0] = static_cast<unsigned char>(n);
}

bool sfnt_format(uint32_t f) {
    return f == qn::fonts::kFormatOpenTypeCFF || f == qn::fonts::kFormatTrueType || f == qn::fonts::kFormatSfnt;
}

std::optional<std::vector<std::string>>& font_list() {
    static std::optional<std::vector<std::string>> list;
    return list;
}

std::mutex& list_mutex() {
    static std::mutex m;
    return m;
}

std::atomic<uint64_t>& list_generation();

// The catalogue's generation the list was made or set against.
uint64_t& list_catalogue_generation() {
    static uint64_t generation = 0;
    return generation;
}

// The list, unless the installed fonts changed since it was made (then it is
// dropped and made again when next asked for); the list's lock is held.
std::optional<std::vector<std::string>>& current_font_list_locked() {
    auto& list = font_list();
    if (list && list_catalogue_generation() != qn::fonts::FontCatalogue::instance().generation()) {
        list.reset();
        list_generation().fetch_add(1, std::memory_order_acq_rel);
    }
    return list;
}

// Answers of expand_otf_name already worked out (each one looks through the
// application font list), for the font list and catalogue they were worked
// out against: a new list or a changed catalogue starts afresh.  Names come
// from documents, so the memo is bounded.
struct ExpandMemo {
    std::mutex mutex;
    uint64_t listGeneration = 0;
    uint64_t catalogueGeneration = 0;
    std::map<std::pair<std::string, int16_t>, std::tuple<bool, std::string, int16_t>> answers;
};
constexpr size_t kMaxExpandMemo = 1024;

ExpandMemo& expand_memo() {
    static ExpandMemo memo;
    return memo;
}

std::atomic<uint64_t>& list_generation() {
    static std::atomic<uint64_t> generation{1};
    return generation;
}

// Style bits a candidate's text after the family carries.
short style_bits(const std::string& rest) {
    short bits = 0;
    if (rest.find("Bold") != std::string::npos || rest.find("Bd") != std::string::npos) bits |= 1;
    if (rest.find("Ita") != std::string::npos) bits |= 2;
    return bits;
}

bool known_family(const std::string& name) { return qn::fonts::FontCatalogue::instance().isInstalled(name); }

// What the catalogue says of a font name and face: whether a face was found
// and its format.
struct FaceFormat {
    bool found = false;
    uint32_t format = 0;
};

FaceFormat face_format(const std::string& name, short face) {
    auto& cat = qn::fonts::FontCatalogue::instance();
    if (!cat.isInstalled(name)) return {};
    qn::fonts::FamilyNumber fam = cat.findFamily(name);
    if (fam == qn::fonts::kInvalidFamily) return {};
    auto choice = cat.chooseFace(fam, static_cast<uint16_t>(face));
    if (!choice.face) return {};
    return {true, choice.face->format};
}

// Layout asks for the format of every character's font, so each thread
// keeps the answers by name and face until the installed fonts change
// (a family's faces change only then).  Names come from documents, so the
// memo is bounded.
struct NameFaceLess {
    using is_transparent = void;
    template <typename A, typename B> bool operator()(const A& a, const B& b) const {
        const int order = std::string_view(a.first).compare(std::string_view(b.first));
        return order < 0 || (order == 0 && a.second < b.second);
    }
};
struct FormatMemo {
    const qn::fonts::FontCatalogue* owner = nullptr;
    uint64_t generation = 0;
    std::map<std::pair<std::string, short>, FaceFormat, NameFaceLess> answers;
    // The last two answers given: a formula asks about a font or two, many
    // times over, and these are compared before the map is searched.
    struct Recent {
        std::string name;
        short face = 0;
        FaceFormat answer;
        bool valid = false;
    };
    Recent recent[2];
    unsigned older = 0;
};
constexpr size_t kMaxFormatMemo = 1024;

// Whether a full name is one of the application font list's: a name the
// list can hold whose regular face is an sfnt font.
bool listed_name(qn::fonts::FontCatalogue& cat, const std::string& name) {
    if (name.size() > 255) return false;
    auto choice = cat.chooseFace(cat.findFamily(name), 0);
    return choice.face && sfnt_format(choice.face->format);
}

// The names of a sorted list whose first three characters are those of
// `lead` (a name shorter than three characters: that name itself), in the
// list's order.  In a sorted list they stand together, from where `lead`
// would be put.
template <typename Visit> bool visit_names_led_by(const std::vector<std::string>& list, std::string_view lead,
                                                  Visit&& visit) {
    lead = lead.substr(0, 3);
    auto it = std::lower_bound(list.begin(), list.end(), lead,
                               [](const std::string& a, std::string_view b) { return std::string_view(a) < b; });
    for (; it != list.end() && it->compare(0, 3, lead) == 0; ++it)
        if (visit(*it)) return true;
    return false;
}

// The first name of the application font list, in its order, whose first
// three characters are those of `lead` and that `passes`.  Until the list is
// made the catalogue's full names so led are looked at in the same order and
// a face is looked at only for the names that pass: a new document resolves
// its default fonts by name this way without the list, which looks at every
// face of every family, and without sorting every full name.
template <typename Passes> std::optional<std::string> first_otf_name(std::string_view lead, Passes&& passes) {
    const std::vector<std::string>* list = nullptr;
    {
        std::lock_guard<std::mutex> lock(list_mutex());
        if (auto& current = current_font_list_locked()) list = &*current;
    }
    if (list) {
        std::optional<std::string> found;
        visit_names_led_by(*list, lead, [&](const std::string& entry) {
            if (!passes(entry)) return false;
            found = entry;
            return true;
        });
        return found;
    }
    auto& cat = qn::fonts::FontCatalogue::instance();
    for (const std::string& name : cat.fullNamesLedBy(lead))
        if (passes(name) && listed_name(cat, name)) return name;
    return std::nullopt;
}

} // namespace

bool isOpenTypeFont(const std::string& name, short face, uint32_t* format) {
    if (name.empty()) return false;
    thread_local FormatMemo memo;
    auto& cat = qn::fonts::FontCatalogue::instance();
    const uint64_t generation = cat.generation();
    if (memo.owner != &cat || memo.generation != generation) {
        memo.answers.clear();
        for (auto& r : memo.recent) r.valid = false;
        memo.owner = &cat;
        memo.generation = generation;
    }
    const FaceFormat* answer = nullptr;
    for (const auto& r : memo.recent)
        if (r.valid && r.face == face && r.name == name) answer = &r.answer;
    if (!answer) {
        auto it = memo.answers.find(std::make_pair(std::string_view(name), face));
        if (it == memo.answers.end()) {
            if (memo.answers.size() >= kMaxFormatMemo) memo.answers.clear();
            it = memo.answers.emplace(std::make_pair(name, face), face_format(name, face)).first;
        }
        FormatMemo::Recent& r = memo.recent[memo.older];
        memo.older ^= 1;
        r.name = name;
        r.face = face;
        r.answer = it->second;
        r.valid = true;
        answer = &r.answer;
    }
    if (!answer->found) return false;
    if (format) *format = answer->format;
    return sfnt_format(answer->format);
}

bool isOpenTypeFont(const unsigned char* name, short face, uint32_t* format) {
    if (!name || name[0] == 0) return false;
    return isOpenTypeFont(from_pstr(name), face, format);
}

bool Simplify_OTF_FullName_Into_FamilyAndFace(const unsigned char* fullName, short face, unsigned char* outFamily,
                                              short* outFace) {
    if (!fullName || !outFamily || !outFace || fullName[0] < 3) return false;
    std::string name = from_pstr(fullName);
    size_t cut = name.size();
    short bits = 0;
    bool found = false;
    auto consider = [&](const char* word, short bit) {
        size_t at = name.find(word);
        if (at == std::string::npos) return false;
        cut = std::min(cut, at);
        bits |= bit;
        found = true;
        return true;
    };
    consider("Regular", 0);
    if (!consider("Bold", 1)) consider("Bd", 1);
    consider("Ita", 2);
    if (!found) {
        to_pstr(name, outFamily);
        *outFace = face;
        return false;
    }
    std::string family = name.substr(0, cut);
    if (!family.empty() && family.back() == ' ') family.pop_back();
    to_pstr(family, outFamily);
    *outFace = static_cast<short>(face | bits);
    return true;
}

bool Expand_OTF_FamilyAndStyle_Into_Fullname(unsigned char* name, short* face, unsigned char* outFull) {
    if (!name || !face || !outFull || name[0] < 3) return false;
    unsigned char family[256];
    short found = 0;
    short wanted = *face;
    if (Simplify_OTF_FullName_Into_FamilyAndFace(name, *face, family, &found)) {
        std::memcpy(name, family, size_t(family[0]) + 1);
        *face = found;
        wanted = found;
    } else {
        std::memcpy(family, name, size_t(name[0]) + 1);
    }
    const std::string fam = from_pstr(family);
    const std::optional<std::string> match = first_otf_name(fam, [&](const std::string& entry) {
        if (entry.find(fam) == std::string::npos) return false;
        std::string rest = entry.size() > fam.size() ? entry.substr(fam.size()) : std::string();
        return style_bits(rest) == wanted;
    });
    if (match) {
        const std::string& entry = *match;
        *face = 0;
        if (known_family(entry) || wanted != 0) {
            to_pstr(entry, outFull);
            return true;
        }
        for (const char* suffix : {" Roman", " Regular", " Std"}) {
            if (known_family(entry + suffix)) {
                to_pstr(entry + suffix, outFull);
                return true;
            }
        }
        to_pstr(entry, outFull);
        return false;
    }
    return false;
}

namespace qn_layout {

const std::vector<std::string>& application_font_list() {
    std::lock_guard<std::mutex> lock(list_mutex());
    auto& list = current_font_list_locked();
    if (!list) {
        std::vector<std::string> names;
        auto& cat = qn::fonts::FontCatalogue::instance();
        list_catalogue_generation() = cat.generation();
        for (const std::string& n : *cat.sortedFullNames())
            if (listed_name(cat, n)) names.push_back(n);
        std::sort(names.begin(), names.end());
        list = std::move(names);
    }
    return *list;
}

void rebuild_application_font_list() {
    {
        std::lock_guard<std::mutex> lock(list_mutex());
        font_list().reset();
        list_generation().fetch_add(1, std::memory_order_acq_rel);
    }
    // Made again when next asked for (every face of every family is looked
    // at, which a start that reads no OpenType name does not need).
}

void set_application_font_list(std::vector<std::string> names) {
    std::lock_guard<std::mutex> lock(list_mutex());
    std::sort(names.begin(), names.end());
    font_list() = std::move(names);
    list_catalogue_generation() = qn::fonts::FontCatalogue::instance().generation();
    list_generation().fetch_add(1, std::memory_order_acq_rel);
}

bool simplify_otf_name(std::string& name, int16_t& face) {
    if (name.size() > 255) return false;
    unsigned char in[256], out[256];
    to_pstr(name, in);
    short f = face;
    bool r = Simplify_OTF_FullName_Into_FamilyAndFace(in, face, out, &f);
    if (name.size() >= 3) {
        name = from_pstr(out);
        face = f;
    }
    return r;
}

bool expand_otf_name(std::string& name, int16_t& face) {
    if (name.size() > 255) return false;
    ExpandMemo& memo = expand_memo();
    const uint64_t listGeneration = list_generation().load(std::memory_order_acquire);
    const uint64_t catalogueGeneration = qn::fonts::FontCatalogue::instance().generation();
    const std::pair<std::string, int16_t> key{name, face};
    {
        std::lock_guard<std::mutex> lock(memo.mutex);
        if (memo.listGeneration != listGeneration || memo.catalogueGeneration != catalogueGeneration) {
            memo.answers.clear();
            memo.listGeneration = listGeneration;
            memo.catalogueGeneration = catalogueGeneration;
        }
        auto it = memo.answers.find(key);
        if (it != memo.answers.end()) {
            const auto& [ok, expanded, expandedFace] = it->second;
            if (ok) {
                name = expanded;
                face = expandedFace;
            }
            return ok;
        }
    }
    unsigned char in[256], out[256];
    to_pstr(name, in);
    short f = face;
    const bool ok = Expand_OTF_FamilyAndStyle_Into_Fullname(in, &f, out);
    if (ok) {
        name = from_pstr(out);
        face = f;
    }
    std::lock_guard<std::mutex> lock(memo.mutex);
    if (memo.listGeneration == listGeneration && memo.catalogueGeneration == catalogueGeneration) {
        if (memo.answers.size() >= kMaxExpandMemo) memo.answers.clear();
        memo.answers.emplace(key, std::make_tuple(ok, ok ? name : std::string(), int16_t(ok ? face : 0)));
    }
    return ok;
}

void install_node_font_hooks() {
    auto& h = qn_model::hooks();
    h.fontInstalled = [](const std::string& name) { return qn::fonts::FontCatalogue::instance().isInstalled(name); };
    h.isOpenTypeFont = [](const std::string& name) { return isOpenTypeFont(name, 0); };
    h.simplifyOTFName = [](std::string& name, int16_t& face) { return simplify_otf_name(name, face); };
    h.expandOTFName = [](std::string& name, int16_t& face) { return expand_otf_name(name, face); };
    h.fontsGeneration = [] {
        return qn::fonts::FontCatalogue::instance().generation() << 32 | (list_generation().load() & 0xFFFFFFFFu);
    };
}

} // namespace qn_layout
