/*
 * Fixes the session bus address once in the process environment, so that connections opened later
 * read the same value.
 */
#include "Skerrow/Platform/SessionBusAddress.h"

#include <cstdlib>
#include <unistd.h>

namespace skerrow::SessionBusAddress {
namespace {

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so it takes the fallback too.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::string choose(const std::optional<std::string>& given, const std::optional<std::string>& runtimeFolder,
                   unsigned uid)
{
    if (given) return *given;
    const std::string folder = runtimeFolder ? *runtimeFolder : "/run/user/" + std::to_string(uid);
    // With neither value given, uid 1000 leads to unix:path=/run/user/1000/bus.
    return "unix:path=" + folder + "/bus";
}

void pin()
{
    const std::string address = choose(variable("DBUS_SESSION_BUS_ADDRESS"), variable("XDG_RUNTIME_DIR"), ::getuid());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

}  // namespace skerrow::SessionBusAddress
