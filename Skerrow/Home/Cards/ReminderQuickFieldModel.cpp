/*
 * Parses a line of text into a reminder draft on each change and saves that draft on submit. The
 * parse result decides the status line; when it holds neither a draft nor a lone date, a done flag
 * set by a successful save shows instead. A timer, new text or leaving the screen clears that
 * flag.
 */
#include "Skerrow/Home/Cards/ReminderQuickFieldModel.h"

#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Calendar/DatePhrases.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

ReminderQuickFieldModel::ReminderQuickFieldModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
}

// Drops a confirmation timer still waiting, since its callback captures this object.
ReminderQuickFieldModel::~ReminderQuickFieldModel() { cancelDone(); }

void ReminderQuickFieldModel::cancelDone()
{
    // The member is emptied before the action runs, so the same cancel cannot be called twice.
    if (m_doneTask) std::exchange(m_doneTask, nullptr)();
}

void ReminderQuickFieldModel::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    // Relative dates are resolved against the clock at this edit. submit() saves this result
    // without parsing again, so what was previewed is what is saved.
    m_parsed = ReminderQuickAdd::analyze(text.toStdString(),
                                         DatePhrases::detection(m_context.clock(), Calendar::current()));
    m_createError = false;
    // Clearing the field after a save leaves its confirmation up.
    if (!text.isEmpty()) {
        cancelDone();
        m_done = false;
    }
    emit changed();
}

void ReminderQuickFieldModel::setFieldWidth(double width)
{
    if (width == m_fieldWidth) return;
    m_fieldWidth = width;
    emit changed();
}

QString ReminderQuickFieldModel::placeholder() const
{
    return qtext(L(m_fieldWidth < 520 ? "Novo lembrete" : "Novo lembrete: amanhã 10h ligar pro Ana"));
}

QString ReminderQuickFieldModel::statusKind() const
{
    // A draft or a lone date goes before the confirmation. status() tests in the same order, and
    // the two must agree.
    if (std::holds_alternative<ReminderDraft>(m_parsed.value)) return QStringLiteral("preview");
    if (std::holds_alternative<ReminderParse::OnlyDate>(m_parsed.value)) return QStringLiteral("onlyDate");
    return m_done ? QStringLiteral("done") : QString();
}

QString ReminderQuickFieldModel::status() const
{
    if (const auto* draft = std::get_if<ReminderDraft>(&m_parsed.value))
        return qtext(ReminderQuickAdd::preview(*draft, Calendar::current(), m_context.locale));
    if (std::holds_alternative<ReminderParse::OnlyDate>(m_parsed.value)) return qtext(L("Falta o que lembrar"));
    return m_done ? qtext(L("Lembrete criado")) : QString();
}

QString ReminderQuickFieldModel::errorText() const { return qtext(L("Não deu para criar o lembrete.")); }

void ReminderQuickFieldModel::submit()
{
    const auto* draft = std::get_if<ReminderDraft>(&m_parsed.value);
    if (!draft) return;
    if (!m_context.reminders.create(*draft)) {
        // The text and its draft stay after a failure, so Return can try again.
        m_createError = true;
        emit changed();
        return;
    }
    // Must come after create(): draft points into m_parsed, which setText() replaces.
    setText({});
    m_createError = false;
    m_done = true;
    emit changed();
    m_context.requestKeyboard(false);
    cancelDone();
    m_doneTask = m_context.scheduler.schedule(confirmation, m_alive.guard([this] {
        // The timer has fired, so its cancel action is spent and is forgotten before anything can
        // call it.
        m_doneTask = nullptr;
        m_done = false;
        emit changed();
    }));
}

void ReminderQuickFieldModel::clicked() { m_context.requestKeyboard(true); }

void ReminderQuickFieldModel::escape() { m_context.close(); }

void ReminderQuickFieldModel::disappeared()
{
    // Only the confirmation and the error go; the typed text and its draft are kept.
    cancelDone();
    m_done = false;
    m_createError = false;
    emit changed();
}

}  // namespace skerrow
