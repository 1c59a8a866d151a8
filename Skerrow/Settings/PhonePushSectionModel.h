#pragma once

#include "Skerrow/Agents/PhonePushService.h"
#include "SkerrowKit/Config/PhonePushFields.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The phone push section of the Agents page. What is typed stays here, filled from the stored credentials when
/// the section appears and gone with it; only Save and Delete reach the secret store, through the service.
class PhonePushSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the Agents page makes it")
    Q_PROPERTY(int provider READ provider WRITE setProvider NOTIFY fieldsChanged)
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY fieldsChanged)
    Q_PROPERTY(QString topic READ topic WRITE setTopic NOTIFY fieldsChanged)
    Q_PROPERTY(QString ntfyToken READ ntfyToken WRITE setNtfyToken NOTIFY fieldsChanged)
    Q_PROPERTY(QString pushoverUser READ pushoverUser WRITE setPushoverUser NOTIFY fieldsChanged)
    Q_PROPERTY(QString pushoverToken READ pushoverToken WRITE setPushoverToken NOTIFY fieldsChanged)
    Q_PROPERTY(QString botToken READ botToken WRITE setBotToken NOTIFY fieldsChanged)
    Q_PROPERTY(QString chat READ chat WRITE setChat NOTIFY fieldsChanged)
    /// The mark of the last Save or Delete: "" none, "saved", "invalid" (what was typed), "unavailable" (no
    /// keyring to keep it) or "failed" (the keyring refused); `markText` says it to the user.
    Q_PROPERTY(QString mark READ mark NOTIFY markChanged)
    Q_PROPERTY(QString markText READ markText NOTIFY markChanged)
    Q_PROPERTY(bool hasCredentials READ hasCredentials NOTIFY storedChanged)
    Q_PROPERTY(QString lastResult READ lastResult NOTIFY storedChanged)

public:
    explicit PhonePushSectionModel(PhonePushService& service, QObject* parent = nullptr);

    const PhonePushFields& fields() const { return m_fields; }
    int provider() const { return m_fields.provider; }
    void setProvider(int provider);
    QString server() const { return QString::fromStdString(m_fields.server); }
    void setServer(const QString& text) { setField(m_fields.server, text); }
    QString topic() const { return QString::fromStdString(m_fields.topic); }
    void setTopic(const QString& text) { setField(m_fields.topic, text); }
    QString ntfyToken() const { return QString::fromStdString(m_fields.ntfyToken); }
    void setNtfyToken(const QString& text) { setField(m_fields.ntfyToken, text); }
    QString pushoverUser() const { return QString::fromStdString(m_fields.pushoverUser); }
    void setPushoverUser(const QString& text) { setField(m_fields.pushoverUser, text); }
    QString pushoverToken() const { return QString::fromStdString(m_fields.pushoverToken); }
    void setPushoverToken(const QString& text) { setField(m_fields.pushoverToken, text); }
    QString botToken() const { return QString::fromStdString(m_fields.botToken); }
    void setBotToken(const QString& text) { setField(m_fields.botToken, text); }
    QString chat() const { return QString::fromStdString(m_fields.chat); }
    void setChat(const QString& text) { setField(m_fields.chat, text); }
    QString mark() const { return m_mark; }
    QString markText() const { return m_markText; }
    bool hasCredentials() const;
    QString lastResult() const;

    /// The stored credentials into the fields.
    Q_INVOKABLE void load();
    /// Stores the chosen service's credentials; invalid ones store nothing and say so.
    Q_INVOKABLE void save();
    /// Forgets the stored credentials.
    Q_INVOKABLE void remove();
    /// A test notice with the stored credentials, not the typed ones.
    Q_INVOKABLE void test();
    Q_INVOKABLE void generateTopic();
    Q_INVOKABLE QString delayLabel(double storedDelay) const;

signals:
    void fieldsChanged();
    void markChanged();
    void storedChanged();

private:
    void setField(std::string& field, const QString& text);
    /// The mark of an outcome of the service's save; `removing` for Delete.
    void setMark(PhonePushService::Saved outcome, bool removing);
    void setMark(const QString& mark, const QString& text);

    PhonePushService& m_service;
    PhonePushFields m_fields;
    QString m_mark;
    QString m_markText;
};

}  // namespace skerrow
