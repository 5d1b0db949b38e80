#!/usr/bin/env python3
"""Reads a process tree from /proc: a root process, every descendant of it and every process
in its process group (the engine's helpers may be re-parented, never re-grouped).

  proctree.py pids ROOT             the tree's process ids, one a line
  proctree.py measure ROOT SECONDS  CPU of the tree over SECONDS, then its PSS:
                                    prints "cpu_pct X" (percent of one core), "pss_mb Y",
                                    "procs N"; one line per process on stderr
"""
import os
import sys
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")


def read_stat(pid):
    """(ppid, pgrp, state, utime+stime, starttime) or None when the process is gone."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            data = f.read().decode("ascii", "replace")
    except OSError:
        return None
    fields = data[data.rindex(")") + 2:].split()
    # fields[0] is field 3 (state); utime and stime are fields 14 and 15, starttime 22.
    return (int(fields[1]), int(fields[2]), fields[0], int(fields[11]) + int(fields[12]),
            int(fields[19]))


def label(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            args = f.read().split(b"\0")
    except OSError:
        return "?"
    name = os.path.basename(args[0].decode(errors="replace")) if args else "?"
    for a in args[1:]:
        if a.startswith(b"--type="):
            return f"{name}[{a[7:].decode(errors='replace')}]"
    return name


def tree(root):
    """{pid: stat} of the live (non-zombie) processes of the tree."""
    stats = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            s = read_stat(int(entry))
            if s is not None:
                stats[int(entry)] = s
    members = set()
    if root in stats:
        members.add(root)
        children = {}
        for pid, s in stats.items():
            children.setdefault(s[0], []).append(pid)
        todo = [root]
        while todo:
            for child in children.get(todo.pop(), []):
                if child not in members:
                    members.add(child)
                    todo.append(child)
    members |= {pid for pid, s in stats.items() if s[1] == root}
    return {pid: stats[pid] for pid in members if stats[pid][2] != "Z"}


def maps_engine(pid):
    try:
        with open(f"/proc/{pid}/maps") as f:
            return any("libQt6WebEngineCore" in line for line in f)
    except OSError:
        return False


def others_sharing(members):
    """Processes outside the tree that map the engine library: they share its pages, so they
    lower the tree's PSS while they run. Worth knowing on a shared machine."""
    return sum(1 for e in os.listdir("/proc")
               if e.isdigit() and int(e) not in members and maps_engine(int(e)))


def pss_kb(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "pids":
        for pid in sorted(tree(int(sys.argv[2]))):
            print(pid)
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "measure":
        root, seconds = int(sys.argv[2]), float(sys.argv[3])
        before = tree(root)
        t0 = time.monotonic()
        time.sleep(seconds)
        after = tree(root)
        elapsed = time.monotonic() - t0
        total_ticks = 0
        total_pss = 0
        names = {pid: label(pid) for pid in after}
        for pid, s in after.items():
            # The engine's zygote forks the renderers, which keep its command line.
            if names[pid].endswith("[zygote]") and names.get(s[0], "").endswith("[zygote]"):
                names[pid] = names[pid][:-len("[zygote]")] + "[renderer]"
        for pid, s in sorted(after.items()):
            old = before.get(pid)
            # A process that started inside the window counts from its start.
            ticks = s[3] - (old[3] if old and old[4] == s[4] else 0)
            pss = pss_kb(pid)
            total_ticks += ticks
            total_pss += pss
            print(f"  {pid:>7} <{s[0]:>7} {names[pid]:<34} cpu {100.0 * ticks / CLK_TCK / elapsed:6.2f} %"
                  f"  pss {pss / 1024:7.1f} MB", file=sys.stderr)
        gone = sorted(set(before) - set(after))
        if gone:
            print(f"  ended during the window: {gone}", file=sys.stderr)
        sharing = others_sharing(set(after))
        if sharing:
            print(f"  {sharing} other processes map the engine library (PSS shares drop)",
                  file=sys.stderr)
        print(f"cpu_pct {100.0 * total_ticks / CLK_TCK / elapsed:.3f}")
        print(f"pss_mb {total_pss / 1024:.1f}")
        print(f"procs {len(after)}")
        return 0 if root in after else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
