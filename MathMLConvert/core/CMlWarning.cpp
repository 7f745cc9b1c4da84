/*
 * Stores warnings as fixed-size records in one list that the free functions and the probe all
 * reach through the singleton's instance. Past the limit only a counter grows, and the text output
 * turns records and counter into lines. A probe notes both sizes when built and rolls both back
 * when destroyed.
 */
#include "MathMLConvert/core/CMlWarning.h"

#include <cstring>

namespace {

void copyBounded(char (&out)[256], const std::string& text) {
    // One byte is kept back for the terminator, so a 300-byte text keeps its first 255 bytes.
    const size_t n = text.size() < sizeof out - 1 ? text.size() : sizeof out - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

} // namespace

void CMlWarning::SetWarning(const std::string& text, const std::string& detail) {
    if (m_listWarning.size() >= kMaxWarnings) {
        ++m_nDropped;
        return;
    }
    stwarning record;
    copyBounded(record.szWarning, text);
    copyBounded(record.szDetail, detail);
    m_listWarning.push_back(record);
}

void CMlWarning::SetWarning(const std::string& text, int32_t number) { SetWarning(text, std::to_string(number)); }

void CMlWarning::ResetWarning() {
    m_listWarning.clear();
    m_nDropped = 0;
}

std::string CMlWarning::OutputToString() const {
    std::string out;
    for (const stwarning& record : m_listWarning) {
        out += record.szWarning;
        out += " : ";
        out += record.szDetail;
        out += '\n';
    }
    if (m_nDropped) out += "Further warnings : " + std::to_string(m_nDropped) + "\n";
    return out;
}

void SetWarning(const std::string& text, const std::string& detail) {
    CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, detail);
}

bool WarningListHasRoom() { return CMlSingleton<CMlWarning>::GetInstance()->HasRoom(); }

CMlWarningProbe::CMlWarningProbe() {
    const CMlWarning* list = CMlSingleton<CMlWarning>::GetInstance();
    m_nKept = list->m_listWarning.size();
    m_nDropped = list->m_nDropped;
}

CMlWarningProbe::~CMlWarningProbe() {
    // SetWarning appends at the end, so popping from the back takes off the newest records first:
    // with 3 noted and 5 present, two go.
    CMlWarning* list = CMlSingleton<CMlWarning>::GetInstance();
    while (list->m_listWarning.size() > m_nKept) list->m_listWarning.pop_back();
    // On a full list new warnings change only this count, so it has to be put back as well.
    list->m_nDropped = m_nDropped;
}
