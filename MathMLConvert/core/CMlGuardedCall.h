#pragma once
// A call into a converter: anything thrown inside becomes the engine's error
// and a false result; a missing converter is an error too.
#include "foundation/CMlError.h"

#include <exception>
#include <new>
#include <string>
#include <utility>

template <typename Call>
bool guardedCall(const char* place, Call&& call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        SetMlError(ML_ERR_MEMORY, place);
    } catch (unsigned int) {
        SetMlError(ML_ERR_MEMORY, place);
    } catch (const std::exception& e) {
        SetMlError(ML_ERR_LOGIC, std::string(place) + " " + e.what());
    } catch (...) {
        SetMlError(ML_ERR_LOGIC, place);
    }
    return false;
}

// Runs one reader entry of the facade.
template <typename Hook, typename... Args>
bool runReader(const Hook& hook, const char* place, Args&&... args) {
    if (!hook) {
        SetMlError(ML_ERR_LOGIC, std::string(place) + " - converter not available");
        return false;
    }
    return guardedCall(place, [&] { return hook(std::forward<Args>(args)...); });
}
