/*
 * Splits the player setting into words without a shell, appends the play list path as one further
 * argument and hands the words over to be started as a detached program.
 */
#include "output/external_player.h"

#include "platform/processes.h"

#include <utility>

namespace kavro {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < commandLine.size() && IsBlank(commandLine[i]))
            ++i;
        if (i == commandLine.size())
            return words;
        std::string word;
        while (i < commandLine.size() && !IsBlank(commandLine[i])) {
            const char c = commandLine[i++];
            if (c != '"' && c != '\'') {
                word += c;
                continue;
            }
            // A quote without a partner takes the rest of the line; otherwise i moves past the
            // closing one and the word goes on, so a"b c"d gives the single word ab cd.
            const std::size_t close = commandLine.find(c, i);
            const std::size_t end = close == std::string_view::npos ? commandLine.size() : close;
            word.append(commandLine.substr(i, end - i));
            i = close == std::string_view::npos ? end : end + 1;
        }
        words.push_back(std::move(word));
    }
}

bool RunExternalPlayer(std::string_view player, std::string_view playListPath) {
    std::vector<std::string> words = SplitCommandLine(player);
    // With a blank setting the play list path would otherwise become the program to start.
    if (words.empty())
        return false;
    words.emplace_back(playListPath);
    return StartDetachedProgram(std::move(words));
}

} // namespace kavro
