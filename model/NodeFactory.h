#pragma once
// The node factory (the only place where nodes are allocated), the linking,
// unlinking and freeing of nodes, and the accents of characters.
#include <cstddef>

#include "model/CEq.h"
#include "model/EqTypes.h"

// ---- factory ----
CEq* eq_create_node();
CEq* eq_create_node_normal();
CEq* eq_create_node_box(EQBOX box);
CEq* eq_create_node_align_box(EQALIGN_H h, EQALIGN_V v);
CEq* eq_create_node_template(EQTEMP kind, bool vline = false);
CEq* eq_create_node_space(char kind, unsigned int value);
CEq* eq_create_node_char(EQCHAR kind, unsigned short code);
// A character node with a style its maker has worked out.
CEq* eq_create_node_char_as(EQCHAR kind, unsigned short code, EQSTYLE style);
// Whether the symbol row is a Greek letter drawn in the small (`lower`) or
// the capital Greek style.
bool eq_greek_symbol(unsigned row, bool lower);
CEq* eq_create_node_integral(EQINTEGRAL kind, int count);
CEq* eq_create_node_accent(EQACCENT position, ACCENT accent);
CEq* eq_create_node_variable(EQVARIABLE shape, short parameter);

// Symbol row of an accent kind; false for kinds above 29.
bool eq_get_accent_idx(ACCENT accent, unsigned& row);

// ---- linking ----
CEq* eq_set_leaf(CEq* parent, CEq* list);
CEq* eq_set_append(CEq* node, CEq* list);
// Links the list (from its first node) after the parent's last child, or makes
// it the parent's children when it has none; every member gets the parent as
// its parent. Child indexes are not touched. Returns the parent.
CEq* eq_append_child(CEq* parent, CEq* list);
CEq* eq_set_insert_next(CEq* node, CEq* list);
CEq* eq_set_insert_prev(CEq* node, CEq* list);
CEq* eq_set_box(CEq* box, CEq* src);
CEq* eq_make_multibox(CEq* node);

// ---- unlinking and freeing ----
void eq_dispose_all(CEq* node);
void eq_delete_all(CEq* node);
CEq* eq_delete_list(CEq* node);
CEq* eq_delete(CEq* node);

// ---- accents ----
void eq_set_left_accent(CEq* ch, CEq* acc);
void eq_set_right_accent(CEq* ch, CEq* acc);
void eq_set_upper_accent(CEq* ch, CEq* acc);
void eq_set_lower_accent(CEq* ch, CEq* acc);
void eq_set_through_accent(CEq* ch, CEq* acc);
// Attaches `acc` to `ch` at the position its kind names (left, right, upper,
// lower, through); false, with nothing done, for any other position.
bool eq_set_accent_at_position(CEq* ch, CEq* acc);
CEq* eq_make_left_accent(CEq* ch, ACCENT accent);
CEq* eq_make_right_accent(CEq* ch, ACCENT accent);
CEq* eq_make_upper_accent(CEq* ch, ACCENT accent);
CEq* eq_make_through_accent(CEq* ch, ACCENT accent);
CEq* eq_remove_accent(CEq* ch);

// Number of nodes that the factory has made and not yet freed on the calling
// thread (node caps of loads, leak checks in tests; a node made on one thread
// and freed on another counts up on the first and down on the second).
namespace qn_node_count {
// The count itself, kept by NodeFactory.cpp; read inline, as a load asks for
// it at every object it reads.
extern constinit thread_local long liveNodes;
} // namespace qn_node_count
inline long eq_live_node_count() { return qn_node_count::liveNodes; }
// Bytes of one node.
size_t eq_node_size();
