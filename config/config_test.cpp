/*
 * Tests the config parser, the token reader, path lookups, node destruction and file loading. Each
 * parsed tree is held in a Tree, whose deleter runs destroyQorCFGNode when the test ends. show
 * flattens a tree into one line, so each case compares two strings. expectLinked checks the parent
 * and sibling links, both after parsing and after a node is destroyed. DepthTest nests a million
 * blocks to check that parsing, lookup and freeing work at that depth.
 */
#include "config/config.h"

#include "e2e.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace config {
namespace {

using namespace std::string_literals;

// A plain delete would release only the root, because the children are reached only through raw
// pointers; destroyQorCFGNode walks and frees them all.
struct TreeDeleter {
  void operator()(QorCFGNode* node) const { destroyQorCFGNode(node); }
};
using Tree = std::unique_ptr<QorCFGNode, TreeDeleter>;

Tree parse(std::string_view text) { return Tree(parseQorCFGCode(text)); }

// The tree in one line: name, "=value" when there is one, children in braces.
std::string show(const QorCFGNode* node) {
  // Recursive, one call per level, so it is used only on shallow trees and never on DepthTest's.
  // For example, "a{b=1} c" shows as "root{a{b=1} c}".
  std::string out = node->name;
  if (node->value) out += "=" + *node->value;
  if (node->firstChild) {
    out += "{";
    for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
      // Puts a space between siblings but none before the first, so brace contents read like the
      // source entries.
      if (c != node->firstChild) out += " ";
      out += show(c);
    }
    out += "}";
  }
  return out;
}

// Checks the links of a node's child list both ways.
void expectLinked(const QorCFGNode* node) {
  const QorCFGNode* prev = nullptr;
  // Each child's prevSibling must equal the child walked just before it; an empty list leaves prev
  // null, which must then match a null lastChild.
  for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
    EXPECT_EQ(prev, c->prevSibling) << c->name;
    EXPECT_EQ(node, c->parent) << c->name;
    prev = c;
  }
  EXPECT_EQ(prev, node->lastChild);
}

TEST(ParseTest, Texts) {
  struct Case {
    std::string text;
    std::string tree;
  };
  // In the stop cases, "a = b = c d = 1" gives a the value b, and the second '=' then reads as an
  // empty name at the root, which ends parsing. In "a { { b } } c", the inner '{' is an empty name
  // inside a, so parsing leaves a without consuming it, and the same '{' then ends the root.
  const Case cases[] = {
      {"", "root"},
      {" \t\r\n# only a comment", "root"},
      {"key", "root{key}"},
      {"key = \"\"", "root{key=}"},
      {"a = 1 a = 2", "root{a=1 a=2}"},
      {"config = demo { jar = demo.jar }", "root{config=demo{jar=demo.jar}}"},
      {"a\r\n=\r\n1", "root{a=1}"},
      {"x = { y = 1 }", "root{x={y=1}}"},
      {"a{b{c=1}}d=2", "root{a{b{c=1}} d=2}"},
      // quoting
      {"a = \"x y\" b = 'say \"hi\"'", "root{a=x y b=say \"hi\"}"},
      {"a = \"x\"y", "root{a=x y}"},
      {"'a=b' = '{}#'", "root{a=b={}#}"},
      {"a = 'open", "root{a=open}"},
      {"a = \"\\n\\t\\r\\e\\b\\\\\\'\\\"\\q\"", "root{a=\n\t\r\x1b\x1a\\'\"\\q}"},
      {"a = \"ends in \\", "root{a=ends in \\}"},
      {"a = b\\c\"d", "root{a=b\\c\"d}"},
      // comments
      {"a=b#c", "root{a=b#c}"},
      {"a=b # c\nd=e", "root{a=b d=e}"},
      {"a=b #last line without a line feed", "root{a=b}"},
      {"a # comment\n = # more\n 1", "root{a=1}"},
      // bytes
      {"a = \xC3\xA9t\xC3\xA9", "root{a=\xC3\xA9t\xC3\xA9}"},
      {"a = 1\0b = 2"s, "root{a=1}"},
      // stops
      {"a { b = 1 } } c = 2", "root{a{b=1}}"},
      {"a = b = c d = 1", "root{a=b}"},
      {"a = 1 = b { c }", "root{a=1}"},
      {"a { b = 1 = x } c = 2", "root{a{b=1}}"},
      {"a { b } = v c", "root{a{b}}"},
      {"a { { b } } c", "root{a}"},
      {"a { x \"\" y } z", "root{a{x} y}"},  // y goes to the root, whose block its } ends
      {"a { x '' } z", "root{a{x} z}"},
      {"x \"\" y", "root{x}"},
      {"a { b { c = 1", "root{a{b{c=1}}}"},
  };
  for (const Case& c : cases) {
    Tree tree = parse(c.text);
    EXPECT_EQ(c.tree, show(tree.get())) << c.text;
  }
}

TEST(ParseTest, LinksAndTheRoot) {
  // Covers both the root's list and a nested list of three children, so first, middle and last
  // links are all checked.
  Tree tree = parse("a = 1 b { c d e } f");
  EXPECT_EQ("root", tree->name);
  EXPECT_FALSE(tree->value);
  EXPECT_EQ(nullptr, tree->parent);
  expectLinked(tree.get());
  expectLinked(getChild(tree.get(), "b"));
}

// In each text the token exceeds TOKEN_MAX. Reading "next" afterwards shows that the overflow was
// consumed rather than left in place. In the third text, \n adds one byte to reach 16383, and \q
// is dropped whole.
TEST(TokenTest, KeepsAtMost16383Bytes) {
  const std::string longWord(20000, 'w');
  for (const std::string& text : {longWord + " next", "'" + longWord + "' next",
                                  "\"" + std::string(16382, 'x') + "\\n\\q\" next"}) {
    std::size_t pos = 0;
    const std::string token = getToken(text, pos, "={}");
    EXPECT_EQ(TOKEN_MAX, token.size());
    EXPECT_EQ("next", getToken(text, pos, "={}"));
  }
  std::size_t pos = 0;
  // 16382 bytes plus \q: the kept backslash fills the last slot and the q is dropped, so the pair
  // is split at the cap.
  const std::string escapes = "\"" + std::string(16382, 'x') + "\\q\"";
  EXPECT_EQ(std::string(16382, 'x') + "\\", getToken(escapes, pos, "={}"));
}

TEST(TokenTest, DelimitersAreNotConsumed) {
  std::size_t pos = 0;
  // '=' is a delimiter, so nothing is read and the position stays at 0.
  EXPECT_EQ("", getToken("=x", pos, "={}"));
  EXPECT_EQ(0u, pos);
  // After "a", the space is skipped and reading stops at '.', so position is 2.
  EXPECT_EQ("a", getToken("a .b", pos, "."));
  EXPECT_EQ(2u, pos);
}

TEST(LookupTest, Paths) {
  Tree tree = parse(
      "midlet { title = Game vendor = \"Q Games\" }\n"
      "midlet.title = dotted\n"
      "a = first a = second\n"
      "key\n"
      "empty = ''\n"
      "Case { x = 1 }\n");
  struct Case {
    const char* path;
    const char* value;  // null: no node
  };
  // Spaces around dots are skipped as white space. A quoted 'midlet.title' is one component,
  // matching the entry whose unquoted name kept its '.'. An empty component, from a trailing,
  // leading or doubled dot, looks up the name "", which no parsed entry has. Words after a
  // component end the path, because no '.' follows them.
  const Case cases[] = {
      {"midlet.title", "Game"},
      {"midlet . title", "Game"},
      {"  midlet.\"vendor\"", "Q Games"},
      {"'midlet.title'", "dotted"},
      {"a", "first"},
      {"midlet.title extra words", "Game"},
      {"midlet.", nullptr},
      {".midlet", nullptr},
      {"midlet..title", nullptr},
      {"case.x", nullptr},
      {"Case.x", "1"},
      {"midlet.nope", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const QorCFGNode* node = getQorCFGNode(tree.get(), c.path);
    if (!c.value) {
      EXPECT_EQ(nullptr, node) << c.path;
      continue;
    }
    ASSERT_NE(nullptr, node) << c.path;
    // Every case with a non-null value names an entry that has an '='.
    EXPECT_EQ(c.value, *node->value) << c.path;
  }
  EXPECT_EQ(nullptr, getQorCFGNode(nullptr, "a"));
  EXPECT_EQ(nullptr, getChild(nullptr, "a"));
}

TEST(LookupTest, ValuesAndFallbacks) {
  Tree tree = parse("key empty = \"\" set = v");
  const char* fallback = "fallback";
  // key has no value, so the fallback pointer itself comes back; EXPECT_EQ compares the pointers.
  EXPECT_EQ(fallback, getQorCFGValue(tree.get(), "key", fallback));
  EXPECT_EQ(fallback, getQorCFGValue(tree.get(), "missing", fallback));
  EXPECT_EQ(nullptr, getQorCFGValue(tree.get(), "missing", nullptr));
  // An empty value is still a value, so it gives "" and not the fallback.
  EXPECT_STREQ("", getQorCFGValue(tree.get(), "empty", fallback));
  EXPECT_STREQ("v", getQorCFGValue(tree.get(), "set", fallback));
  EXPECT_EQ(fallback, getQorCFGValue(nullptr, "set", fallback));
}

TEST(DestroyTest, UnlinksFromTheParent) {
  struct Case {
    const char* victim;
    const char* left;
  };
  const Case cases[] = {
      {"b", "root{a c{x}}"},
      {"a", "root{b{y} c{x}}"},
      {"c", "root{a b{y}}"},
  };
  // Removing the middle, the first and the last child each exercises a different branch of the
  // relinking.
  for (const Case& c : cases) {
    Tree tree = parse("a b { y } c { x }");
    destroyQorCFGNode(getChild(tree.get(), c.victim));
    EXPECT_EQ(c.left, show(tree.get())) << c.victim;
    expectLinked(tree.get());
  }
  Tree tree = parse("only { x }");
  // With its only child gone, both ends of the root's list must be null.
  destroyQorCFGNode(getChild(tree.get(), "only"));
  EXPECT_EQ(nullptr, tree->firstChild);
  EXPECT_EQ(nullptr, tree->lastChild);
  destroyQorCFGNode(nullptr);
}

TEST(DepthTest, DeepTextsLoadAnswerAndFree) {
  // Far deeper than any call stack would take one call per block.
  const int depth = 1000000;
  std::string text;
  // The blocks are never closed; parsing ends at the end of the text with every block still open,
  // and leaf lands at the bottom.
  for (int i = 0; i < depth; ++i) text += "a{";
  text += "leaf = yes";
  Tree tree = parse(text);
  std::string path = "a";
  for (int i = 1; i < depth; ++i) path += ".a";
  EXPECT_STREQ("yes", getQorCFGValue(tree.get(), path + ".leaf", nullptr));

  std::string closed;
  // Each '}' leaves one level, so after closing a million blocks "after" is parsed as a child of
  // the root.
  for (int i = 0; i < depth; ++i) closed += "b{";
  for (int i = 0; i < depth; ++i) closed += "}";
  closed += "after = 1";
  Tree wide = parse(closed);
  EXPECT_STREQ("1", getQorCFGValue(wide.get(), "after", nullptr));
}

class LoadTest : public ::testing::Test {
 protected:
  // The stream is binary, so "\r\n" and embedded NUL bytes reach the file unchanged. The temporary
  // stream is closed at the end of its statement, before the file is read.
  std::string file(const std::string& name, const std::string& text) {
    const auto p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  e2e::TestDir tmp_;
  // Declared after tmp_, so it is initialised from a directory that already exists.
  std::filesystem::path dir_ = tmp_.path();
};

TEST_F(LoadTest, FilesAndTheirFailures) {
  Tree tree(
      loadQorCFGFile(file("KVMakefile", "common { jar = \"a b.jar\" }\r\nconfig = demo\r\n")));
  ASSERT_NE(nullptr, tree);
  EXPECT_EQ("root{common{jar=a b.jar} config=demo}", show(tree.get()));
  EXPECT_EQ(nullptr, loadQorCFGFile(file("empty", "")));
  EXPECT_EQ(nullptr, loadQorCFGFile((dir_ / "missing").string()));
  EXPECT_EQ(nullptr, loadQorCFGFile(dir_.string()));
  // The s suffix keeps the bytes after the NUL in the file; parsing then stops at the NUL.
  Tree nul(loadQorCFGFile(file("nul", "a = 1\0b = 2"s)));
  EXPECT_EQ("root{a=1}", show(nul.get()));
}

}  // namespace
}  // namespace config
