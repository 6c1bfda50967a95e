#!/bin/sh
# Installs the build under a prefix and records what the install put there,
# so that uninstalling removes exactly that: the files of CMake's install
# manifest and the folders that did not exist before, nothing else.
#   install_tree.sh install BUILD_DIR PREFIX RECORD
#   install_tree.sh uninstall RECORD
# RECORD lists the files; RECORD.folders the folders made, deepest first.
set -eu

case ${1-} in
install)
    [ $# -eq 4 ] || { echo "usage: $0 install BUILD_DIR PREFIX RECORD" >&2; exit 2; }
    build=$2 prefix=$3 record=$4
    # A trial install into a scratch folder tells which folders the real one makes.
    stage=$(mktemp -d)
    trap 'rm -rf "$stage"' EXIT
    DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
    (cd "$stage" && find . -type d) | sed 's|^\.||' | while IFS= read -r folder; do
        [ -z "$folder" ] || [ -d "$folder" ] || echo "$folder"
    done | sort -r >"$record.folders"
    cmake --install "$build" --prefix "$prefix"
    cp "$build/install_manifest.txt" "$record"
    ;;
uninstall)
    [ $# -eq 2 ] || { echo "usage: $0 uninstall RECORD" >&2; exit 2; }
    record=$2
    [ -f "$record" ] || { echo "$record: nothing was installed from this build" >&2; exit 1; }
    while IFS= read -r file || [ -n "$file" ]; do  # the manifest has no final newline
        rm -f "$file" && echo "-- Removed: $file"
    done <"$record"
    # A folder that has gained other files since is left.
    while IFS= read -r folder; do
        rmdir "$folder" 2>/dev/null || true
    done <"$record.folders"
    rm -f "$record" "$record.folders"
    ;;
*)
    echo "usage: $0 install BUILD_DIR PREFIX RECORD | uninstall RECORD" >&2
    exit 2
    ;;
esac
