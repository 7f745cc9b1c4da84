#pragma once
// The preferences dialog's tests: an application with its menu bar and
// factory settings in a private settings folder, and a document in front
// whose settings at the start are kept in `opening`.
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/StyleSettings.h"
#include "model/CEqn.h"
#include "tests/QtTestApp.h"
#include "tests/ScopedEnv.h"
#include "tests/app/TestDocument.h"
#include "ui/PaneClasses.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qntest {

class PrefDialogFixture : public ::testing::Test {
protected:
    explicit PrefDialogFixture(std::string folderName) : folder(std::move(folderName)) {}

    void SetUp() override {
        QtApp();
        dir = std::filesystem::temp_directory_path() / (folder + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        EmptyConfigHome();
        configHome.emplace("XDG_CONFIG_HOME", ConfigHome().string());
        app = std::make_unique<CEqApp>(dir);
        // The classes the application's dialogs are built from, as the composition registers them.
        URegistrar::RegisterClasses(PaneClasses());
        app->MakeMenuBar();
        CEqPref::SetFactorySettings();
        CEqn::ResetDefaultsToFactory();
        doc = std::make_unique<TestDocument>();
        opening = doc->Settings();
    }
    void TearDown() override {
        doc.reset();
        app.reset();
        CEqPref::SetFactorySettings();
        CEqn::ResetDefaultsToFactory();
        std::filesystem::remove_all(dir);
        EmptyConfigHome();
        configHome.reset();
    }

    std::string folder;
    std::filesystem::path dir;
    std::optional<ScopedEnv> configHome;
    std::unique_ptr<CEqApp> app;
    std::unique_ptr<TestDocument> doc;
    EqStyleSettings opening;
};

} // namespace qntest
