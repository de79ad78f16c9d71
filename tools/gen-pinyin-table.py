#!/usr/bin/env python3
"""Writes app/songs/pinyin_table.cpp: the initial pinyin letter of each GB2312 Chinese character.

The readings come from the Unihan database of Debian's unicode-data package
(/usr/share/unicode/Unihan_Readings.txt.bz2). kMandarin gives each character's most common reading; a few
characters whose customary reading in song titles differs from it are overridden below. Only the first letter
of the reading is kept, with its tone mark removed, so zh/ch/sh give z/c/s and a syllable without an initial
consonant gives its own first vowel.

Usage: tools/gen-pinyin-table.py [output.cpp]   (default: app/songs/pinyin_table.cpp beside this script)
"""
import bz2
import os
import sys
import unicodedata

UNIHAN_READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"

FIRST_LEAD, LAST_LEAD = 0xB0, 0xF7
FIRST_TRAIL, LAST_TRAIL = 0xA1, 0xFE
ROW_LENGTH = LAST_TRAIL - FIRST_TRAIL + 1
GB2312_CHINESE_CHARACTERS = 6763
NO_READING = "_"

# Characters read differently from kMandarin in the titles a singer types and in ordinary text:
# 长 as in 长城/长江/长亭 (kMandarin: zhǎng), 调 as in 调音, so that a key written 大调 gives dt
# (kMandarin: diào), 泊 as in 漂泊 (kMandarin: pō), 蹒 as in 蹒跚 (kMandarin gives a rare reading), and the
# level-1 characters below whose kMandarin reading is a rare one.
OVERRIDES = {
    "长": "cháng",
    "调": "tiáo",
    "泊": "bó",
    "蹒": "pán",
    "咳": "ké",  # 咳嗽 (kMandarin: hāi)
    "傀": "kuǐ",  # 傀儡 (kMandarin: guī)
    "埔": "pǔ",  # 黄埔 (kMandarin: bù)
    "茄": "qié",  # 茄子 (kMandarin: jiā)
    "炔": "quē",  # 乙炔 (kMandarin: guì, a surname)
    "吁": "yù",  # 呼吁 (kMandarin: xū)
    "辗": "zhǎn",  # 辗转 (kMandarin: niǎn)
    "椎": "zhuī",  # 脊椎 (kMandarin: chuí)
    "重": "chóng",  # 重逢, 重来, 重新: titles far more often than 珍重, 重要 (kMandarin: zhòng)
}

# GB2312 level 1 (0xB0A1..0xD7F9) is ordered by each character's most common reading: these are the codes at
# which each initial letter begins. A level-1 character whose letter differs from that of its place has been
# looked at one by one; those listed here keep a reading other than their place's, because it is the one met
# in song titles and ordinary text. Any other difference stops the generator until it has been reviewed.
LEVEL_ONE_END = 0xD7F9
LEVEL_ONE_LETTER_STARTS = [
    ("a", 0xB0A1), ("b", 0xB0C5), ("c", 0xB2C1), ("d", 0xB4EE), ("e", 0xB6EA), ("f", 0xB7A2), ("g", 0xB8C1),
    ("h", 0xB9FE), ("j", 0xBBF7), ("k", 0xBFA6), ("l", 0xC0AC), ("m", 0xC2E8), ("n", 0xC4C3), ("o", 0xC5B6),
    ("p", 0xC5BE), ("q", 0xC6DA), ("r", 0xC8BB), ("s", 0xC8F6), ("t", 0xCBFA), ("w", 0xCDDA), ("x", 0xCEF4),
    ("y", 0xD1B9), ("z", 0xD4D1),
]
KEPT_AGAINST_PLACE = {
    "辟": "pì: 开辟, 精辟, 辟谣 (place: bì, 复辟)",
    "匙": "shi: 钥匙 (place: chí, 汤匙)",
    "调": "tiáo: 大调 gives dt (place: diào)",
    "脯": "pú: 胸脯 (place: fǔ, 果脯)",
    "蛤": "há: 蛤蟆 (place: gé, 蛤蜊)",
    "槛": "kǎn: 门槛 (place: jiàn, 栏槛)",
    "咯": "gē: 咯咯 (place: kǎ, 咯血)",
    "伺": "cì: 伺候 (place: sì, 伺机)",
    "厦": "shà: 大厦 (place: xià, 厦门)",
    "畜": "chù: 牲畜, 畜生 (place: xù, 畜牧)",
    "曾": "céng: 曾经 (place: zēng, a surname)",
    "轧": "yà: 轧马路, 碾轧 (place: zhá, 轧钢)",
    "重": "chóng: 重逢, 重来, 重新 (place: zhòng, 重要)",
}


def place_letter(code):
    letter = None
    for start_letter, start in LEVEL_ONE_LETTER_STARTS:
        if code >= start:
            letter = start_letter
    return letter


def load_readings(path):
    readings = {}
    fallback = {}
    with bz2.open(path, "rt", encoding="utf-8") as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            char = chr(int(code[2:], 16))
            if field == "kMandarin":
                readings[char] = value.split()[0]
            elif field in ("kHanyuPinlu", "kXHC1983", "kHanyuPinyin") and char not in fallback:
                first = value.split()[0]
                first = first.split(":")[-1].split(",")[0].split("(")[0]
                fallback[char] = first
    for char, reading in fallback.items():
        readings.setdefault(char, reading)
    readings.update(OVERRIDES)
    return readings


def initial_letter(reading):
    letter = unicodedata.normalize("NFD", reading)[0].lower()
    if not ("a" <= letter <= "z"):
        raise ValueError(f"reading {reading!r} does not start with a Latin letter")
    return letter


def build_rows(readings):
    rows = []
    count = 0
    unreviewed = []
    for lead in range(FIRST_LEAD, LAST_LEAD + 1):
        row = []
        for trail in range(FIRST_TRAIL, LAST_TRAIL + 1):
            try:
                char = bytes([lead, trail]).decode("gb2312")
            except UnicodeDecodeError:
                row.append(NO_READING)  # the five unassigned codes at the end of row 0xD7
                continue
            if char not in readings:
                raise SystemExit(f"no reading for {char} (U+{ord(char):04X}, GB2312 {lead:02X}{trail:02X})")
            letter = initial_letter(readings[char])
            code = lead << 8 | trail
            if code <= LEVEL_ONE_END and letter != place_letter(code) and char not in KEPT_AGAINST_PLACE:
                unreviewed.append(f"{char} {code:04X} {readings[char]} (place: {place_letter(code)})")
            row.append(letter)
            count += 1
        rows.append("".join(row))
    if unreviewed:
        raise SystemExit("level-1 characters whose letter differs from their place, not yet reviewed:\n" +
                         "\n".join(unreviewed))
    if count != GB2312_CHINESE_CHARACTERS:
        raise SystemExit(f"expected {GB2312_CHINESE_CHARACTERS} characters, found {count}")
    return rows


def render(rows):
    lines = [
        "// Generated by tools/gen-pinyin-table.py from the Unihan readings; do not edit by hand.",
        "// Row r, column c holds the initial pinyin letter of the GB2312 character with lead byte 0xB0 + r and",
        f"// trail byte 0xA1 + c; '{NO_READING}' marks the five unassigned codes 0xD7FA..0xD7FE.",
        '#include "app/songs/pinyin_table.h"',
        "",
        "namespace songs {",
        "namespace {",
        "",
        f"constexpr char kInitialRows[{len(rows)}][{ROW_LENGTH + 1}] = {{",
    ]
    for index, row in enumerate(rows):
        lines.append(f'    "{row}",  // {FIRST_LEAD + index:02X}')
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "char PinyinInitial(unsigned char lead, unsigned char trail) {",
        f"  if (lead < 0x{FIRST_LEAD:02X} || lead > 0x{LAST_LEAD:02X} || trail < 0x{FIRST_TRAIL:02X} || "
        f"trail > 0x{LAST_TRAIL:02X}) return 0;",
        f"  const char letter = kInitialRows[lead - 0x{FIRST_LEAD:02X}][trail - 0x{FIRST_TRAIL:02X}];",
        f"  return letter == '{NO_READING}' ? 0 : letter;",
        "}",
        "",
        "}  // namespace songs",
        "",
    ]
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "app", "songs", "pinyin_table.cpp")
    rows = build_rows(load_readings(UNIHAN_READINGS))
    with open(output, "w", encoding="ascii", newline="\n") as target:
        target.write(render(rows))


if __name__ == "__main__":
    main()
