#!/usr/bin/env bash
# Processor time the game uses while it waits: the built program in an
# 80 x 25 tmux pane, at the title page (or, with "board", at the game board
# with its clock running), CPU ticks read from /proc over 20 seconds.
#   bench/idle_cpu.sh build/quorvandelmist [board]
set -euo pipefail
bin=$(readlink -f "${1:-build/quorvandelmist}")
dir=$(mktemp -d)
cp "$bin" "$dir/quorvandelmist"  # the conditions file lands beside the program file
session="qv-idle-$$"
tmux new-session -d -s "$session" -x 80 -y 25 \
  "setpriv --bounding-set=-sys_time --inh-caps=-sys_time $dir/quorvandelmist"
sleep 0.5
tmux send-keys -t "$session" d
if [ "${2:-}" = board ]; then sleep 0.3; tmux send-keys -t "$session" 5; sleep 0.3; tmux send-keys -t "$session" 1; fi
sleep 0.5
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
t0=$(ticks); sleep 20; t1=$(ticks)
hz=$(getconf CLK_TCK)
echo "cpu over 20 s: $((t1 - t0)) ticks of 1/$hz s = $(awk -v t=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / 20 }') % of a core"
tmux kill-session -t "$session"
rm -rf "$dir"
