#include "document/SaveAsDialog.h"

#include "app/CPref.h"
#include "app/ImportExportOptionsHook.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "document/DocumentClock.h"
#include "document/SaveAsNames.h"
#include "export/EpsWriter.h"
#include "foundation/Alerts.h"
#include "platform/framework/UFileChooser.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <system_error>

namespace fs = std::filesystem;
using namespace doc_types;

namespace {

std::vector<std::string> format_filters() {
    std::vector<std::string> out;
    for (int item = 1; item <= save_as::kFormatItems; ++item) {
        const file_formats::SaveAsChoice& f = save_as::FormatOfItem(item);
        if (f.item == item) out.emplace_back(f.label);
    }
    return out;
}

int item_of_filter(int index) {
    int n = 0;
    for (int item = 1; item <= save_as::kFormatItems; ++item)
        if (save_as::FormatOfItem(item).item == item && n++ == index) return item;
    return save_as::kItemQnf;
}

// The item of a filter the chooser listed with the filter `first` moved to
// the front.
int item_of_listed_filter(int index, int first) {
    if (index == 0)
        index = first;
    else if (index <= first)
        index -= 1;
    return item_of_filter(index);
}

// The chooser's name field shows the name, also while it has the keyboard
// (the chooser's own selectFile leaves a field that has it as it is).
void show_name(QFileDialog& d, const std::string& name) {
    if (auto* field = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        field->setText(QString::fromStdString(name));
    else
        d.selectFile(QString::fromStdString(name));
}

int filter_of_item(int item) {
    int n = 0;
    for (int i = 1; i <= save_as::kFormatItems; ++i) {
        if (save_as::FormatOfItem(i).item != i) continue;
        if (i == item) return n;
        ++n;
    }
    return 0;
}

} // namespace

SaveAsDialog::SaveAsDialog(CEqDocument& document, FourCharCode fileType) : mDocument(document), mFileType(fileType) {
    mDefaultName = save_as::StripExtension(document.GetDescriptor());
    CPref* prefs = CPref::GetDefault();
    useDocumentName = prefs->saveAsNameUseDefault != 0;
    pattern = prefs->saveAsNameFormat.empty() ? "{DOCNAME} {Y}{M2}{D2}-{#3}" : prefs->saveAsNameFormat;
    counter = prefs->saveAsNameNextValue;
}

SaveAsDialog::~SaveAsDialog() = default;

std::string SaveAsDialog::ProposedName(bool fromDocument) const {
    const std::string ext =
        file_formats::WrittenExtension(mFileType, CPref::GetDefault()->options.mathMLHtmlHeader != 0);
    std::string name;
    if (useDocumentName)
        name = fromDocument ? mDefaultName + ext : save_as::SwapExtension(typedName, ext);
    else
        name = save_as::ExpandNamePattern(pattern, mDefaultName, doc_clock::localTime(), counter) + ext;
    return save_as::SanitizeComponent(name).value_or("untitled" + ext);
}

void SaveAsDialog::FileTypeChanged(int item) {
    const file_formats::SaveAsChoice& f = save_as::FormatOfItem(item);
    mFileType = f.type;
    if (f.epsMode) qn::exporter::ExportEpsf_setEPSMode(f.epsMode);
}

void SaveAsDialog::SavePreferences() {
    CPref* prefs = CPref::GetDefault();
    prefs->saveAsNameUseDefault = useDocumentName ? 1 : 0;
    prefs->saveAsNameFormat = pattern;
    if (!useDocumentName) prefs->saveAsNameNextValue = save_as::NextCounter(counter);
    prefs->SavePref();
}

void SaveAsDialog::OpenOptions() { OpenImportExportOptions(kOptionsFoldersPanel, true); }

bool SaveAsDialog::ShowDialog() {
    FileChooserRequest request;
    request.title = "Save As";
    request.filters = format_filters();
    const int item = save_as::ItemOfType(mFileType, qn::exporter::ExportEpsf_getEPSMode());
    FileTypeChanged(item);
    typedName = ProposedName(true);
    request.defaultName = typedName;
    // The chosen format's filter comes first so that the chooser starts on it.
    const int first = filter_of_item(item);
    std::rotate(request.filters.begin(), request.filters.begin() + first, request.filters.begin() + first + 1);
    // Another format picked: its extension replaces the name's, or is added
    // to a name without one.
    request.nameForFilter = [this, first](int index, const std::string& shown) {
        FileTypeChanged(item_of_listed_filter(index, first));
        typedName = shown;
        return ProposedName(false);
    };

    // The default folder, when the preferences ask for one.
    CPref* prefs = CPref::GetDefault();
    if (prefs->saveAsLocationUseDefault && !prefs->saveAsLocationPath.empty()) {
        const fs::path docFile = mDocument.GetCurrentFile() ? mDocument.GetCurrentFile()->GetPath() : fs::path();
        if (auto folder = save_as::ExpandFolderPattern(prefs->saveAsLocationPath, mDefaultName, doc_clock::localTime(),
                                                       save_as::UserFolders(docFile))) {
            std::error_code ec;
            fs::create_directories(*folder, ec);
            if (!ec) request.defaultName = (*folder / typedName).string();
        }
    }

    // The custom area: own name or pattern, and the counter.
    auto* area = new QWidget;
    mCustomArea.reset(area);
    auto* form = new QFormLayout(area);
    auto* own = new QRadioButton(QStringLiteral("&Document name"));
    auto* byPattern = new QRadioButton(QStringLiteral("Name &pattern"));
    auto* group = new QButtonGroup(area);
    group->addButton(own);
    group->addButton(byPattern);
    own->setChecked(useDocumentName);
    byPattern->setChecked(!useDocumentName);
    auto* patternEdit = new QLineEdit(QString::fromStdString(pattern));
    auto* counterEdit = new QLineEdit(QString::number(counter));
    counterEdit->setValidator(new QIntValidator(1, save_as::kCounterLimit - 1, counterEdit));
    auto* row = new QHBoxLayout;
    row->addWidget(own);
    row->addWidget(byPattern);
    form->addRow(row);
    form->addRow(QStringLiteral("Pattern"), patternEdit);
    form->addRow(QStringLiteral("Counter"), counterEdit);
    auto* optionsButton = new QPushButton(QStringLiteral("Import/Export Options..."));
    form->addRow(optionsButton);
    // The options dialog belongs to the application; its answers apply to this save.
    QObject::connect(optionsButton, &QPushButton::clicked, area, &SaveAsDialog::OpenOptions);
    auto refresh = [this, area](bool fromDocument) {
        if (auto* d = qobject_cast<QFileDialog*>(area->window())) {
            if (!fromDocument && !d->selectedFiles().isEmpty())
                typedName = fs::path(d->selectedFiles().front().toStdString()).filename().string();
            show_name(*d, ProposedName(fromDocument));
        }
    };
    QObject::connect(own, &QRadioButton::toggled, area, [this, refresh](bool on) {
        useDocumentName = on;
        refresh(true);
    });
    QObject::connect(patternEdit, &QLineEdit::textEdited, area, [this, refresh](const QString& t) {
        pattern = t.toStdString();
        refresh(false);
    });
    QObject::connect(counterEdit, &QLineEdit::textEdited, area, [this, refresh](const QString& t) {
        counter = std::max(1, t.toInt());
        refresh(false);
    });

    auto answer = UFileChooser::AskSave(request, area);
    if (!answer) return false;
    const int chosen = item_of_listed_filter(answer->filterIndex, first);
    // A name ending in the extension of an offered format asks for that
    // format and is saved as typed (".png" typed while QNF was chosen saves a
    // PNG under that name); any other name gets the chosen format's extension.
    fs::path file = answer->path;
    const std::string typed = file.filename().string();
    const std::optional<int> asked =
        save_as::ItemOfTypedName(typed, chosen, qn::exporter::ExportEpsf_getEPSMode());
    FileTypeChanged(asked.value_or(chosen));
    if (file.has_filename() && !asked)
        file.replace_filename(
            typed + file_formats::WrittenExtension(mFileType, CPref::GetDefault()->options.mathMLHtmlHeader != 0));
    // The chosen name is one file name in an existing folder.
    auto name = save_as::SanitizeComponent(file.filename().string());
    if (!name || file.filename().string() != *name) return false;
    std::error_code ec;
    if (!fs::is_directory(file.has_parent_path() ? file.parent_path() : fs::path("."), ec)) return false;
    if (fs::is_directory(file, ec)) return false;
    // The file chooser asked about replacing the name as typed; a name that
    // took the format's extension may stand for another file already there.
    if (file != answer->path && fs::exists(fs::symlink_status(file, ec))) {
        qn::AlertRequest r;
        r.kind = qn::AlertKind::Caution;
        r.alertID = kReplaceFileAlert;
        r.params[0] = "\"" + file.filename().string() + "\" already exists. Do you want to replace it?";
        if (qn::alertService().showAlert(r) != kReplaceFileConfirm) return false;
    }
    mFile = file;
    SavePreferences();
    return true;
}
