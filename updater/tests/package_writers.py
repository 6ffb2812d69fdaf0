"""Update packages made by the zip writers that packages really come from (Info-ZIP zip,
7z, bsdtar, jar, Python's zipfile), all from one source tree written to disk with UTF-8
or GBK names (or its ASCII names alone), and the Info-ZIP Unicode Path layout, which
Debian's zip does not write, made here byte by byte.

A maker is a callable(work, out) that writes the package file out, packing a tree that
it writes below the folder work the first time it needs it."""
import os
import random
import shutil
import struct
import subprocess
import zipfile
import zlib

# Relative names with "/", folders without content. The 0x5C names: 乗 is 81 5C in GBK,
# a trail byte that looks like a backslash, once as a file and once as a folder.
SOURCE = [
    ("readme.txt", b"new readme\r\n"),
    ("data", None),
    ("data/random.bin", random.Random(5).randbytes(65536)),  # incompressible
    ("data/deep", None),
    ("data/deep/notes.txt", b"".join(b"line %d of the notes\r\n" % i for i in range(200))),
    ("empty", None),
    ("数据", None),
    ("数据/说明.txt", "更新说明：新版本。\r\n".encode("gbk") * 40),
    ("数据/乗", b"a file whose name ends in 0x5C"),
    ("乗", None),
    ("乗/内.txt", b"in a folder whose name ends in 0x5C"),
]


def installed_tree():
    """SOURCE as updater_e2e.tree() gives it: relative paths with os.sep."""
    return {os.path.join(*name.split("/")): content for name, content in SOURCE}


class Tree:
    """SOURCE on disk (all of it, or its ASCII names only) with names in encoding, plus
    extra files, packed in locale."""

    def __init__(self, name, encoding, locale, ascii_only=False, extra=()):
        self.name, self.encoding, self.locale = name, encoding, locale
        self.files = [(n, c) for n, c in SOURCE if n.isascii() or not ascii_only] + list(extra)

    def folder(self, work):
        root = os.path.join(work, self.name)
        if not os.path.isdir(root):
            os.makedirs(root)
            for name, content in self.files:
                path = os.path.join(os.fsencode(root), name.encode(self.encoding))
                if content is None:
                    os.makedirs(path)
                else:
                    with open(path, "wb") as f:
                        f.write(content)
        return root

    def env(self):
        return dict(os.environ, LC_ALL=self.locale, LANG=self.locale)


UTF8 = Tree("utf8", "utf-8", "en_US.UTF-8")
# Made in the C locale, the writers take the name bytes as they are: Windows-style GBK.
GBK = Tree("gbk", "gbk", "C")
# Names that every reader takes alike, where a package must be refused for one other
# thing alone; and those with one name that has no GBK form.
ASCII = Tree("ascii", "utf-8", "en_US.UTF-8", ascii_only=True)
HANGUL = Tree("hangul", "utf-8", "en_US.UTF-8", True, [("data/한.txt", b"no GBK form")])
EMOJI = Tree("emoji", "utf-8", "en_US.UTF-8", True, [("data/表情😀.txt", b"no GBK form")])

TOOLS = ["zip", "7z", "bsdtar", "jar"]


def missing_tools():
    """What the makers need and this machine lacks (scripts/setup.sh installs it)."""
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    if "en_us.utf8" not in locales:
        missing.append("the en_US.UTF-8 locale")
    return missing


def _run(argv, tree, work):
    subprocess.run(argv, cwd=tree.folder(work), env=tree.env(), check=True, capture_output=True)


def info_zip(tree, *options):
    return lambda work, out: _run(["zip", "-q", "-r", *options, out, "."], tree, work)


def seven_zip(tree, *options):
    return lambda work, out: _run(["7z", "a", "-tzip", *options, out, "."], tree, work)


def bsdtar(tree, *options, names=(".",)):
    argv = ["bsdtar", "--format", "zip", *options, "-cf"]
    return lambda work, out: _run(argv + [out, *names], tree, work)


def jar(tree, options):
    return lambda work, out: _run(["jar", options, out, "-C", tree.folder(work), "."], tree, work)


def python_zipfile(tree, compression):
    """ZipFile.write on every folder and file, each folder before what it holds."""
    def make(work, out):
        root = tree.folder(work)
        with zipfile.ZipFile(out, "w", compression) as z:
            for folder, dirs, files in os.walk(root):
                dirs.sort()
                for name in dirs + sorted(files):
                    path = os.path.join(folder, name)
                    z.write(path, os.path.relpath(path, root))
    return make


def raw_zip(entries):
    """A zip archive of (stored name bytes, content or None for a folder, extra field)
    entries: files deflated, no flag set, made on FAT with DOS attributes."""
    time, date = (11 << 11) | (17 << 5) | (30 // 2), ((2020 - 1980) << 9) | (5 << 5) | 17
    body, central = b"", b""
    for name, content, extra in entries:
        folder = content is None
        data, packed, method = b"", b"", 0
        if not folder:
            deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
            data, method = content, 8
            packed = deflate.compress(data) + deflate.flush()
        crc = zlib.crc32(data)
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, time, date, crc, len(packed),
                            len(data), len(name), len(extra)) + name + extra + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 0x001E, 20, 0, method, time, date, crc,
                               len(packed), len(data), len(name), len(extra), 0, 0, 0,
                               0x10 if folder else 0x20, offset) + name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central),
                      len(body), 0)
    return body + central + end


def unicode_path_field(header_name, utf8_name):
    """Info-ZIP's Unicode Path extra field (0x7075): version 1, the CRC-32 of the name
    in the header, the UTF-8 name."""
    return struct.pack("<HHBI", 0x7075, 5 + len(utf8_name), 1, zlib.crc32(header_name)) + utf8_name


def unicode_path_package(crc_matches):
    """The layout Info-ZIP writes where it does not set the UTF-8 flag: each non-ASCII
    name stored as UTF-8 bytes without the flag, with a 0x7075 field in both headers.
    With crc_matches False the stored names are GBK and each field names another file
    ("旧" before it) and carries the CRC of its own name, not of the stored one, as when
    a tool renamed the entry and left the field behind."""
    def make(work, out):
        entries = []
        for name, content in SOURCE:
            name += "/" if content is None else ""
            utf8 = name.encode("utf-8")
            if name.isascii():
                stored, extra = utf8, b""
            elif crc_matches:
                stored, extra = utf8, unicode_path_field(utf8, utf8)
            else:
                other = ("旧" + name).encode("utf-8")
                stored, extra = name.encode("gbk"), unicode_path_field(other, other)
            entries.append((stored, content, extra))
        with open(out, "wb") as f:
            f.write(raw_zip(entries))
    return make


def entries(path):
    """(stored name bytes, flag bits, method, external attributes, extra field ids) of
    each entry, in archive order."""
    out = []
    with zipfile.ZipFile(path) as z:
        for info in z.infolist():
            raw = info.orig_filename.encode("utf-8" if info.flag_bits & 0x800 else "cp437")
            ids, extra = [], info.extra
            while len(extra) >= 4:
                field, size = struct.unpack("<HH", extra[:4])
                ids.append(field)
                extra = extra[4 + size:]
            out.append((raw, info.flag_bits, info.compress_type, info.external_attr, ids))
    return out
