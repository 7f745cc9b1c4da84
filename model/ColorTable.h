#pragma once
// Named colours of an equation (or of the user), keyed by identifier, and the
// fixed list of named web colours.
#include <cstdint>
#include <unordered_map>

#include "model/FoundationGlue.h"
#include "model/SideHeap.h"

#pragma pack(push, 2)
struct COLOR_UNIT {
    uint32_t uid;
    uint8_t name[64]; // length-prefixed, at most 63 characters
    uint16_t rgb[3];
    uint16_t model; // 1 RGB, 2 CMYK, 3 grey, 4 web
    uint16_t kind;  // 1 process, 2 spot, 0 grey
    uint16_t components[4];
    float strength;     // 0: the colour is not applied
    uint16_t overprint; // 1 automatic, 2 knockout, 3 overprint
};
#pragma pack(pop)
static_assert(sizeof(COLOR_UNIT) == 92, "a stored colour is 92 bytes");

// Sets the length-prefixed name of a colour (cut to 63 bytes).
void color_set_name(COLOR_UNIT& c, const char* text, size_t len);

class CColorTable : public qn_model::SideHeapObject {
public:
    // Most colours a table holds: appends beyond it are refused (-10).
    static constexpr unsigned kMaxColors = 4096;

    CColorTable();
    virtual ~CColorTable();
    CColorTable(const CColorTable&) = delete;
    CColorTable& operator=(const CColorTable&) = delete;
    // Replaces this table's colours and counters by those of another.
    void CopyFrom(const CColorTable& other);
    // Empties the table as a new one is: no colours, its counters as made.
    void Clear();
    // Whether another table holds the same colours and counters (what
    // CopyFrom would copy and the table's answers depend on).
    bool sameAs(const CColorTable& other) const;

    int setFactoryDefineColor();
    int setDefaultDocumentColor();
    unsigned getUsedCount() const;
    int getByIndex(unsigned index, COLOR_UNIT* out) const;
    int getByUID(uint32_t uid, COLOR_UNIT* out) const;
    unsigned getIndexFromUID(uint32_t uid) const;
    int getUIDFromIndex(unsigned index) const;
    int append(COLOR_UNIT c);
    int appendWithFixedUID(COLOR_UNIT c);
    // Appends a colour with its own identifier at the end, whatever the
    // identifier: -8 when the identifier is in use (nothing added).  Loading
    // a stored list this way keeps its order.
    int appendAtEnd(COLOR_UNIT c);
    int update(COLOR_UNIT c);
    int remove(unsigned index);
    int hasSameColor(COLOR_UNIT c) const;
    int hasSameName(COLOR_UNIT c) const;
    // The identifier of a colour of the same name (case aside) that shows the
    // same (screen colour and strength), however its components are written
    // (black as grey or as RGB); -1 for none.
    int hasSameNameAndLook(COLOR_UNIT c) const;
    // Most transfers a table keeps.
    static constexpr unsigned kMaxTransfers = 128;
    // The transfers made (identifier in a text -> identifier in the table):
    // the first TransferCount() entries of each list.
    unsigned TransferCount() const { return m_TransferCount < kMaxTransfers ? m_TransferCount : kMaxTransfers; }
    const uint32_t* TransferredFrom() const { return m_OldUID; }
    const uint32_t* TransferredTo() const { return m_NewUID; }
    void resetTransferedIndexCount();
    bool transferColor(uint32_t oldId, uint32_t newId);
    int getTransferedColorIndex(uint32_t oldId) const;

    static int GetWebColorFirstIndexFromValue(uint32_t rgb);
    static int GetWebColorNextIndexFromValue(int start, uint32_t rgb);

    struct WebColor {
        uint16_t number;
        const char* name;
        uint32_t value;
    };
    static const WebColor kWebColors[147];
    static const COLOR_UNIT kFactoryColors[9];

private:
    bool item(unsigned index, COLOR_UNIT& out) const;
    // The colours in place, getUsedCount() of them (null when none); valid
    // until the table changes.
    COLOR_UNIT* items() const;
    uint32_t uidAt(unsigned index) const;
    // Position of the first colour with an identifier, or -1: found through an
    // index of identifiers, rebuilt after an insertion or removal.
    long findUID(uint32_t uid) const;
    void indexChanged() { m_IndexValid = false; }
    // The identifier a new table gives its first colour of its own.
    static constexpr uint32_t kFirstUID = 128;
    void growForOneMore();

    mutable std::unordered_map<uint32_t, unsigned> m_ByUID;
    mutable bool m_IndexValid = false;

    uint32_t m_NextUID;
    mutable HArray<COLOR_UNIT> m_Colors;
    uint32_t m_TransferCount;
    // The identifier pairs of the transfers: the first m_TransferCount hold them.
    uint32_t m_OldUID[kMaxTransfers];
    uint32_t m_NewUID[kMaxTransfers];
};
