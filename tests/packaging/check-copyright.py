#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The packages' copyright file is machine-readable: python3-debian parses it
# strictly, every licence a Files stanza names has its text, and every Files
# pattern matches a file, in the source tree or, for what the build takes
# from Debian's packages (JUCE's modules, the fonts), on this system.
#   check-copyright.py SOURCE_DIR COPYRIGHT_FILE
import fnmatch
import os
import sys

from debian.copyright import Copyright, Error


def files_under(root):
    for folder, folders, names in os.walk(root):
        folders[:] = [f for f in folders if not f.startswith(".") and not f.startswith("build")]
        for name in names:
            yield os.path.relpath(os.path.join(folder, name), root)


def pattern_matches(pattern, source_files):
    if any(fnmatch.fnmatchcase(path, pattern) for path in source_files):
        return True
    # A file of the system: a plain path, or a folder's files.
    system = "/" + pattern
    if system.endswith("/*"):
        return os.path.isdir(system[:-2]) and any(True for _ in files_under(system[:-2]))
    return "*" not in system and "?" not in system and os.path.isfile(system)


def main(source_dir, copyright_file):
    try:
        with open(copyright_file, encoding="utf-8") as text:
            copyright = Copyright(text, strict=True)
    except (Error, ValueError) as error:
        print(f"FAIL: {copyright_file} is not machine-readable: {error}")
        return 1
    failed = False
    texts = {paragraph.license.synopsis for paragraph in copyright.all_license_paragraphs()}
    source_files = list(files_under(source_dir))
    for paragraph in copyright.all_files_paragraphs():
        if not paragraph.copyright:
            print(f"FAIL: {' '.join(paragraph.files)} names no copyright holder")
            failed = True
        licence = paragraph.license
        if not licence.text and licence.synopsis not in texts:
            print(f"FAIL: no text for the licence {licence.synopsis}")
            failed = True
        for pattern in paragraph.files:
            if not pattern_matches(pattern, source_files):
                print(f"FAIL: Files: {pattern} matches no file")
                failed = True
    if not failed:
        stanzas = len(list(copyright.all_files_paragraphs()))
        print(f"The copyright file parses; its {stanzas} Files stanzas match files and have licence texts.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
