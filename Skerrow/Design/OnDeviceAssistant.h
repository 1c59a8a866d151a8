#pragma once

#include "Skerrow/Platform/OnDeviceModel.h"
#include "Skerrow/Platform/TextAssistService.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace skerrow {

/// The program's one on-device model as the views hand it down (`IslandEnvironment.assistant`): each text field
/// that offers text actions runs its own over it, made by the composition root.
class OnDeviceAssistant : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root hands down the on-device model.")

public:
    using AssistMaker = std::function<std::unique_ptr<TextAssistService>()>;

    OnDeviceAssistant(OnDeviceModel& model, AssistMaker makeAssist, QObject* parent = nullptr)
        : QObject(parent), m_model(model), m_makeAssist(std::move(makeAssist))
    {
    }

    OnDeviceModel& model() const { return m_model; }
    /// The text actions of one more view, over the model.
    std::unique_ptr<TextAssistService> makeAssist() const { return m_makeAssist(); }

private:
    OnDeviceModel& m_model;
    AssistMaker m_makeAssist;
};

}  // namespace skerrow
