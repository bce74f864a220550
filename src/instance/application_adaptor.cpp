/*
 * Turns calls on the bus into requests or error replies for SingleInstance, which keeps a request
 * until Serve has given it a handler.
 */
#include "instance/application_adaptor.h"

#include "instance/file_uri.h"
#include "instance/single_instance.h"

namespace kavro {

ApplicationAdaptor::ApplicationAdaptor(SingleInstance& instance)
    : QDBusAbstractAdaptor(&instance), instance_(instance) {}

void ApplicationAdaptor::Activate(const QVariantMap&) {
    instance_.Received({});
}

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap&) {
    SingleInstance::Request files;
    for (const QString& uri : uris) {
        if (const std::optional<std::string> path = PathOfFileUri(uri))
            files.push_back(*path);
    }
    // A mixed list opens its local files and drops the other URIs; a list without a local file is
    // refused. An empty list passes as an empty request, the same as Activate.
    if (files.empty() && !uris.isEmpty()) {
        instance_.Refuse(QDBusError::InvalidArgs, "Only local files (file:// URIs) can be opened");
        return;
    }
    instance_.Received(std::move(files));
}

void ApplicationAdaptor::ActivateAction(const QString& action_name, const QVariantList&,
                                        const QVariantMap&) {
    instance_.Refuse(QDBusError::NotSupported, "No action named " + action_name);
}

} // namespace kavro
