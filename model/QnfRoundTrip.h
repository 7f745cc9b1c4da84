#pragma once
// QNF text loaded as an equation and written again.
#include <string>

namespace qn_model {

// Loads QNF text as a new equation and writes it again, as a document that
// opens the text and saves it would: every setting the writers need is then
// present.  False, the text left as it was, when it does not load or the
// equation writes nothing.
bool resave_qnf(std::string& qnf);

} // namespace qn_model
