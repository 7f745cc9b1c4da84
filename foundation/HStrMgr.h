#pragma once
// HStrMgr: a growable array of strings that the list owns, ordered by text
// when sorted.
//
// Stored form (always compressed; little-endian, nothing converted):
//   4 bytes  n, the number of strings
//   then per string: 4 bytes its text length plus 1, then the text and one
//   zero byte.
// Reading checks every count and length against the stream and builds the
// new list before the old one goes.
#include "foundation/HArray.h"
#include "foundation/HString.h"

class HStrMgr : public HArray<HString*> {
public:
    HStrMgr() = default;
    ~HStrMgr() override;

    unsigned char Destroy_Content() override;
    unsigned char Delete_Content(unsigned int index, unsigned int n) override;
    // Text order of the two strings (byte values, case-sensitive): -1, 0 or 1.
    signed char Compare(HString** a, HString** b) override;

    unsigned int Read(unsigned long type, short id) override;
    // Both name forms write the list's own stored form (the array stream of
    // the base would lose what the elements own).
    unsigned char Write(unsigned long type, short id, const unsigned char* name) override {
        return Write(type, id, const_cast<unsigned char*>(name));
    }
    // Stores the list in its own form.
    virtual unsigned char Write(unsigned long type, short id, unsigned char* name);

    bool MakeListStream(std::vector<unsigned char>& out);
    unsigned int ReadListStream(const unsigned char* stream, std::size_t size);
};
