// The function names of the automatic math style, under the model's names;
// the list itself lives in foundation/ so that the conversion engine, which
// does not use the model, finds the same names.
#pragma once

#include "foundation/FunctionNames.h"

namespace qn_model {

using qn::eq_is_function_str;
using qn::function_list;
using qn::FunctionList;
using qn::FunctionName;
using qn::kFunctionCount;
using qn::m_FunctionTbl;

} // namespace qn_model
