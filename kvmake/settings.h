// The settings of one configuration, filled from the KVMakefile tree.
//
// processConfig's first phase: find the configuration's `config` entry, apply the `common`
// entry and then the configuration's own entry key by key, collect boot jars and defines,
// validate the required settings in a fixed order and supply the one default.
#pragma once

#include "kvmake/context.h"

namespace config {
struct QorCFGNode;
}

namespace kvmake {

// The settings that a configuration starts from when `previous` are those of the configuration
// built before it in the same run: all unset but mainclassFile and useJARInEmulator.
Settings carriedOver(const Settings& previous);

// Looks up the first top-level `config` entry of build.kvmf whose value is build.name, applies
// the `common` entry and then that entry to build's settings, boot jars and defines, validates,
// and defaults `resources`. Returns the entry (the tree's). Throws BuildFailure with the message
// when the entry is missing or a required setting is unset or invalid; what was applied until
// then stays in `build`.
const config::QorCFGNode* prepareConfig(Build& build);

}  // namespace kvmake
