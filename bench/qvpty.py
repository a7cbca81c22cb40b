"""The built game in a pseudo-terminal, read through a small screen model.

Shared by the measuring scripts beside the benchmark (trial_times.py,
memory_peak.py, wakeups.py). Each Game gets a temporary folder with a copy
to the program and the conditions file BEDINGUN.DAT written beside it, and
runs the program in an 80 x 25 pseudo-terminal without the right to set the
clock. It ends only the process it started, by its id, and removes the
folder. Standard library only.
"""

import codecs
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import tempfile
import termios
import time

ROWS, COLS = 25, 80
RING = "0123456789abcdefghijklmnopqrstuvwxyz"

# Budget in bytes of each memory choice of the configuration page.
BUDGET = {1: 673_280, 2: 5_386_240, 3: 43_089_920, 4: 86_179_840,
          5: 172_359_680, 6: 344_719_360, 7: 689_438_720, 8: 2_007_952_544}
LABEL = {1: "1 MiB", 2: "8 MiB", 3: "64 MiB", 4: "128 MiB", 5: "256 MiB",
         6: "512 MiB", 7: "1 GiB", 8: "2 GiB"}

ESC, CTRL_C = b"\x1b", b"\x03"


class Screen:
    """An 80 x 25 character grid fed with the program's output.

    Knows what the program sends: cursor moves, erasing, attributes (which
    it ignores), private modes, UTF-8 text. Other sequences are skipped."""

    CSI_RE = re.compile(r"\x1b\[([\x30-\x3f]*)([\x20-\x2f]*)([\x40-\x7e])")

    def __init__(self):
        self.cells = [[" "] * COLS for _ in range(ROWS)]
        self.row = self.col = 0
        self.wrap = True
        self.pending = ""
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")

    def feed(self, data):
        s = self.pending + self.decoder.decode(data)
        self.pending = ""
        i, n = 0, len(s)
        while i < n:
            ch = s[i]
            if ch == "\x1b":
                if i + 1 >= n:
                    self.pending = s[i:]
                    return
                if s[i + 1] == "[":
                    m = self.CSI_RE.match(s, i)
                    if not m:
                        if re.fullmatch(r"\x1b\[[\x20-\x3f]*", s[i:]):
                            self.pending = s[i:]  # the rest comes with the next read
                            return
                        i += 2
                        continue
                    self.csi(m.group(1), m.group(3))
                    i = m.end()
                else:
                    i += 2  # a two-byte escape: nothing the grid needs
                continue
            if ch == "\r":
                self.col = 0
            elif ch == "\n":
                self.row = min(self.row + 1, ROWS - 1)
            elif ch == "\b":
                self.col = max(self.col - 1, 0)
            elif ch >= " ":
                if self.col >= COLS:
                    if self.wrap:
                        self.col = 0
                        self.row = min(self.row + 1, ROWS - 1)
                    else:
                        self.col = COLS - 1
                self.cells[self.row][self.col] = ch
                self.col += 1
            i += 1

    def csi(self, params, final):
        private = params.startswith("?")
        nums = [int(p) if p.isdigit() else 0 for p in params.lstrip("?").split(";")]
        first = nums[0] if nums else 0
        if private:
            if 7 in nums and final in "hl":
                self.wrap = final == "h"
            if 1049 in nums and final in "hl":
                self.clear()
            return
        if final in "Hf":
            r = nums[0] if len(nums) > 0 and nums[0] else 1
            c = nums[1] if len(nums) > 1 and nums[1] else 1
            self.row, self.col = min(r, ROWS) - 1, min(c, COLS) - 1
        elif final == "J":
            if first == 2 or first == 3:
                self.clear(keep_cursor=True)
            elif first == 0:
                self.erase(self.row, self.col, COLS)
                for r in range(self.row + 1, ROWS):
                    self.erase(r, 0, COLS)
        elif final == "K":
            lo, hi = {0: (self.col, COLS), 1: (0, self.col + 1)}.get(first, (0, COLS))
            self.erase(self.row, lo, hi)
        elif final == "A":
            self.row = max(self.row - max(first, 1), 0)
        elif final == "B":
            self.row = min(self.row + max(first, 1), ROWS - 1)
        elif final == "C":
            self.col = min(self.col + max(first, 1), COLS - 1)
        elif final == "D":
            self.col = max(self.col - max(first, 1), 0)
        elif final == "G":
            self.col = min(max(first, 1), COLS) - 1
        elif final == "d":
            self.row = min(max(first, 1), ROWS) - 1

    def erase(self, r, lo, hi):
        for c in range(lo, min(hi, COLS)):
            self.cells[r][c] = " "

    def clear(self, keep_cursor=False):
        for r in range(ROWS):
            self.erase(r, 0, COLS)
        if not keep_cursor:
            self.row = self.col = 0

    def text(self, col, row, length):
        """length cells from (col, row), both 1-based."""
        return "".join(self.cells[row - 1][col - 1:col - 1 + length])

    def line(self, row):
        return "".join(self.cells[row - 1]).rstrip()

    def flat(self):
        return "".join("".join(r) for r in self.cells)

    def dump(self):
        return "\n".join(self.line(r) for r in range(1, ROWS + 1))


def symbol(n):
    """The n-th symbol of the arc that starts at 0 (1-based)."""
    return RING[(n - 1) % 36]


def conditions_record(length=4, symbols=10, repetitions=False, limit=10, memory=8,
                      computer_devises=True, computer_guesses=False, fixed=True):
    """The 80-byte record of BEDINGUN.DAT; the arc runs from 0 over `symbols` symbols."""
    if limit % 10 or not 0 <= limit <= 90:
        raise ValueError("the time limit is 0 to 90 seconds in steps of ten")
    head = bytes([31, 30, limit // 10, length, memory, 10, ord("0"), ord(symbol(symbols)),
                  0, int(repetitions), 0, int(computer_devises), int(computer_guesses),
                  int(fixed)])
    return head + b" " * 66


def _end_script(signum, _frame):
    raise SystemExit(128 + signum)


class Game:
    """The program in a pseudo-terminal. Use as a context manager."""

    def __init__(self, binary, record, on_output=None):
        self.binary = os.path.realpath(binary)
        if not os.access(self.binary, os.X_OK):
            raise SystemExit(f"no program at {binary}: build it first "
                             "(cmake -S . -B build && cmake --build build -j8 "
                             "--target quorvandelmist)")
        self.dir = tempfile.mkdtemp(prefix="qv-measure-")
        shutil.copy2(self.binary, os.path.join(self.dir, "quorvandelmist"))
        with open(os.path.join(self.dir, "BEDINGUN.DAT"), "wb") as f:
            f.write(record)
        self.screen = Screen()
        self.on_output = on_output  # called with the time after each read
        self.pid = -1
        self.fd = -1
        self.status = None
        self.rusage = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self):
        # A script ended with SIGTERM unwinds too, so close() ends the program.
        if signal.getsignal(signal.SIGTERM) == signal.SIG_DFL:
            signal.signal(signal.SIGTERM, _end_script)
        # The caller's environment (a thread count, say) with a known terminal.
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        env.update(TERM="xterm", LANG="C.UTF-8")
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(self.dir)
                os.execve("/usr/bin/setpriv",
                          ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time",
                           os.path.join(self.dir, "quorvandelmist")], env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd

    def alive(self):
        if self.status is not None:
            return False
        got, status, usage = os.wait4(self.pid, os.WNOHANG)
        if got == self.pid:
            self.status, self.rusage = status, usage
            return False
        return True

    def type(self, data):
        os.write(self.fd, data)

    def pump(self, timeout):
        """Reads output for up to timeout seconds; returns after the first read."""
        try:
            ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        except InterruptedError:
            return False
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            time.sleep(min(timeout, 0.01))
            return False
        now = time.monotonic()
        self.screen.feed(data)
        if self.on_output:
            self.on_output(now)
        return True

    def wait_until(self, cond, timeout, step=0.05):
        """Pumps until cond() holds; its time (monotonic) or None after timeout."""
        end = time.monotonic() + timeout
        while True:
            if cond():
                return time.monotonic()
            left = end - time.monotonic()
            if left <= 0 or not self.alive():
                return None
            self.pump(min(step, left))

    def wait_for(self, text, timeout=10):
        return self.wait_until(lambda: text in self.screen.flat(), timeout)

    def expect(self, text, timeout=10, what=None):
        if self.wait_for(text, timeout) is None:
            raise RuntimeError(f"{what or repr(text)} did not appear within {timeout} s;"
                               f" the screen:\n{self.screen.dump()}")

    def thread_ids(self):
        try:
            return os.listdir(f"/proc/{self.pid}/task")
        except OSError:
            return []

    def status_field(self, name, task=None):
        """A field of /proc/PID/status (or of one thread's), as an integer (kB for sizes)."""
        path = f"/proc/{self.pid}/task/{task}/status" if task else f"/proc/{self.pid}/status"
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(name + ":"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def quit(self, timeout=10):
        """From the new-game question: no, then Ctrl-C on the title page."""
        self.type(b"n")
        if self.wait_for("Please choose now:", timeout) is not None:
            self.type(CTRL_C)
        self.wait_until(lambda: not self.alive(), timeout)

    def close(self):
        if self.pid > 0 and self.alive():
            os.kill(self.pid, signal.SIGKILL)
            _, self.status, self.rusage = os.wait4(self.pid, 0)
        if self.fd >= 0:
            os.close(self.fd)
            self.fd = -1
        shutil.rmtree(self.dir, ignore_errors=True)


# ------------------------------------------------------------- the way to the board

def open_conditions(game):
    """Language page (English), title page, conditions screen."""
    game.expect("To choose 'English' as language", 10, "the language page")
    game.type(b"e")
    game.expect("Please choose now:", 10, "the title page")
    game.type(b"5")
    game.expect("Shall the computer guess?", 10, "the conditions screen")


def start_game(game, computer_guesses):
    """From the conditions screen to the board; the time the board appeared."""
    shown = game.screen.text(64, 13, 3)
    if computer_guesses and shown != "Yes":
        raise RuntimeError("the program does not let the computer guess under these conditions"
                           f" (memory choice too small?):\n{game.screen.dump()}")
    game.type(b"1")
    t = game.wait_for("Game start:", 30)
    if t is None:
        raise RuntimeError(f"no board:\n{game.screen.dump()}")
    return t


def game_over(screen):
    """The game-end rows: row 19 relabelled, row 25 with the new-game question."""
    return screen.text(3, 19, 8) == "Game end" and "new game?" in screen.line(25).lower()


def trial_cells(k):
    """Row and the columns of P and Z of trial k (1..30) on the board."""
    half, i = (1, k) if k <= 15 else (2, k - 15)
    return 8 + i, (56, 76)[half - 1], (58, 78)[half - 1]


def answered(screen, k):
    row, p, z = trial_cells(k)
    return screen.text(p, row, 1).isdigit() and screen.text(z, row, 1).isdigit()


def guess_of(screen, k, length):
    row, _, _ = trial_cells(k)
    start = ((101, 141)[0 if k <= 15 else 1] - length) // 2
    return screen.text(start, row, length)


def fmt_bytes(n):
    return f"{n / 2**20:,.1f} MiB"
