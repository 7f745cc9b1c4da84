// quillnote [files...]: the equation editor.  Files named on the command
// line are opened (the open-documents event); without files an untitled
// document opens.  When the editor is already running for this user, the
// files are handed to it and this start ends.
// quillnote --make-palette-icons FOLDER: draws the palette rows' icons as a
// first start with the user's settings and fonts would, keeps them in
// FOLDER and ends (the build makes the program's own this way).
#include "app/CEqApp.h"
#include "app/UserDataFolder.h"
#include "foundation/Keys.h"
#include "foundation/LargePageHeap.h"
#include "main/Compose.h"
#include "platform/files/DataPaths.h"
#include "platform/files/SafeFiles.h"
#include "platform/framework/GuardedApplication.h"
#include "platform/framework/KeyStateFeed.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UInstanceChannel.h"
#include "ui/PalettePictures.h"

#include <QAccessible>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // Before anything is allocated for the windows: the start's memory comes
    // in large pages, a fault each instead of one every 4 KiB.
    qn::memory::BackTheHeapWithLargePages();
    // A save beyond the file-size limit fails and is reported like a full
    // disk instead of ending the editor.
    qn::files::IgnoreFileSizeSignal();
    std::vector<fs::path> files;
    bool alone = false;                  // --new-instance: do not hand over, do not listen
    bool print = false;                  // --print: the files are printed (the print event)
    std::optional<fs::path> iconsFolder; // --make-palette-icons FOLDER
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--new-instance") == 0)
            alone = true;
        else if (std::strcmp(argv[i], "--print") == 0)
            print = true;
        else if (std::strcmp(argv[i], "--make-palette-icons") == 0 && i + 1 < argc)
            iconsFolder = fs::path(argv[++i]);
        else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: quillnote [--new-instance] [--print] [files...]\n"
                        "       quillnote --make-palette-icons FOLDER\n");
            return 0;
        } else
            files.emplace_back(argv[i]);
    }

    // No exception leaves an event handler: see GuardedApplication.
    GuardedApplication qapp(argc, argv);
    // Qt takes the user's locale for the C library; numbers in every file the
    // program writes or reads (QNF, EPS, PDF, SVG, MathML, LaTeX) keep the point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("quillnote");
    // The program's name goes into the document windows' titles and the
    // alerts' (not as Qt's display name, which every window's title would get).
    LWindow::SetProgramName("Quillnote Deskmate");

    // Making the icons is a program of its own: it hands nothing to an
    // editor already running and listens for nothing.
    if (iconsFolder) alone = true;
    UInstanceChannel channel;
    if (!alone && channel.HandOver(files)) return 0;
    // The accessibility bridge joins the session bus now, before any window
    // is made, rather than when the first window is shown, so that its
    // connection (and, where no bus runs, D-Bus's attempt to start one) comes
    // before the windows' work.
    if (!iconsFolder) QAccessible::isActive();

    // The user data folder, made from the shipped template at the first start.
    fs::path templateFolder;
    if (auto t = qn::findDataFile(kUserDataFolderName)) templateFolder = *t;
    g_qnUserDataPath = PrepareUserDataFolder(
        DocumentsFolder(), templateFolder, is_pressed(kVKShift) || is_pressed(kVKRightShift) || ShiftHeldOnKeyboard());

    {
        CEqApp app;
        // Everything the editor is made of, in one place, and its check.
        qn_compose::ComposeApplication(app);
        qn_compose::VerifyComposition();
        if (iconsFolder) {
            const bool made = qn_palette::PalettePictureSet::MakeIcons(*iconsFolder, 1.0);
            if (!made)
                std::fprintf(stderr, "quillnote: the palette icons could not be kept in %s\n", iconsFolder->c_str());
            return made ? 0 : 1;
        }
#ifndef NDEBUG
        // A debug editor checks again after every command: nothing installs
        // outside the composition root.
        LCommander::SetCommandObserver([](CommandT) { qn_compose::VerifyComposition(); });
#endif
        if (const char* report = std::getenv("QN_QUIT_REPORT")) app.SetQuitReport(report);
        if (!alone) app.ListenForHandOver(&channel);
        app.SetPrintAtStart(print);
        app.Run(files);
    }
    return 0;
}
