#include "formats/track_values.h"

#include <algorithm>

namespace vialtrex {

namespace {

constexpr int kMaxDigits = 15;
constexpr int kMaxDecimals = 12;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as an integer and the count of its decimals.
struct Decimal {
  bool negative = false;
  std::uint64_t mantissa = 0;
  int scale = 0;
};

bool ParseDecimal(std::string_view text, Decimal& value) {
  if (!IsDecimal(text)) return false;
  value = {};
  std::size_t i = 0;
  if (text[0] == '-' || text[0] == '+') value.negative = text[i++] == '-';
  int digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    // Decimals past the last one carried are dropped: a millionth of a
    // millimetre is below any altimeter.
    if (point && value.scale == kMaxDecimals) continue;
    const bool significant = value.mantissa != 0 || text[i] != '0';
    if (significant && digits == kMaxDigits) {
      // Phones write float noise ("1234.199951171875"): decimals beyond
      // what the integer carries are dropped, never the whole number.
      if (point) continue;
      return false;
    }
    if (significant) ++digits;
    value.mantissa = value.mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (point) ++value.scale;
  }
  return true;
}

// `mantissa` / 10^`scale` as text without trailing zeros after the point,
// into `out`; its size. At most 20 digits, a sign and a point.
std::size_t PutDecimal(char* out, bool negative, std::uint64_t mantissa, int scale) {
  // The digits from the last one; at least one before the point.
  char reversed[kAltitudeRoom];
  std::size_t count = 0;
  const bool zero = mantissa == 0;
  do {
    reversed[count++] = static_cast<char>('0' + mantissa % 10);
    mantissa /= 10;
  } while (mantissa != 0);
  const auto decimals = static_cast<std::size_t>(scale);
  while (count <= decimals) reversed[count++] = '0';
  std::size_t size = 0;
  if (negative && !zero) out[size++] = '-';
  for (std::size_t i = count; i > decimals; --i) out[size++] = reversed[i - 1];
  std::size_t last = 0;  // the first decimal kept, from the end
  while (last < decimals && reversed[last] == '0') ++last;
  if (last < decimals) {
    out[size++] = '.';
    for (std::size_t i = decimals; i > last; --i) out[size++] = reversed[i - 1];
  }
  return size;
}

}  // namespace

std::size_t TrackTextRoom(const Workspace& ws) {
  return std::min(ws.FileLines.size() * 24, ws.FileContent.size());
}

void ReportTrackWarnings(Workspace& ws, std::size_t skippedLines) {
  if (skippedLines > 0) {
    ws.Warnings.push_back({Warning::Kind::SkippedTrackLines, ws.CurrentFile, skippedLines, {}});
  }
  if (CountTracks(ws.Tracks).points == 0) {
    ws.Warnings.push_back({Warning::Kind::NoTrackPoints, ws.CurrentFile, 0, {}});
  }
}

bool IsDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool digit = false;
  while (i < text.size() && IsDigit(text[i])) ++i, digit = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, digit = true;
  }
  return digit && i == text.size();
}

bool TakeCoordinate(std::string_view& text, int limit) {
  if (!IsDecimal(text)) return false;
  if (text[0] == '+') text.remove_prefix(1);
  std::size_t i = text[0] == '-' ? 1 : 0;
  int whole = 0;
  for (; i < text.size() && text[i] != '.'; ++i) {
    whole = whole * 10 + (text[i] - '0');
    if (whole > limit) return false;
  }
  if (whole < limit) return true;
  for (++i; i < text.size(); ++i) {
    if (text[i] != '0') return false;
  }
  return true;
}

std::size_t FeetToMetres(std::string_view feet, char* out) {
  Decimal value;
  if (!ParseDecimal(feet, value)) return 0;
  // At most 15 digits times 3048 stays below 2^63.
  return PutDecimal(out, value.negative, value.mantissa * 3048, value.scale + 4);
}

std::size_t MetresToFeet(std::string_view metres, char* out) {
  Decimal value;
  if (!ParseDecimal(metres, value)) return 0;
  // feet = mantissa * 10^4 / (3048 * 10^scale), cut to seven decimals,
  // the seventh rounding the sixth. The product needs more than 64 bits.
  std::uint64_t divisor = 3048;
  for (int i = 0; i < value.scale; ++i) divisor *= 10;
  const unsigned __int128 sevenths =
      static_cast<unsigned __int128>(value.mantissa) * 100000000000 / divisor;
  // No altitude is a million kilometres; the text below could not hold it.
  if (sevenths / 10000000 >= 1000000000000) return 0;
  return PutDecimal(out, value.negative, static_cast<std::uint64_t>(sevenths + 5) / 10, 6);
}

std::string_view AltitudeMetres(const Track& track, const TrackPoint& point, char* room) {
  const std::string_view altitude = track.Altitude(point);
  if (altitude.empty() || track.altitudeUnit != Track::AltitudeUnit::Feet) return altitude;
  return {room, FeetToMetres(altitude, room)};
}

std::string FeetToMetres(std::string_view feet) {
  char text[kAltitudeRoom];
  return std::string(text, FeetToMetres(feet, text));
}

std::string MetresToFeet(std::string_view metres) {
  char text[kAltitudeRoom];
  return std::string(text, MetresToFeet(metres, text));
}

void AppendDegrees(LineSink& sink, std::string_view digits) {
  sink.Append(digits);
  const std::size_t point = digits.find('.');
  std::size_t decimals = 0;
  if (point == std::string_view::npos) {
    sink.Append(1, '.');
  } else {
    decimals = digits.size() - point - 1;
  }
  if (decimals < 6) sink.Append(6 - decimals, '0');
}

std::string_view MonthName(int month) {
  static constexpr std::string_view kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  return month >= 1 && month <= 12 ? kMonths[month - 1] : std::string_view();
}

int MonthNumber(std::string_view name) {
  if (name.size() != 3) return 0;
  char upper[3];
  for (int i = 0; i < 3; ++i) {
    const char c = name[static_cast<std::size_t>(i)];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  for (int month = 1; month <= 12; ++month) {
    if (MonthName(month) == std::string_view(upper, 3)) return month;
  }
  return 0;
}

void PutTwoDigits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10 % 10);
  at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace vialtrex
