/*
 * Turns track records into catalogue lines, list rows, titles and keys, and reads a catalogue line
 * back into a record. AppendCatalogueLine and ParseCatalogueLine must agree on the order of the
 * fields and on the semicolon between them, while StorableName replaces the characters in a name
 * that would upset that format. Records themselves are allocated from a pool of their own.
 */
#include "catalog/core/song.h"

#include "catalog/core/slab_pool.h"
#include "catalog/core/text.h"

#include <algorithm>

namespace kavro {
namespace {

constexpr char Tab = '\t';

void Append(std::string& out, std::string_view text) {
    out.append(text.data(), text.size());
}

} // namespace

// Stops the build when a new member or its padding makes the record larger, a cost paid again for
// each track.
static_assert(sizeof(TSong) <= 44);

SlabPool& RecordPool() {
    static SlabPool pool(alignof(TSong));
    return pool;
}

void* TSong::operator new(std::size_t size) {
    return RecordPool().allocate(size);
}

void TSong::operator delete(void* record, std::size_t size) {
    // The pool files freed pieces by size, so this must be the size that was allocated.
    RecordPool().release(record, size);
}

std::string CatalogueLine(const TSong& song) {
    std::string line;
    AppendCatalogueLine(song, line);
    return line;
}

void AppendCatalogueLine(const TSong& song, std::string& out) {
    auto padded = [&out](std::string_view text, std::size_t width) {
        Append(out, text);
        if (text.size() < width)
            out.append(width - text.size(), ' ');
    };
    padded(song.CDID.view(), 10);
    out += "; ";
    padded(song.PlayTime.view(), 5);
    out += "; ";
    out += ZeroNumber(song.Size, 8);
    out += "; ";
    // The whole line is kept, however long its names: cutting it would lose the file name.
    const std::size_t names = out.size();
    for (const HeapText* name : {&song.Artist, &song.Album, &song.Track}) {
        Append(out, name->view());
        out += "; ";
    }
    // The 85 columns include the three separators: names of 5, 10 and 8 characters take 23 + 6 =
    // 29, so 56 blanks follow. Longer names just push the file name to the right.
    if (out.size() - names < 85)
        out.append(85 - (out.size() - names), ' ');
    song.FileName.appendTo(out);
}

std::string CatalogueRow(const TSong& song) {
    std::string row(song.Artist.view());
    row += Tab;
    // ParseCatalogueLine stores an empty field as one blank, so the album is trimmed before it is
    // tested; otherwise the row would show a dash with nothing before it.
    const std::string album = TrimText(song.Album.view());
    if (!album.empty()) {
        row += album;
        row += " - ";
    }
    Append(row, song.Track.view());
    row += Tab;
    Append(row, song.PlayTime.view());
    row += Tab;
    Append(row, song.CDID.view());
    return CutText(row);
}

std::string SelectionRow(const TSong& song) {
    std::string row = ZeroNumber(song.Number, 3);
    row += Tab;
    row += TrackTitle(song);
    row += Tab;
    Append(row, song.PlayTime.view());
    row += Tab;
    Append(row, song.CDID.view());
    return CutText(row);
}

std::string TrackTitle(const TSong& song) {
    std::string title;
    // The separator is added only between parts that are not blank: with no album, artist A and
    // track T give "A - T".
    for (const HeapText* name : {&song.Album, &song.Artist, &song.Track}) {
        const std::string part = TrimText(name->view());
        if (part.empty())
            continue;
        if (!title.empty())
            title += " - ";
        title += part;
    }
    return CutText(title);
}

std::string TrackKey(const TSong& song) {
    std::string key;
    AppendTrackKey(song, key);
    return key;
}

void AppendTrackKey(const TSong& song, std::string& out) {
    // The buffer may already hold other text, so the limit is counted from where this key starts.
    const std::size_t start = out.size();
    Append(out, song.CDID.view());
    out += Tab;
    song.FileName.appendTo(out);
    if (out.size() - start > MaxText)
        out.resize(start + MaxText);
}

std::string NameKey(const TSong& song) {
    std::string key;
    AppendNameKey(song, key);
    return key;
}

void AppendNameKey(const TSong& song, std::string& out) {
    auto padded40 = [&out](std::initializer_list<std::string_view> parts) {
        // Each call appends exactly 40 characters, so a name key is always 80 long and whatever
        // follows it lines up. An album of 30 characters leaves 9 for the track after the dash;
        // one of 40 or more leaves no room for either.
        std::size_t left = 40;
        for (std::string_view part : parts) {
            const std::string_view taken = part.substr(0, left);
            Append(out, taken);
            left -= taken.size();
        }
        out.append(left, ' ');
    };
    padded40({song.Artist.view()});
    padded40({song.Album.view(), "-", song.Track.view()});
}

// Sets the fields of song however few the line has, and returns the count from FirstFields so that
// the caller can judge the line.
int ParseCatalogueLine(TSong& song, std::string_view line, const TSong* previous) {
    std::string_view fields[CatalogueFields];
    const int count = FirstFields(line, ";", fields);
    // Trimmed first: the blanks that pad a name to its column do not count against its width.
    for (std::string_view& field : fields) {
        field = TrimView(field).substr(0, MaxText);
        if (field.empty())
            field = " ";
    }
    song.CDID.assign(fields[0]);
    song.PlayTime.assign(fields[1]);
    const std::string_view playTime = song.PlayTime.view();
    // "03:45" gives 3 * 60 + 45 = 225. The length is tested because substr throws when its start
    // lies past the end of the text.
    song.Seconds = TextNumber(playTime.substr(0, 2)) * 60 +
                   TextNumber(playTime.size() > 3 ? playTime.substr(3, 2) : std::string_view());
    song.Size = TextNumber(fields[2]);
    // The tracks of one album stand one after another in a catalogue.
    auto name = [previous](const HeapText TSong::*field, std::string_view text) {
        // A name equal to the previous track's is copied from its HeapText rather than built anew,
        // so that a run of equal names is held once.
        return previous && (previous->*field).view() == text ? previous->*field : HeapText(text);
    };
    song.Artist = name(&TSong::Artist, fields[3]);
    song.Album = name(&TSong::Album, fields[4]);
    song.Track = name(&TSong::Track, fields[5]);
    song.FileName = PathText(fields[6], previous ? &previous->FileName : nullptr);
    return count;
}

void SetPlayTime(TSong& song, std::int32_t seconds) {
    song.PlayTime.assign(ZeroNumber(seconds / 60, 2) + ":" + ZeroNumber(seconds % 60, 2));
    song.Seconds = seconds;
}

std::string StorableName(std::string_view name) {
    std::string stored = OneLine(name);
    std::replace(stored.begin(), stored.end(), ';', ',');
    std::replace(stored.begin(), stored.end(), Tab, ' ');
    // Read back, a field begins at its first character after the blanks.
    const std::size_t first = TrimView(stored).data() - stored.data();
    if (first < stored.size() && stored[first] == '"')
        stored[first] = '\'';
    return stored;
}

} // namespace kavro
