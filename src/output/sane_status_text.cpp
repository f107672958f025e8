#include "output/sane_status_text.h"

namespace {

// Statuses of later versions of the standard that some backends send.
constexpr int kWarmingUp = 12;
constexpr int kHardwareLocked = 13;

}  // namespace

QString SaneStatusText(SANE_Status status) {
    switch (static_cast<int>(status)) {
        case SANE_STATUS_GOOD:
            return QStringLiteral("Operacja zakończona powodzeniem.");
        case SANE_STATUS_UNSUPPORTED:
            return QStringLiteral("Urządzenie nie obsługuje tej operacji.");
        case SANE_STATUS_CANCELLED:
            return QStringLiteral("Operacja została przerwana.");
        case SANE_STATUS_DEVICE_BUSY:
            return QStringLiteral("Urządzenie jest zajęte.");
        case SANE_STATUS_INVAL:
            return QStringLiteral("Urządzenie nie jest dostępne albo odrzuciło ustawienia.");
        case SANE_STATUS_EOF:
            return QStringLiteral("Urządzenie nie przesłało obrazu.");
        case SANE_STATUS_JAMMED:
            return QStringLiteral("Papier zaciął się w podajniku.");
        case SANE_STATUS_NO_DOCS:
            return QStringLiteral("Brak dokumentów w podajniku.");
        case SANE_STATUS_COVER_OPEN:
            return QStringLiteral("Pokrywa skanera jest otwarta.");
        case SANE_STATUS_IO_ERROR:
            return QStringLiteral("Błąd komunikacji z urządzeniem.");
        case SANE_STATUS_NO_MEM:
            return QStringLiteral("Brak pamięci.");
        case SANE_STATUS_ACCESS_DENIED:
            return QStringLiteral("Brak dostępu do urządzenia.");
        case kWarmingUp:
            return QStringLiteral("Lampa skanera się nagrzewa; spróbuj ponownie za chwilę.");
        case kHardwareLocked:
            return QStringLiteral("Mechanizm skanera jest zablokowany do transportu.");
        default:
            return QStringLiteral("Nieznany błąd urządzenia (%1).").arg(static_cast<int>(status));
    }
}
