// What the manifest and the JAD say about a suite: its MIDlets, its name, vendor and version and
// the project's own attributes, gathered from the KVMakefile and checked before anything is
// built, and checked again against the JAR once it is made.
#pragma once

#include "kvmake/context.h"

#include <string>
#include <utility>
#include <vector>

namespace config {
struct QorCFGNode;
}

namespace kvmake {

struct SuiteMidlet {
  std::string name;
  std::string icon;       // a JAR path with a leading '/', or empty
  std::string className;  // dotted
};

struct Descriptor {
  std::string title;                      // MIDlet-Name and the name of the first MIDlet
  std::string vendor;                     // MIDlet-Vendor
  std::string version;                    // MIDlet-Version
  std::vector<SuiteMidlet> midlets = {};  // MIDlet-1, MIDlet-2, ...
  std::vector<std::pair<std::string, std::string>> attributes = {};  // in order, names unique
};

// The descriptor of the configuration `entry` of a prepared `build`: the root `midlet` entry
// with the configuration's `midlet` entry over it key by key; the main class (with the `icon`
// setting) as the first MIDlet, then every `midlets { midlet = "name, icon, class" }` of `common`
// and of the configuration; the `attributes` of both, a repeated name keeping its first place
// and its last value. Throws BuildFailure when a MIDlet is not three fields or an attribute has
// an invalid name, a line break in its value, or a name that kvmake writes itself.
Descriptor describe(const Build& build, const config::QorCFGNode* entry);

// The lines that the manifest and the JAD both begin with: MIDlet-1, MIDlet-2, ..., MIDlet-Name,
// MIDlet-Vendor, MIDlet-Version.
std::string midletLines(const Descriptor& d);

// The project's attributes, one "Name: value" line each, as both files end with them.
std::string attributeLines(const Descriptor& d);

// Prints a warning for a name or vendor longer than devices show (32 bytes).
void warnAboutLengths(const Descriptor& d);

// Throws BuildFailure when the JAR at `jarPath` lacks the class file or the icon of a MIDlet.
// A file that cannot be read as a ZIP archive is not looked into.
void checkJarHoldsMidlets(const Descriptor& d, const std::string& jarPath);

}  // namespace kvmake
