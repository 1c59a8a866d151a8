#pragma once

#include "SkerrowKit/Island/ActivityPresenter.h"

#include <cstddef>
#include <functional>

namespace skerrow {

/// The agents' waiting permission requests as one activity titled with their count.
class PermissionActivity {
public:
    explicit PermissionActivity(ActivityPresenter& presenter) : m_presenter(presenter) {}

    /// At least one request waits.
    bool attention() const { return m_attention; }

    /// `attention()` changed.
    std::function<void(bool)> onAttention;
    /// A first request arrived while the island is open: it turns to Home, where the approval card is.
    std::function<void()> onShowHome;

    /// How many requests wait, and whether the island is open now.
    void changed(std::size_t count, bool expanded);

private:
    ActivityPresenter& m_presenter;
    bool m_attention = false;
};

}  // namespace skerrow
