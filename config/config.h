// The configuration tree: QorCFG text (the format of KVMakefile) read into a tree of named nodes,
// each with an optional value and an ordered list of children, looked up by dotted path.
//
// The format, as the parser reads it:
//   text    := entries                          (ends at the end or at the first NUL byte)
//   entries := { entry }
//   entry   := NAME [ '=' VALUE ] [ '{' entries '}' ]
//   token   := unquoted | '"' chars '"' | "'" chars "'"
// White space is space, tab, LF, VT, FF and CR; '#' where white space is skipped starts a comment
// up to the line feed. An unquoted token ends at white space, the end, or a delimiter ("={}" for
// entries, "." for paths); a '#', '\' or quote inside it is an ordinary character. A quoted token
// runs to the same quote again (or the end); inside it a backslash escapes: \n \t \r \e (27)
// \b (26) \\ \' \" give one byte, any other pair is kept as both bytes. A token keeps at most
// TOKEN_MAX bytes; the rest of it is read and dropped.
// Parsing never fails: at a stop (a '}' at the top, a stray '=' or '{', an empty name) what was
// read stays in the tree, as the rules in parseNode say.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace config {

// One entry of the text. A node owns its strings and, through its child list, its subtree.
struct QorCFGNode {
  std::string name;                  // "root" for the root; never empty for a parsed entry
  std::optional<std::string> value;  // absent when the entry has no '='; may be empty
  QorCFGNode* parent = nullptr;      // null only for the root
  QorCFGNode* firstChild = nullptr;
  QorCFGNode* lastChild = nullptr;
  QorCFGNode* prevSibling = nullptr;
  QorCFGNode* nextSibling = nullptr;
};

// The most bytes a token keeps.
inline constexpr std::size_t TOKEN_MAX = 16383;

// Reads and parses the file at `path`. Returns the root of a new tree, or null when the file
// cannot be read or is empty. The caller frees the tree with destroyQorCFGNode.
QorCFGNode* loadQorCFGFile(const std::string& path);

// Parses a whole text (up to its first NUL byte). Always returns the root of a new tree, which
// the caller frees with destroyQorCFGNode; the text may be released at once.
QorCFGNode* parseQorCFGCode(std::string_view text);

// The node that the dotted `path` names below `node` (components read as tokens with the
// delimiter "."; each goes to the first child of that name), or null. A null node gives null.
QorCFGNode* getQorCFGNode(const QorCFGNode* node, std::string_view path);

// The value of the node that `path` names below `node` when it exists and has a value, else
// `fallback` itself (which may be null). The result belongs to the tree or the caller.
const char* getQorCFGValue(const QorCFGNode* node, std::string_view path, const char* fallback);

// Frees `node` with its whole subtree and unlinks it from its parent's child list, if it has a
// parent. A null node is ignored. Works without recursion, however deep the tree.
void destroyQorCFGNode(QorCFGNode* node);

// The first child of `node`, in text order, whose name equals `name` byte for byte; null when
// there is none or `node` is null.
QorCFGNode* getChild(const QorCFGNode* node, std::string_view name);

// Reads one token at `position` (after white space and comments) with the given delimiter set,
// advances `position` past it and past the white space and comments after it, and returns it.
std::string getToken(std::string_view text, std::size_t& position, std::string_view delimiters);

}  // namespace config
