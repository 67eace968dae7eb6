#!/usr/bin/env python3
"""Writes the seed inputs of the PDF417 decoder and error-correction fuzzers
from codewords of zint-drawn symbols and a few hand-made arrays.

    tests/data/pdf417/make-fuzz-seeds.py   (from the repository root)
"""
import os
import struct
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
TABLE = os.path.join(ROOT, "core-recognizer/BarDecoder/Pdf417/data/pdf417-codewords.tsv")
DECODER = os.path.join(ROOT, "fuzz/corpus/Pdf417DecoderFuzzer")
CORRECTION = os.path.join(ROOT, "fuzz/corpus/Pdf417ErrorCorrectionFuzzer")


def load_table():
    table = {}
    with open(TABLE) as f:
        for line in f:
            if line.startswith("#") or line.startswith("cluster"):
                continue
            cluster, value, modules, _ = line.split("\t")
            table[int(modules, 2)] = int(value)
    return table


def zint_codewords(table, data, args):
    """Data and correction codewords in row order, and the correction level."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "data.bin")
        with open(path, "wb") as f:
            f.write(data)
        out = subprocess.run(["zint", "-b", "55", "--dump", "-i", path] + args,
                             check=True, capture_output=True, text=True).stdout
    codewords, indicators = [], []
    for line in out.split("\n"):
        if not line.strip():
            continue
        bits = "".join(format(int(b, 16), "08b") for b in line.split())
        columns = (len(bits) - 69) // 17
        indicators.append(table[int(bits[17:34], 2)])
        for c in range(columns):
            start = 34 + 17 * c
            codewords.append(table[int(bits[start:start + 17], 2)])
    level = (indicators[1] % 30) // 3
    return codewords, level


def u16(values):
    return b"".join(struct.pack("<H", v) for v in values)


def write(folder, name, payload):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(payload)


def main():
    table = load_table()
    symbols = {
        "text": (b"Hello, World! The quick brown fox.", ["--secure=1"]),
        "numeric": (b"12345678901234567890123456789012345678901234567890", ["--secure=2"]),
        "binary": (bytes(range(0, 256, 7)), ["--binary", "--secure=2"]),
        "mixed": (b"Name: \x01\x02\xff\xfe ID 0123456789012345 end\r\n", ["--binary", "--secure=3"]),
    }
    for name, (data, args) in symbols.items():
        codewords, level = zint_codewords(table, data, args)
        write(DECODER, name, u16(codewords))
        # Raw mode, the level as the numEC byte: values are codeword + 1.
        write(CORRECTION, "raw-" + name, bytes([0x80, level]) + u16(c + 1 for c in codewords))
        # Encoded mode: the data codewords and three errors.
        count = len(codewords) - (2 << level)
        data_part = codewords[:min(count, 64)]
        errors = [(p << 6) | 17 for p in (0, 3, len(data_part))]
        write(CORRECTION, "encoded-" + name, bytes([level % 6, len(data_part) - 1]) + u16(data_part + errors))

    hand_made = {
        "byte901-then-text": [6, 901, 65, 66, 900, 1, 0, 0],
        "byte924-seven": [9, 924, 109, 326, 368, 127, 330, 71, 72, 0, 0],
        "shift913": [5, 1, 913, 300, 1, 0, 0],
        "numeric-group": [8, 902, 1, 624, 434, 632, 282, 200, 0, 0],
        "macro-eci": [7, 927, 3, 1, 928, 111, 922, 0, 0],
        "unread": [6, 900, 1, 913, 1000, 2, 0],
    }
    for name, codewords in hand_made.items():
        write(DECODER, name, u16(codewords))


if __name__ == "__main__":
    main()
