// Creating effects and operate logics from the class names the tool tables
// hold ("Using_3", "Logic_2", "none").
//
// Rules:
// - One process-wide map from class name (exact, case-sensitive) to a
//   creator. It is filled during static initialisation by one CreateDynamic
//   member per registrable class (RUNTIME_DECLARE / RUNTIME_IMPLEMENT), so
//   adding a class needs no central list. The first registration under a
//   name wins; later ones are ignored. The map is never emptied.
// - A creator makes a new object, runs its init() and hands it to the
//   autorelease pool; init() failing yields null with nothing left
//   allocated. Every lookup makes a new object; the caller retains what it
//   keeps.
// - The creator's untyped pointer always points at the object's engine::Ref
//   part, so callers recover the type with create<T>(), which checks it: a
//   name of the wrong kind (a logic named in an effect column) answers null
//   instead of a wrongly typed object.
// - Unknown names, "" and "none" answer null without a log line; callers
//   decide what to report.
// Main thread only (registration runs before main).
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

class RuntimeFactory {
public:
    using Creator = void* (*)();

    static RuntimeFactory* getInstance();

    void registRuntime(const std::string& name, Creator creator);
    // A new autoreleased object (as engine::Ref*, untyped) or null.
    void* getRuntimeByName(const std::string& name);
    bool isRegistered(const std::string& name) const;

    // The object of that name when it is a T, else null (the wrong kind is
    // left to the autorelease pool).
    template <class T>
    T* create(const std::string& name) {
        void* p = getRuntimeByName(name);
        return p ? dynamic_cast<T*>(static_cast<engine::Ref*>(p)) : nullptr;
    }

private:
    RuntimeFactory();
    std::unordered_map<std::string, Creator> m_creators;
};

// Registers (name, creator) when constructed; carries no data.
class CreateDynamic {
public:
    CreateDynamic(const std::string& name, void* (*creator)());
};

// In the class body: the creator and the registration member Tgd.
#define RUNTIME_DECLARE(T)          \
    static void* createRuntime();   \
    static CreateDynamic T##gd

// In one source file: the creator (new, init, autorelease; null when init
// fails) and the registration under the class's own name.
#define RUNTIME_IMPLEMENT(T)                                          \
    void* T::createRuntime() {                                        \
        T* object = new (std::nothrow) T();                           \
        if (object && object->init()) {                               \
            object->autorelease();                                    \
            return static_cast<void*>(static_cast<engine::Ref*>(object)); \
        }                                                             \
        delete object;                                                \
        return nullptr;                                               \
    }                                                                 \
    CreateDynamic T::T##gd(#T, &T::createRuntime)
