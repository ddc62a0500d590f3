/*
 * Defines the texts shown for a save or deletion that another desk got in before, and gives the
 * error its message.
 */
#include "db/RecordChangedElsewhere.h"

const QString RecordChangedElsewhere::kMessage =
    QStringLiteral("Bu kayıt siz açtıktan sonra başka bir masada değiştirildi.");
const QString RecordChangedElsewhere::kReadAgainQuestion =
    QStringLiteral("Kaydı yeniden okumak ister misiniz? Yaptığınız değişiklikler kaybolur; "
                   "Vazgeç derseniz kayıt düzenlemede kalır.");

RecordChangedElsewhere::RecordChangedElsewhere() : AppError(kMessage) {}
