#pragma once

#include "SkerrowKit/Support/PreferenceRoute.h"
#include "SkerrowKit/Support/Preferences.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace skerrow::test {

/// Runs `read` after every write of one of `keys`, at once, while it lives: what the app's route does for a
/// reader the graph or the delegate puts on it, for a test that makes the reader alone.
class PreferenceFollow {
public:
    PreferenceFollow(Preferences& preferences, const std::vector<std::string>& keys, std::function<void()> read)
        : m_preferences(preferences)
    {
        m_route.on(keys, std::move(read));
        m_observer = m_preferences.observe(
            [this](const std::vector<std::string>& changed) { m_route.changed(changed); });
    }
    ~PreferenceFollow() { m_preferences.unobserve(m_observer); }
    PreferenceFollow(const PreferenceFollow&) = delete;
    PreferenceFollow& operator=(const PreferenceFollow&) = delete;

private:
    Preferences& m_preferences;
    PreferenceRoute m_route;
    int m_observer = 0;
};

}  // namespace skerrow::test
