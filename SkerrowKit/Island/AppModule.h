#pragma once

#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Island/IslandTab.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The switchable parts of the application.
enum class AppModule {
    media,
    calendar,
    tray,
    clipboard,
    agents,
    usage,
    timer,
    shortcuts,
    ask,
    volumeHUD,
    bluetooth,
    weather,
    battery,
    screenshots,
    privacyIndicator,
    appBadge,
    messagesCode,
    github,
    notifications,
};

/// What each module is lives in its row, `AppModules::rows` (`AppModuleRow.h`); these read it.
namespace AppModules {

inline constexpr std::array allCases = {
    AppModule::media,         AppModule::calendar,     AppModule::tray,
    AppModule::clipboard,     AppModule::agents,       AppModule::usage,
    AppModule::timer,         AppModule::shortcuts,    AppModule::ask,
    AppModule::volumeHUD,     AppModule::bluetooth,    AppModule::weather,
    AppModule::battery,       AppModule::screenshots,  AppModule::privacyIndicator,
    AppModule::appBadge,      AppModule::messagesCode, AppModule::github,
    AppModule::notifications,
};

/// The case name.
std::string_view rawValue(AppModule module);
std::optional<AppModule> fromRawValue(std::string_view raw);

std::string title(AppModule module);
std::string detail(AppModule module);
std::string_view symbol(AppModule module);
bool defaultOn(AppModule module);
/// Whether switching the module on asks the system for an access or reads data the user has not shown us yet.
bool needsPermission(AppModule module);
/// The Bool preference that switches the module: "module.<name>", or the older "...Enabled" form for five of
/// them. Each module has exactly one key.
std::string storageKey(AppModule module);
/// The modules that must be on for this one to run.
std::vector<AppModule> dependencies(AppModule module);
/// The page the module provides, if any.
std::optional<IslandTab> tab(AppModule module);
/// The Home widgets the module feeds.
std::vector<HomeWidget> widgets(AppModule module);

}  // namespace AppModules
}  // namespace skerrow
