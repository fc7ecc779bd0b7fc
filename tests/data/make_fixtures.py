#!/usr/bin/env python3
"""Writes the end-to-end fixtures: each case folder holds `input/` (the
source files) and `expected/` (every file the conversion must leave beside
them, byte for byte). Expected texts are written out by hand below; only the
long runs of empty route records are produced by a loop."""
import os
import shutil
from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = "\r\n"


def enc(text):
    return text.encode("cp1252")


def lines(*items, end=CRLF):
    return enc("".join(item + end for item in items))


def write(case, rel, data):
    path = os.path.join(HERE, case, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def route_records(first, last):
    return ["R,%3d,R%d              ,,16711680" % (n, n) for n in range(first, last + 1)]


OZI_WPT_TAIL = ", 0, 0,    0,   -777, 6, 0,17,0,10.0,2,,,"
OZI_WPT_FIX = ",38986.6974105, 0, 0, 3,         0,     65535,"
OZI_RTE_FIX = ",38986.6973959, 0, 0, 3,         0,     65535,"
NAVAID = "w Navaid-Green,0,0.0,65535,0,0,7,,-1.0"
ROUTE_NAVAID = " w  Navaid-Green , 0 , 0.0 , 65535 , 0 , 0 , 7 ,  , -1.0"
DATE = "27-MAR-62 00:00:00 0.000000"

# --- An OziExplorer route file with two routes ------------------------------
ruta1 = [
    "OziExplorer Route File Version 1.0",
    "WGS 84",
    "Reserved 1",
    "Reserved 2",
    "R,  1,Subida,Por el bosque,255",
    "W,  1,  1,  1,Cumbre          ,  40.4165,  -3.70379" + OZI_RTE_FIX + "Mirador, 0, 0",
    "W,  1,  2,  2,Fuente,  40.78123456,  -4.0123456" + OZI_RTE_FIX + ", 0, 0",
    "R,  2,Bajada,,16711680",
    "W,  2,  1,  1,Refugio Peñalara,  -33.5,  151.25" + OZI_RTE_FIX + "Cerrado, 0, 0",
]
ruta1_expected = {
    "Ozi/Ruta1.wpt": lines(
        "OziExplorer Waypoint File Version 1.1", "WGS 84", "Reserved 2", "garmin",
        "1,Cumbre,  40.4165,  -3.70379" + OZI_WPT_FIX + "Mirador" + OZI_WPT_TAIL,
        "2,Fuente,  40.78123456,  -4.0123456" + OZI_WPT_FIX + OZI_WPT_TAIL,
        "3,Refugio Peñalara,  -33.5,  151.25" + OZI_WPT_FIX + "Cerrado" + OZI_WPT_TAIL),
    "Compe/Ruta1_R1.rte": lines(
        "G  WGS 84", " U   1", " R   16711680 , Subida , 2 , -1",
        " W  Cumbre A 40.4165ºN 3.70379ºW " + DATE + " Mirador", ROUTE_NAVAID,
        " W  Fuente A 40.78123456ºN 4.0123456ºW " + DATE, ROUTE_NAVAID),
    "Compe/Ruta1_R2.rte": lines(
        "G  WGS 84", " U   1", " R   16711680 , Bajada , 2 , -1",
        " W  Refugio_Peñalara A 33.5ºS 151.25ºE " + DATE + " Cerrado", ROUTE_NAVAID),
    # The route reader keeps the two blanks in front of the coordinates;
    # this writer trims them before it looks for the sign.
    "Compe/Ruta1.wpt": lines(
        "G  WGS 84", "U  1",
        "W  Cumbre A 40.4165000000ºN 3.7037900000ºW " + DATE + " Mirador", NAVAID,
        "W  Fuente A 40.7812345600ºN 4.0123456000ºW " + DATE + " ", NAVAID,
        "W  Refugio_Peñalara A 33.5000000000ºS 151.2500000000ºE " + DATE + " Cerrado",
        NAVAID),
}
for case, end in (("ozi_route_crlf", CRLF), ("ozi_route_lf", "\n")):
    write(case, "input/Ruta1.rte", lines(*ruta1, end=end))
    write(case, "expected/Ozi/Ruta1.rte", lines(*ruta1, end=end))
    for rel, data in ruta1_expected.items():
        write(case, "expected/" + rel, data)

# --- A CompeGPS route file, LF line ends -------------------------------------
ruta2 = [
    "G  WGS 84",
    "U  1",
    "R  16711680,Sierra Norte,2,-1",
    "W  Collado_Alto A 40.9000000000ºN 3.9500000000ºW " + DATE + " Paso",
    NAVAID,
    "W  Pico A 41.1234567890ºN 4.5ºE " + DATE,
    "W  Lago_Sur A 12.5ºS 77.25ºW " + DATE,
]
write("compe_route", "input/Ruta2.rte", lines(*ruta2, end="\n"))
write("compe_route", "expected/Compe/Ruta2.rte", lines(*ruta2, end="\n"))
write("compe_route", "expected/Ozi/Ruta2.wpt", lines(
    "OziExplorer Waypoint File Version 1.1", "WGS 84", "Reserved 2", "garmin",
    "1,Collado Alto,40.9000000000,-3.9500000000" + OZI_WPT_FIX + "Paso" + OZI_WPT_TAIL,
    "2,Pico,41.1234567890,4.5" + OZI_WPT_FIX + OZI_WPT_TAIL,
    "3,Lago Sur,-12.5,-77.25" + OZI_WPT_FIX + OZI_WPT_TAIL))
write("compe_route", "expected/Ozi/Ruta2_R0.rte", lines(
    "OziExplorer Route File Version 1.0", "WGS 84", "Reserved 1", "Reserved 2",
    "R,  0,R0              ,,255", "R,  1,Sierra Norte,,16711680",
    "W,  1,  1,  1,Collado Alto    ,  40.900000,  -3.950000" + OZI_RTE_FIX + "Paso, 0, 0",
    "W,  1,  2,  2,Pico            ,  41.123457,  4.5" + OZI_RTE_FIX + ", 0, 0",
    "W,  1,  3,  3,Lago Sur        ,  -12.5,  -77.25" + OZI_RTE_FIX + ", 0, 0",
    *route_records(2, 100)))
write("compe_route", "expected/Compe/Ruta2.wpt", lines(
    "G  WGS 84", "U  1",
    "W  Collado_Alto A 40.9000000000ºN 3.9500000000ºW " + DATE + " Paso", NAVAID,
    "W  Pico__ A 41.1234567890ºN 4.5000000000ºE " + DATE + " ", NAVAID,
    "W  Lago_Sur A 12.5000000000ºS 77.2500000000ºW " + DATE + " ", NAVAID))

# --- An OziExplorer waypoint file, LF line ends ------------------------------
puntos = [
    "OziExplorer Waypoint File Version 1.1",
    "WGS 84",
    "Reserved 2",
    "garmin",
    "1,Fuente de la Teja,-34.6037,-58.3816" + OZI_WPT_FIX + "Agua potable" + OZI_WPT_TAIL,
    "  7, Ávila ,40.656,-4.7" + OZI_WPT_FIX + " junto al río" + OZI_WPT_TAIL,
    "3,Sin coma",
]
write("ozi_waypoints", "input/Puntos.wpt", lines(*puntos, end="\n"))
write("ozi_waypoints", "expected/Ozi/Puntos.wpt", lines(*puntos, end="\n"))
write("ozi_waypoints", "expected/Compe/Puntos.wpt", lines(
    "G  WGS 84", "U  1",
    "W  Fuente_de_la_Teja A 34.6037000000ºS 58.3816000000ºW " + DATE + " Agua potable", NAVAID,
    "W  Ávila_ A 40.6560000000ºN 4.7000000000ºW " + DATE + " junto al río", NAVAID,
    # A record without coordinates: empty cells stay empty, no zeros.
    "W  Sin_coma A ºN ºE " + DATE + " ", NAVAID))

# --- A CompeGPS waypoint file ------------------------------------------------
compe = [
    "G  European 1950",
    "U  1",
    "W  Torre_Alta A 43.2630000000ºN 2.9350000000ºW " + DATE + " Vigía",
    NAVAID,
    "  W  Oasis A 23.5ºS 46.625ºW " + DATE,
    "w lower-case line ignored",
    "X  not a point",
    "W  Norte A 60ºN 10.75ºE",
]
write("compe_waypoints", "input/Compe.wpt", lines(*compe))
write("compe_waypoints", "expected/Compe/Compe.wpt", lines(*compe))
write("compe_waypoints", "expected/Ozi/Compe.wpt", lines(
    "OziExplorer Waypoint File Version 1.1", "European 1950", "Reserved 2", "garmin",
    "1,Torre Alta,43.2630000000,-2.9350000000" + OZI_WPT_FIX + "Vigía" + OZI_WPT_TAIL,
    "2,Oasis,-23.5,-46.625" + OZI_WPT_FIX + OZI_WPT_TAIL,
    "3,Norte,60,10.75" + OZI_WPT_FIX + OZI_WPT_TAIL))

# --- Files with headers and no points: only the copy is made -----------------
for case, name, content, sub in (
        ("empty_ozi_route", "Vacia.rte",
         ["OziExplorer Route File Version 1.0", "WGS 84", "Reserved 1", "Reserved 2"], "Ozi"),
        ("empty_ozi_waypoints", "Vacia.wpt",
         ["OziExplorer Waypoint File Version 1.1", "WGS 84", "Reserved 2", "garmin"], "Ozi"),
        ("empty_compe_waypoints", "Vacia.wpt", ["G  WGS 84", "U  1"], "Compe")):
    write(case, "input/" + name, lines(*content))
    write(case, "expected/%s/%s" % (sub, name), lines(*content))

# A CompeGPS route file without points still names its route "0": an empty
# OziExplorer route file of 105 lines is written, and nothing else.
write("empty_compe_route", "input/Vacia.rte", lines("G  WGS 84", "U  1", "R  16711680,Nada,2,-1"))
write("empty_compe_route", "expected/Compe/Vacia.rte",
      lines("G  WGS 84", "U  1", "R  16711680,Nada,2,-1"))
write("empty_compe_route", "expected/Ozi/Vacia_R0.rte", lines(
    "OziExplorer Route File Version 1.0", "WGS 84", "Reserved 1", "Reserved 2",
    "R,  0,R0              ,,255", "R,  1,Nada,,16711680", *route_records(2, 100)))

# --- OziExplorer's own waypoint layout: fixed-width fields, blanks before ----
# the coordinates. The CompeGPS file gets them trimmed, with their sign.
fijo = [
    "OziExplorer Waypoint File Version 1.1",
    "WGS 84",
    "Reserved 2",
    "garmin",
    "   1,Fuente        ,  40.251100,  -5.266900,40652.5000000, 18, 1, 3,         0,     65535,"
    "Manantial                               , 0, 0,    0,    -777, 6, 0,17,0,10.0,2,,,",
    "   2,Cabo Sur      , -34.357200,  18.473400,40652.5000000, 18, 1, 3,         0,     65535,"
    "                                        , 0, 0,    0,    -777, 6, 0,17,0,10.0,2,,,",
    "   3,Papeete       , -17.535000,-149.569600,40652.5000000, 18, 1, 3,         0,     65535,"
    "Puerto                                  , 0, 0,    0,    -777, 6, 0,17,0,10.0,2,,,",
    "   4,Torre Eiffel  ,  48.858300,   2.294500,40652.5000000, 18, 1, 3,         0,     65535,"
    "                                        , 0, 0,    0,    -777, 6, 0,17,0,10.0,2,,,",
]
write("ozi_fixed_width", "input/Fijo.wpt", lines(*fijo))
write("ozi_fixed_width", "expected/Ozi/Fijo.wpt", lines(*fijo))
# Their date, 40652.5 days after 30 December 1899, is carried.
FIJO_DATE = "19-APR-11 12:00:00 0.000000"
write("ozi_fixed_width", "expected/Compe/Fijo.wpt", lines(
    "G  WGS 84", "U  1",
    "W  Fuente A 40.2511000000ºN 5.2669000000ºW " + FIJO_DATE + " Manantial", NAVAID,
    "W  Cabo_Sur A 34.3572000000ºS 18.4734000000ºE " + FIJO_DATE + " ", NAVAID,
    "W  Papeete A 17.5350000000ºS 149.5696000000ºW " + FIJO_DATE + " Puerto", NAVAID,
    "W  Torre_Eiffel A 48.8583000000ºN 2.2945000000ºE " + FIJO_DATE + " ", NAVAID))


# --- CompeGPS files saved as UTF-8 -------------------------------------------
# Read as Windows-1252 once decoded; the copies keep the UTF-8 bytes. "東京"
# has no Windows-1252 form: two "?" (the command line warns of them).
BOM = b"\xef\xbb\xbf"


def utf8_lines(*items, end=CRLF):
    return "".join(item + end for item in items).encode("utf-8")


# Points are (name, lat, lon) or (name, lat, lon, comment).
def ozi_waypoints(datum, *records):
    """Records of name, latitude, longitude, and optionally a comment and
    an altitude in feet."""
    return lines("OziExplorer Waypoint File Version 1.1", datum, "Reserved 2", "garmin",
                 *["%d,%s,%s,%s" % (n + 1, p[0], p[1], p[2]) + OZI_WPT_FIX + comment(p)
                   + (OZI_WPT_TAIL if len(p) < 5 else OZI_WPT_TAIL.replace("-777", p[4]))
                   for n, p in enumerate(records)])


def feet(metres):
    """Metres at 0.3048 m a foot, six decimals, the seventh rounding them,
    without trailing zeros."""
    value = (Decimal(metres) / Decimal("0.3048")).quantize(Decimal("0.0000001"),
                                                           rounding=ROUND_DOWN)
    text = str(value.quantize(Decimal("0.000001"), rounding=ROUND_HALF_UP))
    return text.rstrip("0").rstrip(".") if "." in text else text


def comment(point):
    return point[3] if len(point) > 3 else ""


def six_decimals(value):
    """A coordinate rounded half away from zero to six decimals when it has more."""
    if "." not in value or len(value) - value.index(".") - 1 <= 6:
        return value
    return str(Decimal(value).quantize(Decimal("0.000001"), rounding=ROUND_HALF_UP))


def ozi_route(datum, route_name, *points):
    """The OziExplorer route file of route "0" with these points."""
    return lines("OziExplorer Route File Version 1.0", datum, "Reserved 1", "Reserved 2",
                 "R,  0,R0              ,,255", "R,  1,%s,,16711680" % route_name,
                 *["W,  1,%3d,%3d,%-16s,  %s,  %s" % (n + 1, n + 1, p[0], six_decimals(p[1]),
                                                        six_decimals(p[2]))
                   + OZI_RTE_FIX + comment(p) + ", 0, 0" for n, p in enumerate(points)],
                 *route_records(2, 100))


def compe_waypoints(datum, *points, date=DATE):
    out = ["G  " + datum, "U  1"]
    for p in points:
        name = p[0].ljust(6, "_").replace(" ", "_")
        mark = lambda v, pos, neg: (v[1:] + "º" + neg) if v.startswith("-") else v + "º" + pos
        out += ["W  %s A %s %s %s %s" % (name, mark(p[1], "N", "S"), mark(p[2], "E", "W"), date,
                                         comment(p)),
                NAVAID]
    return lines(*out)


bom_wpt = BOM + utf8_lines(
    "G  WGS 84", "U  1",
    "W  Cañada_Real A 40.4165000000ºN 3.7037900000ºW " + DATE + " Paso",
    NAVAID,
    "W  Ávila A 40.6560000000ºN 4.7000000000ºW " + DATE,
    "W  €uro A 50.1109000000ºN 8.6821000000ºE " + DATE,
    "W  東京 A 35.6895000000ºN 139.6917000000ºE " + DATE)
bom_points = [("Cañada Real", "40.4165000000", "-3.7037900000", "Paso"),
              ("Ávila", "40.6560000000", "-4.7000000000"),
              ("€uro", "50.1109000000", "8.6821000000"),
              ("??", "35.6895000000", "139.6917000000")]
write("compe_utf8", "input/Bom.wpt", bom_wpt)
write("compe_utf8", "expected/Compe/Bom.wpt", bom_wpt)
write("compe_utf8", "expected/Ozi/Bom.wpt", ozi_waypoints("WGS 84", *bom_points))

# A "B" line before the "G" line names the encoding; CompeGPS puts it first.
linea_rte = utf8_lines(
    "B  UTF-8", "G  WGS 84", "U  1", "R  16711680,Señal,2,-1",
    "W  Peñalara A 40.8500000000ºN 3.9550000000ºW " + DATE + " Cima",
    NAVAID,
    "W  Refugio_Zabala A 40.8400000000ºN 3.9600000000ºW " + DATE,
    NAVAID, end="\n")
linea_points = [("Peñalara", "40.8500000000", "-3.9550000000", "Cima"),
                ("Refugio Zabala", "40.8400000000", "-3.9600000000")]
write("compe_utf8", "input/Linea.rte", linea_rte)
write("compe_utf8", "expected/Compe/Linea.rte", linea_rte)
write("compe_utf8", "expected/Ozi/Linea.wpt", ozi_waypoints("WGS 84", *linea_points))
write("compe_utf8", "expected/Ozi/Linea_R0.rte", ozi_route("WGS 84", "Señal", *linea_points))
write("compe_utf8", "expected/Compe/Linea.wpt", compe_waypoints("WGS 84", *linea_points))

linea_wpt = utf8_lines("B  UTF-8", "G  WGS 84", "U  1",
                       "W  Ñandú A 34.6037000000ºS 58.3816000000ºW " + DATE)
write("compe_utf8", "input/Nandu.wpt", linea_wpt)
write("compe_utf8", "expected/Compe/Nandu.wpt", linea_wpt)
write("compe_utf8", "expected/Ozi/Nandu.wpt",
      ozi_waypoints("WGS 84", ("Ñandú", "-34.6037000000", "-58.3816000000")))

# Neither mark nor "B" line: the two-byte degree mark in an otherwise valid
# UTF-8 file is what tells.
grados_rte = utf8_lines(
    "G  European 1950", "U  1", "R  16711680,Camino,2,-1",
    "W  Mirador_del_Río A 28.2633000000ºN 16.6428000000ºW " + DATE,
    "W  Fuente A 28.3000000000ºN 16.5000000000ºW " + DATE)
grados_points = [("Mirador del Río", "28.2633000000", "-16.6428000000"),
                 ("Fuente", "28.3000000000", "-16.5000000000")]
write("compe_utf8", "input/Grados.rte", grados_rte)
write("compe_utf8", "expected/Compe/Grados.rte", grados_rte)
write("compe_utf8", "expected/Ozi/Grados.wpt", ozi_waypoints("European 1950", *grados_points))
write("compe_utf8", "expected/Ozi/Grados_R0.rte", ozi_route("European 1950", "Camino", *grados_points))
write("compe_utf8", "expected/Compe/Grados.wpt",
      compe_waypoints("European 1950", *grados_points))


# --- CompeGPS files in UTM ("U  0") ------------------------------------------
# Expected degrees from GeographicLib's tools, ten decimals: GeoConvert for
# WGS 84, TransverseMercatorProj with the International 1924 ellipsoid for
# European 1950.
import subprocess


def run(command, text):
    return subprocess.run(command, input=text + "\n", capture_output=True, text=True,
                          check=True).stdout.split()


def geoconvert(zone, easting, northing):
    band = zone[-1].upper()
    lat, lon = run(["GeoConvert", "-p", "5"],
                   "%s%s %s %s" % (zone[:-1], "n" if band >= "N" else "s", easting, northing))
    return lat, lon


def international_1924(zone, easting, northing):
    number, band = int(zone[:-1]), zone[-1].upper()
    x = "%.12g" % (float(easting) - 500000)
    y = "%.12g" % (float(northing) - (0 if band >= "N" else 10000000))
    out = run(["TransverseMercatorProj", "-r", "-k", "0.9996", "-l", str(6 * number - 183),
               "-e", "6378388", "1/297", "-p", "5"], x + " " + y)
    return out[0], out[1]


utm_points = [("ACONCA", "19H", "405124", "6386692"),
              ("Norte_1", "1W", "500000", "7200000"),
              ("Tonga", "1K", "700000", "8100000"),
              ("Madrid", "30T", "440000", "4474000"),
              ("Gisborne", "60H", "570000", "5720000"),
              ("Antimeridiano", "60N", "850000", "100000")]
# After the northing, as after the longitude in degrees: date, time,
# altitude in metres and comment, which are carried.
utm_wpt = ["G  WGS 84", "U  0"]
for name, zone, e, n in utm_points:
    utm_wpt += ["W  %s %s %s %s 27-MAR-62 00:00:00 100.000000 Cumbre" % (name, zone, e, n),
                "w Waypoint,0,-1.0,16777215,255,0,0,7,,0.0,"]
write("compe_utm", "input/Utm.wpt", lines(*utm_wpt))
write("compe_utm", "expected/Compe/Utm.wpt", lines(*utm_wpt))
write("compe_utm", "expected/Ozi/Utm.wpt", ozi_waypoints(
    "WGS 84", *[(name.replace("_", " "),) + geoconvert(zone, e, n) + ("Cumbre", feet("100"))
                for name, zone, e, n in utm_points]))

utm_route_points = [("Collado", "30T", "420000", "4520000"),
                    ("Valle_Alto", "30t", "425500.5", "4515250.25"),
                    ("Costa", "29S", "650000", "4100000")]
utm_route_comments = ["Paso alto", "", ""]
utm_rte = ["G  European 1950", " U   0", "R  16711680,Travesía,2,-1"]
for (name, zone, e, n), note in zip(utm_route_points, utm_route_comments):
    utm_rte += [(" W  %s %s %s %s 27-MAR-62 00:00:00 1800.000000 %s" % (name, zone, e, n, note))
                .rstrip(), ROUTE_NAVAID]
degrees = [(name.replace("_", " "),) + international_1924(zone, e, n) + (note,)
           for (name, zone, e, n), note in zip(utm_route_points, utm_route_comments)]
write("compe_utm", "input/UtmRuta.rte", lines(*utm_rte))
write("compe_utm", "expected/Compe/UtmRuta.rte", lines(*utm_rte))
write("compe_utm", "expected/Ozi/UtmRuta.wpt", ozi_waypoints(
    "European 1950", *[p + (feet("1800"),) for p in degrees]))
write("compe_utm", "expected/Ozi/UtmRuta_R0.rte", ozi_route("European 1950", "Travesía", *degrees))
write("compe_utm", "expected/Compe/UtmRuta.wpt", compe_waypoints(
    "European 1950", *degrees, date="27-MAR-62 00:00:00 1800.000000"))

# A datum missing from the converter's table: refused, nothing written.
write("compe_utm_unknown_datum", "input/Lisboa.wpt", lines(
    "G  Datum Lisboa", "U  0", "W  Castelo 29S 488000 4284000 " + DATE + " 0.000000"))
