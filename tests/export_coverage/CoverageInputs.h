#pragma once
// The equations of the export coverage tests: every palette cell as the
// editor builds it, and every template kind of the gallery, with each slot
// holding marker letters that no writer writes of its own.
#include <string>
#include <vector>

namespace coverage {

struct Input {
    std::string name;                 // "palette 6 cell 0 Do_Integral_1", "gallery template_30"
    std::string qnf;                  // the whole document, as Copy As takes it from the editor
    std::string baseline;             // the same document with only the outer markers: no cell
    std::vector<std::string> markers; // the marker words, outer ones first
};

// A marker word: "q", one or two letters that are neither "q" nor "j", "j".
// Neighbouring markers never make another one ("qajqbj" holds "qaj" and "qbj"
// only), and no writer writes a word of that shape.
std::string Marker(size_t index);

// Every palette cell that builds something (a cell that opens a dialog
// builds nothing), then every template kind of the gallery.
const std::vector<Input>& Inputs();

} // namespace coverage
