#include "tests/export_coverage/CoverageSkeleton.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace coverage {

namespace {

using Tokens = std::vector<std::string>;

// Which side of what it encloses a bracket stands on.
enum class Side { kLeft, kRight, kEither };

struct Bracket {
    int id;
    const char* token;
    Side side;
};

// The brackets among the stretchy shapes (the number of \V).
constexpr Bracket kShapes[] = {{3, "(", Side::kLeft},       {4, ")", Side::kRight},      {5, "[", Side::kLeft},
                               {6, "]", Side::kRight},      {7, "{", Side::kLeft},       {8, "}", Side::kRight},
                               {9, "<", Side::kLeft},       {10, ">", Side::kRight},     {11, "lfloor", Side::kLeft},
                               {12, "rfloor", Side::kRight}, {13, "lceil", Side::kLeft},  {14, "rceil", Side::kRight},
                               {22, "|", Side::kEither},    {24, "||", Side::kEither},   {57, "| | |", Side::kEither},   {33, "[ [", Side::kLeft},
                               {34, "] ]", Side::kRight}};

// The fence with a bracket on its left only (the first number of its \T).
constexpr int kLeftFence = 1;

// The frame drawn around a box (the number of its \V).
constexpr int kFrameShape = 38;

// The brackets among the symbols (the number of \S).
constexpr Bracket kSymbols[] = {{282, "(", Side::kLeft},     {410, ")", Side::kRight},     {244, "[", Side::kLeft},
                                {395, "]", Side::kRight},    {241, "<", Side::kLeft},      {392, ">", Side::kRight},
                                {266, "lfloor", Side::kLeft}, {397, "rfloor", Side::kRight}, {245, "lceil", Side::kLeft},
                                {396, "rceil", Side::kRight}, {521, "|", Side::kEither},   {289, "|", Side::kEither},   {416, "|", Side::kEither},
                                {366, "||", Side::kEither},   {417, "||", Side::kEither},
                                {50, "||", Side::kEither}};

const Bracket* find(const Bracket* table, size_t n, int id) {
    for (size_t i = 0; i < n; ++i)
        if (table[i].id == id) return &table[i];
    return nullptr;
}

bool markerLetter(char c) { return std::islower(static_cast<unsigned char>(c)) && c != 'q' && c != 'j'; }

// The markers and bracket characters of a run of text, in order.
void scanText(const std::string& text, Tokens& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'q') {
            size_t k = i + 1;
            while (k < text.size() && k < i + 3 && markerLetter(text[k])) ++k;
            if (k > i + 1 && k < text.size() && text[k] == 'j') {
                out.push_back(text.substr(i, k + 1 - i));
                i = k;
                continue;
            }
        }
        if (c == '(' || c == ')' || c == '[' || c == ']' || c == '|' || c == '{' || c == '}')
            out.push_back(std::string(1, c));
    }
}

bool isMarker(const std::string& token) { return token.size() >= 3 && token[0] == 'q' && token.back() == 'j'; }

// A reader of the normal form's commands: "\Name", an attribute list
// "[...]", arguments "(...)" (a backslash escapes the next character) and a
// block "{...}".
class Parser {
public:
    Parser(const std::string& s, std::vector<Structure::Template>& templates) : s_(s), templates_(templates) {}

    // The items up to the end of the text or of the block in hand.
    void items(Tokens& out) {
        while (at_ < s_.size() && s_[at_] != '}') item(out);
    }

private:
    struct Command {
        std::string name, args;
        bool block = false; // the block opens at at_
    };

    Command command() {
        Command c;
        ++at_; // the backslash
        while (at_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[at_]))) c.name += s_[at_++];
        if (at_ < s_.size() && s_[at_] == '[') {
            const size_t end = s_.find(']', at_);
            at_ = end == std::string::npos ? s_.size() : end + 1;
        }
        if (at_ < s_.size() && s_[at_] == '(') {
            for (++at_; at_ < s_.size() && s_[at_] != ')'; ++at_) {
                if (s_[at_] == '\\' && at_ + 1 < s_.size()) ++at_;
                c.args += s_[at_];
            }
            ++at_;
        }
        c.block = at_ < s_.size() && s_[at_] == '{';
        return c;
    }

    void block(Tokens& out) {
        ++at_; // the opening brace
        items(out);
        ++at_; // the closing brace
    }

    static int number(const std::string& args) {
        const std::string first = args.substr(0, args.find(','));
        return first.empty() || first.find_first_not_of("0123456789") != std::string::npos ? -1 : std::stoi(first);
    }

    void item(Tokens& out) {
        if (s_[at_] == '{') {
            block(out);
            return;
        }
        if (s_[at_] != '\\' || at_ + 1 >= s_.size() || !std::isalpha(static_cast<unsigned char>(s_[at_ + 1]))) {
            ++at_;
            return;
        }
        const Command c = command();
        if (c.name == "C" || c.name == "W") {
            if (c.name == "C") scanText(c.args, out);
        } else if (c.name == "S") {
            if (const Bracket* b = find(kSymbols, std::size(kSymbols), number(c.args))) out.push_back(b->token);
        } else if (c.name == "V") {
            if (const Bracket* b = find(kShapes, std::size(kShapes), number(c.args))) out.push_back(b->token);
        }
        if (!c.block) return;
        if (c.name != "T") {
            block(out);
            return;
        }
        // A template: its slots, and its bracket shapes around them.
        ++at_;
        Tokens slots, left, right, either;
        while (at_ < s_.size() && s_[at_] != '}') {
            if (s_.compare(at_, 3, "\\V(") == 0) {
                const Command shape = command();
                if (const Bracket* b = find(kShapes, std::size(kShapes), number(shape.args)))
                    (b->side == Side::kLeft ? left : b->side == Side::kRight ? right : either).push_back(b->token);
                // A frame's side rule is a bar at that side (styles 1 and 3
                // on the left, 2 and 4 on the right).
                if (number(shape.args) == kFrameShape) {
                    const std::string style = shape.args.substr(shape.args.find(',') + 1);
                    if (style == "1" || style == "3") left.push_back("|");
                    if (style == "2" || style == "4") right.push_back("|");
                }
                if (shape.block) block(slots);
                continue;
            }
            item(slots);
        }
        ++at_;
        Structure::Template t{number(c.args), {}};
        for (const std::string& token : slots)
            if (isMarker(token)) t.markers.push_back(token);
        if (t.markers.empty()) {
            // Brackets around nothing the cell holds: how a shape is drawn.
            out.insert(out.end(), slots.begin(), slots.end());
            return;
        }
        // A fence open on the right with a right parenthesis on its left is
        // how a dialect without long division draws the division's bracket
        // (the long division's own shapes are no brackets either).
        if (t.kind == kLeftFence && left.empty() && either.empty() && right == Tokens{")"}) right.clear();
        templates_.push_back(std::move(t));
        // Bars of both sides: the first of two stands on the left.
        if (either.size() == 2) {
            left.push_back(either[0]);
            right.insert(right.begin(), either[1]);
        } else {
            right.insert(right.end(), either.begin(), either.end());
        }
        out.insert(out.end(), left.begin(), left.end());
        out.insert(out.end(), slots.begin(), slots.end());
        out.insert(out.end(), right.begin(), right.end());
    }

    const std::string& s_;
    std::vector<Structure::Template>& templates_;
    size_t at_ = 0;
};

} // namespace

Structure StructureOf(const std::string& content) {
    Structure out;
    Tokens tokens;
    Parser(content, out.templates).items(tokens);
    for (const std::string& t : tokens)
        if (!isMarker(t)) out.brackets += (out.brackets.empty() ? "" : " ") + t;
    return out;
}

std::string StructureLoss(const Structure& written, const Structure& read) {
    if (written.brackets != read.brackets)
        return "brackets [" + read.brackets + "] where [" + written.brackets + "] were written from";
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (const Structure::Template& w : written.templates) {
        bool sameKind = false, sameOrder = false;
        for (const Structure::Template& r : read.templates) {
            if (r.kind != w.kind || sorted(r.markers) != sorted(w.markers)) continue;
            sameKind = true;
            sameOrder = sameOrder || r.markers == w.markers;
        }
        if (sameKind && !sameOrder) {
            std::string order;
            for (const std::string& m : w.markers) order += " " + m;
            return "template " + std::to_string(w.kind) + " read back with its slots' markers in another order than" +
                   order;
        }
    }
    return {};
}

} // namespace coverage
