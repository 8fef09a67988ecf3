#include "config/config.h"

#include "util/util.h"

namespace config {
namespace {

using util::isWhite;

// The byte an escape stores for the character after the backslash, or 0 when the pair is kept
// as it stands.
char escaped(char c) {
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'e': return 27;
    case 'b': return 26;
    case '\\': return '\\';
    case '\'': return '\'';
    case '"': return '"';
    default: return 0;
  }
}

// Appends to a token, dropping what would carry it past TOKEN_MAX.
void put(std::string& token, char c) {
  if (token.size() < TOKEN_MAX) token.push_back(c);
}

QorCFGNode* appendChild(QorCFGNode* owner, std::string name) {
  auto* node = new QorCFGNode;
  node->name = std::move(name);
  node->parent = owner;
  node->prevSibling = owner->lastChild;
  if (owner->lastChild) {
    owner->lastChild->nextSibling = node;
  } else {
    owner->firstChild = node;
  }
  owner->lastChild = node;
  return node;
}

bool at(std::string_view text, std::size_t position, char c) {
  return position < text.size() && text[position] == c;
}

// Advances `position` in `text` past white space and comments.
void skipWhitespace(std::string_view text, std::size_t& position) {
  while (position < text.size()) {
    if (isWhite(text[position])) {
      ++position;
    } else if (text[position] == '#') {
      while (position < text.size() && text[position] != '\n') ++position;
    } else {
      return;
    }
  }
}

// Reads the entries of one block at `position` into `parent`'s child list, and those of every
// block opened in it, without recursion. Stops at the end of the text, at a '}' of `parent`'s
// own block (left in place), or where an empty name ends `parent`'s block.
void parseNode(QorCFGNode* parent, std::string_view text, std::size_t& position) {
  // One loop with the block being read as `owner` instead of a call per block, so that no text,
  // however deeply nested, can exhaust the stack. Leaving a block returns to its entry's owner,
  // which first steps over the block's closing '}'.
  QorCFGNode* owner = parent;
  auto leave = [&] {
    owner = owner->parent;
    if (at(text, position, '}')) ++position;
  };
  while (position < text.size()) {
    skipWhitespace(text, position);
    if (position == text.size()) return;
    if (text[position] == '}') {
      if (owner == parent) return;
      leave();
      continue;
    }
    std::string name = getToken(text, position, "={}");
    if (name.empty()) {
      // A stray '=' or '{' stays where it is and so ends every enclosing block in turn; an empty
      // quoted name is consumed, and the outer block goes on after it.
      if (owner == parent) return;
      leave();
      continue;
    }
    QorCFGNode* node = appendChild(owner, std::move(name));
    if (at(text, position, '=')) {
      ++position;
      node->value = getToken(text, position, "={}");
    }
    if (at(text, position, '{')) {
      ++position;
      owner = node;
    }
  }
}

}  // namespace

std::string getToken(std::string_view text, std::size_t& position, std::string_view delimiters) {
  std::string token;
  skipWhitespace(text, position);
  if (position < text.size() && (text[position] == '"' || text[position] == '\'')) {
    const char quote = text[position++];
    while (position < text.size() && text[position] != quote) {
      const char c = text[position++];
      if (c != '\\') {
        put(token, c);
      } else if (position == text.size()) {
        put(token, '\\');  // a backslash that the text ends on is kept
      } else {
        const char next = text[position++];
        if (const char e = escaped(next)) {
          put(token, e);
        } else {
          put(token, '\\');
          put(token, next);
        }
      }
    }
    if (position < text.size()) ++position;  // the closing quote
  } else {
    while (position < text.size() && !isWhite(text[position]) &&
           delimiters.find(text[position]) == std::string_view::npos) {
      put(token, text[position++]);
    }
  }
  skipWhitespace(text, position);
  return token;
}

QorCFGNode* parseQorCFGCode(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  auto* root = new QorCFGNode;
  root->name = "root";
  std::size_t position = 0;
  parseNode(root, text, position);
  return root;
}

QorCFGNode* loadQorCFGFile(const std::string& path) {
  const std::optional<std::string> text = util::readFile(path);
  if (!text || text->empty()) return nullptr;
  return parseQorCFGCode(*text);
}

QorCFGNode* getChild(const QorCFGNode* node, std::string_view name) {
  if (!node) return nullptr;
  for (QorCFGNode* child = node->firstChild; child; child = child->nextSibling) {
    if (child->name == name) return child;
  }
  return nullptr;
}

QorCFGNode* getQorCFGNode(const QorCFGNode* node, std::string_view path) {
  if (!node) return nullptr;
  std::size_t position = 0;
  QorCFGNode* found = getChild(node, getToken(path, position, "."));
  while (found && at(path, position, '.')) {
    ++position;
    found = getChild(found, getToken(path, position, "."));
  }
  return found;
}

const char* getQorCFGValue(const QorCFGNode* node, std::string_view path, const char* fallback) {
  const QorCFGNode* found = getQorCFGNode(node, path);
  return found && found->value ? found->value->c_str() : fallback;
}

void destroyQorCFGNode(QorCFGNode* node) {
  if (!node) return;
  if (QorCFGNode* parent = node->parent) {
    (node->prevSibling ? node->prevSibling->nextSibling : parent->firstChild) = node->nextSibling;
    (node->nextSibling ? node->nextSibling->prevSibling : parent->lastChild) = node->prevSibling;
  }
  // Free the subtree leaf by leaf: go down to a node without children, free it after taking it
  // off its parent's list, and carry on from its next sibling or, when it was the last, from the
  // parent, which has then lost all its children. No recursion, so any depth is fine.
  QorCFGNode* current = node;
  while (current) {
    if (current->firstChild) {
      current = current->firstChild;
      continue;
    }
    QorCFGNode* next = nullptr;
    if (current != node) {
      QorCFGNode* parent = current->parent;
      parent->firstChild = current->nextSibling;
      if (!parent->firstChild) parent->lastChild = nullptr;
      next = current->nextSibling ? current->nextSibling : parent;
    }
    delete current;
    current = next;
  }
}

}  // namespace config
