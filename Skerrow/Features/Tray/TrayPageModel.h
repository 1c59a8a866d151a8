#pragma once

#include "Skerrow/Features/Tray/TrayService.h"
#include "SkerrowKit/Features/Tray/TrayActionMenu.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What the Tray tab shows of the tray service, and its actions on it: the files card (cells, header, notice)
/// and the actions card (the grid, its notes, the formats to convert to). Views only lay these out. While the tab
/// is seen the files are looked up again every 2 seconds, so renamed, moved and deleted files show their state.
class TrayPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the composition root")
    // {id, name, path, missing, badge, tone ("red", "blue", "gray"), icon, help}, newest first; `icon` is
    // the desktop theme's names for the file's kind, most fitting first, comma-separated.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
    // "3 itens · máx. 30".
    Q_PROPERTY(QString countText READ countText NOTIFY entriesChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeChanged)
    // "working", "success", "failure", or empty without a notice.
    Q_PROPERTY(QString noticeKind READ noticeKind NOTIFY noticeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    // The running zip's share done, 0 to 1; -1 while none runs.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // [{title, rows: [[{action, label, title, symbol, enabled, reason, menu}]]}].
    Q_PROPERTY(QVariantList groups READ groups NOTIFY stateChanged)
    Q_PROPERTY(QStringList notes READ notes NOTIFY stateChanged)
    // [{format, title}] for the tray's present files.
    Q_PROPERTY(QVariantList convertOptions READ convertOptions NOTIFY stateChanged)
    // The newest screenshots, newest first: [{path, name, compact, full}], the last two the pictures' addresses in
    // the strip's two sizes.
    Q_PROPERTY(QVariantList recentPrints READ recentPrints NOTIFY recentPrintsChanged)

public:
    enum class Panel { files, filesAndFolders, folder };
    /// Asks the user for files or a folder without blocking; later, the chosen paths, none when cancelled.
    using Chooser =
        std::function<void(Panel panel, const std::string& prompt, std::function<void(std::vector<std::string>)> done)>;

    struct Context {
        TrayService& service;
        Scheduling& scheduler;
        Chooser choose;
        /// Adds picked files as a drop would (to the tray tab, with the tray's rules).
        std::function<void(const std::vector<std::string>&)> drop;
        /// Shows the file in the desktop's file manager.
        std::function<void(const std::string&)> reveal;
        /// Opens the file in the desktop's application for it.
        std::function<void(const std::string&)> open = [](const std::string&) {};
        std::function<bool()> cutoutAvailable = [] { return false; };
    };

    explicit TrayPageModel(Context context, QObject* parent = nullptr);

    /// The tab is on screen in the open island: looked up now and every 2 seconds until it is not.
    void setShown(bool shown);

    QVariantList entries() const;
    int count() const { return static_cast<int>(m_service.entries().size()); }
    QString countText() const;
    QString noticeText() const;
    QString noticeKind() const;
    bool busy() const { return m_service.busy(); }
    double progress() const { return m_service.progress().value_or(-1); }
    QVariantList groups() const;
    QStringList notes() const;
    QVariantList convertOptions() const;
    QVariantList recentPrints() const;

    /// The screenshot watch's newest captures, newest first.
    void setRecentPrints(std::vector<std::string> paths);

    /// The add tile and the empty tray: files and folders into the tray.
    Q_INVOKABLE void pickFiles();
    Q_INVOKABLE void perform(const QString& action);
    Q_INVOKABLE void convert(const QString& format);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void removeAll();
    Q_INVOKABLE void reveal(const QString& id);
    /// A recent screenshot, by its path: opened, or dragged out with its contents.
    Q_INVOKABLE void openPrint(const QString& path);
    Q_INVOKABLE void dragPrint(const QString& path);

signals:
    void entriesChanged();
    void noticeChanged();
    void stateChanged();
    void progressChanged();
    void recentPrintsChanged();

private:
    TrayCapabilities capabilities() const;
    void run(DropZone zone);
    void runVision(std::function<void(TrayService&, const std::vector<std::string>&)> body);
    std::vector<std::string> presentFiles() const;
    bool isRecentPrint(const QString& path) const;
    void tick();

    TrayService& m_service;
    Scheduling& m_scheduler;
    Chooser m_choose;
    std::function<void(const std::vector<std::string>&)> m_drop;
    std::function<void(const std::string&)> m_reveal;
    std::function<void(const std::string&)> m_open;
    std::function<bool()> m_cutoutAvailable;
    std::vector<std::string> m_prints;
    bool m_shown = false;
    CancelAction m_next;
    Liveness m_liveness;
};

}  // namespace skerrow
