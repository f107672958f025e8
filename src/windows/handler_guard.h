#pragma once

#include "lang/failure_reason.h"
#include "platform/database_error.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// The boundary between Qt and the program's handlers. Qt does not let an
// exception travel through its event delivery, so every piece of program code
// that Qt calls — a handler connected to a signal, the program part of an
// event override, a queued call — runs through RunHandler: an exception the
// handler lets out stops there and its message is shown through ui(), and the
// program goes on with the next event.
//
// Windows connect their handlers with ConnectHandler, never with a bare
// QObject::connect:
//     ConnectHandler(Button1, &QPushButton::clicked, this, &TFormX::Button1Click);
//     ConnectHandler(Timer, &QTimer::timeout, this, [this] { Tick(); });

// Shows the message of an exception that a handler let out (its
// ExceptionText) through ui().ShowMessage; nothing when no Ui service is
// installed or the box itself fails.
void ShowUncaughtException(const QString& message);

// Shows a database failure that a handler let out: "Wystąpił błąd bazy
// danych" with its reason in Polish (lang/database_failure.h), never SQLite's
// statement; a failure the program found itself (no SQLite code) with its
// own message.
void ShowUncaughtDatabaseError(const DatabaseError& error);

// Runs the handler; an exception it lets out is shown, never passed on.
template <typename Handler>
void RunHandler(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const DatabaseError& error) {
        ShowUncaughtDatabaseError(error);
    } catch (const std::exception& error) {
        ShowUncaughtException(ExceptionText(&error));
    } catch (...) {
        ShowUncaughtException(ExceptionText(nullptr));
    }
}

namespace handler_guard_detail {

// Calls the handler with as many of the leading arguments as it takes (a
// "clicked(bool)" signal may drive a handler without arguments). For a member
// function the first argument is the receiver.
template <typename Handler, typename Arguments, std::size_t Count = std::tuple_size_v<Arguments>>
void InvokeWithLeadingArguments(Handler& handler, Arguments& arguments) {
    constexpr bool takesThem = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::is_invocable_v<Handler&, std::tuple_element_t<I, Arguments>...>;
    }
    (std::make_index_sequence<Count>{});
    if constexpr (takesThem) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(handler, std::get<I>(arguments)...);
        }
        (std::make_index_sequence<Count>{});
    } else {
        static_assert(Count > 0, "the handler cannot be called with the signal's arguments");
        if constexpr (Count > 0) InvokeWithLeadingArguments<Handler, Arguments, Count - 1>(handler, arguments);
    }
}

}  // namespace handler_guard_detail

// Connects a signal to a handler that runs through RunHandler. The handler is
// a member function of the receiver or any callable; the connection ends with
// the receiver, as QObject::connect's does.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection ConnectHandler(const Sender* sender, Signal signal, Receiver* receiver, Handler handler) {
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&... signalArguments) mutable {
        RunHandler([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                std::tuple<Receiver*, decltype(signalArguments)&...> arguments(receiver, signalArguments...);
                handler_guard_detail::InvokeWithLeadingArguments(handler, arguments);
            } else {
                std::tuple<decltype(signalArguments)&...> arguments(signalArguments...);
                handler_guard_detail::InvokeWithLeadingArguments(handler, arguments);
            }
        });
    });
}
