// The folder chooser, on the offscreen platform: it answers with the folder typed in its name
// field, also when its list still has another folder selected.
#include "tests/QtTestApp.h"

#include "platform/framework/UFileChooser.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A home folder holding an "Equations" folder, removed afterwards.
struct ChooserHome {
    fs::path home = fs::temp_directory_path() / ("qn-chooser-" + std::to_string(::getpid())) / "home";
    ChooserHome() { fs::create_directories(home / "Equations"); }
    ~ChooserHome() {
        std::error_code ec;
        fs::remove_all(home.parent_path(), ec);
    }
};

// Asks for a folder; `work` runs on the open chooser, which is then accepted as its Choose
// button accepts it.
std::optional<FileChooserAnswer> chooseFolder(std::function<void(QFileDialog&)> work) {
    qntest::QtApp();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        ran = true;
        work(*dialog);
        static_cast<QDialog*>(dialog)->accept(); // as its Choose button does
    });
    FileChooserRequest request;
    request.title = "Choose a folder to convert";
    auto answer = UFileChooser::AskChooseFolder(request);
    EXPECT_TRUE(ran) << "the chooser did not open";
    return answer;
}

// Selects a folder in the chooser's list, as a click on it (or the list catching up with a
// path being typed) does.
void selectInList(QFileDialog& dialog, const fs::path& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(model, nullptr);
    ASSERT_NE(list, nullptr);
    const QModelIndex index = model->index(QString::fromStdString(folder.string()));
    ASSERT_TRUE(index.isValid());
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TEST(FolderChooser, TheFolderTypedWinsOverAFolderLeftSelectedOnItsWay) {
    ChooserHome folders;
    const auto answer = chooseFolder([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folders.home.string()));
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        // The path is typed into the field, which has the keyboard.
        dialog.activateWindow();
        field->setFocus(Qt::OtherFocusReason);
        qntest::ProcessEvents();
        ASSERT_TRUE(field->hasFocus());
        field->setText(QString::fromStdString((folders.home / "Equations").string()));
        // The list, catching up with the typing on a busy machine, selected a folder on the
        // way (the parent of the folder typed) and left it selected.
        selectInList(dialog, folders.home);
        EXPECT_EQ(field->text().toStdString(), (folders.home / "Equations").string())
            << "the field keeps the path typed";
        auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        bool parentSelected = false;
        for (const QModelIndex& i : list->selectionModel()->selectedRows())
            parentSelected |= fs::path(i.data(QFileSystemModel::FilePathRole).toString().toStdString()) == folders.home;
        EXPECT_TRUE(parentSelected) << "the case needs the parent still selected";
    });
    ASSERT_TRUE(answer);
    EXPECT_EQ(fs::path(answer->path), folders.home / "Equations");
}

TEST(FolderChooser, WithNothingTypedTheListsChoiceOrTheFolderShownIsTaken) {
    ChooserHome folders;
    // A folder clicked in the list (its name goes into the field as the list selects it).
    auto answer = chooseFolder([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folders.home.string()));
        selectInList(dialog, folders.home / "Equations");
    });
    ASSERT_TRUE(answer);
    EXPECT_EQ(fs::path(answer->path), folders.home / "Equations");
    // The folder shown, nothing selected and nothing typed.
    answer = chooseFolder([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString((folders.home / "Equations").string()));
        if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) field->clear();
    });
    ASSERT_TRUE(answer);
    EXPECT_EQ(fs::path(answer->path), folders.home / "Equations");
}

} // namespace
