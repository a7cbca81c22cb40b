#!/usr/bin/env python3
"""Wake-ups per second of the game while it waits.

Runs the built program in an 80 x 25 pseudo-terminal (qvpty.py) and, in
each waiting state, reads voluntary_ctxt_switches + nonvoluntary_ctxt_switches
of every thread in /proc/PID/task/*/status at the start and at the end of
the measuring time (a thread that appears meanwhile counts from zero), and
the processor ticks of /proc/PID/stat. The states:
  board   the board with the clock running, waiting for a person's guess
  answer  the board with the clock running, the computer's first guess
          shown, waiting for a person's typed answer
  title   the title page (no clock), for comparison

  bench/wakeups.py                      # all three states, 10 s each
  bench/wakeups.py --quick              # the board, 5 s
  bench/wakeups.py --states board --seconds 20 [--binary build/quorvandelmist]

Target: at most 2 wake-ups a second while the clock runs and the program waits.
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qvpty  # noqa: E402

TARGET = 2.0


def switches(game):
    """Context switches per thread id."""
    out = {}
    for tid in game.thread_ids():
        v = game.status_field("voluntary_ctxt_switches", tid)
        n = game.status_field("nonvoluntary_ctxt_switches", tid)
        if v is not None and n is not None:
            out[tid] = (v, n)
    return out


def ticks(game):
    try:
        with open(f"/proc/{game.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime
    except (OSError, IndexError, ValueError):
        return 0


def reach(game, state):
    """From the start to the waiting state."""
    if state == "title":
        game.expect("To choose 'English' as language", 10, "the language page")
        game.type(b"e")
        game.expect("Please choose now:", 10, "the title page")
        return
    qvpty.open_conditions(game)
    qvpty.start_game(game, state == "answer")
    if state == "answer":
        # The first guess is on the board; the program waits for P.
        if game.wait_until(lambda: qvpty.guess_of(game.screen, 1, 4).strip(), 30) is None:
            raise RuntimeError(f"no first guess:\n{game.screen.dump()}")
    game.wait_until(lambda: False, 1.0)  # let the start settle


def measure(a, state):
    record = qvpty.conditions_record(4, 10, False, 10, 8,
                                     computer_devises=state != "answer",
                                     computer_guesses=state == "answer")
    with qvpty.Game(a.binary, record) as game:
        reach(game, state)
        s0, c0, t0 = switches(game), ticks(game), time.monotonic()
        game.wait_until(lambda: False, a.seconds)  # keeps reading what the program writes
        s1, c1, t1 = switches(game), ticks(game), time.monotonic()
        clock = game.screen.text(2, 20, 36).strip()
    span = t1 - t0
    per_thread = {tid: (v - s0.get(tid, (0, 0))[0], n - s0.get(tid, (0, 0))[1])
                  for tid, (v, n) in s1.items()}
    total = sum(v + n for v, n in per_thread.values())
    rate = total / span
    hz = os.sysconf("SC_CLK_TCK")
    cpu = 100 * (c1 - c0) / hz / span
    what = {"board": "board, clock running, waiting for a guess",
            "answer": "board, clock running, waiting for a typed answer",
            "title": "title page, no clock"}[state]
    target = f"(target <= {TARGET:g}/s) {'ok' if rate <= TARGET else 'OVER'}" \
        if state != "title" else ""
    print(f"{what}: {rate:.1f} wake-ups/s over {span:.1f} s {target}".rstrip())
    detail = ", ".join(f"thread {tid}: {v} voluntary + {n} involuntary"
                       for tid, (v, n) in sorted(per_thread.items(), key=lambda x: int(x[0])))
    shown = f"; clock row 20 at the end: {clock}" if state != "title" else ""
    print(f"  {len(per_thread)} thread(s): {detail}; processor {cpu:.2f} % of a core{shown}",
          flush=True)
    return state, rate


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", default="build/quorvandelmist")
    ap.add_argument("--states", nargs="+", choices=["board", "answer", "title"],
                    default=["board", "answer", "title"])
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--quick", action="store_true", help="the board only, 5 s")
    a = ap.parse_args()
    if a.quick:
        a.states, a.seconds = ["board"], min(a.seconds, 5)
    for state in a.states:
        try:
            measure(a, state)
        except RuntimeError as e:
            print(f"{state}: failed: {e}")


if __name__ == "__main__":
    main()
