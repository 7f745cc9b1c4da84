#pragma once
// Helpers of the layout tests: building trees, copying them, comparing their
// geometry, and random trees and edits.
#include <random>
#include <string>
#include <vector>

#include "layout/CEqLayout.h"
#include "model/CEq.h"
#include "model/CEqn.h"

namespace lt {

// ---- building ----
CEq* box(EQSIZE size = 0);
CEq* ch(unsigned code);
CEq* sym(const char* name);
void append(CEq* parent, CEq* child);
// Rebuilds the child indexes of a subtree (children, phantom contents).
void reindex(CEq* n);
// A template of a kind built by the model's builders with a valid shape.
CEq* makeTemplate(unsigned kind, std::mt19937& rng);
// Appends the characters of text to a box.
void appendText(CEq* b, const char* text);

// ---- copying and comparing ----
CEq* cloneTree(CEq* n);
// Empty when every rectangle, ink frame and baseline is the same.
std::string geometryDiff(CEq* a, CEq* b, const std::string& path = "root");
std::string dumpTree(CEq* n, int depth = 0);
// Lays a fresh copy of the tree out in full and compares it with the tree
// (empty when they agree).
std::string compareWithFresh(CEqn& eqn, CEq* root);

// ---- random trees and edits ----
struct RandomTree {
    explicit RandomTree(unsigned seed) : rng(seed) {}
    std::mt19937 rng;
    int nodes = 0;
    // Fills a box with up to n random items, nesting templates to a depth.
    void fill(CEq* b, int n, int depth);
    CEq* randomLeaf();
    CEq* randomItem(int depth);
};

// All boxes of a tree that a user can type into (rows, slots, lines, cells,
// phantom contents).
void collectBoxes(CEq* n, std::vector<CEq*>& out);

// One random edit; returns the node to mark for layout.
CEq* randomEdit(CEqLayout& lay, RandomTree& r, CEq* root, std::string& what);

} // namespace lt
