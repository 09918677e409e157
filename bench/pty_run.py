#!/usr/bin/env python3
# Runs a command in a pseudo-terminal of 80x25, types the bytes of a file at it and reads all it
# writes until it ends. Prints the wall time and the bytes it sent to the terminal; --output
# keeps those bytes in a file, --times writes the command's own wall, user and system seconds
# (from its start to its end, as the kernel counted them) to a file. --pace SECONDS types the
# keys one at a time, each once the command has written nothing for that long, as a person
# answers what the screen shows; without it they are typed all at once, ahead of the screens.
#   pty_run.py [--output FILE] [--times FILE] [--pace SECONDS] KEYS COMMAND...
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

args = sys.argv[1:]
options = {}
while args and args[0] in ("--output", "--times", "--pace"):
    options[args[0]] = args[1]
    args = args[2:]
keys = open(args[0], "rb").read()
output = open(options["--output"], "wb") if "--output" in options else None
start = time.monotonic()
pid, master = pty.fork()
if pid == 0:
    os.execvp(args[1], args[1:])
fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
pace = float(options["--pace"]) if "--pace" in options else None
if pace is None:
    os.write(master, keys)
    keys = b""
sent = 0
while True:
    ready, _, _ = select.select([master], [], [], pace if keys else 30)
    if not ready:
        if keys:
            os.write(master, keys[:1])
            keys = keys[1:]
            continue
        break
    try:
        data = os.read(master, 65536)
    except OSError:
        break
    if not data:
        break
    sent += len(data)
    if output:
        output.write(data)
_, _, usage = os.wait4(pid, 0)
wall = time.monotonic() - start
if "--times" in options:
    with open(options["--times"], "w") as times:
        times.write(f"{wall:.6f} {usage.ru_utime:.6f} {usage.ru_stime:.6f}\n")
print(f"{wall:.2f} {sent}")
