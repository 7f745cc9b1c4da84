#pragma once

#include "foundation/CMlSingleton.h"

#include <cstdint>
#include <string>

// Error codes of the conversion engine.
enum : int32_t {
    ML_ERR_NONE = 0,
    ML_ERR_MEMORY = 1,
    ML_ERR_PARSE = 2,
    ML_ERR_QNF_FORMAT = 3,
    ML_ERR_EXPORT_PARAM = 4,
    ML_ERR_MATHML_FORMAT = 5,
    ML_ERR_IMPORT_PARAM = 6,
    ML_ERR_QNF_VERSION = 7,
    ML_ERR_LATEX_FORMAT = 8,
    ML_ERR_MATH_NOT_FOUND = 9,
    ML_ERR_QNF_NOT_FOUND = 10,
    ML_ERR_PARAMETER = 11,
    ML_ERR_LOGIC = 12,
    ML_ERR_MATHTYPE_DATA = 13,
    ML_ERR_MTEF_EXTRACT = 14,
    ML_ERR_MTEF_FORMAT = 15,
    ML_ERR_MATHTYPE_VERSION = 16,
    ML_ERR_ASCIIMATH = 17,
    ML_ERR_MATHSPEECH = 18,
    ML_ERR_TOO_LARGE = 19, // the result would make more parts than a document holds
    ML_ERR_TOO_DEEP = 20, // the place names the limit reached
    ML_ERR_TABLE_TOO_LARGE = 21, // the detail names the rows, columns or cells passed
};

// The conversion engine's error record of the calling thread: the code of the last
// failure (0 when there is none) and the place text naming where it arose.
// Reached through CMlSingleton<CMlError>::GetInstance().  Every facade call
// resets it first.
class CMlError : public CMlSingleton<CMlError> {
public:
    CMlError() = default;
    virtual ~CMlError() = default;

    // Records an error; a later call replaces an earlier one.  The place
    // names where it arose, for the program's own reports; `detail` says in
    // the user's words what was met (a limit reached), or nothing.
    void SetError(int32_t code, const std::string& place, const std::string& detail = {});
    // Back to code 0 with an empty place text.
    void ResetError();
    // The message of the current code ("Unknown error" for a code outside 0..21).
    std::string GetErrorMessage() const;
    // The message of any code.
    static std::string GetErrorMessage(int32_t code);
    // What an alert tells the user: the message, then the detail when there
    // is one.  Never the place, which names functions of the program.
    std::string UserText() const;

    int32_t m_iErrorCode = 0;
    std::string m_strErrorPlace;
    std::string m_strDetail;
};

// Shorthand for CMlSingleton<CMlError>::GetInstance()->SetError(code, place).
void SetMlError(int32_t code, const std::string& place, const std::string& detail = {});

// The caps a reader holds a table to.
struct MlTableCaps {
    long long rows, columns, cells;
};
// Records a table of `rows` x `columns` refused for its size, the detail
// naming the first cap it passes ("more than 1000 rows"); false.
bool SetMlTableTooLarge(long long rows, long long columns, const MlTableCaps& caps, const std::string& place);
