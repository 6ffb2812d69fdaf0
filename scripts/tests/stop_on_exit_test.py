"""The scripts' exit clean-up: what a script started under Wine (the Xvfb on its display,
the wineserver of its prefix, processes of its own) is gone once it ended, however it
ended, and an Xvfb and a wineserver that ran before it began still run. The scripts are
small stand-ins for the three users: one with tv_stop_on_exit (the test command),
one with bench_workspace (the benchmarks, whose work folders must go as well) and a
Python one with harness.stop_on_exit (the busy-machine runs). They use a prefix of this
test's own and the display 100 above the project's, so that nothing of the tests beside
this one is touched."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

TREE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_ENV = os.path.join(TREE, "scripts", "wine-env.sh")
sys.path.insert(0, os.path.join(TREE, "scripts", "e2e"))

import harness  # noqa: E402

DISPLAY = ":%d" % (int(harness.DISPLAY.lstrip(":").split(".")[0]) + 100)

# Each script starts both (a wineserver that runs already makes "wineserver -p" leave
# with 2), checks that the display answers, and touches $STARTED.
START = 'tv_start_xvfb; wineserver -p || [ $? = 2 ]; xdpyinfo >/dev/null; touch "$STARTED"'

# How a script ends. A signalled one waits in a command substitution, as the benchmarks
# do, whose subshell writes its pid to $CHILD before it touches $WAITING: it must not
# outlive the script.
BASH_ENDS = {
    "exit": "exit 0",
    "fail": "false",
    "signal": 'x=$(echo $BASHPID > "$CHILD"; touch "$WAITING"; while :; do sleep 0.1; done)',
}
BASH_SCRIPTS = {
    "tv_stop_on_exit": '. "$TREE/scripts/wine-env.sh"\ntv_stop_on_exit\n',
    "bench_workspace": 'ROOT=$TREE\n. "$ROOT/scripts/bench-common.sh"\nbench_workspace stop-on-exit-test\n'
                       'echo "$WORK $SHM" > "$FOLDERS"\n',
}
# The Python one always waits for a signal, in a child of its own.
PYTHON_SCRIPT = """
import os, subprocess, sys
sys.path.insert(0, os.path.join(os.environ["TREE"], "scripts", "e2e"))
import harness
harness.stop_on_exit()
subprocess.run(["bash", "-c", '. "$0" && ' + sys.argv[1], sys.argv[2]], check=True)
child = subprocess.Popen(["sleep", "60"])
with open(os.environ["CHILD"], "w") as f:
    f.write(str(child.pid))
open(os.environ["WAITING"], "w").close()
child.wait()
"""

# (script, how it ends, whether the Xvfb and the wineserver ran before it began). Each
# case costs some 4 s: that is how long the two take to stop.
CASES = [
    ("tv_stop_on_exit", "fail", False),
    ("tv_stop_on_exit", "SIGINT", False),
    ("tv_stop_on_exit", "SIGTERM", False),
    ("tv_stop_on_exit", "exit", True),
    ("bench_workspace", "SIGTERM", False),
    ("bench_workspace", "exit", True),
    ("python", "SIGTERM", False),
    ("python", "SIGINT", True),
]


def wait_until(condition, timeout=10):
    end = time.time() + timeout
    while not condition():
        if time.time() > end:
            return False
        time.sleep(0.05)
    return True


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A child of a process that ended stays a zombie until init reaps it.
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0] != "Z"


def default_signals():
    # Ctrl-C must reach the script: a shell that starts with SIGINT ignored (as the
    # commands of a background job do) can never trap it.
    signal.signal(signal.SIGINT, signal.SIG_DFL)


class Case:
    """A prefix and files of one case's own; on leaving, whatever still runs is stopped."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="tv-stop-on-exit-")
        self.prefix = os.path.join(self.folder, "prefix")
        os.mkdir(self.prefix)
        self.env = dict(os.environ, TREE=TREE, TV_DISPLAY=DISPLAY, TV_WINEPREFIX=self.prefix,
                        **{name: os.path.join(self.folder, name.lower())
                           for name in ("STARTED", "WAITING", "CHILD", "FOLDERS")})

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.has("CHILD"):
            try:
                os.kill(int(self.read("CHILD")), signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.wine_env("wineserver -k 2>/dev/null || true; tv_stop_xvfb")
        # Debian's Wine keeps the server's folder in one of a random name under /tmp,
        # which it writes into the prefix and leaves behind.
        try:
            with open(os.path.join(self.prefix, "wineserver")) as f:
                name = f.read().strip()
            if name.startswith("wine-") and "/" not in name:
                shutil.rmtree(os.path.join(os.environ.get("TMPDIR", "/tmp"), name), ignore_errors=True)
        except FileNotFoundError:
            pass
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(self.prefix + ".locks", ignore_errors=True)

    def wine_env(self, commands):
        subprocess.run(["bash", "-c", '. "$0" && ' + commands, WINE_ENV], env=self.env, check=True)

    def has(self, name):
        return os.path.exists(self.env[name])

    def read(self, name):
        with open(self.env[name]) as f:
            return f.read()

    def wineserver_runs(self):
        # "wineserver -w" waits for the prefix's server to end: at once when there is none.
        return subprocess.run(["timeout", "0.5", "wineserver", "-w"], env=dict(self.env, WINEPREFIX=self.prefix),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 124

    def start(self, script, end):
        if script == "python":
            argv = [sys.executable, "-c", PYTHON_SCRIPT, START, WINE_ENV]
        else:
            how = "signal" if end.startswith("SIG") else end
            argv = ["bash", "-c", "set -euo pipefail\n" + BASH_SCRIPTS[script] + START + "\n" + BASH_ENDS[how]]
        return subprocess.Popen(argv, env=self.env, preexec_fn=default_signals, start_new_session=True,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def xvfb_answers():
    return subprocess.run(["xdpyinfo", "-display", DISPLAY], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


class StopOnExitTest(unittest.TestCase):
    def test_what_a_script_started_is_gone_and_what_ran_before_stays(self):
        self.assertFalse(xvfb_answers(), "display %s is in use" % DISPLAY)
        for script, end, before in CASES:
            with self.subTest(script=script, end=end, running_before=before), Case() as case:
                if before:
                    case.wine_env("tv_start_xvfb; wineserver -p")
                    self.assertTrue(xvfb_answers() and case.wineserver_runs())
                process = case.start(script, end)
                if end.startswith("SIG"):
                    self.assertTrue(wait_until(lambda: case.has("WAITING") or process.poll() is not None))
                    self.assertIsNone(process.poll(), "the script ended before the signal")
                    if end == "SIGINT":  # as Ctrl-C sends it: to the whole group
                        os.killpg(process.pid, signal.SIGINT)
                    else:  # to the script alone
                        process.send_signal(signal.SIGTERM)
                code = process.wait(60)
                self.assertTrue(case.has("STARTED"), "the script did not start Wine")
                self.assertEqual(code == 0, end == "exit", "exit code %d" % code)
                if end.startswith("SIG"):
                    child = int(case.read("CHILD"))
                    self.assertTrue(wait_until(lambda: not alive(child)), "the script's child still runs")
                self.assertEqual(xvfb_answers(), before)
                self.assertEqual(case.wineserver_runs(), before)
                if script == "bench_workspace":
                    for folder in case.read("FOLDERS").split():
                        self.assertFalse(os.path.exists(folder), folder)


if __name__ == "__main__":
    unittest.main()
