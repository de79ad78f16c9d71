"""Reads what the build tests need from a Windows executable (PE32 or PE32+): its header flags, the functions
it imports from each library (the import table and the delay-load table), and whether its resources hold a
given text (the manifest is kept as plain UTF-8)."""

import struct

LARGE_ADDRESS_AWARE = 0x0020
_IMPORTS, _DELAY_IMPORTS = 1, 13


class PeFile:

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        if d[:2] != b"MZ":
            raise ValueError(f"{path}: not an executable")
        pe = struct.unpack_from("<I", d, 0x3C)[0]
        if d[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{path}: no PE header")
        self.machine, sections, _, _, _, optional_size, self.characteristics = struct.unpack_from(
            "<HHIIIHH", d, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", d, optional)[0]
        self.pe32_plus = magic == 0x20B
        directories = optional + (112 if self.pe32_plus else 96)
        count = struct.unpack_from("<I", d, directories - 4)[0]
        self.directories = [struct.unpack_from("<II", d, directories + 8 * i) for i in range(count)]
        table = optional + optional_size
        self.sections = []
        for i in range(sections):
            _, vsize, vaddr, rsize, raw = struct.unpack_from("<8sIIII", d, table + 40 * i)
            self.sections.append((vaddr, max(vsize, rsize), raw))

    def offset(self, rva):
        for vaddr, size, raw in self.sections:
            if vaddr <= rva < vaddr + size:
                return raw + rva - vaddr
        raise ValueError(f"address {rva:#x} lies in no section")

    def text_at(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    def _thunks(self, rva):
        size, ordinal_bit = (8, 1 << 63) if self.pe32_plus else (4, 1 << 31)
        names, at = [], self.offset(rva)
        while True:
            value = int.from_bytes(self.data[at:at + size], "little")
            if value == 0:
                return names
            names.append(f"#{value & 0xFFFF}" if value & ordinal_bit else self.text_at((value & 0x7FFFFFFF) + 2))
            at += size

    def imports(self):
        """Library name -> the functions taken from it (by name, or "#n" by ordinal), from the import table."""
        found = {}
        rva = self.directories[_IMPORTS][0]
        at = self.offset(rva) if rva else None
        while at is not None:
            lookup, _, _, name, first = struct.unpack_from("<IIIII", self.data, at)
            if name == 0:
                break
            found.setdefault(self.text_at(name), []).extend(self._thunks(lookup or first))
            at += 20
        return found

    def delay_imports(self):
        """The same for the delay-load table (libraries loaded at the first call of one of their functions)."""
        found = {}
        if len(self.directories) <= _DELAY_IMPORTS or not self.directories[_DELAY_IMPORTS][0]:
            return found
        at = self.offset(self.directories[_DELAY_IMPORTS][0])
        while True:
            attributes, name, _, _, names = struct.unpack_from("<IIIII", self.data, at)
            if name == 0:
                return found
            # Version 1 entries hold addresses relative to the image, as every MinGW and MSVC linker writes.
            found.setdefault(self.text_at(name), []).extend(self._thunks(names))
            at += 32

    def contains(self, text):
        return text.encode("utf-8") in self.data
