#include "engine/core/resources/res_list_parser.h"

#include "engine/core/files/file.h"
#include "engine/core/files/text_utils.h"
#include "engine/core/resources/resource_task.h"
#include "engine/core/root/log.h"

#include <sstream>

namespace Vek {

// An entry is "class name" ":" one separator character, then the path to the
// end of the line. Lines too short for that are remarks and pass silently.
s32 ResListParser::ParseResourceList(File* file, s32 action, std::list<ITask*>* tasks) {
    if (!file || file->IsEOF()) return 0;
    std::istringstream text(file->ReadToEnd());
    s32 count = 0;
    VekString line;
    while (GetLine(text, line)) {
        if (line.size() <= 4) continue;
        size_t colon = line.find(':');
        if (colon == VekString::npos) continue;
        VekString className = line.substr(0, colon);
        if (className.size() <= 2 || line.size() - colon - 1 <= 3) continue;
        Class* cls = Class::FindClass(className);
        if (!cls) {
            Log(kLogWarning, "ResListParser::ParseResourceList -> Can't find class <%s>", className.c_str());
            continue;
        }
        if (!cls->GetResourceManager()) {
            Log(kLogWarning, "ResListParser::ParseResourceList -> <%s> is not a resource class", className.c_str());
            continue;
        }
        auto* task = new ResourceTask(line.substr(colon + 2), cls, action);
        ++count;
        if (tasks) {
            tasks->push_back(task);
        } else {
            task->Execute();
            delete task;
        }
    }
    return count;
}

}  // namespace Vek
