"""Writes a dBASE III table with memo using python-dbf (the values the reading test expects)."""
import datetime
import sys

import dbf

table = dbf.Table(
    sys.argv[1], "name C(20); n N(10,2); d D; l L; m M", dbf_type="db3", codepage="cp1252"
)
table.open(dbf.READ_WRITE)
table.append(("Però àèìòù €", 12.5, datetime.date(1997, 3, 5), True, "riga uno\r\nriga due"))
table.append(("x", -0.25, None, False, ""))
table.append(())
table.append(("cancellato", 1, datetime.date(2000, 2, 29), None, "y" * 1000))
table.append(("ultimo", 99999.99, datetime.date(2026, 12, 31), False, "àèìòù €\n" * 300))
dbf.delete(table[3])
table.close()
