#pragma once

#include "Skerrow/Platform/WebSession.h"
#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Features/Calendar/WeatherReport.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace skerrow {

class Preferences;

/// The weather of the user's city from the public forecast service: the city's place is looked up once and kept,
/// the forecast is asked every half hour (not while the island is out of sight with nothing going on), and the
/// last report is kept in the preferences, so it shows at once after a restart. Posts the closed island's weather
/// while a report is recent enough to show.
class WeatherService : public QObject {
    Q_OBJECT

public:
    /// Seconds a forecast request may go without progress.
    static constexpr TimeInterval requestTimeout = 15;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        WebSession& web;
        std::function<Date()> clock;
    };

    explicit WeatherService(Context context, QObject* parent = nullptr);
    ~WeatherService() override;

    static WebSession::Configuration webConfiguration();

    std::function<void(std::optional<ActivityItem>)> onActivity;

    /// Applies the switch and the city: starts or stops the timer and fetches when the report is not recent.
    void refresh();

    const PollingPolicy& policy() const { return m_policy; }
    /// The island's state; coming back into sight with an old report fetches at once.
    void setPolicy(const PollingPolicy& policy);

    bool enabled() const;
    const std::optional<WeatherReport>& report() const { return m_report; }
    const std::optional<std::string>& lastError() const { return m_lastError; }

signals:
    /// The report or the error changed.
    void changed();

private:
    std::optional<std::string> city() const;
    std::optional<WeatherPlace> storedPlace() const;
    void arm();
    void fetch(bool force);
    void load(const std::string& city, std::uint64_t task);
    void forecast(const WeatherPlace& place, const std::string& city, std::uint64_t task);
    void get(const std::string& url, std::function<void(std::optional<std::string>)> done);
    bool current(std::uint64_t task) const { return m_taskCity && task == m_task; }
    void fail(std::string_view message, std::uint64_t task);
    void finish(std::uint64_t task);
    void publish();
    void save(const std::optional<WeatherReport>& report);

    Context m_context;
    std::optional<WeatherReport> m_report;
    std::optional<std::string> m_lastError;
    PollingPolicy m_policy;
    CancelAction m_timer;
    /// The running load, by number: a reply of another number belongs to a load given up.
    std::uint64_t m_task = 0;
    std::optional<std::string> m_taskCity;
    Liveness m_alive;
};

}  // namespace skerrow
