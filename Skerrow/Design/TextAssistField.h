#pragma once

#include "Skerrow/Platform/TextAssistService.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace skerrow {

class OnDeviceAssistant;

/// The text actions of one text field: the menu of actions for the field's text, then the running action, its
/// result or its failure. Nothing reaches the field until the user replaces its text with the result; typing in
/// the field, the button or the field going away closes it all and drops what ran.
class TextAssistField : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(skerrow::OnDeviceAssistant* assistant READ assistant WRITE setAssistant NOTIFY changed)
    /// The field's text as it stands.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// "field" for editable fields, "script" for the teleprompter's script.
    Q_PROPERTY(QString actions READ actions WRITE setActions NOTIFY changed)

    /// A model that can run here, now or once the user switches it on: else no button at all.
    Q_PROPERTY(bool supported READ supported NOTIFY changed)
    /// The menu, or what the chosen action gives, is on screen.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    /// "idle" (the menu), "loading", "result" or "failed".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    /// Maps: raw, title, symbol, enabled, hint; hidden actions are left out.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    /// Under the rows while the model cannot run yet.
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    /// The running or finished action's title.
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)

    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString replaceTitle READ replaceTitle CONSTANT)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)
    Q_PROPERTY(QString closeTitle READ closeTitle CONSTANT)
    Q_PROPERTY(QString buttonHelp READ buttonHelp CONSTANT)

public:
    explicit TextAssistField(QObject* parent = nullptr);
    ~TextAssistField() override;

    OnDeviceAssistant* assistant() const { return m_assistant; }
    void setAssistant(OnDeviceAssistant* assistant);
    QString text() const { return m_text; }
    void setText(const QString& text);
    QString actions() const { return m_script ? QStringLiteral("script") : QStringLiteral("field"); }
    void setActions(const QString& actions);

    bool supported() const;
    bool shown() const;
    QString phase() const;
    QVariantList rows() const;
    QString hint() const;
    QString actionTitle() const;
    QString result() const;
    QString note() const;
    QString failure() const;
    QString header() const;
    QString progressText() const;
    QString replaceTitle() const;
    QString cancelTitle() const;
    QString closeTitle() const;
    QString buttonHelp() const;

    /// The button: opens the menu, or closes whatever is shown.
    Q_INVOKABLE void toggle();
    /// A row of the menu: runs its action on the field's text as it is now.
    Q_INVOKABLE void run(const QString& action);
    /// "Substituir": hands the field its new text, then closes.
    Q_INVOKABLE void replace();
    /// Closes, stopping what runs.
    Q_INVOKABLE void reset();

signals:
    void changed();
    void textChanged();
    /// The field takes this text as its own.
    void replaced(const QString& text);

private:
    std::vector<TextAssist::Action> list() const;
    TextAssist::ModelState state() const;

    QPointer<OnDeviceAssistant> m_assistant;
    std::unique_ptr<TextAssistService> m_service;
    QString m_text;
    bool m_script = false;
    bool m_choosing = false;
};

}  // namespace skerrow
