#pragma once
// Reading one equation from a file of any kind the batch converter accepts,
// without a window, and what a run's writer of outputs is given: the QNF
// text is the equation between the two.  The outputs are written by the
// editor's documents (the one writer of every format, with the user's
// options), handed to a run as its OutputWriter.
#include <cstdint>
#include <functional>
#include <string>

namespace qn::batch {

// The largest input file read: as large as a document file the editor
// opens, so that every file the editor writes (a large SVG among them) is
// converted too.
inline constexpr size_t kMaxInputBytes = 64u * 1024u * 1024u;

// The style set applied to every converted equation.
enum class StyleSetChoice {
    kNone,
    kFactory,
    kNamed,
    kUnreadable, // a named style set that could not be read: nothing is applied
};

// What one output of a run is made with: the run's choices that reach the
// writer of the equation.
struct OutputChoice {
    uint32_t saveType = 0;
    bool keepColour = true; // PICT and EPS in colour; off: drawn in grey
    StyleSetChoice styleSet = StyleSetChoice::kNone;
    std::string styleSetName;
    bool applyDefaultStyle = false; // every node back to the default styles before the style set
    std::string title;              // the source's file name (the title a picture may carry)
};

// Writes one equation (its QNF text) as the chosen output; false with the reason,
// true with what the conversion could not write as it is (one note a line; empty
// when it wrote everything), for the log.
using OutputWriter =
    std::function<bool(const std::string& qnf, const OutputChoice& choice, std::string& bytes, std::string& why)>;

// The QNF text of the equation in a file of that kind (a code of
// FileKinds.h), read as the file-format table's row of the kind says; false
// with the reason when it has none or it does not load.
bool ReadEquationFile(const std::string& path, uint32_t kind, std::string& qnf, std::string& why);

// The same for the bytes of such a file already read: one equation read,
// loaded and written again as the batch run reads every source.
bool ReadEquationText(const std::string& data, uint32_t kind, std::string& qnf, std::string& why);

// Installs the conversion engine's readers that this library links (QNF to
// MathML, LaTeX, AsciiMath, speech; MathML to QNF).  A program without the
// editor's composition root (a fuzzer, a bench) calls it once at its start
// before reading; nothing in this library calls it.
void PrepareConversions();

} // namespace qn::batch
