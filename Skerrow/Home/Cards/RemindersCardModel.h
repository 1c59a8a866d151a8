#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>

namespace skerrow {

class Preferences;
class RemindersService;

/// The reminders card of the Home grid and the prompt that asks for reminders access again: what the card's size
/// leaves room for (the header, how many rows), the rows themselves (overdue first, then today's, then undated),
/// and the missing-access forms. Everything is read from the service again on each of its changes.
class RemindersCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the reminders card model.")

    // Set by the view: the card's size picks the layout.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY changed)

    Q_PROPERTY(bool granted READ granted NOTIFY changed)
    /// With access from 160 points wide, without from 150 points tall.
    Q_PROPERTY(bool showsHeader READ showsHeader NOTIFY changed)
    /// The header's title needs 120 points.
    Q_PROPERTY(bool showsTitle READ showsTitle NOTIFY changed)
    /// The count of every pending reminder, not of the rows shown; 0 hides it.
    Q_PROPERTY(int count READ count NOTIFY changed)
    /// Under 160 points wide a row puts its check above its title and shows no time.
    Q_PROPERTY(bool narrow READ narrow NOTIFY changed)
    /// Maps: id, title, overdue, leaving, time (empty for a day-only or undated reminder).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    /// "+N pendentes", or empty when everything fits.
    Q_PROPERTY(QString hiddenText READ hiddenText NOTIFY changed)
    Q_PROPERTY(QString completeError READ completeError NOTIFY changed)
    /// Without access, the small card is one button.
    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    /// "", "requestAccess" or "openSettings": what the prompt beside the quick field offers.
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)
    Q_PROPERTY(QString promptHelp READ promptHelp NOTIFY changed)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT)
    Q_PROPERTY(QString allowTitle READ allowTitle CONSTANT)
    Q_PROPERTY(QString allowHint READ allowHint CONSTANT)
    Q_PROPERTY(QString promptTitle READ promptTitle CONSTANT)

public:
    /// How long a ticked reminder stays listed as done.
    static constexpr double leavingDelay = 0.6;

    RemindersCardModel(RemindersService& service, const Preferences& defaults, std::string locale,
                       QObject* parent = nullptr);

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);

    bool granted() const;
    bool showsHeader() const;
    bool showsTitle() const { return m_width >= 120; }
    int count() const;
    bool narrow() const { return m_width < 160; }
    QVariantList rows() const;
    QString hiddenText() const;
    QString completeError() const;
    bool compact() const { return m_height < 150 && m_width < 200; }
    QString explanation() const;
    QString prompt() const;
    QString promptHelp() const;
    QString title() const;
    QString emptyText() const;
    QString doneTitle() const;
    QString allowTitle() const;
    QString allowHint() const;
    QString promptTitle() const;

    /// The check of a row: the reminder is marked done at once and leaves the list a moment later.
    Q_INVOKABLE void complete(const QString& id);
    /// The missing-access button.
    Q_INVOKABLE void allow();
    /// The prompt: asks for access, or opens the folder's chooser again and watches for access.
    Q_INVOKABLE void askAgain();

signals:
    void changed();

private:
    int rowLimit() const;

    RemindersService& m_service;
    const Preferences& m_preferences;
    std::string m_locale;
    double m_width = 0;
    double m_height = 0;
};

}  // namespace skerrow
