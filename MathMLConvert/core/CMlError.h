#pragma once

#include "MathMLConvert/core/CMlSingleton.h"

#include <cstdint>
#include <string>

// The conversion engine's process-wide error record: the code of the last
// failure (0 when there is none) and the place text naming where it arose.
// Reached through CMlSingleton<CMlError>::GetInstance().
class CMlError : public CMlSingleton<CMlError> {
public:
    CMlError() = default;
    virtual ~CMlError() = default;

    // Records an error; a later call replaces an earlier one.
    void SetError(int32_t code, const std::string& place);
    // Back to code 0 with an empty place text.
    void ResetError();

    int32_t m_iErrorCode = 0;
    std::string m_strErrorPlace;
};
