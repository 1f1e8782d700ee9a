"""Prints a dBASE table as dbfread reads it: JSON with the live and the deleted records."""
import datetime
import json
import sys

import dbfread


def plain(value):
    if isinstance(value, datetime.date):
        return value.isoformat()
    return value


def rows(records):
    return [[plain(v) for v in record.values()] for record in records]


table = dbfread.DBF(sys.argv[1], encoding="cp1252", char_decode_errors="strict", load=True)
json.dump(
    {
        "fields": table.field_names,
        "date": plain(table.date),
        "records": rows(table.records),
        "deleted": rows(table.deleted),
    },
    sys.stdout,
    ensure_ascii=True,
)
