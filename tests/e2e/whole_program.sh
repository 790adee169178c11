#!/usr/bin/env bash
# The whole program from outside, by keyboard and by its buttons' names: sign-in, each of the six launcher
# buttons, a browser session against pages served on 127.0.0.1, the viewer opening a JPEG
# and saving it as a bitmap through the real file dialog, the memo and About windows, and
# closing the launcher with browser windows open. A screenshot of every window is kept.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
e2e_setup "$1"

# Pages on the loopback address only: two plain ones, and one that looks like a site.
mkdir -p "$WORK/site"
cp "$(dirname "$0")/site/news.html" "$WORK/site/"
NEWS_TITLE=$(printf '\u30d6\u30ec\u30f3\u30ed\u30a6\u901a\u4fe1 \u2014 \u51ac\u53f7')
for page in a b; do
  printf '<html><head><title>Page %s</title></head><body><h1>Page %s</h1></body></html>\n' \
    "${page^^}" "${page^^}" >"$WORK/site/$page.html"
done
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$WORK/site" >"$WORK/server.log" 2>&1 &
PIDS+=($!)
wait_until 10 grep -q 'port [0-9]' "$WORK/server.log" || fail "page server did not start"
SITE=http://127.0.0.1:$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$WORK/server.log" | head -n1)

# A calculator that only says it was started, with its arguments.
cat >"$WORK/fake-calc" <<CALC
#!/bin/sh
printf '%s\n' "\$@" >"$WORK/calc-started"
CALC
chmod +x "$WORK/fake-calc"
mkdir -p "$XDG_CONFIG_HOME/brenlowtool"
printf '[Launcher]\nCalculator=%s --mode "two words"\n' "$WORK/fake-calc" >"$XDG_CONFIG_HOME/brenlowtool/config.ini"
# The file dialogs start in the home folder, which holds only the photo: with the bitmap filter
# first, Qt's name box has nothing to complete. Typed paths were completed folder by folder in a
# pop-up, and a key typed while that pop-up opened was lost on a busy machine.
# E2E_HOME: a home of the caller's (the screenshots show the folder's name).
export HOME=${E2E_HOME:-$WORK/home}
mkdir -p "$HOME"
/usr/bin/convert -size 640x480 gradient:orange-navy "$HOME/photo.jpg"
# Two bitmaps for the dialog's list; their names share no first letter with what is typed.
/usr/bin/convert -size 64x48 gradient:gold-firebrick "bmp3:$HOME/$(printf '\u5915\u713c\u3051').bmp"
/usr/bin/convert -size 64x48 gradient:skyblue-darkgreen "bmp3:$HOME/$(printf '\u5c71\u306e\u5199\u771f').bmp"

address() {  # types an address into the browser window $1 and presses Enter
  focus "$1"
  xdotool key alt+a ctrl+a
  xdotool type --delay 2 "$2"
  xdotool key Return
}
menu_entry() {  # the viewer's menu bar: 0 exit, 1 save as, 2 open
  focus "$1"
  xdotool key alt
  for _ in $(seq "$2"); do xdotool key Right; done
  xdotool key Return
}

start_program
refused_sign_in wrong
sign_in opensesame
launcher=$(wait_window brenlowtool)

# Calculator: started with its arguments, the launcher stays.
press_launcher calculator
wait_until 5 test -s "$WORK/calc-started" || true
[ "$(cat "$WORK/calc-started" 2>/dev/null)" = "$(printf -- '--mode\ntwo words')" ] || fail "calculator not started as configured"

# Browser: the shipped home page, typed addresses, a pick from the list, Back, Stop.
press_launcher browser
browser=$(wait_window "$BROWSER_HOME" 60)
shot_drawn "$browser" browser-home
address "$browser" "$SITE/a.html"
wait_window "Page A" 30 >/dev/null
address "$browser" "$SITE/b.html"
wait_window "Page B" 30 >/dev/null
# The list now reads b, a, home page: pick the second entry from the open list (F4 opens it;
# the window manager keeps Alt+Down for itself).
focus "$browser"
xdotool key alt+a F4
wait_popup
xdotool key Down Return
wait_window "Page A" 30 >/dev/null
shot_drawn "$browser" browser-page
press "$(printf '\u623b\u308b')"  # Back
wait_window "Page B" 30 >/dev/null
press "$(printf '\u4e2d\u6b62')"  # Stop: the caption shows the page's name
wait_window "Page B" 5 >/dev/null
address "$browser" "$SITE/news.html"
wait_window "$NEWS_TITLE" 30 >/dev/null
shot_drawn "$browser" browser-site
press_launcher browser
second=$(wait_window "$BROWSER_HOME" 60)
[ "$second" != "$browser" ] || fail "no second browser window"

# Viewer: open a JPEG and save it as a bitmap through the real file dialog.
press_launcher picture
viewer=$(wait_window "$VIEWER")
menu_entry "$viewer" 2
dialog=$(wait_window "$(printf '\u30d5\u30a1\u30a4\u30eb\u3092\u958b\u304f')")
focus "$dialog"
xdotool type --delay 40 photo.jpg
shot_drawn "$dialog" file-dialog
xdotool key Return
wait_window " $HOME/photo.jpg" >/dev/null
shot "$viewer" viewer
menu_entry "$viewer" 1
save=$(wait_window "$(printf '\u540d\u524d\u3092\u4ed8\u3051\u3066\u4fdd\u5b58')")
focus "$save"
xdotool type --delay 40 saved
xdotool key Return
wait_until 5 test -s "$HOME/saved.bmp" || true
[ "$(head -c2 "$HOME/saved.bmp" 2>/dev/null)" = BM ] || fail "no bitmap written"
menu_entry "$viewer" 0
wait_gone " $HOME/photo.jpg"

# Memo: typing, then the close box.
press_launcher memo
memo=$(wait_window "$MEMO")
focus "$memo"
# Keys of the keyboard's own map only: for any other character xdotool remaps a key as it
# types, and mutter regrabs its shortcuts on every remap, so that a key pressed meanwhile (the
# Alt+F4 below, a first character) was lost on a busy machine.
xdotool type --delay 20 'memo 123'
shot_drawn "$memo" memo
xdotool key alt+F4
wait_gone "$MEMO"

# About: the focused close button takes Space.
press_launcher about
about=$(wait_window "$ABOUT")
shot "$about" about
focus "$about"
xdotool key space
wait_gone "$ABOUT"

# Closing the launcher by its close box closes both browsers and writes the placement.
focus "$launcher"
xdotool key alt+F4
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "program ended with status $EXIT_STATUS"
for key in MainLeft MainTop MainWidth MainHeight; do
  grep -q "^$key=-\?[0-9.]*$" "$STORE" || fail "$key not written: $(cat "$STORE" 2>/dev/null)"
done
# Of the user's configuration the program kept only its store: no folder history of Qt's dialog.
kept=$(cd "$XDG_CONFIG_HOME" && find . -type f | sort | tr '\n' ' ')
[ "$kept" = "./brenlowtool/brenlowtool.ini ./brenlowtool/config.ini " ] || fail "kept in the configuration: $kept"

# Again, and this time the exit button with a browser window open: everything goes at once,
# nothing is written.
before=$(cat "$STORE")
start_program
sign_in opensesame
launcher=$(wait_window brenlowtool)
press_launcher browser
wait_window "$BROWSER_HOME" 60 >/dev/null
press_launcher exit
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "exit button: program ended with status $EXIT_STATUS"
[ "$(cat "$STORE")" = "$before" ] || fail "exit button changed the store"
echo "whole_program: passed"
