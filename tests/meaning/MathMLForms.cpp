#include "tests/meaning/MathMLForms.h"

#include "foundation/TextConvert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace meaning {

namespace forms_detail {

// The named entities the MathML writers here use, besides XML's own five.
struct Entity {
    const char* name;
    unsigned long code;
};
const Entity kEntities[] = {
    {"lt", '<'},
    {"gt", '>'},
    {"amp", '&'},
    {"quot", '"'},
    {"apos", '\''},
    {"nbsp", 0xA0},
    {"InvisibleTimes", 0x2062},
    {"it", 0x2062},
    {"ApplyFunction", 0x2061},
    {"af", 0x2061},
    {"InvisibleComma", 0x2063},
    {"ic", 0x2063},
    {"PlusMinus", 0xB1},
    {"minus", 0x2212},
    {"times", 0xD7},
    {"infin", 0x221E},
    {"int", 0x222B},
    {"sum", 0x2211},
    {"prod", 0x220F},
    {"pi", 0x3C0},
    {"rarr", 0x2192},
    {"RightArrow", 0x2192},
    {"le", 0x2264},
    {"ge", 0x2265},
    {"ne", 0x2260},
};

std::string Decode(const std::string& text, bool& ok) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t semi = text.find(';', i);
        if (semi == std::string::npos) {
            ok = false;
            return out;
        }
        const std::string name = text.substr(i + 1, semi - i - 1);
        if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            // A number beyond Unicode stays beyond it (a replacement character), not cut to a letter.
            const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
            qn::appendUtf8(out, static_cast<char32_t>(std::min(code, 0x110000UL)));
        } else {
            bool known = false;
            for (const Entity& e : kEntities)
                if (name == e.name) {
                    qn::appendUtf8(out, static_cast<char32_t>(e.code));
                    known = true;
                }
            if (!known) out += "&" + name + ";";
        }
        i = semi;
    }
    return out;
}

std::string LocalName(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

class Parser {
public:
    explicit Parser(const std::string& text) : t_(text) {}

    bool Parse(XmlNode& root) {
        root.name = "#document";
        return Content(root, "") && p_ >= t_.size();
    }

private:
    void SkipSpace() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
    }
    std::string Name() {
        const size_t from = p_;
        while (p_ < t_.size() && !std::strchr(" \t\r\n/>=", t_[p_])) ++p_;
        return t_.substr(from, p_ - from);
    }
    bool Skip(const char* end) {
        const size_t at = t_.find(end, p_);
        if (at == std::string::npos) return false;
        p_ = at + std::strlen(end);
        return true;
    }
    bool Content(XmlNode& parent, const std::string& closing) {
        bool ok = true;
        while (p_ < t_.size()) {
            if (t_[p_] != '<') {
                const size_t lt = t_.find('<', p_);
                const size_t end = lt == std::string::npos ? t_.size() : lt;
                XmlNode text;
                text.text = Decode(t_.substr(p_, end - p_), ok);
                if (!ok) return false;
                parent.children.push_back(std::move(text));
                p_ = end;
                continue;
            }
            if (t_.compare(p_, 4, "<!--") == 0) {
                if (!Skip("-->")) return false;
                continue;
            }
            if (t_.compare(p_, 2, "<?") == 0) {
                if (!Skip("?>")) return false;
                continue;
            }
            if (t_.compare(p_, 2, "<!") == 0) {
                if (!Skip(">")) return false;
                continue;
            }
            if (t_.compare(p_, 2, "</") == 0) {
                p_ += 2;
                const std::string name = Name();
                SkipSpace();
                if (p_ >= t_.size() || t_[p_] != '>' || name != closing) return false;
                ++p_;
                return true;
            }
            ++p_;
            XmlNode element;
            const std::string raw = Name();
            element.name = LocalName(raw);
            for (;;) {
                SkipSpace();
                if (p_ >= t_.size()) return false;
                if (t_[p_] == '/' || t_[p_] == '>') break;
                const std::string key = Name();
                SkipSpace();
                if (p_ >= t_.size() || t_[p_] != '=') return false;
                ++p_;
                SkipSpace();
                if (p_ >= t_.size() || (t_[p_] != '"' && t_[p_] != '\'')) return false;
                const char quote = t_[p_++];
                const size_t end = t_.find(quote, p_);
                if (end == std::string::npos) return false;
                element.attributes.emplace_back(LocalName(key), Decode(t_.substr(p_, end - p_), ok));
                if (!ok) return false;
                p_ = end + 1;
            }
            if (t_[p_] == '/') {
                if (t_.compare(p_, 2, "/>") != 0) return false;
                p_ += 2;
            } else {
                ++p_;
                if (!Content(element, raw)) return false;
            }
            parent.children.push_back(std::move(element));
        }
        return closing.empty();
    }

    const std::string& t_;
    size_t p_ = 0;
};

bool Unwrapped(const std::string& name) {
    return name == "math" || name == "semantics" || name == "mstyle" || name == "mrow" || name == "mpadded";
}
bool Dropped(const std::string& name) {
    return name == "annotation" || name == "annotation-xml" || name == "mspace" || name == "none";
}
// Elements whose children are one row, as if in an mrow.
bool InferredRow(const std::string& name) {
    return name == "msqrt" || name == "mtd" || name == "menclose" || name == "mphantom" || name == "merror";
}
// The alphabet the wrappers around a token set.
std::string g_variant;
bool Token(const std::string& name) { return name == "mi" || name == "mo" || name == "mn" || name == "mtext"; }

std::string TextOf(const XmlNode& n) {
    if (n.name.empty()) return n.text;
    std::string out;
    for (const XmlNode& c : n.children) out += TextOf(c);
    return out;
}

// The length of the Unicode space character at text[i] (the no-break space,
// the spaces of U+2000 to U+200A, U+202F, U+205F, U+3000), 0 for none.
size_t UnicodeSpace(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    if (byte(i) == 0xC2 && byte(i + 1) == 0xA0) return 2;
    if (byte(i) == 0xE2 && byte(i + 1) == 0x80 && ((byte(i + 2) >= 0x80 && byte(i + 2) <= 0x8A) || byte(i + 2) == 0xAF))
        return 3;
    if (byte(i) == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F) return 3;
    if (byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) return 3;
    return 0;
}

// Blanks of any kind become one space; none at either end.
std::string Squeezed(const std::string& text) {
    std::string out;
    bool blank = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t wide = UnicodeSpace(text, i);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || wide) {
            blank = true;
            if (wide) i += wide - 1;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += text[i];
    }
    return out;
}

bool Word(const std::string& text) {
    if (text.size() < 2) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// Code points that write one sign in several ways, and the invisible
// operators, which are dropped (empty).
struct Same {
    const char* from;
    const char* to;
};
const Same kSameSigns[] = {
    {"\xE2\x88\x92", "-"},            // minus sign
    {"\xE2\x88\xA3", "|"},            // divides, KaTeX's bar
    {"\xE2\x88\xA5", "\xE2\x80\x96"}, // parallel, KaTeX's double bar
    {"\xCB\x89", "\xC2\xAF"},         // modifier macron
    {"\xE2\x80\xB2", "'"},            // prime
    {"\xE2\x80\xB3", "''"},           // double prime
    {"\xE2\x88\x97", "*"},            // asterisk operator
    {"\xE2\x8B\x85", "\xC2\xB7"},     // dot operator, middle dot
    {"\xE2\x81\xA1", ""},             // function application
    {"\xE2\x81\xA2", ""},             // invisible times
    {"\xE2\x81\xA3", ""},             // invisible separator
    {"\xE2\x81\xA4", ""},             // invisible plus
    {"\xE2\x80\x8B", ""},             // zero width space
    {" ", ""},
    // Accents, spacing or combining.
    {"\xCC\x82", "^"},                // combining circumflex
    {"\xCB\x86", "^"},                // modifier circumflex
    {"\xE2\x83\x97", "\xE2\x86\x92"}, // combining right arrow above
    {"\xCB\x9C", "~"},                // small tilde
    {"\xCC\x83", "~"},                // combining tilde
    {"\xE2\x80\xBE", "\xC2\xAF"},     // overline
    {"\xCC\x84", "\xC2\xAF"},         // combining macron
    {"\xCC\x85", "\xC2\xAF"},         // combining overline
    {"\xCC\x87", "\xCB\x99"},         // combining dot above
    {"\xCC\x88", "\xC2\xA8"},         // combining diaeresis
    {"\xCC\x8C", "\xCB\x87"},         // combining caron
    {"\xCC\x80", "`"},                // combining grave
    {"\xCC\x81", "\xC2\xB4"},         // combining acute
    {"\xCC\x86", "\xCB\x98"},         // combining breve
    {"\xCC\xB2", "\xC2\xAF"},         // combining low line
    // Angle brackets, ellipses, long arrows.
    {"\xE3\x80\x88", "\xE2\x9F\xA8"},
    {"\xE3\x80\x89", "\xE2\x9F\xA9"},
    {"\xE2\x8C\xA9", "\xE2\x9F\xA8"},
    {"\xE2\x8C\xAA", "\xE2\x9F\xA9"},
    {"\xE2\x80\xA6", "..."},
    {"\xE2\x9F\xB6", "\xE2\x86\x92"}, // long right arrow
    {"\xE2\x9F\xB5", "\xE2\x86\x90"}, // long left arrow
    {"\xE2\x9F\xB7", "\xE2\x86\x94"}, // long left right arrow
    {"\xE2\x9F\xB9", "\xE2\x87\x92"}, // long rightwards double arrow
    {"\xE2\x9F\xB8", "\xE2\x87\x90"}, // long leftwards double arrow
    {"\xE2\x9F\xBA", "\xE2\x87\x94"}, // long left right double arrow
    // Letter-like symbols and the alphabet they are letters of.
    {"\xE2\x84\x82", "[double-struck]C"},
    {"\xE2\x84\x8D", "[double-struck]H"},
    {"\xE2\x84\x95", "[double-struck]N"},
    {"\xE2\x84\x99", "[double-struck]P"},
    {"\xE2\x84\x9A", "[double-struck]Q"},
    {"\xE2\x84\x9D", "[double-struck]R"},
    {"\xE2\x84\xA4", "[double-struck]Z"},
    {"\xE2\x84\xAC", "[script]B"},
    {"\xE2\x84\xB0", "[script]E"},
    {"\xE2\x84\xB1", "[script]F"},
    {"\xE2\x84\x8B", "[script]H"},
    {"\xE2\x84\x90", "[script]I"},
    {"\xE2\x84\x92", "[script]L"},
    {"\xE2\x84\xB3", "[script]M"},
    {"\xE2\x84\x9B", "[script]R"},
    {"\xE2\x84\xAD", "[fraktur]C"},
    {"\xE2\x84\x8C", "[fraktur]H"},
    {"\xE2\x84\x91", "[fraktur]I"},
    {"\xE2\x84\x9C", "[fraktur]R"},
    {"\xE2\x84\xA8", "[fraktur]Z"},
};

std::string SameSign(std::string text) {
    for (size_t i = 0; i < text.size();) {
        const size_t wide = UnicodeSpace(text, i);
        if (wide)
            text.erase(i, wide);
        else
            ++i;
    }
    for (const Same& s : kSameSigns)
        for (size_t at = text.find(s.from); at != std::string::npos; at = text.find(s.from, at)) {
            text.replace(at, std::strlen(s.from), s.to);
            at += std::strlen(s.to);
        }
    return text;
}

// Whether a base (its meaning form) is a large operator or a function name,
// whose limits stand under and over it or beside it as the style wants.
bool TakesLimits(std::string base) {
    // A name is a word in quotes.
    if (base.size() > 2 && base.front() == '"' && base.back() == '"') base = base.substr(1, base.size() - 2);
    static const char* const kOperators[] = {
        "\xE2\x88\x91", "\xE2\x88\x8F", "\xE2\x88\x90", "\xE2\x8B\x83", "\xE2\x8B\x82", "\xE2\x8B\x80",
        "\xE2\x8B\x81", "\xE2\xA8\x80", "\xE2\xA8\x81", "\xE2\xA8\x82", "\xE2\xA8\x84", "\xE2\xA8\x86",
        "\xE2\x88\xAB", "\xE2\x88\xAC", "\xE2\x88\xAD", "\xE2\x88\xAE", "\xE2\x88\xAF", "\xE2\x88\xB0",
        "\xE2\x88\xB1", "\xE2\x88\xB2", "\xE2\x88\xB3", "\xE2\xA8\x8C"};
    for (const char* op : kOperators)
        if (base == op) return true;
    static const char* const kNames[] = {"lim", "liminf", "limsup", "max", "min",    "sup",
                                         "inf", "det",    "Pr",     "gcd", "argmax", "argmin"};
    for (const char* name : kNames)
        if (base == name) return true;
    return false;
}

// Whether a form is one element item, "name(a; b)": its name and arguments.
bool SplitItem(const std::string& s, std::string& name, std::vector<std::string>& args) {
    const size_t open = s.find('(');
    if (open == std::string::npos || open == 0 || s.back() != ')') return false;
    name = s.substr(0, open);
    for (const char c : name)
        if (!(c >= 'a' && c <= 'z')) return false;
    args.clear();
    int depth = 0;
    size_t from = open + 1;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == '(') {
            ++depth;
        } else if (s[i] == ')') {
            if (--depth == 0) {
                if (i + 1 != s.size()) return false;
                args.push_back(s.substr(from, i - from));
            }
        } else if (depth == 1 && s.compare(i, 2, "; ") == 0) {
            args.push_back(s.substr(from, i - from));
            from = i + 2;
        }
    }
    return true;
}

bool Primes(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c != '\'') return false;
    return true;
}

// One sequence of items: for the written form the items themselves, for the
// meaning form neighbouring texts are one.
// One item of a sequence: a token's text, or an element with its arguments.
struct Item {
    std::string text; // the item as written in the form
    bool isText = false;
    // A word: an identifier of several letters, a text, upright letters side
    // by side; its characters, without the quotes the form gives it.
    bool isWord = false;
    size_t wordCharacters = 0;
    std::string name;
    std::vector<std::string> args;
};

void Items(const std::vector<const XmlNode*>& nodes, bool meaning, std::vector<Item>& out);
void GroupBrackets(std::vector<Item>& items);

void SealWords(std::vector<Item>& items);

std::string Sequence(const std::vector<const XmlNode*>& nodes, bool meaning) {
    std::vector<Item> items;
    Items(nodes, meaning, items);
    if (meaning) {
        SealWords(items);
        GroupBrackets(items);
    }
    std::string out;
    for (const Item& item : items) {
        if (!out.empty()) out += ' ';
        out += item.text;
    }
    return out;
}

void AddText(std::vector<Item>& out, bool meaning, bool& lastIsText, const std::string& text) {
    if (meaning && lastIsText && !out.empty() && out.back().isText) {
        out.back().text += text;
    } else {
        Item item;
        item.text = text;
        item.isText = meaning;
        out.push_back(item);
    }
    lastIsText = meaning;
}

size_t Characters(const std::string& text) {
    size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Characters of a word side by side are one word; `characters` counts them
// without the alphabet's mark before them.
void AddWord(std::vector<Item>& out, bool& lastIsText, const std::string& text, size_t characters) {
    if (lastIsText && !out.empty() && out.back().isWord) {
        out.back().text += text;
        out.back().wordCharacters += characters;
    } else {
        Item item;
        item.text = text;
        item.isWord = true;
        item.wordCharacters = characters;
        out.push_back(item);
    }
    lastIsText = true;
}

// A word of one character is that character, which runs on with the text
// beside it (an upright d, a text "(" written as a fence); a longer word is
// one item, its characters in quotes.
void SealWords(std::vector<Item>& items) {
    std::vector<Item> out;
    for (Item& item : items) {
        if (item.isWord && item.wordCharacters == 1) {
            item.isWord = false;
            item.isText = true;
        }
        if (item.isText && !out.empty() && out.back().isText) {
            out.back().text += item.text;
            continue;
        }
        if (item.isWord) item.text = "\"" + item.text + "\"";
        out.push_back(std::move(item));
    }
    items = std::move(out);
}

std::string ItemText(const std::string& name, const std::vector<std::string>& args) {
    std::string text = name + "(";
    for (size_t a = 0; a < args.size(); ++a) text += (a ? "; " : "") + args[a];
    return text + ")";
}

// A script on `base` (its meaning form, "" for nothing) as one item.
Item ScriptItem(const std::string& base, const std::string& sub, const std::string& sup) {
    Item item;
    item.name = sub.empty() ? "msup" : sup.empty() ? "msub" : "msubsup";
    item.args = {base};
    if (!sub.empty()) item.args.push_back(sub);
    if (!sup.empty()) item.args.push_back(sup);
    item.text = ItemText(item.name, item.args);
    return item;
}

// Prescripts on a base: the base (with its scripts) and each pair of
// prescripts, lower then upper, "" for a script not written.
Item PrescriptsItem(const std::string& base, const std::vector<std::string>& pairs) {
    Item item;
    item.name = "mprescripts";
    item.args = {base};
    for (size_t k = 0; k < pairs.size(); k += 2) {
        item.args.push_back(pairs[k]);
        item.args.push_back(k + 1 < pairs.size() ? pairs[k + 1] : std::string());
    }
    item.text = ItemText(item.name, item.args);
    return item;
}

// The parts of an mmultiscripts element as meaning forms.
struct Multiscripts {
    std::string base;
    std::vector<std::string> right, left; // pairs: lower, upper
};
void SplitMultiscripts(const XmlNode& n, Multiscripts& parts) {
    bool first = true, pre = false;
    for (const XmlNode& c : n.children) {
        if (c.name.empty()) continue;
        if (c.name == "mprescripts") {
            pre = true;
            continue;
        }
        const std::string arg = c.name == "none" ? std::string() : Sequence({&c}, true);
        if (first)
            parts.base = arg;
        else
            (pre ? parts.left : parts.right).push_back(arg);
        first = false;
    }
}

// The element children of a node, without those that mean nothing.
std::vector<const XmlNode*> ElementChildren(const XmlNode& n) {
    std::vector<const XmlNode*> out;
    for (const XmlNode& c : n.children)
        if (!c.name.empty() && !Dropped(c.name)) out.push_back(&c);
    return out;
}

// A wrapper around one element (MathJax puts scripts in rows of their own)
// is that element.
const XmlNode* Lifted(const XmlNode* n) {
    for (int depth = 0; depth < 16 && n->name != "math" && Unwrapped(n->name) && n->Attribute("mathvariant").empty();
         ++depth) {
        const std::vector<const XmlNode*> inside = ElementChildren(*n);
        if (inside.size() != 1) break;
        n = inside[0];
    }
    return n;
}

// Whether a node sets scripts on its base: scripts, or limits of a large
// operator or a function name.
bool Scripted(const XmlNode& n) {
    if (n.name == "msub" || n.name == "msup" || n.name == "msubsup" || n.name == "mmultiscripts") return true;
    if (n.name != "munder" && n.name != "mover" && n.name != "munderover") return false;
    const std::vector<const XmlNode*> parts = ElementChildren(n);
    return !parts.empty() && TakesLimits(Sequence({parts[0]}, true));
}

// The scripts of a script element on an empty base (msub, msup, msubsup on
// an empty row, mmultiscripts on none), as pairs, lower then upper; false
// for any other node.
bool ScriptsOnNothing(const XmlNode& n, std::vector<std::string>& pairs) {
    pairs.clear();
    if (n.name == "mmultiscripts") {
        Multiscripts parts;
        SplitMultiscripts(n, parts);
        if (!parts.base.empty()) return false;
        pairs = parts.left;
        pairs.insert(pairs.end(), parts.right.begin(), parts.right.end());
        return !pairs.empty();
    }
    if (n.name != "msub" && n.name != "msup" && n.name != "msubsup") return false;
    std::vector<const XmlNode*> parts;
    for (const XmlNode& c : n.children)
        if (!c.name.empty()) parts.push_back(&c);
    if (parts.size() != (n.name == "msubsup" ? 3u : 2u)) return false;
    if (parts[0]->name != "none" && !Sequence({parts[0]}, true).empty()) return false;
    const std::string a = Sequence({parts[1]}, true);
    const std::string b = parts.size() > 2 ? Sequence({parts[2]}, true) : std::string();
    pairs = n.name == "msub"   ? std::vector<std::string>{a, ""}
            : n.name == "msup" ? std::vector<std::string>{"", a}
                               : std::vector<std::string>{a, b};
    return true;
}

void ItemsOf(const XmlNode& n, bool meaning, std::vector<Item>& out, bool& lastIsText);

// The items of the nodes of one row.  Scripts on nothing before an item
// (TeX's {}^{14}_{6}C) are that item's prescripts, as in mmultiscripts,
// unless an item with scripts stands just before them: then they are
// staggered after its scripts (T^{\mu}{}_{\nu}) and stand on nothing.
void RowItems(const std::vector<const XmlNode*>& nodes, bool meaning, std::vector<Item>& out, bool& lastIsText) {
    std::vector<const XmlNode*> elements;
    for (const XmlNode* n : nodes)
        if (!n->name.empty() && !Dropped(n->name)) elements.push_back(n);
    if (!meaning || elements.size() < 2) {
        for (const XmlNode* n : nodes) ItemsOf(*n, meaning, out, lastIsText);
        return;
    }
    std::vector<std::string> pairs;
    for (size_t k = 0; k < elements.size(); ++k) {
        const XmlNode& lifted = *Lifted(elements[k]);
        const bool afterScripts = k > 0 && Scripted(*Lifted(elements[k - 1]));
        if (!afterScripts && ScriptsOnNothing(lifted, pairs)) {
            // The next item that means something (KaTeX writes "{}" as an
            // empty row).
            size_t base = k + 1;
            std::string form;
            for (; base < elements.size(); ++base)
                if (!(form = Sequence({elements[base]}, true)).empty()) break;
            if (base < elements.size()) {
                out.push_back(PrescriptsItem(form, pairs));
                lastIsText = false;
                k = base;
                continue;
            }
        }
        ItemsOf(*elements[k], meaning, out, lastIsText);
    }
}

void ItemsOf(const XmlNode& n, bool meaning, std::vector<Item>& out, bool& lastIsText) {
    if (n.name.empty()) return;
    if (Dropped(n.name)) return;
    if (Unwrapped(n.name)) {
        // An alphabet set on a wrapper holds for the tokens inside.
        const std::string saved = g_variant;
        if (!n.Attribute("mathvariant").empty()) g_variant = n.Attribute("mathvariant");
        std::vector<const XmlNode*> row;
        for (const XmlNode& c : n.children) row.push_back(&c);
        RowItems(row, meaning, out, lastIsText);
        g_variant = saved;
        return;
    }
    if (n.name == "mfenced") {
        const std::string open = n.Attribute("open").empty() && n.attributes.empty() ? "(" : n.Attribute("open");
        const std::string close = n.Attribute("close").empty() && n.attributes.empty() ? ")" : n.Attribute("close");
        if (!open.empty()) AddText(out, meaning, lastIsText, meaning ? SameSign(open) : "mo:" + open);
        for (const XmlNode& c : n.children) ItemsOf(c, meaning, out, lastIsText);
        if (!close.empty()) AddText(out, meaning, lastIsText, meaning ? SameSign(close) : "mo:" + close);
        return;
    }
    // A token that holds elements (KaTeX's \stackrel) is its elements.
    if (Token(n.name)) {
        bool elements = false;
        for (const XmlNode& c : n.children) elements = elements || !c.name.empty();
        if (elements) {
            for (const XmlNode& c : n.children) ItemsOf(c, meaning, out, lastIsText);
            return;
        }
    }
    if (meaning && n.name == "menclose") {
        // The frame of a table is its rules.
        std::vector<const XmlNode*> inner;
        for (const XmlNode& c : n.children)
            if (!c.name.empty()) inner.push_back(&c);
        if (inner.size() == 1 && inner[0]->name == "mtable") {
            ItemsOf(*inner[0], meaning, out, lastIsText);
            return;
        }
    }
    if (Token(n.name)) {
        std::string text = Squeezed(TextOf(n));
        if (meaning) {
            text = SameSign(text);
            if (text.empty()) return;
            const std::string variant = n.Attribute("mathvariant").empty() ? g_variant : n.Attribute("mathvariant");
            // A text, an identifier of several characters (a function's
            // name, an upright word), an operator's name ("lim", "mod" as
            // operators) and an upright Latin letter are words:
            // beside other upright letters, one word of them all.  Italic letters
            // side by side are variables, and a name cut in two ("cos" "t")
            // is not the letters of "cost".
            // (A letter-like symbol is one letter of its alphabet: ℝ in an
            // identifier is the double-struck R, no word.)
            std::string unmarked = text;
            for (const char* mark : {"[double-struck]", "[script]", "[fraktur]"})
                for (size_t at = unmarked.find(mark); at != std::string::npos; at = unmarked.find(mark, at))
                    unmarked.erase(at, std::strlen(mark));
            const size_t characters = Characters(unmarked);
            const bool uprightLetter = n.name == "mi" && text.size() == 1 && Word(text + text) && variant == "normal";
            const bool word = n.name == "mtext" || (n.name == "mi" && characters > 1) ||
                              (n.name == "mo" && Word(text)) || uprightLetter;
            // The alphabet is each character's, however the row is cut into
            // tokens (one bold text "a b", or a bold token a word).
            if (!variant.empty() && variant != "normal" && variant != "italic") {
                std::string marked;
                for (const char c : text) {
                    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) marked += "[" + variant + "]";
                    marked += c;
                }
                text = marked;
            }
            if (word)
                AddWord(out, lastIsText, text, characters);
            else
                AddText(out, meaning, lastIsText, text);
            return;
        }
        if (text.empty()) return;
        Item item;
        item.text = (n.name != "mtext" && Word(text) ? std::string("fn") : n.name) + ":" + text;
        out.push_back(item);
        lastIsText = false;
        return;
    }
    std::vector<std::string> args;
    if (InferredRow(n.name)) {
        // One argument: all children in a row.
        std::vector<const XmlNode*> row;
        for (const XmlNode& c : n.children) row.push_back(&c);
        args.push_back(Sequence(row, meaning));
    } else if (meaning && n.name == "mmultiscripts") {
        // Scripts after the base are its scripts, a second pair staggered
        // after the first (on nothing after it); scripts before it are its
        // prescripts, the base with its scripts one item.  Scripts before
        // nothing (a left-script template at the end of a row) are scripts
        // on nothing.
        Multiscripts parts;
        SplitMultiscripts(n, parts);
        auto scripts = [&](std::string on, const std::vector<std::string>& pairs) {
            std::vector<Item> items;
            for (size_t k = 0; k < pairs.size(); k += 2) {
                items.push_back(ScriptItem(k == 0 ? on : std::string(), pairs[k],
                                           k + 1 < pairs.size() ? pairs[k + 1] : std::string()));
            }
            return items;
        };
        std::vector<Item> right = scripts(parts.base, parts.right);
        if (!parts.left.empty() && !parts.base.empty()) {
            const std::string base = right.empty() ? parts.base : right.front().text;
            if (!right.empty()) right.erase(right.begin());
            out.push_back(PrescriptsItem(base, parts.left));
        } else {
            for (Item& item : scripts(std::string(), parts.left)) out.push_back(std::move(item));
            if (right.empty() && !parts.base.empty()) AddText(out, meaning, lastIsText, parts.base);
        }
        for (Item& item : right) out.push_back(std::move(item));
        if (!out.empty() && !out.back().isText) lastIsText = false;
        return;
    } else {
        for (const XmlNode& c : n.children)
            if (!c.name.empty()) args.push_back(Sequence({&c}, meaning));
    }
    std::string name = n.name;
    if (meaning && name == "mfrac" && args.size() == 2 && n.Attribute("bevelled") == "true") {
        // A slashed fraction is its parts with the slash between.
        AddText(out, meaning, lastIsText, args[0] + "/" + args[1]);
        return;
    }
    if (meaning && name == "mover" && args.size() == 2) {
        // Dots as accents, written with full stops (MathJax's AsciiMath).
        if (args[1] == ".") args[1] = "\xCB\x99";
        if (args[1] == "..") args[1] = "\xC2\xA8";
    }
    if (meaning && args.size() == 2 && (name == "munder" || name == "mover")) {
        // An underscript on an overscript (or the other way round) is one
        // element with both.
        std::string innerName;
        std::vector<std::string> inner;
        if (SplitItem(args[0], innerName, inner) && inner.size() == 2 &&
            innerName == (name == "munder" ? "mover" : "munder")) {
            const std::string base = inner[0];
            const std::string under = name == "munder" ? args[1] : inner[1];
            const std::string over = name == "munder" ? inner[1] : args[1];
            name = "munderover";
            args = {base, under, over};
        }
    }
    if (meaning && !args.empty()) {
        // Limits under and over a large operator or a function name, or
        // beside it, are its scripts.
        if ((name == "munder" || name == "mover" || name == "munderover") && TakesLimits(args[0]))
            name = name == "munder" ? "msub" : name == "mover" ? "msup" : "msubsup";
        // A prime as a superscript is the prime after its base; on nothing
        // it is a prime before what follows, as a left script is.
        if (name == "msup" && args.size() == 2 && !args[0].empty() && Primes(args[1])) {
            AddText(out, meaning, lastIsText, args[0]);
            AddText(out, meaning, lastIsText, args[1]);
            return;
        }
    }
    Item item;
    item.name = name;
    item.args = args;
    item.text = name + "(";
    for (size_t a = 0; a < args.size(); ++a) item.text += (a ? "; " : "") + args[a];
    item.text += ")";
    out.push_back(item);
    lastIsText = false;
}

void Items(const std::vector<const XmlNode*>& nodes, bool meaning, std::vector<Item>& out) {
    bool lastIsText = false;
    RowItems(nodes, meaning, out, lastIsText);
}

// A script on a closing bracket is a script on the bracketed group: (a+b)^2
// means the same whether a reader takes ")" or "(a+b)" as the base.  The
// group is moved into the base.
void GroupBrackets(std::vector<Item>& items) {
    static const std::pair<const char*, const char*> kPairs[] = {{"(", ")"},
                                                                 {"[", "]"},
                                                                 {"{", "}"},
                                                                 {"|", "|"},
                                                                 {"\xE2\x80\x96", "\xE2\x80\x96"},
                                                                 {"\xE2\x9F\xA8", "\xE2\x9F\xA9"}};
    for (size_t k = 0; k < items.size(); ++k) {
        Item& script = items[k];
        if (script.isText || script.args.empty() ||
            !(script.name == "msup" || script.name == "msub" || script.name == "msubsup"))
            continue;
        const char* open = nullptr;
        const char* close = nullptr;
        for (const auto& [o, c] : kPairs)
            if (script.args[0] == c) {
                open = o;
                close = c;
            }
        if (!open) continue;
        const std::string o(open), c(close);
        // Back through the items before it to the opening bracket that pairs with it.
        std::string group;
        int depth = 0;
        bool found = false;
        size_t m = k;
        size_t at = 0;
        while (m > 0 && !found) {
            --m;
            if (!items[m].isText) continue;
            const std::string& t = items[m].text;
            for (size_t p = t.size(); p > 0 && !found;) {
                --p;
                if (o != c && t.compare(p, c.size(), c) == 0) {
                    ++depth;
                } else if (t.compare(p, o.size(), o) == 0) {
                    if (depth == 0) {
                        found = true;
                        at = p;
                    } else {
                        --depth;
                    }
                }
            }
        }
        if (!found) continue;
        // Spaced as the sequence spaces them: a blank between items, the
        // closing bracket running on with the text before it.
        for (size_t q = m; q < k; ++q) {
            const std::string part = q == m ? items[q].text.substr(at) : items[q].text;
            group += (group.empty() ? "" : " ") + part;
        }
        group += (items[k - 1].isText ? "" : " ") + c;
        items[m].text.erase(at);
        script.args[0] = group;
        script.text = script.name + "(";
        for (size_t a = 0; a < script.args.size(); ++a) script.text += (a ? "; " : "") + script.args[a];
        script.text += ")";
        const bool emptied = items[m].text.empty();
        items.erase(items.begin() + static_cast<long>(m) + (emptied ? 0 : 1), items.begin() + static_cast<long>(k));
        k = m + (emptied ? 0 : 1);
    }
}

const XmlNode* FindMath(const XmlNode& n) {
    if (n.name == "math") return &n;
    for (const XmlNode& c : n.children)
        if (const XmlNode* found = FindMath(c)) return found;
    return nullptr;
}

std::string Form(const std::string& mathml, bool meaning) {
    XmlNode root;
    Parser parser(mathml);
    if (!parser.Parse(root)) return "! unreadable MathML: " + mathml;
    // The math element, wherever a page puts it (KaTeX in a span).
    const XmlNode* math = FindMath(root);
    std::vector<const XmlNode*> top;
    if (math)
        top.push_back(math);
    else
        for (const XmlNode& c : root.children) top.push_back(&c);
    return Sequence(top, meaning);
}

} // namespace forms_detail

bool ParseXml(const std::string& text, XmlNode& root) { return forms_detail::Parser(text).Parse(root); }

std::string WrittenForm(const std::string& mathml) { return forms_detail::Form(mathml, false); }
std::string MeaningForm(const std::string& mathml) { return forms_detail::Form(mathml, true); }

} // namespace meaning
