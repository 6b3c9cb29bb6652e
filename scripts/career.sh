#!/usr/bin/env bash
# Writes the career scenario: the whole game on a fresh store, on an Android phone, from the
# splash through levels 1 to 31 in order, assembled from the missions' walkthroughs
# (tests/scenarios/walkthrough_levelL.scn), so that a walkthrough that lands or changes changes
# the career with it. See "The career" in docs/scenarios.md.
#
#   scripts/career.sh [OUT.scn]      (standard output without OUT)
#
# Each walkthrough's playing part is taken as written, from the line after its `load` of the
# level's build index (level 1's from its first line: it starts at the splash as the career
# does) up to its own `click NextBtn` or its end. Its set-up before the `load` is left out,
# with three things carried over: the truck model it chose ("Truck") becomes the career's
# (truck 0, and truck 1 once the career has bought it at the first clear that leaves 5000 in
# cash: the objects of the two models trade names), its control scheme ("ControlSelect")
# is written before the level starts, and its "Cash" checks are moved by the cash the career
# holds at that point. Walkthrough lines that hold only for the walkthrough's own start are
# listed, with the reason, in tests/scenarios/career_exceptions.txt and left out. After each part the career checks the unlock key, the cash
# (the reward is the scene's time allowance, spec.timeAllowance, paid as the game pays it),
# the reward text, a first star, the rate prompt after levels 3 and 6 and the mission's
# analytics, then takes Next. A level with no walkthrough is not built: Next to it must return
# to the menu, its level button must show the "coming soon" notice, and its unlock key is
# written by hand so that the next built level can start from its level button.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:--}"
walkthroughs="$root/tests/scenarios"
# The truck the career drives: the free one until it can buy the second (truck 1, 5000).
career_truck=0
second_truck_price=5000

die() {
  echo "career.sh: $*" >&2
  exit 2
}

# The time allowance T of level $1 from its scene source; the reward is T's two truncated
# parts, 0.6 T and 0.4 T, as single-precision products.
reward_of() {
  local level=$1 source value
  source="$(ls "$root"/src/scenes/scene_"$(printf '%02d' $((level + 1)))"_level"$level".cpp 2>/dev/null | head -1)"
  [ -n "$source" ] || die "level $level has a walkthrough but no scene source"
  value="$(sed -n 's/.*spec\.timeAllowance *= *\([^;]*\);.*/\1/p' "$source" | head -1)"
  case "$value" in
    [0-9]*) ;;
    *) value="$(sed -n "s/.*[^A-Za-z0-9_]$value *= *\([0-9.]*\)f*;.*/\1/p" "$source" | head -1)" ;;
  esac
  [ -n "$value" ] || die "no spec.timeAllowance found in $source"
  awk -v t="${value%f}" 'BEGIN { printf "%d\n", int(t * 0.6000000238 + 1e-6) + int(t * 0.4000000060 + 1e-6) }'
}

# A set-up value of walkthrough $1: the last `store set int $2 N` before its `load` (default $3).
setup_int() {
  awk -v key="$2" -v fallback="$3" '
    $1 == "load" { exit }
    $1 == "store" && $2 == "set" && $3 == "int" && $4 == key { v = $5 }
    END { print (v == "" ? fallback : v) }' "$1"
}

# The playing part of walkthrough $1 of level $2, with the truck model $3 renamed to the career's
# and the cash checks moved by $4.
playing_part() {
  awk -v file="$(basename "$1")" -v level="$2" -v from="$3" -v to="$career_truck" -v shift_by="$4" \
      -v exceptions="$walkthroughs/career_exceptions.txt" -v dir="$walkthroughs" '
    function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
    function swap_models(s,    out, rest, at, before, name, digit, after) {
      out = ""
      rest = s
      while ((at = match(rest, /Truck[0-4]/)) > 0) {
        before = substr(rest, 1, at - 1)
        digit = substr(rest, at + 5, 1)
        after = substr(rest, at + 6, 1)
        name = "Truck" digit
        # A model name stands alone or after "Solo", and is not part of a longer number.
        if ((before == "" || before ~ /[^A-Za-z0-9_]$/ || before ~ /(^|[^A-Za-z0-9_])Solo$/) &&
            after !~ /[0-9]/) {
          if (digit == from) name = "Truck" to
          else if (digit == to) name = "Truck" from
        }
        out = out before name
        rest = substr(rest, at + 6)
      }
      return out rest
    }
    BEGIN {
      started = (level == 1)
      while ((getline entry < exceptions) > 0) {
        if (entry ~ /^#/ || entry !~ /[|]/) continue
        n = split(entry, part, "|")
        # "FILE while OTHER.scn is missing": only until that walkthrough lands.
        target = trim(part[1])
        if (split(target, cond, " ") == 5 && cond[2] == "while" && cond[5] == "missing") {
          target = cond[1]
          if ((getline probe < (dir "/" cond[3])) >= 0) { close(dir "/" cond[3]); continue }
        }
        if (target != file && target != "*") continue
        why[trim(part[2])] = trim(part[3])
        if (target == "*") anywhere[trim(part[2])] = 1
      }
    }
    END {
      for (l in why) if (!(l in used) && !(l in anywhere))
        printf "career.sh: %s no longer has the line \"%s\" (career_exceptions.txt)\n", file, l > "/dev/stderr"
    }
    {
      line = $0
      if (started && (trim(line) in why)) {
        used[trim(line)] = 1
        print "# Left out here (" why[trim(line)] "): " trim(line)
        next
      }
      if (!started) {
        if ($1 == "load") {
          if ($2 != level + 1)
            printf "%s: loads build index %s, not %d\n", file, $2, level + 1 > "/dev/stderr"
          started = 1
        }
        next
      }
      if ($1 == "click" && $2 == "NextBtn") exit
      if (from != to) line = swap_models(line)
      # Cash checks: "expect store int Cash OP N" and the menu'"'"'s cash labels.
      if ($1 == "expect" && (($2 == "store" && $3 == "int" && $4 == "Cash" && $6 ~ /^-?[0-9]+$/) ||
                             ($2 == "text" && $3 ~ /ScoreText$/ && $5 ~ /^-?[0-9]+$/))) {
        n = ($2 == "store") ? 6 : 5
        $n = $n + shift_by
        line = $0
      }
      print line
    }' "$1"
}

scheme_names=(steering buttons tilt joystick keyboard)

mode_of() {
  if [ "$1" -le 16 ]; then echo OffRoadRescue; else echo CityRescue; fi
}

# Menu navigation: the panel open now (Mode, OffRoadRescue or CityRescue).
panel=""
goto_mode() {
  local mode
  mode="$(mode_of "$1")"
  [ "$panel" = "$mode" ] && return
  if [ "$panel" != "Mode" ]; then
    echo "click ${panel}SelectLevel/BackBtn"
  fi
  echo "click ${mode}Btn"
  echo "expect active ${mode}SelectLevel"
  panel="$mode"
}

# From the menu: the not-built notice of every level in $1..$2, each one's unlock key written
# in its stead.
skip_levels() {
  local u
  for ((u = $1; u <= $2; u++)); do
    echo ""
    echo "# ---- Level $u is not built yet: its button shows the notice; the key its clear writes is"
    echo "# written here so that the career goes on. (A scene registered for it fails here.)"
    goto_mode "$u"
    echo "click LevelBtn$u"
    echo "expect active LevelNotBuiltNotice"
    echo "expect inactive SelectFinalControls"
    echo "click NoticeOkBtn"
    if [ "$u" -lt 31 ]; then
      echo "store set int UnlockedLevel$((u + 1)) 1"
      echo "frames 1"
    fi
  done
}

# After Next: the interstitial that a completed level calls for, with the world stopped.
wait_for_ad() {
  echo "wait-until ad-overlay hidden timeout 10"
  echo "expect timescale == 1"
}

# Next from level $1 to a level that is not built: back to the menu, which says why.
next_to_menu() {
  echo "# Level $(($1 + 1)) has no walkthrough: Next must return to the menu (its scene, if registered, fails here)."
  echo "counts from-here"
  echo "click NextBtn"
  echo "expect events NextClick_Level_$1 == 1"
  echo "wait-until scene == 1 timeout 5"
  wait_for_ad
  echo "expect log \"[scenes] level $(($1 + 1)) (build index $(($1 + 2))) is not built yet; back to the menu\" == 1"
  echo "frames 1"
  echo "expect active MainMenu"
  echo "click PlayBtn"
  echo "expect active SelectMode"
  panel="Mode"
}

# Level $1 started from its level button on the menu, with the running control scheme.
from_level_button() {
  echo ""
  echo "# ---- Level $1 from its level button."
  goto_mode "$1"
  echo "click LevelBtn$1"
  echo "expect active SelectFinalControls"
  echo "click FinalSteeringBtn"
  if [ "$controls" -ne 0 ]; then echo "store set int ControlSelect $controls"; fi
  echo "counts from-here"
  echo "wait-until scene == $(($1 + 1)) timeout 6"
  wait_for_ad
}

# From the completion dialogue of level $1 with $2 in cash: the menu, the truck panel, the
# second truck bought and selected; the mode panel is left open.
buy_second_truck() {
  echo ""
  echo "# ---- $2 in cash: the player buys the second truck ($second_truck_price) in the menu and drives it from now on."
  echo "counts from-here"
  echo "click CompleteMenuBtn"
  echo "expect events MenuClick_Level_$1 == 1"
  echo "wait-until scene == 1 timeout 5"
  wait_for_ad
  echo "frames 1"
  echo "expect active MainMenu"
  echo "click PlayBtn"
  echo "click TrucksBtn"
  echo "expect active SelectTruck"
  echo "click SelectTruck/nextBtn"
  echo "expect text TruckPrices == $second_truck_price"
  echo "expect inactive TruckSelectBtn"
  echo "click UnLockCarBtn"
  echo "expect store int Car2Unlocked == 1"
  echo "expect store int Cash == $(($2 - second_truck_price))"
  echo "expect text CashBadge/ScoreText == $(($2 - second_truck_price))"
  echo "click TruckSelectBtn"
  echo "expect store int Truck == 1"
  echo "expect active SelectMode"
  panel="Mode"
}

generate() {
  local cash=0 previous=0 level built=() missing=() file reward truck cash0 scheme controls=0 part
  local at_menu=0 last_built
  for ((level = 1; level <= 31; level++)); do
    if [ -f "$walkthroughs/walkthrough_level$level.scn" ]; then built+=("$level"); else missing+=("$level"); fi
  done
  [ -f "$walkthroughs/walkthrough_level1.scn" ] || die "level 1's walkthrough is missing"
  last_built="${built[${#built[@]} - 1]}"

  cat <<EOF
# The career, written by scripts/career.sh from the walkthroughs: do not edit, regenerate.
#
# A fresh store on an Android phone: the splash, the menu's first run, then levels 1 to 31 in
# order through the completion dialogue's Next, each one played as its walkthrough plays it,
# on real physics. After each level: the next level's unlock key, the cash (every reward so
# far), the reward text, the stars, the rate prompt after levels 3 and 6 and the level's
# analytics; the walkthroughs check the truck model each level activates. The player drives
# the free truck until the cash buys the second (from the completion dialogue's Menu, the
# truck panel) and drives that one after. The last Next returns to the menu.
#
# Levels played: ${built[*]}
# Levels not built yet (skipped through the menu): ${missing[*]:-none}

device platform android
EOF
  for level in "${built[@]}"; do
    file="$walkthroughs/walkthrough_level$level.scn"
    reward="$(reward_of "$level")"
    truck="$(setup_int "$file" Truck 0)"
    scheme="$(setup_int "$file" ControlSelect 0)"
    cash0="$(setup_int "$file" Cash 0)"
    # Level 1's walkthrough claims the first daily reward itself.
    [ "$level" -eq 1 ] && cash0=0
    echo ""
    echo "# ==== Level $level: walkthrough_level$level.scn (truck model $truck there, $career_truck here)"
    if [ "$level" -gt 1 ]; then
      if [ "$scheme" != "$controls" ]; then
        echo "# The walkthrough plays with control scheme $scheme (${scheme_names[$scheme]}): the player's choice"
        echo "# in the pause dialogue$([ "$scheme" -eq 4 ] && echo ", a keyboard paired with the phone"), written here for the next level."
        echo "store set int ControlSelect $scheme"
        controls=$scheme
      fi
      if [ "$at_menu" -eq 1 ]; then
        skip_levels $((previous + 1)) $((level - 1))
        from_level_button "$level"
      elif [ "$previous" -eq $((level - 1)) ]; then
        echo "counts from-here"
        echo "click NextBtn"
        echo "expect events NextClick_Level_$previous == 1"
        echo "wait-until scene == $((level + 1)) timeout 5"
        wait_for_ad
      else
        next_to_menu "$previous"
        skip_levels $((previous + 1)) $((level - 1))
        from_level_button "$level"
      fi
    fi
    part="$(playing_part "$file" "$level" "$truck" $((cash - cash0)))"
    [ -n "$part" ] || die "walkthrough_level$level.scn has no playing part (no \`load $((level + 1))\` line?)"
    echo "$part"
    # The levels whose mission manager activates the chosen truck model: the walkthrough checks it.
    case " 1 2 4 6 9 12 15 18 22 24 27 31 " in
      *" $level "*)
        grep -Eq "^expect active (Solo)?Truck$career_truck( |$)" <<<"$part" ||
          echo "career.sh: walkthrough_level$level.scn does not check the truck model it drives (expect active Truck$truck or SoloTruck$truck)" >&2
        ;;
    esac
    [ "$level" -eq 1 ] && cash=200
    cash=$((cash + reward))
    echo ""
    echo "# ---- Level $level cleared: reward $reward, cash $cash."
    echo "wait-until active LevelCompleteDialogue_English timeout 6"
    [ "$level" -lt 31 ] && echo "expect store int UnlockedLevel$((level + 1)) == 1"
    echo "expect store int Cash == $cash"
    echo "expect text TotalReward == \":$reward\""
    echo "expect field Star1 Image.enabled == true"
    if [ "$level" -eq 3 ] || [ "$level" -eq 6 ]; then
      echo "expect active Rate_Us_Panel"
      echo "expect store int RateUsDB == $([ "$level" -eq 6 ] && echo 1 || echo 0)"
      echo "click RateLaterBtn"
      echo "expect inactive Rate_Us_Panel"
    else
      echo "expect inactive Rate_Us_Panel"
    fi
    echo "expect events start_Level_$level == 1"
    echo "expect events Clear_Level_$level == 1"
    echo "expect events Fail_Level_$level == 0"
    previous=$level
    at_menu=0
    if [ "$career_truck" -eq 0 ] && [ "$cash" -ge "$second_truck_price" ] && [ "$level" -lt "$last_built" ]; then
      buy_second_truck "$level" "$cash"
      cash=$((cash - second_truck_price))
      career_truck=1
      at_menu=1
    fi
  done

  echo ""
  if [ "$previous" -eq 31 ]; then
    echo "# ==== After level 31, Next returns to the menu."
    echo "counts from-here"
    echo "click NextBtn"
    echo "expect events NextClick_Level_31 == 1"
    echo "wait-until scene == 1 timeout 5"
    echo "frames 1"
    echo "expect active MainMenu"
  else
    echo "# ==== After level $previous: the levels after it are not built yet."
    next_to_menu "$previous"
    skip_levels $((previous + 1)) 31
  fi
  echo ""
  echo "# ==== The whole career: every reward paid once, every played level cleared once."
  echo "counts from-start"
  echo "expect store int Cash == $cash"
  echo "expect text CashBadge/ScoreText == $cash"
  for level in "${built[@]}"; do
    echo "expect events Clear_Level_$level == 1"
  done
}

if [ "$out" = "-" ]; then
  generate
else
  generate >"$out.tmp"
  mv "$out.tmp" "$out"
fi
