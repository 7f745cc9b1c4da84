#pragma once
// Reading one equation from a file of any kind the batch converter accepts,
// and writing one equation in any output format, all without a window: the
// QNF text is the equation between the two.
#include <cstdint>
#include <string>

namespace qn::batch {

// The largest input file read.
inline constexpr size_t kMaxInputBytes = 16u * 1024u * 1024u;

struct WriteOptions {
    bool keepColour = true;       // PICT and EPS in colour; off: drawn in grey
    bool mathmlHtmlHeader = true; // MathML as a whole XHTML page
    int exportScale = 200;        // per cent, for the pictures
};

// The QNF text of the equation in a file of that kind (a code of
// FileKinds.h); false with the reason when it has none or it does not load.
bool ReadEquationFile(const std::string& path, uint32_t kind, std::string& qnf, std::string& why);

// The bytes of the equation in the output format; false with the reason.
bool WriteEquation(const std::string& qnf, uint32_t saveType, const WriteOptions& options, std::string& bytes,
                   std::string& why);

// Installs the conversion engine's readers that this library links (QNF to
// MathML, LaTeX, AsciiMath, speech; MathML to QNF).  Safe to call again.
void PrepareConversions();

} // namespace qn::batch
