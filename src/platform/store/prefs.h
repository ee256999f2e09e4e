// The store the game's save data lives in. The app installs the SQLite store of the data
// folder at start-up; tests install an in-memory one. Until one is installed, a private
// in-memory store serves, so nothing ever reads through a null store.
#pragma once

#include "platform/store/key_value_store.h"

namespace engine {

class Prefs {
  public:
    static KeyValueStore& store();
    // Not owned; pass null to go back to the private in-memory store.
    static void SetStore(KeyValueStore* store);
};

}  // namespace engine
