# Plots the analog network, Classic and Circuit side by side from response-table's --responses
# table (three columns per knob setting):
#   gnuplot -e "table='responses.tsv'; picture='responses.png'" plot-responses.gp
set terminal pngcairo size 1200,700 font "DejaVu Sans,10"
set output picture
set datafile separator "\t"
set title "The analog network, Classic and Circuit at 44.1 kHz"
set xlabel "frequency (Hz)"
set ylabel "magnitude (dB)"
set logscale x
set xrange [20:20000]
set yrange [-50:0]
set grid
set key outside bottom center horizontal Left reverse samplen 3 maxrows 2
# The network thick and solid, Classic dashed, Circuit thin and solid; one colour per setting.
plot table using 1:2 with lines lw 6 lc rgb "#a0c8f0" title columnheader(2), \
     table using 1:3 with lines lw 2 dt 2 lc rgb "#c03020" title columnheader(3), \
     table using 1:4 with lines lw 2 lc rgb "#1050a0" title columnheader(4), \
     table using 1:5 with lines lw 6 lc rgb "#b0e0b0" title columnheader(5), \
     table using 1:6 with lines lw 2 dt 2 lc rgb "#e08020" title columnheader(6), \
     table using 1:7 with lines lw 2 lc rgb "#207030" title columnheader(7)
