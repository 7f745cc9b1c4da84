#pragma once
// Two small helpers of the MathType template readers.
#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlTemplate.h"

namespace mtefutil {

// Makes an element, hands it to its container and gives it its style.
template <typename Element, typename... Args>
Element* Make(CMlTemplate* container, const CMlAttribute& style, Args... args) {
    auto* element = new Element(args...);
    container->AddChild(element);
    element->SetAttribute(style);
    return element;
}

// Row number `index` of an element (its rows are its children, in the
// order its constructor made them).
inline CMlTemplate* Row(CMlTemplate* element, int index) { return static_cast<CMlTemplate*>(element->GetChild(index)); }

} // namespace mtefutil
