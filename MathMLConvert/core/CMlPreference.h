#pragma once

#include "MathMLConvert/core/CMlParams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Records of a carried style set, one kind per QNF \SETTING item.
struct stssname {
    char szSSName[256];
};
struct ststyle {
    int32_t iStyleNo;
    char szStyleFont[256];
    int32_t iStyleFace;
};
// iSizeUnit: 1 percent of the full size, 2 points, 3 Q, 4 mm, 5 inches, 6 picas.
struct stsize {
    int32_t iSizeNo;
    int32_t iSizeUnit;
    double dSizeValue;
};
struct stspacing {
    int32_t iSpacingNo;
    int32_t iSpacingValue1;
    int32_t iSpacingValue2;
};
struct stqnfonts {
    int32_t iFontNo;
    char szFontName[128];
};
struct stfontname {
    int32_t iFontNo;
    char szFontName[128];
};
// Components 0.0 to 1.0 for a Windows style set, 0 to 65535 for a Mac one.
struct stcolor {
    int32_t iColorNo;
    char szColorName[256];
    double dRed, dGreen, dBlue, dOpacity;
};
struct stbkcolor {
    int32_t iBkColorNo;
};
struct stsum {
    int32_t iSumKind;
};
struct stint {
    int32_t iIntKind;
};
struct stshowbase {
    int32_t iShowBase;
};

// Copies text into a fixed record field, cut to fit with its NUL.
template <size_t N>
void MlCopyField(char (&field)[N], std::string_view text) {
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(field, n);
    field[n] = 0;
}

// The style set of one conversion: filled from a QNF \SETTING block by the
// export readers, from built-in defaults by the import readers, and reached
// by the element writers through CMlBase::m_pPreference.
class CMlPreference {
public:
    CMlPreference() = default;
    virtual ~CMlPreference() = default;

    // Fills the lists from the default tables of the platform and release.
    void LoadPreference(int16_t iPlatform, int iRelease);
    // Back to a new style set's state, the lists keeping their room.
    void Clear();
    // A new style set: one a finished reader left on this thread when there
    // is one (cleared, its lists keeping their room: most readers load the
    // same tables), else a new object.
    static std::unique_ptr<CMlPreference> Make();
    // A style set holding the default tables of the platform and release,
    // as LoadPreference fills an empty one: the caller's previous set or a
    // kept one that holds them as they were loaded, changed by nothing
    // since, is handed out as it is.  A previous set not taken is kept.
    static std::unique_ptr<CMlPreference> MakeLoaded(int16_t iPlatform, int iRelease,
                                                     std::unique_ptr<CMlPreference> previous = nullptr);
    // Keeps a finished reader's style set for the next Make on this thread.
    static void Recycle(std::unique_ptr<CMlPreference> preference);

    void SetStyle(const ststyle& record) {
        m_loaded = kLoadedNone;
        m_listStyle.push_back(record);
    }
    void SetFontSize(const stsize& record) {
        m_loaded = kLoadedNone;
        m_listSize.push_back(record);
    }
    void SetSpacing(const stspacing& record) {
        m_loaded = kLoadedNone;
        m_listSpacing.push_back(record);
    }
    void SetQNFonts(const stqnfonts& record) {
        m_loaded = kLoadedNone;
        m_listQnFonts.push_back(record);
    }
    void SetFontName(const stfontname& record) {
        m_loaded = kLoadedNone;
        m_listFontName.push_back(record);
    }
    void SetColor(const stcolor& record) {
        m_loaded = kLoadedNone;
        m_listColor.push_back(record);
    }
    void SetSSName(const stssname& record) {
        m_loaded = kLoadedNone;
        m_listSSName.push_back(record);
    }
    void SetBkColor(const stbkcolor& record) {
        m_loaded = kLoadedNone;
        m_listBkColor.push_back(record);
    }
    void SetSum(const stsum& record) {
        m_loaded = kLoadedNone;
        m_listSum.push_back(record);
    }
    void SetInt(const stint& record) {
        m_loaded = kLoadedNone;
        m_listInt.push_back(record);
    }
    void SetShowBase(const stshowbase& record) {
        m_loaded = kLoadedNone;
        m_listShowBase.push_back(record);
    }

    bool GetStyle(int32_t iStyleNo, ststyle& out) const;
    // The record of a style number, or null; no copy of it is made.
    const ststyle* FindStyle(int32_t iStyleNo) const;
    bool GetFontSize(int32_t iLevel, stsize& out) const;
    // Value and unit text ("%", "pt", "q", "mm", "inch", "pc") of a size
    // level; error 3 when the level is missing.
    bool GetFontSize(int32_t iLevel, double& dValue, std::string& strUnit) const;
    // A size in one of those units, in points: a percentage of 12 points,
    // Q 0.708661 pt, millimetres 2.83465 pt, inches 72 pt, picas 12 pt;
    // any other unit text counts as points.
    static double PointsOfSize(double dValue, std::string_view strUnit);
    // The colour of a colour number as 0xRRGGBB (the platform's default
    // colour when the number is not in the list).
    bool GetColor(int32_t iColorNo, uint32_t& uiColor, int16_t iPlatform) const;
    // The colour number of 0xRRGGBB; with bAdd a missing colour is added
    // under the smallest free number from 128 up.  -1 when absent.
    // With bNotZero, colour number 0 (the normal text's) is passed over: a
    // background needs a number other than 0, which means "none".
    int32_t GetColorIndex(uint32_t uiColor, bool bAdd, int16_t iPlatform, bool bNotZero = false);
    // The number of a font name; with bAdd a missing name is added under the
    // smallest free number from 0 up.  -1 when absent.
    int32_t GetFontNameIndex(const std::string& strName, bool bAdd);
    // The \SETTING block.
    std::string GenerateQnf(const st_import_param& param) const { return QnfBlock(param); }
    // The \SETTING block, as the thread keeps it until the next call.
    const std::string& QnfBlock(const st_import_param& param) const;
    // The same, always written out (GenerateQnf reuses the last block).
    std::string WriteSettingBlock(const st_import_param& param) const;

    void InitLatexFontSize();
    std::string GetLatexFontSize(double dPointSize) const;
    std::string GetLatexFontSizeWiki(double dPointSize) const;
    // Length of the size command at pos (0 when none) and its size in points.
    int GetFontSizeFromLatex(std::string_view text, size_t pos, double& dSize) const;
    int32_t GetLatexBaseSize() const { return m_iLatexBaseSize; }

    // The size command of a point size for a base size of 10, 11 or 12.
    static std::string LatexSizeCommand(int32_t iBase, double dPointSize);
    static std::string LatexSizeCommandWiki(int32_t iBase, double dPointSize);
    // The point size of size command number index (0 "\tiny" .. 9 "\Huge").
    static double LatexCommandSize(int32_t iBase, int index);
    static const char* LatexSizeCommandName(int index);

    void ChangeTextStyleFontName(int16_t iPlatform, int iRelease);
    static std::string GetWinLocaleFont(const std::string& strLocale);
    static std::string GetMacLocaleFont(const std::string& strLocale);

    // The lists are read and written directly by the readers that fill a
    // style set from a file; such a set comes from Make, never from
    // MakeLoaded.  Any other change goes through the members above.
    std::vector<stssname> m_listSSName;
    std::vector<ststyle> m_listStyle;
    std::vector<stsize> m_listSize;
    std::vector<stspacing> m_listSpacing;
    std::vector<stqnfonts> m_listQnFonts;
    std::vector<stfontname> m_listFontName;
    std::vector<stcolor> m_listColor;
    std::vector<stbkcolor> m_listBkColor;
    std::vector<stsum> m_listSum;
    std::vector<stint> m_listInt;
    std::vector<stshowbase> m_listShowBase;
    int32_t m_iLatexBaseSize = 11;

private:
    // Which default tables the lists hold as LoadPreference put them into
    // an empty set, unchanged since (kLoadedNone when they hold anything else).
    enum : int { kLoadedNone = 0, kLoadedMac, kLoadedOldWindows, kLoadedWindows };
    static int LoadedKey(int16_t iPlatform, int iRelease);
    // A spare taken out of its slot, cleared.
    static std::unique_ptr<CMlPreference> takeSpare(std::unique_ptr<CMlPreference>& spare);
    int m_loaded = kLoadedNone;
};
