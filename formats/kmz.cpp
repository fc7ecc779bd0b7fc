/*
 * Packs a KML document into an in-memory zip and takes one out again, through libzip when the
 * build has it and through stubs that only return an error text when it does not. Both directions
 * return an empty string on success and otherwise a reason for the user, which callers put in
 * their reports. Packing ends by overwriting the dates in the finished bytes; unpacking checks
 * what the archive claims about its entry before it allocates or inflates anything.
 */
#include "formats/kmz.h"

#include "core/text.h"

#ifdef VIALTREX_HAVE_LIBZIP
#include <zip.h>
#endif

namespace vialtrex {

namespace {

#ifdef VIALTREX_HAVE_LIBZIP

// Deflate makes at most about 1 000 bytes of 1; the most repetitive KML,
// a long track, stays far below this. A larger entry that claims more is
// a zip bomb.
constexpr std::uint64_t kMaxRatio = 200;
// Below this, what the ratio says is no threat.
constexpr std::uint64_t kRatioFrom = 1 << 20;

// The text is copied first, since zip_error_fini may free the string that zip_error_strerror
// returned.
std::string ZipError(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// The DOS date 1980-01-01 00:00, the zip format's first day, in the local
// header and the central directory: libzip writes the local time of the
// moment, which would make every KMZ differ from the last.
void FixDates(std::string& zip) {
  // Zip numbers are little-endian: bytes 34 12 read as 0x1234. Without the unsigned char step, a
  // byte from 0x80 up could turn negative and spoil the sum.
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at + 1])) << 8;
  };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  // Two bytes of time, then two of date. The date packs years since 1980, month and day as year<<9
  // | month<<5 | day, so 1 January 1980 is 1<<5 | 1 = 0x21.
  const auto put = [&](std::size_t at) {
    zip[at] = 0;
    zip[at + 1] = 0;
    zip[at + 2] = 0x21;
    zip[at + 3] = 0;
  };
  if (zip.size() < 22 + 30 || zip.compare(0, 4, "PK\x03\x04") != 0) return;
  put(10);
  // The end record takes 22 bytes when the archive has no comment, so it is looked for only there.
  // Its offset 16 holds where the central directory starts.
  const std::size_t end = zip.size() - 22;
  if (zip.compare(end, 4, "PK\x05\x06") != 0) return;
  const std::size_t central = u32(end + 16);
  if (central + 46 > end || zip.compare(central, 4, "PK\x01\x02") != 0) return;
  put(central + 12);
}

#endif

}  // namespace

// Input shorter than four bytes simply compares unequal. A zip with no entries starts with its end
// record instead, so it is not recognised either.
bool LooksLikeZip(std::string_view bytes) { return bytes.substr(0, 4) == "PK\x03\x04"; }

#ifdef VIALTREX_HAVE_LIBZIP

bool KmzSupported() { return true; }

std::string ZipKml(std::string_view kml, std::string& zipped) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) return ZipError(&error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer);
    return ZipError(&error);
  }
  // The buffer outlives the archive: the bytes are read from it after.
  zip_source_keep(buffer);
  std::string problem;
  // The final 0 leaves ownership of the bytes with the caller: libzip reads them when zip_close
  // compresses, so kml must stay alive until then.
  zip_source_t* entry = zip_source_buffer(archive, kml.data(), kml.size(), 0);
  zip_int64_t index = -1;
  if (entry != nullptr) {
    index = zip_file_add(archive, "doc.kml", entry, ZIP_FL_ENC_UTF_8);
    // A successful zip_file_add hands the entry to the archive; after a failure it is still ours
    // to free.
    if (index < 0) zip_source_free(entry);
  }
  // zlib's own default: level 9 takes twice the time for 0.2 % less.
  if (index < 0 ||
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0) {
    problem = zip_strerror(archive);
    zip_discard(archive);
  } else if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open, so it must be discarded, after its message has
    // been copied.
    problem = zip_strerror(archive);
    zip_discard(archive);
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (problem.empty() && (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0)) {
    problem = zip_error_strerror(zip_source_error(buffer));
  } else if (problem.empty()) {
    zipped.resize(static_cast<std::size_t>(stat.size));
    const zip_int64_t read = zip_source_read(buffer, zipped.data(), stat.size);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
      problem = zip_error_strerror(zip_source_error(buffer));
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (problem.empty()) FixDates(zipped);
  return problem;
}

std::string UnzipKml(std::string_view zip, std::uint64_t limit, std::string& kml) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
  if (source == nullptr) return "no se pudo abrir el zip (" + ZipError(&error) + ")";
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    return "el zip está dañado (" + ZipError(&error) + ")";
  }
  zip_error_fini(&error);
  // Covers each return below. The archive owns its source by now, so discarding it releases both.
  struct Closer {
    zip_t* archive;
    ~Closer() { zip_discard(archive); }
  } closer{archive};

  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  if (entries < 0 || static_cast<std::uint64_t>(entries) > kMaxKmzEntries) {
    return "tiene más de " + DecimalText(static_cast<long long>(kMaxKmzEntries)) +
           " entradas, más de las que lleva un KMZ";
  }
  zip_int64_t chosen = -1;
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name == nullptr) continue;
    const std::string_view entry = name;
    // An exact "doc.kml" wins wherever it stands; otherwise the first .kml does. With a.kml,
    // b.kml, doc.kml, chosen goes from 0 to 2.
    if (entry == "doc.kml") {
      chosen = i;
      break;
    }
    if (chosen < 0 && EndsWithNoCase(entry, ".kml")) chosen = i;
  }
  if (chosen < 0) return "no contiene ningún documento .kml";

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(chosen), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0 || (stat.valid & ZIP_STAT_COMP_SIZE) == 0) {
    return "su documento .kml no se puede leer (" + std::string(zip_strerror(archive)) + ")";
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
    return "su documento .kml está cifrado";
  }
  if (stat.size > limit) {
    return "su documento .kml ocupa " + DecimalText(static_cast<long long>(stat.size)) +
           " bytes sin comprimir, más de lo que este equipo puede tener en memoria para "
           "convertirlo";
  }
  // Integer division: 10,000,000 bytes from 50,000 give 200 and pass, from 40,000 give 250 and are
  // refused. The max avoids dividing by zero.
  if (stat.size > kRatioFrom && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > kMaxRatio) {
    return "su documento .kml se descomprime a más de " +
           DecimalText(static_cast<long long>(kMaxRatio)) +
           " veces su tamaño, como una bomba zip y no como un KML";
  }
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(chosen), 0);
  if (file == nullptr) {
    return "su documento .kml no se puede leer (" + std::string(zip_strerror(archive)) + ")";
  }
  kml.resize(static_cast<std::size_t>(stat.size));
  std::size_t at = 0;
  std::string problem;
  while (at < kml.size()) {
    const zip_int64_t read = zip_fread(file, kml.data() + at, kml.size() - at);
    if (read <= 0) break;
    at += static_cast<std::size_t>(read);
  }
  // Asking for one byte past the claimed size must give 0: a 1 means the entry is longer than
  // claimed, a negative result a read error.
  char more = 0;
  // The size the directory claims is checked against what inflates.
  if (at != kml.size() || zip_fread(file, &more, 1) != 0) {
    problem = "su documento .kml está dañado (" + std::string(zip_file_strerror(file)) + ")";
  }
  zip_fclose(file);
  if (!problem.empty()) kml.clear();
  return problem;
}

#else

bool KmzSupported() { return false; }

std::string ZipKml(std::string_view, std::string&) {
  return "esta compilación no escribe KMZ (le falta libzip)";
}

std::string UnzipKml(std::string_view, std::uint64_t, std::string&) {
  return "esta compilación no lee KMZ (le falta libzip)";
}

#endif

}  // namespace vialtrex
