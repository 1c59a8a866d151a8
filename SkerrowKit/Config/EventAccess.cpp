/*
 * Turns the numeric access status into what the interface shows and what an access prompt should
 * do next. allowStep() picks the action before a request; afterRequest() and afterAsk() take the
 * request's answer with the status read again. The rest converts privacy panes to and from their
 * anchors and builds the settings addresses from them.
 */
#include "SkerrowKit/Config/EventAccess.h"

namespace skerrow {
namespace {
constexpr int notDeterminedStatus = 0;
constexpr int fullAccessStatus = 3;
}  // namespace

EventAccess EventAccesses::fromStatus(int status)
{
    switch (status) {
    case notDeterminedStatus: return EventAccess::notDetermined;
    case fullAccessStatus: return EventAccess::granted;
    default: return EventAccess::denied;
    }
}

EventAccess EventAccesses::afterRequest(bool granted, int status)
{
    // A yes does not outweigh a settled status: (true, 2) ends as denied, whereas (true, 0) is
    // granted.
    if (status == notDeterminedStatus) return granted ? EventAccess::granted : EventAccess::notDetermined;
    return fromStatus(status);
}

EventAccesses::Step EventAccesses::allowStep(int status)
{
    switch (status) {
    case notDeterminedStatus: return Step::ask;
    case fullAccessStatus: return Step::none;
    default: return Step::openSettings;
    }
}

EventAccesses::Step EventAccesses::afterAsk(bool granted, int status)
{
    return status == notDeterminedStatus && !granted ? Step::openSettings : Step::none;
}

std::string_view PrivacyPanes::rawValue(PrivacyPane pane)
{
    // Whatever is not `calendars` gets the reminders anchor, so a new pane needs its own branch
    // here and a place in the list of fromRawValue().
    return pane == PrivacyPane::calendars ? "Privacy_Calendars" : "Privacy_Reminders";
}

std::optional<PrivacyPane> PrivacyPanes::fromRawValue(std::string_view raw)
{
    for (const PrivacyPane pane : {PrivacyPane::calendars, PrivacyPane::reminders}) {
        if (rawValue(pane) == raw) return pane;
    }
    return std::nullopt;
}

std::string PrivacyPanes::url(PrivacyPane pane)
{
    return "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?" + std::string(rawValue(pane));
}

std::string PrivacyPanes::legacyURL(PrivacyPane pane)
{
    return "x-apple.systempreferences:com.apple.preference.security?" + std::string(rawValue(pane));
}

}  // namespace skerrow
