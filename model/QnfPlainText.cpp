// A plain text as the content of a QNF text: its characters in runs, its
// blanks as spaces, its lines as the lines of a multi-line box.
#include <string>
#include <string_view>

#include "foundation/TextConvert.h"
#include "model/CEqn.h"
#include "model/FoundationGlue.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/QnfText.h"

using qn_model::hooks;

void CEqn::ConvertTextToContent(std::string_view text, HString& out) {
    if (text.empty()) return;
    const bool twoByte = hooks().twoByteScript && hooks().twoByteScript() && hooks().isTwoByteLead;
    const bool multiLine = text.find_first_of("\r\n") != std::string_view::npos;
    std::string o = multiLine ? "\\CONTENT\r{\r\\M(0,0){\\B{" : "\\CONTENT\r{\r\\B{";
    int open = 0; // 0 none, 1 a \C run, 2 a \W run, 3 a \u run
    auto close = [&] {
        if (open) o += ')';
        open = 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t' || c == ' ') {
            close();
            o += "\\SP(5)";
            continue;
        }
        if (c == '\r' || c == '\n') {
            close();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            o += "}\\B{";
            continue;
        }
        const bool lead = twoByte && i + 1 < text.size() && hooks().isTwoByteLead(text.data(), text.size(), i);
        if (lead) {
            if (open != 2) {
                close();
                o += "\\W(";
                open = 2;
            }
            unsigned char second = static_cast<unsigned char>(text[i + 1]);
            if (qnf::is_reserved(c)) o += '\\';
            o += static_cast<char>(c);
            if (qnf::is_reserved(second)) o += '\\';
            o += static_cast<char>(second);
            ++i;
            continue;
        }
        if (c == 0) continue;
        if (c >= 0x80) {
            // The text is UTF-8: a character beyond ASCII goes as its Unicode
            // number, which the reader makes a Mac Roman or a two-byte
            // character (its bytes in a \C run would read as Mac Roman ones).
            size_t at = i;
            const char32_t u = qn::decodeUtf8(text, at);
            i = at - 1;
            if (open == 3) {
                o += ',';
            } else {
                close();
                o += "\\u(";
                open = 3;
            }
            o += std::to_string(static_cast<unsigned long>(u));
            continue;
        }
        if (open != 1) {
            close();
            o += "\\C(";
            open = 1;
        }
        if (qnf::is_reserved(c)) o += '\\';
        o += static_cast<char>(c);
    }
    close();
    o += multiLine ? "}}\r}\r" : "}\r}\r";
    qn_model::hstring_append(out, o);
}
