// The engine numbers its symbols 0..715 in a table of 741 rows; the equation
// model keeps its own 716 rows sorted by name.  The two numberings differ and
// must never be mixed.
#include "MathMLConvert/core/CMlEntities.h"
#include "model/CEqn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MlTwoSymbolTables, CountsAndNumberingsStayApart) {
    ASSERT_EQ(EQ_SYMBOL_COUNT, 716u);
    EXPECT_STREQ(CEqn::m_EqSymbolTbl[54].name, "\\Vert");
    EXPECT_STREQ(CEqn::m_EqSymbolTbl[609].name, "\\sum");

    ASSERT_EQ(CMlEntities::GetSymbolRowCount(), 741);
    EXPECT_STREQ(CMlEntities::GetSymbolRow(CMlEntities::GetFirstSymbolRow(54)).szName, "acute");
    EXPECT_STREQ(CMlEntities::GetSymbolRow(CMlEntities::GetFirstSymbolRow(450)).szName, "sum");
    EXPECT_EQ(CMlEntities::GetFirstSymbolRow(716), -1);
    uint32_t packages = 0;
    EXPECT_NE(CMlEntities::GetSymbolLatex(609, 0xFFF, packages), "\\sum") << "engine symbol 609 is not the sum";
}

} // namespace
