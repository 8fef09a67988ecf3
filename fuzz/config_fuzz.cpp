// Feeds arbitrary bytes to the configuration tree parser as the text of a KVMakefile, then checks
// the tree it built: every parent, sibling and child link agrees with its partner, names are never
// empty, tokens keep at most TOKEN_MAX bytes, lookups by name and by dotted path find the first
// entry of a name, and subtrees freed from the first, the middle and the end leave the rest of the
// tree whole. No check recurses: the text may nest a million levels deep.
#include "config/config.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using config::QorCFGNode;

void check(bool holds) {
  if (!holds) std::abort();
}

// The next node of a depth-first walk of the tree below `root`, or null at the end.
const QorCFGNode* nextInWalk(const QorCFGNode* node, const QorCFGNode* root) {
  if (node->firstChild) return node->firstChild;
  while (node != root) {
    if (node->nextSibling) return node->nextSibling;
    node = node->parent;
  }
  return nullptr;
}

// Every link of every node below `root` (and the root's own children) agrees with its partner.
void checkLinks(const QorCFGNode* root) {
  for (const QorCFGNode* node = root; node; node = nextInWalk(node, root)) {
    check((node->firstChild == nullptr) == (node->lastChild == nullptr));
    const QorCFGNode* previous = nullptr;
    for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
      check(c->parent == node);
      check(c->prevSibling == previous);
      check(!c->name.empty());
      check(c->name.size() <= config::TOKEN_MAX);
      check(!c->value || c->value->size() <= config::TOKEN_MAX);
      check(c->name.find('\0') == std::string::npos);
      previous = c;
    }
    check(node->lastChild == previous);
  }
}

// The first child of `node` named `name`, found the plain way.
const QorCFGNode* firstNamed(const QorCFGNode* node, std::string_view name) {
  for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
    if (c->name == name) return c;
  }
  return nullptr;
}

// Whether `name` reads back as itself when it stands unquoted in a dotted path.
bool plainName(std::string_view name) {
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    if (!plain) return false;
  }
  return !name.empty();
}

void checkLookups(const QorCFGNode* root) {
  int looked = 0;
  for (const QorCFGNode* c = root->firstChild; c && looked < 64; c = c->nextSibling, ++looked) {
    const QorCFGNode* first = firstNamed(root, c->name);
    check(config::getChild(root, c->name) == first);
    if (!plainName(c->name)) continue;
    check(config::getQorCFGNode(root, c->name) == first);
    const char* fallback = "\x01";
    const char* value = config::getQorCFGValue(root, c->name, fallback);
    check(first->value ? value == first->value->c_str() : value == fallback);
    if (const QorCFGNode* inner = first->firstChild; inner && plainName(inner->name)) {
      const std::string path = c->name + "." + inner->name;
      check(config::getQorCFGNode(root, path) == firstNamed(first, inner->name));
    }
  }
  check(config::getQorCFGNode(nullptr, "a") == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QorCFGNode* root =
      config::parseQorCFGCode(std::string_view(reinterpret_cast<const char*>(data), size));
  check(root != nullptr && root->parent == nullptr && root->name == "root");
  checkLinks(root);
  checkLookups(root);
  // Free a subtree inside the first entry, then the middle and the last top-level entries.
  if (root->firstChild) config::destroyQorCFGNode(root->firstChild->firstChild);
  checkLinks(root);
  const QorCFGNode* middle = root->firstChild;
  for (const QorCFGNode* fast = root->firstChild; fast && fast->nextSibling;
       fast = fast->nextSibling->nextSibling) {
    middle = middle->nextSibling;
  }
  config::destroyQorCFGNode(const_cast<QorCFGNode*>(middle));
  checkLinks(root);
  config::destroyQorCFGNode(root->lastChild);
  checkLinks(root);
  config::destroyQorCFGNode(root);
  return 0;
}
