/*
 * Maps each SANE status to a Polish sentence for the user, passed through gLangAdmin under the
 * section "KOM"; numbers the switch does not name get a generic sentence that carries the number.
 */
#include "output/sane_status_text.h"

#include "lang/lang_admin.h"

namespace {

// Statuses of later versions of the standard that some backends send.
constexpr int kWarmingUp = 12;
constexpr int kHardwareLocked = 13;

// Wraps the catalogue lookup so that every sentence below shares the same section.
QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

}  // namespace

QString SaneStatusText(SANE_Status status) {
    // The status is switched as an int, so 12 and 13, which SANE_Status does not name, can be
    // cases.
    switch (static_cast<int>(status)) {
        // GOOD has a sentence too, so the function gives text for any status it is passed.
        case SANE_STATUS_GOOD:
            return kom("Operacja zakończona powodzeniem.");
        case SANE_STATUS_UNSUPPORTED:
            return kom("Urządzenie nie obsługuje tej operacji.");
        case SANE_STATUS_CANCELLED:
            return kom("Operacja została przerwana.");
        case SANE_STATUS_DEVICE_BUSY:
            return kom("Urządzenie jest zajęte.");
        case SANE_STATUS_INVAL:
            return kom("Urządzenie nie jest dostępne albo odrzuciło ustawienia.");
        case SANE_STATUS_EOF:
            return kom("Urządzenie nie przesłało obrazu.");
        case SANE_STATUS_JAMMED:
            return kom("Papier zaciął się w podajniku.");
        case SANE_STATUS_NO_DOCS:
            return kom("Brak dokumentów w podajniku.");
        case SANE_STATUS_COVER_OPEN:
            return kom("Pokrywa skanera jest otwarta.");
        case SANE_STATUS_IO_ERROR:
            return kom("Błąd komunikacji z urządzeniem.");
        case SANE_STATUS_NO_MEM:
            return kom("Brak pamięci.");
        case SANE_STATUS_ACCESS_DENIED:
            return kom("Brak dostępu do urządzenia.");
        case kWarmingUp:
            return kom("Lampa skanera się nagrzewa; spróbuj ponownie za chwilę.");
        case kHardwareLocked:
            return kom("Mechanizm skanera jest zablokowany do transportu.");
        default:
            // Any other status, for example 14, gives the unknown-error sentence with "(14)"
            // filled in for %1.
            return kom("Nieznany błąd urządzenia (%1).").arg(static_cast<int>(status));
    }
}
