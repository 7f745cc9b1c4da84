#include "platform/fonts/FontCatalogue.h"

#include "platform/files/DataPaths.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace qn::fonts {

namespace {

// Font names looked up without copying the name asked with.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The most installed-font answers a thread keeps before starting over.
constexpr size_t kMaxRememberedAnswers = 4096;

std::string lowerTrimmed(std::string_view name) {
    size_t b = 0, e = name.size();
    while (b < e && (name[b] == ' ' || name[b] == '\t')) ++b;
    while (e > b && (name[e - 1] == ' ' || name[e - 1] == '\t')) --e;
    std::string out(name.substr(b, e - b));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Common names that documents carry, each with the fonts Debian ships that
// have the same metrics (or, for Geneva and Monaco, the closest design), in
// order of preference.
struct Alias {
    const char* name;
    const char* targets[4];
};
const Alias kAliases[] = {
    {"Times", {"Nimbus Roman", "TeX Gyre Termes", "Liberation Serif", nullptr}},
    {"Times New Roman", {"Liberation Serif", "Nimbus Roman", "TeX Gyre Termes", nullptr}},
    {"Times-Roman", {"Nimbus Roman", "TeX Gyre Termes", "Liberation Serif", nullptr}},
    {"Symbol", {"Standard Symbols PS", nullptr}},
    {"Courier", {"Nimbus Mono PS", "TeX Gyre Cursor", "Liberation Mono", nullptr}},
    {"Courier New", {"Liberation Mono", "Nimbus Mono PS", "TeX Gyre Cursor", nullptr}},
    {"Helvetica", {"Nimbus Sans", "TeX Gyre Heros", "Liberation Sans", nullptr}},
    {"Arial", {"Liberation Sans", "Nimbus Sans", "TeX Gyre Heros", nullptr}},
    {"Geneva", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Monaco", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Palatino", {"P052", "TeX Gyre Pagella", nullptr}},
    {"Bookman", {"URW Bookman", "TeX Gyre Bonum", nullptr}},
    {"New Century Schoolbook", {"C059", "TeX Gyre Schola", nullptr}},
    {"Avant Garde", {"URW Gothic", "TeX Gyre Adventor", nullptr}},
    {"Zapf Chancery", {"Z003", "TeX Gyre Chorus", nullptr}},
    {"Zapf Dingbats", {"D050000L", nullptr}},
};

const Alias* findAlias(const std::string& key) {
    for (const Alias& a : kAliases)
        if (lowerTrimmed(a.name) == key) return &a;
    return nullptr;
}

bool hasSuffix(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

uint32_t formatOf(const char* fcFormat, const std::string& file) {
    std::string_view f = fcFormat ? fcFormat : "";
    if (f == "TrueType") return kFormatTrueType;
    if (f == "CFF")
        return (hasSuffix(file, ".otf") || hasSuffix(file, ".ttf") || hasSuffix(file, ".otc") ||
                hasSuffix(file, ".ttc"))
                   ? kFormatOpenTypeCFF
                   : kFormatUnknown;
    if (f == "Type 1") return kFormatType1;
    if (hasSuffix(file, ".ttf") || hasSuffix(file, ".otf")) return kFormatSfnt;
    return kFormatUnknown;
}

std::string patternString(FcPattern* p, const char* object, int n = 0) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, n, &s) == FcResultMatch && s) return reinterpret_cast<const char*>(s);
    return {};
}

// What the catalogue takes from a font's pattern, read in one walk over the
// pattern's objects: each name list is read once, where asking fontconfig
// for one value at a time looks the object up again and walks its list from
// the start for every value.  The texts point into the pattern, which stays
// while the table is built.
struct PatternFields {
    std::string_view file;
    int index = 0;
    // The family and full names up to the first empty one; the style names
    // at the family names' places (empty where one is not a text).
    std::vector<std::string_view> families, fullNames, styles;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
    const char* format = nullptr;
    bool variable = false;
    bool outline = true;

    void read(FcPattern* p) {
        file = {};
        index = 0;
        families.clear();
        fullNames.clear();
        styles.clear();
        weight = FC_WEIGHT_REGULAR;
        slant = FC_SLANT_ROMAN;
        width = FC_WIDTH_NORMAL;
        format = nullptr;
        variable = false;
        outline = true;
        FcPatternIter it;
        FcPatternIterStart(p, &it);
        if (!FcPatternIterIsValid(p, &it)) return;
        do {
            const char* object = FcPatternIterGetObject(p, &it);
            if (!object) continue;
            switch (kindFor(object)) {
            case Kind::File: first(p, it, file); break;
            case Kind::Index: number(p, it, index); break;
            case Kind::Family: texts(p, it, families, true); break;
            case Kind::FullName: texts(p, it, fullNames, true); break;
            case Kind::Style: texts(p, it, styles, false); break;
            case Kind::Weight: number(p, it, weight); break;
            case Kind::Slant: number(p, it, slant); break;
            case Kind::Width: number(p, it, width); break;
            case Kind::Format: {
                std::string_view f;
                if (first(p, it, f)) format = f.data();
                break;
            }
            case Kind::Variable: flag(p, it, variable); break;
            case Kind::Outline: flag(p, it, outline); break;
            case Kind::Other: break;
            }
        } while (FcPatternIterNext(p, &it));
    }

private:
    enum class Kind { Other, File, Index, Family, FullName, Style, Weight, Slant, Width, Format, Variable, Outline };
    // The objects' names are fontconfig's own texts, the same for every
    // pattern: each is told apart by its text once, then by its address.
    struct KnownName {
        const char* name = nullptr;
        Kind kind = Kind::Other;
    };
    static constexpr size_t kKnownSlots = 64;
    std::array<KnownName, kKnownSlots> known{};
    size_t knownCount = 0;
    Kind kindFor(const char* o) {
        size_t slot = (reinterpret_cast<uintptr_t>(o) >> 3) % kKnownSlots;
        for (;;) {
            if (known[slot].name == o) return known[slot].kind;
            if (!known[slot].name) break;
            slot = (slot + 1) % kKnownSlots;
        }
        const Kind kind = kindOf(o);
        if (knownCount < kKnownSlots / 2) {
            known[slot] = KnownName{o, kind};
            ++knownCount;
        }
        return kind;
    }
    static Kind kindOf(const char* o) {
        switch (o[0]) {
        case 'f':
            if (std::strcmp(o, FC_FILE) == 0) return Kind::File;
            if (std::strcmp(o, FC_FAMILY) == 0) return Kind::Family;
            if (std::strcmp(o, FC_FULLNAME) == 0) return Kind::FullName;
            if (std::strcmp(o, FC_FONTFORMAT) == 0) return Kind::Format;
            return Kind::Other;
        case 'i': return std::strcmp(o, FC_INDEX) == 0 ? Kind::Index : Kind::Other;
        case 's':
            if (std::strcmp(o, FC_STYLE) == 0) return Kind::Style;
            if (std::strcmp(o, FC_SLANT) == 0) return Kind::Slant;
            return Kind::Other;
        case 'w':
            if (std::strcmp(o, FC_WEIGHT) == 0) return Kind::Weight;
            if (std::strcmp(o, FC_WIDTH) == 0) return Kind::Width;
            return Kind::Other;
        case 'v': return std::strcmp(o, FC_VARIABLE) == 0 ? Kind::Variable : Kind::Other;
        case 'o': return std::strcmp(o, FC_OUTLINE) == 0 ? Kind::Outline : Kind::Other;
        default: return Kind::Other;
        }
    }
    // The first value as a text (as FcPatternGetString with 0).
    static bool first(FcPattern* p, FcPatternIter& it, std::string_view& out) {
        FcValue v;
        if (FcPatternIterGetValue(p, &it, 0, &v, nullptr) != FcResultMatch || v.type != FcTypeString || !v.u.s)
            return false;
        out = reinterpret_cast<const char*>(v.u.s);
        return true;
    }
    // The first value as a whole number (as FcPatternGetInteger: a real is cut).
    static void number(FcPattern* p, FcPatternIter& it, int& out) {
        FcValue v;
        if (FcPatternIterGetValue(p, &it, 0, &v, nullptr) != FcResultMatch) return;
        if (v.type == FcTypeInteger)
            out = v.u.i;
        else if (v.type == FcTypeDouble)
            out = int(v.u.d);
    }
    static void flag(FcPattern* p, FcPatternIter& it, bool& out) {
        FcValue v;
        if (FcPatternIterGetValue(p, &it, 0, &v, nullptr) == FcResultMatch && v.type == FcTypeBool) out = v.u.b;
    }
    // Every value in order; `upToEmpty`: up to the first that is empty or not a text.
    static void texts(FcPattern* p, FcPatternIter& it, std::vector<std::string_view>& out, bool upToEmpty) {
        const int count = FcPatternIterValueCount(p, &it);
        for (int n = 0; n < count; ++n) {
            FcValue v;
            std::string_view text;
            if (FcPatternIterGetValue(p, &it, n, &v, nullptr) == FcResultMatch && v.type == FcTypeString && v.u.s)
                text = reinterpret_cast<const char*>(v.u.s);
            if (text.empty() && upToEmpty) return;
            out.push_back(text);
        }
    }
};

// Lower is better: the slant kind first, then the width, then the weight,
// then sfnt over Type 1, then the earlier registration.
double faceScore(const FaceInfo& f, uint16_t bits) {
    bool wantItalic = bits & kFaceItalic;
    int wantWeight = (bits & kFaceExtraWeight) ? FC_WEIGHT_EXTRABOLD
                     : (bits & kFaceBold)      ? FC_WEIGHT_BOLD
                                               : FC_WEIGHT_REGULAR;
    int wantWidth = (bits & kFaceCondensed) ? 75 : (bits & kFaceExtended) ? 125 : 100;
    double score = 0;
    if ((f.slant > 0) != wantItalic) score += 1e7;
    score += std::abs(f.width - wantWidth) * 1e4;
    score += std::abs(f.weight - wantWeight) * 10.0;
    if (f.format == kFormatType1 || f.format == kFormatUnknown) score += 5;
    score += f.order * 1e-6;
    return score;
}

// The face bits that a font's own style stands for.
uint16_t bitsOf(const FaceInfo& f) {
    uint16_t bits = 0;
    if (f.weight >= 150) bits |= kFaceBold;
    if (f.slant > 0) bits |= kFaceItalic;
    if (f.width < 100) bits |= kFaceCondensed;
    if (f.width > 100) bits |= kFaceExtended;
    return bits;
}

bool isFontFileName(const std::string& n) {
    return hasSuffix(n, ".ttf") || hasSuffix(n, ".otf") || hasSuffix(n, ".pfb") || hasSuffix(n, ".t1") ||
           hasSuffix(n, ".ttc") || hasSuffix(n, ".otc");
}

bool hasFontFiles(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (isFontFileName(it->path().filename().string())) return true;
    return false;
}

// Folders an activation walks into below the one it was given, and fonts it takes.
constexpr int kMaxActivationDepth = 8;
constexpr int kMaxActivatedFiles = 4096;

} // namespace

FontCatalogue& FontCatalogue::instance() {
    // Made once and kept for the whole run: faces opened anywhere may refer to it.
    static FontCatalogue* const catalogue = new FontCatalogue;
    return *catalogue;
}

FontCatalogue::FontCatalogue() {
    // fontconfig's configuration lives as long as the process, and is never
    // handed back with FcFini(): Qt and Cairo use the same configuration and
    // keep references into its caches (fallback font sets, font faces) until
    // they are torn down themselves, which may be after any exit handler of
    // ours.  Finishing it under them trips fontconfig's own check that no
    // cache is still held and aborts the program as it ends.
    FcInit();
    std::lock_guard lock(m_mutex);
    m_families.resize(2); // the system and application fonts
    // The data directories may name one folder twice ("bin/../share" beside
    // the build's own path): each folder is given to fontconfig once, by the
    // path registerFontFolder compares with, or every face would be listed
    // twice and the product fonts registered again at the engine's set-up.
    for (const fs::path& dir : qn::dataDirectories()) {
        fs::path fonts = dir / "fonts";
        if (!hasFontFiles(fonts)) continue;
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(fonts, ec);
        if (ec) canonical = fonts;
        if (std::find(m_registered.begin(), m_registered.end(), canonical) != m_registered.end()) continue;
        if (FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(canonical.c_str()))) {
            m_registered.push_back(canonical);
            m_productFolders.push_back(canonical);
        }
    }
    rebuildLocked();
}

FontCatalogue::~FontCatalogue() = default;

bool FontCatalogue::registerFontFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    if (ec) canonical = folder;
    std::lock_guard lock(m_mutex);
    if (std::find(m_registered.begin(), m_registered.end(), canonical) != m_registered.end()) return true;
    if (!FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(canonical.c_str()))) return false;
    m_registered.push_back(canonical);
    rebuildLocked();
    return true;
}

int FontCatalogue::activateFontFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    std::lock_guard lock(m_mutex);
    FcConfig* config = FcConfigGetCurrent();
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    if (!set) {
        // fontconfig makes the application set with the first application font.
        FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
        set = FcConfigGetFonts(config, FcSetApplication);
        if (!set) return 0;
    }
    std::vector<std::string> present;
    for (int i = 0; i < set->nfont; ++i) present.push_back(patternString(set->fonts[i], FC_FILE));
    int added = 0, files = 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end && files < kMaxActivatedFiles; it.increment(ec)) {
        if (it.depth() >= kMaxActivationDepth) it.disable_recursion_pending();
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || !isFontFileName(it->path().filename().string())) continue;
        ++files;
        const std::string file = it->path().string();
        if (std::find(present.begin(), present.end(), file) != present.end()) continue;
        int count = 1;
        for (int id = 0; id < count; ++id) {
            FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), id, nullptr, &count);
            if (!p) break;
            if (FcFontSetAdd(set, p))
                ++added;
            else
                FcPatternDestroy(p);
        }
    }
    if (added) rebuildLocked();
    return added;
}

int FontCatalogue::registerProductFonts() {
    int count = 0;
    for (const fs::path& dir : qn::dataDirectories()) {
        fs::path fonts = dir / "fonts";
        if (hasFontFiles(fonts) && registerFontFolder(fonts)) ++count;
    }
    return count;
}

void FontCatalogue::rebuildLocked() {
    dropFallbacksLocked();
    m_menuFamilies.clear();
    m_menuFamiliesMade = false;
    m_sortedFullNames.reset();
    m_facesDigestMade = false;
    m_allFaces.clear();
    m_byFamily.clear();
    m_byFullName.clear();
    std::unordered_map<std::string, std::string> canonicalFamily;
    // Whether each folder of application fonts is a product folder, worked
    // out once a folder: the faces of a folder share the answer.
    std::unordered_map<std::string, bool, NameHash, std::equal_to<>> productFolder;

    // Application fonts (the product's own) come first so that they win over
    // installed fonts of the same name.
    PatternFields fields;
    for (FcSetName which : {FcSetApplication, FcSetSystem}) {
        FcFontSet* set = FcConfigGetFonts(nullptr, which);
        if (!set) continue;
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            fields.read(p);
            if (fields.variable || !fields.outline) continue;
            auto face = std::make_shared<FaceInfo>();
            if (fields.file.empty()) continue;
            face->file = fields.file;
            face->index = fields.index & 0xFFFF;
            if (!fields.families.empty()) face->family = fields.families.front();
            if (!fields.fullNames.empty()) face->fullName = fields.fullNames.front();
            if (!fields.styles.empty()) face->style = fields.styles.front();
            face->weight = fields.weight;
            face->slant = fields.slant;
            face->width = fields.width;
            face->format = formatOf(fields.format, face->file);
            auto [it, fresh] = m_fileOrder.emplace(face->file, m_nextOrder);
            if (fresh) ++m_nextOrder;
            face->order = it->second + (which == FcSetApplication ? 0 : 1000000);
            if (which == FcSetApplication) {
                // The faces of a folder share the answer: the folder is
                // looked at once, by the file's path up to its name.
                const std::string_view file = face->file;
                const size_t slash = file.rfind('/');
                const std::string_view folderText = file.substr(0, slash == std::string_view::npos ? 0 : slash);
                auto known = productFolder.find(folderText);
                if (known == productFolder.end()) {
                    std::error_code ec;
                    const fs::path folder = fs::weakly_canonical(fs::path(face->file).parent_path(), ec);
                    known = productFolder
                                .emplace(std::string(folderText),
                                         std::find(m_productFolders.begin(), m_productFolders.end(), folder) !=
                                             m_productFolders.end())
                                .first;
                }
                face->product = known->second;
            }
            if (face->family.empty()) continue;

            std::shared_ptr<const FaceInfo> shared = face;
            m_allFaces.push_back(shared);
            face->familyStyles.reserve(fields.families.size());
            for (size_t n = 0; n < fields.families.size(); ++n) {
                const std::string_view fam = fields.families[n];
                const std::string_view style = n < fields.styles.size() ? fields.styles[n] : std::string_view();
                face->familyStyles.emplace_back(fam, style.empty() ? std::string_view(face->style) : style);
                auto [named, freshName] = m_byFamily.try_emplace(lowerTrimmed(fam));
                named->second.push_back(shared);
                if (freshName) canonicalFamily.emplace(named->first, fam);
            }
            for (const std::string_view full : fields.fullNames) {
                auto& slot = m_byFullName[lowerTrimmed(full)];
                if (!slot.face || faceScore(*shared, 0) < faceScore(*slot.face, 0))
                    slot = Named{std::string(full), shared};
            }
        }
    }
    m_canonical = std::move(canonicalFamily);

    // The system and application fonts (what fontconfig picks for
    // sans-serif) are worked out when first asked for: a fontconfig match
    // over every font that a start seldom needs before its first window.
    m_defaultsReady = false;
    m_default.clear();
    for (int i = 0; i < 2; ++i) m_families[i] = Family{};

    // Numbered families keep their numbers; their faces follow the new fonts.
    for (size_t i = 2; i < m_families.size(); ++i) {
        std::string name;
        std::shared_ptr<const FaceInfo> exact;
        auto faces = resolveLocked(m_families[i].key, name, &exact);
        if (!faces.empty()) {
            m_families[i].faces = std::move(faces);
            m_families[i].exact = exact;
            m_families[i].baseBits = exact ? bitsOf(*exact) : 0;
        }
    }
    m_generation.fetch_add(1, std::memory_order_acq_rel);
}

void FontCatalogue::ensureDefaultsLocked() {
    if (m_defaultsReady) return;
    m_defaultsReady = true;
    std::vector<std::shared_ptr<const FaceInfo>> defaults;
    std::string defaultName;
    if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"))) {
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
            std::string fam = lowerTrimmed(patternString(match, FC_FAMILY));
            if (auto it = m_byFamily.find(fam); it != m_byFamily.end()) {
                defaults = it->second;
                defaultName = m_canonical[fam];
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    if (defaults.empty() && !m_allFaces.empty()) {
        defaults = m_byFamily[lowerTrimmed(m_allFaces.front()->family)];
        defaultName = m_allFaces.front()->family;
    }
    m_default = defaults;
    for (int i = 0; i < 2; ++i) m_families[i] = Family{defaultName, lowerTrimmed(defaultName), defaults, nullptr, 0};
}

FontCatalogue::Faces FontCatalogue::resolveLocked(const std::string& key, std::string& name,
                                                  std::shared_ptr<const FaceInfo>* exact) {
    if (exact) exact->reset();
    if (auto it = m_byFamily.find(key); it != m_byFamily.end()) {
        name = m_canonical[key];
        return it->second;
    }
    if (auto it = m_byFullName.find(key); it != m_byFullName.end()) {
        name = it->second.name;
        if (exact) *exact = it->second.face;
        auto family = m_byFamily.find(lowerTrimmed(it->second.face->family));
        if (family != m_byFamily.end()) return family->second;
        return {it->second.face};
    }
    if (const Alias* alias = findAlias(key)) {
        for (const char* target : alias->targets) {
            if (!target) break;
            if (auto it = m_byFamily.find(lowerTrimmed(target)); it != m_byFamily.end()) {
                name = alias->name;
                return it->second;
            }
        }
    }
    return {};
}

FamilyNumber FontCatalogue::findFamilyLocked(std::string_view name) {
    std::string key = lowerTrimmed(name);
    if (key.empty()) return kInvalidFamily;
    if (auto it = m_numbers.find(key); it != m_numbers.end()) return it->second;
    std::string canonical;
    std::shared_ptr<const FaceInfo> exact;
    auto faces = resolveLocked(key, canonical, &exact);
    if (faces.empty()) return kInvalidFamily;
    if (m_families.size() > size_t(std::numeric_limits<FamilyNumber>::max())) return kInvalidFamily;
    FamilyNumber number = FamilyNumber(m_families.size());
    m_families.push_back(Family{canonical, key, std::move(faces), exact, exact ? bitsOf(*exact) : uint16_t(0)});
    m_numbers.emplace(key, number);
    return number;
}

void FontCatalogue::dropFallbacksLocked() {
    for (FallbackFont& f : m_fallbackOrder) FcCharSetDestroy(f.charset);
    m_fallbackOrder.clear();
    m_fallbackOrderReady = false;
    m_fallbacks.clear();
}

FamilyNumber FontCatalogue::fallbackFamily(char32_t character) {
    if (character == 0 || character > 0x10FFFF) return kInvalidFamily;
    std::lock_guard lock(m_mutex);
    if (auto it = m_fallbacks.find(character); it != m_fallbacks.end()) return it->second;
    if (!m_fallbackOrderReady) {
        // Sorted once: every later character is a walk over the character
        // sets, however many different characters a document holds.
        m_fallbackOrderReady = true;
        if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"))) {
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result;
            if (FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result)) {
                for (int i = 0; i < set->nfont; ++i) {
                    FcPattern* p = set->fonts[i];
                    FcCharSet* has = nullptr;
                    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &has) != FcResultMatch || !has) continue;
                    FcBool variable = FcFalse;
                    if (FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) continue;
                    FcBool outline = FcTrue;
                    if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
                    std::error_code ec;
                    const fs::path folder = fs::weakly_canonical(fs::path(patternString(p, FC_FILE)).parent_path(), ec);
                    if (std::find(m_productFolders.begin(), m_productFolders.end(), folder) != m_productFolders.end())
                        continue;
                    std::string family = patternString(p, FC_FAMILY);
                    if (family.empty() || !m_byFamily.count(lowerTrimmed(family))) continue;
                    m_fallbackOrder.push_back(FallbackFont{std::move(family), FcCharSetCopy(has)});
                }
                FcFontSetDestroy(set);
            }
            FcPatternDestroy(pat);
        }
    }
    FamilyNumber found = kInvalidFamily;
    for (const FallbackFont& f : m_fallbackOrder) {
        if (FcCharSetHasChar(f.charset, FcChar32(character))) {
            found = findFamilyLocked(f.family);
            if (found != kInvalidFamily) break;
        }
    }
    if (m_fallbacks.size() >= kMaxRememberedAnswers) m_fallbacks.clear();
    m_fallbacks.emplace(character, found);
    return found;
}

FamilyNumber FontCatalogue::findFamily(std::string_view name) {
    std::lock_guard lock(m_mutex);
    return findFamilyLocked(name);
}

const FontCatalogue::Family* FontCatalogue::familyLocked(FamilyNumber family) {
    if (family < 0 || size_t(family) >= m_families.size()) return nullptr;
    if (family == kSystemFamily || family == kApplicationFamily) ensureDefaultsLocked();
    return &m_families[size_t(family)];
}

std::string FontCatalogue::familyName(FamilyNumber family) {
    std::lock_guard lock(m_mutex);
    const Family* f = familyLocked(family);
    return f ? f->name : std::string();
}

bool FontCatalogue::isInstalled(std::string_view name) {
    // Layout asks this for every character it measures, so each thread keeps
    // the answers by the name as asked, until the installed fonts change.
    struct Answers {
        const FontCatalogue* owner = nullptr;
        uint64_t generation = 0;
        std::unordered_map<std::string, bool, NameHash, std::equal_to<>> known;
    };
    thread_local Answers answers;
    const uint64_t current = generation();
    if (answers.owner != this || answers.generation != current) {
        answers.known.clear();
        answers.owner = this;
        answers.generation = current;
    }
    if (auto it = answers.known.find(name); it != answers.known.end()) return it->second;

    std::string key = lowerTrimmed(name);
    bool installed;
    {
        std::lock_guard lock(m_mutex);
        installed = m_byFamily.count(key) || m_byFullName.count(key);
    }
    if (answers.known.size() >= kMaxRememberedAnswers) answers.known.clear();
    answers.known.emplace(std::string(name), installed);
    return installed;
}

FaceChoice FontCatalogue::chooseFace(FamilyNumber family, uint16_t faceBits) {
    std::lock_guard lock(m_mutex);
    const Family* f = familyLocked(family);
    if (!f || f->faces.empty()) ensureDefaultsLocked();
    const auto& faces = (f && !f->faces.empty()) ? f->faces : m_default;
    FaceChoice choice;
    uint16_t styleBits = kFaceBold | kFaceItalic | kFaceCondensed | kFaceExtended | kFaceExtraWeight;
    if (f && f->exact) {
        // A font named by its full name: itself, unless more style is asked
        // for than it has; then its sibling that has that style too.
        if ((faceBits & styleBits & ~f->baseBits) == 0) {
            choice.face = f->exact;
            choice.syntheticBold = false;
            choice.syntheticItalic = false;
            return choice;
        }
        faceBits |= f->baseBits;
    }
    double best = std::numeric_limits<double>::max();
    for (const auto& face : faces) {
        double s = faceScore(*face, faceBits);
        if (s < best) {
            best = s;
            choice.face = face;
        }
    }
    if (choice.face) {
        choice.syntheticBold = (faceBits & (kFaceBold | kFaceExtraWeight)) && choice.face->weight < 150;
        choice.syntheticItalic = (faceBits & kFaceItalic) && choice.face->slant == 0;
    }
    return choice;
}

uint32_t FontCatalogue::fontFormat(FamilyNumber family) {
    {
        std::lock_guard lock(m_mutex);
        const Family* f = familyLocked(family);
        if (!f || f->faces.empty()) return kFormatUnknown;
    }
    FaceChoice plain = chooseFace(family, 0);
    return plain.face ? plain.face->format : kFormatUnknown;
}

std::vector<std::string> FontCatalogue::familyNames() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    names.reserve(m_canonical.size());
    for (const auto& [key, name] : m_canonical) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FontCatalogue::menuFamilyNames() {
    // The product's own text families are fonts a person sets text in; its
    // other fonts hold the editor's symbols at codes that mean nothing as
    // text, and menus leave them out.
    static const char* const kProductTextFamilies[] = {"zuzuvodurezo", "qncenturyoldgreek"};
    std::lock_guard lock(m_mutex);
    // A start asks several times (the font menu, its count, each new
    // document's check) between two builds of the table.
    if (m_menuFamiliesMade) return m_menuFamilies;
    std::vector<std::string> names;
    names.reserve(m_canonical.size());
    for (const auto& [key, name] : m_canonical) {
        auto faces = m_byFamily.find(key);
        const bool productOnly = faces != m_byFamily.end() && !faces->second.empty() &&
                                 std::all_of(faces->second.begin(), faces->second.end(),
                                             [](const std::shared_ptr<const FaceInfo>& f) { return f->product; });
        const bool text = std::find(std::begin(kProductTextFamilies), std::end(kProductTextFamilies), key) !=
                          std::end(kProductTextFamilies);
        if (productOnly && !text) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    m_menuFamilies = names;
    m_menuFamiliesMade = true;
    return names;
}

std::vector<std::string> FontCatalogue::fullNames(bool sfntOnly) {
    if (!sfntOnly) return *sortedFullNames();
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    names.reserve(m_byFullName.size());
    for (const auto& [key, named] : m_byFullName) {
        uint32_t f = named.face->format;
        if (f != kFormatTrueType && f != kFormatOpenTypeCFF && f != kFormatSfnt) continue;
        names.push_back(named.name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::shared_ptr<const std::vector<std::string>> FontCatalogue::sortedFullNames() {
    std::lock_guard lock(m_mutex);
    if (m_sortedFullNames) return m_sortedFullNames;
    auto names = std::make_shared<std::vector<std::string>>();
    names->reserve(m_byFullName.size());
    for (const auto& [key, named] : m_byFullName) names->push_back(named.name);
    std::sort(names->begin(), names->end());
    names->erase(std::unique(names->begin(), names->end()), names->end());
    m_sortedFullNames = std::move(names);
    return m_sortedFullNames;
}

std::vector<std::string> FontCatalogue::fullNamesLedBy(std::string_view lead) {
    lead = lead.substr(0, std::min<size_t>(lead.size(), 3));
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& [key, named] : m_byFullName)
        if (named.name.compare(0, 3, lead) == 0) names.push_back(named.name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::shared_ptr<const FaceInfo>> FontCatalogue::faces() {
    std::lock_guard lock(m_mutex);
    return m_allFaces;
}

std::vector<FamilyFace> FontCatalogue::familyFaces(std::string_view family) {
    const std::string key = lowerTrimmed(family);
    std::lock_guard lock(m_mutex);
    auto it = m_byFamily.find(key);
    if (it == m_byFamily.end()) return {};
    const Faces& faces = it->second;
    constexpr uint16_t kMenuBits = kFaceBold | kFaceItalic;
    std::vector<FamilyFace> out;
    for (const auto& face : faces) {
        FamilyFace f;
        f.style = face->style;
        for (const auto& [name, style] : face->familyStyles)
            if (lowerTrimmed(name) == key) {
                f.style = style;
                break;
            }
        if (f.style.empty()) f.style = "Regular";
        f.fullName = face->fullName.empty() ? m_canonical[key] + " " + f.style : face->fullName;
        f.bits = bitsOf(*face) & kMenuBits;
        // Standard when the family would choose this very face for its bits.
        const FaceInfo* best = nullptr;
        double bestScore = std::numeric_limits<double>::max();
        for (const auto& other : faces) {
            const double s = faceScore(*other, f.bits);
            if (s < bestScore) {
                bestScore = s;
                best = other.get();
            }
        }
        f.standard = best == face.get();
        out.push_back(std::move(f));
    }
    std::stable_sort(out.begin(), out.end(), [](const FamilyFace& a, const FamilyFace& b) {
        if (a.standard != b.standard) return a.standard;
        if (a.standard) return a.bits < b.bits;
        return a.style < b.style;
    });
    // Two files of one style (a product font and an installed copy): the
    // standard one, else the first, is listed.
    std::vector<FamilyFace> unique;
    std::vector<std::string> seen;
    for (FamilyFace& f : out) {
        std::string styleKey = lowerTrimmed(f.style);
        if (std::find(seen.begin(), seen.end(), styleKey) != seen.end()) continue;
        seen.push_back(std::move(styleKey));
        unique.push_back(std::move(f));
    }
    return unique;
}

uint64_t FontCatalogue::facesDigest() {
    std::lock_guard lock(m_mutex);
    if (m_facesDigestMade) return m_facesDigest;
    // The fields eight bytes at a step (a thousand faces and more on a
    // desktop, each a path and its names), each field's last step holding
    // its leftover bytes and their count, so that no two lists of fields
    // run together alike.
    uint64_t h = 0x9e3779b97f4a7c15ull;
    auto mix = [&h](uint64_t word) {
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    };
    auto bytes = [&mix](const void* data, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (; size >= 8; b += 8, size -= 8) {
            uint64_t word;
            std::memcpy(&word, b, 8);
            mix(word);
        }
        uint64_t last = 0;
        std::memcpy(&last, b, size);
        mix(last ^ (uint64_t(size) << 56));
    };
    auto text = [&](const std::string& s) { bytes(s.data(), s.size()); };
    auto number = [&](int64_t v) { bytes(&v, sizeof v); };
    // Each folder once, in the order of its first face: a font added,
    // removed or put in place of another (a new file renamed over it, as
    // installers do) changes its folder's times, as fontconfig's own
    // caches see it.
    std::vector<std::string_view> folders;
    for (const auto& f : m_allFaces) {
        text(f->file);
        number(f->index);
        text(f->family);
        text(f->fullName);
        text(f->style);
        number(f->weight);
        number(f->slant);
        number(f->width);
        number(f->order);
        const std::string_view file = f->file;
        const std::string_view folder = file.substr(0, file.rfind('/') == std::string_view::npos ? 0 : file.rfind('/'));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (std::string_view folder : folders) {
        const std::string path(folder.empty() ? std::string_view(".") : folder);
        struct stat st{};
        if (::stat(path.c_str(), &st) == 0) {
            number(int64_t(st.st_ino));
            number(int64_t(st.st_mtim.tv_sec));
            number(int64_t(st.st_mtim.tv_nsec));
            number(int64_t(st.st_ctim.tv_sec));
            number(int64_t(st.st_ctim.tv_nsec));
        } else {
            number(-1);
        }
    }
    m_facesDigest = h;
    m_facesDigestMade = true;
    return h;
}

std::string FontCatalogue::aliasTarget(std::string_view name) {
    std::string key = lowerTrimmed(name);
    std::lock_guard lock(m_mutex);
    if (const Alias* alias = findAlias(key)) {
        for (const char* target : alias->targets) {
            if (!target) break;
            auto it = m_byFamily.find(lowerTrimmed(target));
            if (it != m_byFamily.end()) return m_canonical[it->first];
        }
    }
    return {};
}

} // namespace qn::fonts

// A checked build (AddressSanitizer) looks for leaks as the program ends.
// fontconfig's configuration is kept for the life of the process (see the
// constructor), and its patterns reach their parts through offsets that the
// leak checker cannot follow: it is told not to report them.  A program with
// a list of its own (the tests that run Qt) replaces this one.
#if defined(__SANITIZE_ADDRESS__)
#define QN_LEAK_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QN_LEAK_CHECKED_BUILD 1
#endif
#endif
#ifdef QN_LEAK_CHECKED_BUILD
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions();
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
