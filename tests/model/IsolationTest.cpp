// Two documents side by side, and two threads at once: neither sees the
// other's settings, writer flag, preferences or formatting scratch.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/HString.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "tests/TestPaths.h"

namespace {

// A fixed clock, so that texts written at different moments compare equal.
struct FixedClock {
    FixedClock() : saved(qn_model::hooks()) {
        qn_model::hooks().localTime = [](int& mo, int& d, int& y, int& h, int& mi, int& s) {
            mo = 12, d = 12, y = 2026, h = 17, mi = 30, s = 5;
        };
    }
    ~FixedClock() { qn_model::hooks() = saved; }
    qn_model::ModelHooks saved;
};

std::string qnf_with_spacing(const char* entry4) {
    return std::string("\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\SETTING\r{\r\\SPACING(4,1,") + entry4 +
           ")\r\\SIZE(0,2,14)\r}\r\\CONTENT\r{\r\\B{\\C(x)}\r}\r";
}

std::string worked_example() {
    std::ifstream f(qntest::TestDataDir() + "/model/worked_example.qnf", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A document: its own equation object with the tree of one QNF text.
struct Doc {
    CEqn eqn;
    bool load(const std::string& text) {
        CEq* root = eqn.eq_load(text, 0);
        if (!root) return false;
        eqn.SetContent(root, 0);
        return true;
    }
};

TEST(Isolation, EachDocumentCopiesTheSettingsItLoaded) {
    FixedClock clock;
    // Loads interleaved as two open windows would do them: A loads, B loads,
    // then each takes its settings.
    Doc a, b;
    ASSERT_TRUE(a.load(qnf_with_spacing("33")));
    ASSERT_TRUE(b.load(qnf_with_spacing("77")));
    a.eqn.eq_load_style_copy();
    b.eqn.eq_load_style_copy();
    EXPECT_EQ(qn_model::unit_value(a.eqn.m_EqDefineSpaceTbl[kFracNumGap]), 33.0f);
    EXPECT_EQ(qn_model::unit_value(b.eqn.m_EqDefineSpaceTbl[kFracNumGap]), 77.0f);
    // Each writes its own table.
    EXPECT_NE(a.eqn.eq_save_all_text().find("\\SPACING(4,1,33)"), std::string::npos);
    EXPECT_NE(b.eqn.eq_save_all_text().find("\\SPACING(4,1,77)"), std::string::npos);
    // An equation that loaded nothing takes the last load of its thread.
    CEqn fresh;
    fresh.eq_load_style_copy();
    EXPECT_EQ(qn_model::unit_value(fresh.m_EqDefineSpaceTbl[kFracNumGap]), 77.0f);
}

TEST(Isolation, TwoThreadsKeepTheirOwnFlagsPreferencesLoadsAndScratch) {
    FixedClock clock;
    const std::string text = worked_example();
    ASSERT_FALSE(text.empty());
    Doc plainDoc;
    ASSERT_TRUE(plainDoc.load(text));
    CEqn::gUseQNFannoCompact = false;
    const std::string plain = plainDoc.eqn.eq_save_all_text();
    CEqn::gUseQNFannoCompact = true;
    const std::string compact = plainDoc.eqn.eq_save_all_text();
    CEqn::gUseQNFannoCompact = false;
    ASSERT_NE(plain, compact);

    const uint8_t appAlign = qn_model::prefs().fenceAlignDefault;
    struct Result {
        std::string written;
        uint8_t align = 0;
        float loaded = 0;
        long scratch = 0;
    };
    auto worker = [&](bool compactWriter, const char* spacing, Result& r) {
        // One worker turns the compact form on and puts preferences of its own
        // in force; the other changes nothing.
        qn_model::ModelPrefs own = qn_model::prefs();
        own.fenceAlignDefault = static_cast<uint8_t>(appAlign + 1);
        std::optional<qn_model::ScopedModelPrefs> scope;
        if (compactWriter) {
            scope.emplace(own);
            CEqn::gUseQNFannoCompact = true;
        }
        for (int i = 0; i < 50; ++i) {
            Doc d;
            if (!d.load(text)) return;
            r.written = d.eqn.eq_save_all_text();
            Doc s;
            if (!s.load(qnf_with_spacing(spacing))) return;
        }
        r.align = qn_model::prefs().fenceAlignDefault;
        r.loaded = qn_model::unit_value(CEqn::LastLoaded().space_tbl[kFracNumGap]);
        if (compactWriter) {
            HString big;
            big.copy("%s", std::string(40000, 'x').c_str()); // grows this thread's scratch block
        }
        r.scratch = HString::scratch_capacity();
    };
    Result r1, r2;
    std::thread t1(worker, true, "11", std::ref(r1));
    std::thread t2(worker, false, "22", std::ref(r2));
    t1.join();
    t2.join();
    EXPECT_EQ(r1.written, compact);
    EXPECT_EQ(r2.written, plain);
    EXPECT_EQ(r1.align, appAlign + 1);
    EXPECT_EQ(r2.align, appAlign);
    EXPECT_EQ(qn_model::prefs().fenceAlignDefault, appAlign);
    EXPECT_EQ(r1.loaded, 11.0f);
    EXPECT_EQ(r2.loaded, 22.0f);
    EXPECT_GT(r1.scratch, r2.scratch);
    EXPECT_FALSE(CEqn::gUseQNFannoCompact);
}

// Nodes made and freed on several threads at once, some freed on another
// thread than the one that made them: no node is handed out twice, and each
// keeps what was written into it until it is freed.  (The release build's
// node pool is what this checks; the address checker's build takes every
// node from the general allocator.)
TEST(Isolation, NodesOfSeveralThreadsAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kNodes = 5000;
    auto stamp = [](CEq* n, int t, int i) {
        n->m_Code = uint32_t(t);
        n->m_SubType = uint32_t(i);
        n->m_Baseline = t * 100000 + i;
    };
    auto intact = [](const CEq* n, int t, int i) {
        return n->m_Code == uint32_t(t) && n->m_SubType == uint32_t(i) && n->m_Baseline == t * 100000 + i;
    };
    // Each thread frees the nodes another thread made (if any), makes and
    // frees nodes by the thousand (so that its pool rebuilds its free list)
    // and keeps the last ones it made.
    auto work = [&](int t, std::vector<CEq*>* others, std::vector<CEq*>* mine, int* ok) {
        if (others) {
            for (CEq* n : *others) delete n;
            others->clear();
        }
        for (int round = 0; round < 4; ++round) {
            std::vector<CEq*> made;
            for (int i = 0; i < kNodes; ++i) {
                made.push_back(eq_create_node());
                stamp(made.back(), t, i);
            }
            for (int i = 0; i < kNodes; ++i)
                if (!intact(made[size_t(i)], t, i)) *ok = 0;
            for (CEq* n : made) delete n;
        }
        for (int i = 0; i < kNodes; ++i) {
            mine->push_back(eq_create_node());
            stamp(mine->back(), t, i);
        }
    };
    auto check = [&](const std::vector<std::vector<CEq*>>& kept) {
        std::set<const CEq*> seen;
        for (int t = 0; t < kThreads; ++t)
            for (int i = 0; i < kNodes; ++i) {
                const CEq* n = kept[size_t(t)][size_t(i)];
                EXPECT_TRUE(seen.insert(n).second) << "a node handed out twice";
                EXPECT_TRUE(intact(n, t, i)) << "thread " << t << ", node " << i;
            }
    };
    std::vector<std::vector<CEq*>> first(kThreads), second(kThreads);
    std::vector<int> ok(kThreads, 1);
    for (int phase = 0; phase < 2; ++phase) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(work, t, phase ? &first[size_t((t + 1) % kThreads)] : nullptr,
                                 phase ? &second[size_t(t)] : &first[size_t(t)], &ok[size_t(t)]);
        for (std::thread& th : threads) th.join();
        check(phase ? second : first);
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(ok[size_t(t)]) << t;
    for (std::vector<CEq*>& kept : second)
        for (CEq* n : kept) delete n;
}

} // namespace
