#pragma once

#include <optional>
#include <string>

namespace kavro {

class SetupEditor;

// The setup's own dialogs: implemented by the window with real ones, scripted by tests.
class SetupDialogs {
public:
    virtual ~SetupDialogs() = default;

    // Shows the setup dialog over the editor, which the user's actions change. Answers whether
    // it closed with OK.
    virtual bool showSetup(SetupEditor& setup) = 0;

    // PickFolder: the folder picker opened at a start path (empty: the current folder). Answers
    // the chosen folder, or none when the user cancelled.
    virtual std::optional<std::string> pickFolder(const std::string& start) = 0;
};

} // namespace kavro
