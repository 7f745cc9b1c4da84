#pragma once
// Small equations that show one template kind, one stretchy shape or one
// frame style each, as QNF text.
#include <string>
#include <vector>

namespace qnrender {

struct Sample {
    std::string name; // file name without extension
    std::string qnf;
};

std::vector<Sample> template_samples();
std::vector<Sample> shape_samples();
std::vector<Sample> frame_samples();
// The equations of the golden pictures: a few of each family.
std::vector<Sample> golden_samples();

} // namespace qnrender
