#!/usr/bin/env python3
"""Time limit, clock and Esc latency of the computer's trials, seen from outside.

Runs the built program in an 80 x 25 pseudo-terminal (qvpty.py) with the
computer guessing against its own secret (fixed, or with --variable its
variable answer code), the conditions written straight into BEDINGUN.DAT.
For each computer trial it reports:
  - the time from the answer before it (the board, for trial 1, so that
    one includes the preparation) to its answer on the board;
  - the longest stretch in which the board's clock rows (17 to 23) did not
    change; they must change every second;
then, at the first trial after the timed ones, it sends Esc a moment into
the computation and reports the time until the game-end rows (row 19
"Game end", row 25 "New game?") are on the screen. With --esc-prep (always in
the full set) two more runs send Esc half a second into the longest
stand-still of the first run's trial 1 (the preparation) and trial 2 (the
first search), or half the trial's time when it had none: where a key
waits longest. With --person-variable (always in the full set) two more
runs time the preparation of the variable code against a person and end it
with Esc in the same way.

  bench/trial_times.py                  # 8 of 9, 7 of 13, 5 of 31, 6 of 18: three runs each
  bench/trial_times.py --quick          # 7 of 9: the same three runs, two trials timed (~30 s)
  bench/trial_times.py --length 8 --symbols 9 --repetitions yes --limit 10 --memory 8
      [--variable] [--trials 5 | --whole] [--esc-after 1.0] [--esc-prep]
      [--person-variable] [--opening P/S] [--binary build/quorvandelmist]

Targets: every trial from trial 2 on within the limit + 0.3 s (the
program counts a trial's limit from the answer before it, so what is left
is the end of the search and the drawing of its answer); trial 1, the
preparation and the opening guess, which no limit cuts, within the limit +
1 s; the clock still for at most 1.1 s (a second and the 0.1 s any key may
take); Esc within 0.1 s. The load average of the machine is printed before
each run and with the summary: the figures mean little without it.
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qvpty  # noqa: E402

CLOCK_TARGET = 1.1
LIMIT_MARGIN = 0.3      # seconds past the limit a searched trial may take
PREPARATION_MARGIN = 1.0
KEY_TARGET = 0.1
FULL_SET = [(8, 9), (7, 13), (5, 31), (6, 18)]
QUICK_SET = [(7, 9)]
AIMED = " (0.5 s into its longest stand-still in the first run, or half its time)"


class OtherOpening(Exception):
    """The opening guess had another answer than the one asked for."""


class ClockWatch:
    """Times at which the clock rows of the board changed."""

    def __init__(self):
        self.game = None
        self.last = None
        self.changes = []
        self.on = False
        self.threads = 0
        self.sampled = 0.0

    def __call__(self, now):
        if not self.on:
            return
        if now - self.sampled >= 0.2:
            self.sampled = now
            self.threads = max(self.threads, len(self.game.thread_ids()))
        s = self.game.screen
        snap = "".join(s.text(1, r, 38) for r in range(17, 24))
        if snap != self.last:
            self.last = snap
            self.changes.append(now)

    def start(self, t):
        self.on = True
        self.changes = [t]

    def stop(self, t):
        if self.on:
            self.changes.append(t)  # the stretch up to the end counts too
        self.on = False


def describe(a):
    rep = "with" if a.repetitions else "without"
    code = "its variable code" if a.variable else "its fixed secret"
    limit = f"{a.limit} s" if a.limit else "none"
    return (f"{a.length} of {a.symbols} symbols (0..{qvpty.symbol(a.symbols)}) {rep} repetitions,"
            f" time limit {limit}, memory choice {a.memory} ({qvpty.LABEL[a.memory]}),"
            f" the computer against {code}")


def load():
    """The machine's load averages over 1, 5 and 15 minutes."""
    one, five, fifteen = os.getloadavg()
    return f"load average {one:.1f}, {five:.1f}, {fifteen:.1f}"


def verdict(ok):
    return "ok" if ok else "OVER"


def longest_gap(watch, lo, hi):
    """(length, begin, end) of the longest stand-still overlapping lo..hi."""
    c = watch.changes
    if c and hi != float("inf") and hi > c[-1]:
        c = c + [hi]  # the stretch still open at hi
    gaps = [(b - x, x, b) for x, b in zip(c, c[1:])
            if x < hi and b > lo]
    return max(gaps, default=(0.0, lo, lo))


def run(a, esc_trial, esc_after, figures, note="", timing=True):
    """One game. Trials before esc_trial are timed; esc_after seconds into trial
    esc_trial (1: the preparation) Esc is sent. A trial that ends before its
    Esc moves the Esc to the next trial, half as far in. esc_trial None: the
    whole game, no Esc. Adds summary figures (of the timed trials only when
    timing). Returns [(trial, seconds, (gap, from, to) relative to the
    trial's start)]."""
    tag = f"{a.length} of {a.symbols}"
    record = qvpty.conditions_record(a.length, a.symbols, a.repetitions, a.limit, a.memory,
                                     computer_devises=True, computer_guesses=True,
                                     fixed=not a.variable)
    watch = ClockWatch()
    limit_target = a.limit + LIMIT_MARGIN if a.limit else None
    first_target = a.limit + PREPARATION_MARGIN if a.limit else None
    trials = []
    esc_result = None
    with qvpty.Game(a.binary, record, on_output=watch) as game:
        watch.game = game
        qvpty.open_conditions(game)
        if a.variable and game.screen.text(30, 19, 3) == "Yes":
            print("  note: the program keeps the code fixed under these conditions")
        t_board = qvpty.start_game(game, True)
        watch.start(t_board)
        over = lambda: qvpty.game_over(game.screen)  # noqa: E731
        prev, k = t_board, 1
        while k <= 30:
            done = lambda: qvpty.answered(game.screen, k) or over()  # noqa: E731
            if esc_trial is not None and k >= esc_trial:
                t = game.wait_until(done, max(prev + esc_after - time.monotonic(), 0))
                if t is None and game.alive():
                    t_esc = time.monotonic()
                    game.type(qvpty.ESC)
                    t_end = wait_end(game, a.esc_timeout)
                    watch.stop(t_end or time.monotonic())
                    gap = longest_gap(watch, prev, float("inf"))
                    where = "trial 1, the preparation" if k == 1 else f"trial {k}"
                    print(f"  Esc {t_esc - prev:.2f} s into {where}{note}: ", end="")
                    if t_end is None:
                        print("no game-end rows"
                              f" (target <= {KEY_TARGET} s) OVER; {what_is_left(game)}")
                    else:
                        print(f"game end after {t_end - t_esc:.3f} s"
                              f" (target <= {KEY_TARGET} s) {verdict(t_end - t_esc <= KEY_TARGET)}")
                    print(f"    clock still for at most {gap[0]:.2f} s in that trial"
                          f" (target <= {CLOCK_TARGET} s) {verdict(gap[0] <= CLOCK_TARGET)}")
                    esc_result = (f"Esc {t_esc - prev:.1f} s into {'the preparation' if k == 1 else f'trial {k}'}",
                                  None if t_end is None else t_end - t_esc)
                    figures.append((tag, f"clock still, {esc_result[0]}", gap[0], CLOCK_TARGET))
                    break
                esc_after = max(esc_after / 2, 0.05)
            t = game.wait_until(done, a.trial_timeout)
            if t is None:
                print(f"  trial {k}: no answer within {a.trial_timeout} s; {what_is_left(game)}")
                break
            if not qvpty.answered(game.screen, k):
                break  # the game ended
            row, pc, zc = qvpty.trial_cells(k)
            guess = qvpty.guess_of(game.screen, k, a.length)
            p, z = game.screen.text(pc, row, 1), game.screen.text(zc, row, 1)
            took = t - prev
            gap = longest_gap(watch, prev, t)
            label = "trial  1 (preparation, opening guess)" if k == 1 else f"trial {k:2d}"
            lim = ""
            target = first_target if k == 1 else limit_target
            if target is not None:
                lim = f" (target <= {target:g} s) {verdict(took <= target)}"
            print(f"  {label}: {guess} P{p} S{z} {took:8.3f} s{lim};"
                  f" clock still for at most {gap[0]:.2f} s"
                  f" ({gap[1] - prev:.1f} to {gap[2] - prev:.1f} s in)"
                  f" (target <= {CLOCK_TARGET} s) {verdict(gap[0] <= CLOCK_TARGET)}", flush=True)
            if k == 1 and a.opening and (p, z) != a.opening:
                raise OtherOpening(f"{p}/{z}")
            trials.append((k, took, (gap[0], gap[1] - prev, gap[2] - prev)))
            prev = t
            if p == str(a.length):
                game.wait_until(over, 10)
                break
            k += 1
        watch.stop(time.monotonic())
        print(f"  threads of the program: at most {watch.threads} seen")
        if esc_trial is not None and esc_result is None:
            print("  Esc: not measured, the game ended first")
        if over():
            game.quit()

    if timing and trials and trials[0][0] == 1:
        figures.append((tag, "trial 1 (with the preparation)", trials[0][1], first_target))
    later = [took for k, took, _ in trials if k >= 2]
    if timing and later:
        figures.append((tag, "longest trial from trial 2 on", max(later), limit_target))
    if timing and trials:
        figures.append((tag, "longest clock stand-still", max(t[2][0] for t in trials),
                        CLOCK_TARGET))
    if esc_result:
        figures.append((tag, esc_result[0], esc_result[1], KEY_TARGET))
    return trials


def run_opening(a, esc_trial, esc_after, figures, note="", timing=True):
    """run(), with --opening: the game again (a new secret) until the opening
    guess is answered as asked, at most --opening-tries games."""
    for attempt in range(1, a.opening_tries + 1):
        try:
            return run(a, esc_trial, esc_after, figures, note, timing)
        except OtherOpening as e:
            print(f"  the opening was answered {e}, not {'/'.join(a.opening)}: a new game"
                  f" ({attempt} of {a.opening_tries})", flush=True)
    raise RuntimeError(f"no opening answered {'/'.join(a.opening)} in {a.opening_tries} games")


def wait_end(game, timeout):
    """Waits for the game-end rows; their time, or None after timeout or when
    row 19 has shown "Game end" for 5 s without the new-game question."""
    first = []

    def ended_or_stuck():
        if qvpty.game_over(game.screen):
            return True
        if game.screen.text(3, 19, 8) == "Game end":
            first.append(time.monotonic())
            return first[-1] - first[0] > 5
        return False

    t = game.wait_until(ended_or_stuck, timeout)
    return t if qvpty.game_over(game.screen) else None


def what_is_left(game):
    """What the screen shows when the expected rows did not come."""
    if not game.alive():
        return f"the program ended (wait status {game.status})"
    s = game.screen
    end = "shows" if s.text(3, 19, 8) == "Game end" else "does not show"
    return f"row 19 {end} \"Game end\"; row 25 reads \"{s.line(25).strip()}\""


def variable_preparation(a, esc_at, figures):
    """A person to guess against the variable code: its preparation timed
    (board to the result template in row 25) or, with esc_at, ended by Esc
    that far in. Returns the preparation's (seconds, (gap, from, to))."""
    tag = f"{a.length} of {a.symbols}"
    record = qvpty.conditions_record(a.length, a.symbols, a.repetitions, a.limit, a.memory,
                                     computer_devises=True, computer_guesses=False,
                                     fixed=False)
    watch = ClockWatch()
    with qvpty.Game(a.binary, record, on_output=watch) as game:
        watch.game = game
        qvpty.open_conditions(game)
        if game.screen.text(30, 19, 3) == "Yes":
            print("  note: the program keeps the code fixed under these conditions")
            return None
        t_board = qvpty.start_game(game, False)
        watch.start(t_board)
        ready = lambda: game.screen.line(25).startswith("Answer:")  # noqa: E731
        if esc_at is None:
            t = game.wait_until(ready, a.trial_timeout)
            if t is None:
                print(f"  preparation: not done within {a.trial_timeout} s; {what_is_left(game)}")
                return None
            gap = longest_gap(watch, t_board, t)
            if game.wait_until(lambda: qvpty.game_over(game.screen), 0.5) is not None:
                print(f"  preparation of the variable code: the game ended after"
                      f" {t - t_board:.3f} s, with no guess asked for")
                return None
            print(f"  preparation of the variable code: {t - t_board:.3f} s;"
                  f" clock still for at most {gap[0]:.2f} s"
                  f" ({gap[1] - t_board:.1f} to {gap[2] - t_board:.1f} s in)"
                  f" (target <= {CLOCK_TARGET} s) {verdict(gap[0] <= CLOCK_TARGET)}", flush=True)
            figures.append((tag, "variable code against a person: preparation",
                            t - t_board, None))
            figures.append((tag, "clock still, that preparation", gap[0], CLOCK_TARGET))
            game.type(qvpty.ESC)
            if wait_end(game, a.esc_timeout):
                game.quit()
            return t - t_board, (gap[0], gap[1] - t_board, gap[2] - t_board)
        if game.wait_until(ready, esc_at) is not None:
            print(f"  Esc into the preparation: not measured, it ended within {esc_at:.2f} s")
            return None
        t_esc = time.monotonic()
        game.type(qvpty.ESC)
        t_end = wait_end(game, a.esc_timeout)
        label = f"Esc {t_esc - t_board:.1f} s into that preparation"
        if t_end is None:
            print(f"  {label}{AIMED}: no game-end rows"
                  f" (target <= {KEY_TARGET} s) OVER; {what_is_left(game)}")
        else:
            print(f"  {label}{AIMED}: game end after {t_end - t_esc:.3f} s"
                  f" (target <= {KEY_TARGET} s) {verdict(t_end - t_esc <= KEY_TARGET)}")
            game.quit()
        figures.append((tag, label, None if t_end is None else t_end - t_esc, KEY_TARGET))
    return None


def esc_moment(trials, k):
    """Into trial k: half a second into its longest stand-still (where a key
    waits longest), else half its time."""
    for j, took, (gap, lo, hi) in trials:
        if j == k:
            lo = max(lo, 0.0)
            return lo + min(0.5, (hi - lo) / 2) if hi - lo > CLOCK_TARGET else took / 2
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", default="build/quorvandelmist")
    ap.add_argument("--length", type=int)
    ap.add_argument("--symbols", type=int)
    ap.add_argument("--repetitions", choices=["yes", "no"], default="yes")
    ap.add_argument("--limit", type=int, default=10, help="seconds: 0, 10, .., 90")
    ap.add_argument("--memory", type=int, default=8, choices=range(1, 9))
    ap.add_argument("--variable", action="store_true",
                    help="the computer guesses against its own variable answer code")
    ap.add_argument("--trials", type=int, default=5,
                    help="trials to time before the Esc (0: Esc during the preparation)")
    ap.add_argument("--whole", action="store_true", help="the whole game, no Esc")
    ap.add_argument("--esc-after", type=float, default=1.0,
                    help="seconds into the computation at which Esc is sent")
    ap.add_argument("--esc-prep", action="store_true",
                    help="also a run with Esc during the preparation, and one with Esc in"
                         " the longest stand-still of trial 2")
    ap.add_argument("--person-variable", action="store_true",
                    help="also a person against the variable code: its preparation timed,"
                         " then ended by Esc in its longest stand-still")
    ap.add_argument("--opening", metavar="P/S",
                    help="only games whose opening guess is answered so (e.g. 0/1): a game"
                         " with another answer is ended after trial 1 and played again")
    ap.add_argument("--opening-tries", type=int, default=40)
    ap.add_argument("--trial-timeout", type=float, default=240)
    ap.add_argument("--esc-timeout", type=float, default=120)
    ap.add_argument("--quick", action="store_true",
                    help="7 of 9 only, two trials timed, with the two Esc runs")
    a = ap.parse_args()
    a.repetitions = a.repetitions == "yes"
    if a.opening:
        parts = a.opening.split("/")
        if len(parts) != 2 or not all(x.isdigit() for x in parts):
            ap.error("--opening takes P/S, e.g. 0/1")
        a.opening = tuple(parts)
    if (a.length is None) != (a.symbols is None):
        ap.error("--length and --symbols go together")
    if a.length is not None:
        conditions, esc_prep = [(a.length, a.symbols)], a.esc_prep
    elif a.quick:
        conditions, esc_prep, a.person_variable = QUICK_SET, True, True
        a.trials = min(a.trials, 2)
    else:
        conditions, esc_prep, a.person_variable = FULL_SET, True, True

    figures = []
    started = time.monotonic()
    for length, symbols in conditions:
        a.length, a.symbols = length, symbols
        print(describe(a), flush=True)
        print(f"  {load()}", flush=True)
        try:
            trials = run_opening(a, None if a.whole else a.trials + 1, a.esc_after, figures)
            if esc_prep:
                for k in (1, 2):  # the preparation, the first search
                    moment = esc_moment(trials, k)
                    if moment is not None:
                        run_opening(a, k, moment, figures, AIMED, timing=False)
            if a.person_variable:
                prep = variable_preparation(a, None, figures)
                if prep:
                    took, (gap, lo, hi) = prep
                    lo = max(lo, 0.0)
                    moment = lo + min(0.5, (hi - lo) / 2) if hi - lo > CLOCK_TARGET else took / 2
                    variable_preparation(a, moment, figures)
        except RuntimeError as e:
            print(f"  failed: {e}")
    print(f"\nsummary ({os.cpu_count()} cores here, {time.monotonic() - started:.0f} s in all,"
          f" {load()} at the end)")
    for tag, what, value, target in figures:
        v = "none" if value is None else f"{value:.3f} s"
        if target is None:
            print(f"  {tag:8} {what:46} {v:>10}")
        else:
            ok = value is not None and value <= target
            print(f"  {tag:8} {what:46} {v:>10}  target <= {target:g} s"
                  f"  ratio {'-' if value is None else f'{value / target:.2f}'}  {verdict(ok)}")


if __name__ == "__main__":
    main()
