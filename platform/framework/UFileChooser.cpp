#include "platform/framework/UFileChooser.h"
#include "platform/framework/LApplication.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace {

// Shows folders and the files the request accepts.
class AcceptedFiles : public QSortFilterProxyModel {
public:
    explicit AcceptedFiles(std::function<bool(const std::filesystem::path&)> accept) : mAccept(std::move(accept)) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index)) return true;
        return mAccept(std::filesystem::path(files->filePath(index).toStdString()));
    }

private:
    std::function<bool(const std::filesystem::path&)> mAccept;
};
// The folder named in a folder chooser's name field when the chooser was accepted, if the field
// names one.  The chooser answers with what its list has selected before what was typed; a full
// path typed while the list was still catching up with it (a busy machine) can leave a folder
// on its way selected, the parent of the folder typed, and that folder would be taken instead.
std::optional<QString> typedFolder(const QFileDialog& dialog) {
    const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field) return std::nullopt; // the desktop's own chooser
    const QString text = field->text().trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QFileInfo info(dialog.directory().absoluteFilePath(text));
    if (!info.isDir()) return std::nullopt;
    return QDir::cleanPath(info.absoluteFilePath());
}

// A Save chooser's name follows the filter the user picks, as the request
// names it.  The toolkit's chooser changes the name itself after the pick (it
// swaps an extension the name has for the filter's first one): the name shown
// before is taken as the pick begins, and the request's name replaces the
// toolkit's once it is done.
void followFilter(QFileDialog& dialog, const FileChooserRequest& request, const QStringList& filters) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!types || !field) return;
    auto before = std::make_shared<QString>(field->text());
    QObject::connect(types, &QComboBox::currentIndexChanged, field, [before, field] { *before = field->text(); });
    QObject::connect(&dialog, &QFileDialog::filterSelected, field,
                     [before, field, filters, name = request.nameForFilter](const QString& filter) {
                         const int index = int(filters.indexOf(filter));
                         if (index < 0) return;
                         // A folder typed before the name stays before it.
                         const qsizetype slash = before->lastIndexOf(QLatin1Char('/'));
                         const QString folder = slash < 0 ? QString() : before->left(slash + 1);
                         const std::string shown = before->mid(slash + 1).toStdString();
                         field->setText(folder + QString::fromStdString(name(index, shown)));
                     });
}

// The folder of the last file or folder chosen in this run.
QString& lastFolder() {
    static QString folder;
    return folder;
}

std::optional<FileChooserAnswer> run(FileChooserRequest request, FileChooserRequest::Kind kind, QWidget* custom) {
    request.kind = kind;
    if (AnswerService* s = GetAnswerService()) return s->AnswerFileChooser(request);
    // A termination cancels every chooser, also one asked for meanwhile.
    if (LApplication* app = LApplication::GetApplication(); app && app->IsTerminating()) return std::nullopt;
    QFileDialog dialog(nullptr, QString::fromStdString(request.title));
    QStringList filters;
    for (const auto& f : request.filters) filters << QString::fromStdString(f);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    switch (kind) {
    case FileChooserRequest::Kind::Open:
        dialog.setFileMode(request.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileChooserRequest::Kind::Save:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(QString::fromStdString(request.defaultName));
        break;
    case FileChooserRequest::Kind::ChooseFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (request.accept && kind == FileChooserRequest::Kind::Open) {
        // A filter of its own needs the chooser built from Qt's own widgets.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new AcceptedFiles(request.accept));
    }
    if (lastFolder().isEmpty() && kind == FileChooserRequest::Kind::Open && UFileChooser::folderMemory().load) {
        // The folder the last run opened from, while it is still a folder.
        const std::string kept = UFileChooser::folderMemory().load();
        std::error_code ec;
        if (!kept.empty() && std::filesystem::is_directory(kept, ec)) lastFolder() = QString::fromStdString(kept);
    }
    if (!lastFolder().isEmpty() && kind != FileChooserRequest::Kind::Save) dialog.setDirectory(lastFolder());
    QWidget* oldParent = custom ? custom->parentWidget() : nullptr;
    if (custom) {
        // A custom area needs the chooser built from Qt's own widgets.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(custom, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (request.nameForFilter && kind == FileChooserRequest::Kind::Save) followFilter(dialog, request, filters);
    int result = dialog.exec();
    if (custom) custom->setParent(oldParent);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    FileChooserAnswer a;
    QStringList chosen = dialog.selectedFiles();
    if (kind == FileChooserRequest::Kind::ChooseFolder)
        if (std::optional<QString> typed = typedFolder(dialog)) chosen = QStringList{*typed};
    a.path = chosen.front().toStdString();
    // A name typed in is held to the same filter as the list, unless the caller takes it.
    const bool filtered = request.accept && kind == FileChooserRequest::Kind::Open && !request.takeTyped;
    if (filtered && !request.accept(a.path)) return std::nullopt;
    for (qsizetype i = 1; i < chosen.size(); ++i) {
        std::filesystem::path more = chosen[i].toStdString();
        if (!filtered || request.accept(more)) a.more.push_back(std::move(more));
    }
    lastFolder() = kind == FileChooserRequest::Kind::ChooseFolder
                       ? chosen.front()
                       : QString::fromStdString(a.path.parent_path().string());
    if (kind == FileChooserRequest::Kind::Open && UFileChooser::folderMemory().store)
        UFileChooser::folderMemory().store(lastFolder().toStdString());
    a.filterIndex = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    return a;
}

} // namespace

namespace UFileChooser {
FolderMemory& folderMemory() {
    static FolderMemory memory;
    return memory;
}

std::optional<FileChooserAnswer> AskOpen(const FileChooserRequest& r) {
    return run(r, FileChooserRequest::Kind::Open, nullptr);
}
std::optional<FileChooserAnswer> AskSave(const FileChooserRequest& r, QWidget* customArea) {
    return run(r, FileChooserRequest::Kind::Save, customArea);
}
std::optional<FileChooserAnswer> AskChooseFolder(const FileChooserRequest& r) {
    return run(r, FileChooserRequest::Kind::ChooseFolder, nullptr);
}
} // namespace UFileChooser
