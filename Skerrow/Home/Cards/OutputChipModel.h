#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

class AudioOutputService;

/// The music card's output chip over the output service: the current output, and the outputs to switch to.
class OutputChipModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the output chip's model.")

    /// Only when there is a choice and the current output is one of them.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString currentName READ currentName NOTIFY changed)
    Q_PROPERTY(QString currentSymbol READ currentSymbol NOTIFY changed)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY changed)
    /// Each output a map: name, symbol, current, label (translated).
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed)
    Q_PROPERTY(QString header READ header CONSTANT)

public:
    explicit OutputChipModel(AudioOutputService& outputs, QObject* parent = nullptr);

    bool shown() const;
    QString currentName() const;
    QString currentSymbol() const;
    QString currentLabel() const;
    QVariantList devices() const;
    QString header() const;

    /// Makes the output at that row of `devices` the default.
    Q_INVOKABLE void choose(int row);

signals:
    void changed();

private:
    AudioOutputService& m_outputs;
};

}  // namespace skerrow
