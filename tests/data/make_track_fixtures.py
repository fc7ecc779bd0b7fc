#!/usr/bin/env python3
"""Writes the end-to-end fixtures of the track formats, as make_fixtures.py
does for the others: `input/` holds the sources, `expected/` every file the
conversion must leave beside them. The expected lines are written out by
hand; only the OziExplorer day numbers are worked out here, with Python's
own calendar, so that they do not come from the converter."""
import datetime
import subprocess
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = "\r\n"
DAY0 = datetime.datetime(1899, 12, 30)


def lines(*items, end=CRLF):
    return "".join(item + end for item in items).encode("cp1252")


def write(case, rel, data):
    path = os.path.join(HERE, case, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def days(text):
    """OziExplorer's date field for a UTC time "YYYY-MM-DD hh:mm:ss"."""
    delta = datetime.datetime.strptime(text, "%Y-%m-%d %H:%M:%S") - DAY0
    seconds = delta.days * 86400 + delta.seconds
    day, rest = divmod(seconds, 86400)
    return "%d.%07d" % (day, (rest * 10**7 + 43200) // 86400)


TAIL = " 0.0 0.0 0.0 0 -1000.0 -1.0 -1 -1.0 -1.0"

# --- OziExplorer tracks: segments, altitudes in feet, times, both sides ------
ruta = [
    "OziExplorer Track Point File Version 2.1",
    "WGS 84",
    "Altitude is in Feet",
    "Reserved 3",
    "0,3,16776960,Vuelta a Peñalara,0,0,2,8421376",
    "6",
    "40.8505560,-3.9555560,1,7967.5,45078.2916667,01-Jun-23,07:00:00",
    " 40.851,  -3.956,0,   7972,45078.2917824,,",
    "40.85123456789,-3.95,0,-777,0,,",
    "-33.86882,151.20929,1,-777.0,,,",
    "-33.9,+151.3,-1,-32.8,-1.25,,",
    "0.5,0,0,0,45078.99999999,,",
]
write("ozi_track", "input/Ruta.plt", lines(*ruta))
write("ozi_track", "expected/Ozi/Ruta.plt", lines(*ruta))
write("ozi_track", "expected/Compe/Ruta.trk", lines(
    "G  WGS 84",
    "U  1",
    "C  0 255 255 3 -1.000000",
    "T  A 40.8505560ºN 3.9555560ºW 01-JUN-23 07:00:00 N 2428.494" + TAIL,
    "t 4294967295|Vuelta a Peñalara|-1|-1",
    "T  A 40.851000ºN 3.956000ºW 01-JUN-23 07:00:10 s 2429.8656" + TAIL,
    "T  A 40.85123456789ºN 3.950000ºW 27-MAR-62 00:00:00 s -9999.0" + TAIL,
    "T  A 33.868820ºS 151.209290ºE 27-MAR-62 00:00:00 N -9999.0" + TAIL,
    "T  A 33.900000ºS 151.300000ºE 29-DEC-1899 06:00:00 N -9.99744" + TAIL,
    "T  A 0.500000ºN 0.000000ºE 02-JUN-23 00:00:00 s 0.0" + TAIL))

# Version 2.0, without the point count, and a short last line.
viejo = [
    "OziExplorer Track Point File Version 2.0",
    "WGS 84",
    "Altitude is in Feet",
    "Reserved 3",
    "0,2,255,,0,0,2,8421376",
    "40.1,-3.1,1,100,36169.6307194,09-Jan-99, 3:08:14",
    "40.2,-3.2,0,200,36169.6307194",
]
write("ozi_track", "input/Viejo.plt", lines(*viejo))
write("ozi_track", "expected/Ozi/Viejo.plt", lines(*viejo))
write("ozi_track", "expected/Compe/Viejo.trk", lines(
    "G  WGS 84",
    "U  1",
    "C  255 0 0 2 -1.000000",
    "T  A 40.100000ºN 3.100000ºW 09-JAN-99 15:08:14 N 30.48" + TAIL,
    "T  A 40.200000ºN 3.200000ºW 09-JAN-99 15:08:14 s 60.96" + TAIL))

# --- A CompeGPS track, LF line ends: altitudes in metres, lines to pass over -
paseo = [
    "G  European 1950",
    "U  1",
    "C  0 128 255 4 -1.000000",
    "L  +02:00:00",
    "T  A 42.4178633333ºN 2.2851883333ºE 16-jul-05 11:02:57.000 N 1195.0" + TAIL,
    "t 4294967295|Puigmal|-1|-1",
    "T  A 42.41787ºN 2.28519ºE 16-JUL-2005 11:03:07 s 1196.5" + TAIL,
    "T  A 42.418ºN 2.2852ºE 27-MAR-62 00:00:00 s -9999.0 0.0",
    "T  A 0.1ºS 0.2ºW 01-JAN-70 00:00:00 N 0",
    "T  A 10.5ºS 20.25ºW 31-DEC-99 23:59:59 -12.5",
    "F  1234",
]
write("compe_track", "input/Paseo.trk", lines(*paseo, end="\n"))
write("compe_track", "expected/Compe/Paseo.trk", lines(*paseo, end="\n"))
write("compe_track", "expected/Ozi/Paseo.plt", lines(
    "OziExplorer Track Point File Version 2.1",
    "European 1950",
    "Altitude is in Feet",
    "Reserved 3",
    "0,4,16744448,Puigmal,0,0,2,8421376",
    "5",
    "42.4178633333,2.2851883333,1,3920.603675,%s,16-Jul-05,11:02:57"
    % days("2005-07-16 11:02:57"),
    "42.417870,2.285190,0,3925.524934,%s,16-Jul-05,11:03:07" % days("2005-07-16 11:03:07"),
    "42.418000,2.285200,0,-777,,,",
    "-0.100000,-0.200000,1,0,,,",
    "-10.500000,-20.250000,0,-41.010499,%s,31-Dec-99,23:59:59" % days("1999-12-31 23:59:59")))

# --- A CompeGPS track in UTM ("U  0"), and one saved as UTF-8 ----------------
# Expected degrees from GeographicLib's GeoConvert, ten decimals.


def geoconvert(zone, easting, northing):
    band = zone[-1].upper()
    text = "%s%s %s %s\n" % (zone[:-1], "n" if band >= "N" else "s", easting, northing)
    out = subprocess.run(["GeoConvert", "-p", "5"], input=text, capture_output=True, text=True,
                         check=True).stdout.split()
    return out[0], out[1]


utm = [
    "G  WGS 84",
    "U  0",
    "T  19H 405124 6386692 16-JUL-05 11:02:57 N 1195.0" + TAIL,
    "T  30T 440000 4474000 16-JUL-05 11:03:07 s 650" + TAIL,
]
write("compe_track", "input/Utm.trk", lines(*utm))
write("compe_track", "expected/Compe/Utm.trk", lines(*utm))
aconca = geoconvert("19H", "405124", "6386692")
madrid = geoconvert("30T", "440000", "4474000")
write("compe_track", "expected/Ozi/Utm.plt", lines(
    "OziExplorer Track Point File Version 2.1",
    "WGS 84",
    "Altitude is in Feet",
    "Reserved 3",
    "0,2,255,,0,0,2,8421376",
    "2",
    "%s,%s,1,3920.603675,%s,16-Jul-05,11:02:57" % (aconca + (days("2005-07-16 11:02:57"),)),
    "%s,%s,0,2132.545932,%s,16-Jul-05,11:03:07" % (madrid + (days("2005-07-16 11:03:07"),))))

# UTF-8 with its byte-order mark: the degree marks are two bytes, the name
# has an "ñ"; read as the Windows-1252 file it stands for.
bom = "\ufeffG  WGS 84\r\nU  1\r\nT  A 42.5ºN 1.5ºE 01-AUG-24 09:30:00 N 2100.5" + TAIL + \
    "\r\nt 4294967295|Pica d'Estats (Ñ)|-1|-1\r\n"
write("compe_track", "input/Bom.trk", bom.encode("utf-8"))
write("compe_track", "expected/Compe/Bom.trk", bom.encode("utf-8"))
write("compe_track", "expected/Ozi/Bom.plt", lines(
    "OziExplorer Track Point File Version 2.1",
    "WGS 84",
    "Altitude is in Feet",
    "Reserved 3",
    "0,2,255,Pica d'Estats (Ñ),0,0,2,8421376",
    "1",
    "42.500000,1.500000,1,6891.404199,%s,01-Aug-24,09:30:00" % days("2024-08-01 09:30:00")))
