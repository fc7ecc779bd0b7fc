// KMZ, a zip whose first entry is the KML document: made and read in
// memory only, so that no name inside an archive ever reaches the disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vialtrex {

// Whether libzip was built in; without it a KMZ is neither read nor written.
bool KmzSupported();

// `kml` zipped as the archive's one entry, doc.kml, into `zipped`, with a
// fixed date so that the same document always gives the same bytes.
// Empty on success, else what went wrong.
std::string ZipKml(std::string_view kml, std::string& zipped);

// Whether the bytes start as a zip archive does.
bool LooksLikeZip(std::string_view bytes);

// Archives of more entries than this are refused unread.
constexpr std::size_t kMaxKmzEntries = 10000;

// The KML document in a zip: doc.kml, or else the first entry named
// *.kml. `limit` bounds its uncompressed size, which must also stay
// within a ratio to its compressed size that no KML reaches. Empty on
// success, with the document in `kml`; else the reason, in Spanish.
std::string UnzipKml(std::string_view zip, std::uint64_t limit, std::string& kml);

}  // namespace vialtrex
