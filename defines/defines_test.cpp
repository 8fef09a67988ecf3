/*
 * Tests the define table through the free functions on the process table and through separate
 * DefineTable objects. Because the process table is static and outlives each test, the fixture
 * empties it before and after every test. walk lists the entries from the head, with undefined
 * ones marked, so that order and state can be checked together.
 */
#include "defines/defines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace defines {
namespace {

class DefinesTest : public ::testing::Test {
 protected:
  void SetUp() override { freeDefines(); }
  void TearDown() override { freeDefines(); }

  // The table as "name=value" from the head, with undefined entries as "name!".
  static std::vector<std::string> walk() {
    std::vector<std::string> out;
    for (const DefineEntry* e = firstDefine(); e; e = e->next.get()) {
      // An undefined entry's value begins with the mark, so only its name is shown.
      out.push_back(entryDefined(*e) ? e->name + "=" + e->value : e->name + "!");
    }
    return out;
  }
};

using V = std::vector<std::string>;

TEST_F(DefinesTest, AbsentNamesReadEmptyAndUndefined) {
  EXPECT_EQ("", getValue("NEVER"));
  EXPECT_EQ(0, isDefined("NEVER"));
  EXPECT_EQ(0, isDefined(""));
  EXPECT_EQ(V{}, walk());
}

TEST_F(DefinesTest, NewNamesGoToTheHeadAndResettingKeepsThePlace) {
  setDefine("A", "1");
  setDefine("B", "2");
  // Setting A again replaces its value in place, behind B, which was set later.
  setDefine("A", "3");
  EXPECT_EQ((V{"B=2", "A=3"}), walk());
  EXPECT_EQ("3", getValue("A"));
  EXPECT_EQ(1, isDefined("B"));
}

TEST_F(DefinesTest, EmptyNameAndEmptyValueAreOrdinary) {
  setDefine("", "");
  EXPECT_EQ(1, isDefined(""));
  EXPECT_EQ("", getValue(""));
  EXPECT_EQ(V{"="}, walk());
}

TEST_F(DefinesTest, NamesAreCaseSensitive) {
  setDefine("DEBUG", "DEBUG");
  EXPECT_EQ(0, isDefined("debug"));
  EXPECT_EQ("", getValue("Debug"));
}

TEST_F(DefinesTest, UndefineKeepsThePlaceUntilSetAgain) {
  setDefine("A", "abc");
  setDefine("B", "2");
  // "abc" becomes the mark followed by "bc", so getValue returns "" and the entry keeps its place.
  undefine("A");
  EXPECT_EQ(0, isDefined("A"));
  EXPECT_EQ("", getValue("A"));
  EXPECT_EQ((V{"B=2", "A!"}), walk());
  setDefine("A", "new");
  EXPECT_EQ(1, isDefined("A"));
  EXPECT_EQ((V{"B=2", "A=new"}), walk());
}

TEST_F(DefinesTest, UndefiningAnEmptyValueStaysUndefined) {
  setDefine("E", "");
  // An empty value becomes the mark alone.
  undefine("E");
  EXPECT_EQ(0, isDefined("E"));
  EXPECT_EQ("", getValue("E"));
  EXPECT_EQ(V{"E!"}, walk());
  undefine("E");  // a second undefine keeps it so
  EXPECT_EQ(0, isDefined("E"));
  // setDefine replaces the whole value, so the mark is gone.
  setDefine("E", "");
  EXPECT_EQ(1, isDefined("E"));
}

TEST_F(DefinesTest, UndefineOfAnUnknownNameCreatesNothing) {
  setDefine("A", "1");
  undefine("B");
  EXPECT_EQ(V{"A=1"}, walk());
  EXPECT_EQ(0, isDefined("B"));
}

TEST_F(DefinesTest, FreeEmptiesAndTheTableRefills) {
  freeDefines();  // on an empty table
  setDefine("A", "1");
  setDefine("B", "2");
  freeDefines();
  EXPECT_EQ(V{}, walk());
  EXPECT_EQ(0, isDefined("A"));
  setDefine("C", "3");
  EXPECT_EQ(V{"C=3"}, walk());
}

TEST_F(DefinesTest, TablesKeepTheirOwnEntries) {
  // kvmake gives each configuration its own table: nothing may leak into another or into the
  // process's table, and a table moved away leaves nothing behind.
  DefineTable first;
  first.setDefine("A", "1");
  DefineTable second;
  second.setDefine("A", "2");
  second.undefine("A");
  EXPECT_EQ("1", first.getValue("A"));
  EXPECT_EQ(0, second.isDefined("A"));
  // None of the object tables touch the process table.
  EXPECT_EQ(V{}, walk());

  DefineTable moved(std::move(first));
  // The defaulted move constructor takes head_, leaving the source empty.
  EXPECT_EQ(nullptr, first.firstDefine());
  EXPECT_EQ(1, moved.isDefined("A"));
  // second's own undefined A is freed first; a null next shows that only moved's single entry
  // remains.
  second = std::move(moved);
  EXPECT_EQ("1", second.getValue("A"));
  EXPECT_EQ(nullptr, second.firstDefine()->next);
}

}  // namespace
}  // namespace defines
