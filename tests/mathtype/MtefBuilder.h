#pragma once
// A tiny writer of MTEF equations and of the containers MathType puts them
// in, for tests: fixtures are built from readable calls instead of opaque
// blobs.  Header-only; any test may include it.
//
//   mtefgen::Mtef5 m;
//   m.Header().Line().Var("x").Char(mtefgen::kText, '=').Digits("2").End().End();
//   std::vector<uint8_t> pict = mtefgen::Pict(m.Data(), true);
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace mtefgen {

using Bytes = std::vector<uint8_t>;

// Typefaces (the typeface byte is the number + 128).
enum : int {
    kText = 1,
    kFunction = 2,
    kVariable = 3,
    kLcGreek = 4,
    kUcGreek = 5,
    kSymbol = 6,
    kVector = 7,
    kNumber = 8,
    kUser1 = 9,
    kUser2 = 10,
    kMtExtra = 11,
    kMarker = 23,
    kSpace = 24,
};

inline void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutBE16(Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<uint8_t>(v & 0xFF));
}

// Records of MTEF 5.
class Mtef5 {
public:
    // Version 5, Windows, MathType, product version 6, key "DSMT6".
    Mtef5& Header(int productVersion = 6, int platform = 1) {
        Raw({5, platform, 0, productVersion, 0});
        for (char c : std::string("DSMT6")) b_.push_back(static_cast<uint8_t>(c));
        return Raw({0, 0});
    }
    Mtef5& Raw(std::initializer_list<int> bytes) {
        for (int v : bytes) b_.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Mtef5& End() { return Raw({0}); }
    Mtef5& Line(int options = 0) { return Raw({1, options}); }
    Mtef5& NullLine() { return Raw({1, 1}); }
    // An empty slot: a line whose object list is only its END.
    Mtef5& Slot() { return Line().End(); }
    // A slot holding one variable letter.
    Mtef5& Slot(char letter) { return Line().Var(std::string(1, letter)).End(); }
    Mtef5& Nudge(int dx, int dy) {
        if (dx >= -127 && dx <= 127 && dy >= -127 && dy <= 127) return Raw({dx + 128, dy + 128});
        Raw({128, 128});
        Put16(b_, static_cast<uint16_t>(dx));
        Put16(b_, static_cast<uint16_t>(dy));
        return *this;
    }
    // A character by its MTCode.
    Mtef5& Char(int typeface, unsigned mtcode, int options = 0) {
        Raw({2, options, typeface + 128});
        Put16(b_, mtcode);
        return *this;
    }
    // A character by its MTCode and 8-bit font position.
    Mtef5& CharPos(int typeface, unsigned mtcode, int position, int options = 0) {
        Raw({2, options | 0x04, typeface + 128});
        Put16(b_, mtcode);
        return Raw({position});
    }
    // A character with a font position and no MTCode.
    Mtef5& CharNoCode(int typeface, int position) { return Raw({2, 0x24, typeface + 128, position}); }
    Mtef5& Var(const std::string& letters) {
        for (char c : letters) Char(kVariable, static_cast<unsigned char>(c));
        return *this;
    }
    Mtef5& Digits(const std::string& digits) {
        for (char c : digits) Char(kNumber, static_cast<unsigned char>(c));
        return *this;
    }
    // A template head; the variation takes two bytes when it needs them.
    Mtef5& Tmpl(int selector, unsigned variation, int options = 0) {
        Raw({3, options, selector});
        if (variation < 0x80)
            Raw({static_cast<int>(variation)});
        else
            Raw({static_cast<int>((variation & 0x7F) | 0x80), static_cast<int>(variation >> 8)});
        return Raw({0});
    }
    Mtef5& Pile(int halign, int valign, int options = 0) { return Raw({4, options, halign, valign}); }
    Mtef5& Matrix(int rows, int columns, int hjust = 1, int vjust = 0) {
        Raw({5, 0, 0, hjust, vjust, rows, columns});
        for (int i = 0; i < (rows + 4) / 4 + (columns + 4) / 4; ++i) b_.push_back(0);
        return *this;
    }
    Mtef5& Embell(int kind, int options = 0) { return Raw({6, options, kind}); }
    Mtef5& Size(int kind, int extra) { return Raw({9, kind, extra}); }
    Mtef5& Typesize(int index) { return Raw({10 + index}); }
    Mtef5& Color(int number) { return Raw({15, number}); }
    Mtef5& ColorDefRgb(unsigned r, unsigned g, unsigned b) {
        Raw({16, 0});
        Put16(b_, r);
        Put16(b_, g);
        Put16(b_, b);
        return *this;
    }
    Mtef5& FontDef(int encoding, const std::string& name) {
        Raw({17, encoding});
        for (char c : name) b_.push_back(static_cast<uint8_t>(c));
        return Raw({0});
    }
    Mtef5& FontStyleDef(int number, int style) { return Raw({8, number, style}); }
    const mtefgen::Bytes& Data() const { return b_; }

private:
    mtefgen::Bytes b_;
};

// Records of MTEF 2/3: the options ride in the high nibble of the tag.
class Mtef3 {
public:
    Mtef3& Header() { return Raw({3, 1, 1, 3, 0}); }
    Mtef3& Raw(std::initializer_list<int> bytes) {
        for (int v : bytes) b_.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Mtef3& End() { return Raw({0}); }
    Mtef3& Line(int options = 0) { return Raw({1 | options << 4}); }
    Mtef3& NullLine() { return Raw({0x11}); }
    Mtef3& Slot() { return Line().End(); }
    Mtef3& Slot(char letter) { return Line().Var(std::string(1, letter)).End(); }
    // A character: typeface byte (typeface + 128) and a 16-bit code.
    Mtef3& Char(int typeface, unsigned code, int options = 0) {
        Raw({2 | options << 4, typeface + 128});
        b_.push_back(static_cast<uint8_t>(code & 0xFF));
        b_.push_back(static_cast<uint8_t>(code >> 8));
        return *this;
    }
    Mtef3& Var(const std::string& letters) {
        for (char c : letters) Char(kVariable, static_cast<unsigned char>(c));
        return *this;
    }
    Mtef3& Tmpl(int selector, int variation, int templateOptions = 0, int options = 0) {
        return Raw({3 | options << 4, selector, variation, templateOptions});
    }
    Mtef3& Pile(int halign, int valign) { return Raw({4, halign, valign}); }
    Mtef3& Matrix(int rows, int columns, int hjust = 1, int vjust = 0) {
        Raw({5, 0, hjust, vjust, rows, columns});
        for (int i = 0; i < (rows + 4) / 4 + (columns + 4) / 4; ++i) b_.push_back(0);
        return *this;
    }
    Mtef3& Embell(int kind, int options = 0) { return Raw({6 | options << 4, kind}); }
    Mtef3& Font(const std::string& name) {
        Raw({8, 3, 1});
        for (char c : name) b_.push_back(static_cast<uint8_t>(c));
        return Raw({0});
    }
    const mtefgen::Bytes& Data() const { return b_; }

private:
    mtefgen::Bytes b_;
};

// ---- containers ----

// MathType's text form: a marker line, then the 6-bit data in lines of
// 76 characters, ended by the terminator.
inline std::string TextForm(const Bytes& mtef, const std::string& marker = "MathType!MTEF!2!1!+-") {
    static const char* alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
    std::string data;
    for (size_t i = 0; i < mtef.size(); i += 3) {
        uint32_t n = 0;
        for (size_t j = 0; j < 3; ++j)
            if (i + j < mtef.size()) n |= static_cast<uint32_t>(mtef[i + j]) << (8 * j);
        for (int j = 0; j < 4; ++j) data += alphabet[(n >> (6 * j)) & 63];
    }
    std::string out = marker + "\r\n";
    for (size_t i = 0; i < data.size(); i += 76) out += data.substr(i, 76) + "\r\n";
    const char terminator = marker.size() > 8 ? marker[8] : '!';
    return out + terminator + "\r\n";
}

// A PICT with the "MATH" record after some drawing bytes; with or without
// the 512-byte file header.
inline Bytes Pict(const Bytes& mtef, bool fileHeader, bool checksum = true) {
    Bytes body;
    PutBE16(body, 0);                                 // picture size, set below
    for (int i = 0; i < 8; ++i) body.push_back(0x11); // frame and opcodes
    for (char c : std::string("MATH")) body.push_back(static_cast<uint8_t>(c));
    PutBE16(body, checksum ? 1 : 0);
    PutBE16(body, static_cast<unsigned>(mtef.size()));
    unsigned sum = 0;
    for (uint8_t v : mtef) sum = (sum + v) & 0xFFFF;
    PutBE16(body, sum);
    body.insert(body.end(), mtef.begin(), mtef.end());
    body.push_back(0x00);
    body.push_back(0xFF); // end of picture
    body[0] = static_cast<uint8_t>((body.size() >> 8) & 0xFF);
    body[1] = static_cast<uint8_t>(body.size() & 0xFF);
    if (!fileHeader) return body;
    Bytes out(512, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A Windows metafile carrying the MTEF in an escape record, after one other
// escape record; `form` 1 writes the "MathTypeUU" form, 2 the "Design
// Science, Inc." form.
inline Bytes Wmf(const Bytes& mtef, bool placeable, int form = 1) {
    Bytes out;
    if (placeable) {
        Put32(out, 0x9AC6CDD7);
        for (int i = 0; i < 8; ++i) Put16(out, i == 4 ? 1440 : 0);
        unsigned sum = 0;
        for (size_t i = 0; i < 20; i += 2) sum ^= unsigned(out[i]) | unsigned(out[i + 1]) << 8;
        Put16(out, sum);
    }
    Put16(out, 1); // memory metafile
    Put16(out, 9); // header words
    Put16(out, 0x300);
    for (int i = 0; i < 6; ++i) Put16(out, 0);
    auto record = [&](unsigned function, const Bytes& params) {
        Put32(out, static_cast<uint32_t>((params.size() + 6 + 1) / 2));
        Put16(out, function);
        out.insert(out.end(), params.begin(), params.end());
        if (params.size() % 2) out.push_back(0);
    };
    record(0x0626, Bytes{0x0F, 0x00, 0x04, 0x00, 'o', 't', 'h', 'e'});
    Bytes params{0x0F, 0x00, 0, 0};
    if (form == 1) {
        for (char c : std::string("MathTypeUU")) params.push_back(static_cast<uint8_t>(c));
        Put16(params, static_cast<unsigned>(mtef.size()));
    } else {
        for (int i = 4; i < 18; ++i) params.push_back(0);
        Put16(params, static_cast<unsigned>(mtef.size()));
        params.push_back(0);
        params.push_back(0);
        for (char c : std::string("Design Science, Inc.")) params.push_back(static_cast<uint8_t>(c));
        params.push_back(0);
    }
    params.insert(params.end(), mtef.begin(), mtef.end());
    params[2] = static_cast<uint8_t>((params.size() - 4) & 0xFF);
    params[3] = static_cast<uint8_t>((params.size() - 4) >> 8);
    record(0x0626, params);
    Put32(out, 3);
    Put16(out, 0); // end of metafile
    return out;
}

// An "Equation Native" stream: the 28-byte OLE equation header, then MTEF.
inline Bytes OleNative(const Bytes& mtef) {
    Bytes out;
    Put16(out, 28);
    Put32(out, 0x00020000);
    Put16(out, 0xC16D);
    Put32(out, static_cast<uint32_t>(mtef.size()));
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    out.insert(out.end(), mtef.begin(), mtef.end());
    return out;
}

// ---- sample equations ----

// An MTEF 5 equation that uses most record kinds: definitions, colours,
// sizes, nudges, a pile, a matrix, templates and embellishments.
// `repeat` copies of its body stand one after the other in the pile's line.
inline Bytes RichMtef5(int repeat = 1) {
    Mtef5 m;
    m.Header();
    m.FontDef(1, "Times New Roman").FontDef(2, "Symbol").Raw({19, 'M', 'T', 'C', 'o', 'd', 'e', 0});
    m.ColorDefRgb(1000, 0, 0).ColorDefRgb(0, 0, 800);
    m.Raw({18, 0, 2, 0x11, 0x2F, 0x01, 0x50, 0xF0, 1, 0x24, 0xF0, 3, 0, 1, 1, 2, 0});
    m.Line().Pile(1, 1).Line();
    for (int i = 0; i < repeat; ++i) {
        m.FontStyleDef(1, 1).Var("f").Tmpl(1, 3).Line().Var("x").End().Char(kText, '(').Char(kText, ')').End();
        m.Char(kText, '=').Color(1).Tmpl(11, 0).Slot('a').Line().Char(kNumber, '2').End().End().Color(0);
        m.Typesize(1).Char(kVariable, 'y', 1).Embell(5).Embell(2).End().Typesize(0);
        m.Tmpl(15, 0x32).Line().Var("g").End().Slot('a').Slot('b').Char(kSymbol, 0x222B).Char(kSymbol, 0x222B).End();
        m.Raw({2, 8}).Nudge(4, -3).Raw({131, 'z', 0}).CharPos(kLcGreek, 0x3B1, 0x61).Char(kSpace, 0xEF04);
        m.Tmpl(29, 0).Slot('i').Slot('n').End().Tmpl(10, 1).Slot('r').Slot('k').End();
    }
    m.End();
    m.Line().Matrix(2, 2);
    for (char c : std::string("abcd")) m.Slot(c);
    m.End().End();
    m.Line().Tmpl(16, 0x30).Slot('s').Slot('j').Slot('m').Char(kSymbol, 0x2211).End().Raw({120, 2, 1, 2}).End();
    m.End().End().End();
    return m.Data();
}

// An MTEF 3 equation of the same kind.
inline Bytes RichMtef3(int repeat = 1) {
    Mtef3 m;
    m.Header().Font("Times New Roman").Line().Pile(1, 1).Line();
    for (int i = 0; i < repeat; ++i) {
        m.Var("f").Tmpl(1, 0).Slot('x').Char(kText, '(').Char(kText, ')').End();
        m.Char(kText, '=')
            .Tmpl(14, 0)
            .Slot('a')
            .Slot('b')
            .End()
            .Raw({11})
            .Char(kVariable, 'y', 2)
            .Embell(5)
            .Embell(2)
            .End()
            .Raw({10});
        m.Tmpl(21, 2).Slot('g').Slot('a').Slot('b').Char(kSymbol, 0xF2).End();
        m.Raw({0x82, 132, 124, 131, 'z', 0}).Char(kLcGreek, 0x3B1).Char(24, 8);
        m.Tmpl(15, 2).Slot('i').Slot('n').End().Tmpl(13, 1).Slot('r').Slot('k').End();
    }
    m.End();
    m.Line().Matrix(2, 2);
    for (char c : std::string("abcd")) m.Slot(c);
    m.End().End();
    m.Line().Tmpl(29, 1).Slot('s').Slot('j').Slot('m').Char(kSymbol, 0x2211).End().End();
    m.End().End().End();
    return m.Data();
}

} // namespace mtefgen
