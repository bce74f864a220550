#include "catalog/settings/startup.h"

#include "catalog/core/app_state.h"
#include "catalog/core/configuration_places.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "catalog/settings/configuration_file.h"
#include "platform/files.h"

namespace kavro {

std::string CompletedCatalogueName(const ConfigurationPlaces& places, const std::string& name) {
    return NameOfPath(name) == name ? places.find(name) : name;
}

bool ReadStartSettings(AppState& state, const std::vector<std::string>& arguments) {
    state.clearSelectionChanged();
    const bool firstStart = !FilePresent(state.configuration.fileToRead());
    if (!ReadConfiguration(state.configuration, state.settings, state.CatalogueFileName) &&
        !firstStart)
        Tell(state.dialogs, "KAVRO.INI Nisam nasao!", MessageKind::Error);
    if (!arguments.empty())
        state.CatalogueFileName = arguments.front();
    // An empty name would name the settings folder, which can be neither read nor written.
    state.CatalogueFileName =
        state.CatalogueFileName.empty()
            ? NewCatalogueName
            : CompletedCatalogueName(state.configuration, state.CatalogueFileName);
    return firstStart;
}

} // namespace kavro
