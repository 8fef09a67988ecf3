#include "kvmake/descriptor.h"

#include "config/config.h"
#include "kvmake/failure.h"
#include "kvmake/jarfile.h"
#include "util/util.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kvmake {
namespace {

using config::getQorCFGNode;
using config::getQorCFGValue;
using config::QorCFGNode;

// Devices show no more of a suite's name or vendor, and some refuse a longer one.
constexpr std::size_t MAX_SHOWN = 32;
// The longest attribute name a JAR manifest takes.
constexpr std::size_t MAX_NAME = 70;

// The attributes that kvmake writes itself, and the jar tool into the manifest; a project's own
// attribute of such a name would give the file two different values.
constexpr std::string_view OWN_ATTRIBUTES[] = {
    "MIDlet-Name",          "MIDlet-Vendor",    "MIDlet-Version",
    "MIDlet-Jar-URL",       "MIDlet-Jar-Size",  "MicroEdition-Configuration",
    "MicroEdition-Profile", "Manifest-Version", "Created-By",
};

bool sameName(std::string_view a, std::string_view b) {
  // Manifest attribute names are compared without regard to case.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool isOwnAttribute(const std::string& name) {
  if (name.size() > 7 && sameName(name.substr(0, 7), "MIDlet-") &&
      std::all_of(name.begin() + 7, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return true;  // MIDlet-<n>
  }
  return std::any_of(std::begin(OWN_ATTRIBUTES), std::end(OWN_ATTRIBUTES),
                     [&](std::string_view own) { return sameName(name, own); });
}

bool isValidName(const std::string& name) {
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  return !name.empty() && name.size() <= MAX_NAME && alnum(name[0]) &&
         std::all_of(name.begin(), name.end(),
                     [&](char c) { return alnum(c) || c == '-' || c == '_'; });
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && util::isWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && util::isWhite(text.back())) text.remove_suffix(1);
  return std::string(text);
}

SuiteMidlet parseMidlet(const std::string& value) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = value.find(',', start)) != std::string::npos;
       start = comma + 1) {
    fields.push_back(trimmed(std::string_view(value).substr(start, comma - start)));
  }
  fields.push_back(trimmed(std::string_view(value).substr(start)));
  if (fields.size() != 3 || fields[0].empty() || fields[2].empty() ||
      value.find_first_of("\r\n") != std::string::npos) {
    throw BuildFailure("error: midlet '" + value + "' is not 'name, icon, class'");
  }
  return {fields[0], fields[1], fields[2]};
}

void addAttribute(Descriptor& d, const std::string& name, const std::string& value) {
  if (!isValidName(name)) throw BuildFailure("error: attribute name '" + name + "' is not valid");
  if (value.find_first_of("\r\n") != std::string::npos) {
    throw BuildFailure("error: attribute '" + name + "' has a line break in its value");
  }
  if (isOwnAttribute(name)) {
    throw BuildFailure("error: attribute '" + name + "' is written by kvmake itself");
  }
  for (auto& [known, old] : d.attributes) {
    if (sameName(known, name)) {
      old = value;
      return;
    }
  }
  d.attributes.emplace_back(name, value);
}

}  // namespace

Descriptor describe(const Build& build, const QorCFGNode* entry) {
  const auto field = [&](const char* key, const char* fallback) {
    return std::string(getQorCFGValue(entry, key, getQorCFGValue(build.kvmf, key, fallback)));
  };
  Descriptor d{field("midlet.title", "Untitled MIDlet"),
               field("midlet.vendor", "Unspecified Vendor"), field("midlet.version", "1.0")};
  d.midlets.push_back({d.title, build.settings.icon, build.settings.mainclass});
  const QorCFGNode* common = getQorCFGNode(build.kvmf, "common");
  for (const QorCFGNode* node : {common, entry}) {
    for (const QorCFGNode* list = node ? node->firstChild : nullptr; list;
         list = list->nextSibling) {
      for (const QorCFGNode* c = list->firstChild; c; c = c->nextSibling) {
        if (list->name == "midlets" && c->name == "midlet" && c->value) {
          d.midlets.push_back(parseMidlet(*c->value));
        } else if (list->name == "attributes") {
          addAttribute(d, c->name, c->value.value_or(""));
        }
      }
    }
  }
  return d;
}

std::string midletLines(const Descriptor& d) {
  std::string text;
  for (std::size_t i = 0; i < d.midlets.size(); ++i) {
    const SuiteMidlet& m = d.midlets[i];
    text += "MIDlet-" + std::to_string(i + 1) + ": " + m.name + ", " + m.icon + ", " + m.className +
            "\n";
  }
  return text + "MIDlet-Name: " + d.title + "\n" + "MIDlet-Vendor: " + d.vendor + "\n" +
         "MIDlet-Version: " + d.version + "\n";
}

std::string attributeLines(const Descriptor& d) {
  std::string text;
  for (const auto& [name, value] : d.attributes) text += name + ": " + value + "\n";
  return text;
}

void warnAboutLengths(const Descriptor& d) {
  for (const auto& [what, value] :
       {std::pair{"MIDlet-Name", &d.title}, std::pair{"MIDlet-Vendor", &d.vendor}}) {
    if (value->size() > MAX_SHOWN) {
      util::say(std::string("warning: ") + what + " '" + *value + "' is longer than 32 bytes");
    }
  }
}

void checkJarHoldsMidlets(const Descriptor& d, const std::string& jarPath) {
  const auto entries = readJarEntries(jarPath);
  if (!entries) return;
  const auto holds = [&](const std::string& name) {
    return std::any_of(entries->begin(), entries->end(),
                       [&](const JarEntry& e) { return e.name == name; });
  };
  for (const SuiteMidlet& m : d.midlets) {
    std::string file = m.className;
    std::replace(file.begin(), file.end(), '.', '/');
    if (!holds(file + ".class")) {
      throw BuildFailure("error: MIDlet class '" + m.className + "' is not in " + jarPath);
    }
    const std::string icon = m.icon.starts_with('/') ? m.icon.substr(1) : m.icon;
    if (!icon.empty() && !holds(icon)) {
      throw BuildFailure("error: icon '" + m.icon + "' is not in " + jarPath);
    }
  }
}

}  // namespace kvmake
