#pragma once
// Structural comparison of equation trees for the model tests.
#include <string>

#include "model/CEq.h"

// Empty when the two trees are equal; otherwise where they first differ.
std::string tree_diff(CEq* a, CEq* b, const std::string& path = "root");
// Number of nodes in a tree (children, accents, phantom contents, matrix lines).
long tree_count(CEq* n);
