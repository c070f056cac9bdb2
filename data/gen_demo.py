#!/usr/bin/env python3
"""Writes data/demo.sql: the demo casting case that fills a new model database.

A single-strand slab caster (radius 10 m) casting a 1530 x 250 mm slab of S235JR at
1.0 m/min. The program embeds the generated demo.sql at build time; run this script
after changing the case and commit both files:

    python3 data/gen_demo.py > data/demo.sql

data/README.md explains the values. Lengths are mm, temperatures degC, flows l/min,
pressures MPa, heat transfer coefficients W/m2K, unless a table says otherwise.
"""

import math
import sys

# ----------------------------------------------------------------------------------------
# SQL literals


def num(x):
    """A number literal without exponent that Firebird reads as an exact numeric (at most
    18 digits); the shortest text that gives the same double when it fits."""
    if isinstance(x, int):
        return str(x)
    r = repr(float(x))
    if "e" not in r and "." in r and len(r.lstrip("-").replace(".", "").lstrip("0")) <= 18:
        return r
    t = format(x, ".12f").rstrip("0")
    return t + "0" if t.endswith(".") else t


def text(s):
    return "'" + s.replace("'", "''") + "'"


def lit(v):
    if v is None:
        return "NULL"
    if isinstance(v, str):
        return text(v)
    return num(v)


def insert(table, row):
    cols = ", ".join('"%s"' % c if c in ("SEGMENT", "MIN", "MAX") else c for c in row)
    vals = ", ".join(lit(v) for v in row.values())
    return "INSERT INTO %s (%s) VALUES (%s);" % (table, cols, vals)


out = []


def emit(table, row):
    out.append(insert(table, row))


def section(title):
    out.append("")
    out.append("-- " + title)


# ----------------------------------------------------------------------------------------
# Machine, slab and technology

LEVEL = 100.0  # meniscus below the top of the mould
CRYST_HEIGHT = 900.0
STROJ = dict(ID=1, NAZEV="Dolmira ZPO 1", VYSKAKRYSTAL=CRYST_HEIGHT, HORHIKRYSTAL=400.0,
             POLOMER=10000.0, UHEL=90.0, ZAKRIVENACAST=2500.0, ROVNACAST=9000.0,
             PALENI=3000.0, PROUD=1, SOCHORY="N")
DELKA = (STROJ["POLOMER"] * math.pi / 2 + STROJ["HORHIKRYSTAL"] + STROJ["ZAKRIVENACAST"]
         + STROJ["ROVNACAST"] + STROJ["PALENI"])

# Segments: the mould, the foot-roll zone, then twelve roller segments to the end of the
# straight part; the torch-cutting zone follows.
SEGMENTY = [("Krystalizátor", 0, 900), ("Zóna 0 – patní válce", 900, 1900),
            ("Segment 1 – ohyb", 1900, 3900), ("Segment 2", 3900, 5900),
            ("Segment 3", 5900, 7900), ("Segment 4", 7900, 9900), ("Segment 5", 9900, 11900),
            ("Segment 6", 11900, 13900), ("Segment 7", 13900, 15900),
            ("Segment 8", 15900, 18000), ("Segment 9 – rovnání", 18000, 20100),
            ("Segment 10", 20100, 22600), ("Segment 11", 22600, 25100),
            ("Segment 12", 25100, 27600)]

WIDTH, HEIGHT = 1530.0, 250.0
NX, NY, NZ = 20, 11, 1601
MESH_LENGTH = DELKA - LEVEL  # the mesh spans the machine below the meniscus
DX = WIDTH / 2 / (NX - 1)
DY = HEIGHT / (NY - 1)
DZ = MESH_LENGTH / (NZ - 1)

CAST_SPEED = 1.0
WATER_T = 30.0  # spray water
AIR_T = 40.0  # air around the strand below the sprays
CURVE = 1  # cooling curve of the technology

# ----------------------------------------------------------------------------------------
# Steel grades: nominal composition (wt %) and the ranges of the grade.

ELEMENTS = ["C", "SI", "MN", "P", "S", "CU", "CR", "NI", "AL", "MO", "CO", "V", "TI", "B",
            "CA", "H", "N", "NB"]


def liquidus(c):
    cterm = 88 * c["C"] if c["C"] <= 0.5 else 44 + 76 * (c["C"] - 0.5)
    s = (8 * c["SI"] + cterm + 5 * c["MN"] + 5 * c["CU"] + 1.5 * c["CR"] + 4 * c["NI"]
         + 2 * c["MO"] + 18 * c["TI"])
    return 1535.6 - s


def solidus(c):
    ts = (1536 - 251 * c["C"] - 12.3 * c["SI"] - 6.8 * c["MN"] - 124.4 * c["P"]
          - 183.9 * c["S"] - 4.3 * c["NI"] - 1.4 * c["CR"] - 4.1 * c["AL"])
    tl = liquidus(c)
    return tl - 20 if abs(tl - ts) < 10 else ts


def comp(**kw):
    c = {e: 0.0 for e in ELEMENTS}
    c.update({k.upper(): v for k, v in kw.items()})
    return c


# (name, grade number, group, high-alloy, note, nominal, (min, max) per element)
GRADES = [
    ("DC01", 11321, 1, 0, "hlubokotažná nízkouhlíková ocel",
     comp(C=0.045, Si=0.015, Mn=0.25, P=0.012, S=0.010, Cu=0.03, Cr=0.03, Ni=0.03, Al=0.045,
          Mo=0.005, V=0.002, Ti=0.001, B=0.0002, Ca=0.0015, H=0.0002, N=0.004, Nb=0.001)),
    ("S235JR", 11375, 2, 0, "konstrukční ocel",
     comp(C=0.13, Si=0.20, Mn=0.60, P=0.015, S=0.012, Cu=0.05, Cr=0.05, Ni=0.05, Al=0.035,
          Mo=0.01, V=0.003, Ti=0.002, Ca=0.002, H=0.0002, N=0.006, Nb=0.002)),
    ("S355J2", 11523, 2, 0, "konstrukční ocel, peritektická oblast",
     comp(C=0.17, Si=0.25, Mn=1.40, P=0.015, S=0.008, Cu=0.05, Cr=0.05, Ni=0.05, Al=0.035,
          Mo=0.01, V=0.005, Ti=0.003, Ca=0.002, H=0.0002, N=0.006, Nb=0.02)),
    ("C45", 12050, 3, 0, "středněuhlíková ušlechtilá ocel",
     comp(C=0.45, Si=0.25, Mn=0.65, P=0.015, S=0.015, Cu=0.10, Cr=0.15, Ni=0.10, Al=0.025,
          Mo=0.02, V=0.005, Ti=0.002, Ca=0.002, H=0.0002, N=0.008, Nb=0.002)),
    ("42CrMo4", 15142, 3, 1, "nízkolegovaná Cr-Mo ocel k zušlechťování",
     comp(C=0.42, Si=0.25, Mn=0.75, P=0.012, S=0.012, Cu=0.10, Cr=1.05, Ni=0.10, Al=0.025,
          Mo=0.22, V=0.005, Ti=0.002, Ca=0.002, H=0.0002, N=0.008, Nb=0.002)),
]

# Relative half-widths of the grade ranges around the nominal composition; elements with
# a nominal of 0 get 0 .. a small upper bound.
RANGE = {"C": 0.25, "SI": 0.5, "MN": 0.15, "CR": 0.25, "MO": 0.3}


def grade_range(e, v):
    if v == 0:
        return 0.0, 0.001
    if e in ("P", "S", "CU", "NI", "AL", "CO", "V", "TI", "B", "CA", "H", "N", "NB"):
        return 0.0, round(v * 2.0, 5)
    r = RANGE.get(e, 0.3)
    return round(v * (1 - r), 5), round(v * (1 + r), 5)


CURRENT_GRADE = "S235JR"
# The heat's own analysis (within the grade's ranges).
HEAT = comp(C=0.14, Si=0.21, Mn=0.62, P=0.014, S=0.010, Cu=0.05, Cr=0.05, Ni=0.05, Al=0.032,
            Mo=0.008, V=0.003, Ti=0.002, Ca=0.0018, H=0.0002, N=0.0055, Nb=0.002)
SUPERHEAT = 25.0
TCAST = round(liquidus(HEAT) + SUPERHEAT, 1)

# ----------------------------------------------------------------------------------------
# IDS property tables of the grades (text in the DATA column)


def ids_text(name, c):
    tl, ts = liquidus(c), solidus(c)
    carbon = c["C"]
    latent = 260.0  # kJ/kg
    ar3 = 910 - 203 * math.sqrt(min(carbon, 0.77)) - 30 * c["MN"] + 44.7 * c["SI"]
    ar1 = 723 - 10.7 * c["MN"] + 29 * c["SI"] + 16.9 * c["CR"]

    def cp_solid(t):  # kJ/kgK, the transformation and magnetic heat as a peak
        base = 0.45 + 0.00035 * t if t <= 650 else (
            0.6775 - (0.6775 - 0.62) * (min(t, 800) - 650) / 150 + 0.00006 * max(t - 800, 0))
        return base + 0.9 * math.exp(-((t - (ar1 + ar3) / 2) / 40) ** 2)

    def lam_solid(t):
        lam0 = 52 - 20 * carbon - 8 * c["CR"]
        return lam0 - (lam0 - 27.5) * t / 800 if t <= 800 else 27.5 + 0.0085 * (t - 800)

    def rho_solid(t):
        if t <= 800:
            return 7860 - 25 * carbon - 0.33 * t
        return 7860 - 25 * carbon - 0.33 * 800 - 0.48 * (t - 800) + 5

    def rho_liquid(t):
        return 7010 - 50 * carbon - 0.83 * (t - tl)

    def frac_liquid(t):
        return 1.0 if t >= tl else 0.0 if t <= ts else (t - ts) / (tl - ts)

    def props(t):
        f = frac_liquid(t)
        if f >= 1:
            cp, lam, rho = 0.82, 35.0, rho_liquid(t)
        elif f <= 0:
            cp, lam, rho = cp_solid(t), lam_solid(t), rho_solid(t)
        else:
            cp = (1 - f) * cp_solid(t) + f * 0.82
            lam = (1 - f) * lam_solid(ts) + f * 35.0
            rho = (1 - f) * rho_solid(ts) + f * rho_liquid(tl)
        return cp, lam, rho

    temps = sorted(set([float(t) for t in range(0, 1601, 10)] + [round(tl, 1), round(ts, 1)]),
                   reverse=True)
    rho_ts = rho_solid(ts)
    lines = ["# IDS vlastnosti oceli " + name + " (demo data)",
             "# C  = %6.4f Si = %6.4f Mn = %6.4f P  = %6.4f S  = %6.4f"
             % (c["C"], c["SI"], c["MN"], c["P"], c["S"]),
             "# Cr = %6.4f Ni = %6.4f Cu = %6.4f Mo = %6.4f Al = %6.4f"
             % (c["CR"], c["NI"], c["CU"], c["MO"], c["AL"]),
             "# N  = %6.4f Nb = %6.4f Ti = %6.4f V  = %6.4f" % (c["N"], c["NB"], c["TI"], c["V"]),
             "# T[C] H[kJ/kg] cp[kJ/kgK] lambda[W/mK] rho[kg/m3] kontrakce[%] alfa[1/K]"
             " viskozita[mPas] faze",
             ""]
    # Enthalpy from 0 degC: the sensible heat integrated upwards at 0.1 K steps, plus the
    # latent heat released linearly over the mushy zone.
    h_at, sensible, x = {}, 0.0, 0.0
    for t in sorted(temps):
        while x < t - 1e-9:
            dx = min(0.1, t - x)
            sensible += props(x + dx / 2)[0] * dx
            x += dx
        h_at[t] = sensible + latent * frac_liquid(t)
    for t in temps:
        cp, lam, rho = props(t)
        if t >= round(tl, 1):
            label = "LIQ"
        elif t == round(ts, 1):
            label = "SOL"
        elif t > ts:
            label = "L+D+G" if 0.09 < carbon < 0.53 else "L+D"
        elif t >= ar3:
            label = "G"
        elif t >= ar1:
            label = "G+A"
        else:
            label = "A+P"
        kontr = 0.0 if t >= ts else ((rho / rho_ts) ** (1 / 3) - 1) * 100
        drho = (rho_solid(t + 0.5) - rho_solid(t - 0.5)) if t < ts else (
            rho_liquid(t + 0.5) - rho_liquid(t - 0.5))
        alfa = -drho / 3 / rho
        visk = 5.5 - 0.004 * (t - tl) if t >= tl else 0.0
        lines.append("%9.1f %10.3f %7.4f %7.3f %8.2f %7.4f %10.3e %6.3f %s"
                     % (t, h_at[t], cp, lam, rho, kontr, alfa, visk, label))
    return "\n".join(lines), tl, ts


# ----------------------------------------------------------------------------------------
# Channels 0..493 (KANALY IDs 1..494)

SEGS = 14
COMPOSITION = [("C", "uhlíku"), ("Si", "křemíku"), ("Mn", "manganu"), ("P", "fosforu"),
               ("S", "síry"), ("Cr", "chrómu"), ("Ni", "niklu"), ("Mo", "molybdenu"),
               ("Cu", "mědi"), ("Al", "hliníku"), ("N", "dusíku"), ("Nb", "niobu"),
               ("Ti", "titanu"), ("V", "vanadu"), ("Ca", "vápníku"), ("B", "bóru"),
               ("O", "kyslíku"), ("H", "vodíku")]
PLATES = [("VR", "velký rádius"), ("MR", "malý rádius"), ("Pr", "pravá úzká strana"),
          ("Lv", "levá úzká strana")]
PYRO_NODES = ["střed šířky, malý rádius", "čtvrtina šířky, malý rádius", "hrana, malý rádius",
              "úzká strana, střed tloušťky", "střed šířky, velký rádius",
              "čtvrtina šířky, velký rádius", "hrana, velký rádius"]

# Colour indices of the channel colour table (never 1, white).
RED, GREEN, BLUE, MAGENTA, CYAN, GREY, BROWN, PURPLE, NAVY, TEAL, DKGREEN, BLACK = (
    2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 0)

channels = {}


def ch(n, nazev, jednotka, zkratka, ndes, nwidth, lo, hi, barva, std=None, typ=2,
       poznamka=""):
    assert n not in channels, n
    assert nwidth > ndes + 1
    channels[n] = dict(NAZEV=nazev, POZNAMKA=poznamka, JEDNOTKA=jednotka, ZKRATKA=zkratka,
                       TYP=typ, MIN=lo, MAX=hi, NDES=ndes, NWIDTH=nwidth, BARVA=barva,
                       UKLADAT="A", STANDARD=lo if std is None else std)


MEASURED, COMPUTED = 1, 2
ch(0, "Čas výstupu", "den", "DatumCas", 6, 14, 0, 100000, BLACK, poznamka="datum a čas")
ch(1, "Čas modelu", "s", "CasModelu", 1, 10, 0, 1000000, BLACK)
ch(2, "Odlitá délka", "m", "OdlDelka", 3, 10, 0, 10000, BROWN, typ=MEASURED)
ch(3, "Číslo tavby", "-", "Tavba", 0, 8, 0, 999999, BLACK, typ=MEASURED)
ch(4, "Hladina oceli v krystalizátoru", "mm", "Hladina", 1, 7, 0, 300, BLUE, 100, MEASURED)
ch(5, "Licí teplota", "°C", "TLici", 1, 7, 1400, 1650, RED, 1540, MEASURED)
ch(51, "Teplota vody na vstupu do krystalizátoru", "°C", "TvVstup", 1, 6, 0, 60, BLUE, 30,
   MEASURED)
ch(52, "Teplota vody na výstupu – velký rádius", "°C", "TvVystVR", 1, 6, 0, 80, RED, 36,
   MEASURED)
ch(53, "Teplota vody na výstupu – malý rádius", "°C", "TvVystMR", 1, 6, 0, 80, GREEN, 36,
   MEASURED)
ch(54, "Teplota vody na výstupu – pravá úzká strana", "°C", "TvVystPr", 1, 6, 0, 80, MAGENTA,
   37, MEASURED)
ch(55, "Teplota vody na výstupu – levá úzká strana", "°C", "TvVystLv", 1, 6, 0, 80, CYAN, 37,
   MEASURED)
ch(56, "Průtok vody krystalizátorem – malý rádius", "l/min", "PrutokMR", 0, 6, 0, 6000, GREEN,
   4200, MEASURED)
ch(57, "Průtok vody krystalizátorem – velký rádius", "l/min", "PrutokVR", 0, 6, 0, 6000, RED,
   4200, MEASURED)
ch(58, "Průtok vody krystalizátorem – pravá úzká strana", "l/min", "PrutokPr", 0, 6, 0, 1500,
   MAGENTA, 600, MEASURED)
ch(59, "Průtok vody krystalizátorem – levá úzká strana", "l/min", "PrutokLv", 0, 6, 0, 1500,
   CYAN, 600, MEASURED)
for k in range(13):
    ch(74 + k, "Průtok vody – okruh %d" % (k + 1), "l/min", "PrutokO%d" % (k + 1), 1, 7, 0, 1500,
       [RED, GREEN, BLUE, MAGENTA, CYAN, BROWN, PURPLE, NAVY, TEAL, DKGREEN, GREY, BLACK,
        RED][k], 0, MEASURED)
ch(88, "Tlak vzduchu – okruh 1", "MPa", "TlakVzd1", 3, 6, 0, 1, BLUE, 0, MEASURED)
for k in range(2, 13):
    ch(87 + k, "Tlak vzduchu – okruh %d" % (k + 1), "MPa", "TlakVzd%d" % (k + 1), 3, 6, 0, 1,
       BLUE, 0, MEASURED)
ch(100, "Rychlost lití", "m/min", "Rychlost", 3, 6, 0, 3, RED, 1.0, MEASURED)
ch(103, "Frekvence oscilace", "zdvih/min", "Frekvence", 1, 6, 0, 400, PURPLE, 120, MEASURED)
ch(104, "Šířka bramy", "mm", "Sirka", 1, 7, 0, 2500, BROWN, 1530, MEASURED)
ch(105, "Tloušťka bramy", "mm", "Tloustka", 1, 6, 0, 400, BROWN, 250, MEASURED)
ch(106, "Měřená teplota – pyrometr 1", "°C", "TPyr1", 1, 7, 600, 1300, RED, 1000, MEASURED)
ch(107, "Měřená teplota – pyrometr 2", "°C", "TPyr2", 1, 7, 600, 1300, MAGENTA, 950, MEASURED)
ch(110, "Rychlost lití – záznam", "m/min", "Rychlost2", 3, 6, 0, 3, RED, 1.0)
ch(113, "Číslo tavby – záznam", "-", "Tavba2", 0, 8, 0, 999999, BLACK)
ch(116, "Číslo jakosti", "-", "Jakost", 0, 6, 0, 99999, BLACK, 0, MEASURED)
for i, (sym, jm) in enumerate(COMPOSITION):
    ch(119 + i, "Obsah " + jm, "%", sym, 4, 7, 0, 5, [BLACK, BLUE, GREEN][i % 3], 0, MEASURED)
    ch(214 + i, "Obsah " + jm + " – záznam", "%", sym + "2", 4, 7, 0, 5,
       [BLACK, BLUE, GREEN][i % 3], 0)
ch(137, "Teplota likvidu", "°C", "TLikvidus", 1, 7, 1300, 1550, RED, 1510, MEASURED)
ch(138, "Skupina oceli", "-", "Skupina", 0, 4, 0, 99, BLACK, 0, MEASURED)
ch(139, "Teplota likvidu – záznam", "°C", "TLikvidus2", 1, 7, 1300, 1550, RED, 1510)
ch(140, "Teplota solidu", "°C", "TSolidus", 1, 7, 1200, 1550, BLUE, 1470, MEASURED)
ch(141, "Třída jakosti", "-", "Kvalita", 0, 3, 0, 2, BLACK, 1, MEASURED,
   "0 neurčena, 1 uhlíková, 2 speciální ocel")
ch(142, "Hladina oceli – záznam", "mm", "Hladina2", 1, 7, 0, 300, BLUE, 100)
ch(143, "Číslo jakosti – záznam", "-", "Jakost2", 0, 6, 0, 99999, BLACK, 0)
for k, (zk, jm) in enumerate(PLATES):
    col = [RED, GREEN, MAGENTA, CYAN][k]
    ch(144 + k, "Ohřev vody krystalizátoru – " + jm, "K", "Dt" + zk, 2, 7, 0, 20, col, 0)
    ch(148 + k, "Teplo odvedené deskou – " + jm, "W", "Q" + zk, 0, 10, 0, 5e6, col, 0)
    ch(152 + k, "Střední hustota tepelného toku – " + jm, "W/m²", "mQ" + zk, 0, 10, 0, 5e6, col,
       0)
    ch(157 + k, "Střední součinitel přestupu tepla – " + jm, "W/m²K", "HTC" + zk, 1, 8, 0, 5000,
       col, 0)
ch(156, "Teplo odvedené krystalizátorem celkem", "W", "Qcelkovy", 0, 10, 0, 2e7, BLACK, 0)
ch(201, "Počet kroků výpočtu", "-", "Kroky", 0, 10, 0, 1e9, BLACK)
ch(207, "Číslo posledního výsledku", "-", "CisloVysl", 0, 6, 0, 99999, BLACK)
ch(208, "Maximální metalurgická délka", "m", "MaxMetDel", 3, 8, 0, 60, RED, 20)
ch(209, "Metalurgická délka", "m", "MetDelka", 3, 8, 0, 60, BLUE)
ch(210, "Rezerva metalurgické délky", "m", "RezMetDel", 3, 8, -60, 60, GREEN)
ch(211, "Rozdíl měřených teplot pyrometrů", "°C", "DTPyr", 1, 7, -500, 500, BLACK, 0)
ch(212, "Pyrometr 1 – měřená mínus vypočtená teplota", "°C", "DTPyr1", 1, 7, -500, 500, RED, 0)
ch(213, "Pyrometr 2 – měřená mínus vypočtená teplota", "°C", "DTPyr2", 1, 7, -500, 500,
   MAGENTA, 0)
for p, base in ((1, 299), (2, 306)):
    for i, node in enumerate(PYRO_NODES):
        ch(base + i, "Pyrometr %d: teplota – %s" % (p, node), "°C", "P%dT%d" % (p, i + 1), 1, 7,
           0, 1600, [RED, GREEN, BLUE, MAGENTA, CYAN, BROWN, PURPLE][i], 0)
for i, kura in enumerate(["H1", "H2", "H3", "B1", "B2", "B3", "D3", "D2", "D1"]):
    ch(313 + i, "Tloušťka kůry " + kura, "mm", "Kura" + kura, 1, 6, 0, 200,
       [BLUE, BLUE, BLUE, GREEN, GREEN, GREEN, RED, RED, RED][i], 0)
ch(322, "Největší lokální doba tuhnutí", "s", "CasTuhMax", 1, 8, 0, 10000, BLACK)
ch(323, "Lokální doba tuhnutí ve středu", "s", "CasTuhStr", 1, 8, 0, 10000, BLACK)
for s in range(SEGS):
    ch(324 if s == 0 else 325 + s, "Entalpie řezu na začátku segmentu %d" % (s + 1), "kJ",
       "EntSeg%d" % (s + 1), 1, 10, 0, 1e6, PURPLE)
    ch(430 + s, "Teplo odvedené v segmentu %d" % (s + 1), "kJ", "QSeg%d" % (s + 1), 1, 10, 0,
       1e6, BROWN)
for w in range(1, SEGS + 1):
    ch(325 if w == 1 else 338 + w, "Podíl nad solidem na konci segmentu %d" % w, "%",
       "PodSol%d" % w, 2, 7, 0, 100, BLUE)
    ch(479 + w, "Podíl nad likvidem na konci segmentu %d" % w, "%", "PodLik%d" % w, 2, 7, 0, 100,
       RED)
ch(357, "Odlitá hmotnost", "t", "Hmotnost", 2, 9, 0, 100000, BROWN)
for n, nm, zk, unit, ndes in ((449, "Počet uzlů po šířce", "nw", "-", 0),
                              (450, "Krok sítě po šířce", "dw", "mm", 3),
                              (451, "Počet uzlů po tloušťce", "nh", "-", 0),
                              (452, "Krok sítě po tloušťce", "dh", "mm", 3),
                              (453, "Počet uzlů po délce", "nz", "-", 0),
                              (454, "Krok sítě po délce", "dz", "mm", 3)):
    ch(n, nm, unit, zk, ndes, 9, 0, 10000, BLACK)
ch(455, "Časový krok výpočtu", "s", "VypKrok", 3, 7, 0, 10, BLACK, 0.1)
ch(456, "Negativní strip", "s", "Tstrip", 3, 7, 0, 1, PURPLE)
ch(457, "Hloubka oscilačních vrásek", "mm", "Dvrasky", 3, 7, 0, 2, PURPLE)
ch(458, "Spotřeba licího prášku", "kg/m²", "Qprasku", 3, 7, 0, 2, PURPLE)
ch(459, "Přehřátí", "°C", "Prehrati", 1, 6, 0, 100, RED, 25)
ch(460, "Konstanta tuhnutí", "mm/min^0.5", "KTuhnuti", 2, 7, 0, 50, BLUE)
ch(461, "Délka tekutého jádra", "m", "DelkaPool", 3, 8, 0, 60, BLUE)
ch(462, "Vypočtená teplota – pyrometr 1", "°C", "VTPyr1", 1, 7, 0, 1600, RED)
ch(463, "Vypočtená teplota – pyrometr 2", "°C", "VTPyr2", 1, 7, 0, 1600, MAGENTA)
ch(464, "Vypočtená teplota – pevný bod 1", "°C", "VTBod1", 1, 7, 0, 1600, RED)
ch(465, "Vypočtená teplota – pevný bod 2", "°C", "VTBod2", 1, 7, 0, 1600, MAGENTA)
for i in range(4):
    ch(466 + i, "Vypočtená teplota Kr%d" % (i + 1), "°C", "VTKr%d" % (i + 1), 1, 7, 0, 1600,
       [RED, GREEN, BLUE, CYAN][i])

# Numbers the model writes a constant into, and every number no quantity uses: reserves.
CONSTANTS = {50: "0", 60: "0", 61: "0", 87: "0", 108: "1", 114: "2007", 115: "1", 188: "0",
             370: "0", 371: "0", 390: "0"}
for n in range(494):
    if n not in channels:
        note = ("model zapisuje " + CONSTANTS[n]) if n in CONSTANTS else "nevyužitý kanál"
        channels[n] = dict(NAZEV="Rezerva %d" % n, POZNAMKA=note, JEDNOTKA="-",
                           ZKRATKA="R%d" % n, TYP=0, MIN=0, MAX=10000, NDES=2, NWIDTH=10,
                           BARVA=GREY, UKLADAT="N", STANDARD=0)
assert len({c["ZKRATKA"] for c in channels.values()}) == 494

# ----------------------------------------------------------------------------------------
# Nozzle experiments and nozzle types.
#
# Each experiment is one spray row measured on a test stand: transverse intensity profile
# A(X), and a longitudinal Gaussian whose amplitude follows an arctangent law in the
# surface temperature (a at high, b at low temperature, transition d, steepness c), width
# Qr*T + Pr, plus k2*exp(K1*T). The amplitude a follows the flow by a power law fitted to
# the measured coefficient on the nozzle axis at 900 degC.

SPEED_FACTOR_1MMIN = 1.6 - (1.0 - 0.7) * 0.5 / 0.6  # speed factor of the types at 1.0 m/min
K2, K1 = 15.0, 0.0015
D_LEIDENFROST, C_STEEP, B_OVER_A = 800.0, 0.01, 1.6


def amp(a, t):
    b = B_OVER_A * a
    return (a + b) / 2 + (a - b) / math.pi * math.atan((t - D_LEIDENFROST) * C_STEEP)


def a_for_axis_htc(h_exp):
    """Plateau a giving the experiment's coefficient h_exp on the axis at 900 degC."""
    return (h_exp - K2 * math.exp(K1 * 900)) / (amp(1.0, 900))


WIDE_X = [0, 100, 200, 300, 400, 500, 600, 700, 800, 900]
WIDE_A = [100.0, 98.5, 101.2, 99.0, 97.5, 92.0, 80.0, 62.0, 38.0, 0.0]
NARROW_X = [0, 20, 40, 60, 80, 100, 120, 140, 160, 180]
NARROW_A = [100.0, 98.0, 95.5, 91.0, 84.0, 74.0, 60.0, 41.0, 0.0, 0.0]

# The measured coefficients follow a water-flux law of spray cooling of the form of Nozaki's,
# h = G * 1570 * W^0.55 * (1 - 0.0075 * Tw) / 4 W/m2K for a water flux density W in l/m2s
# and water at Tw degC, W taken over the footprint of the row: the face width times the
# effective length sqrt(2 pi) * sigma of the longitudinal Gaussian at 900 degC. G is the
# measured gain of the nozzle type over that law (finer droplets of the air-mist nozzles,
# the impact of the flat jets).


def flux_law_htc(flow, per_row, face_width, qr, pr, gain):
    sigma = qr * 900 + pr  # mm
    w = flow * per_row / 60.0 / (face_width / 1000.0 * math.sqrt(2 * math.pi) * sigma / 1000.0)
    return gain * 1570.0 * w ** 0.55 * (1 - 0.0075 * WATER_T) / 4


# (type name, koef_pf, nozzles per row, air MPa, distance, x limit, z limit, Qr, Pr, X, A,
#  nozzle, [(flow per nozzle, water pressure)], face width covered by the row (mm), gain)
TYPE_DEFS = [
    ("Plochá vodní tryska – zóna 0 a 1", 1.0, 5, 0.0, 180, 800, 180, 0.02, 62, WIDE_X, WIDE_A,
     "Plochý paprsek 90°", [(5.0, 0.22), (8.0, 0.45), (12.0, 0.90)], 1530.0, 1.7),
    ("Úzká strana – plný kužel", 1.0, 1, 0.0, 120, 160, 150, 0.015, 50, NARROW_X, NARROW_A,
     "Plný kužel 60°", [(3.0, 0.25), (5.0, 0.60), (7.0, 1.10)], 250.0, 1.3),
    ("Vzduchovodní tryska – segmenty 2 a 3", 1.0, 4, 0.25, 250, 800, 250, 0.03, 130, WIDE_X,
     WIDE_A, "Vzduchovodní 120°", [(3.5, 0.20), (5.5, 0.35), (8.0, 0.60)], 1530.0, 1.6),
    ("Vzduchovodní tryska – dolní segmenty", 1.0, 3, 0.20, 300, 800, 250, 0.03, 180, WIDE_X,
     WIDE_A, "Vzduchovodní 120° malá", [(1.8, 0.15), (3.0, 0.25), (4.5, 0.40)], 1530.0, 1.35),
]
# The same with each experiment's axis coefficient at 900 degC and 1.0 m/min.
TYPES = [t[:12] + ([(f, p, round(flux_law_htc(f, t[2], t[13], t[7], t[8], t[14])))
                    for f, p in t[12]],) for t in TYPE_DEFS]

experiments = []
trysky = []
for ti, (tname, kpf, per_row, air, dist, xlim, zlim, qr, pr, xs, As, nozzle, flows) in \
        enumerate(TYPES):
    ids = []
    for flow, press, h_type in flows:
        h_exp = h_type / SPEED_FACTOR_1MMIN
        a = a_for_axis_htc(h_exp)
        eid = len(experiments) + 1
        ids.append(eid)
        row = dict(ID=eid, EXPERIMENT="ZPO-T%d-%04.1f" % (ti + 1, flow), TRYSKA=nozzle,
                   PRUTOK_VODY=flow, TLAK_VODY=press, KOEF_PF=kpf, TLAK_VZDUCHU=air,
                   VZDALENOST=float(dist), POCET_V_RADE=per_row, POCET_ZASEBOU=1, SKLON=0.0,
                   RYCHLOST_LITI=1.0, OMEZENI_X=float(xlim), OMEZENI_Z1=-float(zlim),
                   OMEZENI_Z2=float(zlim), A=round(a, 3), B=round(a * B_OVER_A, 3),
                   C=C_STEEP, D=D_LEIDENFROST, QL=qr, QR=qr, PL=float(pr), PR=float(pr),
                   K1=K1, K2=K2)
        for i in range(10):
            row["X%d" % i] = float(xs[i])
            row["A%d" % i] = As[i]
        experiments.append(row)
    t = dict(ID=ti + 1, NAZEV=tname, KOEF_PF=kpf)
    for j in range(20):
        t["EXP%d" % (j + 1)] = ids[j] if j < len(ids) else 0
    trysky.append(t)

# ----------------------------------------------------------------------------------------
# Rolls and spray rows. Rolls stand at a pitch per zone; a spray row lies midway between
# two rolls. Zones of the secondary cooling: (start, end, roll pitch, roll diameter,
# circuits and nozzle types per face (small radius, large radius, narrow side)).

ZONES = [
    # start, end, pitch, diameter, (MR circuit, VR circuit, Bok circuit), (types)
    (900, 1900, 200, 150, (1, 1, 2), (1, 1, 2)),
    (1900, 3900, 250, 200, (3, 3, 4), (1, 1, 2)),
    (3900, 5900, 285.714285714286, 230, (5, 6, None), (3, 3, None)),
    (5900, 7900, 333.333333333333, 250, (7, 8, None), (3, 3, None)),
    (7900, 11900, 363.636363636364, 280, (9, 10, None), (4, 4, None)),
    (11900, 15900, 363.636363636364, 280, (11, 12, None), (4, 4, None)),
    (15900, 20100, 381.818181818182, 300, (13, 13, None), (4, 4, None)),
]
# Support rolls continue without sprays to the end of the segments.
DRY_ZONES = [(20100, 27600, 375, 300)]
NARROW_ROLLS = (900, 1900, 250, 120)  # guide rolls of the narrow faces below the mould
# Heat transfer from a roll's surface to its surroundings; with the roll surface temperature
# it sets the heat flow a roll takes out of the strand.
ROLL_ALFA = 40.0

# Per-nozzle flows of each circuit at 1.0 m/min (l/min), falling along the strand as the shell
# thickens: the small-radius (upper) face gets about 5 % less water than the large-radius
# face, where the water runs off. Zone 6 runs at the smallest flow its nozzles were measured at.
CIRCUIT_NOZZLE_FLOW = {1: 12.0, 2: 6.0, 3: 6.5, 4: 4.0, 5: 6.0, 6: 6.3, 7: 4.8, 8: 5.0, 9: 3.3,
                       10: 3.5, 11: 2.3, 12: 2.4, 13: 1.8}
CIRCUIT_NAMES = {1: "zóna 0, široké strany", 2: "zóna 0, úzké strany",
                 3: "zóna 1, široké strany", 4: "zóna 1, úzké strany",
                 5: "zóna 2, malý rádius", 6: "zóna 2, velký rádius",
                 7: "zóna 3, malý rádius", 8: "zóna 3, velký rádius",
                 9: "zóna 4, malý rádius", 10: "zóna 4, velký rádius",
                 11: "zóna 5, malý rádius", 12: "zóna 5, velký rádius",
                 13: "zóna 6, široké strany"}
AIR_CIRCUITS = {5, 6, 7, 8, 9, 10, 11, 12, 13}


def positions(start, end, pitch):
    n = int(round((end - start) / pitch))
    return [start + (i + 0.5) * (end - start) / n for i in range(n)]


SPRAY_END = ZONES[-1][1]


def zone_of(z):
    return next((zone for zone in ZONES if zone[0] <= z < zone[1]), None)


rolls = {"MR": [], "VR": [], "BOK": []}
sprays = {"MR": [], "VR": [], "BOK": []}
nozzles = {c: 0 for c in range(1, 14)}
wide_rolls = []
for start, end, pitch, diameter, _, _ in ZONES:
    wide_rolls += [(z, diameter) for z in positions(start, end, pitch)]
for start, end, pitch, diameter in DRY_ZONES:
    wide_rolls += [(z, diameter) for z in positions(start, end, pitch)]
for face in ("MR", "VR"):
    rolls[face] = [(z, float(d), 1800.0) for z, d in wide_rolls]
rolls["BOK"] = [(z, float(NARROW_ROLLS[3]), 250.0) for z in positions(*NARROW_ROLLS[:3])]

# The first rows spray between the mould exit and the first roll, the others midway
# between two rolls, down to the end of the secondary-cooling zone.
spray_z = [950.0] + [(a[0] + b[0]) / 2 for a, b in zip(wide_rolls, wide_rolls[1:])
                     if (a[0] + b[0]) / 2 < SPRAY_END]
for z in spray_z:
    zone = zone_of(z)
    for face_i, face in enumerate(("MR", "VR", "BOK")):
        circuit, typ = zone[4][face_i], zone[5][face_i]
        if circuit is None:
            continue
        sprays[face].append((z, circuit, typ))
        # a row of the narrow side stands on both narrow faces of the strand
        nozzles[circuit] += TYPES[typ - 1][2] * (2 if face == "BOK" else 1)

circuits = []
for c in range(1, 14):
    per_nozzle = CIRCUIT_NOZZLE_FLOW[c]
    flow = round(per_nozzle * nozzles[c], 1)
    typ = next(t for z in ZONES for f in range(3) if z[4][f] == c for t in [z[5][f]])
    # water pressure of the nozzle at this flow, from its experiments (p grows as flow^2)
    ref_flow, ref_press = TYPES[typ - 1][12][1][0], TYPES[typ - 1][12][1][1]
    press = round(ref_press * (per_nozzle / ref_flow) ** 2, 3)
    circuits.append(dict(ID=c, NAZEV="Okruh %d – %s" % (c, CIRCUIT_NAMES[c]), PRUTOK=flow,
                         TLAK=press, TLAKVZDUCHU=0.25 if c in AIR_CIRCUITS else 0.0,
                         KOREKCE=1.0, RYCHLOST=CAST_SPEED, POCETTRYSEK=nozzles[c],
                         MINPRUTOK=round(0.3 * flow, 1), MAXPRUTOK=round(1.5 * flow, 1),
                         MINV=0.3, TOKOLI=AIR_T))

# ----------------------------------------------------------------------------------------
# Output

section("Demo casting case of the model database (generated by data/gen_demo.py; edit the"
        " generator, not this file)")

section("Channels 0..493 (IDs 1..494)")
for n in range(494):
    c = channels[n]
    emit("KANALY", dict(ID=n + 1, NAZEV=c["NAZEV"], POZNAMKA=c["POZNAMKA"],
                        JEDNOTKA=c["JEDNOTKA"], ZKRATKA=c["ZKRATKA"], TYP=c["TYP"],
                        TABULKA="", ZAZNAM="", MINHODNOTA=float(c["MIN"]),
                        MAXHODNOTA=float(c["MAX"]), NDES=c["NDES"], NWIDTH=c["NWIDTH"],
                        BARVA=c["BARVA"], UKLADAT=c["UKLADAT"], FILTR=0, CITLIVOST=0.0,
                        STANDARD=float(c["STANDARD"]), SABLONA=0, OD_L=0.0, DO_L=0.0))

section("Nozzle experiments")
for e in experiments:
    emit("EXPERIMENT_TRYSKY", e)

section("Nozzle types")
for t in trysky:
    emit("TRYSKY", t)


def emit_sprays(table, rows, tail_z):
    rid = 0
    for z, circuit, typ in rows:
        rid += 1
        tname, _, per_row = TYPES[typ - 1][0], None, TYPES[typ - 1][2]
        emit(table, {"ID": rid, "Z_SOURADNICE": round(z, 3), "VYOSENI": 0.0,
                     "POCETTRYSEK": per_row if table != "TRYSKY_BOK" else 1,
                     "TRYSKA": TYPES[typ - 1][11], "OKRUH": circuit,
                     "ROZTEC": 1530.0 / per_row if table != "TRYSKY_BOK" else 0.0,
                     "VZDALENOST": float(TYPES[typ - 1][4]), "TOKOLI": WATER_T,
                     "TPOVRCH": 1000.0, "SEGMENT": float(segment_of(z)), "SKLON": 0.0,
                     "EXPERIMENT": typ})
    # a dry position after the last sprays: air around the strand from here on
    rid += 1
    emit(table, {"ID": rid, "Z_SOURADNICE": float(tail_z), "VYOSENI": 0.0, "POCETTRYSEK": 0,
                 "TRYSKA": "", "OKRUH": 0, "ROZTEC": 0.0, "VZDALENOST": 0.0, "TOKOLI": AIR_T,
                 "TPOVRCH": 900.0, "SEGMENT": float(segment_of(tail_z)), "SKLON": 0.0,
                 "EXPERIMENT": 0})


def segment_of(z):
    for i, (_, a, b) in enumerate(SEGMENTY):
        if a <= z < b:
            return i + 1
    return len(SEGMENTY)


section("Spray rows of the large-radius face, the small-radius face and the narrow side")
emit_sprays("TRYSKY_VR", sprays["VR"], 20500)
emit_sprays("TRYSKY_MR", sprays["MR"], 20500)
emit_sprays("TRYSKY_BOK", sprays["BOK"], 4200)

section("Support rolls of each face")
for table, face, alfa in (("VALCE_VR", "VR", ROLL_ALFA), ("VALCE_MR", "MR", ROLL_ALFA),
                          ("VALCE_BOK", "BOK", ROLL_ALFA)):
    for i, (z, d, length) in enumerate(rolls[face]):
        emit(table, dict(ID=i + 1, Z=round(z, 3), PRUMER=float(d), DELKA=length, ALFA=alfa,
                         TVALCE=250.0 if z < 12000 else 200.0, TOKOLI=AIR_T,
                         NAZEV="Válec %s %d" % (face, i + 1), VZDALENOST=HEIGHT))

section("Steel grades with their IDS data")
for gid, (name, number, group, high, note, nominal) in enumerate(GRADES, start=1):
    data, tl, ts = ids_text(name, nominal)
    row = dict(ID=gid, NAZEV=name, CISELNAJKST=number, SKUPINA=group, RODINA=float(group),
               POZNAMKA=note, SOUBOR="%d.um" % number, DATA=data, VYSOCELEGOVANA=float(high))
    for e in ELEMENTS:
        lo, hi = grade_range(e, nominal[e])
        row[e + "_MIN"] = lo
        row[e + "_MAX"] = hi
        row[e] = nominal[e]
    row["TSOLIDUS"] = round(ts, 2)
    row["TLIKVIDUS"] = round(tl, 2)
    emit("MATERIAL", row)

section("Mould powders")
for row in (dict(ID=1, NAZEV="Licí prášek pro nízkouhlíkové oceli", OZNACENI="LP-N1",
                 TLIKVIDUS=1180.0, HUSTOTA=2650.0, VISKOZITA=0.25, VODIVOST=1.2,
                 KAPACITA=1250.0, TSOLIDUS=1080.0, LATENTNI=300000.0),
            dict(ID=2, NAZEV="Licí prášek pro peritektické oceli", OZNACENI="LP-P2",
                 TLIKVIDUS=1230.0, HUSTOTA=2700.0, VISKOZITA=0.12, VODIVOST=1.0,
                 KAPACITA=1200.0, TSOLIDUS=1150.0, LATENTNI=320000.0),
            dict(ID=3, NAZEV="Licí prášek pro středněuhlíkové oceli", OZNACENI="LP-S3",
                 TLIKVIDUS=1140.0, HUSTOTA=2600.0, VISKOZITA=0.08, VODIVOST=1.3,
                 KAPACITA=1300.0, TSOLIDUS=1050.0, LATENTNI=280000.0)):
    emit("PRASKY", row)

section("Mould: plate water, oscillation and heat-flux distribution")
emit("KRYSTALIZATOR", dict(ID=1, OZNACENI="Deskový krystalizátor 1530 × 250 mm", DESKOVYYES="A",
                           TVODAVSTUP_VR=30.0, TVODAVYSTUP_VR=36.5, PRUTOK_VR=4200.0,
                           TVODAVSTUP_MR=30.0, TVODAVYSTUP_MR=36.2, PRUTOK_MR=4200.0,
                           AMPOSC=4.0, TVODAVSTUP_LEVY=30.0, PRUTOK_LEVY=600.0,
                           TVODAVYSTUP_LEVY=37.6, TVODAVSTUP_PRAVY=30.0, PRUTOK_PRAVY=600.0,
                           TVODAVYSTUP_PRAVY=37.4, FREOSC=120.0, IDPRASEK=2, HLADINA=LEVEL))
# Rows 1..5 from just below the meniscus to the mould exit; the flux peaks below the
# meniscus and falls along the mould. Across a wide face (centre -> edge) it is lower at
# the corner; across a narrow face (small radius -> large radius) lower at both corners.
ROZ_Z = [150.0, 250.0, 400.0, 600.0, 800.0]
ROZ_ALONG = [1.60, 1.40, 1.10, 0.90, 0.80]
ROZ_ACROSS = {1: [1.0, 1.0, 0.98, 0.95, 0.85], 2: [1.0, 1.0, 0.98, 0.95, 0.85],
              3: [0.85, 0.95, 1.0, 0.95, 0.85], 4: [0.85, 0.95, 1.0, 0.95, 0.85]}
for t in range(1, 5):
    for r in range(1, 6):
        row = dict(ID=r + 5 * (t - 1), TYP=t, PORADI=r, Z=ROZ_Z[r - 1])
        for i in range(10):
            row["BOD%d" % i] = round(ROZ_ALONG[r - 1] * ROZ_ACROSS[t][i], 4) if i < 5 else 0.0
        emit("KRYSTALIZATOR_ROZ", row)

section("Secondary-cooling circuits")
for c in circuits:
    emit("SEKUNDAR", c)

section("Machine and segments")
emit("STROJ", STROJ)
for i, (name, a, b) in enumerate(SEGMENTY, start=1):
    emit("SEGMENTY", dict(ID=i, NAZEV=name, IDSTROJ=1, KOTA_START=float(a), KOTA_END=float(b),
                          SIRKA_START=HEIGHT, SIRKA_END=HEIGHT, POZNAMKA=""))

section("Slab and mesh: 20 x 11 nodes across the half width and the thickness")
emit("ROZMER", dict(ID=1, SIRKA=WIDTH, VYSKA=HEIGHT, DELKA=MESH_LENGTH, DX=DX, DY=DY, DZ=DZ,
                    NX=NX, NY=NY, NZ=NZ, NODEYES="A"))

section("Technology of the demo heat")
emit("TECHNOLOGIE", dict(ID=1, TAVBA="500001", NUTAVBA=500001, SEKVENCE=1, PORADIVSEKVENCI=1,
                         RYCHLOST=CAST_SPEED, LICITEPLOTA=TCAST, POZNAMKA="Demo tavba",
                         HLADINA=LEVEL, PORADIVYPOCTU=0, ODLITADELKA_START=0.0,
                         ODLITADELKA=0.0, POCITAPRAVOU="A", TVODY=WATER_T, TOKOLI=AIR_T,
                         IDPREHRATI=2, IDPRASEK=2, PRASEK="LP-P2", IDCHKRIVKA=CURVE,
                         CHKRIVKA="Střední chlazení"))

section("Current steel: the heat's analysis")
grade = next(g for g in GRADES if g[0] == CURRENT_GRADE)
row = dict(ID=1, NAZEV=grade[0], CISELNAJKST=grade[1], SKUPINA=grade[2])
for e in ["C", "SI", "MN", "P", "S", "CU", "CR", "NI", "AL", "MO", "CO", "V", "TI", "B", "CA",
          "H", "N", "NB"]:
    row[e] = HEAT[e]
row["TSOLIDUS"] = round(solidus(HEAT), 2)
row["TLIKVIDUS"] = round(liquidus(HEAT), 2)
row["O"] = 0.0  # oxygen: a column of the current steel only, added after the others
emit("TOCEL", row)

section("Cooling curves for the 250 mm slab: 1 medium, 2 soft cooling")
SPEEDS = [0.5, 0.7, 0.9, 1.1, 1.3, 1.5]
cid = 0
for curve, name, code, factor in ((1, "Střední chlazení", "K1-250", 1.0),
                                  (2, "Měkké chlazení", "K2-250", 0.75)):
    for c in circuits:
        cid += 1
        ref = c["PRUTOK"] * factor
        row = dict(ID=cid, NAZEV=name, OZNACENI=code, OKRUH=c["ID"], KRIVKA=curve,
                   ROZMER=int(HEIGHT), MIN=round(0.3 * c["PRUTOK"], 1))
        for j, v in enumerate(SPEEDS):
            row["V%d" % j] = v
            row["PRUTOK%d" % j] = round(ref * (0.35 + 0.65 * v), 4)
        row["MAX"] = c["MAXPRUTOK"]
        ordered = {k: row[k] for k in ["ID", "NAZEV", "OZNACENI", "OKRUH", "KRIVKA", "ROZMER",
                                       "MIN", "V0", "PRUTOK0", "V1", "MAX", "PRUTOK1", "V2",
                                       "PRUTOK2", "V3", "PRUTOK3", "V4", "PRUTOK4", "V5",
                                       "PRUTOK5"]}
        emit("CHLADICIKRIVKA", ordered)

section("Casting speed by superheat for the 250 mm and 200 mm slab and each steel group")
pid = 0
for rozmer, shift in ((250, 0.0), (200, 0.2)):
    for group, (v_low, v_mid, v_high) in ((1, (1.20, 1.05, 0.85)), (2, (1.10, 0.95, 0.75)),
                                          (3, (1.00, 0.85, 0.70))):
        pid += 1
        emit("PREHRATI", dict(ID=pid, SKUPINA=group, ROZMER=rozmer,
                              LIC_RYCH_ZAD_PR_VYS=round(v_high + shift, 3),
                              LIC_RYCH_ZAD_PR_STR=round(v_mid + shift, 3),
                              LIC_RYCH_ZAD_PR_NIZ=round(v_low + shift, 3),
                              ODCHYL_LIC_RYCH_PLUS=0.05, ODCHYL_LIC_RYCH_MINUS=0.05,
                              PREHRATI_VYSOKE=40.0, PREHRATI_STREDNI=25.0,
                              PREHRATI_NIZKE=15.0))

sys.stdout.write("\n".join(out).lstrip("\n") + "\n")
