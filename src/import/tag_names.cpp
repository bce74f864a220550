/*
 * Reads the files' tags on a worker thread while the calling thread keeps the progress window
 * going. Each file passes through a stream that hands TagLib just its two ends and goes silent
 * once a stop is requested. The worker appends to a list under a mutex, and the caller takes its
 * count from there for the progress line. Cancel requests the stop, but the caller still waits for
 * the worker before it returns the list.
 */
#include "import/tag_names.h"

#include "catalog/core/user_dialogs.h"
#include "platform/files.h"
#include "platform/worker_threads.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tfilestream.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <utility>

namespace kavro {
namespace {

// The longest wait between two progress reports, so that Cancel is noticed even while one file
// takes long.
constexpr auto ReportEvery = std::chrono::milliseconds(50);

// A file as TagLib reads it, read-only: reads that begin between its first and last TagWindow
// bytes, and every read once the reading is to stop, find nothing. TagLib searches a file that
// does not begin with an MPEG frame for a tag after the junk, a few bytes at a time; this way
// the search ends at the window.
class TagWindowStream : public TagLib::IOStream {
public:
    // The length is taken once, from file_, so file_ must stay declared before length_.
    TagWindowStream(int fd, std::stop_token stop)
        : file_(fd, true), stop_(std::move(stop)), length_(file_.isOpen() ? file_.length() : 0) {}

    TagLib::FileName name() const override { return file_.name(); }
    TagLib::ByteVector readBlock(unsigned long length) override {
        const long at = file_.tell();
        // Just the start of a read is tested. In a file of 5,000,000 bytes, reads starting from
        // 1,048,576 to 3,951,423 come back empty; a file of up to twice TagWindow has no such gap.
        if (stop_.stop_requested() || (at >= TagWindow && at < length_ - TagWindow))
            return {};
        return file_.readBlock(length);
    }
    // IOStream requires the writing methods; here they do nothing, so the file cannot be changed
    // through this stream.
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return file_.isOpen(); }
    void seek(long offset, Position position) override { file_.seek(offset, position); }
    void clear() override { file_.clear(); }
    long tell() const override { return file_.tell(); }
    long length() override { return length_; }
    void truncate(long) override {}

private:
    TagLib::FileStream file_;
    std::stop_token stop_;
    long length_;
};

std::string Plain(const TagLib::String& text) {
    std::string plain = text.to8Bit(true);
    // Working on single bytes cannot damage a UTF-8 character, as its multi-byte forms contain no
    // ASCII values.
    std::replace_if(
        plain.begin(), plain.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
        ' ');
    return plain;
}

PatternNames ReadTags(const std::string& path, const std::stop_token& stop) {
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return {};
    TagWindowStream stream(fd, stop);
    if (!stream.isOpen()) {
        // A stream that failed to open has not taken over the descriptor, so it is closed here;
        // otherwise the stream closes it.
        CloseDescriptor(fd);
        return {};
    }
    // The file keeps a pointer to the stream, which is therefore declared first and destroyed
    // last. False skips the audio properties, as just the tags are needed.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false,
                            TagLib::MPEG::Properties::Fast);
    const TagLib::Tag* tag = file.isValid() ? file.tag() : nullptr;
    if (!tag)
        return {};
    return {Plain(tag->artist()), Plain(tag->album()), Plain(tag->title())};
}

// The index counts from zero and must be below the list's size; index 0 of 12 files shows as "File
// 1 of 12".
std::string ProgressLine(const std::vector<std::string>& files, std::size_t file) {
    return "File " + std::to_string(file + 1) + " of " + std::to_string(files.size()) + ": " +
           std::filesystem::path(files[file]).filename().string();
}

} // namespace

std::vector<PatternNames> ReadTagNames(const std::vector<std::string>& files,
                                       ProgressDialogs& dialogs) {
    std::vector<PatternNames> names;
    if (files.empty())
        return names;
    const auto total = static_cast<std::int64_t>(files.size());
    ProgressScope progress(dialogs, "Fill blank names from tags");
    if (!progress.show(0, total, ProgressLine(files, 0)))
        return names;

    // The worker's function refers to these variables and to names, so they are declared before
    // the worker and outlive it.
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    WorkerThreads worker;
    worker.start([&](const std::stop_token& stop) {
        for (const std::string& file : files) {
            // Declared outside the try block so that a failed file still adds an empty entry,
            // which keeps the answers in step with the files.
            PatternNames read;
            try {
                read = ReadTags(file, stop);
            } catch (...) { // a file TagLib cannot take has no names
            }
            const std::lock_guard lock(mutex);
            // A stop during the read may have cut the tags short, so this result is dropped.
            // Leaving the loop also releases the lock, which is taken again below.
            if (stop.stop_requested())
                break;
            names.push_back(std::move(read));
            changed.notify_one();
        }
        const std::lock_guard lock(mutex);
        finished = true;
        changed.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!finished) {
        changed.wait_for(lock, ReportEvery);
        if (finished)
            break;
        // The count is copied under the lock, which is then released so that the worker is not
        // held up while the window updates.
        const std::size_t done = names.size();
        lock.unlock();
        // After the last file is added, but before finished is set, the count equals the list's
        // size. With 3 files, the index is then held at 2.
        const bool going = progress.show(static_cast<std::int64_t>(done), total,
                                         ProgressLine(files, std::min(done, files.size() - 1)));
        lock.lock();
        // The loop goes on after a cancel until the worker reports that it has finished.
        if (!going)
            worker.stop();
    }
    lock.unlock();
    worker.join();
    return names;
}

} // namespace kavro
