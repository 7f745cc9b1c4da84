#pragma once
// The preferences domain: import, export and clipboard options, the naming
// rules of Save As and batch conversion, speech and SVG options and the view
// options, 82 keys kept in the XML property list
// "com.Nordavale.Quillnote_Deskmate.Defaults.plist" in the user's
// configuration folder, plus "Last Check for Update" of the update check.
// Read once (missing keys and keys of another kind keep their factory
// values), written only by explicit SavePref calls.
#include "platform/prefs/PropertyList.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kPrefDomain = "com.Nordavale.Quillnote_Deskmate.Defaults";
inline constexpr const char* kLastUpdateCheckKey = "Last Check for Update";
inline constexpr std::size_t kPrefDomainKeyCount = 84;
// The built-in text-to-speech web page; the spoken text is appended.
inline constexpr const char* kDefaultTtsLink = "https://tts.quillnote.example.org/speak?url=quillnote&dir=en&text=";

struct ImportExportOption {
    std::uint8_t useCompactQnf, useBitmapPict;
    std::int16_t imageResolution, pictBaselineShift;
    std::uint8_t whiteBackground, epsUseRgbColor, epsStringByChar, epsEmbedTwoByteFonts, epsPictPreview, epsMathMLData,
        minimumBoundingBox;
    std::int16_t mathMLExportFormat, mathMLOutputEntity;
    std::uint8_t mathMLQnfData, mathMLCompactQnfData, mathMLTeXAnnotation, mathMLContentMarkup, mathMLHtmlHeader,
        mathMLWarningComments, mathMLOptimizeForWord, mathMLFormatIndent, mathMLMinimizeAttributes,
        mathMLOpenAllMathTags, mathMLUseQnfData, mathMLUseTeXAnnotation, mathMLIgnoreRemoteDtd, texQnfData,
        texCompactQnfData, texWarningComments, texDocumentClass;
    std::int16_t texMathMode, texNewLineMark;
    std::int32_t latexAmsPackage;
    std::uint8_t texOpenAllBlocks, texUseQnfData, mathTypePreferMathML, useMtefData, clipboardPict, clipboardPdf,
        clipboardText, clipboardJpeg, clipboardUrln;
    std::int16_t clipboardTextKind, asciiMathDelimiterType;
    std::uint8_t asciiMathOmitAsterisk;
    std::int16_t speechReadByWord, speechReadByWholeNumber, speechAllEndClause, speechLastEndClause,
        speechDashBetweenWords, speechTtsService;
    std::string speechTtsCustomLink;
    std::uint8_t svgEmbedUsedFonts, svgAddXmlHeader;
    std::string mathJaxAddress;
};

class CPref {
public:
    // The single instance, made on first use from the default file.
    static CPref* GetDefault();
    // A store on a given file (tests; the default instance uses DefaultFile()).
    explicit CPref(std::filesystem::path file);

    static std::filesystem::path DefaultFile();

    void FactorySettings();
    // Reads every key there is; true when at least one was found.  A damaged
    // file is kept aside ("<name>.damaged") and reported once.
    bool ReadPref_Current();
    // Writes all 82 keys (keeping other keys, such as the update check's).
    bool SavePref();

    // The update check's time stamp, seconds since 1904 as a 64-bit number.
    std::optional<std::int64_t> LastUpdateCheck() const;
    bool SetLastUpdateCheck(std::int64_t seconds);
    // The update server (host, port, path); keys "Update Server Host",
    // "Update Server Port", "Update Server Path"; no host by default.
    std::string UpdateHost() const;
    int UpdatePort() const;
    std::string UpdatePath() const;

    // The keys in their order.
    static std::vector<std::string> Keys();
    const qn::prefs::PropertyList& Store() const { return mStore; }
    const std::string& LastError() const { return mError; }

    ImportExportOption options{};
    // The name patterns' counters run from 1 to kNameCounterLimit - 1; a stored value outside
    // that range reads as 1.
    static constexpr std::int32_t kNameCounterLimit = 100000;
    std::uint8_t saveAsNameUseDefault = 1;
    std::string saveAsNameFormat;
    std::int32_t saveAsNameNextValue = 1;
    std::uint8_t saveAsLocationUseDefault = 0;
    std::string saveAsLocationPath;
    std::uint8_t batchNameUseDefault = 1;
    std::string batchNameFormat;
    std::int32_t batchNameNextValue = 1;
    std::uint8_t batchLocationUseDefault = 0;
    std::string batchLocationPath;
    std::uint8_t batchWriteLog = 1;
    std::uint8_t extractWordImages = 1;
    // The folder the Open dialog starts in: the folder of the last file opened.
    std::string openLocationPath;
    // The missing fonts the launch no longer asks about, one name a line.
    std::string missingFontsNotAsked;

private:
    std::filesystem::path mFile;
    qn::prefs::PropertyList mStore;
    std::string mError;
};
