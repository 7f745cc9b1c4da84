#pragma once
// HCIconMgr: a list of colour icons.  Each icon is three blocks the list
// owns: the icon record (a CIcon block, element of the list), its pixel data
// (the record's iconData) and the colour table of its pixel map (held beside
// the record, keyed by the record block).  Every block of an icon is freed
// exactly once, whichever of Delete, Destroy and the destructor removes it.
//
// Stored form (always compressed; little-endian, nothing converted):
//   4 bytes  n, the number of icons
//   then per icon: length R and the record's bytes (at least a CIcon; its
//   block references mean nothing in the file), length D and the pixel data
//   (0 when none), length C and the colour table (0 when none).
#include "foundation/HHandleMgr.h"

#include <functional>
#include <map>

class HCIconMgr : public HHandleMgr {
public:
    // What the graphics layer hands over for one colour icon resource: the
    // record, the pixel data and the colour table as byte blocks (the caller
    // of the loader owns them).  Returns false when there is no such icon.
    struct IconBlocks {
        Handle record = nullptr;
        Handle pixelData = nullptr;
        Handle colorTable = nullptr;
    };
    using IconLoader = std::function<bool(short id, IconBlocks& out)>;
    // Where Read_n finds the application's colour icons.
    static void SetIconLoader(IconLoader loader);

    HCIconMgr() = default;
    ~HCIconMgr() override;

    // Holds the colour icons firstID + i, i < n, that the loader finds.
    // Returns n; 0 when n is 0.
    virtual unsigned int Read_n(unsigned long type, short firstID, unsigned int n);
    unsigned int Read(unsigned long type, short id) override;
    // The plain block-list readers would hold blocks that are not icon
    // records; an icon list refuses them (returns 0, the list unchanged).
    unsigned int Read2(unsigned long type, short id) override;
    unsigned int Read3(unsigned long type, short firstID, unsigned int n) override;
    // Both name forms write the list's own stored form (the array stream of
    // the base would lose what the elements own).
    unsigned char Write(unsigned long type, short id, const unsigned char* name) override {
        return Write(type, id, const_cast<unsigned char*>(name));
    }
    virtual unsigned char Write(unsigned long type, short id, unsigned char* name);

    // Appends an icon made of the three blocks; the list owns them from now on.
    bool AppendIcon(Handle record, Handle pixelData, Handle colorTable);
    // The colour table of an icon record held by the list, or null.
    Handle ColorTableOf(Handle record) const;

    bool MakeIconStream(std::vector<unsigned char>& out);
    unsigned int ReadIconStream(const unsigned char* stream, std::size_t size);

protected:
    // Frees the record, its pixel data and its colour table.
    void FreeElement(Handle record) override;

private:
    std::map<Handle, Handle> m_ColorTables;
};
