#pragma once
// A document test: private home, configuration and user data folders, a
// fixed clock, and alerts answered by a script and recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "MathMLConvert/install/CMlInstallReaders.h"
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "app/UserDataFolder.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "document/DocumentClock.h"
#include "drawing/EquationRenderer.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "model/ModelHooks.h"
#include "platform/framework/UAnswerService.h"
#include "tests/QtTestApp.h"
#include "tests/ScopedEnv.h"

namespace doctest {

namespace fs = std::filesystem;

class RecordingAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest& r) override {
        seen.push_back(r);
        if (answers.empty()) return 1;
        const short a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<qn::AlertRequest> seen;
    std::vector<short> answers;
};

inline std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

// A text the editor writes of a document that holds everything a run
// can carry (a colour of the document's colour list, a style, a size, a
// face, a nudge), Unicode numbers, a matrix and templates with shapes.
inline std::string EditorWrittenRichText() {
    const std::string text =
        "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\SETTING\r{\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r"
        "\\CLR(128,RGB-Red,1,1,65535,0,0,0,1.0,1)\r}\r\\CONTENT\r{\r"
        "\\B{\\C(s)\\C[,,,,,,,,128,](crashwork)\\C[3,-2](n)\\C[,,1](z)\\C[,,,7](Tx)\\C[,,,,,,,4](i)"
        "\\u(1046,1047,20320)\\C(x+)\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}"
        "\\B{\\C(d)}}}\\C(+y)\\T(53){\\B{\\C(v)}\\VS(524)}\\T(54){\\B{\\C(w)}\\V(35)}\\T(50){\\B{\\C(k)}"
        "\\A(1,2)}}\r}\r";
    CEqDocument doc;
    if (!doc.LoadQnfText(text)) return {};
    return doc.GetEditor()->eq_save_all_text();
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        // What the editor's composition root installs first: documents
        // neither prepare the engine nor install the readers themselves.
        qndraw::prepare_engine();
        CMlInstallAllReaders();
        root = fs::temp_directory_path() / ("qn_doc_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "home");
        home.emplace("HOME", (root / "home").string());
        qntest::EmptyConfigHome();
        configHome.emplace("XDG_CONFIG_HOME", qntest::ConfigHome().string());
        g_qnUserDataPath = root / "userdata";
        fs::create_directories(g_qnUserDataPath);
        previousAlerts = qn::setAlertService(&alerts);
        doc_clock::setTicks([this] { return ticks; });
        doc_clock::setLocalTime([] {
            std::tm t{};
            t.tm_year = 2012 - 1900;
            t.tm_mon = 2;
            t.tm_mday = 5;
            t.tm_hour = 9;
            t.tm_min = 7;
            t.tm_sec = 30;
            return t;
        });
        CEqPref::sAutoRecoveryON = 0;
        // The QNF writer's save date.
        qn_model::hooks().localTime = [](int& mo, int& d, int& y, int& h, int& mi, int& s) {
            mo = 3, d = 5, y = 2012, h = 9, mi = 7, s = 30;
        };
    }
    void TearDown() override {
        qn::setAlertService(previousAlerts);
        doc_clock::setTicks(nullptr);
        doc_clock::setLocalTime(nullptr);
        CEqPref::sAutoRecoveryON = 1;
        qn_model::hooks().localTime = nullptr;
        std::error_code ec;
        fs::remove_all(root, ec);
        qntest::EmptyConfigHome();
        configHome.reset();
        home.reset();
    }
    static void Type(CEqDocument& d, const std::string& text) {
        for (char c : text) d.GetEditor()->EChar(static_cast<unsigned char>(c));
    }
    static std::string Qnf(CEqDocument& d) { return d.GetEditor()->eq_save_all_text(); }
    // The document's text as its own saves write it (naming its own window).
    static std::string OwnQnf(CEqDocument& d) {
        const QNF_WINDOW window = d.SavedWindowFacts();
        return d.GetEditor()->eq_save_all_text(&window);
    }
    // The content block only (the information block carries the save time).
    static std::string Content(const std::string& qnf) {
        const size_t at = qnf.find("\\CONTENT");
        return at == std::string::npos ? qnf : qnf.substr(at);
    }

    fs::path root;
    std::optional<qntest::ScopedEnv> home, configHome;
    RecordingAlerts alerts;
    qn::AlertService* previousAlerts = nullptr;
    uint32_t ticks = 1234;
};

} // namespace doctest
