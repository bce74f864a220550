#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace kavro {

class SingleInstance;

// org.freedesktop.Application, the desktop's interface to a running program (freedesktop's
// D-Bus activation of desktop entries): Activate brings the window up, Open opens file:// URIs
// in it. The program has no actions.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(SingleInstance& instance);

public slots:
    void Activate(const QVariantMap& platform_data);
    void Open(const QStringList& uris, const QVariantMap& platform_data);
    void ActivateAction(const QString& action_name, const QVariantList& parameter,
                        const QVariantMap& platform_data);

private:
    SingleInstance& instance_;
};

} // namespace kavro
