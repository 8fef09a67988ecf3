#include "defines/defines.h"

namespace defines {

DefineTable& DefineTable::operator=(DefineTable&& other) noexcept {
  if (this != &other) {
    freeDefines();
    head_ = std::move(other.head_);
  }
  return *this;
}

DefineEntry* DefineTable::findEntry(std::string_view name) const {
  for (DefineEntry* e = head_.get(); e; e = e->next.get()) {
    if (e->name == name) return e;
  }
  return nullptr;
}

void DefineTable::setDefine(std::string_view name, std::string_view value) {
  if (DefineEntry* e = findEntry(name)) {
    e->value.assign(value);
    return;
  }
  auto entry = std::make_unique<DefineEntry>();
  entry->name.assign(name);
  entry->value.assign(value);
  entry->next = std::move(head_);
  head_ = std::move(entry);
}

std::string_view DefineTable::getValue(std::string_view name) const {
  const DefineEntry* e = findEntry(name);
  if (!e || !entryDefined(*e)) return {};
  return e->value;
}

void DefineTable::undefine(std::string_view name) {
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

int DefineTable::isDefined(std::string_view name) const {
  const DefineEntry* e = findEntry(name);
  return e && entryDefined(*e) ? 1 : 0;
}

void DefineTable::freeDefines() {
  // Unlink one entry at a time: letting the head's destructor free the chain would recurse once
  // per entry.
  while (head_) head_ = std::move(head_->next);
}

DefineTable& processDefines() {
  static DefineTable table;
  return table;
}

}  // namespace defines
