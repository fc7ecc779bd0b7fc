// GPX positions are on WGS 84 by definition, while OziExplorer and
// CompeGPS files name the datum their degrees are on. A point on another
// datum is moved to WGS 84 with the datum's published three-parameter
// shift: from its own ellipsoid to earth-centred coordinates, shifted,
// and back onto the WGS 84 ellipsoid.
#pragma once

#include <optional>
#include <string_view>

#include "core/workspace.h"
#include "formats/utm.h"

namespace vialtrex {

class WgsShift {
 public:
  // Nothing for a datum the table does not hold. The name is matched
  // whole, with case, blanks and punctuation left aside ("Pulkovo 1942
  // (1)" is "pulkovo19421"): a region's shift is not another region's, so
  // "NAD27 Hawaii" is unknown even though "NAD27 CONUS" is known. An
  // empty name is WGS 84, the datum of every GPS receiver.
  static std::optional<WgsShift> ForDatum(std::string_view datum);

  // WGS 84 itself, and the datums that lie within centimetres of it
  // (NAD83, ETRS89): the degrees are written as they are.
  bool IsIdentity() const { return identity_; }

  Degrees ToWgs84(double latitude, double longitude) const;

 private:
  WgsShift(const Ellipsoid& ellipsoid, double dx, double dy, double dz, bool identity);

  Ellipsoid source_;
  double dx_, dy_, dz_;
  bool identity_;
};

// The shift of the file being converted, from its datum as read.
std::optional<WgsShift> FileShift(const Workspace& ws);

}  // namespace vialtrex
