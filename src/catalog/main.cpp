/*
 * Starts the program: gathers the arguments, builds the main form, loads the catalogue into its
 * state, then shows it and runs the event loop.
 */
#include "catalog/catalogue_load.h"
#include "ui/application.h"
#include "ui/main/main_form.h"

int main(int argc, char** argv) {
    kavro::DropRuntimeFolderNotice();
    kavro::KavroApplication app(argc, argv);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);

    kavro::TMainForm form(arguments);
    // The splash stays up while the catalogue loads.
    form.ShowSplash();
    kavro::LoadStartCatalogue(form.state());
    form.show();
    return app.exec();
}
