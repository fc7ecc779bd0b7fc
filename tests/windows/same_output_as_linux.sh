#!/usr/bin/env bash
# Converts every fixture of tests/data with the Linux build and with the
# Windows build under wine, each in a folder of its own whose name is not
# ASCII, and fails unless both leave the same files with the same bytes and
# exit the same way.
#   same_output_as_linux.sh LINUX_CONVERT WINDOWS_CONVERT_EXE DATA_FOLDER
set -euo pipefail

linux=$1
exe=$2
data=$3
# wine reads the arguments in the locale's character set.
export LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/vialtrex-same.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Z: is the root of the Linux file system under wine.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

failed=0
count=0
for fixture in "$data"/*/; do
  [[ -d $fixture/input ]] || continue
  name=$(basename "$fixture")
  for side in linux windows; do
    mkdir -p "$work/$name/$side/Vías ñ"
    cp "$fixture"/input/* "$work/$name/$side/Vías ñ/"
  done
  linux_args=() windows_args=()
  for input in "$fixture"/input/*; do
    linux_args+=("$work/$name/linux/Vías ñ/$(basename "$input")")
    windows_args+=("$(windows_path "$work/$name/windows/Vías ñ/$(basename "$input")")")
  done
  linux_code=0 windows_code=0
  "$linux" "${linux_args[@]}" >"$work/$name/linux.out" 2>&1 || linux_code=$?
  wine "$exe" "${windows_args[@]}" >"$work/$name/windows.out" 2>&1 </dev/null || windows_code=$?
  if [[ $linux_code != "$windows_code" ]]; then
    echo "$name: Linux sale con $linux_code y Windows con $windows_code" >&2
    cat "$work/$name/windows.out" >&2
    failed=1
  fi
  if ! diff -r "$work/$name/linux" "$work/$name/windows" >&2; then
    echo "$name: los ficheros escritos difieren" >&2
    failed=1
  fi
  count=$((count + 1))
done

if ((count == 0)); then
  echo "no hay ejemplos en $data" >&2
  exit 1
fi
((failed == 0)) && echo "$count ejemplos: Linux y Windows escriben los mismos bytes"
exit "$failed"
