#pragma once
// The structure of an equation in QNF text, as the model reads it, for tests
// that judge a converter by what it built rather than by how it spelled it:
// the parts of a template, and the colour of each letter with the ground it
// stands on.  Needs qn_model.
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/ColorTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qnfshape {

std::string Shape(const CEq* first);

// One node in a short notation: a Latin letter or sign as itself, a symbol
// as "{S<row>}", another character as "{U<code>}", a template as
// "T<kind>(<part>|<part>...)" with its parts in order, a box as its content,
// any other node as "<<kind>>".
inline std::string ShapeOf(const CEq* n) {
    switch (n->m_Type) {
    case EQ_BOX:
    case EQ_MULTIBOX:
    case EQ_ROWBOX: return Shape(n->m_Child);
    case EQ_CHAR:
        if (n->m_SubType == EQCHAR_ENGLISH && n->m_Code < 0x80) return std::string(1, static_cast<char>(n->m_Code));
        return (n->m_SubType == EQCHAR_SYMBOL ? "{S" : "{U") + std::to_string(n->m_Code) + "}";
    case EQ_TEMPLATE: {
        std::string out = "T" + std::to_string(n->m_SubType) + "(";
        for (const CEq* part = n->m_Child; part; part = part->m_Next)
            out += ShapeOf(part) + (part->m_Next ? "|" : "");
        return out + ")";
    }
    default: return "<" + std::to_string(n->m_Type) + ">";
    }
}

// A chain of siblings, each in the notation of ShapeOf().
inline std::string Shape(const CEq* first) {
    std::string out;
    for (const CEq* n = first; n; n = n->m_Next) out += ShapeOf(n);
    return out;
}

// The whole equation in the notation of Shape(); "UNLOADABLE" when the
// model refuses the text.
inline std::string EquationShape(const std::string& qnf) {
    CEqn eqn;
    CEq* root = eqn.eq_load(qnf, 0);
    if (!root) return "UNLOADABLE";
    const std::string out = ShapeOf(root);
    eqn.SetContent(root, 0);
    return out;
}

// The parts of each template of `kind` in the equation, in the order the
// templates stand, each part in the notation of ShapeOf(); {{"UNLOADABLE"}}
// when the model refuses the text.
inline std::vector<std::vector<std::string>> TemplateParts(const std::string& qnf, uint32_t kind) {
    CEqn eqn;
    CEq* root = eqn.eq_load(qnf, 0);
    if (!root) return {{"UNLOADABLE"}};
    std::vector<std::vector<std::string>> found;
    std::function<void(const CEq*)> walk = [&](const CEq* n) {
        for (; n; n = n->m_Next) {
            if (n->m_Type == EQ_TEMPLATE && n->m_SubType == kind) {
                std::vector<std::string> parts;
                for (const CEq* part = n->m_Child; part; part = part->m_Next) parts.push_back(ShapeOf(part));
                found.push_back(parts);
            }
            walk(n->m_Child);
        }
    };
    walk(root);
    eqn.SetContent(root, 0);
    return found;
}

// One letter or sign of the equation: its colour and the background of the
// nearest box around it that has one (-1 for none), as 0xRRGGBB.
struct Ink {
    char letter;
    int64_t color;
    int64_t ground;
};

// The Latin letters and signs of an equation in order, with their inks.
inline std::vector<Ink> Inks(const std::string& qnf) {
    CEqn eqn;
    CEq* root = eqn.eq_load(qnf, 0);
    if (!root) return {};
    const auto rgb = [&](uint32_t id) -> int64_t {
        COLOR_UNIT c{};
        if (eqn.m_ColorTable->getByUID(id, &c) < 0) return -1;
        return (int64_t(c.rgb[0] >> 8) << 16) | (int64_t(c.rgb[1] >> 8) << 8) | int64_t(c.rgb[2] >> 8);
    };
    std::vector<Ink> out;
    std::function<void(const CEq*, int64_t)> walk = [&](const CEq* n, int64_t ground) {
        for (; n; n = n->m_Next) {
            if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH && n->m_Code < 0x80)
                out.push_back({static_cast<char>(n->m_Code), n->m_Color ? rgb(n->m_Color) : 0, ground});
            const int64_t inner = n->m_BkColor ? rgb(n->m_BkColor) : ground;
            walk(n->m_Child, inner);
        }
    };
    walk(root, -1);
    eqn.SetContent(root, 0);
    return out;
}

} // namespace qnfshape
