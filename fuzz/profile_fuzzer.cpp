// Fuzz target of the KAVRO.INI reader and writer.

#include "catalog/core/text.h"
#include "catalog/settings/configuration_file.h"
#include "catalog/settings/profile.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavro;
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    Profile profile = Profile::Parse(contents);
    // Reading keeps every byte, line ends included.
    FUZZ_CHECK(profile.text() == contents);

    Settings settings;
    std::string catalogueFileName;
    const bool found = ReadConfiguration(profile, settings, catalogueFileName);
    FUZZ_CHECK(found == !settings.SourcePaths[1].empty());
    FUZZ_CHECK(settings.SourcePathCount >= 1 && settings.SourcePathCount <= 20);
    // Paths are texts of the usual width; the player command is read as far as a value goes.
    for (int n = 1; n <= settings.SourcePathCount; ++n)
        FUZZ_CHECK(settings.SourcePaths[std::size_t(n)].size() <= MaxText);
    FUZZ_CHECK(settings.CopyPath.size() <= MaxText && settings.PlayPath.size() <= MaxText);
    FUZZ_CHECK(settings.Player.size() <= 1023);

    // A value written is read back, also from the text that would be saved.
    profile.write(ConfigurationSection, "CD", "X:\\");
    profile.write(ConfigurationSection, "CD20", "Y:\\");
    FUZZ_CHECK(profile.read(ConfigurationSection, "cd") == "X:\\");
    const Profile saved = Profile::Parse(profile.text());
    FUZZ_CHECK(saved.read(ConfigurationSection, "CD") == "X:\\");
    FUZZ_CHECK(saved.read(ConfigurationSection, "CD20") == "Y:\\");
    profile.remove(ConfigurationSection, "CD20");
    FUZZ_CHECK(Profile::Parse(profile.text()).read(ConfigurationSection, "CD") == "X:\\");
    return 0;
}
