/*
 * Keeps payload pointers in a balanced binary tree below a payload-free head, so replacing the
 * root is an ordinary change of a left link. Nodes have no parent links: insertion carries the
 * last few nodes of its path, and rotations find the link to change by comparing a key again.
 * Insertion repairs colours while descending, whereas deletion first finds its node and recolours
 * the path only when a black leaf must go.
 */
#include "foundation/RBTree.h"

namespace {

bool isRed(const rb_tree_t* n) { return n && n->red; }

// True when the key's side of n is the left one: always for the head,
// else when the key orders before n's payload.  Equal keys go right.
bool goesLeft(const rb_tree_t* head, const rb_tree_t* n, const void* key, rb_compare_fn compare) {
    return n == head || compare(key, n->data) < 0;
}

// Returns the link itself, so assigning to the result relinks the tree.
rb_tree_t*& childOnSide(rb_tree_t* head, rb_tree_t* n, const void* key, rb_compare_fn compare) {
    return goesLeft(head, n, key, compare) ? n->left : n->right;
}

} // namespace

rb_tree_t* rb_make_node() { return reinterpret_cast<rb_tree_t*>(new_ptr_clear(sizeof(rb_tree_t))); }

rb_tree_t* rb_search(rb_tree_t* head, const void* key, rb_compare_fn compare) {
    if (!head || !key || !compare) return nullptr;
    rb_tree_t* x = head->left;
    while (x) {
        short r = compare(key, x->data);
        if (r == 0) return x;
        x = r < 0 ? x->left : x->right;
    }
    return nullptr;
}

// Changes links only; callers set the colours. Null means that the child or grandchild on the
// key's side is missing, and nothing has changed.
rb_tree_t* rb_rotate(rb_tree_t* head, rb_tree_t* y, const void* key, rb_compare_fn compare) {
    if (!head || !y || !key || !compare) return nullptr;
    rb_tree_t*& slot = childOnSide(head, y, key, compare);
    rb_tree_t* c = slot;
    if (!c) return nullptr;
    rb_tree_t* g;
    if (compare(key, c->data) < 0) {
        g = c->left;
        if (!g) return nullptr;
        c->left = g->right;
        g->right = c;
    } else {
        g = c->right;
        if (!g) return nullptr;
        c->right = g->left;
        g->left = c;
    }
    slot = g;
    return g;
}

bool rb_insert(rb_tree_t* head, void* v, rb_compare_fn compare) {
    if (!head || !v || !compare) return false;
    rb_tree_t* gg = head;
    rb_tree_t* g = head;
    rb_tree_t* p = head;
    rb_tree_t* x = head->left;
    while (x) {
        // Splits already made higher up remain after this refusal, but they leave a valid tree.
        if (compare(v, x->data) == 0) return false;
        if (isRed(x->left) && isRed(x->right)) {
            // Split a 4-node on the way down.
            x->red = 1;
            x->left->red = 0;
            x->right->red = 0;
            // The root is black, so a red p has a real node g above it, and gg is at least the
            // head.
            if (isRed(p)) {
                g->red = 1;
                if (goesLeft(head, g, v, compare) != goesLeft(head, p, v, compare)) p = rb_rotate(head, g, v, compare);
                x = rb_rotate(head, gg, v, compare);
                x->red = 0;
            }
            head->left->red = 0;
        }
        gg = g;
        g = p;
        p = x;
        x = childOnSide(head, x, v, compare);
    }
    // May throw; nothing is linked yet, so the tree stays valid and the caller keeps the payload.
    rb_tree_t* n = rb_make_node();
    n->data = v;
    n->red = 1;
    childOnSide(head, p, v, compare) = n;
    if (isRed(p)) {
        g->red = 1;
        // An inner grandchild needs two rotations. Adding 20 below red 10, the left child of black
        // 30, first lifts 20 over 10, then over 30; 20 ends black with red children 10 and 30.
        if (goesLeft(head, g, v, compare) != goesLeft(head, p, v, compare)) rb_rotate(head, g, v, compare);
        rb_tree_t* top = rb_rotate(head, gg, v, compare);
        top->red = 0;
    }
    head->left->red = 0;
    return true;
}

// Returns the parent of the deepest path node that is red or has a red child off the path. Below
// that node the path offers no red to borrow; null means there was none at all.
rb_tree_t* rb_find_seed(rb_tree_t* head, const void* key, rb_compare_fn compare) {
    if (!head || !key || !compare) return nullptr;
    rb_tree_t* seed = nullptr;
    rb_tree_t* prev = head;
    rb_tree_t* n = head->left;
    while (n) {
        bool left = compare(key, n->data) < 0;
        rb_tree_t* off = left ? n->right : n->left;
        if (n->red || isRed(off)) seed = prev;
        prev = n;
        n = left ? n->left : n->right;
    }
    return seed;
}

// Pushes a red node down the key's path until it reaches the leaf. An equal key steers right,
// which lets rb_delete pass a successor's payload that is already copied into the upper node.
void rb_make_leaf(rb_tree_t* head, const void* key, rb_compare_fn compare) {
    if (!head || !key || !compare || !head->left) return;
    rb_tree_t* s = rb_find_seed(head, key, compare);
    rb_tree_t* t;
    if (!s) {
        t = head->left;
        // With no red to borrow, the root turns red, which lowers the black height equally on
        // every path.
        t->red = 1;
        s = head;
    } else if (s == head) {
        t = head->left;
    } else {
        t = childOnSide(head, s, key, compare);
    }
    if (!t->red) {
        // Its child off the path is red: lift it above t.
        rb_tree_t* o = compare(key, t->data) < 0 ? t->right : t->left;
        t->red = 1;
        o->red = 0;
        // Steering by o's own payload makes the rotation pick o; s becomes o, the new parent of t.
        s = rb_rotate(head, s, o->data, compare);
    }
    rb_tree_t* p = s;
    rb_tree_t* x = t;
    while (x->left && x->right) {
        // Here x is red and both children are black. Swapping the colours keeps the black count
        // and moves the red one level down.
        x->red = 0;
        x->left->red = 1;
        x->right->red = 1;
        if (compare(key, x->data) < 0) {
            rb_tree_t* sib = x->right;
            // A red child of the sibling would now sit below a red node. The inner one is lifted
            // twice, the outer one once, and x keeps its child on the path either way.
            if (isRed(sib->left)) {
                sib->red = 0;
                rb_rotate(head, x, sib->left->data, compare);
                rb_rotate(head, p, x->right->data, compare);
            } else if (isRed(sib->right)) {
                sib->right->red = 0;
                rb_rotate(head, p, sib->data, compare);
            }
            p = x;
            x = x->left;
        } else {
            rb_tree_t* sib = x->left;
            if (isRed(sib->right)) {
                sib->red = 0;
                rb_rotate(head, x, sib->right->data, compare);
                rb_rotate(head, p, x->left->data, compare);
            } else if (isRed(sib->left)) {
                sib->left->red = 0;
                rb_rotate(head, p, sib->data, compare);
            }
            p = x;
            x = x->right;
        }
    }
}

bool rb_delete(rb_tree_t* head, const void* key, rb_compare_fn compare, rb_dispose_fn dispose) {
    if (!head || !key || !compare) return false;
    rb_tree_t* parent = head;
    rb_tree_t* x = head->left;
    while (x) {
        short r = compare(key, x->data);
        if (r == 0) break;
        parent = x;
        x = r < 0 ? x->left : x->right;
    }
    if (!x) return false;

    // Saved because x may take over the successor's payload below.
    void* f = x->data;
    rb_tree_t* t = x;
    const void* steer = key;
    if (x->left && x->right) {
        parent = x;
        t = x->right;
        while (t->left) {
            parent = t;
            t = t->left;
        }
        x->data = t->data;
        steer = t->data;
    }
    rb_tree_t* c = t->left ? t->left : t->right;
    if (c) {
        // A lone child is a red leaf, so blackening it makes up for the black node it replaces.
        c->red = 0;
    } else if (!t->red) {
        rb_make_leaf(head, t->data, compare);
    }
    // Done before unlinking, since removing the last node leaves head->left null.
    head->left->red = 0;
    // The pass rotates nodes above the leaf but never changes its parent, so parent is still
    // right. Equality means the direct right child, whose payload was just copied into parent.
    if (parent == head || compare(steer, parent->data) < 0)
        parent->left = c;
    else
        parent->right = c;
    // The freed node may be the successor's, so node pointers from earlier searches do not survive
    // a deletion.
    dispose_ptr(t);
    // Comes last, after the final comparison, as the key may lie inside this payload.
    if (dispose && f) dispose(f);
    return true;
}

// The recursion goes no deeper than the tree's height. A head's null payload is not handed to
// dispose.
void rb_dispose(rb_tree_t* node, rb_dispose_fn dispose) {
    if (!node) return;
    rb_dispose(node->left, dispose);
    rb_dispose(node->right, dispose);
    if (dispose && node->data) dispose(node->data);
    dispose_ptr(node);
}
