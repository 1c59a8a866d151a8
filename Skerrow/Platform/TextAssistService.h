#pragma once

#include "Skerrow/Platform/OnDeviceModel.h"

#include <QObject>

#include <cstdint>
#include <string>

namespace skerrow {

/// One text action at a time for one view, through the on-device model: loading, then its answer or its failure.
/// A run that was cancelled, or replaced by another, never reports.
class TextAssistService : public QObject {
    Q_OBJECT

public:
    struct Phase {
        enum class Kind { idle, loading, result, failed };
        Kind kind = Kind::idle;
        TextAssist::Action action = TextAssist::Action::summarize;
        std::string text;
        /// Only the beginning of the text was sent.
        bool cut = false;
        TextAssist::Failure failure = TextAssist::Failure::other;
        bool operator==(const Phase&) const = default;
    };

    explicit TextAssistService(OnDeviceModel& model, QObject* parent = nullptr) : QObject(parent), m_model(model)
    {
        connect(&m_model, &OnDeviceModel::stateChanged, this, &TextAssistService::modelStateChanged);
    }

    const Phase& phase() const { return m_phase; }
    TextAssist::ModelState modelState() const { return m_model.state(); }
    bool modelRunsHere() const { return m_model.runsHere(); }
    /// Cancels what runs, then starts the action on the text.
    void run(TextAssist::Action action, const std::string& text);
    /// Cancels what runs and returns to idle.
    void reset();

signals:
    void phaseChanged();
    /// What `modelState` reads may differ now.
    void modelStateChanged();

private:
    void setPhase(Phase phase);

    OnDeviceModel& m_model;
    Phase m_phase;
    std::uint64_t m_run = 0;
};

}  // namespace skerrow
