/*
 * Keeps the last conversion failure of the calling thread as a code, a place and a detail, and
 * turns the code into text for the user. The free functions write to the thread's own record, so a
 * failure on one thread does not show on another. A new error replaces all three parts, so a
 * detail never outlives its error.
 */
#include "foundation/CMlError.h"

void CMlError::SetError(int32_t code, const std::string& place, const std::string& detail) {
    m_iErrorCode = code;
    m_strErrorPlace = place;
    m_strDetail = detail;
}

void CMlError::ResetError() {
    m_iErrorCode = 0;
    m_strErrorPlace.clear();
    m_strDetail.clear();
}

std::string CMlError::GetErrorMessage() const { return GetErrorMessage(m_iErrorCode); }

std::string CMlError::GetErrorMessage(int32_t code) {
    // The texts are shown to the user as they are, misspelling included.
    static const char* const kMessages[] = {
        "Empty file or No error",
        "memory allocation error",
        "Parse error",
        "Illegal Qnf format",
        "export parameter is not correct",
        "Illegal MathML format",
        "import parameter is not correct",
        "The qnf version is not supported",
        "Illegal Latex format",
        "Math data is not found",
        "Qnf data is not found",
        "Illigal Parameter",
        "Logic error",
        "Illegal MathType data",
        "Can not extract MTEF",
        "Illegal MTEF format",
        "This MathType Version is not supported",
        "Not an ascii math data",
        "Not a math speech data",
        "The text is too large: its equation would have more than 1000000 parts",
        "The equation is nested too deeply",
        "The table is too large",
    };
    // The code is the index into the table, so its order must follow the ML_ERR_ codes; 22 and
    // above, or a negative code, falls out here.
    if (code < 0 || code >= static_cast<int32_t>(sizeof kMessages / sizeof kMessages[0])) return "Unknown error";
    return kMessages[code];
}

std::string CMlError::UserText() const {
    std::string text = GetErrorMessage();
    if (!m_strDetail.empty()) text += ": " + m_strDetail;
    return text;
}

void SetMlError(int32_t code, const std::string& place, const std::string& detail) {
    CMlSingleton<CMlError>::GetInstance()->SetError(code, place, detail);
}

bool SetMlTableTooLarge(long long rows, long long columns, const MlTableCaps& caps, const std::string& place) {
    std::string detail;
    // The caller has already found a cap passed; nothing here checks that. With caps of 1000 rows,
    // 100 columns and 5000 cells, 200 rows of 50 columns pass neither side cap, so the detail
    // names the cells.
    if (rows > caps.rows)
        detail = "it has more than " + std::to_string(caps.rows) + " rows";
    else if (columns > caps.columns)
        detail = "it has more than " + std::to_string(caps.columns) + " columns";
    else
        detail = "it has more than " + std::to_string(caps.cells) + " cells (" + std::to_string(rows) + " rows of " +
                 std::to_string(columns) + ")";
    SetMlError(ML_ERR_TABLE_TOO_LARGE, place, detail);
    return false;
}
