#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# The messages' one form: every text marked for translation (the catalogue
# xgettext makes) has its words as the placeholders "%1" to "%9" and no
# other '%' (no printf directive, which FillIn would leave in the text),
# and every translation in a po file has exactly the placeholders of its
# original, in each of its plural forms. msgfmt --check cannot see this:
# it checks only printf formats.
#
#   placeholders_test.py CATALOGUE.pot LANGUAGE.po...
import re
import sys


def entries(path):
    """(msgid, msgid_plural, [msgstr...]) of each message but the header."""
    found = []
    field, fields = None, {}

    def close():
        if "msgid" in fields and fields["msgid"] != "":
            strs = [v for k, v in sorted(fields.items()) if k.startswith("msgstr")]
            found.append((fields["msgid"], fields.get("msgid_plural", ""), strs))

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("#~"):
                continue
            if not line or line.startswith("#"):
                if not line and fields:
                    close()
                    field, fields = None, {}
                continue
            m = re.match(r'^(msgid_plural|msgid|msgstr(?:\[\d+\])?|msgctxt)\s+"(.*)"$', line)
            if m:
                if m.group(1) == "msgid" and "msgid" in fields:
                    close()
                    fields = {}
                field = m.group(1)
                fields[field] = m.group(2)
            elif line.startswith('"') and field:
                fields[field] += line[1:-1]
    close()
    return found


def placeholders(text):
    return sorted(set(re.findall(r"%[1-9]", text)))


def stray_percent(text):
    # Every '%' must start a placeholder.
    return re.findall(r"%(?![1-9])", text)


def main():
    faults = []
    catalogue, translations = sys.argv[1], sys.argv[2:]
    for msgid, plural, _ in entries(catalogue):
        for text in (msgid, plural):
            if stray_percent(text):
                faults.append(f"{catalogue}: a '%' that is not %1..%9 in {text!r}")
    for po in translations:
        for msgid, plural, strs in entries(po):
            want = sorted(set(placeholders(msgid)) | set(placeholders(plural)))
            for s in strs:
                if s and placeholders(s) != want:
                    faults.append(f"{po}: {msgid!r} has {want}, its translation {s!r} "
                                  f"has {placeholders(s)}")
        if not entries(po):
            faults.append(f"{po}: no messages read")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
