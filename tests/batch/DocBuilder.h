#pragma once
// Word 97-2003 documents made by hand for the corner cases of the .doc
// reader: one compressed piece of text, one formatting page of character
// runs, an object pool with equation objects, and a Data stream with
// their pictures.
#include "CfbBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace batchtest {

struct DocRun {
    uint32_t cpStart, cpEnd;
    std::vector<uint8_t> grpprl;
};

struct DocObject {
    uint32_t storage;            // its number: the storage is "_<number>"
    const uint8_t* clsid;        // 16 bytes as stored
    std::vector<uint8_t> native; // the "Equation Native" stream (28-byte header included)
    bool withNative = true;
};

struct DocSpec {
    std::string text;
    std::vector<DocRun> runs;
    uint16_t wIdent = 0xA5EC;
    uint16_t nFib = 0x00C1;
    uint16_t flags = 0x0200; // the table stream is "1Table"
    std::vector<DocObject> objects;
    std::vector<uint8_t> data; // the Data stream; none when empty
    bool twoBytesPerChar = false;
};

// Property lists of the runs.
std::vector<uint8_t> FieldSeparatorProps(uint32_t storage);
std::vector<uint8_t> PictureProps(uint32_t location);

// The 28-byte header of an "Equation Native" stream followed by the data.
std::vector<uint8_t> EquationNative(const std::vector<uint8_t>& mtef);

// A picture record for the Data stream: PICF header, then a shape container
// and a blip store entry with one blip of that record type and instance.
std::vector<uint8_t> PictureRecord(uint16_t blipType, uint16_t instance, uint8_t compression,
                                   const std::vector<uint8_t>& payload, uint32_t uncompressedSize);

extern const uint8_t kEquation3Clsid[16];
extern const uint8_t kChartClsid[16];

// Streams below the cutoff go into the mini stream (0: none do).
CfbFile BuildDoc(const DocSpec& spec, uint32_t cutoff = 4096);

} // namespace batchtest
