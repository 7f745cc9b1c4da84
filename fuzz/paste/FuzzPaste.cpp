// The paste's reading of the clipboard on arbitrary bytes: the first byte
// picks the flavour the rest is put on the clipboard as (own QNF data,
// MathML, TeX, text, UTF-8 text, pictures, PDF, embedded objects), the next
// whether the plain-text route comes first; the recognition of the text
// (markup, LaTeX, AsciiMath, spoken text, percent escapes, own data) runs on
// whatever the flavour holds.  A result to load must load.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MathMLConvert/install/CMlInstallReaders.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"

namespace {

class SilentAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest&) override { return 1; }
};

constexpr FourCharCode kFlavors[] = {qn_actions::kFlavorQNF,      qn_actions::kFlavorMathML, qn_actions::kFlavorTeX,
                                     qn_actions::kFlavorText,     qn_actions::kFlavorUTF8,   qn_actions::kFlavorPICT,
                                     qn_actions::kFlavorPNG,      qn_actions::kFlavorJPEG,   qn_actions::kFlavorPDF,
                                     qn_actions::kFlavorEmbedded, qn_actions::kFlavorRTFD};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qnlayout::FakeMetrics metrics;
    static qnlayout::ScopedMetrics scope(&metrics);
    static SilentAlerts alerts;
    static bool once = [] {
        qn::setAlertService(&alerts);
        CMlInstallAllReaders();
        qn_layout::install_layout_hooks();
        qn_actions::pasteServices().ticks = [] { return uint64_t(0); };
        return true;
    }();
    (void)once;
    if (size < 2) return 0;
    const FourCharCode flavor = kFlavors[data[0] % (sizeof kFlavors / sizeof kFlavors[0])];
    const bool asText = data[1] & 1;
    qn::InMemoryClipboard clipboard;
    clipboard.putFlavor(flavor, std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    CEqn eqn;
    const qn_actions::PasteSource source = qn_actions::ReadClipboardForPaste(eqn, clipboard, asText, false);
    if (source.end == qn_actions::PasteEnd::Load) {
        CEq* tree = eqn.eq_load(source.qnf, EQSIZE(0));
        eq_dispose_all(tree);
    }
    return 0;
}
