#!/usr/bin/env bash
# The terminal's texts in Japanese under a Japanese locale and in English
# otherwise, from the catalogue in the build folder; every refusal and
# failure said wholly in Japanese there; every source that says a message
# translates it; and every text the sources mark for translation has its
# Japanese in po/ja.po.
# Where the machine lacks the ja_JP.UTF-8 locale, it is made from the
# sources of Debian's locales package into the output folder (LOCPATH).
# Usage: messages_test.sh SORIDORA SOURCE_DIR OUTPUT_DIR
set -euo pipefail
program=$1 source=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
unset LC_ALL LC_MESSAGES LANGUAGE

if ! locale -a | grep -qix 'ja_JP.utf-\?8'; then
    mkdir -p "$out/locales"
    localedef -i ja_JP -f UTF-8 "$out/locales/ja_JP.UTF-8"
    export LOCPATH=$out/locales
fi

# Runs the program in LANG=$1 with the remaining arguments; its standard
# output and error go to $out/stdout and $out/stderr, its status to $status.
run() {
    local lang=$1
    shift
    status=0
    LANG=$lang "$program" "$@" >"$out/stdout" 2>"$out/stderr" || status=$?
}
expect() {
    grep -qF -- "$2" "$out/$1" || { echo "$1 lacks '$2':"; cat "$out/$1"; exit 1; }
}

run ja_JP.UTF-8 --help
[ $status -eq 0 ]
expect stdout "使い方: soridora [オプション]"
expect stdout "ウィンドウでの操作:"
expect stdout "説明書: man soridora"
iconv -f UTF-8 -t UTF-8 "$out/stdout" >/dev/null || { echo "--help is not UTF-8"; exit 1; }

run ja_JP.UTF-8 --scale 99
[ $status -eq 2 ]
expect stderr "soridora: --scale には 1 から 16 までの整数を指定します ('99' は使えません)"
run ja_JP.UTF-8 --solid 角柱
[ $status -eq 2 ]
expect stderr "soridora: '角柱' は複数のメニューにあります: prism (角柱（母線の移動）), lifted-prism (角柱（底面の移動）) のどれかを指定してください"

# A mistyped option: the line naming it and where to find the help, nothing more.
run ja_JP.UTF-8 --bogus
[ $status -eq 2 ]
[ "$(cat "$out/stderr")" = "soridora: 知らないオプションです: '--bogus'
使い方は soridora --help で表示されます" ] || { echo "--bogus says:"; cat "$out/stderr"; exit 1; }

for lang in C.UTF-8 en_US.UTF-8; do
    run $lang --bogus
    [ $status -eq 2 ]
    [ "$(cat "$out/stderr")" = "soridora: unknown option '--bogus'
see soridora --help" ] || { echo "--bogus says:"; cat "$out/stderr"; exit 1; }
done

run ja_JP.UTF-8 --version
[ "$(cat "$out/stdout")" = "soridora $(sed -n 's/^project(soridora VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
    { echo "--version says '$(cat "$out/stdout")'"; exit 1; }

# Every refusal and failure under the Japanese locale: each line said must
# hold Japanese, and no replacement character or run of "?" (a text the
# catalogue lacks, or the system's reason turned into question marks), nor
# three English words in a row outside the values given (a reason left in
# English); a refusal is its line and where to find --help; a long value is
# cut.  Each case: the exit status, then the arguments, separated by "|".
# No display: the window's failure is said too.
long=$(head -c 100000 /dev/zero | tr '\0' x)
cases=(
    "3|"
    "2|--bogus"
    "2|bogus"
    "2|--solid|sphere"
    "2|--lesson|sphere"
    "2|--lesson|revolution|--solid|cone"
    "2|--album|a|--lesson|revolution"
    "2|--headless|--solid|cone|--speed|4"
    "2|--headless|--spacing|1"
    "2|--headless|--solid|cone|--solid|prism"
    "2|--pace|10"
    "2|--pace|2|--pass-us|5"
    "2|--solid|円柱"
    "2|--solid|円すい|--speed|9"
    "2|--lesson|回転体|--solid|角すい"
    "2|--pass-us|-1"
    "2|--scale|99"
    "2|--look|paper"
    "2|--record|x.png"
    "2|--trace"
    "2|--trace|"
    "2|--keys|1"
    "2|--headless|--keys|1 Enterr"
    "2|--headless|--keys|1@x"
    "2|--headless|--fullscreen"
    "2|--headless|--no-text"
    "2|--headless|--hold|1|--png|x.png"
    "2|--headless|--record|x.gif|--hold|-1"
    "2|--album|a|--solid|cone"
    "2|--headless|--png|$out/same|--trace|$out/./same"
    "2|--solid|$long"
    "2|--headless|--keys|$long"
    "2|$long"
    "2|--headless|--keys-file|$out/missing/keys"
    "2|--headless|--keys-file|$out"
    "2|--headless|--keys-file|/dev/zero"
    "1|--headless|--png|$out/missing/x.png"
    "1|--headless|--png|$out"
    "1|--headless|--record|$out/missing/x.gif"
    "1|--headless|--trace|$out/missing/trace"
    "1|--headless|--stages|$out/missing/stages"
    "1|--album|$out/missing/album"
    "1|--headless|--png|$out/$long.png"
    "1|--album|$out/$long"
)
# Each line of $out/stderr from the run shown as $1 with the arguments
# $2...: Japanese, whole, and short.
check_lines() {
    local shown=$1 line rest word
    shift
    while IFS= read -r line; do
        LC_ALL=C.UTF-8 grep -qP '[\p{Han}\p{Hiragana}\p{Katakana}]' <<<"$line" ||
            { echo "$shown: a line without Japanese: $line"; exit 1; }
        if LC_ALL=C.UTF-8 grep -qP '\x{FFFD}|\?\?' <<<"$line"; then echo "$shown: a garbled line: $line"; exit 1; fi
        [ ${#line} -le 400 ] || { echo "$shown: a line of ${#line} characters"; exit 1; }
        rest=$line
        for word in "$@"; do [ -z "$word" ] || rest=${rest//"$word"/}; done
        if grep -qE "[A-Za-z']{2,} [A-Za-z']{2,} [A-Za-z']{2,}" <<<"$rest"; then
            echo "$shown: a line partly in English: $line"
            exit 1
        fi
    done <"$out/stderr"
}
for case in "${cases[@]}"; do
    IFS='|' read -r -a words <<<"$case"
    expected=${words[0]}
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=/nonexistent LANG=ja_JP.UTF-8 "$program" "${words[@]:1}" \
        >"$out/stdout" 2>"$out/stderr" || status=$?
    shown=$(printf '%s ' soridora "${words[@]:1}" | cut -c1-80)
    [ "$status" -eq "$expected" ] || { echo "$shown: status $status, not $expected"; cat "$out/stderr"; exit 1; }
    lines=$(wc -l <"$out/stderr")
    [ "$lines" -ge 1 ] || { echo "$shown: says nothing"; exit 1; }
    [ "$status" -ne 2 ] || [ "$lines" -eq 2 ] || { echo "$shown: $lines lines, not 2:"; cat "$out/stderr"; exit 1; }
    check_lines "$shown" "${words[@]:1}"
done

# At the source, for a message no case above says: every source that marks
# or translates a text is in po/POTFILES, and only those, so that the
# template below holds its texts; and no message is said, or given as a
# failure's reason, as a bare English text.
(cd "$source" && grep -rlE --include='*.cpp' --include='*.h' '\b(gettext|N_)\("' \
    apps base backends files host lesson program runtime model | sort) >"$out/translated-sources"
sort "$source/po/POTFILES" | diff - "$out/translated-sources" >"$out/translated-sources.diff" ||
    { echo "po/POTFILES (<) and the sources that translate texts (>) differ:"; cat "$out/translated-sources.diff"; exit 1; }
if (cd "$source" && grep -rnE --include='*.cpp' --include='*.h' '\b(say\(|Error ?\{)"' \
    apps base backends files host lesson program runtime model) >"$out/bare-messages"; then
    echo "messages not translated:"; cat "$out/bare-messages"; exit 1
fi

# The window's own lines, in a window that shows nothing (SDL's offscreen
# driver) without a sound device: the beep's silence is said in Japanese too.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none-such LANG=ja_JP.UTF-8 "$program" \
    >"$out/stdout" 2>"$out/stderr" &
window=$!
for attempt in $(seq 100); do grep -q ビープ "$out/stderr" && break; sleep 0.1; done
kill -TERM "$window" 2>/dev/null || true
status=0
wait "$window" || status=$?
grep -q ビープ "$out/stderr" || { echo "the window without sound did not say so within 10 s:"; cat "$out/stderr"; exit 1; }
[ "$status" -eq 0 ] || { echo "the window without sound ended with status $status"; cat "$out/stderr"; exit 1; }
check_lines "the window without sound"

# The template made from the sources, merged into the Japanese catalogue:
# nothing may be left untranslated or fuzzy.
(cd "$source" && xgettext --from-code=UTF-8 --language=C++ --keyword=N_ -o "$out/soridora.pot" $(cat po/POTFILES))
msgmerge --quiet -o "$out/ja.po" "$source/po/ja.po" "$out/soridora.pot"
statistics=$(LANG=C msgfmt --check --statistics -o /dev/null "$out/ja.po" 2>&1)
[[ $statistics =~ ^[0-9]+\ translated\ messages\.$ ]] || { echo "po/ja.po: $statistics"; exit 1; }
echo "messages: $statistics"
