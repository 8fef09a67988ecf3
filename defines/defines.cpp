#include "defines/defines.h"

namespace {

std::unique_ptr<DefineEntry> defines;

DefineEntry* findEntry(std::string_view name) {
  for (DefineEntry* e = defines.get(); e; e = e->next.get()) {
    if (e->name == name) return e;
  }
  return nullptr;
}

}  // namespace

void setDefine(std::string_view name, std::string_view value) {
  if (DefineEntry* e = findEntry(name)) {
    e->value.assign(value);
    return;
  }
  auto entry = std::make_unique<DefineEntry>();
  entry->name.assign(name);
  entry->value.assign(value);
  entry->next = std::move(defines);
  defines = std::move(entry);
}

std::string_view getValue(std::string_view name) {
  const DefineEntry* e = findEntry(name);
  if (!e || !entryDefined(*e)) return {};
  return e->value;
}

void undefine(std::string_view name) {
  DefineEntry* e = findEntry(name);
  if (!e) return;
  // An empty value has no first byte to overwrite: it becomes the mark alone, so the entry
  // reads as undefined everywhere just like one whose first byte was replaced.
  if (e->value.empty()) {
    e->value.assign(1, UNDEFINED_MARK);
  } else {
    e->value.front() = UNDEFINED_MARK;
  }
}

int isDefined(std::string_view name) {
  const DefineEntry* e = findEntry(name);
  return e && entryDefined(*e) ? 1 : 0;
}

void freeDefines() {
  // Unlink one entry at a time: letting the head's destructor free the chain would recurse once
  // per entry.
  while (defines) defines = std::move(defines->next);
}

const DefineEntry* firstDefine() { return defines.get(); }
