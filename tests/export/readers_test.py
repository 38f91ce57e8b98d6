#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
#
# The files of a batch run as the next tool reads them: the CSV by Python's
# csv module (DictReader and the Sniffer), by sqlite3's .import --csv and by
# pandas' read_csv, each with no options; the JSON record checked against
# docs/run-record.schema.json with jsonschema, its fields read back with
# jq, and its values against the CSV of the same run.
#
#   readers_test.py BINARY SOURCE_DIR
import csv
import io
import json
import math
import subprocess
import sys
import tempfile
from pathlib import Path

import jsonschema
import pandas

binary, source_dir = sys.argv[1], Path(sys.argv[2])
schema = json.loads((source_dir / "docs/run-record.schema.json").read_text())
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


# The answers Xc, Yc, Rc, a, count (each its own shortest text, so the
# record's inputs are these texts), the seed. The unit triangle; magnitudes
# that take the exponent form; a side of 0 (every point the centre); a
# negative side (every verdict 0); no points at all.
CASES = [
    (["0", "0", "0.25", "1", "1000"], 944639010),
    (["-3.5e-20", "1e15", "7e15", "2e15", "300"], 0xFFFFFFFF),
    (["1", "2", "0", "0", "20"], 2),
    (["5", "-10", "0.4", "-2", "50"], 7),
    (["0", "0", "0.25", "1", "0"], 3),
]


# The README's table for the CSV, its columns' types given.
SQLITE_TABLE = "create table p (n integer, x real, y real, verdict integer)"


check(SQLITE_TABLE in (source_dir / "README.md").read_text(), "the README's sqlite table differs")


def run(answers, seed, folder):
    csv_path, json_path = folder / "run.csv", folder / "run.json"
    subprocess.run(
        [binary, "--batch", "--seed", str(seed), "--csv", csv_path, "--json", json_path],
        input="\n".join(answers + ["3"]) + "\n",
        text=True,
        check=True,
        stdout=subprocess.DEVNULL,
    )
    return csv_path, json_path


def check_csv_readers(name, csv_path, count):
    text = csv_path.read_text()
    rows = list(csv.DictReader(io.StringIO(text)))
    check(text.startswith("n,x,y,verdict\n"), f"{name}: the first line is not the header")
    check(len(rows) == count, f"{name}: DictReader read {len(rows)} rows, not {count}")
    check(all(r["n"] == str(k) for k, r in enumerate(rows, 1)), f"{name}: indices")
    if rows:
        check(list(rows[0].keys()) == ["n", "x", "y", "verdict"], f"{name}: {rows[0].keys()}")
        sniffer = csv.Sniffer()
        check(sniffer.has_header(text), f"{name}: the Sniffer finds no header")
        check(sniffer.sniff(text).delimiter == ",", f"{name}: the Sniffer's delimiter")

    with tempfile.TemporaryDirectory() as scratch:
        db = Path(scratch) / "run.db"
        subprocess.run(["sqlite3", db, f".import --csv {csv_path} points"], check=True)
        query = "SELECT group_concat(name) FROM pragma_table_info('points');" \
                "SELECT count(*), coalesce(sum(verdict = '1'), 0) FROM points;"
        out = subprocess.run(["sqlite3", "-csv", db, query], check=True, text=True,
                             capture_output=True).stdout.splitlines()
        check(out[0] == '"n,x,y,verdict"', f"{name}: sqlite3 columns {out[0]}")
        ones = sum(r["verdict"] == "1" for r in rows)
        check(out[1] == f"{count},{ones}", f"{name}: sqlite3 counts {out[1]}, not {count},{ones}")
        # Into a table made first, as the README says: numeric columns, so
        # a comparison is a number's, and the names need no quotes.
        left = [r["n"] for r in rows if float(r["x"]) < -0.5]
        typed = Path(scratch) / "typed.db"
        subprocess.run(["sqlite3", typed, SQLITE_TABLE, f".import --csv --skip 1 {csv_path} p"],
                       check=True)
        out = subprocess.run(["sqlite3", typed, "select n from p where x < -0.5 order by n;"
                              "select count(*) from p where typeof(x) = 'real' and "
                              "typeof(n) = 'integer' and typeof(verdict) = 'integer'"],
                             check=True, text=True, capture_output=True).stdout.splitlines()
        check(out[:-1] == left, f"{name}: sqlite3 x < -0.5 gave {len(out) - 1} rows, not {len(left)}")
        check(out[-1] == str(count), f"{name}: sqlite3 typed {out[-1]} rows of {count}")

    frame = pandas.read_csv(csv_path)
    check(list(frame.columns) == ["n", "x", "y", "verdict"], f"{name}: pandas {frame.columns}")
    check(len(frame) == count, f"{name}: pandas read {len(frame)} rows")
    picked = [str(n) for n in frame.query("x < -0.5").n]
    check(picked == [r["n"] for r in rows if float(r["x"]) < -0.5], f"{name}: pandas x < -0.5")
    if rows:
        check(str(frame["n"].dtype) == "int64" and str(frame["verdict"].dtype) == "int64",
              f"{name}: pandas types {frame.dtypes.to_dict()}")
        for column in ("x", "y"):
            check(all(math.isclose(v, float(r[column]), rel_tol=1e-15, abs_tol=0)
                      for v, r in zip(frame[column], rows)), f"{name}: pandas {column} values")
    return rows


def jq(expression, path):
    return subprocess.run(["jq", "-r", expression, path], check=True, text=True,
                          capture_output=True).stdout.splitlines()


def check_record(name, json_path, answers, seed, rows):
    text = json_path.read_text()
    check(text.endswith("}\n") and text.count("\n") == 1, f"{name}: not one line")
    record = json.loads(text)
    errors = list(validator.iter_errors(record))
    check(not errors, f"{name}: schema: {[e.message for e in errors[:3]]}")
    # The numbers as the file writes them.
    as_text = json.loads(text, parse_float=str, parse_int=str)
    count = len(rows)
    check([as_text["inputs"][k] for k in ("Xc", "Yc", "Rc", "a")] == answers[:4],
          f"{name}: inputs {as_text['inputs']}")
    check(record["seed"] == seed and record["count"] == count, f"{name}: seed or count")
    check([{k: p[k] for k in ("n", "x", "y", "verdict")} for p in as_text["points"]] == rows,
          f"{name}: the points are not the CSV's rows, number for number")
    by_verdict = {v: sum(r["verdict"] == v for r in rows) for v in "012"}
    check(record["verdicts"] == by_verdict, f"{name}: verdicts {record['verdicts']}")
    area = record["area"]
    k = by_verdict["1"] + by_verdict["2"]
    rectangle = record["rectangle"]
    check(area["in_region"] == k, f"{name}: in_region")
    check(math.isclose(rectangle["area"], (rectangle["x_max"] - rectangle["x_min"]) *
                       (rectangle["y_max"] - rectangle["y_min"]), rel_tol=1e-12),
          f"{name}: the rectangle's area is not its sides' product")
    xs, ys = [float(r["x"]) for r in rows], [float(r["y"]) for r in rows]
    # The points lie in the rectangle (a side of 0: on its one point).
    check(all(rectangle["x_min"] - 1e-9 * abs(rectangle["x_min"]) <= x <=
              rectangle["x_max"] + 1e-9 * abs(rectangle["x_max"]) for x in xs), f"{name}: x range")
    check(all(rectangle["y_min"] - 1e-9 * abs(rectangle["y_min"]) <= y <=
              rectangle["y_max"] + 1e-9 * abs(rectangle["y_max"]) for y in ys), f"{name}: y range")
    estimate = k / count * rectangle["area"] if count else 0
    check(math.isclose(area["estimate"], estimate, rel_tol=1e-12, abs_tol=0),
          f"{name}: estimate {area['estimate']}, not {estimate}")
    check(area["low"] <= area["estimate"] <= area["high"] <= rectangle["area"] * (1 + 1e-15),
          f"{name}: interval {area['low']}..{area['high']}")
    check(math.isclose(area["half_width"], (area["high"] - area["low"]) / 2, rel_tol=1e-12,
                       abs_tol=1e-300), f"{name}: half_width")
    if area["standard_error"] > 0:
        z = (area["estimate"] - area["exact"]) / area["standard_error"]
        check(math.isclose(area["standard_errors"], z, rel_tol=1e-12), f"{name}: standard_errors")
    # jq reads the same fields.
    got = jq('.program, .version, .count, .verdicts["1"], (.points | length), '
             '([.points[] | select(.verdict == 0)] | length)', json_path)
    want = ["tochki", record["version"], str(count), str(by_verdict["1"]), str(count),
            str(by_verdict["0"])]
    check(got == want, f"{name}: jq read {got}, not {want}")
    rebuilt = jq('.points[] | [.n, .x, .y, .verdict] | @csv', json_path)
    check(len(rebuilt) == count and all(
        [float(v) for v in line.split(",")] == [float(r[c]) for c in ("n", "x", "y", "verdict")]
        for line, r in zip(rebuilt, rows)), f"{name}: jq's points are not the CSV's")


for answers, seed in CASES:
    name = " ".join(answers) + f" seed {seed}"
    with tempfile.TemporaryDirectory() as scratch:
        csv_path, json_path = run(answers, seed, Path(scratch))
        rows = check_csv_readers(name, csv_path, int(answers[4]))
        check_record(name, json_path, answers, seed, rows)

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
