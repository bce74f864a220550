// A stand-in external player, started as: record_arguments RECORD SESSION ARGUMENTS... It writes
// "detached\n" when it runs in another session than SESSION (its starter's), else "attached\n",
// then each of ARGUMENTS ended by a NUL, into RECORD, which appears complete or not at all.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::string record = getsid(0) != std::atol(argv[2]) ? "detached\n" : "attached\n";
    for (int i = 3; i < argc; ++i) {
        record += argv[i];
        record += '\0';
    }
    const std::string temporary = std::string(argv[1]) + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return 1;
    const bool written = std::fwrite(record.data(), 1, record.size(), file) == record.size();
    if (std::fclose(file) != 0 || !written)
        return 1;
    return std::rename(temporary.c_str(), argv[1]) == 0 ? 0 : 1;
}
