#pragma once
// The spoken-text reader: mathematics written as spoken English ("x squared
// plus fraction a over b end fraction") into the conversion engine's
// element tree, and out as QNF text through the reader frame.
//
// The text is read word by word from one position; every construct word
// builds its element and reads its parts with ReadContent until the phrase
// that closes the part.  Outside text is bounded: the text size, the nesting
// of constructs and the size of a spoken table are capped
// (CMlReaderLimits.h), and a part that cannot be read fails its construct.
#include "MathMLConvert/readers/CMlTextReader.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class CMlTemplate;
class CMlBase;
class CMlBox;
class CMlMultiScript;

class CMlMathSpeech : public CMlTextReader {
public:
    // One token found by GetNextElement.
    struct Command {
        int kind = -1;
        int modifier = 0;
        int symbolId = -1;
        std::string text;
        CMlAttribute attribute;
    };

    explicit CMlMathSpeech(const st_import_param& param);
    ~CMlMathSpeech() override;

    bool ReadMathSpeech(const std::string& text);

    // ---- reading ----
    bool ReadTop(const CMlAttribute& attribute, CMlTemplate* root);
    bool ReadContent(size_t& position, const CMlAttribute& attribute, CMlTemplate* container);
    void SkipBlank(size_t& position) const;
    bool GetNextElement(size_t& position, Command& command);
    bool ReadModifierWord(size_t& position, Command& command);
    bool ReadSymbolName(size_t& position, Command& command);
    bool GetAttribute(size_t& position, CMlAttribute& attribute) const;
    // The character beyond ASCII at the position as a token, in the look of
    // the command; false (and the read refused) for a byte that is not UTF-8.
    bool ReadWideCharacter(size_t& position, Command& command);
    static std::string TrimString(const std::string& text);

    // ---- constructs ----
    bool ReadFence(size_t& position, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadFraction(size_t& position, const Command& command, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadRoot(size_t& position, const Command& command, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadSubSuper(size_t& position, const Command& command, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadUnderOver(size_t& position, const Command& command, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadTable(size_t& position, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadThrough(size_t& position, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadScript(size_t& position, const Command& command, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadModifier(const Command& command, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadIntegral(size_t& position, const Command& command, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadSum(size_t& position, const Command& command, const CMlAttribute& attribute, CMlTemplate* container);
    // The operand of a sum or integral with the scripts that follow it.
    bool ReadOperand(size_t& position, const CMlAttribute& attribute, CMlTemplate* box);
    bool ReadSlash(size_t& position, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadChoose(size_t& position, const CMlAttribute& attribute, CMlTemplate* container);
    // Scripts before a base ("left sub", "left super"), then the base.
    bool ReadPrescript(size_t& position, const Command& command, const CMlAttribute& attribute, CMlTemplate* container);
    bool ReadPrescriptBase(size_t& position, const CMlAttribute& attribute, CMlMultiScript* script);
    // "f of x": the argument in parentheses after what it applies to.
    bool ReadApplication(size_t& position, const CMlAttribute& attribute, CMlTemplate* container);

    const std::string& GetText() const { return m_strText; }

private:
    // Whether the word stands at the position (no word boundary asked).
    bool At(size_t position, std::string_view word) const;
    // The same, the word ending at a blank, a comma or the end of the text:
    // a closing phrase is a whole word ("end sub" does not end
    // "end subsuperscript", "column 1" is not "column 10").
    bool AtWord(size_t position, std::string_view word) const;
    // Passes over blanks and then the word when it stands there as a whole word.
    bool Consume(size_t& position, std::string_view word) const;
    // Whether a digit, spoken alone, stands before the position (blanks
    // passed over), or after it.
    bool DigitBefore(size_t position) const;
    bool DigitAfter(size_t position) const;
    // Reads contents into the row until the end of the text or one of the
    // stops (which is not passed over).  The number of the stop met, -1 at
    // the end of the text, -2 when a content could not be read.  With
    // stopAtFenceEnd a closing fence word that ends a fence counts as the end.
    int ReadUntil(size_t& position, const CMlAttribute& attribute, CMlTemplate* row,
                  std::initializer_list<std::string_view> stops, bool stopAtFenceEnd = false);
    // Whether a closing fence word at the position ends a fence: the text,
    // "close" or the separator follows it.
    bool ClosesFence(size_t position) const;
    // Takes the container's last element out of it (null when empty).
    static CMlBase* TakePrevious(CMlTemplate* container);
    // The decoration row at the position that counts (the text ends or one
    // of the closings follows it); -1 when none.
    int FindDecoration(size_t position, bool over, std::initializer_list<std::string_view> closings) const;
    bool Fail(const char* place);
    // The template kinds of an integral or a large operator: no limits,
    // "sub", "sub" ... "super", "under", "under" ... "over".
    struct LimitKinds {
        int none, sub, subSup, under, underOver;
    };
    // Reads the limits that follow the operator word; the template kind, -1
    // when a limit could not be read.
    int ReadLimits(size_t& position, const CMlAttribute& attribute, CMlBox* lower, CMlBox* upper,
                   const LimitKinds& kinds);

    std::string m_strSeparator = ",";
    std::string m_strText;
    bool m_bFatal = false;
};
