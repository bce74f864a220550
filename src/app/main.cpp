#include "commands/catalogue_load.h"
#include "platform/memory.h"
#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/main/main_form.h"
#include "ui/main/window_layout.h"

#include <QTimer>

#include <iostream>

int main(int argc, char** argv) {
    if (const auto answered = kavro::AnswerCommandLine({argv + 1, argv + argc}, std::cout))
        return *answered;
    if (const auto refused = kavro::RefuseWithoutDisplay(std::cerr))
        return *refused;
    kavro::KeepLargeBlocksApart();
    kavro::DropRuntimeFolderNotice();
    kavro::KavroApplication app(argc, argv);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);

    kavro::TMainForm form(arguments);
    const QString layout = kavro::WindowLayoutFile();
    kavro::RestoreWindowPlace(form, layout);
    // The splash stays up while the catalogue loads.
    form.ShowSplash();
    kavro::LoadStartCatalogue(form.state());
    form.show();
    form.restoreListLayout(layout);
    QTimer::singleShot(0, &form, &kavro::TMainForm::OfferFirstSetup);
    const int result = app.exec();
    form.saveWindowLayout(layout);
    return result;
}
