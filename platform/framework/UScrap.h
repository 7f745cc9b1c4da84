#pragma once
// The system clipboard for the engine: flavours (four-character codes)
// travel as MIME types.  Installed by the composition root as the foundation's
// clipboard, so that the editor's paste reads the real clipboard.
//
// The clipboard's own flavours:
//   'QNFM' application/x-quillnote-qnf   'TEXT' text/plain (written from Mac Roman, read as UTF-8)
//   'utf8' text/plain (UTF-8)            'urln' text/x-tex   'QNLP' application/mathml+xml
//   drag flavours: 'qnap' 'qnbt' 'qncp' 'clri' application/x-quillnote-*, 'hfs ' text/uri-list
// The flavours that are file formats (the pictures: 'PICT', 'PNGf', 'JPEG',
// 'PDF ', 'svg ') are the file-format table's rows marked as flavours, with
// their MIME types: the root hands them over when it installs the clipboard.
// Before that they have no MIME type.
#include "foundation/Clipboard.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The MIME type of a flavour; empty for flavours that have none.
std::string MimeTypeForFlavor(FourCharCode flavor);
// The flavour of a MIME type (the clipboard's own flavours first, the first
// listed); 0 when none.
FourCharCode FlavorForMimeType(const std::string& mime);

class QtClipboard final : public qn::Clipboard {
public:
    std::optional<std::size_t> flavorSize(FourCharCode flavor) const override;
    // From the list of offered MIME types alone, asked once (a flavour
    // offered larger than the cap counts as offered; its read then fails).
    bool offersAnyOf(std::span<const FourCharCode> flavors) const override;
    std::optional<std::size_t> readFlavor(FourCharCode flavor, char* out, std::size_t capacity) const override;
};

namespace UScrap {
// Empties the clipboard.
void ClearData();
// Adds one flavour to what the clipboard holds (the other flavours stay).
// Refuses flavours without a MIME type or larger than the foundation's cap.
bool AddData(FourCharCode flavor, const std::string& bytes);
// Offers a flavour whose bytes `make` gives the first time anybody asks for
// it (once; a flavour that cannot be made is then refused).  Refuses
// flavours without a MIME type and 'TEXT'.
bool Promise(FourCharCode flavor, std::function<std::optional<std::string>()> make);
// Before the program ends: when a clipboard manager will take over the
// clipboard this program holds, makes what it promised, so that the manager
// is handed every flavour without waiting for each.
void KeepPromisesForClipboardManager();
// Reads a flavour whole (bounded by the foundation's cap); nullopt when absent.
std::optional<std::string> GetData(FourCharCode flavor);
bool HasData(FourCharCode flavor);
// Installs the system clipboard as the foundation's clipboard (the
// composition root does this at start), with the flavours that are file
// formats and their MIME types (file_formats::ClipboardFlavors()); and how
// many times it was installed.
void Install(const std::vector<std::pair<FourCharCode, std::string_view>>& fileFlavors);
unsigned Installs();
} // namespace UScrap
