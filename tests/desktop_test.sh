#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo as the build installs them:
# both valid without a warning; the entry found in a Japanese menu by the
# words a teacher searches for, every solid among them by its name; every
# text of the entry and the metainfo in Japanese too, paragraph for
# paragraph; one set of categories in both (the metainfo's keywords come
# from the entry, its launchable); each action, run headless, opens the lesson
# or the solid its Japanese name names.
# Usage: desktop_test.sh DESKTOP_ENTRY METAINFO SORIDORA
set -euo pipefail
entry=$1 metainfo=$2 soridora=$3
export LC_ALL=C.UTF-8
failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

report=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$report" ] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"

# The value of KEY in the entry's main group.
value() {
    awk -v key="$1" '
        /^\[/ { main = ($0 == "[Desktop Entry]"); next }
        main && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$entry"
}

for key in Name GenericName Comment Keywords; do
    [ -n "$(value "$key")" ] || fail "the entry has no $key"
    value "$key[ja]" | grep -qP '\p{Han}|\p{Hiragana}|\p{Katakana}' || fail "the entry has no Japanese $key[ja]"
done
# Every action's name in Japanese too.
awk '/^\[Desktop Action / { if (action && !ja) print action; action = $0; ja = 0 }
     /^Name\[ja\]=/ { ja = 1 }
     END { if (action && !ja) print action }' "$entry" >"${TMPDIR:-/tmp}/untranslated.$$"
while read -r action; do fail "$action has no Name[ja]"; done <"${TMPDIR:-/tmp}/untranslated.$$"
rm -f "${TMPDIR:-/tmp}/untranslated.$$"

# The words a Japanese teacher types into the menu's search, and the name of
# every solid the menu's actions start at (the part before its bracket).
keywords=";$(value 'Keywords[ja]')"
for word in 立体 空間図形 図形 数学 中学校 角柱 円柱 角すい 円すい \
            $(sed -n 's/^Name\[ja\]=\([^（(]*\)[（(].*/\1/p' "$entry" | sort -u); do
    [[ $keywords == *";$word;"* ]] || fail "Keywords[ja] lacks $word: $keywords"
done
for word in geometry solid prism cylinder pyramid cone; do
    [[ ";$(value Keywords)" == *";$word;"* ]] || fail "Keywords lacks $word"
done

# The metainfo: a Japanese summary, and each English paragraph of the
# description followed by its Japanese one.
xpath() { xmllint --xpath "$1" "$metainfo" 2>/dev/null || true; }
[ -n "$(xpath 'string(/component/summary[@xml:lang="ja"])')" ] || fail "the metainfo has no Japanese summary"
paragraphs=$(xpath 'count(/component/description/p[not(@xml:lang)])')
translated=$(xpath 'count(/component/description/p[not(@xml:lang)][following-sibling::p[1][@xml:lang="ja"]])')
[ "$paragraphs" -gt 0 ] && [ "$paragraphs" = "$translated" ] ||
    fail "the metainfo's description: $paragraphs paragraphs, $translated followed by their Japanese"
categories=$(xpath '/component/categories/category/text()' | tr '\n' ';')
[ "$categories" = "$(value Categories)" ] ||
    fail "the metainfo's categories '$categories' are not the entry's '$(value Categories)'"

# Each action's command, run headless up to its first key wait: the last
# heading it draws names what the action's Japanese name does, 回転体 for the
# lesson's title screen (回転体シミュレーション), 円すい（回転体） for that
# solid's settings screen (回転体シミュレーション  円すい).
trace=${TMPDIR:-/tmp}/desktop-action.$$.trace
lessons=
while IFS='|' read -r action name exec; do
    [ "$action" = fullscreen ] && continue
    read -r -a arguments <<<"${exec#soridora }"
    if ! "$soridora" "${arguments[@]}" --headless --keys "" --trace "$trace" 2>/dev/null; then
        fail "the action $action's command '$exec' is refused"
        continue
    fi
    heading=$(sed -n 's/^SYMBOL 20 16 2 [0-9]* 0 "\(.*\)"$/\1/p' "$trace" | tail -n 1)
    kind=${name#*（} caption=${name%%（*}
    if [ "$kind" = "$name" ]; then  # a lesson: its title screen, no solid after its name
        [[ $heading == "$name"* && $heading != *"  "* ]] || fail "the action $action ($name) opens '$heading'"
        lessons+=" $name"
    else
        [[ $heading == "${kind%）}"*"  $caption" ]] || fail "the action $action ($name) opens '$heading'"
    fi
done < <(awk '/^\[Desktop Action / { action = substr($3, 1, length($3) - 1) }
              action && /^Name\[ja\]=/ { name = substr($0, 10) }
              action && /^Exec=/ { print action "|" name "|" substr($0, 6); action = "" }' "$entry")
rm -f "$trace"
[[ $lessons == *" 回転体"* ]] || fail "no action opens the lesson of solids of revolution (回転体)"

[ $failures -eq 0 ] || { echo "$failures problems with the desktop entry and the metainfo"; exit 1; }
echo "the desktop entry and the metainfo are valid, in Japanese too; Keywords[ja]=$(value 'Keywords[ja]')"
