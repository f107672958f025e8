// libsecret (through GLib) must come before any Qt header: GLib's headers use
// "signals" as a name, which Qt defines as a macro.
#include <libsecret/secret.h>

#include "platform/keyring.h"

#include <memory>

namespace {

const SecretSchema* schema() {
    static const SecretSchema kSchema = {
        "pl.velmora.Dokarium.Secret",
        SECRET_SCHEMA_NONE,
        {
            {"owner", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &kSchema;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct SecretFree {
    void operator()(gchar* secret) const { secret_password_free(secret); }
};
using SecretPtr = std::unique_ptr<gchar, SecretFree>;

}  // namespace

KeyringLookup KeyringFind(const QString& owner, const QString& name) {
    const QByteArray ownerText = owner.toUtf8();
    const QByteArray nameText = name.toUtf8();
    GError* rawError = nullptr;
    SecretPtr secret(secret_password_lookup_sync(schema(), nullptr, &rawError, "owner", ownerText.constData(), "name",
                                                 nameText.constData(), nullptr));
    ErrorPtr error(rawError);
    if (error) return {KeyringStatus::Unavailable, {}};
    if (!secret) return {KeyringStatus::NotFound, {}};
    return {KeyringStatus::Found, QString::fromUtf8(secret.get())};
}

bool KeyringStore(const QString& owner, const QString& name, const QString& label, const QString& secret) {
    const QByteArray ownerText = owner.toUtf8();
    const QByteArray nameText = name.toUtf8();
    const QByteArray labelText = label.toUtf8();
    QByteArray secretText = secret.toUtf8();
    GError* rawError = nullptr;
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, labelText.constData(),
                                                       secretText.constData(), nullptr, &rawError, "owner",
                                                       ownerText.constData(), "name", nameText.constData(), nullptr);
    ErrorPtr error(rawError);
    secretText.fill('\0');
    return stored && !error;
}

bool KeyringRemove(const QString& owner, const QString& name) {
    const QByteArray ownerText = owner.toUtf8();
    const QByteArray nameText = name.toUtf8();
    GError* rawError = nullptr;
    secret_password_clear_sync(schema(), nullptr, &rawError, "owner", ownerText.constData(), "name",
                               nameText.constData(), nullptr);
    ErrorPtr error(rawError);
    return !error;
}

bool KeyringAvailable() {
    // A look-up that finds nothing still proves the service answers.
    return KeyringFind(QStringLiteral("-"), QStringLiteral("-")).status != KeyringStatus::Unavailable;
}
