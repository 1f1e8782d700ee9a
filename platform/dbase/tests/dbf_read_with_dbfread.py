"""Prints a dBASE table as dbfread reads it: JSON with the live and the deleted records.

With --marked-encoding the text is decoded as the table's code page mark says, dbfread's default.
"""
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


options = {} if sys.argv[2:] == ["--marked-encoding"] else {"encoding": "cp1252"}
table = dbfread.DBF(sys.argv[1], char_decode_errors="strict", load=True, **options)
json.dump(
    {
        "encoding": table.encoding,
        "fields": table.field_names,
        "date": plain(table.date),
        "records": rows(table.records),
        "deleted": rows(table.deleted),
    },
    sys.stdout,
    ensure_ascii=True,
)
