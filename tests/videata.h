// What a terminal shows, as the tests compare it: its rows and where the
// cursor is.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// A terminal's rows, without the blanks at their ends, and where the
// cursor is.
struct videata {
  std::vector<std::string> righe;
  int riga = 0;
  int colonna = 0;
  bool operator==(const videata &altra) const {
    return righe == altra.righe && riga == altra.riga &&
           colonna == altra.colonna;
  }
};

// The rows, and the cursor, for a failure message.
inline std::ostream &operator<<(std::ostream &o, const videata &v) {
  o << "cursor at row " << v.riga << ", column " << v.colonna << "\n";
  for (std::size_t r = 0; r < v.righe.size(); ++r) {
    o << (r < 10 ? " " : "") << r << "|" << v.righe[r] << "\n";
  }
  return o;
}
