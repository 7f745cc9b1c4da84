#pragma once
// Getting an equation's QNF text back out of data that this program (or
// MathType) made: EPS and PDF files with the "%%QNFDataBegin" block, picture
// data with the "QNCL35" / "QNCL30" comments or the GIF, PNG and JPEG
// markers, Windows metafiles with our "Quillnote" block, and MathType data
// (converted through the conversion engine).
//
// All input is outside data: every scan stays inside the bytes, lengths are
// checked in 64 bits, reads are capped, and a damaged block is a plain
// failure (never a partial text).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct st_import_param;

// What is read of an EPS file (from its PostScript section's start).
inline constexpr std::size_t kMaxEpsReadBytes = 204800;
// Fewer bytes than this read from an EPS or PDF file are not used.
inline constexpr std::size_t kMinEpsBytes = 100;
// A comment block's text shorter than this is not data.
inline constexpr std::size_t kMinBlockChars = 10;
// Lines of the comment block are read at most this long.
inline constexpr std::size_t kMaxBlockLine = 255;
// The picture scan leaves out this many bytes at the data's end.
inline constexpr std::size_t kPictScanTail = 20;

// Picture data versions (getPICTClipVersion).
inline constexpr int kClipNone = 0;
inline constexpr int kClip30 = 30;      // "QNCL30##########", plain QNF text
inline constexpr int kClip35 = 35;      // "QNCL35##########", 6-bit text of compressed QNF
inline constexpr int kClipMarkers = 70; // the GIF, PNG and JPEG exporters' markers
inline constexpr int kClipMathType5 = 1050;
inline constexpr int kClipMathType6 = 1060;
inline constexpr int kClipMathType3 = 1030;

// The import options of the recovery (filled from the preferences).
struct RecoveryOptions {
    bool compactQnf = true;      // "Use Compact QNF format"
    bool mathMLOverMTEF = false; // "Use MathML data over MTEF if found in MathType"
    bool ignoreRemoteDtd = true; // "Ignore DTD path located over the internet"
};

class CLoadQNEPS {
public:
    // The options as the preferences give them now.
    static RecoveryOptions Options();
    static st_import_param ImportParams(const RecoveryOptions& o);

    // ---- EPS and PDF ----
    // The text between "%%QNFDataBegin" and "%%QNFDataEnd" lines, each line
    // without its leading blanks and '%' signs; nullopt when there is no
    // whole block.
    static std::optional<std::string> getQNDataFromQNEPS(std::string_view text);
    // The bytes of an EPS file (its PostScript section for a DOS EPS header,
    // at most kMaxEpsReadBytes) or of a PDF file (whole, capped); nullopt
    // when they cannot be read or are fewer than kMinEpsBytes.
    static std::optional<std::string> loadEPS(const std::filesystem::path& file);
    // The PostScript section of a DOS EPS file, checked in 64 bits; the data
    // itself when it has no DOS header; nullopt for a damaged header.
    static std::optional<std::string_view> dosEpsSection(std::string_view data);
    // QNF text from EPS or PDF data (own block, else MathType data).
    static std::optional<std::string> load(std::string_view data);
    static std::optional<std::string> load(const std::filesystem::path& file);

    // ---- MathType ----
    static std::optional<std::string> getMathTypeDataFromQNEPS(std::string_view text);
    static std::string AddSpacetoMathTypeMathML(std::string_view text);
    static std::optional<std::string> ReadMathTypeMathMLToHandle(std::string_view data);
    static std::optional<std::string> loadMathTypePICT(std::string_view data);

    // ---- pictures ----
    static int getPICTClipVersion(std::string_view data);
    static std::optional<std::string> ReadClip35ToHandle(std::string_view data);
    static std::optional<std::string> ReadClip30ToHandle(std::string_view data);
    static std::optional<std::string> ReadQNF6bitToHandle(std::string_view data);
    static std::optional<std::string> ConvertPICTClipToQNFM(std::string_view data);
    // With `version`, also the picture's kind as getPICTClipVersion finds it (kClipNone when unread).
    static std::optional<std::string> ConvertPICTFileToQNFM(const std::filesystem::path& file, int* version = nullptr);

    // ---- metafiles ----
    static std::optional<std::string> loadWMF(std::string_view data);
    static std::optional<std::string> loadWMF(const std::filesystem::path& file);

    // ---- the MathML document type definition ----
    // The path of "MATHML.DTD" in the user data folder, made when missing;
    // empty when there is no user data folder or it cannot be written.
    static std::string GetMathMLDTDPath();

    // Installs the picture and PDF readers as the paste's services.
    static void InstallPasteServices();
};
