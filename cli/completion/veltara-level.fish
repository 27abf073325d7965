# Fish completion of veltara-level: its options, the values of --format,
# --waveform and --fs-ref, the units after --to and after the FROM:TO:STEP
# of --table, and file names after "--chain @".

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
complete -c veltara-level -s h -l help -d 'Print the help and exit'
complete -c veltara-level -l version -d 'Print the version and exit'
