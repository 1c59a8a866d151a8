#pragma once

#include "SkerrowKit/Island/ActivityPresenter.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// The agents' waiting permission requests as one activity titled with their count, and the bookkeeping the
/// approval hotkeys read: which request is first and since when.
class PermissionActivity {
public:
    explicit PermissionActivity(ActivityPresenter& presenter) : m_presenter(presenter) {}

    /// At least one request waits.
    bool attention() const { return m_attention; }
    const std::optional<std::string>& firstPendingID() const { return m_firstPendingID; }
    std::optional<Date> firstPendingSince() const { return m_firstPendingSince; }

    /// `attention()` changed.
    std::function<void(bool)> onAttention;
    /// A first request arrived while the island is open: it turns to Home, where the approval card is.
    std::function<void()> onShowHome;

    /// The first of the `count` waiting requests, and whether the island is open now.
    void changed(const std::optional<std::string>& firstID, std::size_t count, bool expanded, Date now);

private:
    ActivityPresenter& m_presenter;
    bool m_attention = false;
    std::optional<std::string> m_firstPendingID;
    std::optional<Date> m_firstPendingSince;
};

}  // namespace skerrow
