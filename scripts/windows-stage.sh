# shellcheck shell=bash
# The files that one architecture's Windows build ships, staged in a folder for the zip
# (scripts/windows-zip.sh) and the installer (scripts/windows-installer.sh). Sourced:
#
#   stage_windows_files ARCH FOLDER   fills FOLDER from build/windows/ARCH/ and sets
#       stage_name      win64 or win32, as the zips and installers are named
#       stage_bits      64 or 32
#       stage_version   the project's version (from the build's CMakeCache.txt)
#       stage_release   the version as shipped: with "-test" until checked on Windows
#       stage_files     the files staged, in the order a listing shows them
#
# Callers call it as a condition (the steps that can fail return their status). FOLDER then holds
#   raruduz.exe     the console program, without its debugging symbols;
#   RaruduzUZ.exe   the window program, likewise, when the build made it;
#   README.txt      a short read-me in Russian (packaging/windows/README.txt.in): which Firebird
#                   client to install (fbclient.dll of Firebird 3 or later, of the programs'
#                   bitness), where the log and the settings go;
#   LICENSE.txt     the programs' copyright and licence (packaging/copyright).
# The texts are UTF-8 with a byte order mark and CR LF line ends, as Notepad on Windows 7 reads
# them; the names are ASCII, which every unzipping program reads alike.
#
# Until a person has followed the steps of docs/WINDOWS.md ("What Wine cannot show") on real
# Windows, a build is a test build: its shipped version ends in "-test" and its read-me says so
# first.

_stage_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# "yes" once the steps of docs/WINDOWS.md have passed on real Windows for this version.
checked_on_windows=no

_stage_test_note="ТЕСТОВАЯ СБОРКА. Её проверяли только под Wine, на настоящей Windows её
ещё не проверяли. Не запускайте её на рабочей базе станции, пока не пройдены
проверки из docs/WINDOWS.md в исходных текстах программы (раздел
\"What Wine cannot show\").
"
declare -A _stage_client_note
_stage_client_note[win64]="  Для 32-разрядного клиента Firebird (он бывает и на 64-разрядной Windows)
  нужна 32-разрядная сборка, архив raruduz-...-win32.zip.
"
_stage_client_note[win32]="  32-разрядный клиент нужен этой сборке и на 64-разрядной Windows. Его
  fbclient.dll есть в подпапке WOW64 64-разрядной установки Firebird: там
  программа тоже ищет. Для 64-разрядного клиента есть архив raruduz-...-win64.zip.
"

# A text file as Windows' own tools read it: a byte order mark and CR LF line ends.
windows_text() { # windows_text < UTF-8 text with LF ends
  printf '\xef\xbb\xbf'
  sed 's/$/\r/'
}

# Sets stage_name and stage_bits for ARCH; fails for another.
windows_arch_names() { # windows_arch_names ARCH
  case $1 in
  x86_64) stage_name=win64 stage_bits=64 ;;
  i686) stage_name=win32 stage_bits=32 ;;
  *)
    echo "no such Windows architecture: $1" >&2
    return 2
    ;;
  esac
}

# Sets stage_version and stage_release from the build of ARCH.
windows_versions() { # windows_versions ARCH
  local dir="$_stage_root/build/windows/$1"
  stage_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null)
  [[ -n $stage_version ]] || {
    echo "no version in $dir/CMakeCache.txt" >&2
    return 1
  }
  stage_release=$stage_version
  if [[ $checked_on_windows == no ]]; then stage_release+=-test; fi
}

stage_windows_files() { # stage_windows_files ARCH FOLDER
  local arch=$1 folder=$2 dir="$_stage_root/build/windows/$1" text program
  windows_arch_names "$arch" || return
  if [[ ! -f "$dir/bin/raruduz.exe" ]]; then
    echo "$dir/bin/raruduz.exe is not built (scripts/windows-build.sh $arch)" >&2
    return 1
  fi
  windows_versions "$arch" || return
  text=$(<"$_stage_root/packaging/windows/README.txt.in")$'\n'
  if [[ $checked_on_windows == no ]]; then
    text=${text//@TEST_NOTE@/$'\n'$_stage_test_note}
  else
    text=${text//@TEST_NOTE@/}
  fi
  text=${text//@CLIENT_NOTE@/${_stage_client_note[$stage_name]}}
  text=${text//@VERSION@/$stage_release}
  text=${text//@BITS@/$stage_bits}

  stage_files=()
  for program in RaruduzUZ.exe raruduz.exe; do
    [[ -f "$dir/bin/$program" ]] || continue
    # strip stamps the program with the time it is run unless told one: the built program's, so
    # that the zip's copy and the installer's are the same file.
    SOURCE_DATE_EPOCH=$(stat -c %Y "$dir/bin/$program") \
      "$arch-w64-mingw32-strip" -o "$folder/$program" "$dir/bin/$program" || return
    stage_files+=("$program")
  done
  printf '%s' "$text" | windows_text >"$folder/README.txt" || return
  windows_text <"$_stage_root/packaging/copyright" >"$folder/LICENSE.txt" || return
  stage_files+=(README.txt LICENSE.txt)
}
