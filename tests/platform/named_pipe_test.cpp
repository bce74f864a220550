#include "platform/named_pipe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace kavro {
namespace {

namespace fs = std::filesystem;

// Writes into a pipe opened by its name, as a library given a file name does.
void WriteAll(std::FILE* file, const std::string& contents) {
    for (std::size_t at = 0; at < contents.size(); at += 1000)
        std::fwrite(contents.data() + at, 1, std::min<std::size_t>(1000, contents.size() - at),
                    file);
    std::fclose(file);
}

std::string ReadToTheEnd(NamedPipe& pipe) {
    std::string read;
    while (pipe.readMore(read)) {
    }
    return read;
}

TEST(NamedPipeTest, WhatAWriterPutsIsReadWhileItWritesAndAgainByTheNext) {
    std::string folder;
    {
        NamedPipe pipe;
        ASSERT_TRUE(pipe.created()) << pipe.error();
        folder = fs::path(pipe.name()).parent_path().string();
        EXPECT_TRUE(fs::is_fifo(pipe.name()));
        // More than a pipe holds, so reading has to go on while the writer writes.
        std::string big(5 << 20, '\0');
        for (std::size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>(i * 7 % 251);
        for (const std::string& contents : {big, std::string("second writer")}) {
            // Opening never waits, the pipe being open for reading; then the writer writes on a
            // thread of its own, as the library's play thread does.
            std::FILE* file = std::fopen(pipe.name().c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::thread writer(WriteAll, file, contents);
            const std::string read = ReadToTheEnd(pipe);
            writer.join();
            EXPECT_EQ(read.size(), contents.size());
            EXPECT_TRUE(read == contents);
        }
        EXPECT_EQ(pipe.error(), 0);
    }
    EXPECT_FALSE(fs::exists(folder)); // the pipe's folder goes with it
}

} // namespace
} // namespace kavro
