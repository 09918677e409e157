#!/usr/bin/env python3
# Turns an strace log of a run (strace -f -qq -s 0 -e trace=...) into the file and terminal
# calls floor_replay makes again without any computation: the opens, reads, writes, closes,
# stats, polls, locks and sleeps of the program itself. What the dynamic loader and the C
# library do to start a process (libraries, locales) is left out: the replay starts likewise.
#   floor_record.py TRACE OPS
import re
import sys

SKIPPED = ("/lib/", "/lib64/", "/usr/lib/", "/etc/ld.so", "/usr/share/locale/",
           "/usr/lib/locale/", "/etc/localtime")
FLAGS = {"O_RDONLY": 0, "O_WRONLY": 0o1, "O_RDWR": 0o2, "O_CREAT": 0o100, "O_TRUNC": 0o1000,
         "O_APPEND": 0o2000, "O_NONBLOCK": 0o4000, "O_DIRECTORY": 0o200000,
         "O_CLOEXEC": 0o2000000, "O_NOCTTY": 0o400, "O_LARGEFILE": 0}

call = re.compile(r'^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+)')
skipped_fds = set()
out = []
for line in open(sys.argv[1], errors="replace"):
    found = call.match(line)
    if not found:
        continue
    name, args, result = found.group(1), found.group(2), int(found.group(3))
    if name == "openat":
        path = re.search(r'"((?:[^"\\]|\\.)*)"', args).group(1)
        if path.startswith(SKIPPED) and "terminfo" not in path:
            if result >= 0:
                skipped_fds.add(result)
            continue
        flags = 0
        for flag in re.split(r"[|,\s]+", args.split(",")[2]):
            flags |= FLAGS.get(flag, 0)
        out.append(f"O {result} {flags} {path}")
        if result >= 0:
            skipped_fds.discard(result)
        continue
    first = args.split(",")[0].strip()
    fd = int(first) if first.lstrip("-").isdigit() else None
    if fd is not None and fd in skipped_fds:
        if name == "close":
            skipped_fds.discard(fd)
        continue
    if name == "read" and result >= 0:
        out.append(f"R {fd} {result}")
    elif name == "write" and result >= 0:
        out.append(f"W {fd} {result}")
    elif name == "close":
        out.append(f"C {fd}")
    elif name in ("newfstatat", "statx"):
        path = re.search(r'"((?:[^"\\]|\\.)*)"', args)
        if path and path.group(1):
            out.append(f"S {path.group(1)}")
    elif name in ("clock_nanosleep", "nanosleep"):
        sec = int(re.search(r"tv_sec=(\d+)", args).group(1))
        nsec = int(re.search(r"tv_nsec=(\d+)", args).group(1))
        out.append(f"Z {sec * 1000000000 + nsec}")
    elif name == "poll":
        timeout = int(args.rsplit(",", 1)[1])
        out.append(f"P 0 {max(timeout, 0)}")
    elif name == "flock":
        out.append(f"L {fd}")
open(sys.argv[2], "w").write("\n".join(out) + "\n")
