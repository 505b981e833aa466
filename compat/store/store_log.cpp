#include "compat/store/store_log.h"

namespace store {

compat::LogChannel& Log() {
    static compat::LogChannel channel;  // trivially destructible: usable during shutdown
    return channel;
}

}  // namespace store
