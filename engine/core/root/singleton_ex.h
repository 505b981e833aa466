#pragma once
// Global instances of application objects: the newest object is the current
// instance; destroying it clears the instance when it is that one.

namespace Vek {

template <class T>
class SingletonEx {
public:
    SingletonEx() { s_Instance = this; }
    virtual ~SingletonEx() {
        if (s_Instance == this) s_Instance = nullptr;
    }
    SingletonEx(const SingletonEx&) = delete;
    SingletonEx& operator=(const SingletonEx&) = delete;

    // The current instance, or null.
    static T* GetInstance() { return static_cast<T*>(s_Instance); }
    static bool Exists() { return s_Instance != nullptr; }

private:
    static inline SingletonEx* s_Instance = nullptr;
};

}  // namespace Vek
