"""A small reader of Mach-O files, enough for the checks of the macOS bundle: the
universal (fat) container and its slices, their load commands, symbol table and
export trie, and the code signature with its page hashes. Standard library only."""

import hashlib
import struct

FAT_MAGIC = 0xCAFEBABE
MH_MAGIC_64 = 0xFEEDFACF
MH_BUNDLE = 8
CPU_TYPES = {0x01000007: "x86_64", 0x0100000C: "arm64"}

LC_SYMTAB = 0x2
LC_LOAD_DYLIB = 0xC
LC_CODE_SIGNATURE = 0x1D
LC_LAZY_LOAD_DYLIB = 0x20
LC_DYLD_INFO = 0x22
LC_BUILD_VERSION = 0x32
LC_LOAD_WEAK_DYLIB = 0x80000018
LC_REEXPORT_DYLIB = 0x8000001F
LC_DYLD_INFO_ONLY = 0x80000022
LC_LOAD_UPWARD_DYLIB = 0x80000023
LC_DYLD_EXPORTS_TRIE = 0x80000033
DYLIB_COMMANDS = {LC_LOAD_DYLIB, LC_LAZY_LOAD_DYLIB, LC_LOAD_WEAK_DYLIB, LC_REEXPORT_DYLIB, LC_LOAD_UPWARD_DYLIB}
PLATFORM_MACOS = 1

CSMAGIC_EMBEDDED_SIGNATURE = 0xFADE0CC0
CSMAGIC_CODEDIRECTORY = 0xFADE0C02
CSSLOT_CODEDIRECTORY = 0
CS_HASHTYPE_SHA256 = 2


class MachOError(Exception):
    pass


def slices(data):
    """[(arch name, bytes of the slice)] of a universal file or of a thin one."""
    if len(data) < 8:
        raise MachOError("file too short for a Mach-O header")
    if struct.unpack_from(">I", data, 0)[0] == FAT_MAGIC:
        (count,) = struct.unpack_from(">I", data, 4)
        result = []
        for i in range(count):
            cputype, _, offset, size, _ = struct.unpack_from(">iiIII", data, 8 + 20 * i)
            if offset + size > len(data):
                raise MachOError(f"slice {i} runs past the end of the file")
            result.append((CPU_TYPES.get(cputype & 0xFFFFFFFF, hex(cputype & 0xFFFFFFFF)), data[offset:offset + size]))
        return result
    return [(Slice(data).arch, data)]


def uleb(data, pos):
    value = shift = 0
    while True:
        if pos >= len(data):
            raise MachOError("ULEB128 runs past its data")
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, pos


class Slice:
    """One thin 64-bit Mach-O image."""

    def __init__(self, data):
        self.data = data
        magic, cputype, _, self.filetype, ncmds, sizeofcmds, self.flags, _ = struct.unpack_from("<IiiIIIII", data, 0)
        if magic != MH_MAGIC_64:
            raise MachOError(f"not a 64-bit little-endian Mach-O image (magic {magic:#x})")
        self.arch = CPU_TYPES.get(cputype & 0xFFFFFFFF, hex(cputype & 0xFFFFFFFF))
        self.commands = []  # (cmd, offset of the command, its size)
        pos = 32
        end = 32 + sizeofcmds
        for _ in range(ncmds):
            cmd, size = struct.unpack_from("<II", data, pos)
            if size < 8 or pos + size > end:
                raise MachOError(f"load command {cmd:#x} at {pos} has a bad size {size}")
            self.commands.append((cmd, pos, size))
            pos += size

    def find(self, wanted):
        return [(pos, size) for cmd, pos, size in self.commands if cmd == wanted]

    def dylibs(self):
        """Install names of every library the image loads."""
        names = []
        for cmd, pos, size in self.commands:
            if cmd in DYLIB_COMMANDS:
                (name_offset,) = struct.unpack_from("<I", self.data, pos + 8)
                raw = self.data[pos + name_offset:pos + size]
                names.append(raw.split(b"\0", 1)[0].decode())
        return names

    def build_versions(self):
        """[(platform, "major.minor.patch" of minos)] from LC_BUILD_VERSION."""
        result = []
        for pos, _ in self.find(LC_BUILD_VERSION):
            platform, minos = struct.unpack_from("<II", self.data, pos + 8)
            result.append((platform, f"{minos >> 16}.{(minos >> 8) & 0xFF}.{minos & 0xFF}"))
        return result

    def external_symbols(self):
        """Names of the symbol table's external symbols defined in the image."""
        names = set()
        for pos, _ in self.find(LC_SYMTAB):
            symoff, nsyms, stroff, strsize = struct.unpack_from("<IIII", self.data, pos + 8)
            for i in range(nsyms):
                strx, ntype, _, _, _ = struct.unpack_from("<IBBHQ", self.data, symoff + 16 * i)
                is_stab = ntype & 0xE0
                defined_in_section = (ntype & 0x0E) == 0x0E
                if not is_stab and ntype & 0x01 and defined_in_section:
                    raw = self.data[stroff + strx:stroff + strsize]
                    names.add(raw.split(b"\0", 1)[0].decode())
        return names

    def exported_names(self):
        """Names in the export trie, the table dyld looks symbols up in."""
        trie = None
        for pos, _ in self.find(LC_DYLD_INFO_ONLY) + self.find(LC_DYLD_INFO):
            export_off, export_size = struct.unpack_from("<II", self.data, pos + 40)
            trie = self.data[export_off:export_off + export_size]
        for pos, _ in self.find(LC_DYLD_EXPORTS_TRIE):
            off, size = struct.unpack_from("<II", self.data, pos + 8)
            trie = self.data[off:off + size]
        if trie is None:
            raise MachOError("no export trie")
        names = []
        visited = set()

        def walk(node, prefix):
            if node in visited or node >= len(trie):
                raise MachOError("export trie loops or points outside itself")
            visited.add(node)
            terminal_size, pos = uleb(trie, node)
            if terminal_size:
                names.append(prefix)
            pos += terminal_size
            children = trie[pos]
            pos += 1
            for _ in range(children):
                end = trie.index(b"\0", pos)
                edge = trie[pos:end].decode()
                child, pos = uleb(trie, end + 1)
                walk(child, prefix + edge)

        if trie:
            walk(0, "")
        return sorted(names)

    def signature(self):
        """The embedded code signature: (offset, size) in the slice, or None."""
        found = self.find(LC_CODE_SIGNATURE)
        if not found:
            return None
        pos, _ = found[0]
        return struct.unpack_from("<II", self.data, pos + 8)


def verify_code_signature(image):
    """Checks the ad-hoc signature of a thin image: the superblob and its code
    directory, and every page hash against the bytes it covers. Returns a list of
    problems (empty when the signature holds) and a one-line description."""
    problems = []
    found = image.signature()
    if found is None:
        return ["no LC_CODE_SIGNATURE"], ""
    dataoff, datasize = found
    data = image.data
    if dataoff + datasize > len(data):
        return [f"the signature ({dataoff}+{datasize}) runs past the slice ({len(data)} bytes)"], ""
    magic, length, count = struct.unpack_from(">III", data, dataoff)
    if magic != CSMAGIC_EMBEDDED_SIGNATURE:
        return [f"signature superblob magic {magic:#x}, expected {CSMAGIC_EMBEDDED_SIGNATURE:#x}"], ""
    if length > datasize:
        problems.append(f"superblob length {length} exceeds the signature's {datasize} bytes")
    directory = None
    for i in range(count):
        slot, offset = struct.unpack_from(">II", data, dataoff + 12 + 8 * i)
        if slot == CSSLOT_CODEDIRECTORY:
            directory = dataoff + offset
    if directory is None:
        return problems + ["no code directory in the signature"], ""
    (cd_magic, cd_length, version, flags, hash_offset, ident_offset, n_special, n_code, code_limit, hash_size,
     hash_type, _, page_shift) = struct.unpack_from(">IIIIIIIIIBBBB", data, directory)
    if cd_magic != CSMAGIC_CODEDIRECTORY:
        return problems + [f"code directory magic {cd_magic:#x}"], ""
    if hash_type != CS_HASHTYPE_SHA256 or hash_size != 32:
        return problems + [f"hash type {hash_type} of size {hash_size}, expected SHA-256"], ""
    if code_limit != dataoff:
        problems.append(f"the hashes cover {code_limit} bytes, but the signature starts at {dataoff}")
    page = 1 << page_shift if page_shift else code_limit
    expected_slots = (code_limit + page - 1) // page
    if n_code != expected_slots:
        problems.append(f"{n_code} page hashes for {expected_slots} pages")
    for i in range(min(n_code, expected_slots)):
        start = i * page
        digest = hashlib.sha256(data[start:min(start + page, code_limit)]).digest()
        stored = data[directory + hash_offset + 32 * i:directory + hash_offset + 32 * (i + 1)]
        if digest != stored:
            problems.append(f"page {i} hash mismatch (bytes {start}..{min(start + page, code_limit)})")
    identifier = data[directory + ident_offset:directory + cd_length].split(b"\0", 1)[0].decode(errors="replace")
    description = (f"code directory v{version:#x}, flags {flags:#x}, identifier '{identifier}', "
                   f"{n_code} pages of {page} bytes, {n_special} special slots")
    return problems, description
