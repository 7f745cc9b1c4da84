#pragma once

// GCC 12 reports -Wrestrict for "text" + std::string temporaries at -O2 and
// above (a known false positive inside std::string::insert); the element
// writers build their text that way throughout.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

// The parts of the conversion engine core and of the XML document wrapper
// that the element classes build on, gathered in one place.

#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlLineString.h"
#include "MathMLConvert/core/CMlParams.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlTemplate.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "foundation/CMlError.h"

#include "foundation/CMlXMLDocument.h"
