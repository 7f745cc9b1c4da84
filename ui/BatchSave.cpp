#include "ui/BatchSave.h"

#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/CStyleSetManager.h"
#include "app/StyleSetTarget.h"
#include "document/CEqDocument.h"
#include "editor/CEqEdit.h"
#include "export/EpsWriter.h"
#include "foundation/Alerts.h"
#include "foundation/TextConvert.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"

using namespace qn::batch;

namespace {

// The alerts of one save, kept as text instead of shown.
class KeptAlerts : public qn::AlertService {
public:
    KeptAlerts() : mPrevious(qn::setAlertService(this)) {}
    ~KeptAlerts() override { qn::setAlertService(mPrevious); }
    KeptAlerts(const KeptAlerts&) = delete;
    KeptAlerts& operator=(const KeptAlerts&) = delete;
    short showAlert(const qn::AlertRequest& request) override {
        if (text.empty()) text = request.params[0];
        return 1;
    }
    void beep() override {}
    std::string text;

private:
    qn::AlertService* mPrevious;
};

// The equation of a document without a window, as a style-set target.
class DocumentTarget : public StyleSetTarget {
public:
    explicit DocumentTarget(CEqDocument& document) : mDocument(document) {}
    CEqEdit* StyleSetEditor() override { return mDocument.GetEditor(); }
    void StyleSettingsChanged() override {}

private:
    CEqDocument& mDocument;
};

// Puts a value back when the scope ends.
template <class T>
class Restore {
public:
    explicit Restore(T& ref) : mRef(ref), mSaved(ref) {}
    ~Restore() { mRef = mSaved; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& mRef;
    T mSaved;
};

bool isPicture(uint32_t type) { return type == kPICT || type == kEPSF; }

// The information a QNF text written in a batch run carries of its own: the
// source's title, and the window place and style set of the text last read
// on this thread (none when it had none) or the style set applied, instead
// of what the front window and the main toolbar show.
class OwnInformation {
public:
    OwnInformation(std::string title, std::optional<std::string> styleSetName = std::nullopt)
        : mHooks(withOwnInformation(std::move(title), std::move(styleSetName))), mScope(mHooks) {}

private:
    static qn_model::ModelHooks withOwnInformation(std::string title, std::optional<std::string> styleSetName) {
        const QNF_LOADED& read = CEqn::LastLoaded();
        qn_model::ModelHooks h = qn_model::hooks();
        h.frontWindowTitle = [title = std::move(title)]() -> std::optional<std::string> { return title; };
        std::optional<qn_model::ModelHooks::Frame> frame;
        if (read.hasWinLocation)
            frame = qn_model::ModelHooks::Frame{read.winLocation[0], read.winLocation[1], read.winLocation[2],
                                                read.winLocation[3]};
        h.frontWindowFrame = [frame] { return frame; };
        h.styleSetName = [name = styleSetName.value_or(read.styleSetName)] { return name; };
        return h;
    }
    qn_model::ModelHooks mHooks;
    qn_model::ScopedModelHooks mScope;
};

// The main toolbar's name of the style set a batch output gets (QNF text is
// Mac Roman); none without a style set.
std::optional<std::string> appliedStyleSetName(const OutputChoice& choice) {
    switch (choice.styleSet) {
    case StyleSetChoice::kFactory: return std::string("Factory Style Set");
    case StyleSetChoice::kNamed: return qn::utf8ToMacRoman(choice.styleSetName);
    default: return std::nullopt;
    }
}

// The EPS colour mode of colour output.
constexpr int kEpsColourMode = 2;

} // namespace

std::optional<EqStyleSettings> BatchStyleSettings(StyleSetChoice choice, const std::string& name) {
    switch (choice) {
    case StyleSetChoice::kFactory: return EqStyleSettings::FromFactory();
    case StyleSetChoice::kNamed:
        if (!theApp) return std::nullopt;
        return theApp->GetStyleSetManager().SettingsOfStyleSet(name);
    default: return std::nullopt;
    }
}

InputReader DocumentInputReader() {
    return [](const std::string& path, uint32_t, std::string& qnf, std::string& why) {
        KeptAlerts alerts;
        CEqDocument document(nullptr, nullptr);
        CEqEdit* editor = document.GetEditor();
        if (editor) document.UseFileColours();
        if (!editor || !document.OpenFile(path)) {
            why = alerts.text.empty() ? "holds no equation that can be read" : alerts.text;
            return false;
        }
        OwnInformation information(document.GetTitle());
        qnf = editor->eq_save_all_text();
        if (qnf.empty())
            why = "holds an equation that cannot be written";
        else
            why = document.OpenLoadNotes(); // for the log: what the read left out
        return !qnf.empty();
    };
}

OutputWriter DocumentOutputWriter(std::optional<EqStyleSettings> styleSettings) {
    return [styleSettings](const std::string& qnf, const OutputChoice& choice, std::string& bytes, std::string& why) {
        KeptAlerts alerts;
        CEqDocument document(nullptr, nullptr);
        CEqEdit* editor = document.GetEditor();
        if (!editor || !document.LoadQnfText(qnf)) {
            why = "the equation does not load";
            return false;
        }
        OwnInformation information(choice.title, appliedStyleSetName(choice));
        if (!choice.title.empty()) document.SetTitle(choice.title);
        if (choice.styleSet == StyleSetChoice::kFactory || choice.styleSet == StyleSetChoice::kNamed) {
            if (!styleSettings) {
                why = "the style set cannot be read";
                return false;
            }
            if (choice.applyDefaultStyle) {
                editor->ed_select_all();
                editor->ed_block_set_default_style();
                editor->ed_clear_selection();
            }
            DocumentTarget target(document);
            ApplyStyleSettings(target, *styleSettings);
        }
        // Colour unless grey was chosen, whatever Save As last chose.
        const int epsMode = qn::exporter::ExportEpsf_getEPSMode();
        qn::exporter::ExportEpsf_setEPSMode(kEpsColourMode);
        struct PutBack {
            int mode;
            ~PutBack() { qn::exporter::ExportEpsf_setEPSMode(mode); }
        } putBack{epsMode};
        document.SetGreyOutput(!choice.keepColour && isPicture(choice.saveType));
        // Saved at the export scale, as Save As saves.
        Restore<int16_t> rate(CEqPref::sCopyRateStatus);
        CEqPref::sCopyRateStatus = CEqPref::sExportRateStatus;
        std::optional<std::string> data = document.MakeFileData(FourCharCode(choice.saveType));
        if (!data) {
            why = alerts.text.empty() ? "the equation cannot be written in this format" : alerts.text;
            return false;
        }
        bytes = std::move(*data);
        // What the conversion could not write as it is, for the log.
        why = alerts.text;
        return true;
    };
}
