// Screen rows made of pieces in the standard and the highlight attribute.
#include "platform/text_row.h"

#include "platform/console.h"

namespace qv {

void SCHREIBE_ZEILE(const Textzeile& zeile, uint8_t normalattr, uint8_t hervorattr,
                    bool zeilenende) {
  for (const Textstueck& s : zeile) {
    TEXTATTR = s.hervor ? hervorattr : normalattr;
    WRITE(s.text);
  }
  TEXTATTR = normalattr;
  if (zeilenende) WRITELN();
}

}  // namespace qv
