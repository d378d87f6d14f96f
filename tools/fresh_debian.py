#!/usr/bin/env python3
"""What a newcomer does on a fresh Debian machine, timed: a minimal Debian bookworm root made with
debootstrap, git installed in it to clone the repository, then `./dev play`, then `./dev test` in
that clone, then `.ci/run` in a second clean clone. Each step's time and result are reported, with a
summary at the end; every line of every step goes to a log beside it.

Run as root (debootstrap, chroot and mounts need it). The root gets this machine's apt sources, its
apt proxy and validity settings, its CA bundle and its proxy variables, so that the root's package
downloads go the way this machine's do. It takes several GB: it is made outside the repository and
deleted at the end (--keep leaves it).

  tools/fresh_debian.py                          # the current branch of this checkout
  tools/fresh_debian.py --branch main --keep     # another branch; keep the root to look around
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
# Variables of this machine's environment that carry proxy settings or point at its CA bundle.
PASSED_VARIABLES = re.compile(r"^(https?_proxy|no_proxy|ftp_proxy|all_proxy|NODE_EXTRA_CA_CERTS|SSL_CERT_FILE|SSL_CERT_DIR|"
                              r"CURL_CA_BUNDLE|REQUESTS_CA_BUNDLE|GIT_SSL_CAINFO)$", re.IGNORECASE)


def log(line):
    print(f"fresh-debian: {line}", flush=True)


def run(command, **options):
    return subprocess.run(command, check=True, **options)


def mirror_of_this_machine(suite):
    """The first archive of this machine's apt sources that serves `suite` (one-line or deb822 form)."""
    sources = [Path("/etc/apt/sources.list")] + sorted(Path("/etc/apt/sources.list.d").glob("*.list"))
    for path in sources:
        if path.is_file():
            for line in path.read_text().splitlines():
                fields = re.sub(r"\[[^]]*\]", "", line).split()
                if len(fields) >= 3 and fields[0] == "deb" and fields[2] == suite:
                    return fields[1]
    for path in sorted(Path("/etc/apt/sources.list.d").glob("*.sources")):
        for stanza in path.read_text().split("\n\n"):
            fields = dict(re.findall(r"^(\w[\w-]*):\s*(.*)$", stanza, re.MULTILINE))
            if "deb" in fields.get("Types", "").split() and suite in fields.get("Suites", "").split():
                return fields["URIs"].split()[0]
    return "http://deb.debian.org/debian"


class Root:
    """The debootstrapped root, its mounts, and the processes started in it."""

    def __init__(self, path, environment):
        self.path = path
        self.environment = environment
        self.mounts = []

    def make(self, suite, mirror, logfile):
        if self.path.exists():
            raise SystemExit(f"fresh-debian: {self.path} exists already: remove it or name another --root")
        self.path.parent.mkdir(parents=True, exist_ok=True)
        run(["debootstrap", "--variant=minbase", suite, str(self.path), mirror], stdout=logfile, stderr=subprocess.STDOUT)

    def furnish(self):
        """This machine's apt sources and settings, CA bundle and name service, copied in."""
        etc = self.path / "etc"
        (etc / "apt/sources.list").unlink(missing_ok=True)
        for source in [Path("/etc/apt/sources.list")] + sorted(Path("/etc/apt/sources.list.d").glob("*")):
            if source.is_file() and source.suffix in (".list", ".sources"):
                target = etc / "apt" / source.relative_to("/etc/apt")
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy(source, target)
        for setting in sorted(Path("/etc/apt/apt.conf.d").glob("*")):
            if setting.is_file() and "Acquire::" in setting.read_text(errors="replace"):
                shutil.copy(setting, etc / "apt/apt.conf.d" / setting.name)
        bundle = Path("/etc/ssl/certs/ca-certificates.crt")
        if bundle.is_file():
            # Kept as a local certificate too, so that the root's own ca-certificates keeps it in the
            # bundle it writes.
            for target in (etc / "ssl/certs/ca-certificates.crt", self.path / "usr/local/share/ca-certificates/host-bundle.crt"):
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy(bundle, target)
        for name in ("resolv.conf", "hosts"):
            if Path("/etc", name).is_file():
                shutil.copy(Path("/etc", name), etc / name)

    def mount(self):
        for what, where, options in (
                ("proc", "proc", ["-t", "proc"]),
                ("/sys", "sys", ["--bind"]),
                ("/dev", "dev", ["--bind"]),
                ("devpts", "dev/pts", ["-t", "devpts", "-o", "newinstance,ptmxmode=0666"]),
                ("tmpfs", "dev/shm", ["-t", "tmpfs"])):
            target = self.path / where
            target.mkdir(parents=True, exist_ok=True)
            run(["mount", *options, what, str(target)])
            self.mounts.append(target)

    def processes(self):
        """The processes whose root is this one (started by the steps)."""
        found = []
        for entry in Path("/proc").iterdir():
            if entry.name.isdigit():
                try:
                    if Path(os.readlink(entry / "root")) == self.path:
                        found.append(int(entry.name))
                except OSError:
                    pass
        return found

    def unmount(self):
        for pid in self.processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(1)
        for target in reversed(self.mounts):
            subprocess.run(["umount", "--lazy", str(target)], check=False)
        self.mounts = []

    def still_mounted(self):
        prefix = str(self.path) + "/"
        with open("/proc/mounts") as mounts:
            return [line.split()[1] for line in mounts if line.split()[1].startswith(prefix)]

    def remove(self):
        left = self.still_mounted()
        if left:
            log(f"not removing {self.path}: still mounted there: {', '.join(left)}")
            return
        run(["rm", "-rf", "--one-file-system", str(self.path)])

    def size_mb(self, *excluded):
        command = ["du", "-sxm", str(self.path)] + [f"--exclude={self.path / e}" for e in excluded]
        return int(subprocess.run(command, capture_output=True, text=True).stdout.split()[0])

    def shell(self, script, extra_environment=()):
        environment = ["HOME=/root", "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                       "LANG=C.UTF-8", "TERM=dumb", *self.environment, *extra_environment]
        return subprocess.Popen(["chroot", str(self.path), "env", "-i", *environment, "bash", "-c", script],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                text=True, errors="replace")


class Step:
    def __init__(self, name, what):
        self.name = name
        self.what = what
        self.seconds = 0.0
        self.status = None
        self.lines = []  # (seconds since the step started, line)

    def result(self):
        return "passed" if self.status == 0 else f"FAILED (exit status {self.status})"


def run_step(root, step, script, logs, extra_environment=(), heartbeat=60):
    """Runs `script` in the root, every line to the step's log with its time, a line to the console
    every `heartbeat` seconds with the latest line."""
    log(f"{step.name}: {step.what}")
    path = logs / f"{step.name}.log"
    start = time.monotonic()
    latest = [""]
    done = threading.Event()

    def beat():
        while not done.wait(heartbeat):
            log(f"  {step.name} {time.monotonic() - start:6.0f} s: {latest[0][:110]}")

    threading.Thread(target=beat, daemon=True).start()
    with open(path, "w") as out:
        process = root.shell(script, extra_environment)
        for line in process.stdout:
            elapsed = time.monotonic() - start
            line = line.rstrip("\n")
            step.lines.append((elapsed, line))
            latest[0] = line
            out.write(f"{elapsed:8.1f} {line}\n")
            out.flush()
        step.status = process.wait()
    done.set()
    step.seconds = time.monotonic() - start
    log(f"{step.name}: {step.result()} in {step.seconds:.0f} s (log: {path})")
    return step


def last_time(step, pattern):
    times = [t for t, line in step.lines if re.search(pattern, line)]
    return times[-1] if times else None


def first_time(step, pattern):
    times = [t for t, line in step.lines if re.search(pattern, line)]
    return times[0] if times else None


def apt_figures(step, before=float("inf")):
    """apt's own counts of the step's installs up to `before` seconds: packages, download and disk space."""
    figures = []
    for at, line in step.lines:
        if at >= before:
            break
        match = re.search(r"(\d+) newly installed", line)
        if match:
            figures.append(f"{match.group(1)} packages")
        match = re.search(r"Need to get ([\d.,]+ [kMG]B)", line)
        if match:
            figures.append(f"{match.group(1)} fetched")
        match = re.search(r"After this operation, ([\d.,]+ [kMG]B) of additional disk space", line)
        if match:
            figures.append(f"{match.group(1)} on disk")
    return ", ".join(figures)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", type=Path, default=Path("/tmp/railshot-fresh/root"), help="where the root is made")
    parser.add_argument("--logs", type=Path, default=Path("/tmp/railshot-fresh/logs"), help="where the logs go")
    parser.add_argument("--branch", help="the branch to clone (default: this checkout's)")
    parser.add_argument("--suite", default="bookworm")
    parser.add_argument("--keep", action="store_true", help="leave the root in place at the end")
    args = parser.parse_args()
    if os.geteuid() != 0:
        raise SystemExit("fresh-debian: run as root (debootstrap, chroot and mounts need it)")
    branch = args.branch or subprocess.run(["git", "-C", str(REPO), "rev-parse", "--abbrev-ref", "HEAD"],
                                           capture_output=True, text=True, check=True).stdout.strip()
    commit = subprocess.run(["git", "-C", str(REPO), "rev-parse", "--short", branch],
                            capture_output=True, text=True, check=True).stdout.strip()
    root_path = args.root.resolve()
    args.logs.mkdir(parents=True, exist_ok=True)
    if shutil.which("debootstrap") is None:
        log("installing debootstrap on this machine")
        run(["apt-get", "install", "-y", "--no-install-recommends", "debootstrap"], stdout=subprocess.DEVNULL)
    environment = [f"{k}={v}" for k, v in os.environ.items() if PASSED_VARIABLES.match(k)]
    root = Root(root_path, environment)
    mirror = mirror_of_this_machine(args.suite)
    steps = []
    started = time.monotonic()
    try:
        log(f"debootstrap --variant=minbase {args.suite} into {root_path} from {mirror}")
        start = time.monotonic()
        with open(args.logs / "debootstrap.log", "w") as out:
            root.make(args.suite, mirror, out)
        debootstrap = Step("debootstrap", "a minimal Debian root")
        debootstrap.status, debootstrap.seconds = 0, time.monotonic() - start
        steps.append(debootstrap)
        log(f"debootstrap: {debootstrap.seconds:.0f} s, {root.size_mb()} MB")
        root.furnish()
        root.mount()
        # The repository as a newcomer would reach it: a remote to clone from.
        run(["git", "clone", "--quiet", "--bare", "--single-branch", "--branch", branch, str(REPO),
             str(root_path / "srv/railshot.git")])
        steps.append(run_step(root, Step("git", "apt-get install git, to clone with"),
                              "apt-get update -q && apt-get install -y -q --no-install-recommends git ca-certificates", args.logs))
        base_mb = root.size_mb("root", "srv")
        clone = "git clone -q /srv/railshot.git {0} && cd {0} && git log -1 --format='%h %s'"
        play = run_step(root, Step("play", "clone, then ./dev play (no display: the headless demo)"),
                        clone.format("/root/railshot") + " && ./dev play", args.logs)
        steps.append(play)
        native_mb = root.size_mb("root", "srv") - base_mb
        steps.append(run_step(root, Step("test", "./dev test in the same clone"), "cd /root/railshot && ./dev test", args.logs))
        ci = run_step(root, Step("ci", ".ci/run in a second clean clone"),
                      clone.format("/root/railshot-ci") + " && bash .ci/run", args.logs, ["CI=true"])
        steps.append(ci)
        all_mb = root.size_mb("root", "srv") - base_mb
    finally:
        root.unmount()
        if not args.keep and root_path.exists():
            root.remove()
    setup_end = last_time(play, r"^(setup|debian-source): ")
    build_end = first_time(play, r"^play: ")
    # The browser build's set-up is what .ci/run installs before its first step, the browser build.
    web_build = first_time(ci, r"^(\[1/|web: )")
    web_end = last_time(ci, r"^(setup|debian-source|added) ") if web_build is None else max(
        (t for t, line in ci.lines if t < web_build and re.match(r"^(setup|debian-source|added) ", line)), default=None)
    summary = [f"summary of {branch} at {commit}, {os.cpu_count()} cores, {time.monotonic() - started:.0f} s in all"]
    for step in steps:
        summary.append(f"  {step.name:12} {step.result():28} {step.seconds:7.0f} s  {step.what}")
    if setup_end is not None:
        summary.append(f"  native set-up (in ./dev play): {setup_end:.0f} s, {native_mb} MB more in the root; apt: {apt_figures(play)}")
    if build_end is not None and setup_end is not None:
        summary.append(f"  first build of the game (in ./dev play): {build_end - setup_end:.0f} s; the demo: {play.seconds - build_end:.0f} s")
    if web_end is not None:
        summary.append(f"  browser set-up (in .ci/run): {web_end:.0f} s, {all_mb - native_mb} MB more in the root; apt: {apt_figures(ci, web_build or float('inf'))}")
    (args.logs / "summary.txt").write_text("\n".join(summary) + "\n")
    log(f"{summary[0]} (logs: {args.logs}):")
    print("\n".join(summary[1:]), flush=True)
    return 0 if all(step.status == 0 for step in steps) else 1


if __name__ == "__main__":
    sys.exit(main())
