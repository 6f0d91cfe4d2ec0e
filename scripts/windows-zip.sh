#!/usr/bin/env bash
# Makes the zips of the console program for Windows from the cross-built programs
# (scripts/windows-build.sh calls it after each build of raruduz.exe):
#
#   scripts/windows-zip.sh [x86_64|i686]...     without one: every architecture built
#
# build/windows/raruduz-<version>-win64.zip from build/windows/x86_64/bin/raruduz.exe, and
# raruduz-<version>-win32.zip from build/windows/i686/, each holding
#   raruduz.exe  the program, without its debugging symbols;
#   README.txt   a short read-me in Russian (packaging/windows/README.txt.in): which Firebird
#                client to install (fbclient.dll of Firebird 3 or later, of the program's
#                bitness), where the log and the settings go;
#   LICENSE.txt  the program's copyright and licence (packaging/copyright).
# The texts are UTF-8 with a byte order mark and CR LF line ends, as Notepad on Windows 7 reads
# them; the names in the zip are ASCII, which every unzipping program reads alike.
#
# Until a person has followed the steps of docs/WINDOWS.md ("What Wine cannot show") on real
# Windows, a zip is a test build: its version ends in "-test" and its read-me says so first.
# A zip is written beside its final name and renamed when whole; the zips of earlier versions of
# the same architecture are removed. Prints each zip's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# "yes" once the steps of docs/WINDOWS.md have passed on real Windows for this version.
checked_on_windows=no

template="$root/packaging/windows/README.txt.in"
licence="$root/packaging/copyright"

test_note="ТЕСТОВАЯ СБОРКА. Её проверяли только под Wine, на настоящей Windows её
ещё не проверяли. Не запускайте её на рабочей базе станции, пока не пройдены
проверки из docs/WINDOWS.md в исходных текстах программы (раздел
\"What Wine cannot show\").
"
declare -A client_note
client_note[win64]="  Для 32-разрядного клиента Firebird (он бывает и на 64-разрядной Windows)
  нужна 32-разрядная сборка, архив raruduz-...-win32.zip.
"
client_note[win32]="  32-разрядный клиент нужен этой сборке и на 64-разрядной Windows. Его
  fbclient.dll есть в подпапке WOW64 64-разрядной установки Firebird: там
  программа тоже ищет. Для 64-разрядного клиента есть архив raruduz-...-win64.zip.
"

# A text file as Windows' own tools read it: a byte order mark and CR LF line ends.
windows_text() { # windows_text < UTF-8 text with LF ends
  printf '\xef\xbb\xbf'
  sed 's/$/\r/'
}

make_zip() { # make_zip ARCH
  local arch=$1 dir="$root/build/windows/$1" name bits version text stage zip
  case $arch in
  x86_64) name=win64 bits=64 ;;
  i686) name=win32 bits=32 ;;
  *)
    echo "windows-zip.sh: no such architecture: $arch" >&2
    return 2
    ;;
  esac
  if [[ ! -f "$dir/bin/raruduz.exe" ]]; then
    echo "windows-zip.sh: $dir/bin/raruduz.exe is not built (scripts/windows-build.sh $arch)" >&2
    return 1
  fi
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$dir/CMakeCache.txt")
  [[ -n $version ]] || {
    echo "windows-zip.sh: no version in $dir/CMakeCache.txt" >&2
    return 1
  }
  text=$(<"$template")$'\n'
  if [[ $checked_on_windows == no ]]; then
    version+=-test
    text=${text//@TEST_NOTE@/$'\n'$test_note}
  else
    text=${text//@TEST_NOTE@/}
  fi
  text=${text//@CLIENT_NOTE@/${client_note[$name]}}
  text=${text//@VERSION@/$version}
  text=${text//@BITS@/$bits}

  stage=$(mktemp -d)
  # shellcheck disable=SC2064 # the folder is this call's own
  trap "rm -rf '$stage'" RETURN
  "$arch-w64-mingw32-strip" -o "$stage/raruduz.exe" "$dir/bin/raruduz.exe"
  printf '%s' "$text" | windows_text >"$stage/README.txt"
  windows_text <"$licence" >"$stage/LICENSE.txt"
  zip="$root/build/windows/raruduz-$version-$name.zip"
  (cd "$stage" && zip -q -X -D "$stage/new.zip" raruduz.exe README.txt LICENSE.txt)
  rm -f "$root"/build/windows/raruduz-*-"$name".zip
  mv "$stage/new.zip" "$zip"
  echo "$zip"
}

if (($# == 0)); then
  for arch in x86_64 i686; do
    if [[ -f "$root/build/windows/$arch/bin/raruduz.exe" ]]; then set -- "$@" "$arch"; fi
  done
  (($#)) || {
    echo "windows-zip.sh: no raruduz.exe is built yet (scripts/windows-build.sh)" >&2
    exit 1
  }
fi
for arch in "$@"; do
  make_zip "$arch"
done
