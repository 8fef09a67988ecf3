#include "kvmake/settings.h"

#include "config/config.h"
#include "kvmake/build.h"
#include "kvmake/descriptor.h"
#include "kvmake/failure.h"
#include "util/util.h"

#include <sys/stat.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <iterator>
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

// Appends the value of every child of `node` named `child` that has one to `list`, in order.
void appendValues(std::vector<std::string>& list, const QorCFGNode* node, std::string_view child) {
  for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
    if (c->name == child && c->value) list.push_back(*c->value);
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

// One key of the `common` and `config` entries. A plain key copies its value into `setting`,
// and into the define `define` too when it names one, so that the sources can test it; any
// other key has an `apply` that does what it needs with the entry. Adding a plain key is a field
// of Settings, one row here and the place that reads the field; a new Build starts with the
// field unset, so there is nothing to reset.
struct Key {
  using Apply = void (*)(Build&, const QorCFGNode* entry);

  constexpr Key(std::string_view keyName, std::string Settings::*copyTo,
                std::string_view alsoDefine = {})
      : name(keyName), setting(copyTo), define(alsoDefine) {}
  constexpr Key(std::string_view keyName, Apply action) : name(keyName), apply(action) {}

  std::string_view name;  // matched exactly, case included
  std::string Settings::*setting = nullptr;
  std::string_view define;
  Apply apply = nullptr;
};

const Key KEYS[] = {
    {"win32_bootclasses", &Settings::bootclasses},
    {"win32_javac", &Settings::javac},
    {"win32_preverify", &Settings::preverify},
    {"win32_emulator", &Settings::emulator},
    {"win32_proguard", &Settings::proguard},
    {"bootjars", processBootjars},
    {"mainclass", setMainclass},
    {"resources", &Settings::resources},
    {"jar", &Settings::jar},
    {"useJARInEmulator",
     [](Build& b, const QorCFGNode* e) { b.settings.useJARInEmulator = valueOf(e) == "yes"; }},
    {"cldc", &Settings::cldc, "TARGET_CLDC"},
    {"midp", &Settings::midp, "TARGET_MIDP"},
    {"define", applyDefine},
    {"compile", [](Build& b, const QorCFGNode* e) { b.settings.compileAll = valueOf(e) == "all"; }},
    {"cache", [](Build& b, const QorCFGNode* e) { b.settings.cache = valueOf(e) == "yes"; }},
    {"libraries",
     [](Build& b, const QorCFGNode* e) { appendValues(b.settings.libraries, e, "jar"); }},
    {"proguard",
     [](Build& b, const QorCFGNode* e) { appendValues(b.settings.proguardOptions, e, "option"); }},
    {"maxjarsize", &Settings::maxjarsize},
    {"icon", &Settings::icon},
};

// The keys of `common` and `config` that other steps read from the tree themselves (staging
// reads `sources`, the manifest `midlet`, `midlets` and `attributes`, runKvmake `warmtools` of
// `common`). With KEYS they are every key a build knows; any other is reported once, as a likely
// typing mistake.
constexpr std::string_view KEYS_READ_ELSEWHERE[] = {"sources", "midlet", "midlets", "attributes",
                                                    "warmtools"};

const Key* findKey(const std::string& name) {
  for (const Key& key : KEYS) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

bool isKnownKey(const std::string& name) {
  return findKey(name) != nullptr ||
         std::find(std::begin(KEYS_READ_ELSEWHERE), std::end(KEYS_READ_ELSEWHERE), name) !=
             std::end(KEYS_READ_ELSEWHERE);
}

// Applies each child of `node`, in order, by the key table. A key that no step knows is ignored
// but named in a warning, `entryName` saying where it is. A key without a value counts as the
// empty value.
void processConfigNode(Build& build, const QorCFGNode* node, const std::string& entryName) {
  for (const QorCFGNode* c = node->firstChild; c; c = c->nextSibling) {
    const Key* key = findKey(c->name);
    if (!key) {
      if (!isKnownKey(c->name)) {
        util::say("warning: unknown key '" + c->name + "' in '" + entryName + "'");
      }
      continue;
    }
    if (!key->setting) {
      key->apply(build, c);
      continue;
    }
    const std::string& value = build.settings.*key->setting = valueOf(c);
    if (!key->define.empty()) build.defines.setDefine(key->define, value);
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
  // In the order they are checked: only the first one missing is reported.
  const std::pair<std::string Settings::*, const char*> required[] = {
      {&Settings::mainclass, "mainclass"}, {&Settings::javac, "javac"},
      {&Settings::preverify, "preverify"}, {&Settings::bootclasses, "bootclasses"},
      {&Settings::cldc, "cldc"},           {&Settings::midp, "midp"},
  };
  for (const auto& [setting, name] : required) {
    if ((s.*setting).empty()) throw BuildFailure(std::string("error: ") + name + " not set!");
  }
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The files the tools are handed by name: a missing one would only show as a compiler stack
// trace, a flood of unrelated errors or a preverifier that finds nothing. ProGuard runs only in
// release builds, so only they need it.
void checkFiles(const Build& build) {
  const Settings& s = build.settings;
  for (const std::string& path : bootJarPaths(build)) {
    if (!exists(path)) throw BuildFailure("error: cannot find boot jar '" + path + "'");
  }
  for (const std::string& library : s.libraries) {
    if (!exists(library)) throw BuildFailure("error: cannot find library '" + library + "'");
  }
  if (build.release && !s.proguard.empty() && !exists(s.proguard)) {
    throw BuildFailure("error: cannot find ProGuard at '" + s.proguard + "'");
  }
}

bool isIdentifierStart(unsigned char c) {
  // Bytes above ASCII belong to the letters of other scripts, which Java names may use.
  return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80;
}

// A MIDlet-1 line names its class dotted, and a device loads it by that name: a path such as
// com/example/Game (or a name with a space or a trailing dot) would build a suite no phone starts.
void checkMainclass(const std::string& mainclass) {
  bool atStart = true;
  for (const char ch : mainclass) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '.' && !atStart) {
      atStart = true;
    } else if (isIdentifierStart(c) || (!atStart && std::isdigit(c))) {
      atStart = false;
    } else {
      atStart = true;
      break;
    }
  }
  if (atStart) throw BuildFailure("error: mainclass '" + mainclass + "' is not a Java class name");
}

// The limit is compared with the JAR's size in bytes after the build; a value that is not such
// a number would silently compare as something else.
void checkMaxjarsize(const std::string& value) {
  const bool digits =
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || value.size() > 18) {
    throw BuildFailure("error: maxjarsize '" + value + "' is not a number of bytes");
  }
}

// Settles the resource directory: a missing one that was asked for is refused, as the jar tool
// would refuse it later with a message of its own; the default `res` is packed only when there
// is one, so that a project without resources needs no empty directory.
void findResources(Settings& s) {
  struct stat st;
  if (s.resources.empty()) {
    s.resources = "res";
    s.noResources = ::stat("res", &st) != 0;
    return;
  }
  const std::string& resources = s.resources;
  if (::stat(resources.c_str(), &st) != 0) {
    throw BuildFailure("error: cannot find resources directory '" + resources + "'");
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
    processConfigNode(build, common, "common");
  }
  processConfigNode(build, entry, build.name);
  validate(build.settings);
  checkMainclass(build.settings.mainclass);
  checkMaxjarsize(build.settings.maxjarsize);
  findResources(build.settings);
  checkFiles(build);
  describe(build, entry);  // a descriptor that cannot be written stops the build here
  return entry;
}

}  // namespace kvmake
