#pragma once
// Initial pinyin letters of the 6763 GB2312 Chinese characters (lead byte 0xB0..0xF7, trail 0xA1..0xFE),
// taken from each character's first reading. The table itself is generated (tools/gen-pinyin-table.py).

namespace songs {

// The lower-case initial letter ('a'..'z') of the GB2312 character lead,trail; 0 for any other two bytes
// (symbols, full-width letters, GBK extension characters, unassigned codes).
char PinyinInitial(unsigned char lead, unsigned char trail);

}  // namespace songs
