#pragma once
// The font-metrics layer: the place where a metrics source other than the
// platform's font services would be attached.  Node fonts are measured
// through HFontInfo and HCharInfo directly, so the layer answers 0 and nothing
// calls it; the one instance VM lives for the whole run.
class HFontInfo;
class HCharInfo;

class CVM {
public:
    CVM();
    virtual ~CVM();
    CVM(const CVM&) = delete;
    CVM& operator=(const CVM&) = delete;
};

class CVM_Mac : public CVM {
public:
    CVM_Mac() = default;
    ~CVM_Mac() override;
    virtual int VMGetFontInfo(HFontInfo* font);
    virtual int VMGetCharInfo(HCharInfo* glyph);
    virtual int VMCharWidth(char c);
};

extern CVM_Mac VM;
