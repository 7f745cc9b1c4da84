#pragma once
// The process-wide catalogue of installed fonts, over fontconfig.
//
// Families are found by name (case-insensitively): first an installed family
// of that name, then an installed font whose full name it is ("Liberation
// Serif Bold"), then a metric-compatible stand-in for the common names that
// documents carry ("Times", "Symbol", "Courier New", ...).  An alias keeps its
// own name, so a font name read from a document is written back unchanged.
//
// The product's own font folders are registered for this process only when
// the catalogue is first used.  All operations are safe from any thread.
#include "platform/fonts/FontTypes.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _FcCharSet;

namespace qn::fonts {

// The face chosen for a request: the file to open and what the renderer must
// synthesise because the family lacks that face.
struct FaceChoice {
    std::shared_ptr<const FaceInfo> face; // null only when no font at all is installed
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// One face of an installed family as a font menu lists it.
struct FamilyFace {
    std::string style;     // its style name within the family ("Bold Italic")
    std::string fullName;  // the font's full name ("Liberation Serif Bold Italic")
    uint16_t bits = 0;     // the bold and italic bits its own style stands for
    bool standard = false; // the family's own face for those bits (plain, bold, italic or bold italic)
};

class FontCatalogue {
public:
    static FontCatalogue& instance();

    FontCatalogue(const FontCatalogue&) = delete;
    FontCatalogue& operator=(const FontCatalogue&) = delete;

    // Makes the fonts of a folder available to this process only.  False when
    // the folder does not exist or fontconfig refuses it.
    bool registerFontFolder(const std::filesystem::path& folder);
    // Makes every font of a folder and its sub-folders available to this
    // process, also those the user's font configuration leaves out (the user
    // asked for them by name); answers how many faces came in (0 when all
    // were there already or the folder has none).
    int activateFontFolder(const std::filesystem::path& folder);
    // Registers the "fonts" folder of every data directory that holds font
    // files; answers how many folders were registered.
    int registerProductFonts();

    // The number of the family found under `name`, or kInvalidFamily.
    FamilyNumber findFamily(std::string_view name);
    // The family's name as the catalogue reports it; empty for an unknown number.
    std::string familyName(FamilyNumber family);
    // True when `name` is an installed family or full font name (aliases do not count).
    bool isInstalled(std::string_view name);

    // The face of a family that best serves the face bits (bold, italic,
    // condensed).  An unknown family gets the default font.
    FaceChoice chooseFace(FamilyNumber family, uint16_t faceBits);
    // The format of the family's plain face (kFormatUnknown for an unknown family).
    uint32_t fontFormat(FamilyNumber family);

    // The installed family names and full font names, sorted (font menus,
    // style lookup); with `sfntOnly`, only those of TrueType and OpenType fonts.
    std::vector<std::string> familyNames();
    // The family names font menus list: the installed families but the
    // product's symbol fonts.
    std::vector<std::string> menuFamilyNames();
    std::vector<std::string> fullNames(bool sfntOnly = false);
    // All the full names, sorted, as fullNames() gives them; made once after
    // each build of the table and shared.
    std::shared_ptr<const std::vector<std::string>> sortedFullNames();
    // The full names whose first three characters are those of `lead` (a
    // lead shorter than three characters: that name itself), sorted: the
    // names sortedFullNames() holds together from where `lead` would stand.
    std::vector<std::string> fullNamesLedBy(std::string_view lead);
    // The faces of the installed family of that name (not an alias or a full
    // name): the standard faces first, plain, bold, italic, bold italic, then
    // the others by style name; one face per style name.  Empty for an unknown family.
    std::vector<FamilyFace> familyFaces(std::string_view family);

    // Every face the catalogue lists, in its order (the application fonts
    // first, then the system's, each in fontconfig's order).
    std::vector<std::shared_ptr<const FaceInfo>> faces();

    // The family that draws a character which a font lacks: the installed
    // font that fontconfig sorts first for sans-serif among those whose
    // character set has it (the product's own fonts left out; variable and
    // bitmap fonts too, as everywhere in the catalogue).  kInvalidFamily
    // when no installed font has the character.  Answers are kept until the
    // installed fonts change.
    FamilyNumber fallbackFamily(char32_t character);

    // What an alias name stands for here ("Times New Roman" -> "Liberation
    // Serif"); empty when the name is not an alias or nothing serves it.
    std::string aliasTarget(std::string_view name);

    // A digest of the installed faces as the catalogue lists them (file,
    // index, names, weight, slant, width, order) and of their folders' change
    // times: pictures kept between runs are drawn again when it differs.
    // Worked out when first asked for after each build of the table.
    uint64_t facesDigest();

    // Changes whenever registered fonts change, so caches of opened faces know
    // to drop what they hold.
    uint64_t generation() const { return m_generation.load(std::memory_order_acquire); }

private:
    FontCatalogue();
    ~FontCatalogue();

    struct Family {
        std::string name; // as reported
        std::string key;  // the lower-case name it was found under
        std::vector<std::shared_ptr<const FaceInfo>> faces;
        // For a family found by a full font name: that font, and the face
        // bits it stands for; other faces come from its real family.
        std::shared_ptr<const FaceInfo> exact;
        uint16_t baseBits = 0;
    };
    struct Named {
        std::string name;
        std::shared_ptr<const FaceInfo> face;
    };
    using Faces = std::vector<std::shared_ptr<const FaceInfo>>;

    void rebuildLocked();
    Faces resolveLocked(const std::string& key, std::string& name, std::shared_ptr<const FaceInfo>* exact = nullptr);
    FamilyNumber findFamilyLocked(std::string_view name);
    const Family* familyLocked(FamilyNumber family);
    // Works out the system and application fonts after a build of the table.
    void ensureDefaultsLocked();

    mutable std::mutex m_mutex;
    std::atomic<uint64_t> m_generation{1};
    int m_nextOrder = 0;
    std::vector<std::shared_ptr<const FaceInfo>> m_allFaces;
    // Installed families and full names, keyed by their lower-case name.
    std::unordered_map<std::string, Faces> m_byFamily;
    std::unordered_map<std::string, std::string> m_canonical; // lower-case family -> its name
    std::unordered_map<std::string, Named> m_byFullName;
    Faces m_default;
    bool m_defaultsReady = false;
    // Numbered families; index = number.
    std::vector<Family> m_families;
    std::unordered_map<std::string, FamilyNumber> m_numbers; // lower-case name -> number
    // The installed fonts in fontconfig's order for sans-serif, with their
    // character sets, made on the first fallback asked for; each character's
    // answer is kept.
    struct FallbackFont {
        std::string family;
        _FcCharSet* charset = nullptr; // a reference of our own
    };
    void dropFallbacksLocked();
    std::vector<FallbackFont> m_fallbackOrder;
    bool m_fallbackOrderReady = false;
    std::unordered_map<char32_t, FamilyNumber> m_fallbacks; // character -> family that draws it
    std::unordered_map<std::string, int> m_fileOrder;        // file path -> registration order
    std::vector<std::filesystem::path> m_productFolders;    // the product's own font folders
    std::vector<std::filesystem::path> m_registered;
    // The font menus' families, made at the first asking after each build of the table.
    std::vector<std::string> m_menuFamilies;
    bool m_menuFamiliesMade = false;
    // The sorted full names, made at the first asking after each build of the table.
    std::shared_ptr<const std::vector<std::string>> m_sortedFullNames;
    uint64_t m_facesDigest = 0;
    bool m_facesDigestMade = false;
};

} // namespace qn::fonts
