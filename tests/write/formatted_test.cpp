#include "support/sandbox.h"
#include "support/unit.h"

namespace qarnel::testing {
namespace {

using Write = Sandbox;

TEST_F(Write, ConnectsAUnitByDefault) {
  Unit unit(10);
  EXPECT_EQ(unit.write("(A,I3,F6.2)", Items().text("x").value(1).value(2.5)), 0);
  EXPECT_EQ(unit.write_list(Items().text("x =").value(1.5F)), 0);
  EXPECT_EQ(read_file("fort.10"), "x  1  2.50\r\n x =   1.500000    \r\n");
  EXPECT_EQ(Unit(FOR_UNIT_PRINT).write_list(Items().text("hello")), 0);
  EXPECT_EQ(unit.close(), 0);
}

}  // namespace
}  // namespace qarnel::testing
