#!/usr/bin/python3
"""A real SMTP server for tests, on 127.0.0.1 and a free port (aiosmtpd).

Usage: smtp_test_server.py FOLDER [--cert PEM --key PEM] [--implicit-tls]
                           [--user NAME --password TEXT] [--refuse ADDRESS]...
                           [--drop-in-data | --silent-in-data | --trickle-after-data |
                            --stop-reading-in-data]
Prints the port on its first output line. Every message received is written
to FOLDER as N.eml (the DATA bytes, dot-unstuffed) and N.json (the envelope:
mail_from, rcpt_tos), N counting from 1; the .eml is complete before the
server answers the DATA command. The verb of every command received is
added to FOLDER/commands.txt, one a line, as it arrives.

With --cert and --key the server offers STARTTLS and requires it before any
mail command (or, with --implicit-tls, speaks TLS from the first byte). With
--user and --password a login is required: only over TLS when the server has
a certificate, in the clear when it has none. Recipients given with --refuse
are answered 550. --drop-in-data is a bare server that accepts any envelope
and closes the connection once part of the message has arrived;
--silent-in-data is one that reads the whole message and never answers;
--trickle-after-data is one that reads the whole message and then answers
with one continuation line a second, never ending its reply;
--stop-reading-in-data is one that reads the first part of the message and
then stops reading, keeping the connection open (its receive buffer small,
so that the sender soon has nowhere to put more).
"""
import argparse
import asyncio
import json
import os
import socket
import ssl
import struct
import sys
import time
import warnings

parser = argparse.ArgumentParser()
parser.add_argument("folder")
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--implicit-tls", action="store_true")
parser.add_argument("--user")
parser.add_argument("--password")
parser.add_argument("--refuse", action="append", default=[])
parser.add_argument("--drop-in-data", action="store_true")
parser.add_argument("--silent-in-data", action="store_true")
parser.add_argument("--trickle-after-data", action="store_true")
parser.add_argument("--stop-reading-in-data", action="store_true")
args = parser.parse_args()


def log_command(verb):
    with open(os.path.join(args.folder, "commands.txt"), "a", encoding="ascii") as file:
        file.write(verb + "\n")


def bare_server():
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if args.stop_reading_in_data:
        # Set before listening, so that accepted connections inherit it.
        server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    print(server.getsockname()[1], flush=True)
    while True:
        connection, _ = server.accept()
        with connection:
            reader = connection.makefile("rb")
            connection.sendall(b"220 127.0.0.1 ESMTP test\r\n")
            while True:
                line = reader.readline()
                if not line:
                    break
                command = line[:4].upper()
                log_command(line.split(b" ")[0].strip().upper().decode("ascii", "replace"))
                if command == b"EHLO":
                    connection.sendall(b"250-127.0.0.1\r\n250 8BITMIME\r\n")
                elif command == b"DATA":
                    connection.sendall(b"354 go ahead\r\n")
                    if args.silent_in_data:
                        while reader.read(65536):
                            pass
                        break
                    if args.stop_reading_in_data:
                        reader.read(64 * 1024)
                        while True:
                            time.sleep(3600)
                    if args.trickle_after_data:
                        while reader.readline() not in (b".\r\n", b""):
                            pass
                        try:
                            while True:
                                connection.sendall(b"250-still working\r\n")
                                time.sleep(1)
                        except OSError:
                            break
                    reader.read(4096)
                    # An abrupt end: the client is told at once (reset).
                    connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    break
                elif command == b"QUIT":
                    connection.sendall(b"221 bye\r\n")
                    break
                else:
                    connection.sendall(b"250 OK\r\n")
            reader.close()


if args.drop_in_data or args.silent_in_data or args.trickle_after_data or args.stop_reading_in_data:
    bare_server()
    sys.exit(0)

import logging  # noqa: E402

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword  # noqa: E402

warnings.filterwarnings("ignore")
logging.getLogger("mail.log").setLevel(logging.CRITICAL)


class Handler:
    def __init__(self):
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in args.refuse:
            return "550 5.1.1 Recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(args.folder, str(self.count))
        with open(base + ".tmp", "wb") as file:
            file.write(envelope.content)
        os.rename(base + ".tmp", base + ".eml")
        with open(base + ".jtmp", "w", encoding="utf-8") as file:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos}, file)
        os.rename(base + ".jtmp", base + ".json")
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    if (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user
            and auth_data.password.decode() == args.password):
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)


context = None
if args.cert:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)

handler = Handler()
login = bool(args.user)


class LoggingSMTP(SMTP):
    """Notes the verb of every command before it is handled."""

    def __init__(self, *arguments, **keywords):
        super().__init__(*arguments, **keywords)
        for verb, method in list(self._smtp_methods.items()):
            self._smtp_methods[verb] = self._logged(verb, method)

    @staticmethod
    def _logged(verb, method):
        async def logged(arg):
            log_command(verb)
            return await method(arg)
        return logged


def factory():
    return LoggingSMTP(handler,
                hostname="127.0.0.1",
                data_size_limit=64 * 1024 * 1024,
                tls_context=None if args.implicit_tls else context,
                require_starttls=bool(context) and not args.implicit_tls,
                authenticator=authenticator if login else None,
                auth_required=login,
                # Over implicit TLS the server cannot tell that the connection
                # is encrypted; it is. Without a certificate the login is
                # taken in the clear, as a careless server does.
                auth_require_tls=bool(context) and not args.implicit_tls)


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, host="127.0.0.1", port=0,
                                      ssl=context if args.implicit_tls else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


asyncio.run(main())
