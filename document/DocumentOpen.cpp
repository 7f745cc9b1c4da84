// Opening a file: the kind is found by the file-kind tests in a fixed order,
// and every kind ends as QNF text loaded into the editor.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/core/OwnQnfText.h"
#include "app/CPref.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "document/CLoadQNEPS.h"
#include "document/DocumentClock.h"
#include "editor/CEqEdit.h"
#include "export/FileFormats.h"
#include "export/EmbeddedQnf.h"
#include "foundation/Alerts.h"
#include "layout/CEqLayout.h"
#include "model/CEq.h"
#include "svg/SvgExport.h"
#include "model/ModelHooks.h"
#include "tex/TexImport.h"

#include <utility>

namespace fs = std::filesystem;
using namespace doc_types;

namespace {

constexpr std::string_view kTeXQnfMarker = "%Quillnote QNF.";
constexpr std::string_view kTeXMtefMarker = "MathType!MTEF!";
constexpr std::string_view kMathMLMtefMarker = "MathType@MTEF@";
constexpr size_t kMaxTeXAnnotation = 51199;
constexpr uint32_t kSlowMathMLTicks = 660;
// Warnings are shown at most this long.
constexpr size_t kMaxWarningText = 255;

// The warnings the read of a further block gave, after its document's
// title, added to `said`; the collector is emptied for the next read.
void TakeFurtherWarnings(const std::string& title, std::string& said) {
    CMlWarning* w = CMlSingleton<CMlWarning>::GetInstance();
    if (!w) return;
    const std::string text = w->OutputToString();
    if (!text.empty()) said += title + ": " + text;
    w->ResetWarning();
}

// One note for the warnings of every further block.
void ShowFurtherWarnings(std::string said) {
    if (said.empty()) return;
    if (said.size() > kMaxWarningText) said.resize(kMaxWarningText);
    say_notify("%s", said.c_str());
}

const ImportExportOption& importOptions() { return CPref::GetDefault()->options; }

// Every import gets the options of the recovery readers (the MathML
// document type among them).
st_import_param import_params() { return CLoadQNEPS::ImportParams(CLoadQNEPS::Options()); }

// The own data of a text from `at` (just after "QNF." is not required: the
// web form starts there) up to `end`.
std::optional<std::string> decode_embedded(std::string_view data) { return qn::exporter::decode_qnf_data(data); }

// Our own data packed on the TeX comment line after its marker, decoded.
std::optional<std::string> qnf_after_tex_marker(const std::string& text) {
    const size_t at = text.find(kTeXQnfMarker);
    if (at == std::string::npos) return std::nullopt;
    const size_t start = at + kTeXQnfMarker.size() - 4; // at "QNF."
    size_t end = text.find('\r', start);
    if (end == std::string::npos) end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    return decode_embedded(std::string_view(text).substr(start, end - start));
}

// The font a TeX dialect text's switches give a node (\rm, \bf, \it,
// \size and the fonts named by \font), as the node's explicit bits mark it.
// The default style that an opened text is given resets every node (its
// style, size level and class take the defaults of where it stands); the
// font is given back afterwards, so that a face or size the text switched to
// stays with the characters it was switched for.
struct SwitchedFont {
    CEq* node;
    uint32_t bits;
    std::string name;
    int16_t face;
};

constexpr uint32_t kSwitchedFontBits = EQF_FONT | EQF_POINT | EQF_FACE;

void gather_switched_fonts(CEq* first, std::vector<SwitchedFont>& out) {
    for (CEq* n = first; n; n = n->m_Next) {
        if (const uint32_t bits = n->m_Flags & kSwitchedFontBits)
            out.push_back({n, bits, qn_model::font_name(n->m_CharInfo), qn_model::font_face(n->m_CharInfo)});
        gather_switched_fonts(n->m_Child, out);
        if ((n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM) && n->m_Phantom)
            gather_switched_fonts(n->m_Phantom, out);
    }
}

void give_back_switched_fonts(const std::vector<SwitchedFont>& fonts) {
    for (const SwitchedFont& f : fonts) {
        CEq* n = f.node;
        n->m_Flags |= f.bits;
        if (f.bits & EQF_FONT) qn_model::set_font_name(n->m_CharInfo, f.name);
        if (f.bits & EQF_FACE) qn_model::set_font_face(n->m_CharInfo, f.face);
        // The point size itself is left as it was; its bit says it counts.
    }
}

} // namespace

bool CEqDocument::ReadAsText(const fs::path& file, std::string& out) {
    return QNFile::ReadWhole(file, out, kMaxDocumentFileBytes, nullptr);
}

void CEqDocument::ShowWarnings() {
    CMlWarning* w = CMlSingleton<CMlWarning>::GetInstance();
    if (!w) return;
    std::string text = w->OutputToString();
    if (text.empty()) return;
    if (text.size() > kMaxWarningText) text.resize(kMaxWarningText);
    say_notify("%s", text.c_str());
}

void CEqDocument::ReportImportError() {
    CMlError* err = CMlSingleton<CMlError>::GetInstance();
    const std::string msg = err ? err->UserText() : std::string();
    say_alert("Error while Importing!!\n %s", msg.c_str());
    // The one alert of a failed open: the note that the file did not open
    // is not said after it.
    mOpenFailureSaid = true;
}

bool CEqDocument::LoadQnfText(const std::string& qnf, bool mathmlDefaults) {
    CEq* root = mEditor->eq_load(std::string_view(qnf), EQSIZE_FULL);
    if (!root) return false;
    if (mathmlDefaults) CEqLayout(*mEditor).set_default(EQSIZE_FULL, root);
    InstallTree(root);
    return true;
}

bool CEqDocument::InstallConverted(const std::string& qnf, const fs::path& file) {
    if (qnf.size() < kMinConvertedQnf) return false;
    if (!LoadQnfText(qnf)) return false;
    MarkClean();
    SetTitle(file.filename().string());
    mFile = std::make_unique<QNFile>(file);
    FourCharCode type = 0;
    if (CFileInspector::getMathFileType(file, &type)) {
        // The type the file is taken as keeps being the document's, as the
        // file-format table says.
        if (file_formats::KeepsType(type)) {
            mFileType = type;
            mSpecified = true;
        } else {
            // A file whose type is not kept (an EPS) opens as a QNF document
            // still to be saved, under the file's name.
            mFile.reset();
        }
    }
    return true;
}

bool CEqDocument::OpenFile(const fs::path& file) {
    mFile.reset();
    mUnreadBecause.clear();
    mOpenLoadNotes.clear();
    mOpenedDamaged = false;
    mSpecified = false;
    g_missing_doc_fonts.clear();
    mFileMissingFonts.clear();
    mEditor->m_LoadMissingFonts.clear();
    {
        // A text without a title is named by its file in the format-version alert.
        struct Reading {
            std::string was = std::exchange(CEqn::readingFileName, std::string());
            ~Reading() { CEqn::readingFileName = was; }
        } reading;
        CEqn::readingFileName = file.filename().string();
        if (!ReadFileContent(file)) return false;
    }
    // The absent fonts the file's own text names.  The editor keeps only
    // its last load's names, so texts read later (clipboard, palettes, undo)
    // never add theirs to this document's report.
    mFileMissingFonts = mEditor->m_LoadMissingFonts;
    for (const std::string& name : mFileMissingFonts)
        if (!NoteMissingDocFont(name)) break;
    return true;
}

bool CEqDocument::ReadFileContent(const fs::path& file) {

    // The QNF read: the file as QNF text.
    auto qnfRead = [&]() {
        std::string text;
        if (!QNFile::ReadWhole(file, text, kMaxDocumentFileBytes, &mUnreadBecause)) return false;
        if (!ReadOpenedQnf(text, file)) return false;
        MarkClean();
        SetTitle(file.filename().string());
        mFileType = kQNFF;
        // A damaged file is not written over by a Save: what could not be
        // read of it is still in it.
        mSpecified = !mOpenedDamaged;
        if (!mOpenedDamaged) mFile = std::make_unique<QNFile>(file);
        return true;
    };
    auto converted = [&](const std::optional<std::string>& qnf) { return qnf && InstallConverted(*qnf, file); };

    if (CFileInspector::isQNFDocument(file)) return qnfRead();
    if (CFileInspector::isQNPict(file) || CFileInspector::isQNClip(file)) {
        int version = kClipNone;
        auto qnf = CLoadQNEPS::ConvertPICTFileToQNFM(file, &version);
        if (qnf) return converted(qnf);
        // A MathType 3 picture is refused with an alert of its own: the one alert of this
        // open, not followed by the note that the file did not open.
        if (version == kClipMathType3) {
            mOpenFailureSaid = true;
            return false;
        }
        return qnfRead();
    }
    if (CFileInspector::isWMF(file)) {
        auto qnf = CLoadQNEPS::loadWMF(file);
        return qnf ? converted(qnf) : qnfRead();
    }
    if (CFileInspector::isQNEPS(file) || CFileInspector::isPDF(file)) {
        auto qnf = CLoadQNEPS::load(file);
        return qnf ? converted(qnf) : qnfRead();
    }
    if (CFileInspector::isSpeechText(file)) {
        std::string text, out;
        if (!ReadAsText(file, text)) return false;
        st_import_param p = import_params();
        p.bAcceptAnyText = 1;
        if (!ImportFromMathSpeech(text, out, p) || out.empty()) {
            ReportImportError();
            return false;
        }
        return converted(out);
    }
    if (CFileInspector::isAsciiMath(file)) {
        std::string text, out;
        if (!ReadAsText(file, text)) return false;
        if (IsLatexString(text)) return OpenTeX(file, text);
        st_import_param p = import_params();
        p.bOmitAsterisk = importOptions().asciiMathOmitAsterisk ? 1 : 0;
        if (!ImportFromAsciiMath(text, out, p) || out.empty()) {
            ReportImportError();
            return false;
        }
        return converted(out);
    }
    if (CFileInspector::isTeX(file)) {
        std::string text;
        if (!ReadAsText(file, text)) return false;
        return OpenTeX(file, text);
    }
    if (CFileInspector::isMathML(file)) {
        std::string text;
        if (!ReadAsText(file, text)) return false;
        return OpenMathML(file, text);
    }
    if (CFileInspector::isSVG(file)) {
        std::string text;
        if (!ReadAsText(file, text)) return false;
        // The QNF block where the SVG export puts it, read by the SVG reader
        // (a "QNF." text elsewhere in the file is no equation of ours).
        return converted(qnf_from_svg(text));
    }
    return qnfRead();
}

std::optional<std::string> CEqDocument::ConvertedText(const std::string& text, FourCharCode type) {
    if (type == kSVG) return qnf_from_svg(text);
    const ImportExportOption& o = importOptions();
    std::string out;
    st_import_param p = import_params();
    bool ok = false;
    if (type == kAMAT && !IsLatexString(text)) {
        p.bOmitAsterisk = o.asciiMathOmitAsterisk ? 1 : 0;
        ok = ImportFromAsciiMath(text, out, p);
    } else if (type == kSPCH) {
        p.bAcceptAnyText = 1;
        ok = ImportFromMathSpeech(text, out, p);
    } else if (type == kLTeX || type == kAMTX || type == kWIKI) {
        // Our own data first, as opening reads it; else the LaTeX.
        if (o.texUseQnfData) {
            if (auto qnf = qnf_after_tex_marker(text)) return qnf;
            if (auto qnf = mlown::QnfFromTeXComments(text)) return qnf;
        }
        std::string dialect;
        bool isDialect = false;
        ok = ImportFromLatex(text, out, p, isDialect, dialect) && !isDialect;
    } else if (type == kMML) {
        if (o.mathMLUseQnfData) {
            const size_t at = text.find("QNF.");
            if (at != std::string::npos) {
                size_t end = text.find("</annotation>", at);
                if (end == std::string::npos) end = text.size();
                if (auto qnf = decode_embedded(std::string_view(text).substr(at, end - at))) return qnf;
            }
            if (auto qnf = mlown::QnfFromMathMLAnnotation(text)) return qnf;
        }
        ok = ImportFromMathML(text, out, p);
    }
    if (!ok || out.size() < kMinConvertedQnf) return std::nullopt;
    return out;
}

bool CEqDocument::LoadTeXDialect(const std::string& tex) {
    CEq* root = nullptr;
    if (tex_to_eq(tex, &root) != 1 || !root) return false;
    InstallDialectTree(root);
    return true;
}

void CEqDocument::InstallDialectTree(CEq* root) {
    std::vector<SwitchedFont> fonts;
    gather_switched_fonts(root, fonts);
    mEditor->SetContent(root, 1);
    mEditor->ed_select_all();
    mEditor->ed_block_set_default_style();
    give_back_switched_fonts(fonts);
    mEditor->ed_clear_selection();
    mEditor->ed_end();
    mEditor->m_EdFlags |= ED_FLAG_STYLE_STALE;
    mEditor->eq_calc_all();
    if (mWindow) mWindow->ContentInstalled();
}

CEqDocument* CEqDocument::MakeAdditional(const std::string& title) {
    CEqDocument* doc = nullptr;
    if (mWindow) {
        doc = MakeWindowed(GetSuperCommander(), nullptr);
    } else {
        mAdditional.push_back(std::make_unique<CEqDocument>(this, nullptr));
        doc = mAdditional.back().get();
    }
    doc->SetTitle(title);
    return doc;
}

bool CEqDocument::OpenTeX(const fs::path& file, const std::string& text) {
    const ImportExportOption& o = importOptions();
    st_import_param p = import_params();
    bool loaded = false;
    std::string tex = text;
    // 1. Our own data in a TeX comment.
    if (o.texUseQnfData) {
        if (auto qnf = qnf_after_tex_marker(text)) loaded = LoadQnfText(*qnf);
        // The QNF text itself in comment lines, as the LaTeX export writes it.
        if (!loaded)
            if (auto qnf = mlown::QnfFromTeXComments(text)) loaded = LoadQnfText(*qnf);
    }
    // 2. MathType data.
    if (!loaded && o.useMtefData && text.find(kTeXMtefMarker) != std::string::npos) {
        std::string out;
        if (ImportFromMathType(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out, p))
            loaded = LoadQnfText(out);
    }
    // 3. LaTeX through the conversion engine.
    if (!loaded) {
        std::string out, dialect;
        bool isDialect = false;
        if (ImportFromLatex(text, out, p, isDialect, dialect)) {
            if (isDialect)
                tex = dialect;
            else
                loaded = LoadQnfText(out);
        }
    }
    if (!loaded) {
        // 4. The TeX dialect.
        if (!LoadTeXDialect(tex)) return false;
        MarkClean();
        SetTitle(file.filename().string());
        mSpecified = true;
        mFileType = kTEXT;
        return true;
    }
    MarkClean();
    SetTitle(file.filename().string());
    mSpecified = true;
    mFileType = kLTeX;
    ShowWarnings();
    if (o.texOpenAllBlocks) {
        int opened = 0;
        std::string furtherSaid;
        for (int16_t ordinal = 2;; ++ordinal) {
            p.iMathIndex = ordinal;
            std::string out, dialect;
            bool isDialect = false;
            if (!ImportFromLatex(text, out, p, isDialect, dialect)) break;
            if (isDialect || out.empty()) continue;
            if (opened == kMaxAdditionalBlockWindows) {
                say_notify("Only the first %d further blocks of this file were opened.", kMaxAdditionalBlockWindows);
                break;
            }
            CEqDocument* doc = MakeAdditional(file.filename().string() + " #" + std::to_string(ordinal));
            ++opened;
            if (!doc->LoadQnfText(out)) {
                doc->AttemptClose(false);
                if (!mWindow) mAdditional.pop_back();
                continue;
            }
            TakeFurtherWarnings(doc->GetTitle(), furtherSaid);
            doc->MarkClean();
        }
        ShowFurtherWarnings(std::move(furtherSaid));
    }
    return true;
}

bool CEqDocument::OpenMathML(const fs::path& file, const std::string& text) {
    const ImportExportOption& o = importOptions();
    const uint32_t readAt = doc_clock::ticks();
    st_import_param p = import_params();
    bool loaded = false;
    auto finish = [&]() {
        MarkClean();
        SetTitle(file.filename().string());
        mSpecified = true;
        mFileType = kMML;
    };
    // 1. Our own data.
    if (o.mathMLUseQnfData) {
        const size_t at = text.find("QNF.");
        if (at != std::string::npos) {
            size_t end = text.find("</annotation>", at);
            if (end == std::string::npos) end = text.size();
            if (auto qnf = decode_embedded(std::string_view(text).substr(at, end - at)))
                loaded = LoadQnfText(*qnf, true);
        }
        // The QNF text itself in its annotation, as the MathML export writes it.
        if (!loaded)
            if (auto qnf = mlown::QnfFromMathMLAnnotation(text)) loaded = LoadQnfText(*qnf, true);
    }
    // 2. A TeX annotation.
    if (!loaded && o.mathMLUseTeXAnnotation) {
        const size_t a = text.find("<annotation");
        const size_t t = a == std::string::npos ? a : text.find("TeX", a);
        const size_t gt = t == std::string::npos ? t : text.find('>', t);
        const size_t close = gt == std::string::npos ? gt : text.find("</annotation", gt);
        if (close != std::string::npos && close - gt - 1 >= 1 && close - gt - 1 <= kMaxTeXAnnotation) {
            st_import_param lp = import_params();
            std::string out, dialect;
            bool isDialect = false;
            if (ImportFromLatex(text.substr(gt + 1, close - gt - 1), out, lp, isDialect, dialect)) {
                if (isDialect && LoadTeXDialect(dialect)) {
                    finish();
                    return true;
                }
                loaded = LoadQnfText(out, true);
            }
        }
    }
    // 3. MathType data.
    if (!loaded && o.useMtefData && text.find(kMathMLMtefMarker) != std::string::npos) {
        std::string out;
        if (ImportFromMathType(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out, p))
            loaded = LoadQnfText(out, true);
    }
    // 4. The MathML itself.
    if (!loaded) {
        std::string out;
        if (!ImportFromMathML(text, out, p)) {
            if (doc_clock::ticks() - readAt >= kSlowMathMLTicks) NoteAlertToUser(kImportMessagesList, kMsgSlowImport);
            ReportImportError();
            return false;
        }
        if (!LoadQnfText(out, true)) return false;
    }
    finish();
    ShowWarnings();
    if (o.mathMLOpenAllMathTags) {
        int opened = 0, unread = 0;
        std::string furtherSaid;
        for (int16_t ordinal = 2;; ++ordinal) {
            p.iMathIndex = ordinal;
            std::string out;
            if (!ImportFromMathML(text, out, p)) {
                // The reader finds no math element of that number: every one was read.
                const CMlError* e = CMlSingleton<CMlError>::GetInstance();
                if (!e || (e->m_iErrorCode == ML_ERR_MATHML_FORMAT && e->m_strErrorPlace == "CMlMathML::ReadMathML"))
                    break;
                // One that cannot be read is said, and the ones after it are read;
                // it counts towards the windows a file may open.
                if (opened + unread >= kMaxAdditionalBlockWindows) {
                    say_notify("Only the first %d further math elements of this file were opened.",
                               kMaxAdditionalBlockWindows);
                    break;
                }
                ++unread;
                furtherSaid += file.filename().string() + " #" + std::to_string(ordinal) +
                               " could not be read: " + e->UserText() + "\n";
                continue;
            }
            if (opened + unread >= kMaxAdditionalBlockWindows) {
                say_notify("Only the first %d further math elements of this file were opened.",
                           kMaxAdditionalBlockWindows);
                break;
            }
            CEqDocument* doc = MakeAdditional(file.filename().string() + " #" + std::to_string(ordinal));
            ++opened;
            if (!doc->LoadQnfText(out, true)) {
                doc->AttemptClose(false);
                if (!mWindow) mAdditional.pop_back();
                continue;
            }
            TakeFurtherWarnings(doc->GetTitle(), furtherSaid);
            doc->MarkClean();
        }
        ShowFurtherWarnings(std::move(furtherSaid));
    }
    return true;
}
