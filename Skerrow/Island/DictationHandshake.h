#pragma once

#include "SkerrowKit/Features/Camera/DictationRequest.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace skerrow {

/// The dictate hotkey's hand-shake with the Sessions tab's message field: the request waits a moment for the
/// field to take it, and when nobody did, a warning shows for a while.
class DictationHandshake : public QObject {
    Q_OBJECT

public:
    DictationHandshake(std::shared_ptr<Scheduling> scheduler, std::function<Date()> now, QObject* parent = nullptr);

    /// Asks the field to listen (`requested`); the warning follows if nobody takes the request in time.
    void request();
    /// The field takes the request as it comes into view and on `requested`: true when one was there and young
    /// enough to start dictating. It goes either way.
    bool take() { return m_request.consume(m_now()); }
    /// The text telling that nobody took a dictation request; empty for none.
    QString warning() const { return m_warning; }

signals:
    void requested();
    void warningChanged(const QString& warning);

private:
    void notice();
    void setWarning(const QString& warning);

    const std::shared_ptr<Scheduling> m_scheduler;
    const std::function<Date()> m_now;
    DictationRequest m_request;
    QString m_warning;
    Liveness m_liveness;
};

}  // namespace skerrow
