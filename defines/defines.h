// The define table: an ordered list of (name, value) pairs, newest first.
//
// A name is pushed at the head when it is first set; setting it again replaces its value in
// place, so the walk order is the order of first setting, newest first. Undefining keeps the
// entry at its place and marks it: an entry whose value begins with the byte 0x01 is undefined.
// Names are compared byte for byte, case-sensitively; lookups are linear scans from the head.
//
// qorjp keeps one table for the whole process (the free functions below); kvmake gives every
// configuration it builds a table of its own.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace defines {

// One pair of the table. The table owns the entry and its copies of name and value.
struct DefineEntry {
  std::string name;
  std::string value;  // begins with UNDEFINED_MARK when the entry is undefined
  std::unique_ptr<DefineEntry> next;
};

// The byte that marks an undefined entry when it starts its value.
inline constexpr char UNDEFINED_MARK = '\x01';

// Whether a walked entry is defined (its value does not begin with the mark).
inline bool entryDefined(const DefineEntry& entry) {
  return entry.value.empty() || entry.value.front() != UNDEFINED_MARK;
}

// One define table, empty when made. Move-only; frees its entries when destroyed.
class DefineTable {
 public:
  DefineTable() = default;
  DefineTable(DefineTable&&) noexcept = default;
  DefineTable& operator=(DefineTable&& other) noexcept;
  DefineTable(const DefineTable&) = delete;
  DefineTable& operator=(const DefineTable&) = delete;
  ~DefineTable() { freeDefines(); }

  // Sets `name` to a copy of `value`: in place when the name is in the table, else at the head.
  void setDefine(std::string_view name, std::string_view value);
  // The value of the defined entry `name`, or "" when there is none or it is undefined. The view
  // stays valid until that name is set again or the table is freed.
  std::string_view getValue(std::string_view name) const;
  // Marks the entry `name` undefined; it keeps its place. No entry is made for an unknown name.
  void undefine(std::string_view name);
  // 1 when an entry `name` exists and is defined, else 0.
  int isDefined(std::string_view name) const;
  // Releases every entry; the table is empty afterwards and may be filled again.
  void freeDefines();
  // The head of the table, for walking it through `next` (newest first, undefined entries
  // included); null when it is empty.
  const DefineEntry* firstDefine() const { return head_.get(); }

 private:
  DefineEntry* findEntry(std::string_view name) const;

  std::unique_ptr<DefineEntry> head_;
};

// The process's own table, which the functions below work on.
DefineTable& processDefines();

inline void setDefine(std::string_view name, std::string_view value) {
  processDefines().setDefine(name, value);
}
inline std::string_view getValue(std::string_view name) { return processDefines().getValue(name); }
inline void undefine(std::string_view name) { processDefines().undefine(name); }
inline int isDefined(std::string_view name) { return processDefines().isDefined(name); }
inline void freeDefines() { processDefines().freeDefines(); }
inline const DefineEntry* firstDefine() { return processDefines().firstDefine(); }

}  // namespace defines
