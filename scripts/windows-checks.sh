#!/usr/bin/env bash
# Checks of a built Windows program shared by the tests of the zips and of the installer (sourced;
# each check says what is wrong through the caller's "fail" and returns 0).

# check_program_resources WHAT FILE NAME VERSION: the program FILE (NAME.exe) has our icon and a
# version resource of VERSION naming it, with a description, as Explorer shows them.
check_program_resources() {
  local what=$1 program=$2 name=$3 version=$4 resources value field
  local -A expected=([FileVersion]=$version [ProductVersion]=$version [ProductName]=Raruduz
    [InternalName]=$name [OriginalFilename]=$name.exe)
  # windres of either architecture reads both kinds of program.
  resources=$(x86_64-w64-mingw32-windres -i "$program" -O rc 2>/dev/null) || {
    fail "$what: windres cannot read the resources of $name.exe"
    return 0
  }
  [[ $resources == *"/* RT_GROUP_ICON */"* && $resources == *"/* RT_ICON */"* ]] ||
    fail "$what: $name.exe has no icon"
  for field in "${!expected[@]}"; do
    value=$(sed -n "s/^ *VALUE \"$field\", \"\\(.*\\)\"\$/\\1/p" <<<"$resources")
    [[ $value == "${expected[$field]}" ]] || fail "$what: $name.exe's $field is '$value', not '${expected[$field]}'"
  done
  [[ $resources == *'VALUE "FileDescription", L"Raruduz: '* ]] ||
    fail "$what: $name.exe has no description in Russian beginning with 'Raruduz: '"
  return 0
}
