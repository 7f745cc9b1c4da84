#include "batch/CWDReport.h"

void CWDReport::add(std::string line) {
    if (m_enabled) m_lines.push_back(std::move(line));
}

void CWDReport::OutputStartLog(const std::string& path) { add("\n Convert: " + path); }

void CWDReport::OutputRenameLog(const std::string& oldPath, const std::string& newPath) {
    add("  Rename: " + oldPath);
    const size_t slash = newPath.rfind('/');
    add("      To: " + (slash == std::string::npos ? newPath : newPath.substr(slash + 1)));
}

void CWDReport::OutputWriteFileLog(const std::string& path) { add("      To: " + path); }

void CWDReport::OutputMessage(const std::string& text) { add("      " + text); }

void CWDReport::ObjectRefused(const std::string& name, const std::string& why) {
    OutputMessage(why);
    m_refusedNames.push_back(name);
}

std::string CWDReport::GetLog() const {
    std::string out;
    for (const auto& line : m_lines) out += line + "\n";
    return out;
}
