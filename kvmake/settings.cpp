#include "kvmake/settings.h"

#include "config/config.h"
#include "defines/defines.h"
#include "kvmake/failure.h"

#include <algorithm>
#include <string_view>

namespace kvmake {

config::QorCFGNode* kvmf = nullptr;

namespace {

using config::getQorCFGNode;
using config::getQorCFGValue;
using config::QorCFGNode;
using defines::setDefine;

Settings current;
std::vector<std::string> jars;  // newest first

std::string valueOf(const QorCFGNode* node) { return node->value ? *node->value : std::string(); }

void setMainclass(Settings& s, const std::string& value) {
  s.mainclass = value;
  // Package directories with '/': the POSIX shell would eat backslashes.
  s.mainclassFile = value;
  std::replace(s.mainclassFile.begin(), s.mainclassFile.end(), '.', '/');
  s.mainclassFile += ".java";
}

void applyDefine(const QorCFGNode* node) {
  const std::string name = getQorCFGValue(node, "name", "");
  const std::string value = getQorCFGValue(node, "value", "");
  if (!name.empty()) setDefine(name, value.empty() ? name : value);
}

void addBootjar(const std::string& name) { jars.insert(jars.begin(), name); }

void processBootjars(const QorCFGNode* node) {
  for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
    if (c->name == "jar" && c->value) addBootjar(*c->value);
  }
}

struct Key {
  std::string_view name;
  void (*apply)(Settings&, const QorCFGNode* entry);
};

const Key KEYS[] = {
    {"win32_bootclasses", [](Settings& s, const QorCFGNode* e) { s.bootclasses = valueOf(e); }},
    {"win32_javac", [](Settings& s, const QorCFGNode* e) { s.javac = valueOf(e); }},
    {"win32_preverify", [](Settings& s, const QorCFGNode* e) { s.preverify = valueOf(e); }},
    {"win32_emulator", [](Settings& s, const QorCFGNode* e) { s.emulator = valueOf(e); }},
    {"win32_proguard", [](Settings& s, const QorCFGNode* e) { s.proguard = valueOf(e); }},
    {"bootjars", [](Settings&, const QorCFGNode* e) { processBootjars(e); }},
    {"mainclass", [](Settings& s, const QorCFGNode* e) { setMainclass(s, valueOf(e)); }},
    {"resources", [](Settings& s, const QorCFGNode* e) { s.resources = valueOf(e); }},
    {"jar", [](Settings& s, const QorCFGNode* e) { s.jar = valueOf(e); }},
    {"useJARInEmulator",
     [](Settings& s, const QorCFGNode* e) { s.useJARInEmulator = valueOf(e) == "yes"; }},
    {"cldc",
     [](Settings& s, const QorCFGNode* e) {
       s.cldc = valueOf(e);
       setDefine("TARGET_CLDC", s.cldc);
     }},
    {"midp",
     [](Settings& s, const QorCFGNode* e) {
       s.midp = valueOf(e);
       setDefine("TARGET_MIDP", s.midp);
     }},
    {"define", [](Settings&, const QorCFGNode* e) { applyDefine(e); }},
};

void validate(const Settings& s) {
  if (s.jar.empty()) throw BuildFailure("error: jar not set!");
  if (s.jar.find(".jar") == std::string::npos) {
    throw BuildFailure("error: '" + s.jar + "' does not have a '.jar' extension!");
  }
  const std::pair<const std::string*, const char*> required[] = {
      {&s.mainclass, "mainclass"},     {&s.javac, "javac"}, {&s.preverify, "preverify"},
      {&s.bootclasses, "bootclasses"}, {&s.cldc, "cldc"},   {&s.midp, "midp"},
  };
  for (const auto& [value, name] : required) {
    if (value->empty()) throw BuildFailure(std::string("error: ") + name + " not set!");
  }
}

// Applies each child of `node`, in order, to the settings by the key table; unknown keys are
// ignored. A key without a value counts as the empty value.
void processConfigNode(const QorCFGNode* node) {
  for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
    for (const Key& key : KEYS) {
      if (key.name == c->name) {
        key.apply(current, c);
        break;
      }
    }
  }
}

}  // namespace

Settings& settings() { return current; }

const std::vector<std::string>& bootjars() { return jars; }

void freeBootjars() { jars.clear(); }

const QorCFGNode* prepareConfig(const std::string& name) {
  const QorCFGNode* common = getQorCFGNode(kvmf, "common");
  Settings& s = current;
  // mainclassFile, useJARInEmulator and release carry over; everything else starts unset.
  s.proguard.clear();
  s.emulator.clear();
  s.jar.clear();
  s.resources.clear();
  s.bootclasses.clear();
  s.midp.clear();
  s.cldc.clear();
  s.preverify.clear();
  s.javac.clear();
  s.icon.clear();
  s.mainclass.clear();

  const QorCFGNode* entry = nullptr;
  for (const QorCFGNode* c = kvmf ? kvmf->firstChild : nullptr; c && !entry; c = c->nextSibling) {
    if (c->name == "config" && c->value && *c->value == name) entry = c;
  }
  if (!entry) throw BuildFailure("error: cannot find configuration entry '" + name + "'");
  if (common) processConfigNode(common);
  processConfigNode(entry);
  validate(s);
  if (s.resources.empty()) s.resources = "res";
  return entry;
}

}  // namespace kvmake
