#pragma once

#include "SkerrowKit/Config/EventAccess.h"
#include "SkerrowKit/Config/FirstOpenItem.h"
#include "SkerrowKit/Config/OnboardingStep.h"
#include "SkerrowKit/Config/PermissionState.h"
#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Island/AppModule.h"
#include "SkerrowKit/Island/IslandTab.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace skerrow {

/// What the first-open checklist reads to draw its switches.
struct FirstOpenFacts {
    PermissionState automation = PermissionState::unknown;
    EventAccess calendar = EventAccess::notDetermined;
    bool hooksInstalled = false;
    bool trayTabVisible = false;
    bool usageTabVisible = false;
    bool notesWidgetOn = false;
    bool timerFlag = false;
    bool askFlag = true;
    /// The music was asked for while no player ran, so nothing could be asked.
    bool noPlayer = false;
};

/// What flipping a row's switch does.
namespace FirstOpenEffect {
struct None {
    bool operator==(const None&) const = default;
};
struct Request {
    OnboardingStep step;
    bool operator==(const Request&) const = default;
};
struct OpenSettings {
    OnboardingStep step;
    bool operator==(const OpenSettings&) const = default;
};
/// The row says why it cannot act and the island goes to the Sessions tab.
struct RefuseAndShowSessions {
    bool operator==(const RefuseAndShowSessions&) const = default;
};
struct SetTabVisible {
    IslandTab tab;
    bool visible;
    bool operator==(const SetTabVisible&) const = default;
};
struct ToggleWidget {
    HomeWidget widget;
    bool operator==(const ToggleWidget&) const = default;
};
struct WriteModule {
    AppModule module;
    bool on;
    bool operator==(const WriteModule&) const = default;
};
using Any = std::variant<None, Request, OpenSettings, RefuseAndShowSessions, SetTabVisible, ToggleWidget, WriteModule>;
}  // namespace FirstOpenEffect

/// One row of the first-open checklist as drawn.
struct FirstOpenRow {
    FirstOpenItem item;
    std::string title;
    /// The summary, or why the switch cannot act from here.
    std::string caption;
    bool warning = false;
    std::string_view symbol;
    bool on = false;

    static FirstOpenRow of(FirstOpenItem item, const FirstOpenFacts& facts, std::optional<FirstOpenItem> refused);
    /// The rows listed: `ask` only when available, and only the items whose module (if any) is enabled.
    static std::vector<FirstOpenRow> listed(const FirstOpenFacts& facts, bool askAvailable,
                                            const std::function<bool(AppModule)>& moduleEnabled,
                                            std::optional<FirstOpenItem> refused);
    /// Flipping the item's switch to `on`.
    static FirstOpenEffect::Any flip(FirstOpenItem item, bool on, const FirstOpenFacts& facts);
};

}  // namespace skerrow
