// The clipboard flavours a paste reads, in their fixed order, and the
// plain-text route.
#include <algorithm>
#include <cstring>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "actions/PasteInternal.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"

namespace qn_actions {

bool ReadFlavor(qn::Clipboard& clipboard, FourCharCode flavor, std::string& data) {
    const std::optional<std::size_t> size = clipboard.flavorSize(flavor);
    if (!size || *size > kMaxPasteBytes) return false;
    data.assign(*size, '\0');
    const std::optional<std::size_t> got = clipboard.readFlavor(flavor, data.data(), data.size());
    if (!got) return false;
    data.resize(std::min(*got, data.size()));
    return true;
}

void TakeClipboardForPaste(const qn::Clipboard& from, qn::InMemoryClipboard& taken) {
    taken.clear();
    for (FourCharCode flavor : kPasteFlavors) {
        const std::optional<std::size_t> size = from.flavorSize(flavor);
        if (!size || *size > kMaxPasteBytes) continue;
        std::string data(*size, '\0');
        const std::optional<std::size_t> got = from.readFlavor(flavor, data.data(), data.size());
        if (!got) continue;
        data.resize(std::min(*got, data.size()));
        taken.putFlavor(flavor, std::move(data));
    }
}

void SayImportError(unsigned short index) {
    const CMlError* err = CMlSingleton<CMlError>::GetInstance();
    const std::string text = qn::fillStringListFormat(qn::stringListText(kImportMessages, index), {err->UserText()});
    say_alert("%s", text.c_str());
}

bool FailedForItsSize() {
    const int code = CMlSingleton<CMlError>::GetInstance()->m_iErrorCode;
    return code == ML_ERR_TOO_LARGE || code == ML_ERR_TOO_DEEP || code == ML_ERR_TABLE_TOO_LARGE;
}

PasteSource FinalFailure(bool fromDrop) {
    if (!fromDrop) {
        SysBeep(1);
        NoteAlertToUser(kImportMessages, kMsgNothingToPaste);
    }
    return PasteSource{PasteEnd::Failed, {}, false, {}};
}

namespace {

PasteSource Loaded(std::string qnf, bool own) { return PasteSource{PasteEnd::Load, std::move(qnf), own, {}}; }

// How reading a text flavour ended.
enum class TextRead { Absent, Read };

// A text flavour ('urln', 'utf8', 'TEXT'), not empty, as UTF-8: bytes that
// are not UTF-8 are read as Latin-1, and the user is told so; a text that
// holds the replacement character is read as it is, and `notes` says what
// the character means.
TextRead ReadTextFlavor(qn::Clipboard& clipboard, FourCharCode flavor, std::string& data, std::string& notes) {
    if (!ReadFlavor(clipboard, flavor, data) || data.empty()) return TextRead::Absent;
    switch (MakeUtf8(data)) {
    case TextBytes::Utf8: break;
    case TextBytes::Latin1: NoteAlertToUser(kImportMessages, kMsgReadAsLatin1); break;
    case TextBytes::Replaced: notes = qn::stringListText(kImportMessages, kMsgReplacementCharacter); break;
    }
    return TextRead::Read;
}

// A source read from a text flavour, with what reading the flavour said.
PasteSource WithNotes(PasteSource source, const std::string& notes) {
    if (!notes.empty() && source.end == PasteEnd::Load)
        source.notes = source.notes.empty() ? notes : notes + "\n" + source.notes;
    return source;
}

PasteSource Refused() { return PasteSource{PasteEnd::Failed, {}, false, {}}; }

// The first start position in [0, size - tail) where the marker begins; npos
// when the data is too short to be searched at all.
std::size_t ScanForMarker(std::string_view data, std::string_view marker) {
    if (data.size() <= kMarkerScanTail) return std::string_view::npos;
    const std::size_t lastStart = data.size() - kMarkerScanTail; // exclusive
    const std::size_t at = data.find(marker);
    return at < lastStart ? at : std::string_view::npos;
}

PasteSource FlavourSequence(CEqn& eqn, qn::Clipboard& clipboard, bool fromDrop);

} // namespace

PasteSource PlainTextRoute(CEqn& eqn, qn::Clipboard& clipboard, const std::string* atHand, bool fromDrop) {
    std::string data, notes;
    for (FourCharCode flavor : {kFlavorTeX, kFlavorUTF8, kFlavorText}) {
        if (ReadTextFlavor(clipboard, flavor, data, notes) == TextRead::Read) {
            std::string qnf;
            ConvertTextToQNF(eqn, data, qnf);
            return WithNotes(Loaded(std::move(qnf), false), notes);
        }
    }
    if (atHand) {
        // Entered from the recognition: the text at hand is all there is, and
        // starting the flavour sequence again would only meet it again.
        std::string qnf;
        ConvertTextToQNF(eqn, *atHand, qnf);
        return Loaded(std::move(qnf), false);
    }
    return FlavourSequence(eqn, clipboard, fromDrop);
}

PasteSource ReadClipboardForPaste(CEqn& eqn, qn::Clipboard& clipboard, bool asText, bool fromDrop) {
    if (asText) return PlainTextRoute(eqn, clipboard, nullptr, fromDrop);
    return FlavourSequence(eqn, clipboard, fromDrop);
}

namespace {

// Step 3: TeX text.
bool FromTeXFlavor(CEqn& eqn, std::string data, PasteSource& out) {
    while (!data.empty() && data.back() == '\0') data.pop_back();
    if (data.size() <= kPercentDecodeMaxBytes) {
        const std::size_t nul = std::min(data.size(), data.find('\0'));
        std::replace_if(
            data.begin(), data.begin() + long(nul), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        PercentDecode(data);
    }
    const std::size_t label = data.find("LaTeX Code:");
    if (label != std::string::npos) data.replace(label, std::strlen("LaTeX Code:"), " ");
    std::string qnf;
    switch (ImportLatexWithTeXRoute(eqn, data, qnf)) {
    case LatexStep::Converted:
        out = Loaded(std::move(qnf), false);
        out.notes = ReaderNotes();
        return true;
    case LatexStep::ImportFailed:
        // The flavour says the text is TeX: refused by its reader, it is not
        // read again from another flavour, nor inserted as its source.
        SayImportError(kMsgMarkupLatexFailed);
        out = Refused();
        return true;
    case LatexStep::TeXFailed:
    case LatexStep::NoMemory:
        NoteAlertToUser(kImportMessages, kMsgTeXParseFailed);
        out = Refused();
        return true;
    }
    return false;
}

// Step 4: an embedded object holding QNF text or MathType data.  MathType
// data its reader refuses ends the paste with the reader's word.
bool FromEmbeddedObject(const std::string& data, PasteSource& out) {
    const std::size_t at = ScanForMarker(data, "\\INFORMATION");
    if (at != std::string_view::npos) {
        const std::size_t end = std::min(data.size(), data.find('\0', at));
        out = Loaded(data.substr(at, end - at), true);
        return true;
    }
    std::string qnf;
    if (ImportFromMathType(reinterpret_cast<const uint8_t*>(data.data()), data.size(), qnf, PasteImportParams())) {
        out = Loaded(std::move(qnf), false);
        out.notes = ReaderNotes();
        return true;
    }
    SayImportError(kMsgMathTypeFailed);
    out = Refused();
    return true;
}

bool FromEmbeddedSixBit(const std::string& data, PasteSource& out) {
    const auto& collect = pasteServices().embeddedQNF;
    std::string sixBit, qnf;
    if (!collect || !collect(data, sixBit) || sixBit.empty()) return false;
    if (!UnpackOwnData(sixBit, qnf)) return false;
    out = Loaded(std::move(qnf), true);
    return true;
}

bool FromPicture(FourCharCode flavor, const std::string& data, bool own, PasteSource& out) {
    const auto& convert = pasteServices().pictureToQNF;
    std::string qnf;
    if (!convert || !convert(flavor, data, qnf) || qnf.empty() || qnf.size() > kMaxPasteBytes) return false;
    out = Loaded(std::move(qnf), own);
    return true;
}

PasteSource FlavourSequence(CEqn& eqn, qn::Clipboard& clipboard, bool fromDrop) {
    PasteSource out;
    std::string data;
    // 1. The program's own data.
    if (ReadFlavor(clipboard, kFlavorQNF, data)) return Loaded(std::move(data), true);
    // 2. MathML, before any other foreign flavour, when the user asks for it.
    if (pastePrefs().useMathMLOverMTEF && ReadFlavor(clipboard, kFlavorMathML, data))
        return RecognisePastedText(eqn, clipboard, std::move(data), TextOrigin::MathMLFlavor, fromDrop);
    // 3. TeX text.
    std::string notes;
    if (ReadTextFlavor(clipboard, kFlavorTeX, data, notes) == TextRead::Read &&
        FromTeXFlavor(eqn, std::move(data), out))
        return WithNotes(std::move(out), notes);
    // 4. An embedded object.
    if (ReadFlavor(clipboard, kFlavorEmbedded, data) && FromEmbeddedObject(data, out)) return out;
    // 5. The first picture flavour present; only that one is tried.
    bool pictureSeen = false;
    for (FourCharCode flavor : {kFlavorPICT, kFlavorPNG, kFlavorJPEG}) {
        if (!ReadFlavor(clipboard, flavor, data)) continue;
        pictureSeen = true;
        if (FromPicture(flavor, data, true, out)) return out;
        break;
    }
    // 6. PDF with own data.
    if (ReadFlavor(clipboard, kFlavorPDF, data) && !data.empty()) {
        if (FromEmbeddedSixBit(data, out)) return out;
        if (!pictureSeen && !fromDrop) NoteAlertToUser(kGeneralMessages, kMsgPdfWithoutData);
    }
    // 7. Rich text with an EPS block, or a picture inside it.
    if (ReadFlavor(clipboard, kFlavorRTFD, data)) {
        if (ScanForMarker(data, "%%QNFDataBegin") != std::string_view::npos) {
            if (FromEmbeddedSixBit(data, out)) return out;
        } else if (FromPicture(kFlavorRTFD, data, false, out)) {
            return out;
        }
    }
    // 8. and 9. Text, in UTF-8 as every text of this system.
    for (FourCharCode flavor : {kFlavorUTF8, kFlavorText}) {
        notes.clear();
        if (ReadTextFlavor(clipboard, flavor, data, notes) == TextRead::Read)
            return WithNotes(RecognisePastedText(eqn, clipboard, std::move(data), TextOrigin::Text, fromDrop), notes);
    }
    // 10. MathML that the user did not ask to come first: offered without
    // text beside it, it is still what the clipboard holds (the preference
    // says only which flavour goes first).
    if (!pastePrefs().useMathMLOverMTEF && ReadFlavor(clipboard, kFlavorMathML, data))
        return RecognisePastedText(eqn, clipboard, std::move(data), TextOrigin::MathMLFlavor, fromDrop);
    return FinalFailure(fromDrop);
}

} // namespace

} // namespace qn_actions
