#pragma once
// The per-kind QNF forms of templates and stretchy shapes: the writers of
// their parameter lists and the readers that rebuild them.  Internal to the
// QNF writer and reader.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/CEq.h"
#include "model/EqTypes.h"

namespace qnf {

class Reader;

// The numbers of a parameter list "(kind,...)".
struct ParamList {
    static constexpr size_t kMax = 6;
    long long value[kMax];
    size_t count = 0;
};
// The parameter list of a template; throws 'asrt' when the node is not a
// template of a known kind.
ParamList template_params(CEq* node);
// The parameter list "(shape,...)" of a stretchy shape.
ParamList variable_params(CEq* node);

// Reads the body of a template of the given kind (the reader's cursor stands
// at the start of the body); null on malformed input (nothing is left
// allocated).  `kind` is the first value, already read as a number of a
// known form.
CEq* load_template(Reader& r, const std::vector<std::string_view>& values, EQTEMP kind, EQSIZE size);
// Builds a stretchy shape from its parameters; null when the form is refused.
// `inPart` (when given) is set when a value could be taken only in part (an
// integral sign's count beyond the signs drawn, held as the nearest count).
CEq* load_variable(std::span<const std::string_view> values, EQSIZE size, bool inTemplate = false,
                   bool* inPart = nullptr);

} // namespace qnf
