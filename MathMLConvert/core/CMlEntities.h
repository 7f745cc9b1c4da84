#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One row of the symbol table; the extra-symbol, stretchy-shape and accent
// entity tables use the same layout (their first column is then the shape or
// accent number).  A text of "?" says that a format has no spelling.
struct stsymbolrow {
    int32_t iSymbolId; // symbol number 0..715 (not the model's symbol row)
    char szName[32];
    uint32_t ulCode;     // Unicode; 0 when none
    int32_t bPreferred;  // preferred row among rows sharing code or entity
    int32_t iEntityFlag; // 1 entity name in entity mode 1; 2 numeric form in mode 1
    char szEntity[20];
    char szLatex[32];
    uint32_t ulPackages;   // LaTeX package bits; 0 when plain LaTeX has it
    int8_t cMtef5Typeface; // -1 none
    uint8_t ucMtef5Char;
    int8_t cMtef3Typeface; // -1 none
    uint16_t usMtef3Char;
    char szAsciiMath[20];
    char szSpeech[30];
    char szWolframAlpha[33];
};

// One row of the character table.
struct stcharrow {
    uint16_t usCode;
    int32_t iEntityFlag;
    char szEntity[20];
    char szLatex[32];
    uint32_t ulPackages;
    uint8_t ucWinByte; // Windows-1252 byte, 0 when none
    uint8_t ucMacByte; // Mac OS Roman byte, 0 when none
    char szAsciiMath[20];
};

// One capital letter of the double-struck, script or fraktur alphabet.
struct stletterform {
    uint32_t ulCode;  // Mathematical Alphanumeric Symbols (or Letterlike Symbols) code
    uint32_t ulCode2; // Letterlike Symbols code, else a private-use code
    char szEntity[20];
    int32_t iFlag;
};

struct stlatexpackage {
    uint32_t ulPackage;
    char szName[20];
};

// An import row: what a code becomes, and the lowest releases that know it.
struct stimportrow {
    int32_t iKind;
    uint32_t ulCode;
    int32_t iMinWin;
    int32_t iMinMac;
};

struct stimportspace {
    uint32_t ulCode;
    int32_t iMinWin;
    int32_t iMinMac;
    int32_t iSpaceKind;
};

struct st_convertintegraldata {
    int32_t iIntegralKind; // 0 plain, 1 contour, 43 and 44 the arrow contours
    int32_t iSignCount;
    int32_t bByCount;
    uint32_t ulCode;
    int32_t iMinWin, iMinMac;
    char szLatex[20];
    char szLatex2[20];
    char szAsciiMath[20];
};

struct st_convertsumdata {
    int32_t iSymbolId;
    uint32_t ulCode;
    int32_t iMinWin, iMinMac;
    char szLatex[20];
    char szAsciiMath[20];
};

// A named character reference of MathML: one code point, or two.
struct stentityname {
    const char* szName;
    uint32_t ulCode;
    uint32_t ulCode2; // 0 for a single character
};

// The engine's symbol, character and entity tables and their look-ups.
// Everything is static; the hash indexes are built once on first use.
class CMlEntities {
public:
    // ---- the symbol table ----
    static int GetSymbolRowCount();
    static const stsymbolrow& GetSymbolRow(int index);
    // Index of the first row of a symbol number, -1 when none.
    static int GetFirstSymbolRow(int32_t iSymbolId);

    static std::string GetSymbolEntity(int32_t iSymbolId, int iEntityMode);
    static std::string GetSymbolLatex(int32_t iSymbolId, uint32_t ulAllowed, uint32_t& ulPackages);
    static std::string GetLatexReplaceableText(int32_t iSymbolId);
    static std::string GetSymbolAsciiMath(int32_t iSymbolId);
    static std::string GetSymbolWolframAlpha(int32_t iSymbolId);
    static std::string GetMathSpeechFromSymbol(int32_t iSymbolId, const std::string& separator);
    static bool IsUpperGreek(int32_t iSymbolId);
    static bool IsLowerGreek(int32_t iSymbolId);

    // ---- import look-ups ----
    static int32_t GetVariableImportUnderId(uint32_t code, int platform, int release);
    static int32_t GetVariableImportOverId(uint32_t code, int platform, int release);
    static int32_t GetSymbolImportWideId(uint32_t code, int platform, int release);
    static int32_t GetVariableImportUnderArrowId(uint32_t code, int platform, int release);
    static int32_t GetVariableImportOverArrowId(uint32_t code, int platform, int release);
    static int32_t GetVariableImportUnderLongArrowId(uint32_t code, int platform, int release);
    static int32_t GetVariableImportOverLongArrowId(uint32_t code, int platform, int release);
    static int32_t GetVariableImportUnderOverLongArrowId(uint32_t code, int platform, int release);
    static int32_t GetAccentImportOverId(uint32_t code, int platform, int release);
    static int32_t GetAccentImportRightSupId(uint32_t code, int platform, int release);
    static int32_t GetAccentImportLeftSupId(uint32_t code, int platform, int release);
    static bool GetImportSpaceData(uint32_t code, int platform, int release, int32_t& iKind);
    static bool GetImportIntegralData(uint32_t code, int platform, int release, st_convertintegraldata& out);
    static bool GetImportSumData(uint32_t code, int platform, int release, st_convertsumdata& out);
    static bool GetImportIntegralDataByLatex(std::string_view command, int platform, int release,
                                             st_convertintegraldata& out);
    static bool GetImportSumDataByLatex(std::string_view command, int platform, int release, st_convertsumdata& out);
    static bool GetImportIntegralDataByAsciiMath(const std::string& word, int platform, int release,
                                                 st_convertintegraldata& out);
    static bool GetImportSumDataByAsciiMath(const std::string& word, int platform, int release, st_convertsumdata& out);
    static bool CanImportIntegralData(int32_t iKind, int32_t iSignCount, int platform, int release);
    static bool CanImportVariableOverData(int32_t iKind, int platform, int release);
    static bool CanImportVariableUnderArrow(int32_t iKind, int platform, int release);
    static bool CanImportVariableOverArrow(int32_t iKind, int platform, int release);
    static bool CanImportVariableOverLongArrow(int32_t iKind, int platform, int release);
    static bool CanImportVariableUnderOverLongArrow(int32_t iKind, int platform, int release);
    static bool CanImportVariableUpperLowerHorizontalOverData(int32_t iKind, int platform, int release);
    static bool CanImportVariableUpperLowerHorizontalUnderData(int32_t iKind, int platform, int release);

    static int32_t GetSymbolId(std::string_view entityName);
    static int32_t GetSymbolId(uint32_t code);
    static int32_t GetVariableId(uint32_t code);
    static std::string GetReplaceableText(uint32_t code);
    static int32_t GetSymbolIdByLatex(std::string_view command);
    // The table's name of the longest command at pos (a view of the table), pos
    // moved past it; empty when none stands there.
    static std::string_view GetSymbolIdByLatexPos(std::string_view text, size_t& pos);
    static int32_t GetImportSymbolByLatex(std::string_view text);
    // The same for a text of one character.
    static int32_t GetImportSymbolByLatex(char character) {
        switch (character) {
        case '=': return 187;
        case '+': return 378;
        case '-': return 291;
        default: return -1;
        }
    }
    static uint32_t GetUnicodeFromLatex(std::string_view text, int platform, int release);
    static uint8_t GetAsciiFromUnicode(uint16_t code, int platform, int release);
    static char GetBBCharacter(uint16_t code, int platform, int release);
    static char GetCalCharacter(uint16_t code, int platform, int release);
    static char GetFrakCharacter(uint16_t code, int platform, int release);
    static int32_t GetSymbolIdByMathType(int typeface, uint8_t character);
    static int32_t GetSymbolIdByMathTypev3(int typeface, uint8_t low, uint8_t high);
    static int32_t GetSymbolIdByAsciiMath(const std::string& text, std::string& matched);
    static int32_t GetSymbolIdByMathSpeech(const std::string& text, std::string& matched);

    // ---- character and entity tables ----
    static std::string GetOtherSymbolEntity(uint32_t code, int iEntityMode);
    static std::string GetVariableEntity(int32_t iShape, int iEntityMode);
    static std::string GetAccentEntity(int32_t iAccent, int iEntityMode);
    static std::string GetMathMLEntityFromUnicode(uint16_t code, int iEntityMode);
    static std::string GetLatexSymbolFromUnicode(uint16_t code, uint32_t ulAllowed, uint32_t& ulPackages);
    static std::string GetAsciiMathSymbolFromUnicode(uint16_t code);
    static std::string GetBBEntity(char letter, int iEntityMode);
    static std::string GetCalEntity(char letter, int iEntityMode);
    static std::string GetFrakEntity(char letter, int iEntityMode);
    static bool IsFaceNoneString(const std::string& text);
    static bool IsWikiUnavailable(const std::string& text);

    static int GetLatexPackageCount();
    static const stlatexpackage& GetLatexPackage(int index);
    static int GetCharRowCount();
    static const stcharrow& GetCharRow(int index);
    static int GetVariableEntityRowCount();
    static const stsymbolrow& GetVariableEntityRow(int index);
    static int GetAccentEntityRowCount();
    static const stsymbolrow& GetAccentEntityRow(int index);
    static int GetOtherSymbolEntityRowCount();
    static const stsymbolrow& GetOtherSymbolEntityRow(int index);
    static const stletterform* GetLetterForms(int iAlphabet); // 0 double-struck, 1 script, 2 fraktur

    // ---- named character references of MathML ----
    static int GetEntityNameCount();
    static const stentityname& GetEntityName(int index);
    // The entity of a name, null when MathML has no such name.
    static const stentityname* FindEntityName(std::string_view name);
    // The first entity name of a single code point, empty when none.
    static std::string_view FindEntityNameByCode(uint32_t code);

    // Whether a release of a platform is one of the new targets (Windows
    // above 371, Mac from 585 on).
    static bool IsNewTarget(int platform, int release);

    // "#x" and the code in lower-case hexadecimal without leading zeros (as
    // printf's "#x%x" writes it, at a fraction of its cost): the body of a
    // numeric character reference.
    static std::string HexReference(uint32_t code);
};
