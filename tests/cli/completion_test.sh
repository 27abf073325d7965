#!/usr/bin/env bash
# The bash completion of veltara-level, loaded into a plain bash (no rc files,
# no bash-completion) and asked as readline asks it: COMP_WORDS split at blanks
# and at ':' and '=', COMP_CWORD the word at the cursor at the line's end.
# Besides, it offers exactly the long options that --help names.
#   completion_test.sh <veltara-level.bash> <veltara-level>
set -euo pipefail -f
script=${1:?completion script}
exe=${2:?veltara-level}

# shellcheck source=/dev/null
. "$script"
registered=$(complete -p veltara-level) || { echo "FAIL: no completion registered for veltara-level" >&2; exit 1; }
[[ $registered =~ -F\ ([^ ]+) ]] || { echo "FAIL: '$registered' names no function" >&2; exit 1; }
function=${BASH_REMATCH[1]}

# complete_line <text after "veltara-level ">: the candidates in COMPREPLY.
complete_line() {
  local line="veltara-level $1" token
  COMP_WORDS=(veltara-level)
  for token in $1; do
    while [[ $token =~ ^([^:=]*)([:=]+)(.*)$ ]]; do
      [[ -z ${BASH_REMATCH[1]} ]] || COMP_WORDS+=("${BASH_REMATCH[1]}")
      COMP_WORDS+=("${BASH_REMATCH[2]}")
      token=${BASH_REMATCH[3]}
    done
    [[ -z $token ]] || COMP_WORDS+=("$token")
  done
  [[ $line != *[\ :=] ]] || COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  "$function" veltara-level "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
}

# Each case: the line typed ("_" for a blank), "=" for exactly these
# candidates or "has" for at least these, and the candidates.
failures=0
while IFS='|' read -r typed how expected; do
  [[ -z $typed || $typed == \#* ]] && continue
  typed=${typed%"${typed##*[! ]}"} how=${how%"${how##*[! ]}"}
  typed=${typed//_/ }
  complete_line "$typed"
  declare -A offered=()
  for candidate in "${COMPREPLY[@]}"; do offered[$candidate]=1; done
  read -ra wanted <<<"$expected"
  missing=()
  for candidate in "${wanted[@]}"; do [[ -n ${offered[$candidate]:-} ]] || missing+=("$candidate"); done
  unset offered
  case $how in
    =) ((${#missing[@]} == 0 && ${#COMPREPLY[@]} == ${#wanted[@]})) ;;
    has) ((${#missing[@]} == 0)) ;;
    *) echo "FAIL: case '$typed' has no '=' or 'has'" >&2; false ;;
  esac || { echo "FAIL: 'veltara-level $typed<Tab>' offers '${COMPREPLY[*]}', expected $how '$expected'" >&2; failures=$((failures + 1)); }
done <<'CASES'
--for                    |=  |--format
--format_c               |=  |csv
--format_                |=  |text csv json
--fs-ref_e               |=  |ebu-r68
--fs-ref_                |=  |ebu-r68 smpte-rp155 ard list
--waveform_              |=  |sine square triangle
--to_dB                  |has|dBu dBmV dBV dBm600 dBFS dBuV
--to_mV                  |=  |mV mVpp mVpk
--to=dBu                 |=  |dBu dBuV
--waveform=t             |=  |triangle
--table_-60:24:6_dBm     |=  |dBm dBm50 dBm75 dBm600 dBmV
--table_-60:24:6_        |has|V dBu dBFS W
--table_-60:2            |=  |
--digits_                |=  |
+4dBu_--al               |=  |--alignments
-10dBm6                  |=  |-10dBm600
1.228_                   |has|--to --table --format
--fail                   |=  |--fail-on-clip
--chain_                 |=  |
--bits_                  |=  |16 24 32f
--channels_              |=  |1 2
--play_--channels_       |=  |left right both
--play_--channels_l      |=  |left
--play_--side_           |=  |left right both
--pl                     |=  |--play
--tone_0dBm              |=  |0dBm 0dBm50 0dBm75 0dBm600 0dBmV
--tone_                  |=  |
--frequency_             |=  |
--measure_a.wav_--for    |=  |--format
--write-tone_t.wav_--fs  |=  |--fs-ref
--measure_--fs-ref_      |=  |ebu-r68 smpte-rp155 ard list
--measure_--format_      |=  |text csv json
--write-tone_t.wav_--_0dBm |=  |0dBm 0dBm50 0dBm75 0dBm600 0dBmV
CASES

# File names after "--chain @", with the '@' in the word or a word of its own.
dir=${script%/*}
complete_line "--chain @$dir/veltara-level.ba"
[[ ${COMPREPLY[*]} == "@$dir/veltara-level.bash" ]] ||
  { echo "FAIL: '--chain @$dir/veltara-level.ba<Tab>' offers '${COMPREPLY[*]}'" >&2; failures=$((failures + 1)); }
COMP_WORDS=(veltara-level --chain @ "$dir/veltara-level.ba")
COMP_CWORD=3
COMPREPLY=()
"$function" veltara-level "${COMP_WORDS[3]}" @
[[ ${COMPREPLY[*]} == "$dir/veltara-level.bash" ]] ||
  { echo "FAIL: '--chain' '@' '$dir/veltara-level.ba<Tab>' offers '${COMPREPLY[*]}'" >&2; failures=$((failures + 1)); }

# File names after --calibrate and --write-tone, and after --measure for
# each file up to the next option ("--measure=" comes as "--measure" "=" and the word).
# Their files stand anywhere: after other options and their values too.
for typed in "--calibrate" "--write-tone" "--measure" "--measure=" "--measure a.wav" "--measure a.wav b.flac" \
  "--measure --fs-ref ebu-r68" "--calibrate --tone +4dBu" "--write-tone --fs-ref ebu-r68" "--format json --measure" \
  "--measure --table 0:1:1 V" "--measure a.wav --"; do
  [[ $typed == *= ]] && line="$typed$dir/veltara-level.ba" || line="$typed $dir/veltara-level.ba"
  complete_line "$line"
  [[ ${COMPREPLY[*]} == "$dir/veltara-level.bash" ]] ||
    { echo "FAIL: '$line<Tab>' offers '${COMPREPLY[*]}'" >&2; failures=$((failures + 1)); }
done

# Every long option of --help, and no other, is completed.
help_options=$("$exe" --help | sed -nE 's/^ +(-[A-Za-z], ?)?(--[a-z][a-z-]*).*/\2/p' | sort -u | tr '\n' ' ')
complete_line "--"
completed=$(printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' ')
[[ $help_options == "$completed" ]] ||
  { echo "FAIL: --help names '$help_options', the completion offers '$completed'" >&2; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || exit 1
echo "bash completion: every case completed as expected"
