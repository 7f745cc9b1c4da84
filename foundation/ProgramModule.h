#pragma once
// The program's own modules: shared objects loaded with dlopen on first use,
// which hold what a start has no use for (the XML library, Qt's printing)
// together with the libraries they bring.
//
// A module is looked for beside the program ("../lib/quillnote" from the
// folder of the running executable, where the install puts it) and then in
// the build tree; it stays loaded for the rest of the run.
#include <cstdio>
#include <string>

namespace qn::modules {

// The address of the function `entry` of the module `fileName`; null, with
// `failure` saying why, when no module of that name loads or it has no such
// function.
void* LoadEntry(const char* fileName, const char* entry, std::string& failure);

// What the module's entry (a function of no argument answering a T*) hands
// out; null, with a note on the standard error naming the module as `kind`,
// when the module does not load or its entry answers nothing (`unset` says
// so then).
template <class T>
T* LoadInterface(const char* fileName, const char* entry, const char* kind, const char* unset) {
    std::string failure;
    auto make = reinterpret_cast<T* (*)()>(LoadEntry(fileName, entry, failure));
    if (T* made = make ? make() : nullptr) return made;
    if (make) failure = unset;
    std::fprintf(stderr, "quillnote: the %s module %s: %s\n", kind, fileName, failure.c_str());
    return nullptr;
}

} // namespace qn::modules
