#!/usr/bin/env bash
# The player's window played as a person would: under a virtual X server,
# with real X pointer and key events (xdotool, through XTEST) at window
# coordinates.
#  1. Home comes up after the splash and the frame time is told with its
#     split; the window is given another shape (black bars beside the
#     frame); two clicks on the first model go through the loading scene to
#     the street hub; F9 sends the app to the background, where nothing is
#     drawn or put up until the window is resized, and F10 brings it back
#     (the game shows an ad on its return, answered by the Java side's
#     standing answer); Escape asks the hub's question. SIGTERM then ends
#     the player, which still writes its dump.
#  2. On home the window is closed (as a window manager asks): the game ends
#     as the exit dialog's "yes" ends it, and the dump is written.
#  3. A play script drives the window, without the Java side: home, a
#     screenshot, the background; what the window shows then, read back
#     from the X server, is that screenshot pixel for pixel.
#  4. A play script with the Java side opens the street's bar and taps
#     "rate": the desktop has no store, so the window tells what would open
#     there, over the frame: what the window shows is the script's
#     screenshot with that dialog over it, in the middle of the frame.
#  5. A play script with the Java side takes a photo: four seconds later
#     the save's dialog is still over the framed photo (the window shows the
#     script's screenshot with it), said once; back in the foreground a
#     click on "mail" where the window shows it puts the dialog away and
#     the Java side says what the mail app would send.
#
# Every wait is on a condition (a line of the player's output, the window's
# existence), bounded; nothing sleeps and hopes.
#
# usage: play_in_window.sh PLAYER CLOSE_WINDOW WINDOW_MATCHES OUTPUT_DIR
set -euo pipefail
player=$1
close_window=$2
window_matches=$3
out=$4
scripts=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$out"
mkdir -p "$out"

xvfb=""
salon=""
cleanup() {
  if [ -n "$salon" ] && kill -0 "$salon" 2>/dev/null; then kill -KILL "$salon" 2>/dev/null || true; fi
  if [ -n "$xvfb" ] && kill -0 "$xvfb" 2>/dev/null; then kill -TERM "$xvfb" 2>/dev/null || true; fi
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  echo "--- player output" >&2
  cat "$run/salon.out" >&2 || true
  echo "--- player log (last lines)" >&2
  tail -n 30 "$run/salon.err" >&2 || true
  exit 1
}

# wait_for WHAT SECONDS COMMAND...: runs COMMAND ten times a second until it
# succeeds; fails the test after SECONDS.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local tries=$((seconds * 10))
  for ((i = 0; i < tries; ++i)); do
    if "$@"; then return 0; fi
    if [ -n "$salon" ] && ! kill -0 "$salon" 2>/dev/null; then fail "the player ended while waiting for $what"; fi
    sleep 0.1
  done
  fail "no $what after ${seconds}s"
}

said() { grep -qE "$1" "$run/salon.out"; }
logged() { grep -qF "$1" "$run/salon.err"; }

# A display of its own (the server picks a free number), 1280x1024.
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
wait_for "X display" 10 test -s "$out/display"
export DISPLAY=":$(head -n 1 "$out/display")"

# start_player NAME: the player in the window, its output in $out/NAME;
# sets $salon, $window, $width and $height.
no_window() { ! xdotool search --classname '^salon$' >/dev/null 2>&1; }
start_player() {
  run="$out/$1"
  shift
  mkdir -p "$run"
  # The last run's window is gone before the next one is looked for.
  wait_for "the last window to go" 10 no_window
  "$player" --window --dump "$run/final.json" "$@" >"$run/salon.out" 2>"$run/salon.err" &
  salon=$!
  # The search walks the whole window tree; a window that goes while it
  # looks (the last run's, torn down as that player ended) makes xdotool
  # stop with an X error. Look again, a bounded number of times.
  window=""
  local tries
  for ((tries = 0; tries < 3; ++tries)); do
    window=$(timeout 30 xdotool search --sync --classname '^salon$' 2>>"$run/xdotool.err" | head -n 1) || window=""
    [ -n "$window" ] && break
  done
  [ -n "$window" ] || fail "no window ($(cat "$run/xdotool.err" 2>/dev/null))"
  # The frame (640x960) fits the screen as it is.
  measure
  [ "$width" = 640 ] && [ "$height" = 960 ] || fail "the window is ${width}x${height}, not 640x960"
}

# measure: the window's size into $width and $height.
measure() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
}

# end_player CODE: waits for the player to exit with CODE.
end_player() {
  local rc=0
  wait "$salon" || rc=$?
  salon=""
  [ "$rc" = "$1" ] || fail "the player exited $rc, not $1"
  [ -s "$run/final.json" ] || fail "no dump"
}

# A point of the frame (design points, y up, on the 640x960 frame) in the
# window: the frame is scaled to the window's width or height, whichever is
# tighter, and centred between black bars.
click_frame() {
  local fw=$width fh=$height
  if ((width * 960 <= height * 640)); then fh=$((width * 960 / 640)); else fw=$((height * 640 / 960)); fi
  local x=$(((width - fw) / 2 + $1 * fw / 640)) y=$(((height - fh) / 2 + (960 - $2) * fh / 960))
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# 1. Into the street hub with the mouse, its question with Escape, SIGTERM.
# The window gets another shape first (the frame at 480x720 between bars 60
# wide): the clicks land by scaling and the bars' offset.
start_player street --stats
wait_for "home scene" 60 said '^salon: scene Scene \[HomeScene'
number='[0-9]+\.[0-9]'
wait_for "the frame time and its split" 30 said "^salon - [0-9]+ fps, frame $number ms \\(worst $number ms\\): update $number, draw $number, scale/copy $number, present $number ms\$"
xdotool windowsize --sync "$window" 600 720
measure
[ "$width" = 600 ] && [ "$height" = 720 ] || fail "the window is ${width}x${height} after resizing, not 600x720"
# The first model, twice: chosen, then taken to the street.
click_frame 360 450
click_frame 360 450
wait_for "street hub" 60 said '^salon: scene Scene \[StreetViewScene'
# F9 and F10: to the background and back. In the background no frame is
# drawn and nothing is put up, until the window is resized: then the last
# frame once more. Back in the foreground the game shows a full-screen ad
# over the street, which the Java side's standing answer shows and closes,
# and the street comes back.
xdotool key F9
wait_for "background" 30 said '^salon: to the background \(F9\)$'
wait_for "a quiet second in the background" 30 said '^salon - in the background: 0 frames drawn, 0 presents in '
xdotool windowsize --sync "$window" 480 720
wait_for "the last frame put up again" 30 said '^salon - in the background: 0 frames drawn, [1-9][0-9]* presents in '
! said '^salon - in the background: [1-9]' || fail "frames were drawn in the background"
xdotool key F10
wait_for "foreground" 30 said '^salon: back to the foreground \(F10\)$'
wait_for "the ad's answer" 30 said 'java interstitial collapsed \(--ads\) +reported$'
# The street alone again (no loading scene over it, no input lock on it).
street_again() { [ "$(grep -c "^salon: scene Scene \[StreetViewScene 'Map'\]\$" "$run/salon.out")" -ge 2 ]; }
wait_for "street hub again" 60 street_again
# Escape is the back key; the key goes to the window under the pointer.
xdotool key Escape
wait_for "back key" 30 logged "6 onKeyReleased"
kill -TERM "$salon"
end_player 143
said '^salon: stopped by signal 15$' || fail "the player did not say it was stopped"
grep -q '"StreetViewScene"' "$run/final.json" || fail "the dump has no street hub"
grep -qF 'Do you want to go back and choose other models? All change will be lost.' "$run/final.json" ||
  fail "the dump has no hub question"

# 2. The window closed on home ends the game.
start_player close
wait_for "home scene" 60 said '^salon: scene Scene \[HomeScene'
"$close_window" "$window" || fail "the close request could not be sent"
end_player 0
said '^salon: the window was closed$' || fail "the player did not see the window closed"
said '^salon: the game ended$' || fail "the game did not end"
grep -q '"HomeScene"' "$run/final.json" || fail "the dump has no home scene"

# 3. A script in the window, without the Java side: it reaches home, takes
# its screenshot and sends the app to the background, where the window
# keeps showing that frame; closing the window then ends the game.
start_player script --no-java --stats --script "$scripts/window/frozen_home.play" --shots "$out/script"
wait_for "the background" 60 said '^salon: to the background \(script\)$'
[ -s "$out/script/home.png" ] || fail "no screenshot from the script"
"$window_matches" "$window" "$out/script/home.png" 2>"$run/matches.err" ||
  fail "the window does not show the screenshot's frame: $(cat "$run/matches.err")"
wait_for "a second in the background" 30 said '^salon - in the background: 0 frames drawn, 0 presents in '
"$close_window" "$window" || fail "the close request could not be sent"
end_player 0
said '^salon: the window was closed$' || fail "the player did not see the window closed"
said '^salon: done, ' || fail "the script did not play to its end"

# 4. The bar's "rate" in a script with the Java side: the window shows the
# Java side's word for the store page over the frame.
start_player rate --script "$scripts/window/rate_notice.play" --shots "$out/rate"
wait_for "the background" 90 said '^salon: to the background \(script\)$'
[ -s "$out/rate/rate.png" ] || fail "no screenshot from the script"
said '^salon: the Java side shows "The store would open the game.s page here, to rate it"$' ||
  fail "the player did not say what the Java side shows"
"$window_matches" "$window" "$out/rate/rate.png" --notice 2>"$run/matches.err" ||
  fail "the window does not show the notice over the frame: $(cat "$run/matches.err")"
"$close_window" "$window" || fail "the close request could not be sent"
end_player 0

# 5. The photo's save and mail: the dialog waits for the person; the mail
# button answers a click where it is seen.
start_player photo --script "$scripts/window/photo_notices.play" --shots "$out/photo"
wait_for "the background" 200 said '^salon: to the background \(script\)$'
[ -s "$out/photo/framed.png" ] || fail "no screenshot from the script"
[ "$(grep -c '^salon: the Java side shows "Save Successfully!"$' "$run/salon.out")" = 1 ] ||
  fail "the save was not told once"
"$window_matches" "$window" "$out/photo/framed.png" --notice 2>"$run/matches.err" ||
  fail "the window does not show the save's dialog over the framed photo: $(cat "$run/matches.err")"
xdotool key F10
wait_for "foreground" 30 said '^salon: back to the foreground \(F10\)$'
# The game shows its ad on the return; the photo alone again, the frame
# still open over it.
photo_again() { [ "$(grep -c "^salon: scene Scene \[PhotoScene 'Photo'\]\$" "$run/salon.out")" -ge 2 ]; }
wait_for "the photo again" 60 photo_again
click_frame 420 110
wait_for "the mail's word" 30 said '^salon: the Java side shows "The mail app would open here with "I took a #Selfie with superstar!", with the picture Velvet Lantern.png."$'
"$close_window" "$window" || fail "the close request could not be sent"
end_player 0

echo "the street hub and its question played in the window, nothing drawn in the background; closing the window ended the game; a script drove it and the window showed its frame; the bar's rate and the photo's save put the Java side's dialog over the frame, and the photo's mail answered a click"
