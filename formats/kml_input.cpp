#include "formats/kml_input.h"

#include <string>

#include "formats/gpx_input.h"
#include "formats/kml_reader.h"
#include "formats/kmz.h"

namespace vialtrex {

namespace {

// The document is held beside the archive and read into tables about as
// large as itself, as a file read whole is (conversion/opening.cpp).
constexpr std::uint64_t kBytesHeldPerByte = 3;
constexpr std::uint64_t kOwnMemory = 30u << 20;

std::uint64_t LargestDocument(Workspace& ws) {
  const std::uint64_t usable = ws.fs.UsableMemory();
  const std::uint64_t held = ws.FileContent.size() + kOwnMemory;
  return usable > held ? (usable - held) / kBytesHeldPerByte : 0;
}

}  // namespace

GpxVerdict ReadKmlFile(Workspace& ws) {
  return ReportDocumentReading(ws, ReadKml(ws, ws.FileContent));
}

GpxVerdict ReadKmzFile(Workspace& ws) {
  if (!LooksLikeZip(ws.FileContent)) return GpxVerdict::NotGpx;
  std::string kml;
  GpxReading reading;
  if (std::string problem = UnzipKml(ws.FileContent, LargestDocument(ws), kml); !problem.empty()) {
    reading.verdict = GpxVerdict::Refused;
    reading.reason = "no es un KMZ legible: " + problem;
  } else {
    reading = ReadKml(ws, kml);
    if (reading.verdict == GpxVerdict::NotGpx) {
      reading.verdict = GpxVerdict::Refused;
      reading.reason = "su documento .kml no es un KML";
    }
  }
  return ReportDocumentReading(ws, reading);
}

}  // namespace vialtrex
