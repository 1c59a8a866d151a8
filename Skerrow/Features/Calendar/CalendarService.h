#pragma once

#include "SkerrowKit/Config/EventAccess.h"
#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace skerrow {

/// The calendar's events. Reads no calendar: access stays undetermined and the list empty.
class CalendarService : public QObject, public Service {
    Q_OBJECT

public:
    explicit CalendarService(QObject* parent = nullptr) : QObject(parent) {}

    /// Follows its source while started.
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const { return m_active; }
    /// When active, re-reads the access and the events around `now`.
    void reload(Date now) { (void)now; }
    EventAccess access() const { return EventAccess::notDetermined; }
    /// Asks for access through the permission gate while it is undetermined.
    void allow() {}

    const std::vector<CalendarEvent>& upcoming() const { return m_upcoming; }
    /// Each calendar's colour, 0xRRGGBB, by calendar id.
    const std::map<std::string, std::uint32_t>& colors() const { return m_colors; }

private:
    bool m_active = false;
    std::vector<CalendarEvent> m_upcoming;
    std::map<std::string, std::uint32_t> m_colors;
};

}  // namespace skerrow
