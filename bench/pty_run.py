#!/usr/bin/env python3
# Runs a command in a pseudo-terminal of 80x25, types the bytes of a file at it and reads all it
# writes until it ends. Prints the wall time and the bytes it sent to the terminal.
#   pty_run.py KEYS COMMAND...
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

keys = open(sys.argv[1], "rb").read()
pid, master = pty.fork()
if pid == 0:
    os.execvp(sys.argv[2], sys.argv[2:])
fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
start = time.monotonic()
os.write(master, keys)
sent = 0
while True:
    ready, _, _ = select.select([master], [], [], 30)
    if not ready:
        break
    try:
        data = os.read(master, 65536)
    except OSError:
        break
    if not data:
        break
    sent += len(data)
os.waitpid(pid, 0)
print(f"{time.monotonic() - start:.2f} {sent}")
