# Fish completion of veltara-level: its options, the values of --format,
# --waveform, --fs-ref, --bits, --side and --channels (1 or 2, or with --play
# left, right or both as --side), the units after --to and after the FROM:TO:STEP of --table,
# and file names after "--chain @", --calibrate, --write-tone and --measure
# (and the further files of --measure).

set -l units V Vrms Vpk Vp Vpp Vavg mV uV µV nV kV mVpp uVpp mVpk W mW uW µW nW kW MW \
  dBu dBV dBm dBm50 dBm75 dBm600 dBW dBFS dBuV dBµV dBmV

function __veltara_level_after_table_range
  set -l words (commandline -opc)
  test (count $words) -ge 3; and test "$words[-2]" = --table
end

# After "--chain @": the files, each with its '@'.
function __veltara_level_chain_files
  set -l typed (commandline -ct)
  string match -q -- '@*' $typed; or return
  __fish_complete_path (string sub -s 2 -- $typed) | string replace -r '^' '@'
end

# After --measure and its files, up to the next option: more files.
function __veltara_level_measuring
  set -l words (commandline -opc)
  for i in (seq (count $words) -1 1)
    if string match -q -- '--*' $words[$i]
      string match -q -r -- '^--measure(=|$)' $words[$i]
      return
    end
  end
  return 1
end

# --channels: a number of channels for --write-tone, a side for --play.
function __veltara_level_channels
  if contains -- --play (commandline -opc)
    printf '%s\n' left right both
  else
    printf '%s\n' 1 2
  end
end

complete -c veltara-level -f
complete -c veltara-level -l to -x -a "$units" -d 'Print only the number in UNIT'
complete -c veltara-level -l fs-ref -x -a 'ebu-r68 smpte-rp155 ard list' -d 'dBu level of 0 dBFS, or an alignment'
complete -c veltara-level -l alignments -d 'Add one dBFS row per named alignment'
complete -c veltara-level -l waveform -x -a 'sine square triangle' -d 'Waveform of the peak and average values'
complete -c veltara-level -l crest-factor -x -d 'Peak over r.m.s. in dB'
complete -c veltara-level -l load -x -d 'Load in ohms for dBm, dBW and power'
complete -c veltara-level -l digits -x -d 'Decimals of levels, significant digits of voltages and powers'
complete -c veltara-level -l table -x -d 'One row per step: FROM:TO:STEP UNIT'
complete -c veltara-level -n __veltara_level_after_table_range -x -a "$units"
complete -c veltara-level -l chain -x -a '(__veltara_level_chain_files)' -d 'Follow the quantity through a signal chain, or @FILE'
complete -c veltara-level -l fail-on-clip -d 'Exit with status 3 when a point of the chain clips'
complete -c veltara-level -l format -x -a 'text csv json' -d 'Output format'
complete -c veltara-level -l measure -r -F -d 'Measure audio files'
complete -c veltara-level -n __veltara_level_measuring -F
complete -c veltara-level -l calibrate -r -F -d 'Find the alignment from a recorded tone'
complete -c veltara-level -l tone -x -d 'Analog level of the recorded tone'
complete -c veltara-level -l write-tone -r -F -d 'Write a test tone at the quantity'
complete -c veltara-level -l play -d 'Play the tone of the quantity on the default audio output'
complete -c veltara-level -l frequency -x -d 'Frequency of the tone in Hz'
complete -c veltara-level -l duration -x -d 'Length of the tone in seconds'
complete -c veltara-level -l rate -x -a '44100 48000 96000' -d 'Sample rate of the tone in Hz'
complete -c veltara-level -l bits -x -a '16 24 32f' -d 'Samples of the tone'
complete -c veltara-level -l channels -x -a '(__veltara_level_channels)' -d 'Channels of the tone'
complete -c veltara-level -l side -x -a 'left right both' -d 'Side --play plays on'
complete -c veltara-level -s h -l help -d 'Print the help and exit'
complete -c veltara-level -l version -d 'Print the version and exit'
