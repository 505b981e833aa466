// Boost's headers are built without exceptions (BOOST_NO_EXCEPTIONS): every
// error they report arrives here and ends the process through the crash
// handler of Boost errors.

#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"

#include <boost/throw_exception.hpp>

#include <cstdlib>
#include <exception>

namespace Vek {
namespace {

[[noreturn]] void ReportBoostError(const std::exception& e) {
    const char* what = e.what();
    if (auto hook = GetRootHooks().m_BoostError) hook(what);
    Log(kLogError, "Exception from boost: %s", what ? what : "");
    std::abort();
}

}  // namespace
}  // namespace Vek

namespace boost {

void throw_exception(const std::exception& e) { Vek::ReportBoostError(e); }

void throw_exception(const std::exception& e, const boost::source_location&) { Vek::ReportBoostError(e); }

}  // namespace boost
