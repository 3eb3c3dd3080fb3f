#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/<target>/corpus/).

Every seed is made here, small and by hand, so that each reader starts from
the shapes of file it meets in the field. Run it again after changing a seed;
the files are kept in the repository.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, target, "corpus")
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def counted(text, size):
    b = text.encode("cp1250")[:size]
    return bytes([len(b)]) + b + b"\0" * (size - len(b))


def dbl(v):
    return struct.pack("<d", v)


# --- points: the first byte picks the format (see point_files_fuzz.cpp) ---
P89, CGO, PNG, CRD, DAT, TXT, TNG, RAW, GSI, OTHER = range(10)
p89 = b"".join(counted(n, 9) + b"\0" + dbl(x) + dbl(y) + dbl(h)
               for n, x, y, h in [("1001", 5500123.45, 7500456.78, 102.3),
                                  ("Ś2", 5500200.0, 7500300.0, 1e20)])
put("points", "p89", bytes([P89]) + p89)
put("points", "p89_cut", bytes([P89]) + p89[:50])
cgo = b"".join(counted(n, 9) + b"\0" + dbl(x) + dbl(y) + dbl(h) + counted(c, 4) + b"\0"
               for n, c, x, y, h in [("12", "SL", 5500000.5, 7500000.25, 99.0),
                                     ("13", "MUR", 5500010.0, 7500010.0, float("nan"))])
put("points", "cgo", bytes([CGO]) + cgo)
png = b"".join(counted(c, 2) + b"\0" + counted(n, 9) + b"\0" + dbl(x) + dbl(y) + dbl(h)
               for c, n, x, y, h in [("1", "P7", 459309.2, 500000.0, 110.0)])
put("points", "png", bytes([PNG]) + png)
crd_header = b"New CRD\r\n".ljust(104, b"\0")
crd = crd_header + b"".join(
    dbl(x) + dbl(y) + dbl(h) + c.encode().ljust(32, b"\0") + n.encode().ljust(10, b"\0")
    for x, y, h, c, n in [(5762899.77, 7500000.0, 88.1, "granica", "101"),
                          (5762900.0, 7500001.0, 88.2, "", "102")])
put("points", "crd", bytes([CRD]) + crd)
dat_record = lambda n, x, y: (counted(n, 18)[:19] + b"\0" + dbl(x) + dbl(y)).ljust(109, b"\0")
dat = dat_record("header", 0, 0) + dat_record("K1", 5500001.0, 6500002.0) + dat_record("K2", 1, 2)
put("points", "dat", bytes([DAT]) + dat)
put("points", "txt", bytes([TXT]) +
    "1001 5500123,45 7500456,78 102,30\r\n1002;słup;5500200.00;7500300.00\r\n"
    "# komentarz\r\nP7\tstake\t5500123.4500\t7500456.7800\t102.3\r\n".encode("cp1250"))
put("points", "tng", bytes([TNG]) +
    b"[OPCJE]\r\nWersjaFormatu=2\r\n[PUNKTY]\r\nB,,\r\nC,NRI=15,X=5500000.10,Y=7500000.20,H=101.5,KOD=slup\r\n")
put("points", "raw", bytes([RAW]) +
    b"JB,NMjob,DT03-16-2026\r\nSP,PN1001,N 5500123.4500,E 7500456.7800,EL102.3000,--SLUP\r\n"
    b"GS,PN1002,N 5500200.0,E 7500300.0,EL101.0,--\r\n--GS,PN9,N 1,E 2,EL3\r\n"
    b"DE,PN1003,N 5500300,E 7500400\r\n")
put("points", "gsi8", bytes([GSI]) +
    b"110001+00001001 81..10+07500456 82..10+05500123 83..10+00102300\r\n")
put("points", "gsi16", bytes([GSI]) +
    b"*110001+000000000000P101 81..10+0000000750045678 82..10+0000000550012345 83..10+0000000000102300\r\n")
put("points", "other_tng", bytes([OTHER]) + b"[opcje]\r\nwersjaformatu = 1\r\nC,NRI=1,X=1,Y=2\r\n")
put("points", "other_txt", bytes([OTHER]) + b"K1 mur 5500000.00 6500000.00\r\nK2 5500001 6500001 12.5\r\n")

# --- csv_import: point exports of GNSS controllers ---
header = ("Name,X,Y,Height,Code,84Lat,84Lon,84Height,Height precision,RMS,X precision,"
          "Y precision,PDOP,Number Of Epoch,Sats(Used/Tracked),Sats(GPS/GLONASS),"
          "Solution Type,Time,Antenna Height,Base Vector X,Base Vector Y,Base Vector H,"
          "Elevation Mask")
put("csv_import", "export",
    header + "\r\n"
    "1001,5762899.772,7500000.000,102.345,slup,52.0123456789,21.0012345678,140.1,0.021,0.012,"
    "0.010,0.011,1.4,5,18/22,10/8,Fixed,2026-03-16 10:15:30,2.000,1250.5,-340.2,3.1,10\r\n"
    "1002,5762900.100,7500001.200,102.400,,52.0123490000,21.0012390000,140.2,0.025,0.013,"
    "0.011,0.012,1.5,5,17/22,9/8,Float,2026-03-16 10:17:02,2.000,1250.5,-340.2,3.1,10\r\n")
put("csv_import", "few_columns",
    "Name,X,Y,Height,Code,Time\r\n1,459309.209,500000.000,110.0,pkt,16.03.2026 08:00:00\r\n"
    "2,,500001.000,110.0,pkt,\r\n")
put("csv_import", "1992_semicolons", "Name;X;Y;Height\n7;459309,209;500000,000;110,0\n")

# --- job_file: tagged-line job files ---
put("job_file", "job",
    "JOB,Działka 12,2026-03-16\r\n"
    "LCS,PL-2000 strefa 7\r\n"
    "GED,PL-geoid-2011\r\n"
    "PNT,1001,GPS_BASE,5762899.772,7500000.000,102.345,baza\r\n"
    "GPS,1001,0.9075712,0.3665191,140.1,2026-03-16,08:15:30,2.000,1.4,5,18,,Fixed\r\n"
    "QTY,1001,0.010,0.015\r\n"
    "PNT,1002,GPS_POINT,5762910.000,7500010.000,102.500,slup\r\n"
    "GPS,1002,0.9075720,0.3665200,140.3,2026-03-16,08:17:02,1.800,1.5,5,17,1001,Fixed\r\n"
    "QTY,1002,0.012,0.020\r\n"
    "PNT,1003,OTHER,5762920.000,7500020.000,,\r\n")
put("job_file", "bad_date", "JOB,X,2026-03-16\nPNT,1,GPS_POINT,1,2,3,\nGPS,1,0.9,0.3,1,2026-13-45,25:61:00,2,1,5,10,,Fixed\n")

# --- ini_file: bytes after three short texts (section, key, value) and a rules byte ---
def ini_seed(lenient, section, key, value, body):
    # FuzzedDataProvider takes the bool from the end and the strings from the start.
    def text(s):
        return s.replace("\\", "\\\\").encode() + b"\\a"
    if isinstance(body, str):
        body = body.encode("utf-8")
    return text(section) + text(key) + text(value) + body + bytes([1 if lenient else 0])
put("ini_file", "settings", ini_seed(True, "TCheckBox", "CheckBoxDate", " 1 ",
    "[TCheckBox]\r\nCheckBoxDate=0\r\nCheckBoxES = 1\r\n\r\n[TSpinEdit]\r\nEditReportTemplate=2\r\n"
    "\r\n[ReportTemplates]\r\n1=Data: $DATAR#13#10$RAPORT#13#10\r\n"))
put("ini_file", "strict_new_section", ini_seed(False, "Messages", "msgRpMeasPt", "Pomiary GNSS",
    "[Language]\nName=Polski\n"))
put("ini_file", "cp1250", ini_seed(False, "setup", "InitialDir", "/home/geodeta",
    b"[setup]\r\nInitialDir=C:\\Pomiary\\\xb3\xf3d\xbc\r\n"))
# Found by fuzzing: two byte-order marks, one lost at every save.
put("ini_file", "two_byte_order_marks", ini_seed(False, "S", "k", "v",
    b"\xef\xbb\xbf\xef\xbb\xbf[S]\r\nk=v\r\n"))
put("ini_file", "blanks_and_memo", ini_seed(True, "MemoReportTemplate", "0", "\"  $RAPORT  \"",
    "  [MemoReportTemplate]  \r\n0=\"Raport\"\r\n1=\"  \"\r\n[DEBUG]\r\nlog=1\r\n"))

# --- lang: language files ---
put("lang", "english",
    "[Language]\r\nName=English\r\n[Messages]\r\nmsgRpMeasPt=GNSS measurements\r\n"
    "ProjectionsMsg2=No coordinate systems found.#13#10Reinstall the program.\r\n"
    "msgRpMeasPt=second line of a key\r\n")
put("lang", "cp1250", "[Messages]\r\nmsgRpMeasPt=Pomiary GNSS \xb3\xf3d\xbc\r\nProjectionsMsg2=\r\n".encode("latin-1"))

# --- catalogue: a point (x, y as two little-endian doubles), then proj.txt ---
catalogue = ("# nazwa  min-x  min-y  max-x  max-y  EPSG\r\n"
             "\"PL-2000 strefa 7\" 5400000 7400000 6100000 7600000 2178\r\n"
             "1992|120000|150000|800000|900000|2180|dowolny opis\r\n"
             "1965/1\t4500000\t3400000\t5000000\t3900000\t3120\r\n"
             "\r\n#\r\nUTM34N 5000000 300000 6200000 700000 32634\r\n")
put("catalogue", "in_zone7", dbl(5762899.77) + dbl(7500000.0) + catalogue.encode())
put("catalogue", "in_1992", dbl(459309.209) + dbl(500000.0) + catalogue.encode())
put("catalogue", "outside", dbl(1e20) + dbl(float("nan")) + b"a 1 2 3\n\"unclosed 1 2 3 4 5\n")

# --- coords_line: the first byte picks the grid system, the rest is the line ---
for i, line in enumerate(["5762899,772 7500000,000", "459309.209\t500000.000", "  ",
                          "+5.7e6 -7.5e+06", "1e20 1e20", "12a 5", "1 2 3",
                          "nan inf", "0x10 1", "-0.000 .5"]):
    put("coords_line", "line%02d" % i, bytes([i]) + line.encode())
# Found by fuzzing: a field holding a line feed, and a point so far outside
# GUGiK-80 (the fourth system of the target) that it converted to nan.
put("coords_line", "field_with_line_feed", b"\x00" + b"1\n\x00x 2")
put("coords_line", "far_outside_gugik80", b"\x03+5.7e7 -7.5e+06")

# --- report: sections split by "=====" lines (see report/report_fuzz.cpp):
# control bytes, the measurement file, .crd, .sys, .inf, .loc, the attached
# file, the template. The files are the project's own golden fixtures. ---
GOLDEN = os.path.join(HERE, "..", "tests", "data", "golden")
SEPARATOR = b"\n=====\n"
STORED_OPTIONS = 39
TEXT, HTML = 0, 3
RAW_EXT, RW5_EXT, CSV_EXT = 0, 1, 2
TXT_ATTACHED = 0
OWN_TEMPLATE = 4


def golden(name):
    with open(os.path.join(GOLDEN, name), "rb") as f:
        return f.read()


def job(options=b"", form=TEXT, cp1250=False, template=0, ext=RAW_EXT, attached=TXT_ATTACHED,
        files=()):
    control = options.ljust(STORED_OPTIONS, b"\0")[:STORED_OPTIONS] + bytes(
        [form, 1 if cp1250 else 0, template, ext, attached])
    return SEPARATOR.join([control] + list(files))


ALL_ON = b"\x01" * STORED_OPTIONS
MIXED = b"\x01\x02\x03\x05" * 10
for name in sorted(os.listdir(GOLDEN)):
    stem, ext = os.path.splitext(name)
    if ext == ".raw":
        put("report", stem, job(files=[golden(name)]))
    elif ext == ".csv":
        put("report", stem, job(ext=CSV_EXT, files=[golden(name)]))
put("report", "network_html_cp1250",
    job(MIXED, form=HTML, cp1250=True, template=1, files=[golden("gnss_network_rtk.raw")]))
put("report", "traverse_all_options", job(ALL_ON, template=3, files=[golden("ts_traverse.raw")]))
put("report", "degrees_html", job(MIXED, form=HTML, ext=RW5_EXT, files=[golden("ts_degrees.raw")]))
put("report", "localization_side_files",
    job(files=[golden("loc_localization.raw"), golden("loc_localization.crd"),
               golden("loc_localization.sys"), golden("loc_localization.inf"),
               golden("loc_localization_site.loc")]))
put("report", "control_against_catalogue",
    job(b"\x01" * 20, template=2,
        files=[golden("control_against_txt.raw"), b"", b"", b"", b"",
               golden("control_against_txt.catalogue.txt")]))
put("report", "own_template",
    job(template=OWN_TEMPLATE,
        files=[golden("gnss_base_changes.raw"), b"", b"", b"", b"", b"",
               "Raport z dnia $DATAR\r\nPlik: $DATAP\r\n$RAPORT\r\n$RT1 $RT9 $RT?\r\n"
               "Wykaz współrzędnych\r\n$WYKAZ_WSP\r\n".encode()]))
