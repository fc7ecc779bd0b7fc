// Everything one conversion session shares: the two tables, the loaded
// lines, the file being converted and the texts read from its head. The
// window owns one; each test builds a fresh one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/filesystem.h"
#include "core/table.h"
#include "core/track.h"

namespace vialtrex {

class OutputBatch;

// A host failure the converter passed over and went on; collected so that
// the window and the command line can tell the user afterwards.
struct Failure {
  enum class Kind {
    CreateFolder,       // an output or copy subfolder could not be made
    CopySource,         // the source could not be copied into its subfolder
    WriteOutput,        // an output file could not be written
    UnsafeRouteNumber,  // a route number no file name here may hold
    GpxRefused,         // a GPX file that is not read at all; the reason says why
    GpxEmpty,           // a GPX file without a waypoint, route or track point
    GpxDatum,           // no GPX written: the source's datum has no known shift to WGS 84
    KmlDatum,           // no KML or KMZ written, for the same reason
    OutputNameTaken,    // an output of this command already has every name it may take
    OutOfMemory,        // memory ran out while the file was converted: nothing written
  };
  Kind kind;
  std::string path;
  std::string reason;

  bool operator==(const Failure&) const = default;
};

// A file not converted for what it holds, rather than an output that
// could not be made.
inline bool IsRefusal(Failure::Kind kind) {
  return kind == Failure::Kind::GpxRefused || kind == Failure::Kind::GpxEmpty ||
         kind == Failure::Kind::OutOfMemory;
}

// Something about a file that the user should know although nothing
// failed: collected beside the failures, shown after the command, and no
// reason for the command line to report an error.
struct Warning {
  enum class Kind {
    Utf8Replaced,        // UTF-8 characters without a Windows-1252 form became "?"
    UnreadablePoints,    // point lines whose coordinates could not be read
    UnsupportedDatum,    // UTM on a datum of unknown ellipsoid: not converted
    GpxReplaced,         // GPX characters without a Windows-1252 form became "?"
    GpxSkippedPoints,    // GPX points without a usable position: left out
    GpxOutputPoints,     // points a GPX output left out, as they have no position
    KmlOutputPoints,     // points a KML or KMZ output left out, as they have no position
    SkippedTrackLines,   // lines of a track file that hold no valid point: left out
    NoTrackPoints,       // a track file without a single valid point: nothing written
    OziTextChanged,      // commas and line ends an OziExplorer field cannot hold: blanks
    NoDatumLines,        // a CompeGPS waypoint file without its first lines: WGS 84 taken
    RouteAltitudesLost,  // GPX route point altitudes the OziExplorer route file cannot hold
    RouteCommentsLost,   // route comments the CompeGPS route file has no field for
    MapRefused,          // a calibrated map that cannot be converted; the detail says why
    MapPassedOver,       // things of a calibrated map the other program's file cannot hold
    MapImageMissing,     // the map's image is not beside it: the detail names it
    MapOziImage,         // the map's image is one only OziExplorer opens: the detail names it
  };
  Kind kind;
  std::string path;
  std::size_t count = 0;  // characters, points or lines
  std::string detail;     // the datum, the reason or the image

  bool operator==(const Warning&) const = default;
};

// What a row of the point table carries beyond its cells when its source
// holds it: the altitude in metres as decimal text (empty: none) and the
// time. A source without either leaves the list empty, and the writers
// write the formats' fixed texts.
struct PointExtra {
  std::string altitude;
  TrackTime time = kNoTime;
};

constexpr int kRouteColumns = 4;
constexpr int kWaypointColumns = 7;

struct Workspace {
  explicit Workspace(FileSystem& fileSystem = HostFileSystem());
  // The line views point into the workspace's own content buffer.
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  FileSystem& fs;

  Table Routes{kRouteColumns};
  Table Points{kWaypointColumns};  // waypoints and route points
  // Filled by the track readers instead of the tables; the window shows
  // their points in the point table's place.
  std::vector<Track> Tracks;
  // By point-table row; see PointExtra.
  std::vector<PointExtra> PointExtras;
  // Whether the extras came from a GPX file: a point of it without time or
  // altitude is written with an empty date field and CompeGPS's -9999.0,
  // as it always was; a point of the text formats without them keeps the
  // formats' fixed texts, so such files convert to the bytes they always
  // gave.
  bool ExtrasFromGpx = false;

  // Also write a GPX file of everything each input holds.
  bool AlsoGpx = false;
  // Also a KML, a KMZ, of everything each input holds.
  bool AlsoKml = false;
  bool AlsoKmz = false;

  // The window shows the tables of the last file converted: with this
  // set, a file that gives nothing (unrecognised, refused) leaves the
  // tables as the last file converted left them. The file is read into
  // the spare tables, which are swapped back when it gives nothing; both
  // sets keep their room from one file to the next.
  bool KeepLastTables = false;
  Table SpareRoutes{kRouteColumns};
  Table SparePoints{kWaypointColumns};
  std::vector<Track> SpareTracks;
  std::vector<PointExtra> SparePointExtras;

  // The bytes of the file being converted and its lines as views into them.
  std::string FileContent;
  std::vector<std::string_view> FileLines;

  std::string CurrentFile;  // the path being converted, as the command built it
  // The file being converted, which no output or copy may replace.
  EntryIdentity SourceIdentity;
  std::string VersionText;  // the format's version line, as read
  std::string DatumText;    // the datum, as read; the writers write it back

  // The names of the last folder batch and the search that found them.
  std::vector<std::string> FolderFiles;
  std::string SearchPattern;

  std::vector<Failure> Failures;          // since the command started
  std::vector<Warning> Warnings;          // since the command started
  std::vector<std::string> WrittenFiles;  // outputs of the file being opened
  // Every output and copy this command wrote so far, with the path of the
  // input it came from, both in small letters: a later input of the same
  // base name gets another name instead of replacing one of them
  // (core/output_names.h). The
  // command line keeps them for its whole run; the window empties them at
  // each command.
  std::unordered_map<std::string, std::string> CommandOutputs;
  // Point lines of the file being read whose coordinates the reader could
  // not make out; the opening turns a count above 0 into a warning.
  std::size_t UnreadablePoints = 0;

  // The outputs of the command under way, while one is (core/output.h).
  OutputBatch* Batch = nullptr;

  void Report(Failure::Kind kind, std::string path, std::string reason);
};

// Writes the column titles and empties the line list.
void InitTables(Workspace& ws);

// Exchanges the tables with the spare ones (see KeepLastTables).
void SwapSpareTables(Workspace& ws);

}  // namespace vialtrex
