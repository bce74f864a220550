/*
 * Loads a build of the fake decoder with dlopen and looks up its control entries by name, so tests
 * can steer it through plain methods. A missing library or entry throws while the object is being
 * constructed, so a finished FakeDecoder has all its pointers set. Calls filters the list that
 * AllCalls splits out of the library's text.
 */
#include "fake_decoder.h"

#include <dlfcn.h>

#include <filesystem>

#include <stdexcept>
#include <string_view>

namespace kavro::test {

namespace {

template <class Entry> Entry Bind(void* handle, const char* name) {
    auto entry = reinterpret_cast<Entry>(dlsym(handle, name));
    if (!entry)
        throw std::runtime_error(std::string("fake decoder lacks ") + name);
    return entry;
}

} // namespace

std::string FakeDecoderFolder() {
    return FAKE_DECODER_DIR;
}
std::string FakeWithoutFolder(const std::string& entry) {
    return FAKE_WITHOUT_DIR "/" + entry;
}
std::string ProgramFolderOfTests() {
    // The link names the running executable, so the result does not depend on the working
    // directory.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

bool LibraryLoaded(const std::string& file) {
    // RTLD_NOLOAD answers a handle just for a library already loaded, but that handle still adds a
    // reference, which has to be given back with dlclose.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

FakeDecoder::FakeDecoder(const std::string& file)
    : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_)
        throw std::runtime_error("cannot load " + file);
    reset_ = Bind<FakeResetEntry>(handle_, "fake_Reset");
    clearCalls_ = Bind<FakeResetEntry>(handle_, "fake_ClearCalls");
    setError_ = Bind<FakeSetErrorEntry>(handle_, "fake_SetError");
    setInitResult_ = Bind<FakeSetNumberEntry>(handle_, "fake_SetInitResult");
    setPlayResult_ = Bind<FakeSetNumberEntry>(handle_, "fake_SetPlayResult");
    setLength_ = Bind<FakeSetNumberEntry>(handle_, "fake_SetLength");
    setPosition_ = Bind<FakeSetNumberEntry>(handle_, "fake_SetPosition");
    endPlay_ = Bind<FakeEndPlayEntry>(handle_, "fake_EndPlay");
    calls_ = Bind<FakeCallsEntry>(handle_, "fake_Calls");
    streamCallback_ = Bind<FakeStreamCallbackEntry>(handle_, "fake_StreamCallback");
    streamUser_ = Bind<FakeStreamUserEntry>(handle_, "fake_StreamUser");
    openStreams_ = Bind<FakeOpenStreamsEntry>(handle_, "fake_OpenStreams");
    // If the library was already loaded, dlopen answers the same copy with its old state, so start
    // from the defaults.
    reset_();
}

FakeDecoder::~FakeDecoder() {
    dlclose(handle_);
}

std::vector<std::string> FakeDecoder::AllCalls() const {
    std::vector<std::string> calls;
    std::string_view text = calls_();
    // Each call ends with a newline: "init\nStop\n" gives "init" and "Stop", and the loop ends on
    // the empty rest.
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        calls.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return calls;
}

std::vector<std::string> FakeDecoder::Calls() const {
    std::vector<std::string> calls;
    for (auto& call : AllCalls())
        if (call != "LastError")
            calls.push_back(std::move(call));
    return calls;
}

} // namespace kavro::test
