# Makes src/larghezze.cpp, the columns a character takes on a terminal,
# from Unicode's own data as Debian's unicode-data package ships it:
#   mawk -v versione=12.1 -f cmake/larghezze.awk \
#     /usr/share/unicode/DerivedAge.txt /usr/share/unicode/UnicodeData.txt \
#     /usr/share/unicode/EastAsianWidth.txt > src/larghezze.cpp
# Only the characters Unicode had in that version count, as in a terminal
# that follows it (the page's, whose widths are called Unicode 11's, were
# made from 12.1's data); the rest take one column, but where the data
# says that unassigned code points default to wide. A character whose
# properties changed after that version counts as it did then.
#   none: general category Mn, Me or Cf (soft hyphen aside, which shows),
#         Hangul's medial vowels and final consonants (U+1160..U+11FF), and
#         the zero width space (U+200B)
#   two:  East Asian Width W or F

# A hexadecimal number.
function esa(s,    n, i, c) {
  n = 0
  s = toupper(s)
  for (i = 1; i <= length(s); i++) {
    c = index("0123456789ABCDEF", substr(s, i, 1)) - 1
    n = n * 16 + c
  }
  return n
}

# A code point range, "XXXX" or "XXXX..YYYY", into da and a.
function intervallo(s,    parti) {
  gsub(/[ \t]/, "", s)
  if (split(s, parti, /\.\./) == 2) {
    da = esa(parti[1]); a = esa(parti[2])
  } else {
    da = esa(s); a = da
  }
}

# Whether version v (as "major.minor") is no later than the one asked.
function entro(v,    x, y) {
  split(v, x, "."); split(versione, y, ".")
  return x[1] + 0 < y[1] + 0 || (x[1] + 0 == y[1] + 0 && x[2] + 0 <= y[2] + 0)
}

BEGIN {
  FS = ";"
  # changed after Unicode 12.1: the category of U+1734 (Mn, then Mc from
  # 14.0), the East Asian Width of U+1F93B and U+1F946 (W, then N from 13.0)
  if (versione == "12.1") {
    categoria_allora[5940] = "Mn"
    larghezza_allora[129339] = "W"
    larghezza_allora[129350] = "W"
  }
}

FILENAME ~ /DerivedAge/ && /^[0-9A-F]/ {
  split($2, v, "#"); gsub(/[ \t]/, "", v[1])
  if (entro(v[1])) {
    intervallo($1)
    for (p = da; p <= a; p++) assegnato[p] = 1
  }
  next
}

FILENAME ~ /UnicodeData/ {
  p = esa($1)
  categoria[p] = $3
  if ($2 ~ /, First>$/) primo = p
  if ($2 ~ /, Last>$/) for (q = primo; q <= p; q++) categoria[q] = $3
  next
}

FILENAME ~ /EastAsianWidth/ && /default to "W"/ { predefiniti = 1; next }
FILENAME ~ /EastAsianWidth/ && predefiniti && /^#.*U\+/ {
  match($0, /U\+[0-9A-F]+(\.\.U\+[0-9A-F]+)?/)
  s = substr($0, RSTART, RLENGTH); gsub(/U\+/, "", s)
  intervallo(s)
  for (p = da; p <= a; p++) largo_predefinito[p] = 1
  next
}
FILENAME ~ /EastAsianWidth/ && /^#/ && !/^#[ \t]*$/ && predefiniti && !/U\+/ && !/outside/ {
  predefiniti = 0
}
FILENAME ~ /EastAsianWidth/ && /^[0-9A-F]/ {
  split($2, w, "#"); gsub(/[ \t]/, "", w[1])
  intervallo($1)
  for (p = da; p <= a; p++) larghezza_est[p] = w[1]
  next
}

END {
  for (p in categoria_allora) categoria[p] = categoria_allora[p]
  for (p in larghezza_allora) larghezza_est[p] = larghezza_allora[p]
  for (p = 0; p <= 1114111; p++) {
    if (assegnato[p]) {
      c = categoria[p]
      if (((c == "Mn" || c == "Me" || c == "Cf") && p != 173) ||
          (p >= 4448 && p <= 4607) || p == 8203) {
        colonne[p] = 0
      } else if (larghezza_est[p] == "W" || larghezza_est[p] == "F") {
        colonne[p] = 2
      }
    } else if (largo_predefinito[p]) {
      colonne[p] = 2
    }
  }
  print "// The columns a character takes on a terminal that follows Unicode " versione ","
  print "// made by cmake/larghezze.awk from Unicode's data: do not change it by hand."
  print "// clang-format off"
  print ""
  print "#include \"larghezze.h\""
  print ""
  print "#include <cstddef>"
  print ""
  print "namespace {"
  print ""
  print "// A range of code points."
  print "struct intervallo {"
  print "  std::uint32_t da, a;"
  print "};"
  stampa(0, "senza_colonne", "Characters that take no column.")
  stampa(2, "larghi", "Characters two columns wide.")
  print ""
  print "// Whether the code point is in one of the ranges, which are in order."
  print "template <std::size_t n>"
  print "bool in(std::uint32_t p, const intervallo (&tabella)[n]) {"
  print "  std::size_t basso = 0;"
  print "  std::size_t alto = n;"
  print "  while (basso < alto) {"
  print "    std::size_t mezzo = basso + (alto - basso) / 2;"
  print "    if (p < tabella[mezzo].da) {"
  print "      alto = mezzo;"
  print "    } else if (p > tabella[mezzo].a) {"
  print "      basso = mezzo + 1;"
  print "    } else {"
  print "      return true;"
  print "    }"
  print "  }"
  print "  return false;"
  print "}"
  print ""
  print "} // namespace"
  print ""
  print "int colonne_punto(std::uint32_t p) {"
  print "  if (in(p, senza_colonne)) {"
  print "    return 0;"
  print "  }"
  print "  return in(p, larghi) ? 2 : 1;"
  print "}"
}

# The ranges of code points that take n columns, as a table named nome.
function stampa(n, nome, commento,    p, inizio, riga, voce) {
  print ""
  print "// " commento
  print "constexpr intervallo " nome "[] = {"
  riga = ""
  inizio = -1
  for (p = 0; p <= 1114112; p++) {
    if (p < 1114112 && (p in colonne) && colonne[p] == n) {
      if (inizio < 0) inizio = p
      continue
    }
    if (inizio >= 0) {
      voce = sprintf("{0x%04X, 0x%04X},", inizio, p - 1)
      if (length(riga) + length(voce) + 1 > 76) {
        print "   " riga
        riga = ""
      }
      riga = riga " " voce
      inizio = -1
    }
  }
  if (riga != "") print "   " riga
  print "};"
}
