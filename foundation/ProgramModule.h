#pragma once
// The program's own modules: shared objects loaded with dlopen on first use,
// which hold what a start has no use for (the XML library, Qt's printing)
// together with the libraries they bring.
//
// A module is looked for beside the program ("../lib/quillnote" from the
// folder of the running executable, where the install puts it) and then in
// the build tree; it stays loaded for the rest of the run.
#include <string>

namespace qn::modules {

// The address of the function `entry` of the module `fileName`; null, with
// `failure` saying why, when no module of that name loads or it has no such
// function.
void* LoadEntry(const char* fileName, const char* entry, std::string& failure);

} // namespace qn::modules
