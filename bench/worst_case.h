// The worst case of the trial table measured: the computer as codebreaker
// against its own variable code, no time limit, several seeds per cell.
#pragma once

namespace qv::bench {

// quorvandelmist-bench --worst-case [--seeds K] [--first-seed S] [--largest CODES] [--part K/M]
//                                  [N F yes|no [vacant]] ...
// Without cells: every cell the computer can play both sides of whose
// larger store holds at most CODES codes (default 2e7), smallest first;
// --part K/M takes every M-th of them from the K-th (0-based), so that
// several runs share the work. Seeds S to S + K - 1 (default 1000, 5).
// Prints one line per cell: the table's value and the trials of each
// game. Returns 1 when a cell stated as exact saw another count, or a
// cell stated as a bound was passed.
int worstCaseRuns(int argc, char** argv);

}  // namespace qv::bench
