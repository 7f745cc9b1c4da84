#pragma once
// A table of import cases: bytes in, QNF content (or "ERR code place")
// out.  With MT_DUMP=1 in the environment the tables print what they get,
// in the form of the table, for a reviewed update.
#include "tests/mathtype/MathTypeTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace mttest {

struct Case {
    std::string name;
    mtefgen::Bytes bytes;
    std::string expected;
    st_import_param param = Param();
    std::string warning = ""; // a text the warnings must hold, when not empty
};

inline void RunCases(const std::vector<Case>& cases) {
    Install();
    const bool dump = std::getenv("MT_DUMP") != nullptr;
    for (const Case& c : cases) {
        const std::string got = Import(c.bytes, c.param);
        if (dump) {
            std::string quoted;
            for (char ch : got) {
                if (ch == '\\' || ch == '"') quoted += '\\';
                quoted += ch;
            }
            std::printf("%s => \"%s\"  [%s]\n", c.name.c_str(), quoted.c_str(), Warnings().c_str());
            continue;
        }
        EXPECT_EQ(got, c.expected) << c.name;
        if (!c.warning.empty()) {
            EXPECT_NE(Warnings().find(c.warning), std::string::npos) << c.name << ": " << Warnings();
        }
    }
}

// An MTEF 5 equation: the header, one line holding what `body` writes.
inline mtefgen::Bytes Eq5(const std::function<void(mtefgen::Mtef5&)>& body) {
    mtefgen::Mtef5 m;
    m.Header().Line();
    body(m);
    m.End().End();
    return m.Data();
}

// An MTEF 3 equation: the header, one line holding what `body` writes.
inline mtefgen::Bytes Eq3(const std::function<void(mtefgen::Mtef3&)>& body) {
    mtefgen::Mtef3 m;
    m.Header().Line();
    body(m);
    m.End().End();
    return m.Data();
}

} // namespace mttest
