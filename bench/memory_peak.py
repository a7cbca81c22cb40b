#!/usr/bin/env python3
"""Peak memory of the game against the budget of each memory choice.

For each choice 1..8 of the configuration page it picks the conditions
whose candidate store comes nearest to the budget (by the sizing and
feasibility rules of the candidate store: node size rounded up to 16
bytes, the fixed limits by length, the variable-code check), writes them
into BEDINGUN.DAT, runs the built program in an 80 x 25 pseudo-terminal
(qvpty.py) with the computer guessing against its own secret, lets it
prepare and play a few trials, ends the game with Esc and reads the peak
resident memory of the process during the game: VmHWM of /proc/PID/status,
sampled while it runs and read once more at the game-end rows. ru_maxrss of
the ended child, the peak of its whole life, way out included, is printed
beside it. The memory the process
holds at the conditions screen, before the game (program, libraries,
start-up tables), is printed beside it, and the game's part: peak - that.

  bench/memory_peak.py                  # choices 1..8 (choice 8 needs some 2 GB and minutes)
  bench/memory_peak.py --quick          # choices 1..5
  bench/memory_peak.py --choices 7 8 [--trials 3] [--variable] [--binary build/quorvandelmist]
  bench/memory_peak.py --length 8 --symbols 9 [--repetitions yes] [--choices 8]

Target: peak at most the budget + 16 MiB.
"""

import argparse
import math
import os
import sys
import time

sys.dont_write_bytecode = True  # no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qvpty  # noqa: E402

SLACK = 16 * 2**20
MEMGES_CAP = 2_007_952_544
GUESS_LIMIT = {5: 31, 6: 18, 7: 13, 8: 9, 9: 7}  # largest symbol count the computer guesses


def roundup16(x):
    return (x + 15) // 16 * 16


def variable_code_possible(n, f, rep):
    if n == 6:
        return not ((rep and f > 22) or f > 25)
    if n == 7:
        return not ((rep and f > 14) or f > 17)
    if n == 8:
        return not ((rep and f > 9) or f > 13)
    if n == 9:
        return not ((rep and f > 7) or f > 11)
    return True


def largest_store(choice):
    """(store bytes, length, symbols, repetitions) of the largest store the choice admits."""
    usable = min(qvpty.BUDGET[choice] // 16 * 16, MEMGES_CAP)
    best = None
    for n in range(2, 10):
        for f in range(2, 37):
            if f > GUESS_LIMIT.get(n, 36):
                continue
            for rep in (True, False):
                if (not rep and f < n) or not variable_code_possible(n, f, rep):
                    continue
                secrets = f ** n if rep else math.perm(f, n)
                if roundup16(n + 9) * secrets > usable:
                    continue
                size = roundup16(n + 12 + f) * f ** n
                if size <= usable and (best is None or size > best[0]):
                    best = (size, n, f, rep)
    return best


def measure(a, choice):
    if a.length:
        n, f, rep = a.length, a.symbols, a.repetitions == "yes"
        store = roundup16(n + 12 + f) * f ** n
    else:
        store, n, f, rep = largest_store(choice)
    budget = qvpty.BUDGET[choice]
    record = qvpty.conditions_record(n, f, rep, a.limit, choice, computer_devises=True,
                                     computer_guesses=True, fixed=not a.variable)
    hwm = [0]

    def sample(_now, last=[0.0]):  # noqa: B006 (the time of the last sample)
        now = time.monotonic()
        if now - last[0] >= 0.1:
            last[0] = now
            v = game.status_field("VmHWM")
            if v:
                hwm[0] = max(hwm[0], v * 1024)

    game = qvpty.Game(a.binary, record, on_output=sample)
    with game:
        qvpty.open_conditions(game)
        before = (game.status_field("VmHWM") or 0) * 1024
        t0 = qvpty.start_game(game, True)
        k = 1
        while k <= a.trials:
            done = game.wait_until(lambda: qvpty.answered(game.screen, k)
                                   or qvpty.game_over(game.screen), a.trial_timeout)
            if done is None or qvpty.game_over(game.screen):
                break
            k += 1
        if not qvpty.game_over(game.screen):
            game.type(qvpty.ESC)
            game.wait_until(lambda: qvpty.game_over(game.screen), a.esc_timeout)
        v = game.status_field("VmHWM")
        if v:
            hwm[0] = max(hwm[0], v * 1024)
        took = time.monotonic() - t0
        played = sum(1 for j in range(1, 31) if qvpty.answered(game.screen, j))
        ended = qvpty.game_over(game.screen)
        if ended:
            game.quit()
        elif game.alive():
            print(f"  no game-end rows after the Esc; row 25: {game.screen.line(25).strip()}")
        else:
            print(f"  the program ended by itself during the game (wait status {game.status})")
    maxrss = game.rusage.ru_maxrss * 1024 if game.rusage else 0
    peak = hwm[0]
    target = budget + SLACK
    rep_text = "with" if rep else "without"
    ok = "ok" if peak <= target else "OVER"
    print(f"choice {choice} ({qvpty.LABEL[choice]}): {n} of {f} {rep_text} repetitions,"
          f" store {f ** n:,} nodes x {roundup16(n + 12 + f)} B = {qvpty.fmt_bytes(store)}"
          f" ({100 * store / budget:.1f} % of the budget); {played} trials in {took:.1f} s")
    print(f"  peak {qvpty.fmt_bytes(peak)} (VmHWM; ru_maxrss after the end"
          f" {qvpty.fmt_bytes(maxrss)}), before the game {qvpty.fmt_bytes(before)}"
          f" (the game's part {qvpty.fmt_bytes(peak - before)},"
          f" {(peak - before) / budget:.2f} of the budget);"
          f" budget {qvpty.fmt_bytes(budget)}, ratio peak/budget {peak / budget:.2f};"
          f" target <= budget + 16 MiB = {qvpty.fmt_bytes(target)}"
          f" (ratio {peak / target:.2f}) {ok}", flush=True)
    return choice, peak, before, budget, target


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", default="build/quorvandelmist")
    ap.add_argument("--choices", type=int, nargs="+", choices=range(1, 9))
    ap.add_argument("--length", type=int, help="these conditions instead of the largest store")
    ap.add_argument("--symbols", type=int)
    ap.add_argument("--repetitions", choices=["yes", "no"], default="yes")
    ap.add_argument("--trials", type=int, default=3, help="trials before the Esc")
    ap.add_argument("--limit", type=int, default=10, help="time limit, seconds")
    ap.add_argument("--variable", action="store_true",
                    help="the computer guesses against its own variable answer code")
    ap.add_argument("--trial-timeout", type=float, default=240)
    ap.add_argument("--esc-timeout", type=float, default=180)
    ap.add_argument("--quick", action="store_true", help="choices 1..5, two trials")
    a = ap.parse_args()
    if (a.length is None) != (a.symbols is None):
        ap.error("--length and --symbols go together")
    choices = a.choices or ([8] if a.length else range(1, 6) if a.quick else range(1, 9))
    if a.quick:
        a.trials = min(a.trials, 2)
    rows = []
    for c in choices:
        try:
            rows.append(measure(a, c))
        except RuntimeError as e:
            print(f"choice {c}: failed: {e}")
    print("\nsummary: choice, peak, budget, peak/budget, (peak - before the game)/budget,"
          " target (budget + 16 MiB), peak/target")
    for c, peak, before, budget, target in rows:
        print(f"  {c}  {qvpty.fmt_bytes(peak):>12}  {qvpty.fmt_bytes(budget):>12}"
              f"  {peak / budget:5.2f}  {(peak - before) / budget:5.2f}"
              f"  {qvpty.fmt_bytes(target):>12}  {peak / target:5.2f}"
              f"  {'ok' if peak <= target else 'OVER'}")


if __name__ == "__main__":
    main()
