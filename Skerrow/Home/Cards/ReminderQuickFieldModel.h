#pragma once

#include "SkerrowKit/Features/Calendar/ReminderQuickAdd.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>

namespace skerrow {

class RemindersService;

/// The one-line field that adds a reminder from a sentence ("ligar pro banco amanhã às 10h"): the line is read on
/// every change and its title and date previewed under it; Return saves it, and "Lembrete criado" shows for two
/// seconds.
class ReminderQuickFieldModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the reminder field model.")

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    /// Set by the view: from 520 points the placeholder is an example.
    Q_PROPERTY(double fieldWidth READ fieldWidth WRITE setFieldWidth NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    /// "", "preview", "onlyDate" or "done": what the line under the field says.
    Q_PROPERTY(QString statusKind READ statusKind NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool createError READ createError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)

public:
    static constexpr double confirmation = 2;

    struct Context {
        RemindersService& reminders;
        Scheduling& scheduler;
        std::function<Date()> clock;
        /// The user's own locale, for the preview's date.
        std::string locale;
        std::function<void(bool)> requestKeyboard;
        std::function<void()> close;
    };

    explicit ReminderQuickFieldModel(Context context, QObject* parent = nullptr);
    ~ReminderQuickFieldModel() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    double fieldWidth() const { return m_fieldWidth; }
    void setFieldWidth(double width);
    QString placeholder() const;
    QString statusKind() const;
    QString status() const;
    bool createError() const { return m_createError; }
    QString errorText() const;
    const ReminderParse& parsed() const { return m_parsed; }

    /// Return: saves the draft; a date alone or an empty line saves nothing.
    Q_INVOKABLE void submit();
    /// A click into the field.
    Q_INVOKABLE void clicked();
    Q_INVOKABLE void escape();
    /// The field left the screen: the confirmation and the error go.
    Q_INVOKABLE void disappeared();

signals:
    void changed();

private:
    void cancelDone();

    Context m_context;
    QString m_text;
    ReminderParse m_parsed{ReminderParse::Empty{}};
    bool m_done = false;
    bool m_createError = false;
    double m_fieldWidth = 400;
    CancelAction m_doneTask;
    Liveness m_alive;
};

}  // namespace skerrow
