#pragma once
// What the batch dialog tests set up and take down alike: the Qt
// application with the editor's document windows, the factory defaults, a
// fresh folder of their own and an empty configuration home; then the
// windows, the application and the folder gone again.
#include "tests/QtTestApp.h"
#include "tests/ScopedEnv.h"

#include "app/CEqApp.h"
#include "app/CPref.h"
#include "main/Compose.h"
#include "model/CEqn.h"
#include "platform/framework/LWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

class BatchUiTest : public ::testing::Test {
protected:
    // The application's ground, and the folder "qn-<name>-<process>" in the
    // temporary folder, empty but for the given subfolders.
    void StartIn(const std::string& name, std::initializer_list<const char*> subfolders) {
        qntest::QtApp();
        // The editor's document windows, as its composition root assembles them.
        static const bool composed = (qn_compose::ComposeDocumentWindows(), true);
        (void)composed;
        // Every run starts from the factory defaults (an earlier test may have changed them).
        CEqn::ResetDefaultsToFactory();
        dir = std::filesystem::temp_directory_path() / ("qn-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        for (const char* sub : subfolders) std::filesystem::create_directories(dir / sub);
        qntest::EmptyConfigHome();
        configHome.emplace("XDG_CONFIG_HOME", qntest::ConfigHome().string());
    }
    // Every window and the application gone, the preferences back to the factory's.
    void CloseApp() {
        for (LWindow* w : LWindow::WindowOrder()) delete w;
        app.reset();
        CPref::GetDefault()->FactorySettings();
    }
    // The folder and the configuration home gone.
    void RemoveFolder() {
        std::filesystem::remove_all(dir);
        qntest::EmptyConfigHome();
        configHome.reset();
    }

    std::filesystem::path dir;
    std::optional<qntest::ScopedEnv> configHome;
    std::unique_ptr<CEqApp> app;
};
