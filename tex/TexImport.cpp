// The door of the TeX dialect reader and the Import TeX command.
#include "tex/TexImport.h"

#include "foundation/QnfNesting.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "platform/files/SafeFiles.h"
#include "tex/TexReader.h"

namespace {

// "\sqrt[n]{x}" becomes "\root{n}\of{x}", the form the grammar reads.  The
// scan steps over two-byte characters and escaped backslashes, whose bytes
// are no command.
std::string rewrite_indexed_roots(const std::string& text) {
    static const std::string kOpen = "\\sqrt[";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 && i + 1 < text.size()) {
            out.append(text, i, 2);
            i += 2;
        } else if (c == '\\' && text.compare(i, kOpen.size(), kOpen) == 0) {
            size_t close = text.find(']', i + kOpen.size());
            if (close == std::string::npos) {
                out.append(text, i, std::string::npos);
                break;
            }
            out += "\\root{";
            out.append(text, i + kOpen.size(), close - i - kOpen.size());
            out += "}\\of";
            i = close + 1;
        } else if (c == '\\' && i + 1 < text.size()) {
            out.append(text, i, 2);
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

static_assert(qn::kMaxQnfBraceDepth == 200, "kTexTooDeep names the limit");

// Whether the tree, written as the content of a saved document, nests deeper
// than the equation's own reader opens.  The tree is left as it was given.
bool too_deep_to_save(CEq* tree) {
    CEqn holder;
    holder.SetContent(tree, 0);
    const std::string content = holder.eq_save_content_text();
    holder.m_Root = nullptr;
    return qn::qnf_braces_too_deep(content);
}

// Parses the text; 1 and the tree in result (or deleted when result is
// null) when it was read without error, 0 otherwise.  unknownWords: the
// command words no table knows that the parse read as letters.
int parse_tex(std::string_view text, CEq** result, std::vector<std::string>* messages, int* unknownWords) {
    if (result) *result = nullptr;
    if (text.size() > kMaxTexFileBytes) {
        if (messages) messages->push_back(kTexTooLarge);
        return 0;
    }
    std::string rewritten = rewrite_indexed_roots(std::string(text));
    if (TexReader::surelyMoreNodesThan(rewritten, TexReader::kMaxNodes)) {
        if (messages) messages->push_back(kTexTooManyParts);
        return 0;
    }
    TexReader reader(nullptr, std::move(rewritten));
    int r = reader.parse();
    if (messages) messages->insert(messages->end(), reader.messages().begin(), reader.messages().end());
    if (unknownWords) *unknownWords = reader.unknownWords();
    CEq* tree = reader.takeResult();
    if (r != 0 || !tree) {
        if (tree) eq_delete_list(tree);
        return 0;
    }
    if (too_deep_to_save(tree)) {
        if (messages) messages->push_back(kTexTooDeep);
        eq_delete_list(tree);
        return 0;
    }
    if (result)
        *result = tree;
    else
        eq_delete_list(tree);
    return 1;
}

} // namespace

int tex_to_eq(std::string_view text, CEq** result, std::vector<std::string>* messages) {
    return parse_tex(text, result, messages, nullptr);
}

int tex_dialect_reading(std::string_view text) {
    int unknown = 0;
    if (!parse_tex(text, nullptr, nullptr, &unknown)) return kTexReadsNone;
    return unknown == 0 ? kTexReadsAll : kTexReadsWithUnknownWords;
}

bool CImportTeX::loadTeXFile(const std::string& path, std::string& out) {
    // Regular files only (a named pipe chosen in the dialog never stalls the
    // editor), and no larger than the reader reads.
    return qn::files::ReadRegularFile(path, kMaxTexFileBytes, out) == qn::files::ReadStatus::Read;
}

bool CImportTeX::import() {
    if (!host_.chooseFiles) return true;
    std::vector<std::string> files = host_.chooseFiles();
    bool all = true;
    for (const std::string& path : files) {
        std::string text;
        if (!loadTeXFile(path, text)) {
            if (host_.report) host_.report("The file \"" + path + "\" could not be read.");
            all = false;
            continue;
        }
        std::vector<std::string> messages;
        CEq* tree = nullptr;
        if (!tex_to_eq(text, &tree, &messages)) {
            if (host_.report) {
                std::string m = "The file \"" + path + "\" is not readable TeX.";
                for (const std::string& line : messages) m += "\n" + line;
                host_.report(m);
            }
            all = false;
            continue;
        }
        if (!host_.openDocument || !host_.openDocument(tree)) {
            eq_delete_list(tree);
            all = false;
        }
    }
    return all;
}
