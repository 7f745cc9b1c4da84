#pragma once
// What a copy is made of and where it goes.  The editor's copy writes its
// flavours through a clipboard writer and asks its host for the makers of
// its pictures and for the TeX text; the document layer answers with the
// exporters and writes to the system clipboard once the application has
// installed it (until then, and in headless runs, the in-memory clipboard).
#include "foundation/PlatformTypes.h"
#include "svg/SvgGenerator.h"

#include <cstdint>
#include <optional>
#include <string>

class CEqEdit;

// Installs the clipboard writer, the copy's export services and the TeX
// dialect's parser for pastes (the composition root does this once).
void InstallClipboardServices();

// The five switches of a copy: PICT, the EPS for the clipboard's PDF, a
// text, JPEG and PNG, the TeX dialect ('urln').
struct CopySwitches {
    std::uint8_t pict, pdf, text, jpeg, urln;
};
inline constexpr CopySwitches kCopyWithPdf{0, 1, 0, 0, 0};
inline constexpr CopySwitches kCopyWithImages{0, 0, 0, 1, 0};
// A copy with these switches in place of the user's (which stay as they are).
bool CopyWithSwitches(CEqEdit& editor, const CopySwitches& switches);

// How many pictures (PICT, JPEG, PNG, PDF, SVG) the copies have drawn: a copy
// draws none until another program asks for one.
unsigned ClipboardPicturesDrawn();

// The SVG options the user's preferences give, shared by Save As SVG and the
// SVG a copy puts on the clipboard.
SvgExportOptions SvgOptionsFromPreferences();

// The pictures of an equation (its QNF text) as a copy makes them, with the
// copy settings (scale, resolution, background, minimum box) and the QNF
// inside: for the clipboard and for drags to other programs alike.
std::optional<std::string> CopyPngOf(const std::string& qnf);
std::optional<std::string> CopyPdfOf(const std::string& qnf);
std::optional<std::string> CopySvgOf(const std::string& qnf);
// The equation in a format of the file-format table as a copy or a drag
// offers it: the QNF text, the pictures above, the TeX text (made in a
// scratch editor of `editor`); nullopt for a format no copy makes.
std::optional<std::string> CopyOf(FourCharCode type, const std::string& qnf, CEqEdit& editor);
