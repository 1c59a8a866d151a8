/*
 * Holds the default hooks: a permission request is deferred to the event loop with a completion
 * that does nothing, while a panel runs synchronously.
 */
#include "Skerrow/Platform/ProcessHooks.h"

#include <QCoreApplication>
#include <QTimer>

namespace skerrow {

std::function<void(PermissionGate::Body)> PermissionGate::run = [](PermissionGate::Body body) {
    QTimer::singleShot(0, QCoreApplication::instance(), [body = std::move(body)] { body([] {}); });
};

std::function<int(const IslandPanelGate::Body&)> IslandPanelGate::present = [](const IslandPanelGate::Body& body) {
    return body();
};

}  // namespace skerrow
