#!/usr/bin/env bash
# End to end: the real editor on a virtual display, driven with the keyboard and the mouse as a
# user drives it. It opens a collection through File/Open, paints cells with two tools, edits a
# level's title, saves, exits, and starts again; then the saved file must hold exactly the edits,
# and the settings store the file and level that were open.
#
#   tests/e2e/test_e2e.sh BUILD_DIR
#
# Needs Xvfb, xdotool and ImageMagick's import (scripts/setup installs them) and the programs
# quarvedt, makecollection, checkcollection, findglyph and shotprobe of BUILD_DIR. Everything it
# makes stays in BUILD_DIR/e2e (screenshots, logs, the files); the screenshot of the painted level
# after the restart is also copied to $QUARVEL_SHOTS/e2e.png when that folder is named.
set -uo pipefail

build=$(cd "${1:?usage: test_e2e.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$build/window/quarvedt
tools=$build/tools
caption_app="Quarvel levels Editor"
screen_w=1280
screen_h=800
# Where the window is put through the store, and its size.
win_left=20
win_top=20
win_width=1008
win_height=680
new_title="E2E painted"

work=$build/e2e
xvfb_pid=
editor_pid=
started=$SECONDS

say() { echo "e2e [$((SECONDS - started))s]: $*"; }
fail() {
    echo "e2e FAILED: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "$xvfb_pid" ]; then
        import -window root "$work/failure.png" 2>/dev/null && echo "e2e: the screen at the failure: $work/failure.png" >&2
    fi
    if [ -s "$work/editor.log" ]; then
        echo "e2e: the editor's output:" >&2
        tail -n 20 "$work/editor.log" >&2
    fi
    exit 1
}
cleanup() {
    if [ -n "$editor_pid" ] && kill -0 "$editor_pid" 2>/dev/null; then
        kill "$editor_pid" 2>/dev/null
        sleep 0.3
        kill -9 "$editor_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    return 0
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

# Runs "$@" every 0.1 s until it succeeds or seconds pass; its output is the last try's.
wait_for() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    while :; do
        if "$@"; then return 0; fi
        [ $SECONDS -ge $end ] && return 1
        sleep 0.1
    done
}

# ---- what the test needs
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done
for p in "$program" "$tools/makecollection" "$tools/checkcollection" "$tools/findglyph" "$tools/shotprobe"; do
    [ -x "$p" ] || fail "$p was not built"
done

rm -rf "$work"
mkdir -p "$work/config/Vosko" "$work/files" "$work/runtime" || fail "cannot make $work"
chmod 700 "$work/runtime"
collection=$work/files/levels.dat
original=$work/original.dat
store=$work/config/Vosko/quarvedt.reg

# ---- 1. a collection of our own, and the window's place in the store
"$tools/makecollection" "$collection" || fail "makecollection could not write $collection"
cp "$collection" "$original"
hex() { printf '%08x' "$1"; }
cat >"$store" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\forms\\fred]
"top"=dword:$(hex $win_top)
"left"=dword:$(hex $win_left)
"width"=dword:$(hex $win_width)
"height"=dword:$(hex $win_height)

EOF

# ---- 2. the virtual display; Xvfb picks a free display number itself
Xvfb -displayfd 9 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 9>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_ready() { [ -s "$work/display" ] && grep -q '^[0-9]' "$work/display"; }
wait_for 15 display_ready || fail "Xvfb did not start (see $work/xvfb.log)"
DISPLAY=":$(head -n 1 "$work/display" | tr -dc 0-9)"
export DISPLAY
wait_for 10 xdpyinfo >/dev/null 2>&1 || wait_for 10 xdotool getmouselocation >/dev/null 2>&1 ||
    fail "the virtual display $DISPLAY does not answer"
say "virtual display $DISPLAY"

park_pointer() { xdotool mousemove $((screen_w - 10)) $((screen_h - 10)); }
shot() { # name: a screenshot of the whole screen, the pointer parked away from the window
    park_pointer
    sleep 0.4
    timeout 20 import -window root "$work/$1.png" || fail "import could not take the screenshot $1"
}
caption() { xdotool getwindowname "$window" 2>/dev/null; }
editor_alive() {
    [ -n "$editor_pid" ] && kill -0 "$editor_pid" 2>/dev/null && return 0
    wait "$editor_pid" 2>/dev/null
    local code=$?
    editor_pid=
    fail "the editor ended unexpectedly (exit code $code)"
}
caption_is() { editor_alive && [ "$(caption)" = "$1" ]; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

start_editor() {
    env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
        "$program" >>"$work/editor.log" 2>&1 &
    editor_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$caption_app" 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "the editor's window did not appear"
    # No window manager runs: give the window the focus ourselves (an inactive editor draws nothing).
    timeout 10 xdotool windowfocus --sync "$window" || xdotool windowfocus "$window"
    wait_for 10 has_focus "$window" || fail "the editor's window did not take the focus"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}

exit_editor() {
    xdotool windowfocus "$window" 2>/dev/null
    sleep 0.2
    xdotool key alt+x
    editor_gone() { ! kill -0 "$editor_pid" 2>/dev/null; }
    if ! wait_for 20 editor_gone; then
        if xdotool search --onlyvisible --name "^Close file collection$" >/dev/null 2>&1; then
            fail "Exit asked to save the collection: the Save before it did not take"
        fi
        fail "the editor did not end after Alt+X"
    fi
    wait "$editor_pid" 2>/dev/null
    local code=$?
    editor_pid=
    [ $code -eq 0 ] || fail "the editor ended with exit code $code"
}

start_editor
say "the window stands at $wx,$wy, ${ww}x$wh"
if [ "$wx" -ne $win_left ] || [ "$wy" -ne $win_top ]; then
    fail "the window is at $wx,$wy, not where the store puts it ($win_left,$win_top)"
fi
[ "$(caption)" = "$caption_app" ] || fail "the caption is \"$(caption)\", not \"$caption_app\""

# ---- 3. File/Open: Ctrl+O, the full path into the file name field, Enter
xdotool key ctrl+o
dialog=$(timeout 15 xdotool search --sync --onlyvisible --name "^Open$" 2>/dev/null | head -n 1)
[ -n "$dialog" ] || fail "Ctrl+O did not bring up the Open dialog"
xdotool windowfocus "$dialog" 2>/dev/null
wait_for 10 has_focus "$dialog" || fail "the Open dialog did not take the focus"
sleep 0.3  # its file name field takes the keys once the dialog is up
xdotool type --delay 15 "$collection"
sleep 0.2
xdotool key Return
opened_caption="$caption_app. File collection levels: $collection"
wait_for 15 caption_is "$opened_caption" ||
    fail "after the Open dialog the caption is \"$(caption)\", not \"$opened_caption\""
say "opened $collection"

# The map: level 1's border is hardware; three of its tiles side by side are found only there.
find_map() { origin=$("$tools/findglyph" "$work/opened.png" palette_6 --run 3 2>/dev/null | head -n 1) && [ -n "$origin" ]; }
shot_and_find_map() { shot opened && find_map; }
wait_for 10 shot_and_find_map || fail "the map of level 1 did not show (no border found in opened.png)"
read -r map_x map_y <<<"$origin"  # the centre of cell (0, 0)
say "cell (0, 0) stands at $map_x,$map_y"
# The map's top-left cell is drawn at (16, 16) in the view, so the view begins 24 pixels up-left.
toolbar_bottom=$((map_y - 24))

cell() { echo $((map_x + 16 * $2)) $((map_y + 16 * $1)); }  # row col -> its centre on screen
glyph() { # button: its centre on the toolbars (above the view)
    local at
    at=$("$tools/findglyph" "$work/opened.png" "$1" --region "$wx" "$wy" $((wx + ww)) "$toolbar_bottom" | head -n 1)
    [ -n "$at" ] || fail "the button $1 is not on the toolbars (opened.png)"
    echo "$at"
}
# Points travel as one word "x y".
move_to() { local x y; read -r x y <<<"$1"; xdotool mousemove "$x" "$y"; sleep 0.15; }
click_at() { move_to "$1"; xdotool click 1; sleep 0.15; }

base=$(glyph palette_2) || exit 1      # the palette's Base
zonk=$(glyph palette_1) || exit 1       # Zonk
infotron=$(glyph palette_4) || exit 1  # Infotron
single=$(glyph single_tool) || exit 1    # the tools: Single, Group, Rectangle fill
group=$(glyph group_tool) || exit 1
rectfill=$(glyph rectangle_fill_tool) || exit 1

# ---- 4. painting: Single with Base, Group with Zonk, a Rectangle fill drag with Infotron
click_at "$single"
click_at "$base"
click_at "$(cell 3 5)"
click_at "$(cell 3 6)"
click_at "$(cell 4 8)"
click_at "$group"
click_at "$zonk"
click_at "$(cell 6 20)"
click_at "$rectfill"
click_at "$infotron"
move_to "$(cell 9 30)"
xdotool mousedown 1
sleep 0.15
move_to "$(cell 10 34)"
move_to "$(cell 12 42)"  # beyond the last corner and back: the preview shrinks again
move_to "$(cell 11 40)"
xdotool mouseup 1
sleep 0.2
wait_for 10 caption_is "$opened_caption*" ||
    fail "after painting the caption is \"$(caption)\", not marked modified"
say "painted"
# The Save button is enabled by the frame that marks the caption; its new look is what changed
# on the level panel left of the title edit.
find_save() {
    shot painted
    read -r fx fy fx0 _ _ fy1 < <("$tools/shotprobe" field "$work/painted.png" "$wx" "$wy" $((wx + ww)) "$toolbar_bottom" 120) &&
        read -r _ _ _ _ sx sy < <("$tools/shotprobe" diff "$work/opened.png" "$work/painted.png" "$wx" "$wy" "$fx0" $((fy1 + 2)))
}
wait_for 10 find_save || fail "no title edit, or no Save button that changed when the level was edited (opened.png, painted.png)"

# ---- 5. the title: click into the title edit (the white field on the level panel), select all, type
click_at "$fx $fy"
xdotool key ctrl+a
xdotool type --delay 15 "$new_title"
sleep 0.3

# ---- 6. Save with its button, then Exit with Alt+X
click_at "$sx $sy"
wait_for 10 caption_is "$opened_caption" ||
    fail "after Save the caption is \"$(caption)\", still marked modified"
shot saved
say "saved"
exit_editor
say "exited"

# ---- 7. the saved bytes, and what the store remembers
"$tools/checkcollection" "$original" "$collection" \
    cell:1:3:5:2 cell:1:3:6:2 cell:1:4:8:2 \
    box:1:5:19:7:21:1 \
    box:1:9:30:11:40:4 \
    "title:1:$new_title" || fail "the saved file is not the original with the edits"
grep -qxF "\"openfile\"=\"$collection\"" "$store" || fail "the store does not name the open file: $(cat "$store")"
grep -qxF '"openlevel"=dword:00000001' "$store" || fail "the store does not name level 1: $(cat "$store")"

# ---- the next start reopens the file at the level, painted as saved
start_editor
wait_for 15 caption_is "$opened_caption" ||
    fail "after the restart the caption is \"$(caption)\", not \"$opened_caption\""
if [ "$wx" -ne $win_left ] || [ "$wy" -ne $win_top ]; then fail "after the restart the window is at $wx,$wy"; fi
zonk_in_place() {
    shot reopened
    "$tools/findglyph" "$work/reopened.png" palette_1 --all --region "$wx" "$((toolbar_bottom))" $((wx + ww)) $((wy + wh)) |
        grep -qx "$(cell 6 20)"
}
wait_for 10 zonk_in_place || fail "after the restart the painted zonks are not on the map (reopened.png)"
# The painted level as the next start shows it: the window only, without the dates a PNG writer
# puts in, so the picture is the same every run.
if convert "$work/reopened.png" -crop "${ww}x${wh}+${wx}+${wy}" +repage -strip -define png:exclude-chunks=date,time \
    "$work/e2e.png" 2>/dev/null; then
    if [ -n "${QUARVEL_SHOTS:-}" ]; then mkdir -p "$QUARVEL_SHOTS" && cp "$work/e2e.png" "$QUARVEL_SHOTS/e2e.png"; fi
fi
exit_editor

echo "e2e passed in $((SECONDS - started)) s: opened, painted with Single, Group and Rectangle fill, retitled, saved, reopened"
