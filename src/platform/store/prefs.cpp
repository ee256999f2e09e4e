/*
 * Routes save data to the installed store, or to an in-memory one built on first use while none is
 * installed.
 */
#include "platform/store/prefs.h"

#include "platform/store/memory_key_value_store.h"

namespace engine {
namespace {
KeyValueStore* g_store = nullptr;
MemoryKeyValueStore& Fallback() {
    static MemoryKeyValueStore store;
    return store;
}
}  // namespace

KeyValueStore& Prefs::store() {
    return g_store ? *g_store : Fallback();
}
void Prefs::SetStore(KeyValueStore* store) {
    g_store = store;
}

}  // namespace engine
