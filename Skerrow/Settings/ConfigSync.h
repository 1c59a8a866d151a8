#pragma once

#include "SkerrowKit/Config/SkerrowConfig.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

class Preferences;

/// The two-way sync between the preferences and the configuration file. Touches no file yet: it only keeps the
/// snapshot that the file would hold.
class ConfigSync : public QObject {
    Q_OBJECT

public:
    ConfigSync(std::string url, std::function<void(const std::string&)> onError, Preferences& defaults,
               QObject* parent = nullptr);

    /// Creates the folder, watches it and runs a forced first sync.
    void start();
    /// Writes the configuration built from the preferences and refreshes the snapshot.
    void writeFromDefaults();

    Preferences& defaults() const { return m_defaults; }
    const std::optional<SkerrowConfig>& snapshot() const { return m_snapshot; }
    /// A file event waits to be applied.
    bool pending() const { return false; }
    const std::optional<std::string>& lastError() const { return m_lastError; }

private:
    std::string m_url;
    std::function<void(const std::string&)> m_onError;
    Preferences& m_defaults;
    std::optional<SkerrowConfig> m_snapshot;
    std::optional<std::string> m_lastError;
};

}  // namespace skerrow
