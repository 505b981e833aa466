/*
 * Hands out one shared log channel, constructed on the first call.
 */
#include "compat/video/video_log.h"

namespace video {

compat::LogChannel& Log() {
    static compat::LogChannel channel;
    return channel;
}

}  // namespace video
