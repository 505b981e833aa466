#pragma once
// Lazily created global instances.

namespace Vek {

// The first T constructed becomes the instance; later ones do not replace it.
// The instance is deleted at program exit.
template <class T>
class Singleton {
public:
    Singleton() {
        if (!s_Instance) {
            s_Instance = this;
            static Destroyer destroyer;
        }
    }
    virtual ~Singleton() {
        if (s_Instance == this) s_Instance = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The instance, created with new when there is none.
    static T* Get() {
        if (!s_Instance) new T();
        return static_cast<T*>(s_Instance);
    }
    static T* GetIfExists() { return static_cast<T*>(s_Instance); }
    static bool Exists() { return s_Instance != nullptr; }

private:
    struct Destroyer {
        ~Destroyer() {
            if (s_Instance) delete static_cast<T*>(s_Instance);
            s_Instance = nullptr;
        }
    };
    static inline Singleton* s_Instance = nullptr;
};

// The newest T constructed is the instance, until it is destroyed; the owner
// deletes it (for objects that live in the root's groups or are owned elsewhere).
template <class T>
class SingletonEx {
public:
    SingletonEx() { s_Instance = this; }
    virtual ~SingletonEx() {
        if (s_Instance == this) s_Instance = nullptr;
    }
    SingletonEx(const SingletonEx&) = delete;
    SingletonEx& operator=(const SingletonEx&) = delete;

    // The instance, or null.
    static T* Get() { return static_cast<T*>(s_Instance); }
    static bool Exists() { return s_Instance != nullptr; }

private:
    static inline SingletonEx* s_Instance = nullptr;
};

}  // namespace Vek
