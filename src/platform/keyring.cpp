// libsecret (through GLib) must come before any Qt header: GLib's headers use
// "signals" as a name, which Qt defines as a macro.
#include <libsecret/secret.h>

#include "platform/keyring.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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

std::atomic<std::chrono::milliseconds::rep> timeLimitMs{60000};

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct SecretFree {
    void operator()(gchar* secret) const { secret_password_free(secret); }
};
using SecretPtr = std::unique_ptr<gchar, SecretFree>;

KeyringStatus statusOfError(const GError* error) {
    if (error->domain == G_IO_ERROR) {
        if (error->code == G_IO_ERROR_TIMED_OUT) return KeyringStatus::NoAnswer;
        if (error->code == G_IO_ERROR_DBUS_ERROR) return KeyringStatus::Refused;
        return KeyringStatus::Unavailable;  // the session bus could not be reached
    }
    if (error->domain == G_DBUS_ERROR) {
        switch (error->code) {
            case G_DBUS_ERROR_NO_REPLY:
            case G_DBUS_ERROR_TIMEOUT:
            case G_DBUS_ERROR_TIMED_OUT:
                return KeyringStatus::NoAnswer;
            case G_DBUS_ERROR_SERVICE_UNKNOWN:
            case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
            case G_DBUS_ERROR_NO_SERVER:
            case G_DBUS_ERROR_DISCONNECTED:
            case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
            case G_DBUS_ERROR_SPAWN_FORK_FAILED:
            case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
            case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
            case G_DBUS_ERROR_SPAWN_FAILED:
            case G_DBUS_ERROR_SPAWN_SETUP_FAILED:
            case G_DBUS_ERROR_SPAWN_CONFIG_INVALID:
            case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
            case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
            case G_DBUS_ERROR_SPAWN_PERMISSIONS_INVALID:
            case G_DBUS_ERROR_SPAWN_FILE_INVALID:
            case G_DBUS_ERROR_SPAWN_NO_MEMORY:
                return KeyringStatus::Unavailable;
            default:
                break;
        }
    }
    return KeyringStatus::Refused;
}

// What one call found; the secret as the keyring gave it (UTF-8).
struct Outcome {
    KeyringStatus status = KeyringStatus::NoAnswer;
    std::string secret;
};

// One call on a thread of its own, shared with the caller, who may stop
// waiting for it: the thread then finishes alone and the last owner frees it.
struct BoundedCall {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    Outcome outcome;
};

// Runs `work` (libsecret's synchronous calls, which run a main loop of their
// own) on another thread and waits for it at most the time limit. Past it the
// call is left to its thread, which ends when the keyring answers at last (or
// D-Bus gives up on it) and whose result nobody reads. The keyring's prompt is
// left to the user: dismissing it (through a cancellable) makes gnome-keyring
// 42 abort, losing every unlocked keyring of the session.
Outcome runBounded(std::function<Outcome()> work) {
    auto call = std::make_shared<BoundedCall>();
    std::thread worker([call, work = std::move(work)] {
        Outcome outcome = work();
        const std::lock_guard lock(call->mutex);
        call->outcome = std::move(outcome);
        call->done = true;
        call->finished.notify_all();
    });
    std::unique_lock lock(call->mutex);
    if (!call->finished.wait_for(lock, KeyringTimeLimit(), [&call] { return call->done; })) {
        lock.unlock();
        worker.detach();
        return {KeyringStatus::NoAnswer, {}};
    }
    Outcome outcome = std::move(call->outcome);
    lock.unlock();
    worker.join();
    return outcome;
}

}  // namespace

KeyringLookup KeyringFind(const QString& owner, const QString& name) {
    const QByteArray ownerText = owner.toUtf8();
    const QByteArray nameText = name.toUtf8();
    Outcome outcome = runBounded([ownerText, nameText]() -> Outcome {
        GError* rawError = nullptr;
        SecretPtr secret(secret_password_lookup_sync(schema(), nullptr, &rawError, "owner", ownerText.constData(),
                                                     "name", nameText.constData(), nullptr));
        const ErrorPtr error(rawError);
        if (error) return {statusOfError(error.get()), {}};
        if (!secret) return {KeyringStatus::NotFound, {}};
        return {KeyringStatus::Found, std::string(secret.get())};
    });
    KeyringLookup lookup{outcome.status, QString::fromStdString(outcome.secret)};
    std::fill(outcome.secret.begin(), outcome.secret.end(), '\0');
    return lookup;
}

KeyringStatus KeyringStore(const QString& owner, const QString& name, const QString& label, const QString& secret) {
    const QByteArray ownerText = owner.toUtf8();
    const QByteArray nameText = name.toUtf8();
    const QByteArray labelText = label.toUtf8();
    // The thread's own copy, wiped when the last owner lets it go.
    const auto secretText = std::shared_ptr<QByteArray>(new QByteArray(secret.toUtf8()), [](QByteArray* text) {
        text->fill('\0');
        delete text;
    });
    return runBounded([ownerText, nameText, labelText, secretText]() -> Outcome {
               GError* rawError = nullptr;
               const gboolean stored = secret_password_store_sync(
                   schema(), SECRET_COLLECTION_DEFAULT, labelText.constData(), secretText->constData(), nullptr,
                   &rawError, "owner", ownerText.constData(), "name", nameText.constData(), nullptr);
               const ErrorPtr error(rawError);
               if (error) return {statusOfError(error.get()), {}};
               // A dismissed unlock prompt ends the store without an error.
               return {stored ? KeyringStatus::Done : KeyringStatus::Refused, {}};
           })
        .status;
}

KeyringStatus KeyringRemove(const QString& owner, const QString& name) {
    const QByteArray ownerText = owner.toUtf8();
    const QByteArray nameText = name.toUtf8();
    return runBounded([ownerText, nameText]() -> Outcome {
               GError* rawError = nullptr;
               // False without an error: there was nothing to remove.
               secret_password_clear_sync(schema(), nullptr, &rawError, "owner", ownerText.constData(), "name",
                                          nameText.constData(), nullptr);
               const ErrorPtr error(rawError);
               return {error ? statusOfError(error.get()) : KeyringStatus::Done, {}};
           })
        .status;
}

std::chrono::milliseconds KeyringTimeLimit() {
    return std::chrono::milliseconds(timeLimitMs.load());
}

void SetKeyringTimeLimit(std::chrono::milliseconds limit) {
    timeLimitMs.store(limit.count());
}
