#!/usr/bin/env bash
# Screenshots for the README, taken with the headless program:
#   tools/screenshots.sh [path/to/laotie]
# Default program: ${LAOTIE_BUILD_DIR:-build}/laotie (built when missing).
# Writes docs/screenshots/*.png. Each shot runs on a fresh data directory so
# it shows what a first-time player sees, and on a fixed clock, so the questions
# and words dealt are the same every time. Add a screen: one more `shoot` line
# with the script that reaches it (commands as for `laotie --headless --script`).
set -eo pipefail
cd "$(dirname "$0")/.."

bin="${1:-${LAOTIE_BUILD_DIR:-build}/laotie}"
if [[ ! -x "$bin" ]]; then
  . tools/deps.sh
  laotie_build
fi
out=docs/screenshots
mkdir -p "$out"

# shoot NAME SCRIPT: runs SCRIPT, then takes the shot NAME.png.
shoot() {
  local name="$1" script="$2" data
  data="$(mktemp -d)"
  if printf '%s\nshot %s\nquit\n' "$script" "$out/$name.png" |
      "$bin" --headless --clock 1766620800 --data-dir "$data" --script - >"$data/answers.txt" 2>"$data/log.txt" &&
      ! grep -q '^error' "$data/answers.txt"; then
    echo "$out/$name.png"
  else
    echo "screenshot $name failed:" >&2
    grep -v '^ok$' "$data/answers.txt" >&2 || true
    rm -rf "$data"
    return 1
  fi
  rm -rf "$data"
}

# The ways into the game every shot below starts from (a new player, the girl).
title="wait 7.5"
chosen="$title
tapframe btnStart.png
wait 0.2
tapframe SelSexSub3.png
wait 0.2"
on_map="$chosen
tapframe SelGame_liaoning.png
wait 0.5"
# The first-play guide takes five touches before the round of city 101.
in_round="$on_map
tapframe MapStart.png
wait 0.2
tap 240 400
tap 240 400
tap 240 400
tap 240 400
tap 240 400"
in_shop="$chosen
tapframe SelGame_Shangdian.png
wait 0.2"

# Logo 0–3 s, cross-fade to loading until 4.5 s, title from 6.5 s.
shoot logo "wait 1"
shoot loading "wait 5"
shoot title "$title"
shoot settings-dialog "wait 7
tapframe btnSetGame.png
wait 0.2
tapframe SetGameCleanAll.png
wait 0.2"
# Character choice, province selection, the map before and after a walk, a city page.
shoot character-choice "$title
tapframe btnStart.png
wait 0.2"
shoot province-selection "$chosen
wait 0.8"
shoot map "$on_map
wait 0.5"
# The first round left to run out of time, then on to city 102 (11 road points).
shoot map-after-walk "$in_round
wait 200
tapframe BtnContinue.png
wait 1.5"
shoot city-page "$on_map
tapframe MapLiaoning1.png
wait 0.5"
# Achievements from the title; a province result after ten rounds left to run out (lost, shop hint).
shoot achievements "$title
tapframe btnChengJiu.png
wait 0.2"
shoot province-result "$in_round
wait 200
tapframe BtnContinue.png
wait 4$(for i in 2 3 4 5 6 7 8 9 10; do printf '\ntapframe MapStart.png\nwait 200\ntapframe BtnContinue.png\nwait 4'; done)"
# The quiz round at city 101 (reached through the first-play guide), a judged
# answer, the pause menu, and the city result of a round left to run out.
shoot round "$in_round
wait 10"
shoot round-judged "$in_round
wait 8
tapframe PlayGame_A.png
wait 0.5"
shoot pause-menu "$in_round
wait 8
tapframe PlayGameStopGame.png
wait 0.2"
shoot city-result "$in_round
wait 200"
# The notebook from a city result (its help page first), then the dictionary:
# empty from the title, and with two kept words, the second one opened.
notebook_script="$in_round
wait 8
tapframe PlayGame_Tool4.png
wait 200
tapframe cankaodaan1.png
wait 0.5"
shoot notebook-help "$notebook_script"
shoot notebook "$notebook_script
tapframe BtnBookHelpClose1.png
wait 0.2
drag 240 300 240 340 4
wait 1"
shoot help "$title
tapframe btnangzhu.png
wait 0.3"
shoot dictionary-empty "$title
tapframe btncidian.png
wait 0.3"
shoot dictionary "$notebook_script
tapframe BtnBookHelpClose1.png
tapframe BtnBookNote1.png
drag 240 300 240 340 4
wait 1
tapframe BtnBookNote1.png
wait 1.2
tapframe BtnBookcidian.png
wait 0.3
tap 150 480
wait 0.2"
# The shops from the province selection: the hub, the tool shop with a row
# picked, the skill upgrade, the offer wall showing the substitute host's
# points, and the same points turned into gold.
shoot shop-hub "$in_shop"
shoot tool-shop "$in_shop
tapframe ImgShopByTool1.png
wait 0.2
tapframe ImgTool_SR1.png
wait 0.2"
shoot skill-upgrade "$in_shop
tapframe ImgShopUpLevel1.png
wait 0.2"
shoot offer-wall "$in_shop
tapframe ImgShopMianFeiLB1.png
wait 0.7"
shoot offer-wall-converted "$in_shop
tapframe ImgShopMianFeiLB1.png
wait 0.7
tapframe WallBtnCost.png
wait 0.6"
# A won round, a won province and the game end need the right answers, which
# only the end-to-end test knows (it looks them up in the bank); it takes these
# shots when asked.
e2e="$(dirname "$bin")/tests/e2e/e2e_tests"
if [[ -x "$e2e" ]] && LAOTIE_SHOTS_DIR="$PWD/$out" "$e2e" --gtest_filter='*Girl*' >/dev/null 2>&1; then
  printf '%s\n' "$out/city-result-won.png" "$out/province-result-won.png" "$out/game-end.png"
else
  echo "screenshots city-result-won, province-result-won, game-end skipped (build the e2e tests first)" >&2
fi
