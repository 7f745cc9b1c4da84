/*
 * Assembles a Word binary document in memory from a DocSpec. The small builders make the pieces a
 * test puts into that spec: property lists for runs, equation streams and picture records.
 * BuildDoc then writes the text and one formatting page into the main stream, describes both in
 * the table stream, patches the offsets of those tables into the main stream's header, and passes
 * everything with the object storages to BuildCfb.
 */
#include "DocBuilder.h"

namespace batchtest {

const uint8_t kEquation3Clsid[16] = {0x03, 0xCE, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
const uint8_t kChartClsid[16] = {0x00, 0x07, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

std::vector<uint8_t> FieldSeparatorProps(uint32_t storage) {
    // The operand at the end is the number that BuildDoc turns into a storage name, so 42 refers
    // to "_42".
    std::vector<uint8_t> p = {0x55, 0x08, 0x01, 0x0A, 0x08, 0x01, 0x0E, 0x68};
    AppendLE32(p, storage);
    return p;
}

std::vector<uint8_t> PictureProps(uint32_t location) {
    std::vector<uint8_t> p = {0x03, 0x6A};
    AppendLE32(p, location);
    return p;
}

std::vector<uint8_t> EquationNative(const std::vector<uint8_t>& mtef) {
    std::vector<uint8_t> v;
    AppendLE16(v, 28);
    AppendLE32(v, 0x00020000);
    AppendLE16(v, 0xC1C6);
    AppendLE32(v, uint32_t(mtef.size()));
    v.resize(28, 0);
    v.insert(v.end(), mtef.begin(), mtef.end());
    return v;
}

std::vector<uint8_t> PictureRecord(uint16_t blipType, uint16_t instance, uint8_t compression,
                                   const std::vector<uint8_t>& payload, uint32_t uncompressedSize) {
    std::vector<uint8_t> blip;
    blip.resize(16, 0xAA); // the UID
    // Metafile blips carry a 34-byte header after the UID, other types just one tag byte, so
    // compression and uncompressedSize go unused for those.
    const bool metafile = blipType >= 0xF01A && blipType <= 0xF01C;
    if (metafile) {
        AppendLE32(blip, uncompressedSize);
        for (int i = 0; i < 6; ++i) AppendLE32(blip, 0);
        AppendLE32(blip, uint32_t(payload.size()));
        blip.push_back(compression);
        blip.push_back(0xFE);
    } else {
        blip.push_back(0xFF); // the tag
    }
    blip.insert(blip.end(), payload.begin(), payload.end());

    std::vector<uint8_t> drawing;
    // A shape container holding a shape record (stepped over).
    AppendLE16(drawing, 0x000F);
    AppendLE16(drawing, 0xF004);
    AppendLE32(drawing, 16);
    AppendLE16(drawing, 0x0002);
    AppendLE16(drawing, 0xF00A);
    AppendLE32(drawing, 8);
    AppendLE32(drawing, 1025);
    AppendLE32(drawing, 0xA00);
    // The blip store entry and its blip.
    AppendLE16(drawing, 0x0002);
    AppendLE16(drawing, 0xF007);
    // The length covers the 36-byte entry, the 8-byte blip header and the blip; a 10-byte payload
    // behind a tag gives 36 + 8 + 27 = 71.
    AppendLE32(drawing, uint32_t(36 + 8 + blip.size()));
    std::vector<uint8_t> fbse(36, 0);
    drawing.insert(drawing.end(), fbse.begin(), fbse.end());
    AppendLE16(drawing, uint16_t(instance << 4));
    AppendLE16(drawing, blipType);
    AppendLE32(drawing, uint32_t(blip.size()));
    drawing.insert(drawing.end(), blip.begin(), blip.end());

    std::vector<uint8_t> rec(68, 0);
    PutLE32(rec, 0, uint32_t(68 + drawing.size()));
    PutLE16(rec, 4, 68);
    rec.insert(rec.end(), drawing.begin(), drawing.end());
    return rec;
}

CfbFile BuildDoc(const DocSpec& spec, uint32_t cutoff) {
    // The text has the 512 bytes between 1024 and the page at 1536, so 512 characters at one byte
    // or 256 at two.
    constexpr uint32_t kTextAt = 1024, kPage = 3;
    const uint32_t width = spec.twoBytesPerChar ? 2 : 1;
    std::vector<uint8_t> word(kPage * 512 + 512, 0);
    PutLE16(word, 0x0000, spec.wIdent);
    PutLE16(word, 0x0002, spec.nFib);
    PutLE16(word, 0x000A, spec.flags);
    for (size_t i = 0; i < spec.text.size(); ++i) word[kTextAt + width * i] = uint8_t(spec.text[i]);

    // One formatting page: the runs' bounds, offsets and property lists.
    const size_t page = kPage * 512;
    const uint32_t crun = uint32_t(spec.runs.size());
    uint32_t free = 511;
    for (uint32_t k = 0; k < crun; ++k) {
        const auto& r = spec.runs[k];
        // Only starts are stored, so runs must be in order and without gaps; the next start, or
        // the final bound below, ends each run.
        PutLE32(word, page + 4 * k, kTextAt + width * r.cpStart);
        if (!r.grpprl.empty()) {
            // Lists grow down from the run count in byte 511 and start at even offsets because the
            // page stores half the offset: 12 bytes of properties go to 498, stored as 249.
            free = (free - uint32_t(r.grpprl.size()) - 1) & ~1u;
            word[page + free] = uint8_t(r.grpprl.size());
            std::copy(r.grpprl.begin(), r.grpprl.end(), word.begin() + page + free + 1);
            word[page + 4 * (crun + 1) + k] = uint8_t(free / 2);
        }
    }
    PutLE32(word, page + 4 * crun, kTextAt + width * (crun ? spec.runs.back().cpEnd : 0));
    word[page + 511] = uint8_t(crun);

    // The table stream: the piece table, then the character bin table.
    std::vector<uint8_t> table;
    table.push_back(2);
    AppendLE32(table, 4 + 4 + 8);
    AppendLE32(table, 0);
    AppendLE32(table, uint32_t(spec.text.size()));
    AppendLE16(table, 0);
    // One-byte text is marked by bit 30 with the offset doubled, here 0x40000800; two-byte text
    // takes the plain offset.
    AppendLE32(table, spec.twoBytesPerChar ? kTextAt : (kTextAt * 2) | 0x40000000u);
    AppendLE16(table, 0);
    const uint32_t lcbClx = uint32_t(table.size());
    const uint32_t fcBin = lcbClx;
    AppendLE32(table, kTextAt);
    AppendLE32(table, kTextAt + width * uint32_t(spec.text.size()));
    AppendLE32(table, kPage);
    // These must be set before word is copied into its node; the piece table starts the stream and
    // takes 21 bytes, so the bin table sits at 21.
    PutLE32(word, 0x01A2, 0);
    PutLE32(word, 0x01A6, lcbClx);
    PutLE32(word, 0x00FA, fcBin);
    PutLE32(word, 0x00FE, 12);

    std::vector<CfbNode> nodes;
    auto add = [&](CfbNode n) {
        nodes.push_back(std::move(n));
        // The count after adding is the node's index + 1, the form CfbNode::parent expects.
        return int(nodes.size());
    };
    CfbNode w;
    w.name = "WordDocument";
    w.data = word;
    add(w);
    CfbNode t;
    t.name = spec.flags & 0x0200 ? "1Table" : "0Table";
    t.data = table;
    add(t);
    if (!spec.data.empty()) {
        CfbNode d;
        d.name = "Data";
        d.data = spec.data;
        add(d);
    }
    CfbNode pool;
    pool.name = "ObjectPool";
    pool.storage = true;
    const int poolId = add(pool);
    for (const auto& o : spec.objects) {
        CfbNode s;
        s.name = "_" + std::to_string(o.storage);
        s.storage = true;
        s.parent = poolId;
        std::copy(o.clsid, o.clsid + 16, s.clsid);
        const int sid = add(s);
        CfbNode ole;
        ole.name = "\x01Ole";
        ole.data = std::vector<uint8_t>(20, 0);
        ole.parent = sid;
        add(ole);
        // An object with withNative off still gets its storage and its Ole stream.
        if (o.withNative) {
            CfbNode native;
            native.name = "Equation Native";
            native.data = o.native;
            native.parent = sid;
            add(native);
        }
    }
    return BuildCfb(nodes, cutoff);
}

} // namespace batchtest
