// The application shell: the class table, every layout of the data folder,
// application commands, the update check against a loopback server, the
// plug-in loader with a tiny plug-in, and the real executable started with a
// file and handed a second one.
#include "tests/QtTestApp.h"
#include "tests/ScopedEnv.h"
#include "tests/TestProcess.h"

#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CPref.h"
#include "app/HelpWindow.h"
#include "app/PluginLoader.h"
#include "app/UpdateCheck.h"
#include "app/UpdateDialog.h"
#include "app/UserDataFolder.h"
#include "document/CEditText.h"
#include "foundation/LaunchURL.h"
#include "platform/files/DataPaths.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/UInstanceChannel.h"
#include "platform/framework/UReanimator.h"
#include "platform/speech/SpeechChannel.h"
#include "ui/PaneClasses.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

#include "tests/TestPaths.h"
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("qn-app-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The one table of pane classes: a layout's 'dlog' is the framework's plain
// dialog box, its 'etxt' the document's edit field (which the framework's
// own table would make a plain one), each registered under its class's name.
TEST(ClassRegistry, ALayoutsDialogIsTheFrameworksAndItsEditFieldTheDocuments) {
    qntest::QtApp();
    URegistrar::RegisterClasses(PaneClasses());
    auto spec = UReanimator::ParseLayout("dlog 1 0 0 100 100\n  etxt 2 0 0 50 20 filter=dec\n", nullptr);
    ASSERT_TRUE(spec);
    std::unique_ptr<LWindow> w(UReanimator::BuildWindow(*spec, nullptr));
    EXPECT_NE(dynamic_cast<LDialogBox*>(w.get()), nullptr);
    EXPECT_NE(dynamic_cast<CEditText*>(w->FindPaneByID(2)), nullptr);
    EXPECT_EQ(w->FindPaneByIDT<LEditText>(2)->GetFilter(), EditFilter::Decimal);
    EXPECT_EQ(URegistrar::ClassNameOf(qn_fourcc("dlog")), "LDialogBox");
    EXPECT_EQ(URegistrar::ClassNameOf(kEditTextClassID), "CEditText");
    EXPECT_EQ(URegistrar::ClassNameOf(qn_fourcc("none")), "");
}

TEST(UserData, MadeFromTheTemplateOnceThenLeftAlone) {
    fs::path root = scratch("userdata");
    fs::path docs = root / "Documents", tmpl = root / "template";
    fs::create_directories(docs);
    fs::create_directories(tmpl / "StyleSets");
    std::ofstream(tmpl / "StyleSets" / "Set one") << "x";

    fs::path folder = PrepareUserDataFolder(docs, tmpl, false);
    EXPECT_EQ(folder, docs / kUserDataFolderName);
    EXPECT_TRUE(fs::exists(folder / "StyleSets" / "Set one"));
    fs::remove(folder / "StyleSets" / "Set one");
    PrepareUserDataFolder(docs, tmpl, false); // exists: nothing copied again
    EXPECT_FALSE(fs::exists(folder / "StyleSets" / "Set one"));

    fs::remove_all(folder);
    PrepareUserDataFolder(docs, tmpl, true); // Shift held: empty
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
    PrepareUserDataFolder(docs, root / "missing", false);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(PrepareUserDataFolder({}, tmpl, false).empty());
    fs::remove_all(root);
}

class AppCommands : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        dir = scratch("commands");
        app = std::make_unique<CEqApp>(dir);
        // The classes the application's dialogs are built from, as the composition registers them.
        URegistrar::RegisterClasses(PaneClasses());
        bar = std::make_unique<LMenuBar>(kMenuBarID);
    }
    void TearDown() override {
        std::vector<LWindow*> windows = LWindow::WindowOrder();
        for (LWindow* w : windows) delete w;
        app.reset();
        qntest::ProcessEvents();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<CEqApp> app;
    std::unique_ptr<LMenuBar> bar;
};

TEST_F(AppCommands, TogglesMarkAndEveryWayOutWritesThePreferences) {
    bool enabled = false, usesMark = false;
    std::uint16_t mark = 0;
    Str255 name{};
    CEqPref::sRemberWinLoc = 0;
    app->ProcessCommand(cmd_RememberWindowPlace);
    app->ProcessCommandStatus(cmd_RememberWindowPlace, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(mark, kCheckMark);

    // Preferences without a document window: refused (disabled, and a beep when sent).
    app->ProcessCommandStatus(cmd_Preferences, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);

    // Command 12350 goes through the normal quit, which saves the settings.
    CEqPref::sKeepSelection = 0;
    app->ProcessCommand(cmd_EndProcess);
    EXPECT_TRUE(app->IsQuitting());
    qn::res::ResourceFile f;
    ASSERT_EQ(f.load(dir / kPrefFileName), qn::res::noErr);
    EXPECT_EQ(f.find(qn_fourcc("kpsl"), kPrefID)->data, std::vector<unsigned char>{0});
    EXPECT_EQ(f.find(qn_fourcc("rmWN"), kPrefID)->data, std::vector<unsigned char>{1});
    CEqPref::SetFactorySettings();
}

TEST_F(AppCommands, NewDocumentsJoinTheWindowMenuAndThePreferencesDialogRuns) {
    app->MakeMenuBar();
    app->ProcessCommand(cmd_New);
    ASSERT_EQ(app->GetWindowList().size(), 1u);
    LMenu* windows = bar->FetchMenu(kWindowMenuID);
    windows = LMenuBar::GetCurrentMenuBar()->FetchMenu(kWindowMenuID);
    EXPECT_EQ(windows->CountItems(), kWindowMenuFixedItems + 1);
    EXPECT_EQ(windows->CommandFromIndex(kWindowMenuFixedItems + 1), kFirstWindowCommand);

    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& d) {
        d.FindPaneByID(kPanelSwitchPane)->SetValue(5);
        return msg_OK;
    });
    app->ProcessCommand(cmd_Preferences);
    EXPECT_EQ(CEqPref::sPrefWinTab, 5);
    EXPECT_EQ(script.shortfall, 0);
}

// Records the addresses that would have been opened.
class RecordingLauncher : public qn::UrlLauncher {
public:
    RecordingLauncher() : previous(qn::setUrlLauncher(this)) {}
    ~RecordingLauncher() override { qn::setUrlLauncher(previous); }
    OSStatus launch(const std::vector<std::string>& argv) override {
        opened.push_back(argv.size() > 1 ? argv[1] : std::string());
        return 0;
    }
    std::vector<std::string> opened;
    qn::UrlLauncher* previous;
};

// Every Help item shows the help page installed with the program in the
// editor's own help window (no browser is started, so help works without
// one), scrolled to the part it names; the About box shows the version and
// the licences of the program, its fonts and its libraries.
TEST_F(AppCommands, HelpShowsTheInstalledPageAndAboutShowsTheLicences) {
    const auto page = qn::findDataFile("help/index.html");
    ASSERT_TRUE(page);
    RecordingLauncher launcher;
    const struct {
        CommandT command;
        const char* part;
        const char* heading;
    } items[] = {{2312, "", "Quillnote Deskmate Help"},        {2313, "guide", "User guide"},
                 {2314, "typing", "Your first equation"},      {2315, "keys", "Keys"},
                 {2316, "questions", "Questions and answers"}, {2317, "support", "Support"}};
    int lastScroll = -1;
    for (const auto& item : items) {
        ScriptedAnswers script;
        app->ProcessCommand(item.command);
        EXPECT_TRUE(script.alerts.empty()) << item.command;
        QTextBrowser* browser = HelpBrowser();
        ASSERT_TRUE(browser) << item.command;
        EXPECT_TRUE(HelpWindow()->isVisible());
        EXPECT_EQ(HelpWindow()->windowTitle().toStdString(), kHelpWindowTitle);
        EXPECT_NE(browser->toPlainText().indexOf("Where settings live"), -1);
        // The part asked for stands at the top of the window (or the page is
        // scrolled to its end, where the last parts cannot come to the top).
        QScrollBar* bar = browser->verticalScrollBar();
        if (bar->value() < bar->maximum()) {
            const QTextBlock top = browser->cursorForPosition(QPoint(8, 8)).block();
            EXPECT_EQ(top.text().trimmed().toStdString(), item.heading) << item.command;
        }
        EXPECT_GE(bar->value(), lastScroll) << item.command;
        lastScroll = bar->value();
    }
    EXPECT_GT(lastScroll, 0);
    EXPECT_TRUE(launcher.opened.empty()) << launcher.opened.front();
    // Escape closes the window; the next item makes it again.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(HelpBrowser(), &escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpWindow(), nullptr);
    app->ProcessCommand(2315);
    ASSERT_TRUE(HelpBrowser());
    EXPECT_GT(HelpBrowser()->verticalScrollBar()->value(), 0);
    delete HelpWindow();

    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& d) {
        EXPECT_NE(d.FindPaneByID(kAboutCaptionPane)->GetDescriptor().find("v9.33"), std::string::npos);
        const std::string licences = d.FindPaneByID(kAboutLicencesPane)->GetDescriptor();
        for (const char* text : {"own licence", "GUST Font License", "SIL Open Font License 1.1", "Qt 6: GNU LGPL 3",
                                 "Xerces-C: Apache License 2.0"})
            EXPECT_NE(licences.find(text), std::string::npos) << text;
        return msg_OK;
    });
    app->ProcessCommand(cmd_About);
    EXPECT_EQ(script.shortfall, 0);
}

// A one-shot HTTP server on the loopback interface.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply, bool silent = false) {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(mFd, 1);
        socklen_t len = sizeof a;
        ::getsockname(mFd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        mThread = std::thread([this, reply = std::move(reply), silent] {
            int c = ::accept(mFd, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n > 0) request.assign(buf, std::size_t(n));
            if (!silent)
                ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            else
                ::recv(c, buf, sizeof buf, 0); // until the client gives up
            ::close(c);
        });
    }
    ~LoopbackServer() {
        ::shutdown(mFd, SHUT_RDWR);
        mThread.join();
        ::close(mFd);
    }
    std::uint16_t port = 0;
    std::string request;

private:
    int mFd;
    std::thread mThread;
};

std::string reply(const std::string& body) { return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n" + body; }

std::string versionXml(int version, const char* date, const char* os = "mac", const char* name = kUpdateProduct) {
    return std::string("<?xml version=\"1.0\"?><versions><product os=\"") + os + "\" name=\"" + name + "\"><version>" +
           std::to_string(version) + "</version><build>30</build><releasedate>" + date +
           "</releasedate></product></versions>";
}

TEST(UpdateCheck, ReadsTheLoopbackServersReplyAndJudgesIt) {
    struct Case {
        std::string body;
        int result;
        int version;
    };
    const Case cases[] = {
        {versionXml(934, "03152018"), 2, 934},
        {versionXml(933, "03152018"), 2, 933},
        {versionXml(934, "0315201"), 1, -1}, // a date of 7 characters
        {versionXml(934, "03152018", "mac", "Other") + "", 1, -1},
        {"junk before " + versionXml(940, "01022019"), 2, 940},
        {"<?xml version=\"1.0\"?><broken", 1, -1},
    };
    for (const Case& c : cases) {
        LoopbackServer server(reply(c.body));
        UpdateServer s{"127.0.0.1", server.port, "/verschk/versionmac.xml"};
        LatestVersion v;
        EXPECT_EQ(CLatestVersion::GetUpdate(s, kUpdatePlatform, kUpdateProduct, v), c.result) << c.body;
        if (c.result == 2) {
            EXPECT_EQ(v.version, c.version);
        }
        EXPECT_NE(server.request.find("GET /verschk/versionmac.xml HTTP/1.1\r\n"), std::string::npos);
        EXPECT_NE(server.request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port) + "\r\n"),
                  std::string::npos);
    }

    LatestVersion newer{934, 30, 2018, 3, 15};
    UpdateVerdict u = JudgeUpdate(2, newer, true);
    EXPECT_TRUE(u.newer);
    EXPECT_NE(u.message.find(" v9.34, "), std::string::npos);
    EXPECT_NE(u.message.find("03/15/2018\n "), std::string::npos);
    EXPECT_FALSE(JudgeUpdate(2, LatestVersion{933, 27, 2017, 11, 20}, true).show);
    EXPECT_FALSE(JudgeUpdate(0, {}, true).show);
    EXPECT_TRUE(JudgeUpdate(0, {}, false).show);
}

TEST(UpdateCheck, NoServerOversizedRepliesAndSilentServersEndQuickly) {
    LatestVersion v;
    EXPECT_EQ(CLatestVersion::GetUpdate(UpdateServer{}, kUpdatePlatform, kUpdateProduct, v), 0);
    {
        LoopbackServer big(reply(std::string(kMaxUpdateReply + 10000, 'x')));
        UpdateServer s{"127.0.0.1", big.port, "/v.xml"};
        EXPECT_EQ(CLatestVersion::GetUpdate(s, kUpdatePlatform, kUpdateProduct, v), 0);
    }
    {
        LoopbackServer notFound("HTTP/1.1 404 Not Found\r\n\r\n" + versionXml(990, "01012020"));
        UpdateServer s{"127.0.0.1", notFound.port, "/v.xml"};
        EXPECT_EQ(CLatestVersion::GetUpdate(s, kUpdatePlatform, kUpdateProduct, v), 0);
    }
    {
        LoopbackServer silent("", true);
        CHttpClient client("127.0.0.1", silent.port, 200);
        ASSERT_TRUE(client.Connect());
        std::string body;
        EXPECT_FALSE(client.GetHttp("/v.xml", body)); // the time-out ends the wait
    }
    CHttpClient evil("127.0.0.1\r\nX: y", 80, 200);
    EXPECT_FALSE(evil.Connect());

    const std::int64_t day = 86400;
    EXPECT_TRUE(UpdateCheckDue(true, std::nullopt, 1000));
    EXPECT_FALSE(UpdateCheckDue(false, std::nullopt, 1000));
    EXPECT_FALSE(UpdateCheckDue(true, 1000, 1000 + 15 * day));
    EXPECT_TRUE(UpdateCheckDue(true, 1000, 1000 + 15 * day + 1));
    EXPECT_TRUE(UpdateCheckDue(true, 5000, 1000)); // a clock set back
}

TEST(UpdateCheck, TheDialogsCancelChangesNothingAndOkKeepsTheBox) {
    qntest::QtApp();
    URegistrar::RegisterClasses(PaneClasses());
    qntest::EmptyConfigHome();
    qntest::ScopedEnv configHome("XDG_CONFIG_HOME", qntest::ConfigHome().string());
    for (MessageT end : {msg_Cancel, msg_OK}) {
        CEqPref::sCheckUpdate = 1;
        ScriptedAnswers script;
        std::string message;
        script.PushDialogStep([&message, end](LDialogBox& d) {
            message = d.FindPaneByIDT<LCaption>(1003)->GetDescriptor();
            d.FindPaneByIDT<LStdCheckBox>(1002)->SetValue(0);
            return end;
        });
        CheckLatestVersion(false); // no server set: the dialog says so, not that the connection failed
        EXPECT_EQ(script.dialogMessages, 1);
        EXPECT_NE(message.find("No update server is set"), std::string::npos) << message;
        EXPECT_EQ(CEqPref::sCheckUpdate, end == msg_OK ? 0 : 1);
    }
    CEqPref::sCheckUpdate = 1;
    EXPECT_TRUE(CPref::GetDefault()->LastUpdateCheck().has_value()); // stored after every attempt
    qntest::EmptyConfigHome();
}

// Whether a file is mapped into this process (a loaded library is).
bool mapped(const fs::path& file) {
    std::ifstream maps("/proc/self/maps");
    const std::string name = fs::canonical(file).string();
    for (std::string line; std::getline(maps, line);)
        if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0) return true;
    return false;
}

TEST(Plugins, OnlyTrustedFilesInPluginFoldersLoadAndClosingNullsTheEntries) {
    fs::path root = scratch("plugins");
    fs::path folder = root / "Plug-Ins";
    fs::create_directories(folder);
    fs::path good = folder / "good.so", partial = folder / "partial.so", outside = root / "outside.so";
    fs::copy_file(qntest::BuildDir() + "/tests/app/libqn_test_plugin.so", good);
    fs::copy_file(qntest::BuildDir() + "/tests/app/libqn_test_plugin_partial.so", partial);
    fs::copy_file(qntest::BuildDir() + "/tests/app/libqn_test_plugin.so", outside);
    for (const fs::path& p : {good, partial, outside}) ::chmod(p.c_str(), 0644);
    std::vector<fs::path> folders{folder};

    CPlug_Ins plugin("good", good, folders);
    ASSERT_TRUE(plugin.Open_PlugIn()) << plugin.LastError();
    ASSERT_NE(plugin.InitialEntry(), nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)()>(plugin.ParamTypeEntry())(), 2);
    // Twice in a row: still one load, so that the one close lets the library go (a second
    // load would hold it: it stays mapped into the process).
    ASSERT_TRUE(plugin.Open_PlugIn());
    EXPECT_TRUE(mapped(good)) << "the open plug-in is mapped";
    EXPECT_TRUE(plugin.Close_PlugIn());
    EXPECT_FALSE(mapped(good)) << "the plug-in stays loaded after its close";
    EXPECT_EQ(plugin.InitialEntry(), nullptr);
    EXPECT_EQ(plugin.ParamTypeEntry(), nullptr);

    CPlug_Ins noSecond("partial", partial, folders);
    EXPECT_FALSE(noSecond.Open_PlugIn());
    EXPECT_EQ(noSecond.InitialEntry(), nullptr);

    CPlug_Ins far("outside", outside, folders);
    EXPECT_FALSE(far.Open_PlugIn());
    EXPECT_EQ(far.LastError(), "not in a plug-in folder");

    ::chmod(good.c_str(), 0666);
    CPlug_Ins writable("good", good, folders);
    EXPECT_FALSE(writable.Open_PlugIn());
    EXPECT_EQ(writable.LastError(), "others may change it");

    fs::path link = folder / "link.so";
    fs::create_symlink(outside, link);
    CPlug_Ins linked("link", link, folders);
    EXPECT_FALSE(linked.Open_PlugIn());
    CPlug_Ins relative("rel", "Plug-Ins/good.so", folders);
    EXPECT_FALSE(relative.Open_PlugIn());
    CPlug_Ins empty("none", {}, folders);
    EXPECT_FALSE(empty.Open_PlugIn());
    fs::remove_all(root);
}

TEST(Speech, ASilentChannelSpeaksAndStops) {
    qn::speech::SpeechChannel channel(qn::speech::SpeechOutput::Silent);
    if (!channel.IsOpen()) GTEST_SKIP() << "no espeak-ng voice data";
    EXPECT_TRUE(channel.Speak("x plus one"));
    EXPECT_GT(channel.SamplesMade(), 0u);
    channel.Stop();
    EXPECT_FALSE(channel.IsSpeaking());
    EXPECT_FALSE(channel.Speak(""));
}

TEST(HandOver, MessagesAreBoundedAbsolutePaths) {
    std::vector<fs::path> files;
    EXPECT_TRUE(UInstanceChannel::ParseMessage("/a/b.qnf\n/c d.qnf\n", files));
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(UInstanceChannel::ParseMessage("", files));
    EXPECT_TRUE(files.empty());
    for (const std::string& bad : {std::string("relative.qnf\n"), std::string("/no-newline"), std::string("/a\n\n"),
                                   std::string(kMaxHandOverBytes + 1, '/')})
        EXPECT_FALSE(UInstanceChannel::ParseMessage(bad, files)) << bad.substr(0, 20);
    std::string many;
    for (std::size_t i = 0; i <= kMaxHandOverFiles; ++i) many += "/f\n";
    EXPECT_FALSE(UInstanceChannel::ParseMessage(many, files));
}

// A socket file bound and closed without listening, as a crashed editor
// leaves it: the file stays, nobody answers.  Made through the open folder,
// whatever the length of its path.
void leaveDeadSocket(const fs::path& socketPath) {
    const int dir = ::open(socketPath.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    const std::string through = "/proc/self/fd/" + std::to_string(dir) + "/" + socketPath.filename().string();
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(through.size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, through.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(s);
    ::close(dir);
    ASSERT_TRUE(fs::exists(socketPath));
}

// The channel on its own, in a runtime folder with a short path and in one
// whose path is longer than a socket address holds: a socket left by a
// crashed editor is taken over, a second listener under a live one is
// refused and says why, files handed over from another thread reach the
// handler, and the socket file goes with the listener.
TEST(HandOver, ALeftSocketIsTakenOverAndFilesReachTheListener) {
    qntest::QtApp();
    const fs::path root = scratch("channel");
    fs::path deep = root;
    for (const char* part : {"a-folder-name-of-forty-characters-------", "a-second-folder-of-forty-characters-----",
                             "a-third-folder-of-forty-characters------", "run"})
        deep /= part;
    ASSERT_GE(deep.native().size(), 150u);
    for (const fs::path& run : {root / "run", deep}) {
        SCOPED_TRACE(run.string());
        fs::create_directories(run);
        ::chmod(run.c_str(), 0700);
        qntest::ScopedEnv runtime("XDG_RUNTIME_DIR", run.string());
        const fs::path socketPath = run / "test.socket";
        leaveDeadSocket(socketPath);
        std::vector<fs::path> received;
        bool called = false;
        {
            UInstanceChannel listener("test.socket");
            ASSERT_TRUE(listener.Listen([&](const std::vector<fs::path>& files) {
                received = files;
                called = true;
            })) << listener.ListenProblem();
            EXPECT_TRUE(listener.IsListening());
            EXPECT_EQ(listener.ListenProblem(), "");
            EXPECT_EQ(listener.SocketPath(), socketPath);
            struct stat st {};
            ASSERT_EQ(::lstat(socketPath.c_str(), &st), 0);
            EXPECT_TRUE(S_ISSOCK(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            UInstanceChannel second("test.socket");
            EXPECT_FALSE(second.Listen([](const std::vector<fs::path>&) {}));
            EXPECT_FALSE(second.IsListening());
            EXPECT_NE(second.ListenProblem().find("another editor already listens on " + socketPath.string()),
                      std::string::npos)
                << second.ListenProblem();

            // Each hand-over from another thread, the event loop turning here.
            auto handOver = [&](std::vector<fs::path> files) {
                std::atomic<bool> done{false};
                bool handed = false;
                std::thread sender([&] {
                    handed = UInstanceChannel("test.socket").HandOver(files, 2000);
                    done = true;
                });
                for (int i = 0; i < 6000 && !done; ++i) {
                    QCoreApplication::processEvents();
                    ::usleep(5000);
                }
                sender.join();
                return handed;
            };
            EXPECT_TRUE(handOver({"/a/b.qnf", "/c d.qnf"}));
            EXPECT_TRUE(called);
            EXPECT_EQ(received, (std::vector<fs::path>{"/a/b.qnf", "/c d.qnf"}));
            // A message past the bounds is dropped without an answer.
            called = false;
            EXPECT_FALSE(handOver(std::vector<fs::path>(kMaxHandOverFiles + 1, fs::path("/f"))));
            EXPECT_FALSE(called);
            // An empty list asks the editor to come to the front.
            EXPECT_TRUE(handOver({}));
            EXPECT_TRUE(called);
            EXPECT_TRUE(received.empty());
        }
        EXPECT_FALSE(fs::exists(socketPath));
    }
    fs::remove_all(root);
}

// No channel in a runtime folder that is missing or open to other users:
// Listen says so, and a hand-over finds nobody.
TEST(HandOver, AnUnsafeRuntimeFolderMakesNoChannelAndSaysWhy) {
    qntest::QtApp();
    const fs::path root = scratch("unsafe");
    const fs::path open = root / "open";
    fs::create_directories(open);
    ::chmod(open.c_str(), 0755);
    const struct {
        std::string folder;
        const char* problem;
    } cases[] = {
        {open.string(), "is not the user's alone"},
        {(root / "missing").string(), "cannot be opened"},
        {"relative/run", "names no folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        qntest::ScopedEnv runtime("XDG_RUNTIME_DIR", c.folder);
        UInstanceChannel channel("test.socket");
        EXPECT_EQ(channel.SocketPath(), fs::path());
        EXPECT_FALSE(channel.Listen([](const std::vector<fs::path>&) {}));
        EXPECT_FALSE(channel.IsListening());
        EXPECT_NE(channel.ListenProblem().find(c.problem), std::string::npos) << channel.ListenProblem();
        EXPECT_FALSE(channel.HandOver({"/a.qnf"}, 200));
    }
    EXPECT_FALSE(fs::exists(open / "test.socket"));
    fs::remove_all(root);
}

// Runs the real editor; returns its process ID.
pid_t startEditor(const std::vector<std::string>& args, const fs::path& home) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("HOME", (home / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "home" / ".config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QN_QUIT_REPORT", (home / "windows.txt").c_str(), 1);
        std::vector<char*> argv;
        std::vector<std::string> all = {qntest::BuildDir() + "/main/quillnote"};
        all.insert(all.end(), args.begin(), args.end());
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 600; ++i) { // at most 60 s
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ::usleep(100000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

TEST(Executable, OpensItsFileTakesASecondStartsFileAndQuitsCleanly) {
    fs::path home = scratch("exe");
    fs::create_directories(home / "run");
    ::chmod((home / "run").c_str(), 0700);
    fs::path first = fs::path(qntest::TestDataDir()) / "model" / "worked_example.qnf";
    // The second names only fonts every system has: a document naming absent
    // fonts opens with an alert, which this run has nobody to answer.
    fs::path second = home / "second_example.qnf";
    fs::copy_file(first, second);
    pid_t pid = startEditor({first.string()}, home);
    // Wait for the first start's socket before the second start.
    for (int i = 0; i < 600 && !fs::exists(home / "run" / "quillnote.socket"); ++i) ::usleep(100000);
    ASSERT_TRUE(fs::exists(home / "run" / "quillnote.socket"));
    {
        // What a start has no use for is not loaded: the XML library (and
        // its network stack) waits for the first XML document, Qt's printing
        // for the first page setup or print, the zip reader for the first
        // Word package.
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
        ASSERT_NE(mapped.find("libQt6Core"), std::string::npos);
        for (const char* library : {"libxerces-c", "libqn_xml", "libcurl", "libQt6Network", "libQt6PrintSupport",
                                    "libqn_print", "libminizip"})
            EXPECT_EQ(mapped.find(library), std::string::npos) << library;
    }
    pid_t pid2 = startEditor({second.string()}, home);
    EXPECT_EQ(waitExit(pid2), 0); // handed over, ended at once
    ::usleep(500000);
    ::kill(pid, SIGTERM); // ends through the normal quit
    EXPECT_EQ(waitExit(pid), 0);
    EXPECT_FALSE(fs::exists(home / "run" / "quillnote.socket")); // taken away on quitting
    std::ifstream in(home / "windows.txt");
    std::string titles((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(titles.find("worked_example.qnf"), std::string::npos) << titles;
    EXPECT_NE(titles.find("second_example.qnf"), std::string::npos) << titles;
    EXPECT_TRUE(fs::exists(home / "home" / ".config" / "quillnote" / kPrefFileName));
    EXPECT_TRUE(fs::is_directory(home / "home" / "Documents" / kUserDataFolderName));
    fs::remove_all(home);
}

// The size of the editor's block of thread-local data: every thread of the
// process (the ones Qt and the libraries start too) gets one, written whole
// when the thread is made.  A memo of kilobytes kept per thread belongs on
// the heap (foundation/ThreadOwn.h): in the block it costs each thread fresh
// pages, most of them for threads that never read a text.
TEST(Executable, ItsThreadLocalBlockStaysSmall) {
    std::ifstream exe(qntest::BuildDir() + "/main/quillnote", std::ios::binary);
    Elf64_Ehdr header{};
    ASSERT_TRUE(exe.read(reinterpret_cast<char*>(&header), sizeof header));
    ASSERT_EQ(std::memcmp(header.e_ident, ELFMAG, SELFMAG), 0);
    ASSERT_EQ(header.e_ident[EI_CLASS], ELFCLASS64);
    ASSERT_EQ(header.e_phentsize, sizeof(Elf64_Phdr));
    uint64_t tls = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        exe.seekg(std::streamoff(header.e_phoff + uint64_t(i) * sizeof segment));
        ASSERT_TRUE(exe.read(reinterpret_cast<char*>(&segment), sizeof segment));
        if (segment.p_type == PT_TLS) tls = segment.p_memsz;
    }
    // Five pages; the memos of the readers and writers alone took thirteen.
    EXPECT_LE(tls, 5u * 4096u);
}

} // namespace
