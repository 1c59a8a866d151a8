#pragma once

#include "Skerrow/Features/Assistant/AgentInsightService.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/ApprovalShowing.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Agents/PermissionAnswer.h"
#include "SkerrowKit/Agents/PermissionDecision.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace skerrow {

/// The approval card of the oldest waiting request: its texts, its risk, its age and whether its buttons take
/// clicks. The buttons arm 0.6 s after a request reaches the card on screen; an answer goes out only for the
/// request the card shows, armed, and still waiting.
class ApprovalCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the approval card model.")

    /// Some card of it is on screen. Arming and the age's count run only then.
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY onScreenChanged)

    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(QString requestID READ requestID NOTIFY changed)
    Q_PROPERTY(QString project READ project NOTIFY changed)
    Q_PROPERTY(QString wants READ wants NOTIFY changed)
    Q_PROPERTY(QString more READ more NOTIFY changed)
    Q_PROPERTY(QString command READ command NOTIFY changed)
    /// Each line a map of `text` and `tone` (a palette colour name).
    Q_PROPERTY(QVariantList diffLines READ diffLines NOTIFY changed)
    Q_PROPERTY(bool hasDiff READ hasDiff NOTIFY changed)
    Q_PROPERTY(bool hasRisk READ hasRisk NOTIFY changed)
    Q_PROPERTY(QString riskTitle READ riskTitle NOTIFY changed)
    Q_PROPERTY(QString riskLabel READ riskLabel NOTIFY changed)
    Q_PROPERTY(QString riskSymbol READ riskSymbol NOTIFY changed)
    Q_PROPERTY(QString riskTone READ riskTone NOTIFY changed)
    /// The on-device model's sentence on what the request would do, once it wrote one; it takes the seal's place.
    Q_PROPERTY(bool hasExplanation READ hasExplanation NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool explanationHasRisk READ explanationHasRisk NOTIFY changed)
    Q_PROPERTY(QString explanationRiskTitle READ explanationRiskTitle NOTIFY changed)
    Q_PROPERTY(QString explanationRiskSymbol READ explanationRiskSymbol NOTIFY changed)
    Q_PROPERTY(QString explanationRiskTone READ explanationRiskTone NOTIFY changed)
    /// Its risk, the sentence and where it was written ("Gerado neste computador"), read aloud as one.
    Q_PROPERTY(QString explanationLabel READ explanationLabel NOTIFY changed)
    Q_PROPERTY(QString generatedTitle READ generatedTitle NOTIFY changed)
    Q_PROPERTY(QString folder READ folder NOTIFY changed)
    Q_PROPERTY(QString asked READ asked NOTIFY changed)
    Q_PROPERTY(QString age READ age NOTIFY ageChanged)
    Q_PROPERTY(bool canAllow READ canAllow NOTIFY changed)
    Q_PROPERTY(bool armed READ armed NOTIFY armedChanged)
    Q_PROPERTY(QString denyTitle READ denyTitle CONSTANT)
    Q_PROPERTY(QString terminalTitle READ terminalTitle CONSTANT)
    Q_PROPERTY(QString allowTitle READ allowTitle CONSTANT)
    Q_PROPERTY(QString tooLargeText READ tooLargeText CONSTANT)

public:
    /// The card's three buttons.
    enum Decision { Allow, Deny, Terminal };
    Q_ENUM(Decision)

    struct Context {
        Scheduling& scheduler;
        std::function<Date()> clock;
        /// Which request is on screen and since when: the card tells it, and arms from it as the hotkeys do.
        ApprovalShowing& showing;
        /// The user's home folder, written as "~" in the request's folder.
        std::string home;
        /// Hands the answer to the sessions service's one entry for answers.
        std::function<void(PermissionAnswer answer)> answer;
        /// Writes the explanations of waiting requests; none without one.
        AgentInsightService* insight = nullptr;
        /// The sessions service's list, read where it is needed: it changes with every event, and a copy each time
        /// would cost a copy of the whole board. Without it the list handed to `setSessions` is kept.
        std::function<const std::vector<AgentSession>&()> sessions;
    };

    explicit ApprovalCardModel(Context context, QObject* parent = nullptr);
    ~ApprovalCardModel() override;

    /// Oldest first, as the sessions service publishes them.
    void setPending(const std::vector<PendingPermission>& pending);
    /// For the folder of the request's session.
    void setSessions(const std::vector<AgentSession>& sessions);

    bool onScreen() const { return m_onScreen; }
    void setOnScreen(bool onScreen);
    /// Each card says whether it is on screen; an old card that goes after the next one came counts no more.
    Q_INVOKABLE void setCardShown(QObject* card, bool shown);

    bool waiting() const { return m_request.has_value(); }
    QString requestID() const;
    QString project() const;
    QString wants() const;
    QString more() const;
    QString command() const;
    QVariantList diffLines() const { return m_diffLines; }
    bool hasDiff() const { return m_request && m_request->diff; }
    bool hasRisk() const { return m_request && m_request->risk; }
    QString riskTitle() const;
    QString riskLabel() const;
    QString riskSymbol() const;
    QString riskTone() const;
    bool hasExplanation() const { return m_explanation.has_value(); }
    QString explanation() const;
    bool explanationHasRisk() const { return m_explanation && m_explanation->risk; }
    QString explanationRiskTitle() const;
    QString explanationRiskSymbol() const;
    QString explanationRiskTone() const;
    QString explanationLabel() const;
    QString generatedTitle() const;
    QString folder() const { return m_folder; }
    QString asked() const;
    QString age() const { return m_age; }
    bool canAllow() const { return m_canAllow; }
    bool armed() const { return m_armed; }
    QString denyTitle() const;
    QString terminalTitle() const;
    QString allowTitle() const;
    QString tooLargeText() const;

    /// The decision of a button for the request with this id. Nothing happens unless that request is the one
    /// shown, the buttons are armed and, for allow, it may be approved here.
    Q_INVOKABLE void answer(const QString& id, skerrow::ApprovalCardModel::Decision decision);

signals:
    void onScreenChanged();
    void changed();
    void ageChanged();
    void armedChanged();

private:
    static QVariantList diffLinesOf(const std::optional<PendingPermission>& request);
    /// Tells the record which request is on screen, and arms once it has been there long enough.
    void updateArming();
    void setArmed(bool armed);
    void updateFolder();
    void updateAge();
    /// Asks once for the explanation of a request that reached the screen.
    void explainShown();
    void readExplanation();

    Context m_context;
    std::optional<PendingPermission> m_request;
    std::optional<AgentInsightService::Explanation> m_explanation;
    std::string m_explained;
    std::size_t m_waiting = 0;
    const std::vector<AgentSession>& sessions() const { return m_context.sessions ? m_context.sessions() : m_sessions; }
    std::vector<AgentSession> m_sessions;
    QString m_folder;
    QString m_age;
    QString m_command;
    /// Made once per request, not at every read of the view.
    QVariantList m_diffLines;
    /// Counted once per request: a detail may be megabytes long.
    bool m_canAllow = false;
    std::set<QObject*> m_shownCards;
    bool m_onScreen = false;
    bool m_armed = false;
    CancelAction m_cancelArming;
    CancelAction m_cancelAge;
    Liveness m_alive;
};

}  // namespace skerrow
