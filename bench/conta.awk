# Counts the signs of the pairs the way a one-line awk script would: the
# yardstick for the program's speed.
NR > 2 && NF == 2 {
  if ($1 > 0) xp++; else if ($1 < 0) xn++; else xz++
  if ($2 > 0) yp++; else if ($2 < 0) yn++; else yz++
}
END { print xp + 0, xn + 0, xz + 0, yp + 0, yn + 0, yz + 0 }
