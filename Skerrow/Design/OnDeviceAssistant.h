#pragma once

#include "Skerrow/Platform/OnDeviceModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The program's one on-device model as the views hand it down (`IslandEnvironment.assistant`): each text field
/// that offers text actions runs its own over it.
class OnDeviceAssistant : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root hands down the on-device model.")

public:
    explicit OnDeviceAssistant(OnDeviceModel& model, QObject* parent = nullptr) : QObject(parent), m_model(model) {}

    OnDeviceModel& model() const { return m_model; }

private:
    OnDeviceModel& m_model;
};

}  // namespace skerrow
