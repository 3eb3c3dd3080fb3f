#!/usr/bin/env python3
# Writes the .crd side files of the localization golden reports: a 104-byte
# header, then 66-byte records of northing, easting and height (little-endian
# doubles), a 31-byte code and the point name at byte 56.
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent


def crd(points):
    data = b"CRD-TEST".ljust(104, b"\0")
    for name, x, y, h, code in points:
        record = struct.pack("<ddd", x, y, h) + code.encode("cp1250")[:30].ljust(31, b"\0")
        record += b"\0" + name.encode("cp1250")[:10].ljust(10, b"\0")
        assert len(record) == 66
        data += record
    return data


(HERE / "loc_localization.crd").write_bytes(crd([
    ("1001", 5790120.412, 7496433.187, 106.512, "osnowa"),
    ("2001", 5790181.0187, 7496610.5449, 107.2876, "granica"),
    ("2001", 1.0, 2.0, 3.0, "drugi rekord tej nazwy"),
]))
