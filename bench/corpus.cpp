/*
 * Builds sample navigation files as strings in memory, with names, positions, altitudes and times
 * drawn from a generator seeded by the caller. Waypoint and route builders take whole points from
 * NextPoint, track builders step a TrackWalk, and small helpers format the fields and end the
 * lines. No generator outlives a call, so the bytes depend on the arguments alone. Two builders
 * given one seed describe the same points only while they make the same draws in the same order,
 * so a draw added, removed or moved changes the output.
 */
#include "bench/corpus.h"

#include <cstdio>
#include <iterator>

#include "core/track.h"

namespace vialtrex::bench {

namespace {

// splitmix64: small, fast and identical on every host.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    // The unsigned sum wraps around by definition, and as the increment is odd, the state passes
    // through all 2^64 values before it repeats.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // The remainder gives 0 to bound - 1. The bound must not be zero and must fit an int, since the
  // result is narrowed to one.
  int Below(std::size_t bound) { return static_cast<int>(Next() % bound); }

 private:
  std::uint64_t state_;
};

// Windows-1252 in octal escapes, which no letter continues: \341 á, \351 é,
// \355 í, \363 ó, \372 ú, \361 ñ, \321 Ñ, \301 Á, \374 ü.
const char* const kFirstWords[] = {
    "Cerro",       "Laguna", "Refugio",  "Puesto",    "Arroyo",   "Cumbre",     "Mirador",
    "Estancia",    "Paso",   "Quebrada", "Volc\341n", "Bah\355a", "Puerto",     "Ca\361\363n",
    "Pe\361\363n", "Fuente", "Lago",     "R\355o",    "Salto",    "Portezuelo",
};
const char* const kSecondWords[] = {
    "del \301lamo",
    "de los C\363ndores",
    "Ping\374ino",
    "San Jos\351",
    "Santa Mar\355a",
    "del \321and\372",
    "Chaca\355to",
    "de la Pe\361a",
    "Tromen",
    "Lan\355n",
    "Frey",
    "Tronador",
    "de las Le\361as",
    "Huemul",
    "Aguas Calientes",
    "del Diablo",
};
// No text here or in the word lists holds a comma: they are written unquoted between commas, and
// one more would shift the fields after it.
const char* const kComments[] = {
    "",
    "",
    "Agua potable",
    "Camping con le\361a seca",
    "Cruce del r\355o: vadear con cuidado",
    "Refugio abierto todo el a\361o",
    "Vista al glaciar",
    "Se\361al d\351bil de tel\351fono",
    "Punto de encuentro",
    "Pasarela colgante",
};

// The coordinates are kept as text without a sign because the formats mark the hemisphere
// differently: the OziExplorer lines put a minus in front, the CompeGPS ones a letter behind.
struct Point {
  std::string name;       // with blanks
  std::string latitude;   // unsigned, south
  std::string longitude;  // unsigned, west
  std::string comment;
  int altitude;
};

// Three names in four get a second word and one in three a number from 1 to 99. A name therefore
// takes three to five draws, and its shape shifts every later value of the file.
std::string Name(Random& random) {
  std::string name = kFirstWords[random.Below(std::size(kFirstWords))];
  if (random.Below(4) != 0) {
    name += ' ';
    name += kSecondWords[random.Below(std::size(kSecondWords))];
  }
  if (random.Below(3) == 0) name += ' ' + std::to_string(1 + random.Below(99));
  return name;
}

// Degrees with 4 to 6 decimals, as handhelds and maps give them.
std::string Degrees(Random& random, int whole, int spread) {
  // Four to six decimals make the scale 10 000 to 1 000 000, so the fraction always fits in that
  // many digits.
  const int decimals = 4 + random.Below(3);
  int scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // The spread is exclusive: 33 with a spread of 21 gives whole degrees 33 to 53, and with the
  // fraction the value stays below 54.
  const int degrees = whole + random.Below(static_cast<std::size_t>(spread));
  const int fraction = random.Below(static_cast<std::size_t>(scale));
  char text[32];
  // The zero padding keeps the fraction's place value: 417 with six decimals is written .000417,
  // where a plain %d would give .417.
  std::snprintf(text, sizeof text, "%d.%0*d", degrees, decimals, fraction);
  return text;
}

// Southern Andes and Patagonia: latitude 33 to 54 S, longitude 64 to 73 W.
Point NextPoint(Random& random) {
  // Each field is drawn in a statement of its own, which fixes the order. As arguments of one
  // function call the draws could run in another order with another compiler, and the same seed
  // would give other points.
  Point point;
  point.name = Name(random);
  point.latitude = Degrees(random, 33, 21);
  point.longitude = Degrees(random, 64, 9);
  point.comment = kComments[random.Below(std::size(kComments))];
  point.altitude = random.Below(4000);
  return point;
}

void Line(std::string& file, const std::string& text) {
  file += text;
  file += "\r\n";
}

// Aligns to the right with blanks. The width is a minimum: 7 in width 3 gets two blanks before it,
// while 10000 is written whole and makes the line longer.
std::string Padded(long number, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*ld", width, number);
  return text;
}

// A waypoint record without its leading number.
std::string OziWaypointFields(const Point& p) {
  // The number is left to the caller so that OziWaypointBatch can write the same fields under two
  // different numbers.
  return "," + p.name + ",-" + p.latitude + ",-" + p.longitude +
         ",38986.6974105, 0, 1, 3,         0,     65535," + p.comment + ", 0, 0,    0, " +
         Padded(p.altitude, 6) + ", 6, 0,17,0,10.0,2,,,";
}

void OziWaypointHeader(std::string& file) {
  Line(file, "OziExplorer Waypoint File Version 1.1");
  Line(file, "WGS 84");
  Line(file, "Reserved 2");
  Line(file, "garmin");
}

void OziRouteHeader(std::string& file) {
  Line(file, "OziExplorer Route File Version 1.0");
  Line(file, "WGS 84");
  Line(file, "Reserved 1");
  Line(file, "Reserved 2");
}

// The point's number goes in twice, and the altitude is left out, so points that differ only in
// altitude give the same line.
std::string OziRoutePoint(int route, int number, const Point& p) {
  return "W," + Padded(route, 3) + "," + Padded(number, 3) + "," + Padded(number, 3) + "," +
         p.name + ",-" + p.latitude + ",-" + p.longitude +
         ",38986.6973959, 0, 1, 3,         0,     65535," + p.comment + ", 0, 0";
}

// Shared by CompeRouteFile and OziTwinOfCompeRoute so that both name the route alike. The
// hexadecimal escape ends at the n; a letter from a to f there would be taken into it.
const char* const kCompeRouteName = "Travesia del Lan\xEDn";

}  // namespace

std::string OziWaypointFile(long points, std::uint64_t seed) {
  Random random(seed);
  std::string file;
  OziWaypointHeader(file);
  for (long number = 1; number <= points; ++number) {
    Line(file, std::to_string(number) + OziWaypointFields(NextPoint(random)));
  }
  return file;
}

std::string OziRouteFile(int routes, int points, std::uint64_t seed) {
  Random random(seed);
  std::string file;
  OziRouteHeader(file);
  for (int route = 1; route <= routes; ++route) {
    // The route's name and comment are drawn before its points, from the same generator, so
    // another number of points per route changes every route after the first.
    const std::string name = Name(random);
    const char* comment = kComments[random.Below(std::size(kComments))];
    Line(file, "R," + Padded(route, 3) + ",Ruta " + name + "," + comment + ",255");
    for (int number = 1; number <= points; ++number) {
      Line(file, OziRoutePoint(route, number, NextPoint(random)));
    }
  }
  return file;
}

// The route line uses a fixed name and draws nothing. The generator thus reaches NextPoint in the
// same state as in OziTwinOfCompeRoute, and both get the same points.
std::string CompeRouteFile(int points, std::uint64_t seed) {
  Random random(seed);
  std::string file;
  Line(file, "G  WGS 84");
  Line(file, "U  1");
  Line(file, std::string("R  16711680,") + kCompeRouteName + ",1,-1");
  for (int number = 1; number <= points; ++number) {
    const Point p = NextPoint(random);
    std::string name = p.name;
    // Blanks separate the fields of this line, so a name must not hold one: "Cerro del Diablo 7"
    // becomes "Cerro_del_Diablo_7". The comment keeps its blanks because it comes last.
    for (char& c : name) {
      if (c == ' ') c = '_';
    }
    Line(file, "W  " + name + " A " + p.latitude + "\xBAS " + p.longitude +
                   "\xBAW 27-MAR-62 00:00:00 " + std::to_string(p.altitude) + ".000000 " +
                   p.comment);
    Line(file, "w  Waypoint,0,-1.0,16777215,255,1,7,,0.0");
  }
  return file;
}

std::string OziTwinOfCompeRoute(int points, std::uint64_t seed) {
  Random random(seed);
  std::string file;
  OziRouteHeader(file);
  Line(file, std::string("R,  1,") + kCompeRouteName + ",,255");
  for (int number = 1; number <= points; ++number) {
    Line(file, OziRoutePoint(1, number, NextPoint(random)));
  }
  return file;
}

void OziWaypointBatch(int files, int points, std::uint64_t seed, std::vector<std::string>& parts,
                      std::string& whole) {
  // One generator runs through all the parts, so each part continues the sequence instead of
  // repeating the first one's points.
  Random random(seed);
  // Replaces whatever the caller's vector held; whole is emptied below for the same reason.
  parts.assign(static_cast<std::size_t>(files), std::string());
  whole.clear();
  OziWaypointHeader(whole);
  long total = 1;
  for (std::string& part : parts) {
    OziWaypointHeader(part);
    for (int number = 1; number <= points; ++number) {
      // Drawn once and written twice, so the part and the whole agree in all but the number. With
      // 1000 points a file, the second part's first point is 1 there and 1001 in the whole.
      const std::string fields = OziWaypointFields(NextPoint(random));
      Line(part, std::to_string(number) + fields);
      Line(whole, std::to_string(total++) + fields);
    }
  }
}

namespace {

struct TrackStep {
  double latitude, longitude;  // south and west: negative
  double feet;
  double days;  // since 30 December 1899
  bool newSegment;
};

// A walk from the Lanín: a few metres and seconds a step, a pause now and
// then that starts a new segment.
class TrackWalk {
 public:
  explicit TrackWalk(std::uint64_t seed) : random_(seed) {}
  TrackStep Next() {
    // Takes the position before it moves, so the first step is the starting point itself. The
    // first step always opens a segment, and the || then skips the draw; later ones open one with
    // a chance of 1 in 5000.
    TrackStep step{latitude_, longitude_, feet_, days_, count_ == 0 || random_.Below(5000) == 0};
    ++count_;
    // A draw of 0 to 2000 less 1000 moves at most 0.0001 degrees either way, about 11 metres of
    // latitude.
    latitude_ += (random_.Below(2001) - 1000) * 1e-7;
    longitude_ += (random_.Below(2001) - 1000) * 1e-7;
    feet_ += (random_.Below(201) - 100) * 0.1;
    // Adds 1 to 10 seconds as a fraction of a day, so time always moves forward.
    days_ += (1 + random_.Below(10)) / 86400.0;
    if (step.newSegment) days_ += 0.01;
    return step;
  }

 private:
  Random random_;
  long count_ = 0;
  double latitude_ = -39.637917, longitude_ = -71.500833, feet_ = 12159.0;
  // The fraction is seven hours, so the walk starts at 07:00 on 1 June 2023, the time in the GPX
  // metadata.
  double days_ = 45078.2916667;
};

}  // namespace

std::string OziTrackFile(long points, std::uint64_t seed) {
  TrackWalk walk(seed);
  std::string file;
  // An estimate above the usual line length, so that the string seldom or never has to grow and
  // copy itself.
  file.reserve(static_cast<std::size_t>(points) * 64 + 256);
  Line(file, "OziExplorer Track Point File Version 2.1");
  Line(file, "WGS 84");
  Line(file, "Altitude is in Feet");
  Line(file, "Reserved 3");
  Line(file, "0,2,255,Traves\355a del Lan\355n,0,0,2,8421376");
  Line(file, std::to_string(points));
  for (long i = 0; i < points; ++i) {
    const TrackStep step = walk.Next();
    char line[128];
    std::snprintf(line, sizeof line, "%.6f,%.6f,%d,%.1f,%.7f,,\r\n", step.latitude, step.longitude,
                  step.newSegment ? 1 : 0, step.feet, step.days);
    file += line;
  }
  return file;
}

std::string CompeTrackFile(long points, std::uint64_t seed) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  TrackWalk walk(seed);
  std::string file;
  file.reserve(static_cast<std::size_t>(points) * 120 + 256);
  Line(file, "G  WGS 84");
  Line(file, "U  1");
  Line(file, "C  255 0 0 2 -1.000000");
  for (long i = 0; i < points; ++i) {
    const TrackStep step = walk.Next();
    // Days to a calendar date: from 1 March 2000, within this century.
    const long seconds = static_cast<long>(step.days * 86400.0 + 0.5);
    long day = seconds / 86400 - 36586;
    const long rest = seconds % 86400;
    int year = 2000, month = 3;
    // The year is taken from March so that February, with its possible extra day, comes last:
    // March has index 0, January 10 and February 11.
    static const int kLength[] = {31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28};
    // Takes off whole months until the rest fits in one. For the first point, 45078 - 36586 leaves
    // 8492 days; 8400 go to reach March 2023 and 92 more to reach June, leaving 0, which is
    // printed as day 01.
    for (;;) {
      const int length = kLength[(month + 9) % 12] + (month == 2 && year % 4 == 0 ? 1 : 0);
      if (day < length) break;
      day -= length;
      if (++month == 13) month = 1, ++year;
    }
    char line[160];
    // The signs are turned because the letters S and W already carry them, and feet become metres:
    // 12159.0 is written 3706.1.
    std::snprintf(
        line, sizeof line,
        "T  A %.10f\272S %.10f\272W %02ld-%s-%02d %02ld:%02ld:%02ld %c %.1f 0.0 0.0 0.0 0 "
        "-1000.0 -1.0 -1 -1.0 -1.0\r\n",
        -step.latitude, -step.longitude, day + 1, kMonths[month - 1], year % 100, rest / 3600,
        rest / 60 % 60, rest % 60, step.newSegment ? 'N' : 's', step.feet * 0.3048);
    file += line;
    // The track's name line follows the first point only, so a track without points has none.
    if (i == 0) Line(file, "t 4294967295|Traves\355a del Lan\355n|-1|-1");
  }
  return file;
}

std::string GpxTrackFile(long points, std::uint64_t seed) {
  TrackWalk walk(seed);
  std::string file;
  file.reserve(static_cast<std::size_t>(points) * 140 + 1024);
  // The name is split after each escape that an a follows, since a is a hexadecimal digit and
  // would be read as part of the escape.
  file +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"vialtrex-make-corpus\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      "  <metadata>\n"
      "    <time>2023-06-01T07:00:00Z</time>\n"
      "  </metadata>\n"
      "  <trk>\n"
      "    <name>Traves\xC3\xAD"
      "a del Lan\xC3\xAD"
      "n</name>\n";
  for (long i = 0; i < points; ++i) {
    const TrackStep step = walk.Next();
    if (step.newSegment) {
      // The first point always opens a segment and has none before it to close; each later opening
      // closes the previous one first.
      if (i > 0) file += "    </trkseg>\n";
      file += "    <trkseg>\n";
    }
    // Days since 30 December 1899 to whole seconds, as the OziExplorer
    // twin of this track rounds them.
    const CivilTime c = ToCivil(static_cast<TrackTime>(step.days * 86400.0 + 0.5));
    char text[256];
    std::snprintf(text, sizeof text,
                  "      <trkpt lat=\"%.9f\" lon=\"%.9f\">\n"
                  "        <ele>%.3f</ele>\n"
                  "        <time>%04d-%02d-%02dT%02d:%02d:%02dZ</time>\n"
                  "      </trkpt>\n",
                  step.latitude, step.longitude, step.feet * 0.3048, c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    file += text;
  }
  // Closes the last segment. With no points none was opened, and a closing tag here would make the
  // XML malformed.
  if (points > 0) file += "    </trkseg>\n";
  file += "  </trk>\n</gpx>\n";
  return file;
}

}  // namespace vialtrex::bench
