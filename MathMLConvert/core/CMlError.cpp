/*
 * Stores or clears the error code and its place text together.
 */
#include "MathMLConvert/core/CMlError.h"

void CMlError::SetError(int32_t code, const std::string& place)
{
    m_iErrorCode = code;
    m_strErrorPlace = place;
}

void CMlError::ResetError()
{
    m_iErrorCode = 0;
    m_strErrorPlace.clear();
}
