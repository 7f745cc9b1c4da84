#pragma once
// HHandleMgr: a growable array of relocatable blocks that the list owns.
// Deleting elements or destroying the list frees their blocks.
//
// Stored form (compressed by Write, plain by Write2; big-endian):
//   4 bytes  n, the number of blocks
//   then per block: 4 bytes its length L, then its L bytes, converted to
//   big-endian by the flipper of the resource type when one is registered.
// Reading checks every count and length against the stream and builds the
// whole new list before the old one goes: a damaged stream leaves the list
// as it was.
#include "foundation/HArray.h"

class HHandleMgr : public HArray<char**> {
public:
    HHandleMgr() = default;
    ~HHandleMgr() override;

    unsigned char Destroy_Content() override;
    unsigned char Delete_Content(unsigned int index, unsigned int n) override;

    // Reads the compressed list (type, id) of the current resource file.
    // Returns the number of blocks read; 0 when the resource is missing or
    // damaged (the list is then unchanged).
    unsigned int Read(unsigned long type, short id) override;
    unsigned char Write(unsigned long type, short id, const unsigned char* name) override;

    // The same on an uncompressed resource.
    virtual unsigned int Read2(unsigned long type, short id);
    // Holds copies of the resources (type, firstID + i), i < n, found in any
    // open resource file.  Returns n, however many were found; 0 when n is 0.
    virtual unsigned int Read3(unsigned long type, short firstID, unsigned int n);
    virtual unsigned char Write2(unsigned long type, short id, const unsigned char* name);

    // The list stream of the current contents; false when an element is null.
    bool MakeListStream(uint32_t type, int16_t id, std::vector<unsigned char>& out);
    // Reads a list stream held in memory.  Returns the number of blocks, or 0
    // with the list unchanged when the stream fails its checks.
    unsigned int ReadListStream(uint32_t type, int16_t id, const unsigned char* stream, std::size_t size);

protected:
    // Frees what one element owns (its block); Destroy_Content and
    // Delete_Content call it for every element they remove.
    virtual void FreeElement(Handle h);

private:
    unsigned char WriteStream(unsigned long type, short id, const unsigned char* name, bool compressed);
};
