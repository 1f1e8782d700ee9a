"""Prints a dBASE table as python-dbf reads it, decoding text as its code page mark says: JSON with
the code page and the live records (texts without trailing blanks, dates as ISO text)."""
import datetime
import json
import sys

import dbf


def plain(value):
    if isinstance(value, datetime.date):
        return value.isoformat()
    if isinstance(value, str):
        return value.rstrip(" ")
    return value


table = dbf.Table(sys.argv[1])
table.open(dbf.READ_ONLY)
records = [[plain(v) for v in record] for record in table if not dbf.is_deleted(record)]
json.dump({"codepage": table.codepage.name, "records": records}, sys.stdout, ensure_ascii=True)
table.close()
