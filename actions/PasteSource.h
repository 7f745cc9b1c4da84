#pragma once
// Where a paste's QNF text comes from: the clipboard flavours in their fixed
// order, and the recognition of clipboard text (own data in its text forms,
// MathType markers, MathML, wiki LaTeX, LaTeX, TeX, AsciiMath, spoken text,
// plain text).  The result is QNF text for the paste action to load and
// link; nothing here touches the editor.
//
// Clipboard data is outside data: every flavour is read with a size cap,
// every marker search stays inside the data, decoded and inflated sizes are
// checked, and the route always ends (the plain-text route and the flavour
// sequence never call each other in a cycle).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/Clipboard.h"
#include "foundation/Hook.h"
#include "foundation/SettingsFields.h"

class CEq;
class CEqn;

namespace qn_actions {

// Clipboard flavours the paste reads.
inline constexpr FourCharCode kFlavorQNF = qn_fourcc("QNFM");
inline constexpr FourCharCode kFlavorMathML = qn_fourcc("QNLP");
inline constexpr FourCharCode kFlavorTeX = qn_fourcc("urln");
inline constexpr FourCharCode kFlavorEmbedded = qn_fourcc("EMBO");
inline constexpr FourCharCode kFlavorPICT = qn_fourcc("PICT");
inline constexpr FourCharCode kFlavorPNG = qn_fourcc("PNGf");
inline constexpr FourCharCode kFlavorJPEG = qn_fourcc("JPEG");
inline constexpr FourCharCode kFlavorPDF = qn_fourcc("PDF ");
inline constexpr FourCharCode kFlavorRTFD = qn_fourcc("rtfd");
inline constexpr FourCharCode kFlavorText = qn_fourcc("TEXT");
inline constexpr FourCharCode kFlavorUTF8 = qn_fourcc("utf8");

// Limits of the text recognition.
inline constexpr std::size_t kMarkupCheckMinBytes = 21;     // shorter texts skip the markup checks
inline constexpr std::size_t kPercentDecodeMaxBytes = 1023; // longest text that is percent-decoded
inline constexpr std::size_t kPercentDecodeBuffer = 1024;
inline constexpr std::size_t kShortFormMaxBytes = 254; // longest text checked for "_", "^", addresses
inline constexpr std::size_t kTeXAnnotationMaxBytes = 51199;
inline constexpr uint64_t kSlowMathMLTicks = 480; // 8 seconds
inline constexpr std::size_t kPlainTextMaxBytes = 32767;
// The marker scans of 'EMBO' and 'rtfd' stop this far before the data's end.
inline constexpr std::size_t kMarkerScanTail = 100;
// Largest flavour the paste reads, and largest QNF text it unpacks.
inline constexpr std::size_t kMaxPasteBytes = std::size_t(32) << 20;

// Messages of the paste (string lists 201 and 203).
inline constexpr unsigned short kGeneralMessages = 201;
inline constexpr unsigned short kImportMessages = 203;
inline constexpr unsigned short kMsgPdfWithoutData = 80; // list 201
inline constexpr unsigned short kMsgTeXParseFailed = 1;  // list 203
inline constexpr unsigned short kMsgMathMLSlow = 2;
inline constexpr unsigned short kMsgNothingToPaste = 3;
inline constexpr unsigned short kMsgConvertTeXFailed = 11;
inline constexpr unsigned short kMsgLatexFailed = 12;
inline constexpr unsigned short kMsgTextFailed = 12; // the same text: "The text could not be converted."
inline constexpr unsigned short kMsgMarkupLatexFailed = 13;
inline constexpr unsigned short kMsgMathTypeFailed = 15;
inline constexpr unsigned short kMsgReadAsLatin1 = 16;
inline constexpr unsigned short kMsgReplacementCharacter = 17;
inline constexpr unsigned short kMsgPastedWithChanges = 18;

// The preferences the paste reads.
// One row each: name, type, initial value, class, the stored key of the
// settings row that gives it (see foundation/SettingsFields.h).
#define QN_PASTE_PREFS(X)                                                                                             \
    X(compactQNF, bool, false, Required, "Use Compact QNF format")                                                    \
    X(useMathMLOverMTEF, bool, false, Required, "Use MathML data over MTEF if found in MathType")                     \
    X(useMTEFInText, bool, false, Required, "Use MTEF data if found in MathML or TeX ")                               \
    X(useQNFInMathML, bool, true, Required, "Use Quillnote data if found in MathML")                                  \
    X(useTeXAnnotation, bool, true, Required, "Use TeX annotation if found in MathML")                                \
    X(ignoreDTDOverInternet, bool, true, Required, "Ignore DTD path located over the internet")                       \
    X(omitAsterisk, int16_t, 1, Required, "AsciiMath Omit Asterisk")
struct PastePrefs {
    QN_PASTE_PREFS(QN_SETTING_MEMBER)
};
QN_SETTINGS_ARE_THEIR_LIST(PastePrefs, QN_PASTE_PREFS, 0);
PastePrefs& pastePrefs();

// Services of other layers; each unset one answers "none".  One row each:
// name, class (see foundation/Hook.h), what it serves, signature.
#define QN_PASTE_SERVICES(X)                                                                                           \
    /* Own data (or MathType data) carried by a picture flavour's bytes, as QNF text. */                              \
    X(pictureToQNF, Required, "pasting pictures", bool(FourCharCode flavor, std::string_view data, std::string& qnf)) \
    /* The 6-bit text of own data embedded in PDF or EPS bytes. */                                                   \
    X(embeddedQNF, Required, "pasting PDF and EPS", bool(std::string_view data, std::string& sixBit))                \
    /* The TeX dialect parser: a new tree, or null on a syntax error.  Unset, the program's own parser (tex_to_eq)  \
       reads the text. */                                                                                             \
    X(parseTeX, Required, "pasting TeX", CEq*(const std::string& tex))                                               \
    /* The path of the local MathML document type ("MATHML.DTD" in the user data folder, made when missing); unset  \
       or empty: none. */                                                                                             \
    X(mathmlDTDPath, Required, "MathML reads its document type from the user data folder", std::string())            \
    /* A clock in ticks of 1/60 s (the steady clock when unset). */                                                  \
    X(ticks, DefaultRight, "the steady clock is the right clock", uint64_t())
struct PasteServices {
    QN_PASTE_SERVICES(QN_HOOK_MEMBER)
};
QN_HOOK_TABLE_IS_ITS_LIST(PasteServices, QN_PASTE_SERVICES);
PasteServices& pasteServices();

// How a paste's source ends.
enum class PasteEnd {
    Load,   // qnf holds the text to load
    Failed  // nothing could be pasted (the user was told why, unless a drop)
};

struct PasteSource {
    PasteEnd end = PasteEnd::Failed;
    std::string qnf;
    bool ownData = false; // the program's own data: automatic styles are not re-applied
    // What the reading changed in the pasted text (the reader's warnings, a
    // replacement character met), told once after the equation lands; in
    // the alerts' text encoding.
    std::string notes;
};

// The warnings of the conversion just made, as lines for an alert (empty
// when it warned of nothing).
std::string ReaderNotes();

// UTF-8 text in the alerts' encoding: a character it lacks is named by its
// code ("U+1F600").
std::string AlertText(std::string_view utf8);

// Every flavour a paste reads.
inline constexpr FourCharCode kPasteFlavors[] = {kFlavorQNF,  kFlavorMathML, kFlavorTeX,  kFlavorEmbedded,
                                                 kFlavorPICT, kFlavorPNG,    kFlavorJPEG, kFlavorPDF,
                                                 kFlavorRTFD, kFlavorText,   kFlavorUTF8};

// The clipboard as it is now, taken once: a copy of each flavour a paste
// reads (those larger than kMaxPasteBytes, which the paste refuses, are left
// out).  A paste reads the copy, so that what changes the clipboard while it
// runs (an alert's Copy) does not change what is pasted.
void TakeClipboardForPaste(const qn::Clipboard& from, qn::InMemoryClipboard& taken);

// The flavour sequence, or with asText the plain-text route first.
PasteSource ReadClipboardForPaste(CEqn& eqn, qn::Clipboard& clipboard, bool asText, bool fromDrop);

// Where a clipboard text came from (every text is UTF-8).
enum class TextOrigin { MathMLFlavor, Text };
// The recognition of one clipboard text (the final failure message included).
PasteSource RecognisePastedText(CEqn& eqn, qn::Clipboard& clipboard, std::string text, TextOrigin origin,
                                bool fromDrop);

// The LaTeX import with its TeX route.
enum class LatexStep { Converted, ImportFailed, TeXFailed, NoMemory };
LatexStep ImportLatexWithTeXRoute(CEqn& eqn, const std::string& text, std::string& qnf);

// Plain text to complete QNF text (the equation's information and all its
// colours, then one box per line).  0, or -109 for null text.
int16_t ConvertTextToQNF(CEqn& eqn, std::string_view text, std::string& qnf);

// Percent escapes replaced, the text read as Mac Roman and written as
// UTF-8, within kPercentDecodeBuffer bytes; false (text untouched) for a
// malformed escape, escapes that are not UTF-8, an empty or a longer result.
bool PercentDecode(std::string& text);

// Clipboard text is UTF-8.  Bytes that are not are read as Latin-1 (the
// text is rewritten in UTF-8); a text that holds replacement characters
// (U+FFFD) is UTF-8, but a program put them where it could not read a
// character (the toolkit does so with UTF8_STRING bytes that are not UTF-8),
// so characters may be lost there.
enum class TextBytes { Utf8, Latin1, Replaced };
TextBytes MakeUtf8(std::string& text);

// Own data in 6-bit text (plain or web form) unpacked into QNF text.
bool UnpackOwnData(std::string_view sixBit, std::string& qnf);

} // namespace qn_actions
