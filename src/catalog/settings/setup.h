#pragma once

#include <string>
#include <vector>

namespace kavro {

class AppState;
class SetupDialogs;
class UserDialogs;
struct Settings;

// The setup dialog's controls as its logic sees them.
class SetupView {
public:
    virtual ~SetupView() = default;

    // Shows the rows, the current row and the three texts as the editor now holds them.
    virtual void showSetup() = 0;
    virtual void focusPathList() = 0;
};

// The setup dialog's state and handlers: the source paths as the rows of CDPathList, the
// external player's command and the copy and play folders, as the user edits them.
class SetupEditor {
public:
    SetupEditor(const Settings& settings, UserDialogs& dialogs, SetupDialogs& setupDialogs);

    void setView(SetupView* view) { view_ = view; }

    const std::vector<std::string>& rows() const { return rows_; }
    int currentRow() const { return currentRow_; } // -1 when there is none
    void setCurrentRow(int row);

    // The texts of the edits Player, CopyToHDPath and PlayFromHDPath.
    std::string player, copyToHDPath, playFromHDPath;

    void addPath();
    void changePath();
    void deletePath();
    void choosePlayer();

    // Puts the rows and texts into the settings in the form the program keeps them.
    void takeOver(Settings& settings) const;

private:
    void show();
    void focusPathList();
    // Whether another row than except names that folder already; the user is told so.
    bool listed(const std::string& folder, int except);

    UserDialogs& dialogs_;
    SetupDialogs& setupDialogs_;
    SetupView* view_ = nullptr;
    std::vector<std::string> rows_;
    int currentRow_ = -1;
};

// The setup command: shows the dialog on the settings; on OK takes them over and writes them
// into the configuration file, telling the user when that cannot be written.
void RunSetup(AppState& state, SetupDialogs& setupDialogs);

} // namespace kavro
