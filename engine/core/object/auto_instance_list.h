#pragma once
// A base that keeps every live instance of T in one process-wide set,
// ordered by the address of this base part: the constructor enters the
// instance and the destructor takes it out, so all instances can be walked.
// Main thread only.

#include <set>

namespace Vek {

template <class T>
class AutoInstanceList {
public:
    typedef std::set<AutoInstanceList*> Set;

    AutoInstanceList() { Instances().insert(this); }
    AutoInstanceList(const AutoInstanceList&) : AutoInstanceList() {}
    AutoInstanceList& operator=(const AutoInstanceList&) { return *this; }
    ~AutoInstanceList() { Instances().erase(this); }

    // Never freed: instances that outlive static destruction still leave it.
    static Set& Instances() {
        static Set* instances = new Set;
        return *instances;
    }
    // The instance of a member of the set.
    static T* Of(AutoInstanceList* entry) { return static_cast<T*>(entry); }
};

}  // namespace Vek
