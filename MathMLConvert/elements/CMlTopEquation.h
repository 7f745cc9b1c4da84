#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// The root of every element tree.
class CMlTopEquation : public CMlTemplate {
public:
    CMlTopEquation();

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
};
