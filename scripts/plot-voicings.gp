# Plots every voicing's response at the default knobs from response-table's --voicings table:
#   gnuplot -e "table='voicings.tsv'; picture='voicings.png'" plot-voicings.gp
set terminal pngcairo size 1400,900 font "DejaVu Sans,10"
set output picture
set datafile separator "\t"
set title "Every voicing at the default knobs (Low, Mid, High 0.5), 48 kHz"
set xlabel "frequency (Hz)"
set ylabel "magnitude (dB)"
set logscale x
set xrange [20:20000]
set yrange [-30:0]
set grid
set key outside right top Left reverse samplen 2 spacing 1.1
set colorsequence podo
columns = system("head -2 '".table."' | tail -1 | awk -F'\t' '{print NF}'")
plot for [c=2:columns] table using 1:c with lines lw 2 dt int((c - 2) / 9) + 1 title columnheader(c)
