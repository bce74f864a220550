// One window per session, on the test program's private session bus (dbus-run-session): the
// first start serves org.freedesktop.Application, a later one (another connection) hands its
// files to it.
#include "instance/file_uri.h"
#include "instance/single_instance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kavro {
namespace {

using Request = SingleInstance::Request;

// D-Bus calls to an instance in this process are delivered only while this thread handles events,
// so the wait has to run them rather than sleep. The condition is tested once more after the
// deadline, so one that came true in the last slice still counts.
bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// The path is a byte string because a file name need not be valid UTF-8, which a QString could not
// carry unchanged.
struct UriCase {
    std::string path;
    QString uri;
};

TEST(FileUri, KeepsTheBytesOfANameAndComesBack) {
    // Slashes stay, while a space becomes %20 and # becomes %23, since a bare # would start a
    // fragment. Each other byte is escaped by itself: a lone 0xE9 gives %E9, the UTF-8 pair 0xC3
    // 0xA9 gives %C3%A9.
    const UriCase cases[] = {
        {"/music/a.lst", "file:///music/a.lst"},
        {"/music/two words#1.lst", "file:///music/two%20words%231.lst"},
        {"/music/\xe9t\xe9.lst", "file:///music/%E9t%E9.lst"}, // not UTF-8
        {"/music/\xc3\xa9t\xc3\xa9.lst", "file:///music/%C3%A9t%C3%A9.lst"},
    };
    for (const UriCase& c : cases) {
        EXPECT_EQ(FileUri(c.path), c.uri) << c.path;
        EXPECT_EQ(PathOfFileUri(c.uri), c.path) << c.path;
    }
    // The host localhost means this machine and is accepted like an empty one; another host or
    // scheme gives no path at all.
    EXPECT_EQ(PathOfFileUri("file://localhost/music/a.lst"), "/music/a.lst");
    EXPECT_EQ(PathOfFileUri("https://example.org/a.lst"), std::nullopt);
    EXPECT_EQ(PathOfFileUri("file://otherhost/a.lst"), std::nullopt);
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus: the test runs under dbus-run-session";
        // A connection of its own has its own unique name, so the bus sees a second client
        // although both live in this process.
        later = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "later");
        ASSERT_TRUE(later.isConnected());
    }
    void TearDown() override { QDBusConnection::disconnectFromBus("later"); }

    // A call of the desktop's to the first start, from another connection.
    QDBusMessage callFirst(const QString& method, const QList<QVariant>& arguments) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(SingleInstance::BusName, SingleInstance::ObjectPath,
                                           "org.freedesktop.Application", method);
        call.setArguments(arguments);
        // A blocking call would hold up the very thread on which the first start has to answer.
        QDBusPendingCall pending = later.asyncCall(call);
        WaitFor([&] { return pending.isFinished(); });
        return pending.reply();
    }

    // QDBusConnection has no default constructor, so this stays unconnected until SetUp replaces
    // it.
    QDBusConnection later{QString()};
    std::vector<Request> served;
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsFilesToTheFirst) {
    SingleInstance first;
    ASSERT_EQ(first.role(), SingleInstance::Role::First);
    first.Serve([&](const Request& files) { served.push_back(files); });

    // Built while first still holds the bus name, which makes it a later start.
    SingleInstance second(later);
    EXPECT_EQ(second.role(), SingleInstance::Role::Later);
    EXPECT_TRUE(second.HandOver({"/music/b.lst", "/music/b.m3c"}));
    EXPECT_TRUE(second.HandOver({}));
    // Both hand-overs count, so the empty one must arrive as a request of its own.
    ASSERT_TRUE(WaitFor([&] { return served.size() == 2; }));
    EXPECT_EQ(served[0], (Request{"/music/b.lst", "/music/b.m3c"}));
    EXPECT_EQ(served[1], Request{}) << "a start without files brings the window up only";
}

// Calls that come while the window is being set up wait for it, in order.
TEST_F(SingleInstanceTest, RequestsBeforeTheWindowIsReadyWaitForIt) {
    SingleInstance first;
    ASSERT_EQ(first.role(), SingleInstance::Role::First);
    // Nothing has called Serve yet, and still the caller must get an answer that is no error.
    EXPECT_NE(callFirst("Open", {QStringList{"file:///music/a.lst"}, QVariantMap()}).type(),
              QDBusMessage::ErrorMessage);
    EXPECT_NE(callFirst("Activate", {QVariantMap()}).type(), QDBusMessage::ErrorMessage);
    QCoreApplication::processEvents();
    first.Serve([&](const Request& files) { served.push_back(files); });
    ASSERT_TRUE(WaitFor([&] { return served.size() == 2; }));
    EXPECT_EQ(served[0], Request{"/music/a.lst"});
    EXPECT_EQ(served[1], Request{});
}

TEST_F(SingleInstanceTest, WhatCannotBeOpenedIsRefused) {
    SingleInstance first;
    first.Serve([&](const Request& files) { served.push_back(files); });
    const QDBusMessage web =
        callFirst("Open", {QStringList{"https://example.org/a.lst"}, QVariantMap()});
    EXPECT_EQ(web.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(web.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    const QDBusMessage action =
        callFirst("ActivateAction", {"quit", QVariantList(), QVariantMap()});
    EXPECT_EQ(action.errorName(), "org.freedesktop.DBus.Error.NotSupported");
    // Passing means waiting out the full 300 ms, which gives a request served by mistake time to
    // show up.
    EXPECT_FALSE(WaitFor([&] { return !served.empty(); }, 300));
}

// Once the first start has gone, the name is free: the next start is the first again.
TEST_F(SingleInstanceTest, TheNameIsFreeOnceTheFirstHasGone) {
    { SingleInstance first; }
    // The session bus connection that first used stays open, so the name must be given up by the
    // destructor and not by a disconnect.
    SingleInstance next(later);
    EXPECT_EQ(next.role(), SingleInstance::Role::First);
}

} // namespace
} // namespace kavro
