#include "instance/single_instance.h"

#include "instance/application_adaptor.h"
#include "instance/file_uri.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <utility>

namespace kavro {
namespace {

constexpr int HandOverMs = 700;

} // namespace

SingleInstance::SingleInstance(QDBusConnection bus) : bus_(std::move(bus)) {
    if (!bus_.isConnected())
        return;
    // The object is there before the name, so that no call finds the one without the other.
    new ApplicationAdaptor(*this);
    if (!bus_.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors))
        return;
    role_ = bus_.registerService(BusName) ? Role::First : Role::Later;
    if (role_ == Role::Later)
        bus_.unregisterObject(ObjectPath);
}

SingleInstance::~SingleInstance() {
    if (role_ != Role::First)
        return;
    bus_.unregisterService(BusName);
    bus_.unregisterObject(ObjectPath);
}

bool SingleInstance::HandOver(const Request& files) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        BusName, ObjectPath, "org.freedesktop.Application", files.empty() ? "Activate" : "Open");
    if (!files.empty()) {
        QStringList uris;
        for (const std::string& file : files)
            uris << FileUri(file);
        call << uris;
    }
    call << QVariantMap();
    call.setAutoStartService(false);
    // The event loop runs meanwhile (this start has no window to take input yet), so a first
    // start in the same process, as in the tests, can answer too.
    const QDBusMessage reply = bus_.call(call, QDBus::BlockWithGui, HandOverMs);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return true;
    // No answer within the time: the first start is busy (loading its catalogue) and has the
    // call waiting; any other error means it is not there to take it.
    return reply.errorName() == QDBusError::errorString(QDBusError::NoReply) ||
           reply.errorName() == QDBusError::errorString(QDBusError::Timeout);
}

void SingleInstance::Serve(std::function<void(const Request&)> handle) {
    handle_ = std::move(handle);
    std::vector<Request> held;
    held.swap(held_);
    for (Request& request : held)
        Received(std::move(request));
}

void SingleInstance::Received(Request request) {
    if (!handle_) {
        held_.push_back(std::move(request));
        return;
    }
    // After the call has been answered: a question the window asks holds up no caller.
    QTimer::singleShot(0, this, [this, request = std::move(request)] { handle_(request); });
}

} // namespace kavro
