#pragma once

#include <optional>
#include <string_view>

namespace skerrow {

/// The first-open card's state.
struct FirstOpenState {
    enum class Status { pending, completed, dismissed };

    /// Text preference holding the status's case name.
    static constexpr std::string_view key = "firstOpenStatus";
    /// Seconds that the island, opened on the card by itself, stays open while the pointer never comes over it.
    static constexpr double openAlone = 15;

    Status status = Status::dismissed;

    static std::string_view rawValue(Status status);
    static std::optional<Status> fromRawValue(std::string_view raw);
    /// The stored case name; anything else, or nothing, is `pending` for a new user and `dismissed` otherwise.
    static FirstOpenState fromStored(std::optional<std::string_view> stored, bool isNewUser = false);

    std::string_view stored() const { return rawValue(status); }
    bool isVisible() const { return status == Status::pending; }
    void complete() { status = Status::completed; }
    void dismiss() { status = Status::dismissed; }
    void reopen() { status = Status::pending; }

    bool operator==(const FirstOpenState&) const = default;
};

}  // namespace skerrow
