#include "MathMLConvert/readers/CMlLatexReader.h"

#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "MathMLConvert/readers/CMlLatexMathML.h"

#include <memory>

namespace {

// The last LaTeX import of a thread, kept with its tree while its QNF text
// is small: a MathML export of that very text (a batch conversion does one
// right after the import) is written from the tree, as ConvertLatexToMathML
// writes it, instead of reading the text again into a second tree.
struct KeptImport {
    std::unique_ptr<CMlLatex> reader;
    std::string qnf; // the text the import gave; empty when no tree is kept
    bool busy = false;

    void Forget() {
        qnf.clear();
        if (reader) reader->Renew(reader->GetParam()); // frees the tree
    }
};

// Texts above this size keep no tree (a large tree's export reads its text
// anyway, and memory is not held for it).
constexpr size_t kKeptImportMaxQnf = 256 * 1024;

KeptImport& keptImport() {
    thread_local KeptImport kept;
    return kept;
}

// Marks the kept reader in use for the scope (a conversion inside a
// conversion makes a reader of its own).
struct BusyScope {
    bool& busy;
    explicit BusyScope(bool& b) : busy(b) { busy = true; }
    ~BusyScope() { busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace

void MlLatexForgetLastImport() {
    KeptImport& k = keptImport();
    if (!k.busy) k.Forget();
}

void CMlInstallLatexReader() {
    CMlReaderHooks& hooks = CMlGetReaderHooks();
    hooks.importLatex = [](const std::string& latex, std::string& out, const st_import_param& param, bool& bTexBlock,
                           std::string& tex) {
        KeptImport& k = keptImport();
        if (k.busy) {
            CMlLatex reader(param);
            return reader.ReadLatex(latex, bTexBlock, tex) && reader.OutputQnf(out);
        }
        k.qnf.clear();
        if (k.reader)
            k.reader->Renew(param);
        else
            k.reader = std::make_unique<CMlLatex>(param);
        BusyScope busy(k.busy);
        const bool ok = k.reader->ReadLatex(latex, bTexBlock, tex) && k.reader->OutputQnf(out);
        if (ok && !bTexBlock && !out.empty() && out.size() <= kKeptImportMaxQnf)
            k.qnf = out;
        else
            k.Forget();
        return ok;
    };
    hooks.exportLatexImport = [](const std::string& qnf, std::string& out, const st_export_param& param,
                                 const std::string& creator, const std::string& qnfAnnotation,
                                 const std::string& texAnnotation, bool& kept) {
        KeptImport& k = keptImport();
        kept = !k.busy && !k.qnf.empty() && k.qnf == qnf;
        if (!kept) return false;
        // The writing takes the tree: one export per import.
        k.qnf.clear();
        BusyScope busy(k.busy);
        struct Free {
            KeptImport& k;
            ~Free() { k.Forget(); }
        } free{k};
        return MlLatexTreeToMathML(*k.reader, param, creator, qnfAnnotation, texAnnotation, out);
    };
    hooks.countLatexMath = [](const std::string& latex, const st_import_param& param, uint16_t& count,
                              bool bWholeTextAsMath) {
        CMlLatex reader(param);
        return reader.GetNumOfMath(latex, count, bWholeTextAsMath);
    };
}
