/*
 * Asks the sound server for its sinks and streams by running pactl, and measures the loudness of
 * recorded samples. The volume functions share one helper that turns pactl's JSON list into an
 * array and another that takes one channel from an item. A failed pactl run gives an empty array,
 * which callers pass on as no volume or no streams.
 */
#include "sound_levels.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>
#include <cstring>

namespace kavro::test {
namespace {

QJsonArray Listed(const QString& what) {
    QProcess pactl;
    pactl.start("pactl", {"--format=json", "list", what});
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(pactl.readAllStandardOutput()).array();
}

std::uint32_t RightChannel(const QJsonObject& item) {
    const QJsonObject volume = item.value("volume").toObject();
    // An item without a front-right entry is read by its mono channel instead.
    const QJsonValue right =
        volume.contains("front-right") ? volume.value("front-right") : volume.value("mono");
    return static_cast<std::uint32_t>(right.toObject().value("value").toInteger());
}

} // namespace

std::optional<std::uint32_t> SinkVolume() {
    for (const QJsonValue& sink : Listed("sinks"))
        if (sink.toObject().value("name").toString() == "null")
            return RightChannel(sink.toObject());
    return std::nullopt;
}

std::vector<OwnStream> OwnStreams() {
    const QString pid = QString::number(QCoreApplication::applicationPid());
    std::vector<OwnStream> streams;
    for (const QJsonValue& listed : Listed("sink-inputs")) {
        const QJsonObject stream = listed.toObject();
        if (stream.value("properties").toObject().value("application.process.id").toString() == pid)
            streams.push_back({static_cast<std::uint32_t>(stream.value("index").toInteger()),
                               RightChannel(stream)});
    }
    return streams;
}

std::vector<std::uint32_t> OwnStreamVolumes() {
    std::vector<std::uint32_t> volumes;
    for (const OwnStream& stream : OwnStreams())
        volumes.push_back(stream.volume);
    return volumes;
}

double Loudness(std::string_view pcm) {
    const std::size_t count = pcm.size() / 2;
    if (count == 0)
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t sample = 0;
        // Copied as bytes, since the view's data need not be aligned for 16-bit reads.
        std::memcpy(&sample, pcm.data() + 2 * i, 2);
        sum += double{sample} * sample;
    }
    // Samples of 16384 and -16384 square to the same value, so together they give 16384 / 32768 =
    // 0.5.
    return std::sqrt(sum / static_cast<double>(count)) / 32768.0;
}

} // namespace kavro::test
