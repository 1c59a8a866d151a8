/*
 * Converts the card's status to and from its stored text and chooses the status when the stored
 * text is absent or unknown.
 */
#include "SkerrowKit/Config/FirstOpenState.h"

namespace skerrow {

std::string_view FirstOpenState::rawValue(Status status)
{
    switch (status) {
    case Status::pending: return "pending";
    case Status::completed: return "completed";
    case Status::dismissed: return "dismissed";
    }
    return "dismissed";
}

std::optional<FirstOpenState::Status> FirstOpenState::fromRawValue(std::string_view raw)
{
    for (const auto status : {Status::pending, Status::completed, Status::dismissed}) {
        if (rawValue(status) == raw) return status;
    }
    return std::nullopt;
}

FirstOpenState FirstOpenState::fromStored(std::optional<std::string_view> stored, bool isNewUser)
{
    const auto status = stored ? fromRawValue(*stored) : std::nullopt;
    // A readable status wins over `isNewUser`: "completed" stays completed for a new user, while
    // an unknown "done" becomes pending for one.
    return {status.value_or(isNewUser ? Status::pending : Status::dismissed)};
}

}  // namespace skerrow
