#include "kvmake/settings.h"

#include "config/config.h"
#include "kvmake/failure.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace kvmake {
namespace {

using config::getQorCFGNode;
using config::getQorCFGValue;
using config::QorCFGNode;

std::string valueOf(const QorCFGNode* node) { return node->value ? *node->value : std::string(); }

void addBootjar(Build& build, const std::string& name) {
  // Newest first: the class paths list the configuration's jars before the common ones.
  build.bootjars.insert(build.bootjars.begin(), name);
}

// Adds the value of every "jar" child of `node` that has one to the boot jars.
void processBootjars(Build& build, const QorCFGNode* node) {
  for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
    if (c->name == "jar" && c->value) addBootjar(build, *c->value);
  }
}

void setMainclass(Build& build, const QorCFGNode* entry) {
  Settings& s = build.settings;
  s.mainclass = valueOf(entry);
  // Package directories with '/': the POSIX shell would eat backslashes.
  s.mainclassFile = s.mainclass;
  std::replace(s.mainclassFile.begin(), s.mainclassFile.end(), '.', '/');
  s.mainclassFile += ".java";
}

void applyDefine(Build& build, const QorCFGNode* entry) {
  const std::string name = getQorCFGValue(entry, "name", "");
  const std::string value = getQorCFGValue(entry, "value", "");
  if (!name.empty()) build.defines.setDefine(name, value.empty() ? name : value);
}

struct Key {
  std::string_view name;
  void (*apply)(Build&, const QorCFGNode* entry);
};

const Key KEYS[] = {
    {"win32_bootclasses",
     [](Build& b, const QorCFGNode* e) { b.settings.bootclasses = valueOf(e); }},
    {"win32_javac", [](Build& b, const QorCFGNode* e) { b.settings.javac = valueOf(e); }},
    {"win32_preverify", [](Build& b, const QorCFGNode* e) { b.settings.preverify = valueOf(e); }},
    {"win32_emulator", [](Build& b, const QorCFGNode* e) { b.settings.emulator = valueOf(e); }},
    {"win32_proguard", [](Build& b, const QorCFGNode* e) { b.settings.proguard = valueOf(e); }},
    {"bootjars", processBootjars},
    {"mainclass", setMainclass},
    {"resources", [](Build& b, const QorCFGNode* e) { b.settings.resources = valueOf(e); }},
    {"jar", [](Build& b, const QorCFGNode* e) { b.settings.jar = valueOf(e); }},
    {"useJARInEmulator",
     [](Build& b, const QorCFGNode* e) { b.settings.useJARInEmulator = valueOf(e) == "yes"; }},
    {"cldc",
     [](Build& b, const QorCFGNode* e) {
       b.settings.cldc = valueOf(e);
       b.defines.setDefine("TARGET_CLDC", b.settings.cldc);
     }},
    {"midp",
     [](Build& b, const QorCFGNode* e) {
       b.settings.midp = valueOf(e);
       b.defines.setDefine("TARGET_MIDP", b.settings.midp);
     }},
    {"define", applyDefine},
};

// Applies each child of `node`, in order, by the key table; unknown keys are ignored. A key
// without a value counts as the empty value.
void processConfigNode(Build& build, const QorCFGNode* node) {
  for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
    for (const Key& key : KEYS) {
      if (key.name == c->name) {
        key.apply(build, c);
        break;
      }
    }
  }
}

const QorCFGNode* findConfig(const QorCFGNode* kvmf, const std::string& name) {
  for (const QorCFGNode* c = kvmf ? kvmf->firstChild : nullptr; c; c = c->nextSibling) {
    if (c->name == "config" && c->value && *c->value == name) return c;
  }
  return nullptr;
}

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

}  // namespace

Settings carriedOver(const Settings& previous) {
  // kvmake has always cleared every other setting between configurations, and never these two.
  // Neither can reach a build (a valid mainclass rewrites mainclassFile, and only run mode, which
  // builds one configuration, reads useJARInEmulator), so keeping them changes nothing visible.
  Settings next;
  next.mainclassFile = previous.mainclassFile;
  next.useJARInEmulator = previous.useJARInEmulator;
  return next;
}

const QorCFGNode* prepareConfig(Build& build) {
  const QorCFGNode* entry = findConfig(build.kvmf, build.name);
  if (!entry) throw BuildFailure("error: cannot find configuration entry '" + build.name + "'");
  if (const QorCFGNode* common = getQorCFGNode(build.kvmf, "common")) {
    processConfigNode(build, common);
  }
  processConfigNode(build, entry);
  validate(build.settings);
  if (build.settings.resources.empty()) build.settings.resources = "res";
  return entry;
}

}  // namespace kvmake
