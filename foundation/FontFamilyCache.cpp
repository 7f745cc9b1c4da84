/*
 * Answers font family look-ups from two small tables held per thread, one keyed by name and one by
 * number, and asks the catalogue only when the key is not there. Each table keeps the catalogue
 * generation it was filled under and drops its entries when that changes. The references returned
 * point into these tables: the sixteenth later miss on the same table overwrites them, so a caller
 * that keeps a result longer must copy it.
 */
#include "foundation/FontFamilyCache.h"

#include "platform/fonts/FontCatalogue.h"

#include <array>

namespace qn::fontinfo {

namespace {

constexpr size_t kEntries = 16;

struct NameCache {
    uint64_t generation = 0;
    size_t next = 0;
    std::array<std::string, kEntries> keys;
    std::array<FamilyEntry, kEntries> entries;
    std::array<bool, kEntries> used{};
};

struct NumberCache {
    uint64_t generation = 0;
    size_t next = 0;
    std::array<int16_t, kEntries> numbers{};
    std::array<std::string, kEntries> names;
    std::array<bool, kEntries> used{};
};

thread_local NameCache t_names;
thread_local NumberCache t_numbers;
const FamilyEntry kNone{};
const std::string kNoName;

} // namespace

const FamilyEntry& familyByName(std::string_view name) {
    if (name.empty()) return kNone;
    auto& catalogue = qn::fonts::FontCatalogue::instance();
    uint64_t generation = catalogue.generation();
    NameCache& c = t_names;
    if (c.generation != generation) {
        // Only the flags are cleared; old keys stay in place but no longer match.
        c.used.fill(false);
        c.generation = generation;
    }
    for (size_t i = 0; i < kEntries; ++i)
        if (c.used[i] && c.keys[i] == name) return c.entries[i];
    size_t slot = c.next;
    c.next = (c.next + 1) % kEntries;
    c.keys[slot].assign(name);
    FamilyEntry& e = c.entries[slot];
    // An unknown name is kept too, with a negative number, so asking again costs no search.
    e.number = catalogue.findFamily(name);
    e.reportedName = e.number >= 0 ? catalogue.familyName(e.number) : std::string();
    e.plainFormat = e.number >= 0 ? catalogue.fontFormat(e.number) : 0;
    c.used[slot] = true;
    return e;
}

const std::string& familyName(int16_t number) {
    if (number < 0) return kNoName;
    auto& catalogue = qn::fonts::FontCatalogue::instance();
    uint64_t generation = catalogue.generation();
    NumberCache& c = t_numbers;
    if (c.generation != generation) {
        c.used.fill(false);
        c.generation = generation;
    }
    for (size_t i = 0; i < kEntries; ++i)
        if (c.used[i] && c.numbers[i] == number) return c.names[i];
    size_t slot = c.next;
    c.next = (c.next + 1) % kEntries;
    c.numbers[slot] = number;
    c.names[slot] = catalogue.familyName(number);
    c.used[slot] = true;
    return c.names[slot];
}

} // namespace qn::fontinfo
