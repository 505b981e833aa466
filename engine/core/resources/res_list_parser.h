#pragma once
// Resource lists (".res"): one "Class: path" entry per line.

#include "engine/core/object/class.h"

#include <list>

namespace Vek {

class File;

class ResListParser {
public:
    // Makes one ResourceTask with the action per entry from the file's
    // position on. With a list the tasks are appended (the caller owns them);
    // without one each runs at once and is deleted. Returns the number made.
    static s32 ParseResourceList(File* file, s32 action, std::list<ITask*>* tasks);
};

}  // namespace Vek
