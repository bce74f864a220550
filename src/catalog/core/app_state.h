#pragma once

#include "catalog/core/catalogue.h"
#include "catalog/core/configuration_places.h"
#include "catalog/core/ordering.h"
#include "catalog/core/settings.h"
#include "catalog/core/song.h"
#include "catalog/core/track_list.h"

#include <QObject>

#include <cstdint>
#include <string>

namespace kavro {

class UserDialogs;

inline constexpr const char* NewCatalogueName = "<NEW>";

// The selection's totals line as last shown.
struct SelectionTotal {
    std::string text;
    bool red = false;              // longer than one 74-minute CD
    std::int64_t sizeHundreds = 0; // units of 100 bytes
};

inline constexpr const char* ProgramTitle = "SONDREL";

// Everything the commands work on. The catalogue owns every track record; everything else
// refers to them. Tracks come and go through the commands of catalogue_tracks.h.
class AppState : public QObject {
    Q_OBJECT

public:
    explicit AppState(UserDialogs& dialogs, QObject* parent = nullptr);

    UserDialogs& dialogs;
    Settings settings;
    ConfigurationPlaces configuration = ConfigurationPlaces::OfThisProgram();
    Catalogue catalogue;
    TrackRows& all = catalogue.rows(); // the catalogue list as shown
    TrackList sel{SelectionRow, RowSelection::CurrentOnly};
    std::string CatalogueFileName;
    Order CurrentOrder = NoOrder;
    bool ReversedSort = false;
    std::string LastSearchText;    // offered again by the next find
    std::string SelectionFileName; // the file the selection was read from or saved to last

    // Whether the catalogue and the selection hold changes their files do not have yet.
    bool catalogueChanged() const { return catalogueChanged_; }
    void markCatalogueChanged() { catalogueChanged_ = true; }
    void clearCatalogueChanged() { catalogueChanged_ = false; }
    bool selectionChanged() const { return selectionChanged_; }
    void markSelectionChanged() { selectionChanged_ = true; }
    void clearSelectionChanged() { selectionChanged_ = false; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& allTotal() const { return allTotal_; }
    void setAllTotal(std::string text);
    const SelectionTotal& selTotal() const { return selTotal_; }
    void setSelTotal(SelectionTotal total);
    void notifyOrderShown() { emit orderShown(CurrentOrder, ReversedSort); }
    // Said before a command changes the names of tracks in the catalogue, so that work reading
    // them in the background stops first.
    void notifyTracksAboutToChange() { emit tracksAboutToChange(); }

signals:
    void titleChanged(const std::string& title);
    void allTotalChanged(const std::string& text);
    void selTotalChanged(const std::string& text, bool red);
    void orderShown(Order order, bool reversed); // check marks and the sort box follow
    void tracksAboutToChange();

private:
    bool catalogueChanged_ = false;
    bool selectionChanged_ = false;
    std::string title_ = ProgramTitle;
    std::string allTotal_;
    SelectionTotal selTotal_;
};

} // namespace kavro
