#pragma once
// The corpora the peer benchmarks share: our own formula files and the
// formulas of KaTeX's accessibility tests, read from the installed package.
#include <string>
#include <vector>

namespace peers {

// Where tools/deps.sh installs the peers' npm packages (QN_NODE_MODULES wins).
std::string node_modules();

// The lines of a file that are not empty.
std::vector<std::string> non_empty_lines(const std::string& path);

// The first argument of every renderA11yString("...") call in KaTeX's
// accessibility tests, with the string's escapes undone; each formula once.
std::vector<std::string> katex_a11y_formulas(const std::string& node_modules);

// The texts as a JSON array of strings, for the node scripts.
std::string json_array(const std::vector<std::string>& texts);

} // namespace peers
