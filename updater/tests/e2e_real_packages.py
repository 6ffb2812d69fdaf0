"""Packages made by real zip writers, each installed by the updater into a fresh
installation: a package it can read installs whole, under the right names; any other is
refused and leaves the installation byte for byte as it was."""
import os
import shutil
import tempfile
import unittest
from zipfile import ZIP_BZIP2, ZIP_DEFLATED, ZIP_LZMA, ZIP_STORED

import package_writers as w
from package_server import PackageServer
from updater_e2e import (UNPACK_FAILED, Installation, UpdaterTest, close_window, screenshot, tree,
                         wait_for, words)

INSTALLS, REFUSED = "installed", "refused"


# What a package must show for its row to mean anything: (what, test on its entries).
def method(number):
    return "an entry of method %d" % number, lambda entries: any(e[2] == number for e in entries)


def flagged(bit, what):
    return what, lambda entries: any(e[1] & bit for e in entries)


def named(part, what):
    return what, lambda entries: any(part in e[0] for e in entries)


ENCRYPTED = flagged(0x1, "an encrypted entry")
DESCRIPTOR = flagged(0x8, "a data descriptor")
UTF8_FLAG = flagged(0x800, "a UTF-8 flagged name")
ONLY_STORED = "stored entries alone", lambda entries: all(e[2] == 0 for e in entries)
NO_FOLDERS = "no folder entries", lambda entries: not any(e[0].endswith(b"/") for e in entries)
GBK_NAME = named("数据/说明".encode("gbk"), "a GBK name")
UTF8_UNFLAGGED = ("a UTF-8 name without the flag",
                  lambda entries: any("数据".encode() in e[0] and not e[1] & 0x800 for e in entries))
UNICODE_FIELD = "a 0x7075 field", lambda entries: any(0x7075 in e[4] for e in entries)
OUTSIDE = named(b"../", "a name leading outside")
HANGUL = named("한".encode(), "a Hangul name")
EMOJI = named("😀".encode(), "an emoji name")

# The writer, how it was called, what the updater must do, what the package shows. A
# package to be refused has names that install elsewhere (GBK from the C locale, or
# ASCII), so that nothing but the thing shown refuses it.
ROWS = [
    ("zip", "-r, UTF-8 locale", INSTALLS, w.info_zip(w.UTF8), [method(8), UTF8_FLAG]),
    ("zip", "-r -0", INSTALLS, w.info_zip(w.UTF8, "-0"), [ONLY_STORED, UTF8_FLAG]),
    ("zip", "-r, C locale, GBK names", INSTALLS, w.info_zip(w.GBK), [method(8), GBK_NAME]),
    ("zip", "-r -Z bzip2", REFUSED, w.info_zip(w.GBK, "-Z", "bzip2"), [method(12)]),
    ("zip", "-r -P", REFUSED, w.info_zip(w.GBK, "-P", "secret"), [ENCRYPTED]),
    ("zip", "-r -D", REFUSED, w.info_zip(w.GBK, "-D"), [NO_FOLDERS]),
    ("zip", "-r, an emoji name", REFUSED, w.info_zip(w.EMOJI), [EMOJI, UTF8_FLAG]),
    ("7z", "-mm=Deflate", INSTALLS, w.seven_zip(w.UTF8, "-mm=Deflate"), [method(8), UTF8_FLAG]),
    ("7z", "-mm=Copy, C locale, GBK names", INSTALLS, w.seven_zip(w.GBK, "-mm=Copy"),
     [ONLY_STORED, GBK_NAME]),
    ("7z", "-mm=BZip2", REFUSED, w.seven_zip(w.GBK, "-mm=BZip2"), [method(12)]),
    ("7z", "-mm=Deflate64", REFUSED, w.seven_zip(w.GBK, "-mm=Deflate64"), [method(9)]),
    ("7z", "-mm=LZMA", REFUSED, w.seven_zip(w.GBK, "-mm=LZMA"), [method(14)]),
    ("7z", "-mm=PPMd", REFUSED, w.seven_zip(w.GBK, "-mm=PPMd"), [method(98)]),
    ("7z", "-mem=ZipCrypto", REFUSED, w.seven_zip(w.GBK, "-ps", "-mem=ZipCrypto"), [ENCRYPTED]),
    ("7z", "-mem=AES256", REFUSED, w.seven_zip(w.GBK, "-ps", "-mem=AES256"), [ENCRYPTED, method(99)]),
    ("bsdtar", "default", INSTALLS, w.bsdtar(w.UTF8), [method(8), DESCRIPTOR, UTF8_FLAG]),
    ("bsdtar", "compression=store", INSTALLS, w.bsdtar(w.UTF8, "--options", "zip:compression=store"),
     [ONLY_STORED, DESCRIPTOR]),
    ("bsdtar", "hdrcharset=CP936", INSTALLS, w.bsdtar(w.UTF8, "--options", "zip:hdrcharset=CP936"),
     [method(8), GBK_NAME]),
    ("bsdtar", "-P with ../", REFUSED, w.bsdtar(w.ASCII, "-P", names=(".", "../ascii/readme.txt")),
     [OUTSIDE]),
    ("jar", "cfM", INSTALLS, w.jar(w.UTF8, "cfM"), [method(8), UTF8_FLAG]),
    ("jar", "cf0M", INSTALLS, w.jar(w.UTF8, "cf0M"), [ONLY_STORED, UTF8_FLAG]),
    ("zipfile", "ZIP_DEFLATED", INSTALLS, w.python_zipfile(w.UTF8, ZIP_DEFLATED),
     [method(8), UTF8_FLAG]),
    ("zipfile", "ZIP_STORED", INSTALLS, w.python_zipfile(w.UTF8, ZIP_STORED), [ONLY_STORED, UTF8_FLAG]),
    ("zipfile", "ZIP_BZIP2", REFUSED, w.python_zipfile(w.ASCII, ZIP_BZIP2), [method(12)]),
    ("zipfile", "ZIP_LZMA", REFUSED, w.python_zipfile(w.ASCII, ZIP_LZMA), [method(14)]),
    ("zipfile", "ZIP_DEFLATED, a Hangul name", REFUSED, w.python_zipfile(w.HANGUL, ZIP_DEFLATED),
     [HANGUL, UTF8_FLAG]),
    ("fixture", "0x7075 field", INSTALLS, w.unicode_path_package(True), [UNICODE_FIELD, UTF8_UNFLAGGED]),
    ("fixture", "0x7075 field, other CRC", INSTALLS, w.unicode_path_package(False),
     [UNICODE_FIELD, GBK_NAME]),
]

DOWNLOAD_FOLDER = os.path.join("main_update", "main_update")  # stays, empty
# wine-run runs Wine in zh_CN.GBK, and Wine gives the files on this side names in its
# locale's charset: a folder that the updater makes as 数据 is ca fd be dd here.
WINE_CHARSET = "gbk"


def windows_tree(folder):
    """tree(folder) under the names that programs under Wine see."""
    return {os.fsencode(name).decode(WINE_CHARSET, "backslashreplace"): content
            for name, content in tree(folder).items()}


def describe(content):
    return "a folder" if content is None else "%d bytes" % len(content)


def differences(want, got):
    out = []
    for name in sorted(set(want) | set(got)):
        if name not in got:
            out.append("missing %r" % name)
        elif name not in want:
            out.append("unexpected %r (%s)" % (name, describe(got[name])))
        elif want[name] != got[name]:
            if describe(got[name]) == describe(want[name]):
                out.append("%r holds other bytes (%s)" % (name, describe(got[name])))
            else:
                out.append("%r is %s, not %s" % (name, describe(got[name]), describe(want[name])))
    return out


def outcome(u):
    """"ended with exit code N", "refused" once the log ends with the unpack failure,
    or None while neither."""
    code = u.wait(0.1)
    if code is not None:
        return "ended with exit code %d" % code
    return "refused" if (u.log() or "").endswith(UNPACK_FAILED + "\r\n") else None


class RealPackages(UpdaterTest):
    screenshot_taken = False

    @classmethod
    def setUpClass(cls):
        missing = w.missing_tools()
        if missing:
            raise AssertionError("missing %s: run scripts/setup.sh" % ", ".join(missing))
        cls.work = tempfile.mkdtemp(prefix="tv-writers-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_a_package_installs_whole_or_is_refused_leaving_the_installation_as_it_was(self):
        for i, (writer, how, want, make, shows) in enumerate(ROWS):
            with self.subTest("%s %s" % (writer, how)):
                package = os.path.join(self.work, "%02d.zip" % i)
                make(self.work, package)
                entries = w.entries(package)
                for what, holds in shows:
                    self.assertTrue(holds(entries), "the package does not show %s: %r" % (what, entries))
                installation = Installation()
                try:
                    faults = self.run_package(package, installation, want)
                finally:
                    installation.remove()
                self.assertEqual(faults, [], "%s %s should be %s" % (writer, how, want))

    def run_package(self, package, installation, want):
        """What went otherwise than want says."""
        before = windows_tree(installation.folder)
        with open(package, "rb") as f:
            body = f.read()
        with PackageServer(body) as server:
            u = self.start(words(server.url()), installation)
            result = wait_for(lambda: outcome(u), 60)
            if result == "refused":
                if u.wait(1) is not None:
                    result = "refused but ended by itself"
                else:
                    if want == REFUSED and not self.screenshot_taken:
                        screenshot("updater_real_package_refused.png")
                        RealPackages.screenshot_taken = True
                    close_window()
                    code = u.wait(20)
                    if code != 0:
                        result = "refused, then ended with %r on the close" % code
            u.kill()  # one left running would take the next row's close
        faults = []
        if result != {INSTALLS: "ended with exit code 0", REFUSED: "refused"}[want]:
            faults.append("the updater %s" % (result or "neither ended nor refused in 60 s"))
        expected = dict(before)
        expected[DOWNLOAD_FOLDER] = None
        if want == INSTALLS:
            expected.update(w.installed_tree())
            wait_for(installation.starts, 5)  # the navigator may start just after the end
        starts = len(installation.starts())
        if starts != (1 if want == INSTALLS else 0):
            faults.append("the navigator was started %d time(s)" % starts)
        got = windows_tree(installation.folder)
        got.pop("started.log", None)
        return faults + differences(expected, got)


if __name__ == "__main__":
    unittest.main()
