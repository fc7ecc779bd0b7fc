// The Spanish wording of what the converter reports (UTF-8 text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/opening.h"
#include "core/workspace.h"

namespace vialtrex {

// The one warning of the original program, byte for byte.
inline constexpr const char* kNotOziNorCompe = "Este fichero no es de Oziexplorer ni de Compegps";

std::string DescribeFailure(const Failure& failure);
std::string DescribeWarning(const Warning& warning);
std::string DescribeUnreadable(const std::string& path, const std::string& reason);
// Why a file of `size` bytes was not read when `limit` bytes is the most
// that can be held: the reason given to DescribeUnreadable.
std::string DescribeTooLarge(std::uint64_t size, std::uint64_t limit);
// Why a file of `size` bytes that was read could not be converted: memory
// ran out on the way.
std::string DescribeOutOfMemory(std::uint64_t size);
std::string DescribeFormat(Format format);
// Why an unrecognised or too short file was not converted, when more can
// be said than that: "es un fichero de waypoints, no de tracks", "no es un
// fichero de texto". Empty otherwise.
std::string DescribeNotRecognised(const OpenResult& result);
// What a document of the GPX family was meant to be, by its name: "KML"
// for a .kml or .kmz, else "GPX"; for the files it could not read.
std::string DocumentKind(const std::string& path);
// A route output of `source` that its conversion did not write.
std::string DescribeLeftFromEarlier(const std::string& output, const std::string& source);
// The matching files of `folder` that a batch left out past its 500: how
// many, and the first `named` of them by name.
std::string DescribeLeftOut(const std::string& folder, std::string_view pattern,
                            const std::vector<std::string>& leftOut, std::size_t named);
// "1 track, 2 segmentos, 1500 puntos".
std::string DescribeTrackCounts(const TrackCounts& counts);
// "3 waypoints, 1 ruta, 2 tracks, 4 segmentos, 1500 puntos de track".
std::string DescribeGpxCounts(const OpenResult& result);

}  // namespace vialtrex
