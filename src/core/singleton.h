// Every manager is reached through its class's static instance.
//   Singleton<T>:        lives as long as its scene.
//   ServiceSingleton<T>: made in the boot scene, survives every scene load.
// A second copy destroys its whole object when it wakes; an instance whose object is gone
// reads as absent, so the first singleton of a newly loaded scene takes over.
#pragma once

#include <string>

#include "platform/engine.h"

namespace Kovex::Base {

// The class name of T without namespace qualifiers of the global namespace ("GameManager").
std::string ClassName(const std::type_info& type);

template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance() { return _instance.get(); }

  protected:
    // The start-up step. A derived class with its own Awake calls this first and stops when
    // Instance() is not itself afterwards.
    void Awake() override { SingletonStartUp(this, false); }

    static bool SingletonStartUp(Singleton* self, bool keepAcrossLoads) {
        T* current = _instance.get();
        if (current && current != static_cast<T*>(self)) {
            engine::Destroy(self->gameObject());
            return false;
        }
        self->gameObject().SetName(ClassName(typeid(T)));
        _instance = engine::Ref<T>(static_cast<T*>(self));
        if (keepAcrossLoads) engine::DontDestroyOnLoad(self->gameObject());
        return true;
    }

  private:
    static inline engine::Ref<T> _instance;
};

template <class T>
class ServiceSingleton : public Singleton<T> {
  private:
    // Not overridable: a service's start-up always keeps it across loads.
    void Awake() final { Singleton<T>::SingletonStartUp(this, true); }
};

}  // namespace Kovex::Base
