/*
 * Checks a red-black tree of untyped payloads, ordered and disposed of through callbacks, against
 * std::set and std::map models. The tree hangs from a head node that carries no payload: the real
 * root is head->left. The fixture owns the int payloads, so the tree frees only its nodes while
 * countDispose records what was handed back. checkAgainst ties the tests together by verifying
 * links, colours, order and height after a change. The last test covers the typed wrapper, whose
 * callback really deletes its payloads.
 */
#include "foundation/RBTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// Payloads are ints owned by the test; the callbacks order and count them.
short compareInts(const void* key, const void* payload) {
    // The result is -1, 0 or 1. Returning a - b could overflow, and narrowing to short could lose
    // the order: 65536 - 0 would become 0 and read as equal.
    int a = *static_cast<const int*>(key);
    int b = *static_cast<const int*>(payload);
    return static_cast<short>((a > b) - (a < b));
}

// Lets a plain function callback reach the running test's counts; the fixture sets it in SetUp and
// clears it in TearDown.
std::map<int, int>* gDisposed = nullptr;

// Counts but does not free, because the ints belong to the fixture's storage.
void countDispose(void* payload) {
    if (gDisposed) ++(*gDisposed)[*static_cast<int*>(payload)];
}

// Checks the red-black invariants below a node; returns its black height or
// -1 (with a test failure) when they do not hold.
int blackHeight(const rb_tree_t* n, const int* lo, const int* hi) {
    // An empty subtree counts as one black level, so an empty tree gives 1 and passes the caller's
    // test for a value above 0.
    if (!n) return 1;
    int v = *static_cast<const int*>(n->data);
    // The bounds are strict, so an equal value in a subtree is an error too. They come from all
    // ancestors, not just the parent, which catches a value misplaced several levels down.
    if ((lo && v <= *lo) || (hi && v >= *hi)) {
        ADD_FAILURE() << "order broken at " << v;
        return -1;
    }
    if (n->red && ((n->left && n->left->red) || (n->right && n->right->red))) {
        ADD_FAILURE() << "red node " << v << " has a red child";
        return -1;
    }
    int l = blackHeight(n->left, lo, &v);
    int r = blackHeight(n->right, &v, hi);
    if (l < 0 || r < 0) return -1;
    if (l != r) {
        ADD_FAILURE() << "black heights differ below " << v;
        return -1;
    }
    // Only black nodes add a level: a black root with two red leaves gets 1 from each side and
    // returns 2.
    return l + (n->red ? 0 : 1);
}

int height(const rb_tree_t* n) { return n ? 1 + std::max(height(n->left), height(n->right)) : 0; }

// One tree with its int payloads, compared against std::set after each step.
class RBTreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        head = rb_make_node();
        gDisposed = &disposed;
    }
    void TearDown() override {
        // A null callback leaves the payloads to storage, which frees them when the fixture is
        // destroyed.
        rb_dispose(head, nullptr);
        gDisposed = nullptr;
    }

    // Makes one int per value and keeps it for the whole test, so the same value always has the
    // same address. Tests can then compare node->data by pointer, and a deleted value can still
    // serve as a key.
    int* payload(int v) {
        auto it = storage.find(v);
        if (it == storage.end()) it = storage.emplace(v, std::make_unique<int>(v)).first;
        return it->second.get();
    }

    // A failed ASSERT here leaves only this helper, not the test that called it, so a long loop
    // has to look at HasFailure itself.
    void checkAgainst(const std::set<int>& expected) {
        const rb_tree_t* root = head->left;
        EXPECT_EQ(head->data, nullptr);
        EXPECT_EQ(head->right, nullptr);
        if (root) {
            EXPECT_EQ(root->red, 0) << "root must be black";
        }
        ASSERT_GT(blackHeight(root, nullptr, nullptr), 0);
        std::vector<int> walked;
        rb_walk(head, [&](void* p) { walked.push_back(*static_cast<int*>(p)); });
        ASSERT_EQ(walked, std::vector<int>(expected.begin(), expected.end()));
        // A red-black tree of n nodes is at most 2 * log2(n + 1) high. For 7 nodes that is 6, for
        // 1000 about 19.9; the 1 added below makes up for the cut to int, giving 7 and 20.
        double bound = 2.0 * std::log2(static_cast<double>(expected.size()) + 1.0);
        EXPECT_LE(height(root), static_cast<int>(bound) + 1);
    }

    rb_tree_t* head = nullptr;
    std::map<int, std::unique_ptr<int>> storage;
    std::map<int, int> disposed;
};

TEST_F(RBTreeFixture, FirstInsertBecomesBlackRoot) {
    EXPECT_TRUE(rb_insert(head, payload(5), compareInts));
    ASSERT_NE(head->left, nullptr);
    EXPECT_EQ(head->left->data, payload(5));
    EXPECT_EQ(head->left->red, 0);
}

TEST_F(RBTreeFixture, AscendingAndDescendingRunsStayBalanced) {
    std::set<int> expected;
    for (int v = 1; v <= 1000; ++v) {
        ASSERT_TRUE(rb_insert(head, payload(v), compareInts));
        expected.insert(v);
        checkAgainst(expected);
    }
    for (int v = -1; v >= -1000; --v) {
        ASSERT_TRUE(rb_insert(head, payload(v), compareInts));
        expected.insert(v);
    }
    checkAgainst(expected);
}

TEST_F(RBTreeFixture, DuplicateIsRefusedAndTreeUnchanged) {
    std::set<int> expected;
    for (int v : {4, 2, 6, 1, 3, 5, 7}) {
        rb_insert(head, payload(v), compareInts);
        expected.insert(v);
    }
    // An equal value at another address, so the pointer check below can tell which of the two the
    // tree holds.
    int dup = 3;
    EXPECT_FALSE(rb_insert(head, &dup, compareInts));
    checkAgainst(expected);
    rb_tree_t* found = rb_search(head, &dup, compareInts);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->data, payload(3)); // the stored payload, not the refused one
}

TEST_F(RBTreeFixture, DeletingTheOnlyNodeEmptiesTheTree) {
    rb_insert(head, payload(9), compareInts);
    int key = 9;
    EXPECT_TRUE(rb_delete(head, &key, compareInts, countDispose));
    EXPECT_EQ(head->left, nullptr);
    EXPECT_EQ(disposed[9], 1);
    EXPECT_FALSE(rb_delete(head, &key, compareInts, countDispose));
}

TEST_F(RBTreeFixture, DeletingANodeWithTwoChildrenKeepsItsNodeWithTheSuccessor) {
    // This order builds a full tree of three levels with 20 on top, whose next larger value is 25.
    for (int v : {20, 10, 30, 5, 15, 25, 35}) rb_insert(head, payload(v), compareInts);
    int key = 20;
    // The node pointer is kept across the delete and read afterwards, which works because the
    // payload is replaced and the node at the top stays.
    rb_tree_t* node = rb_search(head, &key, compareInts);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->left && node->right);
    EXPECT_TRUE(rb_delete(head, &key, compareInts, countDispose));
    EXPECT_EQ(node->data, payload(25)); // the successor's payload moved up
    EXPECT_EQ(disposed[20], 1);
    EXPECT_EQ(disposed[25], 0);
    checkAgainst({5, 10, 15, 25, 30, 35});
    EXPECT_EQ(rb_search(head, &key, compareInts), nullptr);
}

TEST_F(RBTreeFixture, NullArgumentsFail) {
    int v = 1;
    EXPECT_FALSE(rb_insert(nullptr, &v, compareInts));
    EXPECT_FALSE(rb_insert(head, nullptr, compareInts));
    EXPECT_FALSE(rb_insert(head, &v, nullptr));
    EXPECT_EQ(rb_search(nullptr, &v, compareInts), nullptr);
    EXPECT_EQ(rb_search(head, nullptr, compareInts), nullptr);
    EXPECT_FALSE(rb_delete(head, &v, nullptr, nullptr));
    EXPECT_FALSE(rb_delete(nullptr, &v, compareInts, nullptr));
    EXPECT_EQ(rb_rotate(nullptr, head, &v, compareInts), nullptr);
    rb_dispose(nullptr, countDispose);
}

// Random inserts and deletes against std::set, invariants after every step;
// every payload that leaves reaches dispose exactly once.
TEST_F(RBTreeFixture, RandomInsertsAndDeletesMatchStdSet) {
    for (unsigned seed : {1u, 7u, 42u, 2024u}) {
        rb_dispose(head, nullptr);
        head = rb_make_node();
        disposed.clear();
        std::mt19937 rng(seed);
        // Only 300 values for 3000 steps, so refused duplicates and deletes of absent values come
        // up often.
        std::uniform_int_distribution<int> value(0, 299);
        std::set<int> expected;
        std::map<int, int> removed;
        for (int step = 0; step < 3000; ++step) {
            int v = value(rng);
            // Two steps in three insert, on average, which keeps the tree well filled while
            // deletes go on.
            if (rng() % 3 != 0) {
                bool inserted = rb_insert(head, payload(v), compareInts);
                EXPECT_EQ(inserted, expected.insert(v).second);
            } else {
                bool deleted = rb_delete(head, payload(v), compareInts, countDispose);
                bool had = expected.erase(v) == 1;
                EXPECT_EQ(deleted, had) << "seed " << seed << " step " << step;
                if (had) ++removed[v];
            }
            checkAgainst(expected);
            // Stops at the first broken step instead of reporting it again for thousands more;
            // TearDown still disposes of the tree.
            if (HasFailure()) return;
        }
        // Empty the tree in random order.
        std::vector<int> rest(expected.begin(), expected.end());
        std::shuffle(rest.begin(), rest.end(), rng);
        for (int v : rest) {
            ASSERT_TRUE(rb_delete(head, payload(v), compareInts, countDispose));
            expected.erase(v);
            ++removed[v];
            checkAgainst(expected);
            ASSERT_EQ(rb_search(head, payload(v), compareInts), nullptr);
        }
        EXPECT_EQ(head->left, nullptr);
        // Both maps hold a count per value, as a value can be inserted and deleted several times;
        // a missed or doubled dispose makes them differ.
        EXPECT_EQ(disposed, removed);
    }
}

TEST_F(RBTreeFixture, DisposeHandsEveryPayloadOnceOrNone) {
    for (int v = 0; v < 50; ++v) rb_insert(head, payload(v), compareInts);
    rb_dispose(head, countDispose);
    // The old head must not be used after rb_dispose, and both the next inserts and TearDown need
    // one.
    head = rb_make_node();
    EXPECT_EQ(disposed.size(), 50u);
    for (auto& [v, n] : disposed) EXPECT_EQ(n, 1) << v;

    disposed.clear();
    for (int v = 0; v < 50; ++v) rb_insert(head, payload(v), compareInts);
    rb_dispose(head, nullptr); // payloads stay with their owner
    head = rb_make_node();
    EXPECT_TRUE(disposed.empty());
}

struct Named {
    int key;
    static int freed;
};
int Named::freed = 0;

TEST(HRBTree, OwnsItsPayloadsThroughTheDisposeCallback) {
    Named::freed = 0;
    {
        HRBTree<Named> tree(
            [](const void* k, const void* p) -> short {
                // The key is a plain int in Search and Delete, but Insert has only the Named
                // itself to go by. Reading an int works for both because key is the first member
                // of Named.
                int a = *static_cast<const int*>(k);
                int b = static_cast<const Named*>(p)->key;
                return static_cast<short>((a > b) - (a < b));
            },
            [](void* p) {
                ++Named::freed;
                delete static_cast<Named*>(p);
            });
        EXPECT_TRUE(tree.IsEmpty());
        for (int v : {3, 1, 2}) EXPECT_TRUE(tree.Insert(new Named{v}));
        auto* dup = new Named{2};
        EXPECT_FALSE(tree.Insert(dup));
        // Deleted directly, not through the callback, so freed is still 0 here.
        delete dup; // a refused payload stays with its owner
        int key = 2;
        ASSERT_NE(tree.Search(&key), nullptr);
        EXPECT_EQ(tree.Search(&key)->key, 2);
        std::vector<int> order;
        tree.ForEach([&](Named* n) { order.push_back(n->key); });
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(tree.Delete(&key));
        EXPECT_EQ(Named::freed, 1);
        // Disposes of the two payloads left, taking freed from 1 to 3, and leaves a tree that can
        // be filled again. The destructor then accounts for the fourth.
        tree.rb_init();
        EXPECT_EQ(Named::freed, 3);
        EXPECT_TRUE(tree.IsEmpty());
        EXPECT_TRUE(tree.Insert(new Named{8}));
    }
    EXPECT_EQ(Named::freed, 4);
}

} // namespace
