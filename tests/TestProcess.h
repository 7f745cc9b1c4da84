#pragma once
// Running an outside program from a test: an argument vector found on the
// path, never a shell, with its standard output gathered.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace qntest {

// Runs args[0] with the arguments and appends what it prints to output.
// True when it started and exited with status 0.
inline bool RunCapture(std::vector<std::string> args, std::string& output) {
    int fds[2];
    if (args.empty() || ::pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return false;
    }
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A text as a JSON string: quotes and backslashes escaped, control
// characters as \u escapes, everything else (UTF-8 included) as it is.
inline std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// One JSON string as JSON.stringify writes it (characters beyond ASCII as
// they are, \n, \t and \u escapes) back into UTF-8 text.
inline std::string FromJsonString(const std::string& line) {
    std::string out;
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        const char e = line[++i];
        if (e == 'n') {
            out += '\n';
        } else if (e == 't') {
            out += '\t';
        } else if (e == 'u' && i + 4 < line.size()) {
            const unsigned code = static_cast<unsigned>(std::strtoul(line.substr(i + 1, 4).c_str(), nullptr, 16));
            i += 4;
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
        } else {
            out += e;
        }
    }
    return out;
}

// The node_modules folder of the JavaScript peers tools/deps.sh installs
// (QN_NODE_MODULES overrides it).
inline std::string NodeModules() {
    if (const char* dir = std::getenv("QN_NODE_MODULES")) return dir;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/root") + "/.cache/quillnote/node/node_modules";
}

// Texts as a JSON array of strings.
inline std::string JsonArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + JsonString(texts[i]);
    return out + "]";
}

// Runs `node script module FILE`, FILE a private temporary file holding
// `json`, and appends what it prints to output; true when node ran and
// exited with status 0.
inline bool RunNodeOnJson(const std::string& script, const std::string& module, const std::string& json,
                          std::string& output) {
    char path[] = "/tmp/qn_node_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return false;
    const bool written = ::write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size());
    ::close(fd);
    const bool ran = written && RunCapture({"node", script, module, path}, output);
    ::unlink(path);
    return ran;
}

} // namespace qntest
