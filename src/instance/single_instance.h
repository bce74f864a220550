#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace kavro {

// One window per session. The first start owns the program's id (KAVRO_APP_ID,
// io.github.kavro.Kavro) as its name on the session bus and serves the desktop's
// org.freedesktop.Application interface at the id's path (/io/github/kavro/Kavro);
// a later start hands its files to it there and ends. Without a session bus each start is on
// its own, and nothing is said about it.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT

public:
    enum class Role { Alone, First, Later };

    // A request of a later start or of the desktop: the files to open (native paths), none
    // to bring the window up only.
    using Request = std::vector<std::string>;

    static inline const QString BusName = QStringLiteral(KAVRO_APP_ID);
    static inline const QString ObjectPath = '/' + BusName.split('.').join('/');

    // Claims the name on the bus (the session bus, or another connection to it).
    explicit SingleInstance(QDBusConnection bus = QDBusConnection::sessionBus());
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const { return role_; }

    // A later start: asks the first one to bring its window up and open the files, waiting
    // well under a second. Answers false when the first start has gone meanwhile, so this one
    // is to go on by itself.
    bool HandOver(const Request& files);

    // The first start: hands each request to handle from now on, those that came while the
    // window was being set up first. Each arrives once its call has been answered.
    void Serve(std::function<void(const Request&)> handle);

    // Called by the bus interface: a request, or an error as the answer to the call in hand.
    void Received(Request request);
    void Refuse(QDBusError::ErrorType error, const QString& text) { sendErrorReply(error, text); }

private:
    QDBusConnection bus_;
    Role role_ = Role::Alone;
    std::function<void(const Request&)> handle_;
    std::vector<Request> held_;
};

} // namespace kavro
