#!/usr/bin/env python3
"""Writes the end-to-end fixtures: each case folder holds `input/` (the
source files) and `expected/` (every file the conversion must leave beside
them, byte for byte). Expected texts are written out by hand below; only the
long runs of empty route records are produced by a loop."""
import os
import shutil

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
        " W  Cumbre A 40.4165ºN 3.70379ºW " + DATE, ROUTE_NAVAID,
        " W  Fuente A 40.78123456ºN 4.0123456ºW " + DATE, ROUTE_NAVAID),
    "Compe/Ruta1_R2.rte": lines(
        "G  WGS 84", " U   1", " R   16711680 , Bajada , 2 , -1",
        " W  Refugio Peñalara A 33.5ºS 151.25ºE " + DATE, ROUTE_NAVAID),
    # The route reader keeps the two blanks in front of the coordinates, and
    # this writer looks at the untrimmed cell: no sign is recognised.
    "Compe/Ruta1.wpt": lines(
        "G  WGS 84", "U  1",
        "W  Cumbre A   40.4165000000ºN   -3.7037900000ºE " + DATE + " Mirador", NAVAID,
        "W  Fuente A   40.7812345600ºN   -4.0123456000ºE " + DATE + " ", NAVAID,
        "W  Refugio_Peñalara A   -33.5000000000ºN   151.2500000000ºE " + DATE + " Cerrado",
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
    "1,Collado Alto,40.9000000000,-3.9500000000" + OZI_WPT_FIX + OZI_WPT_TAIL,
    "2,Pico,41.1234567890,4.5" + OZI_WPT_FIX + OZI_WPT_TAIL,
    "3,Lago Sur,-12.5,-77.25" + OZI_WPT_FIX + OZI_WPT_TAIL))
write("compe_route", "expected/Ozi/Ruta2_R0.rte", lines(
    "OziExplorer Route File Version 1.0", "WGS 84", "Reserved 1", "Reserved 2",
    "R,  0,R0              ,,255", "R,  1,R1              ,,16711680",
    "W,  1,  1,  1,Collado Alto    ,  40.900000,  -3.950000" + OZI_RTE_FIX + ", 0, 0",
    "W,  1,  2,  2,Pico            ,  41.123456,  4.5" + OZI_RTE_FIX + ", 0, 0",
    "W,  1,  3,  3,Lago Sur        ,  -12.5,  -77.25" + OZI_RTE_FIX + ", 0, 0",
    *route_records(2, 100)))
write("compe_route", "expected/Compe/Ruta2.wpt", lines(
    "G  WGS 84", "U  1",
    "W  Collado_Alto A 40.9000000000ºN 3.9500000000ºW " + DATE + " ", NAVAID,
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
    "1,Torre Alta,43.2630000000,-2.9350000000" + OZI_WPT_FIX + OZI_WPT_TAIL,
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
    "R,  0,R0              ,,255", *route_records(1, 100)))
