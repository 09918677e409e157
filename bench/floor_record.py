#!/usr/bin/env python3
# Turns an strace log of a run into the binary record floor_replay makes again without any
# computation: every system call the program made once the dynamic loader had started it, with
# the bytes of every write and the terminal modes it set. The log must come from
#   strace -f -qq -s 0 -v -X raw -e write=all -o TRACE PROGRAM ...
# Left out are the loader's start (up to its first munmap, the release of its library cache:
# the replay is linked to the same libraries and starts the same way) and the calls that manage
# the process's own memory and threads (brk, anonymous mmap, mprotect, futex, getrandom): the
# computation's, not its input and output. Any other call with no replay stops the recording.
#   floor_record.py TRACE RECORD
import re
import struct
import sys

MAGIC = b"VQFLOOR1"
OPENAT, CLOSE, READ, PREAD, WRITE, FSTATAT, IOCTL, POLL, SLEEP, SIGACTION, FLOCK, FCNTL, \
    GETDENTS, ACCESS, READLINK, IDENTITY, MMAP, MUNMAP, LSEEK, SOCKET, BIND, PRLIMIT = \
    range(1, 23)
NO_ACTION = 255  # sigaction with no new action: a query
AT_FDCWD = -100
MAP_ANONYMOUS = 0x20
IDENTITY_CALLS = {"getuid": 102, "getgid": 104, "geteuid": 107, "getegid": 108, "getpid": 39}
SKIPPED = {"brk", "mprotect", "madvise", "futex", "getrandom", "exit_group", "exit"}
# ioctl requests whose third argument the program hands in; the others only take a result.
TCGETS, TCSETS, TCSETSW, TCSETSF, TIOCGWINSZ, TIOCSWINSZ, FIONREAD = \
    0x5401, 0x5402, 0x5403, 0x5404, 0x5413, 0x5414, 0x541B
OUTPUT_IOCTLS = {TCGETS, TIOCGWINSZ, FIONREAD}
TERMIOS_IOCTLS = {TCSETS, TCSETSW, TCSETSF}

call_line = re.compile(r"^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+|0x[0-9a-f]+|\?)")
dump_line = re.compile(r"^ \| [0-9a-f]+  (.*)$")


def split_args(text):
    """The arguments of a call at the top level: commas inside braces, brackets or strings
    do not split."""
    args, depth, start, quoted, escaped = [], 0, 0, False, False
    for at, ch in enumerate(text):
        if quoted:
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                quoted = False
        elif ch == '"':
            quoted = True
        elif ch in "{[":
            depth += 1
        elif ch in "}]":
            depth -= 1
        elif ch == "," and depth == 0:
            args.append(text[start:at].strip())
            start = at + 1
    args.append(text[start:].strip())
    return args


def number(text):
    """A number as strace -X raw prints it: decimal, hexadecimal, octal or an OR of them."""
    value = 0
    for part in text.split("|"):
        part = part.strip()
        if re.fullmatch(r"0[0-7]+", part):
            value |= int(part, 8)
        else:
            value |= int(part, 0)
    return value


def string(text):
    found = re.match(r'"((?:[^"\\]|\\.)*)"', text)
    if not found:
        raise ValueError(f"no string in {text!r}")
    return found.group(1).encode("latin-1").decode("unicode_escape").encode("latin-1")


def fields(text):
    """The fields of a struct as strace prints it: {name=value, ...}."""
    return dict(part.split("=", 1) for part in split_args(text.strip()[1:-1]))


def termios(text):
    f = fields(text)
    cc = [number(entry.split("=", 1)[1]) for entry in split_args(f["c_cc"].strip()[1:-1])]
    if len(cc) != 19:
        raise ValueError(f"c_cc of {len(cc)} entries")
    return struct.pack("<IIIIB19B", number(f["c_iflag"]), number(f["c_oflag"]),
                       number(f["c_cflag"]), number(f["c_lflag"]), number(f["c_line"]), *cc)


def signal_mask(text):
    text = text.strip()
    if text.startswith("~"):
        raise ValueError(f"inverted signal set {text}")
    mask = 0
    for sig in text[1:-1].split():
        mask |= 1 << (int(sig) - 1)
    return mask


def sized(data):
    return struct.pack("<I", len(data)) + data


class Recorder:
    def __init__(self):
        self.out = bytearray()
        self.count = 0
        self.file_maps = set()

    def add(self, kind, fmt, *values, data=None, path=None):
        self.out += struct.pack("<B" + fmt, kind, *values)
        if data is not None:
            self.out += sized(data)
        if path is not None:
            # Ended by a NUL, so the replay hands the kernel the record's own bytes.
            self.out += sized(path + b"\0")
        self.count += 1

    def call(self, name, args, result):
        a = split_args(args)
        if name == "openat":
            mode = number(a[3]) if len(a) > 3 else 0
            self.add(OPENAT, "iiii", number(a[0]), number(a[2]), mode, result, path=string(a[1]))
        elif name == "close":
            self.add(CLOSE, "ii", number(a[0]), result)
        elif name == "read":
            self.add(READ, "iIi", number(a[0]), number(a[2]), result)
        elif name == "pread64":
            self.add(PREAD, "iIqi", number(a[0]), number(a[2]), number(a[3]), result)
        elif name == "write":
            return ("write", number(a[0]), result)
        elif name == "newfstatat":
            self.add(FSTATAT, "iii", number(a[0]), number(a[3]), result, path=string(a[1]))
        elif name == "ioctl":
            request = number(a[1])
            if request in TERMIOS_IOCTLS:
                given = termios(a[2])
            elif request == TIOCSWINSZ:
                f = fields(a[2])
                given = struct.pack("<HHHH", *(number(f[k]) for k in
                                               ("ws_row", "ws_col", "ws_xpixel", "ws_ypixel")))
            elif request in OUTPUT_IOCTLS:
                given = b""
            else:
                raise ValueError(f"ioctl request {request:#x} has no replay")
            self.add(IOCTL, "iIi", number(a[0]), request, result, data=given)
        elif name == "poll":
            fds = b"".join(struct.pack("<ihh", number(f["fd"]), number(f["events"]), 0)
                           for f in (fields(entry) for entry in split_args(a[0][1:-1]) if entry))
            self.add(POLL, "ii", number(a[2]), result, data=fds)
        elif name in ("clock_nanosleep", "nanosleep"):
            clock, flags, wait = (number(a[0]), number(a[1]), a[2]) if name == "clock_nanosleep" \
                else (0, 0, a[0])
            f = fields(wait)
            self.add(SLEEP, "iiq", clock, flags,
                     number(f["tv_sec"]) * 1000000000 + number(f["tv_nsec"]))
        elif name == "rt_sigaction":
            if a[1] == "NULL":
                self.add(SIGACTION, "iBQQB", number(a[0]), NO_ACTION, 0, 0, a[2] != "NULL")
            else:
                f = fields(a[1])
                handler = number(f["sa_handler"])
                self.add(SIGACTION, "iBQQB", number(a[0]), handler if handler < 2 else 2,
                         signal_mask(f["sa_mask"]), number(f["sa_flags"]), a[2] != "NULL")
        elif name == "flock":
            self.add(FLOCK, "iii", number(a[0]), number(a[1]), result)
        elif name == "fcntl":
            self.add(FCNTL, "iiqi", number(a[0]), number(a[1]), number(a[2]) if len(a) > 2 else 0,
                     result)
        elif name == "getdents64":
            self.add(GETDENTS, "iIi", number(a[0]), number(a[2]), result)
        elif name == "access":
            self.add(ACCESS, "ii", number(a[1]), result, path=string(a[0]))
        elif name == "readlink":
            self.add(READLINK, "Ii", number(a[2]), result, path=string(a[0]))
        elif name in IDENTITY_CALLS:
            self.add(IDENTITY, "i", IDENTITY_CALLS[name])
        elif name == "mmap":
            flags, fd = number(a[3]), number(a[4])
            if flags & MAP_ANONYMOUS:
                return None
            self.file_maps.add(result)
            self.add(MMAP, "iQiiqQ", fd, number(a[1]), number(a[2]), flags, number(a[5]), result)
        elif name == "munmap":
            if number(a[0]) in self.file_maps:
                self.add(MUNMAP, "QQ", number(a[0]), number(a[1]))
        elif name == "lseek":
            self.add(LSEEK, "iqi", number(a[0]), number(a[1]), number(a[2]))
        elif name == "socket":
            self.add(SOCKET, "iiii", number(a[0]), number(a[1]), number(a[2]), result)
        elif name == "bind":
            # Only the local sockets' addresses: a family and a path, "@" before an abstract one.
            f = fields(a[1])
            path = f["sun_path"]
            abstract = path.startswith("@")
            name_bytes = (b"\0" if abstract else b"") + string(path[1:] if abstract else path)
            self.add(BIND, "iHIi", number(a[0]), number(f["sa_family"]), number(a[2]), result,
                     data=name_bytes)
        elif name == "prlimit64":
            # The run's own limits: read (and where soft and hard are one, the soft lowered).
            given = a[2] != "NULL"
            f = fields(a[2]) if given else {"rlim_cur": "0", "rlim_max": "0"}
            self.add(PRLIMIT, "iiBQQBi", number(a[0]), number(a[1]), given, number(f["rlim_cur"]),
                     number(f["rlim_max"]), a[3] != "NULL", result)
        elif name not in SKIPPED:
            raise ValueError(f"{name} has no replay")
        return None


def main():
    recorder = Recorder()
    started = False
    pending = None  # a write whose bytes the dump lines that follow it give
    data = bytearray()

    def finish_write():
        nonlocal pending, data
        if pending:
            _, fd, result = pending
            recorder.add(WRITE, "ii", fd, result, data=bytes(data))
        pending, data = None, bytearray()

    for number_, line in enumerate(open(sys.argv[1], encoding="latin-1"), 1):
        dump = dump_line.match(line)
        if dump:
            if pending:
                data += bytes.fromhex("".join(dump.group(1)[:49].split()))
            continue
        finish_write()
        found = call_line.match(line)
        if not found:
            continue
        name, args, result = found.group(1), found.group(2), found.group(3)
        if not started:
            started = name == "munmap"
            continue
        result = 0 if result == "?" else int(result, 0)
        try:
            pending = recorder.call(name, args, result)
        except (ValueError, KeyError, IndexError) as error:
            sys.exit(f"floor_record.py: line {number_}: {error}: {line.strip()[:200]}")
    finish_write()
    if not started:
        sys.exit("floor_record.py: the trace shows no start-up to leave out (no munmap)")
    with open(sys.argv[2], "wb") as out:
        out.write(MAGIC + struct.pack("<I", recorder.count) + recorder.out)


main()
