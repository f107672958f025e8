/*
 * Lists SANE's devices into ScanDeviceInfo records while holding a session, and formats one record
 * for display.
 */
#include "output/scan_devices.h"

#include "lang/lang_admin.h"
#include "output/sane_session.h"
#include "output/sane_status_text.h"

#include <sane/sane.h>

QString ScanDeviceInfo::DisplayText() const {
    QString text = (Vendor + QLatin1Char(' ') + Model).trimmed();
    // Without a vendor and a model, the bare name is shown, for example "test:0".
    if (text.isEmpty()) return QString::fromUtf8(Name);
    return text + QStringLiteral(" (") + QString::fromUtf8(Name) + QLatin1Char(')');
}

bool ListScanDevices(std::vector<ScanDeviceInfo>& devices, QString& error) {
    devices.clear();
    // The hold keeps the library up for this call; it is released on return and may let the
    // library exit.
    const SaneSession::Hold hold(error);
    if (!hold.Ok()) return false;
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        error = gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie udało się wyszukać skanerów.")) +
                QLatin1Char(' ') + SaneStatusText(status);
        return false;
    }
    // The list belongs to the library and is valid only until its next call.
    for (const SANE_Device** device = list; device && *device; ++device) {
        const SANE_Device& d = **device;
        // Entries without a name cannot be opened and are skipped; a missing vendor, model or type
        // becomes an empty string.
        if (!d.name) continue;
        devices.push_back({QByteArray(d.name), QString::fromUtf8(d.vendor ? d.vendor : ""),
                           QString::fromUtf8(d.model ? d.model : ""), QString::fromUtf8(d.type ? d.type : "")});
    }
    return true;
}
