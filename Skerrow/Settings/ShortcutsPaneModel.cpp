/*
 * Shows the Shortcuts tab's items as rows for QML and passes the user's edits to
 * `ShortcutsService`. The list is not copied here: edits go through the service, and its
 * `listChanged`, passed on by this object, is what tells QML to read `rows` again.
 */
#include "Skerrow/Settings/ShortcutsPaneModel.h"

#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

ShortcutsPaneModel::ShortcutsPaneModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_service(&m_context.shortcuts)
{
    connect(m_service, &ShortcutsService::listChanged, this, &ShortcutsPaneModel::listChanged);
}

QVariantList ShortcutsPaneModel::rows() const
{
    QVariantList rows;
    if (!m_service) return rows;
    for (const ShortcutItem& item : m_service->list().items()) {
        using Kind = ShortcutItem::Kind;
        // Only these kinds point at something on disk, so the others are not marked broken even
        // when `target` finds nothing.
        const bool onDisk = item.kind == Kind::app || item.kind == Kind::folder || item.kind == Kind::file;
        QString help;
        if (item.kind == Kind::macShortcut) help = QString::fromStdString(L("Atalho do sistema"));
        else if (item.path) help = QString::fromStdString(*item.path);
        rows.append(QVariantMap{{"id", QString::fromStdString(item.id)},
                                {"name", QString::fromStdString(item.name)},
                                {"help", help},
                                {"broken", onDisk && !m_service->target(item)}});
    }
    return rows;
}

// A missing service counts as full, which also makes `choose` refuse to open a dialog.
bool ShortcutsPaneModel::full() const { return !m_service || m_service->list().isFull(); }

QString ShortcutsPaneModel::footer() const
{
    return QString::fromStdString(L("Itens da aba Atalhos (até %ld).", long(ShortcutList::maxItems)));
}

void ShortcutsPaneModel::move(const QString& id, int offset)
{
    if (m_service) m_service->change([&](ShortcutList& list) { list.move(id.toStdString(), offset); });
}

void ShortcutsPaneModel::remove(const QString& id)
{
    if (m_service) m_service->change([&](ShortcutList& list) { list.remove(id.toStdString()); });
}

void ShortcutsPaneModel::chooseFiles() { choose(false); }

void ShortcutsPaneModel::chooseFolder() { choose(true); }

void ShortcutsPaneModel::choose(bool folder)
{
    if (!m_context.choose || full()) return;
    // The dialog may answer late, so the callback holds the service weakly and does not touch this
    // page. No paths means nothing was chosen, and the list stays as it was.
    QPointer<ShortcutsService> service = m_service;
    m_context.choose(folder, [service](std::vector<std::string> paths) {
        if (service && !paths.empty()) service->add(paths);
    });
}

}  // namespace skerrow
