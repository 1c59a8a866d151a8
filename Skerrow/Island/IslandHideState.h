#pragma once

#include "SkerrowKit/Support/Date.h"

#include <QObject>

#include <functional>
#include <optional>

namespace skerrow {

/// The user's own hide of the island as the rest of the program sees it: whether it is hidden by hand, until
/// when, and the way to bring it back. The app shell owns the hide and keeps this in step with it.
class IslandHideState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool hidden() const { return m_hidden; }
    /// The end of a timed hide; nothing for a hide until shown, or while shown.
    std::optional<Date> until() const { return m_until; }

    /// Takes the shell's state; `changed` only when it differs.
    void publish(bool hidden, std::optional<Date> until);
    /// Brings the island back through the shell, when it has said how.
    void show() const;

    /// Set by the shell at launch.
    std::function<void()> onShow;

signals:
    void changed();

private:
    bool m_hidden = false;
    std::optional<Date> m_until;
};

}  // namespace skerrow
