# shellcheck shell=bash
# Bash completion of veltara-level: its options, the values of --format,
# --waveform, --fs-ref, --bits, --side and --channels (1 or 2, or with --play
# left, right or both as --side), the units after --to, after the FROM:TO:STEP of --table and
# after a typed number, file names after "--chain @", --calibrate and
# --write-tone, after --measure up to the next option, and in any word that
# is no option's value once one of those three is typed. It needs no
# bash-completion helpers; with bash-completion installed it is loaded from
# share/bash-completion/completions/veltara-level on the first <Tab>.

_veltara_level() {
  local options='--to --fs-ref --alignments --waveform --crest-factor --load --digits --table --chain --fail-on-clip
    --format --measure --calibrate --tone --write-tone --play --frequency --duration --rate --bits --channels --side
    --help --version'
  local units='V Vrms Vpk Vp Vpp Vavg mV uV µV nV kV mVpp uVpp mVpk W mW uW µW nW kW MW
    dBu dBV dBm dBm50 dBm75 dBm600 dBW dBFS dBuV dBµV dBmV'
  local cword=${COMP_CWORD:-0}
  local cur=${COMP_WORDS[cword]:-}
  COMPREPLY=()

  # Readline splits words at ':' and '=' (COMP_WORDBREAKS): "-60:24:6" comes
  # as "-60" ":" "24" ":" "6", and "--to=dB" as "--to" "=" "dB". Join such
  # pieces back into the words that were typed, up to the one at the cursor.
  local -a words=()
  local i word glue=0 option_value=''
  for ((i = 1; i < cword; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word =~ ^[:=]+$ && ${#words[@]} -gt 0 ]]; then
      words[${#words[@]} - 1]+=$word
      glue=1
    elif ((glue)); then
      words[${#words[@]} - 1]+=$word
      glue=0
    else
      words+=("$word")
    fi
  done
  if ((glue)); then
    # The cursor is in the piece after the ':' or '=': "--to=" asks for a
    # value of --to; a range such as "-60:24:" has nothing to complete.
    word=${words[${#words[@]} - 1]}
    words=("${words[@]:0:${#words[@]}-1}")
    if [[ $word == --*= ]]; then
      option_value=${word%=}
    else
      return 0
    fi
  fi

  local n=${#words[@]} prev='' prev2=''
  ((n >= 1)) && prev=${words[n - 1]}
  ((n >= 2)) && prev2=${words[n - 2]}
  local prefix=''
  if [[ -n $option_value ]]; then
    prev=$option_value
  elif [[ $cur == --*=* ]]; then
    # COMP_WORDBREAKS without '=': the option and its value in one word.
    prev=${cur%%=*}
    prefix=$prev=
    cur=${cur#*=}
  fi

  # The last option typed: --measure takes files up to the next one.
  local last_option=''
  for ((i = n - 1; i >= 0; i--)); do
    [[ ${words[i]} == --* ]] && last_option=${words[i]%%=*} && break
  done
  # A task that takes files: they stand anywhere, also after other options.
  local task=''
  for word in "${words[@]}"; do
    case ${word%%=*} in --measure | --calibrate | --write-tone) task=${word%%=*} ;; esac
  done
  # The options whose value the word after them is.
  local valued=' --to --fs-ref --waveform --crest-factor --load --digits --table --chain --format --tone
    --frequency --duration --rate --bits --channels --side '
  local free=0
  [[ -n $task && -z $prefix && $cur != -* && $valued != *[[:space:]]${prev}[[:space:]]* && $prev2 != --table ]] && free=1

  # File names: after --chain @ (the '@' a word of its own where
  # COMP_WORDBREAKS holds it, as it does by default, else the start of the
  # word), --calibrate, --write-tone, and --measure and the files after it;
  # and with one of them typed anywhere, in a word that is no option's value
  # (a number after --write-tone is its level).
  local files=0
  if [[ $prev == @ && $prev2 == --chain ]] || [[ $prev == --chain && $cur == @* ]]; then
    [[ $cur == @* ]] && prefix+=@ && cur=${cur#@}
    files=1
  elif [[ $prev == --measure || $prev == --calibrate || $prev == --write-tone ]] ||
    [[ $last_option == --measure && -z $prefix && $cur != -* ]]; then
    files=1
  elif ((free)) && ! [[ $task == --write-tone && $cur =~ ^[+-]?[0-9.,] ]]; then
    files=1
  fi
  if ((files)); then
    local file
    while IFS= read -r file; do
      [[ -n $file ]] && COMPREPLY+=("$prefix$file")
    done < <(compgen -f -- "$cur")
    return 0
  fi

  local values
  case $prev in
    --to) values=$units ;;
    --format) values='text csv json' ;;
    --waveform) values='sine square triangle' ;;
    --fs-ref) values='ebu-r68 smpte-rp155 ard list' ;;
    --bits) values='16 24 32f' ;;
    --channels)
      values='1 2'
      for word in "${words[@]}"; do [[ $word == --play ]] && values='left right both'; done
      ;;
    --side) values='left right both' ;;
    --load | --digits | --crest-factor | --table | --chain | --frequency | --duration | --rate) return 0 ;; # a number, a range or a chain
    --tone)
      # A level: a unit after its number.
      [[ $cur =~ ^([+-]?[0-9.,]+)(.*)$ ]] || return 0
      prefix+=${BASH_REMATCH[1]}
      cur=${BASH_REMATCH[2]}
      values=$units
      ;;
    *)
      if [[ -n $prefix ]]; then
        return 0
      elif [[ $prev2 == --table || $prev == --table=* ]]; then
        values=$units
      elif [[ $cur == --* || $cur == - ]]; then
        values=$options
      elif [[ $cur =~ ^([+-]?[0-9.,]+)(.*)$ ]]; then
        # A number typed so far: it takes a unit.
        prefix=${BASH_REMATCH[1]}
        cur=${BASH_REMATCH[2]}
        values=$units
      elif [[ -z $cur ]]; then
        values=$options
      else
        return 0
      fi
      ;;
  esac

  local candidate
  while IFS= read -r candidate; do
    [[ -n $candidate ]] && COMPREPLY+=("$prefix$candidate")
  done < <(compgen -W "$values" -- "$cur")
  return 0
}

complete -F _veltara_level veltara-level
