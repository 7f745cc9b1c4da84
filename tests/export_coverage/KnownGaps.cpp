#include "tests/export_coverage/KnownGaps.h"

namespace coverage {

namespace {

// The work of issue 64 that mends each kind of row.
constexpr const char* kBrackets = "issue 64 item 5: the body and label of horizontal brackets and parentheses";
constexpr const char* kScripts = "issue 64 item 6: left scripts and two right scripts";
constexpr const char* kDashes = "issue 64 item 7: the en and em dash are spoken as \"--\" and \"---\"";

} // namespace

const std::vector<KnownGap>& KnownGaps() {
    static const std::vector<KnownGap> rows = {
        {"palette 10 cell 10 Do_Bar_11", "LaTeX", kBrackets},
        {"palette 10 cell 11 Do_Bar_12", "LaTeX", kBrackets},
        {"palette 10 cell 14 Do_Bar_15", "LaTeX", kBrackets},
        {"palette 10 cell 15 Do_Bar_16", "LaTeX", kBrackets},
        {"palette 10 cell 10 Do_Bar_11", "LaTeX document", kBrackets},
        {"palette 10 cell 11 Do_Bar_12", "LaTeX document", kBrackets},
        {"palette 10 cell 14 Do_Bar_15", "LaTeX document", kBrackets},
        {"palette 10 cell 15 Do_Bar_16", "LaTeX document", kBrackets},
        {"palette 10 cell 10 Do_Bar_11", "AMS LaTeX", kBrackets},
        {"palette 10 cell 11 Do_Bar_12", "AMS LaTeX", kBrackets},
        {"palette 10 cell 14 Do_Bar_15", "AMS LaTeX", kBrackets},
        {"palette 10 cell 15 Do_Bar_16", "AMS LaTeX", kBrackets},
        {"palette 10 cell 10 Do_Bar_11", "AMS LaTeX document", kBrackets},
        {"palette 10 cell 11 Do_Bar_12", "AMS LaTeX document", kBrackets},
        {"palette 10 cell 14 Do_Bar_15", "AMS LaTeX document", kBrackets},
        {"palette 10 cell 15 Do_Bar_16", "AMS LaTeX document", kBrackets},
        {"palette 10 cell 10 Do_Bar_11", "MediaWiki", kBrackets},
        {"palette 10 cell 11 Do_Bar_12", "MediaWiki", kBrackets},
        {"palette 10 cell 14 Do_Bar_15", "MediaWiki", kBrackets},
        {"palette 10 cell 15 Do_Bar_16", "MediaWiki", kBrackets},
        {"palette 10 cell 10 Do_Bar_11", "bare LaTeX", kBrackets},
        {"palette 10 cell 11 Do_Bar_12", "bare LaTeX", kBrackets},
        {"palette 10 cell 14 Do_Bar_15", "bare LaTeX", kBrackets},
        {"palette 10 cell 15 Do_Bar_16", "bare LaTeX", kBrackets},
        {"palette 10 cell 10 Do_Bar_11", "AsciiMath", kBrackets},
        {"palette 10 cell 11 Do_Bar_12", "AsciiMath", kBrackets},
        {"palette 10 cell 14 Do_Bar_15", "AsciiMath", kBrackets},
        {"palette 10 cell 15 Do_Bar_16", "AsciiMath", kBrackets},
        {"palette 2 cell 3 Do_Script_4", "WolframAlpha", kScripts},
        {"palette 2 cell 4 Do_Script_5", "WolframAlpha", kScripts},
        {"palette 2 cell 5 Do_Script_6", "WolframAlpha", kScripts},
        {"palette 10 cell 6 Do_Bar_7", "WolframAlpha", kBrackets},
        {"palette 10 cell 7 Do_Bar_8", "WolframAlpha", kBrackets},
        {"palette 10 cell 10 Do_Bar_11", "WolframAlpha", kBrackets},
        {"palette 10 cell 11 Do_Bar_12", "WolframAlpha", kBrackets},
        {"palette 10 cell 14 Do_Bar_15", "WolframAlpha", kBrackets},
        {"palette 10 cell 15 Do_Bar_16", "WolframAlpha", kBrackets},
        {"gallery template_03", "WolframAlpha", kBrackets},
        {"gallery template_04", "WolframAlpha", kBrackets},
        {"gallery template_18", "WolframAlpha", kScripts},
        {"gallery template_19", "WolframAlpha", kScripts},
        {"gallery template_20", "WolframAlpha", kScripts},
        {"palette 2 cell 3 Do_Script_4", "speech", kScripts},
        {"palette 2 cell 4 Do_Script_5", "speech", kScripts},
        {"palette 2 cell 5 Do_Script_6", "speech", kScripts},
        {"palette 15 cell 36 Do_Space_37", "speech", kDashes},
        {"palette 15 cell 37 Do_Space_38", "speech", kDashes},
        {"gallery template_18", "speech", kScripts},
        {"gallery template_19", "speech", kScripts},
        {"gallery template_20", "speech", kScripts},
    };
    return rows;
}

} // namespace coverage
