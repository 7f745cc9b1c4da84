#include "platform/prefs/PropertyList.h"

#include "foundation/CMlXMLDocument.h"
#include "foundation/CMlXMLNode.h"
#include "platform/files/SafeFiles.h"
#include "platform/resources/ResourceFile.h"

#include <charconv>
#include <string_view>

namespace qn::prefs {

namespace {

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            // Control characters other than tab and line breaks cannot stand in XML 1.0.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
            out += c;
        }
    }
    return out;
}

std::string textOf(const CMlXMLNode& e) {
    std::string t;
    for (CMlXMLNode c = e.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kTextNode) t += c.GetNodeText();
    return t;
}

CMlXMLNode nextElement(CMlXMLNode n) {
    while (!n.IsNull() && n.GetNodeType() != CMlXMLNode::kElementNode) n = n.GetNextSibling();
    return n;
}

bool xmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without the document type declaration that property-list tools
// write, when the prolog holds exactly that one: the declaration names the
// public property-list DTD and has no internal subset, so dropping it loses
// nothing, and no DTD or entity it names is ever loaded.  Any other text is
// returned unchanged (and any other declaration is then refused by the parse).
std::string withoutStandardDoctype(const std::string& text) {
    static constexpr std::string_view kName = "plist";
    static constexpr std::string_view kPublicId = "-//Apple//DTD PLIST 1.0//EN";
    static constexpr std::string_view kSystemId = "http://www.apple.com/DTDs/PropertyList-1.0.dtd";
    std::size_t p = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) p = 3;
    // The prolog before the declaration: the XML declaration, white space,
    // comments and processing instructions.
    for (;;) {
        while (p < text.size() && xmlSpace(text[p])) ++p;
        if (text.compare(p, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", p + 4);
            if (end == std::string::npos) return text;
            p = end + 3;
        } else if (text.compare(p, 2, "<?") == 0) {
            const std::size_t end = text.find("?>", p + 2);
            if (end == std::string::npos) return text;
            p = end + 2;
        } else {
            break;
        }
    }
    const std::size_t start = p;
    auto word = [&](std::string_view w) {
        if (text.compare(p, w.size(), w) != 0) return false;
        p += w.size();
        return true;
    };
    auto space = [&] {
        const std::size_t from = p;
        while (p < text.size() && xmlSpace(text[p])) ++p;
        return p > from;
    };
    auto literal = [&](std::string_view value) {
        if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return false;
        const char quote = text[p++];
        return word(value) && p < text.size() && text[p++] == quote;
    };
    if (!(word("<!DOCTYPE") && space() && word(kName) && space() && word("PUBLIC") && space() &&
          literal(kPublicId) && space() && literal(kSystemId)))
        return text;
    space();
    if (p >= text.size() || text[p] != '>') return text;
    return text.substr(0, start) + text.substr(p + 1);
}

} // namespace

bool PropertyList::Load(const std::filesystem::path& path, std::string* error) {
    mEntries.clear();
    // Only a regular file is read: a pipe or device in its place is refused
    // at once instead of stalling the start.
    std::string text;
    switch (qn::files::ReadRegularFile(path, kMaxPlistBytes, text)) {
    case qn::files::ReadStatus::Read: break;
    case qn::files::ReadStatus::Missing: return true;
    case qn::files::ReadStatus::TooLarge:
        if (error) *error = "the preferences file is too large";
        return false;
    case qn::files::ReadStatus::NotRegular:
        if (error) *error = "the preferences file is not a regular file";
        return false;
    case qn::files::ReadStatus::Failed:
        if (error) *error = "the preferences file cannot be read";
        return false;
    }
    return Parse(text, error);
}

bool PropertyList::Parse(const std::string& text, std::string* error) {
    mEntries.clear();
    auto fail = [&](const char* why) {
        mEntries.clear();
        if (error) *error = why;
        return false;
    };
    if (text.size() > kMaxPlistBytes) return fail("the preferences file is too large");
    CMlXMLDocument doc;
    // A property list needs no document type declaration, and one would only
    // open the way to entities and attribute defaults: only the standard
    // one is let through, dropped unread.
    if (!doc.CreateByXML(withoutStandardDoctype(text), CMlXMLDocument::Doctype::Refused))
        return fail("the preferences file is not well-formed XML or has a document type declaration");
    CMlXMLElement root = doc.GetRootElement();
    if (root.GetNodeName() != "plist") return fail("the preferences file is not a property list");
    CMlXMLNode dict = nextElement(root.GetFirstChild());
    if (dict.IsNull() || dict.GetNodeName() != "dict") return fail("the property list holds no dictionary");
    for (CMlXMLNode k = nextElement(dict.GetFirstChild()); !k.IsNull();) {
        if (k.GetNodeName() != "key") return fail("a value without a key");
        CMlXMLNode v = nextElement(k.GetNextSibling());
        if (v.IsNull()) return fail("a key without a value");
        std::string key = textOf(k);
        if (key.size() > kMaxKeyLength) return fail("a key is too long");
        if (mEntries.size() >= kMaxPlistKeys) return fail("too many keys");
        std::string kind = v.GetNodeName();
        if (kind == "true" || kind == "false") {
            Set(key, kind == "true");
        } else if (kind == "integer") {
            std::string t = textOf(v);
            std::int64_t n = 0;
            auto [p, e] = std::from_chars(t.data(), t.data() + t.size(), n);
            if (e == std::errc() && p == t.data() + t.size()) Set(key, n);
        } else if (kind == "string") {
            std::string t = textOf(v);
            if (t.size() <= kMaxStringLength) Set(key, std::move(t));
        }
        // Other kinds are not ours to read: skipped.
        k = nextElement(v.GetNextSibling());
    }
    return true;
}

std::string PropertyList::Serialize() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : mEntries) {
        out += "\t<key>" + escape(key) + "</key>\n\t";
        if (auto b = std::get_if<bool>(&value))
            out += *b ? "<true/>" : "<false/>";
        else if (auto n = std::get_if<std::int64_t>(&value))
            out += "<integer>" + std::to_string(*n) + "</integer>";
        else
            out += "<string>" + escape(std::get<std::string>(value)) + "</string>";
        out += "\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

bool PropertyList::Save(const std::filesystem::path& path) const {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string text = Serialize();
    return qn::res::writeFileAtomically(path, reinterpret_cast<const unsigned char*>(text.data()), text.size()) ==
           qn::res::noErr;
}

const Value* PropertyList::Get(const std::string& key) const {
    for (const auto& e : mEntries)
        if (e.first == key) return &e.second;
    return nullptr;
}

void PropertyList::Set(const std::string& key, Value value) {
    for (auto& e : mEntries)
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    mEntries.emplace_back(key, std::move(value));
}

bool PropertyList::Remove(const std::string& key) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
        if (it->first == key) {
            mEntries.erase(it);
            return true;
        }
    return false;
}

} // namespace qn::prefs
