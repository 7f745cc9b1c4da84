#pragma once
// The per-kind QNF forms of templates and stretchy shapes: the writers of
// their parameter lists and the readers that rebuild them.  Internal to the
// QNF writer and reader.
#include <string>
#include <string_view>
#include <vector>

#include "model/CEq.h"
#include "model/EqTypes.h"

namespace qnf {

class Reader;

// Appends the parameter list "(kind,...)" of a template; throws 'asrt' when
// the node is not a template of a known kind.
void save_template_params(std::string& o, CEq* node);
// Appends the parameter list "(shape,...)" of a stretchy shape.
void save_variable_params(std::string& o, CEq* node);

// Reads the body of a template of the given kind (the reader's cursor stands
// at the start of the body); null on malformed input (nothing is left
// allocated).
CEq* load_template(Reader& r, const std::vector<std::string_view>& values, EQSIZE size);
// Builds a stretchy shape from its parameters; null when the form is refused.
CEq* load_variable(const std::vector<std::string_view>& values, EQSIZE size);

} // namespace qnf
